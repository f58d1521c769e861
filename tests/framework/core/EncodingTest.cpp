/*
 * Checks conversion between Windows-1252 bytes and UTF-8 in both directions, how file text of
 * either kind is read, and cutting UTF-8 to a byte limit without splitting a character.
 */
#include "framework/core/Encoding.h"

#include <gtest/gtest.h>

#include <utility>

TEST(Encoding, EveryWindows1252ByteRoundTrips) {
  String all;
  // All 256 byte values, so every code page position must survive the round trip.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const String utf8 = Win1252ToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToWin1252(utf8), all);
  EXPECT_EQ(Win1252ToUtf8("\x80"), "\xe2\x82\xac");  // the euro sign
  // Text that is already valid UTF-8 is kept as is; other text is read as Windows-1252.
  EXPECT_EQ(FileTextToUtf8("caf\xc3\xa9"), "caf\xc3\xa9");
  EXPECT_EQ(FileTextToUtf8("caf\xe9"), "caf\xc3\xa9");
  // A character the code page lacks comes back as a question mark.
  EXPECT_EQ(Utf8ToWin1252("\xe4\xb8\xad"), "?");
}

TEST(Encoding, Utf8PrefixesEndAtACharacterBoundary) {
  const String text = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80";  // a, a-umlaut, euro sign, an emoji
  const std::pair<std::size_t, String> cases[] = {
      {0, ""}, {1, "a"}, {2, "a"}, {3, "a\xC3\xA4"}, {5, "a\xC3\xA4"}, {6, "a\xC3\xA4\xE2\x82\xAC"},
      {9, "a\xC3\xA4\xE2\x82\xAC"}, {10, text}, {255, text}};
  // Each limit gives the longest prefix of at most that many bytes ending on a character boundary,
  // e.g. limit 2 cuts inside the second character, so only "a" is returned.
  for (const auto& [bytes, prefix] : cases) EXPECT_EQ(Utf8Prefix(text, bytes), prefix) << bytes;
}
