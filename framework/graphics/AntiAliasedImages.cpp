// Images decoded by Qt's readers from a file's bytes.

#include "framework/graphics/AntiAliasedImages.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include "framework/graphics/internal/AntiAliasedQt.h"

struct TAaImage {
  // Held premultiplied after loading.
  QImage Pixels;
  // Taken from the format name the reader detects in the content, not from any file name.
  TAaImageFormat Format = TAaImageFormat::Undefined;
};

namespace {

// The formats an image may come in, by the name Qt's readers give them.
TAaImageFormat FormatNamed(const QByteArray& Name) {
  struct TNamedFormat {
    const char* Name;
    TAaImageFormat Format;
  };
  // Names as the reader reports them, lower-cased by the caller. Several spellings map to one
  // format; any other name is Undefined.
  static const TNamedFormat kFormats[] = {
      {"bmp", TAaImageFormat::Bmp},   {"png", TAaImageFormat::Png},   {"jpeg", TAaImageFormat::Jpeg},
      {"jpg", TAaImageFormat::Jpeg},  {"gif", TAaImageFormat::Gif},   {"ico", TAaImageFormat::Icon},
      {"cur", TAaImageFormat::Icon},  {"tiff", TAaImageFormat::Tiff}, {"tif", TAaImageFormat::Tiff},
  };
  for (const TNamedFormat& known : kFormats)
    if (Name == known.Name) return known.Format;
  return TAaImageFormat::Undefined;
}

}  // namespace

TAaStatus AaLoadImage(const void* Bytes, std::size_t Count, TAaImage*& Image) {
  // Cleared first, so every failing answer leaves the handle null.
  Image = nullptr;
  // Null bytes with a zero count pass, making an empty buffer whose format is unknown.
  if (!Bytes && Count > 0) return TAaStatus::InvalidParameter;
  return AaGuard([&] {
    // The bytes are copied into the array, so the caller's memory need not outlive the call.
    QByteArray data(static_cast<const char*>(Bytes), static_cast<qsizetype>(Count));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const TAaImageFormat format = FormatNamed(reader.format().toLower());
    // The format is checked before decoding, so a readable but unlisted format still answers
    // UnknownImageFormat.
    if (format == TAaImageFormat::Undefined) return TAaStatus::UnknownImageFormat;
    auto made = std::make_unique<TAaImage>();
    made->Format = format;
    // On a failed read the unique_ptr frees the half-made image.
    if (!reader.read(&made->Pixels)) return TAaStatus::UnknownImageFormat;
    made->Pixels.convertTo(QImage::Format_ARGB32_Premultiplied);
    Image = made.release();
    return TAaStatus::Ok;
  });
}

TAaStatus AaDisposeImage(TAaImage* Image) { return AaFreeObject(Image); }

TAaStatus AaGetImageWidth(const TAaImage* Image, unsigned& Width) {
  if (!Image) return TAaStatus::InvalidParameter;
  Width = static_cast<unsigned>(Image->Pixels.width());
  return TAaStatus::Ok;
}

TAaStatus AaGetImageHeight(const TAaImage* Image, unsigned& Height) {
  if (!Image) return TAaStatus::InvalidParameter;
  Height = static_cast<unsigned>(Image->Pixels.height());
  return TAaStatus::Ok;
}

TAaStatus AaGetImageRawFormat(const TAaImage* Image, TAaImageFormat& Format) {
  if (!Image) return TAaStatus::InvalidParameter;
  Format = Image->Format;
  return TAaStatus::Ok;
}

TAaStatus AaDrawImageRect(TAaGraphics* Graphics, const TAaImage* Image, float X, float Y, float Width,
                          float Height) {
  if (!Graphics || !Image) return TAaStatus::InvalidParameter;
  // An empty or negative size draws nothing but still answers Ok, unlike AaFillRectangle, which
  // refuses negative sizes.
  if (Width <= 0 || Height <= 0) return TAaStatus::Ok;
  return AaGuard([&] {
    TAaPaint paint(*Graphics);
    // Scales the whole image into the rectangle. Whether pixels blend follows the interpolation
    // mode the TAaPaint applied.
    paint.Painter().drawImage(QRectF(paint.PixelCorner(X, Y), QSizeF(Width, Height)), Image->Pixels);
    return TAaStatus::Ok;
  });
}
