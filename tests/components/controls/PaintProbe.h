#pragma once
// Painting controls into an off-screen surface and looking at the pixels,
// with themes off so the classic drawing paths run.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "framework/graphics/Bitmaps.h"
#include "framework/controls/Controls.h"
#include "framework/graphics/Themes.h"

class TEcPaintTest : public ::testing::Test {
protected:
  void SetUp() override { ThemeServices()->SetThemesEnabled(false); }
  void TearDown() override { ThemeServices()->SetThemesEnabled(true); }

  // The control painted over a surface of its size filled with Background.
  TCanvas* PaintOn(TControl& Control, TColor Background) {
    FSurface = std::make_unique<TBitmap>(Control.Width(), Control.Height());
    FSurface->Canvas()->Brush()->SetColor(Background);
    FSurface->Canvas()->FillRect(Rect(0, 0, Control.Width(), Control.Height()));
    Control.Perform(WM_PAINT, reinterpret_cast<WPARAM>(FSurface->Canvas()));
    return FSurface->Canvas();
  }
  static int Count(TCanvas* C, const TRect& R, TColor Color) {
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x) n += C->Pixels(x, y) == ColorToRGB(Color);
    return n;
  }
  // The bounding box of the pixels of one colour inside R.
  static TRect Ink(TCanvas* C, const TRect& R, TColor Color) {
    TRect box{R.Right, R.Bottom, R.Left, R.Top};
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        if (C->Pixels(x, y) == ColorToRGB(Color)) {
          box.Left = std::min(box.Left, x);
          box.Top = std::min(box.Top, y);
          box.Right = std::max(box.Right, x + 1);
          box.Bottom = std::max(box.Bottom, y + 1);
        }
    return box;
  }

  std::unique_ptr<TBitmap> FSurface;
};
