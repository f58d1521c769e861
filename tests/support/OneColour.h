#pragma once
// A control that fills its rectangle with a colour of its own, so that what
// the screen shows tells which control it is, and where: the control's own
// look (an idle button paints nothing of its appearance) says neither.

#include "framework/graphics/Graphics.h"

class TComponent;

template <class Control>
class TOneColour : public Control {
public:
  TOneColour(TComponent* AOwner, TColor Colour) : Control(AOwner), FColour(Colour) {}
  TColor Colour() const { return FColour; }

protected:
  void Paint() override {
    this->Canvas()->Brush()->SetColor(FColour);
    this->Canvas()->FillRect(this->ClientRect());
  }

private:
  TColor FColour;
};
