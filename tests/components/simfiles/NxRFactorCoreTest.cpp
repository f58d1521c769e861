/*
 * Checks how the rFactor core answers folder paths, config values, RFM values and file lists for a
 * temporary tree whose folders and files are spelt in other letter cases than config.ini and the
 * RFM files use. The fixture writes config.ini and the mod, vehicle, player and controller files
 * under one root and points the core at it. Each test then rewrites config.ini with Config, or
 * moves the root, and asks again. The expectations only hold if every answer reads the tree
 * afresh. Lists come back in folder order, so Items sorts them before they are compared.
 */
#include "components/simfiles/NxRFactorCore.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/core/FileSystem.h"
#include "framework/core/Shell.h"
#include "framework/core/Streams.h"
#include "support/BoundedChild.h"
#include "support/TempDir.h"
#include "support/UnopenableFile.h"

using namespace std::string_literals;

namespace {

// Copies and sorts the names so that a comparison does not depend on the order of directory
// entries; the list is dereferenced without a check, so callers pass one the core returned
// non-null.
std::vector<String> Items(const std::unique_ptr<TStringList>& List) {
  std::vector<String> items;
  for (int i = 0; i < List->Count(); ++i) items.push_back(List->Strings(i));
  std::sort(items.begin(), items.end());  // the folder's own order is not fixed
  return items;
}

// An rFactor tree copied from Windows: its folders and files are spelt in
// other letter cases than config.ini and the RFM files use.
class RFactorTree : public ::testing::Test {
protected:
  // The root is set before any file exists, and later answers still see the files, because each
  // question reads the tree when it is asked.
  void SetUp() override {
    Core.SetRootPath(Root);
    // Backslashes, trailing separators and CRLF ends as on Windows; "rFm" and
    // "GameData\\Vehicles\\" must resolve to the disk's "RFM" and "gamedata/VEHICLES".
    Config("// rFactor\r\nGamesDir=rFm\\\r\nVehiclesDir=GameData\\Vehicles\\\r\nSaveDir=UserData\\\r\n"
           "OptionsDir=GameData\\Options\r\n");
    Dir.Write("rf/RFM/MyMod.rfm", "// mod\r\nMod Name = My Mod\r\nVehiclesDir=GameData\\Vehicles\\MyCars\r\n");
    // Decoys for the RFM list: Lists expects only MyMod.rfm and OTHER.RFM, so a non-.rfm file, a
    // dot-file and a subfolder are left out.
    Dir.Write("rf/RFM/OTHER.RFM", "");
    Dir.Write("rf/RFM/notes.txt", "");
    Dir.Write("rf/RFM/.hidden.rfm", "");
    Dir.Write("rf/RFM/Sub/x", "");
    Dir.Write("rf/gamedata/VEHICLES/x", "");
    // A profile counts only as a .plr file named like its own folder below userdata, in any case,
    // and it is listed as the folder name plus ".PLR": Bob/bob.plr gives "Bob.PLR".
    // Empty/other.plr, the dot-folder and Stray.PLR at the top are not listed.
    Dir.Write("rf/userdata/Bob/bob.plr", "");
    Dir.Write("rf/userdata/Ann/Ann.PLR", "");
    Dir.Write("rf/userdata/Empty/other.plr", "");
    Dir.Write("rf/userdata/.Old/.Old.PLR", "");
    Dir.Write("rf/userdata/Stray.PLR", "");
    // Controller profiles are the .ini files of the controller folder, listed as spelt on disk
    // (PAD.INI, Wheel.ini); readme.txt and .x.ini are not listed.
    Dir.Write("rf/userdata/controller/Wheel.ini", "");
    Dir.Write("rf/userdata/controller/PAD.INI", "");
    Dir.Write("rf/userdata/controller/readme.txt", "");
    Dir.Write("rf/userdata/controller/.x.ini", "");
  }
  // Written as CONFIG.INI, so the core must find config.ini whatever its letter case.
  void Config(const String& Text) { Dir.Write("rf/CONFIG.INI", Text); }

  testing_support::TempDir Dir;
  // Ends in "/", so expected paths are built as Root + relative folder + "/".
  const String Root = Dir.File("rf/");
  TNxRFactorCore Core{nullptr};
};

}  // namespace

// Answers carry the disk's spelling and a trailing slash; setting the root without its trailing
// slash gives the same answers.
TEST_F(RFactorTree, FolderAnswersAreTheFoldersAsSpeltOnDisk) {
  EXPECT_EQ(Core.GetRFMPath(), Root + "RFM/");
  EXPECT_EQ(Core.GetVehiclesPath(), Root + "gamedata/VEHICLES/");
  EXPECT_EQ(Core.GetUserDataPath(), Root + "userdata/");
  Core.SetRootPath(Dir.File("rf"));
  EXPECT_EQ(Core.GetRFMPath(), Root + "RFM/");
}

TEST_F(RFactorTree, FolderAnswersFromConfigLines) {
  // Traced cases: the key matches in any case, with spaces around it and quotes stripped;
  // "GamesDirX" still matches as a prefix; a commented line and a key line without "=" are passed
  // over for a later line; with no value the answer falls back to the RFM folder; an empty value
  // gives Root + "/"; NUL bytes read as spaces; backslashes become "/" and a slash is appended.
  const struct {
    String Config, RFMPath;
  } cases[] = {
      {"GAMESDIR = rfm", "RFM/"},
      {"  gamesdir=\"rFm\"  ", "RFM/"},
      {"GamesDirX=New\\Mods", "New/Mods/"},
      {"// GamesDir=Old\r\nGamesDir\r\nGamesDir=Mods", "Mods/"},
      {"GamesDir", "RFM/"},
      {"GamesDir=", "/"},
      {"\0GamesDir=Mods\0\r\n"s, "Mods/"},
      {"", "RFM/"},
  };
  for (const auto& c : cases) {
    Config(c.Config);
    EXPECT_EQ(Core.GetRFMPath(), Root + c.RFMPath) << c.Config;
  }
}

// A config.ini with none of the keys, under a root without the usual folders, gives empty strings
// and empty, non-null lists.
TEST_F(RFactorTree, ConfigWithoutTheKeysAndWithoutTheUsualFolders) {
  Dir.Write("bare/config.ini", "// nothing\r\n");
  Core.SetRootPath(Dir.File("bare"));
  EXPECT_EQ(Core.GetRFMPath(), "");
  EXPECT_EQ(Core.GetVehiclesPath(), "");
  EXPECT_EQ(Core.GetUserDataPath(), "");
  EXPECT_EQ(Core.GetItemPathFromConfig("OptionsDir"), "");
  ASSERT_NE(Core.GetRFMList(), nullptr);
  EXPECT_EQ(Core.GetRFMList()->Count(), 0);
  ASSERT_NE(Core.GetPlayerProfileList(), nullptr);
  EXPECT_EQ(Core.GetPlayerProfileList()->Count(), 0);
  EXPECT_EQ(Core.GetControllerProfileList()->Count(), 0);
}

// A root that is missing, a root that is a file, an empty root, or a config.ini that is a folder
// all give the string "0" for every folder question, and an empty controller list.
TEST_F(RFactorTree, MissingRootOrConfigIsAnsweredWithZero) {
  Dir.Write("noconfig/config.ini/x", "");  // a folder, not a file
  Dir.Write("noconfig/UserData/Bob/Bob.PLR", "");
  Dir.Write("noconfig/UserData/Controller/Pad.ini", "");
  for (const String& root : {Dir.File("none/"), Root + "RFM/OTHER.RFM", String(), Dir.File("noconfig")}) {
    Core.SetRootPath(root);
    EXPECT_EQ(Core.GetRFMPath(), "0") << root;
    EXPECT_EQ(Core.GetVehiclesPath(), "0");
    EXPECT_EQ(Core.GetUserDataPath(), "0");
    EXPECT_EQ(Core.GetItemPathFromConfig("OptionsDir"), "0");
    EXPECT_EQ(Core.GetControllerProfileList()->Count(), 0);
  }
  // Without config.ini the root itself still counts for the lists.
  EXPECT_EQ(Core.GetRFMList()->Count(), 0);
  EXPECT_EQ(Core.GetPlayerProfileList()->Count(), 0);
  // A root that does not exist gives no list at all (nullptr), where the existing root without
  // config.ini above gave empty lists.
  Core.SetRootPath(Dir.File("none/"));
  EXPECT_EQ(Core.GetRFMList(), nullptr);
  EXPECT_EQ(Core.GetPlayerProfileList(), nullptr);
}

// A file that exists but cannot be opened throws EFOpenError, unlike a missing file, which answers
// "" or "0".
TEST_F(RFactorTree, FilesThatExistButCannotBeReadRaiseTheFileError) {
  const String rfm = Root + "RFM/MyMod.rfm";
  ASSERT_TRUE(testing_support::MakeUnopenableFile(rfm));
  EXPECT_THROW(Core.GetValueFromRFM(rfm, "Mod Name"), EFOpenError);
  ASSERT_TRUE(testing_support::MakeUnopenableFile(Root + "CONFIG.INI"));
  EXPECT_THROW(Core.GetRFMPath(), EFOpenError);
  EXPECT_THROW(Core.GetItemPathFromConfig("OptionsDir"), EFOpenError);
}

// A config.ini or RFM file within the size rFactor's files are read at: 8 MiB
// of one line of a key and "=" after "=", or of blank lines. Every question
// reads it in a few times its bytes, answering its value, and where memory
// runs out all the same says so as for any file it cannot read: no
// std::bad_alloc leaves the component.
TEST_F(RFactorTree, ALineOfManyFieldsOrManyLinesCostLittleMoreThanTheirBytes) {
  // When allocation failure does not raise, the child cannot report running out of memory, so the
  // test cannot run.
  if (!testing_support::kOutOfMemoryRaises) GTEST_SKIP() << "the sanitizer's allocator ends the program instead";
  // 8 << 20 = 8,388,608 bytes, the size every case's file is written at.
  constexpr size_t size = 8 << 20;
  // For "GamesDir" this is 8 + 2 + (size - 10) = size bytes; the value parsed is "x", because an
  // unquoted value ends at the next "=".
  const auto manyFields = [](const String& Key) { return Key + "=x" + String(size - Key.size() - 2, '='); };
  const String config = "rf/CONFIG.INI", rfm = "rf/RFM/MyMod.rfm";
  const String outOfMemory = "raises Cannot open file \"<folder>/";
  // 160 MiB is 20 times the file's bytes and must be enough; 24 MiB is 3 times, enough to hold the
  // file but not to search it, so the read fails as an open error instead of with std::bad_alloc.
  const struct {
    String File;
    String Bytes;
    std::int64_t Memory;
    String Expected;
  } cases[] = {
      {config, manyFields("GamesDir"), 160 << 20, "<folder>/rf/x/"},
      {rfm, manyFields("Mod Name"), 160 << 20, "x"},
      {config, String(size, '\n'), 160 << 20, "<folder>/rf/RFM/"},
      {rfm, String(size / 2, '\r') + String(size / 2, '\n'), 160 << 20, ""},
      // Room to read the file in, not to search it as well.
      {config, manyFields("GamesDir"), 24 << 20, outOfMemory + config + "\". Cannot allocate memory"},
      {rfm, manyFields("Mod Name"), 24 << 20, outOfMemory + rfm + "\". Cannot allocate memory"},
  };
  for (const auto& c : cases) {
    const auto write = [&] { Dir.Write(c.File, c.Bytes); };
    const auto read = [&] {
      return c.File == config ? Core.GetRFMPath() : Core.GetValueFromRFM(Dir.File(rfm), "Mod Name");
    };
    // Under EXPECT_EXIT the statement runs in a child process, which must exit with 0 and whose
    // output must match Outcome(c.Expected); the write, the read and the memory figure are all
    // handed to ReportOutcome there.
    EXPECT_EXIT(testing_support::ReportOutcome(read, Dir.Path(), write, c.Memory), ::testing::ExitedWithCode(0),
                testing_support::Outcome(c.Expected))
        << c.File << " of " << c.Bytes.substr(0, 12) << "... within " << (c.Memory >> 20) << " MiB";
  }
}

TEST_F(RFactorTree, ItemPathFromConfig) {
  // Unlike the folder questions, this answer is upper-cased and keeps its backslashes and has no
  // slash appended.
  EXPECT_EQ(Core.GetItemPathFromConfig("OptionsDir"), "GAMEDATA\\OPTIONS");
  EXPECT_EQ(Core.GetItemPathFromConfig("optionsdir"), "GAMEDATA\\OPTIONS");
  // The name must be the whole key: "Options" does not find the OptionsDir line.
  EXPECT_EQ(Core.GetItemPathFromConfig("Options"), "");
  EXPECT_EQ(Core.GetItemPathFromConfig("WindowedMode"), "");
  // The NUL makes "Player Name", the quoted and padded value is trimmed and unquoted, and the
  // first matching line wins over "Second".
  Config("Player\0Name=x\r\n  OptionsDir=\"My Options\"  \r\nOptionsDir=Second"s);
  EXPECT_EQ(Core.GetItemPathFromConfig("OptionsDir"), "MY OPTIONS");
  EXPECT_EQ(Core.GetItemPathFromConfig("Player Name"), "X");
  // A space before "=" and a key line with no "=" leave the answer empty.
  Config("OptionsDir = spaced\r\nOptionsDir\r\n");
  EXPECT_EQ(Core.GetItemPathFromConfig("OptionsDir"), "");
}

// RFM values keep their letter case; the key and the file path are matched in any case; a missing
// key, a non-RFM file or a missing file give "".
TEST_F(RFactorTree, ValuesFromRFMFiles) {
  const String rfm = Root + "RFM/MyMod.rfm";
  EXPECT_EQ(Core.GetValueFromRFM(rfm, "MOD NAME"), "My Mod");
  EXPECT_EQ(Core.GetValueFromRFM(Root + "rfm/mymod.RFM", "VehiclesDir"), "GameData\\Vehicles\\MyCars");
  EXPECT_EQ(Core.GetValueFromRFM(rfm, "OptionsDir"), "");
  EXPECT_EQ(Core.GetValueFromRFM(Root + "RFM/notes.txt", "Mod Name"), "");
  EXPECT_EQ(Core.GetValueFromRFM(Root + "RFM/None.rfm", "Mod Name"), "");
}

TEST_F(RFactorTree, Lists) {
  EXPECT_EQ(Items(Core.GetRFMList()), (std::vector<String>{"MyMod.rfm", "OTHER.RFM"}));
  EXPECT_EQ(Items(Core.GetPlayerProfileList()), (std::vector<String>{"Ann.PLR", "Bob.PLR"}));
  EXPECT_EQ(Items(Core.GetControllerProfileList()), (std::vector<String>{"PAD.INI", "Wheel.ini"}));
}

// Mods, Profiles and the controller folder are found as mods, profiles and CONTROLLER on disk;
// CY.plr inside Cy is listed as Cy.PLR.
TEST_F(RFactorTree, ListsFollowTheFoldersConfigNames) {
  Config("GamesDir=Mods\\\r\nSaveDir=Profiles\r\n");
  Dir.Write("rf/mods/Only.rfm", "");
  Dir.Write("rf/profiles/Cy/CY.plr", "");
  Dir.Write("rf/profiles/CONTROLLER/Pad.Ini", "");
  EXPECT_EQ(Items(Core.GetRFMList()), (std::vector<String>{"Only.rfm"}));
  EXPECT_EQ(Items(Core.GetPlayerProfileList()), (std::vector<String>{"Cy.PLR"}));
  EXPECT_EQ(Items(Core.GetControllerProfileList()), (std::vector<String>{"Pad.Ini"}));
  // A configured folder that is missing gives an empty list, not nullptr.
  Config("GamesDir=Missing\\\r\n");
  ASSERT_NE(Core.GetRFMList(), nullptr);
  EXPECT_EQ(Core.GetRFMList()->Count(), 0);
}

// With "--debug" among the program parameters, GetRFMList writes beside the executable both every
// directory entry (with "." and "..") and the names it accepted; any other parameter writes
// neither.
TEST_F(RFactorTree, DebugRunListsTheRFMFolderBesideTheExecutable) {
  const String all = ExecutableFolder() + "debug_allrfmdirfiles.txt", accepted = ExecutableFolder() + "debug_rfms.txt";
  // Leftovers from an earlier run are deleted so that FileExists below only sees files this run
  // wrote.
  DeleteFile(all);
  DeleteFile(accepted);
  char program[] = "simfiles_tests", debug[] = "--debug", other[] = "--other";
  char* otherArgs[] = {program, other};
  InitParams(2, otherArgs);
  Core.GetRFMList();
  EXPECT_FALSE(FileExists(all));
  char* debugArgs[] = {program, debug};
  InitParams(2, debugArgs);
  const std::vector<String> list = Items(Core.GetRFMList());
  // Resets the parameters so that later tests do not list in debug mode.
  InitParams(1, debugArgs);
  auto lines = [](const String& FileName) {
    TStringList file;
    file.LoadFromFile(FileName, ReadBound::Text);
    std::vector<String> names;
    for (int i = 0; i < file.Count(); ++i) names.push_back(file[i]);
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(lines(accepted), list);
  EXPECT_EQ(lines(all), (std::vector<String>{".", "..", ".hidden.rfm", "MyMod.rfm", "OTHER.RFM", "Sub", "notes.txt"}));
  DeleteFile(all);
  DeleteFile(accepted);
}

TEST(RFactorCore, AppendTrailingSlash) {
  // An empty path still gets the slash, which is how an empty GamesDir value turns into Root +
  // "/".
  EXPECT_EQ(TNxRFactorCore::AppendTrailingSlash(""), "/");
  EXPECT_EQ(TNxRFactorCore::AppendTrailingSlash("a/"), "a/");
  EXPECT_EQ(TNxRFactorCore::AppendTrailingSlash("a"), "a/");
}
