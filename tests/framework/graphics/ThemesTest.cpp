#include "framework/graphics/Themes.h"

#include <gtest/gtest.h>

#include <vector>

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

// Each listener hears each real change once, in the order they were added;
// one that removes another while being told keeps the other from hearing it.
TEST_F(Themes, EveryChangeListenerHearsOfEachRealChange) {
  std::vector<String> heard;
  int third = 0;
  const int first = ThemeServices()->AddChangeListener([&](TObject*) {
    heard.push_back("first");
    ThemeServices()->RemoveChangeListener(third);
  });
  const int second = ThemeServices()->AddChangeListener([&](TObject*) { heard.push_back("second"); });
  third = ThemeServices()->AddChangeListener([&](TObject*) { heard.push_back("third"); });
  ThemeServices()->SetThemesEnabled(false);
  ThemeServices()->SetThemesEnabled(false);
  EXPECT_EQ(heard, (std::vector<String>{"first", "second"}));
  ThemeServices()->RemoveChangeListener(first);
  ThemeServices()->SetThemesEnabled(true);
  EXPECT_EQ(heard, (std::vector<String>{"first", "second", "second"}));
  ThemeServices()->RemoveChangeListener(second);
}

TEST_F(Themes, SwitchedOffThemesAreInactiveAndDrawNothing) {
  ThemeServices()->SetThemesEnabled(false);
  ThemeServices()->SetThemesEnabled(false);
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
