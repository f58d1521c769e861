/*
 * Checks the pixel effects (vertical and horizontal flips, grey scale, invert, brightness and
 * blending) on 24- and 32-bit bitmaps. It checks how they cut rectangles to the bitmaps and how
 * they handle other pixel formats. It then checks the effect settings object that combines them:
 * its change notices, Summary text, copying, buffered output, and alpha blending over a fill taken
 * from a brush or an image list. Rows builds a bitmap one pixel wide with one row per colour, and
 * At reads a pixel back as a TColor. Colours are written as 0xBBGGRR, so clRed is 0x0000FF.
 */
#include "components/settings/SDCBitmapEffectObject.h"

#include <gtest/gtest.h>

#include "components/settings/SDCEffectRoutines.h"
#include "components/settings/SDCImageList.h"

using namespace SDCEffectRoutines;

namespace {

// One column of rows, each row's pixel in its own colour.
std::unique_ptr<TBitmap> Rows(std::initializer_list<TColor> colors, TPixelFormat format = pf24bit) {
  // The bitmap is one pixel wide and as tall as the colour list has entries.
  auto bitmap = std::make_unique<TBitmap>(1, static_cast<int>(colors.size()));
  bitmap->SetPixelFormat(format);
  int y = 0;
  for (TColor c : colors) bitmap->Canvas()->SetPixels(0, y++, c);
  return bitmap;
}

TColor At(TBitmap& bitmap, int x, int y) { return bitmap.Canvas()->Pixels(x, y); }

}  // namespace

TEST(SDCEffectRoutines, PixelEffects) {
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    auto four = Rows({clRed, clLime, clBlue, clWhite}, format);
    // Flipping the whole column in place reverses its rows, so the white of row 3 ends up in row
    // 0.
    ApplyFlipVertical(four.get(), Rect(0, 0, 1, 4), four.get(), Rect(0, 0, 1, 4));
    EXPECT_EQ(At(*four, 0, 0), clWhite);
    EXPECT_EQ(At(*four, 0, 1), clBlue);
    EXPECT_EQ(At(*four, 0, 3), clRed);
    auto three = Rows({clRed, clLime, clBlue}, format);
    // With an odd number of rows the middle row swaps with itself and stays lime.
    ApplyFlipVertical(three.get(), Rect(0, 0, 1, 3), three.get(), Rect(0, 0, 1, 3));
    EXPECT_EQ(At(*three, 0, 1), clLime);
    EXPECT_EQ(At(*three, 0, 0), clBlue);
  }
  TBitmap row(3, 1);
  row.SetPixelFormat(pf24bit);
  for (int x = 0; x < 3; ++x) row.Canvas()->SetPixels(x, 0, x == 0 ? clRed : x == 1 ? clLime : clBlue);
  ApplyFlipHorizontal(&row, Rect(0, 0, 3, 1), &row, Rect(0, 0, 3, 1));
  EXPECT_EQ(At(row, 0, 0), clBlue);
  EXPECT_EQ(At(row, 2, 0), clRed);

  // Worked values for the cases below. Inverting 0x102030 takes 255 minus each byte, giving
  // 0xEFDFCF. Brightness +100 lifts each 200 channel past 255, which is clipped to white.
  // Brightness -100 takes 50 to 0 (clipped) and 200 to 100, so 0x3232C8 becomes 0x000064. Grey
  // scale turns white into 254 per channel.
  struct Case {
    TColor in;
    std::function<void(TBitmap*)> effect;
    TColor out;
  } cases[] = {
      {clRed, [](TBitmap* b) { ApplyGrayScale(b, Rect(0, 0, 1, 1), b, Rect(0, 0, 1, 1)); }, 0x4C4C4C},  // 76
      {clWhite, [](TBitmap* b) { ApplyGrayScale(b, Rect(0, 0, 1, 1), b, Rect(0, 0, 1, 1)); }, 0xFEFEFE},
      {0x102030, [](TBitmap* b) { ApplyInvert(b, Rect(0, 0, 1, 1), b, Rect(0, 0, 1, 1)); }, 0xEFDFCF},
      {0xC8C8C8, [](TBitmap* b) { ApplyBrightness(b, Rect(0, 0, 1, 1), b, Rect(0, 0, 1, 1), 100); }, clWhite},
      {0x3232C8, [](TBitmap* b) { ApplyBrightness(b, Rect(0, 0, 1, 1), b, Rect(0, 0, 1, 1), -100); }, 0x000064},
  };
  // Each case gets a fresh one-pixel 24-bit bitmap and applies its effect in place.
  for (const Case& c : cases) {
    auto pixel = Rows({c.in});
    c.effect(pixel.get());
    EXPECT_EQ(At(*pixel, 0, 0), c.out) << std::hex << c.in;
  }
}

TEST(SDCEffectRoutines, RectanglesOutsideTheBitmapsAreLeftOut) {
  auto bitmap = Rows({clRed, clLime});
  // Both rectangles reach far beyond the 1 by 2 bitmap and are cut to it: source row 0, which is
  // red, lands inverted in target row 1, while row 0 stays red.
  ApplyInvert(bitmap.get(), Rect(0, 0, 5, 50), bitmap.get(), Rect(0, 1, 5, 51));
  EXPECT_EQ(At(*bitmap, 0, 0), clRed);
  EXPECT_EQ(At(*bitmap, 0, 1), 0xFFFF00);  // inverted red
  // A source rectangle that starts left of the bitmap leaves the pixel unchanged.
  ApplyBrightness(bitmap.get(), Rect(-1, 0, 1, 1), bitmap.get(), Rect(0, 0, 1, 1), 50);
  EXPECT_EQ(At(*bitmap, 0, 0), clRed);
  // Another format: the target becomes a copy of the source.
  auto indexed = Rows({clRed}, pf8bit);
  TBitmap target;
  ApplyInvert(indexed.get(), Rect(0, 0, 1, 1), &target, Rect(0, 0, 1, 1));
  EXPECT_EQ(target.Height(), 1);
  // The copy keeps red: an 8-bit source is copied, not inverted.
  EXPECT_EQ(At(target, 0, 0), clRed);
}

TEST(SDCEffectRoutines, Blend) {
  // The factor weights the first source: 1.0 gives its 0x0000C8, 0.0 gives the second's 0x640000,
  // and 0.5 gives half of each, 0x320064. The target is the first bitmap itself.
  struct Case {
    double factor;
    TColor out;
  } cases[] = {{1.0, 0x0000C8}, {0.0, 0x640000}, {0.5, 0x320064}};
  for (const Case& c : cases) {
    auto first = Rows({0x0000C8});
    auto second = Rows({0x640000}, pf32bit);
    BlendBitmaps(first.get(), Rect(0, 0, 1, 1), second.get(), Rect(0, 0, 1, 1), c.factor, first.get(),
                 Rect(0, 0, 1, 1));
    EXPECT_EQ(At(*first, 0, 0), c.out) << c.factor;
  }
  auto good = Rows({clRed});
  auto bad = Rows({clRed}, pf8bit);
  const std::pair<TBitmap*, const char*> wrong[] = {{nullptr, "Source 1"}, {nullptr, "Source 2"}, {nullptr, "Target"}};
  // Each pass puts the 8-bit bitmap in one of the three places. The call must throw
  // ESDCWrongPixelFormat with a message naming that place; reaching ADD_FAILURE means it did not
  // throw.
  for (int i = 0; i < 3; ++i) {
    TBitmap* b[3] = {good.get(), good.get(), good.get()};
    b[i] = bad.get();
    try {
      BlendBitmaps(b[0], Rect(0, 0, 1, 1), b[1], Rect(0, 0, 1, 1), 0.5, b[2], Rect(0, 0, 1, 1));
      ADD_FAILURE() << i;
    } catch (const ESDCWrongPixelFormat& e) {
      EXPECT_EQ(e.Message(), String("Wrong PixelFormat in ") + wrong[i].second + " bitmap!");
    }
  }
}

TEST(SDCBitmapEffectObject, SettingsAndSummary) {
  TSDCBitmapEffectObject effect;
  EXPECT_FALSE(effect.HasEffect());
  EXPECT_EQ(effect.Summary(), "{Disabled}");
  int changes = 0;
  effect.OnChange = [&](TObject*) { ++changes; };
  effect.SetFlipVertical(true);
  effect.SetInvert(true);
  // 300 is clipped to 255.
  effect.SetBrightness(300);
  EXPECT_EQ(effect.Brightness(), 255);
  effect.AlphaBlend()->FillObject()->SetStyle(sfBrush);
  // Each setter raises one notification, including the fill style change on the nested object,
  // which reaches the effect's OnChange.
  EXPECT_EQ(changes, 4);
  // The summary lists alpha first, then FV, INV and B, whatever order the setters ran in.
  EXPECT_EQ(effect.Summary(), "{alpha,FV,INV,B}");
  EXPECT_TRUE(effect.HasEffect());

  TSDCAlphaObject& alpha = *effect.AlphaBlend();
  EXPECT_TRUE(alpha.IsActive());
  // A brush fill at the default strength of 0.600 makes the blend active; a strength of 1.0 makes
  // it inactive, although its summary still reads Enabled.
  EXPECT_EQ(alpha.Summary(), "{Enabled (brush), strength: 0.600}");
  alpha.SetStrength(1.0);
  EXPECT_FALSE(alpha.IsActive());
  alpha.FillObject()->SetStyle(sfBrushBitmap);
  // A brush-bitmap fill shows empty parentheses in the summary; with no fill style the summary
  // reads Disabled.
  EXPECT_EQ(alpha.Summary(), "{Enabled (), strength: 1.000}");
  alpha.FillObject()->SetStyle(sfNone);
  EXPECT_EQ(alpha.Summary(), "{Disabled}");

  TSDCBitmapEffectObject copy;
  // The copy takes the flags, the clipped brightness and the alpha strength.
  copy.Assign(&effect);
  EXPECT_TRUE(copy.FlipVertical());
  EXPECT_EQ(copy.Brightness(), 255);
  EXPECT_EQ(copy.AlphaBlend()->Strength(), 1.0);
}

TEST(SDCBitmapEffectObject, ApplyAndBuffer) {
  auto source = Rows({clRed, clLime, clBlue, clWhite});
  TSDCBitmapEffectObject effect;
  effect.SetFlipVertical(true);
  effect.SetBuffered(true);
  TBitmap work(1, 4);
  work.SetPixelFormat(pf24bit);
  // The first buffered apply computes the flip and keeps the result.
  effect.Apply(source.get(), Rect(0, 0, 1, 4), Rect(0, 0, 1, 4), &work);
  EXPECT_EQ(At(work, 0, 0), clWhite);
  // Unchanged settings: the buffer is shown, whatever the source holds now.
  source->Canvas()->SetPixels(0, 3, clBlack);
  effect.Apply(source.get(), Rect(0, 0, 1, 4), Rect(0, 0, 1, 4), &work);
  EXPECT_EQ(At(work, 0, 0), clWhite);
  // Changing a setting drops the buffer, so the next apply reads the source anew: the black pixel
  // now at row 3 flips to row 0, and row 3 holds the red turned grey, 0x4C4C4C.
  effect.SetGrayScale(true);
  effect.Apply(source.get(), Rect(0, 0, 1, 4), Rect(0, 0, 1, 4), &work);
  EXPECT_EQ(At(work, 0, 0), clBlack);
  EXPECT_EQ(At(work, 0, 3), 0x4C4C4C);

  // Blended over a white brush at half strength.
  TSDCBitmapEffectObject blend;
  blend.AlphaBlend()->FillObject()->SetStyle(sfBrush);
  blend.AlphaBlend()->FillObject()->Brush()->SetColor(clWhite);
  blend.AlphaBlend()->SetStrength(0.5);
  auto black = Rows({clBlack});
  TBitmap out(1, 1);
  out.SetPixelFormat(pf24bit);
  blend.Apply(black.get(), Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), &out);
  EXPECT_EQ(At(out, 0, 0), 0x7F7F7F);  // 255 + round(-127.5)
}

TEST(SDCAlphaObject, FillFollowsTheImageList) {
  auto list = std::make_unique<TSDCImageList>(nullptr);
  list->AddItem();
  auto red = std::make_unique<TBitmap>(16, 16);
  red->SetPixelFormat(pf24bit);
  SDCPaintRoutines::FillBitmapSized(red.get(), Rect(0, 0, 16, 16), clRed);
  list->Item(0)->AddImage(red.get(), nullptr);
  TSDCAlphaObject alpha;
  alpha.SetImageList(list.get());
  // The fill takes the picture at index 0 of the list, which is 16 pixels wide.
  EXPECT_EQ(alpha.FillObject()->ListBitmap()->Width(), 16);
  // The list holds one item, so index 3 does not exist and the fill is empty.
  alpha.SetImageIndex(3);
  EXPECT_TRUE(alpha.FillObject()->ListBitmap()->Empty());
  alpha.SetImageIndex(0);
  list->Item(0)->SetWidth(8);  // the list changes: the fill follows
  list->Change();
  EXPECT_TRUE(alpha.FillObject()->ListBitmap()->Empty());
  list.reset();
  alpha.SetImageIndex(0);  // the freed list is not asked
  EXPECT_TRUE(alpha.FillObject()->ListBitmap()->Empty());
}

// Settings given the list directly or copied from others forget it once it
// is freed, and a copy follows the list's changes as the original does.
TEST(SDCAlphaObject, AListFreedFirstIsForgottenByTheSettingsAndTheirCopies) {
  auto list = std::make_unique<TSDCImageList>(nullptr);
  list->AddItem();
  TBitmap red(16, 16);
  red.SetPixelFormat(pf24bit);
  list->Item(0)->AddImage(&red, nullptr);
  TSDCAlphaObject alpha, copy;
  alpha.SetImageList(list.get());
  // Assign copies the list reference as well, and the copy follows the list's change notices just
  // as the original does.
  copy.Assign(&alpha);
  EXPECT_EQ(copy.ImageList(), list.get());
  list->Item(0)->SetWidth(8);
  list->Change();
  EXPECT_TRUE(copy.FillObject()->ListBitmap()->Empty()) << "the copy follows the list";
  list.reset();
  // Once the list is freed, both settings objects report nullptr for the list and give an empty
  // fill.
  for (TSDCAlphaObject* settings : {&alpha, &copy}) {
    EXPECT_EQ(settings->ImageList(), nullptr);
    settings->SetImageIndex(0);
    EXPECT_TRUE(settings->FillObject()->ListBitmap()->Empty());
  }
}
