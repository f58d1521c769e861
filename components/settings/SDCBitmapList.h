#pragma once
// The bitmap container: items that each hold one whole bitmap, streamed in
// the item's depth, and answer the image-source operations with one picture
// per item. Also a routine that loads one bitmap out of a bitmap-list file.

#include <memory>

#include "components/settings/SDCCustomImageList.h"

class TSDCBitmapListItem : public TSDCListItem {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCBitmapListItem(TComponent* AOwner);
  ~TSDCBitmapListItem() override;

  TBitmap* Bitmap() const { return FBitmap.get(); }
  // Takes a copy of the given bitmap.
  void SetBitmap(const TBitmap* Value);
  TSDCSavePixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TSDCSavePixelFormat Value);

  void Clear() override;
  bool IsEmpty() const override { return FBitmap->Empty(); }
  std::uint8_t HeaderFlags() const override;
  // The header, then the bitmap when it is not empty.
  void SaveToStream(TStream* Stream) const override;
  // The depth from the header; the bitmap when the header says one follows
  // (else it stays as it was).
  void LoadFromStream(TStream* Stream) override;
  // From another bitmap item: its header, bitmap and depth.
  void AssignFrom(const TPersistent* Source) override;

private:
  std::unique_ptr<TBitmap> FBitmap;
  TSDCSavePixelFormat FPixelFormat = spfDefault;
};

class TSDCBitmapList : public TSDCCustomImageList {
  VORNAXIS_CLASS_INFO

public:
  // Registers the item class, so that form streams can make items.
  explicit TSDCBitmapList(TComponent* AOwner);

  TSDCBitmapListItem* Item(int Index) const override {
    return static_cast<TSDCBitmapListItem*>(TSDCCustomContainer::Item(Index));
  }

  // The canvas, rectangle, copy and drawing operations raise the list-index
  // error for an index beyond the items; the queries answer as for an empty
  // item. The image index is not used: each item holds one picture.
  TCanvas* ImageCanvas(int ListIndex) override;
  TRect ImageRect(int ListIndex, int ImageIndex) override;
  int ItemExtent(int ListIndex, int Selector) override;
  int ImageCount(int ListIndex) override;
  bool IsValidImage(int ListIndex, int ImageIndex) override;
  void GetImage(int ListIndex, int ImageIndex, TBitmap* Bitmap) override;
  bool IsMasked(int) override { return false; }
  // The framework's bitmaps carry no palette of their own.
  TSDCPalette ImagePalette(int) override { return nullptr; }
  TColor ImageTransparentColor(int ListIndex, int ImageIndex) override;
  TColor ImagePixel(const TPoint& Point, int ListIndex, int ImageIndex) override;
  void DrawImage(TCanvas* Canvas, int X, int Y, int ListIndex, int ImageIndex) override;
  void DrawImageInRect(TCanvas* Canvas, const TRect& R, unsigned Flags, int ListIndex, int ImageIndex,
                       TRect& Painted) override;
  void DrawImageClippedInRect(TCanvas* Canvas, const TRect& R, unsigned Flags, TColor TransparentColor,
                              std::uint32_t ClipOffset, int ListIndex, int ImageIndex) override;

protected:
  bool IsInstanceOfMyClass(const TObject* Source) const override {
    return dynamic_cast<const TSDCBitmapList*>(Source) != nullptr;
  }

private:
  // The item's bitmap, or null beyond the items.
  TBitmap* BitmapOrNull(int ListIndex) const;
};

namespace SDCBitmapList {

// Bitmap takes a copy of item Index of a bitmap-list container file and the
// answer is the load's; another kind of container file raises EFOpenError
// and leaves Bitmap as it is.
bool LoadBitmapFromFile(const String& FileName, int Index, TBitmap* Bitmap);

}  // namespace SDCBitmapList
