// A waveform picture, as every backend draws one: each pixel column from the lowest to the
// highest sample it stands for, full scale across the picture's whole height.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// One pixel column: the lowest and the highest sample it stands for.
struct WaveColumn {
  int16_t lowest;
  int16_t highest;
};

// The samples spread evenly over width columns, each standing for at least one sample;
// fewer samples than columns stand for several columns each. None for no samples.
inline std::vector<WaveColumn> WaveColumns(const int16_t* samples, size_t count, int width) {
  std::vector<WaveColumn> columns;
  if (count == 0 || width <= 0) return columns;
  const auto across = static_cast<size_t>(width);
  for (size_t column = 0; column < across; ++column) {
    const size_t first = std::min(column * count / across, count - 1);
    const size_t end = std::max(first + 1, (column + 1) * count / across);
    const auto [lowest, highest] = std::minmax_element(samples + first, samples + end);
    columns.push_back({*lowest, *highest});
  }
  return columns;
}

// The 16-bit samples' whole range, which a picture's height stands for.
constexpr int kSampleRange = 65536;

// The pixel row of a sample in a picture height pixels high, counted from its top: 0 at
// the middle, full scale at the edges, rounded towards the middle.
inline int WaveRow(int sample, int height) {
  return height / 2 - static_cast<int>(static_cast<int64_t>(sample) * (height - 1) / kSampleRange);
}

}  // namespace platform
