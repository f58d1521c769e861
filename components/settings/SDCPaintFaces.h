#pragma once
// The faces and frames of the set's controls: border styles, the small
// drop-down arrow, captions with 3D effects and rotation, the joint layout
// of glyph, caption and arrow, the push-button faces in every button style,
// and the placement of dialog windows on the screen. These routines share
// the SDCPaintRoutines namespace with the image and gradient routines.

#include <string>

#include "components/settings/SDCFxCaption.h"
#include "components/settings/SDCGlyphTextLayout.h"
#include "components/settings/SDCGraph.h"
#include "framework/controls/Controls.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/Themes.h"

enum TSDCUserButtonStyle {
  ubsWin31, ubsWin40, ubsQuorvel, ubsQuorvelFlat, ubsFlat, ubsFlatUnColored, ubsNavigator, ubsExplorer,
  ubsExplorerColored, ubsIntegrated, ubsCombo, ubsOffice, ubsOfficeTransp, ubsWin40Ext
};

enum TSDCDlgPosition {
  bpCustom, bpTopLeft, bpTopCenter, bpTopRight, bpCenterLeft, bpCenter, bpCenterRight, bpBottomLeft, bpBottomCenter,
  bpBottomRight
};
enum TSDCDlgPosRel { brScreen, brScreenWorkArea, brMainForm, brActiveWindow };

// Flags of DrawGlyphTextLayout.
constexpr unsigned glEnabled = 0x02;
constexpr unsigned glEmbossDisabled = 0x04;  // a disabled caption embossed (with dsAuto)
constexpr unsigned glClip = 0x08;
constexpr unsigned glNoAlign = 0x20;         // the block stays at the target's top-left
constexpr unsigned glFocusCaption = 0x40;
constexpr unsigned glFocusGlyph = 0x80;
constexpr unsigned glFocusBoth = 0x100;
constexpr unsigned glMeasureOnly = 0x200;    // nothing drawn
constexpr unsigned glGlyphArea = 0x400;      // the glyph's room counts without a glyph canvas
constexpr unsigned glClampCaption = 0x800;   // the caption cut at the target's right and bottom

// The rectangles a layout handed back.
struct TSDCLayoutRects {
  TRect Overall;
  TRect Caption;
  TRect Glyph;
};

// Flags of DrawButtonFace.
constexpr unsigned bfNormal = 0x01;     // always given by the push button
constexpr unsigned bfDefault = 0x02;    // the active default: default frame and focus rectangle
constexpr unsigned bfBevelled = 0x04;   // ubsWin40 with the two-pixel bevel
constexpr unsigned bfSunkenDown = 0x08; // ubsWin40 bevelled: a sunken edge when down
constexpr unsigned bfFocused = 0x20;
constexpr unsigned bfHot = 0x40;
constexpr unsigned bfSplit = 0x80;      // tool-bar styles: the split-button part
constexpr unsigned bfSplitArrow = 0x100;
constexpr unsigned bfThemed = 0x200;

namespace SDCPaintRoutines {

// Draws the border and shrinks R to what lies inside it; Flags are extra
// edge flags (BF_SOFT, BF_FLAT, BF_MONO ...). Answers true.
bool DrawBorderStyle(TCanvas* Canvas, TRect& R, TSDCBorderStyle Style, unsigned Flags = 0);
// A small filled triangle with its top-left corner at (X, Y); nothing unless
// 2 <= Size <= 15. A disabled one is embossed in the system's grey.
void DrawDropDownArrow(TCanvas* Canvas, int X, int Y, bool Enabled, bool Downward, TColor Color, int Size);

// Draws Caption in R with the 3D or effect caption's layers (plain text
// without one); Flags as DrawGlyphTextLayout's (enabled, emboss, clip).
// Clip, when given, is the clip rectangle of glClip.
void DrawEffectCaption(TCanvas* Canvas, const String& Caption, const TSDC3DCaption* Effect, const TRect* Clip,
                       unsigned Flags, unsigned Format, const TRect& R);
// The rectangle Caption takes in Font with the effect's depth (R's width is
// the width available for wrapping); a turned effect caption is given the
// position that centres it.
void MeasureCaption(const String& Caption, TSDC3DCaption* Effect, TRect& R, unsigned Format, int Margin,
                    bool Prefix, bool WordWrap, const TFont* Font);
// Grows R by the room the effect's layers take beside and below the text.
void AddEffectDepth(const TSDC3DCaption* Effect, TRect& R);

// Lays out (and unless glMeasureOnly draws) Caption and the glyph
// GlyphSource of GlyphCanvas inside Target; Rects gets the caption, glyph
// and overall rectangles. Answers the focus rectangle the flags ask for.
// A masked glyph is drawn through Mask, or by TransparentColor without one.
TRect DrawGlyphTextLayout(TCanvas* Canvas, const String& Caption, TSDC3DCaption* Effect, TSDCLayoutRects* Rects,
                          unsigned Format, unsigned Flags, bool GlyphMasked, bool Prefix, bool WordWrap,
                          const TSDCGlyphTextLayout* Layout, TColor TransparentColor, TBitmap* Mask,
                          const TRect& GlyphSource, TCanvas* GlyphCanvas, const TRect& Target);
// The same with the glyph given as a bitmap (none when missing or empty),
// drawn whole with its transparent colour.
TRect DrawCaptionWithGlyph(TCanvas* Canvas, const String& Caption, TSDC3DCaption* Effect, unsigned Format,
                           unsigned Flags, bool GlyphMasked, bool Prefix, bool WordWrap,
                           const TSDCGlyphTextLayout* Layout, TBitmap* Glyph, TBitmap* Mask, const TRect& R);

// Button states (the push button's draw state) that count as down.
bool IsDownState(int State);
// Draws a push button's face in Style for the button State (0 normal, 1
// disabled, 2 hot, 4 pressed, 3 and 6 held down, 7 disabled down) and
// leaves the content area in R. Answers true when drawn with Theme.
bool DrawButtonFace(TCanvas* Canvas, bool Pressed, HTHEME Theme, TColor Color, unsigned Flags, int State,
                    TSDCUserButtonStyle Style, TRect& R);
void DrawClassicButtonFace(TCanvas* Canvas, bool Pressed, TRect& R, TColor Color, unsigned Flags, int State,
                           TSDCUserButtonStyle Style);

// The text's characters, or null for an empty text: for interfaces that
// take a missing text as "none".
const char* TextOrNull(const String& Text);
const char16_t* WideTextOrNull(const std::u16string& Text);

// Whether the font is a TrueType font, measured on the screen.
bool IsTrueTypeFont(const TFont* Font);

// Moves Window (keeping its size) to Position inside Reference, then back
// onto the desktop where it would leave it.
void PositionWindowIn(TControl* Window, const TRect& Reference, TSDCDlgPosition Position);
// The screen, its work area, or the main or active form's bounds (the
// screen when there is no such form).
TRect DialogReferenceRect(TSDCDlgPosRel Relation);

}  // namespace SDCPaintRoutines
