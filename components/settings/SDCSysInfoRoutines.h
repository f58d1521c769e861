#pragma once
// The system queries behind the system-information component and the
// settings store's per-user sections.

#include "framework/core/SystemInfo.h"

namespace SDCSysInfoRoutines {

// The text every failed text query answers.
inline const String UnknownText = "(Unknown)";

// The logged-on user's name; "(Unknown)" when it cannot be found.
String CurrentUserName();

// Memory figures in bytes and the memory load in percent.
TMemoryStatus QueryMemoryStatus();

// Bits per pixel of the display.
int ScreenColorDepth();

// Whether the desktop extensions (font smoothing, full-window dragging) are
// offered: only the old 95/98/Me family could lack them.
bool HasPlus();

}  // namespace SDCSysInfoRoutines
