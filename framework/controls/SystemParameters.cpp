/*
 * Keeps the menu animation switch in a single process-wide flag; every other action is refused.
 */
#include "framework/controls/SystemParameters.h"

namespace {

bool MenuAnimation = false;

}  // namespace

bool SystemParametersInfo(unsigned Action, unsigned, void* PvParam, unsigned) {
  switch (Action) {
    case SPI_GETMENUANIMATION:
      if (!PvParam) return false;
      *static_cast<bool*>(PvParam) = MenuAnimation;
      return true;
    case SPI_SETMENUANIMATION:
      // Any non-null pointer turns the switch on; the pointer is never read.
      MenuAnimation = PvParam != nullptr;
      return true;
    default: return false;
  }
}
