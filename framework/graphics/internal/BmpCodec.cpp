/*
 * Converts between BMP bytes and QImage in both directions. Decoding reads the headers through a
 * little-endian reader that raises on any overrun, then builds the palette for depths up to 8.
 * Run-length data then goes through a walk of its runs, and plain rows are unpacked, stored
 * bottom-up unless the height is negative. Every size and data-length check runs before pixels are
 * allocated. Encoding first converts the image to the storage layout of the requested format, then
 * writes the file header, a 40-byte info header, masks, palette and bottom-up rows padded to four
 * bytes.
 */
#include "framework/graphics/internal/BmpCodec.h"

#include <cstring>

namespace {

// Compression codes of the info header.
constexpr std::uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;
// At most 2^28 pixels, checked before any image is allocated.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;
// Run-length data can claim any size in a few bytes (an end-of-bitmap mark
// leaves the rest blank), so a larger image needs at least one byte of data
// per kRlePixelsPerByte pixels: twice what runs of 255 pixels give.
constexpr std::int64_t kRleFreePixels = std::int64_t{1} << 24;
constexpr std::int64_t kRlePixelsPerByte = 256;

[[noreturn]] void Invalid() { throw EInvalidGraphic("Bitmap image is not valid"); }

class TBmpReader {
public:
  TBmpReader(const String& bytes, std::size_t start) : FBytes(bytes), FPos(start) {}
  // Reads size bytes least significant first, so bytes 34 12 give 0x1234. A read past the end
  // raises instead.
  std::uint32_t U(std::size_t size) {
    if (FPos + size > FBytes.size()) Invalid();
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
      value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(FBytes[FPos + i])) << (8 * i);
    FPos += size;
    return value;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U(4)); }
  std::size_t Pos() const { return FPos; }
  // Not checked here; the next read from a position past the end raises.
  void Seek(std::size_t pos) { FPos = pos; }

private:
  const String& FBytes;
  std::size_t FPos;
};

struct THeader {
  std::uint32_t Size = 0;
  std::int64_t Width = 0;
  std::int64_t Height = 0;
  unsigned BitCount = 0;
  std::uint32_t Compression = BI_RGB;
  std::uint32_t ColorsUsed = 0;
  std::uint32_t Masks[4] = {0, 0, 0, 0};
};

// A 12-byte header is the core form, with 16-bit width and height (the height signed), planes and
// depth, and no compression or masks. Any other header must be at least 40 bytes. The unread
// fields are planes, image size, the two resolutions and the important-colour count.
THeader ReadHeader(TBmpReader& in) {
  THeader h;
  h.Size = in.U(4);
  if (h.Size == 12) {
    h.Width = in.U(2);
    h.Height = static_cast<std::int16_t>(in.U(2));
    in.U(2);
    h.BitCount = in.U(2);
    return h;
  }
  if (h.Size < 40) Invalid();
  const std::size_t start = in.Pos() - 4;
  h.Width = in.I32();
  h.Height = in.I32();
  in.U(2);
  h.BitCount = in.U(2);
  h.Compression = in.U(4);
  in.U(4);
  in.U(4);
  in.U(4);
  h.ColorsUsed = in.U(4);
  in.U(4);
  const bool masks = h.Compression == BI_BITFIELDS || h.Compression == BI_ALPHABITFIELDS;
  if (h.Size >= 52 || masks) {
    // Four masks (alpha included) for alpha bitfields or a header of 56 bytes or more, otherwise
    // three.
    const int count = h.Compression == BI_ALPHABITFIELDS || h.Size >= 56 ? 4 : 3;
    for (int i = 0; i < count; ++i) h.Masks[i] = in.U(4);
  }
  // Moves to the end of the header, or further when the masks were read past it. A 124-byte header
  // ends at start + 124, and a 40-byte one with bitfields at start + 52. A 40-byte one with alpha
  // bitfields read four masks, so max keeps start + 56.
  in.Seek(std::max(in.Pos(), start + (h.Size >= 52 ? h.Size : 40 + (masks ? 12 : 0))));
  return h;
}

// Counts trailing zero bits, so 0x03E0 gives 5; a zero mask gives 0.
int MaskShift(std::uint32_t mask) {
  int shift = 0;
  while (mask && !(mask & 1)) mask >>= 1, ++shift;
  return shift;
}

// Stretches the masked field to 0..255. With mask 0x7C00 and value 0x4000, the field is 16 of at
// most 31, giving 16 * 255 / 31 = 131.
int Scale(std::uint32_t value, std::uint32_t mask) {
  if (!mask) return 0;
  const std::uint32_t max = mask >> MaskShift(mask);
  return static_cast<int>(((value & mask) >> MaskShift(mask)) * 255 / max);
}

// Rows are padded to whole 32-bit words, so width 3 at 24 bits takes 72 bits, which rounds to 12
// bytes.
std::size_t RowBytes(std::int64_t width, unsigned bits) {
  return static_cast<std::size_t>(((width * bits + 31) / 32) * 4);
}

// Walks RLE8 or RLE4 data from pos, handing each pixel it sets to
// Put(x, y, index) with rows bottom-up; the position may lie outside the
// image. Raises "Bitmap image is not valid" when the data ends before the
// end-of-bitmap mark or the last row.
template <typename TPut>
void WalkRle(const String& bytes, std::size_t pos, const THeader& h, TPut&& Put) {
  const bool four = h.Compression == BI_RLE4;
  // Rows run bottom-up, so the walk starts on the last image row and ends once y drops below zero.
  std::int64_t x = 0, y = h.Height - 1;
  auto put = [&](int index) { Put(x++, y, index); };
  auto byteAt = [&](std::size_t i) -> int {
    if (i >= bytes.size()) Invalid();
    return static_cast<std::uint8_t>(bytes[i]);
  };
  while (y >= 0) {
    const int count = byteAt(pos), value = byteAt(pos + 1);
    pos += 2;
    if (count > 0) {
      // An encoded run repeats value count times; in RLE4 it alternates the high and low nibble,
      // high first.
      for (int i = 0; i < count; ++i) put(four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
    } else if (value == 0) {
      x = 0;
      --y;
    } else if (value == 1) {
      // End of bitmap: pixels not yet set stay as they are.
      break;
    } else if (value == 2) {
      // Delta: moves right and up by the next two bytes.
      x += byteAt(pos);
      y -= byteAt(pos + 1);
      pos += 2;
    } else {
      // An absolute run of value pixels follows as raw bytes, or nibbles in RLE4.
      const std::size_t used = four ? (value + 1) / 2 : value;
      for (int i = 0; i < value; ++i) {
        const int b = byteAt(pos + (four ? i / 2 : i));
        put(four ? ((i & 1) ? b & 0x0F : b >> 4) : b);
      }
      // The run's bytes are padded to an even count, so 5 RLE4 pixels use 3 bytes and pos advances
      // 4.
      pos += (used + 1) & ~std::size_t{1};
    }
  }
}

// RLE8 and RLE4 runs into one palette index a byte, once the whole data is
// known to be there and to be in proportion to the image's size.
QImage DecodeRle(const String& bytes, std::size_t pos, const THeader& h, const QList<QRgb>& palette) {
  if (pos >= bytes.size()) Invalid();
  // For example, a 10000 x 10000 image (10^8 pixels, above 2^24) needs at least 10^8 / 256 =
  // 390625 bytes of data.
  if (h.Width * h.Height > std::max(kRleFreePixels, kRlePixelsPerByte * static_cast<std::int64_t>(bytes.size() - pos)))
    Invalid();
  // A first walk that sets nothing, so that data ending too early raises before the image is
  // allocated.
  WalkRle(bytes, pos, h, [](std::int64_t, std::int64_t, int) {});
  QImage image(static_cast<int>(h.Width), static_cast<int>(h.Height), QImage::Format_Indexed8);
  // Pixels that the runs skip keep palette index 0.
  image.fill(0);
  image.setColorTable(palette);
  WalkRle(bytes, pos, h, [&image](std::int64_t x, std::int64_t y, int index) {
    // Positions past the right edge are dropped; x never goes below zero.
    if (x < image.width() && y >= 0) image.scanLine(static_cast<int>(y))[x] = static_cast<uchar>(index);
  });
  return image;
}

// Size 2 gives black and white, and size 16 the sixteen colours in vga. Any other size adds a 6 x
// 6 x 6 colour cube with levels 0, 51, ..., 255, making 232, then greys 10, 20, ..., 240 up to 256
// entries.
QList<QRgb> StandardPalette(int size) {
  static const QRgb vga[16] = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                               0xFF008080, 0xFF808080, 0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                               0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
  QList<QRgb> palette;
  if (size == 2) return {0xFF000000, 0xFFFFFFFF};
  for (QRgb c : vga) palette << c;
  if (size == 16) return palette;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) palette << qRgb(r * 51, g * 51, b * 51);
  for (int i = 1; palette.size() < 256; ++i) palette << qRgb(i * 10, i * 10, i * 10);
  return palette;
}

}  // namespace

QImage ToStorageFormat(const QImage& Image, TPixelFormat Format, const QList<QRgb>& Palette) {
  // Threshold and no dithering: each pixel maps to a single nearest colour.
  const Qt::ImageConversionFlags flags = Qt::ThresholdDither | Qt::AvoidDither;
  auto indexed = [&](QImage::Format target, int size) {
    // The caller's palette is kept only when it has exactly the format's number of colours.
    const QList<QRgb> palette = Palette.size() == size ? Palette : StandardPalette(size);
    // Already in the target format with that exact table, so the image is returned as it is.
    if (Image.format() == target && Image.colorTable() == palette) return Image;
    QImage result = Image.convertToFormat(QImage::Format_RGB32).convertToFormat(target, palette, flags);
    result.setColorTable(palette);
    return result;
  };
  switch (Format) {
    case pf1bit: return indexed(QImage::Format_Mono, 2);
    // Four-bit images are kept as one index per byte with a 16-colour table.
    case pf4bit: return indexed(QImage::Format_Indexed8, 16);
    case pf8bit: return indexed(QImage::Format_Indexed8, 256);
    case pf15bit: return Image.convertToFormat(QImage::Format_RGB555, flags);
    case pf16bit: return Image.convertToFormat(QImage::Format_RGB16, flags);
    case pf24bit: return Image.convertToFormat(QImage::Format_BGR888, flags);
    default: return Image.convertToFormat(QImage::Format_RGB32, flags);
  }
}

TDecodedBmp DecodeBmp(const String& Bytes) {
  // A "BM" file has a 14-byte file header whose bytes 10 to 13 give where the pixel bits start.
  // Without it, the info header starts at 0 and the bits follow the palette.
  const bool file = Bytes.size() >= 2 && Bytes[0] == 'B' && Bytes[1] == 'M';
  TBmpReader in(Bytes, file ? 14 : 0);
  std::size_t bitsOffset = 0;
  if (file) {
    TBmpReader fileHeader(Bytes, 10);
    bitsOffset = fileHeader.U(4);
  }
  const THeader h = ReadHeader(in);
  // A negative height marks rows stored top-down.
  const std::int64_t height = h.Height < 0 ? -h.Height : h.Height;
  const bool rle = h.Compression == BI_RLE8 || h.Compression == BI_RLE4;
  const bool bitsOk = h.BitCount == 1 || h.BitCount == 4 || h.BitCount == 8 || h.BitCount == 16 ||
                      h.BitCount == 24 || h.BitCount == 32;
  // Width and height are at most 2^31 each, so their product fits in 64 bits and is capped before
  // the palette or pixels are read.
  if (h.Width <= 0 || height == 0 || h.Width * height > kMaxPixels || !bitsOk) Invalid();
  // Run-length data must be stored bottom-up and match its depth: 8 bits for RLE8, 4 for RLE4.
  if (rle && (h.Height < 0 || h.BitCount != (h.Compression == BI_RLE8 ? 8u : 4u))) Invalid();
  if (!rle && h.Compression != BI_RGB && h.Compression != BI_BITFIELDS && h.Compression != BI_ALPHABITFIELDS) Invalid();

  QList<QRgb> palette;
  if (h.BitCount <= 8) {
    // ColorsUsed is capped at 2^bits, and zero means the full 2^bits. An 8-bit image with 20
    // colours reads 20 entries and pads the rest to 256 with black.
    const std::uint32_t count = h.ColorsUsed ? std::min<std::uint32_t>(h.ColorsUsed, 1u << h.BitCount) : 1u << h.BitCount;
    // Core-header palette entries are 3 bytes, others 4; blue lies in the lowest byte.
    const std::size_t entry = h.Size == 12 ? 3 : 4;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t bgr = in.U(entry);
      palette << qRgb((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
    }
    while (palette.size() < (1 << h.BitCount)) palette << qRgb(0, 0, 0);
  }
  const std::size_t pos = file ? bitsOffset : in.Pos();
  const int w = static_cast<int>(h.Width), hh = static_cast<int>(height);
  TDecodedBmp result;
  if (rle) {
    result.Image = DecodeRle(Bytes, pos, h, palette);
    result.Format = h.BitCount == 4 ? pf4bit : pf8bit;
    return result;
  }
  const std::size_t stride = RowBytes(h.Width, h.BitCount);
  // Every row must be present before the image is allocated; comparing pos first keeps the
  // subtraction from wrapping.
  if (pos > Bytes.size() || Bytes.size() - pos < stride * static_cast<std::size_t>(hh)) Invalid();
  std::uint32_t masks[3] = {h.Masks[0], h.Masks[1], h.Masks[2]};
  // Without bitfields, 16 bits means 5-5-5 and 32 bits means 8-8-8.
  if (h.Compression == BI_RGB && h.BitCount == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  if (h.Compression == BI_RGB && h.BitCount == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;

  QImage image;
  switch (h.BitCount) {
    // One-bit BMP rows are already laid out as Format_Mono lines, so they are copied whole below.
    case 1: image = QImage(w, hh, QImage::Format_Mono); result.Format = pf1bit; break;
    case 4:
    case 8: image = QImage(w, hh, QImage::Format_Indexed8); result.Format = h.BitCount == 4 ? pf4bit : pf8bit; break;
    case 24: image = QImage(w, hh, QImage::Format_BGR888); result.Format = pf24bit; break;
    default: image = QImage(w, hh, QImage::Format_RGB32); result.Format = pf32bit; break;
  }
  // A 6-bit green mask (0x07E0) means 5-6-5, otherwise 5-5-5.
  if (h.BitCount == 16) result.Format = masks[1] == 0x07E0 ? pf16bit : pf15bit;
  if (h.BitCount <= 8) image.setColorTable(palette);
  for (int row = 0; row < hh; ++row) {
    // In bottom-up data, the first stored row is the image's last.
    const int target = h.Height < 0 ? row : hh - 1 - row;
    const auto* src = reinterpret_cast<const std::uint8_t*>(Bytes.data() + pos + stride * row);
    uchar* dst = image.scanLine(target);
    if (h.BitCount == 1 || h.BitCount == 8 || h.BitCount == 24) {
      std::memcpy(dst, src, std::min<std::size_t>(stride, image.bytesPerLine()));
    } else if (h.BitCount == 4) {
      // Each nibble becomes a byte of its own, the high nibble first.
      for (int x = 0; x < w; ++x) dst[x] = (x & 1) ? src[x / 2] & 0x0F : src[x / 2] >> 4;
    } else {
      // Each 16- or 32-bit pixel is read least significant byte first and split by the three
      // colour masks; the fourth mask is not used.
      auto* out = reinterpret_cast<QRgb*>(dst);
      const std::size_t size = h.BitCount / 8;
      for (int x = 0; x < w; ++x) {
        std::uint32_t v = 0;
        for (std::size_t b = 0; b < size; ++b) v |= static_cast<std::uint32_t>(src[x * size + b]) << (8 * b);
        out[x] = qRgb(Scale(v, masks[0]), Scale(v, masks[1]), Scale(v, masks[2]));
      }
    }
  }
  // Fifteen- and sixteen-bit images were built as RGB32 and are converted to their own storage
  // layout.
  result.Image = result.Format == pf15bit || result.Format == pf16bit ? ToStorageFormat(image, result.Format) : image;
  return result;
}

namespace {

// Appends size bytes of value, least significant first.
void Put(String& out, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

unsigned BitsOf(TPixelFormat format) {
  switch (format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf24bit: return 24;
    default: return 32;
  }
}

}  // namespace

String EncodeBmp(const QImage& Image, TPixelFormat Format) {
  // The image's own table is passed, so an indexed image keeps its colours when the count matches
  // the format.
  const QImage image = ToStorageFormat(Image, Format, Image.colorTable());
  const unsigned bits = BitsOf(Format);
  // Only pf16bit is written with 5-6-5 masks. pf15bit goes out as plain 16-bit data, which
  // decoding reads as 5-5-5.
  const bool bitfields = Format == pf16bit;
  const QList<QRgb> palette = bits <= 8 ? image.colorTable() : QList<QRgb>();
  const std::size_t stride = RowBytes(image.width(), bits);
  // 14 + 40 bytes of headers, 12 for the masks and 4 per palette entry, so an 8-bit image's bits
  // start at 1078.
  const std::uint32_t headers = 14 + 40 + (bitfields ? 12 : 0) + 4 * static_cast<std::uint32_t>(palette.size());
  const std::uint32_t imageSize = static_cast<std::uint32_t>(stride * image.height());
  String out;
  out.reserve(headers + imageSize);
  out += "BM";
  Put(out, headers + imageSize, 4);
  Put(out, 0, 4);
  Put(out, headers, 4);
  Put(out, 40, 4);
  Put(out, static_cast<std::uint32_t>(image.width()), 4);
  // A positive height: rows are written bottom-up below.
  Put(out, static_cast<std::uint32_t>(image.height()), 4);
  Put(out, 1, 2);
  Put(out, bits, 2);
  Put(out, bitfields ? BI_BITFIELDS : BI_RGB, 4);
  Put(out, imageSize, 4);
  // 3780 pixels per metre, about 96 dpi, in both directions.
  Put(out, 3780, 4);
  Put(out, 3780, 4);
  Put(out, static_cast<std::uint32_t>(palette.size()), 4);
  Put(out, 0, 4);
  if (bitfields) {
    Put(out, 0xF800, 4);
    Put(out, 0x07E0, 4);
    Put(out, 0x001F, 4);
  }
  // Written as B, G, R and a zero byte; alpha is dropped.
  for (QRgb c : palette) Put(out, static_cast<std::uint32_t>(qRgb(qRed(c), qGreen(c), qBlue(c)) & 0xFFFFFF), 4);
  for (int row = image.height() - 1; row >= 0; --row) {
    String line(stride, '\0');
    const uchar* src = image.constScanLine(row);
    if (Format == pf4bit) {
      // Packs two indices a byte, the even pixel in the high nibble.
      for (int x = 0; x < image.width(); ++x)
        line[x / 2] = static_cast<char>(line[x / 2] | ((src[x] & 0x0F) << ((x & 1) ? 0 : 4)));
    } else if (bits == 32) {
      for (int x = 0; x < image.width(); ++x) {
        // Three bytes of each 32-bit pixel; the fourth stays zero.
        std::memcpy(&line[x * 4], src + x * 4, 3);
      }
    } else {
      // Only the pixels' own bits: what the image keeps past them is undefined,
      // and the file must not change from one save to the next.
      const std::size_t used = (static_cast<std::size_t>(image.width()) * bits + 7) / 8;
      std::memcpy(line.data(), src, std::min<std::size_t>(used, static_cast<std::size_t>(image.bytesPerLine())));
      // Clears the last byte's unused low bits: 1-bit width 10 uses 2 bytes with 2 bits in the
      // last, which keeps only 0xC0.
      if (const unsigned tail = (static_cast<unsigned>(image.width()) * bits) % 8; tail != 0)
        line[used - 1] = static_cast<char>(line[used - 1] & (0xFF << (8 - tail)));
    }
    out += line;
  }
  return out;
}
