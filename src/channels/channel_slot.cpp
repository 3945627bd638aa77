#include "channels/channel_slot.h"

#include <cstring>

#include "file_preview/file_preview.h"
#include "platform/choosers.h"
#include "platform/dialogs.h"
#include "preview/sound_preview.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"
#include "samples/sample_reader.h"

ChannelSlot pulseSlots[4];
ChannelSlot triangleSlot;
ChannelSlot noiseSlots[2];

// One row a line, as on the window.
// clang-format off
const ChannelRow kChannelRows[kRowCount] = {
    {kRowCaptions[0], kRowWaveKinds[0], &pulseSlots[0]},
    {kRowCaptions[1], kRowWaveKinds[1], &pulseSlots[1]},
    {kRowCaptions[2], kRowWaveKinds[2], &pulseSlots[2]},
    {kRowCaptions[3], kRowWaveKinds[3], &pulseSlots[3]},
    {kRowCaptions[4], kRowWaveKinds[4], &triangleSlot},
    {kRowCaptions[5], kRowWaveKinds[5], &noiseSlots[0]},
    {kRowCaptions[6], kRowWaveKinds[6], &noiseSlots[1]},
};
// clang-format on

ChannelSlot* activeSlot;
char chooserBuffer[kPathCapacity];

namespace {

// Raw samples first, then what else a row can take: sound files, a Synth file's block for
// the row, any file.
constexpr char kSampleFilter[] =
    "PCM Wave Format\0*.pcm\0"
    "Sound Files\0*.wav;*.flac;*.ogg;*.oga;*.opus;*.mp3;*.aif;*.aiff;*.aifc;*.caf;*.w64;*.rf64;"
    "*.au;*.snd\0"
    "Synth Files(*.syn)\0*.syn\0All Files\0*.*\0";

// OK and the close box end the window with the first byte of the slot's file name.
void EndChannelProperties(platform::WindowHandle window) {
  platform::EndModalDialog(window, static_cast<unsigned char>(activeSlot->FileName()[0]));
}

// The sample preview's source: the slot it plays.
void FillFromActiveSlot(void* region, uint32_t length) { activeSlot->ReadSamples(region, length); }

}  // namespace

ChannelSlot::ChannelSlot() : fileName{}, part(kWholeSample) {}

const char* ChannelSlot::FileName() const { return fileName; }

KeptPart ChannelSlot::Part() const { return part; }

void ChannelSlot::Attach(const char* path) {
  std::memset(fileName, 0, kPathCapacity);
  std::memcpy(fileName, path, std::strlen(path));
  part = kWholeSample;
}

int ChannelSlot::ChooseFile(platform::WindowHandle owner) {
  using namespace platform;
  filePreviewRow = Row();
  filePreviewKept = {fileName, part};
  if (RunPathChooser(
          owner, kSampleFilter, chooserBuffer, "Open Wave...",
          kOfnFileMustExist | kOfnHideReadOnly | kOfnExplorer | kOfnEnableHook | kOfnEnableTemplate,
          "pcm", FilePreviewProcedure, kFilePreviewTemplateId) != 0) {
    std::memcpy(fileName, chooserBuffer, kPathCapacity);
    // The part kept in the pane, when it showed the file chosen.
    part = filePreviewKept.path == fileName ? filePreviewKept.part : kWholeSample;
    return 0;
  }
  std::memset(fileName, 0, kPathCapacity);
  part = kWholeSample;
  return -1;
}

platform::DialogResult ChannelSlot::ShowProperties(platform::WindowHandle owner) {
  activeSlot = this;
  const platform::DialogResult result =
      platform::RunModalDialog(IDD_CHANNEL_PROPERTIES, owner, ChannelPropertiesProcedure, 0);
  activeSlot = nullptr;
  return result;
}

int ChannelSlot::PreviewSample(platform::WindowHandle owner) {
  activeSlot = this;
  RunSoundPreview(owner, FillFromActiveSlot,
                  std::string("Plays the sample of ") + kChannelRows[Row()].caption);
  activeSlot = nullptr;
  return 0;
}

int ChannelSlot::Row() const {
  int row = 0;
  while (row < kRowCount && kChannelRows[row].slot != this) ++row;
  return row;
}

int ChannelSlot::ReadSamples(void* region, uint32_t byteCount) {
  return ReadRowSamples(fileName, Row(), part, region, byteCount, nullptr) < 0 ? -1 : 0;
}

platform::DialogResult PLATFORM_CALLBACK ChannelPropertiesProcedure(platform::WindowHandle window,
                                                                    unsigned message,
                                                                    uintptr_t wParam, intptr_t) {
  using namespace platform;
  switch (message) {
    case kWmInitDialog:
      SetControlText(window, IDC_PROPERTIES_FILE_NAME, activeSlot->FileName());
      return kTrue;
    case kWmCommand:
      switch (CommandId(wParam)) {
        case IDC_PROPERTIES_BROWSE:
          // Modal to this window: neither it nor the main window takes input until
          // the chooser returns, so the result and activeSlot stay consistent.
          activeSlot->ChooseFile(window);
          SetControlText(window, IDC_PROPERTIES_FILE_NAME, activeSlot->FileName());
          return kTrue;
        case kIdOk:
          EndChannelProperties(window);
          return kTrue;
        default:
          return kFalse;  // Escape's cancel command included: the window stays open
      }
    case kWmClose:
      EndChannelProperties(window);
      return kTrue;
    default:
      return kFalse;
  }
}
