/*
 * Turns a Synth file path or a set of dropped files into row attachments. OpenBank checks the
 * whole file before it touches any row, then attaches every row to that one absolute path, so each
 * row reads its own block. ChooseBank feeds OpenBank from the chooser's shared buffer.
 * TakeDroppedFiles checks every dropped path first, then either opens a lone Synth file as a bank
 * or attaches the files row by row, starting at the row under the drop.
 */
#include "app/bank.h"

#include <cstring>

#include "app/main_window.h"
#include "app/synth_file.h"
#include "channels/channel_slot.h"
#include "platform/choosers.h"
#include "platform/files.h"
#include "resources/dialog_templates.h"
#include "samples/sample_reader.h"

namespace {

// The row whose band on the main window holds the point, or -1.
int RowAt(int x, int y) {
  // Points left of, right of or above the band are outside. Below the last row, the division gives
  // kRowCount or more, which the next line turns into -1. For example, y = kFirstRowTop + 2 *
  // kRowHeight + 1 gives row 2.
  if (x < kRowLeft || x >= kRowRight || y < kFirstRowTop) return -1;
  const int row = (y - kFirstRowTop) / kRowHeight;
  return row < kRowCount ? row : -1;
}

void AttachToRow(platform::WindowHandle window, int row, const char* path) {
  kChannelRows[row].slot->Attach(path);
  ShowRowLabel(window, row, true);
}

bool IsRegularFile(const char* path) {
  const int handle = platform::OpenFileForReading(path);
  if (handle < 0) return false;
  platform::CloseFile(handle);
  return true;
}

}  // namespace

char bankChooserBuffer[kPathCapacity];

int OpenBank(platform::WindowHandle window, const char* path) {
  char bank[kPathCapacity];
  // Reading no samples still reads and checks the whole Synth file.
  if (platform::MakeAbsolutePath(path, bank, kPathCapacity) != 0 || !IsSynthFileName(bank) ||
      ReadRowSamples(bank, 0, kWholeSample, nullptr, 0, nullptr) < 0) {
    ShowError(window, "Could Not Open File.");
    return -1;
  }
  for (int row = 0; row < kRowCount; ++row) AttachToRow(window, row, bank);
  return 0;
}

void ChooseBank(platform::WindowHandle window) {
  if (RunPathChooser(window, kSynthFilter, bankChooserBuffer, "Open Synth File...",
                     platform::kOfnFileMustExist | platform::kOfnHideReadOnly, "syn") != 0) {
    OpenBank(window, bankChooserBuffer);
  }
}

void TakeDroppedFiles(platform::WindowHandle window, const platform::DroppedFiles& drop) {
  for (int i = 0; i < drop.count; ++i) {
    // A path of kPathCapacity characters or more leaves no room in a slot for the terminator, so
    // one such path stops the whole drop before any row changes.
    if (std::strlen(drop.paths[i]) >= kPathCapacity) {
      platform::TellPathTooLong(window, kPathCapacity);
      return;
    }
  }
  for (int i = 0; i < drop.count; ++i) {
    // A path that will not open for reading ends the drop without a message, again before anything
    // is attached.
    if (!IsRegularFile(drop.paths[i])) return;
  }
  if (drop.count == 1 && IsSynthFileName(drop.paths[0])) {
    OpenBank(window, drop.paths[0]);
    return;
  }
  const int firstRow = RowAt(drop.x, drop.y);
  if (firstRow < 0) return;
  // For example, three files dropped on row 5 attach to rows 5 and 6, and the third is left out.
  for (int i = 0; i < drop.count && firstRow + i < kRowCount; ++i) {
    AttachToRow(window, firstRow + i, drop.paths[i]);
  }
}
