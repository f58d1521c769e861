/*
 * Implements the control button's look and behaviour. Paint picks a face routine by style: a plain
 * face with a centred glyph, a direction arrow, or a drop-down arrow. Each routine takes the
 * themed path when themes are enabled and the classic frame (DrawClassicFace) otherwise; a flat
 * button shows its frame only while Active. A left press marks the button down and, with
 * RepeatClicks, starts a timer that is made on first use; the release stops the timer and clicks
 * if the mouse is still over the button. Liveness guards around inherited handlers and clicks stop
 * the work once the button has been freed.
 */
#include "components/controls/EcCtlBtn.h"

#include "components/controls/EcPaintUtils.h"
#include "framework/graphics/Themes.h"

namespace {

// The arrow direction of PaintDirectionArrow for each arrow style.
int ArrowDirection(TEcControlButtonStyle Style) {
  // Only the four arrow styles reach this (DrawArrowButton is Paint's default case); -1 is what
  // PaintDirectionArrow draws nothing for.
  switch (Style) {
    case cbsUp: return 0;
    case cbsDown: return 1;
    case cbsLeft: return 2;
    case cbsRight: return 3;
    default: return -1;
  }
}

// Left and right map to the horizontal spin parts; any style that is not left, right or up falls
// to the down part.
int SpinPart(TEcControlButtonStyle Style) {
  switch (Style) {
    case cbsLeft: return SPNP_DOWNHORZ;
    case cbsRight: return SPNP_UPHORZ;
    case cbsUp: return SPNP_UP;
    default: return SPNP_DOWN;
  }
}

}  // namespace

TEcControlButton::TEcControlButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FGlyph([this] {
        auto* part = new TBitmap();
        part->OnChange = [this](TObject*) { GlyphChanged(); };
        return part;
      }) {
  SetControlStyle(TControlStyle{TControlStyleFlag::csCaptureMouse});
  SetBounds(Left(), Top(), 17, 21);
  SetColor(clBtnFace);
}

TEcControlButton::~TEcControlButton() = default;

void TEcControlButton::SetFlat(bool Value) {
  if (ChangeValue(FFlat, Value)) Repaint();
}

void TEcControlButton::SetGlyph(const TBitmap* Value) { FGlyph->Assign(Value); }

void TEcControlButton::SetNumGlyphs(int Value) {
  // The value is clamped to 1..4, so 7 is stored as 4 and 0 or a negative value as 1; an unchanged
  // result causes no repaint.
  if (ChangeValue(FNumGlyphs, IntMax(1, IntMin(4, Value)))) Invalidate();
}

void TEcControlButton::SetStyle(TEcControlButtonStyle Value) {
  if (ChangeValue(FStyle, Value)) Invalidate();
}

// The designer counts as active, so flat buttons show their frame at design time.
bool TEcControlButton::Active() const { return FDown || (FMouseOver && Enabled()) || Designing(); }

bool TEcControlButton::Themed() const { return ThemeServices()->ThemesEnabled(); }

// Disabled wins over pressed, and pressed wins over hot.
int TEcControlButton::ThemeState() const {
  if (!Enabled()) return TS_DISABLED;
  if (FDown) return TS_PRESSED;
  return Active() ? TS_HOT : TS_NORMAL;
}

// One cell is the glyph's width divided by the cell count: a 64 x 16 strip with 4 cells gives 16 x
// 16.
TPoint TEcControlButton::GetGlyphSize() const { return {FGlyph->Width() / FNumGlyphs, FGlyph->Height()}; }

void TEcControlButton::GlyphChanged() {
  const int height = FGlyph->Height();
  // Only a strip whose width is a whole multiple of its height is recounted. 48 x 16 gives 3
  // cells; 80 x 16 gives 5, which is over 4, so 1 is used. Any other shape keeps the current
  // count.
  if (height != 0 && FGlyph->Width() % height == 0) {
    const int cells = FGlyph->Width() / height;
    FNumGlyphs = cells < 5 ? cells : 1;
  }
  Invalidate();
}

// A flat button gets a sunken (status) or raised (popup) frame only while active, over the
// control's colour. A normal button gets a shadow outline when down or a raised button frame, over
// clBtnFace.
TRect TEcControlButton::DrawClassicFace(TRect R) {
  TCanvas* canvas = Canvas();
  TColor face = clBtnFace;
  if (FFlat) {
    if (Active()) R = PaintFrameStyle(canvas, R, FDown ? fsStatus : fsPopup);
    face = Color();
  } else {
    R = FDown ? PaintOutlineBox(canvas, R, clBtnShadow) : PaintFrameStyle(canvas, R, fsButtonUp);
  }
  canvas->Brush()->SetColor(face);
  canvas->FillRect(R);
  return R;
}

void TEcControlButton::DrawButtonFace(TRect& R) {
  if (!Themed()) {
    R = DrawClassicFace(R);
    return;
  }
  TCanvas* canvas = Canvas();
  if (FFlat && !Active()) {
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(R);
  } else {
    // The thumb's own border is left outside the button.
    const TRect part(R.Left - 1, R.Top - 2, R.Right + 2, R.Bottom + 2);
    // R goes in as the last argument so the oversized thumb is drawn only within the button.
    ThemeServices()->DrawElement(canvas, {"SCROLLBAR", SBP_THUMBBTNHORZ, ThemeState()}, part, &R);
  }
  // Both themed paths leave a 2-pixel margin for the glyph; the classic path has already returned
  // the room inside its frame.
  R = InsetSides(R, AllSides, 2);
}

void TEcControlButton::DrawArrowButton(TRect& R) {
  TCanvas* canvas = Canvas();
  const int direction = ArrowDirection(FStyle);
  if (!Themed()) {
    R = DrawClassicFace(R);
    PaintDirectionArrow(canvas, R, 0, direction, FDown, Enabled());
    return;
  }
  if (FFlat && !Active()) {
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(R);
    PaintDirectionArrow(canvas, R, 1, direction, FDown, Enabled());
  } else {
    // The themed spin part draws its own arrow, so no glyph arrow is painted here.
    ThemeServices()->DrawElement(canvas, {"SPIN", SpinPart(FStyle), ThemeState()}, R);
  }
  R = InsetSides(R, AllSides, 2);
}

void TEcControlButton::DrawDropDownButton(TRect& R) {
  TCanvas* canvas = Canvas();
  if (!Themed()) {
    R = DrawClassicFace(R);
    PaintDropDownArrow(canvas, R, 0, FDown, Enabled());
    return;
  }
  // The negative inset grows the area by one pixel on each side before drawing; the final inset of
  // 2 then leaves room one pixel inside the client rectangle.
  R = InsetSides(R, AllSides, -1);
  if (FFlat && !Active()) {
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(R);
    PaintDropDownArrow(canvas, R, 1, FDown, Enabled());
  } else {
    ThemeServices()->DrawElement(canvas, {"COMBOBOX", CP_DROPDOWNBUTTON, ThemeState()}, R);
  }
  R = InsetSides(R, AllSides, 2);
}

void TEcControlButton::DrawGlyph(const TRect& R) {
  const TPoint size = GetGlyphSize();
  // A disabled button shows the second cell when there are at least two; otherwise the first cell
  // serves every state.
  const int cell = !Enabled() && FNumGlyphs >= 2 ? 1 : 0;
  const TRect source = Bounds(cell * size.X, 0, size.X, size.Y);
  PaintTransparentBitmap(Canvas(), FGlyph.Get(), R, FGlyph->TransparentColor(), source);
}

void TEcControlButton::Paint() {
  TRect r = ClientRect();
  // Only cbsNone goes on to draw the glyph; the arrow and drop-down styles return once their face
  // is done.
  switch (FStyle) {
    case cbsNone: DrawButtonFace(r); break;
    case cbsDropDown: DrawDropDownButton(r); return;
    default: DrawArrowButton(r); return;
  }
  if (FGlyph->Empty()) return;
  const TPoint size = GetGlyphSize();
  // The glyph is centred one pixel inside the face's room. Pressed, it moves one pixel right, and
  // in the classic look one pixel down as well.
  TRect glyph = RectCenteredIn(InsetSides(r, AllSides, 1), size.X, size.Y);
  if (FDown) OffsetRect(glyph, 1, Themed() ? 0 : 1);
  DrawGlyph(glyph);
}

// The mouse handlers and the click may free the button (a button edit
// freed from its button's handler takes its buttons with it).
void TEcControlButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (!alive) return;
  if (Button == TMouseButton::mbLeft && Enabled()) {
    // FDragging marks a press that began on this button; only such a press may click on release.
    if (ChangeValue(FDown, true)) Invalidate();
    FDragging = true;
  }
  if (!FRepeatClicks) return;
  if (!FRepeatTimer.Held()) {
    FRepeatTimer.MakeWith([this] {
      auto* timer = new TTimer(nullptr);
      timer->SetOnTimer([this](TObject*) { RepeatTick(); });
      return timer;
    });
  }
  // Disabling the timer before setting the interval restarts the countdown, so each press first
  // waits InitialDelay.
  FRepeatTimer->SetEnabled(false);
  FRepeatTimer->SetInterval(FInitialDelay);
  FRepeatTimer->SetEnabled(true);
}

void TEcControlButton::RepeatTick() {
  // Later ticks use Delay; with the defaults the first repeat comes after 400 ms and the next ones
  // every 100 ms. A tick clicks only while the button is down and still holds the mouse capture.
  FRepeatTimer->SetInterval(FDelay);
  if (!FDown || !MouseCapture()) return;
  const TLiveGuard alive(this);
  try {
    Click();
  } catch (...) {
    // When Click throws, the timer is stopped (if the button still exists) so it stops ticking
    // before the exception propagates.
    if (alive) FRepeatTimer->SetEnabled(false);
    throw;
  }
}

void TEcControlButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!alive) return;
  // The timer stops on every release, even one that did not start on the button.
  if (FRepeatTimer.Held()) FRepeatTimer->SetEnabled(false);
  if (!FDragging) return;
  FDragging = false;
  // Down and hover are cleared before the repaint so the raised face shows; the hover state is
  // re-established below by sending mouse enter or leave.
  FDown = false;
  FMouseOver = false;
  Repaint();
  // A release outside the client rectangle cancels the click.
  if (PtInRect(ClientRect(), TPoint{X, Y})) Click();
  if (!alive) return;
  // The click may have moved the mouse's control: the hot look follows.
  if ((FFlat || Themed()) && Enabled()) Perform(MouseControl() == this ? CM_MOUSEENTER : CM_MOUSELEAVE);
}

void TEcControlButton::RefreshHotLook() {
  if (FFlat || Themed()) Repaint();
}

void TEcControlButton::CMMouseEnter(TMessage& Message) {
  // Hover is not tracked in the designer, where Active is already true.
  if (Designing()) return;
  FMouseOver = true;
  const TLiveGuard alive(this);
  TGraphicControl::CMMouseEnter(Message);
  if (alive) RefreshHotLook();
}

void TEcControlButton::CMMouseLeave(TMessage& Message) {
  FMouseOver = false;
  const TLiveGuard alive(this);
  TGraphicControl::CMMouseLeave(Message);
  if (alive) RefreshHotLook();
}

// ---------------------------------------------------------------------------
// Streaming

const TEnumNames& ControlButtonStyleNames() {
  // Listed in the enum's ordinal order, which is how a style is matched to its name when streamed.
  static const TEnumNames names{"cbsNone", "cbsLeft", "cbsUp", "cbsRight", "cbsDown", "cbsDropDown"};
  return names;
}

const TMetaClass* TEcControlButton::StaticClass() {
  using C = TEcControlButton;
  // Published in this order: placement, Action and Caption, the button's own settings (their
  // defaults match the field initialisers), drag and popup settings, then state and hint.
  static const TMetaClass Class = DeclareClass<C, TGraphicControl>(JoinProperties({
      ControlPlacementProperties(),
      ControlProperties({"Action", "Caption"}),
      {
          ControlProperty("Color").Default(clBtnFace),
          Published("Delay", &C::Delay, &C::SetDelay).Default(100u),
          Published("Flat", &C::Flat, &C::SetFlat).Default(false),
          Published("Glyph", &C::Glyph, &C::SetGlyph),
          Published("InitialDelay", &C::InitialDelay, &C::SetInitialDelay).Default(400u),
          Published("NumGlyphs", &C::NumGlyphs, &C::SetNumGlyphs).Default(1),
          Published("RepeatClicks", &C::RepeatClicks, &C::SetRepeatClicks).Default(false),
          Published("Style", &C::Style, &C::SetStyle).Names(ControlButtonStyleNames()).Default(cbsNone),
      },
      ControlProperties({"DragCursor", "DragKind", "DragMode", "PopupMenu"}),
      ControlStateAndHintProperties(),
  }));
  return &Class;
}
