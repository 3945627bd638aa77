// What the main window shows beyond its template: each row's status label with what it
// tells screen readers of the row's file, and error messages.
#pragma once

#include <string>

#include "platform/win32_values.h"

// The row's sample file as its status label describes it: the full path, with the
// row's block when it is a Synth file ("bank.syn, block 5 (Triangle Wave)"), or
// "No sample file".
std::string SampleFileDescription(int row);

// Shows on the row's status label whether it has a file ("PCM" or "-"), and describes
// the file for screen readers and the label's tooltip.
void ShowRowLabel(platform::WindowHandle window, int row, bool hasFile);

// A message box over the window with the text, captioned "Error".
void ShowError(platform::WindowHandle window, const char* text);
