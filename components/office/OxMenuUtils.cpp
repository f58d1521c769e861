/*
 * Gradients come from per-channel integer interpolation in Blend, painted one pixel row or column
 * at a time through FillSolid. FillSolid writes straight into 32-bit scan lines, clipped to the
 * bitmap, or falls back to the canvas brush. FillGradientPart works out the end colours of a slice
 * so that separately painted slices line up with one whole gradient. The box and line routines are
 * built from FillGradientRect and FillSolid.
 */
#include "components/office/OxMenuUtils.h"

#include <algorithm>

namespace {

// One channel of a gradient Step steps of Steps along from From to To.
std::uint8_t Channel(std::uint8_t From, std::uint8_t To, int Step, int Steps) {
  // Steps must not be zero; FillGradientRect checks the size before blending. The division
  // truncates toward zero, so 0 to 255 at step 1 of 4 gives 63, and 200 to 100 at step 1 of 4
  // gives 175.
  return static_cast<std::uint8_t>(From + Step * (To - From) / Steps);
}

TColorBytes Blend(const TColorBytes& From, const TColorBytes& To, int Step, int Steps) {
  return {Channel(From.Red, To.Red, Step, Steps), Channel(From.Green, To.Green, Step, Steps),
          Channel(From.Blue, To.Blue, Step, Steps)};
}

// The alpha byte is always zero here.
TColor ToColor(const TColorBytes& C) { return ComposeColor(C.Red, C.Green, C.Blue, 0); }

// Paints R in one colour: into the bitmap's pixels (clipped to the bitmap),
// else with the canvas brush.
void FillSolid(TBitmap* Bitmap, TCanvas* Canvas, const TRect& R, const TColorBytes& C) {
  if (!Bitmap) {
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(ToColor(C));
    Canvas->FillRect(R);
    return;
  }
  // The loop below moves four bytes per pixel, so a bitmap in any format other than these two is
  // converted to 32-bit first.
  if (Bitmap->PixelFormat() != pf32bit && Bitmap->PixelFormat() != pfDevice) Bitmap->SetPixelFormat(pf32bit);
  TRect clipped;
  // Clipping keeps the scan-line writes inside the bitmap; if R misses the bitmap, nothing is
  // painted.
  if (!IntersectRect(clipped, R, BitmapRect(Bitmap))) return;
  for (int y = clipped.Top; y < clipped.Bottom; ++y) {
    // Each pixel is stored as blue, green, red, then a zero fourth byte.
    std::uint8_t* pixel = Bitmap->ScanLine(y) + 4 * clipped.Left;
    for (int x = clipped.Left; x < clipped.Right; ++x, pixel += 4) {
      pixel[0] = C.Blue;
      pixel[1] = C.Green;
      pixel[2] = C.Red;
      pixel[3] = 0;
    }
  }
}

}  // namespace

void InvalidPropertyIndex(int Index) { throw EInvalidPropertyIndex(Format("Invalid property index %d.", {Index})); }

void MakeCenteredRect(TRect& R, int Width, int Height) {
  // Odd sums round down: R (0,0,10,10) with Width 4 gives Right (0+10+4)/2 = 7 and Left 3.
  R.Right = (R.Left + R.Right + Width) / 2;
  R.Left = R.Right - Width;
  R.Bottom = (R.Top + R.Bottom + Height) / 2;
  R.Top = R.Bottom - Height;
}

TRect BitmapRect(const TBitmap* Bitmap) { return Bitmap ? Rect(0, 0, Bitmap->Width(), Bitmap->Height()) : TRect{}; }

TColorBytes SplitColor(TColor Color) {
  const TColor rgb = ColorToRGB(Color);
  return {static_cast<std::uint8_t>(GetRValue(rgb)), static_cast<std::uint8_t>(GetGValue(rgb)),
          static_cast<std::uint8_t>(GetBValue(rgb))};
}

TColor ComposeColor(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue, std::uint8_t Alpha) {
  // Red goes in the low byte and alpha in the top byte.
  return static_cast<TColor>(static_cast<std::uint32_t>(Red) | static_cast<std::uint32_t>(Green) << 8 |
                             static_cast<std::uint32_t>(Blue) << 16 | static_cast<std::uint32_t>(Alpha) << 24);
}

HFONT MakeAngledFontHandle(const TFont* Font, int Angle) {
  LOGFONT log;
  log.lfHeight = Font->Height();
  log.lfWeight = Font->Style().Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  log.lfItalic = Font->Style().Contains(fsItalic);
  log.lfUnderline = Font->Style().Contains(fsUnderline);
  log.lfStrikeOut = Font->Style().Contains(fsStrikeOut);
  log.lfFaceName = Font->Name();
  log.lfCharSet = DEFAULT_CHARSET;
  log.lfQuality = DEFAULT_QUALITY;
  log.lfOutPrecision = OUT_DEFAULT_PRECIS;
  log.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  switch (Font->Pitch()) {
    case fpVariable: log.lfPitchAndFamily = VARIABLE_PITCH; break;
    case fpFixed: log.lfPitchAndFamily = FIXED_PITCH; break;
    default: log.lfPitchAndFamily = DEFAULT_PITCH; break;
  }
  // The escapement is in tenths of a degree, so Angle 90 becomes 900.
  log.lfEscapement = Angle * 10;
  log.lfOrientation = 0;
  return CreateFontIndirect(log);
}

void FillGradientRect(TBitmap* Bitmap, TCanvas* Canvas, const TRect& R, TMenuGradientDirection Direction, TColor To,
                      TColor From) {
  if (To == clNone) To = From;
  const TColorBytes from = SplitColor(From);
  // Equal ends are filled solid before the size check, so an empty R is passed to FillSolid, which
  // clips it or hands it to the canvas.
  if (To == From) return FillSolid(Bitmap, Canvas, R, from);
  // This guard also keeps RectHeight and RectWidth, used as Steps, above zero.
  if (RectHeight(R) <= 0 || RectWidth(R) <= 0) return;
  const TColorBytes to = SplitColor(To);
  // Row y gets step y-Top of Height, so the last row never quite reaches To; with height 4 from 0
  // to 255 the rows are 0, 63, 127 and 191.
  if (Direction == TMenuGradientDirection::gdVertical) {
    for (int y = R.Top; y < R.Bottom; ++y)
      FillSolid(Bitmap, Canvas, Rect(R.Left, y, R.Right, y + 1), Blend(from, to, y - R.Top, RectHeight(R)));
  } else {
    for (int x = R.Left; x < R.Right; ++x)
      FillSolid(Bitmap, Canvas, Rect(x, R.Top, x + 1, R.Bottom), Blend(from, to, x - R.Left, RectWidth(R)));
  }
}

void FillGradientPart(TBitmap* Bitmap, TCanvas* Canvas, const TRect& Full, TMenuGradientDirection Direction,
                      TColor To, TColor From, const TRect& Part) {
  TRect part;
  if (!IntersectRect(part, Part, Full)) return;
  if (To == clNone) To = From;
  const bool vertical = Direction == TMenuGradientDirection::gdVertical;
  const int length = vertical ? RectHeight(Full) : RectWidth(Full);
  const int fullStart = vertical ? Full.Top : Full.Left;
  // Example: Full spans rows 0 to 100 and Part spans rows 20 to 30, giving start 20 and end 30.
  // The slice runs from Blend(20/100) to Blend(30/100), which matches the whole gradient over
  // those rows apart from rounding.
  const int start = (vertical ? part.Top : part.Left) - fullStart;
  const int end = (vertical ? part.Bottom : part.Right) - fullStart;
  const TColorBytes from = SplitColor(From);
  const TColorBytes to = SplitColor(To);
  FillGradientRect(Bitmap, Canvas, part, Direction, ToColor(Blend(from, to, end, length)),
                   ToColor(Blend(from, to, start, length)));
}

void DrawGradientBox(TBitmap* Bitmap, TCanvas* Canvas, const TRect& R, bool Fill, TColor Border,
                     TMenuGradientDirection Direction, TColor To, TColor From) {
  DrawMirrorGradientBox(Bitmap, Canvas, R, Fill, Border, Direction, clNone, clNone, To, From);
}

void DrawMirrorGradientBox(TBitmap* Bitmap, TCanvas* Canvas, const TRect& R, bool Fill, TColor Border,
                           TMenuGradientDirection Direction, TColor MirrorTo, TColor MirrorFrom, TColor To,
                           TColor From) {
  if (Fill && From != clNone) {
    if (MirrorFrom != clNone) {
      // The split is always by height, whatever the Direction: the top half goes From to To, the
      // bottom MirrorFrom to MirrorTo. A height of 5 puts the middle at Top+2.
      const int middle = R.Top + RectHeight(R) / 2;
      FillGradientRect(Bitmap, Canvas, Rect(R.Left, R.Top, R.Right, middle), Direction, To, From);
      FillGradientRect(Bitmap, Canvas, Rect(R.Left, middle, R.Right, R.Bottom), Direction, MirrorTo, MirrorFrom);
    } else {
      FillGradientRect(Bitmap, Canvas, R, Direction, To, From);
    }
  }
  if (Border == clNone) return;
  const TColorBytes border = SplitColor(Border);
  // The frame is drawn after the fill as four one-pixel lines, so it covers the fill's outer
  // pixels.
  FillSolid(Bitmap, Canvas, Rect(R.Left, R.Top, R.Right, R.Top + 1), border);
  FillSolid(Bitmap, Canvas, Rect(R.Left, R.Bottom - 1, R.Right, R.Bottom), border);
  FillSolid(Bitmap, Canvas, Rect(R.Left, R.Top, R.Left + 1, R.Bottom), border);
  FillSolid(Bitmap, Canvas, Rect(R.Right - 1, R.Top, R.Right, R.Bottom), border);
}

void DrawGradientLine(TBitmap* Bitmap, TCanvas* Canvas, TRect R, int Margin, int GradientWidth, TGradientType Type,
                      TMenuGradientDirection Direction, TColor To, TColor Color) {
  if (To == clNone) To = Color;
  const bool horizontal = Direction == TMenuGradientDirection::gdHorizontal;
  // The line is drawn along its length: Span makes a piece of it from its
  // start to its end along the line.
  int& lineStart = horizontal ? R.Left : R.Top;
  // These references point into the by-value copy of R, so the margin trims below shift the line's
  // ends while span keeps the cross-axis edges.
  int& lineEnd = horizontal ? R.Right : R.Bottom;
  auto span = [&](int Start, int End) {
    return horizontal ? Rect(Start, R.Top, End, R.Bottom) : Rect(R.Left, Start, R.Right, End);
  };
  auto fill = [&](int Start, int End, TColor Target, TColor Source) {
    FillGradientRect(Bitmap, Canvas, span(Start, End), Direction, Target, Source);
  };
  lineStart += Margin;
  lineEnd -= Margin;
  const int length = lineEnd - lineStart;
  int gw = GradientWidth;
  // For horizontal gtBoth, GradientWidth is shared by both ends, gw/2 each. For vertical gtBoth it
  // is doubled first, so each end fades over all of it; GradientWidth 10 gives 5 per end
  // horizontally and 10 vertically.
  if (!horizontal && Type == TGradientType::gtBoth) gw *= 2;
  // The solid middle: for a horizontal line the fading end is the left one
  // for gtLeft; for a vertical line gtLeft fades at the bottom.
  if (gw < length) {
    switch (Type) {
      case TGradientType::gtLeft:
        horizontal ? fill(lineStart + gw, lineEnd, To, To) : fill(lineStart, lineEnd - gw, To, To);
        break;
      case TGradientType::gtRight:
        horizontal ? fill(lineStart, lineEnd - gw, To, To) : fill(lineStart + gw, lineEnd, To, To);
        break;
      case TGradientType::gtBoth: fill(lineStart + gw / 2, lineEnd - gw / 2, Color, Color); break;
    }
  } else {
    // When the fades would overlap, they are clamped to cover the whole line with no middle.
    gw = length;
  }
  // A zero or negative width leaves only the middle, if any, and also stops here when the margins
  // consume the line.
  if (gw <= 0) return;
  switch (Type) {
    case TGradientType::gtLeft:
      horizontal ? fill(lineStart, lineStart + gw, To, Color) : fill(lineEnd - gw, lineEnd, Color, To);
      break;
    case TGradientType::gtRight:
      horizontal ? fill(lineEnd - gw, lineEnd, Color, To) : fill(lineStart, lineStart + gw, To, Color);
      break;
    case TGradientType::gtBoth:
      // gtBoth fades from To at each outer end to Color where the end meets the middle.
      fill(lineStart, lineStart + gw / 2, Color, To);
      fill(lineEnd - gw / 2, lineEnd, To, Color);
      break;
  }
}
