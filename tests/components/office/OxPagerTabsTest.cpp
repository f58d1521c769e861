/*
 * Tests how the pager lays out its tab row: how a caption is measured, how tabs sit side by side,
 * and how an overflow is absorbed. Overflow goes first into the spacing, then into alternating
 * margin steps, then into shortening the widest captions, and last into scrolling. The tests also
 * cover tab groups, scrolling, and the hover and selection fade timers. The fixture turns a wanted
 * tabs-area width into a form width and computes the row's natural width from each page's full
 * caption width, so a test can set an exact overflow in pixels and then read back the pager's
 * layout state.
 */
#include <gtest/gtest.h>

#include "components/office/OxPage.h"
#include "components/office/OxPager.h"
#include "framework/graphics/Bitmaps.h"
#include "tests/components/office/PagerFixture.h"

namespace {

struct OxPagerTabs : PagerFixture {
  // The width the pager's tab font gives a caption.
  int TextWidth(const String& Text) const {
    // Measures on a scratch bitmap whose font is copied from the current styler's tab font, so the
    // expected width follows any font size a test has just set.
    TBitmap bitmap;
    bitmap.SetSize(10, 10);
    bitmap.Canvas()->Font()->Assign(Pager->CurrentStyler()->TabAppearance()->Font());
    return bitmap.Canvas()->TextWidth(Text);
  }
  // The tabs area is the pager's width less 68 pixels.
  void SetTabsAreaWidth(int Width) { Form->SetClientWidth(Width + 68); }
  // Each tab adds its full caption width, plus the 8 a tab is wider than its caption, plus one
  // 4-pixel spacing; the last spacing is dropped. Example: captions of 30, 28 and 32 give 42 + 40
  // + 44 - 4 = 122.
  int NaturalTotal() const {
    int total = 0;
    for (int i = 0; i < Pager->GetPageCount(); ++i) total += Pager->GetPage(i)->FullCaptionWidth() + 8 + 4;
    return total - 4;
  }
  // The right edge of the last tab, compared with the tabs area's right edge to check the row
  // fits.
  int TabsRight() const {
    const int last = Pager->GetPageCount() - 1;
    return Pager->GetTabRect(last).Right;
  }
};

// Each case sets antialiasing and font size, then remeasures the one page. The pad is 2 without
// antialiasing and 5 with ClearType at size 8, and it grows at the larger sizes. An empty caption
// has text width 0, so its caption width is the pad alone.
TEST_F(OxPagerTabs, ACaptionIsMeasuredWithPadByAntialiasingAndFontSize) {
  struct Case {
    TAntiAlias AntiAlias;
    String Caption;
    int FontSize;
    int Pad;
  };
  const Case cases[] = {
      {TAntiAlias::aaNone, "Home", 8, 2},
      {TAntiAlias::aaNone, "", 8, 2},
      {TAntiAlias::aaClearType, "Home", 8, 5},
      {TAntiAlias::aaClearType, "", 8, 5},
      {TAntiAlias::aaAntiAlias, "Twelve chars", 10, 12 + 2},
      {TAntiAlias::aaClearType, "Abc", 12, 5 + 4},
  };
  TOxPage* page = AddPage("");
  for (const Case& c : cases) {
    Pager->SetAntiAlias(c.AntiAlias);
    Pager->CurrentStyler()->TabAppearance()->Font()->SetSize(c.FontSize);
    page->SetCaption(c.Caption);
    // The caption width is read only after this call, so it reflects the font and caption set just
    // above.
    Pager->UpdateTabSettings();
    const int text = c.Caption.empty() ? 0 : TextWidth(c.Caption);
    EXPECT_EQ(page->CaptionWidth(), text + c.Pad) << c.Caption << " at " << c.FontSize;
    EXPECT_EQ(page->GetTabWidth(), page->CaptionWidth() + 8);
  }
}

// Tab 1 is hidden, so tab 2 follows tab 0 after a single 4-pixel spacing, and the hidden tab's
// rectangle is all -1.
TEST_F(OxPagerTabs, TabsLieSideBySideFromTheStartOfTheTabsArea) {
  LoadPages({"File", "Edit", "View"});
  Pager->GetPage(1)->SetTabVisible(false);
  const TRect area = Pager->GetTabsAreaRect();
  const TRect first = Pager->GetTabRect(0), third = Pager->GetTabRect(2);
  EXPECT_EQ(first.Left, area.Left);
  EXPECT_EQ(first.Top, area.Top);
  EXPECT_EQ(first.Bottom, area.Bottom);
  EXPECT_EQ(third.Left, first.Right + 4);
  EXPECT_EQ(Pager->GetTabRect(1), (TRect{-1, -1, -1, -1}));
  EXPECT_EQ(Pager->TabAtPos(third.Left + 1, third.Top + 1), 2);
  EXPECT_EQ(Pager->TabAtPos(first.Right + 1, first.Top + 1), -1) << "the spacing belongs to no tab";
}

// Three tabs have two gaps, so narrowing the spacing from 4 to 3 saves exactly the 2 pixels of
// overflow and leaves both margins at 4.
TEST_F(OxPagerTabs, ASlightOverflowOnlyNarrowsTheSpacing) {
  LoadPages({"File", "Edit", "View"});
  SetTabsAreaWidth(NaturalTotal() - 2);
  EXPECT_EQ(Pager->TabSpacing(), 3);
  EXPECT_EQ(Pager->TabLeftMargin(false), 4);
  EXPECT_EQ(Pager->TabRightMargin(false), 4);
  EXPECT_LE(TabsRight(), Pager->GetTabsAreaRect().Right);
}

// An overflow of 5 takes 2 from the spacing, then one left-margin step on each of the three tabs.
// An overflow of 8 adds one right-margin step on each, so both margins end at 3.
TEST_F(OxPagerTabs, MarginStepsAlternateAndStopAtThree) {
  LoadPages({"File", "Edit", "View"});
  SetTabsAreaWidth(NaturalTotal() - 2 - 3);  // the spacing, then one left margin step per tab
  EXPECT_EQ(Pager->TabSpacing(), 3);
  EXPECT_EQ(Pager->TabLeftMargin(false), 3);
  EXPECT_EQ(Pager->TabRightMargin(false), 4);
  SetTabsAreaWidth(NaturalTotal() - 2 - 6);
  EXPECT_EQ(Pager->TabLeftMargin(false), 3);
  EXPECT_EQ(Pager->TabRightMargin(false), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Pager->GetPage(i)->IsShortened()) << "the margins were enough";
}

// Spacing and margins can give only 2 + 6 = 8 pixels here, so an overflow of 50 must shorten
// captions; the short "Edit" is spared. At a 60-pixel area, the 24-pixel floor holds for every tab
// and what still overflows goes to the scroller.
TEST_F(OxPagerTabs, SqueezingShortensTheWidestCaptionsButNoTabBelowTwentyFour) {
  LoadPages({"A much longer caption", "Edit", "Another long caption here"});
  SetTabsAreaWidth(NaturalTotal() - 50);
  EXPECT_TRUE(Pager->GetPage(0)->IsShortened());
  EXPECT_TRUE(Pager->GetPage(2)->IsShortened());
  EXPECT_FALSE(Pager->GetPage(1)->IsShortened()) << "the narrow tab keeps its caption";
  EXPECT_LE(TabsRight(), Pager->GetTabsAreaRect().Right);
  SetTabsAreaWidth(60);
  for (int i = 0; i < 3; ++i) EXPECT_GE(Pager->GetPage(i)->GetTabWidth(), 24);
  EXPECT_GT(Pager->TabScroller().Max(), 0) << "tabs that still overflow scroll";
}

// After a squeeze, widening 100 pixels past the natural width undoes every step: no caption stays
// shortened, spacing and margins are back at 4, and nothing is left to scroll.
TEST_F(OxPagerTabs, WideningGivesTheRoomBackCaptionsFirstThenSpacingAndMargins) {
  LoadPages({"A much longer caption", "Edit", "Another long caption here"});
  SetTabsAreaWidth(NaturalTotal() - 50);
  SetTabsAreaWidth(NaturalTotal() + 100);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Pager->GetPage(i)->IsShortened());
  EXPECT_EQ(Pager->TabSpacing(), 4);
  EXPECT_EQ(Pager->TabLeftMargin(false), 4);
  EXPECT_EQ(Pager->TabRightMargin(false), 4);
  EXPECT_EQ(Pager->TabScroller().Max(), 0);
}

// The group is added before the pages, so it already covers index 0 when they load.
TEST_F(OxPagerTabs, UngroupedTabsAreShortenedBeforeGroupedOnes) {
  TTabGroupItem* group = Pager->TabGroups()->Add();
  group->SetTabIndexStart(0);
  group->SetTabIndexEnd(0);
  LoadPages({"A much longer caption", "Another long caption"});
  ASSERT_TRUE(Pager->GetPage(0)->IsInTabGroup());
  SetTabsAreaWidth(NaturalTotal() - 40);
  EXPECT_FALSE(Pager->GetPage(0)->IsShortened());
  EXPECT_TRUE(Pager->GetPage(1)->IsShortened());
}

TEST_F(OxPagerTabs, TabGroupsHoldTheirRunOfTabsAndAnInvalidRunHoldsNone) {
  LoadPages({"A", "B", "C"});
  struct Case {
    int Start, End;
    int GroupOfTab1;
  };
  // The runs 0..1 and 1..2 both hold tab 1. The reversed run 2..1 holds nothing, and 2..2 does not
  // reach tab 1.
  const Case cases[] = {{0, 1, 0}, {1, 2, 0}, {2, 1, -1}, {2, 2, -1}};
  TTabGroupItem* group = Pager->TabGroups()->Add();
  for (const Case& c : cases) {
    group->SetTabIndexStart(c.Start);
    group->SetTabIndexEnd(c.End);
    EXPECT_EQ(Pager->FindTabGroup(1), c.GroupOfTab1) << c.Start << ".." << c.End;
  }
  EXPECT_EQ(Pager->FindTabGroup(3), -1);
}

// ScrollTabs returns the steps actually taken. After one step, a request far past the end is cut
// to the max - 1 steps left, a further step at the end gives 0, and -max returns to the first tab.
TEST_F(OxPagerTabs, ScrollingStepsThroughTheTabsAndBack) {
  LoadPages({"First caption", "Second caption", "Third caption", "Fourth caption", "Fifth caption", "Sixth caption",
             "Seventh caption", "Eighth caption"});
  SetTabsAreaWidth(100);
  const int max = Pager->TabScroller().Max();
  ASSERT_GT(max, 0);
  const TRect area = Pager->GetTabsAreaRect();
  EXPECT_EQ(Pager->ScrollTabs(1), 1);
  EXPECT_GT(Pager->FirstShownTab(), 0);
  const TRect shown = Pager->GetTabRect(Pager->FirstShownTab());
  EXPECT_TRUE(shown.Left == area.Left || Pager->GetTabRect(7).Right == area.Right) << "a whole tab at the start";
  EXPECT_EQ(Pager->ScrollTabs(max + 5), max - 1) << "no further than the last step";
  EXPECT_EQ(Pager->ScrollTabs(1), 0);
  EXPECT_EQ(Pager->ScrollTabs(-max), -max);
  EXPECT_EQ(Pager->FirstShownTab(), 0);
  EXPECT_EQ(Pager->GetTabRect(0).Left, area.Left);
}

// Pages removed while the row is scrolled to its end: the tabs left close
// up and show from the start of the tabs area, as after a resize.
TEST_F(OxPagerTabs, PagesRemovedWhileTheRowIsScrolledLeaveTheRemainingTabsShown) {
  LoadPages({"First caption", "Second caption", "Third caption", "Fourth caption", "Fifth caption", "Sixth caption",
             "Seventh caption", "Eighth caption"});
  SetTabsAreaWidth(100);
  Pager->ScrollTabs(Pager->TabScroller().Max());
  ASSERT_GT(Pager->FirstShownTab(), 2);
  // Deleting a page drops it from the pager. Going from the end down keeps the indexes of the
  // pages still to delete valid.
  for (int i = Pager->GetPageCount() - 1; i >= 3; --i) delete Pager->GetPage(i);
  ASSERT_EQ(Pager->GetPageCount(), 3);
  EXPECT_LT(Pager->FirstShownTab(), 3);
  const TRect area = Pager->GetTabsAreaRect();
  EXPECT_EQ(Pager->GetTabRect(Pager->FirstShownTab()).Left, area.Left);
  int shown = 0;
  // The comparison adds 1 for each page whose tab has a place in the row.
  for (int i = 0; i < Pager->GetPageCount(); ++i) shown += Pager->GetVisibleTabRect(Pager->GetPage(i)).Left >= 0;
  EXPECT_GT(shown, 0) << "a tab of the pages left is in the row";
}

// A mouse move over a tab makes it hot and starts a fade stepping 20 a tick, and five ticks reach
// 100. Moving off reverses the step and ticks run until the timer is gone. A press then starts a
// selection fade on the same page.
TEST_F(OxPagerTabs, HoverAndSelectionFadesRunOnTheirOwnTicks) {
  LoadPages({"One", "Two"});
  Pager->SetActivePageIndex(0);
  TOxPage* two = Pager->GetPage(1);
  Pager->Perform(WM_MOUSEMOVE, 0, PointToLParam(TabCentre(1)));
  EXPECT_EQ(Pager->HotTab(), 1);
  ASSERT_NE(two->FadeTimer(), nullptr);
  EXPECT_EQ(two->FadeMode, tfHot);
  EXPECT_EQ(two->FadeStep, 20);
  for (int tick = 0; tick < 5; ++tick) Pager->TabFadeTick(two);
  EXPECT_EQ(two->HotPosition, 100);
  Pager->Perform(WM_MOUSEMOVE, 0, PointToLParam(TabCentre(0)));
  EXPECT_EQ(two->FadeStep, -20) << "leaving a tab fades it out";
  while (two->FadeTimer()) Pager->TabFadeTick(two);
  EXPECT_EQ(two->FadeMode, tfIdle);
  Pager->Perform(WM_LBUTTONDOWN, 0, PointToLParam(TabCentre(1)));
  EXPECT_EQ(Pager->ActivePageIndex(), 1);
  EXPECT_EQ(two->FadeMode, tfSelection);
  int ticks = 0;
  // The 20-tick cap keeps a timer that never stops from hanging the test; the tick count then
  // fails the check below.
  while (two->FadeTimer() && ticks < 20) {
    Pager->TabFadeTick(two);
    ++ticks;
  }
  EXPECT_EQ(ticks, 6) << "20 a tick, done past 100";
  EXPECT_EQ(two->SelectionPosition, 0);
}

}  // namespace
