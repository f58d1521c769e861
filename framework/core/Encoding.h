#pragma once
// rFactor's files are Windows-1252 bytes; text in memory is UTF-8. The
// conversion keeps every byte: the five bytes Windows-1252 leaves undefined
// map to the C1 control characters of the same value and back.

#include <cstdint>
#include <string>

#include "framework/core/CoreLayer.h"
#include "framework/core/SysUtils.h"

String Win1252ToUtf8(const String& bytes);
// Characters Windows-1252 cannot hold become "?".
String Utf8ToWin1252(const String& text);
bool IsValidUtf8(const String& bytes);
// A value from an rFactor file shown or used as a name: kept when it is
// already valid UTF-8, else read as Windows-1252.
String FileTextToUtf8(const String& bytes);

// The character classes of a Windows-1252 byte, as the system's character
// type query (CT_CTYPE1) answers them, from the Unicode properties of the
// character it stands for.
inline constexpr std::uint16_t C1_UPPER = 0x001, C1_LOWER = 0x002, C1_DIGIT = 0x004, C1_SPACE = 0x008,
                               C1_PUNCT = 0x010, C1_CNTRL = 0x020, C1_BLANK = 0x040, C1_XDIGIT = 0x080,
                               C1_ALPHA = 0x100;
std::uint16_t Win1252CharType(unsigned char Byte);
// The byte of the character's upper- or lower-case form; the byte itself
// when that form has none in Windows-1252 (or the character has no case).
unsigned char Win1252UpperCase(unsigned char Byte);
unsigned char Win1252LowerCase(unsigned char Byte);

// The UTF-16 units of UTF-8 text and back. A malformed byte or an unpaired
// surrogate becomes U+FFFD.
std::u16string Utf8ToUtf16(const String& text);
String Utf16ToUtf8(const std::u16string& units);
// One character as UTF-8; a value that is no Unicode scalar becomes U+FFFD.
String CharToUtf8(char32_t Character);
// The longest start of the text that has at most MaxBytes bytes and ends
// at a character boundary.
String Utf8Prefix(const String& Text, std::size_t MaxBytes);
