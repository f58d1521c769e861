#pragma once
// Where a glyph and its caption go: the block's alignment in the control,
// the side of the glyph the caption stands on, offsets and spacing.

#include "components/settings/SDCClass.h"
#include "components/settings/SDCGraph.h"
#include "framework/graphics/Graphics.h"

class TSDCGlyphTextLayout : public TSDCObject {
  VORNAXIS_CLASS_INFO

public:
  TSDCObjectClass ObjectClass() const override { return SDCObjectClassOf<TSDCGlyphTextLayout>(); }

  TSDCAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TSDCAlignment Value) { SetField(FAlignment, Value); }
  TSDCTextArrange AlignText2Glyph() const { return FAlignText2Glyph; }
  void SetAlignText2Glyph(TSDCTextArrange Value) { SetField(FAlignText2Glyph, Value); }
  int OffsetX() const { return FOffsetX; }
  void SetOffsetX(int Value) { SetField(FOffsetX, Value); }
  int OffsetY() const { return FOffsetY; }
  void SetOffsetY(int Value) { SetField(FOffsetY, Value); }
  // Pixels between glyph and caption.
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value) { SetField(FSpacing, Value); }

  void AssignFrom(const TPersistent* Source) override;

private:
  TSDCAlignment FAlignment = agTopLeft;
  TSDCTextArrange FAlignText2Glyph = taRight;
  int FOffsetX = 0;
  int FOffsetY = 0;
  int FSpacing = 2;
};
