/*
 * Tests the launcher's menu actions: the help documents, the config tool, browsing the root
 * folder, the telemetry tool, the log and the tray icon's click. PATH is given a folder holding a
 * recording xdg-open, and the runner variable points to a recording runner. Opening or starting
 * anything therefore writes a record of "working folder|arguments" instead of launching a program.
 * Tests start the launcher on a prepared settings file, run an action, and compare the record, the
 * dialog shown or the debug log.
 */
#include "app/LauncherActions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "LauncherFixture.h"
#include "app/ProgramFiles.h"
#include "components/logalert/LaLogFile.h"
#include "components/simfiles/NxRFactorCore.h"
#include "framework/controls/TrayIcon.h"
#include "framework/core/FileSystem.h"
#include "framework/core/Shell.h"
#include "support/ProcessUntil.h"

namespace {

// The desktop's opener and the Windows program runner are replaced by
// scripts that write down where and with what they were started.
class LauncherActions : public LauncherFixture {
protected:
  LauncherActions() {
    MakeRecorder("bin/xdg-open", "opened");
    MakeRecorder("bin/runner", "ran");
  }

  void MakeRecorder(const String& Script, const String& Record) {
    // The script writes to a .part file and then renames it, so the record only appears once
    // complete and Recorded never reads half a line.
    Dir.Write(Script, "#!/bin/sh\necho \"$PWD|$*\" > \"" + Dir.File(Record) + ".part\"\nmv \"" + Dir.File(Record) +
                          ".part\" \"" + Dir.File(Record) + "\"\n");
    chmod(Dir.File(Script).c_str(), 0755);
  }

  // What the recorder wrote ("" when it was not started).
  String Recorded(const String& Record) {
    testing_support::ProcessUntil([&] { return Dir.Exists(Record); }, 5000);
    return Dir.Read(Record);
  }
  String Log() const { return ReadDataFile("LOG/debug.log"); }

  // Declared after the base class, so Dir exists when these are built. The bin folder comes first
  // in PATH, so the recorder is found before any real opener.
  testing_support::ScopedEnv FPath{"PATH", Dir.File("bin") + ":" + GetEnvironmentVariable("PATH")};
  testing_support::ScopedEnv FRunner{"VORNAXIS_EXE_RUNNER", Dir.File("bin/runner")};
};

}  // namespace

// With no documents in the tree, each action shows the general OK dialog with the error icon. The
// config tool's message leaves out "and that the file exists".
TEST_F(LauncherActions, AMissingDocumentIsReportedWithTheErrorIcon) {
  WriteSettingsWithRoot();
  StartLauncher();
  const String checkRoot = "Please check that the root path is correct in preferences and that the file exists.";
  struct Case {
    TAction* Action;
    String Instruction;
    String Content;
  } cases[] = {
      {DMod->ActHelpRFReadme, "rFactor ReadMe",
       "The rFactor ReadMe file could not be found in the specified root path.\n" + checkRoot},
      {DMod->ActHelpRFManual, "rFactor manual",
       "The rFactor manual could not be found in the specified root path.\n" + checkRoot},
      {DMod->ActHelpFWallGuide, "rFactor firewall guide",
       "The rFactor firewall guide could not be found in the specified root path.\n" + checkRoot},
      {DMod->ActRFConfig, "rFactor Config",
       "The rFactor config tool could not be found in the specified root path.\n"
       "Please check that the root path is correct in preferences."},
  };
  for (const Case& c : cases) {
    const TShownTaskDialog seen = AnswerTaskDialog(FrmMain->DlgTaskGenOK, [&] { c.Action->Execute(); });
    EXPECT_TRUE(seen.Shown) << c.Instruction;
    EXPECT_EQ(seen.MainIcon, tdiError);
    EXPECT_EQ(seen.MainInstruction, c.Instruction);
    EXPECT_EQ(seen.Content, c.Content);
    // The error icon is set only for this message and must be back to information afterwards.
    EXPECT_EQ(FrmMain->DlgTaskGenOK->MainIcon(), tdiInformation) << "given back for the next message";
  }
  // A missing document neither opens nor runs anything.
  EXPECT_FALSE(Dir.Exists("opened"));
  EXPECT_FALSE(Dir.Exists("ran"));
}

TEST_F(LauncherActions, TheHelpTopicsOpenTheProgramsHelpDocument) {
  ASSERT_TRUE(FileExists(HelpDocumentFile())) << "the build puts it beside the programs";
  StartLauncher();
  DMod->ActHelpTopics->Execute();
  // The opener gets no folder of its own, so it records the test's current folder.
  EXPECT_EQ(Recorded("opened"), GetCurrentDir() + "|" + HelpDocumentFile() + "\n");
}

TEST_F(LauncherActions, ADocumentOpensUnderTheNameItHasOnDisk) {
  Tree.File("support/RFACTORMANUAL.PDF", "%PDF");
  WriteSettingsWithRoot();
  StartLauncher();
  DMod->ActHelpRFManual->Execute();
  // The upper-case name on disk is found, and the path handed to the opener keeps that spelling.
  EXPECT_EQ(Recorded("opened"), GetCurrentDir() + "|" + Tree.Root() + "support/RFACTORMANUAL.PDF\n");
}

TEST_F(LauncherActions, TheConfigToolStartsInTheRootFolderAndTheWorkingFolderComesBack) {
  Tree.File("rf config.EXE", "MZ");
  WriteSettingsWithRoot();
  StartLauncher();
  DMod->ActRFConfig->Execute();

  // The runner starts in the root without its trailing delimiter. Afterwards the working folder is
  // back at the executable folder, and the log records both changes.
  EXPECT_EQ(Recorded("ran"), ExcludeTrailingPathDelimiter(Tree.Root()) + "|" + Tree.Root() + "rf config.EXE\n");
  EXPECT_EQ(IncludeTrailingPathDelimiter(GetCurrentDir()), ExecutableFolder());
  const String log = Log();
  EXPECT_NE(log.find("]LAUNCH_RFCONFIG>Change working dir: " + Tree.Root()), String::npos);
  EXPECT_NE(log.find("]LAUNCH_RFCONFIG>Launching rFactor configuration tool: " + Tree.Root() + "rf config.EXE"),
            String::npos);
  EXPECT_NE(log.find("]LAUNCH_RFCONFIG>Change working dir: " + ExecutableFolder()), String::npos);
}

// An empty root is the delimiter alone, the file system's root, which opens;
// a root that does not exist opens nothing.
TEST_F(LauncherActions, BrowsingOpensTheRootFolderOnlyWhenItExists) {
  StartLauncher();
  const struct {
    String Root;
    String Opened;  // "" for nothing
  } cases[] = {{Dir.File("missing/"), ""}, {"", "/"}, {Tree.Root(), Tree.Root()}};
  for (const auto& c : cases) {
    // The record is removed before each case so an earlier case's record cannot satisfy a later
    // one.
    DeleteFile(Dir.File("opened"));
    DMod->RFCore->SetRootPath(c.Root);
    DMod->ActRFBrowseDir->Execute();
    if (c.Opened.empty()) {
      testing_support::ProcessFor(100);
      EXPECT_FALSE(Dir.Exists("opened")) << c.Root;
    } else {
      EXPECT_EQ(Recorded("opened"), GetCurrentDir() + "|" + c.Opened + "\n") << c.Root;
      EXPECT_NE(Log().find("]BROWSE_DIR>Browsing rFactor root dir: " + c.Opened + "\r\n"), String::npos) << c.Root;
    }
  }
}

TEST_F(LauncherActions, TheTelemetryToolStartsInItsFolderWhenItExists) {
  const String tool = Dir.Write("tools/telemetry/Viewer.exe", "MZ");
  WriteSettings("[Telemetry]\nTool=" + tool + "\n");
  StartLauncher();
  EXPECT_TRUE(DMod->ActFileLaunchTelemetry->Enabled());
  DMod->ActFileLaunchTelemetry->Execute();
  // The tool starts with its own folder as the working folder, and the working folder then returns
  // to the executable folder.
  EXPECT_EQ(Recorded("ran"), Dir.File("tools/telemetry") + "|" + tool + "\n");
  EXPECT_EQ(IncludeTrailingPathDelimiter(GetCurrentDir()), ExecutableFolder());

  // Deleted while the program runs: the action still enabled does nothing.
  DeleteFile(Dir.File("ran"));
  DeleteFile(tool);
  DMod->ActFileLaunchTelemetryExecute(nullptr);
  testing_support::ProcessFor(100);
  EXPECT_FALSE(Dir.Exists("ran"));
}

TEST_F(LauncherActions, TheTelemetryActionIsDisabledWithoutAnExistingTool) {
  // An empty path and a path to a missing file both disable the action. The launcher is closed
  // each time because it reads the settings when it starts.
  for (const String& tool : {String(), Dir.File("missing.exe")}) {
    WriteSettings("[Telemetry]\nTool=" + tool + "\n");
    StartLauncher();
    EXPECT_FALSE(DMod->ActFileLaunchTelemetry->Enabled()) << tool;
    CloseLauncher();
  }
}

TEST_F(LauncherActions, TheLogTakesEntriesOfKindZeroOnly) {
  StartLauncher();
  const int before = DMod->LogFileMain->Count();
  // Only kind 0 is written. A kind 1 entry does not change the count.
  DMod->WriteLog(1, "CORE", "not written");
  EXPECT_EQ(DMod->LogFileMain->Count(), before);
  DMod->WriteLog(0, "MOD_SCAN", "a > b");
  EXPECT_EQ(DMod->LogFileMain->Count(), before + 1);
  // The line is stored as "]TAG>message\r\n", and a '>' inside the message is kept as it is.
  EXPECT_NE(Log().find("]MOD_SCAN>a > b\r\n"), String::npos) << "on disk at once";
}

TEST_F(LauncherActions, TheTrayIconsLeftButtonRestoresOnlyWhenMinimisingToTheTray) {
  StartLauncher();
  FrmMain->Show();
  int restores = 0;
  const TNotifyEvent windowsRestore = Application->OnRestore;
  // The original handler is wrapped so restores can be counted while the application still
  // restores itself.
  Application->OnRestore = [&](TObject* Sender) {
    ++restores;
    if (windowsRestore) windowsRestore(Sender);
  };
  struct Case {
    bool MinimiseWhenLaunching;
    TMouseButton Button;
    int Restores;
  } cases[] = {{true, TMouseButton::mbLeft, 1}, {false, TMouseButton::mbLeft, 0}, {true, TMouseButton::mbRight, 0}};
  for (const Case& c : cases) {
    // Reset at the start of each case, so the Restore call that ends the previous case is not
    // counted.
    restores = 0;
    DMod->MinimiseWhenLaunching = c.MinimiseWhenLaunching;
    Application->Minimize();
    DMod->TrayIconMouseUp(DMod->TrayIcon, c.Button, {}, 0, 0);
    EXPECT_EQ(restores, c.Restores) << c.MinimiseWhenLaunching;
    Application->Restore();
  }
  // The old handler is put back because the wrapper captures restores, a local that ends with the
  // test.
  Application->OnRestore = windowsRestore;
}
