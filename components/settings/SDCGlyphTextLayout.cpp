#include "components/settings/SDCGlyphTextLayout.h"

void TSDCGlyphTextLayout::Assign(const TPersistent* Source) {
  auto source = dynamic_cast<const TSDCGlyphTextLayout*>(Source);
  if (!source) return TSDCObject::Assign(Source);
  if (source == this) return;
  FAlignment = source->FAlignment;
  FAlignText2Glyph = source->FAlignText2Glyph;
  FOffsetX = source->FOffsetX;
  FOffsetY = source->FOffsetY;
  FSpacing = source->FSpacing;
  Change();
}
