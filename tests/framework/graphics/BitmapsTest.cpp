/*
 * Checks the bitmap, JPEG and picture classes through their streams and canvases. BMP data is
 * written at every pixel depth and read back, and run-length files are built by hand from
 * little-endian header fields and decoded. Headerless, truncated or oversized input must raise
 * EInvalidGraphic or EJPEG with a fixed message. Further tests pin down the byte layout of scan
 * lines, how a bitmap sized one side at a time behaves, how transparent drawing, masks and brush
 * copies treat a key colour, and how TPicture picks its graphic class from a file's extension.
 */
#include "framework/graphics/Bitmaps.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/graphics/Jpeg.h"
#include "framework/core/Streams.h"
#include "support/TempDir.h"

namespace {

// Writes Value as Size bytes, lowest first, the way every BMP header field is stored: Le(0x0102,
// 2) gives the byte 0x02 and then 0x01.
String Le(std::uint32_t value, int size) {
  String out;
  for (int i = 0; i < size; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

// An 8-bit (or 4-bit) run-length image of the given size with a palette of
// black, red, green and blue, and the runs given.
String RleFile(int bits, int width, int height, const String& runs) {
  // Each palette entry is four little-endian bytes, so 0xFF0000 is stored as 00 00 FF 00. A BMP
  // palette reads that in blue, green, red order as red, giving index 0 black, 1 red, 2 green and
  // 3 blue.
  String palette = Le(0x000000, 4) + Le(0xFF0000, 4) + Le(0x00FF00, 4) + Le(0x0000FF, 4);
  // The 40-byte info header holds one plane and the given depth. Compression is 1 for 8-bit runs
  // and 2 for 4-bit runs, the image size is the run bytes, there is no resolution, and the palette
  // has four colours.
  String info = Le(40, 4) + Le(width, 4) + Le(height, 4) + Le(1, 2) + Le(bits, 2) + Le(bits == 8 ? 1 : 2, 4) +
                Le(static_cast<std::uint32_t>(runs.size()), 4) + Le(0, 4) + Le(0, 4) + Le(4, 4) + Le(0, 4);
  // Pixel data follows the 14-byte file header, the 40-byte info header and the 16-byte palette,
  // so it starts at byte 70; the file size field is 70 plus the run bytes.
  const std::uint32_t offset = 14 + 40 + 16;
  return "BM" + Le(offset + static_cast<std::uint32_t>(runs.size()), 4) + Le(0, 4) + Le(offset, 4) + info + palette +
         runs;
}

// Any exception from LoadFromStream reaches the caller, and the rejection tests rely on that.
std::unique_ptr<TBitmap> Load(const String& bytes) {
  auto bitmap = std::make_unique<TBitmap>();
  TStringStream stream(bytes);
  bitmap->LoadFromStream(&stream);
  return bitmap;
}

// The middle row alternates black and white, and the bottom row is the top row reversed.
void FillTestPattern(TBitmap& bitmap) {
  bitmap.SetSize(7, 3);
  TCanvas* c = bitmap.Canvas();
  const TColor colours[] = {clBlack, clWhite, clRed, clBlue, clLime, clYellow, clFuchsia};
  for (int x = 0; x < 7; ++x) {
    c->SetPixels(x, 0, colours[x]);
    c->SetPixels(x, 1, x % 2 ? clWhite : clBlack);
    c->SetPixels(x, 2, colours[6 - x]);
  }
}

}  // namespace

TEST(Bitmaps, BmpRoundTripAtEveryDepth) {
  for (TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
    TBitmap original;
    // Filling at 24 bits and then converting leaves the original holding only what the target
    // depth can show, so the copy must equal it pixel for pixel rather than equal the 24-bit
    // colours.
    original.SetPixelFormat(pf24bit);
    FillTestPattern(original);
    original.SetPixelFormat(format);
    TMemoryStream stream;
    original.SaveToStream(&stream);
    stream.SetPosition(0);
    TBitmap copy;
    copy.LoadFromStream(&stream);
    EXPECT_EQ(copy.PixelFormat(), format);
    ASSERT_EQ(copy.Width(), 7);
    ASSERT_EQ(copy.Height(), 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 7; ++x) {
        const TColor expected = original.Canvas()->Pixels(x, y);
        EXPECT_EQ(copy.Canvas()->Pixels(x, y), expected) << "format " << format << " at " << x << "," << y;
        // In the 1-bit case the test also checks that the conversion left nothing but black and
        // white.
        if (format != pf1bit) continue;
        EXPECT_TRUE(expected == clBlack || expected == clWhite);
      }
    // The bits past the last pixel of a row are written as zeros.
    const String bytes(stream.Memory(), stream.Size());
    // Bytes 10 and 11 are the low half of the file header's pixel data offset, read little-endian.
    const auto offset = static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8;
    if (format == pf1bit) {
      for (int row = 0; row < 3; ++row) {
        // A 7-pixel 1-bit row fills seven bits of its first byte, most significant first, and is
        // padded to 4 bytes. The lowest bit of that byte and the three bytes after it all lie past
        // the last pixel.
        EXPECT_EQ(bytes[offset + row * 4] & 0x01, 0) << "row " << row;
        EXPECT_EQ(bytes.substr(offset + row * 4 + 1, 3), String(3, '\0')) << "row " << row;
      }
    }
  }
}

TEST(Bitmaps, ReadsRunLengthImages) {
  // Bottom row: 3 red, then absolute blue, green, black; top row: delta of 2
  // then 2 green.
  const String rle8 = String("\x03\x01\x00\x03\x03\x02\x00\x00", 8) + String("\x00\x00", 2) +
                      String("\x00\x02\x02\x00\x02\x02\x00\x01", 8);
  // Rows are stored bottom first, so the first row of runs gives y = 1. Palette index 2 shows as
  // clLime.
  auto bitmap = Load(RleFile(8, 6, 2, rle8));
  EXPECT_EQ(bitmap->PixelFormat(), pf8bit);
  TCanvas* c = bitmap->Canvas();
  EXPECT_EQ(c->Pixels(0, 1), clRed);
  EXPECT_EQ(c->Pixels(2, 1), clRed);
  EXPECT_EQ(c->Pixels(3, 1), clBlue);
  EXPECT_EQ(c->Pixels(4, 1), clLime);
  EXPECT_EQ(c->Pixels(5, 1), clBlack);
  // The delta skips x = 0 and 1 of the top row, and those pixels read as black (index 0), not
  // white.
  EXPECT_EQ(c->Pixels(1, 0), clBlack);
  EXPECT_EQ(c->Pixels(2, 0), clLime);
  EXPECT_EQ(c->Pixels(3, 0), clLime);

  // Four pixels alternating red and blue, then absolute green, black, blue.
  const String rle4 = String("\x04\x13\x00\x03\x20\x30\x00\x01", 8);
  // In 4-bit runs each byte holds two palette indices, high nibble first, and the run alternates
  // between them.
  auto four = Load(RleFile(4, 7, 1, rle4));
  EXPECT_EQ(four->PixelFormat(), pf4bit);
  const TColor expected[] = {clRed, clBlue, clRed, clBlue, clLime, clBlack, clBlue};
  for (int x = 0; x < 7; ++x) EXPECT_EQ(four->Canvas()->Pixels(x, 0), expected[x]) << x;
}

TEST(Bitmaps, RunLengthImagesNeedDataInProportionToTheirSize) {
  const String endOfBitmap("\x00\x01", 2);
  const String run("\xFF\x01", 2);
  String runs;
  // 200 runs of 255 pixels cover 51,000 pixels, a tiny share of the 268,435,456 that 16384 x 16384
  // claims.
  for (int i = 0; i < 200; ++i) runs += run;
  struct TCase {
    const char* Name;
    String File;
  };
  // Each file either claims far more pixels than its runs cover or stops before the end-of-bitmap
  // mark.
  const TCase bad[] = {
      {"a few bytes claiming 16384 x 16384 pixels", RleFile(8, 16384, 16384, endOfBitmap)},
      {"runs of 4 bits claiming 16384 x 16384 pixels", RleFile(4, 16384, 16384, runs + endOfBitmap)},
      {"no data at all", RleFile(8, 64, 64, "")},
      {"data ending in a run", RleFile(8, 64, 64, run + "\x05")},
      {"data ending before the end-of-bitmap mark", RleFile(4, 64, 64, run + run)},
  };
  for (const TCase& c : bad) {
    SCOPED_TRACE(c.Name);
    EXPECT_THROW(Load(c.File), EInvalidGraphic);
  }

  // Rows of runs of 255 pixels, as encoders write them, load at any size.
  const int width = 4097, height = 4096;
  String row;
  // A row of 4097 pixels takes sixteen runs of 255 and one of 17, all palette index 2. With its
  // end-of-line mark a row is 36 bytes, so 4096 rows need 147,456 bytes for 16,781,312 pixels.
  for (int left = width; left > 0; left -= 255) row += String(1, static_cast<char>(std::min(left, 255))) + "\x02";
  String rows;
  for (int y = 0; y < height; ++y) rows += row + String("\x00\x00", 2);
  auto large = Load(RleFile(8, width, height, rows + endOfBitmap));
  EXPECT_EQ(large->Width(), width);
  // The last pixel of row 0 comes from the short 17-pixel run at the end of the last row of runs.
  EXPECT_EQ(large->Canvas()->Pixels(width - 1, 0), clLime);
}

TEST(Bitmaps, ReadsHeaderlessImagesAndRejectsGarbage) {
  TBitmap source;
  source.SetPixelFormat(pf24bit);
  source.SetSize(2, 2);
  source.Canvas()->SetPixels(1, 0, clRed);
  TMemoryStream file;
  source.SaveToStream(&file);
  // Drops the 14-byte file header, leaving the info header and the pixels, which must still load.
  const String bare(file.Memory() + 14, static_cast<std::size_t>(file.Size() - 14));
  EXPECT_EQ(Load(bare)->Canvas()->Pixels(1, 0), clRed);

  // The inputs are a bare signature, plain text, and the first 40 bytes of a real file, which stop
  // inside its info header. Each must fail with the same message.
  for (const String& bad : {String("BM"), String("not a bitmap at all, not at all"), String(file.Memory(), 40)}) {
    try {
      Load(bad);
      ADD_FAILURE() << "accepted " << bad.size() << " bytes";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), "Bitmap image is not valid");
    }
  }
}

TEST(Bitmaps, ScanLinesHoldBlueGreenRed) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(3, 2);
  bitmap.Canvas()->SetPixels(1, 1, static_cast<TColor>(RGB(10, 20, 30)));
  // Each pixel takes 3 bytes in blue, green, red order, so pixel 1 is bytes 3 to 5 and RGB(10, 20,
  // 30) reads back as 30, 20, 10.
  std::uint8_t* row = bitmap.ScanLine(1);
  EXPECT_EQ(row[3], 30);
  EXPECT_EQ(row[4], 20);
  EXPECT_EQ(row[5], 10);
  // Writing the row changes what the canvas reports: 255 in pixel 0's blue byte, with green and
  // red at 0, gives clBlue.
  row[0] = 255;
  row[1] = 0;
  row[2] = 0;
  EXPECT_EQ(bitmap.Canvas()->Pixels(0, 1), clBlue);
  // Row 2 is past the last row of a bitmap 2 high.
  EXPECT_THROW(bitmap.ScanLine(2), EInvalidGraphicOperation);
}

// Sized one side at a time, in either order, a bitmap gets both sides; until
// both are set it has no pixels (and no rows to write) but keeps the side set.
TEST(Bitmaps, SizedOneSideAtATimeInEitherOrderItGetsBothSides) {
  for (const bool widthFirst : {true, false}) {
    TBitmap bitmap;
    if (widthFirst) bitmap.SetWidth(48);
    else bitmap.SetHeight(16);
    EXPECT_TRUE(bitmap.Empty()) << widthFirst;
    EXPECT_EQ(bitmap.Width(), widthFirst ? 48 : 0);
    EXPECT_EQ(bitmap.Height(), widthFirst ? 0 : 16);
    EXPECT_THROW(bitmap.ScanLine(0), EInvalidGraphicOperation) << widthFirst;
    if (widthFirst) bitmap.SetHeight(16);
    else bitmap.SetWidth(48);
    EXPECT_FALSE(bitmap.Empty()) << widthFirst;
    EXPECT_EQ(bitmap.Width(), 48) << widthFirst;
    EXPECT_EQ(bitmap.Height(), 16) << widthFirst;
    // Pixels of a bitmap that has just been given both sides start white.
    EXPECT_EQ(bitmap.Canvas()->Pixels(47, 15), clWhite) << widthFirst;
    // Setting one side back to zero empties the bitmap again, while the other side is kept.
    bitmap.SetHeight(0);
    EXPECT_TRUE(bitmap.Empty()) << widthFirst;
    EXPECT_EQ(bitmap.Width(), 48) << widthFirst;
  }
}

TEST(Bitmaps, TransparentBitmapLeavesItsKeyColourOut) {
  TBitmap glyph;
  glyph.SetSize(4, 4);
  glyph.Canvas()->Brush()->SetColor(clFuchsia);
  glyph.Canvas()->FillRect(Rect(0, 0, 4, 4));
  glyph.Canvas()->SetPixels(1, 1, clNavy);
  // This is the key colour reported after the whole glyph was filled with fuchsia.
  EXPECT_EQ(glyph.TransparentColor(), clFuchsia);
  glyph.SetTransparent(true);

  TBitmap target;
  target.SetSize(6, 6);
  target.Canvas()->Brush()->SetColor(clLime);
  target.Canvas()->FillRect(Rect(0, 0, 6, 6));
  // The glyph is drawn at (1, 1). Its navy pixel (1, 1) lands on (2, 2), and its fuchsia pixel (0,
  // 0) is left out, so target (1, 1) keeps the lime.
  target.Canvas()->Draw(1, 1, &glyph);
  EXPECT_EQ(target.Canvas()->Pixels(2, 2), clNavy);
  EXPECT_EQ(target.Canvas()->Pixels(1, 1), clLime);

  // Mask makes the bitmap monochrome, with key-colour pixels white and all others black.
  glyph.Mask(clFuchsia);
  EXPECT_TRUE(glyph.Monochrome());
  EXPECT_EQ(glyph.Canvas()->Pixels(0, 0), clWhite);
  EXPECT_EQ(glyph.Canvas()->Pixels(1, 1), clBlack);
}

TEST(Bitmaps, BrushCopyReplacesOneColourByTheBrush) {
  TBitmap glyph;
  glyph.SetSize(2, 1);
  glyph.Canvas()->SetPixels(0, 0, clOlive);
  glyph.Canvas()->SetPixels(1, 0, clRed);
  TBitmap target;
  target.SetSize(2, 1);
  target.Canvas()->Brush()->SetColor(clBtnFace);
  // Glyph pixels of clOlive are replaced by the target's brush colour, and the red pixel is copied
  // as it is.
  target.Canvas()->BrushCopy(Rect(0, 0, 2, 1), &glyph, Rect(0, 0, 2, 1), clOlive);
  // Pixels gives a plain RGB value, so the system colour is converted before the comparison.
  EXPECT_EQ(target.Canvas()->Pixels(0, 0), ColorToRGB(clBtnFace));
  EXPECT_EQ(target.Canvas()->Pixels(1, 0), clRed);
}

TEST(Jpeg, LoadedPictureDecodesScaledAndDraws) {
  TBitmap source;
  source.SetPixelFormat(pf24bit);
  source.SetSize(64, 32);
  source.Canvas()->Brush()->SetColor(clRed);
  source.Canvas()->FillRect(Rect(0, 0, 32, 32));
  source.Canvas()->Brush()->SetColor(clBlue);
  source.Canvas()->FillRect(Rect(32, 0, 64, 32));
  TJPEGImage encoder;
  // The source is 64 x 32, red on the left half and blue on the right, and is encoded at quality
  // 95.
  encoder.Assign(&source);
  encoder.SetCompressionQuality(95);
  TMemoryStream stream;
  encoder.SaveToStream(&stream);
  stream.SetPosition(0);

  TJPEGImage jpeg;
  jpeg.LoadFromStream(&stream);
  EXPECT_EQ(jpeg.Width(), 64);
  // Half scale reports 32 x 16, and the decoded bitmap takes that size too.
  jpeg.SetScale(jsHalf);
  EXPECT_EQ(jpeg.Width(), 32);
  EXPECT_EQ(jpeg.Height(), 16);
  EXPECT_EQ(jpeg.Bitmap().Width(), 32);

  TBitmap target;
  target.SetSize(16, 8);
  target.Canvas()->StretchDraw(Rect(0, 0, 16, 8), &jpeg);
  // JPEG is lossy, so each channel may be off by less than 24.
  auto near = [](TColor actual, TColor expected) {
    return std::abs(GetRValue(actual) - GetRValue(expected)) < 24 &&
           std::abs(GetGValue(actual) - GetGValue(expected)) < 24 &&
           std::abs(GetBValue(actual) - GetBValue(expected)) < 24;
  };
  // Stretched to 16 x 8, x = 2 falls in the red half and x = 13 in the blue half.
  EXPECT_TRUE(near(target.Canvas()->Pixels(2, 4), clRed));
  EXPECT_TRUE(near(target.Canvas()->Pixels(13, 4), clBlue));

  TStringStream garbage("definitely not a jpeg");
  EXPECT_THROW(jpeg.LoadFromStream(&garbage), EJPEG);
}

// A small JPEG picture whose frame header claims Width x Height pixels.
String JpegClaiming(unsigned width, unsigned height) {
  TBitmap source;
  source.SetSize(16, 16);
  TJPEGImage encoder;
  encoder.Assign(&source);
  TMemoryStream stream;
  encoder.SaveToStream(&stream);
  String bytes(stream.Memory(), static_cast<std::size_t>(stream.Size()));
  // Finds the baseline frame marker 0xFF 0xC0. After it come a two-byte length and one precision
  // byte, then height and width, each two bytes high byte first, at offsets 5 to 8.
  const std::size_t frame = bytes.find("\xFF\xC0");
  bytes[frame + 5] = static_cast<char>(height >> 8);
  bytes[frame + 6] = static_cast<char>(height & 0xFF);
  bytes[frame + 7] = static_cast<char>(width >> 8);
  bytes[frame + 8] = static_cast<char>(width & 0xFF);
  return bytes;
}

TEST(Jpeg, RefusesPicturesTooLargeToDecode) {
  // The size limit lies between 8192 x 8192, which loads, and 8192 x 8193, which is refused with a
  // message naming both sides.
  for (const auto& [width, height] : {std::pair{65500u, 65500u}, std::pair{8192u, 8193u}}) {
    TJPEGImage jpeg;
    TStringStream stream(JpegClaiming(width, height));
    try {
      jpeg.LoadFromStream(&stream);
      ADD_FAILURE() << width << " x " << height << " loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), Format("JPEG error: Image of %d x %d pixels is too large", {width, height}));
    }
    // A refused load leaves the image empty.
    EXPECT_TRUE(jpeg.Empty());
  }
  TJPEGImage largest;
  TStringStream stream(JpegClaiming(8192, 8192));
  largest.LoadFromStream(&stream);
  EXPECT_EQ(largest.Width(), 8192);
}

TEST(Pictures, FileKindFollowsTheExtension) {
  testing_support::TempDir dir;
  TBitmap bitmap;
  bitmap.SetSize(3, 2);
  // The extension is matched whatever its case, so a.BMP loads as a TBitmap.
  bitmap.SaveToFile(dir.File("a.BMP"));
  TJPEGImage jpeg;
  jpeg.Assign(&bitmap);
  jpeg.SaveToFile(dir.File("b.jpg"));

  TPicture picture;
  int changes = 0;
  // OnChange is counted once for each of the two successful loads.
  picture.OnChange = [&](TObject*) { ++changes; };
  picture.LoadFromFile(dir.File("a.BMP"));
  EXPECT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Width(), 3);
  picture.LoadFromFile(dir.File("b.jpg"));
  EXPECT_NE(dynamic_cast<TJPEGImage*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Height(), 2);
  EXPECT_EQ(changes, 2);
  try {
    picture.LoadFromFile(dir.File("c.xyz"));
    ADD_FAILURE();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Unknown picture file extension (.xyz)");
  }
  picture.SetGraphic(nullptr);
  EXPECT_EQ(picture.Graphic(), nullptr);
  // With no graphic set, Bitmap() still returns a bitmap, of width 0.
  EXPECT_EQ(picture.Bitmap()->Width(), 0);
}
