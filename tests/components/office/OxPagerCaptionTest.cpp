/*
 * Tests the caption buttons of a pager: close, maximize and minimize sit at the caption's right
 * end and follow a resize; the set given to SetCaptionButtons decides which are enabled; the
 * caption's right reserve they widen is restored when they go, even after a caller freed one; and
 * the maximize button and a double click on the caption act on the form. The expected bounds
 * assume the 700-pixel client width that PagerFixture gives the form.
 */
#include <gtest/gtest.h>

#include "components/office/OxGlowButton.h"
#include "components/office/OxPager.h"
#include "tests/components/office/PagerFixture.h"

namespace {

using enum TCaptionButton;

struct OxPagerCaption : PagerFixture {
  // The point (300, 10) lies in the caption row, left of the buttons, which start at 642.
  void DoubleClickCaption() { Pager->Perform(WM_LBUTTONDBLCLK, 0, PointToLParam(TPoint{300, 10})); }
};

TEST_F(OxPagerCaption, CaptionButtonsSitAtTheRightEndAndFollowItWhenResized) {
  Pager->SetCaptionButtons(TCaptionButtons{cbClose, cbMinimize, cbMaximize});
  TOxGlowButton* close = Pager->CaptionButton(cbClose);
  TOxGlowButton* max = Pager->CaptionButton(cbMaximize);
  TOxGlowButton* min = Pager->CaptionButton(cbMinimize);
  ASSERT_NE(close, nullptr);
  // Close is 16 wide and ends 6 from the right edge; maximize sits 18 to its left at 660 and
  // minimize at 642, so the reserve becomes 700 - 642 = 58.
  EXPECT_EQ(close->BoundsRect(), (TRect{700 - 22, 7, 700 - 6, 23}));
  EXPECT_EQ(max->Left(), close->Left() - 18);
  EXPECT_EQ(min->Left(), max->Left() - 18);
  EXPECT_EQ(Pager->Caption()->RightReserve(), 700 - min->Left());
  EXPECT_EQ(Pager->GetCaptionButtonsRect(), (TRect{min->Left(), 7, 700 - 6, 23}));
  Form->SetClientWidth(500);
  EXPECT_EQ(close->Left(), 500 - 22) << "the same buttons, moved";
  EXPECT_EQ(Pager->CaptionButton(cbClose), close);
}

TEST_F(OxPagerCaption, ButtonsAreEnabledByTheSetAndGoWithItOrTheCaption) {
  Pager->Caption()->SetRightReserve(9);
  Pager->SetCaptionButtons(TCaptionButtons{cbClose});
  EXPECT_TRUE(Pager->CaptionButton(cbClose)->Enabled());
  // Buttons left out of the set are still made, only disabled.
  EXPECT_FALSE(Pager->CaptionButton(cbMaximize)->Enabled());
  EXPECT_FALSE(Pager->CaptionButton(cbMinimize)->Enabled());
  Pager->Caption()->SetVisible(false);
  // Hiding the caption frees every button, restores the reserve of 9 and leaves the buttons rect
  // at -1 on all sides.
  EXPECT_EQ(Pager->CaptionButton(cbClose), nullptr);
  EXPECT_EQ(Pager->Caption()->RightReserve(), 9) << "the reserve the buttons widened comes back";
  EXPECT_EQ(Pager->GetCaptionButtonsRect(), (TRect{-1, -1, -1, -1}));
}

// A caption button a caller frees is made anew at the next update, or not
// at all when the buttons go: either way the reserve they widened comes back.
TEST_F(OxPagerCaption, TheReserveComesBackAfterACallerFreedAButton) {
  for (const bool madeAnew : {true, false}) {
    SCOPED_TRACE(madeAnew ? "the button made anew" : "the buttons gone before");
    // Each pass shows the caption and sets the reserve again, because the previous pass hid the
    // caption.
    Pager->Caption()->SetVisible(true);
    Pager->Caption()->SetRightReserve(9);
    Pager->SetCaptionButtons(TCaptionButtons{cbClose, cbMinimize, cbMaximize});
    // The close button is freed directly, outside the pager.
    delete Pager->CaptionButton(cbClose);
    if (madeAnew) Pager->SetCaptionButtons(TCaptionButtons{cbClose, cbMinimize});
    Pager->Caption()->SetVisible(false);
    EXPECT_EQ(Pager->Caption()->RightReserve(), 9);
  }
}

TEST_F(OxPagerCaption, ADoubleClickOnTheCaptionMaximizesOnlyWithTheMaximizeButtonInTheSet) {
  Pager->SetCaptionButtons(TCaptionButtons{cbClose});
  // With only cbClose in the set, a double click leaves the form normal; with cbMaximize it
  // toggles between maximized and normal.
  DoubleClickCaption();
  EXPECT_EQ(Form->WindowState(), TWindowState::wsNormal);
  Pager->SetCaptionButtons(TCaptionButtons{cbMaximize});
  DoubleClickCaption();
  EXPECT_EQ(Form->WindowState(), TWindowState::wsMaximized);
  DoubleClickCaption();
  EXPECT_EQ(Form->WindowState(), TWindowState::wsNormal);
}

TEST_F(OxPagerCaption, TheButtonsActOnTheFormUnlessTheirEventsAreAssigned) {
  Pager->SetCaptionButtons(TCaptionButtons{cbClose, cbMinimize, cbMaximize});
  Pager->CaptionButton(cbMaximize)->Click();
  EXPECT_EQ(Form->WindowState(), TWindowState::wsMaximized);
  TObject* sender = nullptr;
  // Once OnMaxButtonClick is assigned, it receives the button as Sender, and the form stays
  // maximized instead of being restored.
  Pager->OnMaxButtonClick = [&](TObject* Sender) { sender = Sender; };
  Pager->CaptionButton(cbMaximize)->Click();
  EXPECT_EQ(sender, Pager->CaptionButton(cbMaximize));
  EXPECT_EQ(Form->WindowState(), TWindowState::wsMaximized);
}

}  // namespace
