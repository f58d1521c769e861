/*
 * Describes a push button's glyph-and-caption layout with an optional drop-down arrow. StaticClass
 * publishes the arrow settings beside the inherited ones, each setter stores its value through
 * SetField, and AssignFrom copies a whole button layout as one batched change.
 */
#include "components/settings/SDCButtonLayout.h"

#include "framework/core/TypInfo.h"

const TMetaClass* TSDCButtonLayout::StaticClass() {
  // Each published default equals the field's initialiser in the header, and the constructor's
  // agCenter equals Alignment's default, so a fresh layout's values all match their published
  // defaults.
  static const TMetaClass Class = DeclareClass<TSDCButtonLayout, TSDCGlyphTextLayout>({
      Published("Alignment", &TSDCButtonLayout::Alignment, &TSDCButtonLayout::SetAlignment)
          .Names({"agTopLeft", "agTopCenter", "agTopRight", "agCenterLeft", "agCenter", "agCenterRight",
                  "agBottomLeft", "agBottomCenter", "agBottomRight"})
          .Default(agCenter),
      Published("Arrow", &TSDCButtonLayout::Arrow, &TSDCButtonLayout::SetArrow).Default(false),
      Published("ArrowColor", &TSDCButtonLayout::ArrowColor, &TSDCButtonLayout::SetArrowColor).Default(clBlack),
      Published("ArrowIndent", &TSDCButtonLayout::ArrowIndent, &TSDCButtonLayout::SetArrowIndent).Default(3),
      Published("ArrowPosition", &TSDCButtonLayout::ArrowPosition, &TSDCButtonLayout::SetArrowPosition)
          .Names({"apRightText", "apLeftText", "apRightGlyph", "apLeftGlyph"})
          .Default(apRightText),
      Published("ArrowSize", &TSDCButtonLayout::ArrowSize, &TSDCButtonLayout::SetArrowSize).Default(3),
  });
  return &Class;
}

TSDCButtonLayout::TSDCButtonLayout() { SetAlignment(agCenter); }

void TSDCButtonLayout::SetArrow(bool Value) { SetField(FArrow, Value); }

void TSDCButtonLayout::SetArrowColor(TColor Value) { SetField(FArrowColor, Value); }

void TSDCButtonLayout::SetArrowIndent(int Value) { SetField(FArrowIndent, Value); }

void TSDCButtonLayout::SetArrowPosition(TSDCArrowPosition Value) { SetField(FArrowPosition, Value); }

void TSDCButtonLayout::SetArrowSize(int Value) {
  // Values outside 2..10 are dropped with no change: passing 1 or 11 leaves the previous size in
  // place.
  if (Value < 2 || Value > 10) return;
  SetField(FArrowSize, Value);
}

void TSDCButtonLayout::AssignFrom(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TSDCButtonLayout*>(Source);
  // A null source, any other layout kind, or the layout itself is handed to the base class's copy.
  if (!other || other == this) return TSDCGlyphTextLayout::AssignFrom(Source);
  // BeginUpdate holds back the changes made by the five inherited setters, so that EndUpdate(true)
  // reports them once.
  BeginUpdate();
  SetAlignment(other->Alignment());
  SetAlignText2Glyph(other->AlignText2Glyph());
  SetOffsetX(other->OffsetX());
  SetOffsetY(other->OffsetY());
  SetSpacing(other->Spacing());
  // The arrow fields are written directly, without the setters. FArrowSize needs no range check
  // because this class sets it only through SetArrowSize or its initial 3, so it is always within
  // 2..10.
  FArrow = other->FArrow;
  FArrowColor = other->FArrowColor;
  FArrowIndent = other->FArrowIndent;
  FArrowPosition = other->FArrowPosition;
  FArrowSize = other->FArrowSize;
  EndUpdate(true);
}
