/*
 * Implements a container of bitmap items. Each TSDCBitmapListItem owns one bitmap and a save
 * depth; it writes a header whose flags record the depth and whether bitmap data follows, and it
 * reads them back the same way. TSDCBitmapList answers the image-source operations by treating
 * each item as a single picture, so the image index is ignored throughout. The queries go through
 * BitmapOrNull and answer 0, false or clWhite beyond the items, while the canvas, copy and drawing
 * calls index the item directly. LoadBitmapFromFile loads one item of a container file into a
 * temporary item and copies its bitmap out.
 */
#include "components/settings/SDCBitmapList.h"

#include "components/settings/SDCStreamRoutines.h"
#include "framework/core/TypInfo.h"

// ---------------------------------------------------------------------------
// TSDCBitmapListItem

const TMetaClass* TSDCBitmapListItem::StaticClass() {
  // The bitmap travels inside the item's record, never as a property.
  // The item's record ("Internal") carries all three.
  static const TMetaClass Class = DeclareClass<TSDCBitmapListItem, TSDCListItem>({
      Published("Bitmap", &TSDCBitmapListItem::Bitmap, &TSDCBitmapListItem::SetBitmap).Stored(false),
      Published("Ident", &TSDCBitmapListItem::Ident, &TSDCBitmapListItem::SetIdent).Stored(false),
      Published("Description", &TSDCBitmapListItem::Description, &TSDCBitmapListItem::SetDescription).Stored(false),
  });
  return &Class;
}

// The item owns an empty bitmap from construction, so Bitmap() does not return null.
TSDCBitmapListItem::TSDCBitmapListItem(TComponent* AOwner)
    : TSDCListItem(AOwner), FBitmap(std::make_unique<TBitmap>()) {}

TSDCBitmapListItem::~TSDCBitmapListItem() = default;

// A change is always reported, even when the copy equals the current bitmap.
void TSDCBitmapListItem::SetBitmap(const TBitmap* Value) {
  FBitmap->Assign(Value);
  Change();
}

void TSDCBitmapListItem::SetPixelFormat(TSDCSavePixelFormat Value) {
  // A change is reported only when the depth really differs.
  if (ChangeField(FPixelFormat, Value)) Change();
}

// The bitmap is replaced with a new empty one. A pointer returned earlier by Bitmap() refers to
// the old object, which is freed here.
void TSDCBitmapListItem::Clear() { FBitmap = std::make_unique<TBitmap>(); }

std::uint8_t TSDCBitmapListItem::HeaderFlags() const {
  // ifData is set only for a non-empty bitmap. LoadFromStream relies on this flag to know whether
  // bitmap bytes follow the header.
  return TSDCListItem::HeaderFlags() | SDCCustomImageList::PixelFormatFlag(FPixelFormat) |
         (IsEmpty() ? 0 : ifData);
}

void TSDCBitmapListItem::SaveToStream(TStream* Stream) const {
  WriteHeader(Stream);
  // WriteBitmap receives the item's compression setting and the depth code, and the header has
  // already carried the same depth as flags.
  if (!IsEmpty())
    SDCStreamRoutines::WriteBitmap(Stream, FBitmap.get(), Compressed(),
                                   SDCCustomImageList::PixelFormatCode(FPixelFormat));
}

void TSDCBitmapListItem::LoadFromStream(TStream* Stream) {
  const std::uint8_t flags = ReadHeader(Stream);
  FPixelFormat = SDCCustomImageList::PixelFormatFromFlags(flags);
  // Compression is taken from the header's ifCompressed flag, not from the item's current setting,
  // so the stream decides how the bytes are read.
  if (flags & ifData) SDCStreamRoutines::ReadBitmap(Stream, FBitmap.get(), (flags & ifCompressed) != 0);
}

void TSDCBitmapListItem::AssignFrom(const TPersistent* Source) {
  if (auto item = dynamic_cast<const TSDCBitmapListItem*>(Source)) {
    // CopyHeader carries the fields common to all list items; the bitmap is then copied with
    // Assign.
    CopyHeader(item);
    FBitmap->Assign(item->FBitmap.get());
    FPixelFormat = item->FPixelFormat;
  } else {
    TSDCListItem::AssignFrom(Source);
  }
}

// ---------------------------------------------------------------------------
// TSDCBitmapList

const TMetaClass* TSDCBitmapList::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDCBitmapList, TSDCCustomImageList>({
      Published("DefaultCompressed", &TSDCBitmapList::DefaultCompressed, &TSDCBitmapList::SetDefaultCompressed)
          .Default(false),
      Published("DefaultPixelFormat", &TSDCBitmapList::DefaultPixelFormat, &TSDCBitmapList::SetDefaultPixelFormat)
          .Names({"spfDefault", "spfMono", "spf4bit", "spf8bit", "spf16bit"})
          .Default(spfDefault),
  });
  return &Class;
}

TSDCBitmapList::TSDCBitmapList(TComponent* AOwner) : TSDCCustomImageList(AOwner) {
  // The factory builds each new item with the container it is given as owner, and the container
  // kind is registered alongside it.
  SetItemClass([](TSDCCustomContainer* Owner) { return new TSDCBitmapListItem(Owner); },
               SDCCustomContainer::ctBitmapList);
}

TBitmap* TSDCBitmapList::BitmapOrNull(int ListIndex) const {
  // For example, with 3 items, indexes 0 to 2 give a bitmap, while -1 and 3 give null.
  return ListIndex >= 0 && ListIndex < Count() ? Item(ListIndex)->Bitmap() : nullptr;
}

TCanvas* TSDCBitmapList::ImageCanvas(int ListIndex) { return Item(ListIndex)->Bitmap()->Canvas(); }

TRect TSDCBitmapList::ImageRect(int ListIndex, int) {
  const TBitmap* bitmap = Item(ListIndex)->Bitmap();
  // The rectangle is the whole bitmap, starting at (0,0).
  return Rect(0, 0, bitmap->Width(), bitmap->Height());
}

int TSDCBitmapList::ItemExtent(int ListIndex, int Selector) {
  const TBitmap* bitmap = BitmapOrNull(ListIndex);
  if (!bitmap) return 0;
  // Selector 0 asks for the width and 1 for the height; any other selector, or a missing item,
  // gives 0.
  if (Selector == 0) return bitmap->Width();
  if (Selector == 1) return bitmap->Height();
  return 0;
}

int TSDCBitmapList::ImageCount(int ListIndex) {
  const TBitmap* bitmap = BitmapOrNull(ListIndex);
  // An empty bitmap counts as no image, so an item that exists but holds nothing reports 0.
  // IsValidImage builds on this, and TSDCAlphaObject::RefreshFill checks IsValidImage before
  // calling GetImage.
  return bitmap && !bitmap->Empty() ? 1 : 0;
}

bool TSDCBitmapList::IsValidImage(int ListIndex, int) { return ImageCount(ListIndex) == 1; }

void TSDCBitmapList::GetImage(int ListIndex, int, TBitmap* Bitmap) {
  TBitmap* source = Item(ListIndex)->Bitmap();
  // A null target is tolerated, but the item is still looked up first, so a bad index still fails.
  if (Bitmap) Bitmap->Assign(source);
}

TColor TSDCBitmapList::ImageTransparentColor(int ListIndex, int) {
  const TBitmap* bitmap = BitmapOrNull(ListIndex);
  // Beyond the items, clWhite is returned as the transparent colour.
  return bitmap ? bitmap->TransparentColor() : clWhite;
}

TColor TSDCBitmapList::ImagePixel(const TPoint& Point, int ListIndex, int) {
  TBitmap* bitmap = BitmapOrNull(ListIndex);
  // Point is read in the bitmap's own coordinates; beyond the items the answer is clWhite.
  return bitmap ? bitmap->Canvas()->Pixels(Point.X, Point.Y) : clWhite;
}

void TSDCBitmapList::DrawImage(TCanvas* Canvas, int X, int Y, int ListIndex, int) {
  TBitmap* bitmap = Item(ListIndex)->Bitmap();
  TRect painted;
  // The bitmap is drawn at its natural size with clNone as the transparent colour and no flags.
  // The painted rectangle is discarded.
  SDCPaintRoutines::DrawBitmapByFlags(Canvas, Bounds(X, Y, bitmap->Width(), bitmap->Height()), bitmap, painted,
                                      clNone, 0);
}

void TSDCBitmapList::DrawImageInRect(TCanvas* Canvas, const TRect& R, unsigned Flags, int ListIndex, int,
                                     TRect& Painted) {
  TBitmap* bitmap = Item(ListIndex)->Bitmap();
  // The bitmap's own transparent colour is used, and the painted area is reported back to the
  // caller.
  SDCPaintRoutines::DrawBitmapByFlags(Canvas, R, bitmap, Painted, bitmap->TransparentColor(), Flags);
}

void TSDCBitmapList::DrawImageClippedInRect(TCanvas* Canvas, const TRect& R, unsigned Flags, TColor TransparentColor,
                                            std::uint32_t ClipOffset, int ListIndex, int) {
  SDCPaintRoutines::DrawBitmapClipped(Canvas, R, Item(ListIndex)->Bitmap(), TransparentColor, ClipOffset, Flags);
}

namespace SDCBitmapList {

bool LoadBitmapFromFile(const String& FileName, int Index, TBitmap* Bitmap) {
  // A temporary item with no owner receives the load.
  TSDCBitmapListItem item(nullptr);
  const bool loaded =
      SDCCustomContainer::LoadItemFromFile(FileName, SDCCustomContainer::ctBitmapList, nullptr, &item, Index);
  // The bitmap is copied out whether or not the load reports success.
  Bitmap->Assign(item.Bitmap());
  return loaded;
}

}  // namespace SDCBitmapList
