/*
 * Tests the dock panel's row layout. Rows stack from the panel's edge, and the panel's thickness
 * follows them. Toolbars shrink and grow along a row, move within a row and across rows by the
 * drag rules, and a locked panel keeps its rows. Further tests check that every toolbar stays in
 * exactly one row when toolbar OnResize handlers move other toolbars during layout. The last test
 * checks that toolbars laid out while their styler is being freed end up with the panel's styler.
 * Most tests use DockFixture's panel on a form; its Bar helper adds a toolbar and Rows gives the
 * panel's row collection.
 */
#include "components/office/OxToolBarRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "components/office/OxDockPanel.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarStylers.h"
#include "framework/controls/Forms.h"
#include "tests/components/office/DockFixture.h"

namespace {

// ---------------------------------------------------------------------------
// Row geometry and the panel's thickness

struct GeometryCase {
  const char* Name;
  // For example, {{26, 40}, {22}} describes a first row holding toolbars 26 and 40 high, and a
  // second row holding one 22 high.
  std::vector<std::vector<int>> Rows;  // the heights of the toolbars of each row
  // RowTops and RowBottoms give the expected edges of each row. PanelHeight is the panel's
  // expected height.
  std::vector<int> RowTops, RowBottoms;
  int PanelHeight;
};
void PrintTo(const GeometryCase& Case, std::ostream* Out) { *Out << Case.Name; }

class RowGeometry : public DockFixture, public testing::WithParamInterface<GeometryCase> {};

TEST_P(RowGeometry, RowsStackFromTheTopAndThePanelFollowsThem) {
  const GeometryCase& c = GetParam();
  int row = 0, n = 0;
  for (const std::vector<int>& heights : c.Rows) {
    for (size_t i = 0; i < heights.size(); ++i) {
      TOxToolBar* bar = Bar("Bar" + IntToStr(n++), 100, 60, 100, heights[i]);
      // Bar puts each new toolbar into a new row, so every toolbar after the first in a row is
      // moved back into that row.
      if (i > 0) Rows()->MoveToolBarToRow(bar, row);
    }
    ++row;
  }
  ASSERT_EQ(Rows()->Count(), static_cast<int>(c.Rows.size()));
  for (int i = 0; i < Rows()->Count(); ++i) {
    // Every row spans x = 1 to 698. Its bottom is its top plus its tallest toolbar plus 1: a row
    // of 26-high toolbars runs from 1 to 28, and one holding a 40-high toolbar runs from 1 to 42.
    // The 22-high toolbar still gets 27 pixels, from 42 to 69, the same as a 26-high one.
    EXPECT_EQ(RowRect(i), Rect(1, c.RowTops[i], 698, c.RowBottoms[i])) << "row " << i;
    for (int t = 0; t < Rows()->GetRow(i)->ToolBarCount(); ++t)
      EXPECT_EQ(Rows()->GetRow(i)->ToolBars(t)->Top(), c.RowTops[i]) << "toolbars sit at their row's top";
  }
  // With no rows, the panel keeps 3 pixels. Otherwise it ends at the last row's bottom.
  EXPECT_EQ(Panel->Height(), c.PanelHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RowGeometry,
    testing::Values(GeometryCase{"NoRowTakesTheMinimumSize", {}, {}, {}, 3},
                    GeometryCase{"TwoToolBarsShareOneRow", {{26, 26}}, {1}, {28}, 28},
                    GeometryCase{"TwoRowsStack", {{26}, {26, 26}}, {1, 28}, {28, 55}, 55},
                    GeometryCase{"TheTallestToolBarSetsTheRow", {{26, 40}, {22}}, {1, 42}, {42, 69}, 69}),
    [](const testing::TestParamInfo<GeometryCase>& Info) { return Info.param.Name; });

TEST_F(DockFixture, AtDesignTimeThePanelKeepsRoomToDropBelowItsRows) {
  Panel->SetDesigning(true);
  Rows()->UpdateRowRects();
  // At design time, 13 pixels are added below the rows, or 13 on their own when there are none.
  // Turning on run-time height takes that room away.
  EXPECT_EQ(Panel->Height(), 13) << "empty";
  Bar("One", 100, 60, 100);
  EXPECT_EQ(Panel->Height(), 28 + 13);
  Panel->SetUseRunTimeHeight(true);
  EXPECT_EQ(Panel->Height(), 28);
}

struct BottomRows : DockFixture {
  BottomRows() : DockFixture(TDockAlign::daBottom) {}
};

TEST_F(BottomRows, ABottomPanelGrowsUpwards) {
  // The panel's bottom edge is recorded first, because adding rows must keep it in place while the
  // top moves up.
  const int bottom = Panel->Top() + Panel->Height();
  Bar("One", 100, 60, 100);
  Bar("Two", 100, 60, 100);
  EXPECT_EQ(Panel->Height(), 55);
  EXPECT_EQ(Panel->Top() + Panel->Height(), bottom);
}

struct LeftColumns : DockFixture {
  LeftColumns() : DockFixture(TDockAlign::daLeft) {}
};

TEST_F(LeftColumns, ColumnsStandSideBySideAndFillFromTheirEnd) {
  TOxToolBar* one = Bar("One", 100, 60, 100);
  Bar("Two", 100, 60, 100);
  ASSERT_EQ(Rows()->Count(), 2);
  // Turned sideways: column 0 spans x = 1 to 28 and the panel's full height less a pixel at each
  // end.
  EXPECT_EQ(RowRect(0), Rect(1, 1, 28, Panel->Height() - 1));
  EXPECT_EQ(RowRect(1).Left, 28);
  EXPECT_EQ(Panel->Width(), 55 + 1) << "the last column's right plus the side margin";
  EXPECT_EQ(one->Width(), 26) << "turned to the column";
  EXPECT_EQ(one->Left(), 1);
}

TEST_F(DockFixture, AFullSizeToolBarFillsItsRowAlone) {
  auto* full = new TOxToolBar(Form.get());
  full->SetName("Menu");
  full->SetFullSize(true);
  PutInto(full, Panel);
  // 699 less the 2-pixel margin and 4 more gives 693, starting at x = 3.
  EXPECT_EQ(full->Width(), 699 - 2 - 4);
  EXPECT_EQ(full->Left(), 3);
  TOxToolBar* other = Bar("Other", 100, 60, 100);
  EXPECT_FALSE(Rows()->GetRow(0)->CanAddToolBar(other)) << "nothing joins a full-size toolbar";
  Rows()->MoveToolBarToRow(other, 0);
  EXPECT_EQ(other->RowIndex(), 1);
  EXPECT_FALSE(Rows()->GetRow(1)->CanAddToolBar(full)) << "a full-size toolbar only goes into an empty row";
  // The panel has only rows 0 and 1, so row 2 is rejected with EOxDockError.
  EXPECT_THROW(Rows()->MoveToolBarToRow(other, 2), EOxDockError);
  int x = 0, w = 0;
  try {
    // The toolbar is in row 1, so dragging it along row 0 raises an error with that message. x and
    // w are passed by reference because the drag call takes them that way.
    Rows()->GetRow(0)->DragToolBarAlongRow(other, x, w);
    FAIL() << "a toolbar of another row";
  } catch (const EOxDockError& e) {
    EXPECT_STREQ(e.what(), "Invalid ToolBar Index");
  }
}

// ---------------------------------------------------------------------------
// Toolbars within a row

struct ThreeInARow : DockFixture {
  TOxToolBar *A, *B, *C;
  ThreeInARow() {
    // Each toolbar is 200 wide and they share row 0, giving lefts of 3, 205 and 407 with 2 pixels
    // between them.
    A = Bar("A", 200, 60, 200);
    B = Bar("B", 200, 60, 200);
    C = Bar("C", 200, 60, 200);
    Rows()->MoveToolBarToRow(B, 0);
    Rows()->MoveToolBarToRow(C, 0);
  }
  // The user drags Bar along the row to X: the row's drag rules decide.
  void DragAlong(TOxToolBar* Bar, int X) {
    // The width is passed by reference, so the row's drag rules can change it.
    int width = Bar->Width();
    Rows()->GetRow(Bar->RowIndex())->DragToolBarAlongRow(Bar, X, width);
  }
  std::vector<int> Lefts() const { return {A->Left(), B->Left(), C->Left()}; }
  std::vector<int> Widths() const { return {A->Width(), B->Width(), C->Width()}; }
  std::vector<TOxCustomToolBar*> Order() const {
    std::vector<TOxCustomToolBar*> order;
    for (int i = 0; i < Rows()->GetRow(0)->ToolBarCount(); ++i) order.push_back(Rows()->GetRow(0)->ToolBars(i));
    return order;
  }
};

TEST_F(ThreeInARow, ToolBarsShrinkWhenTheRowNarrowsAndGrowBackWhenItWidens) {
  ASSERT_EQ(Rows()->Count(), 1);
  EXPECT_EQ(Lefts(), (std::vector<int>{3, 205, 407}));
  Form->SetClientWidth(400);
  // When the client is 400 wide, the rightmost toolbar shrinks first, down to its 60 pixels, and
  // then the middle one: 200, 130 and 60, with lefts 3, 205 and 337.
  EXPECT_EQ(Widths(), (std::vector<int>{200, 130, 60})) << "the last ones shrink first";
  EXPECT_EQ(Lefts(), (std::vector<int>{3, 205, 337}));
  Form->SetClientWidth(150);
  EXPECT_EQ(Widths(), (std::vector<int>{60, 60, 60})) << "down to their minimum widths";
  Form->SetClientWidth(699);
  EXPECT_EQ(Widths(), (std::vector<int>{200, 200, 200})) << "and back to their maximum widths";
  EXPECT_EQ(Lefts(), (std::vector<int>{3, 205, 407}));
}

TEST_F(ThreeInARow, AToolBarDraggedOntoThePreviousOnesStartTakesItsPlace) {
  // A's left is 3. A drop at 9 is 6 pixels past it, so nothing changes. A drop at 8, 5 past it,
  // puts B first at 3 and moves A to 205.
  DragAlong(B, 3 + 5 + 1);
  EXPECT_EQ(Order(), (std::vector<TOxCustomToolBar*>{A, B, C})) << "6 pixels away: no swap";
  EXPECT_EQ(B->Left(), 205);
  DragAlong(B, 3 + 5);
  EXPECT_EQ(Order(), (std::vector<TOxCustomToolBar*>{B, A, C}));
  EXPECT_EQ(B->Left(), 3);
  EXPECT_EQ(A->Left(), 205);
}

TEST_F(ThreeInARow, AToolBarDraggedToTheRightUsesTheFreeSpaceAndNeverReorders) {
  DragAlong(A, 500);
  EXPECT_EQ(Order(), (std::vector<TOxCustomToolBar*>{A, B, C}));
  // The three move right together by 89 pixels, which puts C's right edge at 696.
  EXPECT_EQ(Lefts(), (std::vector<int>{3 + 89, 205 + 89, 407 + 89})) << "pushed as far as the row's end allows";
  EXPECT_EQ(Widths(), (std::vector<int>{200, 200, 200}));
  DragAlong(C, 300);
  // Dragging C left to 300 moves all three back to 3, 205 and 407.
  EXPECT_EQ(Lefts(), (std::vector<int>{3, 205, 407})) << "dragged left, C pushes the others into the free space";
}

// ---------------------------------------------------------------------------
// Toolbars across rows

struct AcrossCase {
  const char* Name;
  int Offset;      // the drag's distance from the row's top
  int Rows;        // rows afterwards
  int RowOfFirst;  // the dragged toolbar's row afterwards
};
void PrintTo(const AcrossCase& Case, std::ostream* Out) { *Out << Case.Name; }

class AcrossRows : public DockFixture, public testing::WithParamInterface<AcrossCase> {};

TEST_P(AcrossRows, ARowOfTwoSplitsOnlyWhenDraggedIntoItsEdgeBands) {
  const AcrossCase& c = GetParam();
  TOxToolBar* one = Bar("One", 100, 60, 100);
  TOxToolBar* two = Bar("Two", 100, 60, 100);
  Rows()->MoveToolBarToRow(two, 0);
  Bar("Below", 100, 60, 100);
  // The user drags it across the rows: the rows' drag rules decide.
  int top = RowRect(0).Top + c.Offset, height = one->Height();
  Rows()->DragToolBarAcrossRows(one, top, height);
  EXPECT_EQ(Rows()->Count(), c.Rows);
  EXPECT_EQ(one->RowIndex(), c.RowOfFirst);
  EXPECT_EQ(one->Top(), RowRect(one->RowIndex()).Top);
}

INSTANTIATE_TEST_SUITE_P(Table, AcrossRows,
                         testing::Values(AcrossCase{"TwoPixelsDownStays", 2, 2, 0},
                                         AcrossCase{"FourPixelsDownOpensARowBelow", 4, 3, 1},
                                         AcrossCase{"IntoTheNextRowJoinsIt", 30, 2, 1},
                                         AcrossCase{"PastTheLastRowStays", 80, 2, 0}),
                         [](const testing::TestParamInfo<AcrossCase>& Info) { return Info.param.Name; });

TEST_F(DockFixture, AToolBarDraggedUpJoinsTheRowAboveAndItsOldRowGoes) {
  TOxToolBar* top = Bar("Top", 100, 60, 100);
  TOxToolBar* moved = Bar("Moved", 100, 60, 100);
  // Dropping it at a top of 5 moves it into row 0. Its old row empties and disappears, so the
  // panel shrinks back to 28.
  moved->SetBounds(300, 5, 100, 26);
  EXPECT_EQ(Rows()->Count(), 1);
  EXPECT_EQ(moved->RowIndex(), 0);
  EXPECT_EQ(moved->Left(), 300) << "then along the row to where it was dropped";
  EXPECT_EQ(top->Left(), 3);
  EXPECT_EQ(Panel->Height(), 28);
  // A drop on Top's start at x = 3 puts Moved first and pushes Top to 105, which is 3 + 100 + 2.
  moved->SetBounds(3, 1, 100, 26);
  EXPECT_EQ(Rows()->GetRow(0)->ToolBars(0), moved) << "dropped onto the first one's start, it goes first";
  EXPECT_EQ(top->Left(), 105);
}

TEST_F(DockFixture, ALockedPanelKeepsItsRows) {
  // Returns three toolbars: One and Two together in row 0, and Other alone in row 1, with the rows
  // locked.
  const auto [one, two, other] = LockedTwoRows();
  ASSERT_TRUE(Rows()->Locked());
  // A drop 4 pixels in would open a new row on an unlocked panel. Here it does not.
  one->SetTop(RowRect(0).Top + 4);
  EXPECT_EQ(Rows()->Count(), 2) << "no new row";
  Rows()->MoveToolBarToRow(other, 0);
  EXPECT_EQ(Rows()->Count(), 2) << "the emptied row stays";
  EXPECT_EQ(Rows()->GetRow(1)->ToolBarCount(), 0);

  auto* full = new TOxToolBar(Form.get());
  full->SetFullSize(true);
  // The second full-size toolbar is refused with -1, but it still counts among the panel's
  // toolbars, which makes 4.
  EXPECT_EQ(Panel->AddToolBar(full), 0) << "the empty row takes a full-size toolbar";
  auto* second = new TOxToolBar(Form.get());
  second->SetFullSize(true);
  EXPECT_EQ(Panel->AddToolBar(second), -1) << "no row can take another one";
  EXPECT_EQ(Panel->ToolBarCount(), 4);
}

// A locked panel never gains a row it cannot show: a toolbar shown again,
// or made full-size, takes a row the panel has or stays as it was.
struct LockedCase {
  const char* Name;
  std::function<void(TOxToolBar* One, TOxToolBar* Two, TOxToolBar* Other)> Change;
  // Written as " One Two | Other / hidden:". A "(full)" mark follows each full-size toolbar.
  const char* Rows;  // each row's toolbars, rows parted by "|", then the hidden ones
};
void PrintTo(const LockedCase& Case, std::ostream* Out) { *Out << Case.Name; }

class LockedRows : public DockFixture, public testing::WithParamInterface<LockedCase> {
protected:
  // Builds the row text and checks each toolbar as it goes: its top must be its row's top, and it
  // must lie within the panel's height.
  String Arrangement() const {
    String text;
    for (int r = 0; r < Rows()->Count(); ++r) {
      text += r > 0 ? " |" : "";
      const TRowCollectionItem* row = Rows()->GetRow(r);
      for (int i = 0; i < row->ToolBarCount(); ++i) {
        const TOxCustomToolBar* bar = row->ToolBars(i);
        text += " " + bar->Name() + (bar->FullSize() ? "(full)" : "");
        EXPECT_EQ(bar->Top(), row->GetRowRect().Top) << bar->Name();
        // The locked panel's height stays at 55, so any toolbar placed below the two rows would
        // fail this check.
        EXPECT_LE(bar->Top() + bar->Height(), Panel->Height()) << bar->Name() << " shown on the panel";
      }
    }
    text += " / hidden:";
    for (int i = 0; i < Panel->ToolBarCount(); ++i)
      if (!Panel->ToolBars(i)->Visible()) text += " " + Panel->ToolBars(i)->Name();
    return text;
  }
};

TEST_P(LockedRows, TakeNoRowTheyCannotShow) {
  const auto [one, two, other] = LockedTwoRows();
  ASSERT_EQ(Arrangement(), " One Two | Other / hidden:");
  GetParam().Change(one, two, other);
  EXPECT_EQ(Arrangement(), GetParam().Rows);
  EXPECT_EQ(Panel->Height(), 55) << "the thickness stays";
}

INSTANTIATE_TEST_SUITE_P(
    Table, LockedRows,
    testing::Values(
        LockedCase{"HiddenAndShownRejoinsItsEmptiedRow",
                   [](auto*, auto*, auto* Other) {
                     Other->Hide();
                     Other->Show();
                   },
                   " One Two | Other / hidden:"},
        LockedCase{"HiddenAndShownJoinsTheLastRowThatTakesIt",
                   [](auto* One, auto*, auto*) {
                     // One, shown again, is not put back at its old place. It goes to the end of
                     // the last row that takes it.
                     One->Hide();
                     One->Show();
                   },
                   " Two | Other One / hidden:"},
        LockedCase{"ShownWhenNoRowTakesItStaysHidden",
                   [](auto*, auto* Two, auto* Other) {
                     // Two is shown again first and takes the emptied row. When Other, now
                     // full-size, is shown, no row is free and it stays hidden.
                     Other->SetFullSize(true);
                     Other->Hide();
                     Two->Hide();
                     Two->Show();
                     Other->Show();
                   },
                   " One | Two / hidden: Other"},
        LockedCase{"FullSizeAloneInItsRowStaysThere", [](auto*, auto*, auto* Other) { Other->SetFullSize(true); },
                   " One Two | Other(full) / hidden:"},
        LockedCase{"FullSizeMovesIntoAnEmptyRow",
                   [](auto* One, auto*, auto* Other) {
                     Other->Hide();
                     One->SetFullSize(true);
                   },
                   " Two | One(full) / hidden: Other"},
        LockedCase{"FullSizeWithNoRowToItselfIsRefused", [](auto* One, auto*, auto*) { One->SetFullSize(true); },
                   " One Two | Other / hidden:"}),
    [](const testing::TestParamInfo<LockedCase>& Info) { return Info.param.Name; });


// ---------------------------------------------------------------------------
// Moves made again from inside the layout

// Four toolbars in two rows whose OnResize moves another toolbar (the next
// one round) while the rows lay out, a few times over: whatever the input
// and the move, each shown toolbar stands in exactly one row, its row index
// says which, and every toolbar then goes (its handler still moving the
// others) without anything raised or read after it went.
struct ReentrantCase {
  const char* Input;
  const char* Move;
};
void PrintTo(const ReentrantCase& Case, std::ostream* Out) { *Out << Case.Input << "_" << Case.Move; }

class ReentrantMoves : public DockFixture, public testing::WithParamInterface<ReentrantCase> {
protected:
  // Weak references read as null once their toolbar is freed, whether by the test or by a handler.
  std::vector<TWeakRef<TOxToolBar>> Bars;
  // The number of moves the handlers may still make. Each one uses one up, so the nested moves
  // stop.
  int Budget = 0;

  void Move(const String& Kind, TOxToolBar* Other) {
    if (Kind == "ToARowOfItsOwn") Panel->MoveToolBarToOwnRow(Other);
    else if (Kind == "AlongItsRow") Other->SetLeft(Other->Left() + 30);
    else if (Kind == "IntoTheFirstRow" && Rows()->Count() > 0) Rows()->MoveToolBarToRow(Other, 0);
    else if (Kind == "DownIntoTheNextRow") Other->SetTop(Other->Top() + Other->Height() + 2);
    else if (Kind == "HiddenAndShown") {
      // Hiding can start layout that runs other handlers. Other is shown again only if it still
      // exists.
      const TLiveGuard alive(Other);
      Other->Hide();
      if (alive) Other->Show();
    }
  }
  void HookMoves(const String& Kind) {
    for (size_t i = 0; i < Bars.size(); ++i)
      Bars[i].Get()->OnResize = [this, Kind, next = Bars[(i + 1) % Bars.size()]](TObject*) {
        // Nothing happens once the budget is used up or the next toolbar has been freed.
        if (Budget <= 0 || !next) return;
        --Budget;
        Move(Kind, next);
      };
  }
  void Give(const String& Input) {
    TOxToolBar* first = Bars[0];
    if (Input == "ThePanelTurned") Panel->SetAlign(TDockAlign::daLeft);
    else if (Input == "TheFormNarrowed") Form->SetClientWidth(150);
    else if (Input == "AToolBarMovedToTheOtherRow") Rows()->MoveToolBarToRow(first, 1);
    else if (Input == "AToolBarMovedToARowOfItsOwn") Panel->MoveToolBarToOwnRow(first);
    else if (Input == "AToolBarPutDownInTheNextRow") first->SetTop(first->Top() + first->Height() + 2);
    else if (Input == "AToolBarHidden") first->Hide();
  }
  // Each shown toolbar stands in exactly one row, the one its index names.
  void ExpectOneRowEach(const char* When) {
    for (const TWeakRef<TOxToolBar>& weak : Bars) {
      TOxToolBar* bar = weak;
      if (!bar) continue;
      int rows = 0;
      for (int r = 0; r < Rows()->Count(); ++r)
        for (int t = 0; t < Rows()->GetRow(r)->ToolBarCount(); ++t) rows += Rows()->GetRow(r)->ToolBars(t) == bar;
      EXPECT_EQ(rows, bar->Visible() ? 1 : 0) << bar->Name() << " " << When;
      // A toolbar's RowIndex must match the row where FindToolBarRow finds it, including for
      // toolbars that are not in any row.
      EXPECT_EQ(bar->RowIndex(), Rows()->FindToolBarRow(bar)) << bar->Name() << " " << When;
    }
  }
};

TEST_P(ReentrantMoves, LeaveEachToolBarInOneRow) {
  for (const char* name : {"A", "B", "C", "D"}) Bars.emplace_back(Bar(name, 150, 40, 400));
  // A and B share row 0, and C and D share row 1.
  Rows()->MoveToolBarToRow(Bars[1], 0);
  Rows()->MoveToolBarToRow(Bars[3], 1);
  Form->Show();
  HookMoves(GetParam().Move);
  // The handlers are hooked only after the form is shown and the layout has settled, and the
  // budget is set just before the input.
  Budget = 4;
  Give(GetParam().Input);
  ExpectOneRowEach("after the input");
  for (TWeakRef<TOxToolBar>& weak : Bars) {
    // Each deletion gets a new budget of 2, so the remaining toolbars' handlers still move
    // toolbars while others are being freed.
    Budget = 2;
    if (TOxToolBar* bar = weak) EXPECT_NO_THROW(delete bar);
    ExpectOneRowEach("after a toolbar went");
  }
}

std::vector<ReentrantCase> ReentrantCases() {
  // Every input is paired with every move, which gives 30 cases.
  std::vector<ReentrantCase> cases;
  for (const char* input : {"ThePanelTurned", "TheFormNarrowed", "AToolBarMovedToTheOtherRow",
                            "AToolBarMovedToARowOfItsOwn", "AToolBarPutDownInTheNextRow", "AToolBarHidden"})
    for (const char* move : {"ToARowOfItsOwn", "AlongItsRow", "IntoTheFirstRow", "DownIntoTheNextRow", "HiddenAndShown"})
      cases.push_back({input, move});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, ReentrantMoves, testing::ValuesIn(ReentrantCases()),
                         [](const testing::TestParamInfo<ReentrantCase>& Info) {
                           return std::string(Info.param.Input) + "_" + Info.param.Move;
                         });

// ---------------------------------------------------------------------------
// A styler going while its toolbars lay out

// A component told of a styler's going before the panel and its toolbars
// are (another panel that shares it, say) turns the panel: the toolbars lay
// out again while the styler they still name is going.
class TTurnsPanelAsStylerGoes : public TComponent {
public:
  TTurnsPanelAsStylerGoes(TOxDockPanel* Panel, TComponent* Styler) : TComponent(nullptr), FPanel(Panel) {
    // Asks the styler to call Notification on this component when the styler is freed.
    Styler->FreeNotification(this);
  }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // Any removal reported here turns the panel to the left. The weak reference skips this once
    // the panel has gone.
    if (Operation == TOperation::opRemove && FPanel) FPanel->SetAlign(TDockAlign::daLeft);
  }

private:
  TWeakRef<TOxDockPanel> FPanel;
};

TEST_F(DockFixture, ToolBarsLaidOutWhileTheirStylerGoesUseALivingStyler) {
  TOxToolBar* one = Bar("One", 150, 40, 400);
  TOxToolBar* two = Bar("Two", 150, 40, 400);
  auto* styler = new TCustomOxToolBarStyler(Form.get());
  // Built before the styler is set on the panel, so it registers with the styler before the panel
  // and toolbars do.
  const TTurnsPanelAsStylerGoes turner(Panel, styler);
  Panel->SetToolBarStyler(styler);
  Form->Show();
  ASSERT_EQ(one->CurrentStyler(), styler);
  // While the styler is being freed, the turner relays out the panel and its toolbars.
  delete styler;
  EXPECT_EQ(Panel->Align(), TDockAlign::daLeft) << "the panel turned as the styler went";
  // Both toolbars now report the same styler as the panel, not the one that was freed.
  EXPECT_EQ(one->CurrentStyler(), Panel->CurrentStyler());
  EXPECT_EQ(two->CurrentStyler(), Panel->CurrentStyler());
}

}  // namespace
