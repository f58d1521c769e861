#include "components/office/OxLayoutSection.h"

#include <gtest/gtest.h>

#include "framework/core/IniFiles.h"
#include "support/TempDir.h"

namespace {

// A section read once answers every key as the store answers it: without
// case, trimmed, the first of a key listed twice (also in a second block of
// the same section), a value with "=" in it whole, and nothing of the other
// sections, in a file that begins with a UTF-8 byte-order mark.
TEST(OxLayoutSection, AnswersEveryKeyAsTheStoreDoes) {
  testing_support::TempDir dir;
  dir.Write("layout.ini",
            "\xEF\xBB\xBF[Layout]\r\nCount=3\r\n  Name0 = Open  \r\nname0=Second\r\nName1.Caption=a=b\r\n; a comment\r\n"
            "stray text\r\n[Other]\r\nName2=Elsewhere\r\n[layout]\r\nName2=Save\r\nCOUNT=9\r\n");
  const TIniFile store(dir.File("layout.ini"));
  const TLayoutSection layout(store, "LAYOUT");
  for (const char* key : {"Count", "Name0", "NAME0", " name0 ", "Name1.Caption", "Name2", "Missing"})
    EXPECT_EQ(layout.ReadString(key, "none"), store.ReadString("Layout", key, "none")) << key;
  EXPECT_EQ(layout.ReadInteger("Count", -1), 3);
  EXPECT_EQ(layout.ReadInteger("Name0", -1), -1) << "no number";
  EXPECT_EQ(layout.KeyCount(), 4);
}

TEST(OxLayoutSection, AMissingFileOrSectionReadsAsEmpty) {
  testing_support::TempDir dir;
  const TIniFile missing(dir.File("none.ini"));
  EXPECT_EQ(TLayoutSection(missing, "Layout").KeyCount(), 0);
  dir.Write("layout.ini", "[Other]\r\nName0=Open\r\n");
  const TLayoutSection layout(TIniFile(dir.File("layout.ini")), "Layout");
  EXPECT_EQ(layout.KeyCount(), 0);
  EXPECT_EQ(layout.ReadString("Name0", "none"), "none");
}

}  // namespace
