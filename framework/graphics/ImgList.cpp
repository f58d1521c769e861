/*
 * Keeps a list of same-sized ARGB images, each pixel either fully opaque or fully transparent when
 * cut from a bitmap, and draws them by index onto canvases. Bitmaps come in through Pieces, which
 * cuts them into image-sized tiles and takes transparency from a mask bitmap or a key colour.
 * Every edit ends in Change, which tells registered change links and OnChange, or only records the
 * change while BeginUpdate/EndUpdate brackets are open. For form resources the images are joined
 * side by side into one colour strip and, for masked lists, one mask strip; reading cuts the
 * strips back apart through Add.
 */
#include "framework/graphics/ImgList.h"

#include <algorithm>
#include <limits>

#include "framework/graphics/internal/GraphicsQt.h"
#include "framework/core/Filer.h"
#include "framework/core/Streams.h"
#include "framework/core/TypInfo.h"

struct TCustomImageList::TData {
  std::vector<QImage> Images;  // ARGB, alpha 0 where transparent
};

namespace {

[[noreturn]] void IndexError() { throw EInvalidOperation("Invalid ImageList Index"); }

// Drops the alpha byte so the key compares only the red, green and blue of a pixel.
QRgb Key(TColor color) { return ToQColor(color).rgb() & 0xFFFFFF; }

// Cuts a picture into image-sized pieces, left to right, each taking its
// transparency from the mask (white = transparent) or from a key colour.
std::vector<QImage> Pieces(TBitmap* image, TBitmap* mask, const TColor* maskColor, QSize size) {
  std::vector<QImage> pieces;
  if (!image || image->Empty()) return pieces;
  const QImage source = BitmapImage(*image).convertToFormat(QImage::Format_RGB32);
  const QImage maskImage = mask && !mask->Empty() ? BitmapImage(*mask).convertToFormat(QImage::Format_RGB32) : QImage();
  const bool keyed = maskColor != nullptr;
  const QRgb key = keyed ? Key(*maskColor == clDefault ? image->TransparentColor() : *maskColor) : 0;
  // Whole tiles only: a 40-pixel-wide source with 16-pixel images gives 2 pieces and its last 8
  // columns are dropped. A source narrower than one image still gives one piece, whose uncovered
  // columns stay transparent.
  const int count = std::max(1, source.width() / size.width());
  for (int n = 0; n < count; ++n) {
    QImage piece(size, QImage::Format_ARGB32);
    piece.fill(Qt::transparent);
    // Rows past the source's height stay transparent; source rows past the image height are
    // ignored.
    for (int y = 0; y < std::min(size.height(), source.height()); ++y)
      for (int x = 0; x < size.width() && n * size.width() + x < source.width(); ++x) {
        const int sx = n * size.width() + x;
        const QRgb pixel = source.pixel(sx, y);
        // A pixel is transparent if it matches the key colour or its mask pixel is white;
        // otherwise it is forced fully opaque.
        bool transparent = keyed && (pixel & 0xFFFFFF) == key;
        if (!maskImage.isNull() && sx < maskImage.width() && y < maskImage.height())
          transparent = transparent || (maskImage.pixel(sx, y) & 0xFFFFFF) == 0xFFFFFF;
        piece.setPixel(x, y, transparent ? 0u : (pixel | 0xFF000000u));
      }
    pieces.push_back(piece);
  }
  return pieces;
}

// The pixels of a disabled image's shape: opaque and not white.
QImage ShapeIn(const QImage& image, const QColor& colour) {
  QImage shape(image.size(), QImage::Format_ARGB32);
  shape.fill(Qt::transparent);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      // White counts as background here, so white parts of a disabled image vanish from its greyed
      // shape.
      if (qAlpha(pixel) != 0 && (pixel & 0xFFFFFF) != 0xFFFFFF) shape.setPixel(x, y, colour.rgba());
    }
  return shape;
}

// Mixes each non-transparent pixel toward Colour by Percent: at 25, a red of 200 toward 0 becomes
// (200*75 + 0*25)/100 = 150.
QImage Blended(const QImage& image, const QColor& colour, int percent) {
  QImage result = image;
  for (int y = 0; y < result.height(); ++y)
    for (int x = 0; x < result.width(); ++x) {
      const QRgb p = result.pixel(x, y);
      if (qAlpha(p) == 0) continue;
      auto mix = [&](int a, int b) { return (a * (100 - percent) + b * percent) / 100; };
      result.setPixel(x, y, qRgb(mix(qRed(p), colour.red()), mix(qGreen(p), colour.green()), mix(qBlue(p), colour.blue())));
    }
  return result;
}

// The images side by side: their colours, or (AsMask) white where they are
// transparent and black elsewhere.
QImage Strip(const std::vector<QImage>& images, QSize size, bool asMask) {
  // The strip starts black, so in mask mode every pixel is then set explicitly to white or black.
  QImage strip(size.width() * static_cast<int>(images.size()), size.height(), QImage::Format_RGB32);
  strip.fill(Qt::black);
  for (std::size_t n = 0; n < images.size(); ++n)
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) {
        const QRgb pixel = images[n].pixel(x, y);
        const QRgb shown = asMask ? (qAlpha(pixel) == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) : (pixel | 0xFF000000u);
        strip.setPixel(static_cast<int>(n) * size.width() + x, y, shown);
      }
  return strip;
}

void WriteStrip(TStream* stream, const QImage& strip, TPixelFormat format) {
  TBitmap bitmap;
  SetBitmapImage(bitmap, strip, format);
  TStringStream bytes;
  bitmap.SaveToStream(&bytes);
  // The bitmap's bytes are written with a 32-bit length first, so a reader knows where this strip
  // ends and a second strip may begin.
  stream->WriteValue(static_cast<std::uint32_t>(bytes.DataString().size()));
  stream->WriteString(bytes.DataString());
}

[[noreturn]] void InvalidStrip() { throw EInvalidGraphic("Bitmap image is not valid"); }

// A strip of at least Width x Height.
void ReadStrip(TStream* stream, TBitmap& bitmap, int width, int height) {
  const auto size = stream->ReadValue<std::uint32_t>();
  // A length larger than the bytes left in the stream is refused before anything is read or
  // allocated.
  if (size > stream->Size() - stream->Position()) InvalidStrip();
  TStringStream bytes(stream->ReadString(size));
  bitmap.LoadFromStream(&bytes);
  // The height must match exactly; extra width is allowed and cut off by the SetSize below.
  if (bitmap.Height() != height || bitmap.Width() < width) InvalidStrip();
  bitmap.SetSize(width, height);
}

// Same black-opaque, white-transparent convention as the mask strip, but for a single image, used
// when the list draws as itMask.
QImage MaskOf(const QImage& image) {
  QImage mask(image.size(), QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      mask.setPixel(x, y, qAlpha(image.pixel(x, y)) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  return mask;
}

}  // namespace

// ---------------------------------------------------------------------------
// Change links

TChangeLink::~TChangeLink() {
  // FSender is a weak reference, so after the list is destroyed it reads null and nothing is
  // unregistered.
  if (FSender) FSender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
  Fire(OnChange, FSender);
}

// ---------------------------------------------------------------------------
// Image lists

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner), FData(std::make_unique<TData>()) {}

TCustomImageList::TCustomImageList(TComponent* AOwner, int AWidth, int AHeight) : TCustomImageList(AOwner) {
  FWidth = std::max(1, AWidth);
  FHeight = std::max(1, AHeight);
}

TCustomImageList::~TCustomImageList() {
  // Leaves each link pointing nowhere, so a link freed later does not try to unregister from this
  // list.
  for (TChangeLink* link : FLinks) link->SetSender(nullptr);
}

void TCustomImageList::AssignFrom(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TCustomImageList*>(Source);
  // Anything other than an image list goes to the base class's handling.
  if (!other) return TComponent::AssignFrom(Source);
  FData->Images = other->FData->Images;
  FWidth = other->FWidth;
  FHeight = other->FHeight;
  FBkColor = other->FBkColor;
  FBlendColor = other->FBlendColor;
  FDrawingStyle = other->FDrawingStyle;
  FImageType = other->FImageType;
  FMasked = other->FMasked;
  // One Change for the whole copy, rather than one per field.
  Change();
}

int TCustomImageList::Count() const { return static_cast<int>(FData->Images.size()); }

void TCustomImageList::SetSize(int AWidth, int AHeight) {
  // Sizes below 1 are raised to 1, so FWidth and FHeight are never zero; ReadImages divides by
  // FWidth.
  AWidth = std::max(1, AWidth);
  AHeight = std::max(1, AHeight);
  if (AWidth == FWidth && AHeight == FHeight) return;
  FWidth = AWidth;
  FHeight = AHeight;
  // Images of the old size cannot be kept, so a real size change empties the list.
  FData->Images.clear();
  Change();
}

void TCustomImageList::SetWidth(int Value) { SetSize(Value, FHeight); }
void TCustomImageList::SetHeight(int Value) { SetSize(FWidth, Value); }

void TCustomImageList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError();
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
  const int first = Count();
  Insert(first, Image, Mask);
  // Add answers -1 when nothing was added, which happens for a null or empty Image.
  return Count() > first ? first : -1;
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  const int first = Count();
  InsertMasked(first, Image, MaskColor);
  return Count() > first ? first : -1;
}

int TCustomImageList::AddIcon(TIcon* Image) {
  if (!Image || Image->Empty()) return -1;
  QImage icon(FWidth, FHeight, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  {
    QPainter painter(&icon);
    TCanvas target;
    TCanvasAccess::Bind(target, &painter);
    target.StretchDraw(Rect(0, 0, FWidth, FHeight), Image);
    TCanvasAccess::Unbind(target);
  }
  FData->Images.push_back(icon);
  Change();
  return Count() - 1;
}

void TCustomImageList::Insert(int Index, TBitmap* Image, TBitmap* Mask) {
  // Index may equal Count, which appends.
  if (Index < 0 || Index > Count()) IndexError();
  const std::vector<QImage> pieces = Pieces(Image, Mask, nullptr, QSize(FWidth, FHeight));
  FData->Images.insert(FData->Images.begin() + Index, pieces.begin(), pieces.end());
  // A null or empty bitmap gives no pieces and so no Change.
  if (!pieces.empty()) Change();
}

void TCustomImageList::InsertMasked(int Index, TBitmap* Image, TColor MaskColor) {
  if (Index < 0 || Index > Count()) IndexError();
  const std::vector<QImage> pieces = Pieces(Image, nullptr, &MaskColor, QSize(FWidth, FHeight));
  FData->Images.insert(FData->Images.begin() + Index, pieces.begin(), pieces.end());
  if (!pieces.empty()) Change();
}

void TCustomImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask) {
  CheckIndex(Index);
  const std::vector<QImage> pieces = Pieces(Image, Mask, nullptr, QSize(FWidth, FHeight));
  // Only the first piece is used; a wider bitmap's other pieces are discarded.
  if (pieces.empty()) return;
  FData->Images[static_cast<std::size_t>(Index)] = pieces.front();
  Change();
}

void TCustomImageList::ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor) {
  CheckIndex(Index);
  const std::vector<QImage> pieces = Pieces(NewImage, nullptr, &MaskColor, QSize(FWidth, FHeight));
  if (pieces.empty()) return;
  FData->Images[static_cast<std::size_t>(Index)] = pieces.front();
  Change();
}

void TCustomImageList::Delete(int Index) {
  CheckIndex(Index);
  FData->Images.erase(FData->Images.begin() + Index);
  Change();
}

void TCustomImageList::Move(int CurIndex, int NewIndex) {
  CheckIndex(CurIndex);
  // Both indices must already be valid, so NewIndex cannot be Count. After the erase the insert
  // lands at NewIndex in the shorter list: moving 0 to 2 in [A,B,C] gives [B,C,A].
  CheckIndex(NewIndex);
  if (CurIndex == NewIndex) return;
  QImage image = FData->Images[static_cast<std::size_t>(CurIndex)];
  FData->Images.erase(FData->Images.begin() + CurIndex);
  FData->Images.insert(FData->Images.begin() + NewIndex, image);
  Change();
}

void TCustomImageList::Clear() {
  if (FData->Images.empty()) return;
  FData->Images.clear();
  Change();
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
  Draw(Canvas, X, Y, Index, FDrawingStyle, FImageType, Enabled);
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle,
                            TImageType AImageType, bool Enabled) {
  // Unlike Replace, Delete and Move, a bad index here does not throw; it draws nothing.
  if (!Canvas || Index < 0 || Index >= Count()) return;
  DoDraw(Index, Canvas, X, Y, ADrawingStyle, AImageType, Enabled);
}

void TCustomImageList::DoDraw(int Index, TCanvas* Canvas, int X, int Y, TDrawingStyle Style, TImageType Type,
                              bool Enabled) {
  QImage image = FData->Images[static_cast<std::size_t>(Index)];
  const QRect target(X, Y, FWidth, FHeight);
  // Mask drawing copies the black-and-white mask and ignores Enabled, style and background colour.
  if (Type == itMask) return BlitImage(*Canvas, target, MaskOf(image), SRCCOPY);
  if (!Enabled) {
    // The highlight is painted first, so the shadow painted afterwards covers it wherever the two
    // overlap, leaving only a one-pixel edge down and to the right.
    BlendImage(*Canvas, target.translated(1, 1), ShapeIn(image, ToQColor(clBtnHighlight)));
    BlendImage(*Canvas, target, ShapeIn(image, ToQColor(clBtnShadow)));
    return;
  }
  if (Style == dsFocus || Style == dsSelected) {
    const TColor blend = FBlendColor == clNone || FBlendColor == clDefault ? clHighlight : FBlendColor;
    // Focus mixes in a quarter of the blend colour and Selected half; with no blend colour set,
    // the highlight colour is used.
    image = Blended(image, ToQColor(blend), Style == dsSelected ? 50 : 25);
  }
  // A background colour shows under the transparent pixels.
  if (FBkColor != clNone && FBkColor != clDefault) {
    QImage solid(image.size(), QImage::Format_RGB32);
    solid.fill(ToQColor(FBkColor));
    QPainter painter(&solid);
    painter.drawImage(0, 0, image);
    painter.end();
    // The composed image is fully opaque, so the background colour replaces the canvas under what
    // were transparent pixels.
    image = solid;
  }
  BlendImage(*Canvas, target, image);
}

bool TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
  if (!Image || Index < 0 || Index >= Count()) return false;
  Image->SetSize(FWidth, FHeight);
  // Draws with the list's own drawing style and image type, enabled.
  Draw(Image->Canvas(), 0, 0, Index);
  return true;
}

void TCustomImageList::SetBkColor(TColor Value) {
  // Change fires only when ChangeField reports that the value differed.
  if (ChangeField(FBkColor, Value)) Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle Value) {
  if (ChangeField(FDrawingStyle, Value)) Change();
}

void TCustomImageList::SetImageType(TImageType Value) {
  if (ChangeField(FImageType, Value)) Change();
}

void TCustomImageList::SetMasked(bool Value) {
  if (ChangeField(FMasked, Value)) Change();
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
  // Null and already registered links are ignored, so a link is never in FLinks twice.
  if (!Value || std::find(FLinks.begin(), FLinks.end(), Value) != FLinks.end()) return;
  Value->SetSender(this);
  FLinks.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
  const auto found = std::find(FLinks.begin(), FLinks.end(), Value);
  // Unregistering a link that is not registered does nothing.
  if (found == FLinks.end()) return;
  FLinks.erase(found);
  Value->SetSender(nullptr);
}

void TCustomImageList::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored. However many changes happen inside the
  // brackets, the outermost EndUpdate sends a single Change.
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedWhileUpdating) {
    FChangedWhileUpdating = false;
    Change();
  }
}

void TCustomImageList::Change() {
  if (FUpdateCount > 0) {
    FChangedWhileUpdating = true;
    return;
  }
  // A link's handler may unregister or free links, or free this list: each
  // link still there and registered is told, as long as the list is.
  const TLiveGuard alive(this);
  ForEachLiving(FLinks, [this](TChangeLink* link) {
    // This re-check skips a link that an earlier link's handler has just unregistered.
    if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end()) link->Change();
  }, this);
  // OnChange is fired only if no handler destroyed the list.
  if (alive && OnChange) Fire(OnChange, this);
}

void ChangeImageList(TWeakRef<TCustomImageList>& Field, TCustomImageList* Value, TChangeLink* Link,
                     TComponent* Watcher) {
  // Assigning the same list again leaves the registrations untouched.
  if (Field == Value) return;
  if (Field) Field->UnRegisterChanges(Link);
  ReferTo(Watcher, Field, Value);
  if (Value) Value->RegisterChanges(Link);
}

void ChangeImageList(TCustomImageList*& Field, TCustomImageList* Value, TChangeLink* Link, TComponent* Watcher) {
  if (Field == Value) return;
  // The old list drops both the link and the free notification, so it neither reports changes to
  // nor notifies a component that no longer uses it.
  if (Field) {
    Field->UnRegisterChanges(Link);
    Field->RemoveFreeNotification(Watcher);
  }
  Field = Value;
  if (Field) {
    Field->RegisterChanges(Link);
    Field->FreeNotification(Watcher);
  }
}

// ---------------------------------------------------------------------------
// Published properties and streaming

void TCustomImageList::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  const auto* ancestor = dynamic_cast<const TCustomImageList*>(Filer->Ancestor());
  // Against an ancestor, the images are written only when size or pixels differ. Without one, they
  // are written only when the list holds images.
  const bool differs = ancestor ? ancestor->FWidth != FWidth || ancestor->FHeight != FHeight ||
                                      ancestor->FData->Images != FData->Images
                                : Count() > 0;
  Filer->DefineBinaryProperty(
      "Bitmap", [this](TStream* Stream) { ReadImages(Stream); },
      [this](TStream* Stream) { WriteImages(Stream); }, differs);
}

void TCustomImageList::WriteImages(TStream* Stream) const {
  Stream->WriteValue(static_cast<std::int32_t>(Count()));
  // An empty list is written as the count alone, with no strips.
  if (Count() == 0) return;
  const QSize size(FWidth, FHeight);
  WriteStrip(Stream, Strip(FData->Images, size, false), pf24bit);
  // The mask strip is present exactly when the list is masked; ReadImages depends on the same
  // flag.
  if (FMasked) WriteStrip(Stream, Strip(FData->Images, size, true), pf1bit);
}

// Read after the published properties: the list has its image size and
// knows whether a mask follows. An unmasked list's images are opaque.
void TCustomImageList::ReadImages(TStream* Stream) {
  const auto count = Stream->ReadValue<std::int32_t>();
  // Guards the product count * FWidth below against overflow: with 16-pixel images the most
  // accepted is 2147483647 / 16 = 134217727.
  if (count < 0 || count > std::numeric_limits<int>::max() / FWidth) InvalidStrip();
  TBitmap image;
  TBitmap mask;
  if (count > 0) {
    // Both strips are read before the list is cleared, so a stream that fails validation throws
    // and the current images are kept.
    ReadStrip(Stream, image, count * FWidth, FHeight);
    if (FMasked) ReadStrip(Stream, mask, count * FWidth, FHeight);
  }
  // BeginUpdate and EndUpdate turn the Clear and the Add into one Change.
  BeginUpdate();
  Clear();
  // The strip is exactly count images wide, so Add cuts it back into count pieces. Without a mask
  // every pixel comes out opaque.
  if (count > 0) Add(&image, FMasked ? &mask : nullptr);
  EndUpdate();
}

const TMetaClass* TCustomImageList::StaticClass() {
  using C = TCustomImageList;
  // These defaults match the field initializers in the class. The enum names are listed in the
  // enums' declaration order.
  static const TMetaClass Class = DeclareClass<C, TComponent>({
      Published("AllocBy", &C::AllocBy, &C::SetAllocBy).Default(4),
      Published("BlendColor", &C::BlendColor, &C::SetBlendColor).Idents(ColorIdents()).Default(clNone),
      Published("BkColor", &C::BkColor, &C::SetBkColor).Idents(ColorIdents()).Default(clNone),
      Published("DrawingStyle", &C::DrawingStyle, &C::SetDrawingStyle)
          .Names({"dsFocus", "dsSelected", "dsNormal", "dsTransparent"})
          .Default(dsNormal),
      Published("Height", &C::Height, &C::SetHeight).Default(16),
      Published("ImageType", &C::ImageType, &C::SetImageType).Names({"itImage", "itMask"}).Default(itImage),
      Published("Masked", &C::Masked, &C::SetMasked).Default(true),
      Published("Width", &C::Width, &C::SetWidth).Default(16),
  });
  return &Class;
}

const TMetaClass* TImageList::StaticClass() {
  static const TMetaClass Class = DeclareClass<TImageList, TCustomImageList>();
  return &Class;
}
