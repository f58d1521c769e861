#include "app/ShowroomPackage.h"

#include <gtest/gtest.h>

#include "framework/core/FileSystem.h"

namespace {

const String kPack = "{#RFVORNAXIS_SHOWROOM_PACK#}";

}  // namespace

TEST(ShowroomPackageComment, MarkerLinesThenTrimmedNotesAfterABlankLine) {
  struct Case {
    const char* name;
    const char* notes;
    const char* comment;
  } cases[] = {
      {"Dusk", "Night lights", "{#RFVORNAXIS_SHOWROOM_PACK#}\n{#RFVORNAXIS_SHOWROOM_NAME=Dusk#}\n\nNight lights"},
      {"Dusk", " \r\n\t ", "{#RFVORNAXIS_SHOWROOM_PACK#}\n{#RFVORNAXIS_SHOWROOM_NAME=Dusk#}"},
      {"A b", "\r\nline 1\r\nline 2\r\n",
       "{#RFVORNAXIS_SHOWROOM_PACK#}\n{#RFVORNAXIS_SHOWROOM_NAME=A b#}\n\nline 1\r\nline 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShowroomPackageComment(c.name, c.notes), c.comment) << c.name;
}

TEST(ShowroomPackageComment, NameReadBackOnlyFromAPackageComment) {
  struct Case {
    String comment;
    bool isPackage;
    String name;
  } cases[] = {
      {ShowroomPackageComment("Dusk", "Night lights"), true, "Dusk"},
      {ShowroomPackageComment("Dusk #2 {x}", "{#RFVORNAXIS_SHOWROOM_NAME=Other#}"), true, "Dusk #2 {x}"},
      {"", false, ""},
      {kPack, false, ""},
      {kPack + "\n", false, ""},
      {"notes\n" + kPack + "\n{#RFVORNAXIS_SHOWROOM_NAME=Dusk#}", false, ""},
      {kPack + "\nnotes\n{#RFVORNAXIS_SHOWROOM_NAME=Dusk#}", false, ""},
      // The markers are recognised in any case and with blanks around them...
      {"  {#rfvornaxis_showroom_pack#} \n {#RFVORNAXIS_SHOWROOM_NAME=Dusk#}", true, " Dusk"},
      // ...but only their exact spelling leaves the name.
      {kPack + "\n{#rfvornaxis_showroom_name=Dusk#}", true, "{#rfvornaxis_showroom_name=Dusk"},
      // Lines end at line feeds alone: a carriage return stays in the name.
      {kPack + "\r\n{#RFVORNAXIS_SHOWROOM_NAME=Dusk#}\r\n\r\nnotes", true, "Dusk\r"},
  };
  for (const Case& c : cases) {
    String name;
    EXPECT_EQ(ReadShowroomPackageName(c.comment, name), c.isPackage) << c.comment;
    EXPECT_EQ(name, c.name) << c.comment;
  }
}

TEST(ShowroomPackageNames, OnlyPlainFolderNamesAreSafe) {
  for (const char* name : {"Dusk", "OEM", "Night Lights 2", "a.b", ".hidden", "{#x=y", "Zoë"})
    EXPECT_TRUE(IsSafeShowroomName(name)) << name;
  for (const String& name : {String(), String("."), String(".."), String("a/b"), String("..\\x"), String("C:x"),
                            String("Dusk\r"), String("tab\there"), String("del\x7F"), String("Dusk."),
                            String("Dusk "), String("a\0b", 3)})
    EXPECT_FALSE(IsSafeShowroomName(name)) << name;
}

TEST(ShowroomPackageNames, EntriesMustStayInsideTheShowroomFolder) {
  for (const char* entry : {"Dusk\\VView.SCN", "Dusk/dusk.mas", "Dusk\\", "Dusk/sub/preview.jpg", "Dusk\\a..b"})
    EXPECT_TRUE(PackageEntryInShowroom(entry, "Dusk")) << entry;
  for (const char* entry : {"Dusk", "dusk\\VView.SCN", "Other\\VView.SCN", "VView.SCN", "..\\Dusk\\x",
                            "Dusk\\..\\Other\\x", "Dusk\\..", "Dusk\\.\\x", "Dusk\\\\x", "/Dusk/x", "DuskX\\y",
                            "Dusk\\sub\\..\\..\\x"})
    EXPECT_FALSE(PackageEntryInShowroom(entry, "Dusk")) << entry;
}

TEST(ShowroomPackageTempFolder, EachCallMakesANewEmptyFolderInTheTemporaryFolder) {
  const String first = CreatePackageTempFolder();
  const String second = CreatePackageTempFolder();
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  for (const String& folder : {first, second}) {
    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_EQ(ExtractFilePath(ExcludeTrailingPathDelimiter(folder)), GetTempPath());
    TSearchRec found;
    int entries = 0;
    for (int r = FindFirst(folder + "*", faAnyFile, found); r == 0; r = FindNext(found)) ++entries;
    FindClose(found);
    EXPECT_EQ(entries, 2) << "only . and ..";
    EXPECT_TRUE(RemoveDir(folder));
  }
}
