#include "framework/graphics/Themes.h"

#include <gtest/gtest.h>

#include "framework/graphics/Bitmaps.h"

namespace {

// Themes are on for every test unless it switches them off; each test puts
// the default back.
class Themes : public ::testing::Test {
protected:
  ~Themes() override { ThemeServices()->SetThemesEnabled(true); }
};

int PaintedPixels(TBitmap& bitmap) {
  int count = 0;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (bitmap.Canvas()->Pixels(x, y) != clWhite) ++count;
  return count;
}

}  // namespace

TEST_F(Themes, OnByDefaultWithTheNormalColourScheme) {
  EXPECT_TRUE(ThemeServices()->ThemesEnabled());
  EXPECT_TRUE(IsThemeActive());
  String file, colour, size;
  EXPECT_TRUE(GetCurrentThemeName(file, colour, size));
  EXPECT_EQ(colour, "NormalColor");
  HTHEME theme = OpenThemeData(nullptr, "Nothing;button");
  ASSERT_NE(theme, nullptr);
  TSize glyph;
  EXPECT_TRUE(GetThemePartSize(theme, nullptr, BP_CHECKBOX, CBS_CHECKEDNORMAL, nullptr, TS_TRUE, glyph));
  EXPECT_GT(glyph.cx, 0);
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

TEST_F(Themes, EveryPartAskedForPaintsSomething) {
  const TThemedElementDetails parts[] = {
      {"BUTTON", BP_PUSHBUTTON, PBS_HOT},       {"BUTTON", BP_CHECKBOX, CBS_CHECKEDNORMAL},
      {"BUTTON", BP_RADIOBUTTON, RBS_CHECKEDNORMAL}, {"BUTTON", BP_GROUPBOX, GBS_NORMAL},
      {"EDIT", EP_EDITTEXT, ETS_NORMAL},        {"COMBOBOX", CP_DROPDOWNBUTTON, CBXS_PRESSED},
      {"SPIN", SPNP_UP, TS_NORMAL},             {"SCROLLBAR", SBP_ARROWBTN, ABS_LEFTNORMAL},
      {"SCROLLBAR", SBP_THUMBBTNHORZ, TS_NORMAL}, {"STATUS", SP_PANE, 1},
      {"STATUS", SP_GRIPPER, 1},                {"PROGRESS", PP_BAR, 1},
      {"PROGRESS", PP_CHUNK, 1},                {"TAB", TABP_TABITEM, TIS_SELECTED},
      {"TAB", TABP_PANE, 1},                    {"WINDOW", WP_SMALLCLOSEBUTTON, TS_NORMAL},
  };
  for (const TThemedElementDetails& part : parts) {
    TBitmap bitmap(24, 24);
    ThemeServices()->DrawElement(bitmap.Canvas()->Handle(), part, Rect(2, 2, 22, 22));
    EXPECT_GT(PaintedPixels(bitmap), 0) << part.ClassName << " " << part.Part << " " << part.State;
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), clWhite) << part.ClassName << " " << part.Part;
  }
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
