#include "framework/graphics/ImgList.h"

#include <gtest/gtest.h>

#include "tests/support/StreamedText.h"

namespace {

// A strip of two 16 x 16 images on fuchsia: the first has a black square at
// (4, 4)-(8, 8), a white pixel at (10, 10) and a red one at (12, 12); the
// second is all blue.
std::unique_ptr<TBitmap> Strip() {
  auto strip = std::make_unique<TBitmap>(32, 16);
  TCanvas* c = strip->Canvas();
  c->Brush()->SetColor(clFuchsia);
  c->FillRect(Rect(0, 0, 32, 16));
  c->Brush()->SetColor(clBlack);
  c->FillRect(Rect(4, 4, 8, 8));
  c->SetPixels(10, 10, clWhite);
  c->SetPixels(12, 12, clRed);
  c->Brush()->SetColor(clBlue);
  c->FillRect(Rect(16, 0, 32, 16));
  return strip;
}

std::unique_ptr<TBitmap> Target() {
  auto target = std::make_unique<TBitmap>(20, 20);
  target->Canvas()->Brush()->SetColor(clLime);
  target->Canvas()->FillRect(Rect(0, 0, 20, 20));
  return target;
}

}  // namespace

TEST(ImageList, AddsStripsAndDrawsWithTransparency) {
  TImageList list(nullptr);
  EXPECT_EQ(list.Width(), 16);
  auto strip = Strip();
  EXPECT_EQ(list.AddMasked(strip.get(), clFuchsia), 0);
  EXPECT_EQ(list.Count(), 2);
  auto target = Target();
  list.Draw(target->Canvas(), 2, 2, 0);
  EXPECT_EQ(target->Canvas()->Pixels(6, 6), clBlack);
  EXPECT_EQ(target->Canvas()->Pixels(2, 2), clLime);
  EXPECT_EQ(target->Canvas()->Pixels(14, 14), clRed);
  list.Draw(target->Canvas(), 0, 0, 5);  // a bad index draws nothing
  list.Draw(target->Canvas(), 0, 0, 1);
  EXPECT_EQ(target->Canvas()->Pixels(0, 0), clBlue);

  TBitmap copy;
  ASSERT_TRUE(list.GetBitmap(1, &copy));
  EXPECT_EQ(copy.Width(), 16);
  EXPECT_EQ(copy.Canvas()->Pixels(3, 3), clBlue);
  EXPECT_FALSE(list.GetBitmap(2, &copy));
}

TEST(ImageList, DisabledImageIsGreyedAndEmbossed) {
  TImageList list(nullptr);
  auto strip = Strip();
  list.AddMasked(strip.get(), clDefault);  // the bottom-left pixel: fuchsia
  auto target = Target();
  list.Draw(target->Canvas(), 0, 0, 0, false);
  TCanvas* c = target->Canvas();
  EXPECT_EQ(c->Pixels(4, 4), ColorToRGB(clBtnShadow));
  EXPECT_EQ(c->Pixels(7, 7), ColorToRGB(clBtnShadow));
  EXPECT_EQ(c->Pixels(8, 8), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(c->Pixels(8, 4), clLime);
  EXPECT_EQ(c->Pixels(10, 10), clLime);  // white is not part of the shape
  EXPECT_EQ(c->Pixels(12, 12), ColorToRGB(clBtnShadow));
  EXPECT_EQ(c->Pixels(0, 0), clLime);
}

TEST(ImageList, MasksReplaceDeleteAndChangeLinks) {
  TImageList list(nullptr, 4, 4);
  TBitmap image(4, 4);
  image.Canvas()->Brush()->SetColor(clNavy);
  image.Canvas()->FillRect(Rect(0, 0, 4, 4));
  TBitmap mask(4, 4);
  mask.Canvas()->Brush()->SetColor(clBlack);
  mask.Canvas()->FillRect(Rect(0, 0, 2, 4));  // left half opaque, right half white
  int linked = 0, changed = 0;
  TChangeLink link;
  link.OnChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &list);
    ++linked;
  };
  list.RegisterChanges(&link);
  list.OnChange = [&](TObject*) { ++changed; };
  list.Add(&image, &mask);
  auto target = Target();
  list.Draw(target->Canvas(), 0, 0, 0);
  EXPECT_EQ(target->Canvas()->Pixels(1, 1), clNavy);
  EXPECT_EQ(target->Canvas()->Pixels(3, 1), clLime);

  list.Replace(0, &image, nullptr);
  list.Draw(target->Canvas(), 0, 0, 0);
  EXPECT_EQ(target->Canvas()->Pixels(3, 1), clNavy);
  EXPECT_THROW(list.Replace(3, &image, nullptr), EInvalidOperation);
  try {
    list.Delete(1);
    ADD_FAILURE();
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Invalid ImageList Index");
  }
  list.Delete(0);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(linked, 3);
  EXPECT_EQ(changed, 3);
  {
    TChangeLink temporary;
    list.RegisterChanges(&temporary);
  }
  list.SetWidth(8);  // a freed link is no longer told
  EXPECT_EQ(linked, 4);
  list.UnRegisterChanges(&link);
  EXPECT_EQ(link.Sender(), nullptr);
}

namespace {

// The images' hex in the text form, from the first byte on.
String::size_type HexStart(const String& Text) {
  const auto at = Text.find("Bitmap = {");
  return at == String::npos ? at : Text.find_first_of("0123456789ABCDEF", at + 10);
}

}  // namespace

// A form resource holds the images: a masked list keeps which pixels are
// transparent, an unmasked one stores them opaque (the colour they hold).
TEST(ImageList, AFormResourceHoldsItsImages) {
  for (const bool masked : {true, false}) {
    SCOPED_TRACE(masked ? "masked" : "unmasked");
    TImageList list(nullptr);
    list.SetName("Images");
    list.SetMasked(masked);
    auto strip = Strip();
    list.AddMasked(strip.get(), clFuchsia);
    const String text = testing_support::WrittenText(&list);
    // The number of images, then the strip's byte count and its bitmap.
    const auto hex = HexStart(text);
    ASSERT_NE(hex, String::npos) << text;
    EXPECT_EQ(text.substr(hex, 8), "02000000");
    EXPECT_EQ(text.substr(hex + 16, 4), "424D");

    TImageList copy(nullptr);
    testing_support::ReadInto(testing_support::TextAsBytes(text), &copy);
    ASSERT_EQ(copy.Count(), 2);
    auto target = Target();
    copy.Draw(target->Canvas(), 2, 2, 0);
    EXPECT_EQ(target->Canvas()->Pixels(6, 6), clBlack);
    EXPECT_EQ(target->Canvas()->Pixels(14, 14), clRed);
    EXPECT_EQ(target->Canvas()->Pixels(2, 2), masked ? clLime : clBlack);
    copy.Draw(target->Canvas(), 0, 0, 1);
    EXPECT_EQ(target->Canvas()->Pixels(0, 0), clBlue);
  }
}

TEST(ImageList, AnEmptyListWritesNoImagesAndDamagedImagesAreRefused) {
  TImageList list(nullptr);
  list.SetName("Images");
  EXPECT_EQ(testing_support::WrittenText(&list).find("Bitmap"), String::npos);
  auto strip = Strip();
  list.AddMasked(strip.get(), clFuchsia);
  const String text = testing_support::WrittenText(&list);
  ASSERT_NE(HexStart(text), String::npos) << text;
  // More images than the strip holds; more than any strip can hold.
  for (const char* count : {"03000000", "FFFFFF7F", "FFFFFFFF"}) {
    SCOPED_TRACE(count);
    String damaged = text;
    damaged.replace(HexStart(damaged), 8, count);
    TImageList copy(nullptr);
    EXPECT_THROW(testing_support::ReadInto(testing_support::TextAsBytes(damaged), &copy), Exception);
  }
}
