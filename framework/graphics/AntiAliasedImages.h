#pragma once
// Images for the antialiased drawing surface: decoded from a file's bytes,
// knowing the format they came in, drawn scaled into a rectangle.

#include <cstddef>

#include "framework/graphics/AntiAliased.h"
#include "framework/graphics/GraphicsLayer.h"

struct TAaImage;

// The format an image's bytes came in, numbered as the callers number them.
enum class TAaImageFormat { Undefined = 0, MemoryBmp = 1, Bmp = 2, Emf = 3, Wmf = 4, Jpeg = 5, Png = 6, Gif = 7,
                            Tiff = 8, Exif = 9, Icon = 10 };

// Decodes a BMP, PNG, JPEG, GIF (its first frame), ICO (its first image) or,
// where the system can read it, TIFF file held in Bytes; the bytes are not
// kept. UnknownImageFormat for anything else or damaged data.
TAaStatus AaLoadImage(const void* Bytes, std::size_t Count, TAaImage*& Image);
TAaStatus AaDisposeImage(TAaImage* Image);

TAaStatus AaGetImageWidth(const TAaImage* Image, unsigned& Width);
TAaStatus AaGetImageHeight(const TAaImage* Image, unsigned& Height);
TAaStatus AaGetImageRawFormat(const TAaImage* Image, TAaImageFormat& Format);

// The whole image scaled into the rectangle with the surface's
// interpolation mode, blended by its alpha; an empty rectangle draws nothing.
TAaStatus AaDrawImageRect(TAaGraphics* Graphics, const TAaImage* Image, float X, float Y, float Width,
                          float Height);
