#pragma once
// The image list container: each item holds equally sized images side by
// side in one bitmap strip, with a monochrome mask strip while masked, and
// streams itself as a record of its sizes and strips.

#include <memory>
#include <vector>

#include "components/settings/SDCCustomImageList.h"
#include "framework/graphics/ImgList.h"

// The widest strip an item may have.
constexpr int MaxImageStripWidth = 32768;

class TSDCImageListItem : public TSDCListItem {
  VORNAXIS_CLASS_INFO

public:
  // 16 x 16.
  explicit TSDCImageListItem(TComponent* AOwner);
  // Without an owner; raises EInvalidGraphicOperation "Invalid image size"
  // when either side is below 1.
  static std::unique_ptr<TSDCImageListItem> CreateSized(int AWidth, int AHeight);
  ~TSDCImageListItem() override;

  // Images the strip grows by.
  int AllocBy() const { return FAllocBy; }
  void SetAllocBy(int Value);
  // A new size (above 0) removes all images.
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  // Keeps the images; turning it on gives each a black (empty) mask.
  bool Masked() const { return FMasked; }
  void SetMasked(bool Value);
  TSDCSavePixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TSDCSavePixelFormat Value);

  int ImageCount() const { return static_cast<int>(FCells.size()); }
  // Answers the new index, or -1 for a null image; both null add an empty
  // image. Sizes are checked as by ReplaceImage.
  int AddImage(TBitmap* Image, TBitmap* Mask);
  // Stores the top-left Width x Height pixels of the image (and of the mask
  // when masked). An image whose height is not Height or whose width is not a
  // multiple of Width raises EInvalidGraphicOperation "Invalid image size".
  void ReplaceImage(int Index, TBitmap* Image, TBitmap* Mask);
  // Splits the bitmap by the transparent colour into image and mask when
  // masked; otherwise stores it alone.
  void ReplaceMasked(int Index, TBitmap* Bitmap, TColor TransparentColor);
  // Appends copies of the images of an item of the same size.
  void AppendCells(const TSDCImageListItem* Source);

  TRect CellRect(int Index) const;
  // The cell's bottom-left pixel.
  TColor CellTransparentColor(int Index) const;
  TBitmap* ImageBitmap() const { return FImage.get(); }
  TBitmap* MaskBitmap() const { return FMask.get(); }
  void Draw(TCanvas* Canvas, int X, int Y, int Index);

  // Removes all images, silently.
  void Clear() override;
  bool IsEmpty() const override { return FCells.empty(); }
  std::uint8_t HeaderFlags() const override;
  // Raises ESDCDataError for sizes or counts the record cannot hold; the
  // item then keeps its previous images.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) const override;

  void AssignFrom(const TPersistent* Source) override;

protected:
  void DefineProperties(TFiler* Filer) override;

private:
  struct TCell {
    std::int16_t X;
    bool HasMask;
  };
  // Raises for a wrong size; false for a null bitmap.
  bool CheckSize(const TBitmap* Bitmap) const;
  int AddCell();
  void GrowStrips(int NewWidth);
  void RebuildCells(int Count);
  void ReadCells(TStream* Stream, bool Compressed);
  void WriteCells(TStream* Stream) const;
  void DrawThroughMask(TCanvas* Canvas, int X, int Y, const TRect& Cell) const;
  void DrawBlended(TCanvas* Canvas, int X, int Y, const TRect& Cell) const;

  int FAllocBy = 4;
  int FHeight = 16;
  int FUsedWidth = 0;
  int FWidth = 16;
  TSDCSavePixelFormat FPixelFormat = spfDefault;
  TColor FBackgroundColor = clNone;
  TColor FBlendColor = clNone;
  TDrawingStyle FDrawingStyle = dsNormal;
  std::unique_ptr<TBitmap> FImage;
  std::unique_ptr<TBitmap> FMask;
  std::vector<TCell> FCells;
  TImageType FImageType = itImage;
  bool FMasked = false;
};

class TSDCImageList : public TSDCCustomImageList {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCImageList(TComponent* AOwner);

  TSDCImageListItem* Item(int Index) const override {
    return static_cast<TSDCImageListItem*>(TSDCCustomContainer::Item(Index));
  }
  int CurrentIndex() const { return FCurrentIndex; }

  TCanvas* ImageCanvas(int ListIndex) override;
  TRect ImageRect(int ListIndex, int ImageIndex) override;
  int ItemExtent(int ListIndex, int Selector) override;
  int ImageCount(int ListIndex) override;
  bool IsValidImage(int ListIndex, int ImageIndex) override;
  void GetImage(int ListIndex, int ImageIndex, TBitmap* Bitmap) override;
  bool IsMasked(int ListIndex) override;
  TSDCPalette ImagePalette(int ListIndex) override;
  TColor ImageTransparentColor(int ListIndex, int ImageIndex) override;
  TColor ImagePixel(const TPoint& Point, int ListIndex, int ImageIndex) override;
  void DrawImage(TCanvas* Canvas, int X, int Y, int ListIndex, int ImageIndex) override;
  void DrawImageInRect(TCanvas* Canvas, const TRect& R, unsigned Flags, int ListIndex, int ImageIndex,
                       TRect& Painted) override;
  void DrawImageClippedInRect(TCanvas* Canvas, const TRect& R, unsigned Flags, TColor TransparentColor,
                              std::uint32_t ClipOffset, int ListIndex, int ImageIndex) override;

  void AssignFrom(const TPersistent* Source) override;

protected:
  bool IsInstanceOfMyClass(const TObject* Source) const override {
    return dynamic_cast<const TSDCImageList*>(Source) != nullptr;
  }

private:
  // The item, or null beyond the items.
  TSDCImageListItem* ItemOrNull(int ListIndex) const;

  int FCurrentIndex = 0;
};
