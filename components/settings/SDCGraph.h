#pragma once
// The enumerations the drawing units of the settings components share:
// gradient shapes, strip depths, placements, border and 3D caption styles,
// and the focus area of a glyph-and-caption layout.

#include <cstdint>

enum TSDCGradientStyle : std::uint8_t {
  gstHorizontal, gstVertical, gstSquare, gstElliptic, gstTopLeft, gstTopRight, gstBottomLeft, gstBottomRight,
  gstTopLeftDiagonal, gstTopRightDiagonal
};

// The depth in which an image strip is streamed.
enum TSDCSavePixelFormat : std::uint8_t { spfDefault, spfMono, spf4bit, spf8bit, spf16bit };

enum TSDCAlignment : std::uint8_t {
  agTopLeft, agTopCenter, agTopRight, agCenterLeft, agCenter, agCenterRight, agBottomLeft, agBottomCenter,
  agBottomRight
};

enum TSDCBorderStyle : std::uint8_t {
  lsNone, lsSingle, lsLowered, lsRaised, lsRaisedspb, lsLoweredspb, lsRaisedExt, lsLoweredExt, lsFrameInset,
  lsFrameOffset, lsWindowBorder, lsSingleRaised, lsSingleLowered, lsDoubleRaised, lsDoubleLowered
};

// On which side of the glyph the caption stands.
enum TSDCTextArrange : std::uint8_t {
  taLeft, taLeftTop, taRight, taRightTop, taTop, taTopLeft, taBottom, taBottomLeft
};

enum TSDCThreeDStyle : std::uint8_t {
  tdNone, tdSunken, tdRaised, tdSunkenShadow, tdRaisedShadow, tdPColorSunken, tdPColorRaised, tdShadow,
  tdOutline, tdExtrude, tdExtrudeEnh
};
enum TSDCThreeDOrientation : std::uint8_t { toBottomLeft, toBottomRight, toTopLeft, toTopRight };
enum TSDCDisabledStyle : std::uint8_t { dsAuto, dsStandard, ds3d, dsNone };

enum TSDCGlyphTextFocusStyle : std::uint8_t { fcControl, fcText, fcGlyph, fcGlyphText, fcNone };

namespace SDCGraph {

// The layout flag of the glyph-and-caption draw routine that names the focus
// area: the caption 64, the glyph 128, both 256; the others 0.
constexpr unsigned FocusStyleFlags(TSDCGlyphTextFocusStyle Style) {
  switch (Style) {
    case fcText: return 0x40;
    case fcGlyph: return 0x80;
    case fcGlyphText: return 0x100;
    default: return 0;
  }
}

}  // namespace SDCGraph
