#include "components/controls/EcPaintUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/core/Streams.h"
#include "framework/controls/ParentBackground.h"

void PaintTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Dest, TColor TransparentColor,
                            const TRect& Source) {
  if (Dest.IsEmpty()) return;
  TBitmap copy(Dest.Width(), Dest.Height());
  copy.SetPixelFormat(pf24bit);
  copy.Canvas()->CopyRect(Rect(0, 0, Dest.Width(), Dest.Height()), Bitmap->Canvas(), Source);
  copy.SetTransparentColor(TransparentColor);
  copy.SetTransparent(true);
  Canvas->Draw(Dest.Left, Dest.Top, &copy);
}

namespace {

int RowBytes(const TBitmap* Bitmap) {
  const int w = Bitmap->Width();
  switch (Bitmap->PixelFormat()) {
    case pf1bit: return (w + 7) / 8;
    case pf4bit:
    case pf8bit: return w;
    case pf15bit:
    case pf16bit: return 2 * w;
    case pf24bit: return 3 * w;
    default: return 4 * w;
  }
}

}  // namespace

String BitmapResourceBytes(const TBitmap& Bitmap) {
  TMemoryStream stream;
  Bitmap.SaveToStream(&stream);
  return String(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// A bitmap of no width has no rows to swap.
void FlipBitmapVertically(TBitmap* Bitmap) {
  if (Bitmap->Width() <= 0) return;
  const int height = Bitmap->Height(), bytes = RowBytes(Bitmap);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(bytes));
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = Bitmap->ScanLine(top);
    std::uint8_t* b = Bitmap->ScanLine(bottom);
    std::memcpy(row.data(), a, row.size());
    std::memcpy(a, b, row.size());
    std::memcpy(b, row.data(), row.size());
  }
}

// ---------------------------------------------------------------------------
// The gradient engine
//
// Only the part of the rectangle that the canvas shows is computed, on a
// surface of that part's size: a gradient far larger than its canvas costs
// what the canvas shows. Rows or columns of one colour are computed on a
// strip 8 pixels wide and copied across by doubling; box shapes compute the
// part of one quadrant that the shown part mirrors and mirror it into place.

namespace {

// One colour ramp in 16.16 fixed point: Steps steps from From towards To.
class TRamp {
public:
  TRamp(TColor From, TColor To, int Steps) {
    const TColor a = ColorToRGB(From), b = ColorToRGB(To);
    const int from[3] = {GetRValue(a), GetGValue(a), GetBValue(a)};
    const int to[3] = {GetRValue(b), GetGValue(b), GetBValue(b)};
    for (int c = 0; c < 3; ++c) {
      FStart[c] = std::int64_t{from[c]} << 16;
      // A ramp without steps (a single pixel) keeps its first colour.
      FStep[c] = Steps > 0 ? (std::int64_t{to[c] - from[c]} * 65536) / Steps : 0;
    }
  }
  TColor At(int K) const {
    int channel[3];
    for (int c = 0; c < 3; ++c) channel[c] = static_cast<int>((FStart[c] + FStep[c] * K) >> 16);
    return static_cast<TColor>(RGB(channel[0], channel[1], channel[2]));
  }

private:
  std::int64_t FStart[3] = {};
  std::int64_t FStep[3] = {};
};

// The steps a band spans beyond its first: 255 div n (256 div n for boxes)
// for n above 8, else n - 1.
int BandExtra(int BandSize, bool Box) {
  if (BandSize > 8) return (Box ? 256 : 255) / BandSize;
  return std::max(BandSize - 1, 0);
}

// The ramp's steps 0..Last in bands, from step 0 until the band that reaches
// step Until: a band has the colour of its first step, spans at least Extra
// further steps and grows while the colour stays the same.
template <class TBand>
void ForEachBand(const TRamp& Ramp, int Last, int Extra, int Until, TBand Band) {
  for (int k = 0; k <= Last;) {
    const TColor colour = Ramp.At(k);
    int end = std::min(k + Extra, Last);
    while (end < Last && Ramp.At(end + 1) == colour) ++end;
    Band(k, end, colour);
    if (end >= Until) return;
    k = end + 1;
  }
}

// The part of a W x H gradient being painted: Shown, in the gradient's own
// coordinates, on Surface, which has Shown's size.
struct TShownGradient {
  int W;
  int H;
  TRect Shown;
  TBitmap* Surface;

  // Fills R (gradient coordinates) where it is shown.
  void Fill(const TRect& R, TColor Colour) const {
    TRect r;
    if (!IntersectRect(r, R, Shown)) return;
    OffsetRect(r, -Shown.Left, -Shown.Top);
    FillSolid(Surface->Canvas(), r, Colour);
  }
};

// One ramp laid along an axis: its step K lies at position Base - K.
struct TAxisRamp {
  TRamp Ramp;
  int Base;
  int Last;
};

// The colour changes along x (AlongX) or y only: the shown stretch of that
// axis is computed on a strip 8 pixels across, which doubling copies widen
// to the shown breadth. End puts the stop colour at the far end, Center in
// the middle with the start colour at both ends.
void PaintLinear(const TShownGradient& P, bool AlongX, bool Center, TColor Start, TColor Stop, int Extra) {
  const int length = AlongX ? P.W : P.H;
  const int from = AlongX ? P.Shown.Left : P.Shown.Top, to = AlongX ? P.Shown.Right : P.Shown.Bottom;
  const int breadth = AlongX ? P.Shown.Height() : P.Shown.Width();
  const int across = AlongX ? P.Shown.Top : P.Shown.Left;
  const int strip = std::min(8, breadth);
  std::vector<TAxisRamp> ramps;
  if (!Center) {
    ramps.push_back({TRamp(Stop, Start, length - 1), length - 1, length - 1});
  } else {
    const int mid = length / 2;
    ramps.push_back({TRamp(Stop, Start, mid), mid, mid});
    if (length - 2 - mid >= 0) ramps.push_back({TRamp(Start, Stop, length - 1 - mid), length - 1, length - 2 - mid});
  }
  for (const TAxisRamp& ramp : ramps) {
    // Positions fall as the steps rise: the walk ends below the shown stretch.
    const int until = std::min(ramp.Base - from, ramp.Last);
    if (until < 0) continue;
    ForEachBand(ramp.Ramp, ramp.Last, Extra, until, [&](int First, int End, TColor Colour) {
      const int low = std::max(ramp.Base - End, from), high = std::min(ramp.Base - First + 1, to);
      if (low >= high) return;
      P.Fill(AlongX ? TRect{low, across, high, across + strip} : TRect{across, low, across + strip, high}, Colour);
    });
  }
  TCanvas* c = P.Surface->Canvas();
  const int along = AlongX ? P.Shown.Width() : P.Shown.Height();
  for (int done = strip; done < breadth;) {
    const int n = std::min(done, breadth - done);
    if (AlongX) c->CopyRect(Rect(0, done, along, done + n), c, Rect(0, 0, along, n));
    else c->CopyRect(Rect(done, 0, done + n, along), c, Rect(0, 0, n, along));
    done += n;
  }
}

// Lines of one colour run from the starting corner's vertical edge to its
// horizontal edge, then between the opposite edges: a pixel's step follows
// the sum of its distances along the two edges. Each row is walked once.
void PaintDiagonal(const TShownGradient& P, bool Up, TColor Start, TColor Stop, int Extra) {
  const int steps = static_cast<int>(std::sqrt(double(P.W) * P.W + double(P.H) * P.H)) + 1;
  const double half = std::max(steps / 2, 1);
  std::vector<TColor> colours(static_cast<std::size_t>(steps) + 1);
  ForEachBand(TRamp(Start, Stop, steps), steps, Extra, steps, [&](int First, int End, TColor Colour) {
    std::fill(colours.begin() + First, colours.begin() + End + 1, ColorToRGB(Colour));
  });
  const double perColumn = half / P.W;
  for (int y = P.Shown.Top; y < P.Shown.Bottom; ++y) {
    const double down = ((Up ? P.H - 1 - y : y) + 0.5) / P.H * half;
    std::uint8_t* row = P.Surface->ScanLine(y - P.Shown.Top);
    for (int x = P.Shown.Left; x < P.Shown.Right; ++x, row += 4) {
      const int k = std::min(static_cast<int>((x + 0.5) * perColumn + down), steps);
      const TColor c = colours[static_cast<std::size_t>(k)];
      row[0] = static_cast<std::uint8_t>(GetBValue(c));
      row[1] = static_cast<std::uint8_t>(GetGValue(c));
      row[2] = static_cast<std::uint8_t>(GetRValue(c));
    }
  }
}

// A span of shown positions and the positions of the quadrant it shows:
// itself, or mirrored from the far half.
struct TMirrorSpan {
  int From;
  int To;
  bool Mirrored;
};

// The shown stretch [From, To) of an axis of Length split at the quadrant's
// end into the part that is the quadrant and the part that mirrors it.
std::vector<TMirrorSpan> MirrorSpans(int From, int To, int Quadrant) {
  std::vector<TMirrorSpan> spans;
  if (From < std::min(To, Quadrant)) spans.push_back({From, std::min(To, Quadrant), false});
  if (std::max(From, Quadrant) < To) spans.push_back({std::max(From, Quadrant), To, true});
  return spans;
}

// Where a span's pixels lie in the quadrant: [first, last + 1).
std::pair<int, int> QuadrantStretch(const TMirrorSpan& Span, int Length) {
  if (!Span.Mirrored) return {Span.From, Span.To};
  return {Length - Span.To, Length - Span.From};
}

// Concentric rectangles, the stop colour in the middle: bands are computed
// in the top-left quadrant as L-shaped strips between successive corners
// (the first a solid rectangle at the centre), and mirrored into the others.
void PaintBox(const TShownGradient& P, TEcGradientDirection Direction, TColor Start, TColor Stop, int Extra) {
  const int fx = (Direction == gdHorizontalBox || Direction == gdBigSquareBox) ? P.W / 4 : 0;
  const int fy = (Direction == gdVerticalBox || Direction == gdBigSquareBox) ? P.H / 4 : 0;
  const int quadrantW = (P.W - 1) / 2 + 1, quadrantH = (P.H - 1) / 2 + 1;
  const std::int64_t x0 = quadrantW - 1 - fx, y0 = quadrantH - 1 - fy;
  const int last = static_cast<int>(std::max(x0, y0));
  const std::int64_t dx = last > 0 ? (x0 << 16) / last : 0, dy = last > 0 ? (y0 << 16) / last : 0;
  // The corner of band i; the last band reaches the quadrant's edges.
  auto corner = [&](int i) -> TPoint {
    if (i >= last) return {0, 0};
    return {static_cast<int>(((x0 << 16) - dx * i) >> 16), static_cast<int>(((y0 << 16) - dy * i) >> 16)};
  };
  const std::vector<TMirrorSpan> columns = MirrorSpans(P.Shown.Left, P.Shown.Right, quadrantW);
  const std::vector<TMirrorSpan> rows = MirrorSpans(P.Shown.Top, P.Shown.Bottom, quadrantH);
  TRect needed{quadrantW, quadrantH, 0, 0};
  for (const TMirrorSpan& span : columns) {
    const auto [first, end] = QuadrantStretch(span, P.W);
    needed.Left = std::min(needed.Left, first), needed.Right = std::max(needed.Right, end);
  }
  for (const TMirrorSpan& span : rows) {
    const auto [first, end] = QuadrantStretch(span, P.H);
    needed.Top = std::min(needed.Top, first), needed.Bottom = std::max(needed.Bottom, end);
  }
  TBitmap quadrant(needed.Width(), needed.Height());
  quadrant.SetPixelFormat(pf32bit);
  const TShownGradient part{P.W, P.H, needed, &quadrant};
  ForEachBand(TRamp(Stop, Start, last), last, Extra, last, [&](int First, int End, TColor Colour) {
    const TPoint outer = corner(End);
    const TPoint inner = First == 0 ? TPoint{quadrantW, quadrantH} : corner(First - 1);
    part.Fill(TRect{outer.X, outer.Y, inner.X, quadrantH}, Colour);
    part.Fill(TRect{inner.X, outer.Y, quadrantW, inner.Y}, Colour);
  });
  for (const TMirrorSpan& column : columns)
    for (const TMirrorSpan& row : rows) {
      const int w = column.To - column.From, h = row.To - row.From;
      const int x = column.From - P.Shown.Left, y = row.From - P.Shown.Top;
      const int sx = QuadrantStretch(column, P.W).first - needed.Left;
      const int sy = QuadrantStretch(row, P.H).first - needed.Top;
      // A negative extent mirrors, from the far edge of the target back.
      StretchBlt(P.Surface->Canvas(), column.Mirrored ? x + w - 1 : x, row.Mirrored ? y + h - 1 : y,
                 column.Mirrored ? -w : w, row.Mirrored ? -h : h, quadrant.Canvas(), sx, sy, w, h, SRCCOPY);
    }
}

bool IsBox(TEcGradientDirection Direction) {
  return Direction == gdHorizontalBox || Direction == gdVerticalBox || Direction == gdSquareBox ||
         Direction == gdBigSquareBox;
}

void PaintShown(const TShownGradient& P, TEcGradientDirection Direction, TColor Start, TColor Stop, int BandSize) {
  const int extra = BandExtra(BandSize, IsBox(Direction));
  const bool solid = ColorToRGB(Start) == ColorToRGB(Stop);
  switch (Direction) {
    case gdHorizontalEnd:
    case gdHorizontalCenter: return PaintLinear(P, false, Direction == gdHorizontalCenter, Start, Stop, extra);
    case gdVerticalEnd:
    case gdVerticalCenter: return PaintLinear(P, true, Direction == gdVerticalCenter, Start, Stop, extra);
    case gdDiagonalUp:
    case gdDiagonalDown:
      if (solid) break;
      return PaintDiagonal(P, Direction == gdDiagonalUp, Start, Stop, extra);
    default:
      if (solid || P.W < 3 || P.H <= 2) break;
      return PaintBox(P, Direction, Start, Stop, extra);
  }
  FillSolid(P.Surface->Canvas(), Rect(0, 0, P.Shown.Width(), P.Shown.Height()), Start);
}

}  // namespace

void PaintGradientRect(TCanvas* Canvas, const TRect& R, TEcGradientDirection Direction, TColor Start, TColor Stop,
                       int BandSize) {
  const std::int64_t w = std::abs(std::int64_t{R.Right} - R.Left), h = std::abs(std::int64_t{R.Bottom} - R.Top);
  if (w == 0 || h == 0 || w > INT_MAX || h > INT_MAX) return;
  // What the canvas shows of the rectangle, in the rectangle's coordinates.
  const TRect clip = Canvas->ClipRect();
  const std::int64_t left = std::max<std::int64_t>(clip.Left - std::int64_t{R.Left}, 0);
  const std::int64_t top = std::max<std::int64_t>(clip.Top - std::int64_t{R.Top}, 0);
  const std::int64_t right = std::min<std::int64_t>(clip.Right - std::int64_t{R.Left}, w);
  const std::int64_t bottom = std::min<std::int64_t>(clip.Bottom - std::int64_t{R.Top}, h);
  if (left >= right || top >= bottom) return;
  const TRect shown{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
  TBitmap surface(shown.Width(), shown.Height());
  surface.SetPixelFormat(pf32bit);
  PaintShown({static_cast<int>(w), static_cast<int>(h), shown, &surface}, Direction, Start, Stop, BandSize);
  Canvas->Draw(R.Left + shown.Left, R.Top + shown.Top, &surface);
}

TRect ShownPartOf(TCanvas* Canvas, const TRect& R) {
  TRect shown;
  if (!IntersectRect(shown, R, Canvas->ClipRect())) return {};
  shown.Right = shown.Left + std::min(shown.Width(), std::max(Screen->Width(), 1));
  shown.Bottom = shown.Top + std::min(shown.Height(), std::max(Screen->Height(), 1));
  return shown;
}

// ---------------------------------------------------------------------------
// Parent backgrounds

bool PaintParentBackground(TControl* Control, HDC DC, bool InvalidateParent) {
  TWinControl* parent = Control->Parent();
  if (!parent) return true;
  const TLiveGuard parentAlive(parent);
  const bool alive = DrawParentBackground(Control, DC);
  if (InvalidateParent && parentAlive && !dynamic_cast<TCustomControl*>(parent) && !dynamic_cast<TCustomForm*>(parent))
    parent->Invalidate();
  return alive;
}

bool PaintParentBackgroundOnCanvas(TControl* Control, TCanvas* Canvas, bool InvalidateParent) {
  return PaintParentBackground(Control, Canvas->Handle(), InvalidateParent);
}
