#pragma once
// JPEG pictures: kept as their compressed bytes, decoded (at full size or
// scaled down by 2, 4 or 8) when drawn or assigned to a bitmap, and compressed
// from a bitmap at the chosen quality.

#include <memory>

#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/GraphicsLayer.h"

VORNAXIS_EXCEPTION(EJPEG, EInvalidGraphic)

enum TJPEGScale { jsFullSize, jsHalf, jsQuarter, jsEighth };
enum TJPEGPerformance { jpBestQuality, jpBestSpeed };
enum TJPEGPixelFormat { jf24Bit, jf8Bit };
using TJPEGQualityRange = int;

class TJPEGImage : public TGraphic {
  VORNAXIS_CLASS_INFO

public:
  TJPEGImage();
  ~TJPEGImage() override;
  // From another JPEG picture (its bytes) or from a bitmap (compressed when
  // next saved).
  void AssignFrom(const TPersistent* Source) override;
  std::unique_ptr<TGraphic> Clone() const override;

  bool Empty() const override;
  // The size of the decoded picture at the current Scale.
  int Width() const override;
  int Height() const override;
  // A JPEG picture cannot be resized: raises EInvalidGraphicOperation.
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;

  TJPEGQualityRange CompressionQuality() const { return FQuality; }
  void SetCompressionQuality(TJPEGQualityRange Value);
  TJPEGScale Scale() const { return FScale; }
  void SetScale(TJPEGScale Value);
  bool Grayscale() const { return FGrayscale; }
  void SetGrayscale(bool Value);
  TJPEGPerformance Performance() const { return FPerformance; }
  void SetPerformance(TJPEGPerformance Value);
  TJPEGPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TJPEGPixelFormat Value);
  bool ProgressiveEncoding() const { return FProgressive; }
  void SetProgressiveEncoding(bool Value);
  bool Smoothing() const { return FSmoothing; }
  void SetSmoothing(bool Value);

  // Decodes now (at Scale) rather than when first drawn.
  void DIBNeeded();
  // Compresses the bitmap assigned last into JPEG bytes at the quality.
  void JPEGNeeded();
  // Compresses from the bitmap again (after a quality change).
  void Compress();

  // Raises EJPEG with the decoder's message for bytes it cannot read, and
  // for a picture of more than 2^26 (some 67 million) pixels. Decoding raises
  // EJPEG too when the memory for the pixels cannot be had.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) const override;
  // The decoded picture as a 24-bit bitmap (decoding if needed).
  const TBitmap& Bitmap() const;

protected:
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
  void FreeBitmap();
  template <typename T>
  void Update(T& field, const T& value);

  String FData;  // compressed bytes; empty until loaded or compressed
  mutable std::unique_ptr<TBitmap> FBitmap;
  TSize FFullSize;
  TJPEGQualityRange FQuality = 90;
  TJPEGScale FScale = jsFullSize;
  bool FGrayscale = false;
  TJPEGPerformance FPerformance = jpBestQuality;
  TJPEGPixelFormat FPixelFormat = jf24Bit;
  bool FProgressive = false;
  bool FSmoothing = true;
};
