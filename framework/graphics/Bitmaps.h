#pragma once
// Bitmaps, icons and pictures: pictures held in memory and drawn on a canvas.
// A bitmap keeps its pixels in the layout of its pixel format (rows of B, G, R
// bytes for 24 bits), reads and writes BMP files of every depth, and has a
// canvas of its own for painting on it.

#include <memory>

#include "framework/core/OwnedPart.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/GraphicsLayer.h"

VORNAXIS_EXCEPTION(EInvalidGraphic, Exception)
VORNAXIS_EXCEPTION(EInvalidGraphicOperation, Exception)

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };

class TBitmap : public TGraphic {
  VORNAXIS_CLASS_INFO

public:
  TBitmap();
  TBitmap(int AWidth, int AHeight);
  ~TBitmap() override;
  void AssignFrom(const TPersistent* Source) override;
  std::unique_ptr<TGraphic> Clone() const override;

  // No pixels: a side is 0. The other side keeps the value set, so a
  // bitmap can be sized one side at a time in either order.
  bool Empty() const override;
  int Width() const override;
  int Height() const override;
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;
  // Resizes keeping the pixels that stay inside; new pixels are white.
  void SetSize(int AWidth, int AHeight);

  TPixelFormat PixelFormat() const { return FPixelFormat; }
  // Converts the pixels; colours that the new depth cannot hold become the
  // nearest of its palette.
  void SetPixelFormat(TPixelFormat Value);
  bool Monochrome() const;
  void SetMonochrome(bool Value);
  // The bytes of one row (0 is the top), in the pixel format's layout: pf1bit
  // packs 8 pixels a byte from the high bit; pf4bit and pf8bit hold one
  // palette index a byte; pf15bit/pf16bit 5-5-5/5-6-5 words; pf24bit B, G, R;
  // pf32bit and pfDevice B, G, R, unused. Raises EInvalidGraphicOperation
  // "Scan line index out of range" for a bad row or a bitmap without pixels.
  std::uint8_t* ScanLine(int Row);

  TCanvas* Canvas();
  // Ends painting on the bitmap's canvas (the canvas starts again when next
  // used).
  void FreeCanvasHandle();

  // tmAuto: the colour of the bottom-left pixel; tmFixed: the colour set.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor Value);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode Value);
  // Turns the bitmap into a monochrome mask: pixels of TransparentColor
  // become white, all others black.
  void Mask(TColor ATransparentColor);

  // BMP: a file image ("BM" header) or, from a stream, a bare info header
  // followed by the bits. Raises EInvalidGraphic "Bitmap image is not valid".
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) const override;
  // A bitmap compiled into the program (Resources.h); raises EResNotFound
  // "Resource %s not found".
  void LoadFromResourceName(const String& Name);

  struct TData;
  TData& Data() const { return *FData; }

protected:
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
  friend void SetBitmapImage(TBitmap& Bitmap, const QImage& Image, TPixelFormat Format);
  void Changing();
  void ImageChanged();

  std::unique_ptr<TData> FData;
  TSolePart<TCanvas> FCanvas;
  TPixelFormat FPixelFormat = pfDevice;
  TColor FTransparentColor = clDefault;
  TTransparentMode FTransparentMode = tmAuto;
};

// An icon: a picture with its own transparency, at one of its sizes.
class TIcon : public TGraphic {
  VORNAXIS_CLASS_INFO

public:
  TIcon();
  ~TIcon() override;
  void AssignFrom(const TPersistent* Source) override;
  std::unique_ptr<TGraphic> Clone() const override;
  bool Empty() const override;
  int Width() const override;
  int Height() const override;
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;
  // ICO files (every image of the file is kept; drawing picks the one nearest
  // the size drawn); raises EInvalidGraphic "Icon image is not valid".
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) const override;

  struct TData;
  TData& Data() const { return *FData; }

protected:
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
  std::unique_ptr<TData> FData;
  TSize FSize;
};

// Holds any one picture; the kind follows the file's extension. In a form
// resource it is the binary property "Data": the graphic's class name as a
// short string, then the graphic's saved bytes; an empty picture writes
// nothing. Reading creates the graphic by its class name in the class
// registry (TBitmap, TIcon and TJPEGImage are registered): another name
// raises EClassNotFound, a class that is no graphic EReadError "Invalid class
// type".
class TPicture : public TPersistent {
public:
  TPicture();
  ~TPicture() override;
  void AssignFrom(const TPersistent* Source) override;

  // The picture held (null: none, or a caller freed it).
  TGraphic* Graphic() const { return FGraphic; }
  // Copies the picture (null empties).
  void SetGraphic(const TGraphic* Value);
  // The picture as a bitmap: an empty bitmap replaces a picture of another
  // kind.
  TBitmap* Bitmap();
  TIcon* Icon();
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // .bmp, .jpg/.jpeg, .ico; another extension raises EInvalidGraphic
  // "Unknown picture file extension (.%s)".
  void LoadFromFile(const String& FileName);
  void SaveToFile(const String& FileName) const;

  TNotifyEvent OnChange;

protected:
  virtual void Changed();
  void DefineProperties(TFiler* Filer) override;

private:
  template <typename T>
  T* Force();
  void ReadData(TStream* Stream);
  void WriteData(TStream* Stream) const;
  void Take(std::unique_ptr<TGraphic> Value);

  TOptionalPart<TGraphic> FGraphic;
};
