/*
 * Checks how EZAException builds its message from a native error code and an optional archiver
 * component, and how codes map to indexes in the message table. The message starts with the
 * component's name and ": " when it has a name. Then come the table text, " - Native error: " and
 * the code, left-padded with zeros to five characters. ErrorCode gives the table index and
 * NativeError the raw code.
 */
#include "components/zip/ZAException.h"

#include <gtest/gtest.h>

namespace {

TEST(ZAException, MessageCarriesNameTextAndPaddedCode) {
  TComponent owner(nullptr);
  TComponent zip(&owner);
  zip.SetName("Zip");
  TComponent unnamed(&owner);
  struct Case {
    int code;
    const TComponent* archiver;
    int index;
    String message;
  } cases[] = {
      {zaerr::NotOpen, &zip, 7, "Zip: Archive is not open - Native error: 00013"},
      {zaerr::NotOpen, &unnamed, 7, "Archive is not open - Native error: 00013"},
      {zaerr::IndexSet, nullptr, 1, "Index out of bounds - Native error: 00001"},
      {zaerr::HashSet, nullptr, 34, "Hashed list of file names is invalid - Native error: 00058"},
      // Codes outside the table.
      {63, nullptr, 0, "Unknown error - Native error: 00063"},
      {-1, nullptr, 0, "Unknown error - Native error: 000-1"},
      {123456, nullptr, 0, "Unknown error - Native error: 123456"},
      // Without arguments the placeholders stay as they are.
      {zaerr::ArchiveNotFound, nullptr, 6, "File \"%s\" not found - Native error: 00012"},
  };
  // Codes outside the table give "Unknown error". Padding works on the code's text, so -1 becomes
  // "000-1" and six digits stay unpadded.
  for (const Case& c : cases) {
    EZAException e(c.code, c.archiver);
    EXPECT_EQ(e.Message(), c.message) << c.code;
    EXPECT_EQ(e.ErrorCode(), c.index) << c.code;
    EXPECT_EQ(e.NativeError(), c.code);
  }
}

TEST(ZAException, FormattedMessages) {
  TComponent zip(nullptr);
  zip.SetName("Zip");
  EXPECT_EQ(EZAException::CreateFmt(zaerr::ArchiveNotFound, &zip, {"a.zip"}).Message(),
            "Zip: File \"a.zip\" not found - Native error: 00012");
  // Integer arguments are 64-bit, so 5000000000 is printed in full.
  EXPECT_EQ(EZAException::CreateFmt(zaerr::ShortSource, nullptr, {std::int64_t(5000000000LL), std::int64_t(7)}).Message(),
            "Invalid compressed size, rfs.size = 5000000000, count = 7 - Native error: 00034");
  EXPECT_EQ(EZAException::CreateFmt(zaerr::NameTooLong, nullptr, {"x"}).Message(),
            "File name is too long: \r\n\"x\" - Native error: 00061");
}

TEST(ZAException, CodeTableMapsEveryCode) {
  // Spot checks over the whole range: shared texts and the last entries.
  const std::pair<int, int> pairs[] = {{0, 0},   {7, 1},   {11, 6},  {26, 13}, {33, 12}, {36, 19},
                                       {44, 24}, {45, 24}, {55, 32}, {57, 27}, {60, 35}, {62, 37}};
  // Several codes share one text: 44 and 45 both give index 24.
  for (auto [code, index] : pairs) EXPECT_EQ(ZAMessageIndexOf(code), index) << code;
  EXPECT_EQ(ZAMessageText(37), "Multiple transactions are not supported for multi-volume archives");
  // Index 38 is past the last text and gives an empty string.
  EXPECT_EQ(ZAMessageText(38), "");
}

}  // namespace
