// What reading a file as a sound file found, for the decoder and its readers alike.
#pragma once

#include <cstdint>
#include <string>

// What a file turned out to be when read as a sound file.
enum SoundFileReading : int32_t {
  kSoundFileRead,
  kNotASoundFile,       // its header is no sound file's: it is read as samples instead
  kSoundFileMalformed,  // a sound file that cannot be decoded, or at an unusable rate
  kSoundFileNotRead     // reading the file reported an error, left in errno
};

// A sound file's format as its header gives it.
struct SoundFormat {
  std::string name;  // short: "WAV", "FLAC", "Ogg", "AIFF", "MP3", ...
  int rate;          // frames a second
  int channels;
  int64_t frames;
  int64_t convertedFrames;  // how many it makes at 44,100 Hz
};
