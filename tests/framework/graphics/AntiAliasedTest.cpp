/*
 * Checks core drawing on the fixture's canvas-backed graphics: rectangle fills with and without
 * smoothing, where thin lines fall relative to pixel centres, mapping through the canvas's window
 * origin and clip, change notification, clipping to combined regions, and parameter checks. Each
 * test paints through Graphics() and reads the result back with At and Ink.
 */
#include "framework/graphics/AntiAliased.h"

#include <gtest/gtest.h>

#include "tests/framework/graphics/AntiAliasedFixture.h"

namespace {

using AntiAliased = AntiAliasedSurface;

TEST_F(AntiAliased, FillsWholePixelsFromTheRectangleWithoutSmoothing) {
  // Unsmoothed, a fill at (10, 20) of 30 x 15 covers exactly 10..39 by 20..34, so the extent ends
  // at 10 + 30 and 20 + 15 with no partial pixels.
  Fill(kRed, 10, 20, 30, 15);
  EXPECT_EQ(Ink(), Rect(10, 20, 40, 35));
  EXPECT_EQ(At(25, 27), clRed);
}

TEST_F(AntiAliased, SmoothedFillsKeepTheirCentreAndBlendOnlyTheirEdges) {
  ASSERT_EQ(AaSetSmoothingMode(Graphics(), TAaSmoothingMode::AntiAlias), TAaStatus::Ok);
  // Offset by half a pixel, the edges at 10.5 and 40.5 cut pixels 10 and 40 in half; the last
  // touched column is 40, hence the expected right edge of 41, with one pixel of slack each way.
  Fill(kBlue, 10.5f, 20.5f, 30, 15);
  EXPECT_EQ(At(25, 27), clBlue);
  const TRect ink = Ink();
  EXPECT_LE(std::abs(ink.Left - 10), 1);
  EXPECT_LE(std::abs(ink.Right - 41), 1);
  EXPECT_NE(At(10, 27), clBlue);  // half covered
}

// A pixel's centre lies on whole coordinates: a one-pixel line along y = 5
// covers row 5 alone, in its full colour, even when smoothed.
TEST_F(AntiAliased, OnePixelLinesOnWholeCoordinatesCoverOneRow) {
  ASSERT_EQ(AaSetSmoothingMode(Graphics(), TAaSmoothingMode::HighQuality), TAaStatus::Ok);
  auto path = NewPath();
  AaAddPathLine(path.get(), 10, 5, 30, 5);
  ASSERT_EQ(AaDrawPath(Graphics(), Pen(kBlack, 1).get(), path.get()), TAaStatus::Ok);
  EXPECT_EQ(At(20, 5), clBlack);
  EXPECT_EQ(At(20, 4), clWhite);
  EXPECT_EQ(At(20, 6), clWhite);
}

TEST_F(AntiAliased, PaintsInTheCanvasCoordinatesAndInsideItsClip) {
  // The origin maps logical (0, 0) to device (50, 10), and the logical clip 0..20 becomes device
  // 50..70, so the 40-wide fill is cut to 20 pixels: Rect(50, 10, 70, 15).
  SetWindowOrgEx(Canvas(), -50, -10, nullptr);
  IntersectClipRect(Canvas(), 0, 0, 20, 100);
  Fill(kRed, 0, 0, 40, 5);
  SetWindowOrgEx(Canvas(), 0, 0, nullptr);
  EXPECT_EQ(Ink(), Rect(50, 10, 70, 15));
}

TEST_F(AntiAliased, DrawingCountsAsAChangeOfTheCanvas) {
  int changes = 0;
  // Exactly one change per fill call is expected, however many pixels the fill touches.
  Canvas()->OnChange = [&](TObject*) { ++changes; };
  Fill(kRed, 0, 0, 5, 5);
  EXPECT_EQ(changes, 1);
}

// The clip of the quick-access strip: a rectangle with an ellipse added at
// its right end and one taken out at its left end.
TEST_F(AntiAliased, ClipsToACombinedRegion) {
  TAaRegion* raw = nullptr;
  // The clip is the rectangle 40..140 by 20..80, plus an ellipse centred at (150, 50) with radius
  // 30, minus one centred at (40, 50) with half-widths 20 and 30.
  ASSERT_EQ(AaCreateRegionRect({40, 20, 100, 60}, raw), TAaStatus::Ok);
  TAaOwned<TAaRegion> clip(raw);
  auto added = NewPath(), removed = NewPath();
  AaAddPathEllipse(added.get(), 120, 20, 60, 60);
  AaAddPathEllipse(removed.get(), 20, 20, 40, 60);
  TAaRegion* ellipse = nullptr;
  ASSERT_EQ(AaCreateRegionPath(added.get(), ellipse), TAaStatus::Ok);
  TAaOwned<TAaRegion> addedRegion(ellipse);
  ASSERT_EQ(AaCombineRegionRegion(clip.get(), addedRegion.get(), TAaCombineMode::Union), TAaStatus::Ok);
  ASSERT_EQ(AaCombineRegionPath(clip.get(), removed.get(), TAaCombineMode::Exclude), TAaStatus::Ok);
  ASSERT_EQ(AaSetClipRegion(Graphics(), clip.get(), TAaCombineMode::Replace), TAaStatus::Ok);
  Fill(kGreen, 0, 0, kWidth, kHeight);

  struct Case {
    int X, Y;
    bool Painted;
  };
  // (170, 50) lies only in the added ellipse, (45, 50) in the removed one, and (65, 50) is in the
  // rectangle past the removed ellipse's right edge at 60.
  const Case cases[] = {{100, 50, true}, {170, 50, true}, {190, 22, false}, {45, 50, false},
                        {65, 50, true},  {10, 50, false}, {100, 90, false}};
  // The green fill reads back as clLime, so a pixel counts as painted only if it matches that
  // colour exactly.
  for (const Case& c : cases) EXPECT_EQ(At(c.X, c.Y) == clLime, c.Painted) << c.X << ", " << c.Y;

  // A second region narrows the clip; a reset removes it.
  TAaRegion* narrow = nullptr;
  ASSERT_EQ(AaCreateRegionRect({0, 0, 80, kHeight}, narrow), TAaStatus::Ok);
  TAaOwned<TAaRegion> narrowRegion(narrow);
  Clear();
  // Intersect narrows the existing clip to x < 80: (85, 50) is now cut off, and (45, 50) is still
  // removed from the earlier clip.
  AaSetClipRegion(Graphics(), narrowRegion.get(), TAaCombineMode::Intersect);
  Fill(kGreen, 0, 0, kWidth, kHeight);
  EXPECT_EQ(At(75, 50), clLime);
  EXPECT_EQ(At(85, 50), clWhite);
  EXPECT_EQ(At(45, 50), clWhite);
  Clear();
  // After a reset no clip is left, so the fill covers the whole surface.
  ASSERT_EQ(AaResetClip(Graphics()), TAaStatus::Ok);
  Fill(kGreen, 0, 0, kWidth, kHeight);
  EXPECT_EQ(Ink(), Rect(0, 0, kWidth, kHeight));
}

TEST_F(AntiAliased, RefusesMissingObjectsAndCanvasesWithoutASurface) {
  auto brush = SolidBrush(kRed);
  auto pen = Pen(kRed, 1);
  auto path = NewPath();
  EXPECT_EQ(AaFillRectangle(nullptr, brush.get(), 0, 0, 1, 1), TAaStatus::InvalidParameter);
  EXPECT_EQ(AaFillRectangle(Graphics(), nullptr, 0, 0, 1, 1), TAaStatus::InvalidParameter);
  EXPECT_EQ(AaDrawPath(Graphics(), nullptr, path.get()), TAaStatus::InvalidParameter);
  EXPECT_EQ(AaDrawPath(Graphics(), pen.get(), nullptr), TAaStatus::InvalidParameter);
  EXPECT_EQ(AaSetClipRegion(Graphics(), nullptr, TAaCombineMode::Replace), TAaStatus::InvalidParameter);
  EXPECT_EQ(AaSetSmoothingMode(nullptr, TAaSmoothingMode::AntiAlias), TAaStatus::InvalidParameter);

  TAaGraphics* graphics = reinterpret_cast<TAaGraphics*>(1);
  // On failure AaCreateGraphics writes null over the sentinel, both for a null canvas and for a
  // canvas that has nothing attached; the latter is a GenericError rather than a parameter error.
  EXPECT_EQ(AaCreateGraphics(nullptr, graphics), TAaStatus::InvalidParameter);
  EXPECT_EQ(graphics, nullptr);
  TCanvas unbound;
  EXPECT_EQ(AaCreateGraphics(&unbound, graphics), TAaStatus::GenericError);
  EXPECT_EQ(graphics, nullptr);
}

}  // namespace
