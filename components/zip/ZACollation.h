#pragma once
// How the archive engine compares the characters of names: by code point,
// with simple case mapping (one character to one character). The tables are
// built once per process from the user's locale; the Turkish locale keeps its
// dotted and dotless i apart (i <-> İ, ı <-> I).

#include <cstdint>
#include <vector>

#include "framework/core/SysUtils.h"

// The code points of UTF-8 text; a byte that starts no valid sequence is
// carried as a lone surrogate and written back as the same byte, so no input
// is ever lost or refused.
std::vector<char32_t> Utf8ToCodePoints(const String& Text);
String CodePointsToUtf8(const std::vector<char32_t>& Points);
void AppendUtf8(String& Text, char32_t Point);

// Chooses the case rules from a locale name such as "tr_TR.UTF-8"; done at
// start from LC_ALL, LC_COLLATE or LANG, whichever is set first.
void InitCollation(const String& LocaleName);
bool CollationIsTurkish();

char32_t ZAUpperChar(char32_t Point);
char32_t ZALowerChar(char32_t Point);
String ZAUpperCase(const String& Text);
String ZALowerCase(const String& Text);

// 0 when the two characters are equal (ignoring case when asked), else the
// sign of their order.
int CompareChar(char32_t A, char32_t B);
int CompareCharIgnoreCase(char32_t A, char32_t B);
