/*
 * Draws and measures the Office painters' captions in one of two ways: through the Windows
 * DrawText call, or through the antialiasing drawing library using a TCaptionTools bundle built
 * for each call. Each public drawer puts the measured box for non-empty text into TextRect, and
 * paints only when Draw is set, so callers can measure without drawing. Only DrawTrimmedText
 * shortens text that overflows the layout width.
 */
#include "components/office/OxTextPaint.h"

#include <cmath>

#include "components/office/OxPaintUtils.h"
#include "framework/graphics/GdiDraw.h"

namespace {

// Text colour of captions drawn with Enabled false, on both paths.
constexpr TColor DisabledTextColor = 0x808080;
// Layout width used to measure text on one unwrapped line, so that its natural width can be
// compared with the real layout.
constexpr float WideBox = 1000;

TAaStringAlignment AlignmentOf(TTextAlign Alignment) {
  switch (Alignment) {
    case TTextAlign::taLeft: return TAaStringAlignment::Near;
    case TTextAlign::taRight: return TAaStringAlignment::Far;
    default: return TAaStringAlignment::Center;
  }
}

// Rounds the origin and the size separately: X 2.5 and Width 10.4 give Left 3 and Right 13.
TRect Rounded(const TGPRectF& Box) {
  const int x = std::lround(Box.X), y = std::lround(Box.Y);
  return TRect{x, y, x + static_cast<int>(std::lround(Box.Width)), y + static_cast<int>(std::lround(Box.Height))};
}

// The objects one antialiased caption needs, freed together.
struct TCaptionTools {
  TGPGraphics Graphics;
  // Family is declared before Font, which is built from it, so it is constructed first.
  TGPFontFamily Family;
  TGPFont Font;
  TGPStringFormat Format;
  TGPSolidBrush Brush;

  TCaptionTools(TCanvas* Canvas, const TFont* AFont, int Style, TTextAlign Alignment, TAntiAlias AntiAlias,
                bool Enabled)
      : Graphics(Canvas->Handle()),
        Family(AFont->Name()),
        Font(&Family, AFont->Size(), Style, TAaUnit::Point),
        Brush(ColorToARGB(Enabled ? AFont->Color() : DisabledTextColor)) {
    Format.SetAlignment(AlignmentOf(Alignment));
    Format.SetLineAlignment(TAaStringAlignment::Center);
    Format.SetHotkeyPrefix(TAaHotkeyPrefix::Show);
    Graphics.SetTextRenderingHint(TextRenderingHintOf(AntiAlias));
  }
  TGPRectF Measure(const String& Text, const TGPRectF& Layout) {
    TGPRectF box{};
    Graphics.MeasureString(Text, -1, &Font, Layout, &Format, box);
    return box;
  }
  // The width the text takes on one line, measured in a box WideBox wide.
  float WidthOf(const String& Text, const TGPRectF& Layout) {
    return Measure(Text, MakeRect(Layout.X, Layout.Y, WideBox, Layout.Height)).Width;
  }
};

bool UsesPlainText(TCanvas* Canvas, TAntiAlias AntiAlias) {
  return AntiAlias == TAntiAlias::aaNone || !IsScalableScreenFont(Canvas);
}

// Drops characters from the end until the text and its suffix fit Width.
String TrimmedToWidth(TCaptionTools& Tools, String Text, const String& Suffix, const TGPRectF& Layout) {
  // Each pass drops the last byte, then any UTF-8 continuation bytes and one lead byte before it,
  // so the text never ends inside a multibyte sequence. When nothing fits, only Suffix is
  // returned.
  while (!Text.empty() && Tools.WidthOf(Text + Suffix, Layout) > Layout.Width) {
    Text.pop_back();
    while (!Text.empty() && (static_cast<unsigned char>(Text.back()) & 0xC0) == 0x80) Text.pop_back();
    if (!Text.empty() && static_cast<unsigned char>(Text.back()) >= 0xC0) Text.pop_back();
  }
  return Text + Suffix;
}

}  // namespace

// Bold with underline, for example, gives AaFontStyleBold | AaFontStyleUnderline; other styles add
// nothing.
int GdipFontStyle(const TFont* Font) {
  const TFontStyles style = Font->Style();
  return (style.Contains(fsBold) ? AaFontStyleBold : 0) | (style.Contains(fsItalic) ? AaFontStyleItalic : 0) |
         (style.Contains(fsUnderline) ? AaFontStyleUnderline : 0);
}

// aaAntiAlias and aaNone both map to grid-fitted antialiasing.
TAaTextRenderingHint TextRenderingHintOf(TAntiAlias AntiAlias) {
  return AntiAlias == TAntiAlias::aaClearType ? TAaTextRenderingHint::ClearTypeGridFit
                                              : TAaTextRenderingHint::AntiAliasGridFit;
}

void DrawTrimmedText(TCanvas* Canvas, TTextAlign Alignment, unsigned GdiFormat, TRect& TextRect, bool WordWrap,
                     bool Ellipsis, TAntiAlias AntiAlias, bool Draw, bool Enabled, const TFont* Font,
                     const String& Text, const TGPRectF& Layout) {
  // Empty text leaves an empty TextRect and draws nothing.
  TextRect = TRect{};
  if (Text.empty()) return;
  Canvas->Font()->SetName(Font->Name());
  if (UsesPlainText(Canvas, AntiAlias)) {
    // This path measures one line from the origin, never trims, and draws with the caller's
    // GdiFormat.
    TextRect = TRect{0, 0, 1000, 100};
    DrawText(Canvas, Text, -1, TextRect, DT_CALCRECT | DT_SINGLELINE);
    if (!Draw) return;
    TRect target = Rounded(Layout);
    DrawText(Canvas, Text, -1, target, GdiFormat);
    return;
  }
  TCaptionTools tools(Canvas, Font, AaFontStyleRegular, Alignment, AntiAlias, Enabled);
  // When only measuring, or when wrapping without an ellipsis, the text is measured inside Layout.
  // Otherwise its single-line width is taken, so that any overflow shows.
  const bool inLayout = !Draw || (WordWrap && !Ellipsis);
  const TGPRectF measured =
      tools.Measure(Text, inLayout ? Layout : MakeRect(Layout.X, Layout.Y, WideBox, Layout.Height));
  TextRect = Rounded(measured);
  if (!Draw) return;
  String shown = Text;
  // With Layout 50 wide, Ellipsis on and text measuring 80, characters are cut until the text plus
  // "..." measures at most 50.
  if (measured.Width > Layout.Width && (Ellipsis || !WordWrap))
    shown = TrimmedToWidth(tools, Text, Ellipsis ? "..." : "", Layout);
  tools.Graphics.DrawString(shown, -1, &tools.Font, Layout, &tools.Format, &tools.Brush);
}

void DrawAntiAliasText(TCanvas* Canvas, TTextAlign Alignment, const TGPRectF& Layout, TRect& TextRect,
                       TAntiAlias AntiAlias, bool Draw, bool Enabled, const TFont* Font, const String& Text) {
  // Empty text leaves TextRect unchanged.
  if (Text.empty()) return;
  // Only aaNone takes the GDI path here; the font's scalability is not checked.
  if (AntiAlias == TAntiAlias::aaNone) {
    Canvas->Font()->Assign(Font);
    if (!Enabled) Canvas->Font()->SetColor(DisabledTextColor);
    TextRect = Rounded(MakeRect(Layout.X, Layout.Y, 2, Layout.Height));
    DrawText(Canvas, Text, -1, TextRect, DT_CALCRECT | DT_WORDBREAK);
    if (!Draw) return;
    const unsigned across = Alignment == TTextAlign::taRight    ? DT_RIGHT
                            : Alignment == TTextAlign::taCenter ? DT_CENTER
                                                                : DT_LEFT;
    // A clear brush leaves the background behind the glyphs unpainted.
    Canvas->Brush()->SetStyle(bsClear);
    TRect target = Rounded(Layout);
    DrawText(Canvas, Text, -1, target, DT_SINGLELINE | DT_VCENTER | across);
    return;
  }
  // Unlike DrawTrimmedText, this keeps the font's bold, italic and underline, and measures wrapped
  // inside Layout.
  TCaptionTools tools(Canvas, Font, GdipFontStyle(Font), Alignment, AntiAlias, Enabled);
  TextRect = Rounded(tools.Measure(Text, Layout));
  if (Draw) tools.Graphics.DrawString(Text, -1, &tools.Font, Layout, &tools.Format, &tools.Brush);
}
