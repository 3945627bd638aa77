/*
 * Runs the modal Sound Preview window. RunSoundPreview stores what to play and what to announce in
 * file-level state, because the dialog is started with 0 as its parameter, and then runs the
 * dialog. When the dialog opens, its procedure sets the description and starts the looping
 * preview; the OK command stops the preview and ends the dialog. PreviewSynth takes its
 * description from the row whose wave kind is currentWaveKind and plays that wave.
 */
#include "preview/sound_preview.h"

#include "platform/dialogs.h"
#include "resources/resource_ids.h"
#include "rows/channel_rows.h"
#include "synth/wave_generators.h"

int32_t currentWaveKind;

namespace {

// What the window now open plays, and says it plays.
PreviewFill soundPreviewFill;
std::string soundPreviewDescription;

// Gives GenerateWave the shape of a PreviewFill; currentWaveKind is read when the preview starts.
void FillWithCurrentWave(void* region, uint32_t length) {
  GenerateWave(currentWaveKind, region, length);
}

platform::DialogResult PLATFORM_CALLBACK SoundPreviewProcedure(platform::WindowHandle window,
                                                               unsigned message, uintptr_t wParam,
                                                               intptr_t) {
  using namespace platform;
  switch (message) {
    case kWmInitDialog:
      SetControlDescription(window, kDialogItself, soundPreviewDescription.c_str());
      StartPreview(window, soundPreviewFill);
      return kTrue;
    case kWmCommand:
      // Only OK ends the preview: the close box and Escape arrive as command 2.
      if (CommandId(wParam) == IDC_PREVIEW_OK) {
        StopPreview();
        EndModalDialog(window, 0);
      }
      // Other commands are reported as handled but do nothing, so the window stays open.
      return kTrue;
    default:
      return kFalse;
  }
}

}  // namespace

int RunSoundPreview(platform::WindowHandle owner, PreviewFill fill,
                    const std::string& description) {
  // These are stored before the dialog runs because its procedure reads them on kWmInitDialog.
  soundPreviewFill = fill;
  soundPreviewDescription = description;
  platform::RunModalDialog(IDD_SOUND_PREVIEW, owner, SoundPreviewProcedure, 0);
  return 0;
}

int PreviewSynth(platform::WindowHandle owner) {
  std::string description;
  // When no row has that wave kind, the description stays empty.
  for (int row = 0; row < kRowCount; ++row) {
    if (kRowWaveKinds[row] == currentWaveKind) {
      description = std::string("Plays the built-in ") + kRowCaptions[row];
    }
  }
  return RunSoundPreview(owner, FillWithCurrentWave, description);
}
