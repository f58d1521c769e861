/*
 * Checks the settings glyph: how many pictures it finds in a bitmap strip, which cell each button
 * state draws from, how glyphs share cached strips of the same picture size, and where the chosen
 * picture lands when drawn beside a caption. GlyphCell maps a state to a cell of a strip in the
 * shared cache, and Strip() gives that strip, so CellCentre can read a state's picture back as one
 * pixel. The cache exists only while glyphs use it: it is absent before the first glyph and after
 * the last is destroyed.
 */
#include "components/settings/SDCGlyph.h"

#include <gtest/gtest.h>

namespace {

// Square pictures side by side on a fuchsia background, each with a centred
// dot of its own colour.
std::unique_ptr<TBitmap> Strip(int w, int h, std::initializer_list<TColor> dots) {
  auto bitmap = std::make_unique<TBitmap>(w, h);
  bitmap->SetPixelFormat(pf24bit);
  SDCPaintRoutines::FillBitmapSized(bitmap.get(), Rect(0, 0, w, h), clFuchsia);
  int x = 0;
  for (TColor dot : dots) {
    bitmap->Canvas()->Brush()->SetColor(dot);
    // For h = 16 the dot spans 4 to 12 in each 16-wide square, so the centre pixel 8 takes the
    // dot's colour while pixel 1 stays background.
    bitmap->Canvas()->FillRect(Rect(x + h / 4, h / 4, x + 3 * h / 4, 3 * h / 4));
    x += h;
  }
  return bitmap;
}

TColor CellCentre(TSDCGlyph& glyph, int state) {
  const int cell = glyph.GlyphCell(state);
  // A state with no cell answers -2 instead of a pixel colour.
  if (cell < 0) return -2;
  const TRect r = glyph.Strip()->CellRect(cell);
  // The row read is half the cell's height from the strip's top, which is the centre only for
  // cells in the strip's first row.
  return glyph.Strip()->ImageBitmap()->Canvas()->Pixels(r.Left + r.Width() / 2, r.Height() / 2);
}

}  // namespace

TEST(SDCGlyph, NumberOfGlyphsFromTheBitmap) {
  struct Case {
    int width, height, glyphs;
  } cases[] = {{64, 16, 4}, {96, 16, 1}, {20, 16, 3}, {0, 16, 3}, {16, 16, 1}};
  for (const Case& c : cases) {
    TSDCGlyph glyph;
    glyph.SetNumGlyphs(3);
    TBitmap bitmap(c.width, c.height);
    glyph.SetBitmap(&bitmap);
    EXPECT_EQ(glyph.NumGlyphs(), c.glyphs) << c.width << "x" << c.height;
  }
  TSDCGlyph glyph;
  glyph.SetNumGlyphs(0);
  EXPECT_EQ(glyph.NumGlyphs(), 1);
  EXPECT_EQ(glyph.GlyphCell(0), -1);  // an empty bitmap
}

TEST(SDCGlyph, PicturesPerState) {
  TSDCGlyph one;
  one.SetBitmap(Strip(16, 16, {clBlack}).get());
  EXPECT_EQ(CellCentre(one, 2), clBlack);  // the first picture itself
  EXPECT_EQ(CellCentre(one, 0), clBlack);
  EXPECT_EQ(CellCentre(one, 1), ColorToRGB(clBtnShadow));  // embossed
  EXPECT_EQ(one.GlyphCell(7), one.GlyphCell(1));
  EXPECT_EQ(one.GlyphCell(9), -1);

  TSDCGlyph two;
  two.SetBitmap(Strip(32, 16, {clBlack, clRed}).get());
  two.SetStyle(TSDCGlyph::GreyedStyle);
  EXPECT_EQ(two.NumGlyphs(), 2);
  EXPECT_EQ(CellCentre(two, 1), clRed);      // its own picture
  EXPECT_EQ(CellCentre(two, 6), clBlack);    // as state 4: the first picture
  EXPECT_EQ(CellCentre(two, 4), clBlack);    // as state 2
  EXPECT_EQ(two.GlyphCell(3), two.GlyphCell(2));
  const TColor greyed = CellCentre(two, 0);  // the greyed first picture
  EXPECT_EQ(greyed, ColorToRGB(clBtnShadow));
}

TEST(SDCGlyph, CacheSharesStripsAndEmpties) {
  ASSERT_EQ(SDCGlyph::GlyphCache(), nullptr);
  {
    TSDCGlyph first, second, other;
    first.SetBitmap(Strip(16, 16, {clRed}).get());
    second.SetBitmap(Strip(32, 16, {clLime, clBlue}).get());
    other.SetBitmap(Strip(8, 8, {clRed}).get());
    EXPECT_EQ(first.GlyphCell(0), 0);
    EXPECT_EQ(second.GlyphCell(0), 1);
    other.GlyphCell(0);
    EXPECT_EQ(first.Strip(), second.Strip());
    EXPECT_NE(first.Strip(), other.Strip());
    // first and second both use the 16-high strip, so it counts two users, while other's 8-high
    // picture lives in a strip of its own.
    EXPECT_EQ(first.Strip()->UsageCount(), 2);
    // A released slot goes to the next glyph of that size.
    first.ReleaseCells();
    EXPECT_EQ(second.Strip()->UsageCount(), 1);
    EXPECT_EQ(second.GlyphCell(1), 0);
    EXPECT_EQ(CellCentre(second, 1), clBlue);
    // A changed bitmap gives its slots back.
    int changes = 0;
    second.OnChange = [&](TObject*) { ++changes; };
    second.Bitmap()->Canvas()->SetPixels(0, 0, clWhite);
    EXPECT_EQ(changes, 1);
    // The change drops second's strip, yet the cache stays, still holding other's 8-high strip.
    EXPECT_EQ(second.Strip(), nullptr);
    ASSERT_NE(SDCGlyph::GlyphCache(), nullptr);
    EXPECT_FALSE(SDCGlyph::GlyphCache()->IsEmpty());
  }
  EXPECT_EQ(SDCGlyph::GlyphCache(), nullptr);
}

TEST(SDCGlyph, DrawsThePictureOfTheStateBesideTheCaption) {
  TBitmap surface(60, 20);
  const auto paint = [&](TSDCGlyph& glyph, int state, TSDCLayoutRects& rects) {
    surface.Canvas()->Brush()->SetColor(clWhite);
    surface.Canvas()->FillRect(Rect(0, 0, 60, 20));
    TSDCGlyphTextLayout layout;
    glyph.Draw(surface.Canvas(), "", nullptr, &rects, 0, glEnabled, true, false, &layout, state, Rect(0, 0, 60, 20));
  };
  TSDCGlyph glyph;
  glyph.SetBitmap(Strip(32, 16, {clRed, clBlue}).get());
  TSDCLayoutRects rects;
  paint(glyph, 0, rects);
  // One 16-wide cell of the 32-wide, two-picture strip.
  EXPECT_EQ(rects.Glyph.Width(), 16);
  EXPECT_EQ(surface.Canvas()->Pixels(rects.Glyph.Left + 8, rects.Glyph.Top + 8), clRed);
  EXPECT_EQ(surface.Canvas()->Pixels(rects.Glyph.Left + 1, rects.Glyph.Top + 1), clWhite);  // transparent
  paint(glyph, 1, rects);
  EXPECT_EQ(surface.Canvas()->Pixels(rects.Glyph.Left + 8, rects.Glyph.Top + 8), clBlue);

  TSDCGlyph empty;
  paint(empty, 0, rects);
  // A glyph with no bitmap reserves no room and paints nothing over the white.
  EXPECT_EQ(rects.Glyph.Width(), 0);
  EXPECT_EQ(surface.Canvas()->Pixels(8, 8), clWhite);
}
