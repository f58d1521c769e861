// How the toolbar paints itself: caption, body, bevel, drag grip, right-hand
// handle or caption indicator, rounded corners and border, in that order.
#include <algorithm>

#include "components/office/OxGlowButton.h"
#include "components/office/OxPaintUtils.h"
#include "components/office/OxToolBar.h"
#include "framework/graphics/GdiDraw.h"

namespace {

// Gradient band counts passed to DrawGradient for the caption, the full-size body, the right
// handle and the MDI button faces.
constexpr int CaptionBands = 80;
constexpr int FullSizeBands = 256;
constexpr int HandleBands = 16;
constexpr int MDIButtonBands = 40;
constexpr TColor GripDotColor = 0x3A3A3A;      // RGB(58, 58, 58)
constexpr TColor FlatGripColor = 0xA5A5A5;     // RGB(165, 165, 165)

// A clNone colour paints nothing. The brush style is set each time because the text painters leave
// the brush bsClear, and a later fill on the same canvas would then draw nothing.
void FillSolid(TCanvas* Canvas, const TRect& R, TColor Color) {
  if (Color == clNone) return;
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color);
  Canvas->FillRect(R);
}

// Nothing for two clNone colours, a solid fill when one is clNone, else bands.
void FillGradientOrSolid(TCanvas* Canvas, const TRect& R, TColor From, TColor To, bool Horizontal, int Steps) {
  if (From == clNone && To == clNone) return;
  // The solid fill always uses From.
  if (From == clNone || To == clNone) return FillSolid(Canvas, R, From);
  DrawGradient(Canvas, From, To, Horizontal, R, Steps);
}

// FrameRect draws with the brush, not the pen, so the brush colour is set first; a clNone colour
// draws no frame.
void Frame(TCanvas* Canvas, const TRect& R, TColor Color) {
  if (Color == clNone) return;
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color);
  Canvas->FrameRect(R);
}

void Line(TCanvas* Canvas, int X1, int Y1, int X2, int Y2, TColor Color) {
  Canvas->Pen()->SetColor(Color);
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

// A 2 x 2 pixel block whose top-left corner is (X, Y), used for the grip dots.
void Square(TCanvas* Canvas, int X, int Y, TColor Color) { FillSolid(Canvas, TRect{X, Y, X + 2, Y + 2}, Color); }

// A point along the bar and across it, turned for vertical toolbars.
TPoint Turned(bool Vertical, int Along, int Across) { return Vertical ? TPoint{Across, Along} : TPoint{Along, Across}; }

// The hot colour is taken only when asked for and set: HotOr(clNone, clRed, true) gives clRed.
TColor HotOr(TColor Hot, TColor Normal, bool UseHot) { return UseHot && Hot != clNone ? Hot : Normal; }

// A colour part of the way from Normal to Hot; where one of them is clNone
// the other stands for both.
TColor Mix(TColor Hot, TColor Normal, int Percent) {
  // With one side clNone nothing is blended, so Mix(clNone, clBlue, 50) gives clBlue.
  if (Hot == clNone) return Normal;
  if (Normal == clNone) return Hot;
  return BlendColor(Hot, Normal, Percent);
}

// The end of a gradient part of the way; one that ends in clNone is a solid
// fill in its start colour.
TColor MixEnd(TColor Hot, TColor HotTo, TColor Normal, TColor NormalTo, int Percent) {
  // Both ends unset keeps the face solid. Otherwise a missing end falls back to its own start
  // colour: a hot red-to-clNone mixed with a normal blue-to-green blends red with green.
  if (HotTo == clNone && NormalTo == clNone) return clNone;
  return Mix(HotTo == clNone ? Hot : HotTo, NormalTo == clNone ? Normal : NormalTo, Percent);
}

}  // namespace

// The colours of a caption or body as painted.
struct TOxCustomToolBar::TFaceColors {
  // ColorTo of clNone means a solid fill. Text is clNone for a body, which has no text. Steps is
  // the band count for DrawGradient.
  TColor Color, ColorTo, Border, Text;
  int Steps;

  // Part of the way from Normal to Hot.
  static TFaceColors Blend(const TFaceColors& Hot, const TFaceColors& Normal, int Percent) {
    // The band count is taken from Hot alone.
    return TFaceColors{Mix(Hot.Color, Normal.Color, Percent),
                       MixEnd(Hot.Color, Hot.ColorTo, Normal.Color, Normal.ColorTo, Percent),
                       Mix(Hot.Border, Normal.Border, Percent), Mix(Hot.Text, Normal.Text, Percent), Hot.Steps};
  }
};

// ---------------------------------------------------------------------------
// Places

bool TOxCustomToolBar::RightHandleShown() const { return FShowRightHandle && !IsFloating() && !FFullSize; }

// The caption indicator shows only on a docked, horizontal toolbar with a caption and no right
// handle. Paint draws it only where the right handle is not drawn.
bool TOxCustomToolBar::CaptionIndicatorShown() const {
  return FShowOptionIndicator && !FShowRightHandle && !IsFloating() && FShowCaption && !IsVertical();
}

// A floating toolbar always has its caption along the top, FCaptionHeight tall, even when
// FShowCaption is off. A docked toolbar with its caption hidden answers an empty rectangle.
TRect TOxCustomToolBar::CaptionRect() const {
  const TRect client = ClientRect();
  if (IsFloating()) return TRect{client.Left, client.Top, client.Right, client.Top + FCaptionHeight};
  if (!FShowCaption) return TRect{};
  const bool first = FCaptionPosition == TCaptionPosition::cpTop;
  // On a vertical toolbar the caption is a column: at the left for cpTop, else at the right.
  if (IsVertical())
    return first ? TRect{client.Left, client.Top, client.Left + FCaptionHeight, client.Bottom}
                 : TRect{client.Right - FCaptionHeight, client.Top, client.Right, client.Bottom};
  return first ? TRect{client.Left, client.Top, client.Right, client.Top + FCaptionHeight}
               : TRect{client.Left, client.Bottom - FCaptionHeight, client.Right, client.Bottom};
}

// The client area less the caption band. Example: client {0,0,200,30} with a 14-pixel caption at
// the top gives {0,14,200,30}.
TRect TOxCustomToolBar::ContentRect() const {
  TRect content = ClientRect();
  const TRect caption = CaptionRect();
  if (caption.IsEmpty()) return content;
  // Floating captions count as first whatever FCaptionPosition says, because CaptionRect always
  // puts them at the top.
  const bool first = IsFloating() || FCaptionPosition == TCaptionPosition::cpTop;
  // A docked vertical toolbar loses a left or right column; every other case loses a top or bottom
  // strip.
  if (IsVertical() && !IsFloating()) (first ? content.Left : content.Right) = first ? caption.Right : caption.Left;
  else (first ? content.Top : content.Bottom) = first ? caption.Bottom : caption.Top;
  return content;
}

// A strip HandleLength long at the far end of the whole control, not of the client area: the
// bottom for vertical bars, the right for horizontal ones.
TRect TOxCustomToolBar::RightHandleRect() const {
  const int length = HandleLength();
  if (IsVertical()) return TRect{0, Height() - length, Width(), Height()};
  return TRect{Width() - length, 0, Width(), Height()};
}

// A box at the right end of the caption, FCaptionHeight wide less 2, inset 2 at the top and 1 at
// the bottom. Caption {0,0,200,16} with height 16 gives {185,2,199,15}.
TRect TOxCustomToolBar::CaptionIndicatorRect() const {
  const TRect caption = CaptionRect();
  return TRect{caption.Right - FCaptionHeight + 1, caption.Top + 2, caption.Right - 1, caption.Bottom - 1};
}

// Caption {0,0,200,16} with height 16 gives {183,1,199,15}.
TRect TOxCustomToolBar::FloatingCloseButtonRect() const {
  const TRect caption = CaptionRect();
  return TRect{caption.Right - FCaptionHeight - 1, caption.Top + 1, caption.Right - 1, caption.Bottom - 1};
}

// Without a close button the option button takes the right end. Otherwise it sits 2 pixels left of
// the close button: {165,1,181,15} beside the close button above.
TRect TOxCustomToolBar::FloatingOptionButtonRect() const {
  const TRect caption = CaptionRect();
  if (!FShowClose) return TRect{caption.Right - 1 - FCaptionHeight, caption.Top + 1, caption.Right - 1, caption.Bottom - 1};
  const TRect close = FloatingCloseButtonRect();
  return TRect{close.Left - 2 - FCaptionHeight, close.Top, close.Left - 2, close.Bottom};
}

// ---------------------------------------------------------------------------
// Paint

void TOxCustomToolBar::Paint() {
  // The order matters, since each part paints over the ones before it. Grip, handle and indicator
  // lie over the body and bevel, and the corner cuts and border come last so that they cover
  // everything. The right handle and the caption indicator never both show.
  TCanvas* canvas = Canvas();
  if (IsFloating()) PaintFloatingCaption(canvas);
  else if (FShowCaption) PaintDockedCaption(canvas);
  PaintBody(canvas);
  PaintBevel(canvas);
  PaintMDIButtons(canvas);
  if (HasDragGrip()) PaintDragGrip(canvas);
  if (RightHandleShown()) PaintRightHandle(canvas);
  else if (CaptionIndicatorShown()) PaintCaptionIndicator(canvas);
  PaintCornersAndBorder(canvas);
}

// Only the floating caption uses this; the docked caption always takes the styler's caption font.
TFont* TOxCustomToolBar::CaptionTextFont() const {
  return FParentStyler ? CurrentStyler()->CaptionFont() : FCaptionFont.Get();
}

void TOxCustomToolBar::PaintFloatingCaption(TCanvas* Canvas) {
  const TCaptionAppearance* look = CurrentStyler()->CaptionAppearance();
  const TRect caption = CaptionRect();
  // Colour bands run from top to bottom (Horizontal is false), FrameRect draws the border over
  // them, and the text follows.
  FillGradientOrSolid(Canvas, caption, look->CaptionColor(), look->CaptionColorTo(), false, CaptionBands);
  Frame(Canvas, caption, look->CaptionBorderColor());
  if (!Caption().empty()) {
    // The text starts 3 pixels in. It ends at the option button, else at the close button, else at
    // the caption's right edge. DrawText without DT_NOCLIP keeps it out of the buttons.
    TRect text{caption.Left + 3, caption.Top, caption.Right, caption.Bottom};
    if (FShowOptionIndicator) text.Right = FloatingOptionButtonRect().Left;
    else if (FShowClose) text.Right = FloatingCloseButtonRect().Left;
    Canvas->SetFont(CaptionTextFont());
    Canvas->Font()->SetColor(look->CaptionTextColor());
    Canvas->Brush()->SetStyle(bsClear);
    DrawText(Canvas, Caption(), -1, text, DT_SINGLELINE | DT_VCENTER);
  }
  if (FShowOptionIndicator) PaintFloatingButton(Canvas, FloatingOptionButtonRect(), FFloatOptionHot, FFloatOptionPressed, false);
  if (FShowClose) PaintFloatingButton(Canvas, FloatingCloseButtonRect(), FFloatCloseHot, FFloatClosePressed, true);
}

// Pressed takes the menu root colour and hot the hover colour. Otherwise the button takes the
// caption colour, frame included, so it merges with the caption. The glyph is black only while hot
// and not pressed.
void TOxCustomToolBar::PaintFloatingButton(TCanvas* Canvas, const TRect& R, bool Hot, bool Pressed, bool Close) {
  const TRootItem* root = CurrentStyler()->ActiveMenuStyler()->RootItem();
  const TColor caption = CurrentStyler()->CaptionAppearance()->CaptionColor();
  const TColor fill = Pressed ? root->Color() : Hot ? root->HoverColor() : caption;
  const TColor glyph = Hot && !Pressed ? clBlack : clWhite;
  FillSolid(Canvas, R, fill);
  Frame(Canvas, R, Pressed || Hot ? clBlack : caption);
  if (Close) {
    // Two-pixel diagonals in an 8 x 8 square, 4 pixels inside.
    for (int dx = 0; dx < 2; ++dx) {
      Line(Canvas, R.Left + 4 + dx, R.Top + 4, R.Left + 12 + dx, R.Top + 12, glyph);
      Line(Canvas, R.Left + 11 + dx, R.Top + 4, R.Left + 3 + dx, R.Top + 12, glyph);
    }
    return;
  }
  // A down-pointing triangle: rows of 7, 5, 3 and 1 pixels starting 10 above the bottom, each
  // shifted one right. The next length, -1, ends the loop after four rows.
  for (int row = 0, length = 7; length > 0; ++row, length -= 2)
    Line(Canvas, R.Left + 5 + row, R.Bottom - 10 + row, R.Left + 5 + row + length, R.Bottom - 10 + row, glyph);
}

// A face in the button look's down or hot colours; nothing in neither state.
void TOxCustomToolBar::PaintMDIButtonFace(TCanvas* Canvas, const TRect& R, bool Hot, bool Pressed) {
  // The down state wins when both are set. Colours, gradient direction and border all follow the
  // chosen state.
  if (!Hot && !Pressed) return;
  const TButtonAppearance* look = CurrentStyler()->ButtonAppearance();
  const TColor from = Pressed ? look->ColorDown() : look->ColorHot();
  const TColor to = Pressed ? look->ColorDownTo() : look->ColorHotTo();
  const TGradientDirection direction = Pressed ? look->GradientDirectionDown() : look->GradientDirectionHot();
  FillGradientOrSolid(Canvas, R, from, to, direction == TGradientDirection::gdHorizontal, MDIButtonBands);
  Frame(Canvas, R, Pressed ? look->BorderDownColor() : look->BorderHotColor());
}

// A toolbar on a page or in a compact window also looks hot while it holds
// the focus, so that the keyboard user sees where the focus is.
bool TOxCustomToolBar::PaintsHot() const { return FMouseInside || HotByFocus(); }

// FContainsFocus is kept by CMFocusChanged. A disabled toolbar, or one that is neither on a ribbon
// page nor in a compact window, is never hot by focus.
bool TOxCustomToolBar::HotByFocus() const {
  return FContainsFocus && Enabled() && (OnRibbonPage() || InCompactWindow());
}

// Each hot colour that is set replaces its normal one while the toolbar is
// hot; the caption hot fade blends them.
TOxCustomToolBar::TFaceColors TOxCustomToolBar::CaptionColors(const TToolBarLook& Look) const {
  // Every part takes its hot colour only where that colour is set, and keeps its normal one
  // otherwise.
  const TCaptionAppearance* c = Look.Caption;
  const auto colors = [c](bool Hot) {
    return TFaceColors{HotOr(c->CaptionColorHot(), c->CaptionColor(), Hot),
                       HotOr(c->CaptionColorHotTo(), c->CaptionColorTo(), Hot),
                       HotOr(c->CaptionBorderColorHot(), c->CaptionBorderColor(), Hot),
                       HotOr(c->CaptionTextColorHot(), c->CaptionTextColor(), Hot), CaptionBands};
  };
  // When Blends answers true for the hot caption colour, the face is the hot and normal sets mixed
  // at FCaptionFadePercent rather than either set outright.
  if (Blends(c->CaptionColorHot())) return TFaceColors::Blend(colors(true), colors(false), FCaptionFadePercent);
  return colors(PaintsHot());
}

// A hot body takes the hot gradient when it has a colour, and the hot border.
TOxCustomToolBar::TFaceColors TOxCustomToolBar::BodyColors(const TToolBarLook& Look) const {
  // The hot fill is used only when ColorHot has a colour, but the hot border is used whenever the
  // body is hot. Steps come from whichever fill was chosen.
  const auto colors = [&Look](bool Hot) {
    const TGradientBackground* fill = Hot && Look.ColorHot->Color() != clNone ? Look.ColorHot : Look.Color;
    return TFaceColors{fill->Color(), fill->ColorTo(), Hot ? Look.BorderColorHot : Look.BorderColor, clNone,
                       fill->Steps()};
  };
  // The body fades by the same FCaptionFadePercent as the caption, so both move together.
  if (Blends(Look.ColorHot->Color())) return TFaceColors::Blend(colors(true), colors(false), FCaptionFadePercent);
  return colors(PaintsHot());
}

void TOxCustomToolBar::PaintDockedCaption(TCanvas* Canvas) {
  const TFaceColors colors = CaptionColors(PaintLook());
  const TRect caption = CaptionRect();
  FillGradientOrSolid(Canvas, caption, colors.Color, colors.ColorTo, false, CaptionBands);
  Frame(Canvas, caption, colors.Border);
  if (Caption().empty()) return;
  // The text room: after the grip, before the handle.
  const int start = 3 + (HasDragGrip() ? ToolBarMetrics::GripLength : 0);
  const int end = RightHandleShown() ? HandleLength() + 2 : 0;
  TRect text = caption;
  Canvas->SetFont(CurrentStyler()->CaptionFont());
  Canvas->Font()->SetColor(colors.Text);
  Canvas->Brush()->SetStyle(bsClear);
  if (!IsVertical()) {
    text.Left += start;
    text.Right -= end;
    // The indicator can cut the room further, but never widens it.
    if (CaptionIndicatorShown()) text.Right = std::min(text.Right, CaptionIndicatorRect().Left);
    const unsigned alignment = FCaptionAlignment == TAlignment::taRightJustify ? DT_RIGHT
                               : FCaptionAlignment == TAlignment::taCenter    ? DT_CENTER
                                                                              : DT_LEFT;
    DrawText(Canvas, Caption(), -1, text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | alignment);
    return;
  }
  // On vertical bars the same room is taken from the top and the bottom instead.
  text.Top += start;
  text.Bottom -= end;
  PaintVerticalCaption(Canvas, text);
}

void TOxCustomToolBar::PaintVerticalCaption(TCanvas* Canvas, const TRect& Text) {
  // Orientation is in tenths of a degree. A right-docked bar reads downwards from the right edge
  // of the text room, any other bar upwards from its left edge.
  const bool downwards = FDockAlign == TDockAlign::daRight;
  Canvas->Font()->SetOrientation(downwards ? -900 : -2700);
  const int width = Canvas->TextWidth(Caption());
  TPoint start;
  if (downwards) {
    start.X = Text.Right;
    // Example, downwards and centred: top 10, height 100 and text width 40 give Y = 10 + (100 -
    // 40) / 2 = 40.
    start.Y = FCaptionAlignment == TAlignment::taLeftJustify    ? Text.Top
              : FCaptionAlignment == TAlignment::taRightJustify ? Text.Bottom - width - 5
                                                                : Text.Top + (Text.Height() - width) / 2;
  } else {
    start.X = Text.Left;
    start.Y = FCaptionAlignment == TAlignment::taLeftJustify    ? Text.Bottom - 2
              : FCaptionAlignment == TAlignment::taRightJustify ? Text.Top + width + 2
                                                                : Text.Bottom - (Text.Height() - width) / 2;
  }
  DrawVerticalHotkeyText(Canvas, Caption(), start);
  // The canvas font is shared with later painting, so the rotation is undone.
  Canvas->Font()->SetOrientation(0);
}

void TOxCustomToolBar::PaintBody(TCanvas* Canvas) {
  TCustomOxToolBarStyler* styler = CurrentStyler();
  TRect body = ContentRect();
  // The body reaches one pixel past ContentRect on the right and bottom; the background picture is
  // placed within this enlarged rectangle.
  ++body.Right;
  ++body.Bottom;
  // A full-size toolbar paints like its dock. Its Horizontal flag is true when the dock's
  // direction is anything but gdHorizontal, and a floating one uses the dock's start colour at
  // both ends, so no gradient shows.
  if (FFullSize) {
    const TGradientBackground* dock = styler->DockColor();
    const bool horizontal = dock->Direction() != TGradientDirection::gdHorizontal;
    // Transparent toolbars skip the fill but still get the background picture.
    if (!styler->TransparentToolBars())
      FillGradientOrSolid(Canvas, body, dock->Color(), IsFloating() ? dock->Color() : dock->ColorTo(), horizontal,
                          FullSizeBands);
    return PaintBackGroundImage(Canvas, body);
  }
  const TToolBarLook look = PaintLook();
  const TFaceColors colors = BodyColors(look);
  bool horizontal = look.Color->Direction() == TGradientDirection::gdHorizontal;
  // A vertical toolbar without a parent styler flips the direction, so the bands lie across the
  // bar as on a horizontal one.
  if (IsVertical() && !FParentStyler) horizontal = !horizontal;
  if (!styler->TransparentToolBars()) {
    if (colors.ColorTo == clNone) {
      FillSolid(Canvas, body, colors.Color);
    } else if (IsFloating() && FFloatingRows > 1) {
      // Each row of a multi-row floating toolbar gets its own gradient, the last one clipped at
      // the body's bottom. Body 0..60 with FRowThickness 25 gives 0-25, 25-50 and 50-60.
      // FRowThickness must be above zero for the loop to end.
      for (int top = body.Top; top < body.Bottom; top += FRowThickness)
        DrawGradient(Canvas, colors.Color, colors.ColorTo, horizontal,
                     TRect{body.Left, top, body.Right, std::min(body.Bottom, top + FRowThickness)}, colors.Steps);
    } else {
      DrawGradient(Canvas, colors.Color, colors.ColorTo, horizontal, body, colors.Steps);
    }
  }
  PaintBackGroundImage(Canvas, body);
}

void TOxCustomToolBar::PaintBackGroundImage(TCanvas* Canvas, const TRect& Body) {
  TBitmap* image = CurrentStyler()->BackGround();
  // No picture, no drawing; the switch handles only the three listed display modes.
  if (image->Empty()) return;
  switch (CurrentStyler()->BackGroundDisplay()) {
    case TBackGroundDisplay::bdTile:
      // Tiles start at (1,1) and are placed over the whole control, not just the body, while the
      // start point is still left of Width() - 2 and above Height() - 2. The last tile may run
      // past those limits.
      for (int y = 1; y < Height() - 2; y += image->Height())
        for (int x = 1; x < Width() - 2; x += image->Width()) Canvas->Draw(x, y, image);
      break;
    case TBackGroundDisplay::bdCenter:
      // Centred on the whole control, caption included.
      Canvas->Draw((Width() - image->Width()) / 2, (Height() - image->Height()) / 2, image);
      break;
    case TBackGroundDisplay::bdStretch:
      // Stretched into the body less 2 pixels on each side.
      Canvas->StretchDraw(TRect{Body.Left + 2, Body.Top + 2, Body.Right - 2, Body.Bottom - 2}, image);
      break;
  }
}

void TOxCustomToolBar::PaintBevel(TCanvas* Canvas) {
  TCustomOxToolBarStyler* styler = CurrentStyler();
  // Bevels appear only on docked toolbars, and only these three cuts draw one; bvSpace is drawn
  // like bvRaised.
  if (!styler->UseBevel() || IsFloating()) return;
  const TBevelCut bevel = styler->Bevel();
  if (bevel != TBevelCut::bvLowered && bevel != TBevelCut::bvRaised && bevel != TBevelCut::bvSpace) return;
  const int w = Width(), h = Height();
  // Lowered: shadow on the left and top, one pixel in, white on the right and bottom. Raised
  // reverses the colours, with the top-left lines on the outer edge.
  if (bevel == TBevelCut::bvLowered) {
    Line(Canvas, 1, h - 1, 1, 1, clBtnShadow);
    Line(Canvas, 1, 1, w - 1, 1, clBtnShadow);
    Line(Canvas, w - 1, 0, w - 1, h - 1, clWhite);
    Line(Canvas, w - 1, h - 1, 0, h - 1, clWhite);
    return;
  }
  Line(Canvas, 0, h - 1, 0, 0, clWhite);
  Line(Canvas, 0, 0, w - 1, 0, clWhite);
  Line(Canvas, w - 1, 0, w - 1, h - 1, clBtnShadow);
  Line(Canvas, w - 1, h - 1, 0, h - 1, clBtnShadow);
}

void TOxCustomToolBar::PaintDragGrip(TCanvas* Canvas) {
  TCustomOxToolBarStyler* styler = CurrentStyler();
  const bool vertical = IsVertical();
  // The grip runs GripLength along the bar from (1,1) and across the full thickness. A set grip
  // picture is stretched over it in place of any drawn style.
  const TRect grip = vertical ? TRect{1, 1, Width(), ToolBarMetrics::GripLength}
                              : TRect{1, 1, ToolBarMetrics::GripLength, Height()};
  if (!styler->DragGripImage()->Empty()) return Canvas->StretchDraw(grip, styler->DragGripImage());
  // Along the bar: the grip's 7 pixels; across: the toolbar's thickness.
  const int across0 = vertical ? grip.Left : grip.Top;
  const int across1 = vertical ? grip.Right : grip.Bottom;
  const int extent = across1 - across0;
  switch (styler->DragGripStyle()) {
    case TDragGripStyle::dsDots: {
      // Dot count: thickness 30 gives (30 - 8) / 4 = 5 dots at 4, 8, 12, 16 and 20 pixels across.
      // Thickness 4 to 7 gives none, through integer division.
      if (extent < 4) return;
      const int count = (extent - 8 < 0 ? extent - 5 : extent - 8) / 4;
      for (int i = 0; i < count; ++i) {
        const int across = across0 + 4 + i * 4;
        const TPoint dot = Turned(vertical, 3, across);
        // A white square one pixel down and right sits under the dark one, giving each dot a
        // raised look.
        Square(Canvas, dot.X + 1, dot.Y + 1, clWhite);
        Square(Canvas, dot.X, dot.Y, GripDotColor);
      }
      break;
    }
    case TDragGripStyle::dsSingleLine:
    case TDragGripStyle::dsDoubleLine: {
      const bool twoLines = styler->DragGripStyle() == TDragGripStyle::dsDoubleLine;
      // One etched line at 4 pixels along, or two at 2 and 5, each from 3 pixels inside one edge
      // to 4 inside the other.
      const int lines[] = {twoLines ? 2 : 4, 5};
      for (int i = 0; i < (twoLines ? 2 : 1); ++i)
        DrawEtchedLine(Canvas, Turned(vertical, lines[i], across0 + 3), Turned(vertical, lines[i], across1 - 4), true,
                       !vertical);
      break;
    }
    case TDragGripStyle::dsFlatDots:
      // Short strokes from 2 to 5 pixels along, every second pixel across: thickness 30 gives (30
      // - 8) / 2 = 11 strokes.
      for (int i = 0; i < (extent - 8) / 2; ++i) {
        const TPoint from = Turned(vertical, 2, across0 + 4 + i * 2), to = Turned(vertical, 5, across0 + 4 + i * 2);
        Line(Canvas, from.X, from.Y, to.X, to.Y, FlatGripColor);
      }
      break;
    case TDragGripStyle::dsNone:
      break;
  }
}

void TOxCustomToolBar::PaintRightHandle(TCanvas* Canvas) {
  TCustomOxToolBarStyler* styler = CurrentStyler();
  const TButtonAppearance* buttons = styler->ButtonAppearance();
  const bool vertical = IsVertical(), round = styler->RoundEdges();
  const int length = HandleLength();
  // A horizontal handle reaches one pixel past the control's right and bottom edges. Without round
  // edges the rectangle is pulled in so that the frame stays visible.
  TRect r = vertical ? TRect{0, Height() - length, Width(), Height()} : TRect{Width() - length, 0, Width() + 1, Height() + 1};
  if (!round) {
    if (vertical) r = TRect{r.Left + 1, r.Top, r.Right - 1, r.Bottom - 1};
    else r = TRect{r.Left - 1, r.Top + 1, r.Right - 2, r.Bottom - 2};
  }
  // The handle also looks pressed while the option selector is open. Pressed beats hot, and hot
  // beats normal, for fill and frame alike.
  const bool pressed = FHandlePressed || OptionSelectorVisible();
  const TColor from = pressed ? styler->RightHandleColorDown() : FHandleHot ? styler->RightHandleColorHot() : styler->RightHandleColor();
  const TColor to = pressed ? styler->RightHandleColorDownTo() : FHandleHot ? styler->RightHandleColorHotTo() : styler->RightHandleColorTo();
  const TColor frame = pressed ? buttons->BorderDownColor() : FHandleHot ? buttons->BorderHotColor() : buttons->BorderColor();
  // A set handle picture replaces the fill, corners, frame and marks.
  if (!styler->RightHandleImage()->Empty()) return Canvas->StretchDraw(r, styler->RightHandleImage());
  TRect fill = r;
  (vertical ? fill.Top : fill.Left) += 3;
  if (from == clNone || to == clNone) FillSolid(Canvas, fill, from);
  else DrawGradient(Canvas, from, to, vertical, fill, HandleBands);
  if (round) {
    // Round handles get cut corners in place of a frame, and their marks get a white shadow. A
    // clNone end colour falls back to the start colour.
    CutHandleCorners(Canvas, fill, from, to == clNone ? from : to);
  } else {
    Frame(Canvas, fill, frame);
  }
  PaintHandleMarks(Canvas, fill, round);
}

void TOxCustomToolBar::CutHandleCorners(TCanvas* Canvas, const TRect& Fill, TColor First, TColor Last) {
  const bool vertical = IsVertical();
  const int w = Width(), h = Height();
  // The two outer corners take the dock behind them.
  if (vertical) {
    CutCorner(Canvas, 0, h - 1, 1, -1);
    CutCorner(Canvas, w - 1, h - 1, -1, -1);
  } else {
    CutCorner(Canvas, w - 1, 0, -1, 1);
    CutCorner(Canvas, w - 1, h - 1, -1, -1);
  }
  // The two inner corners bulge towards the body in the handle's colours.
  const int start = vertical ? Fill.Top : Fill.Left;
  // Three pixels just before the fill's start, near each long side, are set to the first gradient
  // colour on one side and the last on the other. This rounds the step between body and handle.
  const TPoint top[] = {Turned(vertical, start - 1, 1), Turned(vertical, start - 1, 2), Turned(vertical, start - 2, 1)};
  const int farSide = (vertical ? w : h) - 1;
  const TPoint bottom[] = {Turned(vertical, start - 1, farSide - 1), Turned(vertical, start - 1, farSide - 2),
                           Turned(vertical, start - 2, farSide - 1)};
  for (const TPoint& p : top) Canvas->SetPixels(p.X, p.Y, First);
  for (const TPoint& p : bottom) Canvas->SetPixels(p.X, p.Y, Last);
}

void TOxCustomToolBar::PaintHandleMarks(TCanvas* Canvas, const TRect& Fill, bool Shadow) {
  const bool vertical = IsVertical();
  // Along the handle's own length (across the bar) and its width (along the bar).
  const int along0 = vertical ? Fill.Top : Fill.Left;
  const int width = vertical ? Fill.Height() : Fill.Width();
  const int across0 = vertical ? Fill.Left : Fill.Top;
  const int across1 = vertical ? Fill.Right : Fill.Bottom;
  // Centres the 5-pixel-wide marks in the fill: a fill 11 pixels wide gives middle = along0 + 3.
  const int middle = along0 + (width - 5) / 2;
  const auto mark = [&](int Along, int Across, int AlongEnd, int AcrossEnd, TColor Color) {
    const TPoint from = Turned(vertical, Along, Across), to = Turned(vertical, AlongEnd, AcrossEnd);
    Line(Canvas, from.X, from.Y, to.X, to.Y, Color);
  };
  // Each head is three short strokes moving one pixel along per row. Those at 4 to 6 pixels across
  // and those at 8 down to 6 meet at 6, giving a point that faces along the bar.
  const auto chevron = [&](int Offset, TColor Color) {
    // Two arrow heads pointing along the bar, 4 pixels apart.
    for (const int head : {0, 4})
      for (int i = 0; i < 3; ++i) {
        const int along = middle - 1 + head + i + Offset;
        mark(along, across0 + 4 + i + Offset, along + 2, across0 + 4 + i + Offset, Color);
        mark(along, across0 + 8 - i + Offset, along + 2, across0 + 8 - i + Offset, Color);
      }
  };
  const auto arrow = [&](int Offset, TColor Color) {
    // A 5-pixel bar 9 pixels from the far side, then rows of 5, 3 and 1 pixels below it, form a
    // bar over a down-pointing triangle.
    const int across = across1 - 9 + Offset;
    mark(middle + Offset, across, middle + 5 + Offset, across, Color);
    for (int row = 0, length = 5; length > 0; ++row, length -= 2)
      mark(middle + row + Offset, across + 2 + row, middle + row + length + Offset, across + 2 + row, Color);
  };
  // The chevron appears only when GetGrowRoom answers more than zero, and the arrow only with
  // FShowOptionIndicator.
  const bool canGrow = GetGrowRoom() > 0;
  // The white copy, one pixel off, goes down first so that the black marks lie over it.
  if (Shadow) {
    if (canGrow) chevron(1, clWhite);
    if (FShowOptionIndicator) arrow(1, clWhite);
  }
  if (canGrow) chevron(0, clBlack);
  if (FShowOptionIndicator) arrow(0, clBlack);
}

void TOxCustomToolBar::PaintCaptionIndicator(TCanvas* Canvas) {
  const TGlowButtonAppearance* look = CurrentStyler()->GlowButtonAppearance();
  const TRect r = CaptionIndicatorRect();
  TGlowFace face;
  face.Enabled = Enabled();
  const auto blend = [](TColor Color, TColor Other, int Percent) { return BlendColor(Color, Other, Percent); };
  // While the pressed look or its fade is running, the down colours are mixed with the hot ones by
  // FIndicatorPressedPercent. Without a pressed fade they are used at 100.
  if (FIndicatorPressed || FIndicatorFade == TIndicatorFade::ifPressed) {
    // The down colours, faded in from the hot ones.
    const int percent = FIndicatorFade == TIndicatorFade::ifPressed ? FIndicatorPressedPercent : 100;
    face.Color = blend(look->ColorDown(), look->ColorHot(), percent);
    face.ColorTo = blend(look->ColorDownTo(), look->ColorHotTo(), percent);
    face.ColorMirror = blend(look->ColorMirrorDown(), look->ColorMirrorHot(), percent);
    face.ColorMirrorTo = blend(look->ColorMirrorDownTo(), look->ColorMirrorHotTo(), percent);
    face.BorderColor = blend(look->BorderColorDown(), look->BorderColorHot(), percent);
    face.Gradient = look->GradientDown(), face.GradientMirror = look->GradientMirrorDown();
  } else if (FIndicatorHot || FIndicatorFade == TIndicatorFade::ifHot) {
    // The hot colours, faded in from the caption's.
    const TToolBarLook paintLook = PaintLook();
    const TCaptionAppearance* caption = paintLook.Caption;
    const TColor captionTo = caption->CaptionColorTo() == clNone ? caption->CaptionColor() : caption->CaptionColorTo();
    const int percent = FIndicatorFade == TIndicatorFade::ifHot ? FIndicatorHotPercent : 100;
    face.Color = blend(look->ColorHot(), caption->CaptionColor(), percent);
    face.ColorTo = blend(look->ColorHotTo(), captionTo, percent);
    face.ColorMirror = blend(look->ColorMirrorHot(), caption->CaptionColor(), percent);
    face.ColorMirrorTo = blend(look->ColorMirrorHotTo(), caption->CaptionColor(), percent);
    face.BorderColor = blend(look->BorderColorHot(), paintLook.BorderColor, percent);
    face.Gradient = look->GradientHot(), face.GradientMirror = look->GradientMirrorHot();
  }
  // Neither pressed, hot nor fading leaves the caption showing through, with only the picture
  // drawn.
  if (FIndicatorPressed || FIndicatorHot || FIndicatorFade != TIndicatorFade::ifDone)
    DrawGlowFaceText(Canvas, r, face, Font(), "");
  TGDIPPicture* picture = IndicatorPicture();
  if (picture->Empty() || !picture->MeasureImage()) return;
  // The picture is centred in the box but never placed left of or above it when it is larger.
  const int x = r.Left + std::max(0, (r.Width() - picture->Width()) / 2);
  const int y = r.Top + std::max(0, (r.Height() - picture->Height()) / 2);
  Canvas->StretchDraw(TRect{x, y, x + picture->Width(), y + picture->Height()}, picture);
}

void TOxCustomToolBar::RunIndicatorFade(TIndicatorFade Fade, int Step) {
  FIndicatorFade = Fade;
  FIndicatorStep = Step;
  // The timer is created on the first fade and kept for later ones; it calls IndicatorFadeTick
  // every GlowFadeInterval.
  if (!FIndicatorTimer) {
    FIndicatorTimer = std::make_unique<TTimer>(nullptr);
    FIndicatorTimer->SetInterval(GlowFadeInterval);
    FIndicatorTimer->SetOnTimer([this](TObject*) { IndicatorFadeTick(); });
  }
  FIndicatorTimer->SetEnabled(true);
  // The first frame is painted at once, before the first tick.
  Invalidate();
}

void TOxCustomToolBar::IndicatorFadeTick() {
  const bool hotFade = FIndicatorFade == TIndicatorFade::ifHot;
  // Only the running fade's percentage moves.
  int& percent = hotFade ? FIndicatorHotPercent : FIndicatorPressedPercent;
  percent += FIndicatorStep;
  const bool rising = FIndicatorStep > 0;
  // The fade ends once the percentage passes 100 rising or 0 falling: from 0 with step 20 it runs
  // 20, 40, ..., 100, 120 and stops at 120.
  if ((rising && percent > 100) || (!rising && percent < 0)) {
    FIndicatorTimer->SetEnabled(false);
    FIndicatorFade = TIndicatorFade::ifDone;
    // A hot fade parks its percentage past the end, clears FIndicatorHot when falling, and resets
    // the pressed percentage. A falling pressed fade clears FIndicatorPressed. Once the fade is
    // ifDone, PaintCaptionIndicator paints at 100.
    if (hotFade) {
      percent = rising ? 120 : -20;
      if (!rising) FIndicatorHot = false;
      FIndicatorPressedPercent = 0;
    } else if (!rising) {
      FIndicatorPressed = false;
    }
  }
  Invalidate();
}

// ---------------------------------------------------------------------------
// Corners and border

// What shows just outside the toolbar at (X, Y): its dock panel's background
// picture there, or the face a ribbon page painted there, else its parent's
// colour, so that a free toolbar (or one on a panel without a picture) looks
// rounded on any panel.
TColor TOxCustomToolBar::ColorOutside(int X, int Y) const {
  // The dock panel's background picture is read first. Failing that, on a ribbon page, the page's
  // own canvas holds the face painted behind the toolbar.
  TCanvas* behind = nullptr;
  if (TBitmap* background = DockPanelBackground(); background && !background->Empty())
    behind = background->Canvas();
  else if (auto* page = OnRibbonPage() ? dynamic_cast<TCustomControl*>(Parent()) : nullptr)
    behind = page->Canvas();
  // Coordinates move into the parent's space by Left() and Top(). -1 means no pixel was read,
  // either because no canvas was found or because the canvas answered -1. The parent's colour is
  // then used, and clNone when there is no parent.
  const TColor pictured = behind ? behind->Pixels(Left() + X, Top() + Y) : static_cast<TColor>(-1);
  if (pictured != static_cast<TColor>(-1)) return pictured;
  return Parent() ? Parent()->Color() : clNone;
}

// Gives the corner pixel at (X, Y) and its neighbours towards the inside
// (DX along x, DY along y) the colour just outside the toolbar there.
void TOxCustomToolBar::CutCorner(TCanvas* Canvas, int X, int Y, int DX, int DY) {
  // The colour is sampled one step outside the corner: corner (0,0) with DX = DY = 1 reads
  // (-1,-1). In a compact window the styler's colour is used instead.
  const TColor outside = InCompactWindow() ? CurrentStyler()->Color()->Color() : ColorOutside(X - DX, Y - DY);
  if (outside == clNone) return;
  // An L of three pixels, the corner and its two inner neighbours, takes the outside colour.
  // clNone leaves the corner as painted.
  Canvas->SetPixels(X, Y, outside);
  Canvas->SetPixels(X + DX, Y, outside);
  Canvas->SetPixels(X, Y + DY, outside);
}

void TOxCustomToolBar::PaintCornersAndBorder(TCanvas* Canvas) {
  TCustomOxToolBarStyler* styler = CurrentStyler();
  // Corners are cut only with round edges, no bevel and a size that is not full. A floating
  // toolbar cuts its content area, so the caption keeps square corners.
  const bool rounded = styler->RoundEdges() && styler->Bevel() == TBevelCut::bvNone && !FFullSize;
  const TRect corners = IsFloating() ? ContentRect() : ClientRect();
  if (rounded) {
    const int l = corners.Left, t = corners.Top, r = corners.Right - 1, b = corners.Bottom - 1;
    // The corners at the bar's start are always cut: top-left and bottom-left on horizontal bars,
    // top-left and top-right on vertical ones.
    CutCorner(Canvas, l, t, 1, 1);
    if (IsVertical()) CutCorner(Canvas, r, t, -1, 1);
    else CutCorner(Canvas, l, b, 1, -1);
    // The far-end corners are cut here only on a docked toolbar with no right handle, since
    // CutHandleCorners cuts them when the handle shows.
    if (!RightHandleShown() && !IsFloating()) {
      if (IsVertical()) {
        CutCorner(Canvas, l, b, 1, -1);
      } else {
        CutCorner(Canvas, r, t, -1, 1);
      }
      CutCorner(Canvas, r, b, -1, -1);
    }
  }
  // The border follows the body's hot state. Floating toolbars and clNone borders get none.
  const TColor border = BodyColors(PaintLook()).Border;
  if (border == clNone || IsFloating()) return;
  Canvas->Pen()->SetColor(border);
  // A clear brush keeps RoundRect and Rectangle from filling over the painted body; the 6 x 6
  // rounding matches the cut corners.
  Canvas->Brush()->SetStyle(bsClear);
  if (rounded) Canvas->RoundRect(corners.Left, corners.Top, corners.Right, corners.Bottom, 6, 6);
  else Canvas->Rectangle(corners);
}
