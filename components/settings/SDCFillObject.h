#pragma once
// A shape fill with placement, brush and options, and the routine that
// paints a rectangle with it.

#include "components/settings/SDCShapeFill.h"
#include "framework/core/EnumSet.h"

enum TSDCFillOption : std::uint8_t { foFillInner, foQuickDraw, foGrUseBitmap };
using TSDCFillOptions = TEnumSet<TSDCFillOption>;

class TSDCFillObject : public TSDCShapeFill {
  VORNAXIS_CLASS_INFO

public:
  // Style sfNone.
  TSDCFillObject();
  ~TSDCFillObject() override;
  TSDCObjectClass ObjectClass() const override { return SDCObjectClassOf<TSDCFillObject>(); }

  // Alignment and offsets place a bitmap drawn at its own size (sfBitmap or
  // sfBitmapList with tmNone); only then do their changes report one.
  TSDCAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TSDCAlignment Value);
  int OffsetX() const { return FOffsetX; }
  void SetOffsetX(int Value);
  int OffsetY() const { return FOffsetY; }
  void SetOffsetY(int Value);
  // Setting copies the given brush.
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(const TBrush* Value) { FBrush->Assign(Value); }
  TSDCFillOptions Options() const { return FOptions; }
  void SetOptions(TSDCFillOptions Value);

  // Paints R of the canvas by the fill's style; Color fills around or
  // behind a bitmap (foFillInner) and is the pen colour of brush fills.
  // Answers whether the fill painted.
  bool FillRect(TCanvas* Canvas, const TRect& R, TColor Color);

  // Alignment and offsets stay as they are.
  void AssignFrom(const TPersistent* Source) override;

private:
  bool PlacesBitmap() const;
  void SetPlacement(int& Field, int Value);
  bool FillWithBitmap(TCanvas* Canvas, const TRect& R, TColor Color, TBitmap* Bitmap);

  TSDCAlignment FAlignment = agTopLeft;
  std::unique_ptr<TBrush> FBrush;
  int FOffsetX = 0;
  int FOffsetY = 0;
  TSDCFillOptions FOptions{foFillInner, foGrUseBitmap};
};
