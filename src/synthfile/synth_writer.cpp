/*
 * Builds a whole Synth file in one heap buffer and then writes it through a replacement file. Each
 * row's samples are read straight into their place after the count and the blocks before them. The
 * count is filled in once all seven rows are in, and the body's nibbles are swapped last, so the
 * block lengths are stored swapped as well, as DecodeSynthFile expects.
 */
#include "synthfile/synth_writer.h"

#include <cstdlib>

#include "storage/replacement_file.h"

namespace {

void PutLength(uint8_t* at, uint32_t value) {
  for (uint32_t i = 0; i < kSynthLengthBytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void Fail(SynthWriteFailure* failure, SynthWriteFault fault, int row) {
  if (failure != nullptr) {
    failure->fault = fault;
    failure->row = row;
  }
}

}  // namespace

int AssembleSynthFile(const KeptSample samples[kRowCount], uint8_t* file, uint32_t* size,
                      SynthWriteFailure* failure) {
  uint32_t length = 0;
  for (int row = 0; row < kRowCount; ++row) {
    // Blocks lie packed after the count: row r's length goes 4 bytes in, plus the bytes of all
    // earlier blocks and their lengths.
    uint8_t* block = file + kSynthLengthBytes + length;
    const int32_t count =
        ReadRowSamples(samples[row].path, row, samples[row].part, block + kSynthLengthBytes,
                       kMaxBlockSampleBytes, failure != nullptr ? &failure->sample : nullptr);
    if (count < 0) {
      Fail(failure, kSampleNotRead, row);
      return -1;
    }
    PutLength(block, static_cast<uint32_t>(count));
    length += kSynthLengthBytes + static_cast<uint32_t>(count);
  }
  PutLength(file, length);
  SwapNibbles(file + kSynthLengthBytes, length);
  *size = kSynthLengthBytes + length;
  return 0;
}

int WriteSynthFile(const KeptSample samples[kRowCount], const char* target,
                   SynthWriteFailure* failure) {
  // Room for seven full blocks, 3,670,048 bytes, is taken whatever the samples' sizes.
  auto* file = static_cast<uint8_t*>(std::malloc(kLargestSynthFile));
  int result = -1;
  uint32_t size = 0;
  // Every source is read before the target is touched, so a target that is also one
  // of the sample files is bundled as it was.
  if (file == nullptr) {
    Fail(failure, kNoMemory, 0);
  } else if (AssembleSynthFile(samples, file, &size, failure) == 0) {
    ReplacementFile replacement;
    if (BeginReplacement(replacement, target)) {
      // Exactly two writes, the 4-byte count first.
      AppendToReplacement(replacement, file, kSynthLengthBytes);
      AppendToReplacement(replacement, file + kSynthLengthBytes, size - kSynthLengthBytes);
      result = FinishReplacement(replacement) ? 0 : -1;
    }
    if (result != 0) Fail(failure, kTargetNotWritten, 0);
  }
  std::free(file);
  return result;
}
