/*
 * Key filtering, reading the number back from the text, formatting and the range check on leaving
 * for the numeric edit. TextToValue reads a number out of any text, GetValue adds the empty and
 * blank cases, and SetValue writes the number back through FormatValue and the display format.
 * CMEnter records the value as the focus arrives; CMExit runs CheckValue, which fires OnRangeError
 * and updates FStoredValue and FValueChanged. Change and range-error handlers may free the edit,
 * so steps after such calls check a TLiveGuard before touching it.
 */
#include "components/controls/EcNumEdit.h"

#include "framework/controls/Dialogs.h"
#include "framework/core/SysUtils.h"

namespace {

// TextToValue and IsValidChar take only this character as the decimal point.
constexpr char kDecimalSeparator = '.';

// True when a plus or minus is anywhere in the text, not only at its start.
bool HasSign(const String& Text) { return Text.find_first_of("+-") != String::npos; }

}  // namespace

TEcNumericEdit::TEcNumericEdit(TComponent* AOwner) : TEcEdit(AOwner) {
  TControlStyle style = ControlStyle();
  style.Exclude(TControlStyleFlag::csSetCaption);
  SetControlStyle(style);
  // These sizes match the streamed defaults of Width and Height.
  SetBounds(Left(), Top(), 65, 21);
  SetAlignment(TAlignment::taRightJustify);
  // Starts out showing zero in the default format ",0;(,0)".
  SetText(FormatValue(0));
}

// Each new text fires the change handler, which may free the edit; so does
// asking an empty edit its value, which shows its lowest one.
void TEcNumericEdit::SetDisplayFormat(const String& Value) {
  if (!ChangeValue(FDisplayFormat, Value)) return;
  const TLiveGuard alive(this);
  const double shown = GetValue();
  if (!alive) return;
  SetValue(shown);
  // Skipped while loading: Loaded formats the text itself once all properties are read.
  if (!alive || IsLoading()) return;
  const double value = GetValue();
  if (alive) SetText(FormatValue(value));
}

void TEcNumericEdit::SetIntegersOnly(bool Value) {
  // Only switching it on rounds the current value; switching it off leaves the text alone.
  if (!ChangeValue(FIntegersOnly, Value) || !Value) return;
  const TLiveGuard alive(this);
  const double value = GetValue();
  if (alive) SetValue(static_cast<double>(Round(value)));
}

void TEcNumericEdit::SetMin(double Value) {
  if (!ChangeValue(FMin, Value)) return;
  // Raising Min past Max drags Max up with it, and SetMax does the reverse, so Min stays no
  // greater than Max.
  if (FMin > FMax) FMax = FMin;
  Invalidate();
}

void TEcNumericEdit::SetMax(double Value) {
  if (!ChangeValue(FMax, Value)) return;
  if (FMax < FMin) FMin = FMax;
  Invalidate();
}

String TEcNumericEdit::FormatValue(double Value) const { return FormatFloat(FDisplayFormat, Value); }

// Whatever the text holds: its digits and decimal point in order, negative
// when a minus sign or an opening parenthesis is anywhere in it.
double TEcNumericEdit::TextToValue() const {
  const String text = Text();
  if (text.empty()) return 0;
  // Example: "(1,234.5)" keeps the digits "1234.5", is negative and reads -1234.5; "12-3" reads
  // -123.
  const bool negative = text.find_first_of("-(") != String::npos;
  String digits;
  for (char c : text)
    if ((c >= '0' && c <= '9') || c == kDecimalSeparator) digits += c;
  if (digits.empty()) return 0;
  if (negative) digits.insert(digits.begin(), '-');
  double value = 0;
  // Digits that do not parse as a number read as 0.
  return TryStrToFloat(digits, value) ? value : 0;
}

double TEcNumericEdit::GetValue() {
  try {
    if (!Text().empty()) return TextToValue();
    // Blank text with AllowBlank reads as BlankValue, and the text stays empty.
    if (FAllowBlank) return FBlankValue;
    const double min = FMin;
    const TLiveGuard alive(this);
    // Otherwise the empty edit is filled with its minimum, which fires the change handler; if that
    // frees the edit, the minimum is returned unread.
    SetText(FormatValue(min));
    return alive ? TextToValue() : min;
  } catch (const Exception&) {
    // An exception from reading the text or from the change handling answers the minimum.
    return FMin;
  }
}

void TEcNumericEdit::SetValue(double Value) {
  // When the text already holds this number, it is not rewritten: its formatting stays and no
  // change fires.
  if (Value != TextToValue()) SetText(FormatValue(Value));
}

int TEcNumericEdit::GetIntValue() { return static_cast<int>(Round(GetValue())); }

void TEcNumericEdit::SetIntValueOf(int Value) { SetValue(Value); }

bool TEcNumericEdit::IsValidChar(char32_t Key) const {
  const bool digit = Key >= U'0' && Key <= U'9';
  const bool sign = Key == U'+' || Key == U'-';
  // The decimal point counts as a key only while IntegersOnly is off.
  const bool separator = Key == static_cast<char32_t>(kDecimalSeparator) && !FIntegersOnly;
  // Control keys pass, except Enter.
  const bool control = Key < 32 && Key != U'\r';
  if (!digit && !sign && !separator && !control) return false;
  const String text = Text();
  const int start = SelStart();
  const int length = SelLength();
  const String selected = SelText();
  // A second decimal point is refused unless the selection it replaces holds the existing one.
  if (separator && text.find(kDecimalSeparator) != String::npos &&
      selected.find(kDecimalSeparator) == String::npos)
    return false;
  // Example: with text "12" and the caret at 0, a sign goes in; with "-12", the caret at 0 and
  // nothing selected, it is refused.
  if (sign) {
    if (start == 0 && !HasSign(text)) return true;
    if (length == static_cast<int>(text.size())) return true;
    return start == 0 && length > 0 && HasSign(selected);
  }
  // Nothing goes in front of the sign.
  return !(start == 0 && length == 0 && !text.empty() && (text[0] == '+' || text[0] == '-'));
}

void TEcNumericEdit::KeyPress(char32_t& Key) {
  const TLiveGuard alive(this);
  TEcEdit::KeyPress(Key);
  // The inherited handler may free the edit or clear the key; only a key that is still set and
  // invalid is swallowed with a beep.
  if (!alive || Key == 0 || IsValidChar(Key)) return;
  Key = 0;
  MessageBeep(0);
}

// Paste and cut are not filtered; only a read-only edit refuses them.
void TEcNumericEdit::WndProc(TMessage& Message) {
  if ((Message.Msg == WM_PASTE || Message.Msg == WM_CUT) && ReadOnly()) return;
  TEcEdit::WndProc(Message);
}

void TEcNumericEdit::DoRangeError(double EnteredValue, double AdjustedValue, bool& AutoCorrect) {
  Fire(OnRangeError, this, EnteredValue, AdjustedValue, AutoCorrect);
}

double TEcNumericEdit::CheckValue(bool& KeepFocus, double Value) {
  double result = Value;
  // With Min and Max both 0 by default, nothing is checked. Example: Min 1, Max 10, entered 15:
  // the handler sees 15 and 10; left as it is, AutoCorrect gives 10, and cleared it keeps 15 and
  // sets KeepFocus.
  if (FMin != FMax || FCheckRange) {
    // The range error's handler may free the edit.
    const TLiveGuard alive(this);
    auto limit = [&](double Limit) {
      bool autoCorrect = true;
      DoRangeError(Value, Limit, autoCorrect);
      if (autoCorrect) result = Limit;
      else KeepFocus = true;
    };
    if (Value < FMin) limit(FMin);
    else if (Value > FMax) limit(FMax);
    // The fields of a freed edit are left alone; the result is still returned.
    if (!alive) return result;
  }
  // Records whether this check moved the value off the one stored at focus entry or at the last
  // check.
  FValueChanged = result != FStoredValue;
  FStoredValue = result;
  return result;
}

void TEcNumericEdit::CMEnter(TMessage& Message) {
  FValueChanged = false;
  FStoredValue = TextToValue();
  const TLiveGuard alive(this);
  // Reformats the text on entry unless blanks are allowed.
  if (!FAllowBlank) SetText(FormatValue(FStoredValue));
  if (alive) TEcEdit::CMEnter(Message);
}

// The range error's and the change's handlers may free the edit.
void TEcNumericEdit::CMExit(TMessage& Message) {
  // An allowed blank skips the range check and leaves the text empty.
  if (FAllowBlank && Text().empty()) return TEcEdit::CMExit(Message);
  const TLiveGuard alive(this);
  double value;
  try {
    bool keepFocus = false;
    value = CheckValue(keepFocus, TextToValue());
    if (!alive) return;
    // The handler kept the entered value: the focus goes back, and the inherited exit does not
    // run.
    if (keepFocus) {
      SetFocus();
      return;
    }
  } catch (const Exception&) {
    // Rethrown when the edit was freed; otherwise the value falls back to the minimum.
    if (!alive) throw;
    value = FMin;
    SetValue(FMin);
  }
  if (alive) SetText(FormatValue(value));
  if (alive) TEcEdit::CMExit(Message);
}

void TEcNumericEdit::Loaded() {
  TEcEdit::Loaded();
  // FLoading keeps Change silent while the loaded text is reformatted.
  FLoading = true;
  FStoredValue = TextToValue();
  SetText(FormatValue(FStoredValue));
  FLoading = false;
}

void TEcNumericEdit::Change() {
  if (IsLoading() || FLoading) return;
  TEcEdit::Change();
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TEcNumericEdit::StaticClass() {
  using C = TEcNumericEdit;
  // A number is stored unless it is 0.
  auto nonZero = [](double (C::*Get)() const) {
    return [Get](const TPersistent* Instance) { return (static_cast<const C*>(Instance)->*Get)() != 0; };
  };
  // Text is not streamed: Value carries the number, and Loaded shows it in the display format.
  static const TMetaClass Class = DeclareClass<C, TEcEdit>({
      ControlProperty("Width").Default(65),
      ControlProperty("Height").Default(21),
      AlignmentProperty<C>(TAlignment::taRightJustify),
      Published("Text", &C::Text, &C::SetText).Stored(false),
      Published("AllowBlank", &C::AllowBlank, &C::SetAllowBlank).Default(false),
      Published("BlankValue", &C::BlankValue, &C::SetBlankValue).Stored(nonZero(&C::BlankValue)),
      Published("CheckRange", &C::CheckRange, &C::SetCheckRange).Default(false),
      Published("DisplayFormat", &C::DisplayFormat, &C::SetDisplayFormat).Stored([](const TPersistent* Instance) {
        // Stored only when it differs from the default that FDisplayFormat starts with.
        return static_cast<const C*>(Instance)->DisplayFormat() != ",0;(,0)";
      }),
      Published("IntegersOnly", &C::IntegersOnly, &C::SetIntegersOnly).Default(true),
      Published("Max", &C::Max, &C::SetMax).Stored(nonZero(&C::Max)),
      Published("Min", &C::Min, &C::SetMin).Stored(nonZero(&C::Min)),
      Published("Value", &C::StreamedValue, &C::SetStreamedValue).Stored(nonZero(&C::StreamedValue)),
  });
  return &Class;
}
