#include "components/controls/EcPageCtrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "PaintProbe.h"
#include "components/controls/EcEdit.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/StdEdits.h"
#include "framework/core/Streams.h"
#include "framework/core/SysUtils.h"
#include "support/XDriver.h"

namespace {

class EcPageCtrl : public TEcPaintTest {
protected:
  void SetUp() override {
    TEcPaintTest::SetUp();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 400, 300);
    Pages = new TEcPageControl(Form.get());
    Pages->SetParent(Form.get());
    Pages->SetBounds(10, 10, 300, 200);
  }
  TEcTabSheet* AddPage(const String& Caption) {
    auto* page = new TEcTabSheet(Form.get());
    page->SetCaption(Caption);
    page->SetPageControl(Pages);
    return page;
  }
  void AddPages(int Count) {
    for (int i = 0; i < Count; ++i) AddPage("Page " + IntToStr(i));
  }
  // Four fresh pages, the first active.
  void FourPagesOnTheFirst() {
    while (Pages->GetPageCount() > 0) delete Pages->GetPage(0);
    AddPages(4);
    Pages->SetActivePageIndex(0);
  }
  // The page captioned Shown is active with its tab current, and no other
  // page shows.
  void ExpectShowsOnly(const String& Shown) {
    ASSERT_NE(Pages->ActivePage(), nullptr);
    EXPECT_EQ(Pages->ActivePage()->Caption(), Shown);
    EXPECT_EQ(Pages->TabIndex(), Pages->ActivePage()->TabIndex());
    for (int i = 0; i < Pages->GetPageCount(); ++i)
      EXPECT_EQ(Pages->GetPage(i)->Visible(), Pages->GetPage(i) == Pages->ActivePage()) << i;
  }
  std::vector<String> Events;
  void Record() {
    Pages->OnChanging = [this](TObject*, int index, bool&) { Events.push_back("changing " + IntToStr(index)); };
    Pages->OnChange = [this](TObject*) { Events.push_back("change"); };
    Pages->OnPageChange = [this](TObject*) { Events.push_back("page"); };
  }
  std::unique_ptr<TForm> Form;
  TEcPageControl* Pages = nullptr;
};

}  // namespace

TEST_F(EcPageCtrl, OnlyTheActivePageIsVisible) {
  AddPages(3);
  Pages->SetActivePage(Pages->GetPage(1));
  EXPECT_EQ(Pages->TabIndex(), 1);
  EXPECT_TRUE(Pages->GetPage(1)->Visible());
  EXPECT_FALSE(Pages->GetPage(0)->Visible());
  Record();
  Pages->SetTabIndex(2);
  EXPECT_EQ(Pages->ActivePage(), Pages->GetPage(2));
  EXPECT_FALSE(Pages->GetPage(1)->Visible());
  EXPECT_EQ(Events, (std::vector<String>{"changing 2", "change", "page"}));
  EXPECT_THROW(Pages->GetPage(0)->SetVisible(true), Exception);
}

// The handlers heard that no page shows: the page shown again is news to
// them, whether by its tab or directly.
TEST_F(EcPageCtrl, APageShownAgainAfterNoneIsAnnounced) {
  AddPages(2);
  for (const bool byTab : {true, false}) {
    SCOPED_TRACE(byTab ? "by its tab" : "directly");
    Pages->SetActivePage(Pages->GetPage(0));
    Record();
    Pages->SetActivePage(nullptr);
    EXPECT_EQ(Events, (std::vector<String>{"page"}));
    Events.clear();
    if (byTab) Pages->SetTabIndex(0);
    else Pages->SetActivePage(Pages->GetPage(0));
    EXPECT_EQ(Events, (std::vector<String>{"changing 0", "change", "page"}));
    Events.clear();
  }
}

TEST_F(EcPageCtrl, ARefusedChangeKeepsThePage) {
  AddPages(2);
  Pages->SetActivePage(Pages->GetPage(0));
  Pages->OnChanging = [](TObject*, int, bool& allow) { allow = false; };
  Pages->SetActivePage(Pages->GetPage(1));
  EXPECT_EQ(Pages->ActivePage(), Pages->GetPage(0));
  EXPECT_EQ(Pages->TabIndex(), 0);
  EXPECT_FALSE(Pages->GetPage(1)->Visible()) << "the refused page is not shown over the active one";
}

// A changing handler that frees a page (the one left, one between, one
// before, or the one asked for) as the user clicks a tab: the control shows
// the page the handler let it go to, wherever its tab stands now, and no
// other, and the change handlers hear of that page once; with that page gone
// it stays where it was.
TEST_F(EcPageCtrl, AChangingHandlerThatFreesAPageLeavesNoOtherPageChosen) {
  const struct {
    const char* Name;
    int Active;         // of Page 0 .. Page 3
    int Clicked;        // the tab clicked
    int Freed;          // the page the handler frees
    const char* Shown;  // the active page afterwards
    std::vector<String> Heard;
  } cases[] = {
      {"the page left", 0, 2, 0, "Page 2", {"page none", "change Page 2", "page Page 2"}},
      {"a page between", 0, 2, 1, "Page 2", {"change Page 2", "page Page 2"}},
      {"the page asked for", 0, 2, 2, "Page 0", {}},
      {"a page after", 0, 2, 3, "Page 2", {"change Page 2", "page Page 2"}},
      {"a page before the one left", 2, 3, 0, "Page 3", {"change Page 3", "page Page 3"}},
  };
  Form->Show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    FourPagesOnTheFirst();
    Pages->SetActivePageIndex(c.Active);
    TEcTabSheet* freed = Pages->GetPage(c.Freed);
    std::vector<String> heard;
    auto hear = [&](const char* Event) {
      return [&heard, this, Event](TObject*) {
        heard.push_back(String(Event) + " " + (Pages->ActivePage() ? Pages->ActivePage()->Caption() : "none"));
      };
    };
    Pages->OnChanging = [&freed](TObject*, int, bool&) { delete std::exchange(freed, nullptr); };
    Pages->OnChange = hear("change");
    Pages->OnPageChange = hear("page");
    Pages->EnsureLayout();
    const TRect tab = Pages->GetTabClientRect(c.Clicked);
    GuiTest::MouseDown(Pages, {(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2});
    GuiTest::MouseUp(Pages, {(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2});
    Pages->OnChanging = nullptr;
    Pages->OnChange = nullptr;
    Pages->OnPageChange = nullptr;
    ASSERT_EQ(freed, nullptr);
    ExpectShowsOnly(c.Shown);
    EXPECT_EQ(heard, c.Heard);
  }
}

TEST_F(EcPageCtrl, PageIndexOutsideThePagesIsRefused) {
  AddPages(3);
  TEcTabSheet* page = Pages->GetPage(0);
  for (int bad : {3, -1}) {
    try {
      page->SetPageIndex(bad);
      ADD_FAILURE() << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), IntToStr(bad) + " is an invalid PageIndex value. PageIndex must be between 0 and 2");
    }
  }
  std::vector<std::pair<int, int>> moves;
  Pages->OnTabOrderChange = [&](TObject*, int from, int to) { moves.push_back({from, to}); };
  page->SetPageIndex(2);
  EXPECT_EQ(Pages->GetPage(2), page);
  EXPECT_EQ(Pages->GetTabData()->Items(2)->Caption, "Page 0");
  EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 2}}));
}

// The list is the control's own: a page joins through SetPageControl and
// is moved only within the list. A page refused stays where it was, and
// one of another control, freed afterwards, leaves nothing behind here.
TEST_F(EcPageCtrl, MovingOrInsertingAPageChecksThePageAndTheIndex) {
  AddPages(3);
  auto* others = new TEcPageControl(Form.get());
  others->SetParent(Form.get());
  auto* foreign = new TEcTabSheet(Form.get());
  foreign->SetPageControl(others);
  const char* const invalidIndex = " is an invalid PageIndex value. PageIndex must be between 0 and 2";
  const struct {
    const char* Name;
    std::function<void()> Act;
    String Message;
  } cases[] = {
      {"moved past the end", [this] { Pages->MovePage(Pages->GetPage(0), 3); }, String("3") + invalidIndex},
      {"moved far past the end", [this] { Pages->MovePage(Pages->GetPage(0), 10); }, String("10") + invalidIndex},
      {"moved before the start", [this] { Pages->MovePage(Pages->GetPage(0), -5); }, String("-5") + invalidIndex},
      {"a page of another control moved", [this, foreign] { Pages->MovePage(foreign, 0); },
       "The page does not belong to this page control"},
      {"no page moved", [this] { Pages->MovePage(nullptr, 0); }, "The page does not belong to this page control"},
      {"a page of another control inserted", [this, foreign] { Pages->InsertPage(foreign); },
       "The page already belongs to a page control"},
      {"a page of its own inserted again", [this] { Pages->InsertPage(Pages->GetPage(1)); },
       "The page already belongs to a page control"},
      {"no page inserted", [this] { Pages->InsertPage(nullptr); },
       "No page, or one being freed, cannot join the page control"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      c.Act();
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    ASSERT_EQ(Pages->GetPageCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Pages->GetPage(i)->Caption(), "Page " + IntToStr(i));
  }
  EXPECT_EQ(foreign->PageControl(), others);
  delete foreign;
  EXPECT_EQ(others->GetPageCount(), 0);
  Pages->RequestLayout();
  EXPECT_EQ(Pages->GetTabData()->Count(), 3);
  // A page moved to the other control and freed there leaves neither list
  // holding it.
  TEcTabSheet* moved = Pages->GetPage(2);
  moved->SetPageControl(others);
  EXPECT_EQ(others->GetPage(0), moved);
  delete moved;
  EXPECT_EQ(others->GetPageCount(), 0);
  Pages->RequestLayout();
  EXPECT_EQ(Pages->GetPageCount(), 2);
  EXPECT_EQ(Pages->GetTabData()->Count(), 2);
}

// The page's background handler runs as the window system paints the form:
// the page it takes off its control, or moves, goes on where it was sent.
TEST_F(EcPageCtrl, APagesPaintHandlerMayTakeItOffItsControlOrMoveIt) {
  auto* others = new TEcPageControl(Form.get());
  others->SetParent(Form.get());
  others->SetBounds(10, 215, 300, 80);
  const struct {
    const char* Name;
    TEcPageControl* Control;  // where the page ends
    bool ByParent;            // the parent set, not the page control
  } cases[] = {
      {"off its control", nullptr, false},
      {"onto another control", others, false},
      {"onto the form as a plain child", Pages, true},
  };
  Form->Show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    FourPagesOnTheFirst();
    GuiTest::ProcessEvents();
    TEcTabSheet* page = Pages->GetPage(0);
    bool moved = false;
    page->OnPaintBackground = [&](TObject*, TCanvas*, const TRect&, bool&) {
      if (std::exchange(moved, true)) return;
      if (c.ByParent) static_cast<TControl*>(page)->SetParent(Form.get());
      else page->SetPageControl(c.Control);
    };
    page->Invalidate();
    GuiTest::ProcessEvents();
    Form->Repaint();
    GuiTest::ProcessEvents();
    ASSERT_TRUE(moved);
    EXPECT_EQ(page->PageControl(), c.Control);
    delete page;
  }
}

TEST_F(EcPageCtrl, TheFormOpensOnTheDefaultPageWithoutEvents) {
  Form->BeginLoading();
  AddPages(3);
  Pages->SetActivePage(Pages->GetPage(1));
  Pages->SetActivePageDefault(Pages->GetPage(0));
  Pages->SetTabIndex(1);
  Record();
  Form->EndLoading();
  EXPECT_EQ(Pages->ActivePage(), Pages->GetPage(0));
  EXPECT_EQ(Pages->TabIndex(), 0);
  EXPECT_FALSE(Pages->GetPage(1)->Visible());
  EXPECT_TRUE(Events.empty()) << testing::PrintToString(Events);
}

TEST_F(EcPageCtrl, AHiddenTabKeepsItsPageShown) {
  AddPages(2);
  TEcTabSheet* page = Pages->GetPage(1);
  auto* edit = new TEdit(Form.get());
  edit->SetParent(page);
  Pages->SetActivePage(page);
  page->SetTabVisible(false);
  EXPECT_EQ(Pages->TabIndex(), -1);
  EXPECT_EQ(Pages->ActivePage(), page);
  EXPECT_TRUE(page->Visible());
  EXPECT_EQ(page->TabIndex(), -1);
  EXPECT_EQ(Pages->GetTabData()->Count(), 1);
  Form->Show();
  Pages->SetFocus();
  EXPECT_TRUE(edit->Focused()) << "the page's first child takes the focus";
}

// Choosing a page whose tab is hidden tells the page change handler, which
// chooses another page: that page stays chosen, its tab current.
TEST_F(EcPageCtrl, APageChosenByThePageChangeHandlerOfAHiddenTabsPageStaysChosen) {
  AddPage("Mods");
  AddPage("Showrooms")->SetTabVisible(false);
  AddPage("Settings");
  Pages->SetActivePageIndex(0);
  Form->Show();
  Pages->OnPageChange = [this](TObject*) {
    Pages->OnPageChange = nullptr;
    Pages->SetActivePageIndex(2);
  };
  Pages->SetActivePageIndex(1);
  ExpectShowsOnly("Settings");
}

// Every tab hidden or shown at once, as the tab strip's own commands do.
class TPagesWithAllTabs : public TEcPageControl {
public:
  using TEcPageControl::TEcPageControl;
  using TEcPageControl::HideAllTabs;
  using TEcPageControl::ShowAllTabs;
};

// Tabs that come or go only move the shown page's tab, or take it away: no
// page change the handlers hear of (the page shown stays, and they heard of
// it as it was chosen), and every page has its tab set.
TEST_F(EcPageCtrl, HidingOrShowingEveryTabSetsEveryTabAndTellsNoChangeHandler) {
  for (const bool hide : {true, false}) {
    for (const int freed : {0, 1, 3}) {
      SCOPED_TRACE(String(hide ? "hiding" : "showing") + ", freeing page " + IntToStr(freed));
      auto* pages = new TPagesWithAllTabs(Form.get());
      pages->SetParent(Form.get());
      pages->SetBounds(10, 10, 300, 200);
      for (int i = 0; i < 4; ++i) {
        auto* page = new TEcTabSheet(Form.get());
        page->SetCaption("Page " + IntToStr(i));
        page->SetPageControl(pages);
        page->SetTabVisible(hide);
      }
      pages->SetActivePageIndex(hide ? 3 : 0);
      TEcTabSheet* victim = pages->GetPage(freed);
      pages->OnChange = [&victim](TObject*) { delete std::exchange(victim, nullptr); };
      if (hide) pages->HideAllTabs();
      else pages->ShowAllTabs();
      EXPECT_NE(victim, nullptr) << "no change handler ran";
      ASSERT_EQ(pages->GetPageCount(), 4);
      for (int i = 0; i < pages->GetPageCount(); ++i) EXPECT_EQ(pages->GetPage(i)->TabVisible(), !hide) << i;
      delete pages;
    }
  }
}

// The focus moving from the page left to the page chosen runs the exit
// handler of the control focused there and the new page's enter handler,
// either of which may free a page: with the page chosen gone the control
// stays where it was, and no page it did not choose shows.
TEST_F(EcPageCtrl, APageFreedAsTheFocusMovesLeavesNoOtherPageChosen) {
  const struct {
    const char* Name;
    bool FromEnter;     // else from the exit handler of an edit on Page 0
    int Freed;          // of Page 0 .. Page 3, Page 0 active, Page 2 chosen
    const char* Shown;  // the active page afterwards
  } cases[] = {
      {"the page chosen, as the focus leaves", false, 2, "Page 0"},
      {"a page between, as the focus leaves", false, 1, "Page 2"},
      {"the page chosen, as the focus enters it", true, 2, "Page 0"},
  };
  Form->Show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    FourPagesOnTheFirst();
    auto* edit = new TEcEdit(Form.get());
    edit->SetParent(Pages->GetPage(0));
    TEcTabSheet* freed = Pages->GetPage(c.Freed);
    const TNotifyEvent freeIt = [&freed](TObject*) { delete std::exchange(freed, nullptr); };
    if (c.FromEnter) Pages->GetPage(2)->OnEnter = freeIt;
    else edit->OnExit = freeIt;
    edit->SetFocus();
    Pages->SetActivePage(Pages->GetPage(2));
    edit->OnExit = nullptr;
    ASSERT_EQ(freed, nullptr);
    ExpectShowsOnly(c.Shown);
  }
}

TEST_F(EcPageCtrl, ClosingATabSelectsTheOneBefore) {
  AddPages(4);
  Pages->SetShowCloseButton(true);
  Pages->OnClose = [](TObject*, bool& allow) { allow = true; };
  Pages->SetActivePage(Pages->GetPage(3));
  Pages->CloseButtonClick(nullptr);
  EXPECT_EQ(Pages->GetPageCount(), 3);
  EXPECT_EQ(Pages->TabIndex(), 2);
  EXPECT_EQ(Pages->ActivePage(), Pages->GetPage(2));
  Pages->SetActivePage(Pages->GetPage(0));
  Pages->CloseButtonClick(nullptr);
  EXPECT_EQ(Pages->TabIndex(), 0);
  EXPECT_EQ(Pages->ActivePage()->Caption(), "Page 1");
}

TEST_F(EcPageCtrl, AColourOfItsOwnSwitchesColouredTabsOn) {
  AddPages(2);
  Pages->SetColor(clYellow);
  Pages->GetPage(0)->SetColor(clLime);
  EXPECT_TRUE(Pages->UseColoredTabs());
  EXPECT_EQ(Pages->GetPage(0)->Color(), clLime);
  Pages->SetUseColoredTabs(false);
  EXPECT_EQ(Pages->GetPage(0)->Color(), clYellow);
  EXPECT_EQ(Pages->GetPage(1)->Color(), clYellow);
}

TEST_F(EcPageCtrl, CtrlTabCyclesThroughPagesWithVisibleTabs) {
  AddPages(4);
  Pages->GetPage(2)->SetTabVisible(false);
  auto* edit = new TEdit(Form.get());
  edit->SetParent(Pages->GetPage(0));
  Pages->SetActivePage(Pages->GetPage(0));
  Form->Show();
  edit->SetFocus();
  GuiTest::PressKey(VK_TAB, {TShiftStateFlag::ssCtrl});
  EXPECT_EQ(Pages->ActivePage(), Pages->GetPage(1));
  GuiTest::PressKey(VK_TAB, {TShiftStateFlag::ssCtrl});
  EXPECT_EQ(Pages->ActivePage(), Pages->GetPage(3)) << "the hidden tab's page is skipped";
  GuiTest::PressKey(VK_TAB, {TShiftStateFlag::ssCtrl, TShiftStateFlag::ssShift});
  EXPECT_EQ(Pages->ActivePage(), Pages->GetPage(1));
  GuiTest::PressKey(VK_TAB, {TShiftStateFlag::ssCtrl, TShiftStateFlag::ssShift});
  GuiTest::PressKey(VK_TAB, {TShiftStateFlag::ssCtrl, TShiftStateFlag::ssShift});
  EXPECT_EQ(Pages->ActivePage(), Pages->GetPage(3)) << "wrapping around";
}

TEST_F(EcPageCtrl, SavingResourcesFreesTheWindowsOfHiddenPages) {
  AddPages(2);
  Pages->SetActivePage(Pages->GetPage(0));
  Form->Show();
  Pages->GetPage(1)->HandleNeeded();
  Pages->SetSaveResources(true);
  EXPECT_FALSE(Pages->GetPage(1)->HandleAllocated());
  Pages->SetActivePage(Pages->GetPage(1));
  EXPECT_FALSE(Pages->GetPage(0)->HandleAllocated());
  Pages->SetActivePage(Pages->GetPage(0));
  EXPECT_TRUE(Pages->GetPage(0)->HandleAllocated());
}

TEST_F(EcPageCtrl, ADockedControlBecomesAPage) {
  Pages->SetDockSite(true);
  AddPages(1);
  auto* panel = new TPanel(Form.get());
  panel->SetCaption("Docked");
  panel->SetParent(Form.get());
  panel->SetDragKind(TDragKind::dkDock);
  ASSERT_TRUE(panel->ManualDock(Pages));
  ASSERT_EQ(Pages->GetPageCount(), 2);
  TEcTabSheet* sheet = Pages->GetPage(1);
  EXPECT_EQ(panel->Parent(), sheet);
  EXPECT_EQ(Pages->ActivePage(), sheet);
  EXPECT_EQ(panel->Align(), TAlign::alClient);
  panel->SetCaption("Renamed\r\nsecond line");
  EXPECT_EQ(sheet->Caption(), "Renamed");
  panel->Hide();
  EXPECT_FALSE(sheet->TabVisible());
  panel->Show();
  panel->ManualDock(Form.get());
  EXPECT_EQ(Pages->GetPageCount(), 1) << "the page left behind is freed";
  EXPECT_EQ(panel->Align(), TAlign::alNone);
}

TEST_F(EcPageCtrl, PagesStreamInTheirOrder) {
  AddPages(2);
  Pages->SetName("Pages");
  Pages->GetPage(0)->SetName("A");
  Pages->GetPage(1)->SetName("B");
  Pages->GetPage(1)->SetPageIndex(0);
  std::vector<String> order;
  Pages->GetChildren([&](TComponent* child) { order.push_back(child->Name()); }, Form.get());
  EXPECT_EQ(order, (std::vector<String>{"B", "A"}));
}

TEST_F(EcPageCtrl, PagesAndTheControlsOnThemReadBackFromTheirStream) {
  RegisterClass(TEcEdit::StaticClass());
  auto source = std::make_unique<TEcPageControl>(nullptr);
  source->SetName("Source");
  source->SetParent(Form.get());
  for (const String name : {"First", "Second"}) {
    auto* page = new TEcTabSheet(source.get());
    page->SetName(name);
    page->SetCaption(name + " page");
    page->SetPageControl(source.get());
  }
  auto* field = new TEcEdit(source.get());
  field->SetName("Field");
  field->SetParent(source->GetPage(1));
  source->GetPage(1)->SetPageIndex(0);
  source->SetActivePage(source->GetPage(1));
  TMemoryStream stream;
  stream.WriteComponent(source.get());
  source.reset();

  stream.SetPosition(0);
  auto copy = std::make_unique<TEcPageControl>(nullptr);
  copy->SetParent(Form.get());
  stream.ReadComponent(copy.get());
  ASSERT_EQ(copy->GetPageCount(), 2);
  TEcTabSheet* second = copy->GetPage(0);
  TEcTabSheet* first = copy->GetPage(1);
  EXPECT_EQ(second->Name(), "Second");
  EXPECT_EQ(second->Caption(), "Second page");
  EXPECT_EQ(first->Name(), "First");
  EXPECT_EQ(second->Parent(), copy.get());
  EXPECT_EQ(copy->ActivePage(), first);
  EXPECT_EQ(copy->TabIndex(), 1);
  EXPECT_TRUE(first->Visible());
  EXPECT_FALSE(second->Visible());
  auto* fieldCopy = dynamic_cast<TEcEdit*>(copy->FindComponent("Field"));
  ASSERT_NE(fieldCopy, nullptr);
  EXPECT_EQ(fieldCopy->Parent(), second);
}

// Handing a page to another owner tells the page control's owner that it is
// removed from it; the page stays the control's, and can still move on.
TEST_F(EcPageCtrl, APageGivenAnotherOwnerStaysOnItsControl) {
  AddPages(2);
  TEcTabSheet* page = Pages->GetPage(1);
  auto owner = std::make_unique<TComponent>(nullptr);
  owner->InsertComponent(page);
  ASSERT_EQ(Pages->GetPageCount(), 2);
  EXPECT_EQ(Pages->GetPage(1), page);
  auto* others = new TEcPageControl(Form.get());
  others->SetParent(Form.get());
  page->SetPageControl(others);
  EXPECT_EQ(page->PageControl(), others);
  EXPECT_EQ(others->GetPageCount(), 1);
  EXPECT_EQ(Pages->GetPageCount(), 1);
}

// What a user does to the tabs through the screen, under a window manager,
// while the changing handler frees a page or refuses every change: the shown
// page's tab is the current one, and the handlers hear of the page shown
// once. The control's own re-selection of a page whose tab moved (a tab
// dropped elsewhere, a page before it freed) is no page change: nothing
// asks or tells of it.
TEST(EcPageCtrlOnScreen, TheCurrentTabAndTheHandlersAgreeWithThePageShown) {
  const struct {
    const char* Name;
    int Active;     // of Page 0 .. Page 3
    int Pressed;    // the tab pressed
    int DroppedOn;  // the tab it is dragged onto; -1: a click
    bool Refuses;   // the changing handler refuses every change
    int Freed;      // the page the changing handler frees; -1: none
    std::vector<String> Order;
    const char* Shown;
    std::vector<String> Heard;
  } cases[] = {
      {"a click whose handler frees a page before the one left", 2, 3, -1, false, 0,
       {"Page 1", "Page 2", "Page 3"}, "Page 3", {"changing 3", "change Page 3", "page Page 3"}},
      {"a drop while the handler refuses every change", 3, 3, 1, true, -1,
       {"Page 0", "Page 3", "Page 1", "Page 2"}, "Page 3", {}},
      {"a drop onto the first tab", 2, 2, 0, false, -1, {"Page 2", "Page 0", "Page 1", "Page 3"}, "Page 2", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm form(nullptr);
    form.SetBounds(100, 100, 400, 220);
    auto* pages = new TEcPageControl(&form);
    pages->SetParent(&form);
    pages->SetBounds(10, 10, 370, 170);
    pages->SetAllowTabDragging(true);
    pages->SetHotTrack(true);
    std::vector<int> hot;  // the tabs painted as hot
    pages->OnGetTextColor = [&hot](TObject*, int Index, TEcTextStyle Style, TColor&, bool&) {
      if (Style == tsHotTrack) hot.push_back(Index);
    };
    for (int i = 0; i < 4; ++i) {
      auto* page = new TEcTabSheet(&form);
      page->SetCaption("Page " + IntToStr(i));
      page->SetPageControl(pages);
      (new TEdit(&form))->SetParent(page);
    }
    pages->SetActivePageIndex(c.Active);
    TEcTabSheet* freed = c.Freed >= 0 ? pages->GetPage(c.Freed) : nullptr;
    std::vector<String> heard;
    auto shown = [pages] { return pages->ActivePage() ? pages->ActivePage()->Caption() : String("none"); };
    pages->OnChanging = [&](TObject*, int Index, bool& Allow) {
      heard.push_back("changing " + IntToStr(Index));
      delete std::exchange(freed, nullptr);
      if (c.Refuses) Allow = false;
    };
    pages->OnChange = [&](TObject*) { heard.push_back("change " + shown()); };
    pages->OnPageChange = [&](TObject*) { heard.push_back("page " + shown()); };
    auto middle = [](const TRect& R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; };
    TXDriver::Run([&](TXDriver& User) {
      ASSERT_TRUE(User.ShowActive(&form));
      TPoint from, onto;
      User.Gui([&] {
        pages->EnsureLayout();
        from = User.ScreenPoint(pages, middle(pages->GetTabClientRect(c.Pressed)));
        if (c.DroppedOn >= 0) onto = User.ScreenPoint(pages, middle(pages->GetTabClientRect(c.DroppedOn)));
      });
      if (c.DroppedOn < 0) {
        User.Click(from);
      } else {
        User.MoveTo(from);
        User.Press();
        // The first motion asks for a drag, which starts with a later one
        // past the threshold, as a hand moves on.
        bool dragging = false;
        for (int dx = 3; dx <= 30 && !dragging; dx += 3) {
          User.MoveTo({from.X + dx, from.Y});
          dragging = User.WaitForGui([&] { return pages->Dragging(); }, 300);
        }
        ASSERT_TRUE(dragging) << c.Name << ": the tab is dragged";
        User.Glide(onto);
        User.Release();
      }
      std::vector<String> order;
      EXPECT_TRUE(User.WaitForGui([&] {
        order.clear();
        for (int i = 0; i < pages->GetPageCount(); ++i) order.push_back(pages->GetPage(i)->Caption());
        return order == c.Order && !pages->Dragging() && shown() == c.Shown;
      })) << c.Name << ": the pages stand in their new order, the page shown; order "
          << testing::PrintToString(order) << " heard " << testing::PrintToString(heard);
      User.Gui([&] {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(pages->TabIndex(), pages->ActivePage()->TabIndex()) << "the shown page's tab is current";
        for (int i = 0; i < pages->GetPageCount(); ++i)
          EXPECT_EQ(pages->GetPage(i)->Visible(), pages->GetPage(i) == pages->ActivePage()) << i;
        EXPECT_EQ(heard, c.Heard);
        // Only the tab under the pointer may be hot, whatever tab was there
        // as the button went down.
        const TPoint pointer = pages->ScreenToClient(c.DroppedOn < 0 ? from : onto);
        hot.clear();
        pages->Repaint();
        for (const int index : hot) EXPECT_TRUE(pages->GetTabClientRect(index).Contains(pointer)) << index;
      });
    });
  }
}
