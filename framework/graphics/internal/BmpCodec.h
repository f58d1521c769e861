#pragma once
// Framework-internal: BMP images to and from QImage in the storage layout of
// the bitmap pixel formats.

#include "framework/graphics/GraphicsLayer.h"
#include "framework/core/internal/Internals.h"

#include <QImage>

#include "framework/graphics/Bitmaps.h"

struct TDecodedBmp {
  QImage Image;
  TPixelFormat Format = pf24bit;
};

// Bytes start with a "BM" file header or directly with the info header (the
// bits then follow the palette). Raises EInvalidGraphic "Bitmap image is not
// valid" for anything it cannot read, and before allocating any pixels for
// bits that are missing or, run-length encoded, too few for the image's size
// (over 2^24 pixels, one byte per 256 pixels).
TDecodedBmp DecodeBmp(const String& Bytes);
// A whole BMP file in the depth of Format.
String EncodeBmp(const QImage& Image, TPixelFormat Format);

// The storage layout of a pixel format, converted to from any image; indexed
// formats keep Palette when given one of their size, else take the standard
// palette of their depth.
QImage ToStorageFormat(const QImage& Image, TPixelFormat Format, const QList<QRgb>& Palette = {});
