/*
 * Paints a progress value as a solid fill, as LED segments or as a gradient, through free
 * functions that take a rectangle, an orientation and colours. A graphic control wraps them. The
 * control keeps a percent, which can also be derived from parts completed over a total, and it
 * turns its shape into an orientation. On Paint it draws into an offscreen surface, first the
 * frame (its own border, a themed track or a themed status-bar pane), then the bar inside the
 * interior that the frame returns. The visible part is then copied to the screen. A linked frame
 * controller can push in frame style, colours and parent colour.
 */
#include "components/controls/EcPrgres.h"

#include <algorithm>
#include <cmath>

#include "components/controls/EcPaintUtils.h"
#include "components/controls/EcStatus.h"
#include "framework/controls/ControlProperties.h"
#include "framework/core/LiveSteps.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/Themes.h"

namespace {

// A percent past 100 shows a full bar: every painter lights no more than that.
int ShownPercent(int Percent) { return std::clamp(Percent, 0, 100); }

// The filled part of R for a percentage: from the left, or from the bottom.
TRect FilledPart(const TRect& R, TOrientation Orientation, int Percent) {
  // At 100 or more the whole rectangle is filled. Below that the fill is rounded from the percent,
  // e.g. 37% of a 200-wide bar gives Round(74.0) = 74 pixels from the left.
  if (Percent >= 100) return R;
  if (Orientation == orVertical)
    return Rect(R.Left, R.Bottom - Round(Percent * R.Height() / 100.0), R.Right, R.Bottom);
  return Rect(R.Left, R.Top, R.Left + Round(Percent * R.Width() / 100.0), R.Bottom);
}

TRect EmptyPart(const TRect& R, const TRect& Filled, TOrientation Orientation) {
  // The remainder past the filled edge. At 100% it has no area, since Filled.Right equals R.Right
  // (or Filled.Top equals R.Top).
  if (Orientation == orVertical) return Rect(R.Left, R.Top, R.Right, Filled.Top);
  return Rect(Filled.Right, R.Top, R.Right, R.Bottom);
}

// The percent text centred on half the right coordinate, clipped to Part.
void PartText(TCanvas* Canvas, const TRect& R, const TRect& Part, const String& Text, TColor Color) {
  // Nothing is drawn when the percent text is off, because ProgressText then gives an empty
  // string, or when the part has no area, as the filled part has at 0%.
  if (Text.empty() || Part.IsEmpty()) return;
  Canvas->Font()->SetColor(Color);
  const unsigned align = SetTextAlign(Canvas, TA_CENTER | TA_TOP);
  // Vertical centring uses the height of one capital letter in the current font.
  const int y = R.Top + (R.Height() - Canvas->TextHeight("X")) / 2;
  // Clipping to Part lets the same string be drawn twice in swapped colours. The half over the
  // fill shows in the back colour and the half over the empty part in the bar colour.
  Canvas->TextRect(Part, R.Right / 2, y, Text);
  SetTextAlign(Canvas, align);
}

}  // namespace

// The percent is printed as given, so 150 reads "150%" while the bar is drawn full.
String ProgressText(bool Show, int Percent) { return Show ? IntToStr(Percent) + "%" : String(); }

void PaintSolidProgress(TCanvas* Canvas, const TRect& R, TOrientation Orientation, bool Transparent, bool Show,
                        int Percent, TColor BackColor, TColor BarColor) {
  const String text = ProgressText(Show, Percent);
  const TRect filled = FilledPart(R, Orientation, Percent);
  const TRect empty = EmptyPart(R, filled, Orientation);
  FillSolid(Canvas, filled, BarColor);
  PartText(Canvas, R, filled, text, BackColor);
  // When transparent, the empty part is left untouched and the brush is cleared before its text is
  // drawn.
  if (!Transparent) FillSolid(Canvas, empty, BackColor);
  else Canvas->Brush()->SetStyle(bsClear);
  PartText(Canvas, R, empty, text, BarColor);
}

void PaintGradientProgress(TCanvas* Canvas, const TRect& R, TOrientation Orientation, bool Transparent,
                           bool Show, int Percent, TColor BackColor, TColor BarColor,
                           TEcGradientDirection Direction, TColor BarColorStop, TColor BackColorStop) {
  const String text = ProgressText(Show, Percent);
  const TRect filled = FilledPart(R, Orientation, Percent);
  const TRect empty = EmptyPart(R, filled, Orientation);
  PaintGradientRect(Canvas, filled, Direction, BarColor, BarColorStop, 1);
  if (!Transparent) PaintGradientRect(Canvas, empty, Direction, BackColor, BackColorStop, 1);
  // Unlike the solid painter, both texts go over the gradients with a clear brush, and the brush
  // is made solid again at the end.
  Canvas->Brush()->SetStyle(bsClear);
  PartText(Canvas, R, filled, text, BackColor);
  PartText(Canvas, R, empty, text, BarColor);
  Canvas->Brush()->SetStyle(bsSolid);
}

namespace {

void PaintThemedChunks(TCanvas* Canvas, const TRect& R, TOrientation Orientation, int Percent) {
  // Themed chunks clamp the percent, so values past 100 never draw beyond the track.
  Percent = ShownPercent(Percent);
  // The chunks sit one pixel inside the track on every side.
  const TRect inner = InsetSides(R, AllSides, 1);
  if (Orientation == orHorizontal) {
    const TRect part = Rect(inner.Left, inner.Top, inner.Left + Round(Percent * inner.Width() / 100.0),
                            inner.Bottom);
    ThemeServices()->DrawElement(Canvas, {"PROGRESS", PP_CHUNK, 1}, part);
    return;
  }
  // Vertical chunks grow from the bottom: drawn upside down and flipped.
  const int height = std::max(static_cast<int>(Round(Percent * inner.Height() / 100.0)), 1);
  TBitmap chunks(inner.Width(), height);
  // The bitmap starts with what the canvas already holds under the strip, so the themed element is
  // drawn over the real track.
  chunks.Canvas()->CopyRect(Rect(0, 0, inner.Width(), height), Canvas,
                            Rect(inner.Left, inner.Bottom - height, inner.Right, inner.Bottom));
  ThemeServices()->DrawElement(chunks.Canvas(), {"PROGRESS", PP_CHUNKVERT, 1}, Rect(0, 0, inner.Width(), height));
  FlipBitmapVertically(&chunks);
  // The strip is drawn back at the same spot its background was copied from.
  Canvas->Draw(inner.Left, inner.Bottom - height, &chunks);
}

void PaintSegment(TCanvas* Canvas, TRect S, bool Transparent, TColor Face, TColor Outline) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Face);
  // Transparent segments are filled one pixel in from their top-left edge, with no outline. Opaque
  // ones are drawn with Rectangle and a 1-pixel outline in Outline.
  if (Transparent) {
    ++S.Left;
    ++S.Top;
    Canvas->FillRect(S);
    return;
  }
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetWidth(1);
  Canvas->Pen()->SetColor(Outline);
  Canvas->Rectangle(S);
}

}  // namespace

void PaintLEDProgress(TCanvas* Canvas, const TRect& R, TOrientation Orientation, bool Transparent, bool Themed,
                      int Percent, int Segments, TColor BackColor, TColor BarColor) {
  // Themed LED chunks are used only when requested and themes are actually on; Segments and both
  // colours are then ignored.
  if (Themed && ThemeServices()->ThemesEnabled()) return PaintThemedChunks(Canvas, R, Orientation, Percent);
  const bool vertical = Orientation == orVertical;
  const int length = vertical ? R.Height() : R.Width();
  int n = Segments;
  // A segment count of 0 gives a size of 0, which is handled below.
  int size = n > 0 ? length / n : 0;
  // Bars of 80 pixels or less cap the count at 10, e.g. length 60 with 20 segments gives size 6
  // instead of 3.
  if (length <= 80 && n > 10) {
    size = length / 10;
    n = 10;
  }
  // No room for a single segment (or no segments): the bar is empty.
  if (size <= 0) {
    if (!Transparent) FillSolid(Canvas, R, BackColor);
    return;
  }
  // Adds as many whole segments as fit in the leftover length. For example, length 100 with 60
  // segments gives size 1 with 40 left over, so n becomes 100.
  n += (length - size * n) / size;
  // The unused remainder is split evenly to centre the run, e.g. length 205 with 20 segments gives
  // size 10, n stays 20, and the margin is 2.
  const int margin = (length - size * n) / 2;
  if (!Transparent) {
    if (vertical) {
      // Only the two margins are filled here, each widened by a pixel; the segments paint the
      // rest.
      FillSolid(Canvas, Rect(R.Left, R.Top, R.Right + 1, R.Top + margin + 1), BackColor);
      FillSolid(Canvas, Rect(R.Left, R.Bottom - margin - 1, R.Right + 1, R.Bottom + 1), BackColor);
    } else {
      FillSolid(Canvas, Rect(R.Left - 1, R.Top, R.Left + margin + 1, R.Bottom + 1), BackColor);
      FillSolid(Canvas, Rect(R.Right - margin - 1, R.Top, R.Right + 1, R.Bottom + 1), BackColor);
    }
  }
  // The lit count rounds down, e.g. 57% of 20 segments lights 11.
  const int lit = ShownPercent(Percent) * n / 100;
  for (int i = 1; i <= n; ++i) {
    // Transparent bars stop after the last lit segment and leave unlit cells unpainted.
    if (i > lit && Transparent) break;
    const TRect segment =
        vertical ? Bounds(R.Left, R.Top + margin + size * (n - i), R.Width(), size)
                 : Bounds(R.Left + margin + size * (i - 1), R.Top, size, R.Height());
    // Unlit opaque segments are filled in BackColor, and every outline is BackColor too.
    PaintSegment(Canvas, segment, Transparent, i <= lit ? BarColor : BackColor, BackColor);
  }
}

// ---------------------------------------------------------------------------

TEcCustomProgressBar::TEcCustomProgressBar(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle.Include(TControlStyleFlag::csOpaque);
  // The font colour starts as the bar colour, and SetBarColor keeps the two in step.
  Font()->SetColor(FBarColor);
  // The default size is 200x24; being wider than high, SetBounds makes it horizontal.
  SetBounds(Left(), Top(), 200, 24);
}

TEcCustomProgressBar::~TEcCustomProgressBar() { FFrameLink.Detach(); }

void TEcCustomProgressBar::SetPercent(std::uint16_t Value) {
  // An unchanged value does nothing: no event and no repaint.
  if (!ChangeValue(FPercent, Value)) return;
  // An OnChange handler may free the bar; the guard tells whether it still exists before the
  // repaint.
  const TLiveGuard alive(this);
  DoChange(Value);
  if (alive) Repaint();
}

void TEcCustomProgressBar::DoChange(int Percent) {
  Fire(OnChange, this, Percent);
}

void TEcCustomProgressBar::SetPartsComplete(std::uint32_t Value) {
  if (FPartsComplete == Value) return;
  // A form resource gives the total after the parts: they are limited to it
  // once it is read (Loaded).
  FPartsComplete = IsLoading() ? Value : std::min(Value, FTotalParts);
  // While loading, or with no total, the parts are stored without touching Percent, which also
  // avoids dividing by zero.
  if (IsLoading() || FTotalParts == 0) return;
  // The percent is rounded from the ratio, e.g. 1 of 3 parts gives Round(33.33) = 33.
  SetPercent(static_cast<std::uint16_t>(Round(100.0 * FPartsComplete / FTotalParts)));
}

void TEcCustomProgressBar::Loaded() {
  TGraphicControl::Loaded();
  // Clamps parts that were read before the total. Percent is not recomputed here, so the streamed
  // Percent stands.
  FPartsComplete = std::min(FPartsComplete, FTotalParts);
}

void TEcCustomProgressBar::SetTotalParts(std::uint32_t Value) {
  // While loading, a new total keeps the parts and percent as streamed.
  if (!ChangeValue(FTotalParts, Value) || IsLoading()) return;
  // Outside loading, any changed total resets progress to zero parts and 0%.
  FPartsComplete = 0;
  SetPercent(0);
}

void TEcCustomProgressBar::SetBarStyle(TBarStyle Value) {
  if (!ChangeValue(FBarStyle, Value)) return;
  // Each style change resets two other properties. LED hides the text and gets a 1-pixel interior
  // offset; the other styles show the text with offset 0.
  FShowPercent = Value != bsLED;
  FInteriorOffset = Value == bsLED ? 1 : 0;
  Repaint();
}

void TEcCustomProgressBar::SetBarColor(TColor Value) {
  if (!ChangeValue(FBarColor, Value)) return;
  // The font's change reaches the window procedure, which may free the bar.
  StepsWhileAlive(this, {[this, Value] { Font()->SetColor(Value); }, [this] { Repaint(); }});
}

void TEcCustomProgressBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const TLiveGuard alive(this);  // OnResize may free the bar
  TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Orientation follows the shape after every resize, e.g. 24x200 becomes vertical; a square is
  // horizontal.
  if (alive) SetOrientation(Width() < Height() ? orVertical : orHorizontal);
}

void TEcCustomProgressBar::ApplyFrameController() {
  const TEcFrameController* controller = FFrameLink.Controller();
  // A missing or hidden controller changes nothing.
  if (!controller || !controller->FrameVisible()) return;
  if (FFrameLink.Takes(fcpFrameStyle)) FBorderOuter = controller->FrameStyle();
  if (FFrameLink.Takes(fcpFrameColor)) {
    FFlatColor = controller->FrameColor();
    // A frame colour from the controller is used with no adjustment.
    FFlatColorAdjustment = 0;
  }
  if (FFrameLink.Takes(fcpColor)) SetBackColor(controller->Color());
  if (FFrameLink.Takes(fcpParentColor)) SetParentColor(controller->ParentColor());
  Invalidate();
}

void TEcCustomProgressBar::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  FFrameLink.Notification(AComponent, Operation);
}

bool TEcCustomProgressBar::Themed() const {
  const TEcStatusBar* bar = ParentStatusBar(this);
  // Inside a status bar, themes apply only while that bar's VisualStyle is vsWinXP. Outside one,
  // ThemeAware plus enabled themes are enough.
  return FThemeAware && ThemeServices()->ThemesEnabled() && (!bar || bar->VisualStyle() == vsWinXP);
}

// Inside a themed status bar the bar sits in a status pane on the bar's own
// background.
TRect TEcCustomProgressBar::PaintStatusBarTrack(TCanvas* Canvas, TRect R) {
  const int o = FInteriorOffset;
  PaintStatusBarBackgroundUnder(Canvas, this, R);
  ThemeServices()->DrawElement(Canvas, {"STATUS", SP_PANE, 0}, R);
  // The pane is inset by 3 pixels horizontally and 2 vertically at offset 0, otherwise by offset+2
  // and offset+1; e.g. offset 1 gives 3 and 2.
  R.Left += o == 0 ? 3 : o + 2;
  R.Right -= o == 0 ? 3 : o + 2;
  R.Top += o == 0 ? 2 : o + 1;
  R.Bottom -= o == 0 ? 2 : o + 1;
  ThemeServices()->DrawElement(Canvas, {"PROGRESS", FOrientation == orVertical ? PP_BARVERT : PP_BAR, 1}, R);
  // The interior is inset again, by offset+1 for LED and offset+3 for the other styles.
  return InsetSides(R, AllSides, FBarStyle == bsLED ? o + 1 : o + 3);
}

void TEcCustomProgressBar::WMNCHitTest(TMessage& Message) {
  TGraphicControl::WMNCHitTest(Message);
  // Passes the screen X of the client's right edge, so the grip test knows where the bar ends.
  StatusBarGripHitTest(this, ClientToScreen(Point(ClientRect().Right, 0)).X, Message);
}

void TEcCustomProgressBar::WMLButtonDown(TMessage& Message) {
  // The framework's own handling runs only when the press was not passed to the status bar.
  if (!PassGripPressToStatusBar(this, Message)) TGraphicControl::WMLButtonDown(Message);
}

TRect TEcCustomProgressBar::PaintFrame(TCanvas* Canvas, TRect R) {
  const int o = FInteriorOffset;
  if (Themed() && ParentStatusBar(this)) return PaintStatusBarTrack(Canvas, R);
  if (Themed()) {
    ThemeServices()->DrawElement(Canvas, {"PROGRESS", FOrientation == orVertical ? PP_BARVERT : PP_BAR, 1}, R);
    return InsetSides(R, AllSides, FBarStyle == bsLED ? o + 1 : o + 3);
  }
  // The whole rectangle is first filled with the border colour; PaintOuterInnerBorder then draws
  // the edges and answers what is left inside.
  FillSolid(Canvas, R, FBorderColor);
  TOuterInnerBorder border;
  border.Outer = FBorderOuter;
  border.Inner = FBorderInner;
  border.BorderWidth = FBorderWidth;
  border.BevelWidth = FBevelWidth;
  border.BorderColor = FBorderColor;
  border.FlatColor = FFlatColor;
  border.FlatColorAdjustment = FFlatColorAdjustment;
  border.ControlColor = FBackColor;
  // Without a parent, the control's own Color is given as the parent colour.
  border.ParentColor = Parent() ? Parent()->Color() : Color();
  border.RoundedInnerFlat = true;
  R = PaintOuterInnerBorder(Canvas, R, border);
  // A positive interior offset adds bevel edges in the back colour on every side, which shows as a
  // plain gap of that width.
  if (o > 0) R = PaintBevelEdges(Canvas, R, FBackColor, FBackColor, o, AllSides);
  return R;
}

void TEcCustomProgressBar::PaintBar(TCanvas* Canvas, const TRect& R) {
  switch (FBarStyle) {
    case bsTraditional:
      // Each style passes false for Transparent, so the control always paints the empty part.
      PaintSolidProgress(Canvas, R, FOrientation, false, FShowPercent, FPercent, FBackColor, FBarColor);
      break;
    case bsLED:
      // LED receives FThemeAware, and PaintLEDProgress then checks for itself whether themes are
      // enabled.
      PaintLEDProgress(Canvas, R, FOrientation, false, FThemeAware, FPercent, FNumSegments, FBackColor, FBarColor);
      break;
    case bsGradient:
      PaintGradientProgress(Canvas, R, FOrientation, false, FShowPercent, FPercent, FBackColor, FBarColor,
                            FGradientDirection, FBarColorStop, FBackColorStop);
      break;
  }
}

// Only the part the canvas shows is drawn, on a surface of its size whose
// origin is the part's corner: a bar of any size costs what the screen shows
// of it.
void TEcCustomProgressBar::Paint() {
  // The part of the client rect the canvas actually shows; when none shows there is nothing to do.
  const TRect shown = ShownPartOf(Canvas(), ClientRect());
  if (shown.IsEmpty()) return;
  TBitmap surface(shown.Width(), shown.Height());
  TCanvas* canvas = surface.Canvas();
  // Moving the surface origin lets frame and bar be drawn in client coordinates while landing at
  // the shown part's offset.
  SetWindowOrgEx(canvas, shown.Left, shown.Top, nullptr);
  // The percent text uses the control's font, copied onto the surface.
  canvas->Font()->Assign(Font());
  const TRect interior = PaintFrame(canvas, ClientRect());
  // A frame that leaves no interior skips the bar.
  if (!interior.IsEmpty()) PaintBar(canvas, interior);
  Canvas()->Draw(shown.Left, shown.Top, &surface);
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TEcProgressBar::StaticClass() {
  using C = TEcProgressBar;
  // PartsComplete is listed before TotalParts, matching the load order that SetPartsComplete and
  // Loaded allow for.
  static const TMetaClass Class = DeclareClass<C, TGraphicControl>(JoinProperties({
      PublishedControlBaseSized(200, 24),
      {
          Published("Percent", &C::Percent, &C::SetPercent).Default(0),
          Published("PartsComplete", &C::PartsComplete, &C::SetPartsComplete).Default(0u),
          Published("TotalParts", &C::TotalParts, &C::SetTotalParts).Default(0u),
          Published("BarStyle", &C::BarStyle, &C::SetBarStyle).Names(BarStyleNames()).Default(bsTraditional),
          Published("ShowPercent", &C::ShowPercent, &C::SetShowPercent).Default(true),
          Published("Orientation", &C::Orientation, &C::SetOrientation).Names(OrientationNames()).Default(orHorizontal),
          Published("NumSegments", &C::NumSegments, &C::SetNumSegments).Default(20),
          Published("InteriorOffset", &C::InteriorOffset, &C::SetInteriorOffset).Default(0),
          Published("BarColor", &C::BarColor, &C::SetBarColor).Default(clHighlight),
          Published("BarColorStop", &C::BarColorStop, &C::SetBarColorStop).Default(clHotLight),
          Published("BackColor", &C::BackColor, &C::SetBackColor).Default(clWhite),
          Published("BackColorStop", &C::BackColorStop, &C::SetBackColorStop).Default(clBtnFace),
          Published("GradientDirection", &C::GradientDirection, &C::SetGradientDirection)
              .Names(EcGradientDirectionNames())
              .Default(gdHorizontalCenter),
          Published("ThemeAware", &C::ThemeAware, &C::SetThemeAware).Default(true),
          Published("BorderOuter", &C::BorderOuter, &C::SetBorderOuter).Names(FrameStyleExNames()).Default(fsLowered),
          Published("BorderInner", &C::BorderInner, &C::SetBorderInner).Names(FrameStyleExNames()).Default(fsNone),
          // Always written.
          Published("BorderWidth", &C::BorderWidth, &C::SetBorderWidth),
          Published("BorderColor", &C::BorderColor, &C::SetBorderColor).Default(clBtnFace),
          Published("BevelWidth", &C::BevelWidth, &C::SetBevelWidth).Default(1),
          Published("FlatColor", &C::FlatColor, &C::SetFlatColor).Default(clBtnShadow),
          Published("FlatColorAdjustment", &C::FlatColorAdjustment, &C::SetFlatColorAdjustment).Default(30),
          FrameControllerProperty<C>(),
          FrameControllerNotificationsProperty<C>(),
      },
      PublishedControlProperties({"Align", "Anchors", "Constraints", "DragKind", "Font"}),
      // The bar colour is the font's from the start.
      {PublishedControlProperty("ParentFont").Default(false)},
      PublishedControlProperties({"ParentShowHint", "PopupMenu", "ShowHint", "Visible"}),
      {AboutProperty()},
  }));
  return &Class;
}
