/*
 * Routes the main window's messages. Each per-row command is one of a block of kRowCount
 * consecutive ids, and its offset from the block's first id picks the row. RunComposer passes the
 * bank path as the dialog's init parameter, so DispatchCommand opens it before the window takes
 * input. Drops and commands are then handed to the bank, save and slot code.
 */
#include "app/composer.h"

#include "app/bank.h"
#include "app/main_window.h"
#include "app/synth_file.h"
#include "channels/channel_slot.h"
#include "platform/dialogs.h"
#include "preview/sound_preview.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

namespace {

// A half-open range, so with seven rows, firstId 100 covers ids 100 to 106.
bool InBlock(int command, int firstId) {
  return command >= firstId && command < firstId + kRowCount;
}

void CarryOutCommand(platform::WindowHandle window, int command) {
  if (InBlock(command, kSynthPreviewFirstId)) {
    // The row's wave kind is stored in currentWaveKind before the preview starts.
    currentWaveKind = kChannelRows[command - kSynthPreviewFirstId].waveKind;
    PreviewSynth(window);
  } else if (InBlock(command, kSamplePreviewFirstId)) {
    kChannelRows[command - kSamplePreviewFirstId].slot->PreviewSample(window);
  } else if (command == kSaveId) {
    // Only a negative result is an error; 2 means the chooser was cancelled and passes without a
    // message.
    if (SaveSynthFile(window) < 0) ShowError(window, "Could Not Save File.");
  } else if (command == kExitId) {
    platform::EndModalDialog(window, 0);
  } else if (command == kOpenBankId) {
    ChooseBank(window);
  } else if (InBlock(command, kPropertiesFirstId)) {
    const int row = command - kPropertiesFirstId;
    // ShowProperties ends with the first byte of the slot's file name, so a nonzero result means
    // the row has a file.
    ShowRowLabel(window, row, kChannelRows[row].slot->ShowProperties(window) != 0);
  }
  // The status labels and every other command have no action.
}

}  // namespace

platform::DialogResult PLATFORM_CALLBACK DispatchCommand(platform::WindowHandle window,
                                                         unsigned message, uintptr_t wParam,
                                                         intptr_t lParam) {
  using namespace platform;
  switch (message) {
    case kWmInitDialog:
      // The labels show "-" unless a bank was given; the focus goes where it would.
      if (lParam != 0) OpenBank(window, reinterpret_cast<const char*>(lParam));
      return kFalse;
    case kWmClose:
      EndModalDialog(window, 0);
      return kTrue;
    case kWmCommand:
      CarryOutCommand(window, CommandId(wParam));
      return kTrue;
    case kWmDropFiles:
      // With no drop data, the message is left unhandled.
      if (lParam == 0) return kFalse;
      TakeDroppedFiles(window, *reinterpret_cast<const DroppedFiles*>(lParam));
      return kTrue;
    default:
      return kFalse;
  }
}

int RunComposer(const char* bankPath) {
  // A null bankPath becomes lParam 0, so the window opens with no bank. The value returned is the
  // dialog's end value, 0 from Exit or the close box.
  return static_cast<int>(platform::RunModalDialog(IDD_COMPOSER, nullptr, DispatchCommand,
                                                   reinterpret_cast<intptr_t>(bankPath)));
}
