// The seven channel rows: their count, captions and the waves their "N" buttons play, in
// row order, which is also the order of a Synth file's blocks.
#pragma once

#include "synth/wave_generators.h"

constexpr int kRowCount = 7;

inline constexpr const char* kRowCaptions[kRowCount] = {
    "Pulse Wave #1", "Pulse Wave #2", "Pulse Wave #3", "Pulse Wave #4",
    "Triangle Wave", "Noise Wave #1", "Noise Wave #2"};

inline constexpr WaveKind kRowWaveKinds[kRowCount] = {Pulse125, Pulse25, Pulse50,    Pulse75,
                                                      Triangle, Noise,   LoopedNoise};
