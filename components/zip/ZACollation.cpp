/*
 * Changes the case of name characters and converts between UTF-8 and code points. Text is decoded
 * by Utf8ToCodePoints, each code point is mapped by ZAUpperChar or ZALowerChar, and the result is
 * re-encoded by AppendUtf8, with undecodable bytes carried through as 0xDC80..0xDCFF. A mapping
 * tries the Turkish i rules first, then the range table, then the single-pair tables. The Turkish
 * flag is set once during static initialisation from the environment, and every later mapping
 * reads it.
 */
#include "components/zip/ZACollation.h"

#include "framework/core/Shell.h"

namespace {

// Written only by InitCollation.
bool gTurkish = false;

// A byte that starts no valid UTF-8 sequence is carried as the lone
// surrogate 0xDC00 + byte, so it comes back as that same byte.
constexpr char32_t kRawByteBase = 0xDC00;

// A run of code points whose case partner lies at a fixed distance. With
// Step 2 only every other code point (from First on) is an upper-case letter
// and its partner the next one.
struct CaseRange {
  char32_t First;
  char32_t Last;
  int Delta;  // lower = upper + Delta
  // 1 when every code point in the range is upper case; 2 when upper and lower alternate.
  int Step;
};

// Upper-case ranges of the common alphabets; enough for file names.
constexpr CaseRange kRanges[] = {
    {0x0041, 0x005A, 32, 1},    {0x00C0, 0x00D6, 32, 1},    {0x00D8, 0x00DE, 32, 1},    {0x0100, 0x012E, 1, 2},
    {0x0132, 0x0136, 1, 2},     {0x0139, 0x0147, 1, 2},     {0x014A, 0x0176, 1, 2},     {0x0179, 0x017D, 1, 2},
    {0x01CD, 0x01DB, 1, 2},     {0x01DE, 0x01EE, 1, 2},     {0x01F8, 0x021E, 1, 2},     {0x0222, 0x0232, 1, 2},
    {0x0386, 0x0386, 38, 1},    {0x0388, 0x038A, 37, 1},    {0x038C, 0x038C, 64, 1},    {0x038E, 0x038F, 63, 1},
    {0x0391, 0x03A1, 32, 1},    {0x03A3, 0x03AB, 32, 1},    {0x03D8, 0x03EE, 1, 2},     {0x0400, 0x040F, 80, 1},
    {0x0410, 0x042F, 32, 1},    {0x0460, 0x0480, 1, 2},     {0x048A, 0x04BE, 1, 2},     {0x04C0, 0x04C0, 15, 1},
    {0x04C1, 0x04CD, 1, 2},     {0x04D0, 0x052E, 1, 2},     {0x0531, 0x0556, 48, 1},    {0x1E00, 0x1E94, 1, 2},
    {0x1EA0, 0x1EFE, 1, 2},     {0x2160, 0x216F, 16, 1},    {0x24B6, 0x24CF, 26, 1},    {0xFF21, 0xFF3A, 32, 1},
    {0x10400, 0x10427, 40, 1},
};

// Letters whose partner fits no range: (letter, its upper case) and
// (letter, its lower case).
constexpr std::pair<char32_t, char32_t> kUpperOf[] = {
    {0x00FF, 0x0178}, {0x0131, 0x0049}, {0x017F, 0x0053}, {0x03C2, 0x03A3}, {0x00B5, 0x039C},
};
// Exceptions for lowering are checked only after no range matched.
constexpr std::pair<char32_t, char32_t> kLowerOf[] = {{0x0178, 0x00FF}, {0x0130, 0x0069}};

// For {0x0100, 0x012E, 1, 2}, 0x0102 matches because its offset 2 is even, while 0x0101 does not.
bool InRange(const CaseRange& r, char32_t p) { return p >= r.First && p <= r.Last && (p - r.First) % r.Step == 0; }

template <size_t N>
char32_t Partner(const std::pair<char32_t, char32_t> (&pairs)[N], char32_t p) {
  for (const auto& [letter, partner] : pairs)
    if (p == letter) return partner;
  return p;
}

// Treats p as a possible lower-case letter and accepts p - Delta only if that is an upper-case
// member of the range: 0x61 - 32 = 0x41 lies in 0x41..0x5A, so the result is 0x41. The p >= Delta
// test keeps the unsigned subtraction from wrapping. The first matching range wins.
char32_t RangeUpper(char32_t p) {
  for (const CaseRange& r : kRanges)
    if (p >= static_cast<char32_t>(r.Delta) && InRange(r, p - r.Delta)) return p - r.Delta;
  return Partner(kUpperOf, p);
}

char32_t RangeLower(char32_t p) {
  for (const CaseRange& r : kRanges)
    if (InRange(r, p)) return p + r.Delta;
  return Partner(kLowerOf, p);
}

// With none of the variables set, the result is empty and the non-Turkish rules apply.
String LocaleFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const String value = GetEnvironmentVariable(name);
    if (!value.empty()) return value;
  }
  return String();
}

// Built when the engine's unit starts.
const bool kCollationReady = (InitCollation(LocaleFromEnvironment()), true);

}  // namespace

// The raw-byte surrogates are tested first, so 0xDCE9 becomes the single byte 0xE9. A normal 0xE9
// becomes 0xC3 0xA9 (0xC0|3, 0x80|0x29).
void AppendUtf8(String& Text, char32_t p) {
  if (p >= kRawByteBase + 0x80 && p <= kRawByteBase + 0xFF) {
    Text += static_cast<char>(p - kRawByteBase);
  } else if (p < 0x80) {
    Text += static_cast<char>(p);
  } else if (p < 0x800) {
    Text += static_cast<char>(0xC0 | (p >> 6));
    Text += static_cast<char>(0x80 | (p & 0x3F));
  } else if (p < 0x10000) {
    Text += static_cast<char>(0xE0 | (p >> 12));
    Text += static_cast<char>(0x80 | ((p >> 6) & 0x3F));
    Text += static_cast<char>(0x80 | (p & 0x3F));
  } else {
    Text += static_cast<char>(0xF0 | (p >> 18));
    Text += static_cast<char>(0x80 | ((p >> 12) & 0x3F));
    Text += static_cast<char>(0x80 | ((p >> 6) & 0x3F));
    Text += static_cast<char>(0x80 | (p & 0x3F));
  }
}

// When decoding fails, only the lead byte is consumed and the following bytes are examined again.
// For C3 28 the second byte is not a continuation byte, so the output is 0xDCC3, 0x28.
std::vector<char32_t> Utf8ToCodePoints(const String& Text) {
  std::vector<char32_t> points;
  points.reserve(Text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(Text.data());
  const size_t n = Text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char lead = s[i];
    // The length is 0 for a stray continuation byte or a lead byte of 0xF8 or above.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length > 0 && i + length <= n;
    for (int k = 1; valid && k < length; ++k) {
      valid = (s[i + k] & 0xC0) == 0x80;
      point = (point << 6) | (s[i + k] & 0x3F);
    }
    if (valid && length > 1) {
      // kMin is indexed by length: C0 80 decodes to 0, which is below 0x80, so it is rejected as
      // overlong.
      static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
      valid = point >= kMin[length] && point <= 0x10FFFF && !(point >= 0xD800 && point <= 0xDFFF);
    }
    if (!valid) {
      length = 1;
      point = kRawByteBase + lead;
    }
    points.push_back(point);
    i += length;
  }
  return points;
}

String CodePointsToUtf8(const std::vector<char32_t>& Points) {
  String text;
  for (char32_t p : Points) AppendUtf8(text, p);
  return text;
}

void InitCollation(const String& LocaleName) {
  (void)kCollationReady;
  // "tr", "tr_TR.UTF-8" and "tr.UTF-8" select Turkish; "tra" and "en_US" do not.
  gTurkish = StartsText("tr_", LocaleName) || SameText(LocaleName, "tr") || StartsText("tr.", LocaleName);
}

bool CollationIsTurkish() { return gTurkish; }

char32_t ZAUpperChar(char32_t p) {
  if (gTurkish) {
    // Checked before the tables, which would map i to I.
    if (p == U'i') return 0x0130;
    if (p == 0x0131) return U'I';
  }
  return RangeUpper(p);
}

char32_t ZALowerChar(char32_t p) {
  if (gTurkish) {
    if (p == U'I') return 0x0131;
    if (p == 0x0130) return U'i';
  }
  return RangeLower(p);
}

String ZAUpperCase(const String& Text) {
  String result;
  // Only a size hint: under Turkish rules 'i' takes 1 byte but 0x0130 takes 2.
  result.reserve(Text.size());
  for (char32_t p : Utf8ToCodePoints(Text)) AppendUtf8(result, ZAUpperChar(p));
  return result;
}

String ZALowerCase(const String& Text) {
  String result;
  result.reserve(Text.size());
  for (char32_t p : Utf8ToCodePoints(Text)) AppendUtf8(result, ZALowerChar(p));
  return result;
}

int CompareChar(char32_t A, char32_t B) { return A == B ? 0 : A < B ? -1 : 1; }

// Upper forms are compared. Without Turkish rules 0x0131 maps to 'I' and equals 'i'; with them,
// 'i' maps to 0x0130 and differs from 'I'.
int CompareCharIgnoreCase(char32_t A, char32_t B) { return CompareChar(ZAUpperChar(A), ZAUpperChar(B)); }
