#include "components/controls/EcPaintUtils.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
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

void FlipBitmapVertically(TBitmap* Bitmap) {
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

namespace {

// One colour ramp in 16.16 fixed point: Steps steps from From towards To.
class TRamp {
public:
  TRamp(TColor From, TColor To, int Steps, int BandPixels) : FBand(BandPixels) {
    const TColor a = ColorToRGB(From), b = ColorToRGB(To);
    const int from[3] = {GetRValue(a), GetGValue(a), GetBValue(a)};
    const int to[3] = {GetRValue(b), GetGValue(b), GetBValue(b)};
    for (int c = 0; c < 3; ++c) {
      FStart[c] = std::int64_t{from[c]} << 16;
      // A ramp without steps (a single pixel) keeps its first colour.
      FStep[c] = Steps > 0 ? (std::int64_t{to[c] - from[c]} * 65536) / Steps : 0;
    }
  }
  // The colour at step K, held over bands of the band size.
  TColor At(int K) const {
    K -= K % FBand;
    int channel[3];
    for (int c = 0; c < 3; ++c) channel[c] = static_cast<int>((FStart[c] + FStep[c] * K) >> 16);
    return static_cast<TColor>(RGB(channel[0], channel[1], channel[2]));
  }

private:
  std::int64_t FStart[3] = {};
  std::int64_t FStep[3] = {};
  int FBand;
};

// Pixels of one band: m + 1, where m = 255 div n (256 div n for boxes) for n
// above 8, else n - 1.
int BandPixels(int BandSize, bool Box) {
  if (BandSize > 8) return (Box ? 256 : 255) / BandSize + 1;
  return std::max(BandSize - 1, 0) + 1;
}

using TColorAt = std::function<TColor(int X, int Y)>;

// The colour along one axis of Length pixels: End (the stop colour at the far
// end) or Center (the stop colour in the middle).
std::vector<TColor> LinearColors(int Length, bool Center, TColor Start, TColor Stop, int Band) {
  std::vector<TColor> colors(static_cast<std::size_t>(Length));
  if (!Center) {
    const TRamp ramp(Stop, Start, Length - 1, Band);
    for (int i = 0; i < Length; ++i) colors[i] = ramp.At(Length - 1 - i);
    return colors;
  }
  const int mid = Length / 2;
  const TRamp upper(Stop, Start, mid, Band);
  const TRamp lower(Start, Stop, Length - 1 - mid, Band);
  for (int i = 0; i <= mid; ++i) colors[i] = upper.At(mid - i);
  for (int i = mid + 1; i < Length; ++i) colors[i] = lower.At(Length - 1 - i);
  return colors;
}

TColorAt DiagonalColors(int W, int H, bool Up, TColor Start, TColor Stop, int Band) {
  const int steps = static_cast<int>(std::sqrt(double(W) * W + double(H) * H)) + 1;
  const int half = std::max(steps / 2, 1);
  auto ramp = std::make_shared<TRamp>(Start, Stop, steps, Band);
  return [=](int x, int y) {
    if (Up) y = H - 1 - y;
    const double t = (x + 0.5) / W + (y + 0.5) / H;
    return ramp->At(std::min(static_cast<int>(t * half), steps));
  };
}

// Concentric rectangles: one quadrant computed, mirrored into the others.
TColorAt BoxColors(int W, int H, TEcGradientDirection Direction, TColor Start, TColor Stop, int Band) {
  const int fx = (Direction == gdHorizontalBox || Direction == gdBigSquareBox) ? W / 4 : 0;
  const int fy = (Direction == gdVerticalBox || Direction == gdBigSquareBox) ? H / 4 : 0;
  const int cx = (W - 1) / 2, cy = (H - 1) / 2;
  const std::int64_t x0 = cx - fx, y0 = cy - fy;
  const int last = static_cast<int>(std::max(x0, y0));
  // The corner of band i: both coordinates shrink in step towards 0.
  const std::int64_t dx = last > 0 ? (x0 << 16) / last : 0, dy = last > 0 ? (y0 << 16) / last : 0;
  auto ramp = std::make_shared<TRamp>(Stop, Start, last, Band);
  return [=](int x, int y) {
    const std::int64_t mx = std::min(x, W - 1 - x), my = std::min(y, H - 1 - y);
    int band = 0;
    while (band < last && mx < ((x0 << 16) - dx * band) >> 16 && my < ((y0 << 16) - dy * band) >> 16) ++band;
    return ramp->At(band);
  };
}

bool IsBox(TEcGradientDirection Direction) {
  return Direction == gdHorizontalBox || Direction == gdVerticalBox || Direction == gdSquareBox ||
         Direction == gdBigSquareBox;
}

TColorAt GradientColors(int W, int H, TEcGradientDirection Direction, TColor Start, TColor Stop, int Band) {
  const TColor solid = ColorToRGB(Start);
  auto fill = [solid](int, int) { return solid; };
  switch (Direction) {
    case gdHorizontalEnd:
    case gdHorizontalCenter: {
      auto rows = std::make_shared<std::vector<TColor>>(
          LinearColors(H, Direction == gdHorizontalCenter, Start, Stop, Band));
      return [rows](int, int y) { return (*rows)[y]; };
    }
    case gdVerticalEnd:
    case gdVerticalCenter: {
      auto columns = std::make_shared<std::vector<TColor>>(
          LinearColors(W, Direction == gdVerticalCenter, Start, Stop, Band));
      return [columns](int x, int) { return (*columns)[x]; };
    }
    case gdDiagonalUp:
    case gdDiagonalDown:
      if (ColorToRGB(Start) == ColorToRGB(Stop)) return fill;
      return DiagonalColors(W, H, Direction == gdDiagonalUp, Start, Stop, Band);
    default:
      if (ColorToRGB(Start) == ColorToRGB(Stop) || W < 3 || H <= 2) return fill;
      return BoxColors(W, H, Direction, Start, Stop, Band);
  }
}

}  // namespace

void PaintGradientRect(TCanvas* Canvas, const TRect& R, TEcGradientDirection Direction, TColor Start, TColor Stop,
                       int BandSize) {
  const int w = std::abs(R.Right - R.Left), h = std::abs(R.Bottom - R.Top);
  if (w == 0 || h == 0) return;
  const TColorAt colorAt = GradientColors(w, h, Direction, Start, Stop, BandPixels(BandSize, IsBox(Direction)));
  TBitmap surface(w, h);
  surface.SetPixelFormat(pf24bit);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = surface.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const TColor c = colorAt(x, y);
      row[3 * x] = static_cast<std::uint8_t>(GetBValue(c));
      row[3 * x + 1] = static_cast<std::uint8_t>(GetGValue(c));
      row[3 * x + 2] = static_cast<std::uint8_t>(GetRValue(c));
    }
  }
  Canvas->Draw(R.Left, R.Top, &surface);
}

// ---------------------------------------------------------------------------
// Parent backgrounds

void PaintParentBackground(TControl* Control, HDC DC, bool InvalidateParent) {
  TWinControl* parent = Control->Parent();
  if (!parent) return;
  DrawParentBackground(Control, DC);
  if (InvalidateParent && !dynamic_cast<TCustomControl*>(parent) && !dynamic_cast<TCustomForm*>(parent))
    parent->Invalidate();
}

void PaintParentBackgroundOnCanvas(TControl* Control, TCanvas* Canvas, bool InvalidateParent) {
  PaintParentBackground(Control, Canvas->Handle(), InvalidateParent);
}
