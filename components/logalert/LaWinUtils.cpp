/*
 * Helpers for painting, fonts, keyboard, shell and text drawing on the framework's Screen and
 * canvas objects. Besides thin wrappers, the gradient fill splits the rectangle's span into equal
 * bands, colours each by interpolating every RGB channel from start to end, and fills leftover
 * pixels with the end colour. A guard restores the brush and unlocks the canvas however the fill
 * ends.
 */
#include "components/logalert/LaWinUtils.h"

#include <cstdlib>

#include "framework/controls/Controls.h"
#include "framework/controls/Forms.h"
#include "framework/graphics/GdiDraw.h"
#include "framework/core/Shell.h"

void GetDesktopWorkArea(TRect& Rect) {
  // With no Screen the rectangle stays empty; an empty work area falls back to the whole screen
  // size.
  Rect = Screen ? Screen->WorkAreaRect() : TRect{};
  if (Rect.IsEmpty() && Screen) Rect = Bounds(0, 0, Screen->Width(), Screen->Height());
}

namespace {

struct GradientBand {
  int start;
  int size;
  TColor color;
};

// Interpolates each byte channel on its own, so index 0 gives start and index count-1 gives end
// exactly. For a channel going from 0 to 255 with count 3, index 1 gives MulDiv(1, 255, 2) = 128,
// since MulDiv rounds. Callers pass a count of at least 2.
TColor BandColor(TColor start, TColor end, int index, int count) {
  auto channel = [&](int shift) {
    const int from = (start >> shift) & 0xFF, to = (end >> shift) & 0xFF;
    return static_cast<TColor>(from + MulDiv(index, to - from, count - 1)) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

void FillBand(TCanvas* Canvas, const TRect& Rect, bool vertical, int from, int size, TColor color) {
  const TRect band = vertical ? TRect{Rect.Left, from, Rect.Right, from + size}
                              : TRect{from, Rect.Top, from + size, Rect.Bottom};
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(color);
  Canvas->FillRect(band);
}

}  // namespace

namespace {

// Puts the brush back and unlocks the canvas however the painting ends.
class TGradientCanvasGuard {
public:
  explicit TGradientCanvasGuard(TCanvas* Canvas)
      : FCanvas(Canvas), FColor(Canvas->Brush()->Color()), FStyle(Canvas->Brush()->Style()) {
    FCanvas->Lock();
  }
  ~TGradientCanvasGuard() {
    FCanvas->Brush()->SetColor(FColor);
    FCanvas->Brush()->SetStyle(FStyle);
    FCanvas->Unlock();
  }

private:
  TCanvas* FCanvas;
  TColor FColor;
  TBrushStyle FStyle;
};

}  // namespace

void GradientFillRect(TCanvas* Canvas, const TRect& Rect, TColor StartColor, TColor EndColor, int Direction,
                      std::uint8_t Colors) {
  if (StartColor == clNone && EndColor == clNone) return;
  // An empty rectangle is skipped only under the MM_TEXT mapping mode; otherwise painting goes on,
  // using the absolute spans.
  if (Rect.IsEmpty() && GetMapMode(Canvas->Handle()) == MM_TEXT) return;
  TGradientCanvasGuard guard(Canvas);
  TColor start = ColorToRGB(StartColor), end = ColorToRGB(EndColor);
  // Directions 1 and 3 swap the colours, so the bands still run from the top or left origin with
  // the colours reversed.
  if (Direction == 1 || Direction == 3) std::swap(start, end);
  const bool vertical = Direction == 0 || Direction == 1;
  const int extent = vertical ? RectSpanY(Rect) : RectSpanX(Rect);
  const int origin = vertical ? Rect.Top : Rect.Left;
  if (Colors < 2 || start == end) return FillBand(Canvas, Rect, vertical, origin, extent, start);
  // There are at least two bands, and never more than the span has pixels. A span of 100 with 3
  // colours gives size 33, bands at 0, 33 and 66, and the leftover pixel at 99 in the end colour.
  // A span of 1 gives size 0, so the loop paints nothing and that pixel takes the end colour.
  const int count = std::max(2, std::min<int>(Colors, extent));
  const int size = extent / count;
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetMode(pmCopy);
  for (int i = 0; size > 0 && i < count; ++i)
    FillBand(Canvas, Rect, vertical, origin + i * size, size, BandColor(start, end, i, count));
  const int remainder = extent % count;
  if (remainder > 0) FillBand(Canvas, Rect, vertical, origin + extent - remainder, remainder, end);
}

bool IsActiveWindowOfThisThread() { return Screen && Screen->ActiveForm() != nullptr; }

void ApplyTrackFontOptions(TFont* Font, const TFont* SourceFont, TLaTrackFontOptions Options) {
  using O = TLaTrackFontOption;
  if (!Options.Contains(O::hoFollowFont)) return;
  if (!Options.Contains(O::hoPreserveCharSet)) Font->SetCharset(SourceFont->Charset());
  if (!Options.Contains(O::hoPreserveColor)) Font->SetColor(SourceFont->Color());
  if (!Options.Contains(O::hoPreserveHeight)) Font->SetHeight(SourceFont->Height());
  if (!Options.Contains(O::hoPreserveName)) Font->SetName(SourceFont->Name());
  if (!Options.Contains(O::hoPreservePitch)) Font->SetPitch(SourceFont->Pitch());
  if (!Options.Contains(O::hoPreserveStyle)) Font->SetStyle(SourceFont->Style());
}

int CanvasTextHeight(TCanvas* Canvas) {
  TEXTMETRIC metrics{};
  GetTextMetrics(Canvas->Handle(), metrics);
  return metrics.tmHeight;
}

bool IsKeyPressed(int VirtualKey) { return (GetKeyState(VirtualKey) & 0x8000) != 0; }

bool OpenWithShell(const String& FileName) { return ShellOpen(FileName); }

int RectSpanX(const TRect& Rect) { return std::abs(Rect.Right - Rect.Left); }

int RectSpanY(const TRect& Rect) { return std::abs(Rect.Bottom - Rect.Top); }

int CanvasDrawText(TCanvas* Canvas, const String& Text, int Length, TRect& Rect, unsigned Flags) {
  return CanvasDrawTextBuffer(Canvas, Text, Length, Rect, Flags & ~DT_MODIFYSTRING);
}

int CanvasDrawTextBuffer(TCanvas* Canvas, const String& Buffer, int Length, TRect& Rect, unsigned Flags) {
  return DrawText(Canvas->Handle(), Buffer, Length, Rect, Flags);
}

bool SameGuid(const TGUID& A, const TGUID& B) { return A == B; }
