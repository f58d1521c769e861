/*
 * Works out the size a toolbar button asks for and where its image and caption sit inside it, and
 * builds the greyed and shadow copies of a glyph. ButtonContentSize and PlaceButtonContent are
 * plain arithmetic on the sizes they are given; the two glyph makers copy a bitmap and then
 * rewrite each of its pixels.
 */
#include "components/office/OxToolBarButtonLayout.h"

#include <algorithm>
#include <utility>

#include "framework/graphics/GdiDraw.h"

namespace {
bool GlyphBesideCaption(TGlyphPosition Position) {
  return Position == TGlyphPosition::gpLeft || Position == TGlyphPosition::gpRight;
}

// Calls Change on every pixel of Bitmap with its resolved colour.
template <class TChange>
void ForEachPixel(TBitmap* Bitmap, TChange Change) {
  TCanvas* canvas = Bitmap->Canvas();
  for (int y = 0; y < Bitmap->Height(); ++y)
    for (int x = 0; x < Bitmap->Width(); ++x) canvas->SetPixels(x, y, Change(canvas->Pixels(x, y)));
}
}  // namespace

TSize ButtonContentSize(const TButtonContent& C) {
  int width = 0;
  int height = 0;
  if (GlyphBesideCaption(C.GlyphPosition)) {
    int content = C.ImageWidth;
    // Either part alone needs no spacing. For example, a 16 px image with 30 px of text gives 16 +
    // 4 + 30 = 50, and 58 once the 4 px margins on both sides are added.
    if (C.ImageWidth > 0 && C.TextWidth > 0) content = C.ImageWidth + ButtonGlyphSpacing + C.TextWidth;
    else if (C.ImageWidth <= 0) content = C.TextWidth;
    // Quick-access buttons double the side margin only, so the same content becomes 50 + 16 = 66
    // wide.
    width = content + 2 * (C.QuickAccess ? 2 * C.Margin : C.Margin);
    height = std::max(C.ImageHeight, C.TextHeight) + 2 * C.Margin;
  } else {
    width = std::max(C.ImageWidth, C.TextWidth) + 2 * C.Margin;
    height = C.TextHeight + C.ImageHeight + ButtonGlyphSpacing + 2 * C.Margin;
  }
  // The minimum applies before the drop-down part is added: an empty button is 8 wide, raised to
  // 15, then 27 with a drop-down.
  width = std::max(width, ButtonMinimumLength) + (C.DropDown ? ButtonDropDownWidth : 0);
  // On a vertical toolbar the length along the bar goes into Height.
  if (C.Vertical) std::swap(width, height);
  return {width, height};
}

TButtonContentPlace PlaceButtonContent(int W, int H, int IW, int IH, int TW, int TH, TGlyphPosition Position) {
  // The gap is kept only when there is caption text in both dimensions, whether or not there is an
  // image.
  const int spacing = TW > 0 && TH > 0 ? ButtonGlyphSpacing : 0;
  TButtonContentPlace p;
  switch (Position) {
    case TGlyphPosition::gpLeft:
      // Image, gap and text are centred as one block. With W 60, H 24, a 16x16 image and 30x13
      // text, the image lands at (5, 4) and the caption starts at 25. When the content is wider
      // than W the offsets go negative.
      p.Image = {(W - TW - IW - spacing) / 2, (H - IH) / 2};
      p.Caption = Rect(p.Image.X + IW + spacing, 0, W, H);
      p.Format = DT_SINGLELINE | DT_VCENTER;
      break;
    case TGlyphPosition::gpTop:
      p.Image = {(W - IW) / 2, (H - TH - IH - spacing) / 2};
      p.Caption = Rect(0, p.Image.Y + IH + spacing, W, H);
      p.Format = DT_SINGLELINE | DT_CENTER;
      break;
    case TGlyphPosition::gpRight:
      // Mirrors gpLeft: in the same example the image X is 60 - 5 - 16 = 39, and the caption spans
      // 5..35, right-aligned.
      p.Image = {W - (W - TW - IW - spacing) / 2 - IW, (H - IH) / 2};
      p.Caption = Rect((W - TW - IW - spacing) / 2, 0, p.Image.X - spacing, H);
      p.Format = DT_SINGLELINE | DT_RIGHT | DT_VCENTER;
      break;
    case TGlyphPosition::gpBottom:
      p.Image = {(W - IW) / 2, H - (H - TH - IH - spacing) / 2 - IH};
      p.Caption = Rect(0, p.Image.Y - spacing - TH, W, p.Image.Y - spacing);
      p.Format = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
      break;
  }
  return p;
}

void MakeDisabledGlyph(TBitmap* Glyph, TBitmap* Disabled) {
  // Copies the glyph first so the grey copy keeps its size, and then only the pixel colours
  // change.
  Disabled->Assign(Glyph);
  ForEachPixel(Disabled, [](TColor c) {
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(c));
    // Halving pulls every grey into 96..223: black gives 96 and white gives 255 / 2 + 96 = 223.
    const int v = (GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb)) / 3 / 2 + 96;
    return static_cast<TColor>(RGB(v, v, v));
  });
}

void MakeShadowGlyph(TBitmap* Source, TBitmap* Shadow) {
  Shadow->Assign(Source);
  // Returning early avoids reading a corner pixel of an empty bitmap; the shadow is then the empty
  // copy.
  if (Source->Empty()) return;
  const TColor transparent = Source->Canvas()->Pixels(0, Source->Height() - 1);
  ForEachPixel(Shadow, [transparent](TColor c) { return c == transparent ? transparent : clGray; });
}
