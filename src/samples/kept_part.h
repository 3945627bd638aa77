// The part of a row's samples that the row keeps: frames of its 44,100 Hz samples, counted
// from the start of the file or of the Synth file's block, shown in seconds with three
// decimals.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "samples/synth_layout.h"
#include "synth/wave_generators.h"

struct KeptPart {
  int64_t from;
  int64_t to;  // kToTheEnd: as far as the samples go, an odd last byte included
};

constexpr int64_t kToTheEnd = std::numeric_limits<int64_t>::max();
// What a row keeps unless told otherwise: its samples from the start, as far as a block
// holds them.
constexpr KeptPart kWholeSample = {0, kToTheEnd};
inline bool IsWholeSample(const KeptPart& part) { return part.from == 0 && part.to == kToTheEnd; }

// The most frames a row keeps: those of a Synth file's block (5.944 s).
constexpr int64_t kMostKeptFrames = kMaxBlockSampleBytes / kBytesPerSample;
// The least a part holds of samples that long, and the step of its ends' Up and Down keys:
// 0.010 s.
constexpr int64_t kKeptStep = kSamplesPerSecond / 100;

// The frame at that time: round(seconds x 44,100).
int64_t FrameAt(double seconds);
// "12.500": the frame's time in seconds, with three decimals.
std::string SecondsText(int64_t frame);
// A time in seconds as a user types it ("12.5", "15.25", "3"): digits with at most one
// decimal point between or around them. false for anything else, a sign included.
bool ParseSeconds(const std::string& text, int64_t* frame);

// The part of samples `length` frames long as a user sees it: both ends within them, the
// end of the whole sample where it holds more than a block at the block's end.
KeptPart ShownPart(KeptPart part, int64_t length);
// What a row keeps for a part shown of samples `length` frames long: the whole sample for
// the part shown at first, kToTheEnd for an end at the samples' end.
KeptPart StoredPart(KeptPart shown, int64_t length);

// A shown part with one end moved to a frame, or the whole part dragged along to start
// there, within samples `length` frames long. Neither end leaves the samples, the part
// holds at least kKeptStep frames (all of shorter samples) and at most kMostKeptFrames:
// an end moved past the other, or too far from it, takes the other along; an end or a
// part dragged past the samples' ends stops there.
KeptPart WithStartAt(KeptPart part, int64_t frame, int64_t length);
KeptPart WithEndAt(KeptPart part, int64_t frame, int64_t length);
KeptPart DraggedTo(KeptPart part, int64_t from, int64_t length);
