/*
 * Checks the image entry points: decoding encoded bytes into an image handle, reading back its
 * format and size, refusing bad input, and drawing it scaled into a rectangle under two
 * interpolation modes. Test bytes come either from the constant tables or from RedPicture, which
 * paints a red bitmap and serialises it through BytesOf. Load wraps AaLoadImage and hands the
 * handle to TAaOwned, so every decoded image is released when its test scope ends. Drawing runs on
 * the fixture's surface and is checked pixel by pixel with At and by painted extent with Ink.
 */
#include "framework/graphics/AntiAliasedImages.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/core/Streams.h"
#include "framework/graphics/Jpeg.h"
#include "tests/framework/graphics/AntiAliasedFixture.h"

namespace {

using AntiAliasedImages = AntiAliasedSurface;
using TBytes = std::vector<unsigned char>;

// 2 x 2 pixels: red, lime / blue, transparent.
const TBytes kPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00,
    0x09, 0x70, 0x48, 0x59, 0x73, 0x00, 0x00, 0x0e, 0xc4, 0x00, 0x00, 0x0e, 0xc4, 0x01, 0x95, 0x2b, 0x0e, 0x1b,
    0x00, 0x00, 0x00, 0x16, 0x49, 0x44, 0x41, 0x54, 0x08, 0x99, 0x05, 0xc1, 0x01, 0x01, 0x00, 0x00, 0x00, 0x80,
    0x10, 0xff, 0x4f, 0x17, 0x22, 0x09, 0x05, 0x03, 0x3f, 0xd2, 0x05, 0xfb, 0x5a, 0x94, 0x2d, 0x48, 0x00, 0x00,
    0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// The same pixels as an icon.
const TBytes kIco = {
    0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x02, 0x02, 0x00, 0x00, 0x01, 0x00, 0x20, 0x00, 0x40, 0x00, 0x00, 0x00,
    0x16, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xff, 0xff, 0x00, 0xff, 0x00, 0xff, 0x7f, 0x55, 0x00, 0x00, 0x3f, 0x97, 0x54, 0xf1};
// 2 x 2 pixels: red, lime / blue, white.
const TBytes kGif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x02, 0x00, 0x81, 0x00, 0x00, 0xff,
                     0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x2c, 0x00, 0x00,
                     0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x02, 0x03, 0x44, 0x34, 0x05, 0x00, 0x3b};

// Returns the encoded file, not pixel data: the graphic saves itself into a memory stream and the
// first Size() bytes of that stream's Memory() are copied into the vector.
TBytes BytesOf(const TGraphic& Graphic) {
  TMemoryStream stream;
  Graphic.SaveToStream(&stream);
  return TBytes(stream.Memory(), stream.Memory() + stream.Size());
}

// The file of a red bitmap, or of its JPEG compression.
TBytes RedPicture(int Width, int Height, bool AsJpeg) {
  TBitmap bitmap;
  // The pixel format is set before the size so the bitmap is allocated once at 24 bits per pixel.
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(Width, Height);
  bitmap.Canvas()->Brush()->SetColor(clRed);
  bitmap.Canvas()->FillRect(Rect(0, 0, Width, Height));
  // Without JPEG the bitmap's own file is returned; otherwise the bitmap is assigned into a
  // TJPEGImage and that image's file is returned instead.
  if (!AsJpeg) return BytesOf(bitmap);
  TJPEGImage jpeg;
  jpeg.Assign(&bitmap);
  return BytesOf(jpeg);
}

TAaOwned<TAaImage> Load(const TBytes& Bytes, TAaStatus Expected = TAaStatus::Ok) {
  // Seeded with a non-null sentinel, so a failed load has to overwrite it; the refusal test
  // expects null back, which shows AaLoadImage clears its out-parameter on failure.
  TAaImage* image = reinterpret_cast<TAaImage*>(1);
  // EXPECT rather than ASSERT, so the handle is still wrapped and returned and each caller checks
  // it against null itself.
  EXPECT_EQ(AaLoadImage(Bytes.data(), Bytes.size(), image), Expected);
  return TAaOwned<TAaImage>(image);
}

TEST_F(AntiAliasedImages, DecodesTheFormatsItKnowsAndTellsWhichItWas) {
  struct Case {
    const char* Name;
    TBytes Bytes;
    TAaImageFormat Format;
    unsigned Width, Height;
  };
  // The generated BMP and JPEG are not square (3 x 2 and 8 x 5), so a swapped width and height
  // fails; the table images are all 2 x 2.
  const Case cases[] = {
      {"bmp", RedPicture(3, 2, false), TAaImageFormat::Bmp, 3, 2}, {"png", kPng, TAaImageFormat::Png, 2, 2},
      {"jpeg", RedPicture(8, 5, true), TAaImageFormat::Jpeg, 8, 5},     {"gif", kGif, TAaImageFormat::Gif, 2, 2},
      {"ico", kIco, TAaImageFormat::Icon, 2, 2},
  };
  for (const Case& c : cases) {
    auto image = Load(c.Bytes);
    // ASSERT ends the loop at the first image that does not decode, since the getters below would
    // otherwise be handed null.
    ASSERT_NE(image, nullptr) << c.Name;
    TAaImageFormat format{};
    // Width and height start at zero, a value no case expects, so a getter that returns Ok without
    // writing its output fails.
    unsigned width = 0, height = 0;
    EXPECT_EQ(AaGetImageRawFormat(image.get(), format), TAaStatus::Ok);
    EXPECT_EQ(AaGetImageWidth(image.get(), width), TAaStatus::Ok);
    EXPECT_EQ(AaGetImageHeight(image.get(), height), TAaStatus::Ok);
    EXPECT_EQ(format, c.Format) << c.Name;
    EXPECT_EQ(width, c.Width) << c.Name;
    EXPECT_EQ(height, c.Height) << c.Name;
  }
}

TEST_F(AntiAliasedImages, RefusesBytesThatAreNoImage) {
  const TBytes text = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  // The first 40 bytes of the PNG table: a file cut short must be refused, not decoded in part.
  const TBytes truncated(kPng.begin(), kPng.begin() + 40);
  for (const TBytes& bytes : {text, truncated, TBytes{}})
    EXPECT_EQ(Load(bytes, TAaStatus::UnknownImageFormat), nullptr) << bytes.size();
  TAaImage* image = nullptr;
  // A null buffer with a non-zero length is a parameter error, unlike the empty buffer above,
  // which counts as an unknown format.
  EXPECT_EQ(AaLoadImage(nullptr, 10, image), TAaStatus::InvalidParameter);
  unsigned width = 0;
  EXPECT_EQ(AaGetImageWidth(nullptr, width), TAaStatus::InvalidParameter);
}

TEST_F(AntiAliasedImages, DrawsScaledIntoTheRectangleAsTheInterpolationSays) {
  auto image = Load(kPng);
  ASSERT_EQ(AaSetInterpolationMode(Graphics(), TAaInterpolationMode::NearestNeighbor), TAaStatus::Ok);
  ASSERT_EQ(AaDrawImageRect(Graphics(), image.get(), 10, 10, 40, 40), TAaStatus::Ok);
  // The 2 x 2 image is stretched to 40 x 40 from (10, 10), so the painted extent ends at 10 + 40 =
  // 50 on both axes.
  EXPECT_EQ(Ink(), Rect(10, 10, 50, 50));
  // Each source pixel becomes a 20 x 20 block: columns and rows 10 to 29 take the first pixel, 30
  // to 49 the second, so x = 29 and x = 30 sit either side of the seam.
  EXPECT_EQ(At(29, 20), clRed);
  EXPECT_EQ(At(30, 20), clLime);
  EXPECT_EQ(At(20, 40), clBlue);
  EXPECT_EQ(At(40, 40), clWhite);  // transparent

  Clear();
  ASSERT_EQ(AaSetInterpolationMode(Graphics(), TAaInterpolationMode::HighQualityBicubic), TAaStatus::Ok);
  ASSERT_EQ(AaDrawImageRect(Graphics(), image.get(), 10, 10, 40, 40), TAaStatus::Ok);
  // Bicubic filtering keeps a pixel near the corner within 24 of red, while the seam pixels that
  // were pure above now mix both colours.
  EXPECT_TRUE(ColorNear(At(12, 12), clRed, 24));
  EXPECT_NE(At(29, 20), clRed);  // blended with its neighbour
  EXPECT_NE(At(30, 20), clLime);

  Clear();
  // A zero-width target is not an error; it reports Ok and paints nothing.
  EXPECT_EQ(AaDrawImageRect(Graphics(), image.get(), 10, 10, 0, 40), TAaStatus::Ok);
  EXPECT_EQ(Ink(), TRect{});
  EXPECT_EQ(AaDrawImageRect(Graphics(), nullptr, 10, 10, 40, 40), TAaStatus::InvalidParameter);
}

}  // namespace
