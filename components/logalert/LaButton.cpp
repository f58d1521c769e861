/*
 * Holds the graphic button's state and events. FState carries the mouse-inside and mouse-down
 * flags; the mouse handlers keep them up to date, and Paint and SelectPaintFont read them. Buttons
 * with the same nonzero GroupIndex stay exclusive through CM_BUTTONPRESSED, sent out from the
 * parent. With ForceSameSize, a resize is sent across the parent form as CM_LASAMESIZE. A left
 * press on a button with a drop-down menu fires OnDropDown, pops the menu and then ends the press
 * itself. Many handlers and paints can free the button, so TLiveGuard checks after each such call
 * stop further work on a freed object.
 */
#include "components/logalert/LaButton.h"

#include "components/logalert/LaWinUtils.h"
#include "framework/controls/Forms.h"
#include "framework/controls/MessageFilter.h"
#include "framework/controls/SenderBroadcast.h"
#include "framework/controls/StdCtrls.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/ScopeGuard.h"

TLaCustomGraphicButton::TLaCustomGraphicButton(TComponent* AOwner)
    : TLaExGraphicControl(AOwner) {
  // Factory for the hot font: a copy of Font adjusted by FHotFontOptions.
  FHotFont.MakeWith([this] {
    auto* font = new TFont;
    ApplyTrackFontOptions(font, Font(), FHotFontOptions);
    return font;
  });
  TControlStyle style = ControlStyle();
  // Both flags are cleared, so the control is not treated as opaque and does not take double
  // clicks.
  style.Exclude(TControlStyleFlag::csOpaque);
  style.Exclude(TControlStyleFlag::csDoubleClicks);
  SetControlStyle(style);
  SetBounds(Left(), Top(), 40, 40);
}

TLaCustomGraphicButton::~TLaCustomGraphicButton() { delete FHotFont.Held(); }

void TLaCustomGraphicButton::SetFlat(bool Value) { ChangeAndRepaint(FFlat, Value); }
void TLaCustomGraphicButton::SetDropArrow(bool Value) { ChangeAndRepaint(FDropArrow, Value); }

void TLaCustomGraphicButton::SetHotFontOptions(TLaTrackFontOptions Value) {
  FHotFontOptions = Value;
  // Reapplied at once, so the hot font follows the new options.
  ApplyTrackFontOptions(FHotFont.Get(), Font(), FHotFontOptions);
}

void TLaCustomGraphicButton::SetDropDownMenu(TPopupMenu* Value) {
  if (ReferTo(this, FDropDownMenu, Value) && FDropArrow) Invalidate();
}

void TLaCustomGraphicButton::Notification(TComponent* AComponent, TOperation Operation) {
  TLaExGraphicControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove) FDropDownMenu.Forget(AComponent);
}

void TLaCustomGraphicButton::SetDown(bool Value) {
  // A button outside any group can never stay down. A down button in a group without AllowAllUp
  // ignores every change, going up included.
  if (FGroupIndex == 0) Value = false;
  if (Value == FDown || (FDown && !FAllowAllUp)) return;
  FDown = Value;
  // A sibling's handling may free this button: the rest of the group hears
  // no more of it.
  if (Parent()) {
    TMessage message{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex),
                     reinterpret_cast<LPARAM>(static_cast<TControl*>(this)), 0};
    if (!BroadcastFrom(this, Parent(), message)) return;
  }
  Invalidate();
}

void TLaCustomGraphicButton::ButtonPressed(TLaCustomGraphicButton* Sender, int GroupIndex) {
  if (Sender == this || GroupIndex != FGroupIndex) return;
  // Another member of the same group went down, so this one comes up and drops its hover and press
  // state. Every member then copies the sender's AllowAllUp, which keeps the setting the same
  // across the group.
  if (Sender->Down() && FDown) {
    FDown = false;
    FState = {};
    Invalidate();
  }
  FAllowAllUp = Sender->AllowAllUp();
}

bool TLaCustomGraphicButton::RouteNotification(TMessage& Message) {
  switch (Message.Msg) {
    case CM_BUTTONPRESSED:
      // LParam carries the pressing control and WParam its group. A sender of another type is
      // ignored, yet the message still counts as handled.
      if (auto* sender = dynamic_cast<TLaCustomGraphicButton*>(reinterpret_cast<TControl*>(Message.LParam)))
        ButtonPressed(sender, static_cast<int>(Message.WParam));
      return true;
    case CM_LASAMESIZE:
      // The sender skips itself. The others take the width and height packed into WParam's low and
      // high words, calling the base SetBounds so that they do not send the size on again.
      if (reinterpret_cast<TLaCustomGraphicButton*>(Message.LParam) != this)
        TLaExGraphicControl::SetBounds(Left(), Top(), LoWord(static_cast<std::intptr_t>(Message.WParam)),
                                       HiWord(static_cast<std::intptr_t>(Message.WParam)));
      return true;
    case CM_SYSCOLORCHANGE:
      HandOn(Message.Msg, Message.WParam, Message.LParam);
      RepaintWithParent();
      return true;
    default: return TLaExGraphicControl::RouteNotification(Message);
  }
}

void TLaCustomGraphicButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const TLiveGuard alive(this);  // OnResize may free the button
  TLaExGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!alive) return;
  // The size goes out only with ForceSameSize and a parent form; width and height are packed into
  // one value, so 40 by 24 travels as MakeLParam(40, 24).
  TCustomForm* form = FForceSameSize ? GetParentForm(this) : nullptr;
  if (!form) return;
  TMessage message{CM_LASAMESIZE, static_cast<WPARAM>(MakeLParam(AWidth, AHeight)), reinterpret_cast<LPARAM>(this), 0};
  BroadcastFrom(this, form, message);
}

// The rectangle runs from 0,0 to Width,Height, and PtInRect excludes the right and bottom edges,
// so X equal to Width counts as outside.
bool TLaCustomGraphicButton::IsInsideButton(int X, int Y) const { return PtInRect(Rect(0, 0, Width(), Height()), {X, Y}); }

void TLaCustomGraphicButton::RepaintWithParent() {
  if (Parent() && Parent()->HandleAllocated()) {
    const TRect r = BoundsRect();
    // Invalidating the parent's area under the button lets it repaint over a fresh background,
    // which a non-opaque button needs.
    InvalidateRect(Parent()->Handle(), &r, true);
  }
  Repaint();
}

// Each paint reaches the window procedure, where a hook may free the button.
void TLaCustomGraphicButton::RepaintForHover() {
  // Runs the steps in order and stops once the button is freed: a flat button repaints together
  // with its parent, a hot-tracked one repaints itself.
  StepsWhileAlive(this, {[this] {
                           if (FFlat) RepaintWithParent();
                         },
                         [this] {
                           if (FHotTrack) Repaint();
                         }});
}

// Each handler below (OnMouseEnter, OnMouseLeave, OnMouseDown, OnMouseMove,
// OnMouseUp, the drop-down events, the menu's items, OnClick) may free the
// button: what follows it runs only while the button lives.

void TLaCustomGraphicButton::MouseEnter(TControl* Control) {
  // Messages for other controls, a disabled button, or a second enter go straight to the base
  // without touching FState.
  if (!IsSelf(Control) || !Enabled() || IsMouseInside()) return TLaExGraphicControl::MouseEnter(Control);
  FState.Include(TLaButtonStateFlag::bsMouseInside);
  const TLiveGuard alive(this);
  TLaExGraphicControl::MouseEnter(Control);
  if (alive) RepaintForHover();
}

void TLaCustomGraphicButton::MouseLeave(TControl* Control) {
  if (!IsSelf(Control) || !Enabled() || !IsMouseInside()) return TLaExGraphicControl::MouseLeave(Control);
  FState.Exclude(TLaButtonStateFlag::bsMouseInside);
  const TLiveGuard alive(this);
  TLaExGraphicControl::MouseLeave(Control);
  if (alive) RepaintForHover();
}

void TLaCustomGraphicButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!Enabled()) return;
  const TLiveGuard alive(this);
  TLaExGraphicControl::MouseDown(Button, Shift, X, Y);
  if (!alive) return;
  if (IsInsideButton(X, Y)) {
    // A press inside sets both flags and replaces any other state.
    FState = {TLaButtonStateFlag::bsMouseInside, TLaButtonStateFlag::bsMouseDown};
    // The paint reaches the window procedure, where a hook may free the button.
    RepaintWithParent();
    if (!alive) return;
  }
  // Capture keeps MouseMove and MouseUp coming to this button while the press lasts, even outside
  // its bounds.
  SetMouseCapture(true);
  // The menu opens at the button's bottom-left corner, in screen coordinates.
  const TPoint corner = ClientToScreen({0, Height()});
  DoDropDownMenu(Button, Shift, corner.X, corner.Y);
}

void TLaCustomGraphicButton::MouseMove(TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TLaExGraphicControl::MouseMove(Shift, X, Y);
  if (!alive || !MouseCapture()) return;
  const bool inside = IsInsideButton(X, Y);
  // Repaints only when the pointer crosses the edge during a captured press, not on every move.
  if (inside == IsMouseInside()) return;
  if (inside) FState.Include(TLaButtonStateFlag::bsMouseInside);
  else FState.Exclude(TLaButtonStateFlag::bsMouseInside);
  Repaint();
}

void TLaCustomGraphicButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  // Letting the capture go reaches the window procedure (WM_CAPTURECHANGED).
  if (MouseCapture()) SetMouseCapture(false);
  if (!alive || !Enabled()) return;
  TLaExGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!alive) return;
  // Only the press is cleared; mouse-inside stays, so a release over a hot button still paints
  // hot.
  FState.Exclude(TLaButtonStateFlag::bsMouseDown);
  Repaint();
}

bool TLaCustomGraphicButton::DoDropDownMenu(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button != TMouseButton::mbLeft || !FDropDownMenu) return false;
  FDropDownMenu->SetPopupComponent(this);
  TPoint position{X, Y};
  // Right alignment moves the point to the right edge and centre alignment to the middle: a
  // 40-wide button at X 100 pops at 140 or 120.
  if (FDropDownMenu->Alignment() == TPopupAlignment::paRight) position.X += Width();
  else if (FDropDownMenu->Alignment() == TPopupAlignment::paCenter) position.X += Width() / 2;
  bool handled = false;
  const TLiveGuard alive(this);
  // A handler that sets handled keeps the menu from popping, and MouseUp and OnDropDownClosed are
  // then skipped too.
  Fire(OnDropDown, this, position, handled);
  // The handler may have freed the button, or its menu.
  if (!alive) return true;
  if (!handled && FDropDownMenu) {
    FDropDownMenu->Popup(position.X, position.Y);
    if (!alive) return true;
    // Clicks made while the menu was open were meant for the menu; a
    // graphic button's mouse input comes through its parent's window.
    if (Parent()) RemovePendingMouseMessages(Parent()->Handle());
    const TPoint client = ScreenToClient(position);
    // The release went to the menu, so MouseUp is called here to end the capture and clear the
    // pressed look.
    MouseUp(Button, Shift, client.X, client.Y);
    if (alive) Fire(OnDropDownClosed, this);
  }
  return true;
}

void TLaCustomGraphicButton::Click() {
  const TLiveGuard alive(this);  // the group, told of the press, may free the button
  // In a group, a click toggles when AllowAllUp is set and otherwise always sets the button down.
  if (FGroupIndex != 0) SetDown(FAllowAllUp ? !FDown : true);
  if (!alive) return;
  try {
    // If OnClick raises, the pressed look is cleared before the exception goes on, so the button
    // is not left drawn down.
    TLaExGraphicControl::Click();
  } catch (...) {
    if (alive) {
      FState.Exclude(TLaButtonStateFlag::bsMouseDown);
      Repaint();
    }
    throw;
  }
}

void TLaCustomGraphicButton::FontChanged() {
  TLaExGraphicControl::FontChanged();
  ApplyTrackFontOptions(FHotFont.Get(), Font(), FHotFontOptions);
}

void TLaCustomGraphicButton::TextChanged() {
  TLaExGraphicControl::TextChanged();
  RepaintWithParent();
}

void TLaCustomGraphicButton::EnabledChanged() {
  TLaExGraphicControl::EnabledChanged();
  // A disabled button drops its hover and press flags, so it paints plain.
  if (!Enabled()) FState = {};
  RepaintWithParent();
}

bool TLaCustomGraphicButton::HandlesDialogChar(int Key, TShiftState Shift, const String& KeyText) {
  // Only Alt with the caption's accelerator, on an enabled button, clicks it; every other key goes
  // to the base.
  if (IsAccel(static_cast<WPARAM>(Key), Caption()) && Enabled() && Shift == TShiftState{TShiftStateFlag::ssAlt}) {
    Click();
    return true;
  }
  return TLaExGraphicControl::HandlesDialogChar(Key, Shift, KeyText);
}

void TLaCustomGraphicButton::SelectPaintFont(TCanvas* Canvas) {
  // The hot font is used only while the mouse is inside and hot tracking is on.
  Canvas->Font()->Assign(IsMouseInside() && FHotTrack ? FHotFont.Get() : Font());
}

void TLaCustomGraphicButton::Paint() {
  TCanvas* canvas = Canvas();
  PaintHook(canvas);
  SelectPaintFont(canvas);
  if (!FDropArrow || !FDropDownMenu) return;
  // The arrow box is 7 wide and 9 tall, 9 pixels in from the right edge and starting at
  // mid-height; while down or pressed it shifts by 1,1 for a pushed look.
  TRect r = Rect(Width() - 16, Height() / 2, Width() - 9, Height() / 2 + 9);
  if (FDown || IsMouseDown()) OffsetRect(r, 1, 1);
  DrawDropArrow(canvas, r);
}

void TLaCustomGraphicButton::DrawDropArrow(TCanvas* Canvas, const TRect& R) {
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetColor(Enabled() ? clWindowText : clInactiveCaption);
  // Each row is one pixel lower and one pixel shorter at each end, so a 7-wide box gives rows of
  // 7, 5, 3 and 1 pixels, a downward triangle. A row whose ends would cross is skipped, so a
  // narrower box draws fewer rows.
  for (int i = 0; i <= 3; ++i) {
    if (R.Right - i < R.Left + i) continue;
    Canvas->MoveTo(R.Left + i, R.Top + i);
    Canvas->LineTo(R.Right - i, R.Top + i);
  }
}
