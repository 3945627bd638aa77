#include "samples/sample_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "samples/sound_samples.h"
#include "samples/synth_layout.h"
#include "storage/replacement_file.h"

namespace {

constexpr char kSampleFileExtension[] = ".pcm";
constexpr char kSynthFileExtension[] = ".syn";

// Whether the path ends in the extension, in any case.
bool HasExtension(const char* path, const char* extension) {
  const size_t length = std::strlen(path), extensionLength = std::strlen(extension);
  if (length < extensionLength) return false;
  const char* end = path + length - extensionLength;
  for (size_t i = 0; i < extensionLength; ++i) {
    const char letter =
        end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
    if (letter != extension[i]) return false;
  }
  return true;
}

int32_t Fail(SampleReadFailure* failure, SampleReadFault fault, int error,
             const std::string& problem = std::string()) {
  if (failure != nullptr) *failure = {fault, error, problem};
  return -1;
}

// The file's bytes as they are, from those of the frame on.
int32_t ReadSampleFile(int handle, int64_t frame, uint8_t* region, uint32_t byteCount,
                       SampleReadFailure* failure) {
  if (byteCount == 0) return 0;
  errno = 0;
  if (platform::SeekFile(handle, frame * kBytesPerSample, platform::kFromStart) < 0) {
    return Fail(failure, kSamplesNotRead, errno);
  }
  const int32_t count = platform::ReadFile(handle, region, byteCount);
  return count >= 0 ? count : Fail(failure, kSamplesNotRead, errno);
}

// The row's block of a Synth file, which is read and checked whole, from the frame on.
int32_t ReadSynthBlock(int handle, int row, int64_t frame, uint8_t* region, uint32_t byteCount,
                       SampleReadFailure* failure, SampleSource& source) {
  const int64_t fileSize = source.fileBytes;
  // One byte more than the file, or than the largest Synth file, tells a file that is
  // too long.
  const auto readLimit =
      static_cast<uint32_t>(std::min(fileSize, static_cast<int64_t>(kLargestSynthFile)) + 1);
  auto* file = static_cast<uint8_t*>(std::malloc(readLimit));
  if (file == nullptr) return Fail(failure, kSamplesNoMemory, ENOMEM);
  errno = 0;
  const int32_t size = platform::ReadFile(handle, file, readLimit);
  SynthBlock blocks[kRowCount];
  std::string problem;
  int32_t result = -1;
  if (size < 0) {
    Fail(failure, kSamplesNotRead, errno);
  } else if (DecodeSynthFile(file, static_cast<size_t>(size), blocks, &problem) != 0) {
    Fail(failure, kSamplesMalformed, 0, "it is not a well-formed Synth file: " + problem);
  } else {
    const SynthBlock& block = blocks[row];
    const auto skipped = static_cast<uint32_t>(
        std::min<int64_t>(frame * kBytesPerSample, static_cast<int64_t>(block.length)));
    source.frames = block.length / kBytesPerSample;
    result = static_cast<int32_t>(std::min(byteCount, block.length - skipped));
    if (result > 0) {
      std::memcpy(region, file + block.offset + skipped, static_cast<size_t>(result));
    }
  }
  std::free(file);
  return result;
}

int32_t ReadOpenFile(int handle, const char* path, int row, int64_t frame, uint8_t* region,
                     uint32_t byteCount, SampleReadFailure* failure, SampleSource& source) {
  if (HasExtension(path, kSynthFileExtension)) {
    source.kind = kSynthFileSource;
    return ReadSynthBlock(handle, row, frame, region, byteCount, failure, source);
  }
  if (!HasExtension(path, kSampleFileExtension)) {
    uint32_t written = 0;
    std::string problem;
    switch (ReadSoundSamples(handle, frame, region, byteCount, &written, &problem, &source.sound)) {
      case kSoundFileRead:
        source.kind = kSoundFileSource;
        source.frames = source.sound.convertedFrames;
        return static_cast<int32_t>(written);
      case kSoundFileMalformed:
        return Fail(failure, kSamplesMalformed, 0, problem);
      case kSoundFileNotRead:
        return Fail(failure, kSamplesNotRead, errno);
      case kNotASoundFile:
        errno = 0;
        // Looking for a sound file's header moved the position.
        if (platform::SeekFile(handle, 0, platform::kFromStart) != 0) {
          return Fail(failure, kSamplesNotRead, errno);
        }
        break;
    }
  }
  source.frames = source.fileBytes / kBytesPerSample;
  return ReadSampleFile(handle, frame, region, byteCount, failure);
}

// The bytes of the part, at most byteCount of them.
uint32_t KeptBytes(const KeptPart& part, uint32_t byteCount) {
  if (part.to == kToTheEnd) return byteCount;
  return static_cast<uint32_t>(
      std::clamp<int64_t>((part.to - part.from) * kBytesPerSample, 0, byteCount));
}

}  // namespace

int32_t ReadRowSamples(const char* path, int row, KeptPart part, void* region, uint32_t byteCount,
                       SampleReadFailure* failure, SampleSource* source) {
  if (row < 0 || row >= kRowCount) {
    return Fail(failure, kSamplesMalformed, 0, "there is no row " + std::to_string(row));
  }
  const uint32_t wanted = KeptBytes(part, byteCount);
  errno = 0;
  const int handle = platform::OpenFileForReading(path);
  if (handle < 0) return Fail(failure, kSamplesNotOpened, errno);
  platform::FileStamp stamp;
  int32_t result = -1;
  SampleSource found{kSampleFileSource, 0, {}, 0};
  if (platform::StampFile(handle, &stamp) != 0) {
    Fail(failure, kSamplesNotRead, errno);
  } else {
    found.fileBytes = stamp.size;
    result = ReadOpenFile(handle, path, row, part.from, static_cast<uint8_t*>(region), wanted,
                          failure, found);
  }
  // A part that starts where the samples have ended keeps nothing: the file has become
  // shorter since it was chosen.
  if (result == 0 && part.from > 0 && wanted > 0) {
    result = Fail(failure, kSamplesPastEnd, 0,
                  "it ends at " + SecondsText(found.frames) + " s, before the part kept from " +
                      SecondsText(part.from) + " s");
  }
  if (source != nullptr) *source = found;
  // A file rewritten meanwhile may have given a mix of its old and new bytes.
  if (result >= 0 && !FileUnchangedSince(handle, stamp)) result = Fail(failure, kSamplesChanged, 0);
  platform::CloseFile(handle);
  return result;
}

bool IsSynthFileName(const char* path) { return HasExtension(path, kSynthFileExtension); }
