#pragma once
// The layout of a push button's glyph and caption, with the small drop-down
// arrow beside the caption or the glyph.

#include "components/settings/SDCGlyphTextLayout.h"
#include "framework/graphics/Graphics.h"

enum TSDCArrowPosition : std::uint8_t { apRightText, apLeftText, apRightGlyph, apLeftGlyph };

class TSDCButtonLayout : public TSDCGlyphTextLayout {
  VORNAXIS_CLASS_INFO

public:
  TSDCButtonLayout();
  TSDCObjectClass ObjectClass() const override { return SDCObjectClassOf<TSDCButtonLayout>(); }

  bool Arrow() const { return FArrow; }
  void SetArrow(bool Value);
  TColor ArrowColor() const { return FArrowColor; }
  void SetArrowColor(TColor Value);
  // Pixels between the arrow and what it stands beside.
  int ArrowIndent() const { return FArrowIndent; }
  void SetArrowIndent(int Value);
  TSDCArrowPosition ArrowPosition() const { return FArrowPosition; }
  void SetArrowPosition(TSDCArrowPosition Value);
  // 2 to 10; other values are ignored.
  int ArrowSize() const { return FArrowSize; }
  void SetArrowSize(int Value);
  // The pixels the arrow takes beside its neighbour (its width and indent);
  // 0 without an arrow.
  int ArrowRoom() const { return FArrow ? 2 * FArrowSize - 1 + FArrowIndent : 0; }

  // From another button layout: the layout and the arrow settings, then one
  // change; other sources as the glyph layout.
  void AssignFrom(const TPersistent* Source) override;

private:
  bool FArrow = false;
  TColor FArrowColor = clBlack;
  int FArrowIndent = 3;
  TSDCArrowPosition FArrowPosition = apRightText;
  int FArrowSize = 3;
};
