#pragma once
// The complete face of a glow button: the two-half face (split for a
// drop-down part), its border by place in a group, the focus outline, the
// glyph and caption laid out side by side, and the drop-down arrow. It also
// measures what the content needs, for automatic sizing.

#include "components/office/GDIPicture.h"
#include "components/office/OxStyles.h"
#include "components/office/OxTextPaint.h"
#include "framework/graphics/ImgList.h"

enum class TButtonPosition { bpStandalone, bpLeft, bpMiddle, bpRight };
enum class TButtonLayout {
  blGlyphLeft, blGlyphTop, blGlyphRight, blGlyphBottom,
  blGlyphLeftAdjusted, blGlyphRightAdjusted, blGlyphTopAdjusted, blGlyphBottomAdjusted
};
enum class TDropDownPosition { dpRight, dpBottom };

struct TGlowButtonFace {
  // Colours: the upper half Color to ColorTo, the lower ColorMirror to
  // ColorMirrorTo.
  TColor Color = clWhite, ColorTo = clWhite, ColorMirror = clWhite, ColorMirrorTo = clWhite;
  TColor BorderColor = clGray;
  TGDIPGradient Gradient = TGDIPGradient::ggVertical, GradientMirror = TGDIPGradient::ggVertical;
  // Content.
  String Caption;
  bool DrawCaption = true;
  const TFont* Font = nullptr;  // raw: one call
  TCustomImageList* Images = nullptr;  // raw: one call
  int ImageIndex = -1;
  bool ImageEnabled = true;
  TGDIPPicture* Picture = nullptr;  // raw: one call
  TBitmap* WorkBitmap = nullptr;  // raw: one call: a glyph a descendant painted
  bool DrawGlyph = true;
  TButtonLayout Layout = TButtonLayout::blGlyphLeft;
  int Spacing = 2;
  bool WordWrap = false;
  TAaStringTrimming Trimming = TAaStringTrimming::None;
  TAntiAlias AntiAlias = TAntiAlias::aaClearType;
  // Shape and state.
  bool Rounded = true, SingleBorder = true;
  TButtonPosition Position = TButtonPosition::bpStandalone;
  bool Enabled = true, Hot = false, Active = false, FocusBorder = false;
  bool TransparentIdle = false;  // skips the face and the border
  bool DropDownButton = false;
  TDropDownPosition DropDownPosition = TDropDownPosition::dpRight;
  bool DropDownSplit = false;
  int DropDownState = 0;  // 0 none, 1 main part under the mouse, 2 drop-down part
  bool ArrowDown = true;
  // The work bitmap lies under a caption that takes the whole rectangle;
  // without a caption no glyph is drawn.
  bool GlyphOverWhole = false;
  bool MeasureOnly = false;  // paints face, border and focus outline only
  // A glow button's own captions break at "\n" and wrap with the plain text
  // drawing; a toolbar's stay on one line.
  bool GlowButtonCaption = true;
};

// Paints the face in R and answers the size its content needs.
TSize DrawGlowButtonFace(TCanvas* Canvas, const TRect& R, const TGlowButtonFace& Face);
