/*
 * Checks translation between rFactor's Windows-style paths and native ones. It also checks
 * ResolveRFactorPath, which matches each part of a path against the disk without regard to case.
 * Parts that exist come back spelled as on disk, and the rest come back as given.
 */
#include "framework/core/RFactorPath.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/core/FileSystem.h"
#include "support/TempDir.h"

TEST(RFactorPath, WindowsRelativePathsBecomeNative) {
  const struct {
    const char* rfactor;
    const char* native;
  } cases[] = {
      {"GameData\\Vehicles\\", "GameData/Vehicles/"},
      {".\\UserData\\", "UserData/"},
      {".\\.\\UserData\\player\\", "UserData/player/"},
      {"GameData\\Locations\\..\\Shared", "GameData/Locations/../Shared"},
      {"config.ini", "config.ini"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rfactor);
    EXPECT_EQ(RFactorPathToNative(c.rfactor), c.native);
  }
  EXPECT_EQ(NativePathToRFactor("GameData/Vehicles/"), "GameData\\Vehicles\\");

  // With WINEPREFIX set, a drive letter maps into the prefix's dosdevices folder in lower case; a
  // drive with no delimiter after its colon gets one.
  setenv("WINEPREFIX", "/prefix", 1);
  EXPECT_EQ(RFactorPathToNative("C:\\Games\\rFactor\\"), "/prefix/dosdevices/c:/Games/rFactor/");
  EXPECT_EQ(RFactorPathToNative("Z:mods"), "/prefix/dosdevices/z:/mods");
  unsetenv("WINEPREFIX");
}

TEST(RFactorPath, ResolvesEachComponentWithoutRegardToCase) {
  testing_support::TempDir dir;
  dir.Write("GameData/Vehicles/F1/car.VEH", "v");
  dir.Write("UserData/Player/Player.PLR", "p");
  dir.Write("UserData/player.txt", "not a folder");  // a file that must not capture the folder
  dir.Write("Both/exact", "");
  dir.Write("both/lower", "");
  const String root = dir.Path();

  const struct {
    const char* asked;
    const char* answer;
  } cases[] = {
      {"gamedata/VEHICLES/f1/CAR.veh", "GameData/Vehicles/F1/car.VEH"},   // exists in other case
      {"GameData/Vehicles/F1/car.VEH", "GameData/Vehicles/F1/car.VEH"},   // exact
      {"userdata/PLAYER/player.plr", "UserData/Player/Player.PLR"},       // a folder, not the file
      {"gamedata/vehicles/", "GameData/Vehicles/"},                       // trailing delimiter kept
      {"gamedata/vehicles/New/x.veh", "GameData/Vehicles/New/x.veh"},     // to create: rest as given
      {"none/Vehicles", "none/Vehicles"},                                 // nothing beyond a missing part
      {"Both/lower", "Both/lower"},                                       // exact "Both" has no "lower"
      {"both/exact", "both/exact"},                                       // the exact folder wins
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    // When both Both and both exist, the exact spelling wins and the other is never tried, so
    // lower in Both/lower stays as given. Once a part is missing, everything after it is kept as
    // asked, and a trailing delimiter survives.
    EXPECT_EQ(ResolveRFactorPath(root + c.asked), root + c.answer);
  }

  const String before = GetCurrentDir();
  ASSERT_TRUE(SetCurrentDir(root));
  // Relative paths resolve against the current folder; ./ and .. stay in the answer while the
  // parts around them are still matched.
  EXPECT_EQ(ResolveRFactorPath("gamedata/vehicles/f1"), "GameData/Vehicles/F1");
  EXPECT_EQ(ResolveRFactorPath("./userdata/../GAMEDATA"), "./UserData/../GameData");
  SetCurrentDir(before);
  EXPECT_EQ(ResolveRFactorPath(""), "");
}

TEST(RFactorPath, CreatingReusesAnExistingNameInAnotherCase) {
  testing_support::TempDir dir;
  dir.Write("UserData/Controller/Wheel.ini", "old");
  // An existing file asked for in another case resolves to its name on disk, so a write replaces
  // that file rather than adding a second one spelled differently.
  const String target = ResolveRFactorPath(dir.File(RFactorPathToNative("userdata\\controller\\WHEEL.INI")));
  EXPECT_EQ(target, dir.File("UserData/Controller/Wheel.ini"));
  const String fresh = ResolveRFactorPath(dir.File("userdata/controller/New.ini"));
  // For a new file, the folders take their names on disk and the file keeps the name asked.
  EXPECT_EQ(fresh, dir.File("UserData/Controller/New.ini"));
}
