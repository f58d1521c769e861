// Where the task dialog stands and how wide it may grow: within the work
// area of its monitor, its push buttons wrapped into rows rather than put
// off the screen.

#include "components/settings/SDCTaskDialogTemplate.h"

#include <algorithm>
#include <vector>

#include "framework/controls/SystemMetrics.h"
#include "framework/core/LiveSteps.h"

// Buttons too many for one row within the work area go on more rows, right
// of the verification box and the expand button: a wider dialog would put
// the first of them off the screen. Answers where the buttons start.
int TSDCCustomTaskDialog::WidenForButtons(int Before, int X, int Widest) {
  int width = Before;
  const int right = CheckControlsRight();
  if (right > 0 && right > X) width += right - X;
  if (X < 0) width += -X + 10;
  const bool wraps = width > Widest;
  if (wraps) width = Widest;
  if (width != Before) SetClientWidth(width);
  return wraps ? std::max(Margin, right) : X + width - Before;
}

// A form whose bounds count no frame stands inside the window manager's
// frame, which takes the room of a dialog's caption and borders.
TRect TSDCCustomTaskDialog::UncountedFrame() const {
  if (Width() != ClientWidth() || Height() != ClientHeight()) return {};
  const int side = GetSystemMetrics(SM_CXDLGFRAME), bottom = GetSystemMetrics(SM_CYDLGFRAME);
  return Rect(side, GetSystemMetrics(SM_CYCAPTION) + bottom, side, bottom);
}

// A dialog not shown yet opens at the centre of the screen, on the primary
// monitor, when its position asks for that; else the monitor is the one
// nearest its centre.
TRect TSDCCustomTaskDialog::WorkArea() const {
  const bool centred = Position() == TPosition::poScreenCenter || Position() == TPosition::poDesktopCenter;
  if (!Visible() && centred) return Screen->WorkAreaRect();
  const TRect bounds = BoundsRect();
  return Screen->MonitorFromPoint({(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2}).WorkareaRect;
}

TRect TSDCCustomTaskDialog::WorkAreaWithin() const {
  const TRect area = WorkArea(), frame = UncountedFrame();
  return Rect(area.Left + frame.Left, area.Top + frame.Top, area.Right - frame.Right, area.Bottom - frame.Bottom);
}

int TSDCCustomTaskDialog::WidestClientWidth() const {
  return std::max(WorkAreaWithin().Width() - (Width() - ClientWidth()), 1);
}

// A wider window would put its buttons off the screen, and a huge one its
// pixels past the memory.
int TSDCCustomTaskDialog::WithinWorkArea(unsigned Width) const {
  const unsigned area = static_cast<unsigned>(std::max(WorkArea().Width(), 1));
  return static_cast<int>(std::min(Width, area));
}

int TSDCCustomTaskDialog::TallestClientHeight() const {
  return std::max(WorkAreaWithin().Height() - (Height() - ClientHeight()), 1);
}

// After every layout, the first one before the dialog shows too: a page,
// a text or the expanded information that made it larger may have put a
// part of it past the work area's edge. Its left and top edges come last,
// so that the title bar stays on the screen.
void TSDCCustomTaskDialog::KeepOnWorkArea() {
  const TRect area = WorkAreaWithin();
  const int left = std::max(area.Left, std::min(Left(), area.Right - Width()));
  const int top = std::max(area.Top, std::min(Top(), area.Bottom - Height()));
  if (left != Left() || top != Top()) SetBounds(left, top, Width(), Height());
}

// Fills rows from the top, in the buttons' order, each row standing at the
// right edge with its last button ButtonGap from it.
void TSDCCustomTaskDialog::PlaceButtonRows(int Left) {
  std::vector<TControl*> buttons;
  for (TControl* button : PushButtonsAndLinks())
    if (dynamic_cast<TSDCButton*>(button)) buttons.push_back(button);
  const int right = ClientWidth() - ButtonGap;
  // Every place is known before the first button moves: a move calls out.
  std::vector<TPoint> places;
  int top = 10;
  FExtraRowsHeight = 0;
  for (auto first = buttons.begin(); first != buttons.end();) {
    auto last = first;
    int rowWidth = (*last++)->Width();
    while (last != buttons.end() && Left + rowWidth + ButtonGap + (*last)->Width() <= right)
      rowWidth += ButtonGap + (*last++)->Width();
    int x = right - rowWidth, rowHeight = 0;
    for (; first != last; ++first) {
      places.push_back({x, top});
      x += (*first)->Width() + ButtonGap;
      rowHeight = std::max(rowHeight, (*first)->Height());
    }
    if (first != buttons.end()) FExtraRowsHeight += rowHeight + ButtonGap;
    top += rowHeight + ButtonGap;
  }
  ForEachLivingAt(
      buttons,
      [&places](std::size_t i, TControl* button) {
        button->SetBounds(places[i].X, places[i].Y, button->Width(), button->Height());
      },
      ThisBuild());
}
