// The main window's toolbars between runs: whatever the user left them as,
// the next start shows them so, and its exit saves the same places again.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "LauncherFixture.h"
#include "framework/controls/GuiTest.h"
#include "framework/core/EventLoop.h"
#include "framework/core/IniFiles.h"
#include "support/ProcessUntil.h"

namespace {

// Where a toolbar of the main window is: its row (-1 when hidden) and bounds.
struct TToolBarPlace {
  String Name;
  int Row, Left, Top, Width;
  bool Visible;
  bool operator==(const TToolBarPlace&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TToolBarPlace& Place) {
  return Out << Place.Name << " row " << Place.Row << " at " << Place.Left << "," << Place.Top << " width "
             << Place.Width << (Place.Visible ? "" : " hidden");
}

struct TLayoutCase {
  const char* Name;
  std::function<void()> Change;
};

class ToolBarsBetweenRuns : public LauncherFixture {
protected:
  static std::vector<TToolBarPlace> Layout() {
    std::vector<TToolBarPlace> places;
    for (TOxToolBar* bar : {FrmMain->ToolBarMenu, FrmMain->ToolBarMain, FrmMain->ToolBarRF})
      places.push_back({bar->Name(), bar->Visible() ? bar->RowIndex() : -1, bar->Left(), bar->Top(), bar->Width(),
                        bar->Visible()});
    return places;
  }
  // The toolbar sections of the settings file as the last exit wrote them.
  String SavedToolBars() const {
    TMemIniFile saved(DataStore() + "Vornaxis.ini");
    String text;
    for (const char* section : {"ToolBarMain", "ToolBarRF"})
      for (const char* key : {"Top", "Left", "Hidden"})
        text += String(section) + "." + key + "=" + saved.ReadString(section, key, "") + "\n";
    return text;
  }
  // Start, change, exit; then twice start and exit: each later start shows
  // the layout the change left, and each exit saves the same places.
  void RunCycle(const TLayoutCase& Case) {
    SCOPED_TRACE(Case.Name);
    DeleteFile(DataStore() + "Vornaxis.ini");
    StartLauncher();
    Case.Change();
    const std::vector<TToolBarPlace> changed = Layout();
    CloseLauncher();
    const String saved = SavedToolBars();
    for (int run = 2; run <= 3; ++run) {
      SCOPED_TRACE(run);
      StartLauncher();
      EXPECT_EQ(Layout(), changed);
      CloseLauncher();
      EXPECT_EQ(SavedToolBars(), saved);
    }
  }
};

// The user drags the toolbar by its grip until the grip is over the screen
// point To.
void DragByGrip(TOxToolBar* Bar, const TPoint& To) {
  const TPoint grip{3, Bar->Height() / 2};
  bool moved = false, pressed = false;
  // The moves wait for the drag that the press starts.
  std::function<void()> moveOnceDragging = [&] {
    if (!Bar->IsDragging() && !pressed) return EventLoop::PostToMainThread(moveOnceDragging);
    GuiTest::MouseMove(Bar, Bar->ScreenToClient(To));
    GuiTest::MouseUp(Bar, Bar->ScreenToClient(To));
    moved = true;
  };
  EventLoop::PostToMainThread(moveOnceDragging);
  GuiTest::MouseDown(Bar, grip);
  pressed = true;
  ASSERT_TRUE(testing_support::ProcessUntil([&] { return moved; }));
}

void HideToolBarRF() {
  FrmMain->ToolBarRF->OnOptionClick(FrmMain->ToolBarRF, {}, {});
  FrmMain->PMnuToolBarsHideTB->Click();
}

void ShowToolBarRFAgain() {
  HideToolBarRF();
  DMod->ActViewTBRF->Execute();
}

}  // namespace

TEST_F(ToolBarsBetweenRuns, EveryLayoutComesBackAsItWasLeft) {
  const TLayoutCase cases[] = {
      {"default layout", [] {}},
      {"a hidden toolbar", HideToolBarRF},
      {"a toolbar shown again", ShowToolBarRFAgain},
      {"two toolbars in one row",
       [] {
         // Back from a row of its own into the main toolbar's, in front of it.
         ShowToolBarRFAgain();
         FrmMain->Show();
         TOxToolBar* main = FrmMain->ToolBarMain;
         DragByGrip(FrmMain->ToolBarRF, main->ClientToScreen({3, main->Height() / 2}));
         ASSERT_EQ(FrmMain->ToolBarRF->RowIndex(), main->RowIndex());
         ASSERT_LT(FrmMain->ToolBarRF->Left(), main->Left());
       }},
  };
  for (const TLayoutCase& c : cases) RunCycle(c);
}

// A session in which the menu bar left the panel stores both toolbars at the
// top; at the next start the menu bar is back in the first row, and the two
// toolbars share the row under it.
TEST_F(ToolBarsBetweenRuns, ToolBarsStoredAtTheTopShareTheRowUnderTheMenuBar) {
  StartLauncher();
  CloseLauncher();
  {
    TMemIniFile saved(DataStore() + "Vornaxis.ini");
    saved.WriteInteger("ToolBarMain", "Top", 1);
    saved.WriteInteger("ToolBarMain", "Left", 11);
    saved.WriteInteger("ToolBarRF", "Top", 1);
    saved.WriteInteger("ToolBarRF", "Left", 273);
    saved.UpdateFile();
  }
  StartLauncher();
  EXPECT_EQ(FrmMain->ToolBarMenu->RowIndex(), 0);
  EXPECT_EQ(FrmMain->ToolBarMain->RowIndex(), 1);
  EXPECT_EQ(FrmMain->ToolBarRF->RowIndex(), 1);
  EXPECT_LT(FrmMain->ToolBarMain->Left(), FrmMain->ToolBarRF->Left());
  CloseLauncher();
}
