// The glow buttons in form resources: every published setting written and
// read back (a menu button's switched-off drop-down part too), one setting
// moving no other, and defaults left out.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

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
};

TOxGlowButton* CheckButton() {
  auto* button = new TOxGlowButton(nullptr);
  button->SetStyle(TOxButtonStyle::bsCheck);
  return button;
}

const std::vector<TGlowCase>& GlowCases() {
  // A fresh glow button is 100 x 41 and follows its parent's font.
  static const std::set<String> written{"Left", "Top", "Width", "Height", "Appearance", "Version"};
  static const std::set<String> checkWritten{"Left", "Top", "Width", "Height", "Appearance", "Style", "Version"};
  static const std::set<String> menuWritten{"Left", "Top", "Width", "Height", "Appearance", "DropDownButton",
                                            "Version"};
  static const std::vector<TGlowCase> cases{
      // Only a check button is down on its own.
      {"GlowButton", [] { return new TOxGlowButton(nullptr); }, {"Down", "ParentFont"}, written},
      {"CheckButton", CheckButton, {"Style", "Font"}, checkWritten},
      {"MenuButton", [] { return new TOxGlowMenuButton(nullptr); }, {"ParentFont"}, menuWritten},
  };
  return cases;
}

// The settings that do not take another value on their own: the case's
// untouched ones, the fixed Version, the Name, which is written apart, and
// ShowHint, which turns ParentShowHint off.
std::set<String> LeftAlone(const TGlowCase& Case) {
  std::set<String> names = Case.Untouched;
  names.insert({"Version", "Name", "ShowHint"});
  return names;
}

TEST(OxPublishedGlowButtons, EverySettingRoundTrips) {
  for (const TGlowCase& c : GlowCases()) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TControl> written(c.Make());
    written->SetName("Control");
    ChangeEveryProperty(written.get(), c.Untouched);
    std::unique_ptr<TControl> fresh(c.Make());
    ExpectEverySettingChanged(fresh.get(), written.get(), "", LeftAlone(c));
    std::unique_ptr<TControl> read(c.Make());
    RoundTrip(written.get(), read.get());
    ExpectSameProperties(written.get(), read.get());
  }
}

TEST(OxPublishedGlowButtons, EachSettingIsItsOwn) {
  for (const TGlowCase& c : GlowCases()) {
    SCOPED_TRACE(c.Name);
    ExpectEachSettingItsOwn([&c]() -> TPersistent* { return c.Make(); }, LeftAlone(c));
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

}  // namespace
