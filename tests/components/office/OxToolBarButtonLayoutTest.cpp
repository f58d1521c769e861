/*
 * Checks the layout arithmetic of toolbar buttons. This covers the size a button asks for from its
 * image, caption and drop-down part, and where the image and caption go inside a part for each
 * glyph position. It also covers the pixel rules for generated disabled and shadow glyphs.
 */
#include "components/office/OxToolBarButtonLayout.h"

#include <gtest/gtest.h>

#include "framework/graphics/GdiDraw.h"

namespace {
using GP = TGlyphPosition;

struct SizeCase {
  const char* Name;
  TButtonContent Content;
  int Width, Height;
};
}  // namespace

TEST(OxToolBarButtonLayout, AButtonAsksForItsContentWithMarginsAndADropDownPart) {
  // A 16-pixel image takes 8 pixels of margin (24), and a drop-down part adds 12 across (36), or
  // 12 down on a vertical toolbar. An image beside a 40-pixel caption gives 16 + 4 + 40 + 8 = 68,
  // and stacking gives 16 + 13 + 12 = 41 in height.
  const SizeCase cases[] = {
      {"image only", {16, 16, 0, 13}, 24, 24},
      {"image and drop-down part", {16, 16, 0, 13, GP::gpLeft, false, false, true}, 36, 24},
      {"nothing at all", {0, 0, 0, 13}, 15, 21},
      {"nothing but a drop-down part", {0, 0, 0, 13, GP::gpLeft, false, false, true}, 27, 21},
      {"image beside caption", {16, 16, 40, 13}, 16 + 4 + 40 + 8, 24},
      {"caption only", {0, 0, 40, 13}, 48, 21},
      {"caption right of a tall image", {16, 24, 40, 13, GP::gpRight}, 68, 32},
      {"image above", {16, 16, 0, 13, GP::gpTop}, 24, 16 + 13 + 12},
      {"image below a wide caption", {16, 16, 50, 13, GP::gpBottom}, 58, 41},
      {"quick access margins", {16, 16, 0, 13, GP::gpLeft, false, true}, 32, 24},
      {"vertical toolbar", {16, 16, 0, 13, GP::gpLeft, true, false, true}, 24, 36},
  };
  for (const auto& c : cases) {
    const TSize size = ButtonContentSize(c.Content);
    EXPECT_EQ(size.cx, c.Width) << c.Name;
    EXPECT_EQ(size.cy, c.Height) << c.Name;
  }
}

TEST(OxToolBarButtonLayout, ImageAndCaptionArePlacedByGlyphPosition) {
  struct Case {
    GP Position;
    TPoint Image;
    TRect Caption;
    unsigned Format;
  };
  // A 70 x 40 part, a 16 x 16 image and a 30 x 13 caption: 4 pixels between.
  const Case cases[] = {
      {GP::gpLeft, {10, 12}, Rect(30, 0, 70, 40), DT_SINGLELINE | DT_VCENTER},
      {GP::gpTop, {27, 3}, Rect(0, 23, 70, 40), DT_SINGLELINE | DT_CENTER},
      {GP::gpRight, {44, 12}, Rect(10, 0, 40, 40), DT_SINGLELINE | DT_RIGHT | DT_VCENTER},
      {GP::gpBottom, {27, 21}, Rect(0, 4, 70, 17), DT_SINGLELINE | DT_CENTER | DT_VCENTER},
  };
  for (const auto& c : cases) {
    // For gpLeft the content is 16 + 4 + 30 = 50 wide, so it starts (70 - 50) / 2 = 10 in and the
    // caption runs from 30; for gpTop it is 33 high in 40, so the image sits at y 3 and the
    // caption starts at 23.
    const TButtonContentPlace p = PlaceButtonContent(70, 40, 16, 16, 30, 13, c.Position);
    EXPECT_EQ(p.Image.X, c.Image.X) << static_cast<int>(c.Position);
    EXPECT_EQ(p.Image.Y, c.Image.Y) << static_cast<int>(c.Position);
    EXPECT_EQ(p.Caption, c.Caption) << static_cast<int>(c.Position);
    EXPECT_EQ(p.Format, c.Format) << static_cast<int>(c.Position);
  }
  // Without a caption the image is centred and no spacing is kept.
  EXPECT_EQ(PlaceButtonContent(24, 22, 16, 16, 0, 0, GP::gpLeft).Image.X, 4);
  // An image wider than the part starts left of it.
  EXPECT_LT(PlaceButtonContent(20, 22, 16, 16, 30, 13, GP::gpLeft).Image.X, 0);
}

TEST(OxToolBarButtonLayout, GeneratedGlyphsAreGreyAndShadowed) {
  TBitmap glyph(3, 2);
  TCanvas* c = glyph.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, 3, 2));
  c->SetPixels(1, 0, RGB(30, 60, 90));
  c->SetPixels(2, 1, clRed);
  TBitmap disabled;
  MakeDisabledGlyph(&glyph, &disabled);
  // The disabled grey is the channel average halved plus 96: (30 + 60 + 90) / 3 = 60 gives 126,
  // and white gives 255 / 2 + 96 = 223.
  EXPECT_EQ(disabled.Canvas()->Pixels(1, 0), RGB(126, 126, 126));  // 60 / 2 + 96
  EXPECT_EQ(disabled.Canvas()->Pixels(2, 1), RGB(138, 138, 138));  // 85 / 2 + 96
  EXPECT_EQ(disabled.Canvas()->Pixels(0, 0), RGB(223, 223, 223));

  TBitmap shadow;
  MakeShadowGlyph(&glyph, &shadow);
  EXPECT_EQ(shadow.Width(), 3);
  EXPECT_EQ(shadow.Canvas()->Pixels(1, 0), clGray);
  EXPECT_EQ(shadow.Canvas()->Pixels(2, 1), clGray);
  EXPECT_EQ(shadow.Canvas()->Pixels(0, 0), clWhite) << "the background stays the transparent colour";
}
