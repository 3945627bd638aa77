#include "file_preview/file_preview.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "file_preview/whole_wave.h"
#include "platform/choosers.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "player/preview_player.h"
#include "resources/dialog_templates.h"
#include "samples/sample_reader.h"
#include "samples/synth_layout.h"
#include "synth/wave_generators.h"

int filePreviewRow = 0;
bool playSelectedFile = true;
KeptFile filePreviewKept;

namespace {

constexpr double kBytesPerSecond = kSamplesPerSecond * kBytesPerSample;

// "48,000"
std::string WithThousands(int64_t number) {
  std::string digits = std::to_string(number);
  for (auto at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<size_t>(at), ",");
  }
  return digits;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

std::string ChannelWords(int channels) {
  if (channels == 1) return "mono";
  if (channels == 2) return "stereo";
  return std::to_string(channels) + " channels";
}

std::string SourceWords(const SampleSource& source, int row) {
  switch (source.kind) {
    case kSoundFileSource:
      return source.sound.name + ", " + WithThousands(source.sound.rate) + " Hz, " +
             ChannelWords(source.sound.channels) + ", " +
             Seconds(static_cast<double>(source.sound.frames) / source.sound.rate);
    case kSynthFileSource:
      return "Synth file, block " + std::to_string(row + 1) + ", " +
             Seconds(static_cast<double>(source.frames) / kSamplesPerSecond);
    case kSampleFileSource:
      break;
  }
  return "PCM, " + WithThousands(kSamplesPerSecond) + " Hz, mono, " +
         Seconds(static_cast<double>(source.fileBytes) / kBytesPerSecond);
}

}  // namespace

FilePreview ReadFilePreview(const char* path, int row, KeptPart part) {
  FilePreview preview;
  switch (platform::KindOfFile(path)) {
    case platform::kRegularFile:
      break;
    case platform::kOtherFile:
      preview.words = "Not a file";
      return preview;
    default:
      return preview;
  }
  // How long the samples are, which bounds the part; then the part's samples.
  std::vector<uint8_t> bytes(kMaxBlockSampleBytes);
  SampleReadFailure failure{};
  SampleSource source{};
  int32_t taken = ReadRowSamples(path, row, kWholeSample, nullptr, 0, &failure, &source);
  if (taken >= 0) {
    preview.frames = source.frames;
    preview.part = ShownPart(part, source.frames);
    taken = ReadRowSamples(path, row, StoredPart(preview.part, source.frames), bytes.data(),
                           kMaxBlockSampleBytes, &failure, &source);
  }
  if (taken < 0) {
    preview.words =
        failure.fault == kSamplesMalformed ? "Cannot decode this file" : "Cannot read this file";
    return preview;
  }
  preview.words = SourceWords(source, row);
  preview.read = true;
  preview.kind = source.kind;
  bytes.resize(static_cast<size_t>(taken));
  preview.samples = std::move(bytes);
  return preview;
}

std::string KeptWords(const FilePreview& preview) {
  return "Keeps " + SecondsText(preview.part.from) + " s to " + SecondsText(preview.part.to) +
         " s of " + SecondsText(preview.frames) + " s.";
}

namespace {

// The timer that reads the whole file's picture a piece at a time, at the soonest moment
// the chooser is idle.
constexpr int kWholeWaveTimer = 2;
// Within this many pixels of an end of the part marked, the mouse takes that end.
constexpr int kEndReach = 3;
// Typed seconds that fit a field.
constexpr int kFieldCapacity = 64;

// What the pane shows now, and plays; and the whole file's picture.
FilePreview shown;
WholeWave wholeWave;

// What the mouse drags on the whole file's picture: the part's start, its end, or the part,
// held where it was taken.
enum class Dragging { Nothing, Start, End, Part };
Dragging dragging = Dragging::Nothing;
int64_t heldAt = 0;  // frames from the part's start where the mouse took it

// As "S" plays a row: the first five seconds, silence after a shorter part.
void FillWithShown(void* region, uint32_t length) {
  const size_t count = std::min<size_t>(length, shown.samples.size());
  std::memcpy(region, shown.samples.data(), count);
  std::memset(static_cast<uint8_t*>(region) + count, 0, length - count);
}

void PlayShown(platform::WindowHandle pane) {
  StopPreview();
  if (playSelectedFile && !shown.samples.empty()) StartPreview(pane, FillWithShown);
}

// The part's place on the whole file's picture, in the samples it is given.
void MarkPart(platform::WindowHandle pane) {
  const int64_t frames = std::max<int64_t>(shown.frames, 1);
  const auto at = [frames](int64_t frame) {
    return static_cast<size_t>(frame * 2 * kWholeWaveColumns / frames);
  };
  platform::SetControlWaveMark(pane, kFilePreviewWholeWaveId, at(shown.part.from),
                               at(shown.part.to));
}

// The words, the fields and the mark of the part, and what the pane tells screen readers.
void ShowPart(platform::WindowHandle pane) {
  using namespace platform;
  const std::string kept = shown.read ? KeptWords(shown) : "";
  SetControlText(pane, kFilePreviewKeptWordsId, kept.c_str());
  SetControlText(pane, kKeepFromId, shown.read ? SecondsText(shown.part.from).c_str() : "");
  SetControlText(pane, kKeepToId, shown.read ? SecondsText(shown.part.to).c_str() : "");
  MarkPart(pane);
  const std::string description = kept.empty() ? shown.words : shown.words + " " + kept;
  SetControlDescription(pane, kDialogItself, description.c_str());
}

// The samples of the part shown, as a picture and as sound.
void ShowSamples(platform::WindowHandle pane) {
  std::vector<int16_t> samples(shown.samples.size() / kBytesPerSample);
  std::memcpy(samples.data(), shown.samples.data(), samples.size() * kBytesPerSample);
  platform::SetControlWave(pane, kFilePreviewWaveId, samples.data(), samples.size());
  PlayShown(pane);
}

void ShowWholeWave(platform::WindowHandle pane) {
  platform::SetControlWave(pane, kFilePreviewWholeWaveId, wholeWave.envelope.data(),
                           wholeWave.envelope.size());
}

void ShowSelection(platform::WindowHandle pane) {
  using namespace platform;
  StopPreview();  // a file being read is not played meanwhile
  StopTimer(pane, kWholeWaveTimer);
  std::vector<char> path(kLongestChooserPath);
  shown = {};
  if (GetChooserSelection(pane, path.data(), kLongestChooserPath) > 0) {
    // The row's own file shows the part the row keeps; another, its whole sample.
    const KeptPart part = path.data() == filePreviewKept.path ? filePreviewKept.part : kWholeSample;
    shown = ReadFilePreview(path.data(), filePreviewRow, part);
  }
  SetControlText(pane, kFilePreviewWordsId, shown.words.c_str());
  if (shown.read) {
    filePreviewKept = {path.data(), StoredPart(shown.part, shown.frames)};
    StartWholeWave(wholeWave, path.data(), filePreviewRow, shown.kind, shown.frames);
    StartTimer(pane, kWholeWaveTimer, 0);
  } else {
    StopWholeWave(wholeWave);
    wholeWave.envelope.clear();
  }
  ShowWholeWave(pane);
  ShowPart(pane);
  ShowSamples(pane);
}

// Reads the part moved to, and shows it; while the mouse drags it, only where it lies.
void MovePart(platform::WindowHandle pane, KeptPart part, bool read) {
  shown.part = part;
  filePreviewKept.part = StoredPart(part, shown.frames);
  ShowPart(pane);
  if (!read) return;
  StopPreview();
  const FilePreview moved =
      ReadFilePreview(filePreviewKept.path.c_str(), filePreviewRow, filePreviewKept.part);
  shown.samples = moved.samples;
  ShowSamples(pane);
}

// Takes what was typed into a field, reading the part's samples when asked; what is not a
// number leaves the part as it was.
void TakeTyped(platform::WindowHandle pane, int field, bool read) {
  char text[kFieldCapacity];
  platform::GetControlText(pane, field, text, kFieldCapacity);
  // The text shown stands for the frame held, which three decimals may not tell exactly.
  const KeptPart& part = shown.part;
  if (text == SecondsText(field == kKeepFromId ? part.from : part.to)) return;
  int64_t frame = 0;
  if (!shown.read || !ParseSeconds(text, &frame)) return ShowPart(pane);
  MovePart(pane,
           field == kKeepFromId ? WithStartAt(part, frame, shown.frames)
                                : WithEndAt(part, frame, shown.frames),
           read);
}

// Up and Down step a field by 0.010 s, Page Up and Page Down by a second.
void Step(platform::WindowHandle pane, const platform::KeyNotice& notice) {
  using namespace platform;
  int64_t step = 0;
  if (notice.key == kVkUp || notice.key == kVkDown) step = kKeptStep;
  if (notice.key == kVkPageUp || notice.key == kVkPageDown) step = kSamplesPerSecond;
  if (notice.key == kVkDown || notice.key == kVkPageDown) step = -step;
  if (!shown.read || step == 0) return;
  const KeptPart& part = shown.part;
  MovePart(pane,
           notice.header.fromId == kKeepFromId ? WithStartAt(part, part.from + step, shown.frames)
                                               : WithEndAt(part, part.to + step, shown.frames),
           true);
}

// The mouse on the whole file's picture: pressed at an end of the part marked, it drags
// that end; within the part, the part; elsewhere, the part moves to start there.
void Drag(platform::WindowHandle pane, const platform::WaveMouseNotice& notice) {
  using namespace platform;
  if (!shown.read || notice.width <= 0) return;
  const int64_t frame =
      std::clamp<int64_t>(notice.x, 0, notice.width) * shown.frames / notice.width;
  const int64_t reach = kEndReach * shown.frames / notice.width;
  const KeptPart& part = shown.part;
  if (notice.header.code == kWaveMousePressed) {
    heldAt = 0;
    dragging = std::abs(frame - part.from) <= reach ? Dragging::Start
               : std::abs(frame - part.to) <= reach ? Dragging::End
                                                    : Dragging::Part;
    if (frame > part.from && frame < part.to && dragging == Dragging::Part) {
      heldAt = frame - part.from;
    }
  }
  if (dragging == Dragging::Nothing) return;
  const bool released = notice.header.code == kWaveMouseReleased;
  switch (dragging) {
    case Dragging::Start:
      MovePart(pane, WithStartAt(part, frame, shown.frames), released);
      break;
    case Dragging::End:
      MovePart(pane, WithEndAt(part, frame, shown.frames), released);
      break;
    default:
      MovePart(pane, DraggedTo(part, frame - heldAt, shown.frames), released);
  }
  if (released) dragging = Dragging::Nothing;
}

}  // namespace

platform::DialogResult PLATFORM_CALLBACK FilePreviewProcedure(platform::WindowHandle pane,
                                                              unsigned message, uintptr_t wParam,
                                                              intptr_t lParam) {
  using namespace platform;
  switch (message) {
    case kWmInitDialog:
      CheckControl(pane, kFilePreviewPlayId, playSelectedFile);
      return kFalse;  // the focus stays where the chooser puts it
    case kWmNotify: {
      const auto& header = *reinterpret_cast<const NotifyHeader*>(lParam);
      if (header.code == kCdnSelChange) {
        ShowSelection(pane);
      } else if (header.code == kNmKeyDown) {
        Step(pane, *reinterpret_cast<const KeyNotice*>(lParam));
      } else if (header.fromId == kFilePreviewWholeWaveId) {
        Drag(pane, *reinterpret_cast<const WaveMouseNotice*>(lParam));
      } else {
        return kFalse;
      }
      return kTrue;
    }
    case kWmCommand:
      if (CommandId(wParam) == kFilePreviewPlayId) {
        playSelectedFile = IsControlChecked(pane, kFilePreviewPlayId);
        PlayShown(pane);
        return kTrue;
      }
      if (CommandNotification(wParam) != kEnKillFocus) return kFalse;
      TakeTyped(pane, CommandId(wParam), true);
      return kTrue;
    case kWmTimer:
      if (wParam != kWholeWaveTimer) return kFalse;
      if (!ReadWholeWavePiece(wholeWave)) StopTimer(pane, kWholeWaveTimer);
      ShowWholeWave(pane);
      return kTrue;
    case kWmDestroy:
      // A number typed and not yet taken counts, as the file is chosen.
      TakeTyped(pane, kKeepFromId, false);
      TakeTyped(pane, kKeepToId, false);
      StopPreview();
      StopWholeWave(wholeWave);
      shown = {};
      return kTrue;
    default:
      return kFalse;
  }
}
