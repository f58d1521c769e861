/*
 * Checks a screen canvas against two shown forms, one red and one blue, which sit side by side.
 * InRed and InBlue are screen points 20,30 into each form's client area. Marked reads what
 * GuiTest::ScreenMarks reports at a point. It returns clNone when ScreenMarks fails.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/ScreenCanvas.h"
#include "framework/graphics/Bitmaps.h"

namespace {

struct ScreenCanvasFixture : ::testing::Test {
  std::unique_ptr<TForm> Red = Window(Rect(100, 100, 300, 250), clRed);
  std::unique_ptr<TForm> Blue = Window(Rect(350, 100, 550, 250), clBlue);
  TPoint InRed = Red->ClientToScreen({20, 30});
  TPoint InBlue = Blue->ClientToScreen({20, 30});

  static std::unique_ptr<TForm> Window(const TRect& R, TColor Color) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBoundsRect(R);
    form->SetColor(Color);
    form->Show();
    GuiTest::ProcessEvents();
    return form;
  }
  static TColor Marked(const TPoint& P) {
    TBitmap marks;
    if (!GuiTest::ScreenMarks(marks)) return clNone;
    return marks.Canvas()->Pixels(P.X, P.Y);
  }
  // A NOT line from one point to another (both included).
  static void InvertLine(TCanvas* C, const TPoint& From, const TPoint& To) {
    C->Pen()->SetMode(pmNot);
    C->MoveTo(From.X, From.Y);
    // LineTo leaves out its end point, so the line is taken one pixel further to include To.
    C->LineTo(To.X + 1, To.Y);
  }
};

TEST_F(ScreenCanvasFixture, ShowsTheProgramsWindowsWhereTheyAreOnScreen) {
  TScreenCanvas screen;
  EXPECT_EQ(screen.Pixels(InRed.X, InRed.Y), clRed);
  EXPECT_EQ(screen.Pixels(InBlue.X, InBlue.Y), clBlue);
}

TEST_F(ScreenCanvasFixture, NotDrawingShowsOverEveryWindowUntilItIsDrawnAgain) {
  const TPoint from = InRed, to{InBlue.X, InRed.Y};
  {
    TScreenCanvas screen;
    InvertLine(&screen, from, to);
    // Inverting red gives aqua, and inverting blue gives yellow at the other end of the line.
    EXPECT_EQ(screen.Pixels(InRed.X, InRed.Y), clAqua);
  }
  EXPECT_EQ(Marked(InRed), clAqua);
  EXPECT_EQ(Marked(InBlue), clYellow);
  EXPECT_EQ(Marked({InRed.X, InRed.Y + 5}), clBlack) << "clear off the line";
  // Another device context of the screen removes the line by drawing it again.
  HDC dc = GetDC(nullptr);
  InvertLine(dc, from, to);
  ReleaseDC(nullptr, dc);
  TBitmap marks;
  // Drawing the same NOT line a second time restores every pixel, so no marks remain.
  EXPECT_FALSE(GuiTest::ScreenMarks(marks));
}

TEST_F(ScreenCanvasFixture, AnXorCopyOfABitmapIsUndoneByTheSameCopy) {
  TBitmap arrow(8, 8);
  arrow.Canvas()->Brush()->SetColor(clWhite);
  arrow.Canvas()->FillRect(Rect(0, 0, 8, 8));
  for (int i = 0; i < 2; ++i) {
    TScreenCanvas screen;
    BitBlt(&screen, InRed.X, InRed.Y, 8, 8, arrow.Canvas(), 0, 0, SRCINVERT);
    // Inverting with a white bitmap turns red into aqua. The second pass of the loop undoes it, so
    // no marks remain afterwards.
    if (i == 0) { EXPECT_EQ(Marked({InRed.X + 4, InRed.Y + 4}), clAqua); }
  }
  TBitmap marks;
  EXPECT_FALSE(GuiTest::ScreenMarks(marks));
}

}  // namespace
