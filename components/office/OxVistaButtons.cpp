#include "components/office/OxVistaButtons.h"

#include "framework/core/TypInfo.h"

template <class Base>
TGlowFacedButton<Base>::TGlowFacedButton(TComponent* AOwner)
    : Base(AOwner), FAppearance(std::make_unique<TGlowButtonAppearance>()) {
  this->SetBounds(0, 0, 22, 23);
}

template <class Base>
TGlowFacedButton<Base>::~TGlowFacedButton() = default;

template <class Base>
void TGlowFacedButton<Base>::SetAppearance(const TGlowButtonAppearance* Value) {
  FAppearance->Assign(Value);
  this->Invalidate();
}

template <class Base>
void TGlowFacedButton<Base>::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Base::MouseDown(Button, Shift, X, Y);
}

template <class Base>
void TGlowFacedButton<Base>::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Base::MouseUp(Button, Shift, X, Y);
}

template <class Base>
void TGlowFacedButton<Base>::CMMouseEnter(TMessage& Message) {
  Base::CMMouseEnter(Message);
}

template <class Base>
void TGlowFacedButton<Base>::CMMouseLeave(TMessage& Message) {
  Base::CMMouseLeave(Message);
}

template <class Base>
TGlowButtonFace TGlowFacedButton<Base>::FaceOfState(bool Pressed) const {
  (void)Pressed;
  return {};
}

template <class Base>
void TGlowFacedButton<Base>::DrawArrow(TCanvas* ACanvas, int Direction, TColor Border) const {
  (void)ACanvas;
  (void)Direction;
  (void)Border;
}

template class TGlowFacedButton<TCustomControl>;
template class TGlowFacedButton<TGraphicControl>;

TOxPageScrollButton::TOxPageScrollButton(TComponent* AOwner) : TGlowFacedButton<TCustomControl>(AOwner) {}

void TOxPageScrollButton::SetArrowDirection(int Value) {
  FArrowDirection = Value;
  Invalidate();
}

void TOxPageScrollButton::Paint() {}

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

void TOxVistaButton::Paint() {}

const TMetaClass* TOxPageScrollButton::StaticClass() {
  static const TMetaClass Class = DeclareClass<TOxPageScrollButton, TCustomControl>({});
  return &Class;
}

const TMetaClass* TOxVistaButton::StaticClass() {
  static const TMetaClass Class = DeclareClass<TOxVistaButton, TGraphicControl>({});
  return &Class;
}
