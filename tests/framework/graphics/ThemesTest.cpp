/*
 * Exercises the theme services: the default on state and colour scheme, change listeners, the
 * switched-off state in which nothing is drawn, and the pixels, sizes, text colours and theme
 * colours the drawing produces. Most drawing checks paint into a fresh TBitmap and read back
 * single pixels. Whether themes are on is shared state reached through ThemeServices(), which is
 * why the fixture turns them back on after every test.
 */
#include "framework/graphics/Themes.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/GdiDraw.h"
#include "support/PaintedPixels.h"

namespace {

// Themes are on for every test unless it switches them off; each test puts
// the default back.
class Themes : public ::testing::Test {
protected:
  // Runs after each test, as gtest builds a new fixture per test, so a test that switches themes
  // off cannot carry that into the next.
  ~Themes() override { ThemeServices()->SetThemesEnabled(true); }
};

}  // namespace

TEST_F(Themes, OnByDefaultWithTheNormalColourScheme) {
  EXPECT_TRUE(ThemeServices()->ThemesEnabled());
  EXPECT_TRUE(IsThemeActive());
  String file, colour, size;
  EXPECT_TRUE(GetCurrentThemeName(file, colour, size));
  EXPECT_EQ(colour, "NormalColor");
  // A semicolon-separated class list: the unknown first name does not stop the known second one
  // from opening, whereas an unknown single class below gives nullptr.
  HTHEME theme = OpenThemeData(nullptr, "Nothing;window");
  ASSERT_NE(theme, nullptr);
  TSize button;
  EXPECT_TRUE(GetThemePartSize(theme, nullptr, WP_SMALLCLOSEBUTTON, TS_NORMAL, nullptr, TS_TRUE, button));
  // The braces sit inside parentheses so their comma does not split EXPECT_EQ's macro arguments.
  EXPECT_EQ(button, (TSize{15, 15}));
  CloseThemeData(theme);
  EXPECT_EQ(OpenThemeData(nullptr, "NOSUCHCLASS"), nullptr);
}

// Each listener hears each real change once, in the order they were added;
// one that removes another while being told keeps the other from hearing it.
TEST_F(Themes, EveryChangeListenerHearsOfEachRealChange) {
  std::vector<String> heard;
  int third = 0;
  // The first listener removes the third while being told, so the third never hears; third is read
  // by reference, after it has been assigned.
  const int first = ThemeServices()->AddChangeListener([&](TObject*) {
    heard.push_back("first");
    ThemeServices()->RemoveChangeListener(third);
  });
  const int second = ThemeServices()->AddChangeListener([&](TObject*) { heard.push_back("second"); });
  third = ThemeServices()->AddChangeListener([&](TObject*) { heard.push_back("third"); });
  // The second call sets the value already in force, so it is no real change and no listener is
  // told.
  ThemeServices()->SetThemesEnabled(false);
  ThemeServices()->SetThemesEnabled(false);
  EXPECT_EQ(heard, (std::vector<String>{"first", "second"}));
  ThemeServices()->RemoveChangeListener(first);
  // Only the second listener is left, so only it hears this change.
  ThemeServices()->SetThemesEnabled(true);
  EXPECT_EQ(heard, (std::vector<String>{"first", "second", "second"}));
  // Leaves no listener registered that holds references to this test's locals.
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
  // With themes off DrawElement paints nothing: the test expects zero painted pixels in the fresh
  // bitmap.
  ThemeServices()->DrawElement(bitmap.Canvas()->Handle(), {"BUTTON", BP_PUSHBUTTON, PBS_NORMAL}, Rect(0, 0, 30, 30));
  EXPECT_EQ(PaintedPixels(bitmap), 0);
}

// The parts are our own drawing in the blue XP look, whatever the desktop:
// a few pixels of each part and state that show its colours and metrics.
TEST_F(Themes, PartsAreDrawnInTheBlueXpLook) {
  // One probe: the part and state to draw, the bitmap size it fills, and the pixel whose colour is
  // expected.
  struct TProbe {
    TThemedElementDetails Part;
    TSize Size;
    TPoint At;
    TColor Expected;
  };
  const TProbe probes[] = {
      {{"BUTTON", BP_PUSHBUTTON, PBS_NORMAL}, {75, 23}, {0, 0}, clWhite},  // rounded corner
      {{"BUTTON", BP_PUSHBUTTON, PBS_NORMAL}, {75, 23}, {1, 0}, RGB(0, 60, 116)},
      {{"BUTTON", BP_PUSHBUTTON, PBS_NORMAL}, {75, 23}, {30, 20}, RGB(214, 208, 197)},
      {{"BUTTON", BP_PUSHBUTTON, PBS_HOT}, {75, 23}, {30, 2}, RGB(248, 179, 48)},
      {{"BUTTON", BP_PUSHBUTTON, PBS_DEFAULTED}, {75, 23}, {30, 1}, RGB(206, 231, 255)},
      {{"BUTTON", BP_PUSHBUTTON, PBS_PRESSED}, {75, 23}, {30, 1}, RGB(226, 226, 218)},
      {{"BUTTON", BP_CHECKBOX, CBS_UNCHECKEDNORMAL}, {13, 13}, {0, 0}, RGB(28, 81, 128)},
      {{"BUTTON", BP_CHECKBOX, CBS_UNCHECKEDNORMAL}, {13, 13}, {11, 11}, clWhite},
      {{"BUTTON", BP_CHECKBOX, CBS_CHECKEDNORMAL}, {13, 13}, {3, 6}, RGB(33, 161, 33)},
      {{"BUTTON", BP_CHECKBOX, CBS_UNCHECKEDHOT}, {13, 13}, {1, 1}, RGB(255, 240, 207)},
      {{"BUTTON", BP_RADIOBUTTON, RBS_UNCHECKEDNORMAL}, {13, 13}, {6, 0}, RGB(28, 81, 128)},
      {{"BUTTON", BP_RADIOBUTTON, RBS_UNCHECKEDNORMAL}, {13, 13}, {0, 0}, clWhite},
      {{"BUTTON", BP_RADIOBUTTON, RBS_CHECKEDNORMAL}, {13, 13}, {6, 6}, RGB(59, 186, 59)},  // the dot's middle
      {{"BUTTON", BP_GROUPBOX, GBS_NORMAL}, {60, 40}, {20, 0}, RGB(208, 208, 191)},
      {{"BUTTON", BP_GROUPBOX, GBS_NORMAL}, {60, 40}, {0, 0}, clWhite},
      {{"EDIT", EP_EDITTEXT, ETS_NORMAL}, {60, 21}, {0, 10}, RGB(127, 157, 185)},
      {{"EDIT", EP_EDITTEXT, ETS_NORMAL}, {60, 21}, {1, 10}, clWhite},
      {{"COMBOBOX", CP_DROPDOWNBUTTON, CBXS_NORMAL}, {17, 17}, {3, 3}, RGB(198, 211, 247)},
      {{"COMBOBOX", CP_DROPDOWNBUTTON, CBXS_NORMAL}, {17, 17}, {8, 0}, RGB(169, 186, 226)},
      {{"SPIN", SPNP_UP, TS_NORMAL}, {17, 9}, {8, 0}, RGB(169, 186, 226)},
      {{"SCROLLBAR", SBP_ARROWBTN, ABS_DOWNNORMAL}, {17, 17}, {5, 6}, RGB(77, 97, 133)},
      {{"SCROLLBAR", SBP_THUMBBTNVERT, TS_NORMAL}, {17, 40}, {3, 3}, RGB(198, 211, 247)},
      {{"SCROLLBAR", SBP_LOWERTRACKVERT, TS_NORMAL}, {17, 40}, {0, 10}, RGB(234, 233, 227)},
      {{"SCROLLBAR", SBP_LOWERTRACKVERT, TS_NORMAL}, {17, 40}, {8, 10}, RGB(244, 243, 238)},
      {{"STATUS", SP_PANE, 0}, {60, 19}, {5, 5}, RGB(236, 233, 216)},
      {{"STATUS", SP_GRIPPER, 0}, {12, 12}, {8, 0}, RGB(184, 180, 162)},
      {{"STATUS", SP_GRIPPER, 0}, {12, 12}, {0, 8}, RGB(184, 180, 162)},
      {{"STATUS", SP_GRIPPER, 0}, {12, 12}, {0, 0}, clWhite},  // the dots run along the diagonal
      {{"PROGRESS", PP_CHUNK, 0}, {30, 11}, {2, 0}, RGB(37, 178, 52)},
      {{"PROGRESS", PP_CHUNK, 0}, {30, 11}, {2, 5}, RGB(47, 211, 64)},
      {{"PROGRESS", PP_CHUNK, 0}, {30, 11}, {8, 5}, clWhite},  // the gap between chunks
      {{"TAB", TABP_PANE, 0}, {60, 40}, {0, 20}, RGB(145, 155, 156)},
      {{"TAB", TABP_TABITEM, TIS_SELECTED}, {40, 20}, {10, 0}, RGB(255, 200, 60)},
      {{"TAB", TABP_TABITEM, TIS_SELECTED}, {40, 20}, {10, 1}, RGB(230, 139, 44)},
      {{"TAB", TABP_TABITEM, TIS_NORMAL}, {40, 20}, {10, 0}, RGB(145, 155, 156)},
      {{"TOOLBAR", TP_BUTTON, TTBS_NORMAL}, {24, 22}, {10, 0}, clWhite},  // idle tool buttons are flat
      {{"TOOLBAR", TP_BUTTON, TTBS_PRESSED}, {24, 22}, {10, 0}, RGB(158, 158, 147)},
      {{"HEADER", 1, TS_HOT}, {50, 18}, {20, 17}, RGB(248, 169, 0)},
  };
  // Each probe gets a fresh bitmap exactly the part's size; the failure message names class, part,
  // state and point, since many rows share a class.
  for (const TProbe& probe : probes) {
    TBitmap bitmap(probe.Size.cx, probe.Size.cy);
    ThemeServices()->DrawElement(bitmap.Canvas()->Handle(), probe.Part, Rect(0, 0, probe.Size.cx, probe.Size.cy));
    EXPECT_EQ(bitmap.Canvas()->Pixels(probe.At.X, probe.At.Y), probe.Expected)
        << probe.Part.ClassName << " part " << probe.Part.Part << " state " << probe.Part.State << " at "
        << probe.At.X << "," << probe.At.Y;
  }
  HTHEME theme = OpenThemeData(nullptr, "BUTTON");
  TSize glyph;
  // The checked radio glyph reports 13 x 13, the size the probes draw it at.
  EXPECT_TRUE(GetThemePartSize(theme, nullptr, BP_RADIOBUTTON, RBS_CHECKEDNORMAL, nullptr, TS_TRUE, glyph));
  EXPECT_EQ(glyph, (TSize{13, 13}));
  CloseThemeData(theme);
}

// A part drawn before at one size and place is drawn whole at another: its
// frame runs along the new rectangle's edges.
TEST_F(Themes, APartDrawnAgainFitsItsNewRectangle) {
  const TThemedElementDetails button{"BUTTON", BP_PUSHBUTTON, PBS_NORMAL};
  const TColor frame = RGB(0, 60, 116);
  // Two sizes at the origin and one rectangle moved off it. For Rect(7, 5, 82, 28), middleX = 44
  // and middleY = 16, so (44, 5), (44, 27) and (81, 16) must be frame and (82, 16), just outside,
  // stays white.
  for (const TRect& r : {Rect(0, 0, 75, 23), Rect(0, 0, 100, 30), Rect(7, 5, 82, 28)}) {
    TBitmap bitmap(110, 40);
    ThemeServices()->DrawElement(bitmap.Canvas()->Handle(), button, r);
    const int middleX = (r.Left + r.Right) / 2, middleY = (r.Top + r.Bottom) / 2;
    EXPECT_EQ(bitmap.Canvas()->Pixels(middleX, r.Top), frame) << r.Right << "x" << r.Bottom;
    EXPECT_EQ(bitmap.Canvas()->Pixels(middleX, r.Bottom - 1), frame) << r.Right << "x" << r.Bottom;
    EXPECT_EQ(bitmap.Canvas()->Pixels(r.Right - 1, middleY), frame) << r.Right << "x" << r.Bottom;
    EXPECT_EQ(bitmap.Canvas()->Pixels(r.Right, middleY), clWhite) << r.Right << "x" << r.Bottom;
  }
}

// Text takes the part's own colour where the theme has one: the group box's
// caption is blue, a push button's caption black.
TEST_F(Themes, TextIsDrawnInThePartsColour) {
  // The disabled group box expects clGrayText passed through ColorToRGB, since Pixels is compared
  // as a plain RGB value.
  const std::pair<TThemedElementDetails, TColor> cases[] = {
      {{"BUTTON", BP_GROUPBOX, GBS_NORMAL}, RGB(0, 70, 213)},
      {{"BUTTON", BP_PUSHBUTTON, PBS_NORMAL}, clBlack},
      {{"BUTTON", BP_GROUPBOX, GBS_DISABLED}, ColorToRGB(clGrayText)},
  };
  // Counts pixels exactly equal to the expected colour; more than 10 of them shows "MMM" was inked
  // in that colour.
  for (const auto& [part, colour] : cases) {
    TBitmap bitmap(40, 20);
    ThemeServices()->DrawText(bitmap.Canvas()->Handle(), part, "MMM", Rect(0, 0, 40, 20), DT_SINGLELINE);
    int inked = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) inked += bitmap.Canvas()->Pixels(x, y) == colour;
    EXPECT_GT(inked, 10) << part.Part << " " << part.State;
  }
}

TEST_F(Themes, ThemeColoursOfTheEditBorder) {
  HTHEME edit = OpenThemeData(nullptr, "EDIT");
  COLORREF colour = 0;
  // The edit part answers its border colour but has no fill colour, so that query returns false.
  EXPECT_TRUE(GetThemeColor(edit, EP_EDITTEXT, ETS_NORMAL, TMT_BORDERCOLOR, colour));
  EXPECT_EQ(colour, RGB(127, 157, 185));
  EXPECT_FALSE(GetThemeColor(edit, EP_EDITTEXT, ETS_NORMAL, TMT_FILLCOLOR, colour));
  CloseThemeData(edit);
  HTHEME bar = OpenThemeData(nullptr, "EXPLORERBAR");
  // The explorer bar answers a fill colour for a group background, and a gradient colour even with
  // part and state 0.
  EXPECT_TRUE(GetThemeColor(bar, EBP_NORMALGROUPBACKGROUND, 0, TMT_FILLCOLOR, colour));
  EXPECT_TRUE(GetThemeColor(bar, 0, 0, TMT_GRADIENTCOLOR1, colour));
  CloseThemeData(bar);
}
