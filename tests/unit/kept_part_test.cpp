// The part of its samples a row keeps: seconds as typed and shown, the limits its ends
// keep to, and the bytes the row reader gives of it from each kind of file.
#include "samples/kept_part.h"

#include "samples/sample_reader.h"
#include "support.h"
#include "synthfile/synth_writer.h"

namespace {

// -1: not a number of seconds.
TEST(KeptPart, SecondsAreReadAsTyped) {
  const std::pair<const char*, int64_t> typed[] = {
      {"12.5", 551250}, {".5", 22050}, {"3.", 132300}, {"0.0001", 4}, {"", -1},    {".", -1},
      {"-1", -1},       {"+1", -1},    {"1.2.3", -1},  {"1,5", -1},   {"1e3", -1}, {"2 ", -1}};
  for (const auto& [text, frame] : typed) {
    int64_t read = -1;
    EXPECT_EQ(ParseSeconds(text, &read) ? read : -1, frame) << text;
  }
}

// A 20-second take of 882,000 frames, and a short one of 300.
TEST(KeptPart, EndsStayWithinTheSamplesAndABlock) {
  constexpr int64_t kTake = 882000;
  const KeptPart atFirst = ShownPart(kWholeSample, kTake), chosen = {551250, 672525};
  const std::tuple<const char*, KeptPart, KeptPart> cases[] = {
      {"at first", atFirst, {0, 262144}},
      {"the start moved past the end", WithStartAt(atFirst, 1102500, kTake), {881559, 882000}},
      {"the start moved past the end of the part",
       WithStartAt(atFirst, 551250, kTake),
       {551250, 551691}},
      {"the end moved before the start", WithEndAt(chosen, 100, kTake), {0, 441}},
      {"the start moved a block from the end", WithStartAt(chosen, 0, kTake), {0, 262144}},
      {"the end moved past the samples", WithEndAt(chosen, 900000, kTake), {619856, 882000}},
      {"dragged past the end", DraggedTo(chosen, 850000, kTake), {760725, 882000}},
      {"dragged before the start", DraggedTo(chosen, -5, kTake), {0, 121275}},
      {"a short take at first", ShownPart(kWholeSample, 300), {0, 300}},
      {"a short take's start moved", WithStartAt({0, 300}, 200, 300), {0, 300}},
      {"the part kept of a take since cut short", ShownPart(chosen, 600000), {551250, 600000}},
      {"kept as shown at first", StoredPart(atFirst, kTake), kWholeSample},
      {"kept to the end", StoredPart({551250, 882000}, kTake), {551250, kToTheEnd}},
  };
  for (const auto& [what, part, expected] : cases) {
    EXPECT_EQ(part.from, expected.from) << what;
    EXPECT_EQ(part.to, expected.to) << what;
  }
}

// The bytes of a part: a .pcm file's own from its start, an odd last byte kept to the
// end; a Synth file's block's from the block's start. (A sound file's are brivola-syn's,
// in its command lines.)
TEST_F(ComposerTest, TheRowReaderGivesThePartKept) {
  TempFolder folder;
  const Bytes raw = RandomBytes(1001, 2);
  const std::string pcm = folder.Write("take.pcm", raw);
  // A bank whose block 3 holds 800 bytes, the others none.
  const Bytes block = RandomBytes(800, 3);
  const std::string empty = folder.Write("empty", {}), third = folder.Write("third", block);
  KeptSample rows[kRowCount];
  for (int row = 0; row < kRowCount; ++row)
    rows[row] = {(row == 2 ? third : empty).c_str(), kWholeSample};
  const std::string syn = folder.Path("bank.syn");
  WriteSynthFile(rows, syn.c_str(), nullptr);
  // No bytes: the part lies past the end.
  const std::tuple<std::string, KeptPart, Bytes> cases[] = {
      {pcm, {100, 200}, Bytes(raw.begin() + 200, raw.begin() + 400)},
      {pcm, {400, kToTheEnd}, Bytes(raw.begin() + 800, raw.end())},
      {pcm, {501, kToTheEnd}, {}},
      {syn, {100, 150}, Bytes(block.begin() + 200, block.begin() + 300)},
      {syn, {390, 1000}, Bytes(block.begin() + 780, block.end())},
  };
  for (const auto& [path, part, bytes] : cases) {
    Bytes read(1000);
    SampleReadFailure failure{kSamplesNotRead, 0, ""};
    const int32_t count = ReadRowSamples(path.c_str(), 2, part, read.data(), 1000, &failure);
    read.resize(static_cast<size_t>(std::max(count, 0)));
    EXPECT_EQ(read, bytes) << path << " " << part.from;
    EXPECT_EQ(count < 0, failure.fault == kSamplesPastEnd) << part.from;
  }
}

}  // namespace
