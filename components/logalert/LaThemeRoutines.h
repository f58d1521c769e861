#pragma once
// Theme routines of the log, alert and download components: the two style
// flags they manage, painting a control's background either plainly or
// through its parent, so that controls on themed or coloured parents blend in,
// and the wrap that keeps a control's WM_PRINTCLIENT painting from changing
// the caller's device context.

#include "framework/controls/Controls.h"
#include "framework/graphics/Themes.h"

TThemeServices* GetThemeServicesObject();
// Adds to the control's style those of csNeedsBorderPaint and
// csParentBackground that Style holds; other flags are ignored.
void AddThemedControlStyle(TControl* Control, TControlStyle Style);
// The control's style reduced to those two flags.
TControlStyle GetThemedControlStyle(const TControl* Control);

// DrawControlBackgroundColor with the canvas's brush colour.
bool DrawControlBackground(TControl* Control, TCanvas* Canvas, const TRect& R, bool NeedsParentBackground);
// A plain fill in Color unless the control sits on a parent of the same
// colour with themes on; then the parent paints the background. These and
// the erases below answer whether the control and the canvas are still
// there (the parent's painting may free them); when not, the caller stops.
bool DrawControlBackgroundColor(TControl* Control, TCanvas* Canvas, const TRect& R, TColor Color,
                                bool NeedsParentBackground);

// The rectangle that means "no clipping" to EraseThroughParent.
constexpr int NoClipCoordinate = 2147483647;
// Lets the parent erase its background into DC, clipped to R, with the
// parent's point Offset (the control's position) at DC's origin; DC's origin
// and clip are given back afterwards.
bool EraseThroughParent(TControl* Control, HDC DC, const TRect& R);
bool EraseThroughParentAt(TControl* Control, HDC DC, const TPoint& Offset, const TRect& R);

// From installation to removal, every windowed control of the program handles
// WM_PRINTCLIENT between a SaveDC and a RestoreDC of the device context in
// WParam, also when its handling raises. The components install it when they
// start and remove it when they end.
void InstallPrintClientWrap();
void RemovePrintClientWrap();
