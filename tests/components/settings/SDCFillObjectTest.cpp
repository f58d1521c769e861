/*
 * Checks the gradient and fill settings objects: how many change notifications their setters and
 * Assign fire, how the gradient builds its colour ramp and palette, and how a fill paints a
 * rectangle in each style and places a bitmap. Surface makes a 20 by 20, 24-bit bitmap filled with
 * one colour, and each painting case reads its pixels back.
 */
#include "components/settings/SDCFillObject.h"

#include <gtest/gtest.h>

namespace {

struct ChangeCounter {
  int count = 0;
  void Hook(TSDCObject& object) {
    object.OnChange = [this](TObject*) { ++count; };
  }
};

std::unique_ptr<TBitmap> Surface(TColor color) {
  auto bitmap = std::make_unique<TBitmap>(20, 20);
  bitmap->SetPixelFormat(pf24bit);
  SDCPaintRoutines::FillBitmapSized(bitmap.get(), Rect(0, 0, 20, 20), color);
  return bitmap;
}

}  // namespace

TEST(SDCGradient, RampsAndSummary) {
  TSDCGradient gradient;
  // A new gradient is in two-colour mode, with a 16-step ramp from blue to black.
  ASSERT_EQ(gradient.Colors().size(), 16u);
  EXPECT_EQ(gradient.Colors().front(), clBlue);
  EXPECT_EQ(gradient.Colors().back(), clBlack);
  EXPECT_EQ(gradient.Summary(), "vertical, Col: 16, 2 col mode");
  EXPECT_EQ(gradient.Palette(), nullptr);

  ChangeCounter changes;
  changes.Hook(gradient);
  gradient.SetTwoColors(false);
  EXPECT_TRUE(gradient.Colors().empty());  // no colour list yet
  gradient.SetColorList({clRed, clLime, clBlue});
  // Two segments of 16 div 3 = 5 steps; the second leaves out the joint.
  ASSERT_EQ(gradient.Colors().size(), 9u);
  // The first segment fills indexes 0 to 4 and ends on lime. The second adds four more, up to blue
  // at index 8, for 9 in all.
  EXPECT_EQ(gradient.Colors()[4], clLime);
  EXPECT_EQ(gradient.Colors()[8], clBlue);
  // One colour cannot make a multi-colour ramp, so the ramp is empty.
  gradient.SetColorList({clRed});
  EXPECT_TRUE(gradient.Colors().empty());
  gradient.SetPaletteRealize(true);
  gradient.SetTwoColors(true);
  // With palette realizing on, the two-colour ramp gets a palette of 16 entries.
  ASSERT_NE(gradient.Palette(), nullptr);
  EXPECT_EQ(gradient.Palette()->Entries.size(), 16u);
  gradient.SetTwoColors(true);
  // The five changes are: two-colour off, the two colour lists, palette realize and two-colour on.
  // Setting two-colour on a second time fires nothing.
  EXPECT_EQ(changes.count, 5);
  EXPECT_EQ(gradient.Summary(), "vertical, Col: 16, 2 col mode");
  gradient.SetStyle(gstTopRightDiagonal);
  gradient.SetTwoColors(false);
  EXPECT_EQ(gradient.Summary(), "top right diag, Col: 16, mult. col mode");

  TSDCGradient copy;
  ChangeCounter copyChanges;
  copyChanges.Hook(copy);
  copy.Assign(&gradient);
  // Assign fires one change for the whole copy, not one per copied value.
  EXPECT_EQ(copyChanges.count, 1);
  EXPECT_EQ(copy.ColorList(), gradient.ColorList());
  EXPECT_EQ(copy.Style(), gstTopRightDiagonal);
  EXPECT_TRUE(copy.PaletteRealize());
}

TEST(SDCFillObject, ChangesSurfaceOnce) {
  TSDCFillObject fill;
  EXPECT_EQ(fill.Style(), sfNone);
  EXPECT_EQ(fill.Summary(), "{Disabled}");
  ChangeCounter changes;
  changes.Hook(fill);
  fill.SetStyle(sfGradient);
  fill.SetOffsetX(5);  // no effect in this style: stored silently
  EXPECT_EQ(fill.OffsetX(), 5);
  // Only the style change counted; the offset stored in the gradient style fired nothing.
  EXPECT_EQ(changes.count, 1);
  fill.Gradient()->SetColor(clRed);
  fill.Brush()->SetColor(clLime);
  EXPECT_EQ(changes.count, 3);
  fill.SetStyle(sfBitmap);
  fill.SetTileMode(tmNone);
  fill.SetOffsetY(3);
  fill.SetAlignment(agCenter);
  fill.SetOptions({foQuickDraw});
  fill.SetOptions({foQuickDraw});
  // The count is eight: the gradient and brush colours, then style, tile mode, offset Y, alignment
  // and the first options call. The repeated options fire nothing.
  EXPECT_EQ(changes.count, 8);
  EXPECT_EQ(fill.Summary(), "{Bitmap}");

  TSDCFillObject copy;
  ChangeCounter copyChanges;
  copyChanges.Hook(copy);
  copy.SetAlignment(agBottomRight);
  copy.Assign(&fill);
  // Assign copies style, gradient and brush with a single change. The copy keeps its own alignment
  // and offset Y, so placement is not taken from the source.
  EXPECT_EQ(copyChanges.count, 1);
  EXPECT_EQ(copy.Style(), sfBitmap);
  EXPECT_EQ(copy.Gradient()->Color(), clRed);
  EXPECT_EQ(copy.Brush()->Color(), clLime);
  EXPECT_EQ(copy.Alignment(), agBottomRight);
  EXPECT_EQ(copy.OffsetY(), 0);
}

TEST(SDCFillObject, FillRectByStyle) {
  // FillRect's last argument is the inner-fill colour. With foFillInner, an empty bitmap paints
  // the rect yellow yet returns false. A gradient drawn through its bitmap starts red at the
  // corner.
  struct Case {
    TSDCFillStyle style;
    TSDCFillOptions options;
    bool painted;
    TColor corner;
  } cases[] = {
      {sfNone, {foFillInner}, false, clWhite},
      {sfBitmap, {}, false, clWhite},  // empty bitmap, no inner fill
      {sfBitmap, {foFillInner}, false, clYellow},
      {sfBrush, {}, true, clLime},
      {sfGradient, {foGrUseBitmap}, true, clRed},
  };
  for (const Case& c : cases) {
    TSDCFillObject fill;
    fill.SetStyle(c.style);
    fill.SetOptions(c.options);
    fill.Brush()->SetColor(clLime);
    fill.Gradient()->SetColor(clRed);
    const auto surface = Surface(clWhite);
    EXPECT_EQ(fill.FillRect(surface->Canvas(), Rect(0, 0, 20, 20), clYellow), c.painted) << int(c.style);
    EXPECT_EQ(surface->Canvas()->Pixels(0, 0), c.corner) << int(c.style);
  }
}

TEST(SDCFillObject, BitmapPlacement) {
  TSDCFillObject fill;
  const auto picture = Surface(clRed);
  picture->SetSize(4, 4);
  fill.SetBitmap(picture.get());
  fill.SetStyle(sfBitmapList);
  EXPECT_FALSE(fill.FillRect(Surface(clWhite)->Canvas(), Rect(0, 0, 20, 20), clYellow));  // the list bitmap is empty
  fill.SetListBitmap(picture.get());
  fill.SetTileMode(tmNone);
  fill.SetAlignment(agBottomRight);
  fill.SetOffsetX(-2);
  // The 4 by 4 picture, aligned bottom-right and shifted 2 to the left, covers x 14 to 17 and y 16
  // to 19. (19,19) and (13,19) lie outside it and take the yellow fill colour.
  const auto surface = Surface(clWhite);
  EXPECT_TRUE(fill.FillRect(surface->Canvas(), Rect(0, 0, 20, 20), clYellow));
  EXPECT_EQ(surface->Canvas()->Pixels(14, 19), clRed);
  EXPECT_EQ(surface->Canvas()->Pixels(19, 19), clYellow);
  EXPECT_EQ(surface->Canvas()->Pixels(13, 19), clYellow);
  fill.SetTileMode(tmTile);
  EXPECT_TRUE(fill.FillRect(surface->Canvas(), Rect(0, 0, 20, 20), clYellow));
  // Tiling repeats the picture over the whole rect, so both corners are red.
  EXPECT_EQ(surface->Canvas()->Pixels(0, 0), clRed);
  EXPECT_EQ(surface->Canvas()->Pixels(19, 19), clRed);
}
