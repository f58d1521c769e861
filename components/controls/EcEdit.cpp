/*
 * Implements the enhanced edit and memo on the framed-control template. The edit can show a
 * drop-down button inside its border, on the right side or on the left for right-to-left text, and
 * keeps the text margin clear of it. Mouse messages over the button are handled in WndProc before
 * the edit sees them. DropDown shows the button pressed, fires OnDropDown and then OnCloseUp, and
 * raises the button again. The memo reports its caret line and column and what the clipboard
 * allows after each event that can change them, and it scrolls for the mouse wheel itself.
 * Liveness guards after inherited calls and events stop further work on a control that a handler
 * has freed.
 */
#include "components/controls/EcEdit.h"

#include <cstdlib>

#include "framework/controls/Clipbrd.h"
#include "framework/controls/Dialogs.h"
#include "framework/controls/SystemMetrics.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/ScopeGuard.h"
#include "framework/graphics/GdiDraw.h"

// ---------------------------------------------------------------------------
// The edit

TEcCustomEdit::TEcCustomEdit(TComponent* AOwner) : TEcFramed<TCustomMaskEdit>(AOwner) {
  // Leaving out csSetCaption keeps the text from taking the component's name; csCaptureMouse keeps
  // mouse messages coming to the edit while a button is held.
  TControlStyle style = ControlStyle();
  style.Exclude(TControlStyleFlag::csSetCaption);
  style.Include(TControlStyleFlag::csCaptureMouse);
  SetControlStyle(style);
}

void TEcCustomEdit::SetReadOnly(bool Value) {
  if (Value == ReadOnly()) return;
  // The window procedure hears of the change and may free the edit.
  StepsWhileAlive(this, {[this, Value] { TCustomMaskEdit::SetReadOnly(Value); }, [this] { ReadOnlyChanged(); }});
}

void TEcCustomEdit::ReadOnlyChanged() {
  // The read-only hooks run first and the colours are refreshed after them.
  if (ReadOnly()) ReadOnlyOn();
  else ReadOnlyOff();
  UpdateColors();
}

// ---------------------------------------------------------------------------
// The drop-down button

void TEcCustomEdit::SetFlatButtons(bool Value) {
  if (ChangeValue(FFlatButtons, Value)) RepaintDropButton();
}

void TEcCustomEdit::TakeButtonSetting(TEcFrameControllerProperty Setting, const TEcFrameController& Controller) {
  // Only the two button settings are taken; any other setting is ignored here.
  if (Setting == fcpFlatButtons) SetFlatButtons(Controller.FlatButtons());
  if (Setting == fcpFlatButtonColor) SetFlatButtonColor(Controller.FlatButtonColor());
}

void TEcCustomEdit::SetDropButtonVisible(bool Value) {
  if (!ChangeValue(FDropButtonVisible, Value)) return;
  UpdateButtonMargin();
  RecreateWnd();
}

// The text keeps clear of the button, as if the button were outside the client area.
void TEcCustomEdit::UpdateButtonMargin() {
  // A hidden button leaves no margin. In right-to-left layout the button sits on the left, so the
  // left margin is set instead of the right one.
  const int width = FDropButtonVisible ? DropButtonRect().Width() : 0;
  if (UseRightToLeftAlignment()) SetLeftMargin(width);
  else SetRightMargin(width);
}

TRect TEcCustomEdit::DropButtonRect() const {
  if (!FDropButtonVisible) return TRect{};
  const bool themed = ThemeServices()->ThemesEnabled();
  // The button sits inside the border: 1 pixel for a single border with themes, 2 without themes,
  // 0 with no border. For example, a classic edit 121 wide with a scroll-bar width of 17 gets left
  // = 121 - 2 - 17 = 102 and spans 102..119, from 2 to Height - 2.
  const int border = BorderStyle() == TBorderStyle::bsSingle ? (themed ? 1 : 2) : 0;
  const int width = GetSystemMetrics(SM_CXVSCROLL) - (themed ? 1 : 0);
  const int left = UseRightToLeftAlignment() ? border : Width() - border - width;
  return Rect(left, border, left + width, Height() - border);
}

void TEcCustomEdit::SetButtonState(TEcDropButtonState Value) {
  // State changes are ignored while the button is hidden, and an unchanged state causes no
  // repaint.
  if (!FDropButtonVisible || !ChangeValue(FButtonState, Value)) return;
  RepaintDropButton();
}

void TEcCustomEdit::RepaintDropButton() {
  if (!HandleAllocated()) return;
  const TRect button = DropButtonRect();
  // Only the button's area is invalidated, and without erasing.
  InvalidateRect(Handle(), &button, false);
}

void TEcCustomEdit::DoDropDown() {
  Fire(OnDropDown, this);
}

void TEcCustomEdit::DoCloseUp() {
  Fire(OnCloseUp, this);
}

// Either handler may free the edit.
void TEcCustomEdit::DropDown() {
  if (!FDropButtonVisible) return;
  const TLiveGuard alive(this);
  FDroppedDown = true;
  // However the handlers end, exceptions included, the button is raised again and FDroppedDown
  // cleared, provided the edit still exists. While the handlers run, FDroppedDown keeps
  // ReleaseButton from raising the button.
  const TScopeExit done([this, &alive] {
    if (!alive) return;
    SetButtonState(dbsUp);
    FDroppedDown = false;
  });
  SetButtonState(dbsDown);
  DoDropDown();
  // OnCloseUp fires as soon as OnDropDown returns, so the drop-down is taken to last exactly as
  // long as that handler.
  if (alive) DoCloseUp();
}

void TEcCustomEdit::ReleaseButton() {
  // The capture taken for a press on the button is released here as well.
  if (!FDroppedDown) SetButtonState(dbsUp);
  if (MouseCapture()) SetMouseCapture(false);
}

void TEcCustomEdit::KeyDown(int& Key, TShiftState Shift) {
  const TLiveGuard alive(this);
  TEcFramed<TCustomMaskEdit>::KeyDown(Key, Shift);
  // Alt+Down drops the list down, as a combo box does, and then the key is consumed; this happens
  // only if the inherited handler left the edit alive and the button is shown.
  if (!alive || Key != VK_DOWN || !Shift.Contains(TShiftStateFlag::ssAlt) || !FDropButtonVisible) return;
  DropDown();
  Key = 0;
}

bool TEcCustomEdit::OverDropButton(LPARAM ClientPoint) const {
  // LParam packs the client coordinates of the mouse message.
  return FDropButtonVisible && PtInRect(DropButtonRect(), LParamToPoint(ClientPoint));
}

bool TEcCustomEdit::DropButtonMouse(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    // A press or double-click on the button never reaches the edit: the edit takes focus first,
    // then the capture, then drops down. Returning true marks the message as handled.
    case WM_LBUTTONDBLCLK: {
      if (!OverDropButton(Message.LParam)) return false;
      const TLiveGuard alive(this);
      if (CanFocus() && !Focused()) SetFocus();
      if (!alive) return true;
      // The release belongs to the button, wherever it happens.
      SetMouseCapture(true);
      DropDown();
      return true;
    }
    // A right press over the button is swallowed without any action.
    case WM_RBUTTONDOWN: return OverDropButton(Message.LParam);
    case WM_SETCURSOR:
      // WM_SETCURSOR carries no point, so the cursor position is read and converted to client
      // coordinates. Over the button the arrow cursor is set, and Result 1 reports that the cursor
      // has been set.
      if (!OverDropButton(PointToLParam(ScreenToClient(GetCursorPos())))) return false;
      ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
      Message.Result = 1;
      return true;
    default: return false;
  }
}

void TEcCustomEdit::WndProc(TMessage& Message) {
  if (DropButtonMouse(Message)) return;
  const bool press = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_RBUTTONDOWN ||
                     Message.Msg == WM_LBUTTONDBLCLK;
  const TLiveGuard alive(this);
  TEcFramed<TCustomMaskEdit>::WndProc(Message);
  if (!alive) return;
  // The button is released, along with any capture, by a press that leaves the edit unfocused, by
  // a left release, or by loss of focus.
  if ((press && !Focused()) || Message.Msg == WM_LBUTTONUP || Message.Msg == WM_KILLFOCUS) ReleaseButton();
}

void TEcCustomEdit::UpdateHotState(TEcHotFlag Flag, bool Value) {
  const TLiveGuard alive(this);
  TEcFramed<TCustomMaskEdit>::UpdateHotState(Flag, Value);
  if (!alive) return;
  const bool buttonFollows = FFlatButtons || ThemeServices()->ThemesEnabled();
  // Only the button's area is repainted, and only while it is shown up; a button shown down keeps
  // its look.
  if (FDropButtonVisible && buttonFollows && FButtonState == dbsUp && !FrameHotTrack()) RepaintDropButton();
}

void TEcCustomEdit::CMEnabledChanged(TMessage& Message) {
  TEcFramed<TCustomMaskEdit>::CMEnabledChanged(Message);
  RepaintDropButton();
}

bool TEcCustomEdit::HasOverlay() const { return CustomFrameShown() || FDropButtonVisible; }

void TEcCustomEdit::PaintOverlay(TCanvas* Canvas) {
  if (CustomFrameShown()) PaintFrame(Canvas);
  // The button is drawn after the frame so that it sits on top of it.
  if (FDropButtonVisible) DrawDropButton(Canvas, DropButtonRect());
}

void TEcCustomEdit::DrawDropButton(TCanvas* Canvas, const TRect& R) {
  const bool down = FButtonState == dbsDown;
  if (FFlatButtons) {
    PaintFlatDropButton(Canvas, R, Hot(), down, Enabled(), StateColor(), FFlatButtonColor);
  } else if (ThemeServices()->ThemesEnabled()) {
    // Disabled wins over pressed, and pressed wins over hot.
    const int state = !Enabled() ? CBXS_DISABLED : down ? CBXS_PRESSED : Hot() ? CBXS_HOT : CBXS_NORMAL;
    ThemeServices()->DrawElement(Canvas, {"COMBOBOX", CP_DROPDOWNBUTTON, state}, R);
  } else {
    TRect button = R;
    unsigned state = DFCS_SCROLLCOMBOBOX;
    // A pressed classic button combines pushed and flat, which gives a flat sunken look.
    if (down) state |= DFCS_PUSHED | DFCS_FLAT;
    if (!Enabled()) state |= DFCS_INACTIVE;
    DrawFrameControl(Canvas, button, DFC_SCROLL, state);
  }
}

void TEcCustomEdit::CreateParams(TCreateParams& Params) {
  TCustomMaskEdit::CreateParams(Params);
  // Whatever the inherited parameters ask for, the window clips its children and stays
  // single-line.
  Params.Style |= WS_CLIPCHILDREN;
  Params.Style &= ~ES_MULTILINE;
}

void TEcCustomEdit::KeyPress(char32_t& Key) {
  // When Enter is taken for moving the focus, the mask edit never sees the key.
  if (!TabOnEnterKey(Key)) TCustomMaskEdit::KeyPress(Key);
}

void TEcCustomEdit::ValidateError() {
  // With no handler assigned, the mask edit's own error applies. A handler that leaves the message
  // empty suppresses the error entirely; otherwise the edit beeps and throws EDBEditError with
  // that text.
  if (!OnValidateError) return TCustomMaskEdit::ValidateError();
  String message;
  Fire(OnValidateError, this, message);
  if (message.empty()) return;
  MessageBeep(0);
  throw EDBEditError(message);
}

// ---------------------------------------------------------------------------
// The memo

TEcMemo::TEcMemo(TComponent* AOwner) : TEcFramed<TMemo>(AOwner) {}

void TEcMemo::SetReadOnly(bool Value) {
  if (Value == ReadOnly()) return;
  StepsWhileAlive(this, {[this, Value] { TMemo::SetReadOnly(Value); }, [this] { UpdateColors(); }});
}

int TEcMemo::Line() const { return CaretPos().Y + 1; }

int TEcMemo::Column() const { return CaretPos().X + 1; }

void TEcMemo::SetColumn(int Value) {
  // Columns are 1-based and may go one past the end of the line, so a line "abc" accepts 1..4; any
  // other value is ignored. LineIndex(-1) is the start of the caret's line.
  const int start = LineIndex(-1);
  if (Value < 1 || Value > LineLength(-1) + 1) return;
  SetSelStart(start + Value - 1);
  SetSelLength(0);
  DoLineColChange();
}

void TEcMemo::SetLine(int Value) {
  const int last = IntMax(Lines()->Count(), 1);
  Value = IntMax(1, IntMin(Value, last));
  SetSelStart(LineIndex(Value - 1));
  SetSelLength(0);
  if (Line() != Value) return;
  ScrollLines(Value - FirstVisibleLine() - 1);
  DoLineColChange();
}

// Asking the caret sends the window a message, whose procedure may free the
// memo.
void TEcMemo::DoLineColChange() {
  const TLiveGuard alive(this);
  // The line is read without a prior check because no message has been sent before it; the column
  // is read only if the memo survived, and the 0 fallback is never reported.
  const int line = Line();
  const int column = alive ? Column() : 0;
  if (!alive) return;
  Fire(OnLineColChange, this, line, column);
  if (alive) DoClipboardChange();
}

void TEcMemo::DoClipboardChange() {
  // The event reports whether there is a selection to cut or copy and whether the clipboard holds
  // text to paste.
  Fire(OnClipboardChange, this, SelLength() != 0, Clipboard()->HasFormat(CF_TEXT));
}

// After each event of the framework's memo, whose handler may free it.
void TEcMemo::CreateWnd() {
  const TLiveGuard alive(this);
  TEcFramed<TMemo>::CreateWnd();
  if (!alive) return;
  // A new window reports its starting caret position and clipboard state at once.
  DoLineColChange();
  if (alive) DoClipboardChange();
}

void TEcMemo::Change() {
  const TLiveGuard alive(this);
  TEcFramed<TMemo>::Change();
  if (alive) DoLineColChange();
}

void TEcMemo::Click() {
  const TLiveGuard alive(this);
  TEcFramed<TMemo>::Click();
  if (alive) DoLineColChange();
}

void TEcMemo::KeyDown(int& Key, TShiftState Shift) {
  const TLiveGuard alive(this);
  TEcFramed<TMemo>::KeyDown(Key, Shift);
  if (alive) DoLineColChange();
}

void TEcMemo::KeyUp(int& Key, TShiftState Shift) {
  const TLiveGuard alive(this);
  TEcFramed<TMemo>::KeyUp(Key, Shift);
  if (alive) DoLineColChange();
}

void TEcMemo::KeyPress(char32_t& Key) {
  if (!TabOnEnterKey(Key)) TEcFramed<TMemo>::KeyPress(Key);
}

void TEcMemo::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TEcFramed<TMemo>::MouseUp(Button, Shift, X, Y);
  if (alive) DoClipboardChange();
}

bool TEcMemo::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  // With OnMouseWheel assigned, the inherited wheel handling applies instead.
  if (OnMouseWheel) return TEcFramed<TMemo>::DoMouseWheel(Shift, WheelDelta, MousePos);
  constexpr int kPageScrolling = 65535;
  // One notch is 120 units, and a partial notch scrolls nothing. With 3 lines per notch a delta of
  // 240 gives 6 line-ups; in page mode a delta of -120 gives one page down. The memo scrolls
  // itself rather than leaving the wheel to the window.
  int notches = WheelDelta / 120;
  int command;
  if (Mouse->WheelScrollLines() == kPageScrolling) {
    command = notches > 0 ? SB_PAGEUP : SB_PAGEDOWN;
  } else {
    notches *= Mouse->WheelScrollLines();
    command = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
  }
  for (int i = std::abs(notches); i > 0; --i)
    if (HiWord(static_cast<unsigned>(Perform(EM_SCROLL, command))) == 0) break;
  // The wheel counts as handled even when nothing scrolled.
  return true;
}

// ---------------------------------------------------------------------------
// Streaming

// The framework edit's published set, with the family's own alignment,
// colour, read-only state and text, and the frame settings after it.
const TMetaClass* TEcCustomEdit::StaticClass() {
  using C = TEcCustomEdit;
  static const TMetaClass Class = DeclareClass<C, TWinControl>(JoinProperties({
      PublishedEditProperties(),
      {
          AlignmentProperty<C>(TAlignment::taLeftJustify),
          ControlProperty("AutoSize"),
          FramedColorProperty<C>(),
          Published("Text", &C::Text, &C::SetText),
      },
      FramedControlProperties<C>(),
      ReadOnlyProperties<C>(),
  }));
  return &Class;
}

const TMetaClass* TEcEdit::StaticClass() {
  // TEcEdit publishes exactly what TEcCustomEdit publishes.
  static const TMetaClass Class = DeclareClass<TEcEdit, TEcCustomEdit>();
  return &Class;
}

// The framework memo's published set with the edit family's colour,
// frame settings and read-only state.
const TMetaClass* TEcMemo::StaticClass() {
  using C = TEcMemo;
  static const TMetaClass Class = DeclareClass<C, TMemo>(JoinProperties({
      {FramedColorProperty<C>()},
      FramedControlProperties<C>(),
      ReadOnlyProperties<C>(),
  }));
  return &Class;
}
