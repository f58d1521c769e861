// The controls layer paints the theme services' parts in the widget style.

#include <gtest/gtest.h>

#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/Themes.h"
#include "support/PaintedPixels.h"

namespace {

// Each part is drawn into its own fresh 24×24 bitmap, so a part that paints nothing cannot borrow
// pixels from the part drawn before it.
TEST(StyleThemes, EveryPartAskedForPaintsSomething) {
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
    // Drawing is confined to Rect(2, 2, 22, 22), so the corner pixel (0, 0) must keep the bitmap's
    // white background.
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), clWhite) << part.ClassName << " " << part.Part;
  }
}


TEST(StyleThemes, CheckAndRadioGlyphsHaveTheirNaturalSize) {
  // The class list names an unknown class first; the button class after the semicolon is what has
  // to supply the handle.
  HTHEME theme = OpenThemeData(nullptr, "Nothing;button");
  ASSERT_NE(theme, nullptr);
  for (const int part : {BP_CHECKBOX, BP_RADIOBUTTON}) {
    TSize glyph;
    // TS_TRUE asks for the glyph's natural size rather than one fitted to a rectangle, which is
    // why no rectangle is passed.
    EXPECT_TRUE(GetThemePartSize(theme, nullptr, part, TS_NORMAL, nullptr, TS_TRUE, glyph)) << part;
    EXPECT_GT(glyph.cx, 0) << part;
  }
  CloseThemeData(theme);
}

}  // namespace
