#include "app/ModDatabase.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/core/FileSystem.h"
#include "support/TempDir.h"

using namespace std::string_literals;

namespace {

std::vector<String> Items(const TStrings& List) {
  std::vector<String> items;
  for (int i = 0; i < List.Count(); ++i) items.push_back(List.Strings(i));
  return items;
}

void SetItems(TStrings& List, const std::vector<String>& Items) {
  List.Clear();
  for (const String& item : Items) List.Add(item);
}

// A per-user data folder with its "db/mods/" and an rFactor mod folder.
struct ModDatabaseTest : ::testing::Test {
  ModDatabaseTest() { ForceDirectories(Store + "db/mods"); }

  void InstallMod(const String& Name, const String& Text) { Dir.Write("rf/rFm/" + Name, Text); }
  void UninstallMod(const String& Name) { DeleteFile(RFMFolder + Name); }

  TModDatabaseScan Scan(const std::vector<String>& Installed) {
    SetItems(RFMList, Installed);
    Log.clear();
    return ScanModDatabase(Store, RFMFolder, RFMList, Known, New,
                           [this](const String& Text) { Log.push_back(Text); });
  }

  testing_support::TempDir Dir;
  const String Store = Dir.File("store/");
  const String RFMFolder = Dir.File("rf/rFm/");
  TStringList RFMList, Known, New;
  std::vector<String> Log;
};

}  // namespace

TEST(ModDisplayName, IsTheFirstModNameValueElseTheFileName) {
  testing_support::TempDir dir;
  const struct {
    const char* Text;
    const char* Name;
  } cases[] = {
      {"// Mod Name = Commented\r\n  mod name  =  My Mod \r\nMod Name=Second", "My Mod"},
      {"MOD NAME without a value\nModName=NoBlank\nMOD NAME=\"Quoted \"\"One\"\"\"", "Quoted \"One\""},
      {"Mod Name =   \r\n", "x.rfm"},
      {"VehiclesDir=GameData\r\n", "x.rfm"},
      {"", "x.rfm"},
  };
  for (const auto& c : cases) {
    dir.Write("x.rfm", c.Text);
    EXPECT_EQ(ModDisplayName(dir.Path(), "x.rfm"), c.Name) << c.Text;
  }
  EXPECT_EQ(ModDisplayName(dir.Path(), "gone.rfm"), "gone.rfm");
}

TEST(ModDatabaseNames, OnlyPlainFileNamesStandForAModFolder) {
  for (const char* name : {"MyMod.rfm", "a..rfm", "NoExtension", "with blank.RFM"})
    EXPECT_TRUE(IsPlainModFileName(name)) << name;
  for (const char* name : {"", "  ", ".", "..", ".rfm", "..rfm", "...rfm", "../x.rfm", "a/b.rfm", "a\\b.rfm"})
    EXPECT_FALSE(IsPlainModFileName(name)) << name;
}

TEST_F(ModDatabaseTest, KnownModListLeavesBlankLinesOut) {
  LoadKnownModList(Store + "db/knownmods.dat", Known);
  EXPECT_TRUE(Items(Known).empty());
  Dir.Write("store/db/knownmods.dat", "A.rfm\r\n\r\n   \r\nB.rfm");
  LoadKnownModList(Store + "db/knownmods.dat", Known);
  EXPECT_EQ(Items(Known), (std::vector<String>{"A.rfm", "B.rfm"}));
}

// The first scan gives every installed mod a folder with an exact copy of its
// RFM file and lists it as known and new; names keep their list order.
TEST_F(ModDatabaseTest, FirstScanImportsEveryModAndSavesTheKnownList) {
  const String odd = "Mod Name = Odd\r\nNul\0Byte\nno final newline"s;
  InstallMod("Odd.rfm", odd);
  InstallMod("B.RFM", "mod name=Bee\r\n");
  InstallMod("a.rfm", "// no name\r\n");
  const TModDatabaseScan scan = Scan({"Odd.rfm", "B.RFM", "a.rfm"});

  EXPECT_EQ(scan.ModNames, (std::vector<String>{"Odd", "Bee", "a.rfm"}));
  EXPECT_EQ(scan.Added, 3);
  EXPECT_EQ(scan.Removed, 0);
  EXPECT_EQ(Items(New), (std::vector<String>{"Odd.rfm", "B.RFM", "a.rfm"}));
  EXPECT_EQ(Items(Known), Items(New));
  EXPECT_EQ(Dir.Read("store/db/mods/Odd/Odd.rfm"), odd);
  EXPECT_EQ(Dir.Read("store/db/mods/B/B.RFM"), "mod name=Bee\r\n");
  EXPECT_TRUE(Dir.Exists("store/db/mods/a/a.rfm"));
  EXPECT_EQ(Dir.Read("store/db/knownmods.dat"), "Odd.rfm\r\nB.RFM\r\na.rfm\r\n");
  const std::vector<String> firstMod = {"Creating db dir: " + Store + "db/mods/Odd/",
                                        "Importing rFm file to db: " + RFMFolder + "Odd.rfm -> " + Store +
                                            "db/mods/Odd/Odd.rfm",
                                        "Checking for known mod: Odd.rfm"};
  EXPECT_EQ(std::vector<String>(Log.begin(), Log.begin() + 3), firstMod);
  EXPECT_EQ(Log.back(), "Updating known mods: " + Store + "db/knownmods.dat");
}

// A rescan removes what went (folder, settings and notes), adds what came,
// and keeps an existing folder's copy as it was.
TEST_F(ModDatabaseTest, RescanAddsNewModsAndDeletesTheFoldersOfRemovedOnes) {
  InstallMod("Keep.rfm", "Mod Name=Keep\r\n");
  InstallMod("Gone.rfm", "Mod Name=Gone\r\n");
  Scan({"Keep.rfm", "Gone.rfm"});
  Dir.Write("store/db/mods/Gone/settings.ini", "[Settings]\r\n");
  Dir.Write("store/db/mods/Gone/modnotes.dat", "notes");
  UninstallMod("Gone.rfm");
  InstallMod("Keep.rfm", "Mod Name=Changed\r\n");
  InstallMod("New.rfm", "Mod Name=New\r\n");

  const TModDatabaseScan scan = Scan({"New.rfm", "Keep.rfm"});
  EXPECT_EQ(scan.ModNames, (std::vector<String>{"New", "Changed"}));
  EXPECT_EQ(scan.Added, 1);
  EXPECT_EQ(scan.Removed, 1);
  EXPECT_EQ(Items(New), std::vector<String>{"New.rfm"});
  EXPECT_FALSE(DirectoryExists(Store + "db/mods/Gone"));
  EXPECT_EQ(Dir.Read("store/db/mods/Keep/Keep.rfm"), "Mod Name=Keep\r\n");
  EXPECT_EQ(Dir.Read("store/db/knownmods.dat"), "Keep.rfm\r\nNew.rfm\r\n");

  const TModDatabaseScan unchanged = Scan({"New.rfm", "Keep.rfm"});
  EXPECT_EQ(unchanged.Added + unchanged.Removed, 0);
}

// Names compare without case, and a folder made under another spelling is
// the mod's folder: nothing is added, removed or created twice.
TEST_F(ModDatabaseTest, ANameInAnotherLetterCaseIsTheSameMod) {
  SetItems(Known, {"MYMOD.RFM"});
  Dir.Write("store/db/mods/MYMOD/MYMOD.RFM", "old copy");
  InstallMod("MyMod.rfm", "Mod Name=Mine\r\n");
  const TModDatabaseScan scan = Scan({"MyMod.rfm"});
  EXPECT_EQ(scan.Added + scan.Removed, 0);
  EXPECT_FALSE(DirectoryExists(Store + "db/mods/MyMod"));
  EXPECT_EQ(Items(Known), std::vector<String>{"MYMOD.RFM"});
}

// Known names that could lead outside a mod's own folder are dropped from
// the list without deleting anything.
TEST_F(ModDatabaseTest, UnsafeKnownNamesNeverDeleteAnything) {
  Dir.Write("store/db/showrooms.dat", "OEM\r\n");
  Dir.Write("store/db/mods/stray.txt", "x");
  Dir.Write("store/outside.rfm", "x");
  SetItems(Known, {"", " ", ".rfm", "..rfm", "...rfm", "../outside.rfm", "mods/stray.txt", "..\\outside.rfm"});
  const TModDatabaseScan scan = Scan({});
  EXPECT_EQ(scan.Removed, 0);
  EXPECT_TRUE(Items(Known).empty());
  EXPECT_TRUE(Dir.Exists("store/db/showrooms.dat"));
  EXPECT_TRUE(Dir.Exists("store/db/mods/stray.txt"));
  EXPECT_TRUE(Dir.Exists("store/outside.rfm"));
  EXPECT_EQ(Dir.Read("store/db/knownmods.dat"), "");
}

TEST_F(ModDatabaseTest, DeletingAModFolderKeepsSubFoldersAndDotFiles) {
  Dir.Write("store/db/mods/Plain/Plain.rfm", "x");
  Dir.Write("store/db/mods/Plain/settings.ini", "x");
  DeleteModFolder(Store, "Plain.rfm");
  EXPECT_FALSE(DirectoryExists(Store + "db/mods/Plain"));

  Dir.Write("store/db/mods/Full/Full.rfm", "x");
  Dir.Write("store/db/mods/Full/.keep", "x");
  Dir.Write("store/db/mods/Full/Sub/file", "x");
  DeleteModFolder(Store, "Full.rfm");
  EXPECT_FALSE(Dir.Exists("store/db/mods/Full/Full.rfm"));
  EXPECT_TRUE(Dir.Exists("store/db/mods/Full/.keep"));
  EXPECT_TRUE(Dir.Exists("store/db/mods/Full/Sub/file"));
}

TEST(ModDatabaseAlerts, TextsCountInTheSingularOrPlural) {
  EXPECT_EQ(NewModsAlertText(1), "1 new mod has been added to the database.");
  EXPECT_EQ(NewModsAlertText(3), "3 new mods have been added to the database.");
  EXPECT_EQ(RemovedModsAlertText(1), "1 mod has been removed from the database.");
  EXPECT_EQ(RemovedModsAlertText(2), "2 mods have been removed from the database.");
}
