#pragma once
// Painting the set's controls into an off-screen bitmap and looking at the
// pixels; themes off so the classic paths run unless a test turns them on.

#include <gtest/gtest.h>

#include <memory>

#include "framework/controls/Controls.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/Themes.h"

class TSDCPaintTest : public ::testing::Test {
protected:
  void SetUp() override { ThemeServices()->SetThemesEnabled(false); }
  void TearDown() override { ThemeServices()->SetThemesEnabled(true); }

  // The control painted over a surface of its size filled with Background.
  TCanvas* PaintOn(TControl& Control, TColor Background = clFuchsia) {
    FSurface = std::make_unique<TBitmap>(Control.Width(), Control.Height());
    FSurface->Canvas()->Brush()->SetColor(Background);
    FSurface->Canvas()->FillRect(Rect(0, 0, Control.Width(), Control.Height()));
    Control.Perform(WM_PAINT, reinterpret_cast<WPARAM>(FSurface->Canvas()));
    return FSurface->Canvas();
  }
  TBitmap* Surface() const { return FSurface.get(); }

  std::unique_ptr<TBitmap> FSurface;
};
