#pragma once
// Small Windows program files (PE images with nothing but a resource
// section) carrying a version resource, built byte by byte for the tests of
// the version reader.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct TPeVersion {
  std::uint32_t FileVersionMS = 0x00010002;  // 1.2
  std::uint32_t FileVersionLS = 0x00030004;  // .3.4
  std::string Table = "040904E4";
  // Key and value pairs of the string table, in UTF-8.
  std::vector<std::pair<std::string, std::string>> Strings;
  // The translation table's entries (language, code page).
  std::vector<std::pair<std::uint16_t, std::uint16_t>> Translations = {{0x0409, 0x04E4}};
  bool Pe32Plus = false;
};

namespace pe_detail {

inline void Put16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
inline void Set32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void Pad4(std::string& s) {
  while (s.size() % 4) s += '\0';
}

// UTF-8 text as NUL-terminated UTF-16LE bytes; answers the bytes and, in
// Units, the 16-bit units written (the NUL included).
inline std::string Utf16(const std::string& text, std::uint16_t* Units = nullptr) {
  std::string out;
  std::uint16_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    std::uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += 1 + extra;
    if (code >= 0x10000) {
      code -= 0x10000;
      Put16(out, 0xD800 | (code >> 10));
      Put16(out, 0xDC00 | (code & 0x3FF));
      units += 2;
    } else {
      Put16(out, code);
      ++units;
    }
  }
  Put16(out, 0);
  if (Units) *Units = static_cast<std::uint16_t>(units + 1);
  return out;
}

// One block of a version resource: its length, value length and type, the
// key, the value and the children, each part on a 4-byte boundary.
inline std::string Block(const std::string& Key, const std::string& Value, std::uint16_t ValueLength, bool Text,
                         const std::vector<std::string>& Children = {}) {
  std::string b;
  Put16(b, 0);
  Put16(b, ValueLength);
  Put16(b, Text ? 1 : 0);
  b += Utf16(Key);
  Pad4(b);
  b += Value;
  for (const std::string& child : Children) {
    Pad4(b);
    b += child;
  }
  b[0] = static_cast<char>(b.size() & 0xFF);
  b[1] = static_cast<char>(b.size() >> 8);
  return b;
}

inline std::string VersionInfo(const TPeVersion& V) {
  std::string fixed;
  for (std::uint32_t field : {0xFEEF04BDu, 0x00010000u, V.FileVersionMS, V.FileVersionLS, V.FileVersionMS,
                              V.FileVersionLS, 0x3Fu, 0u, 0x40004u, 1u, 0u, 0u, 0u})
    Put32(fixed, field);
  std::vector<std::string> strings;
  for (const auto& [key, value] : V.Strings) {
    std::uint16_t units = 0;
    const std::string text = Utf16(value, &units);
    strings.push_back(Block(key, text, units, true));
  }
  std::string translations;
  for (const auto& [language, codePage] : V.Translations) {
    Put16(translations, language);
    Put16(translations, codePage);
  }
  const std::string table = Block(V.Table, "", 0, true, strings);
  const std::string stringInfo = Block("StringFileInfo", "", 0, true, {table});
  const std::string var = Block("Translation", translations, static_cast<std::uint16_t>(translations.size()), false);
  const std::string varInfo = Block("VarFileInfo", "", 0, true, {var});
  return Block("VS_VERSION_INFO", fixed, 52, false, {stringInfo, varInfo});
}

}  // namespace pe_detail

// A PE image whose only section is a resource section holding the version
// resource (type 16, name 1, language 0x409).
inline std::string MakeWindowsPe(const TPeVersion& Version) {
  using namespace pe_detail;
  constexpr std::uint32_t kSectionRva = 0x1000, kSectionFile = 0x200;
  // The resource tree: three one-entry directories, a data entry, the data.
  std::string rsrc;
  const auto directory = [&](std::uint32_t id, std::uint32_t target) {
    Put32(rsrc, 0);
    Put32(rsrc, 0);
    Put32(rsrc, 0);
    Put16(rsrc, 0);
    Put16(rsrc, 1);
    Put32(rsrc, id);
    Put32(rsrc, target);
  };
  directory(16, 0x80000000u | 0x18);
  directory(1, 0x80000000u | 0x30);
  directory(0x409, 0x48);
  const std::string info = VersionInfo(Version);
  Put32(rsrc, kSectionRva + 0x58);
  Put32(rsrc, static_cast<std::uint32_t>(info.size()));
  Put32(rsrc, 0);
  Put32(rsrc, 0);
  rsrc.resize(0x58, '\0');
  rsrc += info;

  const std::uint16_t optionalSize = Version.Pe32Plus ? 240 : 224;
  std::string image(0x40, '\0');
  image[0] = 'M';
  image[1] = 'Z';
  Set32(image, 0x3C, 0x40);
  image += std::string("PE\0\0", 4);
  Put16(image, Version.Pe32Plus ? 0x8664 : 0x14C);  // machine
  Put16(image, 1);                                   // sections
  Put32(image, 0);
  Put32(image, 0);
  Put32(image, 0);
  Put16(image, optionalSize);
  Put16(image, 0x0102);
  std::string optional(optionalSize, '\0');
  optional[0] = static_cast<char>(0x0B);
  optional[1] = static_cast<char>(Version.Pe32Plus ? 0x02 : 0x01);
  const std::size_t countAt = Version.Pe32Plus ? 108 : 92;
  Set32(optional, countAt, 16);
  Set32(optional, countAt + 4 + 16, kSectionRva);
  Set32(optional, countAt + 4 + 20, static_cast<std::uint32_t>(rsrc.size()));
  image += optional;
  std::string section(".rsrc\0\0\0", 8);
  Put32(section, static_cast<std::uint32_t>(rsrc.size()));
  Put32(section, kSectionRva);
  Put32(section, static_cast<std::uint32_t>((rsrc.size() + 0x1FF) & ~0x1FFu));
  Put32(section, kSectionFile);
  section.resize(40, '\0');
  image += section;
  image.resize(kSectionFile, '\0');
  image += rsrc;
  image.resize(kSectionFile + ((rsrc.size() + 0x1FF) & ~std::size_t(0x1FF)), '\0');
  return image;
}

}  // namespace testing_support
