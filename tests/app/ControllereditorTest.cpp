// The controller-profile editor opened from the mod settings page: the file
// of the selected controller, found whatever its letter case, saved in place.

#include "app/Controllereditor.h"

#include <gtest/gtest.h>

#include "ProfileEditorFixture.h"

namespace {

class ControllerProfileEditor : public ProfileEditorFixture {
protected:
  // Picks the entry by its text and then runs the box's change handler, so the settings page takes
  // up the new selection.
  void SelectController(const String& Name) {
    FrmMain->CboSettingsController->SetItemIndex(FrmMain->CboSettingsController->Items()->IndexOf(Name));
    FrmMain->CboSettingsControllerChange(FrmMain->CboSettingsController);
  }
  // Opens the editor by clicking the mod settings page's edit button, and passes the shown editor
  // to Then.
  TShownEditor Open(const std::function<void(TFrmProfileEditor*)>& Then) {
    return WithEditor("MemoController", [] {
      FrmMain->BtnModSettingsEditController->OnClick(FrmMain->BtnModSettingsEditController);
    }, Then);
  }
};

}  // namespace

TEST_F(ControllerProfileEditor, TheEditButtonOpensTheSelectedFileAndSavesItInPlace) {
  // The profile holds an embedded NUL and a non-ASCII byte; sizeof minus one keeps the NUL inside
  // the String, where a plain C string would stop.
  const char raw[] = "[ Input ]\r\nSteer Left=(\"KEY\", 0x1e)\0\r\n\xB0\r\n";
  const String bytes(raw, sizeof raw - 1);
  // The file's name is upper case while the selection is PAD, so the editor must find it whatever
  // its letter case.
  Tree.Player("Alice", "x").File("UserData/Controller/PAD.INI", bytes).Controller("Wheel");
  Start();
  FrmMain->PgMain->SetActivePage(FrmMain->TabModSettingsGeneral);
  SelectController("PAD");
  const TShownEditor shown = Open(Save);
  ASSERT_TRUE(shown.Shown);
  const String file = Tree.Root() + "UserData/Controller/PAD.INI";
  EXPECT_EQ(shown.Caption, "Controller Profile Editor");
  EXPECT_EQ(shown.FileName, file);
  EXPECT_EQ(shown.NumLines, "3");
  // Saving writes the NUL back as a space and keeps the other bytes, in the same upper-case file,
  // without creating a lower-case .ini beside it.
  EXPECT_EQ(Dir.Read("rFactor/UserData/Controller/PAD.INI"), "[ Input ]\r\nSteer Left=(\"KEY\", 0x1e) \r\n\xB0\r\n");
  EXPECT_FALSE(Dir.Exists("rFactor/UserData/Controller/PAD.ini"));
  EXPECT_EQ(LastAlert(), "Save: Your controller profile has been saved.");
  EXPECT_TRUE(Contains(Log(), "]CONTROLLER_EDIT>Loading controller file: " + file));
  EXPECT_TRUE(Contains(Log(), "]CONTROLLER_EDIT>Saving controller file: " + file));
  EXPECT_TRUE(Contains(Log(), "]CORE>Window close: Controller Profile Editor"));
}
