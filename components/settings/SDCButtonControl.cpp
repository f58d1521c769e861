/*
 * A panel that draws a check-style control: a glyph cell and a caption laid out by
 * DrawGlyphTextLayout. The glyph comes from an image list, from a strip drawn with
 * DrawFrameControl, or from theme parts. Each layout leaves its caption, glyph and overall
 * rectangles in FRects, which then place focus frames and glyph-only repaints. Mouse clicks, Space
 * and the accelerator key each change the state through Toggle and then report through
 * ReportClick, which sends CM_CHANGED before OnClick. Setters that change the face go through
 * RefreshFace, which resizes under AutoSize and repaints. Handlers that run user events hold a
 * TLiveGuard, because those events may free the control.
 */
#include "components/settings/SDCButtonControl.h"

#include <utility>

#include "components/settings/SDCPaintRoutines.h"
#include "framework/controls/ControlProperties.h"
#include "framework/core/TypInfo.h"
#include "framework/controls/StdCtrls.h"
#include "framework/graphics/GdiDraw.h"

// The framework's control properties, then the check controls' own in the
// order the library publishes them.
const TMetaClass* TSDCButtonControl::StaticClass() {
  using C = TSDCButtonControl;
  // The groups are joined in this order, which is the order the properties are published. Color
  // defaults to clBtnFace, and ParentColor defaults to true to match the constructor.
  static const TMetaClass Class = DeclareClass<C, TSDCCustomPanel>(JoinPublishedProperties({
      PublishedControlBase(),
      PublishedControlProperties({"Align", "Anchors"}),
      {PublishedControlProperty("Color").Default(clBtnFace)},
      PublishedControlProperties({"Constraints", "DragCursor", "DragKind", "DragMode", "Enabled", "Font",
                                  "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop",
                                  "Visible"}),
      {Published("About", &C::About, &C::SetAbout)},
      PublishedControlProperties({"Caption"}),
      {
          Published("CtlXP", &C::CtlXP, &C::SetCtlXP).Default(true),
          Published("DownGlyph", &C::DownGlyph, &C::SetDownGlyph).Default(false),
          Published("Alignment", &C::Alignment, &C::SetAlignment),
          Published("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(false),
          Published("Flat", &C::Flat, &C::SetFlat).Default(false),
          Published("FocusColor", &C::FocusColor, &C::SetFocusColor).Default(clGray),
          Published("FocusStyle", &C::FocusStyle, &C::SetFocusStyle)
              .Names({"fcControl", "fcText", "fcGlyph", "fcGlyphText", "fcNone"})
              .Default(fcText),
          Published("Font3D", &C::Font3D, &C::SetFont3D),
          Published("GlyphTransparent", &C::GlyphTransparent, &C::SetGlyphTransparent).Default(false),
          Published("GlyphTransparentColor", &C::GlyphTransparentColor, &C::SetGlyphTransparentColor)
              .Default(clOlive),
          Published("GlyphFlat", &C::GlyphFlat, &C::SetGlyphFlat).Default(false),
          Published("GlyphNumber", &C::GlyphNumber, &C::SetGlyphNumber).Default(3),
          Published("GlyphSize", &C::GlyphSize, &C::SetGlyphSize).Default(13),
          Published("ImageList", &C::ImageList, &C::SetImageList).Stored(&C::IsImageListStored),
          Published("ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(0),
          Published("ListIndex", &C::ListIndex, &C::SetListIndex).Default(0),
          Published("MultiLine", &C::MultiLine, &C::SetMultiLine).Default(true),
      },
      {PublishedControlProperty("ParentColor").Default(true)},
      {
          Published("ReadOnly", &C::ReadOnly, &C::SetReadOnly).Default(false),
          Published("Transparent", &C::Transparent, &C::SetTransparent).Default(false),
          Published("UseBitmap", &C::UseBitmap, &C::SetUseBitmap).Default(false),
          Published("UseFocusColor", &C::UseFocusColor, &C::SetUseFocusColor).Default(false),
      },
  }));
  return &Class;
}

// The control accepts no child controls and takes no double clicks. It opens at 105 by 17 with 4
// pixels between the glyph and the text, and a change to the alignment or to the 3D font refreshes
// the face.
TSDCButtonControl::TSDCButtonControl(TComponent* AOwner)
    : TSDCCustomPanel(AOwner),
      FAlignment(std::make_unique<TSDCGlyphTextLayout>()),
      FFont3D(std::make_unique<TSDC3DCaption>()) {
  TControlStyle style = ControlStyle();
  style.Exclude(TControlStyleFlag::csAcceptsControls);
  style.Exclude(TControlStyleFlag::csDoubleClicks);
  style.Include(TControlStyleFlag::csSetCaption);
  style.Include(TControlStyleFlag::csOpaque);
  SetControlStyle(style);
  SetParentColor(true);
  SetBounds(Left(), Top(), 105, 17);
  FAlignment->SetSpacing(4);
  FAlignment->OnChange = [this](TObject*) { RefreshFace(); };
  FFont3D->OnChange = [this](TObject*) { RefreshFace(); };
}

TSDCButtonControl::~TSDCButtonControl() {
  FAlignment->OnChange = nullptr;
  FFont3D->OnChange = nullptr;
}

// Only stores the flag: the face is not repainted.
void TSDCButtonControl::SetDownGlyph(bool Value) { FDownGlyph = Value; }

void TSDCButtonControl::SetAutoSize(bool Value) {
  if (Value == AutoSize()) return;
  TSDCCustomPanel::SetAutoSize(Value);
  // The size is adjusted after the base has recorded the new value, because AdjustSize reads
  // AutoSize.
  AdjustSize();
}

void TSDCButtonControl::SetFocusColor(TColor Value) {
  if (Value == FFocusColor) return;
  FFocusColor = Value;
  // The focus colour shows only while focused, so the repaint happens only then. The same holds
  // for the focus style and the colour switch below.
  if (Focused()) RefreshFace();
}

void TSDCButtonControl::SetFocusStyle(TSDCGlyphTextFocusStyle Value) {
  if (Value == FFocusStyle) return;
  FFocusStyle = Value;
  if (Focused()) RefreshFace();
}

void TSDCButtonControl::SetUseFocusColor(bool Value) {
  if (Value == FUseFocusColor) return;
  FUseFocusColor = Value;
  if (Focused()) RefreshFace();
}

void TSDCButtonControl::SetGlyphTransparent(bool Value) {
  if (Value == FGlyphTransparent) return;
  FGlyphTransparent = Value;
  Invalidate();
}

void TSDCButtonControl::SetGlyphTransparentColor(TColor Value) {
  if (Value == FGlyphTransparentColor) return;
  FGlyphTransparentColor = Value;
  RefreshFace();
}

void TSDCButtonControl::SetGlyphFlat(bool Value) {
  if (Value == FGlyphFlat) return;
  FGlyphFlat = Value;
  // The strip is rebuilt only when NoValidImage holds. Otherwise the new value is just stored.
  if (!NoValidImage()) return;
  RebuildGlyphs();
  RefreshFace();
}

void TSDCButtonControl::SetGlyphSize(std::uint8_t Value) {
  if (Value == FGlyphSize) return;
  FGlyphSize = Value;
  if (!NoValidImage()) return;
  RebuildGlyphs();
  RefreshFace();
}

void TSDCButtonControl::SetGlyphNumber(std::uint8_t Value) {
  // Zero becomes one, so there is always at least one glyph cell.
  if (Value == 0) Value = 1;
  if (Value == FGlyphNumber) return;
  FGlyphNumber = Value;
  RebuildGlyphs();
  RefreshFace();
}

void TSDCButtonControl::SetMultiLine(bool Value) {
  if (Value == FMultiLine) return;
  FMultiLine = Value;
  RefreshFace();
}

void TSDCButtonControl::RefreshFace() {
  // Nothing happens while loading, because Loaded sizes the control afterwards.
  if (IsLoading()) return;
  AdjustSize();
  Invalidate();
}

TRect TSDCButtonControl::FocusRect() const {
  switch (FFocusStyle) {
    case fcText: return FRects.Caption;
    case fcGlyph: return FRects.Glyph;
    // fcControl, fcGlyphText and fcNone all return the overall rectangle.
    default: return FRects.Overall;
  }
}

void TSDCButtonControl::RebuildGlyphs() {
  ReleaseGlyphStrip();
  BuildGlyphs();
}

TBitmap* TSDCButtonControl::NewGlyphStrip() {
  // Each call replaces the strip and frees the previous one.
  FGlyphStrip = std::make_unique<TBitmap>();
  return FGlyphStrip.get();
}

void TSDCButtonControl::CopyImageListStrip() { ImageList()->GetImage(ListIndex(), ImageIndex(), NewGlyphStrip()); }

// One cell per state, doubled when Flat. For example, three states with Flat and size 13 give 6
// cells on a 78 by 13 strip, each 13 by 13.
void TSDCButtonControl::BuildFrameControlStrip(unsigned Kind, std::initializer_list<unsigned> States) {
  const int sets = Flat() ? 2 : 1;
  const int cells = static_cast<int>(States.size()) * sets;
  TBitmap* strip = NewGlyphStrip();
  strip->SetSize(cells * FGlyphSize, FGlyphSize);
  // The fill uses the transparent colour, so the areas around the frame controls can be keyed out
  // when drawn transparently.
  strip->Canvas()->Brush()->SetColor(FGlyphTransparentColor);
  strip->Canvas()->FillRect(Rect(0, 0, strip->Width(), strip->Height()));
  int cell = 0;
  for (int set = 0; set < sets; ++set)
    for (unsigned state : States) {
      TRect r = Bounds(cell++ * FGlyphSize, 0, FGlyphSize, FGlyphSize);
      DrawFrameControl(strip->Canvas(), r, DFC_BUTTON, Kind | state | (FGlyphFlat ? DFCS_FLAT : 0));
    }
  SetCellSize(strip->Width() / cells, strip->Height());
}

void TSDCButtonControl::MeasureThemedGlyph(int Part, int State) {
  TSize size;
  // Asks the BUTTON theme, with no window, for the part's true size. If the query fails, the cell
  // falls back to a square of GlyphSize.
  HTHEME theme = OpenThemeData(nullptr, "BUTTON");
  const bool measured = GetThemePartSize(theme, Canvas(), Part, State, nullptr, TS_TRUE, size);
  if (theme) CloseThemeData(theme);
  SetCellSize(measured ? size.cx : FGlyphSize, measured ? size.cy : FGlyphSize);
}

// Themed painting, or a missing strip, uses cell 0. Otherwise cell N comes from x = N × cell
// width: cell 2 at width 13 gives (26,0,13,13).
TRect TSDCButtonControl::PaintLayout(TCanvas* Canvas, bool WithFocus, int Cell, const TRect& Target) {
  Canvas->Brush()->SetColor(Color());
  Canvas->SetFont(Font());
  if (!FGlyphStrip) RebuildGlyphs();
  const bool themed = UseThemedPainting();
  const int cell = themed || !FGlyphStrip ? 0 : Cell;
  const TRect source = Bounds(cell * FCellWidth, 0, FCellWidth, FCellHeight);
  const unsigned flags = LayoutFlags(WithFocus);
  if (!themed) return LayoutAndDraw(Canvas, flags, FGlyphStrip->Canvas(), source, FGlyphTransparent, Target);
  // Themed painting lays out with no glyph canvas, which only reserves the glyph area. The theme
  // glyph is drawn afterwards, and only on a real paint, not a measure.
  const TRect answered = LayoutAndDraw(Canvas, flags, nullptr, source, false, Target);
  if (WithFocus) DrawGlyph(Canvas);
  return answered;
}

// A ThemedState of 0 leaves the themed glyph area erased. The strip is released at the end, so
// each glyph paint builds it again.
void TSDCButtonControl::DrawGlyphCell(TCanvas* Canvas, int Index, int Part, int ThemedState) {
  EraseGlyphArea(Canvas);
  if (UseThemedPainting()) {
    if (ThemedState) ThemeServices()->DrawElement(Canvas, {"BUTTON", Part, ThemedState}, FRects.Glyph);
  } else {
    if (!FGlyphStrip) RebuildGlyphs();
    TRect painted;
    SDCPaintRoutines::DrawImageByFlags(Canvas, FRects.Glyph, FGlyphStrip->Canvas(), painted, nullptr, nullptr,
                                       FGlyphTransparentColor, FGlyphTransparent ? dfTransparent : 0,
                                       Bounds(Index * FCellWidth, 0, FCellWidth, FGlyphStrip->Height()));
  }
  if (FFocusStyle == fcGlyph && Focused()) DrawFocusFrame(Canvas, FRects.Glyph);
  ReleaseGlyphStrip();
}

void TSDCButtonControl::FlatChanged() {
  // Turning Flat on halves the cell width and turning it off doubles it, so 26 becomes 13 and
  // back.
  FCellWidth = Flat() ? FCellWidth / 2 : FCellWidth * 2;
  if (!NoValidImage()) Invalidate();
}

void TSDCButtonControl::ThemeChanged() {
  TSDCCustomPanel::ThemeChanged();
  // The strip is dropped because the glyph source may switch between the theme and the strip.
  ReleaseGlyphStrip();
  Invalidate();
}

void TSDCButtonControl::MouseEnter() {
  const TLiveGuard alive(this);
  TSDCCustomPanel::MouseEnter();
  // A flat control redraws only its glyph on hover. While focused this happens only when themed.
  if (alive && Flat() && (!Focused() || UseThemedPainting()) && HandleAllocated()) DrawGlyph(nullptr);
}

void TSDCButtonControl::MouseExit() {
  const TLiveGuard alive(this);
  TSDCCustomPanel::MouseExit();
  if (alive && Flat() && (!Focused() || UseThemedPainting()) && HandleAllocated()) DrawGlyph(nullptr);
}

unsigned TSDCButtonControl::LayoutFlags(bool WithFocus) const {
  const unsigned enabled = Enabled() ? glEnabled : 0;
  // Without focus the flags ask only for a measure, so nothing is drawn and FRects is still
  // filled.
  return enabled | glEmbossDisabled | (WithFocus ? SDCGraph::FocusStyleFlags(FFocusStyle) : glMeasureOnly);
}

TRect TSDCButtonControl::LayoutAndDraw(TCanvas* Canvas, unsigned Flags, TCanvas* GlyphCanvas,
                                       const TRect& GlyphSource, bool Transparent, const TRect& Target) {
  // With no glyph canvas, glGlyphArea keeps room for a glyph that is drawn separately. The
  // rectangles found are written to FRects.
  return SDCPaintRoutines::DrawGlyphTextLayout(Canvas, Caption(), FFont3D.get(), &FRects, DrawTextBiDiModeFlags(0),
                                               Flags | (GlyphCanvas ? 0 : glGlyphArea), Transparent, true, FMultiLine,
                                               FAlignment.get(), FGlyphTransparentColor, nullptr, GlyphSource,
                                               GlyphCanvas, Target);
}

void TSDCButtonControl::EraseGlyphArea(TCanvas* Canvas) {
  // The parent's background is used when it is shown and the copy succeeds. Otherwise the area is
  // filled with Color.
  if (ShowsParentBackground() && PaintBackgroundTo(Canvas, FRects.Glyph, TPoint{})) return;
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color());
  Canvas->FillRect(FRects.Glyph);
}

void TSDCButtonControl::DrawFocusFrame(TCanvas* Canvas, const TRect& R) {
  // With no focus colour the system focus rectangle is drawn. Otherwise a dotted 1-pixel frame in
  // FocusColor is drawn, and the pen is restored to solid afterwards.
  if (!FUseFocusColor) {
    Canvas->DrawFocusRect(R);
    return;
  }
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Pen()->SetStyle(psDot);
  Canvas->Pen()->SetWidth(1);
  Canvas->Pen()->SetColor(FFocusColor);
  Canvas->Rectangle(R);
  Canvas->Pen()->SetStyle(psSolid);
}

void TSDCButtonControl::DrawFocusAround(TCanvas* Canvas, const TRect& Answered) {
  if (!Focused() || FFocusStyle == fcNone) return;
  Canvas->Brush()->SetStyle(bsSolid);
  // fcControl frames the whole client area. The other styles frame the rectangle the layout
  // returned.
  DrawFocusFrame(Canvas, FFocusStyle == fcControl ? ClientRect() : Answered);
}

TRect TSDCButtonControl::MeasureContent() {
  // The alignment's handler is detached while the alignment is briefly set to top-left. Otherwise
  // RefreshFace would call AdjustSize and then MeasureContent again. Measuring at top-left gives
  // the content's own extent, and the alignment and the handler are then restored.
  TNotifyEvent changed = std::move(FAlignment->OnChange);
  FAlignment->OnChange = nullptr;
  const TSDCAlignment kept = FAlignment->Alignment();
  FAlignment->SetAlignment(agTopLeft);
  const TRect measured = PaintContent(Canvas(), false);
  FAlignment->SetAlignment(kept);
  FAlignment->OnChange = std::move(changed);
  return measured;
}

int TSDCButtonControl::OneLineWidth() {
  // Measures with multi-line turned off and restores the flag afterwards.
  const bool multiLine = std::exchange(FMultiLine, false);
  const int width = MeasureContent().Width();
  FMultiLine = multiLine;
  return width;
}

void TSDCButtonControl::AdjustSize() {
  if (!AutoSize() || IsLoading()) return;
  const TRect measured = MeasureContent();
  // The control takes the measured content size, keeping its position.
  SetBounds(Left(), Top(), measured.Width(), measured.Height());
}

void TSDCButtonControl::Paint() {
  // Without UseBitmap, painting goes straight to the control's canvas.
  if (!FUseBitmap) {
    PaintBackground(Canvas());
    PaintContent(Canvas(), true);
    return;
  }
  // With UseBitmap the face is painted into a buffer of the control's size, then copied to the
  // screen in one draw.
  TBitmap buffer(Width(), Height());
  TCanvas* canvas = buffer.Canvas();
  if (!ShowsParentBackground() || !PaintBackgroundTo(canvas, ClientRect(), TPoint{})) {
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
  }
  canvas->SetFont(Font());
  PaintContent(canvas, true);
  Canvas()->Draw(0, 0, &buffer);
}

// Each step reaches handlers (OnChange, OnClick of the siblings a radio
// button unchecks, whatever hears CM_CHANGED) that may free this control.
void TSDCButtonControl::Click() {
  const TLiveGuard alive(this);
  // A control that cannot be modified keeps its state, but the click is still reported.
  if (CanModify()) Toggle();
  if (alive) ReportClick();
}

// The user's press by a key is the press a click is, and is told as one:
// whoever listens to the control's clicks hears of every change the user
// makes, by mouse or by key.
void TSDCButtonControl::ToggleByKey() {
  const TLiveGuard alive(this);
  Toggle();
  if (alive) ReportClick();
}

void TSDCButtonControl::ReportClick() {
  const TLiveGuard alive(this);
  // CM_CHANGED goes out before OnClick. OnClick is skipped if a listener freed the control.
  Perform(CM_CHANGED);
  if (alive) TSDCCustomPanel::Click();
}

void TSDCButtonControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  TSDCCustomPanel::ActionChange(Sender, CheckDefaults);
  // Takes the action's Checked, unless CheckDefaults is set and the control is already checked.
  if (auto* action = dynamic_cast<TCustomAction*>(Sender))
    if (!CheckDefaults || !GetChecked()) SetChecked(action->Checked());
}

std::unique_ptr<TControlActionLink> TSDCButtonControl::CreateActionLink() {
  return std::make_unique<TSDCButtonActionLink>(this);
}

TSDCButtonActionLink::TSDCButtonActionLink(TSDCButtonControl* AClient) : TControlActionLink(AClient), FButton(AClient) {}

bool TSDCButtonActionLink::IsCheckedLinked() const {
  // Counts as linked only while the control's state equals the action's, and SetChecked passes a
  // value on only then.
  return TControlActionLink::IsCheckedLinked() && FButton->GetChecked() == CustomAction()->Checked();
}

void TSDCButtonActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) FButton->SetChecked(Value);
}

void TSDCButtonControl::Loaded() {
  TSDCCustomPanel::Loaded();
  // Sizes the control once all properties are read, because RefreshFace does nothing during
  // loading.
  AdjustSize();
}

bool TSDCButtonControl::FocusForPress() {
  const TLiveGuard alive(this);
  if (CanFocus()) SetFocus();
  // False if focusing freed the control or the focus was refused.
  return alive && Focused();
}

void TSDCButtonControl::WndProc(TMessage& Message) {
  const bool press = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK;
  // At run time, a left press on an unfocused control first tries to take the focus. If that fails
  // the press is dropped, with no mouse down and no click.
  if (press && !IsDesigning() && !Focused() && !FocusForPress()) return;
  TSDCCustomPanel::WndProc(Message);
}

void TSDCButtonControl::SetPressed(bool Value) {
  if (Value == FPressed) return;
  FPressed = Value;
  // Only themed painting shows the pressed state, and only the glyph is redrawn.
  if (UseThemedPainting() && HandleAllocated()) DrawGlyph(nullptr);
}

void TSDCButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == TMouseButton::mbLeft) {
    // The mouse hold is recorded before the base runs, so that a Space pressed meanwhile is
    // ignored.
    FHold.MouseDown();
    SetPressed(true);
  }
  TSDCCustomPanel::MouseDown(Button, Shift, X, Y);
}

void TSDCButtonControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == TMouseButton::mbLeft) {
    FHold.MouseUp();
    SetPressed(false);
  }
  TSDCCustomPanel::MouseUp(Button, Shift, X, Y);
}

// A Space whose toggle freed the control is swallowed. Space held down
// toggles once: its repeats change nothing; nor does Space pressed while the
// mouse holds the control, whose release clicks it. A new press of Space
// means any earlier one is let go, whether or not its release came here.
void TSDCButtonControl::WMKeyDown(TMessage& Message) {
  const TLiveGuard alive(this);
  // The repeat bit marks an auto-repeated key.
  const bool repeat = (Message.LParam & KF_REPEAT_BIT) != 0;
  if (Message.WParam == VK_SPACE && !repeat) {
    if (!FHold.Held()) {
      FHold.SpaceDown();
      if (CanModify() && Focused()) ToggleByKey();
    }
  }
  // The base handler runs only if the toggle left the control alive.
  if (alive) TSDCCustomPanel::WMKeyDown(Message);
}

// Space is let go before the handler, which may take it.
void TSDCButtonControl::KeyUp(int& Key, TShiftState Shift) {
  if (Key == VK_SPACE) FHold.SpaceUp();
  TSDCCustomPanel::KeyUp(Key, Shift);
}

void TSDCButtonControl::CMDialogChar(TMessage& Message) {
  // A key that is not this caption's accelerator, or a control that cannot take the focus, goes to
  // the base.
  if (!IsAccel(Message.WParam, Caption()) || !CanFocus()) return TSDCCustomPanel::CMDialogChar(Message);
  const TLiveGuard alive(this);
  SetFocus();
  if (alive && Focused()) ToggleByKey();
  // Marked as handled even when the toggle did not happen.
  Message.Result = 1;
}

void TSDCButtonControl::CMEnter(TMessage& Message) {
  const TLiveGuard alive(this);
  TSDCCustomPanel::CMEnter(Message);
  // Repaints so the focus frame appears or disappears. The same applies to the three focus
  // handlers below.
  if (alive) Invalidate();
}

void TSDCButtonControl::CMExit(TMessage& Message) {
  const TLiveGuard alive(this);
  TSDCCustomPanel::CMExit(Message);
  if (alive) Invalidate();
}

void TSDCButtonControl::WMSetFocus(TMessage& Message) {
  const TLiveGuard alive(this);
  TSDCCustomPanel::WMSetFocus(Message);
  if (alive) Invalidate();
}

void TSDCButtonControl::WMKillFocus(TMessage& Message) {
  const TLiveGuard alive(this);
  TSDCCustomPanel::WMKillFocus(Message);
  if (alive) Invalidate();
}

// Disabling moves the focus away, and a new font or text may size the
// control: handlers run before the face is refreshed.
void TSDCButtonControl::CMEnabledChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  TSDCCustomPanel::CMEnabledChanged(Message);
  if (alive) RefreshFace();
}

void TSDCButtonControl::CMFontChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  TSDCCustomPanel::CMFontChanged(Message);
  if (alive) RefreshFace();
}

void TSDCButtonControl::CMTextChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  TSDCCustomPanel::CMTextChanged(Message);
  if (!alive) return;
  // TextChanged runs before the repaint.
  TextChanged();
  Invalidate();
}

void TSDCButtonControl::WMSize(TMessage& Message) {
  const TLiveGuard alive(this);
  TSDCCustomPanel::WMSize(Message);
  // Repaints, because the layout depends on the client size.
  if (alive) Invalidate();
}
