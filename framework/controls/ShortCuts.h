#pragma once
// Short cuts: a key and its Shift, Ctrl and Alt state packed into one number
// (the virtual-key code in the low byte, 0x2000 Shift, 0x4000 Ctrl, 0x8000
// Alt), their texts as menus show them ("Ctrl+S", "Alt+F4") and the short
// cut of a key message.

#include <cstdint>

#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"

using TShortCut = std::uint16_t;

constexpr TShortCut scNone = 0;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

TShortCut ShortCut(int Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, int& Key, TShiftState& Shift);
// "Shift+", "Ctrl+" and "Alt+" before the key's name; empty for a key that
// has no name.
String ShortCutToText(TShortCut ShortCut);
// The reverse of ShortCutToText (modifier names compared without case);
// scNone for a text it does not know.
TShortCut TextToShortCut(const String& Text);
// The short cut of a key message (WM_KEYDOWN, CN_KEYDOWN ...: the key in
// WParam, Alt in the key data, Shift and Ctrl from the keyboard state).
TShortCut ShortCutFromMessage(const TMessage& Message);
