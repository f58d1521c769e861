#include "framework/graphics/Themes.h"

#include <gtest/gtest.h>

#include "framework/graphics/Bitmaps.h"
#include "support/PaintedPixels.h"

namespace {

// Themes are on for every test unless it switches them off; each test puts
// the default back.
class Themes : public ::testing::Test {
protected:
  ~Themes() override { ThemeServices()->SetThemesEnabled(true); }
};

}  // namespace

TEST_F(Themes, OnByDefaultWithTheNormalColourScheme) {
  EXPECT_TRUE(ThemeServices()->ThemesEnabled());
  EXPECT_TRUE(IsThemeActive());
  String file, colour, size;
  EXPECT_TRUE(GetCurrentThemeName(file, colour, size));
  EXPECT_EQ(colour, "NormalColor");
  HTHEME theme = OpenThemeData(nullptr, "Nothing;window");
  ASSERT_NE(theme, nullptr);
  TSize button;
  EXPECT_TRUE(GetThemePartSize(theme, nullptr, WP_SMALLCLOSEBUTTON, TS_NORMAL, nullptr, TS_TRUE, button));
  EXPECT_EQ(button, (TSize{15, 15}));
  CloseThemeData(theme);
  EXPECT_EQ(OpenThemeData(nullptr, "NOSUCHCLASS"), nullptr);
}

TEST_F(Themes, SwitchedOffThemesAreInactiveAndDrawNothing) {
  int changes = 0;
  ThemeServices()->OnThemeChange = [&](TObject*) { ++changes; };
  ThemeServices()->SetThemesEnabled(false);
  ThemeServices()->SetThemesEnabled(false);
  EXPECT_EQ(changes, 1);
  ThemeServices()->OnThemeChange = nullptr;
  EXPECT_FALSE(IsThemeActive());
  EXPECT_EQ(OpenThemeData(nullptr, "BUTTON"), nullptr);
  String file, colour, size;
  EXPECT_FALSE(GetCurrentThemeName(file, colour, size));
  EXPECT_EQ(colour, "");
  TBitmap bitmap(30, 30);
  ThemeServices()->DrawElement(bitmap.Canvas()->Handle(), {"BUTTON", BP_PUSHBUTTON, PBS_NORMAL}, Rect(0, 0, 30, 30));
  EXPECT_EQ(PaintedPixels(bitmap), 0);
}

// The parts themselves come from the controls layer, which this program does
// not link: they draw nothing and have no natural size, and nothing breaks.
TEST_F(Themes, WithoutTheControlsLayerPartsDrawNothing) {
  TBitmap bitmap(30, 30);
  ThemeServices()->DrawElement(bitmap.Canvas()->Handle(), {"BUTTON", BP_PUSHBUTTON, PBS_NORMAL}, Rect(0, 0, 30, 30));
  EXPECT_EQ(PaintedPixels(bitmap), 0);
  HTHEME theme = OpenThemeData(nullptr, "BUTTON");
  ASSERT_NE(theme, nullptr);
  TSize glyph;
  EXPECT_FALSE(GetThemePartSize(theme, nullptr, BP_CHECKBOX, TS_NORMAL, nullptr, TS_TRUE, glyph));
  CloseThemeData(theme);
}

TEST_F(Themes, ThemeColoursOfTheEditBorder) {
  HTHEME edit = OpenThemeData(nullptr, "EDIT");
  COLORREF colour = 0;
  EXPECT_TRUE(GetThemeColor(edit, EP_EDITTEXT, ETS_NORMAL, TMT_BORDERCOLOR, colour));
  EXPECT_EQ(colour, RGB(127, 157, 185));
  EXPECT_FALSE(GetThemeColor(edit, EP_EDITTEXT, ETS_NORMAL, TMT_FILLCOLOR, colour));
  CloseThemeData(edit);
  HTHEME bar = OpenThemeData(nullptr, "EXPLORERBAR");
  EXPECT_TRUE(GetThemeColor(bar, EBP_NORMALGROUPBACKGROUND, 0, TMT_FILLCOLOR, colour));
  EXPECT_TRUE(GetThemeColor(bar, 0, 0, TMT_GRADIENTCOLOR1, colour));
  CloseThemeData(bar);
}
