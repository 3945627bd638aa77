// The sample file attached to each channel row, the rows with their slots, and the
// Channel Properties window.
#pragma once

#include <cstdint>

#include "channels/path_chooser.h"
#include "platform/win32_values.h"
#include "rows/channel_rows.h"
#include "samples/kept_part.h"

class ChannelSlot {
 public:
  ChannelSlot();

  // The path of the slot's sample file; empty when none is attached.
  const char* FileName() const;
  // The part of its samples that the slot keeps.
  KeptPart Part() const;

  // Attaches the whole sample of the file at path, which holds fewer than kPathCapacity
  // bytes.
  void Attach(const char* path);

  // Asks for a sample file with the chooser, modal to the owner window, and takes the part
  // of it kept in the chooser's pane. 0 when one was chosen; -1 otherwise, and then the
  // slot's file is detached.
  int ChooseFile(platform::WindowHandle owner);

  // Runs Channel Properties for this slot; returns the first byte of the file name
  // when the window ended: non-zero when the slot then held a file.
  platform::DialogResult ShowProperties(platform::WindowHandle owner);

  // Plays the slot's sample file in the Sound Preview, with activeSlot set to the slot
  // while it runs; returns 0.
  int PreviewSample(platform::WindowHandle owner);

  // Fills the region with the samples of the part the slot keeps of its file, as
  // ReadRowSamples takes it; a short source leaves the rest of the region as it was.
  // The file is open only during the call, so every preview starts at the beginning.
  // 0, or -1 when the file cannot be read as the row's samples.
  int ReadSamples(void* region, uint32_t byteCount);

 private:
  int Row() const;  // the slot's row in kChannelRows

  char fileName[kPathCapacity];
  KeptPart part;
};

extern ChannelSlot pulseSlots[4];
extern ChannelSlot triangleSlot;
extern ChannelSlot noiseSlots[2];

struct ChannelRow {
  const char* caption;
  WaveKind waveKind;  // what its "N" plays
  ChannelSlot* slot;  // what its "S" plays, "..." edits and "Save..." bundles
};

extern const ChannelRow kChannelRows[kRowCount];

// The slot the open modal window works on: Channel Properties edits it, a sample preview
// plays it; null otherwise.
extern ChannelSlot* activeSlot;

// Shared by every slot's chooser and never cleared, so each chooser opens with the last
// path chosen for any slot.
extern char chooserBuffer[kPathCapacity];

// The Channel Properties window's dialog procedure, working on activeSlot.
platform::DialogResult PLATFORM_CALLBACK ChannelPropertiesProcedure(platform::WindowHandle window,
                                                                    unsigned message,
                                                                    uintptr_t wParam,
                                                                    intptr_t lParam);
