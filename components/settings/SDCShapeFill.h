#pragma once
// How a surface is filled: by a brush, a pattern bitmap, a bitmap, the
// picture of an image list entry or a gradient. Changes of the owned bitmaps
// and gradient surface as changes of the fill.

#include <memory>

#include "components/settings/SDCGradient.h"

enum TSDCFillStyle : std::uint8_t { sfNone, sfBrushBitmap, sfBrush, sfBitmap, sfBitmapList, sfGradient };
enum TSDCTileMode : std::uint8_t { tmNone, tmCenter, tmStretch, tmTile };

class TSDCShapeFill : public TSDCObject {
  VORNAXIS_CLASS_INFO

public:
  TSDCShapeFill();
  ~TSDCShapeFill() override;
  TSDCObjectClass ObjectClass() const override { return SDCObjectClassOf<TSDCShapeFill>(); }

  // Setting copies the given bitmap.
  TBitmap* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(const TBitmap* Value) { FBitmap->Assign(Value); }
  // The picture of an image list entry, for sfBitmapList.
  TBitmap* ListBitmap() const { return FListBitmap.get(); }
  void SetListBitmap(const TBitmap* Value) { FListBitmap->Assign(Value); }
  TSDCFillStyle Style() const { return FStyle; }
  void SetStyle(TSDCFillStyle Value);
  // Setting copies the given gradient.
  TSDCGradient* Gradient() const { return FGradient.get(); }
  void SetGradient(const TSDCGradient* Value) { FGradient->Assign(Value); }
  TSDCTileMode TileMode() const { return FTileMode; }
  void SetTileMode(TSDCTileMode Value);

  // "{Brush}", "{Disabled}", ...
  String Summary() const override;
  void AssignFrom(const TPersistent* Source) override;

protected:
  TSDCFillStyle FStyle = sfBrush;

private:
  std::unique_ptr<TBitmap> FBitmap;
  std::unique_ptr<TBitmap> FListBitmap;
  std::unique_ptr<TSDCGradient> FGradient;
  TSDCTileMode FTileMode = tmTile;
};
