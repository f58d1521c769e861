/*
 * Paints and lays out a bevelled panel. WMNCCalcSize reserves the window frame (the bsSingle
 * border plus the bevel-kind edges) and WMNCPaint draws it. Inside the client area, Paint draws
 * the outer bevel, the border gap, the inner bevel and the caption. AdjustClientRect shrinks the
 * area children are aligned in by the same widths Paint draws, so the two must stay in step.
 * SetAlignment and SetParentBackground store and repaint only on a change, and StaticClass
 * publishes the properties with their defaults.
 */
#include "framework/controls/ExtCtrls.h"

#include "framework/graphics/GdiDraw.h"
#include "framework/core/TypInfo.h"
#include "framework/controls/ControlProperties.h"

namespace {

// FrameWidth reserves this on every side for bsSingle, and WMNCPaint draws the sunken edge into
// that space.
constexpr int kSingleBorderWidth = 2;

// Each edge's BF_ flag from EdgeFlag is ORed into one mask, so the order here does not change the
// result.
constexpr TBevelEdge kEdges[] = {TBevelEdge::beLeft, TBevelEdge::beTop, TBevelEdge::beRight, TBevelEdge::beBottom};

unsigned EdgeFlag(TBevelEdge Edge) {
  switch (Edge) {
    case TBevelEdge::beLeft: return BF_LEFT;
    case TBevelEdge::beTop: return BF_TOP;
    case TBevelEdge::beRight: return BF_RIGHT;
    case TBevelEdge::beBottom: return BF_BOTTOM;
  }
  // Not reached for the four enumerators; any other value adds no edge to the mask.
  return 0;
}

// One ring of a bevel, BevelWidth pixels wide; R shrinks inside it.
void DrawBevel(TCanvas* Canvas, TRect& R, TBevelCut Cut, int Width) {
  // bvNone leaves R untouched, so that bevel takes no space, matching BevelsWidth.
  if (Cut == TBevelCut::bvNone) return;
  // Each pass draws a one-pixel ring or, for bvSpace, only shrinks R by one. Example: Width 2 with
  // bvRaised gives two nested rings, and R ends 2 pixels smaller per side.
  for (int i = 0; i < Width; ++i) {
    if (Cut == TBevelCut::bvSpace) InflateRect(R, -1, -1);
    else DrawEdge(Canvas, R, Cut == TBevelCut::bvRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  }
}

}  // namespace

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  // Lets the panel hold child controls and take its Caption as text.
  SetControlStyle(ControlStyle() + TControlStyle{TControlStyleFlag::csAcceptsControls, TControlStyleFlag::csSetCaption,
                                                 TControlStyleFlag::csOpaque});
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TCustomPanel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomPanel::SetParentBackground(bool Value) {
  if (Value == FParentBackground) return;
  FParentBackground = Value;
  // The style flag mirrors the field, so the base control sees the same choice that WMEraseBkgnd
  // and Paint read.
  TControlStyle style = ControlStyle();
  if (Value) style.Include(TControlStyleFlag::csParentBackground);
  else style.Exclude(TControlStyleFlag::csParentBackground);
  SetControlStyle(style);
  Invalidate();
}

int TCustomPanel::BevelsWidth() const {
  // bvSpace counts like a drawn bevel, as DrawBevel shrinks R for it too. Example: BorderWidth 3,
  // outer raised, inner lowered, BevelWidth 2 gives 3+2+2 = 7 per side.
  int width = FBorderWidth;
  if (FBevelOuter != TBevelCut::bvNone) width += FBevelWidth;
  if (FBevelInner != TBevelCut::bvNone) width += FBevelWidth;
  return width;
}

int TCustomPanel::FrameWidth(TBevelEdge Edge) const {
  // Example: bsSingle with bkSoft on beTop only gives 2+2 = 4 on top and 2 on each other side;
  // bkFlat would give 3 on top.
  int width = FBorderStyle == TBorderStyle::bsSingle ? kSingleBorderWidth : 0;
  if (FBevelKind != TBevelKind::bkNone && FBevelEdges.Contains(Edge)) width += FBevelKind == TBevelKind::bkFlat ? 1 : 2;
  return width;
}

void TCustomPanel::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  // Children align inside the bevels and border, exactly where Paint's caption rectangle ends.
  InflateRect(Rect, -BevelsWidth(), -BevelsWidth());
}

void TCustomPanel::WMEraseBkgnd(TMessage& Message) {
  // Returning 1 reports the background as erased, so nothing covers what the parent shows.
  if (!FParentBackground) return TCustomControl::WMEraseBkgnd(Message);
  Message.Result = 1;
}

void TCustomPanel::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  // The outer bevel is drawn on the full client rectangle first. The fill then covers only what
  // lies inside it, so the bevel stays visible.
  DrawBevel(canvas, r, FBevelOuter, FBevelWidth);
  if (!FParentBackground) {
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
  }
  // The border gap keeps the fill colour, and the inner bevel is drawn inside it.
  InflateRect(r, -FBorderWidth, -FBorderWidth);
  DrawBevel(canvas, r, FBevelInner, FBevelWidth);
  if (Caption().empty()) return;
  unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS;
  // taLeftJustify adds neither flag, so the text starts at the left of r.
  if (FAlignment == TAlignment::taCenter) flags |= DT_CENTER;
  else if (FAlignment == TAlignment::taRightJustify) flags |= DT_RIGHT;
  // A clear brush keeps the text from painting a box over the fill or the parent's background.
  canvas->Brush()->SetStyle(bsClear);
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  DrawText(canvas, Caption(), -1, r, flags);
}

void TCustomPanel::WMNCCalcSize(TMessage& Message) {
  // Each side of this rectangle is moved in by its FrameWidth, leaving room for what WMNCPaint
  // draws.
  TRect& r = reinterpret_cast<TNCCalcSizeParams*>(Message.LParam)->Rgrc[0];
  r.Left += FrameWidth(TBevelEdge::beLeft);
  r.Top += FrameWidth(TBevelEdge::beTop);
  r.Right -= FrameWidth(TBevelEdge::beRight);
  r.Bottom -= FrameWidth(TBevelEdge::beBottom);
}

// The bevel-kind edges outside, the single border inside them.
void TCustomPanel::WMNCPaint(TMessage& Message) {
  auto* canvas = reinterpret_cast<TCanvas*>(Message.WParam);
  // The whole window in its own coordinates, frame included.
  TRect r = Rect(0, 0, Width(), Height());
  if (FBevelKind != TBevelKind::bkNone) {
    unsigned edges = 0;
    for (TBevelEdge edge : kEdges)
      if (FBevelEdges.Contains(edge)) edges |= EdgeFlag(edge);
    switch (FBevelKind) {
      // BF_ADJUST shrinks r past the drawn edges, so the single border below lands inside them.
      case TBevelKind::bkFlat: DrawEdge(canvas, r, BDR_SUNKENOUTER, edges | BF_FLAT | BF_ADJUST); break;
      case TBevelKind::bkSoft: DrawEdge(canvas, r, EDGE_SUNKEN, edges | BF_SOFT | BF_ADJUST); break;
      default: DrawEdge(canvas, r, EDGE_SUNKEN, edges | BF_ADJUST); break;
    }
  }
  if (FBorderStyle == TBorderStyle::bsSingle) DrawEdge(canvas, r, EDGE_SUNKEN, BF_RECT);
  Message.Result = 0;
}

void TCustomPanel::CMTextChanged(TMessage& Message) {
  // Paint draws the caption, so a new text needs a repaint.
  Invalidate();
  TCustomControl::CMTextChanged(Message);
}

void TCustomPanel::WMSize(TMessage& Message) {
  // The base handling may reach handlers that free the panel; the guard keeps Invalidate off a
  // freed object.
  const TLiveGuard alive(this);
  TCustomControl::WMSize(Message);
  if (alive && FFullRepaint) Invalidate();
}

// ---------------------------------------------------------------------------
// Published properties

const TMetaClass* TCustomPanel::StaticClass() {
  using C = TCustomPanel;
  // Shared by BevelInner and BevelOuter, in TBevelCut's declaration order.
  static const std::vector<String> kBevelCuts = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};
  // Each Default must equal its field's initialiser, and each Names list must follow its enum's
  // declaration order.
  static const TMetaClass Class = DeclareClass<C, TCustomControl>(JoinPublishedProperties({
      PublishedControlBase(),
      PublishedControlProperties({"Align"}),
      {
          Published("Alignment", &C::Alignment, &C::SetAlignment)
              .Names({"taLeftJustify", "taRightJustify", "taCenter"})
              .Default(TAlignment::taCenter),
      },
      PublishedControlProperties({"Anchors"}),
      {
          Published("BevelEdges", &C::BevelEdges, &C::SetBevelEdges)
              .Names({"beLeft", "beTop", "beRight", "beBottom"})
              .Default(TBevelEdges{TBevelEdge::beLeft, TBevelEdge::beTop, TBevelEdge::beRight, TBevelEdge::beBottom}),
          Published("BevelInner", &C::BevelInner, &C::SetBevelInner).Names(kBevelCuts).Default(TBevelCut::bvNone),
          Published("BevelKind", &C::BevelKind, &C::SetBevelKind)
              .Names({"bkNone", "bkTile", "bkSoft", "bkFlat"})
              .Default(TBevelKind::bkNone),
          Published("BevelOuter", &C::BevelOuter, &C::SetBevelOuter).Names(kBevelCuts).Default(TBevelCut::bvRaised),
          Published("BevelWidth", &C::BevelWidth, &C::SetBevelWidth).Default(1),
      },
      PublishedControlProperties({"BiDiMode"}),
      {
          Published("BorderWidth", &C::BorderWidth, &C::SetBorderWidth).Default(0),
          Published("BorderStyle", &C::BorderStyle, &C::SetBorderStyle)
              .Names({"bsNone", "bsSingle"})
              .Default(TBorderStyle::bsNone),
      },
      PublishedControlProperties({"Caption"}),
      {PublishedControlProperty("Color").Default(clBtnFace)},
      PublishedControlProperties({"Constraints", "Ctl3D", "DockSite", "DragCursor", "DragKind", "DragMode",
                                  "Enabled"}),
      {Published("FullRepaint", &C::FullRepaint, &C::SetFullRepaint).Default(true)},
      PublishedControlProperties({"Font"}),
      {Published("Locked", &C::Locked, &C::SetLocked).Default(false)},
      PublishedControlProperties({"Padding", "ParentBiDiMode"}),
      {Published("ParentBackground", &C::ParentBackground, &C::SetParentBackground).Default(false)},
      {PublishedControlProperty("ParentColor").Default(false)},
      PublishedControlProperties({"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder",
                                  "TabStop", "UseDockManager", "Visible"}),
  }));
  return &Class;
}

const TMetaClass* TPanel::StaticClass() {
  // TPanel adds no properties; it publishes those of TCustomPanel.
  static const TMetaClass Class = DeclareClass<TPanel, TCustomPanel>();
  return &Class;
}
