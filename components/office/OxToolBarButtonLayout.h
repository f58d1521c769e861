#pragma once
// The geometry and generated glyphs of Office toolbar buttons, free of any
// control: the size a button asks for, where its image and caption go inside
// it, and the greyed and shadow copies of a glyph.

#include "framework/graphics/Bitmaps.h"

enum class TGlyphPosition { gpLeft, gpTop, gpRight, gpBottom };

// Room between glyph and caption, around the content, and the drop-down part.
constexpr int ButtonGlyphSpacing = 4;
constexpr int ButtonContentMargin = 4;
constexpr int ButtonDropDownWidth = 12;
// The smallest extent of a button along its toolbar.
constexpr int ButtonMinimumLength = 15;

// What a button holds: image and caption sizes (0 when there is none), the
// text height of its caption font, and where it sits.
struct TButtonContent {
  int ImageWidth = 0, ImageHeight = 0;
  int TextWidth = 0, TextHeight = 0;
  TGlyphPosition GlyphPosition = TGlyphPosition::gpLeft;
  bool Vertical = false;         // on a left or right dock
  bool QuickAccess = false;      // wider side margins
  bool DropDown = false;         // a drop-down part at the end
  int Margin = ButtonContentMargin;
};

// The size an auto-sized button asks for before its toolbar raises its
// thickness: Width along a horizontal toolbar, Height along a vertical one.
TSize ButtonContentSize(const TButtonContent& Content);

// Where image and caption go in a button part W x H (horizontal toolbars).
struct TButtonContentPlace {
  TPoint Image;
  TRect Caption;
  unsigned Format = 0;  // DrawText flags of the caption
};
TButtonContentPlace PlaceButtonContent(int W, int H, int ImageWidth, int ImageHeight, int TextWidth, int TextHeight,
                                       TGlyphPosition Position);

// A grey copy of Glyph for the disabled state: each pixel (R, G, B) becomes
// the grey (R + G + B) / 3 / 2 + 96.
void MakeDisabledGlyph(TBitmap* Glyph, TBitmap* Disabled);
// The shadow drawn under a hot glyph: Source's size, clGray where Source is
// not its transparent colour (the bottom-left pixel), that colour elsewhere.
void MakeShadowGlyph(TBitmap* Source, TBitmap* Shadow);
