// The glow buttons in form resources: every published setting written and
// read back (a menu button's switched-off drop-down part too), one setting
// moving no other, and defaults left out.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "components/office/DBOxGlowButton.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxGlowMenuButton.h"
#include "tests/components/office/OxPublishedProbe.h"

using namespace office_testing;
using testing_support::WrittenText;

namespace {

struct TGlowCase {
  const char* Name;
  std::function<TControl*()> Make;
  // Settings this case leaves alone: another case covers them, or changing
  // one takes another along by design.
  std::set<String> Untouched;
  // What a button fresh from its constructor writes.
  std::set<String> WrittenByDefault;
  // Settings that set others along by design.
  std::set<String> MovesOthers = {};
};

TOxGlowButton* CheckButton() {
  auto* button = new TOxGlowButton(nullptr);
  button->SetStyle(TOxButtonStyle::bsCheck);
  return button;
}

const std::vector<TGlowCase>& GlowCases() {
  // A fresh glow button is 100 x 41 and follows its parent's font; its
  // version is not written.
  static const std::set<String> written{"Left", "Top", "Width", "Height", "Appearance"};
  static const std::set<String> checkWritten{"Left", "Top", "Width", "Height", "Appearance", "Style"};
  static const std::set<String> menuWritten{"Left", "Top", "Width", "Height", "Appearance", "DropDownButton"};
  static const std::set<String> dbWritten{"Left", "Top", "Width", "Height", "Appearance", "DisableControl"};
  static const std::vector<TGlowCase> cases{
      // Only a check button is down on its own.
      {"GlowButton", [] { return new TOxGlowButton(nullptr); }, {"Down", "ParentFont"}, written},
      {"CheckButton", CheckButton, {"Style", "Font"}, checkWritten},
      {"MenuButton", [] { return new TOxGlowMenuButton(nullptr); }, {"ParentFont"}, menuWritten},
      // A data-aware button's type brings its own disabling states.
      {"DataAwareButton",
       [] { return new TDBOxGlowButton(nullptr); },
       {"ParentFont"},
       dbWritten,
       {"DBButtonType"}},
  };
  return cases;
}

// The settings that do not take another value on their own: the case's
// untouched ones, the fixed Version, the Name, which is written apart,
// ShowHint, which turns ParentShowHint off, and TabOrder, which a button
// has only in a window (the class round trip places one there).
std::set<String> LeftAlone(const TGlowCase& Case) {
  std::set<String> names = Case.Untouched;
  names.insert({"Version", "Name", "ShowHint", "TabOrder"});
  return names;
}

TEST(OxPublishedGlowButtons, EverySettingRoundTrips) {
  for (const TGlowCase& c : GlowCases()) {
    SCOPED_TRACE(c.Name);
    ExpectEverySettingRoundTrips(c.Make, c.Untouched, LeftAlone(c));
  }
}

TEST(OxPublishedGlowButtons, EachSettingIsItsOwn) {
  for (const TGlowCase& c : GlowCases()) {
    SCOPED_TRACE(c.Name);
    std::set<String> skip = LeftAlone(c);
    skip.insert(c.MovesOthers.begin(), c.MovesOthers.end());
    ExpectEachSettingItsOwn([&c]() -> TPersistent* { return c.Make(); }, skip);
  }
}

TEST(OxPublishedGlowButtons, DefaultsAreLeftOut) {
  for (const TGlowCase& c : GlowCases()) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TControl> control(c.Make());
    control->SetName("Control");
    EXPECT_EQ(WrittenNames(WrittenText(control.get()), ""), c.WrittenByDefault);
  }
}

TEST(OxPublishedGlowButtons, ADataAwareButtonReadsBackTheStatesItWasGivenOverItsTypes) {
  TDBOxGlowButton written(nullptr);
  written.SetName("Control");
  written.SetDBButtonType(TDBGlowButtonType::dbNext);
  written.SetDisableControl({});
  TDBOxGlowButton read(nullptr);
  RoundTrip(&written, &read);
  EXPECT_EQ(read.DBButtonType(), TDBGlowButtonType::dbNext);
  EXPECT_TRUE(read.DisableControl().Empty());
}

}  // namespace
