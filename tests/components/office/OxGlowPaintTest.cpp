/*
 * Tests the glow painting helpers on a 40 by 30 bitmap that is filled lime first, so a pixel still
 * lime shows that nothing painted it. The cases cover linear and radial half fills, face borders,
 * the separator between grouped buttons, the focus outline, arc and line paths, and fills placed
 * away from the origin staying inside their rectangle. Colour checks use thresholds on one channel
 * where exact pixels are not compared.
 */
#include "components/office/OxGlowPaint.h"

#include <gtest/gtest.h>

#include "components/office/OxPaintUtils.h"
#include "framework/graphics/Bitmaps.h"

namespace {

struct OxGlowPaintSurface : ::testing::Test {
  TBitmap Bitmap{40, 30};
  TCanvas* Canvas = Bitmap.Canvas();
  void SetUp() override {
    Canvas->Brush()->SetColor(clLime);
    // Lime is the untouched ground that the EXPECT_EQ(..., clLime) checks look for.
    Canvas->FillRect(TRect{0, 0, 40, 30});
  }
};

}  // namespace

TEST_F(OxGlowPaintSurface, LinearHalvesRunFromBaseToGlowAndBack) {
  TGPGraphics graphics(Canvas);
  // The base is black and the glow is white, so the red channel measures progress: under 30 means
  // near base, over 220 means near glow. The two halves meet at white on rows 14 and 15.
  FillGlowHalf(graphics, TRect{0, 0, 40, 15}, true, TGDIPGradient::ggVertical, clBlack, clWhite);
  FillGlowHalf(graphics, TRect{0, 15, 40, 30}, false, TGDIPGradient::ggVertical, clBlack, clWhite);
  const auto red = [&](int Y) { return GetRValue(Canvas->Pixels(20, Y)); };
  EXPECT_LT(red(0), 30);    // upper half starts at its base
  EXPECT_GT(red(14), 220);  // and ends at its glow
  EXPECT_GT(red(15), 220);  // the lower half starts at its glow
  EXPECT_LT(red(29), 30);
}

TEST_F(OxGlowPaintSurface, RadialUpperHalfGlowsAtTheTopCentre) {
  TGPGraphics graphics(Canvas);
  // The radial upper half uses the whole 40 by 30 box. At row 1 the centre (x 20) must be brighter
  // than a point near the left edge (x 2), and the bottom-left corner stays pure base.
  FillGlowHalf(graphics, TRect{0, 0, 40, 30}, true, TGDIPGradient::ggRadial, clBlack, clWhite);
  EXPECT_GT(GetRValue(Canvas->Pixels(20, 1)), GetRValue(Canvas->Pixels(2, 1)));
  EXPECT_EQ(Canvas->Pixels(0, 29), clBlack);
}

TEST_F(OxGlowPaintSurface, GlowFaceDrawsItsBorderUnlessNone) {
  TGlowFace face{clWhite, clWhite, clWhite, clWhite, clRed, TGDIPGradient::ggVertical, TGDIPGradient::ggVertical};
  // Square corners let the border reach row 0 at x = 20 with no rounding in the way.
  face.Rounded = false;
  DrawGlowFaceText(Canvas, TRect{0, 0, 40, 30}, face, nullptr, "");
  EXPECT_EQ(Canvas->Pixels(20, 0), clRed);
  EXPECT_EQ(Canvas->Pixels(20, 15), clWhite);
  // With clNone as the border, the edge row shows the white face instead of red.
  face.BorderColor = clNone;
  DrawGlowFaceText(Canvas, TRect{0, 0, 40, 30}, face, nullptr, "");
  EXPECT_EQ(Canvas->Pixels(20, 0), clWhite);
}

TEST_F(OxGlowPaintSurface, GroupedBordersSeparateFromThePreviousButton) {
  TGPGraphics graphics(Canvas);
  // The drawing starts at (10, 5), so row 5 takes the blue border. The column at x = 10 is the
  // separator: a shade of white when the last flag is false and a shade of blue when it is true.
  // Row 6 of that column stays lime.
  DrawMiddleBorder(graphics, clBlue, 10, 5, 20, 20, false);
  EXPECT_EQ(Canvas->Pixels(20, 5), clBlue);
  EXPECT_EQ(Canvas->Pixels(10, 15), ShadeColor(clWhite, -10));
  EXPECT_EQ(Canvas->Pixels(10, 6), clLime);  // the separator stops short of the edges
  DrawMiddleBorder(graphics, clBlue, 10, 5, 20, 20, true);
  EXPECT_EQ(Canvas->Pixels(10, 15), ShadeColor(clBlue, -5));
}

TEST_F(OxGlowPaintSurface, FocusOutlineStaysInsideAFaceAwayFromTheOrigin) {
  TGlowFace face{clWhite, clWhite, clWhite, clWhite, clNone, TGDIPGradient::ggVertical, TGDIPGradient::ggVertical};
  face.FocusBorder = true;
  // The face starts at (10, 5), not at the origin, and has FocusBorder on.
  DrawGlowFaceText(Canvas, TRect{10, 5, 30, 25}, face, nullptr, "");
  EXPECT_EQ(Canvas->Pixels(35, 6), clLime);  // on the row of its top edge
}

TEST_F(OxGlowPaintSurface, ArcIsClosedOnlyWhenAskedAndTheLineSpansItsBox) {
  {
    TGPGraphics graphics(Canvas);
    TGPPen pen(ColorToARGB(clBlack), 1);
    // The upper half of an ellipse over (0, 0, 20, 20): closing it draws the
    // chord along y = 10.
    DrawArcPath(graphics, pen, 0, 0, 20, 20, 180, 180, true);
    // The same half ellipse shifted 20 to the right, left open.
    DrawArcPath(graphics, pen, 20, 0, 20, 20, 180, 180, false);
    // The line starts at (5, 25), is 30 wide and 0 high, so it ends at x = 35. Pixel (20, 25) lies
    // on it and (37, 25) lies past its end.
    DrawLinePath(graphics, pen, 5, 25, 30, 0);
  }
  // Green-channel thresholds are used because the black pen pulls the lime ground's full green
  // down, even where it covers a pixel only in part.
  EXPECT_LT(GetGValue(Canvas->Pixels(10, 10)), 128);   // chord of the closed arc
  EXPECT_EQ(Canvas->Pixels(30, 10), clLime);           // no chord on the open one
  EXPECT_LT(GetGValue(Canvas->Pixels(30, 0)), 200);    // but its top is drawn
  EXPECT_LT(GetGValue(Canvas->Pixels(20, 25)), 128);   // the line
  EXPECT_EQ(Canvas->Pixels(37, 25), clLime);           // ends at x + width
}

TEST_F(OxGlowPaintSurface, HalvesAwayFromTheOriginStayInsideTheirRectangle) {
  TGPGraphics graphics(Canvas);
  for (TGDIPGradient kind : {TGDIPGradient::ggVertical, TGDIPGradient::ggRadial}) {
    // Repaints the lime ground so that each gradient kind is checked on a fresh surface.
    SetUp();
    // The rectangle spans x 10 to 20 and y 5 to 15, exclusive at the far ends. Column 20 and row
    // 15 must therefore stay lime, while (15, 10) inside it is painted.
    FillGlowHalf(graphics, TRect{10, 5, 20, 15}, false, kind, clBlack, clWhite);
    EXPECT_NE(Canvas->Pixels(15, 10), clLime);
    EXPECT_EQ(Canvas->Pixels(20, 10), clLime) << "right of the half";
    EXPECT_EQ(Canvas->Pixels(15, 15), clLime) << "below the half";
  }
}
