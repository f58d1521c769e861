/*
 * Two small buttons share one template that owns a glow button appearance, tracks hot and pressed
 * state from mouse messages and builds a face for the current state: a windowed page scroll button
 * and a graphic Vista button. Each Paint asks FaceOfState for a face, draws it with DrawFace, then
 * draws its glyph over it: an arrow, a chevron or a customize mark. A change to the appearance
 * repaints through its change handler, which the destructor detaches. The template bodies live
 * here, so both bases are instantiated explicitly.
 */
#include "components/office/OxVistaButtons.h"

#include "components/office/OxGlowButton.h"
#include "components/office/OxPaintUtils.h"
#include "framework/core/TypInfo.h"

// ---------------------------------------------------------------------------
// What both buttons share

template <class Base>
TGlowFacedButton<Base>::TGlowFacedButton(TComponent* AOwner)
    : Base(AOwner), FAppearance([] { return new TGlowButtonAppearance(); }) {
  this->SetBounds(0, 0, 22, 23);
  this->SetControlStyle({TControlStyleFlag::csCaptureMouse, TControlStyleFlag::csDoubleClicks});
  this->SetParentFont(true);
  this->Font()->SetName("Tahoma");
  this->SetShowHint(false);
  // The handler captures this; the destructor clears it again.
  FAppearance->SetOnChange([this](TObject*) { this->Invalidate(); });
}

template <class Base>
TGlowFacedButton<Base>::~TGlowFacedButton() {
  // Clears the handler that captures this, so no change the appearance raises while parts are
  // freed reaches the button.
  FAppearance->SetOnChange(nullptr);
}

template <class Base>
void TGlowFacedButton<Base>::SetAppearance(const TGlowButtonAppearance* Value) {
  FAppearance->Assign(Value);
  this->Invalidate();
}

template <class Base>
bool TGlowFacedButton<Base>::Designing() const {
  return this->ComponentState().Contains(TComponentStateFlag::csDesigning);
}

template <class Base>
void TGlowFacedButton<Base>::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The base handler may run code that frees the button, so the guard is checked before any member
  // is touched.
  const TLiveGuard alive(this);
  Base::MouseDown(Button, Shift, X, Y);
  // Only a left press on an enabled button outside design time marks it down.
  if (!alive || Button != TMouseButton::mbLeft || !this->Enabled() || Designing()) return;
  FDown = true;
  this->Invalidate();
}

// A release anywhere after a press clicks, of any mouse button.
template <class Base>
void TGlowFacedButton<Base>::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  Base::MouseUp(Button, Shift, X, Y);
  if (!alive || Designing()) return;
  this->Invalidate();
  // FDown is cleared before Click runs, so a handler that repaints the button sees it released.
  FDown = false;
  if (this->Enabled()) this->Click();
}

template <class Base>
void TGlowFacedButton<Base>::SetHot(bool Value) {
  // Unchanged values cost nothing, and HotShows decides whether the hot look is worth a repaint.
  if (Designing() || FHot == Value) return;
  FHot = Value;
  if (this->Enabled() && HotShows()) this->Invalidate();
}

template <class Base>
void TGlowFacedButton<Base>::CMMouseEnter(TMessage& Message) {
  const TLiveGuard alive(this);
  Base::CMMouseEnter(Message);
  if (alive) SetHot(true);
}

template <class Base>
void TGlowFacedButton<Base>::CMMouseLeave(TMessage& Message) {
  const TLiveGuard alive(this);
  Base::CMMouseLeave(Message);
  if (alive) SetHot(false);
}

template <class Base>
TGlowButtonFace TGlowFacedButton<Base>::FaceOfState(bool Pressed) const {
  using K = TGlowColorSetKind;
  // Disabled outranks pressed, which outranks hot: an enabled, hot, pressed button gets Down.
  const K kind = !this->Enabled() ? K::Disabled : Pressed ? K::Down : FHot ? K::Hot : K::Normal;
  TGlowColorSet set = GlowColorSet(*FAppearance, kind);
  // A pressed button that sits in a group takes the appearance's own border colour in place of the
  // colour set's.
  if (FButtonPosition != TButtonPosition::bpStandalone && Pressed) set.Border = FAppearance->BorderColor();
  TGlowButtonFace face;
  PutColorSet(face, set);
  face.Position = FButtonPosition;
  face.Hot = FHot;
  face.Enabled = this->Enabled();
  // Caption and glyph are left off because each Paint draws its own glyph on top.
  face.DrawCaption = false;
  face.DrawGlyph = false;
  return face;
}

template <class Base>
void TGlowFacedButton<Base>::DrawFace(TCanvas* ACanvas, const TGlowButtonFace& Face) const {
  DrawGlowButtonFace(ACanvas, this->ClientRect(), Face);
}

template <class Base>
void TGlowFacedButton<Base>::DrawArrow(TCanvas* ACanvas, int Direction, TColor Border) const {
  // The arrow is centred; at the default 22 by 23 size, cx and cy are both 11, and its pen is
  // black blended halfway with the border.
  const int cx = this->Width() / 2, cy = this->Height() / 2;
  const TColor pen = BlendColor(clBlack, Border, 50);
  ACanvas->Pen()->SetColor(pen);
  const auto line = [&](int X, int Y1, int Y2) {
    ACanvas->MoveTo(X, Y1);
    ACanvas->LineTo(X, Y2);
  };
  // Direction 0 starts with one pixel and widens to the right, so it points left; any other value
  // draws the mirror image.
  if (Direction == 0) {
    ACanvas->SetPixels(cx - 1, cy, pen);
    line(cx, cy - 1, cy + 2);
    line(cx + 1, cy - 2, cy + 3);
  } else {
    line(cx - 1, cy - 2, cy + 3);
    line(cx, cy - 1, cy + 2);
    ACanvas->SetPixels(cx + 1, cy, pen);
  }
}

// These explicit instantiations let both button classes use the template bodies defined in this
// file.
template class TGlowFacedButton<TCustomControl>;
template class TGlowFacedButton<TGraphicControl>;

// ---------------------------------------------------------------------------
// Page scroll button

TOxPageScrollButton::TOxPageScrollButton(TComponent* AOwner) : TGlowFacedButton<TCustomControl>(AOwner) {}

void TOxPageScrollButton::SetArrowDirection(int Value) {
  if (FArrowDirection == Value) return;
  FArrowDirection = Value;
  Invalidate();
}

void TOxPageScrollButton::Paint() {
  const TGlowButtonFace face = FaceOfState(Down());
  DrawFace(Canvas(), face);
  DrawArrow(Canvas(), FArrowDirection, face.BorderColor);
  PaintParentCorners(this, Canvas(), FButtonPosition);
}

// ---------------------------------------------------------------------------
// Vista button

TOxVistaButton::TOxVistaButton(TComponent* AOwner) : TGlowFacedButton<TGraphicControl>(AOwner) {}

void TOxVistaButton::SetGlyphKind(int Value) {
  FGlyphKind = Value;
  Invalidate();
}

void TOxVistaButton::SetGlyphVariant(int Value) {
  if (FGlyphVariant == Value) return;
  FGlyphVariant = Value;
  Invalidate();
}

void TOxVistaButton::SetLatched(bool Value) {
  if (FLatched == Value) return;
  FLatched = Value;
  Invalidate();
}

void TOxVistaButton::Paint() {
  // A latched button paints as pressed without any mouse press.
  const bool pressed = Down() || FLatched;
  const TGlowButtonFace face = FaceOfState(pressed);
  // A normal, enabled, idle button paints no face, only its glyph.
  if (pressed || Hot() || !Enabled()) DrawFace(Canvas(), face);
  // Kind 2 with variant 1 is the chevron and kind 3 the customize mark; any other kind is handed
  // to DrawArrow as its direction.
  if (FGlyphKind == 2 && FGlyphVariant == 1)
    DrawChevron();
  else if (FGlyphKind == 3)
    DrawCustomizeMark();
  else
    DrawArrow(Canvas(), FGlyphKind, face.BorderColor);
}

void TOxVistaButton::DrawLines(TColor Color, std::initializer_list<TRect> Lines) {
  Canvas()->Pen()->SetColor(Color);
  for (const TRect& l : Lines) {
    Canvas()->MoveTo(l.Left, l.Top);
    Canvas()->LineTo(l.Right, l.Bottom);
  }
}

// Two small right-angled marks in black with a white shadow.
void TOxVistaButton::DrawChevron() {
  // The marks hang from the top right corner; with Right 22, the black marks stand at x 16 and 12,
  // each shadowed one pixel lower and to the right in white.
  const int t = ClientRect().Top + 6, r = ClientRect().Right;
  DrawLines(clBlack, {Rect(r - 6, t + 5, r - 6, t + 8), Rect(r - 6, t + 6, r - 4, t + 6),
                      Rect(r - 10, t + 5, r - 10, t + 8), Rect(r - 10, t + 6, r - 8, t + 6)});
  DrawLines(clWhite, {Rect(r - 5, t + 7, r - 5, t + 9), Rect(r - 5, t + 7, r - 3, t + 7),
                      Rect(r - 9, t + 7, r - 9, t + 9), Rect(r - 9, t + 7, r - 7, t + 7)});
}

// A bar over a small downward triangle.
void TOxVistaButton::DrawCustomizeMark() {
  const int b = ClientRect().Bottom - 4, r = ClientRect().Right;
  DrawLines(clBlack, {Rect(r - 9, b - 9, r - 4, b - 9), Rect(r - 9, b - 7, r - 4, b - 7),
                      Rect(r - 8, b - 6, r - 5, b - 6)});
  Canvas()->SetPixels(r - 7, b - 5, clBlack);
}

// The class description is built once, on the first call.
const TMetaClass* TOxPageScrollButton::StaticClass() {
  static const TMetaClass Class = DeclareClass<TOxPageScrollButton, TCustomControl>({});
  return &Class;
}

const TMetaClass* TOxVistaButton::StaticClass() {
  static const TMetaClass Class = DeclareClass<TOxVistaButton, TGraphicControl>({});
  return &Class;
}
