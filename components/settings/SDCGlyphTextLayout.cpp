/*
 * Registers a glyph-and-caption layout's alignment, caption arrangement, offsets and spacing as
 * published properties and copies them between layouts.
 */
#include "components/settings/SDCGlyphTextLayout.h"

#include "framework/core/TypInfo.h"

const TMetaClass* TSDCGlyphTextLayout::StaticClass() {
  // The name lists follow the enumerators' order in SDCGraph.h, and the defaults equal the fields'
  // initial values.
  static const TMetaClass Class = DeclareClass<TSDCGlyphTextLayout, TSDCObject>({
      Published("Alignment", &TSDCGlyphTextLayout::Alignment, &TSDCGlyphTextLayout::SetAlignment)
          .Names({"agTopLeft", "agTopCenter", "agTopRight", "agCenterLeft", "agCenter", "agCenterRight", "agBottomLeft", "agBottomCenter", "agBottomRight"})
          .Default(agTopLeft),
      Published("AlignText2Glyph", &TSDCGlyphTextLayout::AlignText2Glyph, &TSDCGlyphTextLayout::SetAlignText2Glyph)
          .Names({"taLeft", "taLeftTop", "taRight", "taRightTop", "taTop", "taTopLeft", "taBottom", "taBottomLeft"})
          .Default(taRight),
      Published("OffsetX", &TSDCGlyphTextLayout::OffsetX, &TSDCGlyphTextLayout::SetOffsetX).Default(0),
      Published("OffsetY", &TSDCGlyphTextLayout::OffsetY, &TSDCGlyphTextLayout::SetOffsetY).Default(0),
      Published("Spacing", &TSDCGlyphTextLayout::Spacing, &TSDCGlyphTextLayout::SetSpacing).Default(2),
  });
  return &Class;
}

void TSDCGlyphTextLayout::AssignFrom(const TPersistent* Source) {
  auto source = dynamic_cast<const TSDCGlyphTextLayout*>(Source);
  if (!source) return TSDCObject::AssignFrom(Source);
  if (source == this) return;
  // Fields are written directly, not through the setters, and Change is called once after all five
  // are in place.
  FAlignment = source->FAlignment;
  FAlignText2Glyph = source->FAlignText2Glyph;
  FOffsetX = source->FOffsetX;
  FOffsetY = source->FOffsetY;
  FSpacing = source->FSpacing;
  Change();
}
