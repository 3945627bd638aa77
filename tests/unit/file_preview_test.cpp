// The sample chooser's preview pane: its words and picture for each kind of file and
// each failure, and what it plays as the selection moves.
#include "file_preview/file_preview.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>

#include "channels/channel_slot.h"
#include "platform/dialogs.h"
#include "platform/wave_columns.h"
#include "player/preview_player.h"
#include "resources/dialog_templates.h"
#include "samples/synth_layout.h"
#include "support.h"

namespace {

// A 16-bit sound file (Vorbis for Ogg, layer III for MPEG) of a ramp, each channel's sample
// the frame's index.
std::string WriteSound(const TempFolder& folder, const std::string& name, int format, int rate,
                       int channels, int frames) {
  const int subtype = format == SF_FORMAT_OGG    ? SF_FORMAT_VORBIS
                      : format == SF_FORMAT_MPEG ? SF_FORMAT_MPEG_LAYER_III
                                                 : SF_FORMAT_PCM_16;
  SF_INFO info{0, rate, channels, format | subtype, 0, 0};
  SNDFILE* file = sf_open(folder.Path(name).c_str(), SFM_WRITE, &info);
  std::vector<short> samples;
  for (int frame = 0; frame < frames; ++frame)
    samples.insert(samples.end(), channels, frame % 1000);
  sf_writef_short(file, samples.data(), frames);
  sf_close(file);
  return folder.Path(name);
}

TEST_F(ComposerTest, FilePreviewSaysWhatTheRowWouldTakeAndWhyNot) {
  TempFolder folder;
  // A Synth file whose third block holds 2 s: a count of 176,428 bytes, then seven lengths,
  // all with their 4-bit halves exchanged; the samples are zero.
  Bytes bank = {0x2C, 0xB1, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x1B, 0x20, 0};
  bank.resize(bank.size() + 176400 + 16);
  const Bytes flac = ReadBytes(WriteSound(folder, "long.flac", SF_FORMAT_FLAC, 44100, 1, 44100));
  mkfifo(folder.Path("fifo").c_str(), 0600);
  struct Case {
    std::string path, words;
    size_t bytes;
  };
  const Case cases[] = {
      {WriteSound(folder, "a.wav", SF_FORMAT_WAV, 48000, 2, 336000),
       "WAV, 48,000 Hz, stereo, 7.00 s", 524288},
      {WriteSound(folder, "low.wav", SF_FORMAT_WAV, 1000, 1, 100), "WAV, 1,000 Hz, mono, 0.10 s",
       8820},
      {WriteSound(folder, "high.wav", SF_FORMAT_WAV, 192000, 1, 1920),
       "WAV, 192,000 Hz, mono, 0.01 s", 882},
      {WriteSound(folder, "a.flac", SF_FORMAT_FLAC, 44100, 1, 8820),
       "FLAC, 44,100 Hz, mono, 0.20 s", 17640},
      {WriteSound(folder, "a.aiff", SF_FORMAT_AIFF, 22050, 3, 2205),
       "AIFF, 22,050 Hz, 3 channels, 0.10 s", 8820},
      {WriteSound(folder, "a.ogg", SF_FORMAT_OGG, 8000, 1, 8000), "Ogg, 8,000 Hz, mono, 1.00 s",
       88200},
      {WriteSound(folder, "a.mp3", SF_FORMAT_MPEG, 44100, 1, 22050), "MP3, 44,100 Hz, mono, 0.50 s",
       44100},
      {folder.Write("a.pcm", RandomBytes(9703, 1)), "PCM, 44,100 Hz, mono, 0.11 s", 9703},
      {folder.Write("longsyn", RandomBytes(524289, 1)), "PCM, 44,100 Hz, mono, 5.94 s", 524288},
      {folder.Write("bank.syn", bank), "Synth file, block 3, 2.00 s", 176400},
      {folder.Write("empty.pcm", {}), "PCM, 44,100 Hz, mono, 0.00 s", 0},
      {folder.Write("empty.syn", kEmptyBank), "Synth file, block 3, 0.00 s", 0},
      {folder.Write("cut.flac", Bytes(flac.begin(), flac.begin() + flac.size() / 2)),
       "Cannot decode this file", 0},
      {folder.Path("fifo"), "Not a file", 0},
      {folder.path, "", 0},
      {folder.Path("missing.wav"), "", 0},
  };
  for (const Case& c : cases) {
    const FilePreview preview = ReadFilePreview(c.path.c_str(), 2, kWholeSample);
    EXPECT_EQ(preview.words, c.words) << c.path;
    EXPECT_EQ(preview.samples.size(), c.bytes) << c.path;
  }
  EXPECT_EQ(fake::LogOf("OpenFileForReading " + folder.Path("fifo")), Lines{});
  // The length of the row's samples, which bounds the part: resampled, a block's, raw.
  for (const auto& [index, frames] : {std::pair(0, 308700), {9, 88200}, {7, 4851}}) {
    EXPECT_EQ(ReadFilePreview(cases[index].path.c_str(), 2, kWholeSample).frames, frames);
  }
  // The samples are those the row takes: a lossless file's own.
  EXPECT_EQ(ReadFilePreview(cases[3].path.c_str(), 2, kWholeSample).samples[2 * 999], 999 % 256);
  // The open, and a sound file's second read, while it is decoded.
  for (const auto& [call, occurrence] : {std::pair("OpenFileForReading", 1), {"ReadFile", 2}}) {
    fake::Reset();
    fake::FailCall(call, occurrence);
    EXPECT_EQ(ReadFilePreview(cases[0].path.c_str(), 2, kWholeSample).words,
              "Cannot read this file");
  }
}

// Every start of a sound file or a Synth file, as a copy cut short would be, is read
// without a fault (the sanitizers watch) and gets words.
TEST_F(ComposerTest, FilePreviewReadsEveryFileCutShort) {
  TempFolder folder;
  const std::pair<const char*, int> kinds[] = {
      {"a.wav", SF_FORMAT_WAV}, {"a.flac", SF_FORMAT_FLAC}, {"a.syn", 0}};
  for (const auto& [name, format] : kinds) {
    const Bytes whole =
        format != 0 ? ReadBytes(WriteSound(folder, name, format, 48000, 2, 4000)) : kEmptyBank;
    for (size_t length = 0; length <= whole.size(); length += 1 + length / 8) {
      const std::string cut = folder.Write(name, Bytes(whole.begin(), whole.begin() + length));
      EXPECT_NE(ReadFilePreview(cut.c_str(), 6, kWholeSample).words, "") << name << " " << length;
    }
  }
}

TEST(WaveColumns, HoldEachColumnsLowestAndHighestSample) {
  const std::vector<int16_t> silence(10), ramp = {1, 2, 3};
  struct Case {
    const std::vector<int16_t>& samples;
    int width;
    std::vector<std::pair<int, int>> columns;
  };
  const Case cases[] = {
      {{-9, -2, 3, 4, 5}, 2, {{-9, -2}, {3, 5}}},
      {silence, 3, {{0, 0}, {0, 0}, {0, 0}}},
      {ramp, 5, {{1, 1}, {1, 1}, {2, 2}, {2, 2}, {3, 3}}},  // fewer samples than columns
      {{}, 4, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> columns;
    for (const platform::WaveColumn& column :
         platform::WaveColumns(c.samples.data(), c.samples.size(), c.width)) {
      columns.emplace_back(column.lowest, column.highest);
    }
    EXPECT_EQ(columns, c.columns) << c.width;
  }
}

// The pane plays the selection as "S" would, a new selection replacing it, until "Play"
// is cleared; a cleared "Play" stays so in the next chooser.
// The pane shows the selection's words and samples and plays it as "S" would, a new
// selection replacing it, until "Play" is cleared; a cleared "Play" stays so in the next
// chooser, and the sound stops when the chooser closes.
TEST_F(ComposerTest, FilePreviewPlaysTheSelectionWhilePlayIsChecked) {
  TempFolder folder;
  const Bytes longer = RandomBytes(kPreviewBytes + 2, 3), shorter = RandomBytes(5, 4);
  const std::string first = folder.Write("1.pcm", longer), second = folder.Write("2.pcm", shorter);
  std::vector<int16_t> firstWave(longer.size() / 2);
  std::memcpy(firstWave.data(), longer.data(), longer.size());
  std::vector<bool> checkedAtFirst;
  std::vector<int> soundsAfterTheChooser;
  for (int chooser = 0; chooser < 2; ++chooser) {
    fake::Script(kFilePreviewTemplateId, [&](fake::Window& pane) {
      checkedAtFirst.push_back(pane.checked[kFilePreviewPlayId]);
      fake::Select(pane, first);
      EXPECT_EQ(pane.texts[kFilePreviewWordsId], "PCM, 44,100 Hz, mono, 5.00 s");
      EXPECT_EQ(pane.waves[kFilePreviewWaveId], firstWave);
      fake::Select(pane, second);
      // Cleared in the first chooser; checked again in the second, which closes playing.
      pane.checked[kFilePreviewPlayId] = chooser == 1;
      fake::Click(pane, kFilePreviewPlayId);
      EXPECT_EQ(fake::LiveAudioObjects(), chooser == 0 ? 0 : 3);
      fake::Select(pane, first);
    });
    RunMainWindow([&](fake::Window& main) {
      Attach(main, 1, first);
      soundsAfterTheChooser.push_back(fake::LiveAudioObjects());
    });
  }
  EXPECT_EQ(checkedAtFirst, (std::vector<bool>{true, false}));
  EXPECT_EQ(soundsAfterTheChooser, (std::vector<int>{0, 0}));
  Bytes firstFiveSeconds(longer.begin(), longer.end() - 2), secondPadded = shorter;
  secondPadded.resize(kPreviewBytes);
  EXPECT_EQ(fake::PlayedSounds(),
            (std::vector<Bytes>{firstFiveSeconds, secondPadded, secondPadded, firstFiveSeconds}));
}

}  // namespace

// The part typed into the pane's fields goes with the file chosen: the row's label says
// it, "S" plays it, "Save..." stores it, the row's next chooser shows it on that file; a
// file since cut short keeps what is left, and one left with nothing of it fails the save.
TEST_F(ComposerTest, ARowKeepsThePartChosenInThePane) {
  TempFolder folder;
  const Bytes take = RandomBytes(3 * 88200, 5);  // 3 s
  const std::string path = folder.Write("take.pcm", take), bank = folder.Path("bank.syn");
  std::vector<std::string> shown;
  fake::Script(kFilePreviewTemplateId, [&](fake::Window& pane) {
    fake::Select(pane, path);
    fake::Type(pane, kKeepToId, "2.25");
    shown = {pane.texts[kFilePreviewKeptWordsId], pane.descriptions[platform::kDialogItself]};
    pane.texts[kKeepFromId] = "1.5";  // typed, and taken as the file is chosen
  });
  fake::Script(kFilePreviewTemplateId, [&](fake::Window& pane) {
    fake::Select(pane, path);
    shown.push_back(pane.texts[kKeepFromId] + " " + pane.texts[kKeepToId]);
  });
  Bytes saved;
  RunMainWindow([&](fake::Window& main) {
    Attach(main, 3, path);
    shown.push_back(main.descriptions[kStatusLabelFirstId + 3]);
    fake::Click(main, kSamplePreviewFirstId + 3);
    Attach(main, 3, path);
    for (int row : {0, 1, 2, 4, 5, 6}) Attach(main, row, folder.Write("0.pcm", {}));
    for (const size_t cut : {take.size() - 88200, size_t{88200}}) {
      ::truncate(path.c_str(), static_cast<off_t>(cut));
      fake::Choose(bank);
      fake::Click(main, kSaveId);
      if (saved.empty()) saved = ReadBytes(bank);
    }
  });
  EXPECT_EQ(shown, (Lines{"Keeps 0.000 s to 2.250 s of 3.000 s.",
                          "PCM, 44,100 Hz, mono, 3.00 s Keeps 0.000 s to 2.250 s of 3.000 s.",
                          path + ", 1.500 s to 2.250 s", "1.500 2.250"}));
  Bytes played(take.begin() + 132300, take.begin() + 198450);  // 1.5 s to 2.25 s
  played.resize(kPreviewBytes);
  EXPECT_EQ(fake::PlayedSounds().back(), played);
  // Blocks 1-3 hold nothing; block 4 what is left of the part, 1.5 s to 2 s: 44,100 bytes.
  Bytes block(take.begin() + 132300, take.begin() + 176400);
  SwapNibbles(block.data(), static_cast<uint32_t>(block.size()));
  EXPECT_EQ(Bytes(saved.begin() + 16, saved.begin() + 20), (Bytes{0x44, 0xCA, 0, 0}));
  EXPECT_EQ(Bytes(saved.begin() + 20, saved.end() - 12), block);
  EXPECT_EQ(fake::LogOf("MessageBox"), Lines{"MessageBox 101 Could Not Save File. Error 64"});
  EXPECT_EQ(ReadBytes(bank), saved);
}

// Up and Down step an end 0.010 s, Page Up and Page Down 1 s; text that is no number
// changes nothing; the mouse drags an end, or the part along, on the whole file's picture,
// which is read a piece at a time and marks the part.
TEST_F(ComposerTest, ThePanesKeysAndMouseMoveThePart) {
  TempFolder folder;
  Bytes take(10 * 88200);  // 10 s, silent but for a peak at its end, as a sound file
  take.back() = 0x40;
  const std::string path = folder.Path("take.wav");
  SF_INFO format{0, 44100, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0, 0};
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &format);
  sf_write_raw(file, take.data(), static_cast<sf_count_t>(take.size()));
  sf_close(file);
  const auto key = [](int field, uint32_t key) {
    return [=](fake::Window& pane) { fake::Key(pane, field, key); };
  };
  const auto mouse = [](std::vector<int> xs) {
    return [=](fake::Window& pane) { fake::Mouse(pane, kFilePreviewWholeWaveId, 1000, xs); };
  };
  const std::tuple<std::function<void(fake::Window&)>, const char*, const char*> steps[] = {
      {key(kKeepFromId, platform::kVkPageUp), "1.000", "5.944"},
      {key(kKeepFromId, platform::kVkUp), "1.010", "5.944"},
      {key(kKeepToId, platform::kVkDown), "1.010", "5.934"},
      {key(kKeepToId, platform::kVkPageDown), "1.010", "4.934"},
      {[](fake::Window& pane) { fake::Type(pane, kKeepFromId, "one"); }, "1.010", "4.934"},
      {[](fake::Window& pane) { fake::Type(pane, kKeepToId, "99"); }, "4.056", "10.000"},
      {mouse({406, 300}), "3.000", "8.944"},      // its start, the end kept a block from it
      {mouse({894, 500}), "3.000", "5.000"},      // its end
      {mouse({400, 600, 700}), "6.000", "8.000"}  // the part, held 1 s from its start
  };
  fake::Script(kFilePreviewTemplateId, [&](fake::Window& pane) {
    fake::Select(pane, path);
    for (const auto& [act, from, to] : steps) {
      act(pane);
      EXPECT_EQ(pane.texts[kKeepFromId], from);
      EXPECT_EQ(pane.texts[kKeepToId], to);
    }
    fake::RunTimers(pane);
    const std::vector<int16_t>& whole = pane.waves[kFilePreviewWholeWaveId];
    EXPECT_EQ(whole.back(), 0x4000);
    EXPECT_EQ(pane.marks[kFilePreviewWholeWaveId], (std::pair<size_t, size_t>{1228, 1638}));
    pane.texts[kKeepToId] = "9";  // typed, and taken as the file is chosen
  });
  RunMainWindow([&](fake::Window& main) { Attach(main, 0, path); });
  EXPECT_EQ(kChannelRows[0].slot->Part().to, 396900);
  // The selection, and each move but the text that is no number.
  EXPECT_EQ(fake::PlayedSounds().size(), 9u);
}
