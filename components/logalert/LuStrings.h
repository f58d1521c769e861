#pragma once
// The string library unit's character tables, filled when the unit starts:
// the character classes of every byte of the system's code page
// (Windows-1252) and its lower-case, upper-case and swapped-case forms.

#include <array>
#include <cstdint>

#include "framework/core/CoreLayer.h"

struct TLuCharTables {
  std::array<std::uint16_t, 256> Types{};  // C1_UPPER, C1_LOWER, ... (Encoding.h)
  std::array<unsigned char, 256> Lower{};
  std::array<unsigned char, 256> Upper{};
  // An upper-case character's lower form, a lower-case one's upper form,
  // any other character itself.
  std::array<unsigned char, 256> Swapped{};
};

void StartLuStrings();
const TLuCharTables& LuCharTables();
