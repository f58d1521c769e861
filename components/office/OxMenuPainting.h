#pragma once
// Measuring and painting the items of the Office menus in their styler's
// look, and the pieces a popup is composed of: backgrounds made of a
// gradient and a placed, tiled or stretched picture, and the side bar with
// its turned caption, border and splitter.

#include "components/office/OxMenuStylers.h"
#include "framework/controls/Menus.h"

class TMenuWindow;

// "Win+" in front of a shortcut: the bit a shortcut with the Windows key
// carries.
constexpr TShortCut scWin = 0x200;

// The framework's text of a shortcut, with "Win+" in front for one with the
// Windows key.
String MenuShortCutText(TShortCut ShortCut);

// A styler glyph (a monochrome bitmap) drawn in Ink at (X, Y).
void DrawGlyph(TCanvas* Canvas, int X, int Y, TBitmap* Glyph, TColor Ink);
// The submenu arrow glyph centred on its place at the right end of R.
void DrawSubMenuArrow(TCanvas* Canvas, const TRect& R, TBitmap* Glyph);

// Whether the item's popup shows the styler's side bar.
bool SideBarShownFor(const TMenuItem* Item);
// Whether the item stands in a column after a break (the side bar belongs
// to the first column).
bool FollowsColumnBreak(const TMenuItem* Item);

// The size of an item: Width and Height arrive with the framework's default
// size; SideBar is SideBarShownFor (Item).
void MeasureMenuItem(TMenuItem* Item, TCanvas* Canvas, int& Width, bool SideBar, int& Height);
// Paints an item in ARect (for popup items without the hidden strip).
void DrawMenuItem(TMenuItem* Item, TCanvas* Canvas, const TRect& ARect, bool SideBar, TOwnerDrawState State);

// The icon bar's slice and the background's slice of a popup under its
// area A (right of any side bar); P is the whole popup's area.
void DrawPopupSlices(TCanvas* Canvas, const TRect& A, const TRect& P, TCustomOxMenuStyler* Styler);
// The popup's ground under the Band of a scrolling window's arrow, going on
// from the items' (the hidden strip excluded).
void DrawScrollBandGround(const TMenuWindow* Window, TCanvas* Canvas, const TRect& Band, TCustomOxMenuStyler* Styler);
// Paints a background in R: its gradient (WithGradient) and its picture.
void DrawMenuBackground(TCanvas* Canvas, TRect R, TBackground* Background, bool WithGradient);
// The side bar's pieces, in the bar's rectangle B.
void DrawSideBarCaption(TCanvas* Canvas, const TRect& B, TSideBar* SideBar);
void DrawSideBarBorder(TCanvas* Canvas, const TRect& B, const TSideBar* SideBar);
void DrawSideBarSplitter(TCanvas* Canvas, const TRect& B, const TSideBar* SideBar);
