/*
 * Implements the byte-string helpers: blank tests, adding or dropping one trailing separator, a
 * keyed XOR scramble and a printable six-bit encoding. The two separator functions share one pair
 * of helpers, parameterised by the separator character. Scramble and unscramble share one loop
 * that differs only in which byte feeds the running key. The six-bit form puts the byte count in
 * front, so padding added to make whole groups of three can be cut off again on decoding.
 */
#include "components/settings/SDCStringRoutines.h"

namespace SDCStringRoutines {

namespace {

constexpr char Backslash = '\\';
constexpr char PathDelim = '/';
constexpr unsigned char SixBitBase = 48;  // "0"

String WithTrailing(const String& S, char Separator) {
  // IsBlank only guards back() against an empty string: a non-empty blank string ends in a space,
  // never in the separator, so it always gets one appended, e.g. "  " becomes "  \".
  if (!IsBlank(S) && S.back() == Separator) return S;
  return S + Separator;
}

String WithoutTrailing(const String& S, char Separator) {
  // Drops only one separator, so "a\\" (two backslashes) keeps one.
  if (!IsBlank(S) && S.back() == Separator) return S.substr(0, S.size() - 1);
  return S;
}

std::uint16_t AdvanceKey(std::uint16_t Key, unsigned char Byte) {
  // The product overflows 32 bits; only its low 16 bits matter, which the
  // wrap-around of unsigned arithmetic keeps.
  const std::uint32_t next = (static_cast<std::uint32_t>(Key) + Byte) * 85138u + 54058u;
  // Key is 16 bits, so Key >> 8 in Transform is always one byte, between 0 and 255.
  return static_cast<std::uint16_t>(next & 0xFFFFu);
}

// One pass of the scramble; the key advances with the scrambled byte, which
// is the output when scrambling and the input when unscrambling.
String Transform(const String& S, std::uint16_t Key, bool Scrambling) {
  String result(S.size(), '\0');
  for (std::size_t i = 0; i < S.size(); ++i) {
    const auto in = static_cast<unsigned char>(S[i]);
    const auto out = static_cast<unsigned char>(in ^ (Key >> 8));
    result[i] = static_cast<char>(out);
    // Both directions must feed the key the same byte, the scrambled one; feeding the plain byte
    // when unscrambling would send the keys apart after the first byte.
    Key = AdvanceKey(Key, Scrambling ? out : in);
  }
  return result;
}

// Only the low six bits are used, so every output character lies from "0" (48) to "o" (111).
char SixBitChar(std::uint32_t Value) { return static_cast<char>(SixBitBase + (Value & 63u)); }

// Unsigned subtraction: a character below "0" gives a large value instead of a negative one.
std::uint32_t SixBitValue(char C) { return static_cast<unsigned char>(C) - static_cast<std::uint32_t>(SixBitBase); }

[[noreturn]] void RaiseBadSixBitText(const String& T) {
  throw EConvertError(Format("'%s' is not a valid six-bit text", {T}));
}

}  // namespace

// An empty string also yields npos, so it counts as blank.
bool IsBlank(const String& S) { return S.find_first_not_of(' ') == String::npos; }

String WithTrailingBackslash(const String& S) { return WithTrailing(S, Backslash); }
String WithoutTrailingBackslash(const String& S) { return WithoutTrailing(S, Backslash); }
String WithTrailingPathDelim(const String& S) { return WithTrailing(S, PathDelim); }
String WithoutTrailingPathDelim(const String& S) { return WithoutTrailing(S, PathDelim); }

String ScrambleText(const String& S, std::uint16_t Key) { return Transform(S, Key, true); }
String UnscrambleText(const String& S, std::uint16_t Key) { return Transform(S, Key, false); }

String ToSixBitText(const String& S) {
  // Pads to a whole number of three-byte groups; "ab" gains one space and becomes "ab ".
  String padded = S.empty() ? String("  \0", 3) : S;
  padded.append((3 - padded.size() % 3) % 3, ' ');
  // The count is of the unpadded input, so decoding can cut the padding off again.
  String result = IntToStr(static_cast<std::int64_t>(S.size())) + ":";
  result.reserve(result.size() + padded.size() / 3 * 4);
  for (std::size_t i = 0; i < padded.size(); i += 3) {
    const std::uint32_t v = static_cast<unsigned char>(padded[i]) << 16 |
                            static_cast<unsigned char>(padded[i + 1]) << 8 |
                            static_cast<unsigned char>(padded[i + 2]);
    // Worked example for "ab": the bytes 97, 98, 32 give v = 6382112, whose four six-bit groups
    // 24, 22, 8, 32 become "HF8P", so the result is "2:HF8P".
    result += SixBitChar(v >> 18);
    result += SixBitChar(v >> 12);
    result += SixBitChar(v >> 6);
    result += SixBitChar(v);
  }
  return result;
}

String FromSixBitText(const String& T) {
  const auto colon = T.find(':');
  if (colon == String::npos) RaiseBadSixBitText(T);
  // Only the text before the first colon is the length; everything after it is payload.
  const int length = StrToInt(T.substr(0, colon));
  const String payload = T.substr(colon + 1);
  String result;
  result.reserve(payload.size() / 4 * 3);
  // A trailing group of fewer than four characters is ignored.
  for (std::size_t i = 0; i + 4 <= payload.size(); i += 4) {
    // Characters outside "0".."o" wrap around in 32 bits: damaged text
    // decodes to some bytes, never to an error or an overread.
    const std::uint32_t v = SixBitValue(payload[i]) * 262144u + SixBitValue(payload[i + 1]) * 4096u +
                            SixBitValue(payload[i + 2]) * 64u + SixBitValue(payload[i + 3]);
    result += static_cast<char>((v >> 16) & 255u);
    result += static_cast<char>((v >> 8) & 255u);
    result += static_cast<char>(v & 255u);
  }
  // Decoding "2:HF8P" yields "ab " (3 bytes), and the length 2 then drops the padding space; a
  // length above the decoded byte count raises instead of growing the result.
  if (length < 0 || static_cast<std::size_t>(length) > result.size()) RaiseBadSixBitText(T);
  result.resize(static_cast<std::size_t>(length));
  return result;
}

}  // namespace SDCStringRoutines
