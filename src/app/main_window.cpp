#include "app/main_window.h"

#include "channels/channel_slot.h"
#include "platform/dialogs.h"
#include "resources/dialog_templates.h"
#include "samples/sample_reader.h"

std::string SampleFileDescription(int row) {
  const char* path = kChannelRows[row].slot->FileName();
  if (path[0] == '\0') return kNoSampleFile;
  if (!IsSynthFileName(path)) return path;
  // A row reads its own block of a Synth file; blocks count from 1, as users do.
  return std::string(path) + ", block " + std::to_string(row + 1) + " (" +
         kChannelRows[row].caption + ")";
}

void ShowRowLabel(platform::WindowHandle window, int row, bool hasFile) {
  platform::SetControlText(window, kStatusLabelFirstId + row,
                           hasFile ? kLabelWithFile : kLabelWithoutFile);
  platform::SetControlDescription(window, kStatusLabelFirstId + row,
                                  SampleFileDescription(row).c_str());
}

void ShowError(platform::WindowHandle window, const char* text) {
  platform::ShowMessageBox(window, text, "Error", platform::kMbOk | platform::kMbIconInformation);
}
