// The titles the window system shows for the launcher's windows: each is its
// caption and nothing more, whatever the application's title.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "LauncherFixture.h"
#include "app/Prefs.h"
#include "ShownWindows.h"
#include "components/settings/SDCTaskDialogTemplate.h"
#include "framework/controls/GuiTest.h"
#include "support/GuiTestSupport.h"
#include "support/ProcessUntil.h"
#include "support/XDriver.h"

namespace {

// The title of the topmost titled window that has come up since Before,
// once it is Expected: a window may show the program's name before its
// caption, and the window manager shows windows a little after the program
// asks. The last title seen when Expected never comes.
std::string NewTitle(const std::set<unsigned long>& Before, const std::string& Expected) {
  std::string title;
  testing_support::ProcessUntil([&] {
    for (const TShownWindow& window : ShownWindows())
      if (!Before.contains(window.Id) && !window.Title.empty()) title = window.Title;
    return title == Expected;
  });
  return title;
}

struct TTitleCase {
  const char* Title;
  std::function<void()> Open;
  // A dialog opened over the one Open opened, whose title is then asked.
  std::function<void(TCustomForm* Below)> OpenOver = nullptr;
};

class WindowTitlesOnScreen : public LauncherFixture {
protected:
  // The title as the program sets it, once the windowing is up.
  WindowTitlesOnScreen() {
    Application->ProcessMessages();
    Application->SetTitle("rFactor Vornaxis");
  }
  ~WindowTitlesOnScreen() override { Application->SetTitle(FTitle); }

  // Opens a dialog and answers the title the window system shows for it;
  // the dialog is closed again.
  static std::string TitleOfDialog(const std::function<void()>& Open, const std::string& Expected) {
    const std::set<unsigned long> before = ShownWindowIds();
    std::string title;
    AnswerNextModal([&](TCustomForm* Dialog) {
      title = NewTitle(before, Expected);
      Dialog->Close();
    });
    Open();
    SetModalStartHook(nullptr);
    return title;
  }

  static std::string TitleOf(const TTitleCase& Case) {
    if (!Case.OpenOver) return TitleOfDialog(Case.Open, Case.Title);
    std::string title;
    AnswerNextModal([&](TCustomForm* Below) {
      // The window manager maps the dialog below a little later: it is no
      // new window of the one over it.
      EXPECT_TRUE(TXDriver().WaitUntilShown(Below));
      title = TitleOfDialog([&] { Case.OpenOver(Below); }, Case.Title);
      Below->Close();
    });
    Case.Open();
    SetModalStartHook(nullptr);
    return title;
  }

  // A launcher over an installation with a mod, a player, a controller and
  // a showroom, each selected.
  void StartFullLauncher() {
    Tree.Mod("Alpha.rfm", "Alpha Cup").Player("Driver").Controller("Wheel");
    Dir.Write("data/.Vornaxis/db/showrooms.dat", "Garage\r\n");
    Dir.Write("data/.Vornaxis/db/showrooms/Garage/showroom.ini", "[Showroom]\r\nName=Garage\r\n");
    WriteSettingsWithRoot("SelectedShowroom=Garage\n");
    StartLauncher();
    RunFirstScan();
    FrmMain->CboSettingsController->SetItemIndex(0);
    FrmMain->CboSettingsControllerChange(FrmMain->CboSettingsController);
    FrmMain->PgMain->SetActivePage(FrmMain->TabShowrooms);
    FrmMain->PgMainChange(FrmMain->PgMain);
  }

private:
  String FTitle = Application->Title();
};

}  // namespace

TEST_F(WindowTitlesOnScreen, EachWindowShowsItsCaptionAlone) {
  StartFullLauncher();
  const std::set<unsigned long> before = ShownWindowIds();
  FrmMain->Show();
  EXPECT_EQ(NewTitle(before, "rFactor Vornaxis"), "rFactor Vornaxis");

  const TTitleCase cases[] = {
      {"Preferences", [] { DMod->ActEditPrefs->Execute(); }},
      {"About rFactor Vornaxis", [] { DMod->ActHelpAbout->Execute(); }},
      {"Add Showroom", [] { DMod->ActShowroomsAdd->Execute(); }},
      {"Edit Showroom", [] { DMod->ActShowroomsEdit->Execute(); }},
      {"Player Profile Editor", [] { DMod->ActRFPlayerProfile->Execute(); }},
      {"Controller Profile Editor",
       [] {
         FrmMain->PgMain->SetActivePage(FrmMain->TabModSettingsGeneral);
         GuiTest::Click(FrmMain->BtnModSettingsEditController);
         FrmMain->PgMain->SetActivePage(FrmMain->TabShowrooms);
       }},
      {"Web Update", [] { DMod->ActHelpChkUpdates->Execute(); }},
      {"Save showroom", [] { DMod->ActShowroomsCreatePkg->Execute(); }},
      {"Import showroom...", [] { DMod->ActShowroomsImportPkg->Execute(); }},
      // Task dialogs: the general one (a missing rFactor document) and a question.
      {"rFactor Vornaxis", [] { DMod->ActHelpRFReadme->Execute(); }},
      {"rFactor Vornaxis", [] { DMod->ActShowroomsDelete->Execute(); }},
      // Over the showroom dialog its own task dialog, over the preferences
      // the folder browser.
      {"Vornaxis", [] { DMod->ActShowroomsAdd->Execute(); }, [](TCustomForm* Add) { ClickControl(Add, "BtnOK"); }},
      {"Browse for your rfactor root directory", [] { DMod->ActEditPrefs->Execute(); },
       [](TCustomForm* Prefs) {
         auto* prefs = dynamic_cast<TFrmPrefs*>(Prefs);
         prefs->EditRFRootButtonClick(prefs->EditRFRoot);
       }},
  };
  for (const TTitleCase& c : cases) EXPECT_EQ(TitleOf(c), c.Title);
}
