// Run as they are and again on screens scaled by 125% and 200%
// (QT_SCALE_FACTOR, see tests/CMakeLists.txt).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "framework/controls/Forms.h"
#include "framework/graphics/Themes.h"
#include "support/GuiTestSupport.h"

namespace {

// One-pixel lines, a dotted focus rectangle and pixels set one by one.
class TFineLines : public TCustomControl {
public:
  using TCustomControl::TCustomControl;

protected:
  void Paint() override {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(ClientRect());
    c->MoveTo(2, 3);
    c->LineTo(38, 3);
    c->MoveTo(4, 5);
    c->LineTo(30, 17);
    c->DrawFocusRect(Rect(2, 8, 20, 18));
    for (int x = 22; x < 38; x += 2) c->SetPixels(x, 10 + x % 3, clRed);
    c->Brush()->SetColor(clBlue);
    c->Ellipse(24, 12, 34, 19);
  }
};

// The factor the screen is scaled by: a fraction is rounded to a whole
// number, halves down.
int ExpectedScale() {
  const char* factor = std::getenv("QT_SCALE_FACTOR");
  return factor ? std::max(1, static_cast<int>(std::ceil(std::atof(factor) - 0.5))) : 1;
}

TEST(HighDpi, EveryLogicalPixelCoversWholeDevicePixels) {
  ThemeServices()->SetThemesEnabled(false);
  auto form = std::make_unique<TForm>(nullptr);
  auto* lines = new TFineLines(form.get());
  lines->SetBounds(0, 0, 40, 20);
  lines->SetParent(form.get());
  form->Show();
  GuiTest::ProcessEvents();

  TBitmap reference(40, 20);
  lines->Perform(WM_PAINT, reinterpret_cast<WPARAM>(reference.Canvas()));
  TBitmap shot;
  GuiTest::Snapshot(lines, shot);
  const int scale = ExpectedScale();
  ASSERT_EQ(shot.Width(), 40 * scale);
  ASSERT_EQ(shot.Height(), 20 * scale);
  int differences = 0;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x)
      if (shot.Canvas()->Pixels(x, y) != reference.Canvas()->Pixels(x / scale, y / scale)) ++differences;
  EXPECT_EQ(differences, 0) << "scaled by " << scale;
  ThemeServices()->SetThemesEnabled(true);
}

}  // namespace
