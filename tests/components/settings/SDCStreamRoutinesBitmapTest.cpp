/*
 * Checks the bitmap encoding of SDCStreamRoutines in three ways. BuildDIBImage output is compared,
 * for each depth code, with hand-built headers, colour tables and padded rows. WriteBitmap and
 * ReadBitmap round trips are checked with and without compression. Monochrome bitmaps are checked
 * to be written as one-bit images. Bytes and FileHeaders build the expected raw bytes, and Checker
 * builds the source image.
 */
#include "components/settings/SDCStreamRoutines.h"

#include <gtest/gtest.h>

using namespace SDCStreamRoutines;

namespace {

// Each value is cut to a single char, so values must lie in 0..255.
String Bytes(std::initializer_list<int> values) {
  String s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// 2 x 2, 24 bits: white and black on the top row, black and white below.
std::unique_ptr<TBitmap> Checker() {
  auto bitmap = std::make_unique<TBitmap>(2, 2);
  bitmap->SetPixelFormat(pf24bit);
  const std::uint8_t rows[2][6] = {{255, 255, 255, 0, 0, 0}, {0, 0, 0, 255, 255, 255}};
  for (int y = 0; y < 2; ++y) std::copy(rows[y], rows[y] + 6, bitmap->ScanLine(y));
  return bitmap;
}

// Builds the 14-byte file header and the 40-byte info header for a 2 by 2, one-plane image: "BM",
// 36 bytes, then 16 zero bytes. Size, offset, depth and image size each fill only the low byte of
// their field.
String FileHeaders(int size, int offset, int depth, int imageSize) {
  return "BM" + Bytes({size, 0, 0, 0, 0, 0, 0, 0, offset, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, depth, 0,
                       0, 0, 0, 0, imageSize, 0, 0, 0}) +
         String(16, '\0');
}

}  // namespace

TEST(SDCStreamRoutinesBitmap, DeviceIndependentImages) {
  const auto bitmap = Checker();
  // 24 bits: no colour table, rows of 8 bytes (6 and 2 of padding), bottom row first.
  EXPECT_EQ(BuildDIBImage(bitmap.get(), bcOwnDepth),
            FileHeaders(70, 54, 24, 16) + Bytes({0, 0, 0, 255, 255, 255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0}));
  // 1 bit: black and white in the table, rows of 4 bytes.
  EXPECT_EQ(BuildDIBImage(bitmap.get(), bcOneBit),
            FileHeaders(70, 62, 1, 8) + Bytes({0, 0, 0, 0, 255, 255, 255, 0}) + Bytes({0x40, 0, 0, 0, 0x80, 0, 0, 0}));
  // 4 bits: 16 table entries; the image list's 16-bit code writes 24 bits.
  const String four = BuildDIBImage(bitmap.get(), bcFourBits);
  // The expected size is 14 header bytes plus 40 info bytes, a table of 16 entries of 4 bytes
  // (64), and 2 rows of 4 bytes (8). That totals 126, with the pixels at offset 118.
  EXPECT_EQ(four.size(), 14u + 40 + 64 + 8);
  EXPECT_EQ(four.substr(0, 54), FileHeaders(126, 118, 4, 8));
  EXPECT_EQ(BuildDIBImage(bitmap.get(), bcSixteenBits), BuildDIBImage(bitmap.get(), bcOwnDepth));
  // Eight bits give a table of 256 entries of 4 bytes, which is 1024 bytes.
  EXPECT_EQ(BuildDIBImage(bitmap.get(), bcEightBits).size(), 14u + 40 + 1024 + 8);

  TBitmap empty;
  // A bitmap with no size, or no bitmap at all, raises EInvalidGraphic.
  EXPECT_THROW(BuildDIBImage(&empty, bcOwnDepth), EInvalidGraphic);
  EXPECT_THROW(BuildDIBImage(nullptr, bcOwnDepth), EInvalidGraphic);
}

TEST(SDCStreamRoutinesBitmap, RoundTrips) {
  const auto bitmap = Checker();
  struct Case {
    int code;
    bool compressed;
    TPixelFormat format;
  };
  // Each case names the pixel format the bitmap must have after reading. The own-stream and
  // own-depth codes keep 24 bits, while the one-bit and eight-bit codes shrink it.
  const Case cases[] = {
      {bcOwnStream, false, pf24bit}, {bcOwnStream, true, pf24bit}, {bcOneBit, false, pf1bit},
      {bcOneBit, true, pf1bit},      {bcOwnDepth, true, pf24bit},  {bcEightBits, false, pf8bit},
  };
  for (const auto& c : cases) {
    TMemoryStream stream;
    WriteBitmap(&stream, bitmap.get(), c.compressed, c.code);
    stream.SetPosition(0);
    TBitmap back;
    ReadBitmap(&stream, &back, c.compressed);
    // Reading must consume exactly what was written.
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(back.Width(), 2);
    EXPECT_EQ(back.Height(), 2);
    EXPECT_EQ(back.PixelFormat(), c.format) << c.code;
    // The copy is converted back to 24 bits so its rows can be compared byte for byte with the
    // source.
    back.SetPixelFormat(pf24bit);
    for (int y = 0; y < 2; ++y)
      EXPECT_EQ(String(reinterpret_cast<char*>(back.ScanLine(y)), 6),
                String(reinterpret_cast<char*>(bitmap->ScanLine(y)), 6))
          << c.code << " row " << y;
  }
}

TEST(SDCStreamRoutinesBitmap, MonochromeBitmapsAreCompressedAsOneBit) {
  const auto bitmap = Checker();
  bitmap->SetMonochrome(true);
  for (bool compressed : {true, false}) {
    TMemoryStream stream;
    WriteBitmap(&stream, bitmap.get(), compressed, bcEightBits);
    TMemoryStream expected;
    // When compressed, a monochrome bitmap is written as a one-bit image even though eight bits
    // were asked for. Uncompressed, the eight-bit code is kept.
    WriteDataBlock(&expected, BuildDIBImage(bitmap.get(), compressed ? bcOneBit : bcEightBits), compressed);
    EXPECT_EQ(String(stream.Memory(), stream.Size()), String(expected.Memory(), expected.Size())) << compressed;
  }
}
