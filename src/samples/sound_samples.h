// The sound-file part of a row's samples: libsndfile's formats.
#pragma once

#include <cstdint>
#include <string>

#include "samples/sound_format.h"

// Reads the open file, from its current position, as a sound file, and writes the first
// byteCount bytes of its samples from the frame on, as 16-bit little-endian, into the
// region and their count into *written, and its format into *format when that is not null.
// kNotASoundFile leaves the region as it was and the position anywhere; on the two failures
// *problem says what went wrong, and what was decoded before may stay in the region.
SoundFileReading ReadSoundSamples(int handle, int64_t frame, uint8_t* region, uint32_t byteCount,
                                  uint32_t* written, std::string* problem,
                                  SoundFormat* format = nullptr);
