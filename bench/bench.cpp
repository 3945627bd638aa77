// Prints how fast the generators fill the preview buffer and how fast a Synth file is
// saved, each next to the physical floor measured in the same run.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/synth_file.h"
#include "channels/channel_slot.h"
#include "fakes.h"
#include "machine.h"
#include "preview/sound_preview.h"

namespace {

using Clock = std::chrono::steady_clock;

// One call's wall time on the steady clock, which never goes backwards, kept as a double so that
// dividing by sample counts keeps fractions.
double Nanoseconds(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// The vector is taken by value, so nth_element reorders only the copy. With 201 runs the index is
// 100, the 101st fastest; with an even count it is the upper of the two middles.
double Median(std::vector<double> times) {
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

// Median wall time of the runs, in nanoseconds.
double MedianNanoseconds(int runs, const std::function<void()>& work) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) times.push_back(Nanoseconds(work));
  return Median(times);
}

void BenchGenerators() {
  // Two bytes per sample, so the ns/sample figures divide by half the buffer's byte count.
  constexpr uint32_t samples = kPreviewBytes / 2;
  constexpr int runs = 201;
  std::vector<uint8_t> buffer(kPreviewBytes);
  // Each memset takes its value from the last read of sink, and every timed fill ends by storing a
  // byte into it. Because sink is volatile, no fill can be dropped or moved out of the loop.
  volatile uint8_t sink = 0;
  const double floor = MedianNanoseconds(runs, [&] {
    std::memset(buffer.data(), static_cast<int>(sink) + 1, buffer.size());
    sink = buffer[samples];
  });
  std::printf("Filling the %u-byte preview buffer (%u samples), median of %d runs:\n",
              kPreviewBytes, samples, runs);
  std::printf("  %-14s %9.1f us  %6.3f ns/sample\n", "memset", floor / 1000, floor / samples);
  const struct {
    const char* name;
    std::function<void()> fill;
  } waves[] = {
      {"Pulse 12.5 %", [&] { GeneratePulse(Pulse125, buffer.data(), kPreviewBytes); }},
      {"Pulse 25 %", [&] { GeneratePulse(Pulse25, buffer.data(), kPreviewBytes); }},
      {"Pulse 50 %", [&] { GeneratePulse(Pulse50, buffer.data(), kPreviewBytes); }},
      {"Pulse 75 %", [&] { GeneratePulse(Pulse75, buffer.data(), kPreviewBytes); }},
      {"Triangle", [&] { GenerateTriangle(buffer.data(), kPreviewBytes); }},
      {"Noise", [&] { GenerateNoise(0, buffer.data(), kPreviewBytes); }},
      {"Looped noise", [&] { GenerateNoise(1, buffer.data(), kPreviewBytes); }},
  };
  // Each wave fills the same buffer, and its time is divided by the floor, so 3.0x means three
  // times as long as a memset of the buffer.
  for (const auto& wave : waves) {
    const double time = MedianNanoseconds(runs, [&] {
      wave.fill();
      sink = buffer[samples];
    });
    std::printf("  %-14s %9.1f us  %6.3f ns/sample  %5.1fx memset\n", wave.name, time / 1000,
                time / samples, time / floor);
  }
}

void BenchSave() {
  constexpr size_t sampleBytes = 600000;
  constexpr int runs = 31;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("brivola-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::vector<char> content(sampleBytes);
  // Bytes that change along the file, taken from the top bits of the index times a fixed
  // multiplier, rather than one repeated value.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 2654435761u >> 24);
  for (int row = 0; row < kRowCount; ++row) {
    const std::string path = folder / ("row" + std::to_string(row) + ".pcm");
    std::ofstream(path, std::ios::binary).write(content.data(), content.size());
    // The chooser fake is given the path before ChooseFile runs the chooser, so the row attaches
    // exactly this file; saveOnce keeps the same order.
    fake::Choose(path);
    kChannelRows[row].slot->ChooseFile(nullptr);
  }
  const std::string target = folder / "song.syn";
  auto saveOnce = [&] {
    fake::Choose(target);
    if (SaveSynthFile(nullptr) != 0) std::fprintf(stderr, "the save failed\n");
  };
  // An untimed first save creates the target, and the floor's byte count is taken from that file's
  // size.
  saveOnce();

  // The floor: the same bytes written with two plain writes into a file, then flushed.
  const uintmax_t fileBytes = std::filesystem::file_size(target);
  std::vector<char> bytes(fileBytes, 'x');
  const std::string copy = folder / "copy.syn";
  auto writeOnce = [&] {
    const int handle = open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool written =
        write(handle, bytes.data(), 4) == 4 &&
        write(handle, bytes.data() + 4, bytes.size() - 4) == static_cast<ssize_t>(bytes.size() - 4);
    // fsync comes first in the expression, so the file is flushed even when a write came up short.
    written = fsync(handle) == 0 && written;
    close(handle);
    if (!written) std::fprintf(stderr, "the plain write failed\n");
  };
  // Alternating, so that both see the same state of the disk.
  std::vector<double> saves, plains;
  for (int run = 0; run < runs; ++run) {
    saves.push_back(Nanoseconds(saveOnce));
    plains.push_back(Nanoseconds(writeOnce));
  }
  const double save = Median(saves);
  const double plain = Median(plains);
  // The samples, the saved file and the copy are removed before the figures are printed.
  std::filesystem::remove_all(folder);
  std::printf("\nSaving seven %zu-byte samples (%ju bytes written), median of %d runs:\n",
              sampleBytes, fileBytes, runs);
  std::printf("  %-28s %8.2f ms\n", "plain write + flush", plain / 1e6);
  std::printf("  %-28s %8.2f ms  %4.2fx plain\n", "SaveSynthFile", save / 1e6, save / plain);
}

}  // namespace

int main() {
  std::printf("Machine: %s\n\n", MachineDescription().c_str());
  BenchGenerators();
  BenchSave();
  return 0;
}
