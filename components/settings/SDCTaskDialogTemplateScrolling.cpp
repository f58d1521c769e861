// The task dialog taller than its monitor's work area: the texts and
// choices above the bottom panel scroll under it, by a scroll bar beside
// them, by the wheel, and as the focus moves to one of them.

#include <algorithm>

#include "components/settings/SDCTaskDialogTemplate.h"
#include "framework/controls/SystemMetrics.h"
#include "framework/core/ScopeGuard.h"

std::vector<TControl*> TSDCCustomTaskDialog::ScrolledControls() const {
  std::vector<TControl*> controls = {FMainImage, FMainInstruction, FContent, FProgressBar};
  if (!HasFlag(TDF_EXPAND_FOOTER_AREA)) controls.push_back(FExpandedLabel);
  for (TSDCRadioButton* radio : LivingOf(FRadioButtons)) controls.push_back(radio);
  if (UsesCommandLinks())
    for (TWinControl* link : LivingOf(FCustomButtons)) controls.push_back(link);
  return controls;
}

// The scroll bar stands at the right edge beside the scrolled controls; the
// command links and radio buttons, which reach nearer that edge than its
// width, make room for it (the texts keep their width, and their wrapping).
void TSDCCustomTaskDialog::PlaceScrolledPart(int Hidden) {
  FScrollOffset = std::clamp(FScrollOffset, 0, Hidden);
  for (TControl* control : ScrolledControls()) control->SetTop(control->Top() - FScrollOffset);
  const int room = Hidden > 0 ? GetSystemMetrics(SM_CXVSCROLL) + ButtonGap - Margin + 1 : 0;
  if (room != FScrollRoom) {
    FScrollRoom = room;
    LayoutHorizontally();
  }
  TScrollBar* bar = FScrollBar;
  if (Hidden > 0) {
    // The bar tells of the moves on the way, which are not the user's.
    FPlacingScrollBar = true;
    const TScopeExit placed([this] { FPlacingScrollBar = false; });
    const int shown = FBottomPanel->Top();
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    bar->SetBounds(ClientWidth() - 1 - width, 1, width, std::max(shown - 1, 0));
    bar->SetParams(FScrollOffset, 0, shown + Hidden - 1);
    bar->SetPageSize(shown);
    bar->SetPosition(FScrollOffset);
    bar->SetLargeChange(std::max(shown - ScrollLine, ScrollLine));
    KeepOverScrolledPart();
  }
  bar->SetVisible(Hidden > 0);
}

void TSDCCustomTaskDialog::ScrollTo(int Offset) {
  if (Offset == FScrollOffset) return;
  FScrollOffset = Offset;
  LayoutVertically();
}

void TSDCCustomTaskDialog::KeepOverScrolledPart() {
  const std::vector<TControl*> scrolled = ScrolledControls();
  int topmost = -1;
  for (int i = 0; i < ControlCount(); ++i)
    if (std::find(scrolled.begin(), scrolled.end(), Controls(i)) != scrolled.end()) topmost = i;
  const std::initializer_list<TControl*> over = {FBottomPanel, FFooterPanel, FExpandedPanel, FScrollBar};
  for (int i = 0; i < topmost; ++i)
    if (std::find(over.begin(), over.end(), Controls(i)) != over.end()) {
      Controls(i)->BringToFront();
      --i;
      --topmost;
    }
}

// A handler of the focus change may free the dialog. A control above the
// panels' top or under them comes into view, its top first.
void TSDCCustomTaskDialog::CMFocusChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  TForm::CMFocusChanged(Message);
  TControl* focused = alive ? FocusedControl() : nullptr;
  if (!focused || !FScrollBar->Visible()) return;
  const std::vector<TControl*> scrolled = ScrolledControls();
  if (std::find(scrolled.begin(), scrolled.end(), focused) == scrolled.end()) return;
  const int below = focused->BoundsRect().Bottom - FBottomPanel->Top();
  const int shift = focused->Top() < 0 ? focused->Top() : std::clamp(below, 0, focused->Top());
  if (shift != 0) ScrollTo(FScrollOffset + shift);
}

// The form's wheel handlers may free the dialog.
bool TSDCCustomTaskDialog::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  const TLiveGuard alive(this);
  return TForm::DoMouseWheelDown(Shift, MousePos) || (alive && ScrollByWheel(1));
}

bool TSDCCustomTaskDialog::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  const TLiveGuard alive(this);
  return TForm::DoMouseWheelUp(Shift, MousePos) || (alive && ScrollByWheel(-1));
}

bool TSDCCustomTaskDialog::ScrollByWheel(int Turns) {
  if (!FScrollBar->Visible()) return false;
  FScrollBar->SetPosition(FScrollOffset + Turns * 3 * ScrollLine);
  return true;
}
