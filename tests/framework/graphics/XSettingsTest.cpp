/*
 * Tests XSettingsInteger against settings blocks that TBlock assembles byte by byte in either byte
 * order. TBlock writes a header, then for each setting its type, name and last-change serial
 * followed by its value, rewriting the header's count after every setting. The tests look up
 * integers past other kinds of setting, then truncate or corrupt blocks and expect std::nullopt.
 */
#include "framework/graphics/XSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Builds a settings block as a daemon writes it, in either byte order.
class TBlock {
public:
  // Header: a byte-order flag (1 when most significant first), three zero bytes, serial 7, then a
  // count of zero that Count() rewrites.
  explicit TBlock(bool MostSignificantFirst = false) : FMsb(MostSignificantFirst) {
    FBytes.push_back(FMsb ? 1 : 0);
    FBytes.append(3, '\0');
    Number(7, 4);  // serial
    Number(0, 4);  // count, set by Text()
  }
  TBlock& Integer(const std::string& Name, std::int32_t Value) {
    Head(0, Name);
    Number(static_cast<std::uint32_t>(Value), 4);
    return Count();
  }
  TBlock& Text(const std::string& Name, const std::string& Value) {
    Head(1, Name);
    Number(static_cast<std::uint32_t>(Value.size()), 4);
    Padded(Value);
    return Count();
  }
  TBlock& Color(const std::string& Name) {
    Head(2, Name);
    FBytes.append(8, '\x7F');
    return Count();
  }
  std::string Bytes() const { return FBytes; }

private:
  void Number(std::uint32_t Value, int Bytes) {
    for (int i = 0; i < Bytes; ++i) {
      // For four bytes the shift runs 24, 16, 8, 0 when most significant first and 0 up to 24
      // otherwise; Number(7, 4) writes 00 00 00 07 or 07 00 00 00.
      const int shift = 8 * (FMsb ? Bytes - 1 - i : i);
      FBytes.push_back(static_cast<char>(Value >> shift & 0xFF));
    }
  }
  void Padded(const std::string& Text) {
    FBytes += Text;
    // Pads to a multiple of four: a 7-character string gets one zero byte, a 13-character one
    // three.
    FBytes.append((4 - Text.size() % 4) % 4, '\0');
  }
  void Head(int Type, const std::string& Name) {
    FBytes.push_back(static_cast<char>(Type));
    FBytes.push_back('\0');
    Number(static_cast<std::uint32_t>(Name.size()), 2);
    Padded(Name);
    Number(3, 4);  // last change
  }
  // Bytes 8 to 11 hold the count; rebuilding the string around them keeps the settings already
  // written.
  TBlock& Count() {
    ++FCount;
    std::string count;
    std::swap(count, FBytes);
    FBytes = count.substr(0, 8);
    Number(FCount, 4);
    FBytes += count.substr(12);
    return *this;
  }

  bool FMsb;
  std::string FBytes;
  std::uint32_t FCount = 0;
};

}  // namespace

TEST(XSettings, IntegersAreFoundPastOtherSettingsInEitherByteOrder) {
  for (bool msb : {false, true}) {
    const std::string block = TBlock(msb)
                                  .Text("Net/ThemeName", "Adwaita")
                                  .Color("Gtk/Color")
                                  .Integer("Xft/Antialias", 1)
                                  .Integer("Xft/DPI", -1)
                                  .Bytes();
    EXPECT_EQ(XSettingsInteger(block, "Xft/Antialias"), 1) << msb;
    EXPECT_EQ(XSettingsInteger(block, "Xft/DPI"), -1) << msb;
    EXPECT_EQ(XSettingsInteger(block, "Net/ThemeName"), std::nullopt) << "a text is no integer";
    EXPECT_EQ(XSettingsInteger(block, "Gtk/EnableAnimations"), std::nullopt);
  }
}

// A block cut short anywhere, or naming an unknown type or byte order,
// answers none for what lies beyond.
TEST(XSettings, MalformedBlocksAnswerNone) {
  const std::string block = TBlock().Text("Net/ThemeName", "Adwaita").Integer("Xft/Antialias", 1).Bytes();
  for (std::size_t size = 0; size < block.size(); ++size)
    EXPECT_EQ(XSettingsInteger(block.substr(0, size), "Xft/Antialias"), std::nullopt) << size;
  std::string order = block;
  order[0] = 2;
  EXPECT_EQ(XSettingsInteger(order, "Xft/Antialias"), std::nullopt);
  std::string type = block;
  type[12] = 9;
  EXPECT_EQ(XSettingsInteger(type, "Xft/Antialias"), std::nullopt);
  std::string longText = block;
  // Offset 12 starts the first setting; type, pad and name length take 4, the padded 13-character
  // name 16, last change 4, so 36 starts the text length and 36 + 3 is its highest byte in this
  // least-significant-first block.
  longText[12 + 4 + 16 + 4 + 3] = '\x7F';  // the text's length, far past the end
  EXPECT_EQ(XSettingsInteger(longText, "Xft/Antialias"), std::nullopt);
}
