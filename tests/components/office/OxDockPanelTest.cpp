/*
 * Tests TOxDockPanel through DockFixture. They check how toolbars given designed positions are
 * grouped into rows when loading ends, how hiding, showing, freeing and programmatic moves change
 * those rows, and how turning the panel to another edge relays them. In the shown cases rows begin
 * 1 pixel in and step by 27 pixels, and toolbars lie 26 pixels across their row. The second half
 * builds TLayoutForm forms whose panel stores its arrangement in an ini file or the registry. It
 * checks what is written when a form is destroyed, what the next form restores, and how damaged or
 * extreme stored values are held in range.
 */
#include "components/office/OxDockPanel.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>

#include "components/office/OxMenuStylers.h"
#include "components/office/OxMenus.h"
#include "components/office/OxToolBarStylers.h"
#include "framework/core/IniFiles.h"
#include "framework/core/Registry.h"
#include "support/TempDir.h"
#include "tests/components/office/DockFixture.h"
#include "tests/components/office/OxToolBarTestSupport.h"

namespace {

// ---------------------------------------------------------------------------
// The panel

TEST_F(DockFixture, ToolBarsDesignedSideBySideShareARowAfterLoading) {
  // Rows are not built while the panel loads, so bounds can be set in any order. EndLoading then
  // sorts the toolbars into rows.
  Panel->BeginLoading();
  TOxToolBar* right = Bar("Right", 100, 60, 100);
  TOxToolBar* left = Bar("Left", 100, 60, 100);
  TOxToolBar* below = Bar("Below", 100, 60, 100);
  // Right is created first and given bounds first, yet it ends second in its row. Order within a
  // row follows Left, not creation. Tops of 1 and 28 put Below in a row of its own.
  right->SetBounds(300, 1, 100, 26);
  left->SetBounds(20, 1, 100, 26);
  below->SetBounds(20, 28, 100, 26);
  EXPECT_EQ(Rows()->Count(), 0) << "no rows while loading";
  Panel->EndLoading();
  ASSERT_EQ(Rows()->Count(), 2);
  ASSERT_EQ(Rows()->GetRow(0)->ToolBarCount(), 2);
  EXPECT_EQ(Rows()->GetRow(0)->ToolBars(0), left);
  EXPECT_EQ(Rows()->GetRow(0)->ToolBars(1), right);
  EXPECT_EQ(left->Left(), 20);
  EXPECT_EQ(right->Left(), 300);
  EXPECT_EQ(below->RowIndex(), 1);
  EXPECT_TRUE(Panel->HasLoaded());
}

// A menu bar designed 23 pixels high with two toolbars side by side just
// below it: at run time the menu bar's row is 27 pixels thick, so the
// toolbars' designed top lies inside it. They still share the second row.
TEST_F(DockFixture, ToolBarsDesignedBesideEachOtherBelowAMenuBarShareTheSecondRow) {
  // Each pass deletes its toolbars at the end, so the designing pass starts from an empty panel.
  for (const bool designing : {false, true}) {
    SCOPED_TRACE(designing ? "designing" : "running");
    Panel->SetDesigning(designing);
    Panel->BeginLoading();
    TOxToolBar* menu = Bar("Menu", 699, 60, 699, 23);
    menu->SetFullSize(true);
    TOxToolBar* first = Bar("First", 260, 60, 260);
    TOxToolBar* second = Bar("Second", 436, 60, 436);
    menu->SetBounds(0, 0, 699, 23);
    // Second's bounds are set before First's. The top of 26 lies inside row 0, which runs from 1
    // to 28 at run time, yet both toolbars land in row 1.
    second->SetBounds(262, 26, 436, 26);
    first->SetBounds(0, 26, 260, 26);
    Panel->EndLoading();
    ASSERT_EQ(Rows()->Count(), 2);
    EXPECT_EQ(menu->RowIndex(), 0);
    ASSERT_EQ(Rows()->GetRow(1)->ToolBarCount(), 2);
    EXPECT_EQ(Rows()->GetRow(1)->ToolBars(0), first);
    EXPECT_EQ(Rows()->GetRow(1)->ToolBars(1), second);
    EXPECT_EQ(first->Top(), RowRect(1).Top);
    EXPECT_EQ(second->Top(), RowRect(1).Top);
    EXPECT_LT(first->Left() + first->Width(), second->Left());
    // Two rows of 27 pixels below a 1-pixel spacing; the designer adds 13
    // pixels of room to drop a toolbar below them.
    EXPECT_EQ(Panel->Height(), designing ? 68 : 55);
    // Deleting the toolbars empties the panel before the next pass.
    for (TOxToolBar* bar : {second, first, menu}) delete bar;
  }
}

// Hiding One drops its row, leaving Two alone. Showing One gives it a new row at the end (row 1),
// not its old row 0.
TEST_F(DockFixture, HidingAToolBarTakesItOutOfItsRowAndShowingItGivesItOneAgain) {
  TOxToolBar* one = Bar("One", 100, 60, 100);
  Bar("Two", 100, 60, 100);
  one->Hide();
  EXPECT_EQ(Rows()->Count(), 1);
  EXPECT_EQ(Panel->HiddenToolBarCount(), 1);
  EXPECT_EQ(one->RowIndex(), -1);
  one->Show();
  EXPECT_EQ(Rows()->Count(), 2);
  EXPECT_EQ(one->RowIndex(), 1);
  EXPECT_EQ(Panel->HiddenToolBarCount(), 0);
}

// The bar is hidden before it is docked. An empty panel is 3 pixels high, and one row makes it 28,
// the 1-pixel spacing plus a 27-pixel row.
TEST_F(DockFixture, AToolBarHiddenAsItDocksTakesNoRowUntilShown) {
  auto* bar = new TOxToolBar(Form.get());
  bar->SetName("Late");
  bar->Hide();
  PutInto(bar, Panel);
  EXPECT_EQ(Rows()->Count(), 0);
  EXPECT_EQ(Panel->Height(), 3);
  EXPECT_EQ(Panel->HiddenToolBarCount(), 1);
  bar->Show();
  EXPECT_EQ(bar->RowIndex(), 0);
  EXPECT_EQ(Panel->Height(), 28);
  EXPECT_EQ(Panel->HiddenToolBarCount(), 0);
}

// Moves that a program makes (not a drag) put a toolbar where they say,
// as when a saved arrangement is applied again after the panel has loaded.
struct PlaceCase {
  const char* Name;
  // Move receives the three toolbars and the fixture, so a case can aim at a row's rectangle.
  std::function<void(TOxToolBar* A, TOxToolBar* B, TOxToolBar* C, const DockFixture& Dock)> Move;
  const char* Rows;  // each row's toolbars with their lefts, rows parted by "|"
};
// Google Test prints a parameter through PrintTo, so failures show the case name.
void PrintTo(const PlaceCase& Case, std::ostream* Out) { *Out << Case.Name; }

class ProgramMoves : public DockFixture, public testing::WithParamInterface<PlaceCase> {
protected:
  // Builds "Name@Left" for each toolbar in row order, with rows joined by " | ". While it goes, it
  // expects each toolbar's top to equal its row's top, so every case checks vertical placement as
  // well.
  String Arrangement() const {
    String text;
    for (int r = 0; r < Rows()->Count(); ++r) {
      if (r > 0) text += " | ";
      const TRowCollectionItem* row = Rows()->GetRow(r);
      for (int i = 0; i < row->ToolBarCount(); ++i) {
        const TOxCustomToolBar* bar = row->ToolBars(i);
        text += (i > 0 ? " " : "") + bar->Name() + "@" + IntToStr(bar->Left());
        EXPECT_EQ(bar->Top(), row->GetRowRect().Top) << bar->Name();
      }
    }
    return text;
  }
};

// Each toolbar is 100 wide, and within a row the lefts step by 102: 3, 105, 207. B is moved into
// A's row explicitly. C is added after that move and gets row 2.
TEST_P(ProgramMoves, PutTheToolBarWhereAsked) {
  TOxToolBar* menu = Bar("Menu", 699, 60, 699, 23);
  menu->SetFullSize(true);
  TOxToolBar* a = Bar("A", 100, 100, 100);
  TOxToolBar* b = Bar("B", 100, 100, 100);
  Rows()->MoveToolBarToRow(b, 1);
  TOxToolBar* c = Bar("C", 100, 100, 100);
  ASSERT_EQ(Arrangement(), "Menu@3 | A@3 B@105 | C@3");
  GetParam().Move(a, b, c, *this);
  EXPECT_EQ(Arrangement(), GetParam().Rows);
  // After the move the panel ends exactly at the bottom of its last row.
  EXPECT_EQ(Panel->Height(), RowRect(Rows()->Count() - 1).Bottom);
}

// Outcomes in the table: B set below every row gets a new last row and keeps its left. C, already
// alone in the last row, stays there. C dropped at left 50 into row 1 lands between A and B,
// pushing B to 207. A dropped onto the full-size menu's row gets a new row just below it, while B
// stays in its row.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgramMoves,
    testing::Values(
        PlaceCase{"AlongItsRow", [](auto*, auto* B, auto*, auto&) { B->SetLeft(400); }, "Menu@3 | A@3 B@400 | C@3"},
        PlaceCase{"BeforeItsNeighbour", [](auto*, auto* B, auto*, auto&) { B->SetLeft(3); },
                  "Menu@3 | B@3 A@105 | C@3"},
        PlaceCase{"PastTheLastRowIntoANewOne", [](auto*, auto* B, auto*, auto&) { B->SetTop(200); },
                  "Menu@3 | A@3 | C@3 | B@105"},
        PlaceCase{"AloneInTheLastRowFurtherDownStays", [](auto*, auto*, auto* C, auto&) { C->SetTop(300); },
                  "Menu@3 | A@3 B@105 | C@3"},
        PlaceCase{"IntoAnotherRowBetweenTwo",
                  [](auto*, auto*, auto* C, auto& Dock) { C->SetBounds(50, Dock.RowRect(1).Top, 100, 26); },
                  "Menu@3 | A@3 C@105 B@207"},
        PlaceCase{"IntoAnotherRowFirst",
                  [](auto*, auto*, auto* C, auto& Dock) { C->SetBounds(3, Dock.RowRect(1).Top + 5, 100, 26); },
                  "Menu@3 | C@3 A@105 B@207"},
        PlaceCase{"OntoAFullSizeRowIntoANewRowBelowIt",
                  [](auto* A, auto*, auto*, auto& Dock) { A->SetTop(Dock.RowRect(0).Top + 2); },
                  "Menu@3 | A@3 | B@105 | C@3"}),
    [](const testing::TestParamInfo<PlaceCase>& Info) { return Info.param.Name; });

// Freeing Two removes its row, and the panel shrinks back to one row, 28 pixels.
TEST_F(DockFixture, AFreedToolBarLeavesItsRow) {
  Bar("One", 100, 60, 100);
  delete Bar("Two", 100, 60, 100);
  EXPECT_EQ(Rows()->Count(), 1);
  EXPECT_EQ(Panel->ToolBarCount(), 1);
  EXPECT_EQ(Panel->Height(), 28);
}

TEST_F(DockFixture, PanelSettings) {
  // A minimum size above the current height raises the panel to it.
  Panel->SetMinimumSize(8);
  EXPECT_EQ(Panel->Height(), 8);
  // Zero and negative minimums are ignored, so 8 stays.
  Panel->SetMinimumSize(0);
  Panel->SetMinimumSize(-5);
  EXPECT_EQ(Panel->MinimumSize(), 8);
  EXPECT_EQ(Panel->Version(), "2.7.0.4");
  // Version is read-only: setting it leaves the built-in value.
  Panel->SetVersion("1.0");
  EXPECT_EQ(Panel->Version(), "2.7.0.4");

  // A dock panel cannot be put into a dock panel, and the error text is "Invalid Parent".
  auto* other = new TOxDockPanel(Form.get());
  try {
    PutInto(other, Panel);
    FAIL() << "a dock panel inside a dock panel";
  } catch (const EOxDockError& e) {
    EXPECT_STREQ(e.what(), "Invalid Parent");
  }
  TOxToolBar* bar = Bar("Bar", 100, 60, 100);
  // Docking into a toolbar is refused as well, and the failed attempt leaves the panel without a
  // parent.
  EXPECT_THROW(PutInto(other, bar), EOxDockError);
  EXPECT_EQ(other->Parent(), nullptr);

  // Toolbars copy the panel's persistence key and enabled flag, but keep their own section for
  // undocked toolbars.
  Panel->Persistence()->SetKey("Layouts");
  Panel->Persistence()->SetEnabled(true);
  EXPECT_EQ(bar->Persistence()->Key(), "Layouts") << "the toolbars follow the panel's store";
  EXPECT_TRUE(bar->Persistence()->Enabled());
  EXPECT_EQ(bar->Persistence()->Section(), "UnDockedOxToolBars");
}

// The popup menu takes the menu styler its panel's styler reads as it
// loads, not the styler's internal one.
TEST_F(DockFixture, ThePopupMenuTakesTheMenuStylerItsStylerReadWhileLoading) {
  // The popup menu and the styler are attached before the styler loads. The menu styler set during
  // loading must reach the popup menu by the time EndLoading returns.
  auto* styler = new TOxToolBarOfficeStyler(Form.get());
  auto* menuStyler = new TOxMenuStyler(Form.get());
  auto* menu = new TOxPopupMenu(Form.get());
  Panel->SetPopupMenu(menu);
  Panel->SetToolBarStyler(styler);
  styler->BeginLoading();
  styler->SetOxMenuStyler(menuStyler);
  styler->EndLoading();
  // The cast compares both pointers as the base menu styler type.
  EXPECT_EQ(static_cast<TCustomOxMenuStyler*>(menu->MenuStyler()), menuStyler);
}

// SetAlign changes the panel's dock edge, the control's own TAlign and the toolbar's DockAlign
// together.
TEST_F(DockFixture, TurningThePanelTurnsItsToolBars) {
  TOxToolBar* bar = Bar("Bar", 100, 60, 100);
  Panel->SetAlign(TDockAlign::daLeft);
  EXPECT_EQ(Panel->Align(), TDockAlign::daLeft);
  EXPECT_EQ(Panel->TControl::Align(), TAlign::alLeft);
  EXPECT_EQ(bar->DockAlign(), TDockAlign::daLeft);
}

// A panel turned at run time shows its rows in the new arrangement at once:
// two toolbars sharing a row and one below, turned to each edge and back. A
// panel whose rows are locked keeps its thickness across the turn.
struct TurnCase {
  const char* Name;
  TDockAlign Align;
  int Thickness;  // the panel's height, or width on a left or right edge
  // Passed to SetLockHeight before the load round.
  bool Locked;
};

void PrintTo(const TurnCase& Case, std::ostream* Out) { *Out << Case.Name; }

class TurnedPanel : public DockFixture, public testing::WithParamInterface<TurnCase> {};

// A and B share row 0 and C has row 1. The empty load round runs with the lock in place, and the
// loop then turns the panel to the case's edge and back to the top.
TEST_P(TurnedPanel, LaysItsRowsOutAgainAtOnce) {
  TOxToolBar* a = Bar("A", 100, 60, 100);
  TOxToolBar* b = Bar("B", 100, 60, 100);
  Rows()->MoveToolBarToRow(b, 0);
  Bar("C", 100, 60, 100);
  Panel->SetLockHeight(GetParam().Locked);
  Panel->BeginLoading();
  Panel->EndLoading();
  for (const TDockAlign align : {GetParam().Align, TDockAlign::daTop}) {
    Panel->SetAlign(align);
    EXPECT_EQ(b->RowIndex(), a->RowIndex()) << "the rows keep their toolbars";
    const bool vertical = IsVerticalAlign(align);
    SCOPED_TRACE(vertical ? "turned" : "back");
    ASSERT_EQ(Rows()->Count(), 2);
    // The expected thickness comes from the table for the turned edge, and is 55 once back on the
    // top.
    EXPECT_EQ(vertical ? Panel->Width() : Panel->Height(), align == TDockAlign::daTop ? 55 : GetParam().Thickness);
    for (int r = 0; r < Rows()->Count(); ++r) {
      const TRect row = RowRect(r);
      // Along the panel's thickness, row 0 starts at 1 and row 1 at 28.
      EXPECT_EQ(vertical ? row.Left : row.Top, 1 + 27 * r) << "row " << r;
      for (int i = 0; i < Rows()->GetRow(r)->ToolBarCount(); ++i) {
        const TOxCustomToolBar* bar = Rows()->GetRow(r)->ToolBars(i);
        EXPECT_EQ(vertical ? bar->Left() : bar->Top(), vertical ? row.Left : row.Top) << bar->Name();
        EXPECT_EQ(vertical ? bar->Width() : bar->Height(), 26) << bar->Name();
        // A toolbar whose far corner lies in the client rect is wholly on the panel.
        const TPoint farCorner = Point(bar->Left() + bar->Width() - 1, bar->Top() + bar->Height() - 1);
        EXPECT_TRUE(PtInRect(Panel->ClientRect(), farCorner)) << bar->Name() << " on the panel";
      }
    }
    // Along the row, A must end at or before the point where B begins.
    const int aEnd = vertical ? a->Top() + a->Height() : a->Left() + a->Width();
    EXPECT_LE(aEnd, vertical ? b->Top() : b->Left()) << "A and B do not overlap";
  }
}

// Unlocked left and right edges give 56, the bottom gives 55, and locked panels keep the 55 they
// had on the top.
INSTANTIATE_TEST_SUITE_P(Table, TurnedPanel,
                         testing::Values(TurnCase{"Left", TDockAlign::daLeft, 56, false},
                                         TurnCase{"Right", TDockAlign::daRight, 56, false},
                                         TurnCase{"Bottom", TDockAlign::daBottom, 55, false},
                                         TurnCase{"LockedLeft", TDockAlign::daLeft, 55, true},
                                         TurnCase{"LockedBottom", TDockAlign::daBottom, 55, true}),
                         [](const testing::TestParamInfo<TurnCase>& Info) { return Info.param.Name; });

// ---------------------------------------------------------------------------
// The layout kept between runs

// A form whose dock panel keeps its layout in a store, with toolbars A, B, C
// and D designed one below the other.
struct TLayoutForm {
  // The form dies when a TLayoutForm goes out of scope, and the tests expect the layout to be in
  // the store from that point.
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TOxDockPanel* Panel;
  TOxToolBar *A, *B, *C, *D;

  // Design changes each toolbar as the designer left it, before the load.
  TLayoutForm(TPersistenceLocation Location, const String& Key,
              const std::function<void(TOxToolBar*)>& Design = [](TOxToolBar*) {}) {
    Form->SetBounds(100, 100, 760, 400);
    Form->SetClientWidth(699);
    Panel = new TOxDockPanel(Form.get());
    Panel->SetName("Dock");
    // Persistence is set up before loading, so EndLoading can apply a stored layout over the
    // designed one.
    Panel->Persistence()->SetLocation(Location);
    Panel->Persistence()->SetKey(Key);
    Panel->Persistence()->SetSection("Layout");
    Panel->Persistence()->SetEnabled(true);
    Panel->SetParent(Form.get());
    Panel->BeginLoading();
    // Tops of 1, 28, 55 and 82 design each toolbar in a row of its own.
    int top = 1;
    for (TOxToolBar** bar : {&A, &B, &C, &D}) {
      *bar = new TOxToolBar(Form.get());
      (*bar)->SetName(String(1, static_cast<char>('A' + (bar - &A))));
      (*bar)->SetAutoSize(false);
      (*bar)->Constraints()->SetMinWidth(60);
      (*bar)->Constraints()->SetMaxWidth(150);
      (*bar)->SetBounds(3, top, 150, 26);
      // Design runs before docking, so a hidden toolbar or a lifted width limit is already in
      // place as the toolbar joins the panel.
      Design(*bar);
      PutInto((*bar), Panel);
      top += 27;
    }
    Panel->EndLoading();
  }
  TRowCollectionItem* Row(int Index) const { return Panel->Rows()->GetRow(Index); }
};

class LayoutStore : public testing::TestWithParam<TPersistenceLocation> {
protected:
  testing_support::TempDir Dir;
  String Key() const {
    // The ini file lives in a per-test temporary directory. The registry key is fixed and outlives
    // each test.
    return GetParam() == TPersistenceLocation::plIniFile ? Dir.File("layout.ini") : "Software\\Vornaxis\\DockTest";
  }
  // Opens the same store the panel uses, through a separate TPersistence with the same location
  // and key.
  std::unique_ptr<TCustomIniFile> Store() const {
    TPersistence persistence(nullptr);
    persistence.SetLocation(GetParam());
    persistence.SetKey(Key());
    return OpenLayoutStore(persistence);
  }
  // A stored layout of toolbar A alone in the one row, with one of its values set.
  void StoreToolBarAAloneWith(const char* Name, int Value) const {
    // The format used: ToolBarCount, RowCount, Name1 onwards in order, then per-toolbar values
    // keyed "<name>.Row", ".Left", ".Top", ".Width", ".Height" and ".Visible". Erasing first keeps
    // earlier cases' values out.
    const std::unique_ptr<TCustomIniFile> store = Store();
    store->EraseSection("Layout");
    store->WriteInteger("Layout", "ToolBarCount", 1);
    store->WriteInteger("Layout", "RowCount", 1);
    store->WriteString("Layout", "Name1", "A");
    store->WriteInteger("Layout", "A.Row", 0);
    store->WriteInteger("Layout", Name, Value);
  }
};

TEST_P(LayoutStore, TheArrangementIsWrittenAtTheEndAndRestoredAtTheNextStart) {
  int bLeft = 0;
  {
    // Moving B into row 0 and hiding D leaves two rows, A with B and C alone. The layout is
    // written as this scope ends.
    TLayoutForm first(GetParam(), Key());
    ASSERT_EQ(first.Panel->Rows()->Count(), 4) << "designed one below the other";
    first.Panel->Rows()->MoveToolBarToRow(first.B, 0);
    first.B->SetLeft(300);
    // The left is read back because the panel may adjust the value asked for.
    bLeft = first.B->Left();
    first.D->Hide();
    ASSERT_EQ(first.Panel->Rows()->Count(), 2);
  }
  const std::unique_ptr<TCustomIniFile> store = Store();
  // The hidden D is still counted and named (Name4), with Visible stored as 0.
  EXPECT_EQ(store->ReadInteger("Layout", "ToolBarCount", -1), 4) << "three docked and one hidden";
  EXPECT_EQ(store->ReadInteger("Layout", "RowCount", -1), 2);
  EXPECT_EQ(store->ReadString("Layout", "Name1", ""), "A");
  EXPECT_EQ(store->ReadString("Layout", "Name2", ""), "B");
  EXPECT_EQ(store->ReadString("Layout", "Name4", ""), "D");
  EXPECT_EQ(store->ReadInteger("Layout", "B.Row", -1), 0);
  EXPECT_EQ(store->ReadInteger("Layout", "C.Row", -1), 1);
  EXPECT_EQ(store->ReadInteger("Layout", "B.Left", -1), bLeft);
  EXPECT_EQ(store->ReadInteger("Layout", "D.Visible", -1), 0);

  TLayoutForm second(GetParam(), Key());
  ASSERT_EQ(second.Panel->Rows()->Count(), 2);
  ASSERT_EQ(second.Row(0)->ToolBarCount(), 2);
  EXPECT_EQ(second.Row(0)->ToolBars(1), second.B);
  EXPECT_EQ(second.B->Left(), bLeft);
  EXPECT_EQ(second.C->RowIndex(), 1);
  EXPECT_FALSE(second.D->Visible());
  EXPECT_EQ(second.D->RowIndex(), -1);
  // Two rows restored give 1 + 27 * 2 = 55.
  EXPECT_EQ(second.Panel->Height(), 55);
}

// A ToolBarCount of 0 makes the load ignore the entries after it, even though Name1 names B, so B
// stays in its designed row 1.
TEST_P(LayoutStore, AStoreThatCountsNoToolBarLeavesTheDesignedArrangement) {
  Store()->WriteInteger("Layout", "ToolBarCount", 0);
  Store()->WriteInteger("Layout", "RowCount", 1);
  Store()->WriteString("Layout", "Name1", "B");
  Store()->WriteInteger("Layout", "B.Row", 0);
  TLayoutForm form(GetParam(), Key());
  EXPECT_EQ(form.Panel->Rows()->Count(), 4);
  EXPECT_EQ(form.B->RowIndex(), 1);
}

// The counts of two billion must not drive loops of that size. A's row 99 is beyond any row, "b"
// still matches B, B's negative row and width are rejected, and the unknown name is skipped. Only
// C has a usable row, and the others end in rows of their own with widths no lower than the
// designed minimum of 60.
TEST_P(LayoutStore, ADamagedStoreGivesEveryToolBarARowAndNoHugeWork) {
  const std::unique_ptr<TCustomIniFile> store = Store();
  store->WriteInteger("Layout", "ToolBarCount", 2000000000);
  store->WriteInteger("Layout", "RowCount", 2000000000);
  store->WriteString("Layout", "Name1", "A");
  store->WriteInteger("Layout", "A.Row", 99);
  store->WriteString("Layout", "Name2", "b");  // names compare without case
  store->WriteInteger("Layout", "B.Row", -7);
  store->WriteInteger("Layout", "B.Width", -40);
  store->WriteString("Layout", "Name3", "Nobody");
  store->WriteString("Layout", "Name4", "C");
  store->WriteInteger("Layout", "C.Row", 0);
  TLayoutForm form(GetParam(), Key());
  const TRowCollection* rows = form.Panel->Rows();
  EXPECT_EQ(rows->Count(), 4) << "C in the stored row, the others each in one of their own";
  for (TOxToolBar* bar : {form.A, form.B, form.C, form.D}) {
    EXPECT_GE(bar->RowIndex(), 0) << bar->Name();
    EXPECT_LT(bar->RowIndex(), rows->Count()) << bar->Name();
    EXPECT_GE(bar->Width(), 60) << bar->Name();
  }
  EXPECT_EQ(form.C->RowIndex(), 0);
}

// Lifting the width limit lets only the screen bound the stored sizes. Painting the whole panel
// into a bitmap must still succeed at the panel's height.
TEST_P(LayoutStore, StoredBoundsBeyondTheScreenAreHeldToIt) {
  const std::unique_ptr<TCustomIniFile> store = Store();
  store->WriteInteger("Layout", "ToolBarCount", 2);
  store->WriteInteger("Layout", "RowCount", 2);
  store->WriteString("Layout", "Name1", "A");
  store->WriteInteger("Layout", "A.Row", 0);
  store->WriteInteger("Layout", "A.Height", 2000000000);
  store->WriteString("Layout", "Name2", "B");
  store->WriteInteger("Layout", "B.Row", 1);
  store->WriteInteger("Layout", "B.Width", 2000000000);
  store->WriteInteger("Layout", "B.Height", 2000000000);
  store->WriteInteger("Layout", "B.Left", 2000000000);
  store->WriteInteger("Layout", "A.Top", 2000000000);
  // A toolbar that stretches over its row has no longest length of its own.
  TLayoutForm form(GetParam(), Key(), [](TOxToolBar* Bar) { Bar->Constraints()->SetMaxWidth(0); });
  const int screenWidth = Screen->DesktopWidth(), screenHeight = Screen->DesktopHeight();
  for (TOxToolBar* bar : {form.A, form.B}) {
    EXPECT_LE(bar->Width(), screenWidth) << bar->Name();
    EXPECT_LE(bar->Height(), screenHeight) << bar->Name();
    EXPECT_LE(bar->Left(), screenWidth) << bar->Name();
  }
  ASSERT_GT(form.Panel->Height(), 0);
  ASSERT_LE(form.Panel->Height(), 4 * screenHeight) << "four rows, each at most a screen high";
  TBitmap surface;
  EXPECT_EQ(PaintOnWhite(form.Panel, surface).Height(), form.Panel->Height());
}

// Each bound of a docked toolbar at either end of the integer: the toolbar
// lies and paints within the screen.
TEST_P(LayoutStore, StoredBoundsAtTheIntegersEndsAreHeldToTheScreen) {
  // Bounds are accepted up to twice the desktop size. Each case rewrites the store from scratch,
  // so one value never carries into the next.
  const struct {
    const char* Key;
    int Value;
  } cases[] = {{"A.Left", INT_MAX}, {"A.Left", INT_MIN}, {"A.Top", INT_MAX},    {"A.Top", INT_MIN},
               {"A.Width", INT_MAX}, {"A.Height", INT_MAX}, {"A.Width", INT_MIN}, {"A.Height", INT_MIN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Key) + "=" + std::to_string(c.Value));
    StoreToolBarAAloneWith(c.Key, c.Value);
    TLayoutForm form(GetParam(), Key(), [](TOxToolBar* Bar) { Bar->Constraints()->SetMaxWidth(0); });
    const TRect screen = Screen->DesktopRect();
    const TRect bar = form.A->BoundsRect();
    EXPECT_TRUE(bar.Left >= 0 && bar.Top >= 0 && bar.Right <= 2 * screen.Width() && bar.Bottom <= 2 * screen.Height())
        << bar.Left << "," << bar.Top << " " << bar.Right << "," << bar.Bottom;
    EXPECT_GT(form.A->Width(), 0);
    EXPECT_GT(form.A->Height(), 0);
    TBitmap surface;
    EXPECT_EQ(PaintOnWhite(form.Panel, surface).Height(), form.Panel->Height());
  }
}

// A stored size of nothing or less would hide the toolbar at every start (the
// panel stores it again as it is): the toolbar keeps the size it was made with.
TEST_P(LayoutStore, StoredSizesOfNothingOrLessKeepTheToolBarsOwn) {
  // After each form closes, the store again holds a positive value for the key, the toolbar's own
  // 150 by 26.
  const struct {
    const char* Key;
    int Value;
  } cases[] = {{"A.Height", 0}, {"A.Height", -1}, {"A.Height", INT_MIN}, {"A.Width", 0}, {"A.Width", -5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Key) + "=" + std::to_string(c.Value));
    StoreToolBarAAloneWith(c.Key, c.Value);
    {
      TLayoutForm form(GetParam(), Key());
      EXPECT_EQ(form.A->Width(), 150);
      EXPECT_EQ(form.A->Height(), 26);
    }
    EXPECT_GT(Store()->ReadInteger("Layout", c.Key, 0), 0) << "and it is stored so";
  }
}

// D is hidden before the panel loads: the layout keeps it all the same, and
// once the user has shown it, the next start shows it where it was.
TEST_P(LayoutStore, AToolBarHiddenAtLoadIsKeptInTheLayout) {
  Store()->EraseSection("Layout");  // the registry outlives the tests before this one
  // Only D is designed hidden.
  const auto hideD = [](TOxToolBar* Bar) { Bar->SetVisible(Bar->Name() != "D"); };
  {
    TLayoutForm first(GetParam(), Key(), hideD);
    EXPECT_EQ(first.Panel->HiddenToolBarCount(), 1);
    EXPECT_EQ(first.Panel->Rows()->Count(), 3);
  }
  EXPECT_EQ(Store()->ReadInteger("Layout", "ToolBarCount", -1), 4) << "three shown and one hidden";
  EXPECT_EQ(Store()->ReadString("Layout", "Name4", ""), "D");
  EXPECT_EQ(Store()->ReadInteger("Layout", "D.Visible", -1), 0);
  {
    // D was stored hidden. Showing it adds a fourth row, index 3, and this state is written when
    // the scope ends.
    TLayoutForm second(GetParam(), Key(), hideD);
    EXPECT_FALSE(second.D->Visible());
    second.D->Show();
    EXPECT_EQ(second.D->RowIndex(), 3);
  }
  EXPECT_EQ(Store()->ReadInteger("Layout", "D.Visible", -1), 1);
  EXPECT_EQ(Store()->ReadInteger("Layout", "D.Row", -1), 3);
  // The stored visible flag overrides the design's hiding. Four rows give 1 + 27 * 4 = 109.
  TLayoutForm third(GetParam(), Key(), hideD);
  EXPECT_TRUE(third.D->Visible()) << "shown when the layout was written";
  ASSERT_EQ(third.D->RowIndex(), 3);
  EXPECT_EQ(third.D->Top(), third.Row(3)->GetRowRect().Top);
  EXPECT_EQ(third.Panel->HiddenToolBarCount(), 0);
  EXPECT_EQ(third.Panel->Height(), 109);
}

// The store shows D, hidden at load, in a row the panel does not have: D
// gets a row of its own, and the toolbars after it are still placed.
TEST_P(LayoutStore, AToolBarTheStoreShowsOutsideItsRowsGetsARowOfItsOwn) {
  // D's stored row 99 lies beyond the single stored row, and its stored visible flag overrides the
  // design. A and C are absent from the store and keep rows of their own.
  const std::unique_ptr<TCustomIniFile> store = Store();
  store->EraseSection("Layout");
  store->WriteInteger("Layout", "ToolBarCount", 2);
  store->WriteInteger("Layout", "RowCount", 1);
  store->WriteString("Layout", "Name1", "D");
  store->WriteInteger("Layout", "D.Row", 99);
  store->WriteInteger("Layout", "D.Visible", 1);
  store->WriteString("Layout", "Name2", "B");
  store->WriteInteger("Layout", "B.Row", 0);
  TLayoutForm form(GetParam(), Key(), [](TOxToolBar* Bar) { Bar->SetVisible(Bar->Name() != "D"); });
  const TRowCollection* rows = form.Panel->Rows();
  EXPECT_TRUE(form.D->Visible());
  EXPECT_EQ(form.B->RowIndex(), 0) << "the stored row";
  EXPECT_EQ(rows->Count(), 4);
  for (TOxToolBar* bar : {form.A, form.B, form.C, form.D}) {
    ASSERT_GE(bar->RowIndex(), 0) << bar->Name();
    ASSERT_LT(bar->RowIndex(), rows->Count()) << bar->Name();
    EXPECT_EQ(rows->GetRow(bar->RowIndex())->ToolBarCount(), 1) << bar->Name() << " alone in one row";
    EXPECT_EQ(bar->Top(), rows->GetRow(bar->RowIndex())->GetRowRect().Top) << bar->Name();
  }
  EXPECT_EQ(form.Panel->Height(), 109);
}

INSTANTIATE_TEST_SUITE_P(Both, LayoutStore,
                         testing::Values(TPersistenceLocation::plIniFile, TPersistenceLocation::plRegistry),
                         [](const testing::TestParamInfo<TPersistenceLocation>& Info) {
                           // Names the instances so test output shows which store each run used.
                           return Info.param == TPersistenceLocation::plIniFile ? "IniFile" : "Registry";
                         });

}  // namespace
