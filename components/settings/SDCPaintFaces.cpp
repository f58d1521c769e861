/*
 * Paints parts of settings controls: bordered rectangles, drop-down arrows, captions with layered
 * 3D effects, a caption laid out with a glyph, and button faces in themed, ubsOffice and classic
 * styles. It also measures text and places dialog windows. DrawGlyphTextLayout is the central
 * path. It measures the caption with MeasureCaption, arranges caption, glyph and any arrow in one
 * block, aligns that block in the target, then paints through DrawEffectCaption, DrawDropDownArrow
 * and DrawImageByFlags. DrawEffectCaption hands a TCaptionLayers object to DrawLayers, which draws
 * the same text several times at offsets and in different colours. DrawButtonFace picks theme
 * drawing, DrawOfficeFace or DrawClassicButtonFace, and each of these narrows R to the content
 * area the caller paints next.
 */
#include "components/settings/SDCPaintFaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "components/settings/SDCApplication.h"
#include "components/settings/SDCButtonLayout.h"
#include "components/settings/SDCPaintRoutines.h"
#include "components/settings/SDCProcs.h"
#include "framework/controls/Forms.h"
#include "framework/controls/ScreenCanvas.h"
#include "framework/graphics/GdiDraw.h"

namespace SDCPaintRoutines {

// Draws Style's edges around R. The first edge always carries BF_ADJUST, so R shrinks past the
// border and the caller gets the inner area back. lsNone draws nothing and leaves R as it was; the
// result is always true.
bool DrawBorderStyle(TCanvas* Canvas, TRect& R, TSDCBorderStyle Style, unsigned Flags) {
  const unsigned f = Flags | BF_ADJUST;
  const auto edge = [&](unsigned Edge, unsigned EdgeFlags) { DrawEdge(Canvas, R, Edge, EdgeFlags); };
  switch (Style) {
    case lsNone: break;
    case lsSingle:
      // Only the first edge adjusts R; the raised bottom-right edge is drawn on the already shrunk
      // rectangle and does not shrink it further.
      edge(BDR_SUNKENOUTER, BF_TOPLEFT | f | BF_SOFT);
      edge(BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
      break;
    case lsLowered: edge(EDGE_SUNKEN, BF_RECT | f | BF_SOFT); break;
    case lsRaised: edge(EDGE_RAISED, BF_RECT | f | BF_SOFT); break;
    case lsRaisedspb:
    case lsRaisedExt:
      edge(BDR_RAISEDOUTER, BF_RECT | f | BF_SOFT);
      // The inner edge keeps BF_ADJUST but drops the caller's Flags, so it always covers only the
      // bottom and right sides.
      edge(BDR_RAISEDINNER, BF_BOTTOMRIGHT | BF_ADJUST);
      // With one-pixel edges, R = (0,0,20,20) becomes (1,1,19,19) after the outer edge and
      // (1,1,18,18) after the inner edge; lsRaisedExt then moves left and top back out to give
      // (0,0,18,18).
      if (Style == lsRaisedExt) {
        --R.Left;
        --R.Top;
      }
      break;
    case lsLoweredspb:
      edge(BDR_SUNKENOUTER, BF_RECT | f);
      edge(BDR_SUNKENINNER, BF_TOPLEFT | f);
      break;
    case lsLoweredExt:
      edge(BDR_SUNKENOUTER, BF_RECT | f);
      edge(BDR_SUNKENINNER, BF_TOPLEFT | BF_ADJUST);
      // Right and bottom lose one more pixel, so every side ends two pixels in, the same as the
      // two edges on the top and left.
      --R.Right;
      --R.Bottom;
      break;
    case lsFrameInset: edge(EDGE_ETCHED, BF_RECT | f); break;
    case lsFrameOffset:
      edge(BDR_RAISEDINNER, BF_RECT | f);
      edge(BDR_SUNKENOUTER, BF_RECT | f);
      break;
    case lsWindowBorder:
      edge(BDR_RAISEDOUTER, BF_BOTTOMRIGHT | f);
      // After the bottom-right edge, left and top move out by one. The full inner edge that
      // follows therefore starts one pixel outside the caller's top-left.
      --R.Left;
      --R.Top;
      edge(BDR_RAISEDINNER, BF_RECT | f);
      break;
    case lsSingleRaised: edge(BDR_RAISEDINNER, BF_RECT | f); break;
    case lsSingleLowered: edge(BDR_SUNKENOUTER, BF_RECT | f); break;
    case lsDoubleRaised:
      edge(BDR_RAISEDINNER, BF_RECT | f);
      // The same edge is drawn twice; each call adjusts R, so the second edge lands one step
      // inside the first.
      edge(BDR_RAISEDINNER, BF_RECT | f);
      break;
    case lsDoubleLowered:
      edge(BDR_SUNKENOUTER, BF_RECT | f);
      edge(BDR_SUNKENOUTER, BF_RECT | f);
      break;
  }
  return true;
}

namespace {

// Draws a filled triangle row by row in Color. Pointing down, row j runs from X+j toward
// X+2*Size-j-1 for j up to Size-2, and a single pixel at (X+Size-1, Y+Size-1) closes the tip.
// Pointing up, row j runs from X+Size/2-j toward X+Size/2+j+1, so the rows widen around X+Size/2.
void DrawArrowShape(TCanvas* Canvas, int X, int Y, bool Downward, TColor Color, int Size) {
  Canvas->Pen()->SetColor(Color);
  if (Downward) {
    for (int j = 0; j <= Size - 2; ++j) {
      Canvas->MoveTo(X + j, Y + j);
      Canvas->LineTo(X + 2 * Size - j - 1, Y + j);
    }
    Canvas->SetPixels(X + Size - 1, Y + Size - 1, Color);
    return;
  }
  for (int j = 0; j <= Size - 1; ++j) {
    Canvas->MoveTo(X + Size / 2 - j, Y + j);
    Canvas->LineTo(X + Size / 2 + j + 1, Y + j);
  }
}

}  // namespace

// Sizes outside 2..15 draw nothing. A disabled arrow is drawn twice: first in clHighlightText one
// pixel down and right, then in clGrayText on top, which leaves a light edge showing. An enabled
// arrow is drawn once in Color.
void DrawDropDownArrow(TCanvas* Canvas, int X, int Y, bool Enabled, bool Downward, TColor Color, int Size) {
  if (Size < 2 || Size > 15) return;
  Canvas->Pen()->SetWidth(1);
  Canvas->Pen()->SetStyle(psSolid);
  if (Enabled) {
    DrawArrowShape(Canvas, X, Y, Downward, Color, Size);
    return;
  }
  DrawArrowShape(Canvas, X + 1, Y + 1, Downward, clHighlightText, Size);
  DrawArrowShape(Canvas, X, Y, Downward, clGrayText, Size);
}

namespace {

// Only a TSDCFxCaption carries an angle; a null effect or any other effect counts as unrotated.
bool IsRotated(const TSDC3DCaption* Effect) {
  const auto* fx = dynamic_cast<const TSDCFxCaption*>(Effect);
  return fx && fx->Angle() != 0;
}

// Where and how one caption's layers go.
class TCaptionLayers {
public:
  // For a rotated effect the origin is R's top-left moved by PosX/PosY, and the font orientation
  // is set in tenths of a degree (Angle 45 gives 450). DrawEffectCaption puts the orientation back
  // afterwards.
  TCaptionLayers(TCanvas* Canvas, const String& Caption, const TSDC3DCaption* Effect, unsigned Format, TRect R)
      : FCanvas(Canvas), FCaption(Caption), FEffect(Effect), FFormat(Format), FRect(R),
        FRotated(IsRotated(Effect)) {
    if (FRotated) {
      const auto* fx = static_cast<const TSDCFxCaption*>(Effect);
      FOrigin = {R.Left + fx->PosX(), R.Top + fx->PosY()};
      FCanvas->Font()->SetOrientation(fx->Angle() * 10);
    }
  }

  // Narrows the formatting rectangle so that a copy offset right by Pixels still ends inside the
  // original right edge.
  void ReduceRight(int Pixels) { FRect.Right -= Pixels; }

  // Sets the font colour, then draws one copy moved by (DX, DY). Rotated text goes out with
  // TextOut at the origin and ignores the rectangle and format; other text uses DrawText in the
  // moved rectangle.
  void Draw(int DX, int DY, TColor Color) {
    FCanvas->Font()->SetColor(Color);
    if (FRotated) {
      TextOut(FCanvas, FOrigin.X + DX, FOrigin.Y + DY, FCaption);
      return;
    }
    TRect r = FRect;
    OffsetRect(r, DX, DY);
    DrawText(FCanvas, FCaption, -1, r, FFormat);
  }

  // The text at (S div 2, S div 2) stroked as an outline S pixels wide.
  void Outline(int S, TColor Color) {
    // Text drawn inside the path bracket is recorded as outlines instead of painted. StrokePath
    // then traces those outlines with the pen set up here.
    BeginPath(FCanvas);
    Draw(S / 2, S / 2, Color);
    EndPath(FCanvas);
    FCanvas->Pen()->SetStyle(psSolid);
    FCanvas->Pen()->SetWidth(S);
    FCanvas->Pen()->SetColor(Color);
    StrokePath(FCanvas);
  }

  // S one-pixel steps in the step colours, then the text where they ended.
  void Extrude(int S, TSDCThreeDOrientation Orientation, TColor Text, bool Blend) {
    // pos starts at one corner of an (S+1) square and moves one pixel per step toward the opposite
    // corner. For toTopLeft with S = 3 the steps land at (1,1), (2,2) and (3,3), and the text at
    // (3,3); for toBottomRight they run (3,3), (2,2), (1,1).
    TPoint pos, step;
    switch (Orientation) {
      case toBottomLeft: pos = {0, S + 1}, step = {1, -1}; break;
      case toBottomRight: pos = {S + 1, S + 1}, step = {-1, -1}; break;
      case toTopLeft: pos = {0, 0}, step = {1, 1}; break;
      case toTopRight: pos = {S + 1, 0}, step = {-1, 1}; break;
    }
    for (int j = 0; j < S; ++j) {
      pos.X += step.X;
      pos.Y += step.Y;
      const TColor shadow = FEffect->ShadowColor();
      // With Blend, ColorBetween gets position S-j-1 of S, so for S = 3 the steps use 2, 1, 0
      // between ShadowColor and LightColor. Without Blend every step is ShadowColor.
      Draw(pos.X, pos.Y, Blend ? ColorBetween(shadow, FEffect->LightColor(), S - j - 1, S) : shadow);
    }
    Draw(pos.X, pos.Y, Text);
  }

private:
  TCanvas* FCanvas;
  // A reference to the caller's string, so a TCaptionLayers must not outlive the Caption it was
  // built with.
  const String& FCaption;
  const TSDC3DCaption* FEffect;
  unsigned FFormat;
  TRect FRect;
  bool FRotated;
  // Set and read only when FRotated is true.
  TPoint FOrigin;
};

// Paints Style's layers back to front: each later Draw covers the earlier ones, and the text
// colour goes last. L is LightDepth and S is ShadowDepth. For tdRaisedShadow with L = 1 and S = 2,
// the right edge first comes in by 3, then the shadow lands at (3,3), the light copy at (0,0) and
// the text at (1,1).
void DrawLayers(TCaptionLayers& Layers, const TSDC3DCaption* Effect, TSDCThreeDStyle Style, TColor Text) {
  const int L = Effect->LightDepth();
  const int S = Effect->ShadowDepth();
  const TColor light = Effect->LightColor();
  const TColor shadow = Effect->ShadowColor();
  switch (Style) {
    case tdSunken:
      Layers.ReduceRight(L);
      Layers.Draw(L, L, light);
      Layers.Draw(0, 0, Text);
      break;
    case tdRaised:
      Layers.ReduceRight(L);
      Layers.Draw(0, 0, light);
      Layers.Draw(L, L, Text);
      break;
    case tdSunkenShadow:
    // The tdPColor styles draw like their plain counterparts; only their text colour differs,
    // taken from the brush in DrawEffectCaption.
    case tdPColorSunken:
      Layers.ReduceRight(L + S);
      Layers.Draw(0, 0, shadow);
      Layers.Draw(L + S, L + S, light);
      Layers.Draw(S, S, Text);
      break;
    case tdRaisedShadow:
    case tdPColorRaised:
      Layers.ReduceRight(L + S);
      Layers.Draw(L + S, L + S, shadow);
      Layers.Draw(0, 0, light);
      Layers.Draw(L, L, Text);
      break;
    case tdShadow:
      Layers.ReduceRight(S);
      Layers.Draw(S, S, shadow);
      Layers.Draw(0, 0, Text);
      break;
    case tdOutline: Layers.Outline(S, Text); break;
    case tdExtrude:
    case tdExtrudeEnh: Layers.Extrude(S, Effect->Orientation(), Text, Style == tdExtrudeEnh); break;
    // Styles not listed draw the text once, unshifted.
    default: Layers.Draw(0, 0, Text); break;
  }
}

}  // namespace

// An empty caption or empty rectangle draws nothing, and a null effect gets plain DrawText.
// Otherwise the DC, pen, font colour and orientation are saved, the colour and style are chosen,
// and the layers are drawn on a transparent background. Everything is then restored so the canvas
// comes back as it was passed in.
void DrawEffectCaption(TCanvas* Canvas, const String& Caption, const TSDC3DCaption* Effect, const TRect* Clip,
                       unsigned Flags, unsigned Format, const TRect& R) {
  if (Caption.empty() || R.IsEmpty()) return;
  TRect r = R;
  if (!Effect) {
    DrawText(Canvas, Caption, -1, r, Format);
    return;
  }
  const int saved = SaveDC(Canvas);
  TPen pen;
  pen.Assign(Canvas->Pen());
  const TColor fontColor = Canvas->Font()->Color();
  const int fontOrientation = Canvas->Font()->Orientation();
  // With glClip, drawing is clipped to Clip, or to R when Clip is null; RestoreDC removes the clip
  // again.
  if (Flags & glClip) {
    const TRect clip = Clip ? *Clip : R;
    IntersectClipRect(Canvas, clip.Left, clip.Top, clip.Right, clip.Bottom);
  }
  // Enabled captions, and effects whose DisabledStyle is dsNone, use the font colour, or the brush
  // colour for the tdPColor styles. Other disabled captions keep clGrayText. Under ds3d, or dsAuto
  // with glEmbossDisabled, they also switch to tdSunken whatever the effect's own style is.
  TSDCThreeDStyle style = Effect->Style();
  TColor text = clGrayText;
  if ((Flags & glEnabled) || Effect->DisabledStyle() == dsNone) {
    text = (style == tdPColorSunken || style == tdPColorRaised) ? Canvas->Brush()->Color() : fontColor;
  } else if (Effect->DisabledStyle() == ds3d || (Effect->DisabledStyle() == dsAuto && (Flags & glEmbossDisabled))) {
    style = tdSunken;
  }
  SetBkMode(Canvas, TRANSPARENT);
  // Tracing adds character spacing; after drawing, the spacing goes back to zero, not to an
  // earlier value.
  if (Effect->Tracing() != 0) SetTextCharacterExtra(Canvas, Effect->Tracing());
  // Rotated captions ignore Format and draw as one unclipped line from the effect's origin.
  TCaptionLayers layers(Canvas, Caption, Effect, IsRotated(Effect) ? DT_SINGLELINE | DT_NOCLIP : Format, r);
  DrawLayers(layers, Effect, style, text);
  // Draw changes the font colour and the constructor may change the orientation, so both are put
  // back, along with the pen, before the DC is restored.
  SetTextCharacterExtra(Canvas, 0);
  Canvas->Font()->SetColor(fontColor);
  Canvas->Font()->SetOrientation(fontOrientation);
  Canvas->Pen()->Assign(&pen);
  RestoreDC(Canvas, saved);
}

// Grows R right and down by the distance the layers reach beyond the text. That is LightDepth for
// tdSunken and tdRaised, LightDepth plus ShadowDepth for the shadow and tdPColor styles, and
// ShadowDepth for tdShadow, tdOutline and the extrude styles. Where DrawLayers calls ReduceRight,
// it uses the same amount. A null effect or any other style leaves R unchanged.
void AddEffectDepth(const TSDC3DCaption* Effect, TRect& R) {
  if (!Effect) return;
  int depth = 0;
  switch (Effect->Style()) {
    case tdSunken:
    case tdRaised: depth = Effect->LightDepth(); break;
    case tdSunkenShadow:
    case tdRaisedShadow:
    case tdPColorSunken:
    case tdPColorRaised: depth = Effect->LightDepth() + Effect->ShadowDepth(); break;
    case tdShadow:
    case tdOutline:
    case tdExtrude:
    case tdExtrudeEnh: depth = Effect->ShadowDepth(); break;
    default: break;
  }
  R.Right += depth;
  R.Bottom += depth;
}

namespace {

// How far a turned caption's position moves back for its layers.
int RotatedDepthShift(const TSDC3DCaption* Effect) {
  // Half the depth AddEffectDepth would use, minus one, never below zero. LightDepth 5 gives 1;
  // LightDepth 1 gives -1, clamped to 0. tdOutline gets no shift here.
  int d = 0;
  switch (Effect->Style()) {
    case tdSunken:
    case tdRaised: d = Effect->LightDepth() / 2 - 1; break;
    case tdSunkenShadow:
    case tdRaisedShadow:
    case tdPColorSunken:
    case tdPColorRaised: d = (Effect->LightDepth() + Effect->ShadowDepth()) / 2 - 1; break;
    case tdShadow:
    case tdExtrude:
    case tdExtrudeEnh: d = Effect->ShadowDepth() / 2 - 1; break;
    default: break;
  }
  return std::max(d, 0);
}

// Measures the caption unrotated with its tracing, adds the effect depth, then lets
// RotatedRectExtent replace R with the box of that rectangle turned by Angle. The origin is where
// the unrotated top-left corner lands when turned about the box centre, moved back by
// RotatedDepthShift. It is stored with SetPosXY for TCaptionLayers. If the box comes back h wide
// and w high, Angle 90 gives (0, w) before the shift.
void MeasureRotated(TCanvas* Canvas, const String& Caption, TSDCFxCaption* Effect, TRect& R) {
  SetTextCharacterExtra(Canvas, Effect->Tracing());
  TSize size;
  GetTextExtentPoint32(Canvas, Caption, size);
  SetTextCharacterExtra(Canvas, 0);
  R = Rect(R.Left, R.Top, R.Left + size.cx, R.Top + size.cy);
  AddEffectDepth(Effect, R);
  const double w = R.Width(), h = R.Height();
  SDCProcs::RotatedRectExtent(R, Effect->Angle());
  const double a = Effect->Angle() * std::numbers::pi / 180.0;
  const double cx = R.Width() / 2.0, cy = R.Height() / 2.0;
  const int d = RotatedDepthShift(Effect);
  const auto x = static_cast<int>(std::lround(cx - w / 2 * std::cos(a) - h / 2 * std::sin(a))) - d;
  const auto y = static_cast<int>(std::lround(w / 2 * std::sin(a) + cy - h / 2 * std::cos(a))) - d;
  // Negative positions become zero before the cast to 16 bits.
  Effect->SetPosXY(static_cast<std::uint16_t>(std::max(x, 0)), static_cast<std::uint16_t>(std::max(y, 0)));
}

}  // namespace

// Measures on a screen canvas carrying Font, so no target canvas is needed. Unrotated text goes
// through DrawText with DT_CALCRECT, which sizes R from its top-left and uses R's width as the
// wrapping limit. A FX effect that is not turned gets its position reset to (0,0). Both paths then
// add Margin + 1 to the right and bottom.
void MeasureCaption(const String& Caption, TSDC3DCaption* Effect, TRect& R, unsigned Format, int Margin,
                    bool Prefix, bool WordWrap, const TFont* Font) {
  TScreenCanvas canvas;
  canvas.SetFont(Font);
  auto* fx = dynamic_cast<TSDCFxCaption*>(Effect);
  if (fx && fx->Angle() != 0) {
    MeasureRotated(&canvas, Caption, fx, R);
  } else {
    if (fx) fx->SetPosXY(0, 0);
    unsigned format = Format | DT_CALCRECT | DT_EXPANDTABS;
    if (WordWrap) format |= DT_WORDBREAK;
    if (!Prefix) format |= DT_NOPREFIX;
    // An empty caption, or a lone "&" when prefixes apply, is measured as a single space instead.
    const bool blank = Caption.empty() || (Prefix && Caption == "&");
    DrawText(&canvas, blank ? String(" ") : Caption, -1, R, format);
    AddEffectDepth(Effect, R);
  }
  R.Right += Margin + 1;
  R.Bottom += Margin + 1;
}

namespace {

// Indexes the table by Alignment's position, so Alignment must be one of the first nine values.
// The rows run top, middle, bottom, each as left, centre, right.
unsigned WrapFormat(TSDCAlignment Alignment) {
  static const unsigned formats[] = {
      DT_LEFT,           DT_CENTER,           DT_RIGHT,           DT_VCENTER, DT_CENTER | DT_VCENTER,
      DT_RIGHT | DT_VCENTER, DT_BOTTOM, DT_CENTER | DT_BOTTOM, DT_RIGHT | DT_BOTTOM};
  return formats[Alignment];
}

// Caption and glyph rectangles inside a block at (0, 0).
void ArrangeInBlock(TSDCTextArrange Arrange, const TSize& Caption, const TSize& Glyph, int Spacing, TSize& Block,
                    TRect& CaptionRect, TRect& GlyphRect) {
  // Arrangements up to taRightTop place caption and glyph side by side and the rest stack them, so
  // this depends on the enum order. Example: caption 40x12, glyph 16x16, spacing 4, taLeft gives a
  // block of 60x16, the caption at (0,2) and the glyph at (44,0).
  const bool sideBySide = Arrange <= taRightTop;
  Block = sideBySide ? TSize{Caption.cx + Spacing + Glyph.cx, std::max(Caption.cy, Glyph.cy)}
                     : TSize{std::max(Caption.cx, Glyph.cx), Caption.cy + Spacing + Glyph.cy};
  const int captionMiddle = (Block.cy - Caption.cy) / 2, glyphMiddle = (Block.cy - Glyph.cy) / 2;
  const int captionCentre = (Block.cx - Caption.cx) / 2, glyphCentre = (Block.cx - Glyph.cx) / 2;
  TPoint c, g;
  switch (Arrange) {
    case taLeft: c = {0, captionMiddle}, g = {Caption.cx + Spacing, glyphMiddle}; break;
    case taLeftTop: c = {0, captionMiddle}, g = {Caption.cx + Spacing, 0}; break;
    case taRight: g = {0, glyphMiddle}, c = {Glyph.cx + Spacing, captionMiddle}; break;
    // Here the glyph sits one pixel below the block top.
    case taRightTop: g = {0, 1}, c = {Glyph.cx + Spacing, captionMiddle}; break;
    case taTop: c = {captionCentre, 0}, g = {glyphCentre, Caption.cy + Spacing}; break;
    case taTopLeft: c = {captionCentre, 0}, g = {0, Caption.cy + Spacing}; break;
    case taBottom: g = {glyphCentre, 0}, c = {captionCentre, Glyph.cy + Spacing}; break;
    case taBottomLeft: g = {0, 0}, c = {captionCentre, Glyph.cy + Spacing}; break;
  }
  CaptionRect = Bounds(c.X, c.Y, Caption.cx, Caption.cy);
  GlyphRect = Bounds(g.X, g.Y, Glyph.cx, Glyph.cy);
}

// The first matching flag wins, in this order. Focus on the caption gives the caption grown by
// one, focus on the glyph gives the glyph as is, and both or measure-only gives the overall area
// grown by one. With none of these flags, the result is the target shrunk by one.
TRect AnsweredFocus(unsigned Flags, const TSDCLayoutRects& Rects, const TRect& Target) {
  TRect focus;
  if (Flags & glFocusCaption) {
    focus = Rects.Caption;
    InflateRect(focus, 1, 1);
  } else if (Flags & glFocusGlyph) {
    focus = Rects.Glyph;
  } else if (Flags & (glFocusBoth | glMeasureOnly)) {
    focus = Rects.Overall;
    InflateRect(focus, 1, 1);
  } else {
    focus = Target;
    InflateRect(focus, -1, -1);
  }
  return focus;
}

}  // namespace

// Returns the focus rectangle from AnsweredFocus. When Rects is not null it also copies out the
// caption, glyph and overall rectangles. With glMeasureOnly nothing is painted, but every
// rectangle is still computed.
TRect DrawGlyphTextLayout(TCanvas* Canvas, const String& Caption, TSDC3DCaption* Effect, TSDCLayoutRects* Rects,
                          unsigned Format, unsigned Flags, bool GlyphMasked, bool Prefix, bool WordWrap,
                          const TSDCGlyphTextLayout* Layout, TColor TransparentColor, TBitmap* Mask,
                          const TRect& GlyphSource, TCanvas* GlyphCanvas, const TRect& Target) {
  TSDCLayoutRects rects;
  // A glyph counts when its source rectangle is not empty and there is either a canvas to copy
  // from or glGlyphArea reserving room without one.
  const bool hasGlyph = (GlyphCanvas || (Flags & glGlyphArea)) && !GlyphSource.IsEmpty();
  const TSize glyph = hasGlyph ? TSize{GlyphSource.Width(), GlyphSource.Height()} : TSize{};
  // Spacing applies only when a glyph and a caption are both present, or both absent; a caption or
  // glyph on its own gets none.
  const int spacing = (hasGlyph == !Caption.empty()) ? Layout->Spacing() : 0;
  // The caption's width limit is the target width less the glyph and the spacing; a target 100
  // wide with glyph 16 and spacing 4 gives 80. MeasureCaption then adds 2 for its margin of 1.
  TRect measured = Rect(0, 0, std::abs(Target.Width()) - spacing - glyph.cx, 0);
  MeasureCaption(Caption, Effect, measured, Format, 1, Prefix, WordWrap, Canvas->Font());
  const TSize caption{measured.Width(), measured.Height()};

  const auto* buttonLayout = dynamic_cast<const TSDCButtonLayout*>(Layout);
  // Only a TSDCButtonLayout reserves arrow room. Positions from apRightGlyph on widen the glyph's
  // slot; the others widen the caption's.
  const int arrow = buttonLayout ? buttonLayout->ArrowRoom() : 0;
  const bool arrowAtGlyph = arrow && buttonLayout->ArrowPosition() >= apRightGlyph;
  const TSize captionRoom{caption.cx + (arrowAtGlyph ? 0 : arrow), caption.cy};
  const TSize glyphRoom{glyph.cx + (arrowAtGlyph ? arrow : 0), glyph.cy};
  TSize block;
  ArrangeInBlock(Layout->AlignText2Glyph(), captionRoom, glyphRoom, spacing, block, rects.Caption, rects.Glyph);
  // glNoAlign puts the block at the target's top-left; otherwise AlignRectIn places it by the
  // layout's alignment.
  const TRect placed = (Flags & glNoAlign) ? Bounds(Target.Left, Target.Top, block.cx, block.cy)
                                           : AlignRectIn(Layout->Alignment(), Rect(0, 0, block.cx, block.cy), Target);
  // The caption sits one pixel further right and down than the glyph, and both move by the
  // layout's offsets.
  OffsetRect(rects.Caption, placed.Left + 1 + Layout->OffsetX(), placed.Top + 1 + Layout->OffsetY());
  OffsetRect(rects.Glyph, placed.Left + Layout->OffsetX(), placed.Top + Layout->OffsetY());
  // Right edges go back to the real widths, which leaves the arrow room as a gap beside the
  // element.
  rects.Caption.Right = rects.Caption.Left + caption.cx;
  rects.Glyph.Right = rects.Glyph.Left + glyph.cx;
  // Left-side arrow positions push their element right by the arrow room, so the gap opens on its
  // left.
  if (arrow && buttonLayout->ArrowPosition() == apLeftText) OffsetRect(rects.Caption, arrow, 0);
  if (arrow && buttonLayout->ArrowPosition() == apLeftGlyph) OffsetRect(rects.Glyph, arrow, 0);
  if (Flags & glClampCaption) {
    rects.Caption.Right = std::min(rects.Caption.Right, Target.Right);
    rects.Caption.Bottom = std::min(rects.Caption.Bottom, Target.Bottom);
  }
  if (!(Flags & glMeasureOnly)) {
    unsigned format = Format | DT_EXPANDTABS;
    // The alignment flags from WrapFormat are added only when wrapping.
    if (WordWrap) format |= DT_WORDBREAK | WrapFormat(Layout->Alignment());
    DrawEffectCaption(Canvas, Caption, Effect, nullptr, Flags, format, rects.Caption);
    if (arrow) {
      const TRect& beside = arrowAtGlyph ? rects.Glyph : rects.Caption;
      const int size = buttonLayout->ArrowSize();
      const bool onLeft = buttonLayout->ArrowPosition() == apLeftText || buttonLayout->ArrowPosition() == apLeftGlyph;
      // The arrow goes arrow pixels left of its element, or ArrowIndent past its right edge,
      // centred vertically on that element.
      const int x = onLeft ? beside.Left - arrow : beside.Right + buttonLayout->ArrowIndent();
      DrawDropDownArrow(Canvas, x, beside.Top + (beside.Height() - size) / 2, Flags & glEnabled, true,
                        buttonLayout->ArrowColor(), size);
    }
    if (GlyphCanvas && hasGlyph) {
      // Masked glyphs use dfMasked when a mask bitmap is given and dfTransparent otherwise;
      // unmasked glyphs pass no flags.
      const unsigned how = !GlyphMasked ? 0 : Mask ? dfMasked : dfTransparent;
      TRect painted;
      DrawImageByFlags(Canvas, rects.Glyph, GlyphCanvas, painted, Mask, nullptr, TransparentColor, how, GlyphSource);
    }
  }
  UnionRect(rects.Overall, rects.Caption, rects.Glyph);
  if (Rects) *Rects = rects;
  return AnsweredFocus(Flags, rects, Target);
}

TRect DrawCaptionWithGlyph(TCanvas* Canvas, const String& Caption, TSDC3DCaption* Effect, unsigned Format,
                           unsigned Flags, bool GlyphMasked, bool Prefix, bool WordWrap,
                           const TSDCGlyphTextLayout* Layout, TBitmap* Glyph, TBitmap* Mask, const TRect& R) {
  // A null or empty bitmap becomes an empty source with no canvas and clNone, so only the caption
  // is laid out.
  const bool none = !Glyph || Glyph->Empty();
  return DrawGlyphTextLayout(Canvas, Caption, Effect, nullptr, Format, Flags, GlyphMasked, Prefix, WordWrap, Layout,
                             none ? clNone : Glyph->TransparentColor(), Mask,
                             none ? TRect{} : Rect(0, 0, Glyph->Width(), Glyph->Height()),
                             none ? nullptr : Glyph->Canvas(), R);
}

// States 3, 4, 6 and 7 count as down. DrawClassicButtonFace draws sunken frames for them and
// shifts the content by one pixel.
bool IsDownState(int State) { return State == 3 || State == 4 || State == 6 || State == 7; }

namespace {

// Same set as IsDownState; DrawOfficeFace uses it for the lighter face colour and the content
// shift.
bool IsHotState(int State) { return IsDownState(State); }

bool IsPushButtonStyle(TSDCUserButtonStyle Style) {
  return Style == ubsWin31 || Style == ubsWin40 || Style == ubsQuorvel || Style == ubsIntegrated ||
         Style == ubsWin40Ext;
}

// Depends on the flat styles lying together in the enum from ubsQuorvelFlat to ubsExplorerColored.
bool IsFlatStyle(TSDCUserButtonStyle Style) { return Style >= ubsQuorvelFlat && Style <= ubsExplorerColored; }

// The theme's part and state for a push button's face.
std::pair<int, int> ThemedFacePart(bool Pressed, unsigned Flags, int State, TSDCUserButtonStyle Style) {
  const bool lit = Pressed || (Flags & bfHot);
  const int disabled = 4;
  // States 1 and 7 are tested first, so 7 never reaches the pressed test below.
  if (State == 1 || State == 7) {
    if (IsPushButtonStyle(Style) || Style == ubsCombo) return {BP_PUSHBUTTON, disabled};
  }
  if (IsPushButtonStyle(Style) || Style == ubsCombo) {
    if (State == 3 || State == 4 || State == 6) return {BP_PUSHBUTTON, PBS_PRESSED};
    if (lit) return {BP_PUSHBUTTON, PBS_HOT};
    // Combo faces never get PBS_DEFAULTED.
    if (Style != ubsCombo && (Flags & bfFocused)) return {BP_PUSHBUTTON, PBS_DEFAULTED};
    return {BP_PUSHBUTTON, PBS_NORMAL};
  }
  // Other styles use toolbar parts. bfSplit picks one of two split parts by bfSplitArrow; state 3
  // maps to the checked states and 4 or 6 to pressed.
  const int part = !(Flags & bfSplit) ? TP_BUTTON : (Flags & bfSplitArrow) ? 4 : 3;
  if (State == 1 || State == 7) return {part, TTBS_DISABLED};
  if (State == 4 || State == 6) return {part, TTBS_PRESSED};
  if (lit) return {part, State == 3 ? TTBS_HOTCHECKED : TTBS_HOT};
  return {part, State == 3 ? TTBS_CHECKED : TTBS_NORMAL};
}

// Shrinks R to the content area and draws the focus rectangle of an active
// default button.
void FinishFace(TCanvas* Canvas, unsigned Flags, TRect& R) {
  // The three-pixel inset happens even without bfDefault.
  InflateRect(R, -3, -3);
  if (!(Flags & bfDefault)) return;
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Font()->SetColor(clBlack);
  Canvas->DrawFocusRect(R);
}

// Frames R in Color and steps R in by one, so the next frame nests inside.
void FrameIn(TCanvas* Canvas, TRect& R, TColor Color) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color);
  Canvas->FrameRect(R);
  InflateRect(R, -1, -1);
}

void Line(TCanvas* Canvas, TColor Color, int X1, int Y1, int X2, int Y2) {
  Canvas->Pen()->SetColor(Color);
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

void DrawOfficeFace(TCanvas* Canvas, bool Pressed, TColor Color, unsigned Flags, int State,
                    TSDCUserButtonStyle Style, TRect& R) {
  // A pressed button in state 3 would take RGB(141, 168, 224), but state 3
  // is one of the hot states, which come first.
  TColor face = Color;
  if (IsHotState(State))
    face = RGB(214, 223, 247);
  else if (Pressed || (Flags & bfHot))
    face = RGB(198, 211, 239);
  Canvas->Brush()->SetStyle(bsSolid);
  // A highlighted face is filled with its colour and outlined in the pen colour set here. An
  // unhighlighted ubsOffice face is filled with Color, and ubsOfficeTransp leaves the area
  // unpainted.
  if (face != Color) {
    Canvas->Pen()->SetColor(RGB(49, 105, 198));
    Canvas->Brush()->SetColor(face);
    Canvas->Rectangle(R);
  } else if (Style == ubsOffice) {
    Canvas->Brush()->SetColor(Color);
    Canvas->FillRect(R);
  }
  FinishFace(Canvas, Flags, R);
  // Hot states move the content area one pixel right and down.
  if (IsHotState(State)) OffsetRect(R, 1, 1);
}

}  // namespace

// Returns true only on the themed path. Themed push-button styles grow R by one before drawing, so
// their content ends two pixels inside the original R. The other paths end three pixels in.
bool DrawButtonFace(TCanvas* Canvas, bool Pressed, HTHEME Theme, TColor Color, unsigned Flags, int State,
                    TSDCUserButtonStyle Style, TRect& R) {
  if ((Flags & bfThemed) && Theme) {
    if (IsPushButtonStyle(Style)) InflateRect(R, 1, 1);
    const auto [part, state] = ThemedFacePart(Pressed, Flags, State, Style);
    DrawThemeBackground(Theme, Canvas, part, state, R, nullptr);
    FinishFace(Canvas, Flags, R);
    return true;
  }
  if (Style == ubsOffice || Style == ubsOfficeTransp) {
    DrawOfficeFace(Canvas, Pressed, Color, Flags, State, Style, R);
    return false;
  }
  DrawClassicButtonFace(Canvas, Pressed, R, Color, Flags, State, Style);
  return false;
}

namespace {

void FillClassicFace(TCanvas* Canvas, bool Pressed, const TRect& R, TColor Color, int State,
                     TSDCUserButtonStyle Style) {
  // Explorer styles leave the face unfilled.
  if (Style == ubsExplorer || Style == ubsExplorerColored) return;
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color);
  // State 3 fills with the application's checker pattern in Color, except for a pressed flat
  // style. The bitmap is cleared afterwards so later brush fills are solid.
  if (State == 3 && !(Pressed && IsFlatStyle(Style)))
    Canvas->Brush()->SetBitmap(SDCApplication()->CheckerBitmap(Color));
  Canvas->FillRect(R);
  Canvas->Brush()->SetBitmap(nullptr);
}

// Bevelled frames use border styles. Otherwise a down button gets two nested one-pixel frames, a
// default button gets a raised outer edge plus a bottom-right inner edge, and any other button
// gets lsRaisedspb.
void DrawWin40Frame(TCanvas* Canvas, TRect& R, unsigned Flags, bool Down) {
  if (Flags & bfBevelled) {
    if (!Down)
      DrawBorderStyle(Canvas, R, lsRaisedspb);
    else if (Flags & bfSunkenDown)
      DrawEdge(Canvas, R, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    else
      DrawBorderStyle(Canvas, R, lsLowered);
    return;
  }
  if (Down) {
    FrameIn(Canvas, R, clWindowFrame);
    FrameIn(Canvas, R, RGB(128, 128, 128));
  } else if (Flags & bfDefault) {
    DrawEdge(Canvas, R, BDR_RAISEDOUTER, BF_RECT | BF_SOFT | BF_ADJUST);
    DrawEdge(Canvas, R, BDR_RAISEDINNER, BF_BOTTOMRIGHT | BF_ADJUST);
  } else {
    DrawBorderStyle(Canvas, R, lsRaisedspb);
  }
}

// R is a copy. Down draws one grey frame. Up draws a window-frame ring, then a clBtnFace left and
// top line, a grey bottom and right line, and a white frame, each a step further in.
void DrawIntegratedFrame(TCanvas* Canvas, TRect R, bool Down) {
  if (Down) {
    FrameIn(Canvas, R, RGB(128, 128, 128));
    return;
  }
  FrameIn(Canvas, R, clWindowFrame);
  Line(Canvas, clBtnFace, R.Left, R.Bottom - 1, R.Left, R.Top);
  Line(Canvas, clBtnFace, R.Left, R.Top, R.Right, R.Top);
  InflateRect(R, -1, -1);
  Line(Canvas, RGB(128, 128, 128), R.Left, R.Bottom - 1, R.Right - 1, R.Bottom - 1);
  Line(Canvas, RGB(128, 128, 128), R.Right - 1, R.Bottom - 1, R.Right - 1, R.Top - 1);
  R.Right -= 1;
  R.Bottom -= 1;
  Canvas->Brush()->SetColor(clWhite);
  Canvas->FrameRect(R);
}

// R is a copy, so frames drawn here do not move the caller's content area; DrawClassicButtonFace
// sets that area separately.
void DrawStyleFrame(TCanvas* Canvas, bool Pressed, TRect R, unsigned Flags, bool Down, TSDCUserButtonStyle Style) {
  switch (Style) {
    case ubsWin31:
      DrawEdge(Canvas, R, Down ? BDR_SUNKENOUTER : BDR_RAISEDOUTER, BF_RECT | BF_ADJUST);
      if (Down) {
        DrawEdge(Canvas, R, BDR_SUNKENINNER, BF_TOPLEFT | BF_ADJUST);
      } else {
        DrawEdge(Canvas, R, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
        // Two adjusted raised-inner edges give a two-pixel ring, one inside the other.
        DrawEdge(Canvas, R, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
      }
      break;
    case ubsWin40: DrawWin40Frame(Canvas, R, Flags, Down); break;
    case ubsQuorvel:
      if (!Down) {
        DrawEdge(Canvas, R, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
        break;
      }
      FrameIn(Canvas, R, clWindowFrame);
      Line(Canvas, RGB(128, 128, 128), R.Left, R.Bottom - 1, R.Left, R.Top);
      Line(Canvas, RGB(128, 128, 128), R.Left, R.Top, R.Right, R.Top);
      break;
    case ubsIntegrated:
    case ubsCombo: DrawIntegratedFrame(Canvas, R, Down); break;
    case ubsWin40Ext:
      if (Down)
        DrawEdge(Canvas, R, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
      else if (Pressed)
        DrawBorderStyle(Canvas, R, lsRaisedspb);
      else
        DrawEdge(Canvas, R, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
      break;
    // Flat styles draw nothing at rest. When down or pressed, ubsQuorvelFlat and ubsNavigator get
    // a window-frame rectangle; other flat styles get a sunken edge when down and a raised edge
    // when only pressed.
    default:  // the flat family
      if ((Style == ubsQuorvelFlat || Style == ubsNavigator) && (Down || Pressed)) {
        Canvas->Brush()->SetColor(clWindowFrame);
        Canvas->FrameRect(R);
      } else if (Down) {
        DrawEdge(Canvas, R, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
      } else if (Pressed) {
        DrawEdge(Canvas, R, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
      }
      break;
  }
}

}  // namespace

void DrawClassicButtonFace(TCanvas* Canvas, bool Pressed, TRect& R, TColor Color, unsigned Flags, int State,
                           TSDCUserButtonStyle Style) {
  // Fills the face, then adds a window-frame ring for default or focused buttons that are not
  // down. The style's frame goes inside that ring, and for default buttons a focus rectangle is
  // drawn 3 pixels in (4 when down). R returns as the face inset by 3, shifted by (1,1) for down
  // states.
  const TRect face = R;
  const bool down = IsDownState(State);
  FillClassicFace(Canvas, Pressed, face, Color, State, Style);
  TRect inner = face;
  if (!down && (Flags & (bfDefault | bfFocused))) {
    FrameIn(Canvas, inner, clWindowFrame);
    // For ubsWin31 with bfNormal, the ring's four corner pixels are repainted in clBtnFace.
    if (Style == ubsWin31 && (Flags & bfNormal)) {
      for (const TPoint& p : {face.TopLeft(), TPoint{face.Right - 1, face.Top}, TPoint{face.Left, face.Bottom - 1},
                              TPoint{face.Right - 1, face.Bottom - 1}})
        Canvas->SetPixels(p.X, p.Y, clBtnFace);
    }
  }
  DrawStyleFrame(Canvas, Pressed, inner, Flags, down, Style);
  if (Flags & bfDefault) {
    TRect focus = face;
    InflateRect(focus, down ? -4 : -3, down ? -4 : -3);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->DrawFocusRect(focus);
  }
  R = face;
  InflateRect(R, -3, -3);
  if (down) OffsetRect(R, 1, 1);
}

// The pointer stays valid only while Text lives unchanged.
const char* TextOrNull(const String& Text) { return Text.empty() ? nullptr : Text.c_str(); }

const char16_t* WideTextOrNull(const std::u16string& Text) { return Text.empty() ? nullptr : Text.c_str(); }

// Reads the TrueType bit from the font's metrics on a screen canvas; if GetTextMetrics fails, the
// answer is false.
bool IsTrueTypeFont(const TFont* Font) {
  TScreenCanvas canvas;
  canvas.SetFont(Font);
  TEXTMETRIC metrics;
  return GetTextMetrics(canvas.Handle(), metrics) && (metrics.tmPitchAndFamily & TMPF_TRUETYPE);
}

void PositionWindowIn(TControl* Window, const TRect& Reference, TSDCDlgPosition Position) {
  const int w = Window->Width();
  const int h = Window->Height();
  // Positions from bpTopLeft form a 3x3 grid in row order: the remainder gives the column and the
  // quotient the row. bpCustom uses the top-left cell. Index 4 is row 1, column 1, centred in
  // Reference.
  const int column = Position == bpCustom ? 0 : (Position - bpTopLeft) % 3;
  const int row = Position == bpCustom ? 0 : (Position - bpTopLeft) / 3;
  const int xs[] = {Reference.Left, Reference.Left + (Reference.Width() - w) / 2, Reference.Right - w};
  const int ys[] = {Reference.Top, Reference.Top + (Reference.Height() - h) / 2, Reference.Bottom - h};
  int x = xs[column];
  int y = ys[row];
  // The window is pushed back onto the desktop, right and bottom limits first, then left and top,
  // so a window larger than the desktop ends at the desktop's top-left.
  const TRect desktop = Screen->DesktopRect();
  if (y + h > desktop.Height()) y = desktop.Height() - h;
  if (x + w > desktop.Width()) x = desktop.Width() - w;
  if (x < desktop.Left) x = desktop.Left;
  if (y < desktop.Top) y = desktop.Top;
  Window->SetBounds(x, y, w, h);
}

TRect DialogReferenceRect(TSDCDlgPosRel Relation) {
  const TRect screen = Rect(0, 0, Screen->Width(), Screen->Height());
  // Main-form and active-window relations fall back to the whole screen when there is no such
  // form, and so does any unlisted value.
  switch (Relation) {
    case brScreen: return screen;
    case brScreenWorkArea: return Screen->WorkAreaRect();
    case brMainForm: return Application->MainForm() ? Application->MainForm()->BoundsRect() : screen;
    case brActiveWindow: return Screen->ActiveForm() ? Screen->ActiveForm()->BoundsRect() : screen;
  }
  return screen;
}

}  // namespace SDCPaintRoutines
