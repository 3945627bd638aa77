// The Sound Preview window: five seconds of sound, prepared in full and played in a
// loop until OK is pressed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32_values.h"
#include "player/preview_player.h"

// The wave that a synthesized preview plays.
extern int32_t currentWaveKind;

// Runs the Sound Preview window modally, owned by the owner window: it plays what fill
// writes into its buffer and tells screen readers the description ("Plays the sample of
// Triangle Wave"). Returns 0 when the window has ended.
int RunSoundPreview(platform::WindowHandle owner, PreviewFill fill, const std::string& description);

// Plays the wave in currentWaveKind; returns 0 when the window has ended.
int PreviewSynth(platform::WindowHandle owner);
