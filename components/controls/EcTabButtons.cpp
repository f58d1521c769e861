/*
 * The three tab-strip buttons share press tracking in TEcTabButton. MouseDown starts a press,
 * marks the button hot and captures the mouse. MouseMove keeps Hot equal to whether the cursor is
 * still over the pressed part (PressTargetContains). MouseUp releases capture and, if the button
 * is still hot, calls Released, which each subclass maps to its own action: the scroller fires the
 * click of the half that was pressed and repeats it on a timer while held, the close button fires
 * OnClose, and the menu button fills and pops up a menu of the visible tabs. Each button paints a
 * theme element when themes are enabled, else a flat face with an arrow or cross, and each Paint
 * returns early once its tab control is gone.
 */
#include "components/controls/EcTabButtons.h"

#include "components/controls/EcPaintUtils.h"
#include "components/controls/EcTabCtrl.h"
#include "framework/graphics/Themes.h"

namespace {

// Milliseconds before the first repeat of a held scroller half.
constexpr unsigned RepeatDelay = 400;
// Milliseconds between later repeats; the first tick switches the timer to this value.
constexpr unsigned RepeatInterval = 100;
// These values index the Normal table in the menu button's Paint and select the glyph in
// PaintDirectionArrow, so their order must stay up, down, left, right.
enum TArrow { arUp = 0, arDown = 1, arLeft = 2, arRight = 3 };

}  // namespace

// ---------------------------------------------------------------------------
// Shared press tracking

TEcTabButton::TEcTabButton(TEcCustomTabControl* TabControl) : TCustomControl(TabControl), FTabControl(TabControl) {
  // csNoDesignVisible keeps the button from being drawn in the designer.
  SetControlStyle(ControlStyle() + TControlStyle{TControlStyleFlag::csNoDesignVisible});
}

void TEcTabButton::SetFrameColor(TColor Value) {
  if (ChangeValue(FFrameColor, Value)) Invalidate();
}

bool TEcTabButton::UseTheme() const { return ThemeServices()->ThemesEnabled(); }

void TEcTabButton::SetHot(bool Value) {
  if (ChangeValue(FHot, Value)) Invalidate();
}

// By default the whole client area counts; the scroller narrows this to the half the press began
// in.
bool TEcTabButton::PressTargetContains(int X, int Y) const { return ClientRect().Contains({X, Y}); }

// What a press or release fires (the mouse handlers, the close handler, a
// menu item's selection) may free the tab control, and the button with it.
void TEcTabButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (!alive) return;
  // PressStarted runs before FPressed is set, so a subclass sees the state as it was before the
  // press.
  PressStarted(X, Y);
  FPressed = true;
  FHot = true;
  Invalidate();
  // Capture makes MouseMove and MouseUp reach this button even after the cursor leaves it, which
  // is what lets Hot follow the cursor.
  SetMouseCapture(true);
}

void TEcTabButton::MouseMove(TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseMove(Shift, X, Y);
  // Hot changes only during a press; plain hovering leaves it as it is.
  if (alive && FPressed) SetHot(PressTargetContains(X, Y));
}

void TEcTabButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseUp(Button, Shift, X, Y);
  // A release with no press begun on this button does nothing.
  if (!alive || !FPressed) return;
  // The scroller stops its repeat timer here, so no tick can fire while the release action runs.
  ReleaseStarted();
  SetMouseCapture(false);
  FPressed = false;
  // The action runs only if the cursor is still over the pressed part; dragging off before letting
  // go cancels it.
  if (FHot) {
    FHot = false;
    Released();
    // Released may free the button, so nothing is touched after it unless the guard holds.
    if (!alive) return;
  }
  Invalidate();
}

// With gradients, the inside (one pixel in from R) is shaded from shadow to unselected, reversed
// when Down; the brush is then cleared so Rectangle draws only the frame over it. Without
// gradients, Rectangle fills with the unselected colour. The brush is set back to solid for later
// drawing.
void TEcTabButton::PaintFlatFace(TCanvas* C, const TRect& R, bool Down) {
  const TColor unselected = FTabControl->TabColors()->Unselected(), shadow = FTabControl->TabColors()->Shadow();
  if (FTabControl->UseGradients()) {
    TRect inner = R;
    InflateRect(inner, -1, -1);
    PaintGradientRect(C, inner, gdHorizontalEnd, Down ? unselected : shadow, Down ? shadow : unselected, 1);
    C->Brush()->SetStyle(bsClear);
  } else {
    C->Brush()->SetColor(unselected);
  }
  C->Pen()->SetColor(FFrameColor);
  C->Rectangle(R);
  C->Brush()->SetStyle(bsSolid);
}

// ---------------------------------------------------------------------------
// Scroller

TEcTabScroller::TEcTabScroller(TEcCustomTabControl* TabControl) : TEcTabButton(TabControl) {}

TEcTabScroller::~TEcTabScroller() = default;

void TEcTabScroller::SetOrientation(TOrientation Value) {
  if (ChangeValue(FOrientation, Value)) Invalidate();
}

bool TEcTabScroller::InUpRightHalf(int X, int Y) const {
  // Vertical: the upper half, Y up to Height/2, is the up half. Horizontal: the right half is. For
  // example, at width 32 an X from 16 to 31 counts as the right half.
  return FOrientation == orVertical ? Y <= Height() / 2 : X >= Width() / 2;
}

bool TEcTabScroller::PressTargetContains(int X, int Y) const {
  // A press stays hot only while the cursor is over the same half it began in.
  return ClientRect().Contains({X, Y}) && InUpRightHalf(X, Y) == FUpRightPressed;
}

void TEcTabScroller::PressStarted(int X, int Y) {
  FUpRightPressed = InUpRightHalf(X, Y);
  // The timer is created on the first press only and reused for later ones.
  if (!FTimer.Held()) {
    FTimer.MakeWith([this] {
      auto* timer = new TTimer(nullptr);
      timer->SetOnTimer([this](TObject*) { RepeatTick(); });
      return timer;
    });
  }
  // The release fires its own click through Released; the timer adds repeats only if the half is
  // held longer than RepeatDelay.
  FTimer->SetInterval(RepeatDelay);
  FTimer->SetEnabled(true);
}

void TEcTabScroller::ReleaseStarted() {
  if (FTimer.Held()) FTimer->SetEnabled(false);
}

void TEcTabScroller::RepeatTick() {
  FTimer->SetInterval(RepeatInterval);
  // While the cursor is off the pressed half, or capture is lost, ticks do nothing, but the timer
  // keeps running until the release.
  if (!Hot() || !MouseCapture()) return;
  const TLiveGuard alive(this);
  // If a click handler throws, the timer is stopped (if the button still exists) so it cannot fire
  // again, and the exception goes on to the caller.
  try {
    FireClick();
  } catch (...) {
    if (alive) FTimer->SetEnabled(false);
    throw;
  }
}

// The half recorded when the press began decides which event fires, wherever the cursor is now.
void TEcTabScroller::FireClick() { Fire(FUpRightPressed ? OnUpRightClick : OnDownLeftClick, this); }

void TEcTabScroller::Paint() {
  if (!TabControl()) return;  // the button outlives its control
  const int w = Width(), h = Height();
  if (FOrientation == orVertical) {
    // The halves share one line. For example, at h = 20 the top half is Rect(0,0,w,11) and the
    // bottom half starts at 10, so their frames overlap on row 10.
    PaintHalf(Canvas(), Rect(0, 0, w, h / 2 + 1), true);
    PaintHalf(Canvas(), Rect(0, h / 2, w, h), false);
  } else {
    // Horizontal: the left half is the down/left half and the right half is the up/right half.
    PaintHalf(Canvas(), Rect(0, 0, w / 2 + 1, h), false);
    PaintHalf(Canvas(), Rect(w / 2, 0, w, h), true);
  }
}

void TEcTabScroller::PaintHalf(TCanvas* C, const TRect& R, bool UpRight) {
  const TEcCustomTabControl* tabs = TabControl();
  // Each half scrolls toward the side its arrow points to.
  const bool standard = tabs->TabSequence() == tsStandard;
  // With tsStandard and tabs on top, the up/right half scrolls forward; toRight flips this, and
  // tsReverse flips it again. ScrollerUpRightClick makes the same choice, so the enabled look
  // matches what a click does.
  const bool upRightForward = tabs->TabOrientation() == toRight ? !standard : standard;
  const bool forward = UpRight == upRightForward;
  const bool enabled = forward ? tabs->CanScrollForward() : tabs->CanScrollBackward();
  // Only the half the press began in is drawn down, and only while the cursor stays over it.
  const bool down = Pressed() && Hot() && FUpRightPressed == UpRight;
  const bool vertical = FOrientation == orVertical;
  if (UseTheme()) {
    const int part = vertical ? (UpRight ? SPNP_UP : SPNP_DOWN) : (UpRight ? SPNP_UPHORZ : SPNP_DOWNHORZ);
    // Disabled takes precedence over pressed.
    const int state = !enabled ? TS_DISABLED : down ? TS_PRESSED : TS_NORMAL;
    ThemeServices()->DrawElement(C, {"SPIN", part, state}, R);
    return;
  }
  PaintFlatFace(C, R, down);
  const int direction = vertical ? (UpRight ? arUp : arDown) : (UpRight ? arRight : arLeft);
  PaintDirectionArrow(C, R, 0, direction, down, enabled);
}

// ---------------------------------------------------------------------------
// Close button

void TEcTabCloseButton::Paint() {
  if (!TabControl()) return;  // the button outlives its control
  const TRect r = ClientRect();
  if (UseTheme()) {
    // With no tab selected the close button is drawn disabled; Hot is set only during a press, so
    // pressed shows only while held over it.
    const int state = TabControl()->TabIndex() < 0 ? TS_DISABLED : Hot() ? TS_PRESSED : TS_NORMAL;
    ThemeServices()->DrawElement(Canvas(), {"WINDOW", WP_SMALLCLOSEBUTTON, state}, r);
    return;
  }
  PaintFlatFace(Canvas(), r, Hot());
  PaintCloseCross(Canvas(), r, 0, Hot(), true);
}

// ---------------------------------------------------------------------------
// Menu button

TEcTabMenuButton::TEcTabMenuButton(TEcCustomTabControl* TabControl)
    : TEcTabButton(TabControl), FMenu([] { return new TPopupMenu(nullptr); }) {}

void TEcTabMenuButton::FillMenu() {
  // Old items are removed from the end and freed before the menu is refilled, so each fill starts
  // empty.
  TMenuItem* root = FMenu->Items();
  while (root->Count() > 0) {
    TMenuItem* last = root->Items(root->Count() - 1);
    root->Remove(last);
    delete last;
  }
  TEcCustomTabControl* tabs = TabControl();
  // Once the control is gone the menu stays empty.
  if (!tabs) return;
  FMenu->SetImages(tabs->Images());
  const TEcTabDataList* list = tabs->GetTabData();
  for (int i = 0; i < list->Count(); ++i) {
    const TEcTabData* tab = list->Items(i);
    // Hidden tabs get no item, but each item's tag keeps its index in the full tab list. For
    // example, with tab 1 hidden, the items are tagged 0 and 2.
    if (!tab->Visible) continue;
    auto* item = new TMenuItem(tabs->Owner());
    item->SetCaption(tab->Caption);
    item->SetEnabled(tab->Enabled);
    item->SetChecked(i == tabs->TabIndex());
    // A disabled tab uses DisabledImageIndex when that is 0 or more; otherwise it uses ImageIndex.
    item->SetImageIndex(!tab->Enabled && tab->DisabledImageIndex >= 0 ? tab->DisabledImageIndex : tab->ImageIndex);
    item->SetTag(i);
    item->OnClick = [this](TObject* Sender) { MenuItemClick(Sender); };
    root->Add(item);
  }
}

void TEcTabMenuButton::MenuItemClick(TObject* Sender) {
  // The tag is turned back into the tab index, and SetTabIndex runs the usual selection checks and
  // events.
  if (TabControl()) TabControl()->SetTabIndex(static_cast<int>(static_cast<TMenuItem*>(Sender)->Tag()));
}

void TEcTabMenuButton::DisplayMenu() {
  if (!TabControl()) return;  // the button outlives its control
  FillMenu();
  const bool standard = TabControl()->TabSequence() == tsStandard;
  TPoint at{0, 0};
  TPopupAlignment alignment = TPopupAlignment::paLeft;
  switch (TabControl()->TabOrientation()) {
    case toTop:
      // For tabs on top in standard order, the menu is placed at the button's bottom-right corner
      // and right-aligned, so it opens down and toward the strip's start; in reverse order it is
      // placed at the bottom-left corner and opens to the right.
      at = standard ? TPoint{Width(), Height()} : TPoint{0, Height()};
      alignment = standard ? TPopupAlignment::paRight : TPopupAlignment::paLeft;
      break;
    // Tabs on the left: the menu opens at the button's top-right corner, left-aligned.
    case toLeft: at = {Width(), 0}; break;
    case toBottom:
      at = standard ? TPoint{Width(), 0} : TPoint{0, 0};
      alignment = standard ? TPopupAlignment::paRight : TPopupAlignment::paLeft;
      break;
    // Tabs on the right: placed at the button's origin and right-aligned, so the menu opens to the
    // button's left.
    case toRight: alignment = TPopupAlignment::paRight; break;
  }
  FMenu->SetAlignment(alignment);
  const TPoint screen = ClientToScreen(at);
  FMenu->Popup(screen.X, screen.Y);
}

int TEcTabMenuButton::ArrowDirection() const {
  switch (TabControl()->TabOrientation()) {
    case toTop: return arDown;
    case toBottom: return arUp;
    case toLeft: return arRight;
    case toRight: return arLeft;
  }
  // Not reached for the four orientations listed above; it keeps the function returning a value.
  return arDown;
}

void TEcTabMenuButton::Paint() {
  if (!TabControl()) return;  // the button outlives its control
  const TRect r = ClientRect();
  if (!UseTheme()) {
    PaintFlatFace(Canvas(), r, Hot());
    PaintDirectionArrow(Canvas(), r, 0, ArrowDirection(), Hot(), true);
    return;
  }
  static constexpr int Normal[] = {ABS_UPNORMAL, ABS_DOWNNORMAL, ABS_LEFTNORMAL, ABS_RIGHTNORMAL};
  // The hot look uses the state two after the direction's normal state in the scroll-bar arrow
  // state list.
  const int state = Normal[ArrowDirection()] + (Hot() ? 2 : 0);
  // The arrow button drawn a little larger and cut, so that its rounded
  // frame does not show at the strip's edge.
  const bool side = TabControl()->TabOrientation() == toLeft || TabControl()->TabOrientation() == toRight;
  // Across the strip, the bitmap is one pixel wider and one pixel taller than the button in
  // different directions: the extra pixel lies along the strip's length for a top or bottom strip
  // and across it for a left or right strip. The copy offset then trims one pixel from both ends
  // along the strip and one from the far side across it.
  TBitmap image(Width() + (side ? 1 : 2), Height() + (side ? 2 : 1));
  ThemeServices()->DrawElement(image.Canvas(), {"SCROLLBAR", SBP_ARROWBTN, state},
                               Rect(0, 0, image.Width(), image.Height()));
  const TPoint from = side ? TPoint{0, 1} : TPoint{1, 0};
  Canvas()->CopyRect(r, image.Canvas(), Bounds(from.X, from.Y, Width(), Height()));
  // Both bottom corner pixels are painted with the top-left pixel's colour.
  const TColor corner = Canvas()->Pixels(0, 0);
  Canvas()->SetPixels(0, Height() - 1, corner);
  Canvas()->SetPixels(Width() - 1, Height() - 1, corner);
}
