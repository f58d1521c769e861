/*
 * Draws captions onto a white 200 x 30 bitmap and reads back its pixels to check the trimmed-text
 * and anti-aliased text painters. The tests check that measuring draws nothing and where the ink
 * ends. They also check that a box too narrow for one character shows only the ellipsis and that
 * disabled text comes out grey. InkEnd scans columns from the right and treats any pixel whose red
 * part is below 160 as ink.
 */
#include "components/office/OxTextPaint.h"

#include <gtest/gtest.h>

#include "components/office/OxPaintUtils.h"
#include "framework/graphics/Bitmaps.h"

namespace {

struct OxTextPaintSurface : ::testing::Test {
  TBitmap Bitmap{200, 30};
  TCanvas* Canvas = Bitmap.Canvas();
  TFont Font;
  void SetUp() override {
    Canvas->Brush()->SetColor(clWhite);
    Canvas->FillRect(TRect{0, 0, 200, 30});
    Font.SetName("DejaVu Sans");
    Font.SetSize(9);
    Font.SetColor(clBlack);
    Canvas->Font()->Assign(&Font);
    // The pixel checks assume a scalable screen font, so the test stops here without one.
    ASSERT_TRUE(IsScalableScreenFont(Canvas));
  }
  // The rightmost column holding ink, -1 for none.
  int InkEnd() {
    for (int x = 199; x >= 0; --x)
      for (int y = 0; y < 30; ++y)
        if (GetRValue(Canvas->Pixels(x, y)) < 160) return x;
    return -1;
  }
};

}  // namespace

TEST_F(OxTextPaintSurface, TrimmedTextEndsInsideItsLayoutAndMeasuresTheWholeText) {
  struct TCase {
    bool Ellipsis, WordWrap;
  };
  const TCase cases[] = {{true, false}, {false, false}, {true, true}};
  for (const TCase& c : cases) {
    // Each case repaints the white ground so that ink from the previous case cannot count.
    SetUp();
    TRect measured;
    DrawTrimmedText(Canvas, TTextAlign::taLeft, 0, measured, c.WordWrap, c.Ellipsis, TAntiAlias::aaAntiAlias, false,
                    true, &Font, "A caption far too long for its room", MakeRect(0, 0, 60, 30));
    EXPECT_EQ(InkEnd(), -1) << "measuring draws nothing";
    EXPECT_GT(measured.Width(), 0);
    TRect drawn;
    DrawTrimmedText(Canvas, TTextAlign::taLeft, 0, drawn, c.WordWrap, c.Ellipsis, TAntiAlias::aaAntiAlias, true,
                    true, &Font, "A caption far too long for its room", MakeRect(0, 0, 60, 30));
    // The out box holds the measure of the whole untrimmed caption, wider than the 60-pixel
    // layout, while the ink itself stays within x 61.
    EXPECT_GT(drawn.Width(), 60) << "the out box is the untrimmed text";
    EXPECT_GT(InkEnd(), 30);
    EXPECT_LE(InkEnd(), 61);
  }
}

TEST_F(OxTextPaintSurface, EllipsisAloneWhenNotOneCharacterFits) {
  TRect box;
  const float dotsWidth = 40;
  DrawTrimmedText(Canvas, TTextAlign::taLeft, 0, box, false, true, TAntiAlias::aaAntiAlias, false, true, &Font, "...",
                  MakeRect(0, 0, 1000, 30));
  const int dots = box.Width();
  // The dots are measured alone first; they must be under 40 pixels wide for the box below to make
  // sense.
  ASSERT_LT(dots, dotsWidth);
  SetUp();
  // Room for the dots, not for "W" and the dots.
  DrawTrimmedText(Canvas, TTextAlign::taLeft, 0, box, false, true, TAntiAlias::aaAntiAlias, true, true, &Font,
                  "WWWW", MakeRect(0, 0, dots + 1, 30));
  EXPECT_GE(InkEnd(), dots - 4);
  EXPECT_LE(InkEnd(), dots + 1);
  TBitmap reference(200, 30);
  reference.Canvas()->Brush()->SetColor(clWhite);
  reference.Canvas()->FillRect(TRect{0, 0, 200, 30});
  DrawTrimmedText(reference.Canvas(), TTextAlign::taLeft, 0, box, false, true, TAntiAlias::aaAntiAlias, true, true,
                  &Font, "...", MakeRect(0, 0, dots + 1, 30));
  // Pixel for pixel, "WWWW" in a box of dots + 1 pixels must look exactly like "..." drawn alone,
  // so no W was kept.
  for (int x = 0; x < dots + 2; ++x)
    for (int y = 0; y < 30; ++y) ASSERT_EQ(Canvas->Pixels(x, y), reference.Canvas()->Pixels(x, y)) << x << "," << y;
}

TEST_F(OxTextPaintSurface, AntiAliasTextAlignsAcrossAndGreysWhenDisabled) {
  TRect box;
  DrawAntiAliasText(Canvas, TTextAlign::taRight, MakeRect(0, 0, 200, 30), box, TAntiAlias::aaAntiAlias, true, true,
                    &Font, "Go");
  EXPECT_GE(InkEnd(), 190);
  SetUp();
  DrawAntiAliasText(Canvas, TTextAlign::taLeft, MakeRect(0, 0, 200, 30), box, TAntiAlias::aaAntiAlias, true, false,
                    &Font, "Go");
  EXPECT_LT(InkEnd(), 30);
  int darkest = 255;
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 30; ++y) darkest = std::min<int>(darkest, GetRValue(Canvas->Pixels(x, y)));
  // With the enabled flag false, no pixel goes darker than 0x70 in red, so the text is grey rather
  // than black.
  EXPECT_GE(darkest, 0x70) << "disabled text is grey, not black";
  TRect plain;
  DrawAntiAliasText(Canvas, TTextAlign::taLeft, MakeRect(0, 0, 200, 30), plain, TAntiAlias::aaNone, false, true,
                    &Font, "Two words");
  // Measured with aaNone, "Two words" comes out taller than one line even in 200 pixels, laid out
  // word by word as the message says.
  EXPECT_GT(plain.Height(), Canvas->TextHeight("Tw")) << "measured word by word";
}
