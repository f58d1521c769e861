/*
 * Tests for the Office toolbar styler: each scheme's settings, the defaults a new styler applies,
 * how it tells its registered controls about changes, and how it follows the themes setting. The
 * first test reads back a table of scheme values. The loading test runs BeginLoading, SetStyle,
 * SetAutoThemeAdapt and EndLoading in that order and checks which style survives. Theme state is
 * global, so the tests that switch it restore it through the TThemesSwitched guard.
 */
#include <gtest/gtest.h>

#include <vector>

#include "components/office/OxToolBarStylers.h"
#include "framework/controls/Forms.h"
#include "framework/core/ScopeGuard.h"
#include "framework/graphics/Themes.h"

namespace {

using B = TToolBarStyle;

// A control that is also a styler client, so RegisterControl can take it and the test can read
// every code it was sent.
class TStyledControl : public TCustomControl, public IToolBarStylerClient {
public:
  using TCustomControl::TCustomControl;
  std::vector<int> Codes;
  // Records each code in order of arrival. An empty list means the styler sent nothing.
  void ToolBarStylerChanged(int Code) override { Codes.push_back(Code); }
};

// Runs a test under the given theme switch and restores it afterwards.
struct TThemesSwitched {
  // Read before the constructor body runs, because members are initialised first. This way the
  // destructor restores the setting that held before the switch.
  bool Was = ThemeServices()->ThemesEnabled();
  explicit TThemesSwitched(bool On) { ThemeServices()->SetThemesEnabled(On); }
  ~TThemesSwitched() { ThemeServices()->SetThemesEnabled(Was); }
};

}  // namespace

// SetStyle fills in the whole scheme, and AppliedStyle reports what was really applied. For
// example, Office 2003 Classic reports bsCustom and Office XP reports bsWindowsXP.
TEST(OxToolBarOfficeStyler, EachSchemeWritesItsTellingColours) {
  struct TCase {
    TToolBarStyle Style;
    TColor Color, ColorTo, Dock, RightHandle, FloatingBorder;
    int FloatingWidth;
    TDragGripStyle Grip;
    bool RoundEdges;
    TToolBarStyle Applied;
  };
  using G = TDragGripStyle;
  // The XP rows hold system colours and clNone, so those schemes paint a plain body with no
  // gradient. The Office 2007 rows have a 1-pixel floating border and no grip. Every other row has
  // a 2-pixel border.
  const TCase cases[] = {
      {B::bsOffice2003Silver, RGB(225, 226, 236), RGB(152, 150, 179), RGB(216, 216, 230), RGB(179, 178, 200),
       RGB(118, 116, 146), 2, G::dsDots, true, B::bsOffice2003Silver},
      {B::bsOffice2003Olive, RGB(234, 240, 207), RGB(177, 192, 140), RGB(218, 218, 170), RGB(176, 194, 140),
       RGB(96, 119, 107), 2, G::dsDots, true, B::bsOffice2003Olive},
      {B::bsOffice2003Classic, RGB(255, 255, 255), RGB(213, 209, 201), RGB(182, 189, 210), RGB(128, 128, 128),
       RGB(146, 143, 130), 2, G::dsDots, true, B::bsCustom},
      {B::bsOffice2007Luna, RGB(199, 216, 237), RGB(217, 233, 246), RGB(199, 216, 237), RGB(197, 210, 223),
       RGB(141, 178, 227), 1, G::dsNone, true, B::bsOffice2007Luna},
      {B::bsOffice2007Obsidian, RGB(180, 187, 197), RGB(229, 236, 236), RGB(193, 198, 207), RGB(198, 199, 202),
       RGB(174, 176, 180), 1, G::dsNone, true, B::bsOffice2007Obsidian},
      {B::bsWindowsXP, clBtnFace, clNone, clBtnFace, clBtnFace, clHighlight, 2, G::dsSingleLine, false,
       B::bsWindowsXP},
      {B::bsOfficeXP, clBtnFace, clNone, clBtnFace, clBtnFace, clHighlight, 2, G::dsSingleLine, false,
       B::bsWindowsXP},
      {B::bsWhidbeyStyle, RGB(250, 249, 245), RGB(192, 192, 168), RGB(229, 229, 215), RGB(239, 238, 235),
       RGB(146, 143, 130), 2, G::dsDots, true, B::bsWhidbeyStyle},
      {B::bsOffice2007Silver, RGB(213, 220, 231), RGB(238, 244, 244), RGB(215, 215, 229), RGB(177, 176, 198),
       RGB(177, 176, 198), 1, G::dsNone, true, B::bsOffice2007Silver},
      {B::bsOffice2003Blue, RGB(218, 234, 253), RGB(136, 174, 228), RGB(160, 191, 245), RGB(117, 166, 241),
       RGB(0, 53, 145), 2, G::dsDots, true, B::bsOffice2003Blue},
  };
  // A single styler with no owner runs through every case, so each SetStyle must overwrite all the
  // values the previous scheme wrote.
  TOxToolBarOfficeStyler styler(nullptr);
  for (const TCase& c : cases) {
    styler.SetStyle(c.Style);
    // The style's number is streamed into each failure message to show which row of the table
    // failed.
    const int s = static_cast<int>(c.Style);
    EXPECT_EQ(styler.Color()->Color(), c.Color) << s;
    EXPECT_EQ(styler.Color()->ColorTo(), c.ColorTo) << s;
    EXPECT_EQ(styler.DockColor()->Color(), c.Dock) << s;
    EXPECT_EQ(styler.RightHandleColor(), c.RightHandle) << s;
    EXPECT_EQ(styler.FloatingWindowBorderColor(), c.FloatingBorder) << s;
    EXPECT_EQ(styler.FloatingWindowBorderWidth(), c.FloatingWidth) << s;
    EXPECT_EQ(styler.DragGripStyle(), c.Grip) << s;
    EXPECT_EQ(styler.RoundEdges(), c.RoundEdges) << s;
    EXPECT_EQ(styler.AppliedStyle(), c.Applied) << s;
  }
}

// Construction applies Office 2003 Blue in full: the dock gradient, the glow, compact-glow,
// button, group, tab, pager caption and quick-access appearances, and the hot border.
TEST(OxToolBarOfficeStyler, BlueIsAppliedInFullWhenCreated) {
  TOxToolBarOfficeStyler styler(nullptr);
  EXPECT_EQ(styler.Style(), B::bsOffice2003Blue);
  EXPECT_EQ(styler.AppliedStyle(), B::bsOffice2003Blue);
  EXPECT_EQ(styler.DockColor()->Steps(), 128);
  EXPECT_EQ(styler.DockColor()->Direction(), TGradientDirection::gdHorizontal);
  EXPECT_EQ(styler.GlowButtonAppearance()->ColorMirrorDown(), RGB(241, 114, 14));
  EXPECT_EQ(styler.CompactGlowButtonAppearance()->BorderColor(), RGB(155, 185, 224));
  EXPECT_EQ(styler.ButtonAppearance()->BorderHotColor(), RGB(0, 0, 128));
  EXPECT_EQ(styler.GroupAppearance()->ToolBarAppearance()->BorderColorHot(), RGB(199, 199, 199));
  EXPECT_EQ(styler.TabAppearance()->BorderColorSelectedHot(), RGB(249, 204, 96));
  EXPECT_EQ(styler.PagerCaption()->BorderColor(), RGB(174, 202, 240));
  EXPECT_EQ(styler.QATAppearance()->BorderColor(), RGB(0, 53, 145));
  EXPECT_EQ(styler.BorderColorHot(), RGB(173, 199, 224));
}

TEST(OxToolBarOfficeStyler, SameStyleSendsNothingAndCustomOnlyTellsTheControls) {
  TOxToolBarOfficeStyler styler(nullptr);
  TStyledControl control(nullptr);
  styler.RegisterControl(&control);
  // Blue is already the style, so setting it again must not reach the registered control.
  styler.SetStyle(B::bsOffice2003Blue);
  EXPECT_TRUE(control.Codes.empty());
  // Choosing bsCustom sends code 2 to the control, but it leaves the colours as they were. The
  // body still shows Blue's RGB(218, 234, 253), while AppliedStyle becomes bsCustom.
  styler.SetStyleIndex(B::bsCustom);
  EXPECT_EQ(control.Codes, std::vector<int>{2});
  EXPECT_EQ(styler.Color()->Color(), RGB(218, 234, 253));
  EXPECT_EQ(styler.AppliedStyle(), B::bsCustom);
}

TEST(OxToolBarOfficeStyler, LoadingAdaptsToTheThemeWhenAsked) {
  struct TCase {
    bool Themes, Adapt;
    TToolBarStyle Expected;
  };
  // With themes on, adapting gives Blue. With themes off, adapting gives Classic. With adapting
  // off, the loaded Luna survives.
  const TCase cases[] = {{true, true, B::bsOffice2003Blue},
                         {false, true, B::bsOffice2003Classic},
                         {false, false, B::bsOffice2007Luna}};
  for (const TCase& c : cases) {
    TThemesSwitched themes(c.Themes);
    TOxToolBarOfficeStyler styler(nullptr);
    // Everything set between BeginLoading and EndLoading stands for values read from a stream.
    // Adapting is decided only at EndLoading.
    styler.BeginLoading();
    styler.SetStyle(B::bsOffice2007Luna);
    styler.SetAutoThemeAdapt(c.Adapt);
    // With themes on, the stream also carries Blue, so the adapted style matches the loaded one.
    if (c.Themes) styler.SetStyle(B::bsOffice2003Blue);
    styler.Color()->SetColor(clRed);  // a colour the resource overrides
    styler.EndLoading();
    EXPECT_EQ(styler.Style(), c.Expected) << c.Themes << c.Adapt;
    // Only in that case does the loaded red body survive, which shows EndLoading did not re-apply
    // the scheme over it.
    if (c.Themes && c.Adapt) { EXPECT_EQ(styler.Color()->Color(), clRed); }
  }
}

// Once adapting is on, the styler switches its style whenever the global themes setting changes,
// with nothing else called.
TEST(OxToolBarOfficeStyler, FollowsThemeChangesOnAWindowedOwner) {
  TThemesSwitched themes(true);
  TForm form(nullptr);
  // The form gets its window before the styler is created on it.
  form.HandleNeeded();
  // The form is its owner, and the test does not delete it.
  auto* styler = new TOxToolBarOfficeStyler(&form);
  styler->SetAutoThemeAdapt(true);
  ThemeServices()->SetThemesEnabled(false);
  EXPECT_EQ(styler->Style(), B::bsOffice2003Classic);
  ThemeServices()->SetThemesEnabled(true);
  EXPECT_EQ(styler->Style(), B::bsOffice2003Blue);
}
