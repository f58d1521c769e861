/*
 * Implements a custom-drawn button that works as a push, check or grouped latching button, with an
 * optional drop-down part and menu, a floating key-tip window, action linking, style presets and
 * its published property table. Mouse, key and focus handlers drive FState (up, pressed or
 * latched) together with FDown, FPressed, FHot and the tracking flags, repainting through
 * Invalidate or the immediate RepaintNow. Buttons in one group keep a single latched member by
 * broadcasting CM_BUTTONPRESSED among their parent's children. Handlers that call framework code,
 * user events or a menu hold a TLiveGuard and stop once the button is freed.
 */
#include "components/office/OxGlowButton.h"

#include <optional>
#include <utility>
#include <vector>

#include "components/office/OxOptionSelector.h"
#include "components/office/OxPaintUtils.h"
#include "components/office/OxQuickAccessToolBar.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarSchemes.h"
#include "framework/controls/ControlProperties.h"
#include "framework/controls/SenderBroadcast.h"
#include "framework/controls/StdCtrls.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/TypInfo.h"
#include "framework/graphics/GdiDraw.h"

namespace {

// Stores Value in Field; true when it differed.
template <class T>
bool StoreChanged(T& Field, const T& Value) {
  // This relies on T's operator==. The setters that use it invalidate or resize only when the
  // value really changed.
  if (Field == Value) return false;
  Field = Value;
  return true;
}

// These are the widths in pixels of the drop-down strip, measured in from the right or bottom edge
// by InDropDownPart. A press uses the wider strip and hover tracking the narrower one.
constexpr int DropDownPressWidth = 13;
constexpr int DropDownHoverWidth = 12;

}  // namespace

// ---------------------------------------------------------------------------
// Key-tip window

TShortCutHintWindow::TShortCutHintWindow(TComponent* AOwner) : THintWindow(AOwner) {}

// The caption's notice reaches the window's own window procedure, whose
// handler may free the window.
void TShortCutHintWindow::SetText(const String& Value) {
  // FText is stored first because Paint draws FText, not the caption.
  FText = Value;
  const TLiveGuard alive(this);
  SetCaption(Value);
  if (!alive) return;
  // The font is assigned before measuring so the size matches what Paint draws. The text gets 6
  // pixels of width and 4 of height around it; example: text measuring 20 by 13 gives a 26 by 17
  // window.
  Canvas()->Font()->Assign(Font());
  SetBounds(Left(), Top(), Canvas()->TextWidth(Value) + 6, Canvas()->TextHeight(Value) + 4);
}

void TShortCutHintWindow::CreateParams(TCreateParams& Params) {
  THintWindow::CreateParams(Params);
  // The system border is removed because Paint draws its own rounded frame.
  Params.Style &= ~WS_BORDER;
}

void TShortCutHintWindow::Paint() {
  TCanvas* canvas = Canvas();
  const TRect r = ClientRect();
  DrawGradient(canvas, clWhite, static_cast<TColor>(0xC0C0C0), false, r, 32, TGradientSpread::gsGlowButton);
  // A clear brush keeps the text from painting over the gradient; the frame is drawn last so it
  // sits on top of both.
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->Assign(Font());
  TRect text = r;
  DrawText(canvas, FText, -1, text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  canvas->Pen()->SetColor(static_cast<TColor>(0x808080));
  canvas->RoundRect(r.Left, r.Top, r.Right, r.Bottom, 3, 3);
}

// ---------------------------------------------------------------------------
// Action link

TOxGlowButtonActionLink::TOxGlowButtonActionLink(TOxCustomGlowButton* AClient)
    : TControlActionLink(AClient), FButton(AClient) {}

bool TOxGlowButtonActionLink::IsCheckedLinked() const {
  // The result is cached in the button's FCheckedLinked, which WMLButtonUp reads to decide whether
  // the action's checked state drives Down. The link holds only while the action's Checked equals
  // the button's Down.
  const bool linked = TControlActionLink::IsCheckedLinked() && CustomAction()->Checked() == FButton->Down();
  FButton->FCheckedLinked = linked;
  return linked;
}

bool TOxGlowButtonActionLink::IsGroupIndexLinked() const {
  // This does not consult the base link; it needs only an action whose group index equals the
  // button's.
  return CustomAction() && CustomAction()->GroupIndex() == FButton->GroupIndex();
}

bool TOxGlowButtonActionLink::IsImageIndexLinked() const {
  // FImageIndex is the last index this link passed on, so the link holds only while the action
  // still carries that index.
  return TControlActionLink::IsImageIndexLinked() && CustomAction()->ImageIndex() == FImageIndex;
}

void TOxGlowButtonActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) FButton->SetDown(Value);
}

void TOxGlowButtonActionLink::SetGroupIndex(int Value) {
  if (IsGroupIndexLinked()) FButton->SetGroupIndex(Value);
}

// Follows the group link's rule, so that an image index set on the action
// reaches every button that shares the action's group.
void TOxGlowButtonActionLink::SetImageIndex(int Value) {
  if (!IsGroupIndexLinked()) return;
  // This records the value so that IsImageIndexLinked compares against it later.
  FImageIndex = Value;
  FButton->SetImageIndex(Value);
}

// ---------------------------------------------------------------------------
// Construction and properties

TOxCustomGlowButton::TOxCustomGlowButton(TComponent* AOwner)
    : TOfficeHintCarrier<TCustomControl>(AOwner),
      FAppearance([this] {
        auto* part = new TGlowButtonAppearance();
        // Appearance changes only repaint. Picture changes resize, because an auto-sized button
        // measures its picture. The hot picture has no handler.
        part->SetOnChange([this](TObject*) { Invalidate(); });
        return part;
      }),
      FPicture([this] {
        auto* part = new TGDIPPicture();
        part->OnChange = [this](TObject*) { UpdateSize(); };
        return part;
      }),
      FDisabledPicture([this] {
        auto* part = new TGDIPPicture();
        part->OnChange = [this](TObject*) { UpdateSize(); };
        return part;
      }),
      FHotPicture([] { return new TGDIPPicture(); }) {
  // The default size is 100 by 41; double buffering draws into memory before the screen.
  SetBounds(Left(), Top(), 100, 41);
  SetDoubleBuffered(true);
}

TOxCustomGlowButton::~TOxCustomGlowButton() {
  // The key tip is hidden (and freed) and the parts' change handlers are detached, so that no
  // change notice from the parts reaches the button while it is torn down.
  Destroying();
  HideShortCutHint();
  FAppearance->SetOnChange(nullptr);
  FPicture->OnChange = nullptr;
  FDisabledPicture->OnChange = nullptr;
}

void TOxCustomGlowButton::SetAntiAlias(TAntiAlias Value) {
  if (StoreChanged(FAntiAlias, Value)) Invalidate();
}

void TOxCustomGlowButton::SetAutoSize(bool Value) {
  // AutoSize is stored by the base class, so the comparison goes through AutoSize() instead of
  // StoreChanged.
  if (Value == AutoSize()) return;
  TCustomControl::SetAutoSize(Value);
  UpdateSize();
}

void TOxCustomGlowButton::SetBorderStyle(TBorderStyle Value) {
  if (StoreChanged(FBorderStyle, Value)) Invalidate();
}

void TOxCustomGlowButton::SetLayout(TButtonLayout Value) {
  if (StoreChanged(FLayout, Value)) Invalidate();
}

void TOxCustomGlowButton::SetMarginVert(int Value) {
  if (StoreChanged(FMarginVert, Value)) UpdateSize();
}

void TOxCustomGlowButton::SetMarginHorz(int Value) {
  if (StoreChanged(FMarginHorz, Value)) UpdateSize();
}

void TOxCustomGlowButton::SetPosition(TButtonPosition Value) {
  if (StoreChanged(FPosition, Value)) Invalidate();
}

void TOxCustomGlowButton::SetRounded(bool Value) {
  if (StoreChanged(FRounded, Value)) Invalidate();
}

void TOxCustomGlowButton::SetShowCaption(bool Value) {
  if (StoreChanged(FShowCaption, Value)) UpdateSize();
}

void TOxCustomGlowButton::SetShowDisabled(bool Value) {
  if (StoreChanged(FShowDisabled, Value)) Invalidate();
}

void TOxCustomGlowButton::SetSpacing(int Value) {
  if (StoreChanged(FSpacing, Value)) Invalidate();
}

void TOxCustomGlowButton::SetTrimming(TAaStringTrimming Value) {
  if (StoreChanged(FTrimming, Value)) Invalidate();
}

void TOxCustomGlowButton::SetWordWrap(bool Value) {
  if (StoreChanged(FWordWrap, Value)) Invalidate();
}

void TOxCustomGlowButton::SetWideCaption(const String& Value) {
  if (StoreChanged(FWideCaption, Value)) Invalidate();
}

void TOxCustomGlowButton::SetImageIndex(TImageIndex Value) {
  if (StoreChanged(FImageIndex, Value)) UpdateSize();
}

void TOxCustomGlowButton::ReferImageList(TWeakRef<TCustomImageList>& Field, TCustomImageList* Value) {
  // This repaints only when ReferTo reports that the reference changed.
  if (ReferTo(this, Field, Value)) Invalidate();
}

void TOxCustomGlowButton::SetImages(TCustomImageList* Value) { ReferImageList(FImages, Value); }
void TOxCustomGlowButton::SetDisabledImages(TCustomImageList* Value) { ReferImageList(FDisabledImages, Value); }
void TOxCustomGlowButton::SetHotImages(TCustomImageList* Value) { ReferImageList(FHotImages, Value); }

void TOxCustomGlowButton::SetAllowAllUp(bool Value) {
  // A change to the group settings is broadcast to the group straight away.
  if (StoreChanged(FAllowAllUp, Value)) NotifyGroup();
}

void TOxCustomGlowButton::SetGroupIndex(int Value) {
  if (StoreChanged(FGroupIndex, Value)) NotifyGroup();
}

// The drop-down part takes room of its own: an auto-sized button measures
// itself again (the framework's sizing knows nothing of the part).
void TOxCustomGlowButton::SetDropDownButton(bool Value) {
  if (StoreChanged(FDropDownButton, Value)) UpdateSize();
}

void TOxCustomGlowButton::SetDropDownPosition(TDropDownPosition Value) {
  if (!StoreChanged(FDropDownPosition, Value)) return;
  // The position changes the button's size only while the drop-down part is shown; otherwise a
  // repaint is enough.
  if (FDropDownButton)
    UpdateSize();
  else
    Invalidate();
}

void TOxCustomGlowButton::SetDropDownDirection(TDropDownDirection Value) {
  if (StoreChanged(FDropDownDirection, Value)) Invalidate();
}

// A new menu changes nothing visible, so there is no repaint.
void TOxCustomGlowButton::SetDropDownMenu(TPopupMenu* Value) { ReferTo(this, FDropDownMenu, Value); }

void TOxCustomGlowButton::SetOwnerToolBar(TOxCustomToolBar* Value) { FOwnerToolBar = Value; }

String TOxCustomGlowButton::Version() const {
  const std::uint32_t v = GetVersionNumber();
  return IntToStr(v >> 24) + "." + IntToStr((v >> 16) & 0xFF) + "." + IntToStr((v >> 8) & 0xFF) + "." +
         IntToStr(v & 0xFF);
}

void TOxCustomGlowButton::SetInternalImages(std::unique_ptr<TCustomImageList> Value) {
  // The button takes ownership; the list held before is freed here.
  FInternalImages = std::move(Value);
}

// ---------------------------------------------------------------------------
// Down state and groups

void TOxCustomGlowButton::SetDown(bool Value) {
  // While loading, the value is only remembered; Loaded applies it once the other properties, such
  // as the group and style, have been read.
  if (IsLoading()) {
    FLoadedDown = Value;
    return;
  }
  // An ungrouped push button cannot stay down, so any request ends with FDown false.
  if (FGroupIndex == 0 && FStyle == TOxButtonStyle::bsButton) {
    FDown = false;
    return;
  }
  // A check button toggles freely, without group rules, and shows being down as pressed.
  if (FStyle == TOxButtonStyle::bsCheck) {
    FDown = Value;
    FState = Value ? TGlowButtonDrawState::dsPressed : TGlowButtonDrawState::dsUp;
    RepaintNow();
    return;
  }
  // A grouped button ignores a repeat of its current state, and once down it can be let up only
  // when AllowAllUp is set.
  if (Value == FDown || (FDown && !FAllowAllUp)) return;
  FDown = Value;
  if (Value) {
    // The repaint is needed only when the look changes from up; a pressed look is replaced by
    // latched in place.
    if (FState == TGlowButtonDrawState::dsUp) Invalidate();
    FState = TGlowButtonDrawState::dsLatched;
    // Going down tells the siblings in the group to unlatch.
    NotifyGroup();
  } else {
    FState = TGlowButtonDrawState::dsUp;
    RepaintNow();
  }
}

// OnDrawButton may free the button: the paint comes last, or its answer is
// asked.
bool TOxCustomGlowButton::RepaintNow() {
  const TLiveGuard alive(this);
  Repaint();
  // True while the button survives the repaint; callers stop at false.
  return static_cast<bool>(alive);
}

// A sibling that unlatches repaints at once, and its OnDrawButton may free
// this button: the message names it, so the siblings after that one hear
// nothing more (the parent goes with its children, this button among them).
void TOxCustomGlowButton::NotifyGroup() {
  // Nothing is sent for group 0, for a button without a parent, or while loading.
  if (FGroupIndex == 0 || !Parent() || IsLoading()) return;
  TMessage message{};
  message.Msg = CM_BUTTONPRESSED;
  message.WParam = static_cast<WPARAM>(FGroupIndex);
  // The sender travels as a TControl pointer, and CMButtonPressed reverses exactly that conversion
  // before its dynamic_cast.
  message.LParam = reinterpret_cast<LPARAM>(static_cast<TControl*>(this));
  BroadcastFrom(this, Parent(), message);
}

void TOxCustomGlowButton::CMButtonPressed(TMessage& Message) {
  // Buttons in other groups, non-glow senders and this button's own broadcast are ignored.
  if (static_cast<int>(Message.WParam) != FGroupIndex) return;
  auto* sender = dynamic_cast<TOxCustomGlowButton*>(reinterpret_cast<TControl*>(Message.LParam));
  if (!sender || sender == this) return;
  // The sender's AllowAllUp is adopted, so the whole group shares the last sender's setting.
  FAllowAllUp = sender->AllowAllUp();
  if (sender->Down() && FDown) {
    // The field is cleared directly, because SetDown(false) would be refused while down without
    // AllowAllUp and would broadcast again.
    FDown = false;
    FState = TGlowButtonDrawState::dsUp;
    RepaintNow();
  }
}

// The framework's sizing and alignment may reach a handler that frees the
// button; going down repaints at once (OnDrawButton).
void TOxCustomGlowButton::Loaded() {
  const TLiveGuard alive(this);
  TCustomControl::Loaded();
  // The down state remembered during loading is applied only after the base Loaded has run, and
  // only if it differs.
  if (alive && FLoadedDown != FDown) SetDown(FLoadedDown);
}

// ---------------------------------------------------------------------------
// Mouse

bool TOxCustomGlowButton::InDropDownPart(int X, int Y, int PartWidth) const {
  if (!FDropDownButton) return false;
  // The drop-down strip lies along the right or the bottom edge. Example: with Width 100 and the
  // press width of 13, dpRight counts X from 88 upward as the drop-down part.
  if (FDropDownPosition == TDropDownPosition::dpRight) return X > Width() - PartWidth;
  return Y > Height() - PartWidth;
}

void TOxCustomGlowButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Its own handlers, the focus arriving and its menu may each free the button.
  const TLiveGuard alive(this);
  // The base runs first and fires OnMouseDown; only the left button goes on to press.
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (!alive || Button != TMouseButton::mbLeft) return;
  if (FRepeatClick) {
    // The repeat timer is created once and owned by the button. It first waits InitRepeatPause,
    // and RepeatTimerExpired then switches it to RepeatPause.
    if (!FRepeatTimer) {
      FRepeatTimer = new TTimer(this);
      FRepeatTimer->SetOnTimer([this](TObject*) { RepeatTimerExpired(); });
    }
    FRepeatTimer->SetInterval(static_cast<unsigned>(FInitRepeatPause));
    FRepeatTimer->SetEnabled(true);
  }
  FPressed = true;
  // FPressed is the pressed look. FMouseHeld records that the mouse button is still down, which
  // CMMouseLeave uses to re-press on re-entry.
  FMouseHeld = true;
  if (TabStop() && CanFocus()) SetFocus();
  if (!alive) return;
  StartFade(TGlowFadeKind::fkDown, +20);
  const bool inDropDown = InDropDownPart(X, Y, DropDownPressWidth);
  // The press is ordinary for a button without a menu role, or, with a drop-down part, when the
  // button is a check button, belongs to a group, or is split with the pointer outside the strip.
  // Example: a split push button in group 0, Width 100, pressed at X 50 presses normally; pressed
  // at X 95 it opens the menu.
  const bool normalPress =
      (FDropDownButton || !IsMenuButton()) &&
      (!FDropDownButton || FStyle == TOxButtonStyle::bsCheck || FGroupIndex >= 1 || (!inDropDown && FDropDownSplit));
  if (normalPress) {
    if (FStyle == TOxButtonStyle::bsCheck) {
      // A check button toggles on the press itself and then shows pressed until the release.
      SetDown(!FDown);
      if (!alive) return;
      FState = TGlowButtonDrawState::dsPressed;
      if (!RepaintNow()) return;
    } else if (!FDown) {
      FState = TGlowButtonDrawState::dsPressed;
      Invalidate();
    }
    // FPressPending tells WMLButtonUp that this press went through the normal path; FHold counts
    // the mouse as holding the button, together with Space.
    FPressPending = true;
    FHold.MouseDown();
    return;
  }
  // From here on, the press opens the drop-down instead of pressing the button.
  FState = TGlowButtonDrawState::dsUp;
  FTracked = false;
  // The press opened the menu: its release must not click the button.
  ForgetClick();
  DoDropDown();
  if (!alive) return;
  if (FDropDownMenu) {
    // Hover and pressed flags are cleared and FMenuOpen is set, so the button draws in its
    // menu-open state while the menu runs.
    FPressed = false;
    FHot = false;
    FMenuOpen = true;
    FMouseInside = true;
    if (!RepaintNow()) return;
    // The menu is re-read after the repaint, because OnDrawButton may have taken it away.
    if (TPopupMenu* menu = FDropDownMenu) menu->Popup(DropDownPoint().X, DropDownPoint().Y);
    if (!alive) return;
    FMenuOpen = false;
    // The pointer may have left while the menu was up, so the hover state is reset unless the
    // cursor is still over the button.
    if (!CursorOverButton()) {
      FMouseInside = false;
      FTracked = false;
      FHot = false;
      FOverDropDown = false;
    }
    if (!RepaintNow()) return;
  }
  Invalidate();
}

void TOxCustomGlowButton::ForgetClick() {
  TControlState state = ControlState();
  // Clearing csClicked keeps the framework's mouse-up from firing Click for this press.
  state.Exclude(TControlStateFlag::csClicked);
  SetControlState(state);
}

void TOxCustomGlowButton::WMLButtonUp(TMessage& Message) {
  // The release clicks: the handler may free the button.
  const TLiveGuard alive(this);
  StartFade(TGlowFadeKind::fkDown, -20);
  FMouseHeld = false;
  FHold.MouseUp();
  // A release ends any pending re-press that leaving while held had set up.
  FRepressOnEnter = false;
  bool released = false;
  // The base handler is what fires Click; the flag makes sure it runs at most once per release.
  const auto releaseOnce = [&] {
    TCustomControl::WMLButtonUp(Message);
    released = true;
  };
  // Only a press that took the normal path in MouseDown is settled here.
  if ((FDropDownButton || !IsMenuButton()) && FPressPending) {
    FPressPending = false;
    const bool inside = ClientRect().Contains(AsMouse(Message).Pos());
    if (FGroupIndex == 0) {
      FState = TGlowButtonDrawState::dsUp;
      FTracked = false;
      if (FStyle == TOxButtonStyle::bsCheck) {
        // With an action, the base runs first, so the click reaches the action and its checked
        // state can return through the link.
        if (Action()) releaseOnce();
        if (!alive) return;
        // When the action did not drive Down, a check button released outside the client area
        // takes back a press-time toggle that left it down.
        if (!(released && FCheckedLinked)) {
          if (!inside && FDown) SetDown(false);
          if (!alive || !RepaintNow()) return;
        }
      }
      if (inside) Invalidate();
    } else if (Action() && FCheckedLinked) {
      releaseOnce();
      if (!alive) return;
    } else if (inside) {
      // A grouped button released inside toggles through SetDown, whose group and AllowAllUp rules
      // may refuse the change.
      SetDown(!FDown);
      if (!alive || (FDown && !RepaintNow())) return;
    } else if (FDown) {
      // Released outside while down, the button goes back to the latched look.
      FState = TGlowButtonDrawState::dsLatched;
      if (!RepaintNow()) return;
    }
    // Capture may have hidden the pointer's moves, so hovering is worked out afresh.
    UpdateMouseInside();
    if (!alive) return;
  }
  if (!released) TCustomControl::WMLButtonUp(Message);
  if (!alive) return;
  // Check and grouped buttons repaint at once so their down state shows; others only invalidate.
  if ((FStyle == TOxButtonStyle::bsCheck || FGroupIndex != 0) && !RepaintNow()) return;
  Invalidate();
}

void TOxCustomGlowButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseUp(Button, Shift, X, Y);
  // Stops repeat clicks; the timer stays for the next press.
  if (alive && FRepeatTimer) FRepeatTimer->SetEnabled(false);
}

void TOxCustomGlowButton::RepeatTimerExpired() {
  // After the first tick the interval becomes RepeatPause. With the defaults, the first repeat
  // comes after 400 ms and the rest every 100 ms.
  FRepeatTimer->SetInterval(static_cast<unsigned>(FRepeatPause));
  // Clicks repeat only while the press is held and the button has capture; leaving the button
  // clears FPressed.
  if (!FPressed || !MouseCapture()) return;
  const TLiveGuard alive(this);
  try {
    Click();
  } catch (...) {
    // A failing click handler stops the repetition before the exception propagates.
    if (alive) FRepeatTimer->SetEnabled(false);
    throw;
  }
}

void TOxCustomGlowButton::WMLButtonDblClk(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::WMLButtonDblClk(Message);
  // The second press of a double click arrives as this message rather than a mouse-down, so it
  // clicks here.
  if (alive) Click();
}

void TOxCustomGlowButton::MouseMove(TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseMove(Shift, X, Y);
  if (!alive || Designing()) return;
  // Hovering over the drop-down strip is tracked separately, so that strip can be drawn
  // highlighted.
  if (StoreChanged(FOverDropDown, InDropDownPart(X, Y, DropDownHoverWidth))) Invalidate();
  if (FPressPending) {
    const bool inside = ClientRect().Contains(Point(X, Y));
    // While a press is pending, the look follows the pointer: pressed inside and up outside. A
    // latched button stays latched, and a check button that is down shows pressed.
    TGlowButtonDrawState state = inside ? TGlowButtonDrawState::dsPressed : TGlowButtonDrawState::dsUp;
    if (FDown) state = TGlowButtonDrawState::dsLatched;
    if (FStyle == TOxButtonStyle::bsCheck && FDown) state = TGlowButtonDrawState::dsPressed;
    if (StoreChanged(FState, state)) Invalidate();
  } else if (!FTracked) {
    // Without tracking, enter and leave are worked out from the cursor position.
    UpdateMouseInside();
  }
}

bool TOxCustomGlowButton::CursorOverButton() const {
  // The cursor must be over this very control, so a control covering the button counts as outside.
  return FindDragTarget(GetCursorPos(), true) == static_cast<const TControl*>(this);
}

void TOxCustomGlowButton::UpdateMouseInside() {
  if (!Enabled()) return;
  const bool inside = CursorOverButton();
  // The pointer's handlers may free the button.
  const TLiveGuard alive(this);
  if (inside) {
    // The enter notice is synthesized only once per entry. Capturing the mouse, when no control
    // holds it, lets later moves report the leaving.
    if (!FTracked) Perform(CM_MOUSEENTER);
    if (!alive) return;
    if (!GetCaptureControl()) SetMouseCapture(true);
  } else {
    Perform(CM_MOUSELEAVE);
    if (!alive) return;
    if (MouseCapture()) SetMouseCapture(false);
  }
  // FTracked records what this check found, so MouseMove does not check again while tracking.
  FTracked = inside;
}

void TOxCustomGlowButton::CMMouseEnter(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::CMMouseEnter(Message);
  // FMouseInside keeps a second enter notice from restarting the hot fade.
  if (!alive || Designing() || FMouseInside) return;
  FHot = true;
  // A press held while the pointer was away is shown again on return.
  if (FRepressOnEnter) FPressed = true;
  EnsureFadeTimer();
  // The hot glow fades in only when not pressed and no down fade is running.
  if (!FPressed && FFadeKind != TGlowFadeKind::fkDown) StartFade(TGlowFadeKind::fkHot, +20);
  Invalidate();
  FTracked = true;
  FMouseInside = true;
}

void TOxCustomGlowButton::CMMouseLeave(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::CMMouseLeave(Message);
  if (!alive || !FMouseInside || Designing()) return;
  FMouseInside = false;
  FTracked = false;
  FHot = false;
  FOverDropDown = false;
  if (!RepaintNow()) return;
  // Leaving while the mouse button is held arms the re-press for re-entry. Otherwise the hot level
  // is set to 100, so the fade-out starts from full.
  if (FPressed && FMouseHeld) {
    FRepressOnEnter = true;
  } else {
    FHotLevel = 100;
  }
  FPressed = false;
  StartFade(TGlowFadeKind::fkHot, -20);
  Invalidate();
}

// ---------------------------------------------------------------------------
// Drop-down menu

// A button overflowed out of its toolbar or strip, parked out of sight
// there, drops its menu from where the user sees the overflow: below the
// toolbar's handle or the strip's overflow button, where the overflow opens.
TPoint TOxCustomGlowButton::DropDownPoint() const {
  if (const std::optional<TPoint> parked = ParkedDropPoint(this)) return *parked;
  // ddRight opens from the top-right corner and ddDown from the bottom-left. Example: Left 10, Top
  // 20, Width 100, Height 41 with ddDown gives (10, 61) in parent coordinates.
  const TPoint corner = FDropDownDirection == TDropDownDirection::ddRight ? Point(Left() + Width(), Top())
                                                                          : Point(Left(), Top() + Height());
  if (Parent()) return Parent()->ClientToScreen(corner);
  // Without a parent, the corner is converted from the button's own client coordinates by removing
  // Left and Top.
  return ClientToScreen(Point(corner.X - Left(), corner.Y - Top()));
}

void TOxCustomGlowButton::DropDown() {
  // Only menu buttons drop down. Without a menu, OnDropDown is not fired and the button is only
  // invalidated.
  if (!IsMenuButton()) return;
  if (FDropDownMenu) {
    // The handler and the menu's commands may free the button.
    const TLiveGuard alive(this);
    FState = TGlowButtonDrawState::dsPressed;
    DoDropDown();
    if (!alive) return;
    Invalidate();
    // The handler may have taken the menu away, or freed it.
    if (TPopupMenu* menu = FDropDownMenu) {
      const TPoint p = DropDownPoint();
      menu->Popup(p.X, p.Y);
      if (!alive) return;
    }
    FState = TGlowButtonDrawState::dsUp;
    if (!RepaintNow()) return;
  }
  Invalidate();
}

void TOxCustomGlowButton::DoDropDown() {
  Fire(OnDropDown, this);
}

// ---------------------------------------------------------------------------
// Click and keyboard

void TOxCustomGlowButton::SetParentModalResult() {
  // Every click writes the button's ModalResult to the parent form, zero included.
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
}

void TOxCustomGlowButton::Click() {
  const TLiveGuard alive(this);
  // OnToolBarClick fires before the modal result is set and before the base Click.
  Fire(OnToolBarClick, this);
  if (!alive) return;
  SetParentModalResult();
  TCustomControl::Click();
}

void TOxCustomGlowButton::KeyDown(int& Key, TShiftState Shift) {
  // Its handler, and the focus its toolbar moves on, may free the button.
  const TLiveGuard alive(this);
  TCustomControl::KeyDown(Key, Shift);
  if (!alive) return;
  Fire(OnToolBarKeyDown, this, Key, Shift);
  if (!alive || (Key != VK_RETURN && Key != VK_SPACE)) return;
  // Return presses at once and is clicked by KeyPress on the carriage return.
  if (Key == VK_SPACE) {
    // Held down, Space repeats; and the mouse may hold the button already.
    if (FHold.Held()) return;
    // FSpaceClickDue lets only the KeyPress that follows this Space key-down click.
    FHold.SpaceDown();
    FSpaceClickDue = true;
  }
  FPressed = true;
  FState = TGlowButtonDrawState::dsPressed;
  RepaintNow();
}

// A button that reports its keys to a toolbar wants the arrows that toolbar
// wants (on a ribbon page, in a compact window), which it uses to move the
// focus along the page: the form's dialog keys would move it among the
// toolbar's buttons alone.
void TOxCustomGlowButton::WMGetDlgCode(TMessage& Message) {
  TCustomControl::WMGetDlgCode(Message);
  // An explicit owner toolbar is preferred; otherwise the parent counts, if it is a toolbar.
  TOxCustomToolBar* bar = FOwnerToolBar ? FOwnerToolBar.Get() : dynamic_cast<TOxCustomToolBar*>(Parent());
  if (OnToolBarKeyDown && bar && (bar->Perform(WM_GETDLGCODE) & DLGC_WANTARROWS)) Message.Result |= DLGC_WANTARROWS;
}

// A key release only lets a pressed button up: a latched group button stays
// latched, and one the mouse (or Space, still down) holds stays pressed. Space
// is let go before the handler, which may take it.
void TOxCustomGlowButton::KeyUp(int& Key, TShiftState Shift) {
  const TLiveGuard alive(this);
  if (Key == VK_SPACE) FHold.SpaceUp();
  TCustomControl::KeyUp(Key, Shift);
  if (!alive || FHold.Held()) return;
  // A latched state survives; only the pressed look and flag are dropped.
  ReleaseKeyPress();
  RepaintNow();
}

void TOxCustomGlowButton::ReleaseKeyPress() {
  FPressed = false;
  if (FState == TGlowButtonDrawState::dsPressed) FState = TGlowButtonDrawState::dsUp;
}

void TOxCustomGlowButton::KeyPress(char32_t& Key) {
  const TLiveGuard alive(this);
  // The flag is cleared on every key press, so a Space whose key-down was ignored while held
  // cannot click.
  const bool spaceClickDue = std::exchange(FSpaceClickDue, false);
  TCustomControl::KeyPress(Key);
  if (!alive || (Key != U'\r' && !(Key == U' ' && spaceClickDue))) return;
  SetParentModalResult();
  // This fires OnClick directly, without Click's OnToolBarClick.
  Fire(OnClick, this);
}

void TOxCustomGlowButton::CMDialogKey(TMessage& Message) {
  const int key = static_cast<int>(Message.WParam);
  const bool plain = KeyDataToShiftState(static_cast<int>(Message.LParam)).Empty();
  // Return clicks only the button that is currently the active default, and Escape only a Cancel
  // button; both require no modifier keys. A Result of 1 marks the key as handled.
  if (plain && ((key == VK_RETURN && FActiveDefault) || (key == VK_ESCAPE && FCancel)) && CanFocus()) {
    Click();
    Message.Result = 1;
    return;
  }
  TCustomControl::CMDialogKey(Message);
}

void TOxCustomGlowButton::CMDialogChar(TMessage& Message) {
  if (!IsAccel(Message.WParam, Caption()) || !CanFocus()) {
    TCustomControl::CMDialogChar(Message);
    return;
  }
  // A matching accelerator opens a menu button's menu; any other button is clicked.
  if (IsMenuButton() && FDropDownMenu)
    DropDown();
  else
    Click();
  Message.Result = 1;
}

// Tab passes a parked button over, and no one can give it the focus.
bool TOxCustomGlowButton::CanFocus() const {
  const auto* strip = dynamic_cast<const TOxCustomQuickAccessToolBar*>(Parent());
  return !(strip && strip->Parks(this)) && TCustomControl::CanFocus();
}

void TOxCustomGlowButton::CMFocusChanged(TMessage& Message) {
  auto* focused = reinterpret_cast<TControl*>(Message.LParam);
  // Focus on a glow button makes that button the active default. Focus on any other control gives
  // the role back to the button whose Default is set. Example: with A as default, focusing B makes
  // B answer Return; focusing an edit box makes A answer again.
  if (dynamic_cast<TOxCustomGlowButton*>(focused))
    FActiveDefault = focused == static_cast<TControl*>(this);
  else
    FActiveDefault = FDefault;
  TCustomControl::CMFocusChanged(Message);
}

// Making the window reaches window procedures that may free the button.
void TOxCustomGlowButton::CreateWnd() {
  const TLiveGuard alive(this);
  TCustomControl::CreateWnd();
  // The active default starts from the Default property once the window exists.
  if (alive) FActiveDefault = FDefault;
}

void TOxCustomGlowButton::DoEnter() {
  const TLiveGuard alive(this);
  TCustomControl::DoEnter();
  if (alive) Invalidate();
}

void TOxCustomGlowButton::DoExit() {
  const TLiveGuard alive(this);
  TCustomControl::DoExit();
  if (!alive) return;
  // Leaving the button drops a pending Space click and the pressed look, but not a latched state.
  FSpaceClickDue = false;
  ReleaseKeyPress();
  Invalidate();
}

// A focused button disabled loses the focus: the handlers of its going may
// free the button.
void TOxCustomGlowButton::CMEnabledChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::CMEnabledChanged(Message);
  if (alive) Invalidate();
}

void TOxCustomGlowButton::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  if (AutoSize())
    UpdateSize();
  else
    Invalidate();
}

void TOxCustomGlowButton::WMEraseBkgnd(TMessage& Message) {
  TCustomControl::WMEraseBkgnd(Message);
  // The background is reported as erased whatever the base handler did, so only Paint draws it.
  Message.Result = 1;
}

void TOxCustomGlowButton::WndProc(TMessage& Message) {
  // A reflected command whose high word, the notification code, is 0 (the Win32 BN_CLICKED code)
  // clicks the button.
  if (Message.Msg == CN_COMMAND && HiWord(static_cast<std::intptr_t>(Message.WParam)) == 0) {
    Click();
    return;
  }
  TCustomControl::WndProc(Message);
}

// ---------------------------------------------------------------------------
// Actions and references

// Each value taken may size the button or tell its group: a handler there
// may free the button or the action.
void TOxCustomGlowButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  StepsWhileAlive({this, Sender}, {
                                      [=, this] { TCustomControl::ActionChange(Sender, CheckDefaults); },
                                      [=, this] {
                                        // The action's group index is taken when defaults are
                                        // checked, or when the button has no group yet.
                                        if (action && (CheckDefaults || FGroupIndex == 0))
                                          SetGroupIndex(action->GroupIndex());
                                      },
                                      [=, this] {
                                        if (action) SetImageIndex(action->ImageIndex());
                                      },
                                  });
}

std::unique_ptr<TControlActionLink> TOxCustomGlowButton::CreateActionLink() {
  return std::make_unique<TOxGlowButtonActionLink>(this);
}

void TOxCustomGlowButton::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  // Each reference to a component being removed is dropped, so none is left pointing at a freed
  // object.
  FImages.Forget(AComponent);
  FDisabledImages.Forget(AComponent);
  FHotImages.Forget(AComponent);
  FDropDownMenu.Forget(AComponent);
}

// ---------------------------------------------------------------------------
// Key tip

// The key-tip window hears itself sized, placed and shown: a handler there
// may free it, or the button and it with the button.
void TOxCustomGlowButton::ShowShortCutHint() {
  if (!FShortCutHintWindow) {
    // The key-tip window is created once, owned by the button, and starts hidden.
    FShortCutHintWindow = new TShortCutHintWindow(this);
    FShortCutHintWindow->SetVisible(false);
  }
  TShortCutHintWindow* window = FShortCutHintWindow;
  const auto place = [this, window] {
    const TPoint origin = ClientToScreen(Point(0, 0));
    const int w = window->Width(), h = window->Height();
    const int W = Width(), H = Height();
    TPoint at;
    switch (FShortCutHintPos) {
      // The tip is centred on the chosen edge and sticks halfway out. Example: shpTop, a 100 by 41
      // button at screen (200, 300) and a 26 by 17 tip give (237, 292).
      case TShortCutHintPos::shpLeft: at = Point(origin.X - w / 2, origin.Y + (H - h) / 2); break;
      case TShortCutHintPos::shpTop: at = Point(origin.X + (W - w) / 2, origin.Y - h / 2); break;
      case TShortCutHintPos::shpRight: at = Point(origin.X + W - w / 2, origin.Y + (H - h) / 2); break;
      case TShortCutHintPos::shpBottom: at = Point(origin.X + (W - w) / 2, origin.Y + H - h / 2); break;
    }
    window->SetBounds(at.X, at.Y, w, h);
  };
  // The text comes first because SetText sizes the window, and place reads that size.
  StepsWhileAlive({this, window}, {[this, window] { window->SetText(FShortCutHint); }, place,
                                   [window] { window->HandleNeeded(); }, [window] { window->SetVisible(true); }});
}

// The window is let go before it hears itself hidden: a handler there may
// free it, or the button and the window with it (the button's going then
// finds no tip to hide), or hide the tip again.
void TOxCustomGlowButton::HideShortCutHint() {
  TShortCutHintWindow* window = FShortCutHintWindow;
  if (!window) return;
  FShortCutHintWindow = nullptr;
  const TLiveGuard windowAlive(window);
  window->SetVisible(false);
  // The window is freed only if hiding it left it alive.
  if (windowAlive) delete window;
}

// ---------------------------------------------------------------------------
// Style presets

namespace {

struct TGlowPreset {
  TColor Color, ColorTo, ColorMirror, ColorMirrorTo, BorderColor;
  std::optional<TColor> BorderColorChecked;
};

// Styles without a preset answer nullopt, and SetStyleIndex then only repaints. Only some presets
// carry a checked border colour.
std::optional<TGlowPreset> PresetOf(TToolBarStyle Style) {
  using S = TToolBarStyle;
  switch (Style) {
    case S::bsOffice2003Blue: return TGlowPreset{0xEEDBC8, 0xF6DDC9, 0xEDD4C0, 0xF7E1D0, 0xE0B99B, {}};
    case S::bsOffice2003Silver: return TGlowPreset{0xEDD4C0, 0xE6D8D8, 0xEDD4C0, 0xC8B2B3, 0x927476, {}};
    case S::bsOffice2003Olive: return TGlowPreset{0xCFF0EA, 0xCFF0EA, 0xCFF0EA, 0x8CC0B1, 0x8CC0B1, {}};
    case S::bsOffice2003Classic: return TGlowPreset{0xFFFFFF, 0xC9D1D5, 0xFFFFFF, 0xC9D1D5, 0x000000, {}};
    case S::bsOffice2007Luna: return TGlowPreset{0xEEDBC8, 0xF6DDC9, 0xEDD4C0, 0xF7E1D0, 0xE0B99B, 0x45667B};
    case S::bsOffice2007Obsidian: return TGlowPreset{0xDFDED6, 0xE4E2DB, 0xD7D5CE, 0xE7E5E0, 0xC0BCB2, 0x45667B};
    case S::bsWindowsXP: return TGlowPreset{0xFFFFFF, 0xB9D8DC, 0xB9D8DC, 0xB9D8DC, 0xB9D8DC, {}};
    case S::bsWhidbeyStyle: return TGlowPreset{0xFFFFFF, 0xDFEDF0, 0xDFEDF0, 0xDFEDF0, 0x99A8AC, {}};
    case S::bsOffice2007Silver: return TGlowPreset{0xF3F3F1, 0xF5F5F3, 0xEEEAE7, 0xF8F7F6, 0xCCCAC9, 0x45667B};
    default: return std::nullopt;
  }
}

// The Windows XP preset: each of the hot, down and checked sets in one colour.
void ApplyUniformGlowStates(TGlowButtonAppearance& A) {
  using G = TGlowButtonAppearance;
  const struct {
    TColor Color, Border;
    void (G::*Set[5])(TColor);
  } states[] = {
      {0xEFD3C6, clHighlight, {&G::SetColorHot, &G::SetColorHotTo, &G::SetColorMirrorHot, &G::SetColorMirrorHotTo,
                               &G::SetBorderColorHot}},
      {0xB59284, clHighlight, {&G::SetColorDown, &G::SetColorDownTo, &G::SetColorMirrorDown,
                               &G::SetColorMirrorDownTo, &G::SetBorderColorDown}},
      {0xB9D8DC, 0x000000, {&G::SetColorChecked, &G::SetColorCheckedTo, &G::SetColorMirrorChecked,
                            &G::SetColorMirrorCheckedTo, &G::SetBorderColorChecked}},
  };
  for (const auto& state : states) {
    // For each state, the first four setters receive the fill colour and the fifth the border
    // colour.
    for (int i = 0; i < 4; ++i) (A.*state.Set[i])(state.Color);
    (A.*state.Set[4])(state.Border);
  }
}

// The gradients of the normal, hot, down and checked sets (all ten for the
// Windows XP preset) become vertical.
void SetVerticalGradients(TGlowButtonAppearance& A, bool Disabled) {
  using G = TGlowButtonAppearance;
  for (auto set : {&G::SetGradient, &G::SetGradientMirror, &G::SetGradientHot, &G::SetGradientMirrorHot,
                   &G::SetGradientDown, &G::SetGradientMirrorDown, &G::SetGradientChecked,
                   &G::SetGradientMirrorChecked})
    (A.*set)(TGDIPGradient::ggVertical);
  if (!Disabled) return;
  A.SetGradientDisabled(TGDIPGradient::ggVertical);
  A.SetGradientMirrorDisabled(TGDIPGradient::ggVertical);
}

void ApplyPreset(TGlowButtonAppearance& A, TToolBarStyle Style, const TGlowPreset& P) {
  A.SetColor(P.Color);
  A.SetColorTo(P.ColorTo);
  A.SetColorMirror(P.ColorMirror);
  A.SetColorMirrorTo(P.ColorMirrorTo);
  A.SetBorderColor(P.BorderColor);
  const bool windowsXP = Style == TToolBarStyle::bsWindowsXP;
  SetVerticalGradients(A, windowsXP);
  if (windowsXP)
    ApplyUniformGlowStates(A);
  else
    Apply2003GlowStates(A);
  // The checked border is set after the state sets, so the preset's value wins over any checked
  // border they wrote.
  if (P.BorderColorChecked) A.SetBorderColorChecked(*P.BorderColorChecked);
}

}  // namespace

void TOxCustomGlowButton::SetStyleIndex(TToolBarStyle Style) {
  if (const std::optional<TGlowPreset> preset = PresetOf(Style)) ApplyPreset(*FAppearance, Style, *preset);
  Invalidate();
}

// ---------------------------------------------------------------------------
// Published properties

const TMetaClass* TShortCutHintWindow::StaticClass() {
  // Built once on first call.
  static const TMetaClass Class = DeclareClass<TShortCutHintWindow, THintWindow>({});
  return &Class;
}

namespace {

// A published property of the glow buttons by name, with its streaming
// default; the control's own ones come from the framework.
TPropInfo GlowButtonProperty(const String& Name) {
  using C = TOxCustomGlowButton;
  if (Name == "TabStop") return Published("TabStop", &C::TabStop, &C::SetTabStop).Default(false);
  if (Name == "AllowAllUp") return Published("AllowAllUp", &C::AllowAllUp, &C::SetAllowAllUp).Default(false);
  if (Name == "AntiAlias")
    return Published("AntiAlias", &C::AntiAlias, &C::SetAntiAlias)
        .Names({"aaNone", "aaClearType", "aaAntiAlias"})
        .Default(TAntiAlias::aaClearType);
  if (Name == "Appearance") return Published("Appearance", &C::Appearance, &C::SetAppearance);
  if (Name == "AutoSize") return Published("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(false);
  if (Name == "BorderStyle")
    return Published("BorderStyle", &C::BorderStyle, &C::SetBorderStyle)
        .Names({"bsNone", "bsSingle"})
        .Default(TBorderStyle::bsSingle);
  if (Name == "Cancel") return Published("Cancel", &C::Cancel, &C::SetCancel).Default(false);
  if (Name == "Default") return Published("Default", &C::Default, &C::SetDefault).Default(false);
  if (Name == "Down") return Published("Down", &C::Down, &C::SetDown).Default(false);
  if (Name == "DisabledImages") return Published("DisabledImages", &C::DisabledImages, &C::SetDisabledImages);
  if (Name == "DisabledPicture") return Published("DisabledPicture", &C::DisabledPicture, &C::SetDisabledPicture);
  if (Name == "DropDownButton")
    return Published("DropDownButton", &C::DropDownButton, &C::SetDropDownButton).Default(false);
  if (Name == "DropDownDirection")
    return Published("DropDownDirection", &C::DropDownDirection, &C::SetDropDownDirection)
        .Names({"ddDown", "ddRight"})
        .Default(TDropDownDirection::ddDown);
  if (Name == "DropDownMenu") return Published("DropDownMenu", &C::DropDownMenu, &C::SetDropDownMenu);
  if (Name == "DropDownPosition")
    return Published("DropDownPosition", &C::DropDownPosition, &C::SetDropDownPosition)
        .Names({"dpRight", "dpBottom"})
        .Default(TDropDownPosition::dpRight);
  if (Name == "DropDownSplit") return Published("DropDownSplit", &C::DropDownSplit, &C::SetDropDownSplit).Default(true);
  if (Name == "FocusType")
    return Published("FocusType", &C::FocusType, &C::SetFocusType)
        .Names({"ftBorder", "ftHot", "ftHotBorder", "ftNone"})
        .Default(TFocusType::ftBorder);
  if (Name == "GroupIndex") return Published("GroupIndex", &C::GroupIndex, &C::SetGroupIndex).Default(0);
  if (Name == "HotImages") return Published("HotImages", &C::HotImages, &C::SetHotImages);
  if (Name == "HotPicture") return Published("HotPicture", &C::HotPicture, &C::SetHotPicture);
  if (Name == "ImageIndex") return Published("ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1);
  if (Name == "Images") return Published("Images", &C::Images, &C::SetImages);
  if (Name == "InitRepeatPause")
    return Published("InitRepeatPause", &C::InitRepeatPause, &C::SetInitRepeatPause).Default(400);
  if (Name == "Layout")
    return Published("Layout", &C::Layout, &C::SetLayout)
        .Names({"blGlyphLeft", "blGlyphTop", "blGlyphRight", "blGlyphBottom", "blGlyphLeftAdjusted",
                "blGlyphRightAdjusted", "blGlyphTopAdjusted", "blGlyphBottomAdjusted"})
        .Default(TButtonLayout::blGlyphLeft);
  if (Name == "MarginVert") return Published("MarginVert", &C::MarginVert, &C::SetMarginVert).Default(2);
  if (Name == "MarginHorz") return Published("MarginHorz", &C::MarginHorz, &C::SetMarginHorz).Default(2);
  if (Name == "ModalResult") return Published("ModalResult", &C::ModalResult, &C::SetModalResult).Default(0);
  if (Name == "OfficeHint") return Published("OfficeHint", &C::OfficeHint, &C::SetOfficeHint);
  if (Name == "Picture") return Published("Picture", &C::Picture, &C::SetPicture);
  if (Name == "Position")
    return Published("Position", &C::Position, &C::SetPosition)
        .Names({"bpStandalone", "bpLeft", "bpMiddle", "bpRight"})
        .Default(TButtonPosition::bpStandalone);
  if (Name == "RepeatClick") return Published("RepeatClick", &C::RepeatClick, &C::SetRepeatClick).Default(false);
  if (Name == "RepeatPause") return Published("RepeatPause", &C::RepeatPause, &C::SetRepeatPause).Default(100);
  if (Name == "Rounded") return Published("Rounded", &C::Rounded, &C::SetRounded).Default(true);
  if (Name == "ShortCutHint") return Published("ShortCutHint", &C::ShortCutHint, &C::SetShortCutHint).Default("");
  if (Name == "ShortCutHintPos")
    return Published("ShortCutHintPos", &C::ShortCutHintPos, &C::SetShortCutHintPos)
        .Names({"shpLeft", "shpTop", "shpRight", "shpBottom"})
        .Default(TShortCutHintPos::shpTop);
  if (Name == "ShowCaption") return Published("ShowCaption", &C::ShowCaption, &C::SetShowCaption).Default(true);
  if (Name == "ShowDisabled") return Published("ShowDisabled", &C::ShowDisabled, &C::SetShowDisabled).Default(true);
  if (Name == "Spacing") return Published("Spacing", &C::Spacing, &C::SetSpacing).Default(2);
  if (Name == "Style")
    return Published("Style", &C::Style, &C::SetStyle).Names({"bsButton", "bsCheck"}).Default(TOxButtonStyle::bsButton);
  if (Name == "Transparent") return Published("Transparent", &C::Transparent, &C::SetTransparent).Default(false);
  if (Name == "Trimming")
    return Published("Trimming", &C::Trimming, &C::SetTrimming)
        .Names({"StringTrimmingNone", "StringTrimmingCharacter", "StringTrimmingWord",
                "StringTrimmingEllipsisCharacter", "StringTrimmingEllipsisWord", "StringTrimmingEllipsisPath"})
        .Default(TAaStringTrimming::None);
  // The version is computed, not stored, so it is never written to a stream.
  if (Name == "Version") return Published("Version", &C::Version, &C::SetVersion).Stored(false);
  if (Name == "WordWrap") return Published("WordWrap", &C::WordWrap, &C::SetWordWrap).Default(true);
  // Any name not handled above is looked up among the framework's published control properties.
  return PublishedControlProperties({Name.c_str()}).front();
}

}  // namespace

std::vector<TPropInfo> GlowButtonProperties(std::initializer_list<const char*> Extra) {
  std::vector<TPropInfo> properties;
  // These properties are shared by every glow button; the Extra names follow in the order given.
  for (const char* name :
       {"Left", "Top", "Width", "Height", "Action", "Align", "Anchors", "AntiAlias", "AutoSize", "BorderStyle",
        "Cancel", "Caption", "Constraints", "Default", "DisabledImages", "DisabledPicture", "DragKind", "DragMode",
        "Font", "FocusType", "HotImages", "HotPicture", "ImageIndex", "Images", "InitRepeatPause", "MarginVert",
        "MarginHorz", "ModalResult", "OfficeHint", "ParentFont", "Picture", "PopupMenu", "Position", "RepeatClick",
        "RepeatPause", "Rounded", "ShortCutHint", "ShortCutHintPos", "ShowCaption", "ShowDisabled", "ShowHint",
        "Spacing", "TabOrder", "TabStop", "Transparent", "Trimming", "Version", "Visible", "WordWrap"})
    properties.push_back(GlowButtonProperty(name));
  for (const char* name : Extra) properties.push_back(GlowButtonProperty(name));
  return properties;
}

const TMetaClass* TOxGlowButton::StaticClass() {
  // The plain glow button adds the group, down, style and drop-down properties to the shared list.
  static const TMetaClass Class = DeclareClass<TOxGlowButton, TCustomControl>(GlowButtonProperties({
      "AllowAllUp", "Appearance", "Down", "DropDownButton", "DropDownDirection", "DropDownMenu", "DropDownPosition",
      "DropDownSplit", "Enabled", "GroupIndex", "Layout", "Style",
  }));
  return &Class;
}
