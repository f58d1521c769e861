#include "components/controls/EcPaintUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<TBitmap> WhiteSurface(int Width, int Height) {
  auto bitmap = std::make_unique<TBitmap>(Width, Height);
  bitmap->SetPixelFormat(pf24bit);
  bitmap->Canvas()->Brush()->SetColor(clWhite);
  bitmap->Canvas()->FillRect(Rect(0, 0, Width, Height));
  return bitmap;
}

// Within one step of the expected colour on every channel.
bool Near(TColor A, TColor B) {
  return std::abs(GetRValue(A) - GetRValue(B)) <= 1 && std::abs(GetGValue(A) - GetGValue(B)) <= 1 &&
         std::abs(GetBValue(A) - GetBValue(B)) <= 1;
}

}  // namespace

TEST(EcGradient, LinearShapesRunFromStartToStop) {
  auto surface = WhiteSurface(20, 40);
  TCanvas* c = surface->Canvas();
  PaintGradientRect(c, Rect(0, 0, 20, 40), gdHorizontalEnd, clWhite, clBlack, 1);
  EXPECT_EQ(c->Pixels(5, 39), clBlack);
  EXPECT_TRUE(Near(c->Pixels(5, 0), clWhite));
  for (int y = 1; y < 40; ++y) ASSERT_LE(GetRValue(c->Pixels(3, y)), GetRValue(c->Pixels(3, y - 1)));
  EXPECT_EQ(c->Pixels(0, 17), c->Pixels(19, 17));

  PaintGradientRect(c, Rect(0, 0, 20, 40), gdVerticalCenter, clRed, clBlue, 1);
  EXPECT_EQ(c->Pixels(10, 3), clBlue);
  EXPECT_TRUE(Near(c->Pixels(0, 3), clRed));
  EXPECT_EQ(c->Pixels(19, 3), clRed);
  EXPECT_EQ(c->Pixels(4, 0), c->Pixels(4, 39));
}

TEST(EcGradient, DiagonalAndBoxShapes) {
  auto surface = WhiteSurface(30, 30);
  TCanvas* c = surface->Canvas();
  PaintGradientRect(c, Rect(0, 0, 30, 30), gdDiagonalDown, clBlack, clWhite, 1);
  EXPECT_LT(GetRValue(c->Pixels(0, 0)), 20);
  EXPECT_GT(GetRValue(c->Pixels(29, 29)), 235);
  EXPECT_EQ(c->Pixels(3, 10), c->Pixels(10, 3));
  PaintGradientRect(c, Rect(0, 0, 30, 30), gdDiagonalUp, clBlack, clWhite, 1);
  EXPECT_LT(GetRValue(c->Pixels(0, 29)), 20);

  PaintGradientRect(c, Rect(0, 0, 30, 30), gdSquareBox, clBlack, clWhite, 1);
  EXPECT_EQ(c->Pixels(14, 14), clWhite);
  EXPECT_TRUE(Near(c->Pixels(0, 0), clBlack));
  EXPECT_EQ(c->Pixels(0, 0), c->Pixels(29, 29));
  EXPECT_EQ(c->Pixels(5, 14), c->Pixels(24, 14));
  EXPECT_EQ(c->Pixels(14, 5), c->Pixels(5, 14));
}

TEST(EcGradient, DegenerateSizesDrawNothingOrASolidFill) {
  auto surface = WhiteSurface(10, 10);
  TCanvas* c = surface->Canvas();
  PaintGradientRect(c, Rect(2, 2, 2, 8), gdVerticalEnd, clRed, clBlue, 1);
  for (int y = 0; y < 10; ++y) ASSERT_EQ(c->Pixels(2, y), clWhite);
  PaintGradientRect(c, Rect(2, 2, 3, 8), gdVerticalEnd, clRed, clBlue, 1);
  EXPECT_EQ(c->Pixels(2, 4), clBlue);
  PaintGradientRect(c, Rect(0, 0, 10, 1), gdHorizontalCenter, clRed, clBlue, 1);
  EXPECT_EQ(c->Pixels(5, 0), clBlue);
  PaintGradientRect(c, Rect(0, 0, 2, 2), gdBigSquareBox, clRed, clBlue, 1);
  EXPECT_EQ(c->Pixels(1, 1), clRed);
  PaintGradientRect(c, Rect(0, 0, 4, 4), gdBigSquareBox, clRed, clBlue, 1);
  EXPECT_NE(c->Pixels(1, 1), clWhite);
  PaintGradientRect(c, Rect(0, 0, 10, 10), gdDiagonalDown, clGreen, clGreen, 1);
  EXPECT_EQ(c->Pixels(9, 9), clGreen);
}

TEST(EcGradient, SystemColoursAreResolved) {
  auto surface = WhiteSurface(4, 4);
  PaintGradientRect(surface->Canvas(), Rect(0, 0, 4, 4), gdHorizontalEnd, clBtnFace, clBtnShadow, 1);
  EXPECT_EQ(surface->Canvas()->Pixels(0, 3), ColorToRGB(clBtnShadow));
}

TEST(EcBitmaps, FlipAndTransparentCopy) {
  auto bitmap = WhiteSurface(3, 2);
  bitmap->Canvas()->SetPixels(0, 0, clRed);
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
  PaintTransparentBitmap(target->Canvas(), bitmap.get(), Rect(0, 0, 6, 4), clWhite, Rect(0, 0, 3, 2));
  EXPECT_EQ(target->Canvas()->Pixels(0, 3), clRed);
  EXPECT_EQ(target->Canvas()->Pixels(5, 0), clYellow);
}
