#include "components/controls/EcEdit.h"

#include <cstdlib>

#include "framework/controls/Clipbrd.h"
#include "framework/controls/Dialogs.h"

// ---------------------------------------------------------------------------
// The edit

TEcCustomEdit::TEcCustomEdit(TComponent* AOwner) : TEcFramed<TCustomMaskEdit>(AOwner) {
  TControlStyle style = ControlStyle();
  style.Exclude(TControlStyleFlag::csSetCaption);
  style.Include(TControlStyleFlag::csCaptureMouse);
  SetControlStyle(style);
}

void TEcCustomEdit::SetReadOnly(bool Value) {
  if (Value == ReadOnly()) return;
  TCustomMaskEdit::SetReadOnly(Value);
  ReadOnlyChanged();
}

void TEcCustomEdit::ReadOnlyChanged() {
  if (ReadOnly()) ReadOnlyOn();
  else ReadOnlyOff();
  UpdateColors();
}

void TEcCustomEdit::CreateParams(TCreateParams& Params) {
  TCustomMaskEdit::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN;
  Params.Style &= ~ES_MULTILINE;
}

void TEcCustomEdit::KeyPress(char32_t& Key) {
  if (!TabOnEnterKey(Key)) TCustomMaskEdit::KeyPress(Key);
}

void TEcCustomEdit::ValidateError() {
  if (!OnValidateError) return TCustomMaskEdit::ValidateError();
  String message;
  OnValidateError(this, message);
  if (message.empty()) return;
  MessageBeep(0);
  throw EDBEditError(message);
}

// ---------------------------------------------------------------------------
// The memo

TEcMemo::TEcMemo(TComponent* AOwner) : TEcFramed<TMemo>(AOwner) {}

void TEcMemo::SetReadOnly(bool Value) {
  if (Value == ReadOnly()) return;
  TMemo::SetReadOnly(Value);
  UpdateColors();
}

int TEcMemo::Line() const { return CaretPos().Y + 1; }

int TEcMemo::Column() const { return CaretPos().X + 1; }

void TEcMemo::SetColumn(int Value) {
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

void TEcMemo::DoLineColChange() {
  if (OnLineColChange) OnLineColChange(this, Line(), Column());
  DoClipboardChange();
}

void TEcMemo::DoClipboardChange() {
  if (OnClipboardChange) OnClipboardChange(this, SelLength() != 0, Clipboard()->HasFormat(CF_TEXT));
}

void TEcMemo::CreateWnd() {
  TEcFramed<TMemo>::CreateWnd();
  DoLineColChange();
  DoClipboardChange();
}

void TEcMemo::Change() {
  TEcFramed<TMemo>::Change();
  DoLineColChange();
}

void TEcMemo::Click() {
  TEcFramed<TMemo>::Click();
  DoLineColChange();
}

void TEcMemo::KeyDown(int& Key, TShiftState Shift) {
  TEcFramed<TMemo>::KeyDown(Key, Shift);
  DoLineColChange();
}

void TEcMemo::KeyUp(int& Key, TShiftState Shift) {
  TEcFramed<TMemo>::KeyUp(Key, Shift);
  DoLineColChange();
}

void TEcMemo::KeyPress(char32_t& Key) {
  if (!TabOnEnterKey(Key)) TEcFramed<TMemo>::KeyPress(Key);
}

void TEcMemo::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TEcFramed<TMemo>::MouseUp(Button, Shift, X, Y);
  DoClipboardChange();
}

bool TEcMemo::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (OnMouseWheel) return TEcFramed<TMemo>::DoMouseWheel(Shift, WheelDelta, MousePos);
  constexpr int kPageScrolling = 65535;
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
  return true;
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TEcCustomEdit::StaticClass() {
  using C = TEcCustomEdit;
  static const TMetaClass Class = DeclareClass<C, TWinControl>(JoinProperties({
      ControlPlacementProperties(),
      FramedColorProperties<C>(),
      {
          Published("MaxLength", &C::MaxLength, &C::SetMaxLength).Default(0),
          Published("Text", &C::Text, &C::SetText),
      },
      ReadOnlyProperties<C>(),
      FramedControlProperties<C>(),
      ControlStateAndHintProperties(),
  }));
  return &Class;
}

const TMetaClass* TEcEdit::StaticClass() {
  static const TMetaClass Class = DeclareClass<TEcEdit, TEcCustomEdit>();
  return &Class;
}

const TMetaClass* TEcMemo::StaticClass() {
  using C = TEcMemo;
  static const TMetaClass Class = DeclareClass<C, TWinControl>(JoinProperties({
      ControlPlacementProperties(),
      FramedColorProperties<C>(),
      {
          Published("WordWrap", &C::WordWrap, &C::SetWordWrap).Default(true),
          Published("WantTabs", &C::WantTabs, &C::SetWantTabs).Default(false),
          Published("WantReturns", &C::WantReturns, &C::SetWantReturns).Default(true),
          Published("MaxLength", &C::MaxLength, &C::SetMaxLength).Default(0),
      },
      ReadOnlyProperties<C>(),
      FramedControlProperties<C>(),
      ControlStateAndHintProperties(),
  }));
  return &Class;
}
