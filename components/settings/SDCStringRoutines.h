#pragma once
// String routines of the settings components: blank tests, trailing
// separators, a keyed scramble of byte strings and a printable six-bit form.
// Strings are byte strings; lengths count bytes.

#include <cstdint>

#include "framework/core/SysUtils.h"

namespace SDCStringRoutines {

// True when the string is empty or holds only spaces (code 32); tabs and
// other white space count as text.
bool IsBlank(const String& S);

// "\" appended unless the string is non-blank and already ends in one.
String WithTrailingBackslash(const String& S);
// The last character dropped when the string is non-blank and ends in "\".
String WithoutTrailingBackslash(const String& S);
// The same rules with the native folder separator, for file-system folders
// (registry paths keep the backslash forms above).
String WithTrailingPathDelim(const String& S);
String WithoutTrailingPathDelim(const String& S);

// Keyed scramble: each byte is XORed with the running key's high byte, and
// the key advances with the scrambled byte. UnscrambleText undoes it with
// the same key. The result has the length of the input.
String ScrambleText(const String& S, std::uint16_t Key);
String UnscrambleText(const String& S, std::uint16_t Key);

// "<length>:" followed by four characters from "0" to "o" per three bytes
// (the input padded with spaces; an empty input encodes two spaces and a 0).
String ToSixBitText(const String& S);
// The bytes a six-bit text encodes. Raises EConvertError when the part
// before the first ":" is no valid length or asks for more bytes than the
// text holds.
String FromSixBitText(const String& T);

}  // namespace SDCStringRoutines
