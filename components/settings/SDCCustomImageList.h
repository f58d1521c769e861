#pragma once
// The image sources of the settings components: containers whose items hold
// pictures, drawn and queried by list index (the item) and image index (the
// picture in it).

#include "components/settings/SDCCustomContainer.h"
#include "components/settings/SDCPaintRoutines.h"

class TSDCCustomImageList : public TSDCCustomContainer {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCCustomImageList(TComponent* AOwner) : TSDCCustomContainer(AOwner) {}

  // The canvas holding the item's pictures.
  virtual TCanvas* ImageCanvas(int ListIndex) = 0;
  // Where the picture lies on that canvas.
  virtual TRect ImageRect(int ListIndex, int ImageIndex) = 0;
  // The item's picture width (Selector 0) or height (1); 0 otherwise.
  virtual int ItemExtent(int ListIndex, int Selector) = 0;
  // -1 beyond the items.
  virtual int ImageCount(int ListIndex) = 0;
  virtual bool IsValidImage(int ListIndex, int ImageIndex) = 0;
  // Bitmap takes the picture's size and a copy of it.
  virtual void GetImage(int ListIndex, int ImageIndex, TBitmap* Bitmap) = 0;
  virtual bool IsMasked(int ListIndex) = 0;
  virtual TSDCPalette ImagePalette(int ListIndex) = 0;
  // White beyond the items.
  virtual TColor ImageTransparentColor(int ListIndex, int ImageIndex) = 0;
  virtual TColor ImagePixel(const TPoint& Point, int ListIndex, int ImageIndex) = 0;
  virtual void DrawImage(TCanvas* Canvas, int X, int Y, int ListIndex, int ImageIndex) = 0;
  // Draws the picture into R by the placement flags and answers the
  // rectangle painted.
  virtual void DrawImageInRect(TCanvas* Canvas, const TRect& R, unsigned Flags, int ListIndex, int ImageIndex,
                               TRect& Painted) = 0;
  virtual void DrawImageClippedInRect(TCanvas* Canvas, const TRect& R, unsigned Flags, TColor TransparentColor,
                                      std::uint32_t ClipOffset, int ListIndex, int ImageIndex) = 0;

  // From a container of this class: its items and both default settings.
  void AssignFrom(const TPersistent* Source) override;

  TSDCSavePixelFormat DefaultPixelFormat() const { return FDefaultPixelFormat; }
  void SetDefaultPixelFormat(TSDCSavePixelFormat Value);

private:
  TSDCSavePixelFormat FDefaultPixelFormat = spfDefault;
};

namespace SDCCustomImageList {

// Bitmaps held in program libraries of another system cannot be loaded
// here: the library never loads, which answers false and leaves Bitmap as
// it is.
bool LoadBitmapFromLibrary(const String& LibraryFileName, const String& Resource, TBitmap* Bitmap);

// How an item's pictures are streamed in a depth: the bitmap format code of
// the stream routines (the bitmap's own stream form for spfDefault), and the
// item header bit that names the depth (16 mono, 32 4 bits, 64 8 bits, 128
// 16 bits; none for spfDefault). Reading tests the bits in that order.
int PixelFormatCode(TSDCSavePixelFormat Format);
std::uint8_t PixelFormatFlag(TSDCSavePixelFormat Format);
TSDCSavePixelFormat PixelFormatFromFlags(std::uint8_t Flags);

}  // namespace SDCCustomImageList
