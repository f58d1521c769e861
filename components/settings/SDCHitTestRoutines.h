#pragma once
// The border hit code of run-time sizing.

#include <cstdint>

#include "framework/controls/Controls.h"
#include "framework/controls/Messages.h"

namespace SDCHitTestRoutines {

// The sizing code of the band of R's border (Width pixels deep) that Point
// lies in or beyond: a side, a corner, or HTNOWHERE inside the border. Point
// and R are in the same coordinates; the window is not consulted.
int BorderHitTest(HWND Window, const TPoint& Point, const TRect& R, std::uint8_t Width);

}  // namespace SDCHitTestRoutines
