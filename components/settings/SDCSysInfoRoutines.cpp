#include "components/settings/SDCSysInfoRoutines.h"

#include "framework/graphics/Display.h"

namespace SDCSysInfoRoutines {

String CurrentUserName() {
  const String name = LoggedOnUserName();
  return name.empty() ? UnknownText : name;
}

TMemoryStatus QueryMemoryStatus() { return MemoryStatus(); }

int ScreenColorDepth() { return DisplayColorDepth(); }

bool IsWin9x = false;
bool IsWinNT = false;
bool HasPlus = false;
bool IsWin2000 = false;
bool IsWinXPFamily = false;

void InitPlatformFlags() {
  IsWin9x = Win32Platform == VER_PLATFORM_WIN32_WINDOWS;
  IsWinNT = !IsWin9x && Win32Platform == VER_PLATFORM_WIN32_NT;
  // Only the 9x family can lack the extensions, and it is never the one answered.
  HasPlus = true;
  IsWin2000 = !IsWin9x && Win32MajorVersion == 5 && Win32MinorVersion == 0;
  IsWinXPFamily = !IsWin9x && Win32MajorVersion == 5 && Win32MinorVersion != 0;
}

namespace {
// Before any component is made.
const bool PlatformFlagsSet = (InitPlatformFlags(), true);
}  // namespace

}  // namespace SDCSysInfoRoutines
