#include "framework/graphics/FreeImageService.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "support/ClaimingTga.h"
#include "support/DeadlockGuard.h"
#include "support/TempDir.h"

namespace {

// The picture of a bitmap 16 pixels square (the smallest icon the library
// writes), red with a blue top-right quarter.
std::unique_ptr<TFreeImage> TwoColourPicture() {
  TBitmap bitmap(16, 16);
  bitmap.SetPixelFormat(pf24bit);
  bitmap.Canvas()->Brush()->SetColor(clRed);
  bitmap.Canvas()->FillRect(Rect(0, 0, 16, 16));
  bitmap.Canvas()->Brush()->SetColor(clBlue);
  bitmap.Canvas()->FillRect(Rect(8, 0, 16, 8));
  return TFreeImage::FromBitmap(bitmap);
}

// Each channel within Tolerance (lossy formats).
bool Near(TColor Actual, TColor Expected, int Tolerance) {
  return std::abs(GetRValue(Actual) - GetRValue(Expected)) <= Tolerance &&
         std::abs(GetGValue(Actual) - GetGValue(Expected)) <= Tolerance &&
         std::abs(GetBValue(Actual) - GetBValue(Expected)) <= Tolerance;
}

// An uncompressed 32-bit TGA of two pixels, top row first: opaque red and
// wholly transparent green.
std::string TransparentTga() {
  std::string bytes(18, '\0');
  bytes[2] = 2;         // true colour, uncompressed
  bytes[12] = 2;        // width 2
  bytes[14] = 1;        // height 1
  bytes[16] = 32;       // bits per pixel
  bytes[17] = 0x28;     // 8 alpha bits, rows from the top
  bytes += std::string("\x00\x00\xff\xff", 4);  // B G R A
  bytes += std::string("\x00\xff\x00\x00", 4);
  return bytes;
}

struct FreeImageFixture : ::testing::Test {
  TFreeImageSession Session;
  testing_support::TempDir Dir;
};

using FreeImage = FreeImageFixture;

}  // namespace

// A bitmap saved in each format the library writes comes back as that
// format, the same size and (within the loss of JPEG) the same colours.
TEST_F(FreeImage, BitmapsRoundTripThroughEveryWritableFormat) {
  struct TCase {
    TFreeImageFormat Format;
    const char* File;
    int Tolerance;
  };
  const TCase cases[] = {
      {TFreeImageFormat::fifPNG, "p.png", 0},   {TFreeImageFormat::fifJPEG, "p.jpg", 40},
      {TFreeImageFormat::fifICO, "p.ico", 0},   {TFreeImageFormat::fifGIF, "p.gif", 0},
      {TFreeImageFormat::fifTARGA, "p.tga", 0}, {TFreeImageFormat::fifTIFF, "p.tif", 0},
      {TFreeImageFormat::fifBMP, "p.bmp", 0},
  };
  const std::unique_ptr<TFreeImage> image = TwoColourPicture();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->BitsPerPixel(), 24);
  for (const TCase& c : cases) {
    const String file = Dir.File(c.File);
    ASSERT_TRUE(image->Save(c.Format, file)) << c.File;
    EXPECT_EQ(TFreeImage::FileType(file), c.Format) << c.File;
    // A GIF's size cannot be read before its pixels: it is not loaded
    // (AClaimedSizeIsCheckedBeforeAnyPixelMemory).
    if (c.Format == TFreeImageFormat::fifGIF) continue;
    const std::unique_ptr<TFreeImage> loaded = TFreeImage::Load(c.Format, file);
    ASSERT_TRUE(loaded) << c.File;
    TBitmap back;
    loaded->AssignTo(back);
    ASSERT_EQ(back.Width(), 16) << c.File;
    ASSERT_EQ(back.Height(), 16) << c.File;
    EXPECT_TRUE(Near(back.Canvas()->Pixels(1, 1), clRed, c.Tolerance)) << c.File;
    EXPECT_TRUE(Near(back.Canvas()->Pixels(13, 3), clBlue, c.Tolerance)) << c.File;
    EXPECT_TRUE(Near(back.Canvas()->Pixels(13, 12), clRed, c.Tolerance)) << c.File;
  }
}

// The library reads PCD and DDS but writes neither: saving in them fails
// and leaves no file.
TEST_F(FreeImage, FormatsTheLibraryCannotWriteAreRefused) {
  const std::unique_ptr<TFreeImage> image = TwoColourPicture();
  for (const auto format : {TFreeImageFormat::fifPCD, TFreeImageFormat::fifDDS, TFreeImageFormat::fifUnknown}) {
    EXPECT_FALSE(image->Save(format, Dir.File("out"))) << static_cast<int>(format);
    EXPECT_FALSE(Dir.Exists("out"));
  }
}

// The save flags reach the library: the JPEG quality changes the file.
TEST_F(FreeImage, TheJpegQualityIsTheSaveFlag) {
  TBitmap source(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) source.Canvas()->SetPixels(x, y, RGB(x * 4, y * 4, (x * y) % 256));
  const std::unique_ptr<TFreeImage> image = TFreeImage::FromBitmap(source);
  ASSERT_TRUE(image->Save(TFreeImageFormat::fifJPEG, Dir.File("fine.jpg"), 98));
  ASSERT_TRUE(image->Save(TFreeImageFormat::fifJPEG, Dir.File("coarse.jpg"), 10));
  EXPECT_GT(Dir.Read("fine.jpg").size(), Dir.Read("coarse.jpg").size() + 1000);
}

// A 32-bit logo keeps its transparency through rescaling and, laid over
// black, shows black where it was transparent; a picture without
// transparency has nothing to lay over.
TEST_F(FreeImage, ATransparentLogoIsLaidOverTheBackground) {
  const String file = Dir.Write("logo.tga", TransparentTga());
  ASSERT_EQ(TFreeImage::FileType(file), TFreeImageFormat::fifTARGA);
  const std::unique_ptr<TFreeImage> logo = TFreeImage::Load(TFreeImageFormat::fifTARGA, file);
  ASSERT_TRUE(logo);
  const std::unique_ptr<TFreeImage> fitted = logo->Rescale(4, 2, TFreeImageFilter::fiBicubic);
  ASSERT_TRUE(fitted);
  EXPECT_EQ(fitted->Width(), 4);
  EXPECT_EQ(fitted->Height(), 2);
  ASSERT_EQ(fitted->BitsPerPixel(), 32);
  const std::unique_ptr<TFreeImage> flat = logo->Composite(false, clBlack);
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->BitsPerPixel(), 24);
  TBitmap shown;
  flat->AssignTo(shown);
  EXPECT_EQ(shown.PixelFormat(), pf24bit);
  EXPECT_EQ(shown.Canvas()->Pixels(0, 0), clRed);
  EXPECT_EQ(shown.Canvas()->Pixels(1, 0), clBlack);
  EXPECT_EQ(flat->Composite(false, clBlack), nullptr);
}

// A picture with transparency saved in a format without it (a preview
// chosen from a PNG, saved as JPEG) is saved at 24 bits.
TEST_F(FreeImage, APictureWithTransparencySavesInAFormatWithout) {
  const String file = Dir.Write("logo.tga", TransparentTga());
  const std::unique_ptr<TFreeImage> logo = TFreeImage::Load(TFreeImageFormat::fifTARGA, file);
  ASSERT_TRUE(logo);
  ASSERT_EQ(logo->BitsPerPixel(), 32);
  ASSERT_TRUE(logo->Save(TFreeImageFormat::fifJPEG, Dir.File("preview.jpg"), 98));
  const std::unique_ptr<TFreeImage> saved = TFreeImage::Load(TFreeImageFormat::fifJPEG, Dir.File("preview.jpg"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->BitsPerPixel(), 24);
  EXPECT_EQ(saved->Width(), 2);
  EXPECT_EQ(saved->Height(), 1);
}

// Whatever goes wrong is answered as a failure, never raised.
TEST_F(FreeImage, FailuresAreAnsweredAsFailures) {
  const String garbage = Dir.Write("garbage.png", "not a picture at all");
  EXPECT_EQ(TFreeImage::FileType(Dir.File("missing.png")), TFreeImageFormat::fifUnknown);
  EXPECT_EQ(TFreeImage::FileType(garbage), TFreeImageFormat::fifUnknown);
  EXPECT_EQ(TFreeImage::Load(TFreeImageFormat::fifUnknown, garbage), nullptr);
  EXPECT_EQ(TFreeImage::Load(TFreeImageFormat::fifPNG, garbage), nullptr);
  // A pipe in a picture's place is refused at once, never waited for.
  const String pipe = Dir.File("logo.tga");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  {
    const testing_support::DeadlockGuard guard("reading a picture that is a pipe");
    EXPECT_EQ(TFreeImage::FileType(pipe), TFreeImageFormat::fifUnknown);
    EXPECT_EQ(TFreeImage::Load(TFreeImageFormat::fifTARGA, pipe), nullptr);
  }
  TBitmap empty;
  EXPECT_EQ(TFreeImage::FromBitmap(empty), nullptr);
  const std::unique_ptr<TFreeImage> image = TwoColourPicture();
  EXPECT_EQ(image->Rescale(0, 5, TFreeImageFilter::fiBilinear), nullptr);
  EXPECT_FALSE(image->Save(TFreeImageFormat::fifPNG, Dir.File("no/such/folder/p.png")));
}

namespace {

using testing_support::ClaimingTga;

long PeakMemoryKilobytes() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

// What a picture claims is checked before any pixel memory is taken: a
// 118-byte logo claiming 65,535 x 65,535 pixels, or more memory than a
// picture may take, is refused at once like a damaged file, and so is a
// format whose size cannot be read before its pixels; a claim within the
// bound loads.
TEST_F(FreeImage, AClaimedSizeIsCheckedBeforeAnyPixelMemory) {
  const struct {
    std::string Bytes;
    const char* File;
    bool Loads;
  } cases[] = {
      {ClaimingTga(65535, 65535, 32), "huge.tga", false},
      {ClaimingTga(16384, 16384, 32), "gigabyte.tga", false},
      {ClaimingTga(5, 5, 32), "small.tga", true},
  };
  const long before = PeakMemoryKilobytes();
  for (const auto& c : cases) {
    const String file = Dir.Write(c.File, c.Bytes);
    ASSERT_EQ(TFreeImage::FileType(file), TFreeImageFormat::fifTARGA) << c.File;
    EXPECT_EQ(TFreeImage::Load(TFreeImageFormat::fifTARGA, file) != nullptr, c.Loads) << c.File;
  }
  EXPECT_LT(PeakMemoryKilobytes() - before, 64 * 1024) << "kilobytes taken";
  const std::unique_ptr<TFreeImage> image = TwoColourPicture();
  ASSERT_TRUE(image->Save(TFreeImageFormat::fifGIF, Dir.File("p.gif")));
  EXPECT_EQ(TFreeImage::Load(TFreeImageFormat::fifGIF, Dir.File("p.gif")), nullptr);
}
