/*
 * Provides a shared table of drawing cases and the checker that judges one of them. Check draws a
 * case onto a canvas, then compares the pixels it lists, the bounding box of every non-white pixel
 * within its size, and, where asked, mirror symmetry inside that box. It returns one description
 * per mismatch found. Table and Checkerboard each build their data once in a function-local static
 * and return the same objects on every call. Many cases set the pen width, pen colour, brush
 * bitmap, brush origin or saved DC state back after drawing.
 */
#pragma once
// Drawing calls with the pixels the classic device context gives for them:
// one table, run on bitmaps here and on a control's canvas during Paint by
// the controls' tests. Every case starts on a white surface at least as
// large as its own size.

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/GdiDraw.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Regions.h"

namespace GdiCases {

struct TPixel {
  int X, Y;
  TColor Color;
};

// Only the name, size and drawing are required. By default no pixels are listed, no ink box is
// compared and no symmetry is checked.
struct TCase {
  TCase(const char* AName, TSize ASize, std::function<void(TCanvas* Canvas)> ADraw, std::vector<TPixel> APixels = {},
        std::optional<TRect> AInk = std::nullopt, bool ASymmetric = false)
      : Name(AName), Size(ASize), Draw(std::move(ADraw)), Pixels(std::move(APixels)), Ink(AInk),
        Symmetric(ASymmetric) {}
  const char* Name;
  TSize Size;  // the part of the surface the case uses and inspects
  // Check calls this once, before any pixel is read.
  std::function<void(TCanvas* Canvas)> Draw;
  std::vector<TPixel> Pixels;  // pixels that must have these colours
  std::optional<TRect> Ink;    // the bounding box of everything not white
  bool Symmetric;              // the ink is mirror-symmetric about the ink box's centre lines
};

inline TRect InkBox(TCanvas* canvas, TSize size) {
  // The box starts inverted so that the first non-white pixel sets all four sides. With no ink it
  // stays inverted, for example (20,20,0,0) for a 20 x 20 case, which differs from any real
  // expected box.
  TRect box{size.cx, size.cy, 0, 0};
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x)
      if (canvas->Pixels(x, y) != clWhite) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        // Right and Bottom are exclusive: ink at x = 14 gives Right 15.
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

inline std::string Describe(const TRect& r) {
  std::ostringstream out;
  out << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
  return out.str();
}

// Draws the case and answers what differs from what it expects (empty when
// nothing does).
inline std::string Check(const TCase& c, TCanvas* canvas) {
  c.Draw(canvas);
  std::ostringstream out;
  for (const TPixel& p : c.Pixels) {
    const TColor seen = canvas->Pixels(p.X, p.Y);
    // Colours are printed in hex, and the stream is switched back to decimal for the next
    // coordinates.
    if (seen != p.Color)
      out << " pixel (" << p.X << "," << p.Y << ") is " << std::hex << seen << " not " << p.Color << std::dec << ";";
  }
  const TRect ink = InkBox(canvas, c.Size);
  // The box is compared only when the case gives one; it is measured regardless, because the
  // symmetry check uses it.
  if (c.Ink && ink != *c.Ink) out << " ink " << Describe(ink) << " not " << Describe(*c.Ink) << ";";
  if (c.Symmetric)
    for (int y = ink.Top; y < ink.Bottom; ++y)
      for (int x = ink.Left; x < ink.Right; ++x) {
        const TColor here = canvas->Pixels(x, y);
        // Each pixel is mirrored across the box: with Left 2 and Right 15, x = 2 pairs with 2 + 15
        // - 1 - 2 = 14. Both the horizontal and the vertical mirror must match.
        const int mx = ink.Left + ink.Right - 1 - x, my = ink.Top + ink.Bottom - 1 - y;
        if (here != canvas->Pixels(mx, y) || here != canvas->Pixels(x, my)) {
          out << " not symmetric at (" << x << "," << y << ");";
          // Moving both indices to their bounds ends both loops, so only the first asymmetric
          // pixel is reported.
          x = ink.Right;
          y = ink.Bottom;
        }
      }
  return out.str();
}

// A checkerboard 8 x 8 pattern bitmap: red where x + y is even, else blue.
inline TBitmap* Checkerboard() {
  // Built on the first call and never freed; every case using it shares this one bitmap.
  static TBitmap* pattern = [] {
    auto* bitmap = new TBitmap(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) bitmap->Canvas()->SetPixels(x, y, (x + y) % 2 ? clBlue : clRed);
    return bitmap;
  }();
  return pattern;
}

// Leaves the brush colour set to Colour for whatever the canvas draws next.
inline void FillWith(TCanvas* canvas, TColor colour, const TRect& r) {
  canvas->Brush()->SetColor(colour);
  canvas->FillRect(r);
}

inline const std::vector<TCase>& Table() {
  static const std::vector<TCase> cases = {
      // Text over a clear brush leaves the background alone, whatever the
      // shape before it filled.
      {"TextAfterFilledShapeWithClearBrush", {40, 20},
       [](TCanvas* c) {
         c->Brush()->SetColor(clBlack);
         c->Ellipse(30, 0, 40, 10);
         // The ellipse was filled with a black brush; with the brush now clear, text over white
         // must leave (1, 1) white.
         c->Brush()->SetStyle(bsClear);
         c->TextOut(0, 0, "    ");
       },
       {{1, 1, clWhite}, {35, 5, clBlack}}},
      // A clip removed, then an elliptic one: the corners stay untouched.
      {"EllipticClipAfterTheClipWasRemoved", {20, 20},
       [](TCanvas* c) {
         HDC dc = c->Handle();
         const int saved = SaveDC(dc);
         IntersectClipRect(dc, 0, 0, 10, 10);
         // Restoring the saved state removes the rectangle clip before the elliptic one is
         // selected.
         RestoreDC(dc, saved);
         HRGN round = CreateEllipticRgn(0, 0, 21, 21);
         SelectClipRgn(dc, round);
         // The DC keeps its own copy of a selected clip region, so deleting the handle here leaves
         // the clip in force.
         DeleteObject(round);
         FillWith(c, clBlue, Rect(0, 0, 20, 20));
         // A null region removes the clip, so later drawing is not confined to the circle.
         SelectClipRgn(dc, nullptr);
       },
       {{0, 0, clWhite}, {19, 19, clWhite}, {10, 10, clBlue}}},
      // What was painted reads back; raster operations combine with it.
      {"PixelsReadWhatWasPainted", {10, 10},
       [](TCanvas* c) {
         FillWith(c, clTeal, Rect(0, 0, 5, 5));
         c->SetPixels(7, 7, clPurple);
       },
       {{2, 2, clTeal}, {7, 7, clPurple}, {8, 8, clWhite}}},
      {"InvertingTheDestination", {10, 10},
       [](TCanvas* c) {
         FillWith(c, clNavy, Rect(0, 0, 10, 10));
         // DSTINVERT ignores the source and flips every bit of the left half: navy becomes
         // 0x7FFFFF, while x = 7 keeps navy.
         BitBlt(c->Handle(), 0, 0, 5, 10, nullptr, 0, 0, DSTINVERT);
       },
       {{2, 2, 0x7FFFFF}, {7, 7, clNavy}}},
      {"MaskedCopyKeepsTheDestinationUnderWhite", {10, 10},
       [](TCanvas* c) {
         FillWith(c, clLime, Rect(0, 0, 10, 10));
         TBitmap mask(2, 1), image(2, 1);
         mask.Canvas()->SetPixels(0, 0, clBlack);  // (1, 0) stays white
         image.Canvas()->SetPixels(0, 0, clRed);
         image.Canvas()->SetPixels(1, 0, clBlack);
         HDC dc = c->Handle();
         // SRCAND with the mask zeroes the pixel under black and keeps lime under white. SRCPAINT
         // then ORs in the image, so red shows at (3,3) and OR with black keeps lime at (4,3).
         BitBlt(dc, 3, 3, 2, 1, mask.Canvas()->Handle(), 0, 0, SRCAND);
         BitBlt(dc, 3, 3, 2, 1, image.Canvas()->Handle(), 0, 0, SRCPAINT);
       },
       {{3, 3, clRed}, {4, 3, clLime}}},
      // Pattern brushes: in raster operations, from the device origin, moved
      // by the brush origin.
      {"PatternCopyUsesTheBrushBitmap", {10, 10},
       [](TCanvas* c) {
         c->Brush()->SetBitmap(Checkerboard());
         // PATCOPY needs no source and copies the brush pattern; (8,8) lies outside the 8 x 8 copy
         // and stays white.
         BitBlt(c->Handle(), 0, 0, 8, 8, nullptr, 0, 0, PATCOPY);
         c->Brush()->SetBitmap(nullptr);
       },
       {{0, 0, clRed}, {1, 0, clBlue}, {3, 4, clBlue}, {8, 8, clWhite}}},
      {"PatternInvertCombinesTheBrushBitmap", {10, 10},
       [](TCanvas* c) {
         FillWith(c, clWhite, Rect(0, 0, 10, 10));
         c->Brush()->SetBitmap(Checkerboard());
         // PATINVERT XORs the pattern into white: 0xFFFFFF xor red 0x0000FF is 0xFFFF00, aqua, and
         // xor blue 0xFF0000 is 0x00FFFF, yellow.
         BitBlt(c->Handle(), 0, 0, 2, 1, nullptr, 0, 0, PATINVERT);
         c->Brush()->SetBitmap(nullptr);
       },
       {{0, 0, clAqua}, {1, 0, clYellow}}},
      {"PatternFollowsTheDeviceOriginNotTheViewport", {10, 10},
       [](TCanvas* c) {
         HDC dc = c->Handle();
         const int saved = SaveDC(dc);
         // Logical x = 0 becomes device x = 3. The pattern is anchored at the device origin, so 3
         // + 0 is odd and gives blue, and 4 gives red.
         SetViewportOrgEx(dc, 3, 0, nullptr);
         c->Brush()->SetBitmap(Checkerboard());
         c->FillRect(Rect(0, 0, 2, 1));  // device pixels 3 and 4
         c->Brush()->SetBitmap(nullptr);
         RestoreDC(dc, saved);
       },
       {{3, 0, clBlue}, {4, 0, clRed}}},
      {"BrushOriginMovesThePattern", {10, 10},
       [](TCanvas* c) {
         HDC dc = c->Handle();
         // Shifting the brush origin to x = 1 puts pattern column 0, red, at pixel 1, and column
         // 7, blue, at pixel 0.
         SetBrushOrgEx(dc, 1, 0, nullptr);
         c->Brush()->SetBitmap(Checkerboard());
         c->FillRect(Rect(0, 0, 2, 1));
         c->Brush()->SetBitmap(nullptr);
         SetBrushOrgEx(dc, 0, 0, nullptr);
       },
       {{0, 0, clBlue}, {1, 0, clRed}}},
      {"MonochromePatternWhileItsCanvasIsOpen", {10, 10},
       [](TCanvas* c) {
         // The pattern is static, so it lives on after the case returns; it has a black pixel at
         // (0,0) and is white elsewhere.
         static TBitmap pattern(8, 8);
         pattern.SetMonochrome(true);
         FillWith(pattern.Canvas(), clWhite, Rect(0, 0, 8, 8));
         pattern.Canvas()->SetPixels(0, 0, clBlack);  // its canvas stays open
         c->Brush()->SetBitmap(&pattern);
         HDC dc = c->Handle();
         // A monochrome pattern takes the text colour for its black bits and the background colour
         // for its white bits, giving red at (0,0) and blue at (1,0).
         SetTextColor(dc, RGB(255, 0, 0));
         SetBkColor(dc, RGB(0, 0, 255));
         BitBlt(dc, 0, 0, 2, 1, nullptr, 0, 0, PATCOPY);
         c->Brush()->SetBitmap(nullptr);
       },
       {{0, 0, clRed}, {1, 0, clBlue}}},
      // Shapes: mirror-symmetric, inside their bounds, wide pens centred.
      {"EllipseIsSymmetric", {20, 20}, [](TCanvas* c) { c->Ellipse(2, 3, 15, 14); }, {}, Rect(2, 3, 15, 14), true},
      {"EvenEllipseIsSymmetric", {20, 20},
       [](TCanvas* c) {
         c->Brush()->SetColor(clRed);
         // The default pen draws the black outline, with (0,4) and (9,5) on it, while the brush
         // fills the centre red.
         c->Ellipse(0, 0, 10, 10);
       },
       {{0, 0, clWhite}, {5, 5, clRed}, {0, 4, clBlack}, {9, 5, clBlack}}, Rect(0, 0, 10, 10), true},
      {"RoundRectIsSymmetric", {30, 20},
       [](TCanvas* c) {
         c->Brush()->SetColor(clYellow);
         // The 8 x 6 corner ellipses leave the outer corners white; the top edge is pen black and
         // the inside yellow.
         c->RoundRect(1, 1, 25, 15, 8, 6);
       },
       {{1, 1, clWhite}, {24, 14, clWhite}, {13, 1, clBlack}, {13, 8, clYellow}}, Rect(1, 1, 25, 15), true},
      {"TwoPixelPenIsCentredOnTheOutline", {20, 20},
       [](TCanvas* c) {
         // A 2-pixel pen straddles the outline: the left edge at x = 5 paints 4 and 5, the right
         // edge at x = 14 paints 14 and 15, giving the ink box 4 to 16.
         c->Pen()->SetWidth(2);
         c->Brush()->SetStyle(bsClear);
         c->Rectangle(5, 5, 15, 15);
         c->Pen()->SetWidth(1);
       },
       {{4, 10, clBlack}, {5, 10, clBlack}, {6, 10, clWhite}, {13, 10, clWhite}, {14, 10, clBlack},
        {15, 10, clBlack}},
       Rect(4, 4, 16, 16), true},
      {"ThreePixelPenIsCentredOnTheOutline", {20, 20},
       [](TCanvas* c) {
         // A 3-pixel pen reaches one pixel beyond the 5 to 15 bounds on each side.
         c->Pen()->SetWidth(3);
         c->Brush()->SetStyle(bsClear);
         c->Ellipse(5, 5, 15, 15);
         c->Pen()->SetWidth(1);
       },
       {}, Rect(4, 4, 16, 16), true},
      {"InsideFramePenStaysInside", {20, 20},
       [](TCanvas* c) {
         c->Pen()->SetWidth(3);
         // An inside-frame pen keeps its whole 3-pixel width inside the bounds, so x = 5, 6 and 7
         // are black and 8 is white.
         c->Pen()->SetStyle(psInsideFrame);
         c->Brush()->SetStyle(bsClear);
         c->Rectangle(5, 5, 15, 15);
         c->Pen()->SetStyle(psSolid);
         c->Pen()->SetWidth(1);
       },
       {{7, 10, clBlack}, {8, 10, clWhite}}, Rect(5, 5, 15, 15), true},
      {"TwoPixelLineIsCentredOnItsPoints", {20, 20},
       [](TCanvas* c) {
         // Rows 9 and 10 carry the 2-pixel line, and rows 8 and 11 stay white.
         c->Pen()->SetWidth(2);
         c->Pen()->SetColor(clRed);
         c->MoveTo(5, 10);
         c->LineTo(15, 10);
         c->Pen()->SetWidth(1);
         c->Pen()->SetColor(clBlack);
       },
       {{10, 9, clRed}, {10, 10, clRed}, {10, 8, clWhite}, {10, 11, clWhite}}},
      // DC modes set before the canvas paints take effect.
      {"TextAlignSetBeforePainting", {40, 20},
       [](TCanvas* c) {
         // Right alignment makes the text end at x = 40, and its red background covers x = 39
         // while x = 0 stays white.
         SetTextAlign(c, TA_RIGHT | TA_TOP);
         c->Brush()->SetColor(clRed);
         c->TextOut(40, 0, "W");
         SetTextAlign(c, TA_LEFT | TA_TOP);
       },
       {{39, 0, clRed}, {0, 0, clWhite}}},
      // Paths and the calls around them.
      {"FilledPathOfAShape", {20, 20},
       [](TCanvas* c) {
         HDC dc = c->Handle();
         BeginPath(dc);
         // Between BeginPath and EndPath the rectangle is recorded as a path rather than painted;
         // FillPath then fills it with the green brush.
         c->Rectangle(2, 2, 8, 8);
         EndPath(dc);
         c->Brush()->SetColor(clGreen);
         FillPath(dc);
       },
       {{2, 2, clGreen}, {7, 7, clGreen}}, Rect(2, 2, 8, 8)},
      {"StrokedAndFilledPath", {20, 20},
       [](TCanvas* c) {
         HDC dc = c->Handle();
         BeginPath(dc);
         c->Rectangle(4, 4, 12, 12);
         EndPath(dc);
         // The 2-pixel red pen straddles the path's edges at x = 4 and x = 11, painting 3 and 4
         // and then 11 and 12, with green between them and an ink box from 3 to 13.
         c->Pen()->SetWidth(2);
         c->Pen()->SetColor(clRed);
         c->Brush()->SetColor(clGreen);
         StrokeAndFillPath(dc);
         c->Pen()->SetColor(clBlack);
         c->Pen()->SetWidth(1);
       },
       {{3, 8, clRed}, {4, 8, clRed}, {5, 8, clGreen}, {11, 8, clRed}, {12, 8, clRed}, {2, 8, clWhite}},
       Rect(3, 3, 13, 13), true},
      {"GeometricPenWithFlatEnds", {20, 20},
       [](TCanvas* c) {
         HDC dc = c->Handle();
         LOGBRUSH brush;
         brush.lbColor = RGB(0, 0, 255);
         // A 4-pixel geometric pen with flat ends covers rows 8 to 11 and stops exactly at x = 4
         // and x = 16, so (3,10) and (16,10) stay white.
         const unsigned style = PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER;
         c->Pen()->SetHandle(ExtCreatePen(style, 4, brush, 0, nullptr));
         BeginPath(dc);
         c->MoveTo(4, 10);
         c->LineTo(16, 10);
         EndPath(dc);
         StrokePath(dc);
         c->Pen()->SetColor(clBlack);
         c->Pen()->SetWidth(1);
       },
       {{4, 8, clBlue}, {15, 11, clBlue}, {3, 10, clWhite}, {16, 10, clWhite}}, Rect(4, 8, 16, 12)},
      {"TransparentStretchCopiesUnderBlackOnly", {10, 10},
       [](TCanvas* c) {
         TBitmap image(2, 1), mask(2, 1);
         FillWith(image.Canvas(), clRed, Rect(0, 0, 2, 1));
         mask.Canvas()->SetPixels(0, 0, clBlack);
         FillWith(c, clLime, Rect(0, 0, 10, 10));
         // The 2 x 1 image is stretched to 4 x 2. Mask pixel 0 is black, so red covers destination
         // columns 0 and 1; mask pixel 1 is white, so columns 2 and 3 keep the lime.
         TransparentStretchBlt(c->Handle(), 0, 0, 4, 2, image.Canvas()->Handle(), 0, 0, 2, 1,
                               mask.Canvas()->Handle(), 0, 0);
       },
       {{0, 0, clRed}, {1, 1, clRed}, {2, 0, clLime}, {3, 1, clLime}}},
  };
  return cases;
}

}  // namespace GdiCases
