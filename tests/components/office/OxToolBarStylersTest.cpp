/*
 * Tests how the toolbar styler tells its registered controls about changes. Each setter, and each
 * change made inside an appearance record the styler owns, is expected to send one numeric code to
 * every registered client. The fixture registers one recording control in SetUp, and each test
 * reads the codes that control collected. Other tests cover registering twice, freeing a control
 * while it is still registered, clients that are not controls, copying with Assign, and the menu
 * styler that falls back to an internal one.
 */
#include "components/office/OxToolBarStylers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A control that takes its look from a styler and records the codes it hears.
class TStyledControl : public TCustomControl, public IToolBarStylerClient {
public:
  using TCustomControl::TCustomControl;
  // Codes arrive in call order, so a setter that notified twice would leave two entries here.
  std::vector<int> Codes;
  void ToolBarStylerChanged(int Code) override { Codes.push_back(Code); }
};

struct OxToolBarStylerRegistered : ::testing::Test {
  // Members are destroyed in reverse order, so Control is freed before Styler; the styler forgets
  // freed controls, as the freed-control test below checks.
  TCustomOxToolBarStyler Styler{nullptr};
  TStyledControl Control{nullptr};
  void SetUp() override { Styler.RegisterControl(&Control); }
};

}  // namespace

TEST_F(OxToolBarStylerRegistered, EachSettingSendsItsCode) {
  TBitmap bitmap;
  TFont font;
  // Each case pairs a write with the single code it must send; several settings share a code, such
  // as 1 for background and font, 2 for borders and colours, and 10 for tab, page and group
  // appearance.
  const std::pair<std::function<void()>, int> cases[] = {
      {[&] { Styler.SetBackGround(&bitmap); }, 1},
      {[&] { Styler.SetBackGroundTransparent(false); }, 1},
      {[&] { Styler.SetBackGroundDisplay(TBackGroundDisplay::bdCenter); }, 1},
      {[&] { Styler.SetFont(&font); }, 1},
      {[&] { Styler.SetBorderColor(clRed); }, 2},
      {[&] { Styler.SetRightHandleColorDownTo(clRed); }, 2},
      {[&] { Styler.SetFloatingWindowBorderWidth(3); }, 2},
      {[&] { Styler.SetCaptionFont(&font); }, 2},
      {[&] { Styler.SetRightHandleImage(&bitmap); }, 2},
      {[&] { Styler.SetRoundEdges(true); }, 2},
      {[&] { Styler.SetBevel(TBevelCut::bvRaised); }, 2},
      {[&] { Styler.SetUseBevel(true); }, 2},
      {[&] { Styler.Color()->SetSteps(8); }, 2},
      {[&] { Styler.DockColor()->SetColor(clRed); }, 2},
      {[&] { Styler.CaptionAppearance()->SetCaptionColor(clRed); }, 2},
      {[&] { Styler.ContainerAppearance()->SetLine3D(false); }, 4},
      {[&] { Styler.SetDragGripStyle(TDragGripStyle::dsNone); }, 5},
      {[&] { Styler.GlowButtonAppearance()->Changed(); }, 7},
      {[&] { Styler.CompactGlowButtonAppearance()->Changed(); }, 7},
      {[&] { Styler.TabAppearance()->SetColor(clRed); }, 10},
      {[&] { Styler.PageAppearance()->SetColor(clRed); }, 10},
      {[&] { Styler.GroupAppearance()->SetColor(clRed); }, 10},
      {[&] { Styler.PagerCaption()->SetColor(clRed); }, 11},
      {[&] { Styler.QATAppearance()->SetColor(clRed); }, 12}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Cleared per case so that each expectation sees only the codes from its own write.
    Control.Codes.clear();
    cases[i].first();
    EXPECT_EQ(Control.Codes, std::vector<int>{cases[i].second}) << "case " << i;
  }
}

TEST_F(OxToolBarStylerRegistered, UnchangedValuesAndUnforwardedRecordsSendNothing) {
  // Writing back the current value must send nothing. ColorHot, DragGripImage and ButtonAppearance
  // are records whose changes the styler is expected not to forward.
  Styler.SetRightHandleColor(Styler.RightHandleColor());
  Styler.SetDragGripStyle(TDragGripStyle::dsDots);
  Styler.SetBevel(TBevelCut::bvNone);
  Styler.ColorHot()->SetColor(clRed);
  Styler.DragGripImage()->SetSize(4, 4);
  Styler.ButtonAppearance()->SetColor(clRed);
  EXPECT_TRUE(Control.Codes.empty());
  TFont font;
  // A real change afterwards proves the control was still registered and listening all along.
  Styler.SetFont(&font);
  EXPECT_EQ(Control.Codes, std::vector<int>{1});
}

TEST_F(OxToolBarStylerRegistered, TwiceRegisteredIsToldTwiceUntilUnregisteredOnce) {
  // Registering a second time adds a second entry, so one change is heard twice (2 codes).
  Styler.RegisterControl(&Control);
  Styler.SetBorderColor(clRed);
  EXPECT_EQ(Control.Codes.size(), 2u);
  // One unregister removes one entry: the next change adds 1 code, bringing the total to 3.
  Styler.UnregisterControl(&Control);
  Styler.SetBorderColor(clBlue);
  EXPECT_EQ(Control.Codes.size(), 3u);
  Styler.UnregisterControl(&Control);
  // Unregistering with no entries left does nothing, and the setter still stores the value.
  Styler.UnregisterControl(&Control);
  Styler.SetBorderColor(clLime);
  EXPECT_EQ(Control.Codes.size(), 3u);
  EXPECT_EQ(Styler.BorderColor(), clLime);
}

TEST(OxToolBarStyler, AFreedControlIsForgottenEvenWhenRegisteredTwice) {
  TCustomOxToolBarStyler styler(nullptr);
  auto control = std::make_unique<TStyledControl>(nullptr);
  styler.RegisterControl(control.get());
  styler.RegisterControl(control.get());
  control.reset();
  // Both entries go when the control is freed, not just one.
  EXPECT_EQ(styler.RegisteredCount(), 0);
  styler.SetBorderColor(clRed);  // would reach freed memory under the sanitizer
}

TEST(OxToolBarStyler, OnlyWindowedClientsAreTold) {
  TCustomOxToolBarStyler styler(nullptr);
  TComponent plain(nullptr);
  TStyledControl control(nullptr);
  // A plain component may be registered, but only the control receives a code.
  styler.RegisterControl(&plain);
  styler.RegisterControl(&control);
  styler.SetBorderColor(clRed);
  EXPECT_EQ(control.Codes, std::vector<int>{2});
}

TEST(OxToolBarStyler, AssignCopiesItsListAndKeepsTheRest) {
  TCustomOxToolBarStyler source(nullptr), target(nullptr);
  source.Color()->SetColor(clRed);
  source.DockColor()->SetColorTo(clRed);
  source.SetDragGripStyle(TDragGripStyle::dsFlatDots);
  source.SetFloatingWindowBorderWidth(5);
  source.ButtonAppearance()->SetColorHot(clRed);
  source.CaptionAppearance()->SetCaptionColor(clRed);
  source.SetRightHandleColor(clRed);
  source.ColorHot()->SetColor(clRed);
  source.TabAppearance()->SetColor(clRed);
  // Assign copies the colour records, dock colour, grip style, border width, button appearance and
  // caption appearance.
  target.Assign(&source);
  EXPECT_EQ(target.Color()->Color(), clRed);
  EXPECT_EQ(target.DockColor()->ColorTo(), clRed);
  EXPECT_EQ(target.DragGripStyle(), TDragGripStyle::dsFlatDots);
  EXPECT_EQ(target.FloatingWindowBorderWidth(), 5);
  EXPECT_EQ(target.ButtonAppearance()->ColorHot(), clRed);
  EXPECT_EQ(target.CaptionAppearance()->CaptionColor(), clRed);
  // RightHandleColor, ColorHot and TabAppearance keep the target's starting values after Assign.
  EXPECT_EQ(target.RightHandleColor(), RGB(158, 158, 158));
  EXPECT_EQ(target.ColorHot()->Color(), clNone);
  EXPECT_EQ(target.TabAppearance()->Color(), clBtnFace);
  TFont font;
  // Assigning from anything that is not a styler throws.
  EXPECT_THROW(target.Assign(&font), EConvertError);
}

TEST_F(OxToolBarStylerRegistered, TheActiveMenuStylerFallsBackToTheInternalOne) {
  ASSERT_NE(Styler.ActiveMenuStyler(), nullptr);
  EXPECT_EQ(Styler.ActiveMenuStyler()->Name(), "InternalMenuStyler");
  auto menuStyler = std::make_unique<TOxMenuStyler>(nullptr);
  Styler.SetOxMenuStyler(menuStyler.get());
  EXPECT_EQ(Styler.ActiveMenuStyler(), menuStyler.get());
  // Writing the same menu styler again still sends 6, giving two codes so far.
  Styler.SetOxMenuStyler(menuStyler.get());
  EXPECT_EQ(Control.Codes, (std::vector<int>{6, 6}));  // every write tells
  // Freeing the menu styler clears the reference, and that clearing sends a third 6.
  menuStyler.reset();
  EXPECT_EQ(Styler.OxMenuStyler(), nullptr);
  EXPECT_EQ(Styler.ActiveMenuStyler()->Name(), "InternalMenuStyler");
  EXPECT_EQ(Control.Codes, (std::vector<int>{6, 6, 6}));
}

// A menu styler read while the styler loads (as from a form resource) is
// told at once, as any write is; the end of loading tells nothing more.
TEST_F(OxToolBarStylerRegistered, AMenuStylerReadWhileLoadingIsToldAtOnce) {
  TOxMenuStyler menuStyler(nullptr);
  Styler.BeginLoading();
  Styler.SetOxMenuStyler(&menuStyler);
  EXPECT_EQ(Control.Codes, std::vector<int>{6});
  Styler.EndLoading();
  EXPECT_EQ(Control.Codes, std::vector<int>{6});
  // Cleared so the styler does not outlive its reference to the local menu styler.
  Styler.SetOxMenuStyler(nullptr);
}
