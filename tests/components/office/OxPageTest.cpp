/*
 * Tests how a TOxPage lays out its toolbars: placement from the left three pixels apart, ordering
 * during loading, compacting from the right as the page narrows and expanding from the left as it
 * widens, scrolling once every toolbar is compacted, taking the pager's styler, which parents a
 * page refuses, and the compact window's hit test. PagerFixture supplies Form, Pager, AddPage and
 * FixedWidthToolBar; the OxPage fixture adds a page named Home and makes it the active page, so
 * every toolbar here goes onto it.
 */
#include "components/office/OxPage.h"

#include <gtest/gtest.h>

#include "components/office/OxCompactWindow.h"
#include "components/office/OxDockPanel.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarStylers.h"
#include "components/office/OxVistaButtons.h"
#include "tests/components/office/PagerFixture.h"

namespace {

struct OxPage : PagerFixture {
  TOxPage* Page = nullptr;

  OxPage() {
    Page = AddPage("Home");
    Pager->SetActivePage(Page);
  }

  // A loaded toolbar of fixed width on the page.
  TOxToolBar* Bar(const String& Name, int Width, int Left = 0) {
    return FixedWidthToolBar(Form.get(), Page, Name, Width, Left);
  }
  // The page's client width becomes Width.
  void SetPageWidth(int Width) { Form->SetClientWidth(Width + 8); }
};

TEST_F(OxPage, ToolBarsLineUpFromTheLeftThreePixelsApart) {
  TOxToolBar* first = Bar("First", 100);
  TOxToolBar* second = Bar("Second", 80);
  // The first bar keeps a 3-pixel margin on every side; the second starts at 103 + 3 = 106.
  EXPECT_EQ(first->BoundsRect(), (TRect{3, 3, 103, Page->Height() - 3}));
  EXPECT_EQ(second->Left(), 106);
  EXPECT_EQ(Page->GetToolBarCount(), 2);
  // An index past the count gives null; it does not throw.
  EXPECT_EQ(Page->GetToolBar(5), nullptr);
  Page->SetAutoPosition(false);
  second->SetBounds(300, 10, 80, 40);
  EXPECT_EQ(second->Left(), 300) << "without AutoPosition toolbars stay where they are put";
}

// While loading, bars are ordered by Left, and ties at 20 keep creation order, giving TieA, TieB,
// then Right at 200; after EndLoading, Late is appended even though its Left is 0.
TEST_F(OxPage, LoadingOrdersToolBarsByLeftKeepingChildOrderOnTies) {
  Page->BeginLoading();
  TOxToolBar* right = Bar("Right", 50, 200);
  TOxToolBar* tieA = Bar("TieA", 50, 20);
  TOxToolBar* tieB = Bar("TieB", 50, 20);
  Page->EndLoading();
  EXPECT_EQ(Page->GetToolBar(0), tieA);
  EXPECT_EQ(Page->GetToolBar(1), tieB);
  EXPECT_EQ(Page->GetToolBar(2), right);
  TOxToolBar* late = Bar("Late", 50, 0);
  EXPECT_EQ(Page->GetToolBar(3), late) << "a toolbar added later goes to the end of the row";
}

TEST_F(OxPage, ANarrowPageCompactsFromTheRightAndAWiderOneExpandsFromTheLeft) {
  SetPageWidth(400);
  TOxToolBar* a = Bar("A", 150);
  TOxToolBar* b = Bar("B", 150);
  TOxToolBar* c = Bar("C", 150);
  // At 400 the bars would lie at 3–153, 156–306 and 309–459, past 397; compacting C to 45 ends the
  // row at 354, which fits.
  Page->CompactToolBars();
  EXPECT_FALSE(a->GetCompacted());
  EXPECT_FALSE(b->GetCompacted());
  EXPECT_TRUE(c->GetCompacted());
  EXPECT_EQ(c->Width(), 45);
  // At 252 B compacts as well: A 3–153, B 156–201, C 204–249, exactly 3 short of the right edge.
  SetPageWidth(252);
  EXPECT_TRUE(b->GetCompacted());
  EXPECT_FALSE(a->GetCompacted());
  // B needs 150 - 45 + 4 more pixels than it has.
  const int rowRight = c->Left() + c->Width();
  // With C at 204 the row ends at 249, so B stays compacted at width 359 and expands only at 360.
  SetPageWidth(rowRight + 2 + 108);
  EXPECT_TRUE(b->GetCompacted()) << "one pixel short of the room B needs";
  SetPageWidth(rowRight + 2 + 109);
  EXPECT_FALSE(b->GetCompacted());
  EXPECT_TRUE(c->GetCompacted()) << "expanding goes from the left";
}

// Compacting moves the child into the compact window with its Left of 12 kept, and records 150 as
// the width to expand back to.
TEST_F(OxPage, CompactingMovesTheControlsIntoTheCompactWindowAndExpandingBringsThemBack) {
  SetPageWidth(600);
  TOxToolBar* bar = Bar("Bar", 150);
  auto* child = new TOxGlowButton(Form.get());
  child->SetParent(bar);
  child->SetBounds(12, 5, 30, 20);
  const int left = child->Left();
  bar->SetCompacted(true);
  ASSERT_TRUE(bar->GetCompacted());
  ASSERT_NE(bar->CompactWindow(), nullptr);
  EXPECT_NE(child->Parent(), bar);
  EXPECT_EQ(child->Left(), left);
  EXPECT_EQ(bar->Width(), 45);
  EXPECT_EQ(bar->GetExpandedWidth(), 150);
  ASSERT_NE(bar->CompactButton(), nullptr);
  EXPECT_EQ(bar->CompactButton()->Width(), 45);
  bar->SetCompacted(false);
  EXPECT_EQ(child->Parent(), bar);
  EXPECT_EQ(bar->Width(), 150);
  EXPECT_EQ(bar->CompactWindow(), nullptr);
  EXPECT_EQ(bar->CompactButton(), nullptr);
}

TEST_F(OxPage, ScrollButtonsAppearOnlyWhenEveryToolBarIsCompacted) {
  SetPageWidth(120);
  for (const char* name : {"A", "B", "C", "D"}) Bar(name, 150);
  // At 120 the four compacted bars take 3–48, 51–96, 99–144 and 147–192, past the right edge at
  // 117, so the scroller gets a positive Max.
  Page->CompactToolBars();
  Page->ResetToolBarScroll();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Page->GetToolBar(i)->GetCompacted());
  ASSERT_GT(Page->ToolBarScroller().Max(), 0);
  ASSERT_NE(Page->ToolBarScrollButton(true), nullptr);
  EXPECT_TRUE(Page->ToolBarScrollButton(true)->Visible());
  EXPECT_EQ(Page->ScrollToolBars(1), 1);
  EXPECT_GT(Page->FirstShownToolBar(), 0);
  EXPECT_TRUE(Page->ToolBarScrollButton(false)->Visible());
  // Scrolling back by one returns the first bar to its place at 3.
  EXPECT_EQ(Page->ScrollToolBars(-1), -1);
  EXPECT_EQ(Page->FirstShownToolBar(), 0);
  EXPECT_EQ(Page->GetToolBar(0)->Left(), 3);
}

TEST_F(OxPage, ScrollingWalksTheToolBarsInTheirPlaceOnThePage) {
  SetPageWidth(120);
  Page->SetAutoPosition(false);
  // Listed A, B, C, D; placed B, D, A, C from the left.
  const int lefts[] = {99, 3, 147, 51};
  TOxToolBar* bars[4];
  for (int i = 0; i < 4; ++i) {
    bars[i] = Bar(String(1, char('A' + i)), 150);
    bars[i]->SetCompacted(true);
    ASSERT_TRUE(bars[i]->GetCompacted());
  }
  for (int i = 0; i < 4; ++i) bars[i]->SetBounds(lefts[i], 3, bars[i]->Width(), bars[i]->Height());
  Page->ResetToolBarScroll();
  ASSERT_EQ(Page->ToolBarScroller().Max(), 1);
  EXPECT_EQ(Page->ScrollToolBars(1), 1);
  // C ends at 192 and must come to 117, a shift of 75, which moves A from 99 to 24 and B from 3 to
  // -72.
  EXPECT_EQ(bars[2]->Left() + bars[2]->Width(), Page->Width() - 3) << "the rightmost toolbar comes to the end";
  EXPECT_EQ(bars[0]->Left(), 99 - 75) << "its left neighbour beside it";
  EXPECT_LT(bars[1]->Left(), 0) << "the leftmost goes out of sight";
}

// A bar follows the pager's styler, including a later change, until SetParentStyler(false)
// switches it to its own InternalStyler.
TEST_F(OxPage, AToolBarThatFollowsItsParentTakesThePagersStyler) {
  auto* styler = new TOxToolBarOfficeStyler(Form.get());
  Pager->SetToolBarStyler(styler);
  TOxToolBar* bar = Bar("Bar", 100);
  EXPECT_EQ(bar->CurrentStyler(), styler);
  auto* other = new TOxToolBarOfficeStyler(Form.get());
  Pager->SetToolBarStyler(other);
  EXPECT_EQ(bar->CurrentStyler(), other);
  bar->SetParentStyler(false);
  EXPECT_EQ(bar->CurrentStyler(), bar->InternalStyler());
}

TEST_F(OxPage, APageRefusesDockPanelsAndToolBarsAndMovesWithinItsPager) {
  auto* panel = new TOxDockPanel(Form.get());
  panel->SetParent(Form.get());
  TOxToolBar* bar = Bar("Bar", 50);
  // Both refusals throw EOxPagerError and leave the page on its pager.
  EXPECT_THROW(Page->SetParent(panel), EOxPagerError);
  EXPECT_THROW(Page->SetParent(bar), EOxPagerError);
  EXPECT_EQ(Page->Parent(), Pager);
  TOxPage* second = AddPage("Second");
  TOxPage* third = AddPage("Third");
  // Made the child of Home, Third takes Home's index 0 instead of nesting; moving Second to
  // another pager leaves Home and Third, so the count is 2.
  third->SetParent(Page);
  EXPECT_EQ(third->PageIndex(), 0) << "made the child of another page, it takes that page's place";
  EXPECT_EQ(third->Parent(), Pager);
  auto* other = new TOxToolBarPager(Form.get());
  other->SetParent(Form.get());
  second->SetParent(other);
  EXPECT_EQ(second->Pager(), other);
  EXPECT_EQ(Pager->GetPageCount(), 2);
}

TEST_F(OxPage, TheCompactWindowIsSizedOnlyAtItsBottomRightCorner) {
  TCompactWindow window(nullptr);
  window.SetBounds(0, 0, 100, 60);
  struct Case {
    TPoint Client;
    LRESULT Hit;
  };
  // In a 100 by 60 window only (95, 55) is HTBOTTOMRIGHT; 5 pixels left or up already give
  // HTNOWHERE.
  const Case cases[] = {{{95, 55}, HTBOTTOMRIGHT}, {{90, 55}, HTNOWHERE}, {{95, 50}, HTNOWHERE}, {{10, 10}, HTNOWHERE}};
  for (const Case& c : cases) {
    // WM_NCHITTEST takes screen coordinates, so each client point is converted first.
    const TPoint screen = window.ClientToScreen(c.Client);
    EXPECT_EQ(window.Perform(WM_NCHITTEST, 0, PointToLParam(screen)), c.Hit) << c.Client.X << "," << c.Client.Y;
  }
}

}  // namespace
