// Short cuts and their texts.

#include "framework/controls/ShortCuts.h"

#include <array>
#include <utility>

namespace {

struct TNamedKey {
  int Key;
  const char* Name;
};

// Names of the keys that are not letters, digits, F keys or keypad digits. KeyName looks here only
// after those ranges, and KeyOfName reverses it by scanning codes.
constexpr std::array<TNamedKey, 21> NamedKeys{{
    {VK_BACK, "BkSp"},   {VK_TAB, "Tab"},     {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},  {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"},  {VK_NEXT, "PgDn"},   {VK_END, "End"},      {VK_HOME, "Home"},   {VK_LEFT, "Left"},
    {VK_UP, "Up"},       {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},    {VK_INSERT, "Ins"},  {VK_DELETE, "Del"},
    {VK_MULTIPLY, "*"},  {VK_ADD, "+"},       {VK_SUBTRACT, "-"},   {VK_DECIMAL, "."},   {VK_DIVIDE, "/"},
    {VK_PAUSE, "Pause"},
}};

// The order here sets the order in which the text shows modifiers, e.g. "Shift+Ctrl+S".
// TextToShortCut accepts them in any order.
constexpr std::array<std::pair<TShortCut, const char*>, 3> Modifiers{{
    {scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}}};

// KeyName relies on the F keys having consecutive codes from VK_F1.
constexpr int VK_F24 = VK_F1 + 23;

// Builds the name from the code's range; for example, VK_F1 + 4 gives "F5" and VK_NUMPAD0 + 3
// gives "Num 3". An unknown code gives an empty name.
String KeyName(int Key) {
  if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return String(1, static_cast<char>(Key));
  if (Key >= VK_F1 && Key <= VK_F24) return "F" + IntToStr(Key - VK_F1 + 1);
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9) return "Num " + IntToStr(Key - VK_NUMPAD0);
  for (const TNamedKey& named : NamedKeys)
    if (named.Key == Key) return named.Name;
  return {};
}

// The key of a name, 0 when no key has it.
int KeyOfName(const String& Name) {
  if (Name.empty()) return 0;
  // Compares without case against the name of every code from 1 to 255. The lowest code with that
  // name wins.
  for (int key = 1; key < 256; ++key)
    if (SameText(KeyName(key), Name)) return key;
  return 0;
}

bool StartsWithText(const String& Text, std::size_t At, const String& Prefix) {
  // At must not exceed Text.size(), since the subtraction is unsigned.
  return Text.size() - At >= Prefix.size() && SameText(Text.substr(At, Prefix.size()), Prefix);
}

}  // namespace

TShortCut ShortCut(int Key, TShiftState Shift) {
  // A code with bits above the low byte could clash with the modifier bits, so it yields scNone.
  if ((Key & 0xFF00) != 0) return scNone;
  TShortCut result = static_cast<TShortCut>(Key);
  if (Shift.Contains(TShiftStateFlag::ssShift)) result |= scShift;
  if (Shift.Contains(TShiftStateFlag::ssCtrl)) result |= scCtrl;
  if (Shift.Contains(TShiftStateFlag::ssAlt)) result |= scAlt;
  return result;
}

void ShortCutToKey(TShortCut ShortCut, int& Key, TShiftState& Shift) {
  Key = ShortCut & ~(scShift | scCtrl | scAlt);
  Shift = {};
  if (ShortCut & scShift) Shift.Include(TShiftStateFlag::ssShift);
  if (ShortCut & scCtrl) Shift.Include(TShiftStateFlag::ssCtrl);
  if (ShortCut & scAlt) Shift.Include(TShiftStateFlag::ssAlt);
}

String ShortCutToText(TShortCut ShortCut) {
  const String name = KeyName(ShortCut & 0xFF);
  if (name.empty()) return {};
  String text;
  for (const auto& [flag, prefix] : Modifiers)
    if (ShortCut & flag) text += prefix;
  return text + name;
}

TShortCut TextToShortCut(const String& Text) {
  TShortCut modifiers = 0;
  std::size_t at = 0;
  // Passes repeat until none strips a prefix, so "alt+ctrl+s" gives scAlt | scCtrl | 'S'.
  for (bool found = true; found;) {
    found = false;
    for (const auto& [flag, prefix] : Modifiers)
      if (StartsWithText(Text, at, prefix)) {
        modifiers |= flag;
        at += String(prefix).size();
        found = true;
      }
  }
  const int key = KeyOfName(Text.substr(at));
  // A rest that names no key, including an empty rest, gives scNone.
  return key == 0 ? scNone : static_cast<TShortCut>(key | modifiers);
}

TShortCut ShortCutFromMessage(const TMessage& Message) {
  return ShortCut(static_cast<int>(Message.WParam), KeyDataToShiftState(static_cast<int>(Message.LParam)));
}
