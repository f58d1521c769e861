#pragma once
// Which input holds a button down: the left mouse button or Space. The mouse
// takes a button over from Space, and Space holds only a button the mouse
// does not; only the input that holds the button clicks it as it is let go,
// so Space let go while the mouse holds the button clicks nothing, and a
// button is never clicked twice for one hold.

#include "framework/controls/ControlsLayer.h"

class TButtonHold {
public:
  bool Held() const { return FBy != TBy::Nothing; }
  void MouseDown() { FBy = TBy::Mouse; }
  void SpaceDown() {
    if (FBy == TBy::Nothing) FBy = TBy::Space;
  }
  // Each answers whether that input held the button; it is let go then.
  bool MouseUp() { return LetGo(TBy::Mouse); }
  bool SpaceUp() { return LetGo(TBy::Space); }
  // The button loses the focus or is disabled: nothing holds it.
  void Drop() { FBy = TBy::Nothing; }

private:
  enum class TBy { Nothing, Mouse, Space };
  bool LetGo(TBy By) {
    if (FBy != By) return false;
    FBy = TBy::Nothing;
    return true;
  }
  TBy FBy = TBy::Nothing;
};
