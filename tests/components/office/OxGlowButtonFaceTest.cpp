/*
 * Tests DrawGlowButtonFace, which paints a glow button's face from a TGlowButtonFace record onto a
 * canvas and returns the size it measured. Each test starts from an 80x40 bitmap filled with lime,
 * so any pixel still lime is one the call left alone. The fixture also sets a font and turns the
 * border off. Tests set face fields, call DrawGlowButtonFace, then read pixels or compare the
 * returned sizes of calls with each other.
 */
#include "components/office/OxGlowButtonFace.h"

#include <gtest/gtest.h>

#include "components/office/OxPaintUtils.h"
#include "framework/graphics/Bitmaps.h"

namespace {

// Bitmap is declared before Canvas, so Canvas's initializer reads a bitmap that is already built,
// because members are built in the order they are declared.
struct OxGlowButtonSurface : ::testing::Test {
  TBitmap Bitmap{80, 40};
  TCanvas* Canvas = Bitmap.Canvas();
  TFont Font;
  TGlowButtonFace Face;
  // SetUp only refills the lime, sets the font and turns the border off; a test that calls it
  // again between paints keeps every other Face field it set earlier.
  void SetUp() override {
    Canvas->Brush()->SetColor(clLime);
    Canvas->FillRect(TRect{0, 0, 80, 40});
    Font.SetName("DejaVu Sans");
    Font.SetSize(9);
    Face.Font = &Font;
    Face.BorderColor = clNone;
    Face.SingleBorder = false;
  }
  TColor At(int X, int Y) { return Canvas->Pixels(X, Y); }
};

// Returns a new bitmap the caller owns; the tests wrap it in unique_ptr.
TBitmap* Square(int Size, TColor Color) {
  auto* bitmap = new TBitmap(Size, Size);
  bitmap->Canvas()->Brush()->SetColor(Color);
  bitmap->Canvas()->FillRect(TRect{0, 0, Size, Size});
  return bitmap;
}

}  // namespace

TEST_F(OxGlowButtonSurface, SplitDropDownShadesThePartUnderTheMouse) {
  Face.DropDownButton = Face.Active = Face.DropDownSplit = true;
  const TColor shaded = ShadeColor(clWhite, -10);
  struct TCase {
    int State;
    TColor Main, Part;
  };
  // With DropDownState 2 the shaded colour lands on the drop-down part (x = 75) and the main part
  // stays white; with 1 the shade moves to the main part (x = 20).
  for (const TCase& c : {TCase{2, clWhite, shaded}, TCase{1, shaded, clWhite}}) {
    Face.DropDownState = c.State;
    Face.Gradient = Face.GradientMirror = TGDIPGradient::ggVertical;
    DrawGlowButtonFace(Canvas, TRect{0, 0, 80, 40}, Face);
    EXPECT_EQ(At(20, 30), c.Main) << "state " << c.State;
    EXPECT_EQ(At(75, 30), c.Part) << "state " << c.State;
  }
}

TEST_F(OxGlowButtonSurface, DropDownArrowSitsCentredInItsPartAndGreysWhenDisabled) {
  Face.DropDownButton = true;
  // Both passes paint over the same canvas; the second paint covers the first, so no refill is
  // needed.
  for (bool enabled : {true, false}) {
    Face.Enabled = enabled;
    DrawGlowButtonFace(Canvas, TRect{0, 0, 80, 40}, Face);
    // The part is (67, 0, 80, 40): the arrow starts at (71, 19).
    EXPECT_EQ(At(71, 19), enabled ? clBlack : TColor(0x808080));
    EXPECT_EQ(At(73, 21), enabled ? clBlack : TColor(0x808080));
    // (73, 21) lies two pixels right of and below the start, inside the arrow; the white pixel
    // just left of (71, 19) shows the arrow begins exactly there.
    EXPECT_EQ(At(70, 19), clWhite);
  }
}

TEST_F(OxGlowButtonSurface, FocusOutlineStaysWhenTheIdleFaceIsSkipped) {
  Face.TransparentIdle = Face.FocusBorder = true;
  Face.SingleBorder = true;
  Face.BorderColor = clBlack;
  DrawGlowButtonFace(Canvas, TRect{0, 0, 80, 40}, Face);
  // TransparentIdle leaves the centre and the outer border pixel at x = 0 lime, yet the focus
  // outline one pixel inside is still drawn.
  EXPECT_EQ(At(40, 20), clLime) << "no face";
  EXPECT_EQ(At(0, 20), clLime) << "no border";
  EXPECT_NE(At(1, 20), clLime) << "the focus outline";
}

TEST_F(OxGlowButtonSurface, GlyphSizeFallsBackFromATinyBitmapToTheImageList) {
  std::unique_ptr<TBitmap> tiny(Square(1, clRed)), big(Square(6, clRed));
  TImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  Face.Caption = "Go";
  Face.MeasureOnly = true;
  Face.Spacing = 2;
  const int textOnly = DrawGlowButtonFace(Canvas, TRect{0, 0, 80, 40}, Face).cx;
  struct TCase {
    TBitmap* Work;
    TCustomImageList* Images;
    int ImageIndex, Extra;
  };
  // Extras as traced: a 1-pixel work bitmap gives way to the list's 16 plus Spacing 2 = 18; the
  // 6-pixel bitmap gives 6 + 2 = 8; ImageIndex -1 or no bitmap and no list add nothing.
  const TCase cases[] = {{tiny.get(), &images, 0, 18}, {big.get(), &images, 0, 8}, {tiny.get(), &images, -1, 0},
                         {nullptr, nullptr, 0, 0}};
  for (const TCase& c : cases) {
    Face.WorkBitmap = c.Work;
    Face.Images = c.Images;
    Face.ImageIndex = c.ImageIndex;
    EXPECT_EQ(DrawGlowButtonFace(Canvas, TRect{0, 0, 80, 40}, Face).cx, textOnly + c.Extra) << c.Extra;
  }
  EXPECT_EQ(At(40, 20), clWhite) << "measuring still paints the face";
}

TEST_F(OxGlowButtonSurface, BackslashNBreaksOnlyAGlowButtonCaption) {
  // The literal holds a backslash and an n, not a newline character; only a glow button caption
  // treats that pair as a line break.
  Face.Caption = "One\\nTwo";
  Face.MeasureOnly = true;
  Face.GlowButtonCaption = true;
  const TSize glow = DrawGlowButtonFace(Canvas, TRect{0, 0, 80, 40}, Face);
  Face.GlowButtonCaption = false;
  const TSize toolbar = DrawGlowButtonFace(Canvas, TRect{0, 0, 80, 40}, Face);
  // Two lines make the glow caption more than 5 pixels taller and narrower than the single-line
  // toolbar text.
  EXPECT_GT(glow.cy, toolbar.cy + 5);
  EXPECT_LT(glow.cx, toolbar.cx);
}

TEST_F(OxGlowButtonSurface, GlyphIsCentredWithoutACaptionAndLeftOfIt) {
  std::unique_ptr<TBitmap> glyph(Square(6, clRed));
  Face.WorkBitmap = glyph.get();
  DrawGlowButtonFace(Canvas, TRect{0, 0, 80, 40}, Face);
  // Centred with its spacing: (80 - 8) / 2 = 36, (40 - 6) / 2 = 17.
  EXPECT_EQ(At(36, 17), clRed);
  // (41, 22) is the glyph's last pixel (36 + 5, 17 + 5); the next two checks fall one pixel beyond
  // its right and top edges.
  EXPECT_EQ(At(41, 22), clRed);
  EXPECT_NE(At(42, 17), clRed);
  EXPECT_NE(At(36, 16), clRed);
  // Refills the canvas; WorkBitmap still holds the red glyph, and only the caption and layout
  // change.
  SetUp();
  Face.Caption = "Caption";
  Face.Layout = TButtonLayout::blGlyphLeft;
  DrawGlowButtonFace(Canvas, TRect{0, 0, 80, 40}, Face);
  int glyphLeft = -1;
  // Scans row 20 left to right for the first red pixel, stopping at the first one found.
  for (int x = 0; x < 80 && glyphLeft < 0; ++x)
    if (At(x, 20) == clRed) glyphLeft = x;
  ASSERT_GE(glyphLeft, 2);
  EXPECT_LT(glyphLeft, 20) << "the glyph goes before the text";
}

TEST_F(OxGlowButtonSurface, AGlyphOverTheWholeRectangleLeavesTheCaptionAllOfIt) {
  std::unique_ptr<TBitmap> glyph(new TBitmap(30, 6));
  glyph->Canvas()->Brush()->SetColor(clRed);
  glyph->Canvas()->FillRect(TRect{0, 0, 30, 6});
  Face.WorkBitmap = glyph.get();
  Face.Caption = "Go";
  Face.AntiAlias = TAntiAlias::aaAntiAlias;
  // The middle of the caption's dark pixels, and whether the glyph is there.
  const auto paint = [&](bool OverWhole) {
    SetUp();
    Face.GlyphOverWhole = OverWhole;
    DrawGlowButtonFace(Canvas, TRect{0, 0, 80, 40}, Face);
    // The caption is found as pixels whose three channels are all below 100, which catches
    // anti-aliased text and skips lime, white and red; the result is the midpoint of the leftmost
    // and rightmost of them.
    int left = 80, right = -1;
    bool red = false;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 80; ++x) {
        const TColor c = At(x, y);
        red = red || c == clRed;
        if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) left = std::min(left, x), right = std::max(right, x);
      }
    EXPECT_TRUE(red) << "the glyph is drawn either way";
    return (left + right) / 2;
  };
  // Beside a 30-pixel glyph the text is pushed right of the middle; with GlyphOverWhole it centres
  // in all 80 pixels.
  EXPECT_GT(paint(false), 50) << "beside a 30-pixel glyph";
  EXPECT_NEAR(paint(true), 40, 2) << "centred in the whole 80 pixels";
}
