#pragma once
// rFactor's files are Windows-1252 bytes; text in memory is UTF-8. The
// conversion keeps every byte: the five bytes Windows-1252 leaves undefined
// map to the C1 control characters of the same value and back.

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

// The UTF-16 units of UTF-8 text and back. A malformed byte or an unpaired
// surrogate becomes U+FFFD.
std::u16string Utf8ToUtf16(const String& text);
String Utf16ToUtf8(const std::u16string& units);
