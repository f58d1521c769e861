// The main window driven through its real controls: the page rules, the
// list clicks, the notes, the toolbar menu and the mod settings pages.

#include "app/Main.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "LaunchFixture.h"
#include "LauncherProcess.h"
#include "ShownWindows.h"
#include "app/Datamodule.h"
#include "components/settings/SDCIniCtrl.h"
#include "components/settings/SDCTaskDialogTemplate.h"
#include "components/simfiles/NxRFactorCore.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/TrayIcon.h"
#include "framework/core/SingleInstance.h"
#include "framework/core/Timers.h"
#include "support/AnotherUser.h"
#include "support/DeadlockGuard.h"
#include "support/GuiTestSupport.h"
#include "support/ProcessUntil.h"
#include "support/XDriver.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TrayManager.h"

using testing_support::TempDir;

namespace {

// The main window and the data module made as the program makes them, with
// the database in a folder of the test's own.
struct MainWindow : testing::Test {
  // The database folder: each test reads the mods' and showrooms' files from it below db/.
  TempDir Store;
  // The folder given to rFactor as root; RFACTOR.EXE is written into it only where a test wants a
  // valid installation.
  TempDir Root;
  // The data module keeps its settings in a fresh per-user folder.
  TempDir UserData;
  // Declared after UserData so the folder exists when the variable is set. Members are destroyed
  // in reverse order, so the variable is restored before the folder goes.
  testing_support::ScopedEnv DataHome{"XDG_DATA_HOME", UserData.Path()};

  MainWindow() {
    // The main window comes before the data module, and both go into the globals the program's own
    // code reads.
    FrmMain = new TFrmMain(nullptr);
    // Without a root the data module's start asks for one; that is its own
    // test's business.
    AnswerNextModal([](TCustomForm* Form) { Form->Close(); });
    DMod = new TDMod(nullptr);
    // Clears the answer so that a modal the test itself opens is not closed unseen.
    AnswerNextModal(nullptr);
    // Set after construction, so every later read and write of the database lands in Store.
    DMod->DataStorePath = Store.Path();
    DMod->IniMod->SetIniFile("");
  }
  ~MainWindow() override {
    // Destroyed in the reverse order of creation. The globals are nulled so that nothing after the
    // test reaches freed objects.
    delete DMod;
    DMod = nullptr;
    delete FrmMain;
    FrmMain = nullptr;
  }

  void ShowPage(TEcTabSheet* Page) {
    FrmMain->PgMain->SetActivePage(Page);
    // Calls the change handler after switching, so the page rules run as after a user's switch.
    FrmMain->PgMainChange(FrmMain->PgMain);
  }
  // Lists mods as the scan does: RFM names in the data module, their names in
  // the lists.
  void ListMods(std::initializer_list<String> RFMNames) {
    // The data module keeps the full file name while the lists show it without its extension. For
    // example, "Open Wheel.rfm" is listed as "Open Wheel", the name of its database folder.
    for (const String& name : RFMNames) {
      DMod->RFMList->Add(name);
      FrmMain->ListMods->Items()->Add(ChangeFileExt(name, ""));
      FrmMain->CboSettingsMod->Items()->Add(ChangeFileExt(name, ""));
    }
  }
  // Picks a mod in the settings box as the user does.
  void PickSettingsMod(int Index) {
    FrmMain->CboSettingsMod->SetItemIndex(Index);
    // The change handler is called so that the mod's settings load as on a user's pick.
    FrmMain->CboSettingsModChange(FrmMain->CboSettingsMod);
  }
  // Reads "" when the file is missing, so a test can check which keys a load or save left.
  String ModSettingsText(const String& ModName) { return Store.Read("db/mods/" + ModName + "/settings.ini"); }
};

// Answers the next task dialog with its first common button and keeps its
// main instruction and content.
void AnswerTaskDialog(TAnsweredDialog& Seen) {
  AnswerNextModal([&Seen](TCustomForm* Form) {
    // An unchecked cast: the next modal must be a task dialog. Seen is captured by reference and
    // must outlive the click that shows the dialog.
    auto* dialog = static_cast<TSDCCustomTaskDialog*>(Form);
    Seen.Shown = true;
    Seen.Caption = dialog->MainInstructionLabel()->Caption();
    Seen.Message = dialog->ContentLabel()->Caption();
    Form->Close();
  });
}

}  // namespace

// ---------------------------------------------------------------------------
// Page rules

TEST_F(MainWindow, EachPageSwitchesTheShowroomAndModGroupsAndTheSaveAction) {
  // With RFACTOR.EXE in the root, the Mods page enables its group. The next test leaves the file
  // out.
  Root.Write("RFACTOR.EXE", "");
  DMod->RFCore->SetRootPath(Root.Path());
  ListMods({"One.rfm"});
  // A picked mod is what lets the two settings pages enable Save.
  PickSettingsMod(0);
  // Each page's expected state: the Showrooms page enables only the showroom group, the Mods page
  // only the mod group, and either settings page only Save.
  struct {
    TEcTabSheet* Page;
    bool Showrooms, Mods, Save;
  } const cases[] = {
      {FrmMain->TabShowrooms, true, false, false},
      {FrmMain->TabMods, false, true, false},
      {FrmMain->TabModSettingsGeneral, false, false, true},
      {FrmMain->TabModSettingsDisplay, false, false, true},
  };
  for (const auto& c : cases) {
    ShowPage(c.Page);
    SCOPED_TRACE(c.Page->Name());
    EXPECT_EQ(FrmMain->TBtnShowrooms->Enabled(), c.Showrooms);
    EXPECT_EQ(FrmMain->MnuFileShowrooms->Enabled(), c.Showrooms);
    for (TAction* action : {DMod->ActShowroomsAdd, DMod->ActShowroomsDelete, DMod->ActShowroomsEdit,
                            DMod->ActShowroomsInstall})
      EXPECT_EQ(action->Enabled(), c.Showrooms) << action->Name();
    EXPECT_EQ(FrmMain->MnuFileMods->Enabled(), c.Mods);
    EXPECT_EQ(DMod->ActModsScan->Enabled(), c.Mods);
    EXPECT_EQ(DMod->ActFileSaveModSettings->Enabled(), c.Save);
    // The button is checked only on the settings pages, where it is placed and shown.
    if (c.Save) {
      EXPECT_TRUE(FrmMain->BtnSaveModSettings->Enabled());
    }
  }
}

TEST_F(MainWindow, BackOnTheModsPageWithoutRFactorTheModGroupStaysDisabled) {
  // The root is set but holds no RFACTOR.EXE. Leaving the Mods page and coming back must not
  // enable the group.
  DMod->RFCore->SetRootPath(Root.Path());
  ShowPage(FrmMain->TabShowrooms);
  ShowPage(FrmMain->TabMods);
  EXPECT_FALSE(FrmMain->MnuFileMods->Enabled());
  EXPECT_FALSE(DMod->ActModsScan->Enabled());
}

TEST_F(MainWindow, TheSaveButtonMovesToTheShownSettingsPageWithTheActionsState) {
  for (TEcTabSheet* page : {FrmMain->TabModSettingsDisplay, FrmMain->TabModSettingsGeneral}) {
    ShowPage(page);
    EXPECT_EQ(FrmMain->BtnSaveModSettings->Parent(), page);
    EXPECT_EQ(FrmMain->BtnSaveModSettings->Left(), 609);
    // The button is moved onto whichever settings page shows, 30 pixels above its bottom. For
    // example, a page 400 high puts its top at 370.
    EXPECT_EQ(FrmMain->BtnSaveModSettings->Top(), page->Height() - 30);
    EXPECT_FALSE(FrmMain->BtnSaveModSettings->Enabled()) << "no mod picked";
  }
}

// ---------------------------------------------------------------------------
// Lists, notes and menus

TEST_F(MainWindow, DoubleClicksLaunchTheModAndEditOnlyASelectedShowroom) {
  int launches = 0, edits = 0;
  DMod->ActRFLaunch->OnExecute = [&](TObject*) { ++launches; };
  DMod->ActShowroomsEdit->OnExecute = [&](TObject*) { ++edits; };
  // Enabled by hand, so that only the missing selection can stop the first showroom double click.
  DMod->ActShowroomsEdit->SetEnabled(true);
  // A mod double click launches even with no item selected.
  FrmMain->ListModsDblClick(FrmMain->ListMods);
  EXPECT_EQ(launches, 1);
  FrmMain->ListShowroomsDblClick(FrmMain->ListShowrooms);
  EXPECT_EQ(edits, 0);
  FrmMain->ListShowrooms->Items()->Add("Garage");
  FrmMain->ListShowrooms->SetItemIndex(0);
  FrmMain->ListShowroomsDblClick(FrmMain->ListShowrooms);
  EXPECT_EQ(edits, 1);
}

TEST_F(MainWindow, SavingNotesWithoutASelectionOnlyExplains) {
  struct {
    TEcButton* Button;
    const char* Instruction;
    const char* Content;
  } const cases[] = {
      {FrmMain->BtnModSaveNotes, "No Mod Selected", "Please select a mod from the list to save the notes for."},
      {FrmMain->BtnShowroomSaveNotes, "No Showroom Selected",
       "Please select a showroom from the list to save the notes for."},
  };
  for (const auto& c : cases) {
    TAnsweredDialog seen;
    // Armed before the click, since the dialog runs modally inside it.
    AnswerTaskDialog(seen);
    c.Button->Click();
    EXPECT_TRUE(seen.Shown);
    EXPECT_EQ(seen.Caption, c.Instruction);
    EXPECT_EQ(seen.Message, c.Content);
  }
  // Neither refusal created the database folder.
  EXPECT_FALSE(Store.Exists("db"));
}

TEST_F(MainWindow, NotesAreSavedInTheDatabaseFolderOfTheSelectedEntry) {
  ListMods({"Open Wheel.rfm"});
  // The placeholder file creates the mod's database folder before the save.
  Store.Write("db/mods/Open Wheel/keep", "");
  FrmMain->ListMods->SetItemIndex(0);
  FrmMain->MemoModNotes->Lines()->Add("Soft tyres");
  FrmMain->BtnModSaveNotes->Click();
  // Memo lines are written with CR LF endings.
  EXPECT_EQ(Store.Read("db/mods/Open Wheel/modnotes.dat"), "Soft tyres\r\n");
  FrmMain->MemoModNotes->Lines()->Clear();
  // Saving an empty memo truncates the file rather than deleting it.
  FrmMain->BtnModSaveNotes->Click();
  EXPECT_TRUE(Store.Exists("db/mods/Open Wheel/modnotes.dat"));
  EXPECT_EQ(Store.Read("db/mods/Open Wheel/modnotes.dat"), "") << "an empty memo empties the file";

  Store.Write("db/showrooms/Garage/keep", "");
  // A showroom needs both its data-module entry and its list item, as the mods do through
  // ListMods.
  DMod->ShowroomList->Add("Garage");
  FrmMain->ListShowrooms->Items()->Add("Garage");
  FrmMain->ListShowrooms->SetItemIndex(0);
  FrmMain->MemoShowroomNotes->Lines()->Add("Night");
  FrmMain->BtnShowroomSaveNotes->Click();
  EXPECT_EQ(Store.Read("db/showrooms/Garage/showroomnotes.dat"), "Night\r\n");
}

TEST_F(MainWindow, HideToolbarHidesTheToolbarWhoseOptionButtonOpenedTheMenu) {
  struct {
    TOxToolBar* ToolBar;
    TAction* ViewAction;
  } const cases[] = {{FrmMain->ToolBarRF, DMod->ActViewTBRF}, {FrmMain->ToolBarMain, DMod->ActViewTBMain}};
  for (const auto& c : cases) {
    c.ViewAction->SetChecked(true);
    // Called as the toolbar's option button would call it. The Hide item then acts on that toolbar
    // and unchecks its view action.
    c.ToolBar->OnOptionClick(c.ToolBar, {}, {});
    FrmMain->PMnuToolBarsHideTB->Click();
    EXPECT_FALSE(c.ToolBar->Visible()) << c.ToolBar->Name();
    EXPECT_FALSE(c.ViewAction->Checked());
  }
  FrmMain->ToolBarRF->SetVisible(true);
  // The menu's tag is set by hand to a value neither option click gave, so Hide must leave the
  // visible RF toolbar as it is.
  FrmMain->PMenuToolBars->SetTag(2);
  FrmMain->PMnuToolBarsHideTB->Click();
  EXPECT_TRUE(FrmMain->ToolBarRF->Visible()) << "an unknown toolbar: nothing";
}

TEST_F(MainWindow, AnsweringOtherThanYesKeepsTheShowroom) {
  DMod->ShowroomList->Add("Garage");
  FrmMain->ListShowrooms->Items()->Add("Garage");
  FrmMain->ListShowrooms->SetItemIndex(0);
  Store.Write("db/showrooms/Garage/showroom.ini", "x");
  for (TSDCTaskDialogCommonButton button : {tdcbNo, tdcbCancel}) {
    bool keepOpen = false;
    // The delete dialog's button handler is called directly, once with No and once with Cancel.
    // Neither answer keeps the dialog open or touches the file or the list.
    FrmMain->DlgTaskDeleteShowroomCommonButtonClick(FrmMain->DlgTaskDeleteShowroom, button, keepOpen);
    EXPECT_FALSE(keepOpen);
  }
  EXPECT_TRUE(Store.Exists("db/showrooms/Garage/showroom.ini"));
  EXPECT_EQ(DMod->ShowroomList->Count(), 1);
}

TEST_F(MainWindow, MenusAndToolbarButtonsRunTheDataModulesActions) {
  // Checks the wiring only: each menu item or button is bound to the data module's action or to
  // its drop-down menu.
  EXPECT_EQ(FrmMain->MnuFileModsScan->Action(), DMod->ActModsScan);
  EXPECT_EQ(FrmMain->TBtnLaunch->Action(), DMod->ActRFLaunch);
  EXPECT_EQ(FrmMain->PMnuTelemetryImport->Action(), DMod->ActFileImportTelemetryData);
  EXPECT_EQ(FrmMain->PMnuTrayIconExit->Action(), DMod->ActFileExit);
  EXPECT_EQ(FrmMain->TBtnShowrooms->DropDownMenu(), FrmMain->PMenuShowrooms);
  EXPECT_EQ(FrmMain->TBtnLaunch->DropDownMenu(), FrmMain->PMenuLaunch);
  EXPECT_EQ(FrmMain->ToolBarMenu->Menu(), FrmMain->MenuMain);
}

// ---------------------------------------------------------------------------
// The toolbar buttons with a menu, on the window system

namespace {

// Drives the toolbar buttons through mouse and keyboard events rather than calling their handlers.
struct MainWindowOnScreen : MainWindow {
  // What a press of the button at a client point dropped: the captions of
  // the menu window that opened (none when no menu opened), which Choose
  // then answers inside the menu.
  struct TDropped {
    bool OwnWindow = false;
    std::vector<String> Items;
  };
  static TDropped Press(TControl* Button, const TPoint& At, const std::function<void(TMenuWindow*)>& Choose) {
    TDropped seen;
    // The hook runs when a menu window starts and captures seen by reference. It is cleared right
    // after the click so that no later menu calls Choose with a dead reference.
    SetMenuStartHook([&](TMenuWindow* Window) {
      // OwnWindow holds only when the menu has a window of its own and it is showing.
      seen.OwnWindow = GuiTest::WindowKind(Window).Window && Window->Showing();
      for (int i = 0; i < Window->ItemCount(); ++i) seen.Items.push_back(Window->Items(i)->Caption());
      Choose(Window);
    });
    GuiTest::ClickAt(Button, At);
    SetMenuStartHook(nullptr);
    return seen;
  }
  // Escape to the menu window closes it without a choice, so the press that opened it can return.
  static void Close(TMenuWindow* Window) { GuiTest::PressKey(VK_ESCAPE, {}, Window); }
  // Arrow lands 5 pixels from the right edge, in the drop-down arrow part; Middle lands in the
  // button part. For example, a 40×22 button gives (35,11) and (20,11).
  static TPoint Arrow(const TControl* Button) { return {Button->Width() - 5, Button->Height() / 2}; }
  static TPoint Middle(const TControl* Button) { return {Button->Width() / 2, Button->Height() / 2}; }
};

}  // namespace

TEST_F(MainWindowOnScreen, TheShowroomsButtonAndItsArrowDropTheShowroomMenu) {
  ShowPage(FrmMain->TabShowrooms);
  FrmMain->Show();
  TOxToolBarButton* button = FrmMain->TBtnShowrooms;
  ASSERT_TRUE(button->DropDownButton());
  const std::vector<String> showroomItems = {"Add", "Edit", "Delete", "-", "Create package", "Import package"};
  // The showrooms button has no separate action, so both the middle and the arrow must drop the
  // same menu.
  for (const TPoint& at : {Middle(button), Arrow(button)}) {
    const TDropped dropped = Press(button, at, Close);
    EXPECT_TRUE(dropped.OwnWindow) << at.X;
    EXPECT_EQ(dropped.Items, showroomItems) << at.X;
  }
}

TEST_F(MainWindowOnScreen, TheLaunchButtonLaunchesAndItsArrowOffersTheCommandLineLaunch) {
  int launches = 0, commandLineLaunches = 0;
  DMod->ActRFLaunch->OnExecute = [&](TObject*) { ++launches; };
  DMod->ActRFLaunchCmdLine->OnExecute = [&](TObject*) { ++commandLineLaunches; };
  FrmMain->Show();
  TOxToolBarButton* button = FrmMain->TBtnLaunch;
  const TDropped dropped = Press(button, Arrow(button), [](TMenuWindow* Window) {
    // Index 1 is the second item, the command-line launch; Return runs it.
    Window->SetItemIndex(1);
    GuiTest::PressKey(VK_RETURN, {}, Window);
  });
  EXPECT_TRUE(dropped.OwnWindow);
  EXPECT_EQ(dropped.Items, (std::vector<String>{"Launch", "Launch with cmdline options"}));
  EXPECT_EQ(commandLineLaunches, 1);
  EXPECT_EQ(launches, 0);

  // The middle of the split button runs the plain launch and opens no menu.
  EXPECT_TRUE(Press(button, Middle(button), Close).Items.empty()) << "the button part drops no menu";
  EXPECT_EQ(launches, 1);
}

// The pointer resting on the first menu when Alt is pressed: the keyboard's
// highlight stays on that menu while the pointer leaves it, so that Down
// still opens it.
TEST_F(MainWindowOnScreen, TheMenuBarKeepsItsKeyboardHighlightWhenThePointerLeavesIt) {
  FrmMain->Show();
  // Waits until the main window is active, since the key presses go to the active form.
  ASSERT_TRUE(testing_support::ProcessUntil([] { return Screen->ActiveForm() == FrmMain; }, 5000));
  TOxToolBar* bar = FrmMain->ToolBarMenu;
  // The cast guards against a first item that is not a button.
  auto* file = dynamic_cast<TOxCustomToolBarButton*>(bar->GetItem(0));
  ASSERT_NE(file, nullptr);
  bool highlighted = false, stillHighlighted = false, ran = false;
  std::vector<String> opened;
  SetMenuStartHook([&](TMenuWindow* Window) {
    opened.push_back(Window->ItemCount() > 0 ? Window->Items(0)->Caption() : "");
    Close(Window);
  });
  // The checks must run while the menu mode started by Alt is running. A 1 ms timer does them and
  // stops itself on the first tick that finds the bar in menu mode.
  TTimer inMenuMode(nullptr);
  inMenuMode.SetInterval(1);
  inMenuMode.SetOnTimer([&](TObject*) {
    if (!bar->InMenuMode()) return;
    inMenuMode.SetEnabled(false);
    ran = true;
    highlighted = file->GetHotState();
    // Moves the pointer to the far right of the bar, away from the File button.
    GuiTest::MouseMove(bar, {bar->Width() - 20, bar->Height() / 2});
    testing_support::ProcessFor(50);  // the button's hover timer looks meanwhile
    stillHighlighted = file->GetHotState();
    // Down opens File's menu, which the hook records and closes. Escape then leaves menu mode,
    // which the last check confirms.
    GuiTest::PressKey(VK_DOWN, {}, FrmMain);
    GuiTest::PressKey(VK_ESCAPE, {}, FrmMain);
  });
  inMenuMode.SetEnabled(true);
  // The pointer rests on File before Alt, so the hover and the keyboard highlight start on the
  // same button.
  GuiTest::MouseMove(file, Middle(file));
  GuiTest::PressKey(VK_MENU, {}, FrmMain);
  SetMenuStartHook(nullptr);
  ASSERT_TRUE(ran);
  EXPECT_TRUE(highlighted) << "Alt highlights the first menu";
  EXPECT_TRUE(stillHighlighted);
  EXPECT_EQ(opened, (std::vector<String>{FrmMain->MnuFileMods->Caption()})) << "Down opens File's menu";
  EXPECT_FALSE(bar->InMenuMode());
}

// F10, pressed through the window system, puts the menu bar of the main
// window into menu mode as Alt does; Down then opens File's menu.
TEST_F(MainWindowOnScreen, F10EntersMenuModeInTheMainWindow) {
  TOxToolBar* bar = FrmMain->ToolBarMenu;
  // The keys and the mouse go through the X server as a user's would, and the widget state is read
  // back with waits.
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(FrmMain));
    User.Key("F10");
    ASSERT_TRUE(User.WaitForGui([&] { return bar->InMenuMode(); })) << "F10 started menu mode";
    User.Key("Down");
    EXPECT_TRUE(User.WaitForGui([] {
      TMenuWindow* window = ActiveMenuWindow();
      return window && window->ItemCount() > 0 && window->Items(0) == FrmMain->MnuFileMods;
    })) << "Down opened File's menu";
    User.Key("Escape");
    EXPECT_TRUE(User.WaitForGui([] { return !ActiveMenuWindow(); })) << "Escape closes the menu";
    // The first Escape closes only the open menu.
    EXPECT_TRUE(User.WaitForGui([&] { return bar->InMenuMode(); })) << "and stays in menu mode";
    User.Key("Escape");
    EXPECT_TRUE(User.WaitForGui([&] { return !bar->InMenuMode(); })) << "the second Escape leaves it";
    // A failed step leaves no menu loop running past the test.
    User.Gui([&] { bar->LeaveMenuMode(); });
  });
}

// The menu bar torn off by its grip and closed by its floating window's close
// button docks again in the panel it left: it is not gone for the session.
TEST_F(MainWindowOnScreen, TheMenuBarClosedAfterTearingItOffDocksAgain) {
  TOxToolBar* bar = FrmMain->ToolBarMenu;
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(FrmMain));
    int height = 0;
    User.Gui([&] { height = bar->Height(); });
    // The grip lies at the bar's left edge, 3 pixels in, at half its height.
    const TPoint grip = User.ScreenPoint(bar, {3, height / 2});
    User.MoveTo(grip);
    User.Press();
    ASSERT_TRUE(User.WaitForGui([&] { return bar->IsDragging(); })) << "the grip's press starts a drag";
    User.Glide({grip.X + 60, grip.Y + 200});
    ASSERT_TRUE(User.WaitForGui([&] { return bar->IsFloating(); })) << "torn off";
    User.Release();
    ASSERT_TRUE(User.WaitForGui([&] { return !bar->IsDragging(); }));
    // The floating window must be mapped before its close button can take a click.
    ASSERT_TRUE(User.WaitUntilShown(bar));
    TRect close;
    User.Gui([&] { close = bar->FloatingCloseButtonRect(); });
    // Clicks the centre of the close button. For example, a rect from (100,2) to (116,18) gives
    // (108,10).
    User.ClickAt(bar, {(close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2});
    EXPECT_TRUE(User.WaitForGui([&] { return !bar->IsFloating() && bar->Parent() == FrmMain->DockPnlTop; }))
        << "docked again";
    bool shown = false;
    User.Gui([&] { shown = bar->Visible() && bar->Showing(); });
    EXPECT_TRUE(shown);
  });
}

// ---------------------------------------------------------------------------
// Minimising to the tray

TEST_F(MainWindow, WithoutATrayMinimisingKeepsTheTaskBarButton) {
  // Minimising on launch is on, yet with no tray the icon stays hidden and the task bar button is
  // kept.
  DMod->MinimiseWhenLaunching = true;
  ASSERT_FALSE(TTrayIcon::TrayAvailable()) << "offscreen there is no tray";
  FrmMain->ApplicationMinimize(Application);
  EXPECT_FALSE(DMod->TrayIcon->Visible());
}

namespace {

// A desktop with a notification area: after a launch that minimises, the
// tray icon stands for the launcher until something brings the window back.
struct TrayOnScreen : LaunchFixture {
  // The notification area the test provides; the launcher's icon docks into it and is clicked
  // through it.
  testing_support::TrayManager Area;

  // The launcher's main window is on the screen, as the X server has it.
  static bool WindowShown() {
    const std::vector<TShownWindow> shown = ShownWindows();
    // Matches the main window by its title among the top-level windows the server reports.
    return std::any_of(shown.begin(), shown.end(), [](const TShownWindow& w) { return w.Title == "rFactor Vornaxis"; });
  }
  // Clicks "Restore" in the menu that a right click on the icon opens.
  void RestoreFromTheMenu(const testing_support::TDockedIcon& Icon) {
    SetMenuStartHook([this](TMenuWindow* Window) {
      // The hook runs when the icon's context menu opens, and its first item must be Restore.
      ASSERT_EQ(Window->Items(0)->Caption(), "Restore");
      // The window manager maps the menu's window a little later: a click
      // before would go to what lies below.
      ASSERT_TRUE(TXDriver().WaitUntilShown(Window));
      const TRect restore = Window->ItemRect(0);
      const TPoint at = Window->ClientToScreen({(restore.Left + restore.Right) / 2, (restore.Top + restore.Bottom) / 2});
      // Clicks through the tray manager at screen coordinates, converted from the item's client
      // rect.
      Area.Click(testing_support::TrayManager::kLeft, at.X, at.Y);
    });
    Area.Click(testing_support::TrayManager::kRight, Icon.CentreX(), Icon.CentreY());
  }
  // Starts the launcher again, as the user would, on the same data folder;
  // this launcher answers it as the program entry does.
  void StartAgain() {
    // Takes the single-instance claim under the launcher's name and data folder, so the later
    // process finds it taken and asks this one to come forward. icFirst must come back; otherwise
    // some other process already holds the name.
    TSingleInstance running("KV7_RF_VORNAXIS", DataStore());
    ASSERT_EQ(running.Claim(), TInstanceClaim::icFirst);
    running.SetOnActivate([](TObject*) { FrmMain->ComeForward(); });
    // An empty drop list copies the test's environment, so the child sees the same XDG folders and
    // the same data folder.
    LauncherProcess later(EnvironmentWithout({}), Dir.File("later.err"));
    // Messages are pumped while waiting so that this process can answer the later start's request;
    // a plain wait would hold it off.
    ASSERT_TRUE(testing_support::ProcessUntil([&] { return !later.Running(); }));
    // A zero limit only reads the code of the process that has already ended. Its standard error
    // is printed when the code is not 0.
    EXPECT_EQ(later.WaitForExit(std::chrono::milliseconds(0)), 0) << ReadAll(Dir.File("later.err"));
    // The later start may end before this one has read its request.
    testing_support::ProcessUntil([] { return WindowShown(); });
  }
};

}  // namespace

TEST_F(TrayOnScreen, TheMenusRestoreTheIconsClickAndASecondStartBringTheWindowBackAndTheExitSaves) {
  ASSERT_TRUE(Area.Ready());
  enum class TWay { Menu, Click, SecondStart };
  // The click follows the menu's click elsewhere, or the two could make a
  // double click.
  for (const TWay way : {TWay::Menu, TWay::Click, TWay::SecondStart}) {
    SCOPED_TRACE(way == TWay::Menu ? "Restore from the menu" : way == TWay::Click ? "a click" : "a second start");
    // Each round starts a fresh launcher with minimise and close on launch. CloseLauncher ends
    // each round so the next one can start again.
    StartOnTree("[Window]\nCloseWhenLaunching=1\nMinimiseWhenLaunching=1\n");
    FrmMain->Show();
    // The way's number makes each round's showroom distinct; for example, the second start adds
    // "Added before launch 2".
    const String showroom = "Added before launch " + IntToStr(static_cast<int>(way));
    DMod->ShowroomList->Add(showroom);
    FrmMain->ListShowrooms->Items()->Add(showroom);
    Launch();
    const std::optional<testing_support::TDockedIcon> icon = Area.WaitForIcon();
    ASSERT_TRUE(icon.has_value()) << "the launch minimised to the tray";
    ASSERT_TRUE(testing_support::ProcessUntil([] { return !WindowShown(); })) << "the window left the screen";

    switch (way) {
      case TWay::Menu: RestoreFromTheMenu(*icon); break;
      case TWay::Click: Area.Click(testing_support::TrayManager::kLeft, icon->CentreX(), icon->CentreY()); break;
      case TWay::SecondStart: StartAgain(); break;
    }
    EXPECT_TRUE(testing_support::ProcessUntil([] { return WindowShown(); })) << "the window is back";
    EXPECT_TRUE(Area.WaitUntilEmpty()) << "the tray icon is gone";
    // Clears any hook RestoreFromTheMenu left, before the launcher closes.
    SetMenuStartHook(nullptr);
    CloseLauncher();
    // Checks the database file that the close wrote to the per-user data folder.
    EXPECT_NE(ReadDataFile("db/showrooms.dat").find(showroom), String::npos) << "the exit saved the showrooms";
  }
}

// ---------------------------------------------------------------------------
// Mod settings pages

TEST_F(MainWindow, AModWithoutSettingsShowsTheResetValuesAndCanBeSaved) {
  ListMods({"One.rfm"});
  FrmMain->CboSettingsShowroom->Items()->Add("Garage");
  FrmMain->CboSettingsShowroom->Items()->Add("oem");
  FrmMain->CboSettingsPlayer->Items()->Add("Driver");
  FrmMain->CboSettingsPlayer->SetItemIndex(0);
  // These controls are set away from their defaults, so the checks below see only what the pick
  // reset.
  FrmMain->TrkBarModSettingsDamage->SetPosition(10);
  FrmMain->ChkGrpModSettingsReplays->SetItemChecked(0, false);
  FrmMain->CboSettingsPlayerTexDetail->SetItemIndex(3);
  FrmMain->EditSettingsFOV->SetValue(90);
  ShowPage(FrmMain->TabModSettingsGeneral);

  // With no settings file, the pick resets every control. The showroom box picks "oem", matching
  // OEM without regard to case, and damage shows 100 with its label.
  PickSettingsMod(0);
  EXPECT_EQ(FrmMain->CboSettingsPlayer->ItemIndex(), -1);
  EXPECT_EQ(FrmMain->CboSettingsShowroom->ItemIndex(), 1) << "OEM, whatever its case";
  EXPECT_EQ(FrmMain->TrkBarModSettingsDamage->Position(), 100);
  EXPECT_EQ(FrmMain->LblModSettingsDamage->Caption(), "100%");
  EXPECT_TRUE(FrmMain->ChkGrpModSettingsReplays->GetItemChecked(0));
  EXPECT_TRUE(FrmMain->ChkGrpModSettingsReplays->GetItemEnabled(2));
  EXPECT_EQ(FrmMain->CboSettingsPlayerTexDetail->ItemIndex(), 0);
  EXPECT_EQ(FrmMain->EditSettingsFOV->IntValue(), 34);
  EXPECT_TRUE(DMod->ActFileSaveModSettings->Enabled());
  EXPECT_TRUE(FrmMain->BtnSaveModSettings->Enabled());
  EXPECT_FALSE(Store.Exists("db/mods/One/settings.ini")) << "nothing written by a reset";
}

TEST_F(MainWindow, ASettingsFileIsShownThroughTheControlsOwnEvents) {
  ListMods({"One.rfm", "Two.rfm"});
  FrmMain->CboSettingsPlayer->Items()->Add("Driver");
  FrmMain->CboSettingsController->Items()->Add("Wheel");
  // Out-of-range values are brought into range: AIStrength 150 shows the maximum of 120, and
  // AIAggression -5 shows 0.
  Store.Write("db/mods/One/settings.ini",
              "[Settings]\nPlayer=driver\nController=Wheel\nRecordReplays=0\nAIStrength=150\nAIAggression=-5\n"
              "PlayerTexDetailOverride=2\nOpponentTexDetailOverride=-1\nShadowDetail=1\nSteeringWheel=2\n"
              "FOV=75\nFullscreen=0\nRemoveUIMenuBar=0\n");
  PickSettingsMod(0);
  EXPECT_EQ(FrmMain->CboSettingsPlayer->ItemIndex(), 0) << "names match without regard to case";
  EXPECT_EQ(FrmMain->CboSettingsController->ItemIndex(), 0);
  EXPECT_TRUE(FrmMain->BtnModSettingsEditController->Enabled());
  EXPECT_FALSE(FrmMain->ChkGrpModSettingsReplays->GetItemChecked(0));
  // With replays off, the other two replay items are disabled.
  EXPECT_FALSE(FrmMain->ChkGrpModSettingsReplays->GetItemEnabled(1));
  EXPECT_FALSE(FrmMain->ChkGrpModSettingsReplays->GetItemEnabled(2));
  EXPECT_EQ(FrmMain->TrkBarModSettingsAIStrength->Position(), 120) << "clamped";
  EXPECT_EQ(FrmMain->LblModSettingsAIStrength->Caption(), "120%");
  EXPECT_EQ(FrmMain->TrkBarModSettingsAIAggression->Position(), 0);
  EXPECT_EQ(FrmMain->LblModSettingsAIAggression->Caption(), "0%");
  EXPECT_EQ(FrmMain->CboSettingsPlayerTexDetail->Items()->Strings(FrmMain->CboSettingsPlayerTexDetail->ItemIndex()),
            "High");
  EXPECT_EQ(FrmMain->CboSettingsOppTexDetail->ItemIndex(), 0);
  EXPECT_EQ(FrmMain->CboSettingsShadowDetail->ItemIndex(), 1);
  EXPECT_EQ(FrmMain->CboModSettingsSteeringWheel->ItemIndex(), 2);
  EXPECT_EQ(FrmMain->EditSettingsFOV->IntValue(), 75);
  EXPECT_FALSE(FrmMain->ChkSettingsFullscreen->Checked());
  EXPECT_FALSE(FrmMain->ChkSettingsRemUIMenuBar->Checked());
  EXPECT_EQ(FrmMain->CboSettingsTexDetail->ItemIndex(), 3) << "a missing key takes its default";

  // A mod recording replays enables the two other items again.
  Store.Write("db/mods/Two/settings.ini", "[Settings]\nRecordReplays=1\n");
  PickSettingsMod(1);
  EXPECT_TRUE(FrmMain->ChkGrpModSettingsReplays->GetItemChecked(0));
  EXPECT_TRUE(FrmMain->ChkGrpModSettingsReplays->GetItemEnabled(1));
  EXPECT_TRUE(FrmMain->ChkGrpModSettingsReplays->GetItemEnabled(2));
}

// A texture override the boxes do not list, however large, shows no choice.
TEST_F(MainWindow, ATextureOverrideBeyondTheListShowsNoChoice) {
  ListMods({"One.rfm"});
  // 2147483647 is the largest 32-bit int. Like 7, it lies beyond both boxes' items, so neither box
  // selects anything.
  Store.Write("db/mods/One/settings.ini",
              "[Settings]\nPlayerTexDetailOverride=2147483647\nOpponentTexDetailOverride=7\n");
  PickSettingsMod(0);
  EXPECT_EQ(FrmMain->CboSettingsPlayerTexDetail->ItemIndex(), -1);
  EXPECT_EQ(FrmMain->CboSettingsOppTexDetail->ItemIndex(), -1);
}

// A field of view longer than the edit's three typed characters is shown
// as the file gives it, and Save writes it back as it was: the length limit
// is the user's typing alone.
TEST_F(MainWindow, AFieldOfViewIsShownAndSavedAsTheFileGivesIt) {
  ListMods({"One.rfm"});
  Store.Write("db/mods/One/settings.ini", "[Settings]\nFOV=1000000\n");
  PickSettingsMod(0);
  EXPECT_EQ(FrmMain->EditSettingsFOV->Text(), "1000000");
  DMod->ActFileSaveModSettings->Execute();
  const String text = ModSettingsText("One");
  // Saving writes the text shown, not a value cut to the edit's limit.
  EXPECT_NE(text.find("FOV=1000000\r\n"), String::npos) << text;
}

// A settings file that cannot be read (another user's, a pipe) is not shown
// as the settings of the mod shown before: the pages show the defaults and
// the user is told why at once; saving over that file then fails the same
// way, and the file is kept.
TEST_F(MainWindow, ASettingsFileThatCannotBeReadShowsTheDefaultsAndWhy) {
  // One is readable, Two is made unreadable to another user, and Three is a named pipe.
  ListMods({"One.rfm", "Two.rfm", "Three.rfm"});
  Store.Write("db/mods/One/settings.ini", "[Settings]\nFOV=75\nFullscreen=0\n");
  Store.Write("db/mods/Two/settings.ini", "[Settings]\nFOV=60\n");
  ForceDirectories(Store.File("db/mods/Three"));
  // Opening a pipe for reading with no writer blocks, which the guard around the pick watches for.
  ASSERT_EQ(mkfifo(Store.File("db/mods/Three/settings.ini").c_str(), 0644), 0);
  Application->ProcessMessages();
  const struct {
    int Mod;
    const char* Reason;
  } cases[] = {{1, "Permission denied"}, {2, "It is not a regular file."}};
  for (const auto& c : cases) {
    // Picking One first shows FOV 75. The failed pick must replace it with the defaults rather
    // than leave it.
    PickSettingsMod(0);
    ASSERT_EQ(FrmMain->EditSettingsFOV->IntValue(), 75);
    const String file = Store.File("db/mods/" + FrmMain->CboSettingsMod->Items()->Strings(c.Mod) + "/settings.ini");
    TShownTaskDialog told;
    {
      // Inside this scope the pick runs as another user, for whom Two's file cannot be read.
      const TAsAnotherUser user({Store.Path()}, {Store.File("db/mods/Two/settings.ini")});
      const testing_support::DeadlockGuard guard("picking a mod whose settings file is a pipe");
      // Reads the general dialog's fields while it is open, then answers OK by message.
      AnswerNextModal([&told](TCustomForm* Task) {
        told = {true, FrmMain->DlgTaskGenOK->MainInstruction(), FrmMain->DlgTaskGenOK->Content(),
                FrmMain->DlgTaskGenOK->MainIcon()};
        SendMessage(Task->Handle(), TDM_CLICK_BUTTON, IDOK);
      });
      PickSettingsMod(c.Mod);
      // Cleared inside the scope, so that no later modal is answered by this hook.
      SetModalStartHook(nullptr);
    }
    EXPECT_EQ(told.MainInstruction, "Mod Settings") << c.Reason;
    EXPECT_EQ(told.Content, "The settings of this mod cannot be read, so the pages show the defaults:\n"
                            "Cannot open file \"" + file + "\". " + c.Reason) << c.Reason;
    EXPECT_EQ(told.MainIcon, tdiError) << c.Reason;
    // The defaults include FOV 34 and fullscreen checked.
    EXPECT_EQ(FrmMain->EditSettingsFOV->IntValue(), 34) << c.Reason;
    EXPECT_TRUE(FrmMain->ChkSettingsFullscreen->Checked()) << c.Reason;
    // Save is not offered, on either page, even once the file could be
    // written: the defaults shown are no settings of this mod.
    for (TEcTabSheet* page : {FrmMain->TabModSettingsGeneral, FrmMain->TabModSettingsDisplay}) {
      ShowPage(page);
      EXPECT_FALSE(FrmMain->BtnSaveModSettings->Enabled()) << c.Reason;
      EXPECT_FALSE(DMod->ActFileSaveModSettings->Execute()) << c.Reason;
    }
  }
  // Neither failed pick nor the refused save changed Two's file.
  EXPECT_EQ(Store.Read("db/mods/Two/settings.ini"), "[Settings]\nFOV=60\n");
  // Picking One again shows a readable file, and Save returns.
  PickSettingsMod(0);
  EXPECT_TRUE(FrmMain->BtnSaveModSettings->Enabled()) << "a readable file may be saved again";
  EXPECT_EQ(Store.Read("db/mods/Two/settings.ini"), "[Settings]\nFOV=60\n");
  EXPECT_FALSE(IsRegularFile(Store.File("db/mods/Three/settings.ini"))) << "the pipe is left as it was";
}

// A settings file that can be read but not written, naming a player that
// is gone: the mod's settings are shown and may be saved as ever, and that
// the name could not be dropped from the file is told as a failed save is.
TEST_F(MainWindow, AReadOnlySettingsFileNamingAPlayerGoneIsShownAndTheFailedWriteTold) {
  ListMods({"One.rfm"});
  // "Gone" names no player in the empty player box, so loading tries to drop it by rewriting the
  // file.
  Store.Write("db/mods/One/settings.ini", "[Settings]\nPlayer=Gone\nFOV=60\n");
  Application->ProcessMessages();
  // Nothing is picked yet, so Save starts disabled.
  ASSERT_FALSE(FrmMain->BtnSaveModSettings->Enabled());
  const String file = Store.File("db/mods/One/settings.ini");
  String raised;
  {
    const TAsAnotherUser user({Store.Path()}, {});
    // Made read-only for the other user, so the rewrite fails with "Permission denied".
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    try {
      // The failed write surfaces as an exception out of the pick, after the controls were filled,
      // as FOV 60 and the enabled Save show.
      PickSettingsMod(0);
    } catch (const Exception& E) {
      raised = E.Message();
    }
  }
  EXPECT_EQ(raised, "Unable to write to " + file + ". Permission denied");
  EXPECT_EQ(FrmMain->EditSettingsFOV->IntValue(), 60);
  EXPECT_TRUE(FrmMain->BtnSaveModSettings->Enabled());
  EXPECT_EQ(Store.Read("db/mods/One/settings.ini"), "[Settings]\nPlayer=Gone\nFOV=60\n");
}

// Notes the user cannot read are shown as such, with the system's reason, in
// a memo that cannot be edited, and cannot be saved over the file; notes
// that can be read are shown and saved as always.
TEST_F(MainWindow, NotesThatCannotBeReadAreShownAsSuchAndNotSavedOver) {
  ListMods({"One.rfm", "Two.rfm", "Three.rfm"});
  Store.Write("db/mods/One/modnotes.dat", "Wet setup\r\n");
  Store.Write("db/mods/Two/modnotes.dat", "Dry\r\n");
  ForceDirectories(Store.File("db/mods/Three"));
  ASSERT_EQ(mkfifo(Store.File("db/mods/Three/modnotes.dat").c_str(), 0644), 0);
  Application->ProcessMessages();
  {
    // One's notes are unreadable to the other user; the click runs inside that scope.
    const TAsAnotherUser user({Store.Path()}, {Store.File("db/mods/One/modnotes.dat")});
    FrmMain->ListMods->SetItemIndex(0);
    // The click handler is called so the notes load as on a user's click.
    FrmMain->ListModsClick(FrmMain->ListMods);
  }
  EXPECT_EQ(FrmMain->MemoModNotes->Lines()->Text(), "These notes cannot be read.\r\nCannot open file \"" +
                                                        Store.File("db/mods/One/modnotes.dat") +
                                                        "\". Permission denied\r\n");
  EXPECT_TRUE(FrmMain->MemoModNotes->ReadOnly());
  EXPECT_FALSE(FrmMain->BtnModSaveNotes->Enabled());
  EXPECT_EQ(Store.Read("db/mods/One/modnotes.dat"), "Wet setup\r\n");

  {
    const testing_support::DeadlockGuard guard("showing notes that are a pipe");
    FrmMain->ListMods->SetItemIndex(2);
    FrmMain->ListModsClick(FrmMain->ListMods);
  }
  EXPECT_EQ(FrmMain->MemoModNotes->Lines()->Text(), "These notes cannot be read.\r\nCannot open file \"" +
                                                        Store.File("db/mods/Three/modnotes.dat") +
                                                        "\". It is not a regular file.\r\n");
  EXPECT_FALSE(FrmMain->BtnModSaveNotes->Enabled());

  // Two's readable notes make the memo editable again and enable Save, so nothing from the
  // unreadable entries sticks.
  FrmMain->ListMods->SetItemIndex(1);
  FrmMain->ListModsClick(FrmMain->ListMods);
  EXPECT_EQ(FrmMain->MemoModNotes->Lines()->Text(), "Dry\r\n");
  EXPECT_FALSE(FrmMain->MemoModNotes->ReadOnly());
  EXPECT_TRUE(FrmMain->BtnModSaveNotes->Enabled());
}

TEST_F(MainWindow, NamesNoLongerListedAreDroppedFromTheFileOnLoad) {
  ListMods({"One.rfm"});
  FrmMain->CboSettingsShowroom->Items()->Add("OEM");
  FrmMain->CboSettingsController->Items()->Add("Wheel");
  Store.Write("db/mods/One/settings.ini",
              "[Settings]\nPlayer=Gone\nShowroom=  \nController=Wheel\nFOV=60\n");
  PickSettingsMod(0);
  EXPECT_EQ(FrmMain->CboSettingsPlayer->ItemIndex(), -1);
  EXPECT_EQ(FrmMain->CboSettingsShowroom->ItemIndex(), -1) << "a blank name selects nothing, not OEM";
  // Loading rewrote the file without the two names that match no item, and kept every other key.
  const String text = ModSettingsText("One");
  EXPECT_EQ(text.find("Player"), String::npos) << text;
  EXPECT_EQ(text.find("Showroom"), String::npos) << text;
  EXPECT_NE(text.find("Controller=Wheel"), String::npos) << text;
  EXPECT_NE(text.find("FOV=60"), String::npos) << text;
}

TEST_F(MainWindow, TheTrackBarsShowTheirPositionInPercent) {
  // The label shows the position followed by "%"; the AI strength bar's maximum gives 120%.
  FrmMain->TrkBarModSettingsAIStrength->SetPosition(FrmMain->TrkBarModSettingsAIStrength->Max());
  EXPECT_EQ(FrmMain->LblModSettingsAIStrength->Caption(), "120%");
  FrmMain->TrkBarModSettingsDamage->SetPosition(35);
  EXPECT_EQ(FrmMain->LblModSettingsDamage->Caption(), "35%");
}

TEST_F(MainWindow, TheControllerEditButtonFollowsTheControllerBox) {
  FrmMain->CboSettingsController->Items()->Add("Wheel");
  FrmMain->CboSettingsController->SetItemIndex(0);
  // The change handler is called by hand; the button follows whether a controller is selected.
  FrmMain->CboSettingsControllerChange(FrmMain->CboSettingsController);
  EXPECT_TRUE(FrmMain->BtnModSettingsEditController->Enabled());
  FrmMain->CboSettingsController->SetItemIndex(-1);
  FrmMain->CboSettingsControllerChange(FrmMain->CboSettingsController);
  EXPECT_FALSE(FrmMain->BtnModSettingsEditController->Enabled());
}

TEST_F(MainWindow, ClickingAnEntryShowsItsNotes) {
  ListMods({"One.rfm"});
  Store.Write("db/mods/One/modnotes.dat", "Wet setup\r\n");
  FrmMain->ListMods->SetItemIndex(0);
  FrmMain->ListModsClick(FrmMain->ListMods);
  EXPECT_EQ(FrmMain->MemoModNotes->Lines()->Text(), "Wet setup\r\n");

  DMod->ShowroomList->Add("Garage");
  FrmMain->ListShowrooms->Items()->Add("Garage");
  Store.Write("db/showrooms/Garage/showroomnotes.dat", "Night\r\n");
  FrmMain->ListShowrooms->SetItemIndex(0);
  // Showroom notes load from the showroom's own database folder, as the mod's notes do.
  FrmMain->ListShowroomsClick(FrmMain->ListShowrooms);
  EXPECT_EQ(FrmMain->MemoShowroomNotes->Lines()->Text(), "Night\r\n");
}

TEST_F(MainWindow, AnsweringYesDeletesTheSelectedShowroom) {
  DMod->ShowroomList->Add("Garage");
  FrmMain->ListShowrooms->Items()->Add("Garage");
  FrmMain->ListShowrooms->SetItemIndex(0);
  Store.Write("db/showrooms/Garage/showroom.ini", "x");
  bool keepOpen = false;
  // Yes deletes the showroom's whole database folder and its list entry, and lets the dialog
  // close.
  FrmMain->DlgTaskDeleteShowroomCommonButtonClick(FrmMain->DlgTaskDeleteShowroom, tdcbYes, keepOpen);
  EXPECT_FALSE(keepOpen);
  EXPECT_FALSE(Store.Exists("db/showrooms/Garage"));
  EXPECT_EQ(DMod->ShowroomList->Count(), 0);
}

TEST_F(MainWindow, ShowingTheWindowStylesTheSeparatorsAndCentresThePreview) {
  FrmMain->Show();
  // Every separator must take the line colour of the styler's separator once the window is shown.
  const TColor line = DMod->TBOStyler->OxMenuStyler()->Separator()->GetColor(0);
  for (TOxToolBarSeparator* separator :
       {FrmMain->TBMainSep1, FrmMain->TBMainSep2, FrmMain->TBRFSep1, FrmMain->TBRFSep2}) {
    EXPECT_EQ(separator->LineColor(), line) << separator->Name();
    EXPECT_EQ(separator->Height(), 20) << separator->Name();
  }
  const TControl* panel = FrmMain->PnlShowroomPreviewImg;
  const TControl* preview = FrmMain->ImgShowroomPreview;
  // Centring halves both sizes. For example, a panel 300 wide with a preview 200 wide gives a left
  // of 150 - 100 = 50.
  EXPECT_EQ(preview->Left(), panel->Width() / 2 - preview->Width() / 2);
  EXPECT_EQ(preview->Top(), panel->Height() / 2 - preview->Height() / 2);
}

TEST_F(MainWindow, TheToolbarsShareTheRowBelowTheMenuBar) {
  EXPECT_EQ(FrmMain->ToolBarMenu->RowIndex(), 0);
  EXPECT_EQ(FrmMain->ToolBarMain->RowIndex(), 1);
  EXPECT_EQ(FrmMain->ToolBarRF->RowIndex(), 1);
  // On the shared row, the main toolbar lies left of the RF toolbar.
  EXPECT_LT(FrmMain->ToolBarMain->Left(), FrmMain->ToolBarRF->Left());
}

TEST_F(MainWindow, ALaterStartBringsAMinimisedLauncherBack) {
  int restores = 0;
  const TNotifyEvent windowsRestore = Application->OnRestore;
  // Wraps the restore handler so that calls are counted while the original still runs.
  Application->OnRestore = [&](TObject* Sender) {
    ++restores;
    windowsRestore(Sender);
  };
  FrmMain->Show();
  FrmMain->ComeForward();
  EXPECT_EQ(restores, 0) << "not minimised: only brought forward";
  Application->Minimize();
  // Once minimised, coming forward restores the application exactly once.
  FrmMain->ComeForward();
  EXPECT_EQ(restores, 1);
}
