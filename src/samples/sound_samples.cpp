#include "samples/sound_samples.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "samples/sound_decoder.h"
#include "synth/wave_generators.h"

namespace {

// Samples taken from the decoder at a time.
constexpr size_t kSamplesAtATime = 16384;

}  // namespace

SoundFileReading ReadSoundSamples(int handle, uint8_t* region, uint32_t byteCount,
                                  uint32_t* written, std::string* problem, SoundFormat* format) {
  *written = 0;
  SoundDecoder decoder;
  const SoundFileReading opened = OpenSoundDecoder(handle, &decoder, problem);
  if (opened != kSoundFileRead) {
    if (opened == kSoundFileNotRead) errno = decoder.source.readError;
    return opened;
  }
  if (format != nullptr) {
    *format = {SoundFormatName(decoder), decoder.format.samplerate, decoder.format.channels,
               decoder.format.frames};
  }
  int16_t samples[kSamplesAtATime];
  SoundFileReading result = kSoundFileRead;
  while (*written < byteCount) {
    const size_t wanted = (byteCount - *written + 1) / kBytesPerSample;
    const int64_t count =
        DecodeSamples(decoder, samples, std::min(wanted, std::size(samples)), problem);
    if (count <= 0) {
      if (count < 0)
        result = decoder.source.readError != 0 ? kSoundFileNotRead : kSoundFileMalformed;
      break;
    }
    // Little-endian whatever the machine, as a sample file holds them; the last byte
    // asked for may be the first half of a sample.
    for (int64_t i = 0; i < count && *written < byteCount; ++i) {
      const auto sample = static_cast<uint16_t>(samples[i]);
      region[(*written)++] = static_cast<uint8_t>(sample);
      if (*written < byteCount) region[(*written)++] = static_cast<uint8_t>(sample >> 8);
    }
  }
  const int readError = decoder.source.readError;
  CloseSoundDecoder(decoder);
  if (result == kSoundFileNotRead) errno = readError;
  return result;
}
