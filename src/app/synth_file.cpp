#include "app/synth_file.h"

#include "channels/channel_slot.h"

char savePath[kPathCapacity];

namespace {

int ChooseTarget(platform::WindowHandle owner) {
  // OFN_HIDEREADONLY alone: a file that does not exist yet may be named.
  return RunPathChooser(owner, kSynthFilter, savePath, "Synth File...", platform::kOfnHideReadOnly,
                        "syn");
}

}  // namespace

int SaveSynthFile(platform::WindowHandle owner) {
  if (ChooseTarget(owner) == 0) return 2;
  KeptSample samples[kRowCount];
  for (int row = 0; row < kRowCount; ++row) {
    const ChannelSlot& slot = *kChannelRows[row].slot;
    samples[row] = {slot.FileName(), slot.Part()};
  }
  return WriteSynthFile(samples, savePath, nullptr);
}
