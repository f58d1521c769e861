/*
 * Paints a glow button's face onto a canvas and measures the room its content needs.
 * DrawGlowButtonFace first fills the two-tone face and its border through GDI+ over the whole
 * rectangle. It then finds the glyph size, measures the caption and places both with Place. The
 * caption is drawn either with GDI+ or with plain DrawText, and the drop-down strip is drawn last.
 * GlyphSize and DrawGlyphAt pick the glyph source in the same order, so the measured size matches
 * what is drawn.
 */
#include "components/office/OxGlowButtonFace.h"

#include <algorithm>
#include <cmath>

#include "components/office/OxGlowPaint.h"
#include "components/office/OxPaintUtils.h"
#include "framework/graphics/GdiDraw.h"

namespace {

// DropDownSize is the depth of the drop-down strip taken from the content area. SplitSize is the
// depth of the separately shaded part of a split face. MeasureRoom is the side of the layout box
// used when only measuring, so the button's current size does not limit the caption.
constexpr int DropDownSize = 13, SplitSize = 12, MeasureRoom = 4096;
constexpr TColor DisabledColor = 0x808080;

using L = TButtonLayout;

// Four gradient ends: the upper half runs Color to ColorTo, the lower ColorMirror to
// ColorMirrorTo.
struct THalfColours {
  TColor Color, ColorTo, ColorMirror, ColorMirrorTo;
};

// Darkens all four ends by the same amount; a split face uses it to set one part off from the
// other.
THalfColours Shaded(const THalfColours& C) {
  return {ShadeColor(C.Color, -10), ShadeColor(C.ColorTo, -10), ShadeColor(C.ColorMirror, -10),
          ShadeColor(C.ColorMirrorTo, -10)};
}

// The lower half is filled first, so where the rectangles overlap the upper half's colours win.
// For a 20-pixel face PaintFace passes an upper half of rows 0 to 10 and a lower half of rows 9 to
// 20, and row 9 ends up upper-coloured.
void FillHalves(TGPGraphics& G, const TRect& Upper, const TRect& Lower, const THalfColours& C,
                TGDIPGradient Kind, TGDIPGradient MirrorKind) {
  FillGlowHalf(G, Lower, false, MirrorKind, C.ColorMirror, C.ColorMirrorTo);
  FillGlowHalf(G, Upper, true, Kind, C.Color, C.ColorTo);
}

void PaintFace(TGPGraphics& G, const TRect& R, const TGlowButtonFace& F) {
  const int h2 = R.Height() / 2;
  const THalfColours plain{F.Color, F.ColorTo, F.ColorMirror, F.ColorMirrorTo};
  // Only an active, split drop-down button gets two parts; every other face is one pair of halves
  // over all of R.
  if (!(F.DropDownButton && F.Active && F.DropDownSplit)) {
    FillHalves(G, TRect{R.Left, R.Top, R.Right, R.Bottom - h2}, TRect{R.Left, R.Top + h2 - 1, R.Right, R.Bottom},
               plain, F.Gradient, F.GradientMirror);
    return;
  }
  // The part under the mouse is the darker one.
  const bool overDropDown = F.DropDownState == 2;
  // In state 2 the drop-down part is shaded and the main part stays plain; in states 0 and 1 the
  // main part is shaded. The drop-down part takes the normal upper gradient only in state 2, and a
  // radial one otherwise.
  const THalfColours main = overDropDown ? plain : Shaded(plain), part = overDropDown ? Shaded(plain) : plain;
  const TGDIPGradient partKind = overDropDown ? F.Gradient : TGDIPGradient::ggRadial;
  if (F.DropDownPosition == TDropDownPosition::dpBottom) {
    // For a 40-pixel face m is 28, so the main halves span rows 0 to 14 and 13 to 28. The bottom
    // strip, rows 28 to 40, is one upper-style fill that uses only the part's Color and ColorTo.
    const int m = R.Height() - SplitSize;
    FillHalves(G, TRect{R.Left, R.Top, R.Right, R.Bottom - m / 2 - SplitSize},
               TRect{R.Left, R.Top + m / 2 - 1, R.Right, R.Bottom - SplitSize}, main, F.Gradient, F.GradientMirror);
    FillGlowHalf(G, TRect{R.Left, R.Bottom - SplitSize, R.Right, R.Bottom}, true, partKind, part.Color, part.ColorTo);
    return;
  }
  // With the part at the right, both columns keep full-height halves, split SplitSize pixels
  // before the right edge.
  const int split = R.Right - SplitSize;
  FillHalves(G, TRect{R.Left, R.Top, split, R.Bottom - h2}, TRect{R.Left, R.Top + h2 - 1, split, R.Bottom}, main,
             F.Gradient, F.GradientMirror);
  FillHalves(G, TRect{split, R.Top, R.Right, R.Bottom - h2}, TRect{split, R.Top + h2 - 1, R.Right, R.Bottom}, part,
             partKind, F.GradientMirror);
}

void PaintOutlines(TGPGraphics& G, const TRect& R, const TGlowButtonFace& F) {
  G.SetSmoothingMode(TAaSmoothingMode::AntiAlias);
  // Width and height minus one keep the anti-aliased stroke inside R; the radius is 3 only when
  // Rounded.
  const float radius = F.Rounded ? 3 : 0, w = R.Width(), h = R.Height();
  // A transparent idle face gets no border. A middle button's border takes the hover state instead
  // of a radius, and a right one takes both. The focus outline below is drawn regardless.
  if (!F.TransparentIdle && F.SingleBorder) {
    switch (F.Position) {
      case TButtonPosition::bpStandalone: DrawRoundBorder(G, F.BorderColor, R.Left, R.Top, w - 1, h - 1, radius); break;
      case TButtonPosition::bpLeft: DrawLeftBorder(G, F.BorderColor, R.Left, R.Top, w - 1, h - 1, radius); break;
      case TButtonPosition::bpMiddle: DrawMiddleBorder(G, F.BorderColor, R.Left, R.Top, w - 1, h - 1, F.Hot); break;
      case TButtonPosition::bpRight:
        DrawRightBorder(G, F.BorderColor, R.Left, R.Top, w - 1, h - 1, F.Hot, radius);
        break;
    }
  }
  if (F.FocusBorder) DrawFocusOutline(G, R, radius);
}

// Anything smaller than 2 by 2 counts as no glyph. Paint lends a 1-by-1 work bitmap, so it is used
// only once PrepareGlyph enlarges it.
bool UsableBitmap(const TBitmap* Bitmap) { return Bitmap && Bitmap->Width() >= 2 && Bitmap->Height() >= 2; }

bool UsablePicture(TGDIPPicture* Picture) {
  if (!Picture) return false;
  // Measuring comes first, so Empty and the Width and Height read afterwards come from the
  // measured image.
  Picture->MeasureImage();
  return !Picture->Empty();
}

// The order is work bitmap, then picture, then an image list with a non-negative index. With none
// of them the size is 0 by 0 and the glyph takes no room.
TSize GlyphSize(const TGlowButtonFace& F) {
  if (UsableBitmap(F.WorkBitmap)) return TSize{F.WorkBitmap->Width(), F.WorkBitmap->Height()};
  if (UsablePicture(F.Picture)) return TSize{F.Picture->Width(), F.Picture->Height()};
  if (F.Images && F.ImageIndex >= 0) return TSize{F.Images->Width(), F.Images->Height()};
  return TSize{0, 0};
}

// Each backslash followed by n or N becomes a line feed and a carriage return. Any other
// backslash, including a final one, stays. A caption typed as Save\nAll becomes Save, the break,
// then All.
String WithLineBreaks(const String& Caption) {
  String result;
  for (std::size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == '\\' && i + 1 < Caption.size() && (Caption[i + 1] == 'n' || Caption[i + 1] == 'N')) {
      result += "\n\r";
      ++i;
    } else {
      result += Caption[i];
    }
  }
  return result;
}

// GDI+ alignment: near for the left-adjusted layout, far for the right-adjusted one, centred
// otherwise. DownOf does the same vertically.
TAaStringAlignment AcrossOf(TButtonLayout Layout) {
  if (Layout == L::blGlyphLeftAdjusted) return TAaStringAlignment::Near;
  return Layout == L::blGlyphRightAdjusted ? TAaStringAlignment::Far : TAaStringAlignment::Center;
}

TAaStringAlignment DownOf(TButtonLayout Layout) {
  if (Layout == L::blGlyphTopAdjusted) return TAaStringAlignment::Near;
  return Layout == L::blGlyphBottomAdjusted ? TAaStringAlignment::Far : TAaStringAlignment::Center;
}

// Left layouts keep DrawText's default left alignment and centre vertically. Top-adjusted centres
// across at the top, bottom-adjusted centres across at the bottom, and the rest centre both ways.
unsigned GdiFormatOf(TButtonLayout Layout) {
  switch (Layout) {
    case L::blGlyphLeft:
    case L::blGlyphLeftAdjusted: return DT_VCENTER;
    case L::blGlyphRightAdjusted: return DT_RIGHT | DT_VCENTER;
    case L::blGlyphTopAdjusted: return DT_CENTER;
    case L::blGlyphBottomAdjusted: return DT_CENTER | DT_BOTTOM;
    default: return DT_CENTER | DT_VCENTER;
  }
}

// Where the caption goes (X, Y, W, H) and where the glyph goes beside it.
struct TPlacement {
  float X, Y, W, H;
  int GlyphX, GlyphY;
};

// The caption starts out filling A, with the glyph centred in it but never before A's corner; each
// layout then moves both. Gw already includes the spacing. Without GDI+, Box's X or Y may hold a
// centring offset rather than a position.
TPlacement Place(TButtonLayout Layout, bool GdiPlus, const TRect& A, const TGPRectF& Box, int Gw, int Gh) {
  const int aw = A.Width(), ah = A.Height();
  TPlacement p{float(A.Left), float(A.Top), float(aw), float(ah), A.Left + std::max(0, (aw - Gw) / 2),
               A.Top + std::max(0, (ah - Gh) / 2)};
  const auto round = [](float V) { return static_cast<int>(std::lround(V)); };
  switch (Layout) {
    case L::blGlyphLeft:
    case L::blGlyphLeftAdjusted:
      // With GDI+ or the adjusted layout, the caption starts two pixels after the glyph. Plain
      // text starts at the measured offset plus the glyph. GlyphX is at least 2.
      p.X = GdiPlus || Layout == L::blGlyphLeftAdjusted ? A.Left + Gw + 2 : Box.X + Gw;
      p.W = aw - Gw - 2;
      p.GlyphX = std::max(2, GdiPlus || Layout == L::blGlyphLeftAdjusted ? round(Box.X - Gw / 2) : round(Box.X));
      break;
    case L::blGlyphTop:
    case L::blGlyphTopAdjusted:
      p.Y = A.Top + Gh;
      p.H = ah - Gh - 2;
      // The adjusted glyph sits at A's top. Otherwise it sits just above the vertically centred
      // caption, 4 pixels higher with plain text. GlyphY is at least 2.
      p.GlyphY = Layout == L::blGlyphTopAdjusted
                     ? A.Top
                     : round(p.Y) + std::max(0, round(p.H - Box.Height) / 2) - Gh - (GdiPlus ? 0 : 4);
      p.GlyphY = std::max(2, p.GlyphY);
      break;
    case L::blGlyphRight:
      p.X = 2;
      p.W = aw - Gw - 4;
      // The glyph follows the centred caption by 4 pixels. With aw 100, Gw 20 and a 40-wide
      // caption, W is 76 and GlyphX is 18 + 40 + 4 = 62. A 90-wide caption would give 94, past 80,
      // so it becomes 78.
      p.GlyphX = std::max(0, round(p.W - Box.Width) / 2) + round(Box.Width) + 4;
      if (p.GlyphX > aw - Gw) p.GlyphX = aw - Gw - 2;
      break;
    case L::blGlyphRightAdjusted:
      p.X = 2;
      p.W = aw - Gw - 4;
      p.GlyphX = aw - Gw - 2;
      break;
    case L::blGlyphBottom:
      p.Y = 2;
      p.H = ah - Gh - 2;
      // The glyph sits below the centred caption, 2 pixels down with GDI+ and 5 with plain text.
      // It is pulled up when it would pass ah - Gh.
      p.GlyphY = std::max(0, round(p.H - Box.Height) / 2) + round(Box.Height + (GdiPlus ? 2 : 5));
      if (p.GlyphY > ah - Gh) p.GlyphY = ah - Gh - 2;
      break;
    case L::blGlyphBottomAdjusted:
      p.Y = 2;
      p.H = ah - Gh - (GdiPlus ? 2 : 4);
      // With GDI+ the glyph goes the caption's height plus 2 below A's middle. With plain text it
      // sits 2 pixels above the bottom.
      p.GlyphY = GdiPlus ? std::max(0, ah / 2) + round(Box.Height + 2) : ah - Gh - 2;
      if (p.GlyphY > ah - Gh) p.GlyphY = ah - Gh - 2;
      break;
  }
  return p;
}

// Plain text: a glow button's wrapped caption is placed by its measured
// height; otherwise one line.
void DrawGdiCaption(TCanvas* Canvas, const String& Text, const TPlacement& P, const TGlowButtonFace& F, int Gh) {
  TRect r{static_cast<int>(std::lround(P.X)), static_cast<int>(std::lround(P.Y)),
          static_cast<int>(std::lround(P.X + P.W)), static_cast<int>(std::lround(P.Y + P.H))};
  unsigned format = GdiFormatOf(F.Layout);
  if (F.Layout == L::blGlyphLeftAdjusted) r.Left += 2;
  if (!F.GlowButtonCaption || !F.WordWrap) {
    DrawText(Canvas, Text, -1, r, format | DT_SINGLELINE);
    return;
  }
  TRect measured = r;
  // The calculating pass returns the wrapped height without drawing. Only the centring flag is
  // kept, so the wrapping matches the final call.
  const int height = DrawText(Canvas, Text, -1, measured, DT_CALCRECT | DT_WORDBREAK | (format & DT_CENTER));
  // Vertical placement is set by hand through r.Top, so the final call passes only horizontal
  // flags. The top layout centres the text in the space below the glyph. A 60-pixel rectangle
  // holding 30 pixels of text moves down 15.
  if (F.Layout == L::blGlyphTop) r.Top = P.GlyphY + Gh + std::max(0, (r.Bottom - P.GlyphY - Gh - height) / 2);
  else if (F.Layout == L::blGlyphBottomAdjusted) r.Top = r.Bottom - height;
  else if (F.Layout != L::blGlyphTopAdjusted) r.Top += std::max(0, (r.Height() - height) / 2);
  DrawText(Canvas, Text, -1, r, (format & (DT_CENTER | DT_RIGHT)) | DT_WORDBREAK);
}

void DrawGlyphAt(TCanvas* Canvas, const TGlowButtonFace& F, int X, int Y, TSize Size) {
  // A work bitmap is drawn at its own size and a picture is stretched to the measured size. An
  // image list draws its item enabled or greyed according to ImageEnabled.
  if (UsableBitmap(F.WorkBitmap)) Canvas->Draw(X, Y, F.WorkBitmap);
  else if (UsablePicture(F.Picture)) Canvas->StretchDraw(TRect{X, Y, X + Size.cx, Y + Size.cy}, F.Picture);
  else if (F.Images && F.ImageIndex >= 0) F.Images->Draw(Canvas, X, Y, F.ImageIndex, F.ImageEnabled);
}

void DrawDropDownPart(TCanvas* Canvas, const TRect& D, const TGlowButtonFace& F) {
  Canvas->Brush()->SetStyle(bsClear);
  // An active split button gets a separator on the strip's inner edge: its top when the strip is
  // at the bottom, its left otherwise.
  if (F.Active && F.DropDownSplit) {
    Canvas->Pen()->SetColor(F.BorderColor);
    Canvas->MoveTo(D.Left, D.Top);
    if (F.DropDownPosition == TDropDownPosition::dpBottom) Canvas->LineTo(D.Right, D.Top);
    else Canvas->LineTo(D.Left, D.Bottom);
  }
  // For a 13-wide, 30-tall strip the arrow point is 4 pixels from the left and 14 from the top.
  DrawDropDownArrow(Canvas, TPoint{D.Left + (D.Width() - 5) / 2, D.Top + 1 + (D.Height() - 3) / 2},
                    F.Enabled ? clBlack : DisabledColor, F.ArrowDown, clWhite);
}

}  // namespace

TSize DrawGlowButtonFace(TCanvas* Canvas, const TRect& R, const TGlowButtonFace& F) {
  const bool atBottom = F.DropDownPosition == TDropDownPosition::dpBottom;
  const TRect drop = atBottom ? TRect{R.Left, R.Bottom - DropDownSize, R.Right, R.Bottom}
                              : TRect{R.Right - DropDownSize, R.Top, R.Right, R.Bottom};
  TRect a = R;
  // Only the content area loses the strip; the face, border and focus outline still cover all of
  // R.
  if (F.DropDownButton) (atBottom ? a.Bottom : a.Right) = atBottom ? drop.Top : drop.Left;
  {
    TGPGraphics graphics(Canvas->Handle());
    if (!F.TransparentIdle) PaintFace(graphics, R, F);
    PaintOutlines(graphics, R, F);
  }
  const TSize glyph = GlyphSize(F);
  const int gw = glyph.cx > 0 ? glyph.cx + F.Spacing : 0, gh = glyph.cy;
  TSize content{gw, gh};
  const bool hasCaption = !F.Caption.empty();
  if (hasCaption) {
    const String text = F.GlowButtonCaption ? WithLineBreaks(F.Caption) : F.Caption;
    if (F.Font) Canvas->Font()->Assign(F.Font);
    if (!F.Enabled) Canvas->Font()->SetColor(DisabledColor);
    // Without anti-aliasing or a scalable font, DrawText draws the caption, and Place and
    // DrawGdiCaption take their plain-text branches.
    const bool gdiPlus = F.AntiAlias != TAntiAlias::aaNone && IsScalableScreenFont(Canvas);
    const TGPRectF layout = MakeRect(a.Left, a.Top, F.MeasureOnly ? MeasureRoom : a.Width(),
                                     F.MeasureOnly ? MeasureRoom : a.Height());
    TGPGraphics graphics(Canvas->Handle());
    TGPFontFamily family(Canvas->Font()->Name());
    TGPFont font(&family, Canvas->Font()->Size(), GdipFontStyle(Canvas->Font()), TAaUnit::Point);
    TGPStringFormat format(F.WordWrap ? 0 : AaStringFormatNoWrap);
    format.SetAlignment(AcrossOf(F.Layout));
    format.SetLineAlignment(DownOf(F.Layout));
    format.SetHotkeyPrefix(TAaHotkeyPrefix::Show);
    format.SetTrimming(F.Trimming);
    TGPRectF box{};
    if (gdiPlus) {
      graphics.SetTextRenderingHint(TextRenderingHintOf(F.AntiAlias));
      graphics.MeasureString(text, -1, &font, layout, &format, box);
    } else {
      // Plain text is measured as one line. For the left and top layouts, Box's X or Y then
      // becomes the offset that centres caption and glyph together.
      TRect measured{a.Left, a.Top, a.Left, a.Top};
      DrawText(Canvas, text, -1, measured, DT_CALCRECT | DT_SINGLELINE);
      box = MakeRect(measured.Left, measured.Top, measured.Width(), measured.Height());
      if (F.Layout == L::blGlyphLeft) box.X = (a.Width() - box.Width - gw) / 2;
      if (F.Layout == L::blGlyphTop) box.Y = (a.Top + a.Height() - box.Height - gh - 2) / 2;
    }
    // A 60-by-15 caption with a 16-by-16 glyph and spacing 2 gives gw 18 and a size of 80 by 18.
    content = TSize{static_cast<int>(std::lround(box.Width)) + gw + F.Spacing,
                    std::max(static_cast<int>(std::lround(box.Height)) + F.Spacing, gh + F.Spacing)};
    if (F.MeasureOnly) return content;
    TPlacement place = Place(F.Layout, gdiPlus, a, box, gw, gh);
    // The caption then spans all of R, drop-down strip included, and the glyph is not drawn again
    // below.
    if (F.GlyphOverWhole) {
      if (UsableBitmap(F.WorkBitmap)) Canvas->Draw(place.GlyphX, place.GlyphY, F.WorkBitmap);
      place.X = R.Left, place.Y = R.Top, place.W = R.Width(), place.H = R.Height();
    }
    if (F.DrawCaption) {
      if (gdiPlus) {
        TGPSolidBrush brush(ColorToARGB(Canvas->Font()->Color()));
        graphics.DrawString(text, -1, &font, MakeRect(place.X, place.Y, place.W, place.H), &format, &brush);
      } else {
        Canvas->Brush()->SetStyle(bsClear);
        DrawGdiCaption(Canvas, text, place, F, gh);
      }
    }
    if (F.DrawGlyph && !F.GlyphOverWhole) DrawGlyphAt(Canvas, F, place.GlyphX, place.GlyphY, glyph);
  } else if (!F.MeasureOnly && F.DrawGlyph && !F.GlyphOverWhole) {
    // A drop-down button gives up 8 more pixels toward the strip, moving the lone centred glyph 4
    // pixels away from it.
    if (F.DropDownButton) (atBottom ? a.Bottom : a.Right) -= 8;
    DrawGlyphAt(Canvas, F, a.Left + std::max(0, (a.Width() - gw) / 2), a.Top + std::max(0, (a.Height() - gh) / 2),
                glyph);
  }
  // Skipped when measuring; otherwise the strip is drawn over the content.
  if (!F.MeasureOnly && F.DropDownButton) DrawDropDownPart(Canvas, drop, F);
  return content;
}
