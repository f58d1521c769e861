/*
 * Converts zip entry names between stored bytes and UTF-8. Decoding keeps the bytes as they are
 * when the UTF-8 flag is set or all bytes are ASCII; otherwise it uses the file-text encoding, or,
 * with OEM names, keeps valid UTF-8 from Unix hosts and maps the rest through the OEM table.
 * Encoding prefers plain ASCII, then the OEM table when allowed, and otherwise sets the UTF-8
 * flag. SafeRelativeName splits names on either separator and rebuilds a forward-slash relative
 * path, refusing absolute, drive-letter, NUL and ".." names.
 */
#include "components/zip/ZANames.h"

#include <array>

#include "components/zip/ZACollation.h"
#include "framework/core/Encoding.h"

namespace {

// Code page 437, bytes 0x80-0xFF.
constexpr std::array<char16_t, 128> kOemHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr std::uint16_t kHostUnix = 3;

bool IsAscii(const String& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

// Every byte maps to exactly one code point, so this decoding cannot fail.
String OemToUtf8(const String& Bytes) {
  String text;
  text.reserve(Bytes.size());
  for (char c : Bytes) {
    const auto byte = static_cast<unsigned char>(c);
    AppendUtf8(text, byte < 0x80 ? byte : kOemHigh[byte - 0x80]);
  }
  return text;
}

// Each code point of 0x80 or above is looked up by a linear scan of the table. The first one
// missing returns false and leaves Bytes partly filled.
bool Utf8ToOem(const String& Text, String& Bytes) {
  Bytes.clear();
  for (char32_t p : Utf8ToCodePoints(Text)) {
    if (p < 0x80) {
      Bytes += static_cast<char>(p);
      continue;
    }
    size_t at = 0;
    while (at < kOemHigh.size() && kOemHigh[at] != p) ++at;
    if (at == kOemHigh.size()) return false;
    Bytes += static_cast<char>(0x80 + at);
  }
  return true;
}

String DecodeStoredName(const String& Bytes, std::uint16_t Flag, std::uint16_t VersionMadeBy, bool OemNames) {
  if ((Flag & kZAFlagUtf8Names) || IsAscii(Bytes)) return Bytes;
  if (!OemNames) return FileTextToUtf8(Bytes);
  // The host is the high byte of VersionMadeBy. Names from that host that are already valid UTF-8
  // are kept even without the flag.
  if ((VersionMadeBy >> 8) == kHostUnix && IsValidUtf8(Bytes)) return Bytes;
  return OemToUtf8(Bytes);
}

String EncodeStoredName(const String& Name, bool OemNames, std::uint16_t& Flag) {
  // The flag is cleared first, so a UTF-8 bit already set in Flag does not survive an ASCII or OEM
  // result.
  Flag &= ~kZAFlagUtf8Names;
  String bytes;
  // An ASCII name is returned unchanged; otherwise the OEM bytes are returned, provided every
  // character was in the table.
  if (IsAscii(Name) || (OemNames && Utf8ToOem(Name, bytes))) return IsAscii(Name) ? Name : bytes;
  Flag |= kZAFlagUtf8Names;
  return Name;
}

// Empty parts are kept, so "a//b/" splits into "a", "", "b" and "".
std::vector<String> SplitStoredName(const String& Name) {
  std::vector<String> parts(1);
  for (char c : Name) {
    if (IsSeparator(c))
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

// Empty and "." parts are dropped, so "a/./b\\c" gives "a/b/c", while any ".." part, as in
// "x/../y", fails. Relative is cleared first, so a failure never leaves a partial path from an
// earlier call.
bool SafeRelativeName(const String& Name, String& Relative) {
  Relative.clear();
  if (Name.empty() || IsSeparator(Name[0]) || Name.find('\0') != String::npos) return false;
  const bool drive = Name.size() >= 2 && Name[1] == ':' &&
                     ((Name[0] >= 'A' && Name[0] <= 'Z') || (Name[0] >= 'a' && Name[0] <= 'z'));
  if (drive) return false;
  for (const String& part : SplitStoredName(Name)) {
    if (part == "..") return false;
    if (part.empty() || part == ".") continue;
    if (!Relative.empty()) Relative += '/';
    Relative += part;
  }
  return true;
}
