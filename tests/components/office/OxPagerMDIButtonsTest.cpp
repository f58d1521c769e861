// The pager's buttons for a maximised MDI child, against a real MDI frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "components/office/OxGlowButton.h"
#include "components/office/OxPager.h"
#include "framework/controls/Forms.h"
#include "framework/controls/MdiFrame.h"
#include "framework/graphics/Bitmaps.h"
#include "tests/components/office/OxToolBarTestSupport.h"

namespace {

using TCountingPager = TCountingRepaints<TOxToolBarPager>;

// An MDI frame with a pager along its top and one maximised child.
struct OxPagerMDIButtons : testing::Test {
  // Only Frame is deleted by the destructor; Pager and Child are created with Frame as their
  // owner.
  TForm* Frame = nullptr;
  TCountingPager* Pager = nullptr;
  TMDIChildForm* Child = nullptr;
  TBitmap Surface;

  // The frame must already be MDI when the child is made, and the child is shown and maximised
  // before auto MDI buttons are turned on, so the pager starts with a maximised active child.
  OxPagerMDIButtons() {
    Application->CreateForm(Frame);
    Frame->SetFormStyle(TFormStyle::fsMDIForm);
    Frame->SetBounds(0, 0, 640, 480);
    Pager = new TCountingPager(Frame);
    Pager->SetParent(Frame);
    Frame->Show();
    Child = new TMDIChildForm(Frame);
    Child->Show();
    Child->SetWindowState(TWindowState::wsMaximized);
    Pager->SetAutoMDIButtons(true);
  }
  ~OxPagerMDIButtons() override { delete Frame; }

  // Tests paint before reading the buttons, since it is the repaint that looks for a maximised
  // child.
  void Paint() { PaintOnWhite(Pager, Surface); }
  // The pager's glow buttons shown right of its tabs area, left to right:
  // minimise, restore, close.
  std::vector<TOxGlowButton*> ShownMDIButtons() const {
    std::vector<TOxGlowButton*> buttons;
    // Only visible glow buttons right of the tabs area count, so other controls on the pager are
    // ignored; sorting by Left gives minimise, restore, close whatever the child order.
    for (int i = 0; i < Pager->ControlCount(); ++i)
      if (auto* button = dynamic_cast<TOxGlowButton*>(Pager->Controls(i));
          button && button->Visible() && button->Left() > Pager->GetTabsAreaRect().Right)
        buttons.push_back(button);
    std::sort(buttons.begin(), buttons.end(), [](TControl* a, TControl* b) { return a->Left() < b->Left(); });
    return buttons;
  }
};

}  // namespace

TEST_F(OxPagerMDIButtons, TheThreeButtonsShowOnlyWhileTheActiveChildIsMaximised) {
  Paint();
  const std::vector<TOxGlowButton*> shown = ShownMDIButtons();
  ASSERT_EQ(shown.size(), 3u);
  const TRect area = Pager->GetTabsAreaRect();
  // Each button is 16 square, centred on the tabs area's height and raised 4: with area Top 0 and
  // Height 24, top is (24 - 16) / 2 - 4 = 0.
  const int top = area.Top + (area.Height() - 16) / 2 - 4;
  // Buttons step 18 apart, 16 wide plus a gap of 2, starting 2 past the area's right edge, so the
  // last ends at area.Right + 54.
  EXPECT_EQ(shown[0]->BoundsRect(), Bounds(area.Right + 2, top, 16, 16));
  EXPECT_EQ(shown[1]->BoundsRect(), Bounds(area.Right + 20, top, 16, 16));
  EXPECT_EQ(shown[2]->BoundsRect(), Bounds(area.Right + 38, top, 16, 16));
  EXPECT_LE(shown[2]->BoundsRect().Right, Pager->Width()) << "the tabs area leaves them room";

  // The frame hears of the child's new state and has the pager repaint,
  // which then finds no maximised child.
  Pager->Invalidated = 0;
  Child->SetWindowState(TWindowState::wsNormal);
  EXPECT_GE(Pager->Invalidated, 1);
  Paint();
  EXPECT_TRUE(ShownMDIButtons().empty());

  Child->SetWindowState(TWindowState::wsMaximized);
  Paint();
  EXPECT_EQ(ShownMDIButtons().size(), 3u) << "the same buttons come back";
  // The same object returns, not a new button.
  EXPECT_EQ(ShownMDIButtons()[0], shown[0]);

  // Turning the option off hides the buttons at once, with no paint.
  Pager->SetAutoMDIButtons(false);
  EXPECT_TRUE(ShownMDIButtons().empty());
}

TEST_F(OxPagerMDIButtons, EachButtonIsEnabledByWhatTheChildAllows) {
  using enum TBorderIcon;
  struct Case {
    TBorderIcons Icons;
    bool Minimize, Restore, Close;
  };
  // Minimise follows biMinimize, restore follows biMaximize and close follows biSystemMenu, so the
  // third case enables restore but not close.
  const Case cases[] = {
      {{biSystemMenu}, false, false, true},
      {{biSystemMenu, biMinimize}, true, false, true},
      {{biMaximize}, false, true, false},
  };
  Paint();
  const std::vector<TOxGlowButton*> shown = ShownMDIButtons();
  ASSERT_EQ(shown.size(), 3u);
  for (const Case& c : cases) {
    Child->SetBorderIcons(c.Icons);
    // The buttons were collected once above, so each case checks the same three objects after they
    // re-read the border icons.
    Pager->UpdateMDIButtons(false);
    EXPECT_EQ(shown[0]->Enabled(), c.Minimize);
    EXPECT_EQ(shown[1]->Enabled(), c.Restore);
    EXPECT_EQ(shown[2]->Enabled(), c.Close);
  }
}

TEST_F(OxPagerMDIButtons, ClicksActOnTheActiveChild) {
  struct Case {
    const char* Name;
    int Button;  // minimise, restore, close
    TWindowState State;
    int Closed;
  };
  // Close leaves the child maximised and only shows as one count on Closed.
  const Case cases[] = {
      {"minimise", 0, TWindowState::wsMinimized, 0},
      {"restore", 1, TWindowState::wsNormal, 0},
      {"close", 2, TWindowState::wsMaximized, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts over, since the previous one may have minimised or restored the child.
    Child->SetWindowState(TWindowState::wsMaximized);
    Child->Closed = 0;
    Paint();
    const std::vector<TOxGlowButton*> shown = ShownMDIButtons();
    ASSERT_EQ(shown.size(), 3u);
    shown[c.Button]->Click();
    EXPECT_EQ(Child->WindowState(), c.State);
    EXPECT_EQ(Child->Closed, c.Closed);
    EXPECT_EQ(ShownMDIButtons().size(), c.State == TWindowState::wsMaximized ? 3u : 0u)
        << "the buttons follow the child at once";
    Paint();  // the repaint the frame's change asked for
  }
}
