// The composer's main window: the entry, and the main window's dialog procedure, which
// carries out its commands.
#pragma once

#include "platform/entry.h"
#include "platform/win32_values.h"

// The main window's dialog procedure.
platform::DialogResult PLATFORM_CALLBACK DispatchCommand(platform::WindowHandle window,
                                                         unsigned message, uintptr_t wParam,
                                                         intptr_t lParam);
