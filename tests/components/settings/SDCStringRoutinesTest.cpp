#include "components/settings/SDCStringRoutines.h"

#include <gtest/gtest.h>

#include <random>

using namespace SDCStringRoutines;

TEST(SDCStringRoutines, BlankTestCountsOnlySpaces) {
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank("   "));
  EXPECT_FALSE(IsBlank("\t"));
  EXPECT_FALSE(IsBlank(" a "));
}

TEST(SDCStringRoutines, TrailingBackslash) {
  struct Case {
    String in, with, without;
  };
  const Case cases[] = {
      {"", "\\", ""},
      {"  ", "  \\", "  "},
      {"C:\\Dir\\", "C:\\Dir\\", "C:\\Dir"},
      {"C:\\Dir", "C:\\Dir\\", "C:\\Dir"},
      {"a\\\\", "a\\\\", "a\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithTrailingBackslash(c.in), c.with) << c.in;
    EXPECT_EQ(WithoutTrailingBackslash(c.in), c.without) << c.in;
  }
  EXPECT_EQ(WithTrailingPathDelim("/opt/app"), "/opt/app/");
  EXPECT_EQ(WithTrailingPathDelim("/opt/app/"), "/opt/app/");
  EXPECT_EQ(WithoutTrailingPathDelim("/opt/app/"), "/opt/app");
}

TEST(SDCStringRoutines, ScrambleMatchesKnownBytes) {
  // Key 0: the first byte passes, then the key is (65 * 85138 + 54058) mod
  // 65536 = 0x443C, so "B" is XORed with 0x44.
  EXPECT_EQ(ScrambleText("AB", 0), String("\x41\x06", 2));
  // Default store key 0xBC55: 0x41 ^ 0xBC = 0xFD; next key 0x23EE.
  EXPECT_EQ(ScrambleText("AA", 48213), String("\xFD\x62", 2));
  // Key + byte = 65535: the product leaves 32 bits; the next key is 0x8698.
  EXPECT_EQ(ScrambleText(String("\0\0", 2), 0xFF00), String("\xFF\x86", 2));
  EXPECT_EQ(UnscrambleText(String("\xFD\x62", 2), 48213), "AA");
  EXPECT_EQ(ScrambleText("", 7), "");
}

TEST(SDCStringRoutines, ScrambleRoundTripsEveryByteAndIsNotItsOwnInverse) {
  String all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::mt19937 random(5);
  for (int round = 0; round < 20; ++round) {
    const auto key = static_cast<std::uint16_t>(random());
    const String scrambled = ScrambleText(all, key);
    EXPECT_EQ(scrambled.size(), all.size());
    EXPECT_EQ(UnscrambleText(scrambled, key), all);
    EXPECT_NE(ScrambleText(scrambled, key), all);
  }
}

TEST(SDCStringRoutines, SixBitTextKnownForms) {
  struct Case {
    String bytes, text;
  };
  const Case cases[] = {
      {"", "0:8200"},          // two spaces and a zero byte
      {"A", "1:@B0P"},         // "A  "
      {"ABC", "3:@D93"},       // 0x414243 -> 16, 20, 9, 3
      {"ABCD", "4:@D93A20P"},  // "ABC" then "D  "
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToSixBitText(c.bytes), c.text);
    EXPECT_EQ(FromSixBitText(c.text), c.bytes);
  }
}

TEST(SDCStringRoutines, SixBitTextRoundTripsRandomBytes) {
  std::mt19937 random(11);
  for (int length = 0; length < 40; ++length) {
    String bytes;
    for (int i = 0; i < length; ++i) bytes += static_cast<char>(random());
    const String text = ToSixBitText(bytes);
    for (std::size_t i = text.find(':') + 1; i < text.size(); ++i) {
      EXPECT_GE(text[i], '0');
      EXPECT_LE(text[i], 'o');
    }
    EXPECT_EQ(FromSixBitText(text), bytes);
  }
}

TEST(SDCStringRoutines, SixBitTextDamagedInput) {
  // Incomplete groups are ignored; the length cuts what the groups gave.
  EXPECT_EQ(FromSixBitText("2:@D93@D"), "AB");
  EXPECT_EQ(FromSixBitText("0:"), "");
  for (const String bad : {"", "@D93", "x:@D93", ":@D93", "-1:@D93", "4:@D93", "99999999999:"})
    EXPECT_THROW(FromSixBitText(bad), EConvertError) << bad;
}
