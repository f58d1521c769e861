/*
 * Keeps every image of one size side by side in a single image strip, with a parallel monochrome
 * mask strip when the item is masked; each cell records its x offset and whether it has its own
 * mask, and FUsedWidth marks where the next image goes while the strips grow AllocBy cells at a
 * time. Images enter through AddImage, ReplaceImage, ReplaceMasked and AppendCells, are drawn from
 * the strips, and are streamed as a header, the sizes and the used part of the strips.
 * TSDCImageList holds such items and answers queries by list index and image index, giving neutral
 * values for indexes it does not hold.
 */
#include "components/settings/SDCImageList.h"

#include "components/settings/SDCProcs.h"
#include "components/settings/SDCStreamRoutines.h"
#include "framework/core/Filer.h"
#include "framework/core/TypInfo.h"

// ---------------------------------------------------------------------------
// TSDCImageListItem

const TMetaClass* TSDCImageListItem::StaticClass() {
  // The images travel inside the item's record.
  static const TMetaClass Class = DeclareClass<TSDCImageListItem, TSDCListItem>({
      Published("AllocBy", &TSDCImageListItem::AllocBy, &TSDCImageListItem::SetAllocBy).Default(4),
      Published("Height", &TSDCImageListItem::Height, &TSDCImageListItem::SetHeight).Default(16),
      Published("Width", &TSDCImageListItem::Width, &TSDCImageListItem::SetWidth).Default(16),
      Published("Masked", &TSDCImageListItem::Masked, &TSDCImageListItem::SetMasked).Default(false),
  });
  return &Class;
}

namespace {

[[noreturn]] void InvalidImageSize() { throw EInvalidGraphicOperation("Invalid image size"); }
[[noreturn]] void TooManyImages() { throw EInvalidGraphicOperation("Too many images"); }
[[noreturn]] void DamagedRecord() { throw ESDCDataError("Image list data is damaged"); }

// Copies the From area of Source to X,Y on Dest without scaling.
void CopyBlock(TBitmap* Dest, int X, int Y, TBitmap* Source, const TRect& From) {
  BitBlt(Dest->Canvas(), X, Y, From.Width(), From.Height(), Source->Canvas(), From.Left, From.Top, SRCCOPY);
}

}  // namespace

TSDCImageListItem::TSDCImageListItem(TComponent* AOwner)
    : TSDCListItem(AOwner), FImage(std::make_unique<TBitmap>()), FMask(std::make_unique<TBitmap>()) {
  // Starts with no cells but already at the cell height.
  FImage->SetSize(0, FHeight);
}

TSDCImageListItem::~TSDCImageListItem() = default;

std::unique_ptr<TSDCImageListItem> TSDCImageListItem::CreateSized(int AWidth, int AHeight) {
  // Sizes below 1 throw before any item exists; the fields are set directly and Clear rebuilds
  // empty strips at that height.
  if (AWidth < 1 || AHeight < 1) InvalidImageSize();
  auto item = std::make_unique<TSDCImageListItem>(nullptr);
  item->FWidth = AWidth;
  item->FHeight = AHeight;
  item->Clear();
  return item;
}

void TSDCImageListItem::SetAllocBy(int Value) {
  // Values below 1 are ignored.
  if (Value >= 1 && ChangeField(FAllocBy, Value)) Change();
}

void TSDCImageListItem::SetWidth(int Value) {
  // Images of the old size cannot be kept, so a new width empties the list; zero and negative
  // sizes are ignored, and SetHeight below works the same way.
  if (Value <= 0 || !ChangeField(FWidth, Value)) return;
  Clear();
  Change();
}

void TSDCImageListItem::SetHeight(int Value) {
  if (Value <= 0 || !ChangeField(FHeight, Value)) return;
  Clear();
  Change();
}

void TSDCImageListItem::SetPixelFormat(TSDCSavePixelFormat Value) {
  if (ChangeField(FPixelFormat, Value)) Change();
}

void TSDCImageListItem::SetMasked(bool Value) {
  if (!ChangeField(FMasked, Value)) return;
  if (Value) {
    // The mask covers the whole strip, spare room included.
    FMask->SetSize(FImage->Width(), FHeight);
    FMask->SetMonochrome(true);
    // Every image is opaque until it is given a mask.
    FMask->Canvas()->Brush()->SetColor(clBlack);
    FMask->Canvas()->FillRect(Rect(0, 0, FMask->Width(), FMask->Height()));
  } else {
    FMask = std::make_unique<TBitmap>();
  }
  // Every cell's HasMask follows the new setting.
  RebuildCells(ImageCount());
  Change();
}

void TSDCImageListItem::RebuildCells(int Count) {
  FCells.clear();
  // Assumes the cells sit contiguously from 0: with width 16 the offsets are 0, 16, 32.
  for (int n = 0; n < Count; ++n) FCells.push_back({static_cast<std::int16_t>(n * FWidth), FMasked});
}

bool TSDCImageListItem::CheckSize(const TBitmap* Bitmap) const {
  // A null bitmap answers false so callers skip it; a bitmap of the wrong size throws. With 16x16
  // cells a 32x16 bitmap passes and only its first cell is used, while 24x16 throws.
  if (!Bitmap) return false;
  // An image narrower than one cell cannot fill it.
  if (Bitmap->Height() != FHeight || Bitmap->Width() < FWidth || Bitmap->Width() % FWidth != 0) InvalidImageSize();
  return true;
}

void TSDCImageListItem::GrowStrips(int NewWidth) {
  FImage->SetSize(NewWidth, FHeight);
  if (FMasked) FMask->SetSize(NewWidth, FHeight);
}

int TSDCImageListItem::AddCell() {
  const int used = FUsedWidth + FWidth;
  if (FImage->Width() < used) {
    // Growth is computed in 64 bits before the limit check. With width 16 and AllocBy 4, adding a
    // fifth image to a full 64-pixel strip gives used 80 and a 128-pixel strip.
    const std::int64_t grown = FImage->Width() + static_cast<std::int64_t>(FAllocBy) * FWidth;
    if (grown > MaxImageStripWidth) TooManyImages();
    GrowStrips(static_cast<int>(grown));
  }
  FUsedWidth = used;
  // The offset is taken before the push, so that fifth image sits at 64.
  FCells.push_back({static_cast<std::int16_t>(FWidth * ImageCount()), FMasked});
  return ImageCount() - 1;
}

int TSDCImageListItem::AddImage(TBitmap* Image, TBitmap* Mask) {
  // Two nulls append a blank cell. Sizes are checked before the cell is added, so a bad image
  // throws without leaving an empty cell, and a null image with a mask adds nothing and answers
  // -1.
  if (!Image && !Mask) return AddCell();
  if (!CheckSize(Image)) return -1;
  if (FMasked) CheckSize(Mask);
  const int index = AddCell();
  ReplaceImage(index, Image, Mask);
  return index;
}

void TSDCImageListItem::ReplaceImage(int Index, TBitmap* Image, TBitmap* Mask) {
  // A bad index raises the list index error; a null image changes nothing.
  if (Index < 0 || Index >= ImageCount()) ListIndexError(Index);
  if (!CheckSize(Image)) return;
  if (FMasked) CheckSize(Mask);
  const TRect cell = CellRect(Index);
  CopyBlock(FImage.get(), cell.Left, 0, Image, Rect(0, 0, FWidth, FHeight));
  if (FMasked) {
    // Without a mask the cell's mask area is filled black, making the picture opaque.
    FCells[Index].HasMask = Mask != nullptr;
    if (Mask) {
      CopyBlock(FMask.get(), cell.Left, 0, Mask, Rect(0, 0, FWidth, FHeight));
    } else {
      FMask->Canvas()->Brush()->SetColor(clBlack);
      FMask->Canvas()->FillRect(cell);
    }
  }
  Change();
}

void TSDCImageListItem::ReplaceMasked(int Index, TBitmap* Bitmap, TColor TransparentColor) {
  // Null bitmaps stop here; an unmasked item takes the bitmap as it is, a masked one splits it by
  // the transparent colour first.
  if (!CheckSize(Bitmap)) return;
  if (!FMasked) return ReplaceImage(Index, Bitmap, nullptr);
  TBitmap mask, image;
  SDCPaintRoutines::SplitImageAndMask(Bitmap, &mask, &image, TransparentColor);
  ReplaceImage(Index, &image, &mask);
}

void TSDCImageListItem::AppendCells(const TSDCImageListItem* Source) {
  if (Source->FWidth != FWidth || Source->FHeight != FHeight) InvalidImageSize();
  const int count = Source->ImageCount();
  // An empty source changes nothing, and the limit check runs before any drawing.
  if (count == 0) return;
  const int used = FUsedWidth + count * FWidth;
  if (used > MaxImageStripWidth) TooManyImages();
  // Through copies, so that an item can append its own images.
  const TRect part = Rect(0, 0, count * FWidth, FHeight);
  TBitmap image, mask;
  image.SetSize(part.Width(), part.Height());
  CopyBlock(&image, 0, 0, Source->FImage.get(), part);
  // Masks come over only when both items are masked; a masked item receiving unmasked images fills
  // their mask area black.
  const bool withMasks = FMasked && Source->FMasked;
  if (withMasks) {
    mask.SetSize(part.Width(), part.Height());
    CopyBlock(&mask, 0, 0, Source->FMask.get(), part);
  }
  BeginUpdate();
  if (FImage->Width() < used) GrowStrips(used);
  CopyBlock(FImage.get(), FUsedWidth, 0, &image, part);
  if (withMasks) {
    CopyBlock(FMask.get(), FUsedWidth, 0, &mask, part);
  } else if (FMasked) {
    FMask->Canvas()->Brush()->SetColor(clBlack);
    FMask->Canvas()->FillRect(Rect(FUsedWidth, 0, used, FHeight));
  }
  // ImageCount grows with each push, so offsets continue from the current end; count was taken
  // first, so appending an item to itself stops after its original images.
  for (int n = 0; n < count; ++n)
    FCells.push_back({static_cast<std::int16_t>(ImageCount() * FWidth), withMasks && Source->FCells[n].HasMask});
  FUsedWidth = used;
  EndUpdate(true);
}

TRect TSDCImageListItem::CellRect(int Index) const {
  if (Index < 0 || Index >= ImageCount()) ListIndexError(Index);
  return Bounds(FCells[Index].X, 0, FWidth, FHeight);
}

TColor TSDCImageListItem::CellTransparentColor(int Index) const {
  // The bottom-left pixel of the cell: cell 2 of 16x16 images reads pixel (32, 15).
  return FImage->Canvas()->Pixels(CellRect(Index).Left, FHeight - 1);
}

void TSDCImageListItem::DrawThroughMask(TCanvas* Canvas, int X, int Y, const TRect& Cell) const {
  SDCPaintRoutines::DrawThroughMask(Canvas, {Bounds(X, Y, FWidth, FHeight)}, FImage->Canvas(), FMask->Canvas(), Cell);
}

void TSDCImageListItem::DrawBlended(TCanvas* Canvas, int X, int Y, const TRect& Cell) const {
  TBitmap blended(FWidth, FHeight);
  blended.SetPixelFormat(pf24bit);
  TCanvas* canvas = blended.Canvas();
  // The picture is composed off-screen on the background colour, white when none is set.
  canvas->Brush()->SetColor(FBackgroundColor == clNone ? clWhite : FBackgroundColor);
  canvas->FillRect(Rect(0, 0, FWidth, FHeight));
  DrawThroughMask(canvas, 0, 0, Cell);
  if (FBlendColor != clNone && FDrawingStyle != dsNormal) {
    const TColor blend = ColorToRGB(FBlendColor);
    for (int j = 0; j < FHeight; ++j)
      for (int i = 0; i < FWidth; ++i) {
        // dsSelected paints every pixel where row and column parity differ, half the cell as a
        // checkerboard; other styles paint every pixel with an even row or column, three of each
        // 2x2 block.
        const bool selectedCell = (i % 2) != (j % 2);
        const bool focusCell = i % 2 == 0 || j % 2 == 0;
        if (FDrawingStyle == dsSelected ? selectedCell : focusCell) canvas->SetPixels(i, j, blend);
      }
  }
  BitBlt(Canvas, X, Y, FWidth, FHeight, canvas, 0, 0, SRCCOPY);
}

void TSDCImageListItem::Draw(TCanvas* Canvas, int X, int Y, int Index) {
  const TRect cell = CellRect(Index);
  if (FMasked && FImageType != itMask) {
    // Masked images go through the mask when transparent or normal with no background, and are
    // blended otherwise; itMask shows the mask strip itself.
    if (FDrawingStyle == dsTransparent || (FDrawingStyle == dsNormal && FBackgroundColor == clNone))
      DrawThroughMask(Canvas, X, Y, cell);
    else
      DrawBlended(Canvas, X, Y, cell);
    return;
  }
  TBitmap* strip = FMasked && FImageType == itMask ? FMask.get() : FImage.get();
  BitBlt(Canvas, X, Y, FWidth, FHeight, strip->Canvas(), cell.Left, 0, SRCCOPY);
}

void TSDCImageListItem::Clear() {
  BeginUpdate();
  // Fresh bitmaps drop the spare room as well as the images.
  FImage = std::make_unique<TBitmap>();
  FImage->SetSize(0, FHeight);
  FMask = std::make_unique<TBitmap>();
  if (FMasked) {
    FMask->SetSize(0, FHeight);
    FMask->SetMonochrome(true);
  }
  FUsedWidth = 0;
  FCells.clear();
  EndUpdate(false);
}

std::uint8_t TSDCImageListItem::HeaderFlags() const {
  // The pixel format travels in the header's flag byte.
  return TSDCListItem::HeaderFlags() | SDCCustomImageList::PixelFormatFlag(FPixelFormat);
}

void TSDCImageListItem::WriteCells(TStream* Stream) const {
  const auto count = static_cast<std::int32_t>(ImageCount());
  SDCStreamRoutines::WriteInt32(Stream, count);
  if (count == 0) return;
  // Only the images are written, not the room the strip has grown by.
  TBitmap image, mask;
  image.Assign(FImage.get());
  // Trimming to count * FWidth works because cells are contiguous from offset 0. The mask is
  // always written at one bit per pixel.
  image.SetSize(count * FWidth, FHeight);
  SDCStreamRoutines::WriteBitmap(Stream, &image, Compressed(), SDCCustomImageList::PixelFormatCode(FPixelFormat));
  if (!FMasked) return;
  mask.Assign(FMask.get());
  mask.SetSize(count * FWidth, FHeight);
  SDCStreamRoutines::WriteBitmap(Stream, &mask, Compressed(), SDCStreamRoutines::bcOneBit);
}

void TSDCImageListItem::ReadCells(TStream* Stream, bool Compressed) {
  const std::int32_t count = SDCStreamRoutines::ReadInt32(Stream);
  // Everything is read and checked into local bitmaps first, so damaged data throws before this
  // item is cleared. Strips wider than needed are accepted.
  if (count < 0 || static_cast<std::int64_t>(count) * FWidth > MaxImageStripWidth) DamagedRecord();
  auto image = std::make_unique<TBitmap>();
  auto mask = std::make_unique<TBitmap>();
  if (count > 0) {
    const int needed = count * FWidth;
    SDCStreamRoutines::ReadBitmap(Stream, image.get(), Compressed);
    if (image->Height() != FHeight || image->Width() < needed) DamagedRecord();
    if (FMasked) {
      SDCStreamRoutines::ReadBitmap(Stream, mask.get(), Compressed);
      if (mask->Height() != FHeight || mask->Width() < needed) DamagedRecord();
      mask->SetMonochrome(true);
    }
  }
  Clear();
  if (count == 0) return;
  FImage = std::move(image);
  FMask = std::move(mask);
  // New images go after the ones read, wherever the strip ends.
  FUsedWidth = count * FWidth;
  RebuildCells(count);
}

void TSDCImageListItem::LoadFromStream(TStream* Stream) {
  // Reads into a throwaway record; its checks may throw, and this item is only touched after the
  // whole record has been read and checked.
  TSDCImageListItem record(nullptr);
  const std::uint8_t flags = record.ReadHeader(Stream);
  record.FPixelFormat = SDCCustomImageList::PixelFormatFromFlags(flags);
  record.FHeight = SDCStreamRoutines::ReadInt32(Stream);
  record.FWidth = SDCStreamRoutines::ReadInt32(Stream);
  record.FAllocBy = SDCStreamRoutines::ReadInt32(Stream);
  record.FMasked = SDCStreamRoutines::ReadByte(Stream) != 0;
  // Sizes must be 1..MaxImageStripWidth and AllocBy at least 1 before any cells are read.
  if (record.FHeight < 1 || record.FHeight > MaxImageStripWidth || record.FWidth < 1 ||
      record.FWidth > MaxImageStripWidth || record.FAllocBy < 1)
    DamagedRecord();
  record.ReadCells(Stream, (flags & ifCompressed) != 0);
  CopyHeader(&record);
  FPixelFormat = record.FPixelFormat;
  FHeight = record.FHeight;
  FWidth = record.FWidth;
  FAllocBy = record.FAllocBy;
  FMasked = record.FMasked;
  FImage = std::move(record.FImage);
  FMask = std::move(record.FMask);
  FUsedWidth = record.FUsedWidth;
  FCells = std::move(record.FCells);
}

void TSDCImageListItem::SaveToStream(TStream* Stream) const {
  // The field order is the one LoadFromStream reads: header, height, width, AllocBy, masked byte,
  // cells.
  WriteHeader(Stream);
  SDCStreamRoutines::WriteInt32(Stream, FHeight);
  SDCStreamRoutines::WriteInt32(Stream, FWidth);
  SDCStreamRoutines::WriteInt32(Stream, FAllocBy);
  SDCStreamRoutines::WriteByte(Stream, FMasked ? 1 : 0);
  WriteCells(Stream);
}

void TSDCImageListItem::DefineProperties(TFiler* Filer) {
  TSDCListItem::DefineProperties(Filer);
  // The strips alone, as older forms stored them.
  Filer->DefineBinaryProperty("Bitmap", [this](TStream* Stream) { ReadCells(Stream, false); }, nullptr, false);
}

void TSDCImageListItem::AssignFrom(const TPersistent* Source) {
  auto source = dynamic_cast<const TSDCImageListItem*>(Source);
  if (!source) return TSDCListItem::AssignFrom(Source);
  // Self-assignment must stop here, since Clear would wipe the images about to be copied.
  if (source == this) return;
  CopyHeader(source);
  FPixelFormat = source->FPixelFormat;
  FAllocBy = source->FAllocBy;
  FBackgroundColor = source->FBackgroundColor;
  FBlendColor = source->FBlendColor;
  FDrawingStyle = source->FDrawingStyle;
  FHeight = source->FHeight;
  FImageType = source->FImageType;
  FMasked = source->FMasked;
  FWidth = source->FWidth;
  // Clear rebuilds empty strips at the copied size, then AppendCells copies the source's images
  // and masks.
  Clear();
  AppendCells(source);
}

// ---------------------------------------------------------------------------
// TSDCImageList

const TMetaClass* TSDCImageList::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDCImageList, TSDCCustomImageList>({
      Published("DefaultCompressed", &TSDCImageList::DefaultCompressed, &TSDCImageList::SetDefaultCompressed)
          .Default(false),
      Published("DefaultPixelFormat", &TSDCImageList::DefaultPixelFormat, &TSDCImageList::SetDefaultPixelFormat)
          .Names({"spfDefault", "spfMono", "spf4bit", "spf8bit", "spf16bit"})
          .Default(spfDefault),
  });
  return &Class;
}

TSDCImageList::TSDCImageList(TComponent* AOwner) : TSDCCustomImageList(AOwner) {
  // Items of this list are TSDCImageListItem.
  SetItemClass([](TSDCCustomContainer* Owner) { return new TSDCImageListItem(Owner); },
               SDCCustomContainer::ctImageList);
}

TSDCImageListItem* TSDCImageList::ItemOrNull(int ListIndex) const {
  return ListIndex >= 0 && ListIndex < Count() ? Item(ListIndex) : nullptr;
}

TCanvas* TSDCImageList::ImageCanvas(int ListIndex) { return Item(ListIndex)->ImageBitmap()->Canvas(); }

TRect TSDCImageList::ImageRect(int ListIndex, int ImageIndex) { return Item(ListIndex)->CellRect(ImageIndex); }

int TSDCImageList::ItemExtent(int ListIndex, int Selector) {
  TSDCImageListItem* item = ItemOrNull(ListIndex);
  if (!item) return 0;
  // Selector 0 answers the width, 1 the height; other selectors and unknown lists answer 0.
  return Selector == 0 ? item->Width() : Selector == 1 ? item->Height() : 0;
}

int TSDCImageList::ImageCount(int ListIndex) {
  TSDCImageListItem* item = ItemOrNull(ListIndex);
  // -1 marks an unknown list, apart from an empty one at 0.
  return item ? item->ImageCount() : -1;
}

bool TSDCImageList::IsValidImage(int ListIndex, int ImageIndex) {
  TSDCImageListItem* item = ItemOrNull(ListIndex);
  return item && ImageIndex >= 0 && ImageIndex < item->ImageCount();
}

void TSDCImageList::GetImage(int ListIndex, int ImageIndex, TBitmap* Bitmap) {
  if (!Bitmap || !IsValidImage(ListIndex, ImageIndex)) return;
  TSDCImageListItem* item = Item(ListIndex);
  // The target is resized to one cell before the copy.
  Bitmap->SetSize(item->Width(), item->Height());
  CopyBlock(Bitmap, 0, 0, item->ImageBitmap(), item->CellRect(ImageIndex));
}

bool TSDCImageList::IsMasked(int ListIndex) { return Item(ListIndex)->Masked(); }

TSDCPalette TSDCImageList::ImagePalette(int) { return nullptr; }

TColor TSDCImageList::ImageTransparentColor(int ListIndex, int ImageIndex) {
  return IsValidImage(ListIndex, ImageIndex) ? Item(ListIndex)->CellTransparentColor(ImageIndex) : clWhite;
}

TColor TSDCImageList::ImagePixel(const TPoint& Point, int ListIndex, int ImageIndex) {
  if (!IsValidImage(ListIndex, ImageIndex)) return clWhite;
  TSDCImageListItem* item = Item(ListIndex);
  // Point is relative to the cell's top-left corner.
  return item->ImageBitmap()->Canvas()->Pixels(item->CellRect(ImageIndex).Left + Point.X, Point.Y);
}

void TSDCImageList::DrawImage(TCanvas* Canvas, int X, int Y, int ListIndex, int ImageIndex) {
  if (IsValidImage(ListIndex, ImageIndex)) Item(ListIndex)->Draw(Canvas, X, Y, ImageIndex);
}

void TSDCImageList::DrawImageInRect(TCanvas* Canvas, const TRect& R, unsigned Flags, int ListIndex, int ImageIndex,
                                    TRect& Painted) {
  Painted = TRect();
  if (!IsValidImage(ListIndex, ImageIndex)) return;
  TSDCImageListItem* item = Item(ListIndex);
  const bool masked = item->Masked();
  // Masked items draw through their mask strip with dfMasked added; unmasked ones pass the cell's
  // bottom-left colour, with an extra flag bit, as the transparent colour.
  const TColor color = masked ? 0 : item->CellTransparentColor(ImageIndex) | 0x2000000;
  SDCPaintRoutines::DrawImageByFlags(Canvas, R, item->ImageBitmap()->Canvas(), Painted,
                                     masked ? item->MaskBitmap() : nullptr, nullptr, color,
                                     masked ? Flags | dfMasked : Flags, item->CellRect(ImageIndex));
}

void TSDCImageList::DrawImageClippedInRect(TCanvas* Canvas, const TRect& R, unsigned Flags, TColor TransparentColor,
                                           std::uint32_t ClipOffset, int ListIndex, int ImageIndex) {
  if (!IsValidImage(ListIndex, ImageIndex)) return;
  TSDCImageListItem* item = Item(ListIndex);
  const bool masked = item->Masked();
  // The caller's transparent colour is used only for unmasked items.
  SDCPaintRoutines::DrawImageClipped(Canvas, R, item->ImageBitmap()->Canvas(), masked ? item->MaskBitmap() : nullptr,
                                     masked ? 0 : TransparentColor, ClipOffset, masked ? Flags | dfMasked : Flags,
                                     item->CellRect(ImageIndex));
}

// The copy runs the change handlers, which may free this list or the source.
void TSDCImageList::AssignFrom(const TPersistent* Source) {
  // The type is tested before the copy, while Source still exists, and FCurrentIndex is reset only
  // if the guard shows this list survived.
  const bool fromImageList = dynamic_cast<const TSDCImageList*>(Source) != nullptr;
  const TLiveGuard alive(this);
  TSDCCustomImageList::AssignFrom(Source);
  if (alive && fromImageList) FCurrentIndex = 0;
}
