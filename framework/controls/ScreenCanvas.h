#pragma once
// Drawing on the whole screen, over every window: what XOR and NOT drawing
// needs (drag frames, drag arrows), where drawing the same thing a second
// time removes it. The screen canvas paints on a picture of the screen as it
// looked when the drawing began (the program's windows over the desktop)
// and shows what differs from that picture in a window above all others
// that takes no input; once nothing differs, that window goes.

#include "framework/controls/ControlsLayer.h"
#include "framework/controls/Controls.h"
#include "framework/graphics/Graphics.h"

// Screen coordinates; every screen canvas draws on the same picture, so
// marks one canvas drew can be removed through another.
class TScreenCanvas : public TCanvas {
public:
  TScreenCanvas() = default;
  ~TScreenCanvas() override;
  TScreenCanvas(const TScreenCanvas&) = delete;
  TScreenCanvas& operator=(const TScreenCanvas&) = delete;

protected:
  void CreateHandle() override;
  void DestroyHandle() override;
  void Changed() override;

private:
  bool FAttached = false;
};

// A device context for the window's client area, or (null) for the whole
// screen; give it back with ReleaseDC.
HDC GetDC(HWND Handle);
int ReleaseDC(HWND Handle, HDC DC);
