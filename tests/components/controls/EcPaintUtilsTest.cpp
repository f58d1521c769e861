/*
 * Checks the gradient painter and two bitmap helpers by painting onto white 24-bit bitmaps and
 * reading single pixels back. The gradient tests cover the shape of each direction, partly shown
 * and clipped gradients against the whole one, huge rectangles, band width, degenerate sizes and
 * system colours. Pixels left unpainted stay white, so a white read means nothing was drawn there.
 */
#include "components/controls/EcPaintUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Fills the whole bitmap white so any pixel a later paint leaves alone reads exactly clWhite,
// which the clip and degenerate-size checks rely on.
std::unique_ptr<TBitmap> WhiteSurface(int Width, int Height) {
  auto bitmap = std::make_unique<TBitmap>(Width, Height);
  bitmap->SetPixelFormat(pf24bit);
  bitmap->Canvas()->Brush()->SetColor(clWhite);
  bitmap->Canvas()->FillRect(Rect(0, 0, Width, Height));
  return bitmap;
}

// Within one step of the expected colour on every channel.
bool Near(TColor A, TColor B) {
  // The tests apply it only to start-colour ends; stop-colour ends are compared exactly.
  return std::abs(GetRValue(A) - GetRValue(B)) <= 1 && std::abs(GetGValue(A) - GetGValue(B)) <= 1 &&
         std::abs(GetBValue(A) - GetBValue(B)) <= 1;
}

}  // namespace

TEST(EcGradient, LinearShapesRunFromStartToStop) {
  auto surface = WhiteSurface(20, 40);
  TCanvas* c = surface->Canvas();
  // gdHorizontalEnd runs from the start colour at the top row to the stop colour at the bottom
  // row, darkening down each column, and each row is one colour across.
  PaintGradientRect(c, Rect(0, 0, 20, 40), gdHorizontalEnd, clWhite, clBlack, 1);
  EXPECT_EQ(c->Pixels(5, 39), clBlack);
  EXPECT_TRUE(Near(c->Pixels(5, 0), clWhite));
  for (int y = 1; y < 40; ++y) ASSERT_LE(GetRValue(c->Pixels(3, y)), GetRValue(c->Pixels(3, y - 1)));
  EXPECT_EQ(c->Pixels(0, 17), c->Pixels(19, 17));

  // gdVerticalCenter puts the stop colour in the middle column (x = 10 of 20) and the start colour
  // at both side edges, with each column one colour from top to bottom.
  PaintGradientRect(c, Rect(0, 0, 20, 40), gdVerticalCenter, clRed, clBlue, 1);
  EXPECT_EQ(c->Pixels(10, 3), clBlue);
  EXPECT_TRUE(Near(c->Pixels(0, 3), clRed));
  EXPECT_EQ(c->Pixels(19, 3), clRed);
  EXPECT_EQ(c->Pixels(4, 0), c->Pixels(4, 39));
}

TEST(EcGradient, DiagonalAndBoxShapes) {
  auto surface = WhiteSurface(30, 30);
  TCanvas* c = surface->Canvas();
  // Top-left is near the start colour and bottom-right near the stop, and the shape mirrors across
  // the main diagonal, so (3,10) and (10,3) match.
  PaintGradientRect(c, Rect(0, 0, 30, 30), gdDiagonalDown, clBlack, clWhite, 1);
  EXPECT_LT(GetRValue(c->Pixels(0, 0)), 20);
  EXPECT_GT(GetRValue(c->Pixels(29, 29)), 235);
  EXPECT_EQ(c->Pixels(3, 10), c->Pixels(10, 3));
  PaintGradientRect(c, Rect(0, 0, 30, 30), gdDiagonalUp, clBlack, clWhite, 1);
  EXPECT_LT(GetRValue(c->Pixels(0, 29)), 20);

  // On a 30 by 30 square the stop colour sits at the centre (14,14), and the pattern mirrors left
  // to right, top to bottom and across the diagonal.
  PaintGradientRect(c, Rect(0, 0, 30, 30), gdSquareBox, clBlack, clWhite, 1);
  EXPECT_EQ(c->Pixels(14, 14), clWhite);
  EXPECT_TRUE(Near(c->Pixels(0, 0), clBlack));
  EXPECT_EQ(c->Pixels(0, 0), c->Pixels(29, 29));
  EXPECT_EQ(c->Pixels(5, 14), c->Pixels(24, 14));
  EXPECT_EQ(c->Pixels(14, 5), c->Pixels(5, 14));
  // Concentric squares: the middle of each edge is as far out as a corner.
  for (const TPoint p : {Point(0, 14), Point(14, 0), Point(29, 15), Point(15, 29)})
    EXPECT_EQ(c->Pixels(p.X, p.Y), c->Pixels(0, 0)) << p.X << "," << p.Y;
  // (5,14) and (5,5) are both five pixels from the nearest edge, so they lie on the same square
  // ring.
  EXPECT_EQ(c->Pixels(5, 14), c->Pixels(5, 5));
  // A horizontal box is a rectangle wider than high: the stop colour runs
  // along the middle row over the middle half only.
  PaintGradientRect(c, Rect(0, 0, 30, 30), gdHorizontalBox, clBlack, clWhite, 1);
  EXPECT_EQ(c->Pixels(10, 14), clWhite);
  EXPECT_NE(c->Pixels(3, 14), clWhite);
  EXPECT_NE(c->Pixels(14, 10), clWhite);
}

// Only what the canvas shows is computed, and it is what the whole gradient
// shows there: a gradient partly off its canvas, or behind a clip region,
// matches the same gradient painted whole. The odd sizes and the shown part
// across the middle test the mirrored quadrants of the box shapes.
TEST(EcGradient, APartlyShownGradientIsThatPartOfTheWholeOne) {
  const TEcGradientDirection directions[] = {gdDiagonalUp,   gdDiagonalDown,   gdHorizontalEnd, gdHorizontalCenter,
                                             gdHorizontalBox, gdVerticalEnd,   gdVerticalCenter, gdVerticalBox,
                                             gdSquareBox,    gdBigSquareBox};
  // An odd-sized whole of 203 by 151 and a 40 by 40 clip that straddles its centre near (101,75).
  const TRect whole = Rect(0, 0, 203, 151), clip = Rect(90, 60, 130, 100);
  for (const TEcGradientDirection d : directions) {
    SCOPED_TRACE(static_cast<int>(d));
    auto full = WhiteSurface(whole.Width(), whole.Height());
    PaintGradientRect(full->Canvas(), whole, d, clNavy, clYellow, 1);
    auto part = WhiteSurface(60, 50);
    // The same 203 by 151 rectangle shifted by (-80,-50) on a 60 by 50 canvas, so part pixel (x,y)
    // should equal full pixel (x+80, y+50); the shown area 80..139 by 50..99 crosses the middle.
    PaintGradientRect(part->Canvas(), Rect(-80, -50, 123, 101), d, clNavy, clYellow, 1);
    auto clipped = WhiteSurface(whole.Width(), whole.Height());
    IntersectClipRect(clipped->Canvas(), clip.Left, clip.Top, clip.Right, clip.Bottom);
    PaintGradientRect(clipped->Canvas(), whole, d, clNavy, clYellow, 1);
    SelectClipRgn(clipped->Canvas(), nullptr);
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 60; ++x)
        ASSERT_EQ(part->Canvas()->Pixels(x, y), full->Canvas()->Pixels(x + 80, y + 50)) << x << "," << y;
    for (int y = 0; y < whole.Height(); ++y)
      for (int x = 0; x < whole.Width(); ++x) {
        // Inside the clip the pixel must match the whole gradient; outside it must still be the
        // white background.
        const TColor expected = clip.Contains({x, y}) ? full->Canvas()->Pixels(x, y) : clWhite;
        ASSERT_EQ(clipped->Canvas()->Pixels(x, y), expected) << x << "," << y;
      }
  }
}

// A gradient of any size costs what its canvas shows.
TEST(EcGradient, AGradientFarLargerThanItsCanvasPaintsWhatTheCanvasShows) {
  auto surface = WhiteSurface(10, 10);
  TCanvas* c = surface->Canvas();
  // Only ten pixels of a 200,000-pixel ramp are on the canvas, so the corner (9,9) still equals
  // (0,0).
  PaintGradientRect(c, Rect(0, 0, 200000, 200000), gdVerticalEnd, clBlack, clWhite, 1);
  EXPECT_TRUE(Near(c->Pixels(0, 0), clBlack));
  EXPECT_EQ(c->Pixels(9, 9), c->Pixels(0, 0)) << "ten pixels of a ramp 200,000 long";
  // The far corner of a box: its outer edge has the start colour.
  PaintGradientRect(c, Rect(-199990, -199990, 10, 10), gdBigSquareBox, clBlack, clWhite, 1);
  EXPECT_EQ(c->Pixels(9, 9), clBlack);
  EXPECT_EQ(c->Pixels(9, 0), c->Pixels(0, 9));
  // Canvas origin (0,0) is the exact centre of this 200,000-wide rectangle, so it must have the
  // stop colour.
  PaintGradientRect(c, Rect(-100000, -100000, 100000, 100000), gdSquareBox, clBlack, clWhite, 1);
  EXPECT_EQ(c->Pixels(0, 0), clWhite) << "the centre of a box 200,000 wide";
}

// A band of n = 32 spans at least 255 div 32 + 1 = 8 pixels of one colour.
TEST(EcGradient, WideBandsHoldTheirColourOverTheirPixels) {
  auto surface = WhiteSurface(4, 256);
  TCanvas* c = surface->Canvas();
  PaintGradientRect(c, Rect(0, 0, 4, 256), gdHorizontalEnd, clBlack, clWhite, 32);
  // The scan walks up from row 254 counting equal neighbours; when the colour changes, the run
  // just ended must be at least 8 rows. The run reaching row 0 is not checked, since the loop ends
  // without a final comparison.
  int run = 1;
  for (int y = 254; y >= 0; --y) {
    if (c->Pixels(0, y) == c->Pixels(0, y + 1)) {
      ++run;
      continue;
    }
    EXPECT_GE(run, 8) << "the band ending at row " << y + 1;
    run = 1;
  }
}

TEST(EcGradient, DegenerateSizesDrawNothingOrASolidFill) {
  auto surface = WhiteSurface(10, 10);
  TCanvas* c = surface->Canvas();
  // A zero-width rectangle leaves column 2 white, while one a single pixel wide shows only the
  // stop colour.
  PaintGradientRect(c, Rect(2, 2, 2, 8), gdVerticalEnd, clRed, clBlue, 1);
  for (int y = 0; y < 10; ++y) ASSERT_EQ(c->Pixels(2, y), clWhite);
  PaintGradientRect(c, Rect(2, 2, 3, 8), gdVerticalEnd, clRed, clBlue, 1);
  EXPECT_EQ(c->Pixels(2, 4), clBlue);
  // One row high, gdHorizontalCenter likewise gives the stop colour.
  PaintGradientRect(c, Rect(0, 0, 10, 1), gdHorizontalCenter, clRed, clBlue, 1);
  EXPECT_EQ(c->Pixels(5, 0), clBlue);
  // A 2 by 2 big box keeps the start colour at (1,1); at 4 by 4 that pixel is painted, whatever
  // its colour.
  PaintGradientRect(c, Rect(0, 0, 2, 2), gdBigSquareBox, clRed, clBlue, 1);
  EXPECT_EQ(c->Pixels(1, 1), clRed);
  PaintGradientRect(c, Rect(0, 0, 4, 4), gdBigSquareBox, clRed, clBlue, 1);
  EXPECT_NE(c->Pixels(1, 1), clWhite);
  // Equal start and stop colours give a solid fill.
  PaintGradientRect(c, Rect(0, 0, 10, 10), gdDiagonalDown, clGreen, clGreen, 1);
  EXPECT_EQ(c->Pixels(9, 9), clGreen);
}

TEST(EcGradient, SystemColoursAreResolved) {
  auto surface = WhiteSurface(4, 4);
  // clBtnShadow is a system colour constant, so the bottom row is compared with its RGB value from
  // ColorToRGB.
  PaintGradientRect(surface->Canvas(), Rect(0, 0, 4, 4), gdHorizontalEnd, clBtnFace, clBtnShadow, 1);
  EXPECT_EQ(surface->Canvas()->Pixels(0, 3), ColorToRGB(clBtnShadow));
}

TEST(EcBitmaps, FlipAndTransparentCopy) {
  auto bitmap = WhiteSurface(3, 2);
  bitmap->Canvas()->SetPixels(0, 0, clRed);
  // The red top-left pixel moves to the bottom row; a one-row bitmap stays as it was.
  FlipBitmapVertically(bitmap.get());
  EXPECT_EQ(bitmap->Canvas()->Pixels(0, 1), clRed);
  EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), clWhite);

  auto line = WhiteSurface(3, 1);
  line->Canvas()->SetPixels(1, 0, clBlue);
  FlipBitmapVertically(line.get());
  EXPECT_EQ(line->Canvas()->Pixels(1, 0), clBlue);

  auto target = WhiteSurface(6, 4);
  target->Canvas()->Brush()->SetColor(clYellow);
  target->Canvas()->FillRect(Rect(0, 0, 6, 4));
  // The 3 by 2 bitmap is stretched onto the 6 by 4 target with white as transparent: the red
  // source pixel, now at (0,1), covers target (0,3), and the white source pixels let the yellow
  // fill show through.
  PaintTransparentBitmap(target->Canvas(), bitmap.get(), Rect(0, 0, 6, 4), clWhite, Rect(0, 0, 3, 2));
  EXPECT_EQ(target->Canvas()->Pixels(0, 3), clRed);
  EXPECT_EQ(target->Canvas()->Pixels(5, 0), clYellow);
}
