/*
 * Turns a sound file into a row's sample bytes: a decoder is opened on the handle, its format
 * reported, the frame skipped to, and 16-bit samples then pulled in batches and stored as
 * little-endian byte pairs until byteCount is met or decoding ends. Every opened decoder is closed
 * before returning, and errno carries the read error whenever the result is kSoundFileNotRead.
 */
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

SoundFileReading ReadSoundSamples(int handle, int64_t frame, uint8_t* region, uint32_t byteCount,
                                  uint32_t* written, std::string* problem, SoundFormat* format) {
  *written = 0;
  SoundDecoder decoder;
  const SoundFileReading opened = OpenSoundDecoder(handle, &decoder, problem);
  if (opened != kSoundFileRead) {
    if (opened == kSoundFileNotRead) errno = decoder.source.readError;
    return opened;
  }
  const SF_INFO& info = decoder.format;
  if (format != nullptr) {
    *format = {SoundFormatName(decoder), info.samplerate, info.channels, info.frames,
               ConvertedFrames(decoder)};
  }
  int16_t samples[kSamplesAtATime];
  // With no bytes wanted nothing is decoded or skipped, so only the format is read.
  bool decoded = byteCount == 0 || SkipToFrame(decoder, frame, problem);
  while (decoded && *written < byteCount) {
    // Rounds up, so an odd remainder still asks for the sample whose low byte fills the last byte:
    // 3 bytes left asks for 2 samples.
    const size_t wanted = (byteCount - *written + 1) / kBytesPerSample;
    const int64_t count =
        DecodeSamples(decoder, samples, std::min(wanted, std::size(samples)), problem);
    decoded = count >= 0;
    if (count <= 0) break;
    // Little-endian whatever the machine, as a sample file holds them; the last byte
    // asked for may be the first half of a sample.
    for (int64_t i = 0; i < count && *written < byteCount; ++i) {
      const auto sample = static_cast<uint16_t>(samples[i]);
      region[(*written)++] = static_cast<uint8_t>(sample);
      if (*written < byteCount) region[(*written)++] = static_cast<uint8_t>(sample >> 8);
    }
  }
  SoundFileReading result = kSoundFileRead;
  if (!decoded) result = decoder.source.readError != 0 ? kSoundFileNotRead : kSoundFileMalformed;
  const int readError = decoder.source.readError;
  CloseSoundDecoder(decoder);
  if (result == kSoundFileNotRead) errno = readError;
  return result;
}
