#include "components/office/OxTabAppearance.h"

#include <gtest/gtest.h>

TEST(OxTabAppearance, AssignCopiesTheBackgroundGradientToo) {
  TTabAppearance source;
  source.BackGround()->SetColor(clRed);
  source.SetColorHot(clLime);
  source.SetBorderColorHot(clAqua);
  TTabAppearance target;
  static_cast<TCustomTabAppearance&>(target).Assign(&source);
  EXPECT_EQ(target.BackGround()->Color(), clRed);
  EXPECT_EQ(target.ColorHot(), clLime);
  EXPECT_EQ(target.BorderColorHot(), clAqua);
  EXPECT_EQ(target.Font()->Name(), "Tahoma");
}

TEST(OxTabAppearance, BackgroundChangesAreTheTabRecordsButBorderColorHotIsSilent) {
  TTabAppearance tabs;
  int notices = 0;
  tabs.SetOnChange([&](TObject*) { ++notices; });
  tabs.SetBorderColorHot(clRed);
  EXPECT_EQ(notices, 0);
  tabs.BackGround()->SetSteps(8);
  EXPECT_EQ(notices, 1);
}

TEST(OxTabAppearance, GroupForwardsItsRecordsAndSkipsTheToolBarLookOnAssign) {
  TGroupAppearance group;
  int notices = 0;
  group.SetOnChange([&](TObject*) { ++notices; });
  group.CaptionAppearance()->SetCaptionColor(clRed);
  group.PageAppearance()->SetBorderColor(clRed);
  group.ToolBarAppearance()->SetBorderColor(clRed);
  group.TabAppearance()->SetColor(clRed);
  EXPECT_EQ(notices, 4);

  TGroupAppearance source;
  source.ToolBarAppearance()->SetBorderColor(clLime);
  source.PageAppearance()->SetColor(clLime);
  source.SetGradient(TGDIPGradient::ggRadial);
  group.Assign(&source);
  EXPECT_EQ(group.ToolBarAppearance()->BorderColor(), clRed);
  EXPECT_EQ(group.PageAppearance()->Color(), clLime);
  EXPECT_EQ(group.Gradient(), TGDIPGradient::ggRadial);
}

TEST(OxTabAppearance, TabSettingsAssignLeavesSpacing) {
  TATBTabSettings source;
  source.SetSpacing(9);
  source.SetHeight(30);
  TATBTabSettings target;
  target.Assign(&source);
  EXPECT_EQ(target.Height(), 30);
  EXPECT_EQ(target.Spacing(), 4);
}

TEST(OxTabAppearance, ScrollerKeepsMinBelowMax) {
  TATBTabScroller scroller;
  scroller.SetMax(-1);
  EXPECT_EQ(scroller.Max(), 0);
  EXPECT_FALSE(scroller.CanScrollForward());
  scroller.SetMax(5);
  scroller.SetMin(6);
  EXPECT_EQ(scroller.Min(), 0);
  scroller.SetPosition(2);
  EXPECT_TRUE(scroller.CanScrollBack());
  EXPECT_TRUE(scroller.CanScrollForward());
}

TEST(OxTabAppearance, CaptionTextAssignTakesTextColorAndFont) {
  TVistaTextBackground source;
  source.SetTextColor(clRed);
  source.SetColorMirror(clLime);
  source.Font()->SetSize(12);
  TVistaTextBackground target;
  int notices = 0;
  target.SetOnChange([&](TObject*) { ++notices; });
  target.Assign(&source);
  EXPECT_EQ(target.TextColor(), clRed);
  EXPECT_EQ(target.ColorMirror(), clLime);
  EXPECT_EQ(target.Font()->Size(), 12);
  EXPECT_EQ(notices, 1);
}
