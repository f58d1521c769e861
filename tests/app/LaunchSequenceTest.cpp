/*
 * Tests a launch of rFactor from the launcher: how lines of rFactor's text files are rewritten,
 * the player file's and config.ini's changes, which failures end a launch and when, the known-mods
 * list, and how rFactor is started and what the launcher does afterwards. Most tests start the
 * launcher on LaunchFixture's tree, write the mod's settings, launch, and compare the tree's
 * files, the log and the runner's record. Where no start is expected, a short wait lets a runner
 * that did start leave its record before its absence is checked.
 */
#include "app/LaunchSequence.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "LaunchFixture.h"
#include "components/simfiles/RFactorTextFile.h"
#include "framework/core/DateUtils.h"
#include "framework/core/FileSystem.h"
#include "framework/core/Shell.h"
#include "support/ProcessUntil.h"
#include "support/UnopenableFile.h"

namespace {

class LaunchSequence : public LaunchFixture {
protected:
  // The bytes of every file named, for checks that nothing changed.
  String TreeSnapshot(std::initializer_list<const char*> Files) const {
    String all;
    // A missing file reads as "" through TreeFile, so a file that must stay absent can be listed
    // too.
    for (const char* file : Files) all += String(file) + "=" + TreeFile(file) + "\n";
    return all;
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// The line-rewrite convention

TEST(LaunchFileRewrite, ReplacedLinesAreWholeAndEveryOtherLineKeepsItsTextWithCrLf) {
  TRFactorTextFile file;
  // Lines end in LF, CR, CR LF, CR LF and nothing; the third holds a NUL, kept by building the
  // String with the array's size less its terminator.
  const char bytes[] = "  texture detail=\"1\"\n// Shadows=\"0\"\rPlay\0er=\"x\"\r\n\r\nShadows=2";
  file.LoadFromBytes(String(bytes, sizeof bytes - 1));
  std::vector<String> skipped, replaced;
  // Keys are given in another case than the file's; the match ignores case and leading spaces, and
  // each matched line is replaced whole.
  RewriteLines(file, {{"Texture Detail=", "Texture Detail=\"3\""}, {"SHADOWS=", "Shadows=\"4\""}},
               {[&](int Number, const String& Key) { skipped.push_back(IntToStr(Number) + " " + Key); },
                [&](int Number, const String& Old, const String& New) {
                  replaced.push_back(IntToStr(Number) + " " + Old + " -> " + New);
                }});
  // Every line now ends in CR LF, and the NUL became a space.
  EXPECT_EQ(file.Text(), "Texture Detail=\"3\"\r\n// Shadows=\"0\"\r\nPlay er=\"x\"\r\n\r\nShadows=\"4\"\r\n");
  // Only the comment line, its text upper-cased, and the blank line are reported skipped; the
  // "Play er" line matches no key and is reported neither way.
  EXPECT_EQ(skipped, (std::vector<String>{"2 // SHADOWS=\"0\"", "4 "}));
  EXPECT_EQ(replaced, (std::vector<String>{"1   texture detail=\"1\" -> Texture Detail=\"3\"",
                                           "5 Shadows=2 -> Shadows=\"4\""}));
}

TEST(LaunchFileRewrite, AFileThatCannotBeReadGivesNoLines) {
  testing_support::TempDir dir;
  TRFactorTextFile file;
  // Loaded first so the test shows that a failed read clears lines already there.
  file.LoadFromBytes("old\r\n");
  EXPECT_FALSE(ReadLaunchFile(dir.File("missing.PLR"), file));
  EXPECT_EQ(file.Count(), 0);
  // A socket stands at this path afterwards, so opening it as a file fails.
  ASSERT_TRUE(testing_support::MakeUnopenableFile(dir.File("socket.PLR")));
  EXPECT_FALSE(ReadLaunchFile(dir.File("socket.PLR"), file));
  EXPECT_FALSE(ReadLaunchFile(dir.Path(), file)) << "a folder";
}

// ---------------------------------------------------------------------------
// The player file and config.ini

TEST_F(LaunchSequence, ThePlayerFilesSettingLinesAreRewrittenAndEveryOtherLineIsKept) {
  // Each line as rFactor wrote it, and as the launch must leave it.
  struct Line {
    // Before is written into the player file; After is the same line as read back split at CR LF.
    String Before;
    String After;
  } lines[] = {
      {"[ DRIVER ]", "[ DRIVER ]"},
      {"Player Name=\"Bob\"", "Player Name=\"Bob\""},
      {"Vertical FOV Angle=\"60\" // 34=use default",
       "Vertical FOV Angle=\"75\" // 34=use default, otherwise is the FOV for attached cameras (horiz is calculated "
       "based on aspect ratio)"},
      {"// Rearview=\"3\"", "// Rearview=\"3\""},
      {"Rearview=\"0\" // 0=Off", "Rearview=\"2\" // 0=Off, 1=Center only, 2=Side only, 3=Center and Side - "
                                  "Virtual mirrors only"},
      {"Texture Detail=\"1\"", "Texture Detail=\"2\""},
      {"Shadows=\"4\"", "Shadows=\"3\""},
      {"Player Detail=\"3\"", "Player Detail=\"1\""},
      {"Player Texture Override=\"2\"",
       "Player Texture Override=\"-1\" // For player's vehicle textures: -1=use Player Detail, 0-3=override value"},
      {"Opponent Detail=\"3\"", "Opponent Detail=\"0\""},
      {"Opponent Texture Override=\"-1\"",
       "Opponent Texture Override=\"2\" // For opponents' vehicle textures: -1=use Opponent Detail, 0-3=override "
       "value"},
      {"Special FX=\"4\"", "Special FX=\"3\""},
      {"  record replays=\"1\"  ", "Record Replays=\"0\" // whether to record replays or not"},
      {"Record Hotlaps=\"0\"",
       "Record Hotlaps=\"1\" // whether to record hotlaps or not (must have replay recording on)"},
      {"Save All Replay Sessions=\"0\"",
       "Save All Replay Sessions=\"1\" // whether to save the replay from each session"},
      {"Disable NetComm=\"0\"", "Disable NetComm=\"1\" // If 1, network features are disabled"},
      {"Steering Wheel=\"0\"",
       "Steering Wheel=\"2\" // 0=moving steering wheel, 1=non-moving steering wheel, 2=no steering wheel (in "
       "cockpit only while player-controlled)"},
      {"Quick Damage Multiplier=\"50\"", "QUICK Damage Multiplier=\"80\" // 100 should approximate real life"},
      {"Special FXs Level=\"9\"", "Special FXs Level=\"9\""},
      {String("Team=\"Vor\0naxis\"", 16), "Team=\"Vor naxis\""},
      {"", ""},
      {"Shadow Blur=\"2\"", "Shadow Blur=\"2\""},
  };
  // rFactor's own line ends vary: CR LF, LF alone, CR alone, none at the end.
  String plr;
  const char* endings[] = {"\r\n", "\n", "\r"};
  // Endings cycle by index, so the first line ends CR LF, the second LF, the third CR, the fourth
  // CR LF again, and the last gets none.
  for (std::size_t i = 0; i < std::size(lines); ++i)
    plr += lines[i].Before + (i + 1 < std::size(lines) ? endings[i % 3] : "");
  Tree.Player("Bob", plr);
  // Thirty days back, in TDateTime's days, so the later check can tell that the launch set the
  // time anew.
  FileSetLastWriteTime(Tree.Root() + "UserData/Bob/Bob.PLR", Now() - 30);
  // DisableNetworkPlay is a global setting; it turns Disable NetComm to 1.
  StartOnTree("[GlobalModSettings]\nDisableNetworkPlay=1\n[Window]\nCloseWhenLaunching=0\n");
  WriteModSettings(
      "Player=Bob\nFOV=75\nVirtualMirrors=2\nTextureDetail=2\nPlayerDetail=1\nPlayerTexDetailOverride=-1\n"
      "OpponentDetail=0\nOpponentTexDetailOverride=2\nRecordReplays=0\nRecordHotlaps=1\nSteeringWheel=2\n"
      "DamageMultiplier=80\n");
  const TDateTime before = Now();
  Launch();

  const String written = TreeFile("UserData/Bob/Bob.PLR");
  // The last line ends in CR LF, though the original's last line had no ending.
  EXPECT_TRUE(written.ends_with("\r\n"));
  const std::vector<String> after = CrLfLines(written);
  ASSERT_EQ(after.size(), std::size(lines));
  // A line whose key only begins like a rewritten one, such as Special FXs Level beside Special
  // FX, comes back as it was, as do the comment and the blank line.
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], lines[i].After) << "line " << i + 1;
  TDateTime written_at = 0;
  ASSERT_TRUE(FileGetLastWriteTime(Tree.Root() + "UserData/Bob/Bob.PLR", written_at));
  // 2.0 / 86400 is two seconds in TDateTime's days, a slack for coarse file times.
  EXPECT_GE(written_at, before - 2.0 / 86400) << "the player file's time is set to now";

  // The player file's log gives the rewritten line's new text.
  EXPECT_TRUE(Logged("LAUNCH_RF", "plr line: 3: " + lines[2].After));
  EXPECT_TRUE(Logged("LAUNCH_RF", "Skipping PLR line 4: // REARVIEW=\"3\""));
  EXPECT_TRUE(Logged("LAUNCH_RF", "Saving player file: " + Tree.Root() + "UserData/Bob/Bob.PLR"));
  EXPECT_TRUE(Logged("LAUNCH_RF", "Update PLR modified timestamp: " + Tree.Root() + "UserData/Bob/Bob.PLR"));
  // The text as loaded: every line followed by CR LF.
  std::size_t textLength = 0;
  // The logged size counts each line plus 2 for CR LF, not the bytes on disk: "[ DRIVER ]" counts
  // 12 whatever ending it had.
  for (const Line& line : lines) textLength += line.Before.size() + 2;
  const String size = IntToStr(static_cast<std::int64_t>(textLength));
  const String count = IntToStr(static_cast<int>(std::size(lines)));
  EXPECT_TRUE(Logged("DEBUG_LAUNCH_RF", "PLR file size: " + size + " bytes, " + count + " lines."));
  EXPECT_TRUE(Logged("LAUNCH_RF", "PLR file size: " + size + " lines: " + count));
  EXPECT_NE(ModSettings().find("Player=Bob"), String::npos) << "an existing player keeps its setting";
}

TEST_F(LaunchSequence, ConfigsWindowedModeLineFollowsTheFullscreenSetting) {
  struct Case {
    String Setting;
    String WindowedMode;
  } cases[] = {{"Fullscreen=0\n", "WindowedMode=1"}, {"Fullscreen=1\n", "WindowedMode=0"}, {"", "WindowedMode=0"}};
  StartOnTree();
  for (const Case& c : cases) {
    // Each case starts from this config: LF after Gamma, CR after a mixed-case WindowedMode line
    // with a comment, no ending after Refresh.
    Tree.File("config.ini", ConfigIni + "Gamma=1.0\n  windowedmode=1 // mixed case\rRefresh=60");
    WriteModSettings(c.Setting);
    Launch();
    std::vector<String> expected = CrLfLines(ConfigIni);
    expected[8] = c.WindowedMode;
    // Both WindowedMode lines take the setting's value whole, the second losing its case and its
    // comment.
    expected.insert(expected.end(), {"Gamma=1.0", c.WindowedMode, "Refresh=60"});
    EXPECT_EQ(CrLfLines(TreeFile("config.ini")), expected) << c.Setting;
    EXPECT_TRUE(TreeFile("config.ini").ends_with("\r\n"));
  }
  EXPECT_TRUE(Logged("LAUNCH_RF", "config line: 9: WindowedMode=0"));
  EXPECT_TRUE(Logged("LAUNCH_RF", "config line: 12:   windowedmode=1 // mixed case"));
  // A skipped comment line is logged upper-cased.
  EXPECT_TRUE(Logged("LAUNCH_RF", "Skipping config line 1: // RFACTOR CONFIGURATION"));
  EXPECT_TRUE(Logged("LAUNCH_RF", "Saving config file: " + Tree.Root() + "config.ini"));
}

TEST_F(LaunchSequence, AFileThatCannotBeReadIsNotWrittenBack) {
  StartOnTree();
  WriteModSettings("Player=Bob\n");
  const char* files[] = {"UserData/Bob/Bob.PLR", "UserData/Bob/MyMod.cch"};
  // Both the player file and the career file become sockets.
  for (const char* file : files) ASSERT_TRUE(testing_support::MakeUnopenableFile(Tree.Root() + file));
  Launch();
  for (const char* file : files) {
    struct stat info {};
    ASSERT_EQ(stat((Tree.Root() + file).c_str(), &info), 0);
    // A file that cannot be read keeps its socket and is not replaced by a new file.
    EXPECT_TRUE(S_ISSOCK(info.st_mode)) << file << " was replaced";
  }
  EXPECT_FALSE(RunnerRecord().empty()) << "the launch goes on";

  // rFactor's folders come from config.ini: one that cannot be read ends the
  // launch before anything is written.
  ASSERT_TRUE(testing_support::MakeUnopenableFile(Tree.Root() + "config.ini"));
  // config.ini gives rFactor's folders, so failing to read it throws EFOpenError out of Launch
  // before any write.
  EXPECT_THROW(Launch(), EFOpenError);
  struct stat info {};
  ASSERT_EQ(stat((Tree.Root() + "config.ini").c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
}

// The mod's settings are read before anything is written: a settings file
// that cannot be read ends the launch with the reason, every file as it was.
TEST_F(LaunchSequence, ASettingsFileThatCannotBeReadEndsTheLaunchBeforeAnyWrite) {
  StartOnTree();
  Tree.File("UserData/knownRFMs.ini", "Old.rfm\r\n");
  const String settings = DataStore() + "db/mods/MyMod/settings.ini";
  ForceDirectories(ExtractFileDir(settings));
  // A pipe in place of the settings file: its read fails with the reason that it is not a regular
  // file.
  ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0);
  try {
    Launch();
    ADD_FAILURE() << "the launch went on";
  } catch (const EFOpenError& E) {
    EXPECT_NE(E.Message().find("It is not a regular file."), String::npos) << E.Message();
  }
  // knownRFMs.ini keeps its old bytes, showing that the launch ended before that write.
  EXPECT_EQ(TreeFile("UserData/knownRFMs.ini"), "Old.rfm\r\n");
  // Time for a runner that did start to leave its record before checking that none exists.
  testing_support::ProcessFor(200);
  EXPECT_FALSE(Dir.Exists("ran"));
}

// ---------------------------------------------------------------------------
// The known-mods list and the player setting

TEST_F(LaunchSequence, KnownRFMsHoldsEveryKnownModButTheLaunchedOneInTheListsOrder) {
  StartOnTree();
  DMod->KnownModList->Clear();
  // MYMOD.RFM differs from the launched mod only in case; OtherMyMod.rfm merely contains its name.
  for (const char* name : {"Zeta.rfm", "MYMOD.RFM", "Alpha.rfm", "OtherMyMod.rfm"}) DMod->KnownModList->Add(name);
  Launch();
  // The launched mod is dropped whatever its case, a name that only contains it stays, and the
  // others keep the list's order, each ended with CR LF.
  EXPECT_EQ(TreeFile("UserData/knownRFMs.ini"), "Zeta.rfm\r\nAlpha.rfm\r\nOtherMyMod.rfm\r\n");
  EXPECT_TRUE(Logged("LAUNCH_RF", "Updating rFactor RFM database: " + Tree.Root() + "UserData/knownRFMs.ini"));
}

TEST_F(LaunchSequence, AnEmptyOrMissingPlayerLosesItsSettingAndNoPlayerFileChanges) {
  StartOnTree();
  const String plr = TreeFile("UserData/Bob/Bob.PLR");
  // An empty player, one with no profile, and no Player line at all.
  for (const char* player : {"Player=\n", "Player=Ghost\n", ""}) {
    WriteModSettings(String(player) + "FOV=90\n");
    Launch();
    // After each launch no Player line is left in the mod's settings.
    EXPECT_EQ(ModSettings().find("Player"), String::npos) << player;
    EXPECT_EQ(TreeFile("UserData/Bob/Bob.PLR"), plr);
    EXPECT_FALSE(TreeFileExists("UserData/Ghost/Ghost.PLR"));
  }
}

TEST_F(LaunchSequence, WithoutASettingsFileOnlyKnownRFMsIsWrittenAndRFactorStarts) {
  StartOnTree();
  const std::initializer_list<const char*> files = {"config.ini", "UserData/Bob/Bob.PLR", "GameData/Vehicles/VView.SCN",
                                                    "GameData/Vehicles/OLDROOM.MAS",
                                                    "GameData/Options/static_overlay0000.tga"};
  const String before = TreeSnapshot(files);
  Launch();
  // With no settings file, the listed tree files keep their bytes.
  EXPECT_EQ(TreeSnapshot(files), before);
  EXPECT_TRUE(TreeFileExists("UserData/knownRFMs.ini"));
  EXPECT_FALSE(RunnerRecord().empty());
  EXPECT_FALSE(DataFileExists("db/mods/MyMod/settings.ini")) << "no settings file is made";
}

// ---------------------------------------------------------------------------
// The start

TEST_F(LaunchSequence, RFactorStartsInTheRootWithTheOptionsAsSeparateArguments) {
  // Double spaces make no empty argument, double quotes group and are dropped, backslashes stay,
  // and single quotes group too: the four arguments below.
  const String options = "-trace=2  +path=\"C:\\My Mods\\x\" plain\\back 'single quoted'";
  struct Case {
    // Actions are fetched through functions because DMod exists only after StartOnTree, which runs
    // once the cases are built.
    TAction* (*Action)();
    std::vector<String> Arguments;
    String LogLine;
  } cases[] = {
      {[]() -> TAction* { return DMod->ActRFLaunch; }, {}, "Launching rFactor.exe"},
      {[]() -> TAction* { return DMod->ActRFLaunchCmdLine; },
       {"-trace=2", "+path=C:\\My Mods\\x", "plain\\back", "single quoted"},
       "Launching rFactor.exe " + options},
  };
  WriteModSettings("Player=Bob\n");
  StartOnTree("CmdlineOptions=" + options + "\n[Window]\nCloseWhenLaunching=0\n");
  // The actions act on the selected mod; with none selected they do nothing, as the next test
  // shows.
  FrmMain->ListMods->SetItemIndex(0);
  const String folderBefore = GetCurrentDir();
  for (const Case& c : cases) {
    // Deleting the record makes RunnerRecord wait for this case's run instead of reading the last
    // one.
    DeleteFile(Dir.File("ran"));
    c.Action()->Execute();
    // The runner's $PWD is the root without its trailing delimiter, and its first argument is the
    // executable's full path.
    std::vector<String> expected = {ExcludeTrailingPathDelimiter(Tree.Root()), Tree.Root() + "rFactor.exe"};
    expected.insert(expected.end(), c.Arguments.begin(), c.Arguments.end());
    EXPECT_EQ(RunnerRecord(), expected) << c.LogLine;
    EXPECT_TRUE(Logged("LAUNCH_RF", c.LogLine));
  }
  // The log shows moves to the root and then to the executable's folder, yet the working folder
  // ends as it began.
  EXPECT_EQ(GetCurrentDir(), folderBefore) << "the launcher's own working folder stays";
  EXPECT_TRUE(Logged("LAUNCH_RF", "Changing working dir: " + Tree.Root()));
  EXPECT_TRUE(Logged("LAUNCH_RF", "Changing working dir: " + ExecutableFolder()));
}

TEST_F(LaunchSequence, TheActionsDoNothingWithoutASelectedMod) {
  StartOnTree();
  // With no mod selected, neither action writes knownRFMs.ini or starts the runner.
  FrmMain->ListMods->SetItemIndex(-1);
  DMod->ActRFLaunch->Execute();
  DMod->ActRFLaunchCmdLine->Execute();
  testing_support::ProcessFor(200);
  EXPECT_FALSE(Dir.Exists("ran"));
  EXPECT_FALSE(TreeFileExists("UserData/knownRFMs.ini"));
}

TEST_F(LaunchSequence, AMissingRFactorExeIsReportedAndNothingChanges) {
  DeleteFile(Tree.Root() + "rFactor.exe");
  StartOnTree();
  // Player= is kept here, where a launch past the executable check would drop it, showing that the
  // check comes before any write.
  WriteModSettings("Player=\nFullscreen=0\nShowroom=Gone\nController=Gone\n");
  const String settings = ModSettings();
  const String config = TreeFile("config.ini");
  const String plr = TreeFile("UserData/Bob/Bob.PLR");
  const TShownTaskDialog seen = AnswerTaskDialog(FrmMain->DlgTaskGenOK, [this] { Launch(); });
  EXPECT_TRUE(seen.Shown);
  EXPECT_EQ(seen.MainIcon, tdiError);
  EXPECT_EQ(seen.MainInstruction, "Launch rFactor");
  EXPECT_EQ(seen.Content,
            "rFactor.exe could not be found in the root path.\nPlease make sure this path is correct in the "
            "preferences.");
  // The shared dialog's icon is set back to information after the error.
  EXPECT_EQ(FrmMain->DlgTaskGenOK->MainIcon(), tdiInformation);
  EXPECT_TRUE(Logged("LAUNCH_RF", "rFactor.exe could not be found in the root path"));
  EXPECT_EQ(ModSettings(), settings);
  EXPECT_EQ(TreeFile("config.ini"), config);
  EXPECT_EQ(TreeFile("UserData/Bob/Bob.PLR"), plr);
  EXPECT_FALSE(TreeFileExists("UserData/knownRFMs.ini"));
  testing_support::ProcessFor(200);
  EXPECT_FALSE(Dir.Exists("ran"));
}

TEST_F(LaunchSequence, RFactorExeIsFoundInAnyLetterCase) {
  RenameFile(Tree.Root() + "rFactor.exe", Tree.Root() + "RFACTOR.EXE");
  StartOnTree();
  Launch();
  // The runner is given the executable's name as it is on disk.
  EXPECT_EQ(RunnerRecord(), (std::vector<String>{ExcludeTrailingPathDelimiter(Tree.Root()), Tree.Root() + "RFACTOR.EXE"}));
}

TEST_F(LaunchSequence, NoLaunchDoesEverythingButTheStart) {
  // NoLaunch goes through every step, the config rewrite and minimising included, but does not
  // start the runner.
  StartOnTree("[DEBUG]\nNoLaunch=1\n[Window]\nCloseWhenLaunching=1\nMinimiseWhenLaunching=1\n");
  FrmMain->Show();
  WriteModSettings("Fullscreen=0\n");
  Launch();
  EXPECT_NE(TreeFile("config.ini").find("WindowedMode=1\r\n"), String::npos);
  EXPECT_TRUE(Logged("LAUNCH_RF", "Launching rFactor.exe"));
  EXPECT_TRUE(Logged("LAUNCH_RF", "Minimising Self")) << "the launcher still steps aside";
  Application->Restore();
  testing_support::ProcessFor(200);
  EXPECT_FALSE(Dir.Exists("ran"));
}

TEST_F(LaunchSequence, AfterTheStartTheLauncherStaysOpenOrMinimises) {
  struct Case {
    const char* Settings;
    int Minimised;
    const char* LogLine;
  } cases[] = {
      {"CloseWhenLaunching=0\nMinimiseWhenLaunching=1\n", 0, nullptr},
      {"CloseWhenLaunching=1\nMinimiseWhenLaunching=1\n", 1, "Minimising Self"},
  };
  // Close off means no minimise; close and minimise both on means one minimise; neither case
  // terminates the application.
  for (const Case& c : cases) {
    StartOnTree(String("[Window]\n") + c.Settings);
    FrmMain->Show();
    int minimised = 0;
    // Counts each minimise through the application's event.
    Application->OnMinimize = [&](TObject*) { ++minimised; };
    Launch();
    EXPECT_EQ(minimised, c.Minimised) << c.Settings;
    EXPECT_FALSE(Application->Terminated());
    if (c.LogLine) {
      EXPECT_TRUE(Logged("LAUNCH_RF", c.LogLine));
    }
    EXPECT_EQ(Log().find("Terminating Self"), String::npos);
    Application->Restore();
    Application->OnMinimize = nullptr;
    // Closed so the next case's StartOnTree starts a new launcher with its own settings.
    CloseLauncher();
  }
}

// Ending the application is final for the process, so the launch that ends
// it runs in a child process.
TEST_F(LaunchSequence, AfterTheStartTheLauncherTerminatesWhenClosingWithoutMinimising) {
  StartOnTree("[Window]\nCloseWhenLaunching=1\nMinimiseWhenLaunching=0\n");
  // EXPECT_EXIT runs the block in a child process; std::_Exit leaves it at once, with 0 only when
  // the application terminated, logged it, and the runner still started.
  EXPECT_EXIT(
      {
        Launch();
        const bool logged = Logged("LAUNCH_RF", "Terminating Self");
        std::_Exit(Application->Terminated() && logged && !RunnerRecord().empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A framework error raised by a step ends the launch there: what was
// rewritten before stays rewritten and rFactor is not started.
TEST_F(LaunchSequence, AMissingVViewScnEndsTheLaunchAtTheShowroomStep) {
  // Without the scene file the showroom step throws; config.ini's windowed rewrite came before it,
  // and UserData/Bob/Controller.ini is not made.
  DeleteFile(Tree.Root() + "GameData/Vehicles/VView.SCN");
  StartOnTree();
  WriteModSettings("Player=Bob\nFullscreen=0\nController=Wheel\n");
  EXPECT_THROW(Launch(), EFOpenError);
  EXPECT_NE(TreeFile("config.ini").find("WindowedMode=1\r\n"), String::npos);
  EXPECT_FALSE(TreeFileExists("UserData/Bob/Controller.ini"));
  testing_support::ProcessFor(200);
  EXPECT_FALSE(Dir.Exists("ran"));
}
