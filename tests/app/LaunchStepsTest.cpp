/*
 * Tests the steps a launch takes inside the game tree before the game starts: putting a chosen
 * showroom into the vehicles folder, copying a controller profile into the player's folder,
 * rewriting the AI values in the career file and placing or removing the menu-bar overlay. Each
 * test builds a tree, writes the mod's settings, calls Launch, and then checks the files left on
 * disk and the lines written to the log. Later launches in one test run on the same tree, so each
 * one sees what the one before it left. Two plain tests also cover the file-name filter and number
 * formatting under a comma locale.
 */
#include "app/LaunchSteps.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <locale>
#include <sstream>

#include "LaunchFixture.h"
#include "app/ProgramFiles.h"
#include "framework/core/FileSystem.h"
#include "support/ProcessUntil.h"

namespace {

// Tests compare whole file contents through Vehicles, so any stray byte, such as a lost \r\n,
// fails them.
class LaunchSteps : public LaunchFixture {
protected:
  // The tree's vehicles folder and what a launch must leave in it.
  String Vehicles(const String& File) const { return TreeFile("GameData/Vehicles/" + File); }
};

// A locale whose decimal separator is a comma, for the whole process while
// it lives: a German one when the system has it, else the C locale with a
// comma for the C++ streams (which is what a formatter built on them uses).
class CommaDecimalLocale {
public:
  // Both the C locale's name and the global C++ locale are saved so the destructor can restore
  // them for later tests. The name is copied into a String because the pointer setlocale returns
  // can be overwritten by the next setlocale call.
  CommaDecimalLocale() : FOldC(std::setlocale(LC_ALL, nullptr)), FOldCpp(std::locale()) {
    // Each candidate uses a comma as its decimal point. The first one the C library accepts
    // becomes the C++ global locale as well, and the constructor stops there.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"}) {
      if (std::setlocale(LC_ALL, name)) {
        std::locale::global(std::locale(name));
        return;
      }
    }
    // On the fallback path the C library keeps a point, and only the C++ streams get a comma,
    // through the Comma facet. The locale deletes that facet when it is done with it.
    std::setlocale(LC_ALL, "C.UTF-8");
    std::locale::global(std::locale(std::locale::classic(), new Comma));
  }
  ~CommaDecimalLocale() {
    std::setlocale(LC_ALL, FOldC.c_str());
    std::locale::global(FOldCpp);
  }
  // True when numbers written through the process's locales use a comma.
  static bool InEffect() {
    // Either path printing 0.5 as "0,5" is enough. Under the fallback the stream prints "0,5"
    // while snprintf still prints "0.5", so this returns true.
    std::ostringstream stream;
    stream << 0.5;
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 0.5);
    return stream.str() == "0,5" || String(printed) == "0,5";
  }

private:
  struct Comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  String FOldC;
  std::locale FOldCpp;
};

}  // namespace

// The cases show that dots inside a name or at its start are allowed, while empty names, "." and
// "..", any slash or backslash, a drive colon and a tab are all refused.
TEST(LaunchStepNames, OnlyPlainFileNamesAreJoinedToFolders) {
  for (const char* name : {"NewRoom.mas", "OLDROOM.MAS", "room with blanks.scn", ".hidden.mas", "a..b.mas"})
    EXPECT_TRUE(IsPlainFileName(name)) << name;
  for (const char* name : {"", ".", "..", "../x.mas", "..\\..\\config.ini", "sub/x.mas", "/etc/passwd", "C:\\x.mas",
                           "tab\there.mas"})
    EXPECT_FALSE(IsPlainFileName(name)) << name;
}

// AiRealism is the aggression divided by 100 with four decimals (85 gives 0.8500), and the
// strength is written as an integer. The two rewrites always come in this order.
TEST(LaunchStepCareer, AIValuesAreWrittenWithAPointUnderACommaDecimalLocale) {
  struct Case {
    int Aggression;
    int Strength;
    String AiRealism;
    String SinglePlayerAIStrength;
  } cases[] = {{85, 120, "AiRealism=0.8500", "SinglePlayerAIStrength=120"},
               {0, 0, "AiRealism=0.0000", "SinglePlayerAIStrength=0"},
               {100, 100, "AiRealism=1.0000", "SinglePlayerAIStrength=100"}};
  const CommaDecimalLocale locale;
  // Checked once before the cases, so a system where no comma locale takes hold fails here instead
  // of passing because it already prints a point.
  ASSERT_TRUE(CommaDecimalLocale::InEffect());
  for (const Case& c : cases) {
    TModSettings settings;
    settings.AIAggression = c.Aggression;
    settings.AIStrength = c.Strength;
    const std::vector<TLineRewrite> rewrites = CareerFileRewrites(settings);
    ASSERT_EQ(rewrites.size(), 2u);
    EXPECT_EQ(rewrites[0].NewLine, c.AiRealism);
    EXPECT_EQ(rewrites[1].NewLine, c.SinglePlayerAIStrength);
  }
}

// ---------------------------------------------------------------------------
// Showroom

TEST_F(LaunchSteps, TheShowroomReplacesTheOneVViewScnNames) {
  AddShowroom("Night", "NewRoom.mas", "NewRoom.scn");
  StartOnTree();
  WriteModSettings("Showroom=Night\n");
  Launch();
  const String showroom = DataStore() + "db/showrooms/Night/";
  const String vehicles = Tree.Root() + "GameData/Vehicles/";
  // VViewScn names OLDROOM.MAS. The launch removes that file, copies the showroom's SCN over
  // VView.SCN, and copies its MAS beside it.
  EXPECT_FALSE(TreeFileExists("GameData/Vehicles/OLDROOM.MAS"));
  EXPECT_EQ(Vehicles("VView.SCN"), "MASFile=NewRoom.mas\r\n");
  EXPECT_EQ(Vehicles("NewRoom.mas"), "mas of Night");
  EXPECT_NE(ModSettings().find("Showroom=Night"), String::npos);
  EXPECT_TRUE(Logged("LAUNCH_RF", "Loading SCN file: " + vehicles + "VView.SCN"));
  // The SCN's first line is a comment, and it is passed over while looking for the MAS name.
  EXPECT_TRUE(Logged("LAUNCH_RF", "Skipping SCN line: 1: // SHOWROOM SCENE"));
  EXPECT_TRUE(Logged("LAUNCH_RF", "Removing MAS file: " + vehicles + "OLDROOM.MAS"));
  EXPECT_TRUE(Logged("LAUNCH_RF", "Copying SCN file: " + showroom + "NewRoom.scn -> " + vehicles + "VView.SCN"));
  EXPECT_TRUE(Logged("LAUNCH_RF", "Copying MAS file: " + showroom + "NewRoom.mas -> " + vehicles + "NewRoom.mas"));
}

TEST_F(LaunchSteps, TheShowroomGoesToTheModsVehiclesFolderWhenItExists) {
  struct Case {
    bool ModFolderExists;
    String Target;
    String OldMas;  // the MAS file the configured VView.SCN names, as spelt in the target
  } cases[] = {{false, "GameData/Vehicles/", "OLDROOM.MAS"}, {true, "GameData/Vehicles/MyCars/", "OldRoom.mas"}};
  AddShowroom("Night", "NewRoom.mas", "NewRoom.scn");
  for (const Case& c : cases) {
    // The tree is written again on each pass because the previous launch replaced these files.
    Tree.File("rFm/MyMod.rfm", "Mod Name = My Mod\r\nVehiclesDir=GameData\\Vehicles\\MyCars\r\n")
        .File("GameData/Vehicles/VView.SCN", VViewScn)
        .File("GameData/Vehicles/OLDROOM.MAS", "old showroom");
    if (c.ModFolderExists)
      Tree.File("GameData/Vehicles/MyCars/VView.SCN", "MASFile=MyRoom.mas\r\n")
          .File("GameData/Vehicles/MyCars/OldRoom.mas", "old showroom");
    StartOnTree();
    WriteModSettings("Showroom=Night\n");
    Launch();
    EXPECT_EQ(TreeFile(c.Target + "NewRoom.mas"), "mas of Night") << c.Target;
    EXPECT_EQ(TreeFile(c.Target + "VView.SCN"), "MASFile=NewRoom.mas\r\n") << c.Target;
    EXPECT_FALSE(TreeFileExists(c.Target + c.OldMas)) << c.Target;
    if (c.ModFolderExists) {
      EXPECT_EQ(Vehicles("OLDROOM.MAS"), "old showroom") << "the configured folder stays";
      EXPECT_EQ(Vehicles("VView.SCN"), VViewScn);
    }
    // Closed so that the next StartOnTree starts a fresh launcher on the rewritten tree.
    CloseLauncher();
  }
}

TEST_F(LaunchSteps, AShowroomWithoutItsFilesLosesItsSettingAndTheVehiclesFolderStays) {
  struct Case {
    String Mas;
    String Scn;
    bool DeleteMas;
  } cases[] = {{"NewRoom.mas", "NewRoom.scn", true}, {"", "NewRoom.scn", false}, {"NewRoom.mas", "", false}};
  StartOnTree();
  for (const Case& c : cases) {
    AddShowroom("Night", c.Mas, c.Scn);
    if (c.DeleteMas) DeleteFile(DataStore() + "db/showrooms/Night/NewRoom.mas");
    WriteModSettings("Showroom=Night\nFOV=60\n");
    Launch();
    EXPECT_EQ(ModSettings().find("Showroom"), String::npos) << c.Mas << "|" << c.Scn;
    EXPECT_NE(ModSettings().find("FOV=60"), String::npos);
    EXPECT_EQ(Vehicles("VView.SCN"), VViewScn);
    EXPECT_EQ(Vehicles("OLDROOM.MAS"), "old showroom");
    EXPECT_FALSE(TreeFileExists("GameData/Vehicles/NewRoom.mas"));
  }
  // A showroom not in the database at all.
  WriteModSettings("Showroom=Nowhere\n");
  Launch();
  EXPECT_EQ(ModSettings().find("Showroom"), String::npos);
  EXPECT_EQ(Vehicles("OLDROOM.MAS"), "old showroom");
}

TEST_F(LaunchSteps, NamesThatAreNotPlainFileNamesCopyAndDeleteNothing) {
  struct Case {
    String Mas;
    String Scn;
    String CurrentMas;
  } cases[] = {{"../../../escape.mas", "NewRoom.scn", "OldRoom.mas"},
               {"NewRoom.mas", "../NewRoom.scn", "OldRoom.mas"},
               {"NewRoom.mas", "NewRoom.scn", "..\\..\\config.ini"},
               {"NewRoom.mas", "NewRoom.scn", "../../config.ini"}};
  StartOnTree();
  const String config = TreeFile("config.ini");
  for (const Case& c : cases) {
    // Files exist under the names the record gives, so only the names stop the step.
    AddShowroom("Odd", "NewRoom.mas", "NewRoom.scn");
    // The record is rewritten so its names are paths. Because the files exist at those paths, even
    // outside the showroom folder, only the name check can stop the copy.
    Dir.Write("data/.Vornaxis/db/showrooms/Odd/showroom.ini",
              "[Showroom]\nMASFile=" + c.Mas + "\nSCNFile=" + c.Scn + "\n");
    Dir.Write("data/.Vornaxis/db/showrooms/Odd/" + c.Mas, "escaped");
    Dir.Write("data/.Vornaxis/db/showrooms/Odd/" + c.Scn, "MASFile=escaped\r\n");
    // CurrentMas is the name VView.SCN gives for the file to remove. "../../config.ini" taken from
    // GameData/Vehicles reaches the tree's own config.ini, which must survive.
    const String scn = "MASFile=" + c.CurrentMas + "\r\n";
    Tree.File("GameData/Vehicles/VView.SCN", scn);
    WriteModSettings("Showroom=Odd\n");
    Launch();
    EXPECT_EQ(Vehicles("VView.SCN"), scn) << c.Mas << c.Scn << c.CurrentMas;
    EXPECT_EQ(Vehicles("OLDROOM.MAS"), "old showroom");
    EXPECT_EQ(TreeFile("config.ini"), config);
    EXPECT_FALSE(Dir.Exists("escape.mas"));
    EXPECT_NE(ModSettings().find("Showroom=Odd"), String::npos) << "the record is odd, not missing";
  }
  EXPECT_NE(Log().find("]LAUNCH_RF>Showroom not installed: "), String::npos);
}

// A showroom file that may not be replaced ends the launch before anything
// of the showroom changes: VView.SCN still names a MAS file that is there,
// and rFactor is not started on it.
TEST_F(LaunchSteps, ARefusedShowroomCopyEndsTheLaunchBeforeTheOldShowroomGoes) {
  AddShowroom("Night", "NewRoom.mas", "NewRoom.scn");
  StartOnTree();
  WriteModSettings("Showroom=Night\n");
  // Each file in turn is made read-only so its copy fails with EFCreateError. VView.SCN and
  // OLDROOM.MAS staying unchanged shows that the copies come before the old MAS is removed.
  for (const char* refused : {"VView.SCN", "NewRoom.mas"}) {
    const String scn = Vehicles("VView.SCN");
    // Writing the file back with its current contents (empty when it is absent) makes sure there
    // is a file for chmod to act on.
    Tree.File(String("GameData/Vehicles/") + refused, Vehicles(refused));
    ASSERT_EQ(chmod((Tree.Root() + "GameData/Vehicles/" + refused).c_str(), 0444), 0);
    EXPECT_THROW(Launch(), EFCreateError) << refused;
    EXPECT_EQ(Vehicles("VView.SCN"), scn) << refused;
    EXPECT_EQ(Vehicles("OLDROOM.MAS"), "old showroom") << refused;
    // A pause long enough for a started game to have written its "ran" record.
    testing_support::ProcessFor(200);
    EXPECT_FALSE(Dir.Exists("ran")) << refused;
    // Write permission comes back so the next pass can change the file.
    ASSERT_EQ(chmod((Tree.Root() + "GameData/Vehicles/" + refused).c_str(), 0644), 0);
  }
}

// A showroom name in the mod's settings that leads out of the showroom
// database (a hand-edited list it was chosen from) installs nothing from there.
TEST_F(LaunchSteps, AShowroomNameThatLeadsOutOfTheDatabaseInstallsNothing) {
  StartOnTree();
  Dir.Write("data/.Vornaxis/escape/showroom.ini", "[Showroom]\nMASFile=Out.mas\nSCNFile=Out.scn\n");
  Dir.Write("data/.Vornaxis/escape/Out.mas", "escaped");
  Dir.Write("data/.Vornaxis/escape/Out.scn", "MASFile=Out.mas\r\n");
  const String scn = Vehicles("VView.SCN");
  // From db/showrooms/, "../../escape" reaches the escape folder written above, beside db.
  WriteModSettings("Showroom=../../escape\n");
  Launch();
  EXPECT_EQ(Vehicles("VView.SCN"), scn);
  EXPECT_FALSE(TreeFileExists("GameData/Vehicles/Out.mas"));
  EXPECT_EQ(Vehicles("OLDROOM.MAS"), "old showroom");
  EXPECT_NE(Log().find("]LAUNCH_RF>Showroom not installed: the name cannot name a folder of the showroom database: "
                       "../../escape"),
            String::npos);
}

// ---------------------------------------------------------------------------
// Controller profile and career file

TEST_F(LaunchSteps, TheControllerProfileIsCopiedIntoTheChosenPlayerProfile) {
  Tree.File("UserData/Controller/Wheel.ini", "[ Input ]\r\nSteer Left=\"(0, 1)\"\r\n");
  StartOnTree();
  WriteModSettings("Controller=Wheel\n");
  Launch();
  // The profile is copied byte for byte, under the fixed name Controller.ini in the chosen
  // player's folder.
  EXPECT_EQ(TreeFile("UserData/Bob/Controller.ini"), "[ Input ]\r\nSteer Left=\"(0, 1)\"\r\n");
  EXPECT_TRUE(Logged("LAUNCH_RF", "Copying controller profile: " + Tree.Root() + "UserData/Controller/Wheel.ini -> " +
                                      Tree.Root() + "UserData/Bob/Controller.ini"));

  WriteModSettings("Controller=Pad\n");
  // The earlier copy is deleted first, so its absence afterwards shows nothing was copied for the
  // missing Pad profile.
  DeleteFile(Tree.Root() + "UserData/Bob/Controller.ini");
  Launch();
  EXPECT_EQ(ModSettings().find("Controller"), String::npos) << "a profile that is gone loses its setting";
  EXPECT_FALSE(TreeFileExists("UserData/Bob/Controller.ini"));
}

// Names from the settings file that are joined to folders stay in them: a
// controller or player name that is a path copies or rewrites nothing.
TEST_F(LaunchSteps, ControllerAndPlayerNamesThatArePathsTouchNoFile) {
  Dir.Write("outside.ini", "not a controller profile");
  Tree.File("UserData/Controller/Wheel.ini", "wheel").File("Bob.PLR", "Vertical FOV Angle=\"34\"\r\n")
      .File("Bob/keep", "");  // UserData/../Bob/../Bob.PLR leads to the root's Bob.PLR
  StartOnTree();
  // "../Wheel" would lead to UserData/Wheel.ini, which does not exist, yet the log must still give
  // the name as the reason for refusing.
  for (const char* name : {"../../../outside", "..\\..\\..\\outside", "../Wheel"}) {
    WriteModSettings(String("Controller=") + name + "\n");
    Launch();
    EXPECT_FALSE(TreeFileExists("UserData/Bob/Controller.ini")) << name;
    EXPECT_TRUE(
        Logged("LAUNCH_RF", String("Controller profile not copied: the name is not a plain file name: ") + name));
  }
  // Were the name joined as a path, the FOV rewrite would land in the root's Bob.PLR, which must
  // still say 34.
  WriteModSettings("Player=../Bob\nFOV=90\n");
  Launch();
  EXPECT_EQ(TreeFile("Bob.PLR"), "Vertical FOV Angle=\"34\"\r\n");
  EXPECT_TRUE(Logged("LAUNCH_RF", "Player file not rewritten: the player name is not a plain file name: ../Bob"));
}

TEST_F(LaunchSteps, TheCareerFileTakesTheAISettingsAndKeepsEveryOtherLine) {
  // The input mixes \r\n, \n, a bare \r and a last line with no ending, and writes the key in
  // different cases. The output ends every line with \r\n, replaces the keys whatever their case,
  // and keeps the commented line and the longer ...Boost key.
  const String career =
      "[ CAREER ]\r\n"
      "// AIRealism=0.1\r\n"
      "AIRealism=0.5000\r\n"
      "Experience=1200\n"
      "singleplayeraistrength=80\r"
      "SinglePlayerAIStrengthBoost=1\r\n"
      "Money=25000";
  Tree.File("UserData/Bob/MyMod.cch", career);
  StartOnTree();
  WriteModSettings("AIAggression=85\nAIStrength=120\n");
  Launch();
  EXPECT_EQ(TreeFile("UserData/Bob/MyMod.cch"),
            "[ CAREER ]\r\n// AIRealism=0.1\r\nAiRealism=0.8500\r\nExperience=1200\r\nSinglePlayerAIStrength=120\r\n"
            "SinglePlayerAIStrengthBoost=1\r\nMoney=25000\r\n");
  EXPECT_TRUE(Logged("LAUNCH_RF", "Updating career file: " + Tree.Root() + "UserData/Bob/MyMod.cch"));

  // Without the key the defaults apply; without a career file nothing is written.
  WriteModSettings("");
  Launch();
  // 1.0000 is the value aggression 100 gives, the same as the third case of the locale test.
  EXPECT_NE(TreeFile("UserData/Bob/MyMod.cch").find("AiRealism=1.0000\r\nExperience"), String::npos);
  DeleteFile(Tree.Root() + "UserData/Bob/MyMod.cch");
  Launch();
  EXPECT_FALSE(TreeFileExists("UserData/Bob/MyMod.cch"));
}

// ---------------------------------------------------------------------------
// The overlay

TEST_F(LaunchSteps, TheOverlayFileIsPutInPlaceOrRemovedAsTheSettingSays) {
  // The copied overlay must equal, byte for byte, the one beside the programs.
  const String shipped = ReadFileBytes(ProgramDataFolder() + "static_overlay0000.tga", ReadBound::Binary);
  ASSERT_FALSE(shipped.empty()) << "the build puts it beside the programs";
  const String overlay = "GameData/Options/static_overlay0000.tga";
  StartOnTree();

  WriteModSettings("RemoveUIMenuBar=1\n");
  Launch();
  EXPECT_EQ(TreeFile(overlay), shipped);
  EXPECT_TRUE(Logged("LAUNCH_RF", "Remove UI menu bar: Copying file: " + ProgramDataFolder() +
                                      "static_overlay0000.tga -> " + Tree.Root() + overlay));

  // An overlay already in place, even one the user made, is not overwritten while the setting is
  // on.
  Tree.File(overlay, "the user's own");
  Launch();
  EXPECT_EQ(TreeFile(overlay), "the user's own") << "an overlay in place stays as it is";

  // Setting 0 removes the overlay, including the user's own file written above.
  WriteModSettings("RemoveUIMenuBar=0\n");
  Launch();
  EXPECT_FALSE(TreeFileExists(overlay));
  EXPECT_TRUE(Logged("LAUNCH_RF", "Reset UI menu bar: Removing file: " + Tree.Root() + overlay));
}

TEST_F(LaunchSteps, TheModsOwnOptionsFolderComesBeforeConfigs) {
  // The value has spaces around it, and the overlay still lands in GameData/MyOptions, so it is
  // trimmed. Options.txt makes sure the folder exists.
  Tree.File("rFm/MyMod.rfm", "Mod Name = My Mod\r\nOptionsDir= GameData\\MyOptions \r\n")
      .File("GameData/MyOptions/Options.txt", "");
  StartOnTree();
  // Empty settings still place an overlay, so removing the menu bar is on by default.
  WriteModSettings("");
  Launch();
  EXPECT_TRUE(TreeFileExists("GameData/MyOptions/static_overlay0000.tga"));
  EXPECT_FALSE(TreeFileExists("GameData/Options/static_overlay0000.tga"));
}

TEST_F(LaunchSteps, AnOptionsFolderOutsideTheRootGetsNoOverlay) {
  // ..\Elsewhere from the root leads to a folder beside the tree, which is outside it.
  Tree.File("rFm/MyMod.rfm", "Mod Name = My Mod\r\nOptionsDir=..\\Elsewhere\r\n");
  Dir.Write("Elsewhere/keep", "");
  StartOnTree();
  WriteModSettings("");
  Launch();
  EXPECT_FALSE(Dir.Exists("Elsewhere/static_overlay0000.tga"));
  EXPECT_FALSE(RunnerRecord().empty()) << "the launch goes on";
}
