/*
 * Implements the panel and the group box built on it. A panel's Paint draws the composite border,
 * fills the area inside it with a solid colour or a gradient, then draws the grid, the caption and
 * the OnPaint handler, stopping if a hook frees the panel. The border settings in FBorder drive
 * both painting and layout: AdjustClientRect and AlignControls inset by them, and SetBounds keeps
 * bottom- and right-aligned panels anchored. Disabling the panel records each child's enabled
 * state in FChildStates and disables the child; enabling it restores those states. The group box
 * replaces painting and layout with six caption styles, and the streaming tables declare the
 * published properties and their defaults.
 */
#include "components/controls/EcPanel.h"

#include <algorithm>

#include "components/controls/EcPaintUtils.h"
#include "components/controls/EcPanelDock.h"
#include "framework/core/Reader.h"
#include "framework/graphics/GdiDraw.h"
#include "framework/graphics/Themes.h"

TEcCustomPanel::TEcCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  // csOpaque is set here because the panel starts non-transparent; SetTransparent takes it out and
  // puts it back.
  FControlStyle = TControlStyle{TControlStyleFlag::csAcceptsControls, TControlStyleFlag::csCaptureMouse,
                                TControlStyleFlag::csClickEvents, TControlStyleFlag::csOpaque,
                                TControlStyleFlag::csDoubleClicks, TControlStyleFlag::csReplicatable};
  SetColor(clBtnFace);
  SetBounds(0, 0, 185, 41);
  // Agrees with the streamed default of UseDockManager.
  SetUseDockManager(true);
}

TEcCustomPanel::~TEcCustomPanel() { FFrameLink.Detach(); }

void TEcCustomPanel::SetTransparent(bool Value) {
  // ChangeValue reports no change when the value is already set, so setting the same value
  // repaints nothing.
  if (!ChangeValue(FTransparent, Value)) return;
  if (Value) FControlStyle.Exclude(TControlStyleFlag::csOpaque);
  else FControlStyle.Include(TControlStyleFlag::csOpaque);
  Invalidate();
  // Each child is repainted as well, because what lies beneath the children changes with the
  // panel's face.
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->Invalidate();
}

void TEcCustomPanel::ApplyFrameController() {
  FFrameLink.ApplyToBorder(this, FBorder);
}

void TEcCustomPanel::AdjustRectForBorders(TRect& R, bool IncludeBorderWidth) const {
  if (IncludeBorderWidth) R = InsetSides(R, AllSides, FBorder.BorderWidth);
  R = InsetSides(R, FBorder.Sides, FrameStyleWidth(FBorder.Outer, FBorder.BevelWidth));
  R = InsetSides(R, FBorder.Sides, FrameStyleWidth(FBorder.Inner, FBorder.BevelWidth));
}

TGradientColors TEcCustomPanel::GetGradientColors() const {
  // Only gcsCustom uses the panel's own start and stop colours; every other style takes its pair
  // from the style table.
  if (FGradientColorStyle == gcsCustom) return {FGradientColorStart, FGradientColorStop};
  return GetGradientStyleColors(FGradientColorStyle);
}

void TEcCustomPanel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // The top moves up by the growth, so the bottom edge stays put. For example, a height going from
  // 41 to 60 with ATop 100 gives ATop 100 - 19 = 81, and the bottom stays at 141.
  if (Align() == TAlign::alBottom && AHeight != Height()) ATop -= AHeight - Height();
  if (Align() == TAlign::alRight && AWidth != Width()) ALeft -= AWidth - Width();
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TEcCustomPanel::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  // The band is always taken off the client area; the frames are taken off only when the panel is
  // a dock site.
  Rect = InsetSides(Rect, AllSides, FBorder.BorderWidth);
  if (DockSite()) AdjustRectForBorders(Rect, false);
}

std::unique_ptr<IDockManager> TEcCustomPanel::CreateDockManager() {
  auto manager = std::make_unique<TEcPanelDockManager>(this);
  // The panel paints double-buffered from the moment its dock manager is made.
  SetDoubleBuffered(true);
  return manager;
}

void TEcCustomPanel::AlignControls(TControl* AControl, TRect& Rect) {
  // Children are aligned inside the outer and inner frames.
  AdjustRectForBorders(Rect, false);
  TCustomControl::AlignControls(AControl, Rect);
}

TOuterInnerBorder TEcCustomPanel::BorderSpec() const { return WithControlColors(FBorder, this, FTransparent); }

void TEcCustomPanel::Paint() {
  TCanvas* canvas = Canvas();
  // PaintOuterInnerBorder returns the area inside the border, and the face and caption are laid
  // out in it. A transparent panel leaves the face unpainted, so the background drawn during the
  // erase shows through.
  const TRect r = PaintOuterInnerBorder(canvas, GetLocalBounds(), BorderSpec());
  if (!FTransparent) {
    if (FVisualStyle == vsGradient) {
      const TGradientColors colors = GetGradientColors();
      // A band size of 1 gives each pixel row or column its own colour.
      PaintGradientRect(canvas, r, FGradientDirection, colors.Start, colors.Stop, 1);
    } else {
      canvas->Brush()->SetStyle(bsSolid);
      canvas->Brush()->SetColor(Color());
      canvas->FillRect(r);
    }
  }
  // The drawing hooks are a subclass's, which may free the panel.
  const TLiveGuard alive(this);
  if (FShowGrid) DrawGrid(r);
  // Once the panel is freed, neither its canvas nor its members may be touched.
  if (!alive) return;
  // A clear brush keeps the caption text from painting a box behind itself.
  canvas->Brush()->SetStyle(bsClear);
  DrawCaption(r);
  if (!alive) return;
  // OnPaint receives the canvas with a solid brush again.
  canvas->Brush()->SetStyle(bsSolid);
  Fire(OnPaint, this);
}

namespace {

// taLeftJustify and taRightJustify map to their own flags; taCenter and any other value centre the
// text.
unsigned HorizontalFlags(TAlignment Alignment) {
  switch (Alignment) {
    case TAlignment::taLeftJustify: return DT_LEFT;
    case TAlignment::taRightJustify: return DT_RIGHT;
    default: return DT_CENTER;
  }
}

}  // namespace

void TEcCustomPanel::DrawTextEnabledOrEmbossed(const String& Text, TRect R, unsigned Flags, TColor TextColor) {
  TCanvas* canvas = Canvas();
  if (Enabled()) {
    canvas->Font()->SetColor(TextColor);
    DrawText(canvas, Text, -1, R, Flags);
    return;
  }
  // When disabled, a highlight copy is drawn one pixel right and down, and the shadow copy is
  // drawn over it in the original place, which gives the embossed look.
  TRect shifted = R;
  OffsetRect(shifted, 1, 1);
  canvas->Font()->SetColor(clBtnHighlight);
  DrawText(canvas, Text, -1, shifted, Flags);
  canvas->Font()->SetColor(clBtnShadow);
  DrawText(canvas, Text, -1, R, Flags);
}

void TEcCustomPanel::DrawCaption(TRect R) {
  if (Caption().empty()) return;
  TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  R = InsetSides(R, AllSides, FTextMargin);
  const unsigned flags = DT_EXPANDTABS | DT_VCENTER | (FWordWrap ? DT_WORDBREAK : 0u) | HorizontalFlags(FAlignment);
  // Measuring with DT_CALCRECT uses a copy, so R keeps its full size while h takes the wrapped
  // text's height.
  TRect measured = R;
  const int h = DrawText(canvas, Caption(), -1, measured, flags | DT_CALCRECT);
  switch (FAlignmentVertical) {
    case avTop: R.Bottom = std::min(R.Bottom, R.Top + h); break;
    case avCenter:
      // For R from 0 to 41 and h = 13, avCenter gives Top (0 + 41 - 13) / 2 = 14 and Bottom 27,
      // and avBottom gives Top max(0, 27) = 27. The clamps keep text taller than R inside R.
      R.Top = (R.Top + R.Bottom - h) / 2;
      R.Bottom = std::min(R.Bottom, R.Top + h);
      break;
    case avBottom: R.Top = std::max(R.Top, R.Bottom - h - 1); break;
  }
  DrawTextEnabledOrEmbossed(Caption(), R, flags, Font()->Color());
}

void TEcCustomPanel::DrawGrid(const TRect& R) {
  TCanvas* canvas = Canvas();
  // A size of zero or less gives no lines and avoids dividing by zero. A width of 100 with size 8
  // gives nx = 12, with lines at Left + 7, 15, ..., 95.
  const int nx = FGridXSize > 0 ? R.Width() / FGridXSize : 0;
  const int ny = FGridYSize > 0 ? R.Height() / FGridYSize : 0;
  const TColor color = ColorToRGB(FGridColor);
  if (FGridStyle == gsDots) {
    // Dots go only where the grid lines would cross.
    for (int i = 1; i <= nx; ++i)
      for (int j = 1; j <= ny; ++j)
        canvas->SetPixels(R.Left + FGridXSize * i - 1, R.Top + FGridYSize * j - 1, color);
    return;
  }
  // Dotted lines set every other pixel, starting one pixel in from the edge; solid lines set every
  // pixel.
  const int step = FGridStyle == gsDottedLines ? 2 : 1;
  const int first = FGridStyle == gsDottedLines ? 1 : 0;
  for (int i = 1; i <= nx; ++i) {
    const int x = R.Left + FGridXSize * i - 1;
    for (int y = R.Top + first; y < R.Bottom; y += step) canvas->SetPixels(x, y, color);
  }
  for (int j = 1; j <= ny; ++j) {
    const int y = R.Top + FGridYSize * j - 1;
    for (int x = R.Left + first; x < R.Right; x += step) canvas->SetPixels(x, y, color);
  }
}

void TEcCustomPanel::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  // The frame link learns of components being inserted or removed as well.
  FFrameLink.Notification(AComponent, Operation);
}

void TEcCustomPanel::WMEraseBkgnd(TMessage& Message) {
  // An opaque panel erases as the base class does.
  if (!FTransparent) return TCustomControl::WMEraseBkgnd(Message);
  // Without FullRepaint, a transparent panel paints nothing while erasing. A result of 1 reports
  // the background as erased either way.
  if (FFullRepaint && Message.WParam) PaintParentBackground(this, reinterpret_cast<HDC>(Message.WParam), true);
  Message.Result = 1;
}

void TEcCustomPanel::WndProc(TMessage& Message) {
  // Runs before the base handles the message, while Width and Height still hold the old size that
  // the strip maths needs.
  if (Message.Msg == WM_WINDOWPOSCHANGED) InvalidateChangedBorder(AsWindowPos(Message));
  TCustomControl::WndProc(Message);
  // The colour scheme is refreshed after the base has handled the theme change.
  if (Message.Msg == WM_THEMECHANGED) RefreshXPColorScheme();
}

void TEcCustomPanel::CMEnabledChanged(TMessage& Message) {
  TCustomControl::CMEnabledChanged(Message);
  Invalidate();
  // Disabling records and then disables the children; enabling restores what was recorded.
  if (Enabled()) RestoreChildStates();
  else RememberChildStates();
}

std::vector<TControl*> TEcCustomPanel::Children() const {
  std::vector<TControl*> children;
  // A copy of the list, so changes to the children during a handler don't upset the walk over
  // them.
  for (int i = 0; i < ControlCount(); ++i) children.push_back(Controls(i));
  return children;
}

// A child that gives up the focus may run an exit handler that frees the
// panel or other children.
void TEcCustomPanel::RememberChildStates() {
  FChildStates.clear();
  // Every state is recorded before any child is disabled, so each entry holds the state the child
  // had before the panel disabled it.
  for (TControl* child : Children()) FChildStates.push_back({child, child->Enabled()});
  ForEachLiving(Children(), [](TControl* Child) { Child->SetEnabled(false); }, this);
}

// A child's handler may free the panel or other children.
void TEcCustomPanel::RestoreChildStates() {
  ForEachLiving(Children(), [this](TControl* Child) {
    // A child with no entry, such as one added while the panel was disabled, is enabled. A child
    // recorded as disabled stays disabled. Entries are cleared only by the next
    // RememberChildStates.
    const auto remembered = std::find_if(FChildStates.begin(), FChildStates.end(),
                                         [Child](const TChildState& State) { return State.Child == Child; });
    if (remembered == FChildStates.end() || remembered->Enabled) Child->SetEnabled(true);
  }, this);
}

void TEcCustomPanel::CMMouseEnter(TMessage& Message) {
  // At design time the base handling of mouse-enter is skipped.
  if (!Designing()) TCustomControl::CMMouseEnter(Message);
}

// Without a caption to re-centre, a new size needs only the border strips
// at the right and bottom edges repainted (the message arrives while Width
// and Height are still the old ones).
void TEcCustomPanel::InvalidateChangedBorder(const TWindowPos& Pos) {
  // When a caption may need re-centring, or FullRepaint is set, the whole panel is repainted.
  if (FFullRepaint || !Caption().empty()) return Invalidate();
  TRect inner = GetLocalBounds();
  AdjustRectForBorders(inner, true);
  if (Pos.CX != Width()) {
    // The strip starts one column inside the inner area and runs to the old right edge; with
    // inner.Right 96 and a width of 100 it covers x from 95 to 100.
    const TRect strip = Rect(inner.Right - 1, 0, Width(), Height());
    InvalidateRect(WindowHost(), &strip, false);
  }
  if (Pos.CY != Height()) {
    const TRect strip = Rect(0, inner.Bottom - 1, Width(), Height());
    InvalidateRect(WindowHost(), &strip, false);
  }
}

// ---------------------------------------------------------------------------
// Group box

TEcCustomGroupBox::TEcCustomGroupBox(TComponent* AOwner) : TEcCustomPanel(AOwner) {
  // The constructor values below match the group box's streamed defaults: no frames, left and top
  // alignment, and a height of 105.
  FControlStyle.Include(TControlStyleFlag::csSetCaption);
  FControlStyle.Include(TControlStyleFlag::csDoubleClicks);
  FBorder.Outer = fsNone;
  FBorder.Inner = fsNone;
  SetAlignment(TAlignment::taLeftJustify);
  SetAlignmentVertical(avTop);
  SetHeight(105);
}

int TEcCustomGroupBox::TextHeightOf(const String& Sample) {
  // The control's font is put on the canvas first, so the height follows it.
  Canvas()->Font()->Assign(Font());
  return Canvas()->TextHeight(Sample);
}

void TEcCustomGroupBox::AdjustClientRect(TRect& Rect) {
  TEcCustomPanel::AdjustClientRect(Rect);
  // The sample "Yy" has both an ascender and a descender, so h covers the full line height.
  const int h = TextHeightOf("Yy");
  switch (FGroupStyle) {
    case gsCustom:
      if (!Caption().empty()) Rect.Top += h;
      Rect = InsetSides(Rect, AllSides, 2);
      break;
    case gsTopLine: Rect.Top += h; break;
    case gsBanner: Rect.Top += h + 8; break;
    case gsUnderline: Rect.Top += h + 4; break;
    case gsStandard:
    case gsFlat: {
      const int a = h / 2 - 1;
      // For h = 16, a = 7. With BorderWidth 0 the top moves down by 16; with BorderWidth 10 it
      // moves down by 7. The sides are then inset by 2 for gsStandard or 1 for gsFlat.
      Rect.Top += a < BorderWidth() ? a : h - BorderWidth();
      Rect = InsetSides(Rect, AllSides, FGroupStyle == gsStandard ? 2 : 1);
      break;
    }
  }
}

void TEcCustomGroupBox::ApplyFrameController() {
  // Only gsCustom paints the panel's own border, so the controller only applies there.
  if (FGroupStyle == gsCustom) TEcCustomPanel::ApplyFrameController();
}

// For a text height of 16 the frame starts at row 7.
int TEcCustomGroupBox::FrameTop() { return TextHeightOf("Pp") / 2 - 1; }

TRect TEcCustomGroupBox::CaptionRect() {
  if (Caption().empty() || FGroupStyle == gsCustom) return {};
  Canvas()->Font()->Assign(Font());
  // Accelerator markers are removed so they don't add to the width.
  const TSize size = Canvas()->TextExtent(StripAccelChars(Caption()));
  switch (FGroupStyle) {
    case gsTopLine: return Rect(0, 0, size.cx + 4, size.cy);
    case gsBanner: return Rect(0, 0, Width(), size.cy + 6);
    case gsUnderline: return Rect(0, 0, Width(), size.cy + 2);
    // gsStandard and gsFlat put the caption 8 pixels in from the left edge.
    default: return Rect(8, 0, size.cx + 8, size.cy);
  }
}

void TEcCustomGroupBox::Paint() {
  const bool themed = VisualStyle() == vsWinXP && ThemeServices()->ThemesEnabled();
  // Themed painting takes over only for gsStandard and gsFlat, and only with the XP visual style
  // and themes enabled; gsCustom paints as a plain panel.
  if (themed && (FGroupStyle == gsStandard || FGroupStyle == gsFlat)) return PaintThemed();
  if (FGroupStyle == gsCustom) return TEcCustomPanel::Paint();
  TCanvas* canvas = Canvas();
  const TRect caption = CaptionRect();
  // SaveDC and RestoreDC bound the clip exclusion, so the caption itself can be painted after the
  // frame.
  const int saved = SaveDC(canvas);
  if (!Transparent()) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(Rect(0, 0, Width(), Height()));
  } else if (FGroupStyle != gsBanner && !caption.IsEmpty()) {
    // When transparent, the caption area is excluded so frame lines don't cross it. Banners are
    // not excluded, because the banner fills the caption area itself.
    ExcludeClipRect(canvas, caption.Left, caption.Top, caption.Right, caption.Bottom);
  }
  const TColor flat = AdjustColorLuminance(FBorder.FlatColor, FBorder.FlatColorAdjustment);
  const TRect frame = Rect(0, FrameTop(), Width(), Height());
  if (FGroupStyle == gsBanner) PaintBanner(caption, flat);
  else PaintFrame(frame, flat);
  RestoreDC(canvas, saved);
  PaintGroupCaption(caption);
}

void TEcCustomGroupBox::PaintFrame(const TRect& F, TColor Flat) {
  TCanvas* canvas = Canvas();
  switch (FGroupStyle) {
    case gsStandard:
      // With no outer style, gsStandard draws a groove on all sides.
      if (FBorder.Outer == fsNone) PaintFrameStyleSides(canvas, F, fsGroove, AllSides);
      else if (FBorder.Outer == fsFlat) PaintOutlineBox(canvas, F, Flat);
      else if (FBorder.Outer == fsFlatBold) PaintBevelEdges(canvas, F, Flat, Flat, 2, AllSides);
      else PaintFrameStyleSides(canvas, F, FBorder.Outer, AllSides);
      break;
    case gsTopLine:
      if (FBorder.Outer == fsNone) PaintFrameStyleSides(canvas, F, fsGroove, TSides{sdTop});
      else if (FBorder.Outer == fsFlat || FBorder.Outer == fsFlatBold) {
        // fsFlatBold draws two rows, one pixel apart; each line is inset 2 pixels from the left
        // and right.
        const int lines = FBorder.Outer == fsFlatBold ? 2 : 1;
        for (int i = 0; i < lines; ++i)
          PaintEdgeLines(canvas, Rect(F.Left + 2, F.Top + i, F.Right - 2, F.Bottom), Flat, Flat, TSides{sdTop});
      } else {
        PaintFrameStyleSides(canvas, F, FBorder.Outer, TSides{sdTop});
      }
      break;
    case gsFlat: PaintRoundedFlatFrame(canvas, F, Flat, AllSides); break;
    case gsUnderline: {
      const TRect caption = CaptionRect();
      if (!caption.IsEmpty())
        PaintEdgeLines(canvas, Rect(0, caption.Top, Width(), caption.Bottom), Flat, Flat, TSides{sdBottom});
      break;
    }
    // gsCustom and gsBanner draw no frame here.
    default: break;
  }
}

void TEcCustomGroupBox::PaintBanner(const TRect& Caption, TColor Flat) {
  if (Caption.IsEmpty()) return;
  TColor start, stop, outline;
  if (GradientColorStyle() == gcsCustom) {
    start = GradientColorStart();
    stop = GradientColorStop();
    outline = Flat;
  } else {
    const TGradientFrameColors colors = GetGradientStyleFrameColors(GradientColorStyle());
    start = colors.Light;
    stop = colors.Dark;
    outline = colors.Frame;
  }
  // The outline is drawn first, and the gradient is inset by one pixel so the outline stays
  // visible.
  PaintCornerlessBox(Canvas(), Caption, outline);
  PaintGradientRect(Canvas(), InsetSides(Caption, AllSides, 1), gdHorizontalEnd, start, stop, 1);
}

void TEcCustomGroupBox::PaintGroupCaption(TRect R) {
  if (R.IsEmpty()) return;
  TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  // An opaque box fills behind the caption so the frame line doesn't show through the text; a
  // banner keeps its gradient.
  if (!Transparent() && FGroupStyle != gsBanner) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    // The underline runs along the caption's bottom row: it stays.
    canvas->FillRect(FGroupStyle == gsUnderline ? Rect(R.Left, R.Top, R.Right, R.Bottom - 1) : R);
  }
  if (FGroupStyle == gsBanner) {
    // Banner text sits 4 pixels in from the sides and 1 pixel from the top and bottom.
    R.Left += 4;
    R.Right -= 4;
    R.Top += 1;
    R.Bottom -= 1;
  }
  canvas->Brush()->SetStyle(bsClear);
  const bool themed = VisualStyle() == vsWinXP && ThemeServices()->ThemesEnabled();
  DrawTextEnabledOrEmbossed(Caption(), R, DT_SINGLELINE, themed ? GetThemeElementColor(6) : Font()->Color());
  canvas->Brush()->SetStyle(bsSolid);
}

void TEcCustomGroupBox::PaintThemed() {
  TCanvas* canvas = Canvas();
  // A false result from PaintParentBackground means the control or its canvas is gone, so nothing
  // more is drawn.
  if (!Transparent() && !PaintParentBackground(this, canvas, true)) return;
  const TRect caption = CaptionRect();
  const int saved = SaveDC(canvas);
  if (!caption.IsEmpty()) ExcludeClipRect(canvas, caption.Left, caption.Top, caption.Right, caption.Bottom);
  const TThemedElementDetails details{"BUTTON", BP_GROUPBOX, Enabled() ? GBS_NORMAL : GBS_DISABLED};
  // The themed frame starts at FrameTop, the same row the unthemed frame uses.
  ThemeServices()->DrawElement(canvas, details, Rect(0, FrameTop(), Width(), Height()));
  RestoreDC(canvas, saved);
  if (!caption.IsEmpty()) ThemeServices()->DrawText(canvas, details, Caption(), caption, DT_SINGLELINE);
}

void TEcCustomGroupBox::WMEraseBkgnd(TMessage& Message) {
  if (!Transparent()) return TEcCustomPanel::WMEraseBkgnd(Message);
  // Unlike the panel, a transparent group box paints its parent's background whatever FullRepaint
  // says.
  if (Message.WParam) PaintParentBackground(this, reinterpret_cast<HDC>(Message.WParam), true);
  Message.Result = 1;
}

void TEcCustomGroupBox::CMDialogChar(TMessage& Message) {
  // Only the low byte of WParam is used, upper-cased, and compared with the caption's accelerator;
  // 0 means the caption has none.
  const char key = static_cast<char>(std::toupper(static_cast<int>(Message.WParam & 0xFF)));
  const char accel = AccelCharOf(Caption());
  if (accel != 0 && key == accel && CanFocus()) {
    // A match moves focus to the first child, and a result of 1 marks the key as handled.
    SelectFirst();
    Message.Result = 1;
    return;
  }
  TEcCustomPanel::CMDialogChar(Message);
}

// The client area starts below the caption, whose height follows the font;
// the children the font reaches, and those realigned, may free the box.
void TEcCustomGroupBox::CMFontChanged(TMessage& Message) {
  // Realigning comes after the base has applied the new font, so AdjustClientRect measures the
  // caption with it.
  StepsWhileAlive(this, {[&] { TEcCustomPanel::CMFontChanged(Message); }, [this] { Realign(); },
                         [this] { Invalidate(); }});
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TEcCustomPanel::StaticClass() {
  using C = TEcCustomPanel;
  // Each Default here matches the member initializer or the constructor value, so the two must
  // change together. Each Names list follows the order of its enum.
  static const TMetaClass Class = DeclareClass<C, TCustomControl>(JoinProperties({
      ControlPlacementProperties(),
      {
          AlignmentProperty<C>(TAlignment::taCenter),
          ControlProperty("Caption"),
          ControlProperty("Color").Default(clBtnFace),
          ControlProperty("ParentColor").Default(false),
          ControlProperty("Font"),
          ControlProperty("ParentFont"),
          Published("FullRepaint", &C::FullRepaint, &C::SetFullRepaint).Default(true),
          Published("Locked", &C::Locked, &C::SetLocked).Default(false),
          ControlProperty("DockSite"),
          ControlProperty("UseDockManager").Default(true),
      },
      ControlStateAndHintProperties(),
      ControlProperties({"BiDiMode", "Constraints", "Ctl3D", "DragCursor", "DragKind", "DragMode", "ParentBiDiMode",
                         "ParentCtl3D", "PopupMenu", "TabOrder", "TabStop"}),
      OuterInnerBorderProperties<C>(fsRaised),
      {
          Published("AlignmentVertical", &C::AlignmentVertical, &C::SetAlignmentVertical)
              .Names(AlignmentVerticalNames())
              .Default(avCenter),
          Published("TextMargin", &C::TextMargin, &C::SetTextMargin).Default(0),
          Published("WordWrap", &C::WordWrap, &C::SetWordWrap).Default(true),
          Published("VisualStyle", &C::VisualStyle, &C::SetVisualStyle).Names(VisualStyleNames()).Default(vsWinXP),
          Published("GradientColorStyle", &C::GradientColorStyle, &C::SetGradientColorStyle)
              .Names(GradientColorStyleNames())
              .Default(gcsSystem),
          Published("GradientColorStart", &C::GradientColorStart, &C::SetGradientColorStart).Default(clWhite),
          Published("GradientColorStop", &C::GradientColorStop, &C::SetGradientColorStop).Default(clBtnFace),
          Published("GradientDirection", &C::GradientDirection, &C::SetGradientDirection)
              .Names(EcGradientDirectionNames())
              .Default(gdHorizontalEnd),
          Published("ShowGrid", &C::ShowGrid, &C::SetShowGrid).Default(false),
          Published("GridColor", &C::GridColor, &C::SetGridColor).Default(clBtnShadow),
          Published("GridStyle", &C::GridStyle, &C::SetGridStyle)
              .Names({"gsDots", "gsDottedLines", "gsSolidLines"})
              .Default(gsDots),
          Published("GridXSize", &C::GridXSize, &C::SetGridXSize).Default(8),
          Published("GridYSize", &C::GridYSize, &C::SetGridYSize).Default(8),
          Published("Transparent", &C::Transparent, &C::SetTransparent).Default(false),
          Published("ShowDockClientCaptions", &C::ShowDockClientCaptions, &C::SetShowDockClientCaptions).Default(true),
          FrameControllerProperty<C>(),
          FrameControllerNotificationsProperty<C>(),
          AboutProperty(),
      },
  }));
  return &Class;
}

const TMetaClass* TEcPanel::StaticClass() {
  // TEcPanel declares no properties of its own.
  static const TMetaClass Class = DeclareClass<TEcPanel, TEcCustomPanel>();
  return &Class;
}

const TMetaClass* TEcCustomGroupBox::StaticClass() {
  using C = TEcCustomGroupBox;
  // Only the properties whose defaults differ for the group box are declared again.
  static const TMetaClass Class = DeclareClass<C, TEcCustomPanel>({
      ControlProperty("Height").Default(105),
      AlignmentProperty<C>(TAlignment::taLeftJustify),
      Published("BorderOuter", &C::BorderOuter, &C::SetBorderOuter).Names(FrameStyleExNames()).Default(fsNone),
      Published("AlignmentVertical", &C::AlignmentVertical, &C::SetAlignmentVertical)
          .Names(AlignmentVerticalNames())
          .Default(avTop),
      Published("GroupStyle", &C::GroupStyle, &C::SetGroupStyle)
          .Names({"gsStandard", "gsCustom", "gsTopLine", "gsFlat", "gsBanner", "gsUnderline"})
          .Default(gsFlat),
  });
  return &Class;
}

const TMetaClass* TEcGroupBox::StaticClass() {
  static const TMetaClass Class = DeclareClass<TEcGroupBox, TEcCustomGroupBox>();
  return &Class;
}

void TEcCustomPanel::DefineProperties(TFiler* Filer) {
  TCustomControl::DefineProperties(Filer);
  // FrameSides and ThemeAware are read and thrown away; with no writer they are never written
  // back.
  Filer->DefineProperty("FrameSides", &TEcOldPropReader::ReadSetProp, nullptr, false);
  Filer->DefineProperty("ThemeAware", &TEcOldPropReader::ReadBooleanProp, nullptr, false);
  Filer->DefineProperty(
      "UseGradients",
      [this](TReader* Reader) {
        // A false UseGradients leaves the visual style unchanged.
        if (Reader->ReadBoolean()) SetVisualStyle(vsGradient);
      },
      nullptr, false);
}
