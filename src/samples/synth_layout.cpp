/*
 * Checks and unpacks a Synth file in place. The nibble swap is undone on the whole body first,
 * since the block lengths are stored swapped too. The blocks are then walked in row order, each
 * length read little-endian and its samples' place recorded. Every check compares a length against
 * the bytes still left, so no sum can overflow, and each failure names the block and byte at
 * fault.
 */
#include "samples/synth_layout.h"

#include <cstring>

namespace {

uint32_t GetLength(const uint8_t* at) {
  uint32_t value = 0;
  for (uint32_t i = 0; i < kSynthLengthBytes; ++i) value |= static_cast<uint32_t>(at[i]) << (8 * i);
  return value;
}

std::string BlockName(int row) {
  return "block " + std::to_string(row + 1) + " (" + kRowCaptions[row] + ")";
}

}  // namespace

void SwapNibbles(uint8_t* bytes, uint32_t count) {
  // Every byte but the first of an odd count; eight at a time where possible, which
  // makes this a small part of a save.
  constexpr uint64_t kLowHalves = 0x0F0F0F0F0F0F0F0FULL;
  // Starting at count % 2 leaves the first byte of an odd count alone: with 11 bytes, bytes 1 to 8
  // go as one word and 9 and 10 singly.
  uint32_t i = count % 2;
  for (; i + sizeof(uint64_t) <= count; i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    // The mask keeps each shifted half inside its own byte, so 0xAB becomes 0xBA in every lane.
    word = (word & kLowHalves) << 4 | (word >> 4 & kLowHalves);
    std::memcpy(bytes + i, &word, sizeof word);
  }
  for (; i < count; ++i) bytes[i] = static_cast<uint8_t>(bytes[i] << 4 | bytes[i] >> 4);
}

int DecodeSynthFile(uint8_t* bytes, size_t size, SynthBlock (&blocks)[kRowCount],
                    std::string* problem) {
  if (size < kSynthLengthBytes) {
    *problem = "truncated: " + std::to_string(size) + " bytes, too short for the count at byte 0";
    return -1;
  }
  const uint32_t count = GetLength(bytes);
  if (count != size - kSynthLengthBytes) {
    *problem = "the count at byte 0 says " + std::to_string(count) + " bytes follow, but " +
               std::to_string(size - kSynthLengthBytes) + " do";
    return -1;
  }
  SwapNibbles(bytes + kSynthLengthBytes, count);
  size_t at = kSynthLengthBytes;
  for (int row = 0; row < kRowCount; ++row) {
    // at never passes size, because each block is checked to fit before at moves past it, so size
    // - at cannot wrap.
    if (size - at < kSynthLengthBytes) {
      *problem = "truncated: the file ends at byte " + std::to_string(size) + ", inside " +
                 BlockName(row) + "'s length at byte " + std::to_string(at);
      return -1;
    }
    const uint32_t length = GetLength(bytes + at);
    if (length > kMaxBlockSampleBytes) {
      *problem = BlockName(row) + " at byte " + std::to_string(at) + " claims " +
                 std::to_string(length) + " bytes, more than the " +
                 std::to_string(kMaxBlockSampleBytes) + " a block holds";
      return -1;
    }
    at += kSynthLengthBytes;
    if (length > size - at) {
      *problem = BlockName(row) + " at byte " + std::to_string(at - kSynthLengthBytes) +
                 " claims " + std::to_string(length) + " bytes, running " +
                 std::to_string(length - (size - at)) + " bytes past the end of the file";
      return -1;
    }
    blocks[row] = {static_cast<uint32_t>(at), length};
    at += length;
  }
  if (at != size) {
    *problem = std::to_string(size - at) + " bytes left over after the seventh block, from byte " +
               std::to_string(at);
    return -1;
  }
  return 0;
}
