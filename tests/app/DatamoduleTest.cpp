/*
 * Drives the launcher's data module through starts and exits and checks what it creates, reads,
 * shows and writes. Each test prepares the data store and settings through the fixture, starts the
 * launcher, and acts on the main form or on the module's actions and timers directly. It then
 * closes the launcher and inspects the settings file, the mod and showroom lists and the debug log
 * on disk. Settings and lists reach the disk only at the exit, so most checks of stored values
 * come after CloseLauncher. The last tests make one file unreadable as another user and expect the
 * error shown, the start or scan carried on, and the file left as it was.
 */
#include "app/Datamodule.h"

#include <gtest/gtest.h>

#include "LauncherFixture.h"
#include "components/simfiles/NxRFactorCore.h"
#include "framework/core/EventLoop.h"
#include "framework/core/FileSystem.h"
#include "framework/core/IniFiles.h"
#include "framework/core/Timers.h"
#include "support/AnotherUser.h"
#include "support/GuiTestSupport.h"

namespace {

// Counts matches that may overlap, since each search restarts one character past the last match:
// "aa" in "aaa" gives 2. An empty Part matches at every position and gives Text.size() + 1.
int Occurrences(const String& Text, const String& Part) {
  int count = 0;
  for (size_t at = Text.find(Part); at != String::npos; at = Text.find(Part, at + 1)) ++count;
  return count;
}

class Datamodule : public LauncherFixture {
protected:
  String Log() const { return ReadDataFile("LOG/debug.log"); }
  TMemIniFile SavedSettings() const { return TMemIniFile(DataStore() + "Vornaxis.ini"); }
};

}  // namespace

TEST_F(Datamodule, AFirstStartWithoutSettingsMakesTheFoldersLogsAndAsksForTheRoot) {
  StartLauncher();

  // Without a stored root the start asks for one, and the scan action and the first-scan timer
  // stay off.
  EXPECT_TRUE(InvalidRootDialog.Shown);
  EXPECT_EQ(InvalidRootDialog.MainInstruction, "Invalid Root Path");
  for (const char* folder : {"db", "db/mods", "db/showrooms", "db/telemetry", "LOG"})
    EXPECT_TRUE(DataFileExists(folder)) << folder;
  const String log = Log();
  EXPECT_NE(log.find("]INIT>[ ---------------- NEW SESSION ---------------- ]"), String::npos) << log;
  EXPECT_NE(log.find("]INI_MAIN>Loading main INI file: " + DataStore() + "Vornaxis.ini"), String::npos);
  EXPECT_NE(log.find("]DIR_CREATE>Creating " + DataStore() + "db/telemetry"), String::npos);
  EXPECT_FALSE(DMod->ActModsScan->Enabled());
  EXPECT_FALSE(DMod->TimerInitScan->Enabled());
  EXPECT_FALSE(DataFileExists("Vornaxis.ini")) << "nothing reaches the disk before the exit";

  CloseLauncher();
  EXPECT_TRUE(DataFileExists("Vornaxis.ini"));
  EXPECT_TRUE(DataFileExists("db/knownmods.dat"));
  EXPECT_NE(Log().find("]DEINIT>[ ---------------- END SESSION ---------------- ]"), String::npos);
}

TEST_F(Datamodule, TheDebugModeDecidesWhetherTheOldLogIsContinued) {
  // With no setting or Mode=1, each start begins a fresh log, so two starts leave one session
  // marker. With Mode=0 or Mode=2 the old log is continued and both markers remain.
  struct Case {
    const char* Settings;
    int Sessions;
  } cases[] = {{"", 1}, {"[DEBUG]\nMode=1\n", 1}, {"[DEBUG]\nMode=0\n", 2}, {"[DEBUG]\nMode=2\n", 2}};
  for (const Case& c : cases) {
    // The log is deleted first, so each case counts only its own two starts.
    DeleteFile(DataStore() + "LOG/debug.log");
    WriteSettings(c.Settings);
    StartLauncher();
    CloseLauncher();
    StartLauncher();
    EXPECT_EQ(Occurrences(Log(), "NEW SESSION"), c.Sessions) << c.Settings;
    CloseLauncher();
  }
}

TEST_F(Datamodule, ARootWithBlanksAroundItStartsTheFirstScan) {
  // The root path is written with blanks around it, and the start must trim them to match
  // Tree.Root() exactly.
  WriteSettings("[General]\nRFRootPath=   " + Tree.Root() + "  \n");
  StartLauncher();

  EXPECT_FALSE(InvalidRootDialog.Shown);
  EXPECT_EQ(DMod->RFCore->RootPath(), Tree.Root());
  EXPECT_TRUE(DMod->ActModsScan->Enabled());
  EXPECT_TRUE(FrmMain->MnuFileMods->Enabled());
  EXPECT_TRUE(DMod->TimerInitScan->Enabled());
  EXPECT_EQ(FrmMain->PnlProgress->Caption(), "Building lists. Please wait...");
  EXPECT_TRUE(FrmMain->PnlProgress->Visible());
  EXPECT_NE(Log().find("]CORE>rFactor root found at: " + Tree.Root()), String::npos);
}

TEST_F(Datamodule, TheFirstScanRunsOnTheFiftiethTickOnly) {
  WriteSettingsWithRoot();
  StartLauncher();
  // The timer handler is called directly: 49 ticks leave the scan pending, and the 50th runs it,
  // stopping the timer and hiding the progress panel.
  for (int tick = 1; tick < 50; ++tick) DMod->TimerInitScanTimer(DMod->TimerInitScan);
  EXPECT_TRUE(DMod->TimerInitScan->Enabled());
  EXPECT_TRUE(FrmMain->PnlProgress->Visible());

  DMod->TimerInitScanTimer(DMod->TimerInitScan);
  EXPECT_FALSE(DMod->TimerInitScan->Enabled());
  EXPECT_FALSE(FrmMain->PnlProgress->Visible());
}

TEST_F(Datamodule, TheExitWritesTheSettingsAndTheKnownMods) {
  // No showroom gets selected in this run, so the stored SelectedShowroom=Kept must survive the
  // exit.
  WriteSettingsWithRoot("SelectedShowroom=Kept\n[Window]\nTop=7\n");
  // The list is written with bare line feeds; the exit rewrites it with CR LF endings and adds
  // c.rfm after the two loaded names.
  Dir.Write("data/.Vornaxis/db/knownmods.dat", "a.rfm\nb.rfm\n");
  StartLauncher();
  EXPECT_EQ(DMod->KnownModList->Count(), 2);
  DMod->KnownModList->Add("c.rfm");
  DMod->CmdlineOptions = "+fullproc";
  DMod->DisableNetworkPlay = true;
  DMod->RebuildHATFiles = true;
  DMod->TelemetryTool = "/opt/telemetry/tool.exe";
  FrmMain->ListMods->Items()->Add("Mod A");
  FrmMain->ListMods->SetItemIndex(0);
  CloseLauncher();

  TMemIniFile saved = SavedSettings();
  EXPECT_EQ(saved.ReadString("General", "RFRootPath", ""), Tree.Root());
  EXPECT_EQ(saved.ReadString("General", "CmdlineOptions", ""), "+fullproc");
  EXPECT_EQ(saved.ReadString("General", "SelectedMod", ""), "Mod A");
  EXPECT_EQ(saved.ReadString("General", "SelectedShowroom", ""), "Kept") << "written only when one is selected";
  EXPECT_TRUE(saved.ValueExists("Player", "LastProfile"));
  EXPECT_TRUE(saved.ReadBool("GlobalModSettings", "DisableNetworkPlay", false));
  EXPECT_TRUE(saved.ReadBool("GlobalModSettings", "RebuildHATFiles", false));
  EXPECT_EQ(saved.ReadString("Telemetry", "Tool", ""), "/opt/telemetry/tool.exe");
  EXPECT_EQ(ReadDataFile("db/knownmods.dat"), "a.rfm\r\nb.rfm\r\nc.rfm\r\n");
  EXPECT_NE(Log().find("]MODS>Saving mods database: " + DataStore() + "db/knownmods.dat"), String::npos);
}

TEST_F(Datamodule, TheShowroomListIsSavedOnlyWhenItWasLoaded) {
  Dir.Write("data/.Vornaxis/db/showrooms.dat", "Garage\nStudio\n");
  StartLauncher();
  CloseLauncher();
  // Without ShowroomListLoaded the exit leaves the file byte for byte, its LF endings included.
  EXPECT_EQ(ReadDataFile("db/showrooms.dat"), "Garage\nStudio\n") << "never loaded: kept";

  StartLauncher();
  // Setting the flag by hand makes the exit write the in-memory list. That list holds only Loft,
  // because nothing was loaded, so the old names are replaced.
  DMod->ShowroomListLoaded = true;
  DMod->ShowroomList->Add("Loft");
  CloseLauncher();
  EXPECT_EQ(ReadDataFile("db/showrooms.dat"), "Loft\r\n");
}

TEST_F(Datamodule, TheWindowStateComesBackAtTheNextStart) {
  StartLauncher();
  // With no stored coordinates the window is centred using integer halves of the screen and window
  // sizes.
  EXPECT_EQ(FrmMain->Top(), Screen->Height() / 2 - FrmMain->Height() / 2) << "centred without stored coordinates";
  EXPECT_EQ(FrmMain->Left(), Screen->Width() / 2 - FrmMain->Width() / 2);
  // The hidden toolbar, the hidden status bar and the moved position must all carry over to the
  // next start.
  DMod->ActViewTBRF->Execute();
  EXPECT_FALSE(FrmMain->ToolBarRF->Visible());
  EXPECT_EQ(FrmMain->PMenuToolBars->Tag(), 1);
  DMod->ActViewSBar->Execute();
  FrmMain->SetTop(40);
  FrmMain->SetLeft(30);
  CloseLauncher();

  StartLauncher();
  EXPECT_FALSE(FrmMain->ToolBarRF->Visible());
  EXPECT_FALSE(DMod->ActViewTBRF->Checked());
  EXPECT_TRUE(FrmMain->ToolBarMain->Visible());
  EXPECT_TRUE(DMod->ActViewTBMain->Checked());
  EXPECT_FALSE(FrmMain->SBar->Visible());
  EXPECT_FALSE(DMod->ActViewSBar->Checked());
  EXPECT_EQ(FrmMain->Top(), 40);
  EXPECT_EQ(FrmMain->Left(), 30);
}

TEST_F(Datamodule, WithoutRememberPositionTheWindowIsCentredAndItsStoredPlaceKept) {
  WriteSettings("[Window]\nRememberPosition=0\nTop=5\nLeft=6\n");
  StartLauncher();
  // With RememberPosition=0 the window is centred at the start, and the place it is moved to is
  // not saved, so the stored 5 and 6 remain.
  EXPECT_EQ(FrmMain->Position(), TPosition::poScreenCenter);
  FrmMain->SetTop(90);
  CloseLauncher();
  EXPECT_EQ(SavedSettings().ReadInteger("Window", "Top", 0), 5);
  EXPECT_EQ(SavedSettings().ReadInteger("Window", "Left", 0), 6);
}

TEST_F(Datamodule, EveryActionsImageIsInBothToolbarLists) {
  StartLauncher();
  // Every one of the 26 actions must point at an image inside the normal list. The disabled list
  // has the same count, so that index is valid there too.
  ASSERT_EQ(DMod->ActListMain->ActionCount(), 26);
  EXPECT_GT(DMod->ImgsTB_N->Count(), 0);
  EXPECT_EQ(DMod->ImgsTB_D->Count(), DMod->ImgsTB_N->Count());
  for (int i = 0; i < DMod->ActListMain->ActionCount(); ++i) {
    auto* action = dynamic_cast<TCustomAction*>(DMod->ActListMain->Actions(i));
    EXPECT_LT(action->ImageIndex(), DMod->ImgsTB_N->Count()) << action->Name();
  }
}

TEST_F(Datamodule, TheFirstScanReselectsTheModOfTheLastRun) {
  // Two mods are installed and the settings remember Beta, so after the first scan Beta must be
  // selected, not the first mod, and the single player profile picked.
  Tree.Mod("alpha.rfm", "Alpha").Mod("beta.rfm", "Beta").Player("Driver");
  WriteSettingsWithRoot("SelectedMod=Beta\n");
  StartLauncher();
  RunFirstScan();

  TEcListBox* mods = FrmMain->ListMods;
  ASSERT_EQ(mods->Items()->Count(), 2);
  ASSERT_GE(mods->ItemIndex(), 0);
  EXPECT_EQ(mods->Items()->Strings(mods->ItemIndex()), "Beta");
  EXPECT_EQ(FrmMain->CboPlayerProfiles->ItemIndex(), 0);
  EXPECT_TRUE(DMod->ShowroomListLoaded);
  EXPECT_FALSE(FrmMain->PnlProgress->Visible());
}

// A settings file, mod list or old log the start cannot read (another
// user's, a pipe in its place) is told in the general task dialog, with what
// the program does without it and why; the start goes on to its window, and
// the exit writes nothing over the file.
TEST_F(Datamodule, AFileTheStartCannotReadIsToldAndKeptAndTheStartGoesOn) {
  // The window system is reached before the user changes, as a program
  // started by that user would reach it.
  Application->ProcessMessages();
  // Each case names the file made unreadable, the dialog's instruction and consequence, and the
  // exit's log line. The log case has no exit line, because with its log unread the run writes no
  // log.
  const struct {
    String file;
    String instruction;
    String consequence;
    String exitLogged;  // what the exit logs of the file, when it logs
  } files[] = {
      {"Vornaxis.ini", "Settings Not Read",
       "The settings file cannot be read: the program starts with its defaults and does not save its settings over "
       "the file.",
       "]INI_MAIN>Settings not saved: the file could not be read at the start: " + DataStore() + "Vornaxis.ini"},
      {"db/knownmods.dat", "Mods Database Not Read",
       "The list of known mods cannot be read: every installed mod is taken as new, and the list is not saved over "
       "the file.",
       "]MODS>Mods database not saved: it could not be read at the start: " + DataStore() + "db/knownmods.dat"},
      {"LOG/debug.log", "Log Not Read", "The log cannot be read: this run writes no log, and the old one is kept.",
       ""},
  };
  const String invalidRoot = "dialog: Invalid Root Path: Your rFactor root path is either missing or invalid.";
  for (const auto& file : files) {
    // Mode=0 makes the start continue the old log, so it has to read debug.log, which the third
    // case makes fail.
    WriteSettings("[General]\r\nCmdlineOptions=+fullproc\r\n[DEBUG]\r\nMode=0\r\n");
    Dir.Write("data/.Vornaxis/db/knownmods.dat", "Alpha.rfm\r\n");
    Dir.Write("data/.Vornaxis/LOG/debug.log", "[then]INIT>an old run\r\n");
    // The file's bytes before the start, compared after the exit to show nothing wrote over them.
    const String kept = ReadDataFile(file.file);
    std::vector<String> shown;
    {
      // Inside this scope the start gets Permission denied on the listed file, so both forms are
      // created here to meet it.
      const TAsAnotherUser user({Dir.Path()}, {DataStore() + file.file});
      const TShownDialogs dialogs;
      Application->CreateForm(FrmMain);
      Application->CreateForm(DMod);
      shown = dialogs.Texts;
    }
    const String reason = "Cannot open file \"" + DataStore() + file.file + "\". Permission denied";
    // Two dialogs are expected, in this order: the read error with its consequence and the
    // system's reason, then the invalid-root prompt, since these settings hold no root path.
    EXPECT_EQ(shown, (std::vector<String>{"dialog: " + file.instruction + ": " + file.consequence + "\n" + reason,
                                          invalidRoot}))
        << file.file;
    ASSERT_NE(DMod, nullptr) << file.file;
    CloseLauncher();
    EXPECT_EQ(ReadDataFile(file.file), kept) << file.file << " is never written over";
    // Only the cases with an exit log line are looked for in the log.
    if (!file.exitLogged.empty()) {
      EXPECT_NE(Log().find(file.exitLogged), String::npos) << Log();
    }
  }
}

// A config.ini the user cannot read stops the first scan with the error
// shown; the first-scan timer is stopped all the same, not left ticking
// every millisecond for the rest of the run.
TEST_F(Datamodule, AnUnreadableConfigIniIsShownAndTheFirstScanTimerStops) {
  Tree.Mod("alpha.rfm", "Alpha");
  WriteSettingsWithRoot();
  StartLauncher();
  std::vector<String> shown;
  // Errors escaping the event loop are collected instead of shown; the previous handler is put
  // back after the scan.
  const EventLoop::TExceptionHandler previous =
      EventLoop::SetExceptionHandler([&shown](const std::exception& E) { shown.push_back(E.what()); });
  {
    const TAsAnotherUser user({Dir.Path()}, {Tree.Root() + "config.ini"});
    RunFirstScan();
  }
  EventLoop::SetExceptionHandler(previous);
  // The scan's only error is the config.ini read failure; after it the progress panel is hidden
  // and the main window is enabled.
  EXPECT_EQ(shown, std::vector<String>{"Cannot open file \"" + Tree.Root() + "config.ini\". Permission denied"});
  EXPECT_FALSE(FrmMain->PnlProgress->Visible());
  EXPECT_TRUE(FrmMain->Enabled());
}

// A showroom list the user cannot read stops the first scan's last steps
// with the error shown; the window is usable, and the exit keeps the list.
TEST_F(Datamodule, AnUnreadableShowroomListIsShownAndKept) {
  Tree.Mod("alpha.rfm", "Alpha");
  WriteSettingsWithRoot();
  Dir.Write("data/.Vornaxis/db/showrooms.dat", "Garage\r\n");
  StartLauncher();
  std::vector<String> shown;
  const EventLoop::TExceptionHandler previous =
      EventLoop::SetExceptionHandler([&shown](const std::exception& E) { shown.push_back(E.what()); });
  {
    const TAsAnotherUser user({Dir.Path()}, {DataStore() + "db/showrooms.dat"});
    RunFirstScan();
  }
  EventLoop::SetExceptionHandler(previous);
  EXPECT_EQ(shown, std::vector<String>{"Cannot open file \"" + DataStore() + "db/showrooms.dat\". Permission denied"});
  EXPECT_FALSE(FrmMain->PnlProgress->Visible());
  // The mod list still gets its one mod, though the showroom list could not be read.
  EXPECT_EQ(FrmMain->ListMods->Items()->Count(), 1);
  CloseLauncher();
  EXPECT_EQ(ReadDataFile("db/showrooms.dat"), "Garage\r\n");
}
