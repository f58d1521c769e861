/*
 * Tests how the application-data component works out its folders. The free and static helpers that
 * add a trailing slash and compare version texts are checked directly. A fixture then points
 * XDG_DATA_HOME at a temporary folder, restoring it in TearDown, and the tests check the data
 * folder, a custom folder below it, and how that folder is created.
 */
#include "components/simfiles/NxApplicationData.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TempDir.h"

namespace {

// Points the user's data folder at a folder of the test's own.
class ApplicationDataFolder : public ::testing::Test {
protected:
  void SetUp() override {
    FSavedDataHome = std::getenv("XDG_DATA_HOME");
    setenv("XDG_DATA_HOME", Dir.File("data").c_str(), 1);
  }
  void TearDown() override { setenv("XDG_DATA_HOME", FSavedDataHome.c_str(), 1); }

  testing_support::TempDir Dir;
  // Data is built before SetUp changes the variable, so the expectations below depend on the data
  // folder being read when it is asked for, not at construction.
  TNxApplicationData Data{nullptr};

private:
  String FSavedDataHome;
};

}  // namespace

TEST(ApplicationData, AppendTrailingSlash) {
  EXPECT_EQ(AppendTrailingSlash(""), "/");
  EXPECT_EQ(AppendTrailingSlash("/home/u/"), "/home/u/");
  EXPECT_EQ(AppendTrailingSlash("/home/u"), "/home/u/");
  EXPECT_EQ(TNxApplicationData::AppendTrailingSlash("x"), "x/");
}

TEST(ApplicationData, VersionCompareTellsWhetherTheTextsDiffer) {
  // Comparison is by exact text, and true means the texts differ: "1.20" and "1.2A" each differ
  // from their partner.
  EXPECT_FALSE(TNxApplicationData::VersionCompare("1.2", "1.2"));
  EXPECT_TRUE(TNxApplicationData::VersionCompare("1.2", "1.20"));
  EXPECT_TRUE(TNxApplicationData::VersionCompare("1.2a", "1.2A"));
}

TEST_F(ApplicationDataFolder, FoldersBelowTheUsersDataFolder) {
  EXPECT_EQ(Data.AppdataPath(), Dir.File("data/"));
  EXPECT_EQ(Data.GetCustomAppdataPath(), Dir.File("data/"));
  // A custom path of blanks only leaves the custom folder at the data folder itself.
  Data.SetCustomDataPath("   ");
  EXPECT_EQ(Data.GetCustomAppdataPath(), Dir.File("data/"));
  Data.SetCustomDataPath(".Vornaxis");
  Data.SetIniFile("Vornaxis.ini");
  EXPECT_EQ(Data.GetCustomAppdataPath(), Dir.File("data/.Vornaxis/"));
  // Working out the path creates nothing; only CreateCustomDataPath makes the folder.
  EXPECT_FALSE(Dir.Exists("data/.Vornaxis"));
  Data.CreateCustomDataPath();
  EXPECT_TRUE(Dir.Exists("data/.Vornaxis"));
  EXPECT_EQ(Data.IniFile(), "Vornaxis.ini");
}

TEST_F(ApplicationDataFolder, CreatesEveryLevelAndTheUsersDataFolderItself) {
  Data.SetCustomDataPath("a/b/");
  Data.CreateCustomDataPath();
  EXPECT_TRUE(Dir.Exists("data/a/b"));
  // Blanks that were ignored for the path above are taken as a folder name when creating.
  Data.SetCustomDataPath("  ");
  Data.CreateCustomDataPath();
  EXPECT_TRUE(Dir.Exists("data/  "));
}
