/*
 * Carries out the image, gradient and alignment routines. Image drawing runs through
 * DrawImageByFlags: Place turns the placement flags into a target and the cells to fill, and Blit
 * stretches the source rectangle into each cell, either opaquely, through a mask, by a transparent
 * colour first split into image and mask, or by the brush copy. Gradients paint one shape per
 * colour of a list such as BuildColorRamp makes, either directly or through an off-screen bitmap.
 */
#include "components/settings/SDCPaintRoutines.h"

#include <cmath>
#include <functional>

#include "components/settings/SDCProcs.h"
#include "framework/graphics/Regions.h"

namespace SDCPaintRoutines {

namespace {

// A colour as plain RGB: system colours resolved, the palette-relative bit
// dropped.
TColor PlainColor(TColor Color) {
  // A palette-relative colour keeps its RGB value in the low three bytes; every other colour goes
  // through ColorToRGB.
  if ((static_cast<std::uint32_t>(Color) & 0xFF000000u) == 0x02000000u) return Color & 0xFFFFFF;
  return ColorToRGB(Color);
}

// Where the source lands in the destination, and the cells it is drawn to.
struct TPlacement {
  TRect Target;
  std::vector<TRect> Cells;
};

// The two aspect bits are tested together. Both set fit the source inside Dest; one alone keeps
// that side of Dest and scales the other; neither stretches to Dest exactly. For example, a 100 x
// 50 source with dfAspectByWidth and a Dest 200 wide gives 200 x 100.
TRect StretchTarget(const TRect& Dest, int w, int h, unsigned Flags) {
  const int W = Dest.Width(), H = Dest.Height();
  switch (Flags & dfAspectFit) {
    case dfAspectFit: return SDCProcs::FitRectKeepAspect(Rect(0, 0, w, h), Dest);
    case dfAspectByWidth:
      return Bounds(Dest.Left, Dest.Top, W, static_cast<int>(std::lround(static_cast<double>(W) / w * h)));
    case dfAspectByHeight:
      return Bounds(Dest.Left, Dest.Top, static_cast<int>(std::lround(static_cast<double>(H) / h * w)), H);
    default: return Dest;
  }
}

// Centring wins over stretching, and stretching over tiling; with none of them the source keeps
// its size at Dest's top-left. A centred source larger than Dest overhangs it equally on both
// sides.
TPlacement Place(const TRect& Dest, int w, int h, unsigned Flags) {
  TPlacement placement;
  if (Flags & dfCenter) {
    placement.Target = Bounds(Dest.Left + (Dest.Width() - w) / 2, Dest.Top + (Dest.Height() - h) / 2, w, h);
  } else if (Flags & dfStretch) {
    placement.Target = StretchTarget(Dest, w, h, Flags);
  } else if (Flags & dfTile) {
    // One column and one row more than fit, so the last ones overhang. W = 100 and w = 30 give 4
    // columns over 120 pixels, and W = 90 gives 4 as well, the last one wholly outside.
    const int columns = Dest.Width() / w + 1, rows = Dest.Height() / h + 1;
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column)
        placement.Cells.push_back(Bounds(Dest.Left + column * w, Dest.Top + row * h, w, h));
    placement.Target = Dest;
    return placement;
  } else {
    placement.Target = Bounds(Dest.Left, Dest.Top, w, h);
  }
  placement.Cells.push_back(placement.Target);
  return placement;
}

void Blit(TCanvas* Dest, const TRect& Cell, TCanvas* Source, const TRect& SourceRect, std::uint32_t Rop) {
  StretchBlt(Dest, Cell.Left, Cell.Top, Cell.Width(), Cell.Height(), Source, SourceRect.Left, SourceRect.Top,
             SourceRect.Width(), SourceRect.Height(), Rop);
}

// Runs Paint with the canvas clipped to R moved by the clip offset.
void WithClip(TCanvas* Canvas, const TRect& R, std::uint32_t ClipOffset, const std::function<void()>& Paint) {
  TRect clip = R;
  // The low 16 bits move the clip right and the high 16 bits move it down; both are read unsigned,
  // so each ranges from 0 to 65535.
  OffsetRect(clip, static_cast<int>(ClipOffset & 0xFFFF), static_cast<int>(ClipOffset >> 16));
  // SaveDC and RestoreDC undo the narrowed clip and whatever else Paint changes in the context,
  // such as the window origin; the catch restores it before rethrowing.
  const int saved = SaveDC(Canvas);
  IntersectClipRect(Canvas, clip.Left, clip.Top, clip.Right, clip.Bottom);
  try {
    Paint();
  } catch (...) {
    RestoreDC(Canvas, saved);
    throw;
  }
  RestoreDC(Canvas, saved);
}

int Channel(TColor Color, int Shift) { return (Color >> Shift) & 0xFF; }

TColor MakeColor(int Red, int Green, int Blue) { return static_cast<TColor>(RGB(Red, Green, Blue)); }

}  // namespace

void DrawThroughMask(TCanvas* Dest, const std::vector<TRect>& Cells, TCanvas* Image, TCanvas* Mask,
                     const TRect& SourceRect) {
  // A white background and black text keep a monochrome source's white and black as they are when
  // it is blitted to colour; both colours are put back afterwards.
  const COLORREF oldBk = SetBkColor(Dest, RGB(255, 255, 255));
  const COLORREF oldText = SetTextColor(Dest, RGB(0, 0, 0));
  for (const TRect& cell : Cells) {
    // The AND first blackens the cell where the mask is black, and the OR then adds the image,
    // whose black transparent part changes nothing. If the two were swapped, the mask would clear
    // the image just drawn.
    Blit(Dest, cell, Mask, SourceRect, SRCAND);
    Blit(Dest, cell, Image, SourceRect, SRCPAINT);
  }
  SetBkColor(Dest, oldBk);
  SetTextColor(Dest, oldText);
}

void FillBitmapSized(TBitmap* Bitmap, const TRect& R, TColor Color) {
  if (!Bitmap || R.IsEmpty()) return;
  Bitmap->SetSize(R.Width(), R.Height());
  TCanvas* canvas = Bitmap->Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color);
  canvas->FillRect(Rect(0, 0, R.Width(), R.Height()));
}

void MakeDisabledBitmap(TBitmap* Dest, const TBitmap* Source) {
  Dest->Assign(Source);
  if (Dest->Empty()) return;
  TCanvas* canvas = Dest->Canvas();
  const int width = Dest->Width(), height = Dest->Height();
  const TColor transparent = canvas->Pixels(0, 0);
  auto sum = [](TColor c) { return Channel(c, 0) + Channel(c, 8) + Channel(c, 16); };
  double total = 0;
  int counted = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (const TColor c = canvas->Pixels(x, y); c != transparent) {
        total += sum(c);
        ++counted;
      }
  // The thresholds follow the average channel sum (0 to 765) of the pixels that differ from the
  // top-left one. An average of 300 gives an offset of 100 and bands at 650, 350 and 150, so a
  // pixel summing 400 turns to the highlight colour.
  const int offset = counted ? -static_cast<int>(std::nearbyint(200 - total / counted)) : 0;
  const TColor highlight = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const TColor c = canvas->Pixels(x, y);
      if (c == transparent) continue;
      const int s = sum(c);
      canvas->SetPixels(x, y,
                        s > offset + 550   ? clWhite
                        : s > offset + 250 ? highlight
                        : s > offset + 50  ? shadow
                                           : clBlack);
    }
}

void SplitImageAndMask(TBitmap* Source, TBitmap* Mask, TBitmap* Image, TColor TransparentColor) {
  if (!Source) return;
  SplitCanvasImageAndMask(Source->Canvas(), Rect(0, 0, Source->Width(), Source->Height()), Mask, TransparentColor,
                          Image);
}

void SplitCanvasImageAndMask(TCanvas* Canvas, const TRect& R, TBitmap* Mask, TColor TransparentColor,
                             TBitmap* Image) {
  if (!Mask || !Image || R.IsEmpty()) return;
  const TRect whole = Rect(0, 0, R.Width(), R.Height());
  for (TBitmap* bitmap : {Image, Mask}) {
    bitmap->SetMonochrome(false);
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(R.Width(), R.Height());
    Blit(bitmap->Canvas(), whole, Canvas, R, SRCCOPY);
  }
  Mask->Mask(PlainColor(TransparentColor));
  TCanvas* image = Image->Canvas();
  // When the mask is monochrome, a black background and white text invert it as it is ANDed in:
  // its white, transparent pixels clear the image to black and its black ones keep it, which
  // DrawThroughMask's OR relies on.
  SetBkColor(image, RGB(0, 0, 0));
  SetTextColor(image, RGB(255, 255, 255));
  Blit(image, whole, Mask->Canvas(), whole, SRCAND);
}

void DrawImageByFlags(TCanvas* Dest, const TRect& DestRect, TCanvas* Source, TRect& Painted, TBitmap* Bitmap,
                      const TSDCPalette&, TColor Color, unsigned Flags, const TRect& SourceRect) {
  Painted = TRect();
  const int w = SourceRect.Width(), h = SourceRect.Height();
  if (!Dest || DestRect.IsEmpty() || w <= 0 || h <= 0) return;
  const TPlacement placement = Place(DestRect, w, h, Flags);
  Painted = (Flags & dfTile) || placement.Target.IsEmpty() ? DestRect : placement.Target;
  const int oldMode = SetStretchBltMode(Dest, HALFTONE);
  // Only one way of drawing is taken, in this order: brush copy, mask, transparent colour, opaque.
  // dfBrushCopy without a bitmap draws nothing, while dfMasked without one falls through to the
  // later ways.
  if (Flags & dfBrushCopy) {
    if (Bitmap) {
      Dest->Brush()->SetColor(Color);
      for (const TRect& cell : placement.Cells) Dest->BrushCopy(cell, Bitmap, SourceRect, Bitmap->TransparentColor());
    }
  } else if ((Flags & dfMasked) && Bitmap) {
    DrawThroughMask(Dest, placement.Cells, Source, Bitmap->Canvas(), SourceRect);
  } else if (Flags & dfTransparent) {
    TBitmap mask, image;
    // The temporary bitmaps hold only SourceRect, so they are read from their own origin at w x h.
    SplitCanvasImageAndMask(Source, SourceRect, &mask, Color, &image);
    DrawThroughMask(Dest, placement.Cells, image.Canvas(), mask.Canvas(), Rect(0, 0, w, h));
  } else if (Source) {
    for (const TRect& cell : placement.Cells) Blit(Dest, cell, Source, SourceRect, SRCCOPY);
  }
  SetStretchBltMode(Dest, oldMode);
}

void DrawImageClipped(TCanvas* Dest, const TRect& DestRect, TCanvas* Source, TBitmap* Bitmap, TColor Color,
                      std::uint32_t ClipOffset, unsigned Flags, const TRect& SourceRect) {
  TRect painted;
  auto draw = [&] { DrawImageByFlags(Dest, DestRect, Source, painted, Bitmap, nullptr, Color, Flags, SourceRect); };
  if (Flags & dfClip)
    WithClip(Dest, DestRect, ClipOffset, draw);
  else
    draw();
}

void DrawBitmapClipped(TCanvas* Dest, const TRect& DestRect, TBitmap* Bitmap, TColor Color,
                       std::uint32_t ClipOffset, unsigned Flags) {
  if (!Bitmap || Bitmap->Empty()) return;
  DrawImageClipped(Dest, DestRect, Bitmap->Canvas(), Bitmap, Color, ClipOffset, Flags,
                   Rect(0, 0, Bitmap->Width(), Bitmap->Height()));
}

void DrawBitmapByFlags(TCanvas* Dest, const TRect& DestRect, TBitmap* Bitmap, TRect& Painted, TColor Color,
                       unsigned Flags) {
  Painted = TRect();
  if (!Bitmap || Bitmap->Empty()) return;
  DrawImageByFlags(Dest, DestRect, Bitmap->Canvas(), Painted, Bitmap, nullptr, Color, Flags,
                   Rect(0, 0, Bitmap->Width(), Bitmap->Height()));
}

void DrawEmbossedDisabled(TBitmap* Dest, TBitmap* Glyph, int X, int Y) {
  if (!Dest || !Glyph || Glyph->Empty()) return;
  const TColor transparent = ColorToRGB(Glyph->TransparentColor());
  TCanvas* canvas = Dest->Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(transparent);
  canvas->FillRect(Rect(0, 0, Dest->Width(), Dest->Height()));
  // The glyph's shape stamped twice: its pixels that are not transparent
  // take the stamp's colour.
  TCanvas* glyph = Glyph->Canvas();
  auto stamp = [&](int Left, int Top, TColor Color) {
    for (int y = 0; y < Glyph->Height(); ++y)
      for (int x = 0; x < Glyph->Width(); ++x)
        if (glyph->Pixels(x, y) != transparent) canvas->SetPixels(Left + x, Top + y, Color);
  };
  // The highlight goes first, one pixel down and right, and the shadow is stamped over it, so the
  // highlight shows only along the shape's lower and right edges.
  stamp(X + 1, Y + 1, ColorToRGB(clBtnHighlight));
  stamp(X, Y, ColorToRGB(clBtnShadow));
}

TColor ColorBetween(TColor Start, TColor End, int Step, int Count) {
  Start = PlainColor(Start);
  End = PlainColor(End);
  if (Count == 0) return Start;
  auto channel = [&](int shift) {
    const int s = Channel(Start, shift), e = Channel(End, shift);
    return s + static_cast<int>(std::lround(static_cast<double>(Step) * (e - s) / Count));
  };
  return MakeColor(channel(0), channel(8), channel(16));
}

void BuildColorRamp(TColor Start, TColor End, int Count, bool Clear, TSDCColorList* List) {
  if (!List || Count <= 0) return;
  Start = PlainColor(Start);
  End = PlainColor(End);
  if (Clear) List->clear();
  // A ramp of one colour is its start colour (no step to divide by).
  auto channel = [&](int i, int shift) {
    const int s = Channel(Start, shift);
    return Count == 1 ? s : s + MulDiv(i, Channel(End, shift) - s, Count - 1);
  };
  // Start 0, End 255 and Count 4 give 0, 85, 170 and 255 with Clear, and 85, 170 and 255 without
  // it; a Count of 1 without Clear adds nothing.
  for (int i = Clear ? 0 : 1; i <= Count - 1; ++i) List->push_back(MakeColor(channel(i, 0), channel(i, 8), channel(i, 16)));
}

TSDCPalette PaletteFromColors(const TSDCColorList* List) {
  if (!List || List->empty()) return nullptr;
  auto palette = std::make_shared<TSDCLogPalette>();
  for (TColor color : *List) {
    const TColor c = PlainColor(color);
    palette->Entries.push_back({static_cast<std::uint8_t>(Channel(c, 0)), static_cast<std::uint8_t>(Channel(c, 8)),
                                static_cast<std::uint8_t>(Channel(c, 16)), 4});
  }
  return palette;
}

namespace {

// The shapes of one gradient on a canvas whose area starts at (0, 0) and is
// W x H.
void PaintGradientShapes(TCanvas* Canvas, int W, int H, TSDCGradientStyle Style, const TSDCColorList& Colors) {
  // dx(n) is exactly W, so the last band ends on the edge: W = 100 with four colours gives bands
  // at 0, 25, 50, 75 and 100.
  const int n = static_cast<int>(Colors.size());
  auto dx = [&](int k) { return MulDiv(k, W, n); };
  auto dy = [&](int k) { return MulDiv(k, H, n); };
  Canvas->Pen()->SetStyle(psClear);
  Canvas->Brush()->SetStyle(bsSolid);
  if (Style == gstHorizontal) {
    for (int i = 0; i < n; ++i) {
      Canvas->Brush()->SetColor(Colors[i]);
      Canvas->FillRect(Rect(dx(i), 0, dx(i + 1), H));
    }
    return;
  }
  const int cx = W / 2, cy = H / 2;
  // Shapes are drawn from the last colour's, the largest, down to the first, so each smaller shape
  // paints over a larger one and the first colour ends up innermost or nearest the corner.
  for (int i = n - 1; i >= 0; --i) {
    const int k = i + 1;
    Canvas->Brush()->SetColor(Colors[i]);
    switch (Style) {
      case gstVertical: Canvas->FillRect(Rect(0, dy(i), W, dy(k))); break;
      case gstSquare: {
        const int rx = dx(k) / 2, ry = dy(k) / 2;
        Canvas->Rectangle(cx - rx, cy - ry, cx + rx + 2, cy + ry + 2);
        break;
      }
      case gstElliptic: {
        // Dividing by 1.4 lets the outermost ellipse cover the corners: a corner lies half the
        // width and height from the centre, which gives 2 x (0.5 / 0.714)^2, about 0.98, and so
        // falls inside the ellipse.
        const int rx = static_cast<int>(std::lround(dx(k) / 1.4)), ry = static_cast<int>(std::lround(dy(k) / 1.4));
        Canvas->Ellipse(cx - rx, cy - ry, cx + rx, cy + ry);
        break;
      }
      case gstTopLeft: Canvas->FillRect(Rect(0, 0, dx(k), dy(k))); break;
      case gstTopRight: Canvas->FillRect(Rect(W - dx(k), 0, W, dy(k))); break;
      case gstBottomLeft: Canvas->FillRect(Rect(0, H - dy(k), dx(k), H)); break;
      case gstBottomRight: Canvas->FillRect(Rect(W - dx(k), H - dy(k), W, H)); break;
      // The legs are twice the step. The largest top-left triangle, reaching (2W, 0) and (0, 2H +
      // 1), has its long side pass through (W, H) and so covers the whole area.
      case gstTopLeftDiagonal: Canvas->Polygon({{0, 0}, {2 * dx(k), 0}, {0, 1 + 2 * dy(k)}}); break;
      case gstTopRightDiagonal: Canvas->Polygon({{W, 0}, {W - 2 * dx(k), 0}, {W, 2 * dy(k)}}); break;
      default: break;
    }
  }
}

}  // namespace

void PaintGradient(TCanvas* Canvas, const TRect& R, TSDCGradientStyle Style, std::uint32_t ClipOffset,
                   unsigned Flags, const TSDCPalette&, const TSDCColorList* List) {
  if (!Canvas || !List || List->empty() || R.IsEmpty()) return;
  // The bitmap, of R's size, also cuts off the ellipse and triangle parts that reach past R, and
  // it is copied in with one BitBlt.
  if (Flags & dfGradientBuffer) {
    TBitmap buffer(R.Width(), R.Height());
    buffer.SetPixelFormat(pf24bit);
    PaintGradientShapes(buffer.Canvas(), R.Width(), R.Height(), Style, *List);
    auto draw = [&] { BitBlt(Canvas, R.Left, R.Top, R.Width(), R.Height(), buffer.Canvas(), 0, 0, SRCCOPY); };
    if (Flags & dfClip)
      WithClip(Canvas, R, ClipOffset, draw);
    else
      draw();
    return;
  }
  // Without dfClip the clip stays the canvas's own, but WithClip still saves and restores the
  // context, which undoes the window origin moved below.
  WithClip(Canvas, (Flags & dfClip) ? R : Canvas->ClipRect(), (Flags & dfClip) ? ClipOffset : 0, [&] {
    TPoint oldOrigin;
    // Logical (0, 0) now falls on R's top-left, where PaintGradientShapes starts its area.
    OffsetWindowOrgEx(Canvas, -R.Left, -R.Top, &oldOrigin);
    PaintGradientShapes(Canvas, R.Width(), R.Height(), Style, *List);
  });
}

TRect AlignRectIn(TSDCAlignment Alignment, const TRect& Inner, const TRect& Outer) {
  const int w = Inner.Width(), h = Inner.Height();
  // The alignment's value is read as row * 3 + column, going top to bottom and left to right. For
  // example, 5 is row 1, column 2: against the right edge and centred vertically. A larger Inner
  // overhangs Outer.
  const int column = Alignment % 3, row = Alignment / 3;
  auto offset = [](int band, int room) { return band == 0 ? 0 : band == 1 ? room / 2 : room; };
  return Bounds(Outer.Left + offset(column, Outer.Width() - w), Outer.Top + offset(row, Outer.Height() - h), w, h);
}

int BorderStyleWidth(TSDCBorderStyle Style) {
  switch (Style) {
    case lsNone: return 0;
    case lsSingle:
    case lsSingleRaised:
    case lsSingleLowered: return 1;
    default: return 2;
  }
}

}  // namespace SDCPaintRoutines
