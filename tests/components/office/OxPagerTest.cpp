#include "components/office/OxPager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "components/office/OxDockPanel.h"
#include "components/office/OxPage.h"
#include "tests/components/office/PagerFixture.h"

namespace {

// The changes a pager announced: (from, to) for OnChanging, (-2, active) for
// OnChange; and whether a handler found Leaving among the pager's pages.
struct ChangeLog {
  std::vector<std::pair<int, int>> Calls;
  bool Allow = true;
  const TOxPage* Leaving = nullptr;
  bool SawLeaving = false;

  void Attach(TOxToolBarPager* Pager) {
    Pager->OnChanging = [this, Pager](TObject*, int From, int To, bool& AllowChange) {
      Calls.emplace_back(From, To);
      LookForLeaving(Pager);
      AllowChange = Allow;
    };
    Pager->OnChange = [this, Pager](TObject*) {
      Calls.emplace_back(-2, Pager->ActivePageIndex());
      LookForLeaving(Pager);
    };
  }
  void LookForLeaving(const TOxToolBarPager* Pager) {
    for (int i = 0; i < Pager->GetPageCount(); ++i)
      if (Pager->GetPage(i) == Leaving) SawLeaving = true;
  }
};

TEST_F(PagerFixture, ANewPagerHasNoActivePageAndKeepsAddedPagesHidden) {
  EXPECT_EQ(Pager->Align(), TAlign::alTop);
  EXPECT_EQ(Pager->Height(), 140);
  EXPECT_FALSE(Pager->TabStop());
  TOxPage* one = AddPage("One");
  TOxPage* two = AddPage("Two");
  EXPECT_EQ(Pager->ActivePage(), nullptr);
  EXPECT_FALSE(one->Visible());
  EXPECT_FALSE(two->Visible());
  EXPECT_EQ(two->PageIndex(), 1);
  Pager->SetActivePage(two);
  EXPECT_EQ(Pager->ActivePage(), two);
  EXPECT_TRUE(two->Visible());
  EXPECT_FALSE(one->Visible());
}

TEST_F(PagerFixture, VersionAndNegativeMarginsAreIgnored) {
  Pager->SetVersion("9.9");
  EXPECT_EQ(Pager->Version(), "2.7.0.4");
  Pager->SetPageLeftMargin(7);
  Pager->SetPageLeftMargin(-1);
  Pager->SetPageRightMargin(-5);
  EXPECT_EQ(Pager->PageLeftMargin(), 7);
  EXPECT_EQ(Pager->PageRightMargin(), 0);
}

TEST_F(PagerFixture, ChangingIsAskedFirstAndCanBeRefused) {
  AddPage("One");
  AddPage("Two");
  ChangeLog log;
  log.Attach(Pager);
  Pager->SetActivePageIndex(0);
  EXPECT_EQ(log.Calls, (std::vector<std::pair<int, int>>{{-1, 0}, {-2, 0}}));
  log.Calls.clear();
  log.Allow = false;
  Pager->SetActivePageIndex(1);
  EXPECT_EQ(Pager->ActivePageIndex(), 0);
  EXPECT_EQ(log.Calls, (std::vector<std::pair<int, int>>{{0, 1}}));
  log.Calls.clear();
  Pager->SetActivePageIndex(0);
  Pager->SetActivePageIndex(5);
  EXPECT_TRUE(log.Calls.empty()) << "the active index and indexes out of range change nothing";
}

// OnChanging may free the page the change goes to: the change does not
// happen, and the pager keeps a page it has active and shown.
TEST_F(PagerFixture, APageFreedByOnChangingIsNotChangedTo) {
  LoadPages({"Home", "Insert", "Review"});
  Pager->SetActivePageIndex(0);
  int changes = 0;
  Pager->OnChanging = [this](TObject*, int, int To, bool&) { delete Pager->GetPage(To); };
  Pager->OnChange = [&](TObject*) { ++changes; };
  Pager->SetActivePageIndex(2);
  ASSERT_EQ(Pager->GetPageCount(), 2);
  EXPECT_EQ(Pager->ActivePageIndex(), 0);
  ASSERT_NE(Pager->ActivePage(), nullptr);
  EXPECT_TRUE(Pager->ActivePage()->Visible());
  EXPECT_EQ(changes, 0);
}

// A page goes from pages A, B and C: the active page that stays keeps its
// place on screen and its index follows it unannounced (no handler is told
// of an index that names another page or none), and an active page that goes
// hands over to the next page that can be chosen from its place on,
// wrapping, a move from no page offered to OnChanging and announced by
// OnChange. The page going has left the pages by then: no handler finds it
// among them.
struct TRemovedPageCase {
  const char* Name;
  std::vector<int> DisabledTabs;
  int Active;
  int Removed;
  bool Allow;
  std::vector<std::pair<int, int>> Calls;
  const char* ActiveAfter;  // none: no page is active
};

void PrintTo(const TRemovedPageCase& Case, std::ostream* Out) { *Out << Case.Name; }

class PagerRemovingAPage : public PagerFixture, public testing::WithParamInterface<TRemovedPageCase> {};

TEST_P(PagerRemovingAPage, KeepsOrHandsOverTheActivePageAndAnnouncesEachMove) {
  const TRemovedPageCase& c = GetParam();
  for (const char* caption : {"A", "B", "C"}) AddPage(caption);
  for (int index : c.DisabledTabs) Pager->GetPage(index)->SetTabEnabled(false);
  Pager->SetActivePageIndex(c.Active);
  ChangeLog log;
  log.Attach(Pager);
  log.Allow = c.Allow;
  TOxPage* removed = Pager->GetPage(c.Removed);
  log.Leaving = removed;
  delete removed;
  EXPECT_EQ(log.Calls, c.Calls);
  EXPECT_FALSE(log.SawLeaving) << "a handler found the page going among the pages";
  TOxPage* active = Pager->ActivePage();
  if (!c.ActiveAfter) {
    EXPECT_EQ(active, nullptr);
    EXPECT_EQ(Pager->ActivePageIndex(), -1);
    return;
  }
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->Caption(), c.ActiveAfter);
  EXPECT_TRUE(active->Visible());
  for (int i = 0; i < Pager->GetPageCount(); ++i)
    EXPECT_EQ(Pager->GetPage(i)->Visible(), Pager->GetPage(i) == active) << "only the active page shows";
}

const TRemovedPageCase RemovedPageCases[] = {
    {"BeforeTheActiveOne", {}, 2, 0, true, {}, "C"},
    {"AfterTheActiveOne", {}, 0, 2, true, {}, "A"},
    {"TheActiveOneBeforeTheNext", {}, 0, 0, true, {{-1, 0}, {-2, 0}}, "B"},
    {"TheActiveOneBeforeADisabledTab", {1}, 0, 0, true, {{-1, 1}, {-2, 1}}, "C"},
    {"TheActiveOneWrapping", {1}, 2, 2, true, {{-1, 0}, {-2, 0}}, "A"},
    {"TheActiveOneRefusingTheNext", {}, 1, 1, false, {{-1, 1}}, nullptr},
    {"TheActiveOneWithNothingElseToChoose", {0, 2}, 1, 1, true, {}, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, PagerRemovingAPage, testing::ValuesIn(RemovedPageCases),
                         [](const testing::TestParamInfo<TRemovedPageCase>& Info) { return std::string(Info.param.Name); });

// A page moved to a second pager whose move a handler on the way (hooked by
// Hook, once) turns to a third: the page ends in the third pager alone,
// whatever handler turned it.
struct TTurnedMoveCase {
  const char* Name;
  void (*Hook)(TOxToolBarPager* Old, TOxPage* Page, const std::function<void()>& Turn);
};

void PrintTo(const TTurnedMoveCase& Case, std::ostream* Out) { *Out << Case.Name; }

class PagerMoveTurnedByAHandler : public PagerFixture, public testing::WithParamInterface<TTurnedMoveCase> {
protected:
  // A pager of its own width below the first one.
  TOxToolBarPager* OtherPager(int Top, int Width) {
    auto* pager = new TOxToolBarPager(Form.get());
    pager->SetParent(Form.get());
    pager->SetBounds(0, Top, Width, 90);
    return pager;
  }
};

// The move is asked for as the pager (SetPager) or as the parent (SetParent,
// which raises "Invalid Parent" only for a pager the page cannot join).
TEST_P(PagerMoveTurnedByAHandler, ThePageEndsListedInTheLastPagerOnly) {
  for (const bool asParent : {false, true}) {
    SCOPED_TRACE(asParent ? "moved as the parent" : "moved as the pager");
    TOxPage* page = AddPage("Home");
    AddPage("Insert");
    Pager->SetActivePage(page);
    TOxToolBarPager* second = OtherPager(100, 500);
    TOxToolBarPager* third = OtherPager(200, 400);
    bool turned = false;
    GetParam().Hook(Pager, page, [&turned, page, third] {
      if (std::exchange(turned, true)) return;
      page->SetPager(third);
    });
    if (asParent) EXPECT_NO_THROW(page->SetParent(second));
    else page->SetPager(second);
    ASSERT_TRUE(turned) << "the handler ran";
    EXPECT_EQ(page->Pager(), third);
    EXPECT_EQ(page->Parent(), third);
    EXPECT_GE(third->IndexOfPage(page), 0);
    EXPECT_LT(second->IndexOfPage(page), 0) << "listed in the pager it was turned from";
    EXPECT_LT(Pager->IndexOfPage(page), 0);
    Pager->OnChanging = nullptr;
    Pager->OnChange = nullptr;
  }
}

const TTurnedMoveCase TurnedMoveCases[] = {
    {"ByTheOldPagersOnChanging",
     [](TOxToolBarPager* Old, TOxPage*, const std::function<void()>& Turn) {
       Old->OnChanging = [Turn](TObject*, int, int, bool&) { Turn(); };
     }},
    {"ByTheOldPagersOnChange",
     [](TOxToolBarPager* Old, TOxPage*, const std::function<void()>& Turn) {
       Old->OnChange = [Turn](TObject*) { Turn(); };
     }},
    {"ByThePagesOnResizeAsTheNewPagerFitsIt",
     [](TOxToolBarPager*, TOxPage* Page, const std::function<void()>& Turn) {
       Page->OnResize = [Turn](TObject*) { Turn(); };
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, PagerMoveTurnedByAHandler, testing::ValuesIn(TurnedMoveCases),
                         [](const testing::TestParamInfo<TTurnedMoveCase>& Info) {
                           return std::string(Info.param.Name);
                         });

// A shown page that lives on, taken off its pager, hands over first, as any
// change of page: the handlers are offered the move from its index, and it
// is hidden by then; the next page's index then follows unannounced.
TEST_F(PagerFixture, AShownPageTakenOffHandsOverBeforeItLeaves) {
  LoadPages({"Home", "Insert", "Review"});
  Pager->SetActivePageIndex(0);
  ChangeLog log;
  log.Attach(Pager);
  TOxPage* first = Pager->GetPage(0);
  TOxPage* second = Pager->GetPage(1);
  first->SetPager(nullptr);
  EXPECT_EQ(log.Calls, (std::vector<std::pair<int, int>>{{0, 1}, {-2, 1}}));
  EXPECT_EQ(Pager->ActivePage(), second);
  EXPECT_EQ(Pager->ActivePageIndex(), 0);
  EXPECT_FALSE(first->Visible());
}

TEST_F(PagerFixture, RemovingTheLastPageLeavesNoActivePage) {
  TOxPage* only = AddPage("One");
  Pager->SetActivePage(only);
  only->SetPager(nullptr);
  EXPECT_EQ(Pager->GetPageCount(), 0);
  EXPECT_EQ(Pager->ActivePage(), nullptr);
}

TEST_F(PagerFixture, SelectNextPageSkipsHiddenAndDisabledTabsBothWays) {
  AddPage("A");
  AddPage("B")->SetTabVisible(false);
  AddPage("C")->SetTabEnabled(false);
  AddPage("D");
  Pager->SetActivePageIndex(0);
  Pager->SelectNextPage(true);
  EXPECT_EQ(Pager->ActivePageIndex(), 3);
  Pager->SelectNextPage(true);
  EXPECT_EQ(Pager->ActivePageIndex(), 0);
  Pager->SelectNextPage(false);
  EXPECT_EQ(Pager->ActivePageIndex(), 3);
}

TEST_F(PagerFixture, MovingAPageKeepsTheActivePageActive) {
  TOxPage* a = AddPage("A");
  AddPage("B");
  TOxPage* c = AddPage("C");
  Pager->SetActivePage(a);
  c->SetPageIndex(0);
  EXPECT_EQ(Pager->GetPage(0), c);
  EXPECT_EQ(Pager->ActivePage(), a);
  EXPECT_EQ(Pager->ActivePageIndex(), 1);
  c->SetPageIndex(7);
  EXPECT_EQ(c->PageIndex(), 0);
  EXPECT_THROW(Pager->GetPage(3), EDbgListError);
  EXPECT_EQ(Pager->IndexOfPage(nullptr), -1);
}

TEST_F(PagerFixture, GeometryFollowsTheCaptionTheSettingsAndTheMarginsAndHoldsThePages) {
  TOxPage* page = AddPage("A");
  Pager->SetBounds(0, 0, 700, 140);
  struct Case {
    bool CaptionVisible;
    int LeftMargin, RightMargin;
    TRect Caption, TabRow, TabsArea, PageRect;
  };
  const Case cases[] = {
      {true, 0, 0, {0, 0, 700, 27}, {0, 27, 700, 53}, {64, 31, 696, 57}, {4, 53, 696, 135}},
      {false, 0, 0, {-1, -1, -1, -1}, {0, 0, 700, 26}, {64, 4, 696, 30}, {4, 26, 696, 135}},
      {true, 10, 20, {0, 0, 700, 27}, {0, 27, 700, 53}, {74, 31, 676, 57}, {14, 53, 676, 135}},
  };
  for (const Case& c : cases) {
    Pager->Caption()->SetVisible(c.CaptionVisible);
    Pager->SetPageLeftMargin(c.LeftMargin);
    Pager->SetPageRightMargin(c.RightMargin);
    EXPECT_EQ(Pager->GetCaptionRect(), c.Caption);
    EXPECT_EQ(Pager->GetTabRowRect(), c.TabRow);
    EXPECT_EQ(Pager->GetTabsAreaRect(), c.TabsArea);
    EXPECT_EQ(Pager->GetPageRect(), c.PageRect);
    EXPECT_EQ(page->BoundsRect(), c.PageRect) << "the page is held in the page rectangle";
  }
  EXPECT_EQ(Pager->GetQuickAccessToolBarRect(), (TRect{-1, -1, -1, -1})) << "no quick access toolbar";
}

TEST_F(PagerFixture, MDIButtonsNarrowTheTabsAreaOnlyAtRunTime) {
  Pager->SetBounds(0, 0, 700, 140);
  const int wide = Pager->GetTabsAreaRect().Right;
  Pager->SetAutoMDIButtons(true);
  EXPECT_EQ(Pager->GetTabsAreaRect().Right, wide - 59);
  Pager->SetDesigning(true);
  EXPECT_EQ(Pager->GetTabsAreaRect().Right, wide);
}

TEST_F(PagerFixture, APressOnATabSelectsItWithEitherButtonButNotADisabledOne) {
  LoadPages({"One", "Two", "Three"});
  Pager->GetPage(2)->SetTabEnabled(false);
  Pager->SetActivePageIndex(0);
  ChangeLog log;
  log.Attach(Pager);
  Pager->Perform(WM_RBUTTONDOWN, 0, PointToLParam(TabCentre(1)));
  EXPECT_EQ(Pager->ActivePageIndex(), 1);
  log.Calls.clear();
  Pager->Perform(WM_LBUTTONDOWN, 0, PointToLParam(TabCentre(1)));
  EXPECT_TRUE(log.Calls.empty()) << "a press on the active tab asks nothing";
  EXPECT_EQ(Pager->PressedTab(), 1);
  Pager->Perform(WM_LBUTTONUP, 0, PointToLParam(TabCentre(1)));
  EXPECT_EQ(Pager->PressedTab(), -1);
  Pager->Perform(WM_LBUTTONDOWN, 0, PointToLParam(TabCentre(2)));
  EXPECT_EQ(Pager->ActivePageIndex(), 1);
  EXPECT_EQ(Pager->PressedTab(), 2) << "a disabled tab only shows the pressed border";
  EXPECT_TRUE(log.Calls.empty());
}

TEST_F(PagerFixture, ThePagerRefusesOfficeContainersAsParents) {
  auto* panel = new TOxDockPanel(Form.get());
  panel->SetParent(Form.get());
  auto* other = new TOxToolBarPager(Form.get());
  other->SetParent(Form.get());
  TOxPage* page = AddPage("A");
  for (TWinControl* parent : std::initializer_list<TWinControl*>{panel, other, page}) {
    EXPECT_THROW(Pager->SetParent(parent), EOxPagerError);
    EXPECT_EQ(Pager->Parent(), Form.get());
  }
}

TEST_F(PagerFixture, ThePageCaptionCopiesItsSettingsAndTellsTheOwnerOfVisibleAndIndentOnly) {
  int notices = 0;
  TOxPageCaption caption;
  caption.SetOnChange([&](TObject*) { ++notices; });
  TOxPageCaption source;
  source.SetCaption("Title");
  source.SetHeight(40);
  source.SetVisible(false);
  source.SetIndent(12);
  caption.Assign(&source);
  EXPECT_EQ(caption.Caption(), "Title");
  EXPECT_EQ(caption.Height(), 40);
  EXPECT_FALSE(caption.Visible());
  EXPECT_EQ(caption.Indent(), 12);
  EXPECT_EQ(notices, 2);
  caption.SetIndent(12);
  EXPECT_EQ(notices, 2);
}

}  // namespace
