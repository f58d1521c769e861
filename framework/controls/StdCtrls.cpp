/*
 * Implements the label, the button family, the group box and the scroll bar, with the published
 * property tables that describe them. Labels, buttons and group boxes paint their own text on the
 * canvas: IsAccel matches an accelerator key against a caption, and DrawControlText draws enabled
 * or disabled text. TButtonControl turns a left-button or Space hold that is released into Press,
 * which each subclass gives its own meaning: a click, the next check state, or checking a radio
 * button. The scroll bar wraps Qt's scroll bar through TScrollBarHost, which reports the user's
 * scrolling back, while UpdateNative pushes the control's values out to Qt. Many handlers take a
 * TLiveGuard, because event handlers may free the control in the middle of a step.
 */
#include "framework/controls/StdCtrls.h"

#include <QScrollBar>

#include <algorithm>
#include <cctype>
#include <utility>

#include "framework/controls/ControlProperties.h"
#include "framework/controls/Forms.h"
#include "framework/graphics/GdiDraw.h"
#include "framework/graphics/Themes.h"
#include "framework/controls/StdLists.h"
#include "framework/controls/internal/StdControlsHost.h"
#include "framework/controls/internal/WindowHost.h"
#include "framework/core/TypInfo.h"

// Finds the first '&' that is not doubled and compares the character after it with the low byte of
// Key, ignoring case. For example, "&Open" matches the key 'o', while "Save && Exit" has no
// accelerator and answers false. The loop stops one character short of the end, so a trailing '&'
// never reads past the string.
bool IsAccel(WPARAM Key, const String& Str) {
  for (std::size_t i = 0; i + 1 < Str.size(); ++i) {
    if (Str[i] != '&') continue;
    // Steps onto the character after the '&'. If that character is another '&', the loop's own
    // increment then skips it, so the pair never counts as a marker.
    ++i;  // "&&" is a literal "&"
    if (Str[i] != '&')
      return std::toupper(static_cast<unsigned char>(Str[i])) == std::toupper(static_cast<int>(Key & 0xFF));
  }
  return false;
}

// Disabled text: a highlight copy one pixel down and right, the shadow on top.
void DrawControlText(TCanvas* Canvas, const String& Text, TRect& R, unsigned Flags, bool Enabled) {
  // Enabled text is drawn once in the canvas's current font colour. Only disabled text changes the
  // font colour, and it leaves it set to the shadow colour afterwards.
  if (Enabled) {
    DrawText(Canvas, Text, -1, R, Flags);
    return;
  }
  TRect offset = R;
  OffsetRect(offset, 1, 1);
  Canvas->Font()->SetColor(clBtnHighlight);
  DrawText(Canvas, Text, -1, offset, Flags);
  Canvas->Font()->SetColor(clBtnShadow);
  DrawText(Canvas, Text, -1, R, Flags);
}

// ---------------------------------------------------------------------------
// TCustomLabel

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  // A new label starts 65 by 17 pixels, and AutoSize then resizes it to its text once the text
  // changes or loads.
  SetBounds(0, 0, 65, 17);
  SetAutoSize(true);
}

// ReferTo keeps the focus control's link both ways, so that Notification hears when that control
// is removed.
void TCustomLabel::SetFocusControl(TWinControl* Value) { ReferTo(this, FFocusControl, Value); }

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  // Drops the reference as soon as the focus control goes, so CMDialogChar never reaches a freed
  // control.
  if (Operation == TOperation::opRemove) FFocusControl.Forget(AComponent);
}

// Changes to ShowAccelChar and WordWrap call Changed, since both can alter the measured size;
// alignment, layout and transparency only repaint.
void TCustomLabel::SetShowAccelChar(bool Value) {
  if (Value == FShowAccelChar) return;
  FShowAccelChar = Value;
  Changed();
}

void TCustomLabel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  Changed();
}

void TCustomLabel::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  Invalidate();
}

// Sizing the label to its text may reach a resize handler that frees it.
void TCustomLabel::Changed() {
  const TLiveGuard alive(this);
  // AdjustBounds can call SetBounds, whose handlers may free the label, so the repaint waits on
  // the guard.
  AdjustBounds();
  if (alive) Invalidate();
}

unsigned TCustomLabel::TextFlags() const {
  // Tabs always expand; word breaks follow WordWrap, and '&' is shown literally when accelerators
  // are off.
  unsigned flags = DT_EXPANDTABS;
  if (FWordWrap) flags |= DT_WORDBREAK;
  if (!FShowAccelChar) flags |= DT_NOPREFIX;
  return flags;
}

void TCustomLabel::DoDrawText(TRect& Rect, unsigned Flags) {
  String text = GetLabelText();
  // An empty line still has the height of one.
  if ((Flags & DT_CALCRECT) != 0 && (text.empty() || (FShowAccelChar && text == "&"))) text += " ";
  // Measuring happens outside painting too, where the canvas has not taken the font yet.
  Canvas()->Font()->Assign(Font());
  // Measuring passes as enabled, so a measurement never runs the two-pass disabled drawing or
  // changes the font colour.
  DrawControlText(Canvas(), text, Rect, Flags, Enabled() || (Flags & DT_CALCRECT) != 0);
}

void TCustomLabel::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  // A transparent label leaves its background unpainted, so the parent shows through behind the
  // text.
  if (!FTransparent) {
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(r);
  }
  canvas->Brush()->SetStyle(bsClear);
  unsigned flags = TextFlags();
  if (FAlignment == TAlignment::taRightJustify) flags |= DT_RIGHT;
  else if (FAlignment == TAlignment::taCenter) flags |= DT_CENTER;
  // To centre or bottom-align, the text is measured first in a copy of the rectangle. For example,
  // a client 40 pixels high with text 16 high leaves 24 spare pixels: tlCenter moves the top down
  // 12, and tlBottom moves it down 24.
  if (FLayout != TTextLayout::tlTop) {
    TRect measured = r;
    DoDrawText(measured, flags | DT_CALCRECT);
    const int spare = r.Height() - measured.Height();
    r.Top += FLayout == TTextLayout::tlBottom ? spare : spare / 2;
  }
  DoDrawText(r, flags);
}

void TCustomLabel::AdjustBounds() {
  // The label keeps its size when AutoSize is off and while a form is loading; the text is not yet
  // final at that point.
  if (!AutoSize() || IsLoading()) return;
  TRect r = ClientRect();
  // Without word wrap, the text is measured in a rectangle wide enough to hold a single line, so
  // the text sets the label's width.
  if (!FWordWrap) r.Right = r.Left + 0x7FFF;
  DoDrawText(r, TextFlags() | DT_CALCRECT);
  int left = Left();
  // A right-justified label keeps its right edge still. For example, a label 65 wide whose text
  // measures 40 moves its left edge 25 pixels to the right.
  if (FAlignment == TAlignment::taRightJustify && !FWordWrap) left += Width() - r.Width();
  SetBounds(left, Top(), r.Width(), r.Height());
}

void TCustomLabel::CMTextChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  // The label resizes before the base handler runs, and that resize may free it; the guard keeps
  // the base call from reaching a freed label.
  Changed();
  if (alive) TGraphicControl::CMTextChanged(Message);
}

void TCustomLabel::CMFontChanged(TMessage& Message) {
  // The base handler runs first, so the size is measured in the new font.
  TGraphicControl::CMFontChanged(Message);
  AdjustBounds();
}

void TCustomLabel::CMDialogChar(TMessage& Message) {
  // The accelerator acts only when there is a focus control that can take focus and the label is
  // enabled and shows accelerators. Result 1 marks the key as handled, so it goes no further.
  if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(Message.WParam, Caption()) &&
      FFocusControl->CanFocus()) {
    FFocusControl->SetFocus();
    Message.Result = 1;
    return;
  }
  TGraphicControl::CMDialogChar(Message);
}


// ---------------------------------------------------------------------------
// TLabel

const TMetaClass* TLabel::StaticClass() {
  using C = TLabel;
  // The table is built once, on the first call, and the same pointer is returned every time after
  // that. The published properties are listed in the order they are given here.
  static const TMetaClass Class = DeclareClass<C, TCustomLabel>(JoinPublishedProperties({
      PublishedControlProperties({"Left", "Top", "Width", "Height", "Align"}),
      {
          Published("Alignment", &C::Alignment, &C::SetAlignment)
              .Names({"taLeftJustify", "taRightJustify", "taCenter"})
              .Default(TAlignment::taLeftJustify),
      },
      PublishedControlProperties({"Anchors"}),
      {Published("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(true)},
      PublishedControlProperties({"Caption", "Color", "Constraints", "DragCursor", "DragKind", "DragMode",
                                  "Enabled"}),
      {Published("FocusControl", &C::FocusControl, &C::SetFocusControl)},
      PublishedControlProperties({"Font"}),
      {
          Published("Layout", &C::Layout, &C::SetLayout)
              .Names({"tlTop", "tlCenter", "tlBottom"})
              .Default(TTextLayout::tlTop),
      },
      PublishedControlProperties({"ParentColor", "ParentFont", "ParentShowHint", "PopupMenu"}),
      {Published("ShowAccelChar", &C::ShowAccelChar, &C::SetShowAccelChar).Default(true)},
      PublishedControlProperties({"ShowHint"}),
      {Published("Transparent", &C::Transparent, &C::SetTransparent).Default(false)},
      PublishedControlProperties({"Visible"}),
      {Published("WordWrap", &C::WordWrap, &C::SetWordWrap).Default(false)},
  }));
  return &Class;
}

// ---------------------------------------------------------------------------
// TButtonControl

// The press decides about Click here, not the plain mouse click.
TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle.Exclude(TControlStyleFlag::csClickEvents);
  SetTabStop(true);
  SetColor(clBtnFace);
}

void TButtonControl::SetPressed(bool Value) {
  if (Value == FPressed) return;
  FPressed = Value;
  Invalidate();
}

void TButtonControl::SetHot(bool Value) {
  if (Value == FHot) return;
  FHot = Value;
  // Only the themed look shows the hot state, so classic painting skips the repaint.
  if (ThemeServices()->ThemesEnabled()) Invalidate();
}

void TButtonControl::CMMouseEnter(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::CMMouseEnter(Message);
  if (alive) SetHot(true);
}

void TButtonControl::CMMouseLeave(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::CMMouseLeave(Message);
  if (alive) SetHot(false);
}

int TButtonControl::ThemeState(int Normal) const {
  // Disabled takes precedence over pressed, and pressed over hot. For a normal state N, this
  // answers N+3, N+2, N+1 or N. Subclasses pass the normal state of their own theme part.
  if (!Enabled()) return Normal + 3;
  if (FPressed) return Normal + 2;
  return FHot ? Normal + 1 : Normal;
}

void TButtonControl::Click() {
  // While SetCheckedQuietly is running, Click does nothing, so a check change made by the program
  // fires no OnClick.
  if (!FClicksDisabled) TCustomControl::Click();
}

void TButtonControl::SetCheckedQuietly(bool Value) {
  // Saves the flag and restores it when the scope ends, even if SetChecked throws. A nested call
  // therefore leaves the outer call's flag in place instead of clearing it early.
  const bool outer = std::exchange(FClicksDisabled, true);
  struct TRestore {
    bool& Flag;
    bool Value;
    ~TRestore() { Flag = Value; }
  } restore{FClicksDisabled, outer};
  SetChecked(Value);
}

void TButtonControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  TCustomControl::ActionChange(Sender, CheckDefaults);
  if (auto* action = dynamic_cast<TCustomAction*>(Sender))
    if (!CheckDefaults || !Checked()) SetCheckedQuietly(action->Checked());
}

std::unique_ptr<TControlActionLink> TButtonControl::CreateActionLink() {
  return std::make_unique<TButtonActionLink>(this);
}

bool TButtonActionLink::IsCheckedLinked() const {
  // The link passes Checked on only while the button still agrees with the action, so a button
  // that the user has toggled away from the action is left alone.
  return TControlActionLink::IsCheckedLinked() && FButton->Checked() == CustomAction()->Checked();
}

void TButtonActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) FButton->SetCheckedQuietly(Value);
}

void TButtonControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case BM_SETSTATE:
      // BM_SETSTATE only changes how the button looks; it does not press it or fire Click.
      SetPressed(Message.WParam != 0);
      Message.Result = 0;
      return;
    case BM_GETSTATE:
      Message.Result = (FPressed ? BST_PUSHED : 0) | (Focused() ? BST_FOCUS : 0);
      return;
    default: TCustomControl::Dispatch(Message);
  }
}

void TButtonControl::DrawCaption(TRect R, unsigned Flags) {
  Canvas()->Brush()->SetStyle(bsClear);
  DrawControlText(Canvas(), Caption(), R, Flags, Enabled());
}

// The handlers of the press, the focus and the click may free the button.
void TButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // Only an enabled left-button press goes on to focus and press the button. The focus change can
  // run handlers, which is why the guard is checked again before FHold records the hold.
  if (!alive || Button != TMouseButton::mbLeft || !Enabled()) return;
  if (CanFocus()) SetFocus();
  if (!alive) return;
  FHold.MouseDown();
  SetPressed(true);
}

void TButtonControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  // Release counts only when FHold says the hold came from the mouse. Press runs only if the
  // pointer is still inside the client area, so dragging off the button before release cancels it.
  if (Button == TMouseButton::mbLeft && FHold.MouseUp()) {
    SetPressed(false);
    if (PtInRect(ClientRect(), TPoint{X, Y})) Press();
  }
  if (alive) TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TButtonControl::KeyDown(int& Key, TShiftState Shift) {
  const TLiveGuard alive(this);
  TCustomControl::KeyDown(Key, Shift);
  // A handler that frees the button, or a key other than Space, skips the keyboard hold.
  if (!alive || Key != VK_SPACE) return;
  FHold.SpaceDown();
  SetPressed(true);
}

// A key-up handler that took Space lets the button go unpressed.
void TButtonControl::KeyUp(int& Key, TShiftState Shift) {
  const TLiveGuard alive(this);
  const bool space = Key == VK_SPACE;
  TCustomControl::KeyUp(Key, Shift);
  if (!alive || !space || !FHold.SpaceUp()) return;
  SetPressed(false);
  // Key is read again after the handler, so a handler that set it to something other than Space
  // stops the press.
  if (Key == VK_SPACE) Press();
}

void TButtonControl::CMDialogChar(TMessage& Message) {
  if (IsAccel(Message.WParam, Caption()) && CanFocus()) {
    // The message is marked handled before SetFocus, because a focus handler may free the button
    // and then nothing could mark it.
    Message.Result = 1;
    const TLiveGuard alive(this);
    SetFocus();
    if (alive) Press();
    return;
  }
  TCustomControl::CMDialogChar(Message);
}

void TButtonControl::CMFocusChanged(TMessage& Message) {
  Invalidate();
  TCustomControl::CMFocusChanged(Message);
}

void TButtonControl::CMTextChanged(TMessage& Message) {
  Invalidate();
  TCustomControl::CMTextChanged(Message);
}

void TButtonControl::CMEnabledChanged(TMessage& Message) {
  Invalidate();
  TCustomControl::CMEnabledChanged(Message);
}

// ---------------------------------------------------------------------------
// TButton

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 75, 25); }

void TButton::SetDefault(bool Value) {
  if (Value == FDefault) return;
  FDefault = Value;
  // Whether the focus rests on another button decides who is active now.
  TCustomForm* form = GetParentForm(this);
  TButton* focused = form ? dynamic_cast<TButton*>(form->ActiveControl()) : nullptr;
  // If the focus is on a button, only that button is active. Otherwise Default decides, so
  // clearing Default on the focused button changes nothing yet.
  SetActive(focused ? focused == this : FDefault);
}

void TButton::SetActive(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  Invalidate();
}

void TButton::Click() {
  // The form's modal result is set before OnClick runs, so a handler can still read or change it.
  if (FModalResult != mrNone)
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TButtonControl::Click();
}

// The default marking follows the focus: a focused button is the one Return
// presses; elsewhere it goes back to the Default button.
void TButton::CMFocusChanged(TMessage& Message) {
  // LParam carries the control that now has the focus. A TButton that gains focus becomes the one
  // Return presses; when the focus moves to something that is not a button, the Default button
  // takes the mark back.
  auto* focused = dynamic_cast<TButton*>(reinterpret_cast<TWinControl*>(Message.LParam));
  SetActive(focused ? focused == this : FDefault);
  TButtonControl::CMFocusChanged(Message);
}

void TButton::CMDialogKey(TMessage& Message) {
  // Return triggers the active button and Escape triggers the Cancel button, and only while the
  // button is enabled and showing; otherwise the key goes to the base handler.
  const bool hit = (Message.WParam == VK_RETURN && FActive) || (Message.WParam == VK_ESCAPE && FCancel);
  if (hit && Enabled() && Showing()) {
    Click();
    Message.Result = 1;
    return;
  }
  TButtonControl::CMDialogKey(Message);
}

void TButton::WMGetDlgCode(TMessage& Message) {
  Message.Result = DLGC_BUTTON | (FActive ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

void TButton::CreateParams(TCreateParams& Params) {
  TButtonControl::CreateParams(Params);
  // The window style follows the active state, not the Default property.
  Params.Style |= FActive ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

bool TButton::OwnerDrawn() {
  // The style comes from a fresh set of parameters, so a descendant whose CreateParams asks for
  // BS_OWNERDRAW gets owner drawing.
  TCreateParams params;
  CreateParams(params);
  return (params.Style & BS_TYPEMASK) == BS_OWNERDRAW;
}

void TButton::PaintOwnerDrawn() {
  TDrawItemStruct item;
  item.CtlType = ODT_BUTTON;
  item.itemID = 0;
  item.itemState = (Pressed() ? ODS_SELECTED : 0u) | (Focused() ? ODS_FOCUS : 0u) | (Enabled() ? 0u : ODS_DISABLED);
  item.hwndItem = WindowHost();
  item.hDC = Canvas();
  item.rcItem = ClientRect();
  // The draw-item record carries the button's canvas as its device context, and ClientRect as the
  // item's area.
  Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
}

void TButton::Paint() {
  if (OwnerDrawn()) return PaintOwnerDrawn();
  const bool themed = ThemeServices()->ThemesEnabled();
  if (themed) PaintThemed();
  else PaintClassic();
  if (!Focused()) return;
  // Inside the themed face, or inside the default frame and the classic edge.
  TRect focus = ClientRect();
  // The focus rectangle sits 3 pixels inside a themed button and 4 inside a classic one, clear of
  // the default frame and the edge.
  InflateRect(focus, themed ? -3 : -4, themed ? -3 : -4);
  Canvas()->Brush()->SetStyle(bsSolid);
  Canvas()->DrawFocusRect(focus);
}

// The rounded corners show the parent's colour.
void TButton::PaintThemed() {
  TCanvas* canvas = Canvas();
  const TRect r = ClientRect();
  canvas->Brush()->SetColor(Parent() ? Parent()->Color() : Color());
  canvas->FillRect(r);
  int state = ThemeState(PBS_NORMAL);
  // The defaulted look replaces only the plain normal state; hot, pressed and disabled take
  // precedence over it.
  if (state == PBS_NORMAL && FActive) state = PBS_DEFAULTED;
  const TThemedElementDetails details{"BUTTON", BP_PUSHBUTTON, state};
  ThemeServices()->DrawElement(canvas, details, r);
  canvas->Font()->Assign(Font());
  ThemeServices()->DrawText(canvas, details, Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TButton::PaintClassic() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  // An active classic button gets a one-pixel window-frame border, and its face shrinks by one
  // pixel to fit inside.
  if (FActive) {
    canvas->Brush()->SetColor(clWindowFrame);
    canvas->FrameRect(r);
    InflateRect(r, -1, -1);
  }
  unsigned state = DFCS_BUTTONPUSH | (Pressed() ? DFCS_PUSHED : 0u) | (Enabled() ? 0u : DFCS_INACTIVE);
  TRect face = r;
  DrawFrameControl(canvas, face, DFC_BUTTON, state);
  TRect text = r;
  // The caption of a pressed button moves one pixel down and to the right, following its sunken
  // face.
  if (Pressed()) OffsetRect(text, 1, 1);
  DrawCaption(text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// ---------------------------------------------------------------------------
// Check boxes and radio buttons

namespace {

// The mark is a square of kMarkSize pixels, with kMarkSpacing pixels between it and the caption.
constexpr int kMarkSize = 13;
constexpr int kMarkSpacing = 4;

// The mark as a theme part (ThemeState, its state) or, with themes off, a
// frame control (Mark: DFCS_BUTTONCHECK or DFCS_BUTTONRADIO with its state).
struct TMarkLook {
  unsigned Mark;
  int ThemePart;
  int ThemeState;
};

// Draws the mark at the caption's side and the caption beside it.
void PaintMarkAndCaption(TButtonControl& Control, TCanvas* Canvas, const TMarkLook& Look, TLeftRight Alignment,
                         const std::function<void(TRect, unsigned)>& DrawCaption) {
  const TRect client = Control.ClientRect();
  // A control whose colour is clNone and that does not take its parent's colour paints no
  // background.
  if (Control.ParentColor() || Control.Color() != clNone) {
    Canvas->Brush()->SetColor(Control.Color());
    Canvas->FillRect(client);
  }
  // The mark is centred vertically. For a control 17 pixels high and a mark 13 pixels high, the
  // mark's top is (17-13)/2 = 2.
  const int top = (client.Height() - kMarkSize) / 2;
  // Right-justified alignment means the caption is on the right, so the mark goes on the left.
  const bool markLeft = Alignment == TAlignment::taRightJustify;
  TRect mark = markLeft ? Bounds(0, top, kMarkSize, kMarkSize) : Bounds(client.Right - kMarkSize, top, kMarkSize, kMarkSize);
  if (ThemeServices()->ThemesEnabled())
    ThemeServices()->DrawElement(Canvas, {"BUTTON", Look.ThemePart, Look.ThemeState}, mark);
  else
    DrawFrameControl(Canvas, mark, DFC_BUTTON, Look.Mark | (Control.Enabled() ? 0u : DFCS_INACTIVE));
  TRect text = client;
  if (markLeft) text.Left = kMarkSize + kMarkSpacing;
  else text.Right = client.Right - kMarkSize - kMarkSpacing;
  DrawCaption(text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (!Control.Focused() || Control.Caption().empty()) return;
  TRect focus = text;
  DrawText(Canvas, Control.Caption(), -1, focus, DT_CALCRECT | DT_SINGLELINE);
  // The focus rectangle covers only the measured caption, centred vertically and grown by one
  // pixel at each side and two pixels in height.
  focus.Top = (client.Height() - focus.Height()) / 2 - 1;
  focus.Bottom = focus.Top + focus.Height() + 2;
  InflateRect(focus, 1, 0);
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->DrawFocusRect(focus);
}

}  // namespace

TCheckBox::TCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 97, 17);
  // A check box starts unchecked with tab stop on. It takes its parent's colour, so by default its
  // background matches whatever it sits on.
  SetParentColor(true);
}

void TCheckBox::SetState(TCheckBoxState Value) {
  if (Value == FState) return;
  FState = Value;
  // Click runs whenever the state really changes, whether the user or the program changed it.
  // SetCheckedQuietly stops this through Click's flag.
  Invalidate();
  Click();
}

void TCheckBox::SetAlignment(TLeftRight Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

void TCheckBox::Press() {
  // Each press moves to the next state: unchecked to checked, checked to grayed or (without
  // AllowGrayed) to unchecked, and grayed back to unchecked.
  switch (FState) {
    case TCheckBoxState::cbUnchecked: SetState(TCheckBoxState::cbChecked); break;
    case TCheckBoxState::cbChecked:
      SetState(FAllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbUnchecked);
      break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbUnchecked); break;
  }
}

void TCheckBox::Paint() {
  unsigned mark = DFCS_BUTTONCHECK;
  if (FState == TCheckBoxState::cbChecked) mark |= DFCS_CHECKED;
  // The grayed state is drawn as a checked three-state mark.
  if (FState == TCheckBoxState::cbGrayed) mark |= DFCS_BUTTON3STATE | DFCS_CHECKED;
  if (Pressed()) mark |= DFCS_PUSHED;
  // The table is indexed by the state's value, in the order unchecked, checked, grayed. ThemeState
  // then adds the offset for hot, pressed or disabled.
  static constexpr int kThemeStates[] = {CBS_UNCHECKEDNORMAL, CBS_CHECKEDNORMAL, CBS_MIXEDNORMAL};
  const TMarkLook look{mark, BP_CHECKBOX, ThemeState(kThemeStates[static_cast<int>(FState)])};
  PaintMarkAndCaption(*this, Canvas(), look, FAlignment, [this](TRect r, unsigned f) { DrawCaption(r, f); });
}

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 113, 17);
  SetParentColor(true);
  // A radio button is a tab stop only while it is checked; SetChecked keeps that true.
  SetTabStop(false);
}

// Tab reaches a group at its checked button; the arrows move within it.
void TRadioButton::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  // Only the checked button of a group is a tab stop, so Tab reaches the group at that button.
  SetTabStop(Value);
  Invalidate();
  if (!Value) return;
  // Only siblings under the same parent are unchecked. Their SetChecked(false) stops before Click,
  // so only the button being checked fires Click.
  if (TWinControl* parent = Parent())
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i)); sibling && sibling != this)
        sibling->SetChecked(false);
  Click();
}

void TRadioButton::SetAlignment(TLeftRight Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

void TRadioButton::DoEnter() {
  // An arrow key held down while this button gains focus means the user moved within the group, so
  // entering checks the button. Focus from Tab or the mouse does not.
  const bool byArrow = GetKeyState(VK_UP) < 0 || GetKeyState(VK_DOWN) < 0 || GetKeyState(VK_LEFT) < 0 ||
                       GetKeyState(VK_RIGHT) < 0;
  const TLiveGuard alive(this);
  if (byArrow) SetChecked(true);
  if (alive) TButtonControl::DoEnter();
}

void TRadioButton::Paint() {
  const unsigned mark = DFCS_BUTTONRADIO | (FChecked ? DFCS_CHECKED : 0u) | (Pressed() ? DFCS_PUSHED : 0u);
  const TMarkLook look{mark, BP_RADIOBUTTON, ThemeState(FChecked ? RBS_CHECKEDNORMAL : RBS_UNCHECKEDNORMAL)};
  PaintMarkAndCaption(*this, Canvas(), look, FAlignment, [this](TRect r, unsigned f) { DrawCaption(r, f); });
}

// ---------------------------------------------------------------------------
// TCustomGroupBox

namespace {

// The themed caption's blue.
TColor GroupCaptionColour() {
  COLORREF colour = 0;
  HTHEME theme = OpenThemeData(nullptr, "BUTTON");
  // Falls back to clBtnText when the theme gives no text colour for the group box.
  const bool found = GetThemeColor(theme, BP_GROUPBOX, GBS_NORMAL, TMT_TEXTCOLOR, colour);
  CloseThemeData(theme);
  return found ? static_cast<TColor>(colour) : clBtnText;
}

}  // namespace

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  // The group box accepts child controls, so it can hold controls at design time.
  SetControlStyle(ControlStyle() + TControlStyle{TControlStyleFlag::csAcceptsControls});
  SetBounds(0, 0, 185, 105);
}

void TCustomGroupBox::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  // The children start below a line of caption text, and one pixel inside each remaining edge.
  Rect.Top += Canvas()->TextHeight("0");
  InflateRect(Rect, -1, -1);
}

void TCustomGroupBox::Paint() {
  TCanvas* canvas = Canvas();
  const TRect client = ClientRect();
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(client);
  const int textHeight = canvas->TextHeight("0");
  TRect frame = client;
  // The frame's top edge sits at half the text height, so its line runs through the middle of the
  // caption.
  frame.Top = textHeight / 2;
  const bool themed = ThemeServices()->ThemesEnabled();
  if (themed) ThemeServices()->DrawElement(canvas, {"BUTTON", BP_GROUPBOX, Enabled() ? GBS_NORMAL : GBS_DISABLED}, frame);
  else DrawEdge(canvas, frame, EDGE_ETCHED, BF_RECT);
  if (Caption().empty()) return;
  TRect text = Rect(0, 0, 0, textHeight);
  DrawText(canvas, Caption(), -1, text, DT_SINGLELINE | DT_CALCRECT);
  // The caption sits 8 pixels in from the left. The rectangle is widened by 2 pixels and filled
  // with the background to blank the frame line behind the text, and the text then starts one
  // pixel in.
  OffsetRect(text, 8, 0);
  text.Right += 2;
  canvas->FillRect(text);
  text.Left += 1;
  canvas->Brush()->SetStyle(bsClear);
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  else if (themed) canvas->Font()->SetColor(GroupCaptionColour());
  DrawText(canvas, Caption(), -1, text, DT_SINGLELINE | DT_LEFT);
}

void TCustomGroupBox::CMDialogChar(TMessage& Message) {
  // The accelerator moves the focus to the first child control that can take it, not to the group
  // box itself.
  if (IsAccel(Message.WParam, Caption()) && CanFocus()) {
    SelectFirst();
    Message.Result = 1;
    return;
  }
  TCustomControl::CMDialogChar(Message);
}

void TCustomGroupBox::CMTextChanged(TMessage& Message) {
  Invalidate();
  TCustomControl::CMTextChanged(Message);
}

// The new font goes round the children first, whose window procedures may
// free this control or any holder.
void TCustomGroupBox::CMFontChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::CMFontChanged(Message);
  if (alive) Realign();
}

// ---------------------------------------------------------------------------
// TScrollBar

class TScrollBarHost : public TQtHost<QScrollBar> {
public:
  TScrollBarHost(TScrollBar* AControl, Qt::Orientation Orientation, QWidget* Parent)
      : TQtHost<QScrollBar>(AControl, Orientation, Parent) {
    // Each slider action and each release of the slider is turned into a scroll code for the
    // control.
    QObject::connect(this, &QAbstractSlider::actionTriggered, [this](int Action) { ActionTriggered(Action); });
    QObject::connect(this, &QAbstractSlider::sliderReleased, [this] { Scrolled(TScrollCode::scPosition); });
  }

private:
  void ActionTriggered(int Action) {
    switch (Action) {
      case SliderSingleStepAdd: return Scrolled(TScrollCode::scLineDown);
      case SliderSingleStepSub: return Scrolled(TScrollCode::scLineUp);
      case SliderPageStepAdd: return Scrolled(TScrollCode::scPageDown);
      case SliderPageStepSub: return Scrolled(TScrollCode::scPageUp);
      case SliderToMinimum: return Scrolled(TScrollCode::scTop);
      case SliderToMaximum: return Scrolled(TScrollCode::scBottom);
      // Dragging the slider gives scTrack while it moves, and the release afterwards gives
      // scPosition. Actions with no matching code are ignored.
      case SliderMove: return Scrolled(TScrollCode::scTrack);
      default: return;
    }
  }
  // The control, as long as it is there (its handlers may free it).
  void Scrolled(TScrollCode Code) {
    // The position is read before notifying, since the handler may free the control and its host.
    const int position = sliderPosition();
    Notify(dynamic_cast<TScrollBar*>(Control()), [&](TScrollBar* Bar) { Bar->UserScrolled(Code, position); });
  }
};

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 121, 17);
}

QScrollBar* TScrollBar::Native() const {
  // Answers null until the window host exists, so setters made before then only store their
  // values.
  return WindowHost() ? static_cast<QScrollBar*>(WindowHost()->Widget()) : nullptr;
}

HWND TScrollBar::CreateWindowHost() {
  const Qt::Orientation orientation = FKind == TScrollBarKind::sbHorizontal ? Qt::Horizontal : Qt::Vertical;
  // The parent must already have a window host, whose widget becomes the Qt parent.
  return new TScrollBarHost(this, orientation, Parent()->WindowHost()->Widget());
}

// The window placed reaches window procedures put in front of ours, which
// may free this control or any holder.
void TScrollBar::ConfigureWindowHost() {
  const TLiveGuard alive(this);
  TWinControl::ConfigureWindowHost();
  if (!alive) return;
  SetNativeOrientation(Native());
  // Pushes the values stored before the window existed out to Qt.
  UpdateNative();
}

void TScrollBar::SetKind(TScrollBarKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  // A form's values already give the bar its size for the kind it has.
  if (!IsLoading()) SetBounds(Left(), Top(), Height(), Width());
  if (QScrollBar* native = Native()) SetNativeOrientation(native);
}

// Qt's scroll bar inverts its keys for the vertical bar's sake, which turns
// Left and Right around on a horizontal one: Right moves towards Max.
void TScrollBar::SetNativeOrientation(QScrollBar* Native) const {
  const bool horizontal = FKind == TScrollBarKind::sbHorizontal;
  Native->setOrientation(horizontal ? Qt::Horizontal : Qt::Vertical);
  Native->setInvertedControls(!horizontal);
}

// With a page size, the last position leaves one page visible. For example, Min 0, Max 99 and
// PageSize 10 give 90. The answer never falls below Min, and without a page size it is Max.
int TScrollBar::LastPosition() const { return FPageSize > 0 ? std::max(FMin, FMax - FPageSize + 1) : FMax; }

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  // An empty range throws before any field changes.
  if (AMax < AMin) throw EInvalidOperation("Scroll bar property out of range");
  FMin = AMin;
  FMax = AMax;
  // Clamps the position into range. Position 95 with the range above becomes 90. UpdateNative
  // always runs, but Change fires only when the position moved.
  const int position = std::clamp(APosition, FMin, LastPosition());
  const bool changed = position != FPosition;
  FPosition = position;
  UpdateNative();
  if (changed) Change();
}

void TScrollBar::SetPageSize(int Value) {
  if (Value == FPageSize) return;
  // The page may be anywhere from 0 to the whole range: for Min 0 and Max 99, up to 100.
  if (Value < 0 || Value > FMax - FMin + 1) throw EInvalidOperation("Scroll bar property out of range");
  FPageSize = Value;
  // Sets the same range again, so the current position is clamped to the new last position.
  SetParams(FPosition, FMin, FMax);
}

void TScrollBar::SetSmallChange(int Value) {
  if (Value == FSmallChange) return;
  FSmallChange = Value;
  UpdateNative();
}

void TScrollBar::SetLargeChange(int Value) {
  if (Value == FLargeChange) return;
  FLargeChange = Value;
  UpdateNative();
}

void TScrollBar::UpdateNative() {
  QScrollBar* native = Native();
  if (!native) return;
  // The flag lets UserScrolled ignore any slider signals these setters raise, so pushing values
  // out is not taken for the user scrolling.
  FUpdatingNative = true;
  native->setRange(FMin, LastPosition());
  // Qt's page step is the page size when there is one, and LargeChange otherwise.
  native->setPageStep(FPageSize > 0 ? FPageSize : FLargeChange);
  native->setSingleStep(FSmallChange);
  native->setSliderPosition(FPosition);
  native->setValue(FPosition);
  FUpdatingNative = false;
}

void TScrollBar::UserScrolled(TScrollCode Code, int Value) {
  if (FUpdatingNative) return;
  int position = Value;
  const TLiveGuard alive(this);
  Scroll(Code, position);
  // OnScroll may change the position, so the result is stored and then pushed back to Qt, making
  // the slider show what the handler chose.
  if (alive) SetPosition(position);
  if (alive) UpdateNative();
}

void TScrollBar::Change() {
  Fire(OnChange, this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
  Fire(OnScroll, this, ScrollCode, ScrollPos);
}

// ---------------------------------------------------------------------------
// Published properties

const TMetaClass* TButton::StaticClass() {
  using C = TButton;
  // The table is built once, on the first call, and lists the published properties in the order
  // they are given here.
  static const TMetaClass Class = DeclareClass<C, TButtonControl>(JoinPublishedProperties({
      PublishedControlBase(),
      PublishedControlProperties({"Action", "Align", "Anchors", "BiDiMode"}),
      {Published("Cancel", &C::Cancel, &C::SetCancel).Default(false)},
      PublishedControlProperties({"Caption"}),
      {PublishedControlProperty("Color").Default(clBtnFace)},
      PublishedControlProperties({"Constraints"}),
      {Published("Default", &C::Default, &C::SetDefault).Default(false)},
      PublishedControlProperties({"DragCursor", "DragKind", "DragMode", "Enabled", "Font"}),
      {Published("ModalResult", &C::ModalResult, &C::SetModalResult).Default(mrNone)},
      PublishedControlProperties({"ParentBiDiMode"}),
      {PublishedControlProperty("ParentColor").Default(false)},
      PublishedControlProperties({"ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder"}),
      {PublishedControlProperty("TabStop").Default(true)},
      PublishedControlProperties({"Visible"}),
  }));
  return &Class;
}

// Checked is the State's other face: only State is stored.
const TMetaClass* TCheckBox::StaticClass() {
  using C = TCheckBox;
  static const TMetaClass Class = DeclareClass<C, TButtonControl>(JoinPublishedProperties({
      PublishedControlBase(),
      PublishedControlProperties({"Action"}),
      {
          Published("Alignment", &C::Alignment, &C::SetAlignment)
              .Names({"taLeftJustify", "taRightJustify", "taCenter"})
              .Default(TAlignment::taRightJustify),
          Published("AllowGrayed", &C::AllowGrayed, &C::SetAllowGrayed).Default(false),
      },
      PublishedControlProperties({"Anchors", "BiDiMode", "Caption"}),
      {Published("Checked", &C::Checked, &C::SetChecked).Stored(false)},
      PublishedControlProperties({"Color", "Constraints", "Ctl3D", "DragCursor", "DragKind", "DragMode", "Enabled",
                                  "Font", "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont",
                                  "ParentShowHint", "PopupMenu", "ShowHint"}),
      {
          Published("State", &C::State, &C::SetState)
              .Names({"cbUnchecked", "cbChecked", "cbGrayed"})
              .Default(TCheckBoxState::cbUnchecked),
      },
      PublishedControlProperties({"TabOrder"}),
      {PublishedControlProperty("TabStop").Default(true)},
      PublishedControlProperties({"Visible"}),
  }));
  return &Class;
}

const TMetaClass* TGroupBox::StaticClass() {
  // The group box adds no properties of its own; it publishes only inherited control properties.
  static const TMetaClass Class = DeclareClass<TGroupBox, TCustomGroupBox>(JoinPublishedProperties({
      PublishedControlBase(),
      PublishedControlProperties({"Align", "Anchors", "BiDiMode", "Caption", "Color", "Constraints", "Ctl3D",
                                  "DockSite", "DragCursor", "DragKind", "DragMode", "Enabled", "Font", "Padding",
                                  "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint",
                                  "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Visible"}),
  }));
  return &Class;
}
