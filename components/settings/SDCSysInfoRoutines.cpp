#include "components/settings/SDCSysInfoRoutines.h"

#include "framework/graphics/Display.h"

namespace SDCSysInfoRoutines {

String CurrentUserName() {
  const String name = LoggedOnUserName();
  return name.empty() ? UnknownText : name;
}

TMemoryStatus QueryMemoryStatus() { return MemoryStatus(); }

int ScreenColorDepth() { return DisplayColorDepth(); }

bool HasPlus() { return true; }

}  // namespace SDCSysInfoRoutines
