/*
 * Tests gradient brushes and pens of the antialiased drawing layer by drawing on the fixture's
 * bitmap and reading pixels back. Linear gradients are checked for direction, for tiling or
 * mirroring beyond their rectangle, for blend factors and for the arguments they refuse. Path
 * gradients are checked for centre colour, centre point, one colour per outline point and limits
 * on the colour count. Pens are checked for width, units, dash lengths and inset alignment. Colour
 * checks use ColorNear tolerances because edges and gradient steps are antialiased.
 */
#include "framework/graphics/AntiAliasedBrushes.h"

#include <gtest/gtest.h>

#include "tests/framework/graphics/AntiAliasedFixture.h"

namespace {

using AntiAliasedBrushes = AntiAliasedSurface;

// As 0xBBGGRR this is blue 0x80, green 0x00 and red 0x80, the even mix of red 0x0000FF and blue
// 0xFF0000.
constexpr TColor kMiddle = 0x800080;  // halfway from red to blue

// Always runs red to blue; if creation fails, the EXPECT records it and the returned pointer is
// null.
TAaOwned<TAaBrush> LinearBrush(const TAaRectF& Rect, TAaLinearGradientMode Mode,
                                TAaWrapMode Wrap = TAaWrapMode::Tile) {
  TAaBrush* brush = nullptr;
  EXPECT_EQ(AaCreateLinearGradientBrush(Rect, kRed, kBlue, Mode, Wrap, brush), TAaStatus::Ok);
  return TAaOwned<TAaBrush>(brush);
}

TEST_F(AntiAliasedBrushes, LinearGradientsRunAsTheirModeSays) {
  struct Probe {
    int X, Y;
    TColor Color;
  };
  struct Case {
    TAaLinearGradientMode Mode;
    std::vector<Probe> Probes;
  };
  // In each diagonal mode the two corners off the gradient's axis lie halfway along it, so both
  // read kMiddle; in the straight modes the probes vary the other coordinate to show it has no
  // effect.
  const Case cases[] = {
      {TAaLinearGradientMode::Horizontal, {{1, 50, clRed}, {98, 10, clBlue}, {50, 90, kMiddle}}},
      {TAaLinearGradientMode::Vertical, {{50, 1, clRed}, {10, 98, clBlue}, {90, 50, kMiddle}}},
      {TAaLinearGradientMode::ForwardDiagonal, {{1, 1, clRed}, {98, 98, clBlue}, {98, 1, kMiddle}, {1, 98, kMiddle}}},
      {TAaLinearGradientMode::BackwardDiagonal, {{98, 1, clRed}, {1, 98, clBlue}, {1, 1, kMiddle}, {98, 98, kMiddle}}},
  };
  for (const Case& c : cases) {
    // Clearing between cases means each case's probes see only its own fill.
    Clear();
    ASSERT_EQ(AaFillRectangle(Graphics(), LinearBrush({0, 0, 100, 100}, c.Mode).get(), 0, 0, 100, 100),
              TAaStatus::Ok);
    for (const Probe& probe : c.Probes)
      EXPECT_TRUE(ColorNear(At(probe.X, probe.Y), probe.Color, 8))
          << static_cast<int>(c.Mode) << " at " << probe.X << ", " << probe.Y;
  }
}

TEST_F(AntiAliasedBrushes, LinearGradientsTileOrMirrorBeyondTheirRectangle) {
  // The brush rectangle is 50 wide but the fill is 100, so x = 52 lies just past one period: Tile
  // starts it again at red.
  ASSERT_EQ(AaFillRectangle(Graphics(), LinearBrush({0, 0, 50, 10}, TAaLinearGradientMode::Horizontal).get(), 0, 0,
                            100, 10),
            TAaStatus::Ok);
  EXPECT_TRUE(ColorNear(At(52, 5), clRed, 16));
  // TileFlipX mirrors the second period, so just past x = 50 it continues from the blue end; each
  // opaque fill covers the whole strip, so no Clear is needed between fills.
  ASSERT_EQ(AaFillRectangle(Graphics(),
                            LinearBrush({0, 0, 50, 10}, TAaLinearGradientMode::Horizontal, TAaWrapMode::TileFlipX).get(),
                            0, 0, 100, 10),
            TAaStatus::Ok);
  EXPECT_TRUE(ColorNear(At(52, 5), clBlue, 16));
  // Flipping across the run of a horizontal gradient changes nothing.
  ASSERT_EQ(AaFillRectangle(Graphics(),
                            LinearBrush({0, 0, 50, 10}, TAaLinearGradientMode::Horizontal, TAaWrapMode::TileFlipY).get(),
                            0, 0, 100, 10),
            TAaStatus::Ok);
  EXPECT_TRUE(ColorNear(At(52, 5), clRed, 16));
}

TEST_F(AntiAliasedBrushes, BlendFactorsShapeTheGradient) {
  auto brush = LinearBrush({0, 0, 100, 10}, TAaLinearGradientMode::Horizontal);
  // Factors 0, 1, 0 at positions 0, 0.5 and 1 turn the run into red to blue at the middle and back
  // to red.
  const float factors[] = {0, 1, 0}, positions[] = {0, 0.5f, 1};
  ASSERT_EQ(AaSetLinearGradientBlend(brush.get(), factors, positions, 3), TAaStatus::Ok);
  AaFillRectangle(Graphics(), brush.get(), 0, 0, 100, 10);
  EXPECT_TRUE(ColorNear(At(1, 5), clRed, 8));
  EXPECT_TRUE(ColorNear(At(50, 5), clBlue, 8));
  EXPECT_TRUE(ColorNear(At(99, 5), clRed, 8));
  // x = 25 is halfway between positions 0 and 0.5, so the factor there is 0.5, which gives
  // kMiddle.
  EXPECT_TRUE(ColorNear(At(25, 5), kMiddle, 8));

  const float unordered[] = {0, 0.7f, 0.5f, 1};
  const float badFactors[] = {0, 2, 0, 1};
  const float fromHalf[] = {0.5f, 1};
  // Refused in turn: a single point; positions that do not start at 0; positions out of order
  // together with a factor above 1; a solid brush.
  EXPECT_EQ(AaSetLinearGradientBlend(brush.get(), factors, positions, 1), TAaStatus::InvalidParameter);
  EXPECT_EQ(AaSetLinearGradientBlend(brush.get(), factors, fromHalf, 2), TAaStatus::InvalidParameter);
  EXPECT_EQ(AaSetLinearGradientBlend(brush.get(), badFactors, unordered, 4), TAaStatus::InvalidParameter);
  EXPECT_EQ(AaSetLinearGradientBlend(SolidBrush(kRed).get(), factors, positions, 3), TAaStatus::InvalidParameter);
}

TEST_F(AntiAliasedBrushes, LinearGradientsNeedAnAreaAndCannotClamp) {
  // The out parameter is seeded with a non-null value so that the check below shows a refusal
  // writes nullptr into it.
  TAaBrush* brush = reinterpret_cast<TAaBrush*>(1);
  EXPECT_EQ(AaCreateLinearGradientBrush({0, 0, 10, 0}, kRed, kBlue, TAaLinearGradientMode::Vertical,
                                        TAaWrapMode::Tile, brush),
            TAaStatus::InvalidParameter);
  EXPECT_EQ(brush, nullptr);
  // A rectangle with an area is not enough: Clamp is refused for linear gradients.
  EXPECT_EQ(AaCreateLinearGradientBrush({0, 0, 10, 10}, kRed, kBlue, TAaLinearGradientMode::Vertical,
                                        TAaWrapMode::Clamp, brush),
            TAaStatus::InvalidParameter);
}

// Over builds a path gradient brush on a path, and FillAll paints the whole surface with it, so
// pixels outside the path show whether the brush paints there.
class PathGradient : public AntiAliasedSurface {
protected:
  TAaOwned<TAaBrush> Over(TAaPath* Path) {
    TAaBrush* brush = nullptr;
    EXPECT_EQ(AaCreatePathGradientBrush(Path, brush), TAaStatus::Ok);
    return TAaOwned<TAaBrush>(brush);
  }
  void FillAll(TAaBrush* Brush) {
    ASSERT_EQ(AaFillRectangle(Graphics(), Brush, 0, 0, kWidth, kHeight), TAaStatus::Ok);
  }
};

// The radial glow of a button half: an ellipse, red at the centre and blue
// round the edge, painting nothing outside.
TEST_F(PathGradient, RunsFromTheCentreToTheOutline) {
  auto ellipse = NewPath();
  AaAddPathEllipse(ellipse.get(), 0, 0, 100, 60);
  auto brush = Over(ellipse.get());
  ASSERT_EQ(AaSetPathGradientCenterColor(brush.get(), kRed), TAaStatus::Ok);
  // count is passed by reference; reading 1 after the call shows the one colour was taken.
  int count = 1;
  const TAaArgb blue = kBlue;
  ASSERT_EQ(AaSetPathGradientSurroundColors(brush.get(), &blue, count), TAaStatus::Ok);
  EXPECT_EQ(count, 1);
  FillAll(brush.get());
  EXPECT_TRUE(ColorNear(At(50, 30), clRed, 8));
  // The wider tolerance near the outline allows for the antialiased edge at x = 100.
  EXPECT_TRUE(ColorNear(At(97, 30), clBlue, 24));
  EXPECT_TRUE(ColorNear(At(75, 30), kMiddle, 12));
  // A corner outside the ellipse and a point past its right end must stay exactly white.
  EXPECT_EQ(At(3, 3), clWhite);
  EXPECT_EQ(At(150, 30), clWhite);
}

TEST_F(PathGradient, MovesItsCentreToTheCentrePoint) {
  auto ellipse = NewPath();
  AaAddPathEllipse(ellipse.get(), 0, 0, 100, 60);
  auto brush = Over(ellipse.get());
  AaSetPathGradientCenterColor(brush.get(), kRed);
  int count = 1;
  const TAaArgb blue = kBlue;
  AaSetPathGradientSurroundColors(brush.get(), &blue, count);
  // With the centre moved up to y = 5, red sits near the top, and the bottom of the outline at y =
  // 58 is still blue.
  ASSERT_EQ(AaSetPathGradientCenterPoint(brush.get(), {50, 5}), TAaStatus::Ok);
  FillAll(brush.get());
  EXPECT_TRUE(ColorNear(At(50, 5), clRed, 16));
  EXPECT_TRUE(ColorNear(At(50, 58), clBlue, 16));
}

TEST_F(PathGradient, GivesEachPointOfTheOutlineItsColour) {
  auto square = NewPath();
  AaAddPathRectangle(square.get(), 0, 0, 100, 100);
  auto brush = Over(square.get());
  // The probes show these colours landing on corners (0,0), (100,0), (100,100) and (0,100) in that
  // order; kGreen is full green, which reads as clLime.
  const TAaArgb corners[] = {kRed, kGreen, kBlue, kBlack};
  int count = 4;
  ASSERT_EQ(AaSetPathGradientSurroundColors(brush.get(), corners, count), TAaStatus::Ok);
  AaSetPathGradientCenterColor(brush.get(), AaArgb(255, 128, 128, 128));
  FillAll(brush.get());
  EXPECT_TRUE(ColorNear(At(1, 1), clRed, 12));
  EXPECT_TRUE(ColorNear(At(98, 1), clLime, 12));
  EXPECT_TRUE(ColorNear(At(98, 98), clBlue, 12));
  EXPECT_TRUE(ColorNear(At(1, 98), clBlack, 12));
  EXPECT_TRUE(ColorNear(At(50, 50), clGray, 4));
}

TEST_F(PathGradient, TakesNoMoreSurroundColoursThanPoints) {
  auto ellipse = NewPath();
  AaAddPathEllipse(ellipse.get(), 0, 0, 10, 10);
  auto brush = Over(ellipse.get());
  int points = 0;
  ASSERT_EQ(AaGetPathGradientPointCount(brush.get(), points), TAaStatus::Ok);
  // The brush reports 13 points for this ellipse, so 14 colours are one too many.
  EXPECT_EQ(points, 13);
  const std::vector<TAaArgb> colours(14, kBlue);
  int count = 14;
  EXPECT_EQ(AaSetPathGradientSurroundColors(brush.get(), colours.data(), count), TAaStatus::InvalidParameter);
  count = 0;
  // A count of zero and, below, a null colour array are refused as well.
  EXPECT_EQ(AaSetPathGradientSurroundColors(brush.get(), colours.data(), count), TAaStatus::InvalidParameter);
  count = 1;
  EXPECT_EQ(AaSetPathGradientSurroundColors(brush.get(), nullptr, count), TAaStatus::InvalidParameter);
  EXPECT_EQ(AaSetPathGradientCenterColor(SolidBrush(kRed).get(), kBlue), TAaStatus::InvalidParameter);

  TAaBrush* none = nullptr;
  auto empty = NewPath();
  // A path with no figures cannot carry a path gradient.
  EXPECT_EQ(AaCreatePathGradientBrush(empty.get(), none), TAaStatus::InvalidParameter);
}

// Stroke draws Path with Pen and fails the test at once if the call is refused.
class Pens : public AntiAliasedSurface {
protected:
  void Stroke(TAaPen* Pen, TAaPath* Path) { ASSERT_EQ(AaDrawPath(Graphics(), Pen, Path), TAaStatus::Ok); }
};

TEST_F(Pens, StrokeTheirWidthAboutThePath) {
  auto line = NewPath();
  AaAddPathLine(line.get(), 10, 50, 150, 50);
  Stroke(Pen(kBlack, 4).get(), line.get());
  // A 4-pixel pen centred on y = 50 covers y 48 to 51, that is Rect bottom 52, exclusive.
  EXPECT_EQ(Ink(), Rect(10, 48, 150, 52));
  Clear();
  Stroke(Pen(kBlack, 3, TAaUnit::Point).get(), line.get());  // 4 pixels
  EXPECT_EQ(Ink(), Rect(10, 48, 150, 52));
}

TEST_F(Pens, DashInMultiplesOfTheirWidth) {
  auto line = NewPath();
  AaAddPathLine(line.get(), 0, 10, 100, 10);
  auto pen = Pen(kBlack, 2);
  ASSERT_EQ(AaSetPenDashStyle(pen.get(), TAaDashStyle::Dot), TAaStatus::Ok);
  Stroke(pen.get(), line.get());
  // Dots two pixels long, two apart.
  for (int x = 0; x < 16; ++x) EXPECT_EQ(At(x, 10), (x / 2) % 2 == 0 ? clBlack : clWhite) << x;
  Clear();
  ASSERT_EQ(AaSetPenDashStyle(pen.get(), TAaDashStyle::Dash), TAaStatus::Ok);
  Stroke(pen.get(), line.get());
  // With a 2-pixel pen, each dash is 6 pixels on and 2 off, repeating every 8.
  for (int x = 0; x < 16; ++x) EXPECT_EQ(At(x, 10), x % 8 < 6 ? clBlack : clWhite) << x;
}

TEST_F(Pens, InsetPensStayInsideClosedFigures) {
  auto square = NewPath();
  AaAddPathRectangle(square.get(), 20, 20, 40, 40);
  auto pen = Pen(kBlack, 6);
  Stroke(pen.get(), square.get());
  // A centred 6-pixel pen extends 3 pixels either side of the 20..60 outline, giving 17..63.
  EXPECT_EQ(Ink(), Rect(17, 17, 63, 63));
  Clear();
  ASSERT_EQ(AaSetPenAlignment(pen.get(), TAaPenAlignment::Inset), TAaStatus::Ok);
  Stroke(pen.get(), square.get());
  // Inset puts all 6 pixels inside the outline: x = 25 is inked and x = 27 is not.
  EXPECT_EQ(Ink(), Rect(20, 20, 60, 60));
  EXPECT_EQ(At(25, 40), clBlack);
  EXPECT_EQ(At(27, 40), clWhite);
}

TEST_F(Pens, RefuseNegativeWidths) {
  TAaPen* pen = nullptr;
  // A negative width is refused, and so is a null pen.
  EXPECT_EQ(AaCreatePen(kBlack, -1, TAaUnit::World, pen), TAaStatus::InvalidParameter);
  EXPECT_EQ(AaSetPenDashStyle(nullptr, TAaDashStyle::Dot), TAaStatus::InvalidParameter);
}

}  // namespace
