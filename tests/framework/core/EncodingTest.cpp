#include "framework/core/Encoding.h"

#include <gtest/gtest.h>

TEST(Encoding, EveryWindows1252ByteRoundTrips) {
  String all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const String utf8 = Win1252ToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToWin1252(utf8), all);
  EXPECT_EQ(Win1252ToUtf8("\x80"), "\xe2\x82\xac");  // the euro sign
  EXPECT_EQ(FileTextToUtf8("caf\xc3\xa9"), "caf\xc3\xa9");
  EXPECT_EQ(FileTextToUtf8("caf\xe9"), "caf\xc3\xa9");
  EXPECT_EQ(Utf8ToWin1252("\xe4\xb8\xad"), "?");
}
