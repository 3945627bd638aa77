// The program's entry, which each system's own entry point calls once it has set itself up.
#pragma once

// Runs the composer's main window with no owner, opening the Synth file at bankPath as it
// opens unless bankPath is null; its result is the process exit code.
int RunComposer(const char* bankPath = nullptr);
