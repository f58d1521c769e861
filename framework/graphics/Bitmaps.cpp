/*
 * Keeps a bitmap's pixels in a QImage laid out in the storage format of its pixel format, with
 * painting routed through the shared TData. While a canvas paints, TData's painter works on Image
 * directly if its format is paintable, or otherwise on an RGB32 Surface copy that EndPainting
 * converts back. TBitmapCanvas starts painting when its handle is needed and ends it when the
 * handle is freed. Every method that edits Image calls Changing first, which ends painting so that
 * no pending Surface is folded over the new pixels, and calls ImageChanged afterwards. Readers use
 * Current(), so they see painting still in progress.
 */
#include "framework/graphics/Bitmaps.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include "framework/graphics/internal/BmpCodec.h"
#include "framework/graphics/internal/GraphicsQt.h"
#include "framework/core/Streams.h"

// ---------------------------------------------------------------------------
// Bitmap storage and its painter

struct TBitmap::TData {
  QImage Image;      // the pixels in the storage layout of the pixel format
  QImage Surface;    // what the painter paints on when Image is not paintable
  // Set only between BeginPainting and EndPainting; it paints on Image or on Surface.
  std::unique_ptr<QPainter> Painter;
  // The bitmap's width and height: those of Image, or, while one of them is
  // 0 and there are no pixels, the two as they were set one at a time.
  QSize Size{0, 0};

  // Keeps Size equal to the image's size; code that assigns Image directly sets Size on its own,
  // because an image without pixels may still carry one nonzero side.
  void SetImage(const QImage& image) {
    Image = image;
    Size = image.size();
  }

  // Images in these formats are painted on in place; any other format gets an RGB32 copy.
  static bool Paintable(const QImage& image) {
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_BGR888 ||
           image.format() == QImage::Format_RGB16 || image.format() == QImage::Format_RGB555;
  }

  // Repeated calls return the same painter. A bitmap without pixels gets a 1x1 surface so that the
  // painter has a device, and EndPainting throws that surface away because Image is null.
  QPainter* BeginPainting() {
    if (!Painter) {
      QImage* target = &Image;
      if (Image.isNull() || !Paintable(Image)) {
        Surface = Image.isNull() ? QImage(1, 1, QImage::Format_RGB32) : Image.convertToFormat(QImage::Format_RGB32);
        target = &Surface;
      }
      Painter = std::make_unique<QPainter>(target);
    }
    return Painter.get();
  }

  // The painter is ended before Surface is read back. The conversion passes Image's colour table
  // so that indexed formats keep their palette.
  void EndPainting(TPixelFormat format) {
    if (!Painter) return;
    Painter->end();
    Painter.reset();
    if (!Surface.isNull() && !Image.isNull()) Image = ToStorageFormat(Surface, format, Image.colorTable());
    Surface = QImage();
  }

  // The pixels as they are now, painting included.
  const QImage& Current() const { return Painter && !Surface.isNull() && !Image.isNull() ? Surface : Image; }
};

namespace {

// A canvas whose handle is the painter of its bitmap's TData.
class TBitmapCanvas : public TCanvas {
public:
  explicit TBitmapCanvas(TBitmap* ABitmap) : FBitmap(ABitmap) {}
  TBitmap* Bitmap() const { return FBitmap; }
  // Gives FreeCanvasHandle access to the protected DestroyHandle.
  void Release() { DestroyHandle(); }

protected:
  // Runs from RequirePainter when the canvas has no painter yet.
  void CreateHandle() override { SetPainter(FBitmap->Data().BeginPainting()); }
  // The canvas lets go of the painter before EndPainting deletes it, so it never holds a painter
  // that has been destroyed.
  void DestroyHandle() override {
    SetPainter(nullptr);
    FBitmap->Data().EndPainting(FBitmap->PixelFormat());
  }

private:
  TBitmap* FBitmap;  // the bitmap this canvas belongs to, which owns it
};

}  // namespace

const TMetaClass* TBitmap::StaticClass() {
  static const TMetaClass Class = DeclareClass<TBitmap, TGraphic>();
  return &Class;
}

// The canvas is made on first read; its OnChange turns each drawing operation into a change of the
// bitmap.
TBitmap::TBitmap() : FData(std::make_unique<TData>()) {
  FCanvas.MakeOnRead([this] {
    auto* canvas = new TBitmapCanvas(this);
    canvas->OnChange = [this](TObject*) { ImageChanged(); };
    return canvas;
  });
}

TBitmap::TBitmap(int AWidth, int AHeight) : TBitmap() { SetSize(AWidth, AHeight); }

// Painting is ended before TData goes, so no painter outlives its image.
TBitmap::~TBitmap() { FreeCanvasHandle(); }

// Painting a caller's freed canvas began is ended too, so that its pixels
// are kept.
void TBitmap::FreeCanvasHandle() {
  if (TCanvas* canvas = FCanvas.Held()) static_cast<TBitmapCanvas*>(canvas)->Release();
  FData->EndPainting(FPixelFormat);
}

// Ends painting before any edit of Image, so that a Surface painted earlier cannot later overwrite
// the new pixels.
void TBitmap::Changing() { FreeCanvasHandle(); }
void TBitmap::ImageChanged() { Changed(); }

TCanvas* TBitmap::Canvas() { return FCanvas; }

void TBitmap::AssignFrom(const TPersistent* Source) {
  if (!Source) {
    Changing();
    FData->SetImage(QImage());
    ImageChanged();
    return;
  }
  const auto* other = dynamic_cast<const TBitmap*>(Source);
  if (!other) {
    const auto* graphic = dynamic_cast<const TGraphic*>(Source);
    if (!graphic) return TPersistent::AssignFrom(Source);
    // Any other picture is drawn onto a bitmap of its size.
    SetSize(graphic->Width(), graphic->Height());
    Canvas()->StretchDraw(Rect(0, 0, Width(), Height()), const_cast<TGraphic*>(graphic));
    return;
  }
  // Ending the source's painting folds its Surface into its Image, so the copy includes what was
  // painted on it.
  const_cast<TBitmap*>(other)->FreeCanvasHandle();
  Changing();
  FData->Image = other->FData->Image;
  // Size is copied as well, so a source of 0 x N passes on its remembered side.
  FData->Size = other->FData->Size;
  FPixelFormat = other->FPixelFormat;
  FTransparentColor = other->FTransparentColor;
  FTransparentMode = other->FTransparentMode;
  // A change of transparency tells the handlers at once, and they may free
  // this picture.
  const TLiveGuard alive(this);
  SetTransparent(other->Transparent());
  if (alive) ImageChanged();
}

bool TBitmap::Empty() const { return FData->Image.isNull(); }
int TBitmap::Width() const { return FData->Size.width(); }
int TBitmap::Height() const { return FData->Size.height(); }
void TBitmap::SetWidth(int Value) { SetSize(Value, Height()); }
void TBitmap::SetHeight(int Value) { SetSize(Width(), Value); }

// Negative sides become 0. For example, 0x0 followed by SetWidth(10) leaves Size at 10x0 with no
// pixels, and a later SetHeight(5) makes a white 10x5 image. The old pixels are drawn at 0,0 on
// the white image, so they are cropped or extended with white.
void TBitmap::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  if (AWidth == Width() && AHeight == Height()) return;
  Changing();
  QImage resized;
  if (AWidth > 0 && AHeight > 0) {
    QImage work(AWidth, AHeight, QImage::Format_RGB32);
    work.fill(Qt::white);
    if (!FData->Image.isNull()) {
      QPainter painter(&work);
      painter.drawImage(0, 0, FData->Image);
    }
    // Conversion back to storage format reuses the old colour table.
    resized = ToStorageFormat(work, FPixelFormat, FData->Image.colorTable());
  }
  FData->Image = resized;
  FData->Size = QSize(AWidth, AHeight);
  ImageChanged();
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (FPixelFormat == Value) return;
  Changing();
  FPixelFormat = Value;
  // A bitmap without pixels only records the format, which SetSize applies later.
  if (!FData->Image.isNull()) FData->Image = ToStorageFormat(FData->Image, Value);
  ImageChanged();
}

// True for pf1bit when there is no palette, or when the palette is black then white.
bool TBitmap::Monochrome() const {
  if (FPixelFormat != pf1bit) return false;
  const QList<QRgb> table = FData->Image.colorTable();
  return table.isEmpty() || (table.size() == 2 && qGray(table[0]) == 0 && qGray(table[1]) == 255);
}

void TBitmap::SetMonochrome(bool Value) {
  if (Monochrome() == Value) return;
  // Turning monochrome off picks pfDevice rather than the earlier format.
  SetPixelFormat(Value ? pf1bit : pfDevice);
}

std::uint8_t* TBitmap::ScanLine(int Row) {
  if (Empty() || Row < 0 || Row >= Height()) throw EInvalidGraphicOperation("Scan line index out of range");
  // Changing ends painting, so the row holds painted pixels and a later EndPainting cannot
  // overwrite edits made through the pointer. Writes through the pointer fire no ImageChanged.
  Changing();
  return FData->Image.scanLine(Row);
}

TColor TBitmap::TransparentColor() const {
  // A fixed colour of clDefault falls back to the automatic colour.
  if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
  const QImage& image = FData->Current();
  if (image.isNull()) return clDefault;
  // The automatic colour is the bottom-left pixel of Current(), so painting in progress counts.
  return FromQColor(QColor::fromRgb(image.pixel(0, image.height() - 1)));
}

void TBitmap::SetTransparentColor(TColor Value) {
  if (FTransparentColor == Value && FTransparentMode == tmFixed) return;
  FTransparentColor = Value;
  // Setting clDefault switches back to automatic mode.
  FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
  // The pixels are untouched, so no Changing is needed.
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (FTransparentMode == Value) return;
  if (Value == tmAuto) FTransparentColor = clDefault;
  else FTransparentColor = TransparentColor();
  FTransparentMode = Value;
  Changed();
}

void TBitmap::Mask(TColor ATransparentColor) {
  if (Empty()) return;
  Changing();
  // Colours are compared on RGB alone, and alpha is masked off.
  const QRgb key = ToQColor(ATransparentColor).rgb() & 0xFFFFFF;
  const QImage source = FData->Image.convertToFormat(QImage::Format_RGB32);
  QImage mask(source.size(), QImage::Format_Mono);
  // Index 1 is white, so matching pixels come out white. With this palette and pf1bit,
  // Monochrome() is true afterwards.
  mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  for (int y = 0; y < source.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int x = 0; x < source.width(); ++x) mask.setPixel(x, y, (row[x] & 0xFFFFFF) == key ? 1 : 0);
  }
  FData->SetImage(mask);
  FPixelFormat = pf1bit;
  ImageChanged();
}

void TBitmap::LoadFromStream(TStream* Stream) {
  // Reads from the current position to the end of the stream.
  const String bytes = Stream->ReadString(Stream->Size() - Stream->Position());
  // Decoding happens before Changing, so a decode that throws leaves the bitmap as it was.
  TDecodedBmp decoded = DecodeBmp(bytes);
  Changing();
  FData->SetImage(decoded.Image);
  FPixelFormat = decoded.Format;
  ImageChanged();
}

void TBitmap::SaveToStream(TStream* Stream) const {
  // Ends painting so that the bytes written include it; a bitmap without pixels writes nothing.
  const_cast<TBitmap*>(this)->FreeCanvasHandle();
  if (Empty()) return;
  Stream->WriteString(EncodeBmp(FData->Image, FPixelFormat));
}

// A picture with its transparent pixels given alpha 0, for drawing.
QImage TransparentImage(const QImage& image, TColor transparentColor) {
  QImage result = image.convertToFormat(QImage::Format_ARGB32);
  // Matching pixels become 0, which is fully transparent black.
  const QRgb key = ToQColor(transparentColor).rgb() & 0xFFFFFF;
  for (int y = 0; y < result.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < result.width(); ++x)
      if ((row[x] & 0xFFFFFF) == key) row[x] = 0;
  }
  return result;
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (Empty() || Rect.IsEmpty()) return;
  // Current() shows painting that has not ended yet.
  const QImage& current = FData->Current();
  // The HALFTONE stretch mode selects smooth scaling, and any other mode selects fast scaling; an
  // image already at the target size is not scaled.
  const bool smooth = GetStretchBltMode(ACanvas) == HALFTONE;
  auto scaled = [&](const QImage& image) {
    if (image.size() == QSize(Rect.Width(), Rect.Height())) return image;
    return image.scaled(Rect.Width(), Rect.Height(), Qt::IgnoreAspectRatio,
                        smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
  };
  if (Transparent()) {
    BlendImage(*ACanvas, ToQRect(Rect), scaled(TransparentImage(current, TransparentColor())));
  } else {
    BlitImage(*ACanvas, ToQRect(Rect), scaled(current.convertToFormat(QImage::Format_RGB32)), ACanvas->CopyMode());
  }
}

// The pixels as they are now, painting included.
const QImage& BitmapImage(const TBitmap& Bitmap) { return Bitmap.Data().Current(); }

void TCanvas::BrushCopy(const TRect& DestRect, TBitmap* Bitmap, const TRect& SourceRect, TColor Color) {
  if (!Bitmap || Bitmap->Empty() || DestRect.IsEmpty()) return;
  // The key colour is replaced before scaling, so that matches are exact and not blended with
  // neighbours.
  QImage part = BitmapImage(*Bitmap).copy(ToQRect(SourceRect)).convertToFormat(QImage::Format_RGB32);
  const QRgb key = ToQColor(Color).rgb() & 0xFFFFFF;
  const QRgb brush = ToQColor(Brush()->Color()).rgb();
  for (int y = 0; y < part.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(part.scanLine(y));
    for (int x = 0; x < part.width(); ++x)
      if ((row[x] & 0xFFFFFF) == key) row[x] = brush;
  }
  if (part.size() != QSize(DestRect.Width(), DestRect.Height())) part = part.scaled(DestRect.Width(), DestRect.Height());
  BlitImage(*this, ToQRect(DestRect), part, SRCCOPY);
}

// The pixels are read as colours (the bitmap's canvas may be painting on a
// colour copy of its bits): black ones are the 0 bits, white ones the 1 bits.
QImage BitmapPattern(const TBitmap& Bitmap, COLORREF TextColor, COLORREF BkColor) {
  // Only the top-left part is used, at most 8x8 pixels.
  QImage pattern = BitmapImage(Bitmap)
                       .copy(0, 0, std::min(8, Bitmap.Width()), std::min(8, Bitmap.Height()))
                       .convertToFormat(QImage::Format_RGB32);
  if (!Bitmap.Monochrome()) return pattern;
  const QRgb text = qRgb(GetRValue(TextColor), GetGValue(TextColor), GetBValue(TextColor));
  const QRgb background = qRgb(GetRValue(BkColor), GetGValue(BkColor), GetBValue(BkColor));
  for (int y = 0; y < pattern.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(pattern.scanLine(y));
    // Dark pixels (gray below 128) take the text colour and light ones the background.
    for (int x = 0; x < pattern.width(); ++x) row[x] = qGray(row[x]) < 128 ? text : background;
  }
  return pattern;
}

// Installs pixels converted to Format as one change, ending any painting first.
void SetBitmapImage(TBitmap& Bitmap, const QImage& Image, TPixelFormat Format) {
  Bitmap.Changing();
  Bitmap.FPixelFormat = Format;
  Bitmap.FData->SetImage(Image.isNull() ? QImage() : ToStorageFormat(Image, Format));
  Bitmap.ImageChanged();
}

std::unique_ptr<TGraphic> TBitmap::Clone() const {
  auto copy = std::make_unique<TBitmap>();
  // Assign copies pixels, size, format and transparency.
  copy->Assign(this);
  return copy;
}

bool IsMonochromeCanvas(TCanvas& Canvas) {
  const auto* canvas = dynamic_cast<TBitmapCanvas*>(&Canvas);
  // True only for a bitmap's own canvas whose bitmap is pf1bit.
  return canvas && canvas->Bitmap()->PixelFormat() == pf1bit;
}
