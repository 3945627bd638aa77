/*
 * Builds what each row's status label shows and tells screen readers, always from the row's slot
 * as it is at the time, and shows error boxes over the main window.
 */
#include "app/main_window.h"

#include "channels/channel_slot.h"
#include "platform/dialogs.h"
#include "resources/dialog_templates.h"
#include "samples/sample_reader.h"

std::string SampleFileDescription(int row) {
  const ChannelSlot& slot = *kChannelRows[row].slot;
  std::string description = slot.FileName();
  // An empty name means the slot has no file, whatever part it keeps.
  if (description.empty()) return kNoSampleFile;
  // A row reads its own block of a Synth file; blocks count from 1, as users do.
  if (IsSynthFileName(slot.FileName())) {
    description += ", block " + std::to_string(row + 1) + " (" + kChannelRows[row].caption + ")";
  }
  const KeptPart part = slot.Part();
  if (IsWholeSample(part)) return description;
  // A part that is not the whole sample adds its span; an open end is written as "the end" rather
  // than as a time.
  return description + ", " + SecondsText(part.from) + " s to " +
         (part.to == kToTheEnd ? "the end" : SecondsText(part.to) + " s");
}

void ShowRowLabel(platform::WindowHandle window, int row, bool hasFile) {
  platform::SetControlText(window, kStatusLabelFirstId + row,
                           hasFile ? kLabelWithFile : kLabelWithoutFile);
  // The label's text is set first, then its description.
  platform::SetControlDescription(window, kStatusLabelFirstId + row,
                                  SampleFileDescription(row).c_str());
}

void ShowError(platform::WindowHandle window, const char* text) {
  platform::ShowMessageBox(window, text, "Error", platform::kMbOk | platform::kMbIconInformation);
}
