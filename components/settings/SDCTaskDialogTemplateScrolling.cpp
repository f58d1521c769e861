// The task dialog taller than its monitor's work area: everything but the
// bottom panel scrolls under it, by a scroll bar beside them, by the wheel,
// and as the focus moves to one of them.

#include <algorithm>

#include "components/settings/SDCTaskDialogTemplate.h"
#include "framework/controls/SystemMetrics.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/ScopeGuard.h"

// Only what the layout placed moves: a control it left alone (the progress
// bar of a page without one, the expanded text while collapsed) would creep
// up by the offset at every layout.
std::vector<TControl*> TSDCCustomTaskDialog::ScrolledControls() const {
  std::vector<TControl*> controls = {FMainImage, FMainInstruction, FContent};
  if (HasFlag(TDF_SHOW_PROGRESS_BAR | TDF_SHOW_MARQUEE_PROGRESS_BAR)) controls.push_back(FProgressBar);
  if (!HasFlag(TDF_EXPAND_FOOTER_AREA) && FExpandButton->Checked()) controls.push_back(FExpandedLabel);
  for (TSDCRadioButton* radio : LivingOf(FRadioButtons)) controls.push_back(radio);
  if (UsesCommandLinks())
    for (TWinControl* link : LivingOf(FCustomButtons)) controls.push_back(link);
  if (FScrollHidden > 0)
    for (TControl* footer : PlacedFooters()) controls.push_back(footer);
  return controls;
}

std::vector<TControl*> TSDCCustomTaskDialog::PlacedFooters() const {
  std::vector<TControl*> footers;
  if (FConfig.Footer && *FConfig.Footer) footers.push_back(FFooterPanel);
  if (HasFlag(TDF_EXPAND_FOOTER_AREA) && FExpandButton->Checked()) footers.push_back(FExpandedPanel);
  return footers;
}

// The scroll bar stands at the right edge beside the scrolled controls; the
// texts and choices, which reach nearer that edge than its width, make room
// for it and wrap anew, which only makes them taller: the dialog keeps
// scrolling, and the room stays.
bool TSDCCustomTaskDialog::TakeScrollRoom(bool Scrolling) {
  const int room = Scrolling ? GetSystemMetrics(SM_CXVSCROLL) + ButtonGap - Margin + 1 : 0;
  if (room == FScrollRoom) return false;
  FScrollRoom = room;
  StepsWhileAlive(ThisBuild(),
                  {[this] { LayoutHorizontally(); }, [this] { RewrapTexts(); }, [this] { LayoutVertically(); }});
  return true;
}

// A resize handler of a text may free it, or the dialog.
void TSDCCustomTaskDialog::RewrapTexts() {
  const std::vector<TControl*> texts = {FMainInstruction, FContent, FExpandedLabel, FFooterLabel};
  ForEachLiving(
      texts,
      [](TControl* text) {
        text->SetAutoSize(false);
        text->SetAutoSize(true);
      },
      ThisBuild());
}

void TSDCCustomTaskDialog::KeepButtonsAtFoot(int Tallest) {
  const int buttonsHeight = FBottomPanel->Height();
  StepsWhileAlive(ThisBuild(),
                  {[&] {
                     ForEachLiving(
                         PlacedFooters(),
                         [buttonsHeight](TControl* footer) { footer->SetTop(footer->Top() - buttonsHeight); },
                         ThisBuild());
                   },
                   [&] { FBottomPanel->SetTop(std::max(Tallest - 1 - buttonsHeight, 0)); }});
}

void TSDCCustomTaskDialog::PlaceScrolledPart(int Hidden) {
  FScrollHidden = Hidden;
  FScrollOffset = std::clamp(FScrollOffset, 0, Hidden);
  const int offset = FScrollOffset;
  // A resize handler of the dialog or of a part may free it.
  StepsWhileAlive(ThisBuild(), {[&] {
                                  ForEachLiving(
                                      ScrolledControls(),
                                      [offset](TControl* control) { control->SetTop(control->Top() - offset); },
                                      ThisBuild());
                                },
                                [this] { PlaceScrollBar(FScrollBar); }, [this] { PlaceFrameEdge(FFrameTop, false); },
                                [this] { PlaceFrameEdge(FFrameFoot, true); },
                                [&] {
                                  if (Hidden > 0) KeepOverScrolledPart();
                                }});
}

// Also as the bar is made again after a caller freed it. A handler of the
// bar's own moves may free it, or the dialog.
void TSDCCustomTaskDialog::PlaceScrollBar(TScrollBar* Bar) {
  const bool shows = FScrollHidden > 0;
  const TObject* build = ThisBuild();
  if (shows) {
    // The bar tells of the moves on the way, which are not the user's.
    FPlacingScrollBar = true;
    const TScopeExit placed([this, alive = TLiveGuard(this)] {
      if (alive) FPlacingScrollBar = false;
    });
    const int shown = FBottomPanel->Top();
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    if (!StepsWhileAlive(
            {build, Bar},
            {[&] { Bar->SetBounds(ClientWidth() - 1 - width, 1, width, std::max(shown - 1, 0)); },
             [&] { Bar->SetParams(FScrollOffset, 0, shown + FScrollHidden - 1); }, [&] { Bar->SetPageSize(shown); },
             [&] { Bar->SetPosition(FScrollOffset); },
             [&] { Bar->SetLargeChange(std::max(shown - ScrollLine, ScrollLine)); }}))
      return;
  }
  StepsWhileAlive({build, Bar}, {[&] { Bar->SetVisible(shows); }});
}

void TSDCCustomTaskDialog::PlaceFrameEdge(TPanel* Edge, bool AtFoot) {
  StepsWhileAlive({ThisBuild(), Edge}, {[&] { Edge->SetBounds(0, AtFoot ? ClientHeight() - 1 : 0, ClientWidth(), 1); },
                                        [&] { Edge->SetVisible(FScrollHidden > 0); }});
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
  const std::initializer_list<TControl*> over = {FBottomPanel, FScrollBar, FFrameTop, FFrameFoot};
  // Known before the first one is raised, which calls out.
  std::vector<TControl*> raised;
  for (int i = 0; i < topmost; ++i)
    if (std::find(over.begin(), over.end(), Controls(i)) != over.end()) raised.push_back(Controls(i));
  ForEachLiving(raised, [](TControl* control) { control->BringToFront(); }, ThisBuild());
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
