/*
 * Paints the pieces the toolbar controls share. The colour helpers resolve a TColor to RGB and
 * then blend, shade or pack its channels. DrawGradient fills a rectangle with colour bands. The
 * glyph painters build arrows, etched lines and caption-button shapes from short segments and
 * single pixels, and they leave the pen colour changed. A private splitter strips the '&' markers
 * so that DrawVerticalHotkeyText can underline the hotkey.
 */
#include "components/office/OxPaintUtils.h"

#include <algorithm>
#include <cmath>

#include "framework/controls/Forms.h"

namespace {

// Rounds halves to the even neighbour, as the painters always have.
int RoundEven(double Value) { return static_cast<int>(std::nearbyint(Value)); }

// A zero channel becomes the percent itself (20 gives 20, a negative gives 0). Any other channel
// is scaled by 100 + Percent, capped at 100, so a positive percent leaves it as it is. Example:
// 200 at -25 gives 0.75 × 200 = 150.
int ShadeChannel(int Channel, int Percent) {
  if (Channel == 0) return std::max(0, Percent);
  return RoundEven(std::min(100, 100 + Percent) / 100.0 * Channel);
}

void Line(TCanvas* Canvas, int X1, int Y1, int X2, int Y2) {
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

void Pixel(TCanvas* Canvas, int X, int Y, TColor Color) { Canvas->SetPixels(X, Y, Color); }

}  // namespace

std::uint32_t ColorToARGB(TColor Color) {
  const TColor rgb = ColorToRGB(Color);
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(rgb)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(rgb)) << 8) | static_cast<std::uint32_t>(GetBValue(rgb));
}

TColor BlendColor(TColor Color1, TColor Color2, int Percent) {
  if (Percent >= 100) return Color1;
  if (Percent <= 0) return Color2;
  // Example: 60 percent of 255 and 100 gives 0.6 × 255 + 0.4 × 100 = 193.
  const TColor c1 = ColorToRGB(Color1), c2 = ColorToRGB(Color2);
  const double p = Percent / 100.0;
  const auto mix = [p](int A, int B) { return RoundEven(p * A + (1 - p) * B); };
  return RGB(mix(GetRValue(c1), GetRValue(c2)), mix(GetGValue(c1), GetGValue(c2)), mix(GetBValue(c1), GetBValue(c2)));
}

TColor ShadeColor(TColor Color, int Percent) { return ShadeColorRGB(Color, Percent, Percent, Percent); }

TColor ShadeColorRGB(TColor Color, int PercentRed, int PercentGreen, int PercentBlue) {
  const TColor rgb = ColorToRGB(Color);
  return RGB(ShadeChannel(GetRValue(rgb), PercentRed), ShadeChannel(GetGValue(rgb), PercentGreen),
             ShadeChannel(GetBValue(rgb), PercentBlue));
}

void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, bool Horizontal, const TRect& R, int Steps,
                  TGradientSpread Spread) {
  // Zero or negative Steps still paint one band over the whole extent.
  const int n = std::max(1, Steps);
  const int shortBy = Spread == TGradientSpread::gsToolBar ? 1 : 0;
  // A toolbar spread drops one pixel before dividing: 100 pixels over 40 steps gives bands of 99 /
  // 40 = 2.475.
  const double band = (Horizontal ? R.Right - shortBy - R.Left : R.Bottom - shortBy - R.Top) / static_cast<double>(n);
  const TColor from = ColorToRGB(FromColor), to = ColorToRGB(ToColor);
  const auto channel = [n](int From, int To, int I) { return From + RoundEven(I * (To - From) / static_cast<double>(n)); };
  for (int i = 0; i < n; ++i) {
    const TColor color = RGB(channel(GetRValue(from), GetRValue(to), i), channel(GetGValue(from), GetGValue(to), i),
                             channel(GetBValue(from), GetBValue(to), i));
    Canvas->Pen()->SetColor(color);
    Canvas->Brush()->SetColor(color);
    // Each start is rounded from the exact offset, so rounding errors never add up, and it is then
    // narrowed to a signed 16-bit value. The stop adds one pixel past the rounded width, so
    // neighbouring bands overlap and leave no gap. With 2.475, band 1 covers Left + 2 to Left + 5.
    const int start = static_cast<std::int16_t>((Horizontal ? R.Left : R.Top) + RoundEven(i * band));
    const int stop = start + RoundEven(band) + 1;
    if (Horizontal) Canvas->Rectangle(start, R.Top, stop, R.Bottom);
    else Canvas->Rectangle(R.Left, start, R.Right, stop);
  }
}

// Outlines the line one pixel to each side in two colours. Only StartPoint's X (vertical) or Y
// (horizontal) fixes the cross position, and EndPoint gives only the far end.
void DrawEtchedLine(TCanvas* Canvas, TPoint StartPoint, TPoint EndPoint, bool Raised, bool Vertical) {
  const TColor first = Raised ? clWhite : clBtnShadow, second = Raised ? clBtnShadow : clWhite;
  Canvas->Pen()->SetColor(first);
  if (Vertical) {
    const int x = StartPoint.X;
    Canvas->Polyline({{x - 1, StartPoint.Y - 1}, {x - 1, EndPoint.Y}, {x + 1, EndPoint.Y}});
    Canvas->Pen()->SetColor(second);
    Canvas->Polyline({{x + 1, EndPoint.Y}, {x + 1, StartPoint.Y}, {x - 1, StartPoint.Y}});
  } else {
    const int y = StartPoint.Y;
    Canvas->Polyline({{StartPoint.X - 1, y + 1}, {StartPoint.X - 1, y - 1}, {EndPoint.X + 1, y - 1}});
    Canvas->Pen()->SetColor(second);
    Canvas->Polyline({{EndPoint.X + 1, y - 1}, {EndPoint.X + 1, y + 1}, {StartPoint.X, y + 1}});
  }
}

void CenteredRect(TRect& R, int Width, int Height) {
  // Integer halving gives an odd leftover pixel to the far side: Left 0, Right 10 and Width 5 give
  // Right (0 + 10 + 5) / 2 = 7 and Left 2.
  R.Right = (R.Left + R.Right + Width) / 2;
  R.Left = R.Right - Width;
  R.Bottom = (R.Top + R.Bottom + Height) / 2;
  R.Top = R.Bottom - Height;
}

void DrawDropDownArrow(TCanvas* Canvas, TPoint P, TColor Color, bool PointingDown, TColor Highlight) {
  const int x = P.X, y = P.Y;
  Canvas->Pen()->SetColor(Color);
  if (PointingDown) {
    Line(Canvas, x, y, x + 5, y);
    Line(Canvas, x + 1, y + 1, x + 4, y + 1);
    // The highlight pixels are set after the body, so where they meet it they win.
    Pixel(Canvas, x + 2, y + 2, Color);
    for (const TPoint& p : {TPoint{x, y + 1}, {x + 4, y + 1}, {x + 1, y + 2}, {x + 3, y + 2}, {x + 2, y + 3}})
      Pixel(Canvas, p.X, p.Y, Highlight);
  } else {
    Line(Canvas, x, y, x, y + 5);
    Line(Canvas, x + 1, y + 1, x + 1, y + 4);
    Pixel(Canvas, x + 2, y + 2, Color);
    for (const TPoint& p : {TPoint{x + 2, y + 1}, {x + 1, y + 4}, {x + 3, y + 2}}) Pixel(Canvas, p.X, p.Y, Highlight);
  }
}

void DrawSmallDropDownArrow(TCanvas* Canvas, TPoint P, TColor Color) {
  Canvas->Pen()->SetColor(Color);
  Line(Canvas, P.X, P.Y, P.X + 5, P.Y);
  Line(Canvas, P.X + 1, P.Y + 1, P.X + 4, P.Y + 1);
  Pixel(Canvas, P.X + 2, P.Y + 2, Color);
}

void DrawCloseGlyph(TCanvas* Canvas, const TRect& R, TColor Color, int Size) {
  // A third of the slack goes before the glyph, so it sits up and left of centre: width 16 and
  // Size 7 start it 3 pixels in. Each diagonal is drawn twice, one pixel apart, for strokes two
  // pixels wide.
  const int x = R.Left + (R.Width() - Size) / 3, y = R.Top + (R.Height() - Size) / 3;
  Canvas->Pen()->SetColor(Color);
  for (int dx = 0; dx < 2; ++dx) {
    Line(Canvas, x + dx, y, x + dx + Size + 1, y + Size + 1);
    Line(Canvas, x + dx + Size, y, x + dx - 1, y + Size + 1);
  }
}

void DrawRestoreGlyph(TCanvas* Canvas, const TRect& R, TColor Color) {
  // Fits an 8-pixel square placed as in DrawCloseGlyph: a back window with a doubled top and a
  // right side, and a front window lower left with its own doubled top and outline.
  const int x = R.Left + (R.Width() - 8) / 3, y = R.Top + (R.Height() - 8) / 3;
  Canvas->Pen()->SetColor(Color);
  Line(Canvas, x + 2, y, x + 8, y);
  Line(Canvas, x + 2, y + 1, x + 8, y + 1);
  Line(Canvas, x + 8, y, x + 8, y + 6);
  Line(Canvas, x, y + 3, x + 7, y + 3);
  Line(Canvas, x, y + 4, x + 7, y + 4);
  Canvas->Polyline({{x, y + 4}, {x, y + 8}, {x + 6, y + 8}, {x + 6, y + 4}});
}

void DrawMaximizeGlyph(TCanvas* Canvas, const TRect& R, TColor Color) {
  const int x = R.Left + (R.Width() - 8) / 3, y = R.Top + (R.Height() - 8) / 3;
  Canvas->Pen()->SetColor(Color);
  Line(Canvas, x, y + 1, x + 9, y + 1);
  Line(Canvas, x, y + 2, x + 9, y + 2);
  Canvas->Polyline({{x, y + 2}, {x, y + 8}, {x + 8, y + 8}, {x + 8, y + 2}});
}

void DrawMinimizeGlyph(TCanvas* Canvas, const TRect& R, TColor Color) {
  const int x = R.Left + (R.Width() - 6) / 3, y = R.Top + R.Height() / 2;
  Canvas->Pen()->SetColor(Color);
  Line(Canvas, x, y, x + 6, y);
  Line(Canvas, x, y + 1, x + 6, y + 1);
}

namespace {

struct THotkeyText {
  String Text;             // without the markers
  std::size_t Hotkey = 0;  // where the hotkey character starts
  std::size_t HotkeyLength = 0;
};

// Gives the bytes in a UTF-8 sequence from its lead byte; ASCII and continuation bytes count as 1.
std::size_t Utf8Length(unsigned char Lead) {
  if (Lead >= 0xF0) return 4;
  if (Lead >= 0xE0) return 3;
  return Lead >= 0xC0 ? 2 : 1;
}

// A '&' before another byte is dropped and that byte is kept, so '&&' yields one '&' and a
// trailing '&' stays. The first other marker sets the hotkey, with its length clamped to the bytes
// left; the rest of a multibyte hotkey is copied in later rounds. 'Fi&le' gives 'File', with
// Hotkey 2 and length 1.
THotkeyText SplitHotkey(const String& Text) {
  THotkeyText result;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != '&' || i + 1 == Text.size()) {
      result.Text += Text[i];
      continue;
    }
    ++i;
    if (Text[i] != '&' && result.HotkeyLength == 0) {
      result.Hotkey = result.Text.size();
      result.HotkeyLength = std::min(Utf8Length(Text[i]), Text.size() - i);
    }
    result.Text += Text[i];
  }
  return result;
}

}  // namespace

void DrawVerticalHotkeyText(TCanvas* Canvas, const String& Text, TPoint P) {
  const THotkeyText caption = SplitHotkey(Text);
  Canvas->TextOut(P.X, P.Y, caption.Text);
  if (caption.HotkeyLength == 0) return;
  // The underline sits a font height less one to the left of P.X. It runs down from the width of
  // the text before the hotkey, for the width of the hotkey itself.
  const int x = P.X - Canvas->TextHeight(caption.Text) + 1;
  const int y = P.Y + Canvas->TextWidth(caption.Text.substr(0, caption.Hotkey));
  Canvas->Pen()->SetColor(Canvas->Font()->Color());
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->MoveTo(x, y);
  Canvas->LineTo(x, y + Canvas->TextWidth(caption.Text.substr(caption.Hotkey, caption.HotkeyLength)));
}

bool IsScalableScreenFont(TCanvas* Canvas) {
  if (!Canvas) return false;
  TEXTMETRIC metrics;
  // The metrics are those of the font selected into the canvas handle, and a failed query answers
  // false.
  if (!GetTextMetrics(Canvas->Handle(), metrics)) return false;
  const bool vector = metrics.tmPitchAndFamily & TMPF_VECTOR, device = metrics.tmPitchAndFamily & TMPF_DEVICE;
  return vector && !device && Screen->Fonts()->IndexOf(Canvas->Font()->Name()) >= 0;
}

void TWinCtrl::PaintControls(TWinControl* Control, TCanvas* DC, TControl* First) {
  // A descendant that publishes the protected painter lets it be called on
  // any window control.
  struct TPublished : TWinControl {
    using TWinControl::PaintControls;
  };
  // &TPublished::PaintControls names TWinControl's member, so the pointer applies to Control
  // whatever its class, and no TPublished object is ever made.
  void (TWinControl::*paint)(TCanvas*, TControl*) = &TPublished::PaintControls;
  (Control->*paint)(DC, First);
}
