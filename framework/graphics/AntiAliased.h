#pragma once
// Antialiased 2D drawing in the shape of the flat platform library the
// Office-style painters were written against: opaque objects made and freed
// by calls that answer a status, ARGB colours and float coordinates. A
// drawing surface is made on a canvas (a control's surface or a bitmap's)
// and paints through it, inside the canvas's origin and clip.
//
// Coordinates follow that library: a pixel's centre lies on whole
// coordinates, so a one-pixel line along y = 3 covers row 3 exactly.
//
// This unit holds the values every part shares and the drawing surface;
// AntiAliasedBrushes, AntiAliasedPaths, AntiAliasedText and
// AntiAliasedImages hold the objects the surface draws with. No call raises:
// a failure is the answer. An object handle that is null where one is needed
// answers InvalidParameter.

#include <cstddef>
#include <cstdint>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/GraphicsLayer.h"

// The answers of every call, numbered as the platform library numbers them.
enum class TAaStatus {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
};

// 0xAARRGGBB.
using TAaArgb = std::uint32_t;
constexpr TAaArgb AaArgb(int Alpha, int Red, int Green, int Blue) {
  return (static_cast<TAaArgb>(Alpha & 0xFF) << 24) | (static_cast<TAaArgb>(Red & 0xFF) << 16) |
         (static_cast<TAaArgb>(Green & 0xFF) << 8) | static_cast<TAaArgb>(Blue & 0xFF);
}

struct TAaPointF {
  float X = 0;
  float Y = 0;
};

struct TAaRectF {
  float X = 0;
  float Y = 0;
  float Width = 0;
  float Height = 0;
};

// What a length is measured in; World and Pixel are the surface's pixels.
enum class TAaUnit { World = 0, Display = 1, Pixel = 2, Point = 3, Inch = 4, Document = 5, Millimeter = 6 };

// The objects, made and freed by the calls of their units.
struct TAaGraphics;
struct TAaPen;
struct TAaBrush;
struct TAaPath;
struct TAaRegion;

// ---------------------------------------------------------------------------
// The library as a whole

// Readies the library (the text machinery among it) for the process; each
// start is ended by a shutdown with its token.
TAaStatus AaStartup(std::uintptr_t& Token);
void AaShutdown(std::uintptr_t Token);

// Memory for objects that wrap the library's; null when there is none.
void* AaAlloc(std::size_t Size);
void AaFree(void* Memory);

// ---------------------------------------------------------------------------
// The drawing surface

// Antialiasing of lines, curves and fills: HighQuality and AntiAlias smooth
// edges; Default, HighSpeed and None do not.
enum class TAaSmoothingMode { Default = 0, HighSpeed = 1, HighQuality = 2, None = 3, AntiAlias = 4 };
// Text: the single-bit hints draw without antialiasing, the others with it;
// the grid-fitted ones fit glyphs to whole pixels.
enum class TAaTextRenderingHint {
  SystemDefault = 0,
  SingleBitPerPixelGridFit = 1,
  SingleBitPerPixel = 2,
  AntiAliasGridFit = 3,
  AntiAlias = 4,
  ClearTypeGridFit = 5,
};
// Scaling of images: NearestNeighbor takes whole source pixels, every other
// mode blends them.
enum class TAaInterpolationMode {
  Default = 0,
  LowQuality = 1,
  HighQuality = 2,
  Bilinear = 3,
  Bicubic = 4,
  NearestNeighbor = 5,
  HighQualityBilinear = 6,
  HighQualityBicubic = 7,
};
// How a new area (a clip, a region) meets the one there is.
enum class TAaCombineMode { Replace = 0, Intersect = 1, Union = 2, Xor = 3, Exclude = 4, Complement = 5 };

// A surface drawing on the canvas DC, with no clip of its own. Answers
// GenericError when nothing can be painted on the canvas.
TAaStatus AaCreateGraphics(HDC DC, TAaGraphics*& Graphics);
TAaStatus AaDeleteGraphics(TAaGraphics* Graphics);

TAaStatus AaSetSmoothingMode(TAaGraphics* Graphics, TAaSmoothingMode Mode);
TAaStatus AaSetTextRenderingHint(TAaGraphics* Graphics, TAaTextRenderingHint Hint);
TAaStatus AaSetInterpolationMode(TAaGraphics* Graphics, TAaInterpolationMode Mode);

// Outlines the path with the pen; fills it, or a rectangle, with the brush.
TAaStatus AaDrawPath(TAaGraphics* Graphics, const TAaPen* Pen, const TAaPath* Path);
TAaStatus AaFillPath(TAaGraphics* Graphics, const TAaBrush* Brush, const TAaPath* Path);
TAaStatus AaFillRectangle(TAaGraphics* Graphics, const TAaBrush* Brush, float X, float Y, float Width,
                          float Height);

// The surface's clip, kept inside the canvas's own: the region combined with
// the clip there is (everything, when none was set); a reset removes it.
TAaStatus AaSetClipRegion(TAaGraphics* Graphics, const TAaRegion* Region, TAaCombineMode Mode);
TAaStatus AaResetClip(TAaGraphics* Graphics);
