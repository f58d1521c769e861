/*
 * Exercises a tab strip control through a small subclass that adds tabs straight to its tab data
 * and records the close and move requests it receives. Each case runs on a 400 by 300 form holding
 * a 300 by 150 strip at (10,10). Cases drive the strip with keys, simulated mouse input,
 * accelerator messages and scroller clicks, and then check selection, events and layout geometry.
 * Painting is checked by rendering onto a canvas prefilled with a contrasting colour and counting
 * or sampling pixels. Geometry is read only after EnsureLayout, because adding tabs or resizing
 * only requests a layout.
 */
#include "components/controls/EcTabCtrl.h"

#include <gtest/gtest.h>

#include <memory>

#include "PaintProbe.h"
#include "components/controls/EcCommon.h"
#include "components/controls/EcTabButtons.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/ScreenCanvas.h"

namespace {

// A strip whose tabs are given by the test.
class TTestTabs : public TEcCustomTabControl {
public:
  using TEcCustomTabControl::TEcCustomTabControl;
  // Builds the tab record, hands its ownership to the tab data, and requests a layout; positions
  // stay stale until something calls EnsureLayout, which Centre does.
  void AddTab(const String& Caption, bool Enabled = true, bool Visible = true) {
    auto tab = std::make_unique<TEcTabData>();
    tab->Caption = Caption;
    tab->Enabled = Enabled;
    tab->Visible = Visible;
    GetTabData()->Add(std::move(tab));
    RequestLayout();
  }
  // Lays the strip out first so the rectangle reflects every tab added since; the integer midpoint
  // of a rect from 10 to 51 is 30.
  TPoint Centre(int Index) {
    EnsureLayout();
    const TRect r = GetTabClientRect(Index);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  using TEcCustomTabControl::DragArrowsRect;
  using TEcCustomTabControl::DragScrollStep;
  using TEcCustomTabControl::KeyDown;
  // Counts CloseActiveTab calls, while Moves keeps each target index passed to MoveActiveTab in
  // call order, so the close button and drag cases can check what reached the control.
  int Closed = 0;
  std::vector<int> Moves;

protected:
  void CloseActiveTab() override { ++Closed; }
  void MoveActiveTab(int NewIndex) override { Moves.push_back(NewIndex); }
};

// The strip is created with the form as owner and parent, so resetting Form is what disposes of
// it; Tabs is only a borrowed pointer.
class EcTabCtrl : public TEcPaintTest {
protected:
  void SetUp() override {
    TEcPaintTest::SetUp();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 400, 300);
    Tabs = new TTestTabs(Form.get());
    Tabs->SetParent(Form.get());
    Tabs->SetBounds(10, 10, 300, 150);
  }
  // Captions run "Tab 0" up to "Tab Count-1" and are appended after any existing tabs, so captions
  // restart at 0 while indexes continue.
  void AddTabs(int Count) {
    for (int i = 0; i < Count; ++i) Tabs->AddTab("Tab " + IntToStr(i));
  }
  // KeyDown takes the key by reference, so a local copy is passed along with an empty shift state.
  void Key(int Key) {
    int k = Key;
    Tabs->KeyDown(k, {});
  }
  std::unique_ptr<TForm> Form;
  TTestTabs* Tabs = nullptr;
};

}  // namespace

// The canvas is prefilled with fuchsia, so yellow both near the corner and in the middle shows the
// card itself painted the whole control in the control colour.
TEST_F(EcTabCtrl, WithoutTabsNothingIsHitAndTheCardFillsTheControl) {
  EXPECT_EQ(Tabs->TabAtPoint(20, 5), -1);
  EXPECT_EQ(Tabs->TabIndex(), -1);
  Tabs->SetColor(clYellow);
  TCanvas* c = PaintOn(*Tabs, clFuchsia);
  EXPECT_EQ(c->Pixels(5, 5), ColorToRGB(clYellow));
  EXPECT_EQ(c->Pixels(150, 75), ColorToRGB(clYellow));
}

TEST_F(EcTabCtrl, TabsStandAlongTheirEdgeInTheirSequence) {
  struct TCase {
    TEcTabOrientation Orientation;
    TEcTabSequence Sequence;
    // Where tab 0 stands: 0 left, 1 top, 2 right, 3 bottom of the control.
    int Edge;
    int Start;
  };
  // Start tells which way tab 1 lies from tab 0: for example {toLeft, tsStandard, 0, 3} expects
  // tab 0 below tab 1, so standard left tabs run upward, while standard right tabs run downward.
  const TCase cases[] = {
      {toTop, tsStandard, 1, 0},    {toTop, tsReverse, 1, 2},     {toBottom, tsStandard, 3, 0},
      {toBottom, tsReverse, 3, 2},  {toLeft, tsStandard, 0, 3},   {toLeft, tsReverse, 0, 1},
      {toRight, tsStandard, 2, 1},  {toRight, tsReverse, 2, 3},
  };
  AddTabs(3);
  for (const TCase& c : cases) {
    Tabs->SetTabOrientation(c.Orientation);
    Tabs->SetTabSequence(c.Sequence);
    SCOPED_TRACE(testing::Message() << c.Orientation << " " << c.Sequence);
    for (int i = 0; i < 3; ++i) {
      // Each tab's own centre must hit that tab in every orientation, which ties the hit test to
      // GetTabClientRect.
      const TPoint p = Tabs->Centre(i);
      EXPECT_EQ(Tabs->TabAtPoint(p.X, p.Y), i);
    }
    const TRect first = Tabs->GetTabClientRect(0), second = Tabs->GetTabClientRect(1);
    const int depth = Tabs->FixedDimension();
    switch (c.Edge) {
      // Left tabs are also checked across the strip: their width must match FixedDimension to
      // within a pixel.
      case 0: EXPECT_LE(first.Left, 1); EXPECT_NEAR(first.Width(), depth, 1); break;
      case 1: EXPECT_LE(first.Top, 1); break;
      case 2: EXPECT_GE(first.Right, Tabs->Width() - 2); break;
      case 3: EXPECT_GE(first.Bottom, Tabs->Height() - 2); break;
    }
    switch (c.Start) {
      case 0: EXPECT_LT(first.Left, second.Left); break;
      case 1: EXPECT_LT(first.Top, second.Top); break;
      case 2: EXPECT_GT(first.Left, second.Left); break;
      case 3: EXPECT_GT(first.Top, second.Top); break;
    }
    EXPECT_EQ(Tabs->TabAtPoint(150, 75), -1) << "the card is no tab";
  }
}

// Both handlers bump the same counter, so a final count of 0 proves that neither 3, one past the
// last tab, nor -2 asked or announced anything, even though the selection was cleared to -1.
TEST_F(EcTabCtrl, OutOfRangeIndexesSelectNothingAndFireNothing) {
  AddTabs(3);
  Tabs->SetTabIndex(1);
  int changes = 0;
  Tabs->OnChange = [&](TObject*) { ++changes; };
  Tabs->OnChanging = [&](TObject*, int, bool&) { ++changes; };
  for (int bad : {3, -2}) {
    Tabs->SetTabIndex(bad);
    EXPECT_EQ(Tabs->TabIndex(), -1);
  }
  EXPECT_EQ(changes, 0);
}

// Tabs are 0, 1, a disabled tab at 2, then 3 and 4; the handler refuses only index 1.
TEST_F(EcTabCtrl, KeysSkipTabsTheChangingHandlerRefusesAndDisabledTabs) {
  AddTabs(2);
  Tabs->AddTab("Off", false);
  AddTabs(2);
  Tabs->SetTabIndex(0);
  std::vector<String> events;
  Tabs->OnChanging = [&](TObject*, int index, bool& allow) {
    allow = index != 1;
    events.push_back("changing " + IntToStr(index));
  };
  Tabs->OnChange = [&](TObject*) { events.push_back("change"); };
  Tabs->OnPageChange = [&](TObject*) { events.push_back("page"); };
  Tabs->OnTabClick = [&](TObject*) { events.push_back("click"); };
  Key(VK_RIGHT);
  EXPECT_EQ(Tabs->TabIndex(), 3);
  // Right from 0 asks about 1, is refused, passes the disabled tab 2 without asking, and lands on
  // 3; only then do change, page change and tab click follow, in that order.
  EXPECT_EQ(events, (std::vector<String>{"changing 1", "changing 3", "change", "page", "click"}));
  Key(VK_LEFT);
  EXPECT_EQ(Tabs->TabIndex(), 0);
  Key(VK_END);
  EXPECT_EQ(Tabs->TabIndex(), 4);
  Key(VK_HOME);
  EXPECT_EQ(Tabs->TabIndex(), 0);
  // From here only index 4 is accepted, so Home and the arrow keys can find no other tab and the
  // selection must stay where it was.
  Tabs->OnChanging = [&](TObject*, int index, bool& allow) { allow = index > 3; };
  Tabs->SetTabIndex(4);
  Key(VK_HOME);
  EXPECT_EQ(Tabs->TabIndex(), 4) << "nothing before it is accepted";
  Key(VK_DOWN);
  EXPECT_EQ(Tabs->TabIndex(), 4) << "every step refused: back where it started";
}

// Standard left tabs run upward, so Up moves forward from 1 to 2; reversing the sequence makes the
// same key move back to 1.
TEST_F(EcTabCtrl, LeftTabsAndTheReverseSequenceSwapTheArrows) {
  AddTabs(3);
  Tabs->SetTabIndex(1);
  Tabs->SetTabOrientation(toLeft);
  Key(VK_UP);
  EXPECT_EQ(Tabs->TabIndex(), 2);
  Tabs->SetTabSequence(tsReverse);
  Key(VK_UP);
  EXPECT_EQ(Tabs->TabIndex(), 1);
}

// The click on the disabled tab neither selects it nor fires OnTabClick, which is why clicks stays
// 1.
TEST_F(EcTabCtrl, AClickSelectsAnEnabledTab) {
  Tabs->AddTab("One");
  Tabs->AddTab("Two");
  Tabs->AddTab("Off", false);
  Form->Show();
  int clicks = 0;
  Tabs->OnTabClick = [&](TObject*) { ++clicks; };
  GuiTest::ClickAt(Tabs, Tabs->Centre(1));
  EXPECT_EQ(Tabs->TabIndex(), 1);
  GuiTest::ClickAt(Tabs, Tabs->Centre(2));
  EXPECT_EQ(Tabs->TabIndex(), 1);
  EXPECT_EQ(clicks, 1);
}

// With nothing selected, backward keys land on the last tab (2) and forward keys on the first (0),
// as if the current position were just before tab 0.
TEST_F(EcTabCtrl, WithNoCurrentTabTheArrowsStepFromBeforeTheFirstTab) {
  AddTabs(3);
  const struct {
    int Key;
    int Selected;
  } cases[] = {{VK_LEFT, 2}, {VK_UP, 2}, {VK_RIGHT, 0}, {VK_DOWN, 0}};
  for (const auto& c : cases) {
    Tabs->SetTabIndex(-1);
    Key(c.Key);
    EXPECT_EQ(Tabs->TabIndex(), c.Selected) << c.Key;
  }
}

// The panel takes the focus before each click, so the Focused check shows that the click on the
// already current tab moved the focus to the strip when TabStop is set; the tab click event fires
// either way.
TEST_F(EcTabCtrl, AClickOnTheCurrentTabFocusesTheControlAndCountsAsATabClick) {
  auto* other = new TPanel(Form.get());
  other->SetParent(Form.get());
  other->SetBounds(0, 200, 50, 50);
  other->SetTabStop(true);
  AddTabs(2);
  Tabs->SetTabIndex(1);
  Form->Show();
  int clicks = 0;
  Tabs->OnTabClick = [&](TObject*) { ++clicks; };
  for (bool tabStop : {true, false}) {
    Tabs->SetTabStop(tabStop);
    other->SetFocus();
    clicks = 0;
    GuiTest::ClickAt(Tabs, Tabs->Centre(1));
    EXPECT_EQ(Tabs->TabIndex(), 1);
    EXPECT_EQ(clicks, 1) << tabStop;
    if (tabStop) { EXPECT_TRUE(Tabs->Focused()); }
  }
}

// A 160 pixel width forces six tabs into at least two rows, with tab 5 in a row behind the one
// next to the card.
TEST_F(EcTabCtrl, MultiLineBringsTheSelectedRowToTheCard) {
  Tabs->SetWidth(160);
  Tabs->SetMultiLine(true);
  AddTabs(6);
  Tabs->SetTabIndex(0);
  Tabs->EnsureLayout();
  ASSERT_GE(Tabs->RowCount(), 2);
  const int last = 5;
  const int backRow = Tabs->GetTabData()->Items(last)->Row;
  ASSERT_GT(backRow, 0);
  const int left = Tabs->GetTabData()->Items(last)->LayoutRect.Left;
  const TPoint p = Tabs->Centre(last);
  EXPECT_EQ(Tabs->TabAtPoint(p.X, p.Y), last);
  // Selecting a tab in a back row rotates the rows: its row becomes row 0 and row 0 moves back to
  // 1, while the tab keeps its position along the strip and, with top tabs, ends up lower, next to
  // the card.
  Tabs->SetTabIndex(last);
  EXPECT_EQ(Tabs->GetTabData()->Items(last)->Row, 0);
  EXPECT_EQ(Tabs->GetTabData()->Items(0)->Row, 1) << "the other rows rotate";
  EXPECT_EQ(Tabs->GetTabData()->Items(last)->LayoutRect.Left, left);
  EXPECT_GT(Tabs->GetTabClientRect(last).Top, Tabs->GetTabClientRect(0).Top) << "next to the card";
}

TEST_F(EcTabCtrl, AlignedRowsFillTheStrip) {
  Tabs->SetWidth(160);
  Tabs->SetMultiLine(true);
  Tabs->SetAlignTabs(true);
  AddTabs(6);
  Tabs->EnsureLayout();
  for (int i = 0; i < 6; ++i) {
    const TEcTabData* tab = Tabs->GetTabData()->Items(i);
    const bool lastInRow = i == 5 || Tabs->GetTabData()->Items(i + 1)->Row != tab->Row;
    // The strip ends 2 px short of the control's edge for the shadow.
    if (lastInRow) {
      // Each extra row shifts a row's end 5 pixels in: two rows end at 160-1-2-5 = 152, and three
      // at 147.
      EXPECT_EQ(tab->LayoutRect.Right, 160 - 1 - 2 - (Tabs->RowCount() - 1) * 5) << i;
    }
  }
}

// Twelve tabs overflow the 300 pixel strip, so the scroller appears at the right end and tab 11
// lies out of view, where its laid-out centre does not hit it.
TEST_F(EcTabCtrl, AnOverflowingStripScrollsOneTabAtATime) {
  AddTabs(12);
  Tabs->SetTabIndex(0);
  Tabs->EnsureLayout();
  ASSERT_TRUE(Tabs->ScrollingNeeded());
  ASSERT_NE(Tabs->Scroller(), nullptr);
  EXPECT_TRUE(Tabs->Scroller()->Visible());
  EXPECT_GT(Tabs->Scroller()->Left(), 200);
  EXPECT_FALSE(Tabs->CanScrollBackward());
  EXPECT_TRUE(Tabs->CanScrollForward());
  EXPECT_FALSE(Tabs->IsTabShown(11));
  const TPoint hidden = Tabs->Centre(11);
  EXPECT_NE(Tabs->TabAtPoint(hidden.X, hidden.Y), 11);

  // One forward click shows tab 1 first; two backward clicks stop at tab 0 instead of going below
  // it.
  Tabs->ScrollerUpRightClick(nullptr);
  EXPECT_EQ(Tabs->FirstShownTab(), 1);
  EXPECT_TRUE(Tabs->CanScrollBackward());
  Tabs->ScrollerDownLeftClick(nullptr);
  Tabs->ScrollerDownLeftClick(nullptr);
  EXPECT_EQ(Tabs->FirstShownTab(), 0) << "nothing before the first tab";
  Tabs->SetTabIndex(11);
  EXPECT_TRUE(Tabs->IsTabShown(11)) << "selecting a tab scrolls it into view";

  // Wide enough: the scroller leaves.
  Tabs->SetWidth(2000);
  Tabs->EnsureLayout();
  EXPECT_FALSE(Tabs->ScrollingNeeded());
  // Once scrolling is no longer needed, the scroller is moved off the control to a negative Left.
  EXPECT_LT(Tabs->Scroller()->Left(), 0);
}

// Every layout applies the current tab again, which scrolls it into view:
// a tab chosen before the strip was first laid out, and the current tab of
// a strip narrowed under it. The selected tab is the one in the control's
// colour.
TEST_F(EcTabCtrl, EveryLayoutBringsTheCurrentTabIntoView) {
  Tabs->SetColor(clYellow);
  AddTabs(40);
  Tabs->SetTabIndex(7);
  Form->Show();
  // The strip rectangle is cut off at the card's top so the yellow card cannot count; more than 50
  // yellow pixels there means the selected tab itself was painted within view.
  auto currentTabPainted = [this] {
    TCanvas* c = PaintOn(*Tabs, clFuchsia);
    TRect strip = Tabs->GetTabAreaRect();
    strip.Bottom = Tabs->GetCardRect(0).Top;
    return Count(c, strip, clYellow) > 50;
  };
  EXPECT_TRUE(currentTabPainted()) << "tab 7 on the first paint";
  EXPECT_TRUE(Tabs->IsTabShown(7));
  Tabs->SetTabIndex(9);
  // Narrowing the strip forces a new layout, which has to bring tab 9, chosen beforehand, back
  // into view.
  Tabs->SetWidth(150);
  EXPECT_TRUE(currentTabPainted()) << "tab 9 in the strip narrowed to 150 pixels";
  EXPECT_TRUE(Tabs->IsTabShown(9));
}

// A new layout looks for the first shown tab from the old one on, trying
// each candidate at the scroll offset it would give (the current tab stays
// in view, so the layout's selection leaves it there).
TEST_F(EcTabCtrl, AfterHidingTabsTheNextVisibleTabIsShownFirst) {
  // Tab 5 is current, and the strip is scrolled until tab 3 is shown first.
  AddTabs(12);
  Tabs->SetTabIndex(5);
  Tabs->EnsureLayout();
  while (Tabs->FirstShownTab() < 3) Tabs->ScrollerUpRightClick(nullptr);
  ASSERT_EQ(Tabs->FirstShownTab(), 3);
  // Tab 3, the first shown, and tab 1 before it are hidden; the new layout starts looking from 3,
  // skips it, and settles on 4 while the current tab 5 stays in view.
  Tabs->GetTabData()->Items(1)->Visible = false;
  Tabs->GetTabData()->Items(3)->Visible = false;
  Tabs->RequestLayout();
  Tabs->EnsureLayout();
  EXPECT_EQ(Tabs->FirstShownTab(), 4);
  EXPECT_TRUE(Tabs->IsTabShown(4));
  EXPECT_TRUE(Tabs->IsTabShown(5));
  const TPoint p = Tabs->Centre(4);
  EXPECT_EQ(Tabs->TabAtPoint(p.X, p.Y), 4);
}

TEST_F(EcTabCtrl, ScrollerHalvesPointTheWayTheyScroll) {
  AddTabs(12);
  Tabs->SetTabIndex(0);
  Form->Show();
  Tabs->EnsureLayout();
  TEcTabScroller* scroller = Tabs->Scroller();
  ASSERT_NE(scroller, nullptr);
  // A click near the right end of the scroller scrolls forward, and a click 2 pixels from its left
  // end scrolls back.
  GuiTest::ClickAt(scroller, {scroller->Width() - 3, scroller->Height() / 2});
  EXPECT_EQ(Tabs->FirstShownTab(), 1);
  GuiTest::ClickAt(scroller, {2, scroller->Height() / 2});
  EXPECT_EQ(Tabs->FirstShownTab(), 0);
  // Released outside the half pressed: no scroll.
  GuiTest::MouseDown(scroller, {scroller->Width() - 3, 2});
  GuiTest::MouseMove(scroller, {2, 2});
  GuiTest::MouseUp(scroller, {2, 2});
  EXPECT_EQ(Tabs->FirstShownTab(), 0);
  // Each repeat tick while held over the half scrolls once more.
  GuiTest::MouseDown(scroller, {scroller->Width() - 3, 2});
  // Holding a half starts the repeat timer at 400 ms; the first tick shortens it to 100 ms. After
  // the press, two ticks and the release, tab 3 is shown first.
  EXPECT_EQ(scroller->RepeatTimer()->Interval(), 400u);
  scroller->RepeatTick();
  EXPECT_EQ(scroller->RepeatTimer()->Interval(), 100u);
  scroller->RepeatTick();
  GuiTest::MouseUp(scroller, {scroller->Width() - 3, 2});
  EXPECT_EQ(Tabs->FirstShownTab(), 3);
}

// The two settings are coupled in both directions: clearing the full frame clears the shadow, and
// setting the shadow sets the full frame.
TEST_F(EcTabCtrl, ShadowAndFullFrameGoTogether) {
  Tabs->SetShowFullFrame(false);
  EXPECT_FALSE(Tabs->ShowShadow());
  Tabs->SetShowShadow(true);
  EXPECT_TRUE(Tabs->ShowFullFrame());
}

TEST_F(EcTabCtrl, CloseButtonAsksTheHandler) {
  AddTabs(3);
  Tabs->SetTabIndex(1);
  Tabs->SetShowCloseButton(true);
  Form->Show();
  Tabs->EnsureLayout();
  // Buttons are positioned explicitly after layout so the close button's Left can be read and
  // compared before and after the shadow change.
  Tabs->PositionButtons();
  TEcTabCloseButton* close = Tabs->CloseButton();
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(close->Visible());
  GuiTest::Click(close);
  // Without an OnClose handler the click never reaches CloseActiveTab; once the handler sets allow
  // to true, one click makes exactly one call.
  EXPECT_EQ(Tabs->Closed, 0) << "no handler: nothing closes";
  Tabs->OnClose = [](TObject*, bool& allow) { allow = true; };
  GuiTest::Click(close);
  EXPECT_EQ(Tabs->Closed, 1);
  // With the shadow off the button sits 2 px further right.
  const int left = close->Left();
  Tabs->SetShowShadow(false);
  Tabs->PositionButtons();
  EXPECT_EQ(close->Left(), left + 4);  // the tab area is 2 px longer too
}

// Tabs are One, a hidden tab, a disabled tab and Four, with Four current.
TEST_F(EcTabCtrl, MenuListsTheVisibleTabs) {
  Tabs->AddTab("One");
  Tabs->AddTab("Hidden", true, false);
  Tabs->AddTab("Off", false);
  Tabs->AddTab("Four");
  Tabs->SetTabIndex(3);
  Tabs->SetShowMenuButton(true);
  TEcTabMenuButton* button = Tabs->MenuButton();
  ASSERT_NE(button, nullptr);
  button->FillMenu();
  TMenuItem* items = button->Menu()->Items();
  // The hidden tab is left out, so the menu holds One, the disabled Off shown unavailable, and
  // Four checked as current; menu item 0 still maps to tab 0.
  ASSERT_EQ(items->Count(), 3);
  EXPECT_EQ(items->Items(0)->Caption(), "One");
  EXPECT_FALSE(items->Items(1)->Enabled());
  EXPECT_TRUE(items->Items(2)->Checked());
  EXPECT_FALSE(items->Items(0)->Checked());
  bool asked = false;
  Tabs->OnChanging = [&](TObject*, int, bool&) { asked = true; };
  // Choosing a menu item goes through OnChanging like any other selection.
  items->Items(0)->Click();
  EXPECT_TRUE(asked);
  EXPECT_EQ(Tabs->TabIndex(), 0);
  button->FillMenu();
  // Refilling replaces the items rather than appending, so the count stays at 3.
  EXPECT_EQ(items->Count(), 3) << "the old items go";
}

// Pressing on tab 2 selects it; moving 10 pixels passes the drag threshold, and the arrow is drawn
// only over another tab. Dropping on tab 0 reports exactly one move, to index 0, and erases the
// arrow.
TEST_F(EcTabCtrl, DraggingATabOntoAnotherMovesIt) {
  AddTabs(4);
  Tabs->SetAllowTabDragging(true);
  Form->Show();
  const TPoint from = Tabs->Centre(2), onto = Tabs->Centre(0), self = Tabs->Centre(2);
  GuiTest::MouseMove(Tabs, from);
  GuiTest::MouseDown(Tabs, from);
  EXPECT_EQ(Tabs->TabIndex(), 2);
  // The first move asks for a drag, which starts past the threshold.
  GuiTest::MouseMove(Tabs, {from.X + 10, from.Y});
  GuiTest::MouseMove(Tabs, self);
  ASSERT_TRUE(Tabs->Dragging());
  TBitmap marks;
  EXPECT_FALSE(GuiTest::ScreenMarks(marks)) << "no arrow over the dragged tab itself";
  GuiTest::MouseMove(Tabs, onto);
  EXPECT_TRUE(GuiTest::ScreenMarks(marks)) << "the arrow marks where it lands";
  GuiTest::MouseUp(Tabs, onto);
  EXPECT_EQ(Tabs->Moves, (std::vector<int>{0}));
  EXPECT_FALSE(GuiTest::ScreenMarks(marks)) << "the arrow is gone after the drop";
}

// A drag-over handler that frees the strip, or its form, or moves the form,
// as the drag leaves the strip while the arrowhead shows: the arrowhead goes
// from where it was drawn.
TEST_F(EcTabCtrl, TheArrowheadGoesAsTheDragLeavesThoughItsHandlerFreesTheStripOrMovesTheForm) {
  // Each round builds its own form and strip because the drag-over handler may dispose of either;
  // handled makes only the first drag-leave act, and shown keeps the form pointer that the next
  // move is sent to.
  enum TWhat { StripFreed, FormFreed, FormMoved };
  for (const TWhat what : {StripFreed, FormFreed, FormMoved}) {
    SCOPED_TRACE(what == StripFreed ? "the strip freed" : what == FormFreed ? "the form freed" : "the form moved");
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 300);
    auto* tabs = new TTestTabs(form.get());
    tabs->SetParent(form.get());
    tabs->SetBounds(10, 10, 300, 150);
    for (int i = 0; i < 4; ++i) tabs->AddTab("Tab " + IntToStr(i));
    tabs->SetAllowTabDragging(true);
    form->Show();
    bool handled = false;
    tabs->OnDragOver = [&](TObject*, TObject*, int, int, TDragState State, bool&) {
      if (State != TDragState::dsDragLeave || handled) return;
      handled = true;
      // Resetting the unique_ptr disposes of the form, and with it the strip it owns.
      if (what == FormFreed) form.reset();
      else if (what == StripFreed) delete tabs;
      else {
        // Moving the form and processing events makes the screen position differ from where the
        // arrowhead was drawn.
        form->SetBounds(form->Left() + 60, form->Top() + 30, form->Width(), form->Height());
        GuiTest::ProcessEvents();
      }
    };
    const TPoint from = tabs->Centre(2), onto = tabs->Centre(0);
    TForm* shown = form.get();
    GuiTest::MouseMove(tabs, from);
    GuiTest::MouseDown(tabs, from);
    GuiTest::MouseMove(tabs, {from.X + 10, from.Y});
    GuiTest::MouseMove(tabs, onto);
    TBitmap marks;
    ASSERT_TRUE(GuiTest::ScreenMarks(marks)) << "the arrow marks where it lands";
    GuiTest::MouseMove(shown, {350, 250});
    ASSERT_TRUE(handled);
    EXPECT_FALSE(GuiTest::ScreenMarks(marks)) << "the arrowhead left on the screen";
    // The form is released only if it still exists; in the strip-freed round it survives without
    // its strip.
    if (form) GuiTest::MouseUp(form.get(), {350, 250});
  }
}

TEST_F(EcTabCtrl, DragArrowsSitAtTheLandingEdge) {
  AddTabs(4);
  Tabs->SetTabIndex(2);
  Tabs->EnsureLayout();
  const TRect before = Tabs->GetTabClientRect(0), after = Tabs->GetTabClientRect(3);
  const int half = Tabs->FixedDimension() / 2;
  // The arrows box is 15 by 8 pixels, centred on the landing edge: for a tab before the dragged
  // one that is its left edge, from Left-8 to Left+7 and from Top-2 to Top+6.
  EXPECT_EQ(Tabs->DragArrowsRect(0), Rect(before.Left - 8, before.Top - 2, before.Left + 7, before.Top + 6));
  // For tab 3, past the current tab 2, the box centres on the tab's right edge less half the strip
  // depth: with Right 200 and half 10, it spans x 183 to 198.
  EXPECT_EQ(Tabs->DragArrowsRect(3),
            Rect(after.Right - 7 - half, after.Top - 2, after.Right + 8 - half, after.Top + 6));
}

TEST_F(EcTabCtrl, DraggingBeyondTheStripScrollsIt) {
  AddTabs(12);
  Tabs->SetTabIndex(0);
  Tabs->EnsureLayout();
  // A drag point beyond the right edge scrolls forward one tab, and one left of the control
  // scrolls back; a point inside the strip, at x 50, leaves the scroll as it is.
  Tabs->DragScrollStep({Tabs->Width() + 5, 10});
  EXPECT_EQ(Tabs->FirstShownTab(), 1);
  Tabs->DragScrollStep({-5, 10});
  EXPECT_EQ(Tabs->FirstShownTab(), 0);
  Tabs->DragScrollStep({50, 10});
  EXPECT_EQ(Tabs->FirstShownTab(), 0);
}

TEST_F(EcTabCtrl, PaintsTheSelectedTabJoinedToTheCard) {
  Tabs->SetColor(clYellow);
  Tabs->SetBackgroundColor(clAqua);
  Tabs->SetShowShadow(false);
  AddTabs(3);
  Tabs->SetTabIndex(1);
  TCanvas* c = PaintOn(*Tabs, clFuchsia);
  const TRect selected = Tabs->GetTabClientRect(1), card = Tabs->GetCardRect(0);
  // Pixel (5, card.Top+20) lies inside the card, so it must show the control colour rather than
  // the fuchsia prefill.
  EXPECT_EQ(c->Pixels(5, card.Top + 20), ColorToRGB(clYellow));
  EXPECT_EQ(c->Pixels(Tabs->Width() - 3, 2), ColorToRGB(clAqua)) << "background beside the tabs";
  // No frame line between the selected tab and the card.
  const int x = (selected.Left + selected.Right) / 2;
  EXPECT_EQ(c->Pixels(x, card.Top), ColorToRGB(clYellow));
  // The same row under tab 0 is not yellow, which shows the frame line runs along the card
  // wherever no selected tab stands over it.
  EXPECT_NE(c->Pixels((Tabs->GetTabClientRect(0).Left + Tabs->GetTabClientRect(0).Right) / 2, card.Top),
            ColorToRGB(clYellow));
  // Every tab is drawn, the first one too.
  for (int i : {0, 2}) {
    TRect outline = Tabs->GetTabClientRect(i);
    outline.Bottom -= 2;  // clear of the card's frame
    outline.Right = (outline.Left + outline.Right) / 2;  // clear of the selected tab
    // Half of each unselected tab, kept clear of the card frame and the selected tab, must contain
    // more than 10 frame-colour pixels, proving its outline was drawn.
    EXPECT_GT(Count(c, outline, Tabs->FrameColor()), 10) << i;
  }
}

TEST_F(EcTabCtrl, OnlyTheOutlineOfASlantedTabIsHit) {
  AddTabs(2);
  Tabs->SetTabIndex(1);
  Tabs->EnsureLayout();
  const TRect first = Tabs->GetTabClientRect(0), second = Tabs->GetTabClientRect(1);
  // The top right corner of a single-slant tab lies outside its slant.
  EXPECT_EQ(Tabs->TabAtPoint(second.Right - 2, second.Top + 1), -1);
  EXPECT_EQ(Tabs->TabAtPoint(first.Left + 4, first.Top + 4), 0);
  // Where the selected tab overlaps its neighbour's slant, the selected one wins.
  EXPECT_EQ(Tabs->TabAtPoint(second.Left + 3, first.Bottom - 2), 1);
  Tabs->SetTabIndex(0);
  EXPECT_EQ(Tabs->TabAtPoint(second.Left + 3, first.Bottom - 2), 0);
}

TEST_F(EcTabCtrl, AnAcceleratorSelectsItsTab) {
  Tabs->AddTab("&One");
  Tabs->AddTab("T&wo");
  Tabs->AddTab("&Off", false);
  Tabs->SetTabIndex(0);
  Form->Show();
  int clicks = 0;
  Tabs->OnTabClick = [&](TObject*) { ++clicks; };
  // 'w' matches only "T&wo", so the message is handled (result 1), the tab is selected, the strip
  // takes the focus and one tab click fires.
  EXPECT_EQ(Tabs->Perform(CM_DIALOGCHAR, 'w'), 1);
  EXPECT_EQ(Tabs->TabIndex(), 1);
  EXPECT_TRUE(Tabs->Focused());
  EXPECT_EQ(clicks, 1);
  // 'o' matches both "&One" and "&Off"; the disabled one is passed over, and 'x' matches nothing,
  // giving a result of 0.
  EXPECT_EQ(Tabs->Perform(CM_DIALOGCHAR, 'o'), 1);
  EXPECT_EQ(Tabs->TabIndex(), 0) << "the disabled tab's accelerator is skipped";
  EXPECT_EQ(Tabs->Perform(CM_DIALOGCHAR, 'x'), 0);
}

TEST_F(EcTabCtrl, HotTrackingFollowsTheMouseAndShowsTabHints) {
  Tabs->AddTab("One");
  Tabs->AddTab("Two");
  Tabs->GetTabData()->Items(1)->Hint = "The second";
  // Setting the hint between BeginLoading and EndLoading stores the strip's own hint, which comes
  // back when the mouse leaves the tabs.
  Form->BeginLoading();
  Tabs->SetHint("Strip");
  Form->EndLoading();
  Tabs->SetTabHints(true);
  Form->Show();
  // With tab hints on, the strip's Hint follows the tab under the mouse: tab 1's hint, empty over
  // the strip beyond the tabs, and the strip's own hint at (100,100) in the card.
  GuiTest::MouseMove(Tabs, Tabs->Centre(1));
  EXPECT_EQ(Tabs->Hint(), "The second");
  GuiTest::MouseMove(Tabs, {Tabs->Width() - 10, 3});
  EXPECT_EQ(Tabs->Hint(), "") << "no hint over the empty strip";
  GuiTest::MouseMove(Tabs, {100, 100});
  EXPECT_EQ(Tabs->Hint(), "Strip");
}

TEST_F(EcTabCtrl, AnImageWidensItsTabAndLeavesWithItsList) {
  Tabs->AddTab("One");
  Tabs->AddTab("One");
  auto* images = new TCustomImageList(Form.get(), 16, 16);
  Tabs->SetImages(images);
  Tabs->GetTabData()->Items(1)->ImageIndex = 0;
  Tabs->RequestLayout();
  Tabs->EnsureLayout();
  // Both rise to the image's height; only the tab with the image grows
  // along the strip, by the image (the margin counts for every tab).
  EXPECT_EQ(Tabs->GetTabData()->Items(1)->LayoutRect.Width(), Tabs->GetTabData()->Items(0)->LayoutRect.Width() + 16);
  // Disposing of the image list clears the strip's reference to it.
  delete images;
  EXPECT_EQ(Tabs->Images(), nullptr);
}

TEST_F(EcTabCtrl, OnlyTheControlsPlacedOnItStreamWithIt) {
  Tabs->SetShowCloseButton(true);
  ASSERT_EQ(Tabs->CloseButton()->Parent(), Tabs);
  // Written as the stream's root, the tab control owns what is placed on it.
  auto* placed = new TPanel(Tabs);
  placed->SetParent(Tabs);
  std::vector<TComponent*> children;
  Tabs->GetChildren([&](TComponent* Child) { children.push_back(Child); }, Tabs);
  // Although the close button's parent is the strip, only the panel placed on it is reported as a
  // child.
  EXPECT_EQ(children, std::vector<TComponent*>{placed});
}

namespace {

// The red pixels (a caption drawn in red over white) inside R: their
// bounding box, and each line's extent along the text when Lines is given
// (lines are told apart by the empty columns between them).
TRect RedInk(TCanvas* C, const TRect& R, std::vector<TRect>* Lines = nullptr) {
  // A pixel counts as ink when red exceeds green by more than 60: pure red (255,0) qualifies,
  // while white (255,255) does not.
  auto red = [&](int x, int y) {
    const TColor p = C->Pixels(x, y);
    return GetRValue(p) > GetGValue(p) + 60;
  };
  // The box starts inverted so the first ink pixel sets it; with no ink at all it stays inverted,
  // and IsEmpty reports that.
  TRect box{R.Right, R.Bottom, R.Left, R.Top};
  TRect line{};
  bool inLine = false;
  for (int x = R.Left; x < R.Right; ++x) {
    bool column = false;
    for (int y = R.Top; y < R.Bottom; ++y) {
      if (!red(x, y)) continue;
      // A new line starts at the first ink pixel in a column that follows a blank one; it is
      // recorded once a blank column follows it.
      if (!column && !inLine) line = {x, y, x + 1, y + 1};
      column = inLine = true;
      box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
      line = {line.Left, std::min(line.Top, y), x + 1, std::max(line.Bottom, y + 1)};
    }
    if (!column && inLine && Lines) Lines->push_back(line);
    inLine = column;
  }
  return box;
}

// Which pixels of the ink's box are ink: the picture of the text.
std::vector<bool> InkPicture(TCanvas* C, const TRect& Box) {
  // Pixels are pushed row by row, so two pictures compare equal only when their boxes share a
  // width and the same ink pattern.
  std::vector<bool> picture;
  for (int y = Box.Top; y < Box.Bottom; ++y)
    for (int x = Box.Left; x < Box.Right; ++x) picture.push_back(GetRValue(C->Pixels(x, y)) > GetGValue(C->Pixels(x, y)) + 60);
  return picture;
}

// "Ab" drawn in red with Font turned by Angle degrees.
std::vector<bool> TurnedText(const TFont* Font, int Angle) {
  // The text is drawn in red at the middle of a white 80 by 80 bitmap so any turn keeps it inside,
  // then cropped to its ink box, which leaves it directly comparable with the ink found in a tab.
  TBitmap surface(80, 80);
  TCanvas* c = surface.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, 80, 80));
  c->Font()->Assign(MakeRotatedFontHandle(Font, Angle).get());
  c->Font()->SetColor(clRed);
  c->Brush()->SetStyle(bsClear);
  c->TextOut(40, 40, "Ab");
  return InkPicture(c, RedInk(c, Rect(0, 0, 80, 80)));
}

}  // namespace

// Vertical captions read upward on top, left and bottom tabs and downward on
// right tabs; their lines follow one another away from the edge the glyphs'
// tops face, and the block and each line are placed by the two alignments,
// inside the tab.
TEST_F(EcTabCtrl, VerticalCaptionsReadAlongTheTabAndKeepTheirAlignments) {
  // Each of the 72 combinations gets its own 220 by 220 strip, which is deleted at the end of the
  // iteration.
  for (TEcTabOrientation edge : {toTop, toLeft, toBottom, toRight}) {
    for (TEcVerticalAlignment along : {vaTop, vaCenter, vaBottom}) {
      for (TEcHorizontalAlignment across : {haLeft, haCenter, haRight}) {
        for (const char* caption : {"Ab", "Ab\r\nA"}) {
          SCOPED_TRACE(testing::Message() << "edge " << edge << ", vertical alignment " << along
                                          << ", horizontal alignment " << across << ", lines "
                                          << (String(caption).find('\n') == String::npos ? 1 : 2));
          auto* tabs = new TTestTabs(Form.get());
          tabs->SetParent(Form.get());
          tabs->SetBounds(0, 0, 220, 220);
          tabs->SetTabOrientation(edge);
          tabs->SetTextOrientation(orVertical);
          tabs->SetTabStyle(tsRoundCorners);
          tabs->SetUseGradients(false);
          tabs->TabColors()->SetUnselected(clWhite);
          tabs->TextColors()->SetUnselected(clRed);
          const bool sideTabs = edge == toLeft || edge == toRight;
          if (!sideTabs) tabs->SetTabWidth(60);
          tabs->SetTabHeight(70);
          tabs->SetTextAlignmentVertical(along);
          tabs->SetTextAlignment(across);
          tabs->AddTab(caption);
          tabs->AddTab("Wide\r\nWide\r\nWide");  // makes side tabs thick enough to align across
          tabs->SetTabIndex(1);
          TCanvas* c = PaintOn(*tabs, clWhite);
          const TRect tab = tabs->GetTabClientRect(0);
          // The caption area is the tab inset by 3 pixels across and 5 along; every alignment
          // check below measures against it.
          const TRect text{tab.Left + 3, tab.Top + 5, tab.Right - 3, tab.Bottom - 5};
          std::vector<TRect> lines;
          const TRect ink = RedInk(c, tab, &lines);
          ASSERT_FALSE(ink.IsEmpty());
          EXPECT_TRUE(text.Contains(ink.TopLeft()) && ink.Right <= text.Right && ink.Bottom <= text.Bottom)
              << "the caption stays inside the tab";
          // Each line along the tab, as far from its alignment's end as the glyphs' bearings.
          for (const TRect& line : lines) {
            if (along == vaTop) { EXPECT_LE(line.Top - text.Top, 3); }
            if (along == vaBottom) { EXPECT_LE(text.Bottom - line.Bottom, 3); }
            if (along == vaCenter) { EXPECT_LE(std::abs(line.Top + line.Bottom - text.Top - text.Bottom), 4); }
          }
          // The block across the tab, as far from its side as the font's leading and descent.
          if (across == haLeft) { EXPECT_LE(ink.Left - text.Left, 4); }
          if (across == haRight) { EXPECT_LE(text.Right - ink.Right, 4); }
          if (across == haCenter) { EXPECT_LE(std::abs(ink.Left + ink.Right - text.Left - text.Right), 6); }
          const int angle = edge == toRight ? 270 : 90;
          // Two-line captions are told apart by height, the extent along the tab: with a 90 degree
          // turn the first line is the leftmost ink run, and with 270 it is the rightmost.
          if (lines.size() == 2) {
            // The first line, the longer one, stands where the glyphs' tops face.
            const TRect& first = angle == 90 ? lines[0] : lines[1];
            const TRect& second = angle == 90 ? lines[1] : lines[0];
            EXPECT_GT(first.Height(), second.Height());
          } else {
            // Single-line ink must match "Ab" rendered at the expected angle and must not match it
            // at the opposite angle, which fixes the reading direction.
            EXPECT_EQ(InkPicture(c, ink), TurnedText(tabs->Font(), angle)) << "reads upward, or downward on right tabs";
            EXPECT_NE(InkPicture(c, ink), TurnedText(tabs->Font(), 360 - angle));
          }
          delete tabs;
        }
      }
    }
  }
}

// The selected tab opens into its card on every edge and in both sequences,
// whether the frame runs round the card or only along the tabs: walking from the middle of the tab
// into the card meets no frame line, while the same walk from a tab behind
// crosses the card's edge.
TEST_F(EcTabCtrl, TheSelectedTabOpensIntoItsCardOnEveryEdge) {
  // Sixteen strips in all, covering every edge, both sequences, and a frame either round the card
  // or only along the tabs; the shadow is off in each.
  for (TEcTabOrientation edge : {toTop, toLeft, toBottom, toRight}) {
    for (auto [sequence, fullFrame] : {std::pair{tsStandard, true}, std::pair{tsStandard, false},
                                       std::pair{tsReverse, true}, std::pair{tsReverse, false}}) {
      SCOPED_TRACE(testing::Message() << "edge " << edge << ", sequence " << sequence << ", full frame " << fullFrame);
      auto* tabs = new TTestTabs(Form.get());
      tabs->SetParent(Form.get());
      tabs->SetBounds(0, 0, 240, 240);
      tabs->SetShowShadow(false);
      tabs->SetShowFullFrame(fullFrame);
      tabs->SetTabSequence(sequence);
      tabs->SetTabOrientation(edge);
      tabs->SetColor(clYellow);
      tabs->SetBackgroundColor(clAqua);
      for (int i = 0; i < 3; ++i) tabs->AddTab("Tab " + IntToStr(i));
      tabs->SetTabIndex(1);
      TCanvas* c = PaintOn(*tabs, clWhite);
      const TRect card = tabs->GetCardRect(0);
      // From the tab's middle to a few pixels inside the card, across the strip.
      auto frameOnTheWay = [&](int Index) {
        const TRect tab = tabs->GetTabClientRect(Index);
        const TPoint mid{(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2};
        TRect way;
        switch (edge) {
          case toTop: way = Rect(mid.X, mid.Y, mid.X + 1, card.Top + 4); break;
          case toBottom: way = Rect(mid.X, card.Bottom - 4, mid.X + 1, mid.Y); break;
          case toLeft: way = Rect(mid.X, mid.Y, card.Left + 4, mid.Y + 1); break;
          case toRight: way = Rect(card.Right - 4, mid.Y, mid.X, mid.Y + 1); break;
        }
        return Count(c, way, tabs->FrameColor());
      };
      EXPECT_EQ(frameOnTheWay(1), 0) << "the selected tab";
      EXPECT_GT(frameOnTheWay(0), 0) << "a tab behind";
      EXPECT_GT(frameOnTheWay(2), 0) << "a tab behind";
      delete tabs;
    }
  }
}
