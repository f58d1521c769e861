#pragma once
// A thin object layer over the antialiased drawing calls: each object owns
// one handle of the drawing library, frees it when it goes, and keeps the
// last failing status of its calls (LastResult). Nothing raises.

#include <cstddef>

#include "framework/graphics/AntiAliased.h"
#include "framework/graphics/AntiAliasedBrushes.h"
#include "framework/graphics/AntiAliasedImages.h"
#include "framework/graphics/AntiAliasedPaths.h"
#include "framework/graphics/AntiAliasedText.h"

using TGPStatus = TAaStatus;
using TGPRectF = TAaRectF;

struct TGPPoint {
  int X = 0;
  int Y = 0;
};

TGPPoint MakePoint(int X, int Y);
TGPRectF MakeRect(float X, float Y, float Width, float Height);

// The drawing library is readied once for the process, before the first
// object is made, and shut down at exit.
void StartGdiplus();

// The wrappers' memory comes from the drawing library.
class TGdiplusBase : public TObject {
public:
  static void* operator new(std::size_t Size);
  static void operator delete(void* Memory);
  TGPStatus LastResult() const { return FLastResult; }

protected:
  // Keeps Status when it is a failure; answers it.
  TGPStatus Remember(TGPStatus Status);

private:
  TGPStatus FLastResult = TGPStatus::Ok;
};

class TGPPen : public TGdiplusBase {
public:
  TGPPen(TAaArgb Color, float Width);
  ~TGPPen() override;
  TGPStatus SetDashStyle(TAaDashStyle Style);
  const TAaPen* Handle() const { return FPen; }

private:
  TAaPen* FPen = nullptr;
};

class TGPBrush : public TGdiplusBase {
public:
  ~TGPBrush() override;
  const TAaBrush* Handle() const { return FBrush; }

protected:
  TAaBrush* FBrush = nullptr;
};

class TGPSolidBrush : public TGPBrush {
public:
  explicit TGPSolidBrush(TAaArgb Color);
};

class TGPLinearGradientBrush : public TGPBrush {
public:
  // Tiled beyond the rectangle.
  TGPLinearGradientBrush(const TGPRectF& Rect, TAaArgb Color1, TAaArgb Color2, TAaLinearGradientMode Mode);
};

class TGPGraphicsPath;

class TGPPathGradientBrush : public TGPBrush {
public:
  explicit TGPPathGradientBrush(const TGPGraphicsPath* Path);
  // Answers the object's last failure.
  TGPStatus SetCenterColor(TAaArgb Color);
  int GetPointCount();
  // InvalidParameter without calling the library for no colours or more of
  // them than the brush has points; otherwise Count becomes the number used.
  TGPStatus SetSurroundColors(const TAaArgb* Colors, int& Count);
  TGPStatus SetCenterPoint(TGPPoint Point);
};

class TGPGraphicsPath : public TGdiplusBase {
public:
  explicit TGPGraphicsPath(TAaFillMode FillMode = TAaFillMode::Alternate);
  ~TGPGraphicsPath() override;
  TGPStatus CloseFigure();
  TGPStatus AddLine(float X1, float Y1, float X2, float Y2);
  TGPStatus AddArc(float X, float Y, float Width, float Height, float StartAngle, float SweepAngle);
  TGPStatus AddEllipse(float X, float Y, float Width, float Height);
  const TAaPath* Handle() const { return FPath; }

private:
  TAaPath* FPath = nullptr;
};

class TGPRegion : public TGdiplusBase {
public:
  explicit TGPRegion(const TGPRectF& Rect);
  explicit TGPRegion(const TGPGraphicsPath* Path);
  ~TGPRegion() override;
  TGPStatus Exclude(const TGPGraphicsPath* Path);
  TGPStatus Union(const TGPRegion* Region);
  const TAaRegion* Handle() const { return FRegion; }

private:
  TAaRegion* FRegion = nullptr;
};

class TGPFontFamily : public TGdiplusBase {
public:
  explicit TGPFontFamily(const String& Name);
  ~TGPFontFamily() override;
  const TAaFontFamily* Handle() const { return FFamily; }

private:
  TAaFontFamily* FFamily = nullptr;
};

class TGPFont : public TGdiplusBase {
public:
  TGPFont(const TGPFontFamily* Family, float EmSize, int Style, TAaUnit Unit);
  ~TGPFont() override;
  const TAaFont* Handle() const { return FFont; }

private:
  TAaFont* FFont = nullptr;
};

class TGPStringFormat : public TGdiplusBase {
public:
  explicit TGPStringFormat(int Flags = 0, int Language = 0);
  ~TGPStringFormat() override;
  TGPStatus SetAlignment(TAaStringAlignment Alignment);
  TGPStatus SetLineAlignment(TAaStringAlignment Alignment);
  TGPStatus SetTrimming(TAaStringTrimming Trimming);
  TGPStatus SetHotkeyPrefix(TAaHotkeyPrefix Prefix);
  const TAaStringFormat* Handle() const { return FFormat; }

private:
  TAaStringFormat* FFormat = nullptr;
};

// An image decoded from a file's bytes.
class TGPImage : public TGdiplusBase {
public:
  TGPImage(const void* Bytes, std::size_t Count);
  ~TGPImage() override;
  // 0 when the image could not be read.
  unsigned GetWidth();
  unsigned GetHeight();
  // 1 MemoryBMP, 2 BMP, 3 EMF, 4 WMF, 5 JPEG, 6 PNG, 7 GIF, 8 TIFF, 9 EXIF,
  // 10 Icon, 0 anything else.
  int GetFormat();
  const TAaImage* Handle() const { return FImage; }

private:
  TAaImage* FImage = nullptr;
};

class TGPGraphics : public TGdiplusBase {
public:
  explicit TGPGraphics(HDC DC);
  ~TGPGraphics() override;
  TGPStatus SetTextRenderingHint(TAaTextRenderingHint Hint);
  TGPStatus SetSmoothingMode(TAaSmoothingMode Mode);
  TGPStatus DrawPath(const TGPPen* Pen, const TGPGraphicsPath* Path);
  TGPStatus FillPath(const TGPBrush* Brush, const TGPGraphicsPath* Path);
  TGPStatus FillRectangle(const TGPBrush* Brush, float X, float Y, float Width, float Height);
  TGPStatus FillRectangleRect(const TGPBrush* Brush, const TGPRectF& Rect);
  TGPStatus DrawString(const String& Text, int Length, const TGPFont* Font, const TGPRectF& Layout,
                       const TGPStringFormat* Format, const TGPBrush* Brush);
  TGPStatus MeasureString(const String& Text, int Length, const TGPFont* Font, const TGPRectF& Layout,
                          const TGPStringFormat* Format, TGPRectF& Bounds, int* CodepointsFitted = nullptr,
                          int* LinesFilled = nullptr);
  TGPStatus DrawImage(const TGPImage* Image, int X, int Y, int Width, int Height);
  TGPStatus SetClip(const TGPRegion* Region, TAaCombineMode Mode);

private:
  TAaGraphics* FGraphics = nullptr;
};
