/*
 * Plays one looping sound through the global previewPlayer. StartPreview opens the audio device
 * and sets the primary buffer to mono PCM at kSamplesPerSecond. It then creates a secondary buffer
 * of kPreviewBytes, has the caller's fill write the whole sound into it once, and plays it in a
 * loop. StopPreview stops and releases the buffers and the device and clears each handle. Both
 * work on the same previewPlayer fields, and StopPreview is the call that ends what StartPreview
 * began.
 */
#include "player/preview_player.h"

#include "synth/wave_generators.h"

PreviewPlayer previewPlayer;

namespace {

// The format record's extra-size field (cbSize), as the preview has always given it.
constexpr uint16_t kFormatExtraSize = 18;

// The byte rate is the block align times kSamplesPerSecond; for a 2-byte sample that gives 16
// bits, a block align of 2 and twice kSamplesPerSecond bytes a second.
constexpr platform::WaveFormat PreviewFormat() {
  constexpr uint16_t channels = 1;
  constexpr uint16_t bitsPerSample = 8 * kBytesPerSample;
  constexpr uint16_t blockAlign = channels * bitsPerSample / 8;
  return {platform::kWaveFormatPcm,
          channels,
          kSamplesPerSecond,
          blockAlign * kSamplesPerSecond,
          blockAlign,
          bitsPerSample,
          kFormatExtraSize};
}

}  // namespace

int StartPreview(platform::WindowHandle window, PreviewFill fill) {
  using namespace platform;
  // Each step returns -1 at its first failure; StopPreview checks every handle for null, so it
  // releases whatever was created by then.
  if (CreateAudioDevice(&previewPlayer.device) < 0) return -1;
  if (SetCooperativeLevel(previewPlayer.device, window, kDsSclPriority) < 0) return -1;

  BufferDescription description{};
  description.size = platform::kDsBufferDescriptionSize;
  // The primary buffer is only given the format; the sound plays from the secondary buffer created
  // next.
  description.flags = kDsbCapsPrimaryBuffer;
  if (CreateSoundBuffer(previewPlayer.device, description, &previewPlayer.primaryBuffer) < 0) {
    return -1;
  }
  const WaveFormat format = PreviewFormat();
  if (SetBufferFormat(previewPlayer.primaryBuffer, format) < 0) return -1;

  // The same description is reused: with the primary flag cleared and a size and format given, it
  // describes the secondary buffer.
  description.flags = 0;
  description.bufferBytes = kPreviewBytes;
  description.format = &format;
  if (CreateSoundBuffer(previewPlayer.device, description, &previewPlayer.soundBuffer) < 0) {
    return -1;
  }

  void* region1 = nullptr;
  void* region2 = nullptr;
  uint32_t length1 = 0;
  uint32_t length2 = 0;
  if (LockBuffer(previewPlayer.soundBuffer, 0, kPreviewBytes, &region1, &length1, &region2,
                 &length2, 0) < 0) {
    return -1;
  }
  // The whole preview is written once, before playing starts, and fill is handed only the first
  // locked region.
  fill(region1, length1);
  UnlockBuffer(previewPlayer.soundBuffer, region1, length1, region2, length2);
  // Looping play keeps the buffer sounding until StopPreview stops it.
  PlayBuffer(previewPlayer.soundBuffer, 0, 0, kDsbPlayLooping);
  return 0;
}

int StopPreview() {
  using namespace platform;
  // The buffer is stopped before it is released, and each handle is cleared after release, so a
  // repeated call releases nothing twice.
  if (previewPlayer.soundBuffer != nullptr) {
    StopBuffer(previewPlayer.soundBuffer);
    ReleaseBuffer(previewPlayer.soundBuffer);
    previewPlayer.soundBuffer = nullptr;
  }
  if (previewPlayer.primaryBuffer != nullptr) {
    ReleaseBuffer(previewPlayer.primaryBuffer);
    previewPlayer.primaryBuffer = nullptr;
  }
  if (previewPlayer.device != nullptr) {
    ReleaseDevice(previewPlayer.device);
    previewPlayer.device = nullptr;
  }
  return 0;
}
