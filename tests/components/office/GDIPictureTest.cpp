/*
 * Tests the GDI+ wrappers and a picture class built on them. They read format and size from image
 * bytes, check surround colour counts on a path gradient brush and draw PNG and BMP pictures. They
 * also cover assigning, clearing and loading missing or damaged bytes. Images are written to
 * memory streams and drawn with StretchDraw onto lime surfaces, then checked pixel by pixel.
 */
#include "components/office/GDIPicture.h"

#include <gtest/gtest.h>

#include "components/office/OxGDIP.h"
#include "framework/graphics/Bitmaps.h"
#include "support/TempDir.h"

namespace {

// A 4 x 3 red PNG.
const unsigned char RedPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x03, 0x08, 0x02, 0x00, 0x00, 0x00, 0x3B, 0x96, 0x39, 0x91, 0x00,
    0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x47, 0x0C, 0x38,
    0x39, 0x00, 0xF5, 0x31, 0x0B, 0xF5, 0x35, 0x7B, 0xFB, 0x82, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E,
    0x44, 0xAE, 0x42, 0x60, 0x82};

void WritePng(TMemoryStream& Stream) { Stream.Write(RedPng, sizeof RedPng); }

// A 6 x 5 BMP, blue with a white bottom-left pixel (its transparent colour).
void WriteBmp(TMemoryStream& Stream) {
  // Pixel (0, 4) is the bottom-left one of a bitmap five rows high.
  TBitmap bitmap(6, 5);
  bitmap.Canvas()->Brush()->SetColor(clBlue);
  bitmap.Canvas()->FillRect(TRect{0, 0, 6, 5});
  bitmap.Canvas()->SetPixels(0, 4, clWhite);
  bitmap.SaveToStream(&Stream);
}

// Any pixel a drawing leaves untouched reads clLime.
std::unique_ptr<TBitmap> Surface(int Width, int Height) {
  auto surface = std::make_unique<TBitmap>(Width, Height);
  surface->Canvas()->Brush()->SetColor(clLime);
  surface->Canvas()->FillRect(TRect{0, 0, Width, Height});
  return surface;
}

}  // namespace

TEST(GDIPImage, FormatsAreReadFromTheBytes) {
  TMemoryStream png, bmp;
  WritePng(png);
  WriteBmp(bmp);
  TGPImage pngImage(png.Memory(), static_cast<size_t>(png.Size()));
  EXPECT_EQ(pngImage.GetFormat(), 6);
  EXPECT_EQ(pngImage.GetWidth(), 4u);
  TGPImage bmpImage(bmp.Memory(), static_cast<size_t>(bmp.Size()));
  EXPECT_EQ(bmpImage.GetFormat(), 2);
  // Bytes of no known format give format 0, width 0 and a non-Ok last result, without an
  // exception.
  const char junk[] = "not an image at all";
  TGPImage none(junk, sizeof junk);
  EXPECT_EQ(none.GetFormat(), 0);
  EXPECT_EQ(none.GetWidth(), 0u);
  EXPECT_NE(none.LastResult(), TGPStatus::Ok);
}

TEST(GDIPWrappers, SurroundColoursAreCheckedAgainstThePointCount) {
  TGPGraphicsPath path;
  path.AddEllipse(0, 0, 10, 10);
  TGPPathGradientBrush brush(&path);
  const int points = brush.GetPointCount();
  ASSERT_GT(points, 1);
  const TAaArgb colours[] = {0xFFFF0000, 0xFF00FF00};
  // count is passed by reference; one colour more than the path has points is rejected.
  int count = points + 1;
  EXPECT_EQ(brush.SetSurroundColors(colours, count), TGPStatus::InvalidParameter);
  count = 1;
  EXPECT_EQ(brush.SetSurroundColors(nullptr, count), TGPStatus::InvalidParameter);
  count = 2;
  // Two colours fit because the path has more than one point, and count comes back unchanged.
  EXPECT_EQ(brush.SetSurroundColors(colours, count), TGPStatus::Ok);
  EXPECT_EQ(count, 2);
}

TEST(GDIPicture, PngIsDrawnScaledAndMeasuredOnlyWhenAsked) {
  TGDIPPicture picture;
  TMemoryStream png;
  WritePng(png);
  png.SetPosition(10);  // the whole stream is taken, whatever its position
  picture.LoadFromStream(&png);
  EXPECT_FALSE(picture.Empty());
  // The size stays 0 until MeasureImage reads it from the bytes.
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_TRUE(picture.MeasureImage());
  EXPECT_EQ(picture.Width(), 4);
  EXPECT_EQ(picture.Height(), 3);
  auto surface = Surface(20, 20);
  // The 16 x 12 target is the 4 x 3 image scaled by four. (15, 11) lies inside it, and (1, 1) and
  // (15, 16) lie outside.
  surface->Canvas()->StretchDraw(TRect{2, 2, 18, 14}, &picture);
  EXPECT_EQ(surface->Canvas()->Pixels(15, 11), clRed);
  EXPECT_EQ(surface->Canvas()->Pixels(1, 1), clLime);
  EXPECT_EQ(surface->Canvas()->Pixels(15, 16), clLime);
}

TEST(GDIPicture, BmpIsDrawnAtItsSizeWithItsCornerColourTransparent) {
  TGDIPPicture picture;
  TMemoryStream bmp;
  WriteBmp(bmp);
  picture.LoadFromStream(&bmp);
  auto surface = Surface(20, 20);
  // The picture is drawn at its 6 x 5 size from (3, 3), covering x 3 to 8 and y 3 to 7. (3, 7) is
  // where the white corner pixel lands, and it shows the lime through.
  surface->Canvas()->StretchDraw(TRect{3, 3, 19, 19}, &picture);
  EXPECT_EQ(surface->Canvas()->Pixels(4, 4), clBlue);
  EXPECT_EQ(surface->Canvas()->Pixels(8, 4), clBlue);
  EXPECT_EQ(surface->Canvas()->Pixels(9, 4), clLime);  // not scaled
  EXPECT_EQ(surface->Canvas()->Pixels(3, 7), clLime);  // the bottom-left pixel
}

TEST(GDIPicture, AssignCopiesBytesOrClearsWithItsEvents) {
  TGDIPPicture source, target;
  TMemoryStream png;
  WritePng(png);
  source.LoadFromStream(&png);
  std::vector<String> events;
  target.OnChange = [&](TObject*) { events.push_back("change"); };
  target.SetOnClear([&](TObject*) { events.push_back("clear"); });
  // Assigning fires change. Assign(nullptr) then adds a second change and a clear, and the event
  // list is checked before the bitmap assignment.
  target.Assign(&source);
  EXPECT_FALSE(target.Empty());
  TMemoryStream saved;
  target.SaveToStream(&saved);
  // The saved size equals the PNG's, so the source's bytes are copied as they are.
  EXPECT_EQ(saved.Size(), static_cast<int64_t>(sizeof RedPng));
  target.Assign(nullptr);
  EXPECT_TRUE(target.Empty());
  EXPECT_EQ(events, (std::vector<String>{"change", "change", "clear"}));
  TBitmap other;
  target.Assign(&source);
  // Assigning a picture of another class empties the target too.
  target.Assign(&other);
  EXPECT_TRUE(target.Empty());
}

TEST(GDIPicture, AMissingFileLeavesThePictureEmpty) {
  TGDIPPicture picture;
  testing_support::TempDir dir;
  // A missing file raises no exception and leaves nothing to measure.
  EXPECT_NO_THROW(picture.LoadFromFile(dir.File("missing.png")));
  EXPECT_TRUE(picture.Empty());
  EXPECT_FALSE(picture.MeasureImage());
}

// Pictures whose bytes cannot be read, as a bitmap: they measure nothing and
// draw nothing, and no exception leaves the drawing.
TEST(GDIPicture, APictureThatCannotBeReadMeasuresAndDrawsNothing) {
  TMemoryStream whole;
  TBitmap bitmap(16, 16);
  // A 24-bit 16 x 16 BMP has 54 header bytes and 768 pixel bytes. Cutting it at 300 bytes keeps
  // part of the pixels, and cutting it at 54 keeps none.
  bitmap.SetPixelFormat(pf24bit);
  bitmap.Canvas()->Brush()->SetColor(clBlue);
  bitmap.Canvas()->FillRect(TRect{0, 0, 16, 16});
  bitmap.SaveToStream(&whole);
  const String bytes(static_cast<const char*>(whole.Memory()), static_cast<size_t>(whole.Size()));
  struct TCase {
    const char* Name;
    String Bytes;
  } cases[] = {
      {"the first 300 bytes of a BMP", bytes.substr(0, 300)},
      {"the headers of a BMP alone", bytes.substr(0, 54)},
      {"a BMP that is not one", String("BM") + String(60, '\x7F')},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMemoryStream damaged;
    damaged.Write(c.Bytes.data(), static_cast<int64_t>(c.Bytes.size()));
    TGDIPPicture picture;
    picture.LoadFromStream(&damaged);
    EXPECT_FALSE(picture.MeasureImage());
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.Height(), 0);
    auto surface = Surface(20, 20);
    EXPECT_NO_THROW(surface->Canvas()->StretchDraw(TRect{2, 2, 18, 18}, &picture));
    // ASSERT ends the test at the first pixel that is not lime, instead of reporting all 400.
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) ASSERT_EQ(surface->Canvas()->Pixels(x, y), clLime) << x << "," << y;
  }
}
