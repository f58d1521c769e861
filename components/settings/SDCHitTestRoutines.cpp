/*
 * Maps a point to a window sizing hit code by its position against a rectangle inset by the border
 * width.
 */
#include "components/settings/SDCHitTestRoutines.h"

namespace SDCHitTestRoutines {

int BorderHitTest(HWND, const TPoint& Point, const TRect& R, std::uint8_t Width) {
  const TRect inner{R.Left + Width, R.Top + Width, R.Right - Width, R.Bottom - Width};
  // With R (0,0,100,100) and Width 4 the inner edges are 4 and 96, so (2,50) gives row 1, column
  // 0: HTLEFT.
  const int row = Point.Y > inner.Bottom ? 2 : Point.Y < inner.Top ? 0 : 1;
  const int column = Point.X > inner.Right ? 2 : Point.X < inner.Left ? 0 : 1;
  static constexpr int codes[3][3] = {
      {HTTOPLEFT, HTTOP, HTTOPRIGHT},
      {HTLEFT, HTNOWHERE, HTRIGHT},
      {HTBOTTOMLEFT, HTBOTTOM, HTBOTTOMRIGHT},
  };
  return codes[row][column];
}

}  // namespace SDCHitTestRoutines
