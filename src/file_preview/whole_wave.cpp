/*
 * Builds the whole file's picture a piece at a time. StartWholeWave resets the state and, for a
 * sound file, opens a decoder and takes its frame count. Each ReadWholeWavePiece call reads up to
 * kPieceFrames frames, through the decoder or the row's reader, and Fold merges them into the
 * columns. Call it until it returns false.
 */
#include "file_preview/whole_wave.h"

#include <algorithm>

#include "platform/files.h"

namespace {

// The frames read at a time: a few milliseconds of decoding.
constexpr int64_t kPieceFrames = 1 << 17;

// Folds the samples read from the frame on into their columns.
void Fold(WholeWave& wave, const int16_t* samples, int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    // Frame to column: with 2048 frames, frame 1000 lands in column 1000 * 1024 / 2048 = 500;
    // frames past the count go to the last column.
    const int64_t column =
        std::min<int64_t>((wave.read + i) * kWholeWaveColumns / std::max<int64_t>(wave.frames, 1),
                          kWholeWaveColumns - 1);
    // Columns start at 0, so a column's lowest never rises above 0 nor its highest falls below it.
    int16_t& lowest = wave.envelope[static_cast<size_t>(2 * column)];
    int16_t& highest = wave.envelope[static_cast<size_t>(2 * column + 1)];
    lowest = std::min(lowest, samples[i]);
    highest = std::max(highest, samples[i]);
  }
  wave.read += count;
}

}  // namespace

void StartWholeWave(WholeWave& wave, const char* path, int row, SampleSourceKind kind,
                    int64_t frames) {
  // Closes any decoder still open; the reassignment below sets handle to -1 and would otherwise
  // drop it.
  StopWholeWave(wave);
  wave = {path, row, kind, frames, 0, -1, {}, {}};
  wave.envelope.assign(2 * kWholeWaveColumns, 0);
  if (kind != kSoundFileSource) return;
  // A sound file is decoded at its own rate: the picture needs no resampling.
  std::string problem;
  wave.handle = platform::OpenFileForReading(path);
  if (wave.handle >= 0 &&
      OpenSoundDecoder(wave.handle, &wave.decoder, &problem, false) == kSoundFileRead) {
    wave.frames = wave.decoder.format.frames;
    return;
  }
  // A sound file that cannot be opened or decoded closes what was opened and keeps a silent
  // picture of no frames.
  StopWholeWave(wave);
  wave.frames = 0;
}

bool ReadWholeWavePiece(WholeWave& wave) {
  std::vector<int16_t> samples(kPieceFrames);
  int64_t count = 0;
  if (wave.kind == kSoundFileSource) {
    std::string problem;
    while (wave.handle >= 0 && count < kPieceFrames) {
      const int64_t made = DecodeSamples(wave.decoder, samples.data() + count,
                                         static_cast<size_t>(kPieceFrames - count), &problem);
      if (made <= 0) break;
      count += made;
    }
  } else if (wave.read < wave.frames) {
    const KeptPart piece{wave.read, wave.read + kPieceFrames};
    // ReadRowSamples gives bytes; dividing by kBytesPerSample turns them into frames.
    count = ReadRowSamples(wave.path.c_str(), wave.row, piece, samples.data(),
                           kPieceFrames * kBytesPerSample, nullptr) /
            static_cast<int64_t>(kBytesPerSample);
  }
  // Nothing read means the end or a fault: the file is closed, and the caller stops its timer.
  if (count <= 0) {
    StopWholeWave(wave);
    return false;
  }
  Fold(wave, samples.data(), count);
  return true;
}

void StopWholeWave(WholeWave& wave) {
  // A handle of -1 means nothing is open, so calling this again does nothing.
  if (wave.handle < 0) return;
  CloseSoundDecoder(wave.decoder);
  platform::CloseFile(wave.handle);
  wave.handle = -1;
}
