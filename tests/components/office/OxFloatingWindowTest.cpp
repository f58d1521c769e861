/*
 * Tests the window a toolbar floats in: it sizes itself around the bar, lets the user drag its
 * edges to change the bar's row count, and paints a frame around its client area. Edge drags are
 * driven by sending mouse messages straight to the window through Perform, so a press on an edge
 * must come before the moves, and a release ends the drag. The sizes and thresholds the tests
 * expect are all read back through the window's and bar's own getters.
 */
#include "components/office/OxFloatingWindow.h"

#include <gtest/gtest.h>

#include "framework/controls/ExtCtrls.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/Messages.h"
#include "tests/components/office/DockFixture.h"

namespace {

TEST_F(DockFixture, TheWindowFitsItsToolBarInsideTheFrame) {
  auto* window = new TFloatingWindow(Form.get());
  auto* bar = new TOxToolBar(Form.get());
  PutInto(bar, window);
  bar->SetAutoSize(false);
  bar->SetBounds(0, 0, 200, 42);
  window->SetOxCustomToolBar(bar);
  // The window wraps the 200x42 bar with 3 pixels on each side: 206 = 200 + 2 * 3 and 48 = 42 + 2
  // * 3.
  window->UpdateSize();
  EXPECT_EQ(window->Width(), 206);
  EXPECT_EQ(window->Height(), 48);
  EXPECT_EQ(bar->BoundsRect(), Rect(3, 3, 203, 45));
  // The inset per side is one pixel more than the border width: 4 gives 5, so the width is 200 + 2
  // * 5 = 210 and the bar's left is 5.
  window->SetBorderWidth(4);
  EXPECT_EQ(window->Width(), 210);
  EXPECT_EQ(bar->Left(), 5);
}

// A toolbar of six 22-pixel controls floating in three rows.
struct FloatingRows : DockFixture {
  TOxToolBar* Bar = nullptr;
  TFloatingWindow* Window = nullptr;

  // The six 22-pixel panels start in a single row on the docked bar; floating the bar and then
  // asking for 3 rows gives each test a multi-row window to resize.
  FloatingRows() {
    Bar = new TOxToolBar(Form.get());
    Bar->SetName("Buttons");
    PutInto(Bar, Panel);
    for (int i = 0; i < 6; ++i) {
      auto* control = new TPanel(Form.get());
      control->SetBounds(100 + 22 * i, 2, 22, 22);
      PutInto(control, Bar);
    }
    Bar->FloatAt(300, 200, true);
    Window = Bar->FloatingWindow();
    Bar->SetFloatingRows(3);
  }
  // A press and drag carry MK_LBUTTON and the release carries no button, matching what a real
  // left-button drag sends.
  void Press(int X, int Y) { Window->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam({X, Y})); }
  void Drag(int X, int Y) { Window->Perform(WM_MOUSEMOVE, MK_LBUTTON, PointToLParam({X, Y})); }
  void Release(int X, int Y) { Window->Perform(WM_LBUTTONUP, 0, PointToLParam({X, Y})); }
};

TEST_F(FloatingRows, DraggingTheRightEdgeOutwardsTakesRowsAwayStepByStep) {
  ASSERT_NE(Window, nullptr);
  ASSERT_EQ(Bar->FloatingRows(), 3);
  EXPECT_EQ(Window->Width(), Bar->Width() + 6);
  const int width = Window->Width(), left = Window->Left();
  Press(width - 4, Window->Height() - 3);  // the right band wins over the bottom one
  Drag(width + 4, 10);
  EXPECT_EQ(Bar->FloatingRows(), 3) << "4 pixels are not enough";
  Drag(width + 6, 10);
  EXPECT_EQ(Bar->FloatingRows(), 2);
  EXPECT_GT(Window->Width(), width);
  EXPECT_EQ(Window->Left(), left) << "the left edge stays";
  Drag(Window->Width() + 3, 10);
  EXPECT_EQ(Bar->FloatingRows(), 1) << "after the first step 3 pixels do";
  // Releasing ends the edge drag, so the 40-pixel move after it must leave the row count alone.
  Release(Window->Width() + 3, 10);
  Drag(Window->Width() + 40, 10);
  EXPECT_EQ(Bar->FloatingRows(), 1) << "nothing without a press on an edge";
}

TEST_F(FloatingRows, DraggingTheLeftEdgeKeepsTheRightEdgeWhereItIs) {
  const int right = Window->Left() + Window->Width();
  Press(2, 20);
  Drag(-6, 20);
  EXPECT_EQ(Bar->FloatingRows(), 2);
  EXPECT_EQ(Window->Left() + Window->Width(), right);
  int w = 0, h = 0;
  ASSERT_TRUE(Bar->CalcFloatingSize(3, w, h));
  // w is the bar's width at 3 rows; this x is one pixel short of the point where the window's left
  // edge reaches that narrower width, so the row count must not change yet.
  Drag(Window->Width() - 4 - w - 1, 20);
  EXPECT_EQ(Bar->FloatingRows(), 2) << "not yet back past the narrower window's edge";
  Drag(Window->Width() - 4 - w, 20);
  EXPECT_EQ(Bar->FloatingRows(), 3);
  EXPECT_EQ(Window->Left() + Window->Width(), right);
}

TEST_F(FloatingRows, TheBottomEdgeAddsRowsAndTheCursorShowsTheEdges) {
  Bar->SetFloatingRows(1);
  const int height = Window->Height();
  Press(40, height - 2);
  Drag(40, height + 6);
  EXPECT_EQ(Bar->FloatingRows(), 2);
  EXPECT_GT(Window->Height(), height);
  Release(40, Window->Height());
  // A move with no button held only updates the cursor: the left band shows a horizontal sizing
  // cursor, the bottom band a vertical one, and the interior the default.
  Window->Perform(WM_MOUSEMOVE, 0, PointToLParam({2, 20}));
  EXPECT_EQ(Window->Cursor(), crSizeWE);
  Window->Perform(WM_MOUSEMOVE, 0, PointToLParam({40, Window->Height() - 1}));
  EXPECT_EQ(Window->Cursor(), crSizeNS);
  Window->Perform(WM_MOUSEMOVE, 0, PointToLParam({40, 20}));
  EXPECT_EQ(Window->Cursor(), crDefault);
}

TEST_F(DockFixture, TheFrameIsPaintedInItsColourUnlessItHasNone) {
  auto* window = new TFloatingWindow(Form.get());
  window->SetColor(clWhite);
  window->SetBounds(10, 10, 60, 40);
  window->Show();
  TBitmap shot;
  GuiTest::Snapshot(window, shot);
  EXPECT_EQ(shot.Canvas()->Pixels(1, 1), RGB(109, 109, 109));
  EXPECT_EQ(shot.Canvas()->Pixels(2, 2), RGB(109, 109, 109)) << "two pixels wide, square inside";
  EXPECT_EQ(shot.Canvas()->Pixels(20, 20), clWhite);
  // With no border colour set, the frame pixels take the window's own colour.
  window->SetBorderColor(clNone);
  GuiTest::Snapshot(window, shot);
  EXPECT_EQ(shot.Canvas()->Pixels(1, 1), clWhite);
}

}  // namespace
