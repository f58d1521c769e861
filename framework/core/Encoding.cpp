/*
 * Converts between Windows-1252 bytes, UTF-8 text and UTF-16 units, and answers class and case
 * questions about single Windows-1252 bytes. Bytes below 0x80 and from 0xA0 up stand for the code
 * point of the same value; the 32 bytes 0x80..0x9F go through kHighControls in both directions, so
 * a byte turned into UTF-8 and back is the same byte. UTF-8 is read one sequence at a time by
 * DecodeUtf8, and each caller replaces a rejected byte with '?' or U+FFFD and goes on at the next
 * byte. Class and case answers come from Qt's QChar properties of the code point.
 */
#include "framework/core/Encoding.h"

#include <QChar>

#include <array>

namespace {

// 0x80..0x9F; the undefined bytes keep their own value.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only 0x80..0x9F index the table, at byte - 0x80: 0x41 stays 0x41, while 0x80 reads entry 0.
char32_t ByteToCodePoint(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : byte;
}

constexpr char32_t kReplacement = 0xFFFD;

bool IsScalarValue(char32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

// Writes the shortest form for the value's range. For example, U+00E9 (233) is below 0x800, so it
// becomes 0xC0|(233>>6) = 0xC3, then 0x80|(233&0x3F) = 0xA9.
void AppendUtf8(String& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at i; returns false on a malformed one.
bool DecodeUtf8(const String& text, size_t& i, char32_t& cp) {
  const auto lead = static_cast<unsigned char>(text[i]);
  // Counts the continuation bytes from the lead's top bits: 0xxxxxxx gives 0, 110xxxxx 1, 1110xxxx
  // 2, 11110xxx 3; a stray continuation byte or a lead of 0xF8 and up gives -1.
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  // Rejects a sequence cut off by the end of the text. For example, a lone "\xC3" at i = 0 in a
  // one-byte string gives 0 + 1 >= 1. For a single byte the added 1 makes the test always pass.
  if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) return false;
  // Keeps the lead's payload bits: mask 0x1F for two bytes, 0x0F for three, 0x07 for four.
  cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (next & 0x3F);
  }
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms (C0 80 decodes to 0, below the two-byte minimum 0x80), values above
  // 0x10FFFF and surrogates.
  if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  // i moves only on success, so a caller that gets false must step past the byte itself.
  i += extra + 1;
  return true;
}

std::u32string CodePointsOf(const String& text) {
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    if (DecodeUtf8(text, i, cp)) {
      out += cp;
    } else {
      out += kReplacement;
      // Stepping one byte makes each bad byte yield one U+FFFD, and the scan resyncs at the next
      // lead.
      ++i;
    }
  }
  return out;
}

}  // namespace

String Win1252ToUtf8(const String& bytes) {
  String out;
  out.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

String Utf8ToWin1252(const String& text) {
  String out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    if (!DecodeUtf8(text, i, cp)) {
      out += '?';
      ++i;
      continue;
    }
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
      continue;
    }
    char replacement = '?';
    // Linear search over the 32 entries; a character found nowhere stays '?'.
    for (size_t k = 0; k < kHighControls.size(); ++k)
      if (kHighControls[k] == cp) replacement = static_cast<char>(0x80 + k);
    out += replacement;
  }
  return out;
}

// Empty text counts as valid.
bool IsValidUtf8(const String& bytes) {
  size_t i = 0;
  char32_t cp = 0;
  while (i < bytes.size())
    if (!DecodeUtf8(bytes, i, cp)) return false;
  return true;
}

// ASCII-only text is the same in both encodings, so it comes back unchanged either way.
String FileTextToUtf8(const String& bytes) { return IsValidUtf8(bytes) ? bytes : Win1252ToUtf8(bytes); }

namespace {

// The Windows-1252 byte of a code point, or -1 when it has none.
int CodePointToByte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < static_cast<int>(kHighControls.size()); ++i)
    if (kHighControls[i] == cp) return 0x80 + i;
  return -1;
}

// Goes byte, code point, mapped code point, byte; when the mapped character has no Windows-1252
// byte, the original byte is kept.
unsigned char CaseMapped(unsigned char byte, char32_t (*map)(char32_t)) {
  const int mapped = CodePointToByte(map(ByteToCodePoint(byte)));
  return mapped < 0 ? byte : static_cast<unsigned char>(mapped);
}

}  // namespace

// The bits are set independently, so one byte can carry several: 'A' gets C1_UPPER, C1_XDIGIT and
// C1_ALPHA.
std::uint16_t Win1252CharType(unsigned char Byte) {
  const char32_t cp = ByteToCodePoint(Byte);
  std::uint16_t type = 0;
  if (QChar::isUpper(cp)) type |= C1_UPPER;
  if (QChar::isLower(cp)) type |= C1_LOWER;
  if (QChar::category(cp) == QChar::Number_DecimalDigit) type |= C1_DIGIT;
  if (QChar::isSpace(cp)) type |= C1_SPACE;
  if (QChar::isPunct(cp) || QChar::isSymbol(cp)) type |= C1_PUNCT;
  if (QChar::category(cp) == QChar::Other_Control) type |= C1_CNTRL;
  if (cp == ' ' || cp == '\t' || cp == 0xA0) type |= C1_BLANK;
  if ((cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'F') || (cp >= 'a' && cp <= 'f')) type |= C1_XDIGIT;
  if (QChar::isLetter(cp)) type |= C1_ALPHA;
  return type;
}

unsigned char Win1252UpperCase(unsigned char Byte) {
  return CaseMapped(Byte, [](char32_t cp) { return QChar::toUpper(cp); });
}

unsigned char Win1252LowerCase(unsigned char Byte) {
  return CaseMapped(Byte, [](char32_t cp) { return QChar::toLower(cp); });
}

std::u16string Utf8ToUtf16(const String& text) {
  std::u16string out;
  for (char32_t cp : CodePointsOf(text)) {
    if (cp < 0x10000) {
      out += static_cast<char16_t>(cp);
    } else {
      // Splits into a surrogate pair. For example, U+1F600 - 0x10000 = 0xF600 gives the high unit
      // 0xD800 + 0x3D = 0xD83D and the low unit 0xDC00 + 0x200 = 0xDE00.
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return out;
}

String CharToUtf8(char32_t Character) {
  String out;
  AppendUtf8(out, IsScalarValue(Character) ? Character : kReplacement);
  return out;
}

String Utf16ToUtf8(const std::u16string& units) {
  String out;
  for (size_t i = 0; i < units.size(); ++i) {
    const char32_t unit = units[i];
    const bool pairs =
        unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
    if (pairs) {
      // ++i consumes the low unit so the loop does not see it again.
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00));
    } else {
      AppendUtf8(out, IsScalarValue(unit) ? unit : kReplacement);  // a lone surrogate
    }
  }
  return out;
}

// Backs up from MaxBytes while the byte there is a continuation byte, so the cut falls just before
// a lead byte. For example, "aé" (61 C3 A9) with MaxBytes 2 backs up to 1 and gives "a".
String Utf8Prefix(const String& Text, std::size_t MaxBytes) {
  if (MaxBytes >= Text.size()) return Text;
  std::size_t end = MaxBytes;
  while (end > 0 && (static_cast<unsigned char>(Text[end]) & 0xC0) == 0x80) --end;
  return Text.substr(0, end);
}
