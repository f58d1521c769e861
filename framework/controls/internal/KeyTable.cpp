/*
 * Translates between Qt's key codes and the framework's virtual-key codes: digits and capital
 * letters keep their codes, function keys map by their offset from F1, and every other key goes
 * through one table of pairs, searched forward in one direction and backward in the other. Keypad
 * keys are handled only toward Qt and come back as main-row keys.
 */
#include "framework/controls/internal/KeyTable.h"

#include <Qt>

#include <utility>

#include "framework/controls/Messages.h"

namespace {

// Both lookups take the first matching pair, so where two Qt keys share one code (Tab and Backtab,
// Return and Enter) the reverse lookup always gives the first: VK_TAB comes back as Qt::Key_Tab,
// never Qt::Key_Backtab.
constexpr std::pair<int, int> kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},   {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},      {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},      {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},      {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},      {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},          {Qt::Key_Home, VK_HOME},       {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},            {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Print, VK_SNAPSHOT},   {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},        {Qt::Key_Meta, VK_LWIN},       {Qt::Key_Menu, VK_APPS},
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_OEM_PLUS},  {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},  {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Semicolon, VK_OEM_1},  {Qt::Key_QuoteLeft, VK_OEM_3}, {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},  {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_NumLock, VK_NUMLOCK},  {Qt::Key_ScrollLock, VK_SCROLL},
};

}  // namespace

int VirtualKeyFromQtKey(int QtKey) {
  // Qt's codes for the digits and capital letters are their ASCII codes, as are these virtual
  // keys' codes, so they pass through unchanged.
  if ((QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9) || (QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z)) return QtKey;
  // The function keys run in the same order in both code sets: Qt::Key_F3 is two past Qt::Key_F1,
  // so it gives VK_F1 + 2.
  if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24) return VK_F1 + (QtKey - Qt::Key_F1);
  for (const auto& [qt, vk] : kKeys)
    if (qt == QtKey) return vk;
  return 0;
}

int QtKeyFromVirtualKey(int VirtualKey) {
  if ((VirtualKey >= '0' && VirtualKey <= '9') || (VirtualKey >= 'A' && VirtualKey <= 'Z')) return VirtualKey;
  if (VirtualKey >= VK_F1 && VirtualKey < VK_F1 + 24) return Qt::Key_F1 + (VirtualKey - VK_F1);
  // Keypad codes have no table entry and fold onto the main keys, so the round trip is not exact:
  // VK_NUMPAD7 gives Qt::Key_7, and Qt::Key_7 maps back to '7', not to VK_NUMPAD7.
  if (VirtualKey >= VK_NUMPAD0 && VirtualKey <= VK_NUMPAD9) return Qt::Key_0 + (VirtualKey - VK_NUMPAD0);
  if (VirtualKey == VK_ADD) return Qt::Key_Plus;
  if (VirtualKey == VK_SUBTRACT) return Qt::Key_Minus;
  if (VirtualKey == VK_DIVIDE) return Qt::Key_Slash;
  if (VirtualKey == VK_DECIMAL) return Qt::Key_Period;
  for (const auto& [qt, vk] : kKeys)
    if (vk == VirtualKey) return qt;
  return 0;
}
