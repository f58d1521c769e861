/*
 * Checks the office paint helpers pixel by pixel: colour shading, blending and ARGB packing with
 * exact channel values, banded gradients and their split points, rectangle centring, the engraved
 * drop-down arrow, the hotkey underline in vertical text, the scalable-font check, and painting
 * the graphic children of a windowed control from a given child upward. Each test draws into a
 * small bitmap and reads single pixels back.
 */
#include "components/office/OxPaintUtils.h"

#include <gtest/gtest.h>

#include "framework/controls/Forms.h"
#include "framework/graphics/Bitmaps.h"

TEST(OxPaintUtils, ShadeAndBlendGiveExactChannels) {
  struct TCase {
    TColor Got, Expected;
  };
  // Shading 128 and 255 by -10 gives 115 and 230, which fits 90% of each rounded. Blending at 50
  // halves each channel, with 127.5 rounding to 128. At 25, 255 gives 64. A weight of 100 keeps
  // the first colour and 0 gives the second.
  const TCase cases[] = {
      {ShadeColor(RGB(0, 128, 255), -10), RGB(0, 115, 230)},
      {ShadeColor(RGB(0, 128, 255), 10), RGB(10, 128, 255)},
      {ShadeColor(RGB(0, 0, 0), -10), RGB(0, 0, 0)},
      {ShadeColorRGB(0xF5F0E1, -10, -10, 0), 0xF5D8CA},  // the glow buttons' default down colour
      {ShadeColorRGB(0xFFFFFF, -5, -5, -5), 0xF2F2F2},
      {BlendColor(RGB(200, 100, 0), RGB(0, 0, 255), 50), RGB(100, 50, 128)},
      {BlendColor(RGB(255, 0, 0), RGB(0, 0, 0), 25), RGB(64, 0, 0)},
      {BlendColor(clBtnFace, clWhite, 100), clBtnFace},
      {BlendColor(clBtnFace, clWindow, 0), clWindow},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].Got, cases[i].Expected) << "case " << i;
  // Full alpha sits above the red, green and blue bytes in that order.
  EXPECT_EQ(ColorToARGB(RGB(1, 2, 3)), 0xFF010203u);
}

TEST(OxPaintUtils, GradientBandsStepFromTheFirstColour) {
  TBitmap bitmap(41, 4);
  TCanvas* canvas = bitmap.Canvas();
  // Band k is the first colour plus k quarters of the difference; k = 1 gives 50, 25, 10. The
  // sampled pixels sit mid-band, so it does not matter which band takes the 41st pixel.
  DrawGradient(canvas, RGB(0, 0, 0), RGB(200, 100, 40), true, TRect{0, 0, 41, 4}, 4);
  // Bands of 10 pixels: 0, 50, 100, 150 of red.
  EXPECT_EQ(canvas->Pixels(0, 1), RGB(0, 0, 0));
  EXPECT_EQ(canvas->Pixels(15, 1), RGB(50, 25, 10));
  EXPECT_EQ(canvas->Pixels(25, 1), RGB(100, 50, 20));
  EXPECT_EQ(canvas->Pixels(35, 1), RGB(150, 75, 30));

  TBitmap single(10, 10);
  // With 0 bands, both ends read the first colour, so no step towards the second is drawn.
  DrawGradient(single.Canvas(), clRed, clBlue, false, TRect{0, 0, 10, 10}, 0);
  EXPECT_EQ(single.Canvas()->Pixels(5, 0), clRed);
  EXPECT_EQ(single.Canvas()->Pixels(5, 9), clRed);
}

TEST(OxPaintUtils, GlowButtonGradientReachesTheFarEdge) {
  // Two bands over 10 pixels: the toolbar's split at 4.5 (rounded to 4), the
  // glow button's at 5.
  TBitmap toolBar(10, 2), glow(10, 2);
  DrawGradient(toolBar.Canvas(), clBlack, clWhite, true, TRect{0, 0, 10, 2}, 2);
  DrawGradient(glow.Canvas(), clBlack, clWhite, true, TRect{0, 0, 10, 2}, 2, TGradientSpread::gsGlowButton);
  // With two bands, the second is halfway from black to white, 128. The toolbar's split at 4 puts
  // pixel 4 in that band, while the glow split at 5 leaves it black.
  EXPECT_EQ(toolBar.Canvas()->Pixels(4, 0), RGB(128, 128, 128));
  EXPECT_EQ(glow.Canvas()->Pixels(4, 0), clBlack);
}

TEST(OxPaintUtils, CenteredRectKeepsTheCentre) {
  TRect r{10, 20, 30, 60};
  // A 6 by 8 box in the 20 by 40 rectangle: left 10 + (20 - 6) / 2 = 17, top 20 + (40 - 8) / 2 =
  // 36.
  CenteredRect(r, 6, 8);
  EXPECT_EQ(r.Left, 17);
  EXPECT_EQ(r.Right, 23);
  EXPECT_EQ(r.Top, 36);
  EXPECT_EQ(r.Bottom, 44);
}

TEST(OxPaintUtils, DropDownArrowIsEngraved) {
  TBitmap bitmap(10, 10);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush()->SetColor(clLime);
  canvas->FillRect(TRect{0, 0, 10, 10});
  // The top row spans x 2 to 6 and narrows to x 4 at y 4. The white pixels beside and below the
  // black ones are the engraving, and x 7 keeps the lime fill.
  DrawDropDownArrow(canvas, TPoint{2, 2}, clBlack, true, clWhite);
  for (int x = 2; x <= 6; ++x) EXPECT_EQ(canvas->Pixels(x, 2), clBlack) << x;
  EXPECT_EQ(canvas->Pixels(2, 3), clWhite);
  EXPECT_EQ(canvas->Pixels(3, 3), clBlack);
  EXPECT_EQ(canvas->Pixels(4, 4), clBlack);
  EXPECT_EQ(canvas->Pixels(4, 5), clWhite);
  EXPECT_EQ(canvas->Pixels(7, 2), clLime);
}

TEST(OxPaintUtils, VerticalHotkeyTextUnderlinesTheHotkeyLeftOfTheText) {
  struct TCase {
    String Caption;
    String Before, Hotkey;  // empty hotkey: no underline
  };
  // A doubled ampersand is a literal "&" and underlines nothing, as does a trailing one. Before is
  // the text ahead of the hotkey with doubled ampersands collapsed, so "A&&B&Cd" gives "A&B".
  const TCase cases[] = {
      {"&File", "", "F"}, {"Ed&it", "Ed", "i"}, {"A&&B", "", ""}, {"A&&B&Cd", "A&B", "C"}, {"Tail&", "", ""},
  };
  for (const TCase& c : cases) {
    TBitmap bitmap(120, 60);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(TRect{0, 0, 120, 60});
    canvas->Font()->SetColor(clRed);
    canvas->Brush()->SetStyle(bsClear);
    const TPoint origin{40, 2};
    DrawVerticalHotkeyText(canvas, c.Caption, origin);
    // The text runs downward, so the underline is a vertical line one text height left of the
    // origin, plus 1. Scanning that column, the first red pixel gives where the line starts and
    // the count gives its length.
    const int x = origin.X - canvas->TextHeight("Wg") + 1;
    int underlined = 0, top = -1;
    for (int y = 0; y < 60; ++y)
      if (canvas->Pixels(x, y) == clRed) {
        ++underlined;
        if (top < 0) top = y;
      }
    if (c.Hotkey.empty()) {
      EXPECT_EQ(underlined, 0) << c.Caption;
      continue;
    }
    // The underline starts after the text ahead of the hotkey and is as long as the hotkey is
    // wide.
    EXPECT_EQ(top, origin.Y + canvas->TextWidth(c.Before)) << c.Caption;
    EXPECT_EQ(underlined, canvas->TextWidth(c.Hotkey)) << c.Caption;
  }
}

TEST(OxPaintUtils, OnlyListedVectorFontsAreScalable) {
  // A null canvas and an unknown font name both give false, while the first font the screen lists
  // gives true.
  EXPECT_FALSE(IsScalableScreenFont(nullptr));
  TBitmap bitmap(10, 10);
  bitmap.Canvas()->Font()->SetName("No Such Font Here");
  EXPECT_FALSE(IsScalableScreenFont(bitmap.Canvas()));
  ASSERT_GT(Screen->Fonts()->Count(), 0);
  bitmap.Canvas()->Font()->SetName(Screen->Fonts()->Strings(0));
  EXPECT_TRUE(IsScalableScreenFont(bitmap.Canvas()));
}

namespace {

// Fills its whole client area with one colour, so one pixel shows whether it was painted.
class TSpot : public TGraphicControl {
public:
  TSpot(TComponent* AOwner, TColor AColour) : TGraphicControl(AOwner), Colour(AColour) {}
  TColor Colour;

protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Colour);
    Canvas()->FillRect(ClientRect());
  }
};

}  // namespace

// Passing nullptr paints every graphic child. Passing below paints only the children above it, so
// the red spot is missing and the lime one is still painted.
TEST(OxPaintUtils, WinCtrlPaintsAnyControlsGraphicChildrenAboveFirst) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 100, 60);
  auto* below = new TSpot(&form, clRed);
  below->SetBounds(10, 10, 10, 10);
  below->SetParent(&form);
  auto* above = new TSpot(&form, clLime);
  above->SetBounds(40, 10, 10, 10);
  above->SetParent(&form);
  TBitmap all(100, 60), aboveBelow(100, 60);
  TWinCtrl::PaintControls(&form, all.Canvas(), nullptr);
  TWinCtrl::PaintControls(&form, aboveBelow.Canvas(), below);
  EXPECT_EQ(all.Canvas()->Pixels(15, 15), clRed);
  EXPECT_EQ(all.Canvas()->Pixels(45, 15), clLime);
  EXPECT_NE(aboveBelow.Canvas()->Pixels(15, 15), clRed);
  EXPECT_EQ(aboveBelow.Canvas()->Pixels(45, 15), clLime);
}
