/*
 * Converts between frames and seconds text and keeps a row's kept part within its samples. FrameAt
 * and SecondsText round between frames and seconds at kSamplesPerSecond, and ParseSeconds reads
 * typed seconds exactly, in integers. ShownPart turns a stored part, which may end at kToTheEnd,
 * into concrete frames, and StoredPart turns a shown part back. The three editing functions move
 * one end or the whole part, keeping its length between LeastKept and kMostKeptFrames.
 */
#include "samples/kept_part.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The most digits taken on either side of the decimal point.
constexpr size_t kMostDigits = 12;

// The least a part of samples that long holds: kKeptStep, or all of shorter samples.
int64_t LeastKept(int64_t length) { return std::min(kKeptStep, length); }

// This is the latest start that still leaves kKeptStep frames; it is 0 for samples no longer than
// that.
int64_t LastStart(int64_t length) { return std::max<int64_t>(0, length - kKeptStep); }

}  // namespace

int64_t FrameAt(double seconds) { return std::llround(seconds * kSamplesPerSecond); }

std::string SecondsText(int64_t frame) {
  char text[32];
  // For example, frame 551,250 at 44,100 Hz gives "12.500".
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(frame) / kSamplesPerSecond);
  return text;
}

bool ParseSeconds(const std::string& text, int64_t* frame) {
  // With no point, whole is the entire text and fraction is empty, so "3" reads as 3 s; "" and "."
  // are refused.
  const size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  const auto digits = [](const std::string& part) {
    // A limit of 12 digits keeps the products below within int64: 10^12 × 44,100 is about 4.4 ×
    // 10^16.
    return part.size() <= kMostDigits &&
           std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() && fraction.empty()) return false;
  if (!digits(whole) || !digits(fraction)) return false;
  // In whole frames, exactly: the fraction's digits over their power of ten.
  int64_t scale = 1, numerator = 0;
  for (char digit : fraction) numerator = numerator * 10 + (digit - '0'), scale *= 10;
  const int64_t seconds = whole.empty() ? 0 : std::stoll(whole);
  *frame = seconds * kSamplesPerSecond + (numerator * kSamplesPerSecond + scale / 2) / scale;
  return true;
}

KeptPart ShownPart(KeptPart part, int64_t length) {
  const int64_t from = std::clamp<int64_t>(part.from, 0, LastStart(length));
  // kToTheEnd is shown as one block's length from the start, and the next line cuts it to the
  // samples' length.
  const int64_t to = part.to == kToTheEnd ? from + kMostKeptFrames : part.to;
  // For samples of 300 frames, which is fewer than kKeptStep, from becomes 0 and to becomes 300,
  // the whole sample.
  return {from, std::clamp(to, from + LeastKept(length), std::min(length, from + kMostKeptFrames))};
}

KeptPart StoredPart(KeptPart shown, int64_t length) {
  // The part shown at first, from 0 to as far as a block or the samples go, is stored as
  // kWholeSample.
  if (shown.from == 0 && shown.to == std::min(length, kMostKeptFrames)) return kWholeSample;
  return {shown.from, shown.to >= length ? kToTheEnd : shown.to};
}

KeptPart WithStartAt(KeptPart part, int64_t frame, int64_t length) {
  const int64_t from = std::clamp<int64_t>(frame, 0, LastStart(length));
  // The end follows a start moved past it: a start moved to 1,000 with the end at 900 gives an end
  // of 1,441.
  const int64_t to = std::clamp(part.to, from + LeastKept(length), from + kMostKeptFrames);
  return {from, std::min(to, length)};
}

KeptPart WithEndAt(KeptPart part, int64_t frame, int64_t length) {
  const int64_t to = std::clamp(frame, LeastKept(length), length);
  // The start follows the end within kMostKeptFrames of it; where that would go below 0, it stops
  // at 0.
  const int64_t from = std::clamp(part.from, to - kMostKeptFrames, to - LeastKept(length));
  return {std::max<int64_t>(from, 0), to};
}

KeptPart DraggedTo(KeptPart part, int64_t from, int64_t length) {
  const int64_t kept = part.to - part.from;
  // The part keeps its length, and its start stops where the part would run past the samples' end.
  const int64_t start = std::clamp<int64_t>(from, 0, std::max<int64_t>(0, length - kept));
  return {start, start + kept};
}
