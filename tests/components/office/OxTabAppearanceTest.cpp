/*
 * Exercises the tab and group appearance classes: which properties Assign copies and which it
 * leaves at the target's defaults, which setters raise OnChange, and how the tab scroller clamps
 * its range. The fixture tests build items on a tab groups collection owned by a tab appearance
 * and count the collection's OnChange notices, including those raised deep inside an item's own
 * appearance.
 */
#include "components/office/OxTabAppearance.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

TEST(OxTabAppearance, AssignCopiesTheBackgroundGradientToo) {
  TTabAppearance source;
  source.BackGround()->SetColor(clRed);
  source.SetColorHot(clLime);
  source.SetBorderColorHot(clAqua);
  TTabAppearance target;
  // Assigning through the base class still carries over the derived parts, the background gradient
  // and the hot colours.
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
  // Setting BorderColorHot raises no notice, while a gradient step change on the background raises
  // exactly one.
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
  // Each of the four sub-appearances forwards its change once to the group's OnChange, giving 4.
  EXPECT_EQ(notices, 4);

  TGroupAppearance source;
  source.ToolBarAppearance()->SetBorderColor(clLime);
  source.PageAppearance()->SetColor(clLime);
  source.SetGradient(TGDIPGradient::ggRadial);
  group.Assign(&source);
  // The toolbar look keeps the clRed set above because Assign skips it, while the page colour and
  // the gradient kind are copied.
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
  // Height comes across, but Spacing stays at its default of 4 rather than taking the source's 9.
  EXPECT_EQ(target.Spacing(), 4);
}

TEST(OxTabAppearance, ScrollerKeepsMinBelowMax) {
  TATBTabScroller scroller;
  scroller.SetMax(-1);
  // A negative Max is clamped to 0, and with Max 0 there is nowhere to scroll forward.
  EXPECT_EQ(scroller.Max(), 0);
  EXPECT_FALSE(scroller.CanScrollForward());
  scroller.SetMax(5);
  scroller.SetMin(6);
  // A Min of 6 above the Max of 5 is refused, so Min stays 0; position 2 then lies strictly inside
  // 0..5 and both directions are open.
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
  // The whole Assign raises one notice, not one per copied property.
  EXPECT_EQ(notices, 1);
}

namespace {
struct TabGroupsFixture : ::testing::Test {
  TTabAppearance pager;  // any persistent stands in for the owning pager
  TTabGroups groups{&pager};
  int notices = 0;
  void SetUp() override {
    groups.SetOnChange([this](TObject*) { ++notices; });
  }
};
}  // namespace

TEST_F(TabGroupsFixture, EveryChangedValueAndTheItemsLookReachTheCollectionNotice) {
  TTabGroupItem* group = groups.Add();
  EXPECT_EQ(group->TabIndexStart(), -1);
  EXPECT_TRUE(group->DefaultAppearance());
  // Each write stores either the value already there (false) or a new one (true); only a real
  // change may raise a notice, and then exactly one.
  const std::vector<std::function<void(bool)>> writes = {
      [&](bool change) { group->SetCaption(change ? "Home" : group->Caption()); },
      [&](bool change) {
        group->SetCaptionAlignment(change ? TAlignment::taCenter : group->CaptionAlignment());
      },
      [&](bool change) { group->SetImageIndex(change ? 3 : group->ImageIndex()); },
      [&](bool change) { group->SetTabIndexStart(change ? 1 : group->TabIndexStart()); },
      [&](bool change) { group->SetTabIndexEnd(change ? 2 : group->TabIndexEnd()); },
      [&](bool change) { group->SetDefaultAppearance(change ? false : group->DefaultAppearance()); },
      [&](bool change) { group->GroupAppearance()->TabAppearance()->SetColor(change ? clRed : clBtnFace); },
  };
  // The last write changes a nested tab appearance, whose notice must pass through the group
  // appearance and the item to the collection; writing clBtnFace raises none, so that is the
  // colour a new item starts with.
  for (size_t i = 0; i < writes.size(); ++i) {
    notices = 0;
    writes[i](false);
    EXPECT_EQ(notices, 0) << "write " << i << " of the same value";
    writes[i](true);
    EXPECT_EQ(notices, 1) << "write " << i;
  }
  EXPECT_EQ(groups.Owner(), &pager);
  EXPECT_EQ(groups.Items(0), group);
}

TEST_F(TabGroupsFixture, AssignCopiesTheRunButNotAlignmentOrLooks) {
  TTabGroupItem* source = groups.Add();
  source->SetCaption("View");
  source->SetImageIndex(4);
  source->SetTabIndexStart(2);
  source->SetTabIndexEnd(5);
  source->SetCaptionAlignment(TAlignment::taRightJustify);
  source->SetDefaultAppearance(false);
  source->GroupAppearance()->SetColor(clRed);
  TTabGroupItem* target = groups.Add();
  target->Assign(source);
  EXPECT_EQ(target->Caption(), "View");
  EXPECT_EQ(target->ImageIndex(), 4);
  EXPECT_EQ(target->TabIndexStart(), 2);
  EXPECT_EQ(target->TabIndexEnd(), 5);
  // Alignment, DefaultAppearance and the group look stay at the target's own defaults; only
  // caption, image index and the tab run are copied.
  EXPECT_EQ(target->CaptionAlignment(), TAlignment::taLeftJustify);
  EXPECT_TRUE(target->DefaultAppearance());
  EXPECT_EQ(target->GroupAppearance()->Color(), clWhite);
  TGroupAppearance notAGroup;
  EXPECT_THROW(target->Assign(&notAGroup), std::exception);
}

TEST_F(TabGroupsFixture, DefaultAppearanceIgnoresTheItemsOwnLook) {
  TTabGroupItem* group = groups.Add();
  TGroupAppearance stylers;
  // While DefaultAppearance is on, the item hands back the appearance it is given; once off, it
  // hands back its own GroupAppearance.
  EXPECT_EQ(group->AppearanceFor(&stylers), &stylers);
  group->SetDefaultAppearance(false);
  EXPECT_EQ(group->AppearanceFor(&stylers), group->GroupAppearance());
}
