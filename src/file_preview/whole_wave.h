// The picture of a whole file as a row reads it, made a piece at a time so that a long file
// never holds the chooser up: the lowest and the highest sample of each of a fixed number
// of columns, in a fixed amount of memory whatever the file's length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "samples/sample_reader.h"
#include "samples/sound_decoder.h"

constexpr int kWholeWaveColumns = 1024;

struct WholeWave {
  std::string path;
  int row;
  SampleSourceKind kind;
  int64_t frames;   // to read: a sound file's at its own rate, others' as the row takes them
  int64_t read;     // so far
  int handle = -1;  // a sound file's, while it is decoded
  SoundDecoder decoder;
  std::vector<int16_t> envelope;  // each column's lowest and highest sample, one after the other
};

// Starts the picture of the file at path, which ReadRowSamples found to be of that kind
// and to give the row samples that many frames long, with every column silent.
void StartWholeWave(WholeWave& wave, const char* path, int row, SampleSourceKind kind,
                    int64_t frames);

// Reads the next piece of the file into the columns; false once all of it is read, or it
// cannot be read further.
bool ReadWholeWavePiece(WholeWave& wave);

// Closes what the picture reads, if anything; its columns stay.
void StopWholeWave(WholeWave& wave);
