/*
 * Draws the antialiased outlines and two-half glow faces of Office buttons through GDI+ wrapper
 * types. Each outline helper builds a path and strokes it with a one-pixel pen: either a closed
 * rounded rectangle of four lines and four quarter arcs, or an open run of edges for a grouped
 * button. The group borders share a separator stroke whose inset and shade depend on whether the
 * button is hot. DrawGlowFaceText fills the lower half and then the upper one, each with a solid
 * colour under a radial or linear glow. It then turns on antialiasing for the border and focus
 * outline, and finally writes the caption through the canvas.
 */
#include "components/office/OxGlowPaint.h"

#include "components/office/OxPaintUtils.h"
#include "framework/graphics/GdiDraw.h"

namespace {

// The two colours of DrawFocusOutline's rings, and the caption colour of a disabled face.
constexpr TColor FocusOuterColor = 0xE4AD89, FocusInnerColor = 0x808080, DisabledTextColor = 0x808080;

// Traces clockwise from the top edge: each straight edge stops Radius short of its corners, and a
// quarter arc in a d-by-d box joins the edges, so Radius 3 puts a 6-pixel arc box in each corner.
// With Radius 0 the arcs are skipped and the lines meet at square corners.
void AddRoundRect(TGPGraphicsPath& Path, float X, float Y, float Width, float Height, float Radius) {
  const float d = 2 * Radius;
  Path.AddLine(X + Radius, Y, X + Width - Radius, Y);
  if (Radius > 0) Path.AddArc(X + Width - d, Y, d, d, 270, 90);
  Path.AddLine(X + Width, Y + Radius, X + Width, Y + Height - Radius);
  if (Radius > 0) Path.AddArc(X + Width - d, Y + Height - d, d, d, 0, 90);
  Path.AddLine(X + Width - Radius, Y + Height, X + Radius, Y + Height);
  if (Radius > 0) Path.AddArc(X, Y + Height - d, d, d, 90, 90);
  Path.AddLine(X, Y + Height - Radius, X, Y + Radius);
  if (Radius > 0) Path.AddArc(X, Y, d, d, 180, 90);
  Path.CloseFigure();
}

// Strokes one segment as a path, with its own one-pixel pen in Color.
void StrokeLine(TGPGraphics& Graphics, TColor Color, float X1, float Y1, float X2, float Y2) {
  TGPPen pen(ColorToARGB(Color), 1);
  TGPGraphicsPath path;
  path.AddLine(X1, Y1, X2, Y2);
  Graphics.DrawPath(&pen, &path);
}

// The separator a grouped button draws towards the one before it.
void DrawGroupSeparator(TGPGraphics& Graphics, TColor Color, float X, float Y, float Height, bool Hot) {
  // When hot, the line runs the full height in a shade of the button colour; otherwise it is a
  // shade of white, inset 2 pixels at the top and bottom.
  if (Hot) StrokeLine(Graphics, ShadeColor(Color, -5), X, Y, X, Y + Height);
  else StrokeLine(Graphics, ShadeColor(clWhite, -10), X, Y + 2, X, Y + Height - 2);
}

// Converts by underlying value, so each linear kind of TGDIPGradient must share its number with
// the mode it means; both callers reach this only for kinds other than ggRadial.
TAaLinearGradientMode LinearModeOf(TGDIPGradient Kind) { return static_cast<TAaLinearGradientMode>(Kind); }

}  // namespace

void DrawRoundRectPath(TGPGraphics& Graphics, const TGPPen& Pen, float X, float Y, float Width, float Height,
                       float Radius) {
  TGPGraphicsPath path;
  AddRoundRect(path, X, Y, Width, Height, Radius);
  Graphics.DrawPath(&Pen, &path);
}

void DrawLinePath(TGPGraphics& Graphics, const TGPPen& Pen, float X, float Y, float Width, float Height) {
  TGPGraphicsPath path;
  path.AddLine(X, Y, X + Width, Y + Height);
  path.CloseFigure();
  Graphics.DrawPath(&Pen, &path);
}

void DrawArcPath(TGPGraphics& Graphics, const TGPPen& Pen, float X, float Y, float Width, float Height,
                 float StartAngle, float SweepAngle, bool Closed) {
  TGPGraphicsPath path;
  path.AddArc(X, Y, Width, Height, StartAngle, SweepAngle);
  // Closing joins the arc's end back to its start with a chord.
  if (Closed) path.CloseFigure();
  Graphics.DrawPath(&Pen, &path);
}

// A radius of 0 gives the same path with square corners.
void DrawRectPath(TGPGraphics& Graphics, const TGPPen& Pen, float X, float Y, float Width, float Height) {
  DrawRoundRectPath(Graphics, Pen, X, Y, Width, Height, 0);
}

void DrawRoundBorder(TGPGraphics& Graphics, TColor Color, float X, float Y, float Width, float Height, float Radius) {
  TGPPen pen(ColorToARGB(Color), 1);
  DrawRoundRectPath(Graphics, pen, X, Y, Width, Height, Radius);
}

void DrawFocusRoundBorder(TGPGraphics& Graphics, TColor Color, float X, float Y, float Width, float Height,
                          float Radius) {
  TGPPen pen(ColorToARGB(Color), 1);
  pen.SetDashStyle(TAaDashStyle::Dot);
  DrawRoundRectPath(Graphics, pen, X, Y, Width, Height, Radius);
}

void DrawFocusOutline(TGPGraphics& Graphics, const TRect& R, float Radius) {
  // Sized from the face's own width and height, so that a face not drawn
  // at the surface's origin keeps its outline inside it.
  const float w = R.Width(), h = R.Height();
  // On a 40-wide face the outer ring spans 1..38 and the inner one 2..37, both inside the border
  // DrawGlowFaceText strokes over 0..39.
  DrawRoundBorder(Graphics, FocusOuterColor, R.Left + 1, R.Top + 1, w - 3, h - 3, Radius);
  DrawFocusRoundBorder(Graphics, FocusInnerColor, R.Left + 2, R.Top + 2, w - 5, h - 5, Radius);
}

// An open path from the bottom-right round the rounded left corners to the top-right; the right
// edge is stroked on its own in a shade of Color, where the next button joins.
void DrawLeftBorder(TGPGraphics& Graphics, TColor Color, float X, float Y, float Width, float Height, float Radius) {
  const float d = 2 * Radius;
  TGPPen pen(ColorToARGB(Color), 1);
  TGPGraphicsPath path;
  path.AddLine(X + Width, Y + Height, X + Radius, Y + Height);
  if (Radius > 0) path.AddArc(X, Y + Height - d, d, d, 90, 90);
  path.AddLine(X, Y + Height - Radius, X, Y + Radius);
  if (Radius > 0) path.AddArc(X, Y, d, d, 180, 90);
  path.AddLine(X + Radius, Y, X + Width, Y);
  Graphics.DrawPath(&pen, &path);
  StrokeLine(Graphics, ShadeColor(Color, -5), X + Width, Y, X + Width, Y + Height);
}

void DrawMiddleBorder(TGPGraphics& Graphics, TColor Color, float X, float Y, float Width, float Height, bool Hot) {
  // The top and bottom lines start one pixel left of X, so they meet the previous button's edge;
  // the left side is the group separator.
  StrokeLine(Graphics, Color, X - 1, Y + Height, X + Width, Y + Height);
  StrokeLine(Graphics, Color, X - 1, Y, X + Width, Y);
  StrokeLine(Graphics, ShadeColor(Color, -5), X + Width, Y, X + Width, Y + Height);
  DrawGroupSeparator(Graphics, Color, X, Y, Height, Hot);
}

void DrawRightBorder(TGPGraphics& Graphics, TColor Color, float X, float Y, float Width, float Height, bool Hot,
                     float Radius) {
  // The mirror of DrawLeftBorder, with rounded right corners; its left side is left open for the
  // separator.
  const float d = 2 * Radius;
  TGPPen pen(ColorToARGB(Color), 1);
  TGPGraphicsPath path;
  path.AddLine(X, Y, X + Width - Radius, Y);
  if (Radius > 0) path.AddArc(X + Width - d, Y, d, d, 270, 90);
  path.AddLine(X + Width, Y + Radius, X + Width, Y + Height - Radius);
  if (Radius > 0) path.AddArc(X + Width - d, Y + Height - d, d, d, 0, 90);
  path.AddLine(X + Width - Radius, Y + Height, X, Y + Height);
  Graphics.DrawPath(&pen, &path);
  DrawGroupSeparator(Graphics, Color, X, Y, Height, Hot);
}

void FillGlowHalf(TGPGraphics& Graphics, const TRect& R, bool UpperHalf, TGDIPGradient Kind, TColor Base,
                  TColor Glow) {
  // Sized from the half's own width and height, so that a face not drawn at
  // the surface's origin stays inside its rectangle.
  const float l = R.Left, t = R.Top, w = R.Width(), h = R.Height();
  // The base fill goes first, so any area the glow brush leaves shows the base colour.
  TGPSolidBrush solid(ColorToARGB(Base));
  Graphics.FillRectangle(&solid, l, t, w, h);
  if (Kind == TGDIPGradient::ggRadial) {
    TGPGraphicsPath ellipse;
    // For an upper half the ellipse is raised by half its height less 2 so the glow sits on the
    // top edge: a 20-high half at t=0 gives an ellipse spanning y -8..12.
    ellipse.AddEllipse(l, UpperHalf ? t - R.Height() / 2 + 2 : t, w, h);
    TGPPathGradientBrush brush(&ellipse);
    brush.SetCenterPoint(MakePoint(R.Left + (R.Right - R.Left) / 2, UpperHalf ? R.Top : R.Bottom));
    brush.SetCenterColor(ColorToARGB(Glow));
    const TAaArgb surround = ColorToARGB(Base);
    int count = 1;
    // A single surround colour, the base, covers the whole ellipse edge, so the glow fades from
    // the centre point into it.
    brush.SetSurroundColors(&surround, count);
    Graphics.FillRectangle(&brush, l, t, w, h);
    return;
  }
  // The linear glow runs from base to glow in the upper half and from glow to base in the lower
  // one, so both end in the glow colour at their outer edge.
  const TAaArgb from = ColorToARGB(UpperHalf ? Base : Glow), to = ColorToARGB(UpperHalf ? Glow : Base);
  TGPLinearGradientBrush brush(MakeRect(l, t, w, h), from, to, LinearModeOf(Kind));
  Graphics.FillRectangle(&brush, l, t, w, h);
}

void DrawGlowFaceText(TCanvas* Canvas, const TRect& R, const TGlowFace& Face, const TFont* Font,
                      const String& Caption) {
  // h2 rounds down, so an odd height gives the lower half the extra row: with h=21 the upper half
  // has 10 rows and the lower one 11.
  const int h = R.Height(), h2 = h / 2, w = R.Width();
  TGPGraphics graphics(Canvas->Handle());
  // The lower half, then the upper one over it.
  const struct {
    TRect Fill;
    TColor Base, Glow;
    TGDIPGradient Kind;
    // Ellipse is the radial brush's path, Band the linear brush's box, and Glowing the area
    // actually filled, inset one pixel from the left and top; the upper half's Glowing is
    // h-(h+1)/2-1 high, 9 rows for h=20 or h=21.
    TGPRectF Ellipse, Band, Glowing;
    TGPPoint Centre;
  } halves[] = {
      {TRect{R.Left, R.Top + h2, R.Right, R.Bottom}, Face.ColorMirror, Face.ColorMirrorTo, Face.GradientMirror,
       MakeRect(R.Left, R.Top + h2, w, h), MakeRect(R.Left, R.Top + h2, w, h2),
       MakeRect(R.Left + 1, R.Top + h2 + (Face.GradientMirror == TGDIPGradient::ggRadial ? 0 : 1), w - 1, h2 + 1),
       MakePoint(R.Left + w / 2, R.Bottom)},
      {TRect{R.Left, R.Top, R.Right, R.Top + h2}, Face.Color, Face.ColorTo, Face.Gradient,
       MakeRect(R.Left, R.Top - h2, w, h), MakeRect(R.Left, R.Top, w, h2),
       MakeRect(R.Left + 1, R.Top + 1, w - 1, h - (h + 1) / 2 - 1), MakePoint(R.Left + w / 2, R.Top)},
  };
  for (const auto& half : halves) {
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(half.Base);
    Canvas->FillRect(half.Fill);
    if (half.Kind == TGDIPGradient::ggRadial) {
      TGPGraphicsPath ellipse;
      ellipse.AddEllipse(half.Ellipse.X, half.Ellipse.Y, half.Ellipse.Width, half.Ellipse.Height);
      TGPPathGradientBrush brush(&ellipse);
      brush.SetCenterPoint(half.Centre);
      brush.SetCenterColor(ColorToARGB(half.Glow));
      const TAaArgb surround = ColorToARGB(half.Base);
      int count = 1;
      brush.SetSurroundColors(&surround, count);
      graphics.FillRectangleRect(&brush, half.Glowing);
    } else {
      TGPLinearGradientBrush brush(half.Band, ColorToARGB(half.Base), ColorToARGB(half.Glow),
                                   LinearModeOf(half.Kind));
      graphics.FillRectangleRect(&brush, half.Glowing);
    }
  }
  // Antialiasing is set only after the fills, so the rectangle fills keep hard edges and only the
  // border and focus outline are smoothed.
  graphics.SetSmoothingMode(TAaSmoothingMode::AntiAlias);
  if (Face.BorderColor != clNone) {
    TGPPen pen(ColorToARGB(Face.BorderColor), 1);
    // Width and height are w-1 and h-1, so the one-pixel pen's right and bottom lines stay inside
    // R.
    DrawRoundRectPath(graphics, pen, R.Left, R.Top, w - 1, h - 1, Face.Rounded ? 3 : 0);
  }
  if (Face.FocusBorder) DrawFocusOutline(graphics, R, 3);
  // An empty caption stops here, after the border and focus outline, without touching the canvas
  // font.
  if (Caption.empty()) return;
  Canvas->SetFont(Font);
  // Set after SetFont, so a disabled face overrides the font's own colour.
  if (!Face.Enabled) Canvas->Font()->SetColor(DisabledTextColor);
  Canvas->Brush()->SetStyle(bsClear);
  TRect text = R;
  // The clear brush leaves the glow showing behind the text; the caption is written on one line,
  // centred both ways in R.
  DrawText(Canvas, Caption, -1, text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}
