#pragma once
// The colour schemes of the toolbar Office styler: one row of settings per
// scheme, written into a styler in one go.

#include "components/office/OxToolBarStylers.h"

// The values that tell one scheme from another; the pager, quick access
// and glow looks of a scheme follow from them, except for Blue's, which are
// given in full.
struct TToolBarScheme {
  TColor Color, ColorTo;          // toolbar background, vertical
  TColor DockColor, DockColorTo;  // dock background, horizontal
  TColor ColorHot, ColorHotTo;    // toolbar background when hot
  TColor RightHandleColor, RightHandleColorTo;
  TColor ButtonColor, ButtonColorTo, ButtonHot, ButtonHotTo, ButtonDown, ButtonDownTo;
  TColor ButtonChecked, ButtonCheckedTo, ButtonBorder;
  TColor BorderColorHot;
  TColor FloatingWindowBorderColor;
  int FloatingWindowBorderWidth;
  TDragGripStyle DragGripStyle;
  bool RoundEdges;
  TBevelCut Bevel;
  bool UseBevel;
  TColor CaptionColor, CaptionColorTo;
};

// The row of a scheme; bsCustom has none.
const TToolBarScheme* ToolBarSchemeOf(TToolBarStyle Style);

// Writes the scheme's settings through the styler's setters.
void ApplyToolBarScheme(TCustomOxToolBarStyler& Styler, TToolBarStyle Style);

// The hot, down and checked faces of the 2003 glow look, which glow buttons
// also take from most scheme presets.
void Apply2003GlowStates(TGlowButtonAppearance& Glow);
