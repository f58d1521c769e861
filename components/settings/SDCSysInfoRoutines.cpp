#include "components/settings/SDCSysInfoRoutines.h"

namespace SDCSysInfoRoutines {

String CurrentUserName() {
  const String name = LoggedOnUserName();
  return name.empty() ? UnknownText : name;
}

TMemoryStatus QueryMemoryStatus() { return MemoryStatus(); }

// A display with no GUI up is taken to be full colour.
int ScreenColorDepth() {
  const int depth = PrimaryScreenMetrics().ColorDepth;
  return depth > 0 ? depth : 32;
}

bool HasPlus() { return true; }

}  // namespace SDCSysInfoRoutines
