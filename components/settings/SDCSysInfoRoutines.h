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

// The platform flags, set once when the program starts (all false before):
// the Windows family the framework answers as (SysUtils' Win32Platform and
// version: XP, NT 5.1) decides them.
extern bool IsWin9x;        // the 95/98/Me family
extern bool IsWinNT;        // the NT family
extern bool HasPlus;        // the desktop extensions (font smoothing, full-window dragging)
extern bool IsWin2000;      // NT 5.0
extern bool IsWinXPFamily;  // NT 5.x after 5.0
void InitPlatformFlags();

}  // namespace SDCSysInfoRoutines
