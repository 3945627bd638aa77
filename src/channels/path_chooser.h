// The open-file chooser as both of the program's choosers run it: the sample chooser and
// the Synth file's.
#pragma once

#include <cstdint>

#include "platform/win32_values.h"

// Paths hold at most 199 characters and their terminating NUL.
constexpr uint32_t kPathCapacity = 200;

// Runs the open-file chooser with the record without its later extension fields, the
// first filter pair selected, and a path buffer of kPathCapacity characters that holds
// the path to start with and receives the choice; with kOfnEnableHook, the hook runs a
// pane built from the template beside the chooser's controls. Non-zero when a path was
// chosen.
int RunPathChooser(platform::WindowHandle owner, const char* filter, char* path, const char* title,
                   uint32_t flags, const char* defaultExtension,
                   platform::DialogProcedure hook = nullptr, int templateId = 0);
