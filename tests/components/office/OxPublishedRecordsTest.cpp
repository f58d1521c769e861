// The toolbar and pager settings records in form resources: every
// published setting written and read back, defaults left out.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "components/office/OxAppearance.h"
#include "components/office/OxTabAppearance.h"
#include "framework/core/Strings.h"
#include "tests/components/office/OxPublishedProbe.h"

using namespace office_testing;
using testing_support::WrittenText;

namespace {

// One record class under test; Make returns a new record on each call, which a TRecordHolder or
// ExpectEachSettingItsOwn then owns and deletes.
struct TRecordCase {
  const char* Name;
  std::function<TPersistent*()> Make;
  // What a record fresh from its constructor writes: the settings that have
  // no streaming default.
  std::set<String> WrittenByDefault;
};

const std::vector<TRecordCase>& RecordCases() {
  // TPersistence takes an owner; this one is static so that it outlives every record the
  // Persistence case makes, in any test.
  static TPersistent persistenceOwner;
  static const std::vector<TRecordCase> cases{
      {"GradientBackground", [] { return new TGradientBackground; }, {"Color", "ColorTo", "Direction"}},
      {"ButtonAppearance", [] { return new TButtonAppearance; }, {"CaptionFont"}},
      {"CaptionAppearance", [] { return new TCaptionAppearance; }, {"CaptionColor"}},
      {"ToolBarAppearance", [] { return new TToolBarAppearance; }, {"Color", "ColorHot"}},
      {"ContainerAppearance", [] { return new TContainerAppearance; }, {"LineColor", "Line3D"}},
      {"QATAppearance",
       [] { return new TQATAppearance; },
       {"Color", "ColorTo", "BorderColor", "FullSizeColor", "FullSizeColorTo", "FullSizeBorderColor"}},
      {"Persistence", [] { return new TPersistence(&persistenceOwner); }, {"Location", "Enabled"}},
      {"GlowButtonAppearance",
       [] { return new TGlowButtonAppearance; },
       {"ColorHot", "ColorHotTo", "ColorMirrorHot", "ColorMirrorHotTo", "ColorDown", "ColorDownTo", "ColorMirrorDown",
        "ColorMirrorDownTo", "ColorChecked", "ColorCheckedTo", "ColorMirrorChecked", "ColorMirrorCheckedTo",
        "ColorDisabled", "ColorDisabledTo", "ColorMirrorDisabled", "ColorMirrorDisabledTo"}},
      {"TabAppearance",
       [] { return new TTabAppearance; },
       {"BorderColor",
        "BorderColorHot",
        "BorderColorSelected",
        "BorderColorSelectedHot",
        "BorderColorDisabled",
        "BorderColorDown",
        "Color",
        "ColorTo",
        "ColorHot",
        "ColorHotTo",
        "ColorSelected",
        "ColorSelectedTo",
        "ColorDisabled",
        "ColorDisabledTo",
        "ColorMirror",
        "ColorMirrorTo",
        "ColorMirrorHot",
        "ColorMirrorHotTo",
        "ColorMirrorSelected",
        "ColorMirrorSelectedTo",
        "ColorMirrorDisabled",
        "ColorMirrorDisabledTo",
        "Gradient",
        "GradientHot",
        "GradientSelected",
        "GradientDisabled",
        "GradientMirror",
        "GradientMirrorHot",
        "GradientMirrorSelected",
        "GradientMirrorDisabled",
        "TextColor",
        "TextColorHot",
        "TextColorSelected",
        "TextColorDisabled",
        "Font",
        "BackGround"}},
      {"VistaBackground",
       [] { return new TVistaBackground; },
       {"Color", "ColorTo", "ColorMirror", "ColorMirrorTo", "BorderColor", "Gradient", "GradientMirror"}},
      {"VistaTextBackground",
       [] { return new TVistaTextBackground; },
       {"Color", "ColorTo", "ColorMirror", "ColorMirrorTo", "BorderColor", "Gradient", "GradientMirror", "TextColor",
        "Font"}},
      {"GroupAppearance",
       [] { return new TGroupAppearance; },
       {"Color", "ColorTo", "ColorMirror", "ColorMirrorTo", "BorderColor", "Gradient", "GradientMirror", "TextColor",
        "Font", "CaptionAppearance", "PageAppearance", "ToolBarAppearance", "TabAppearance"}},
      {"TabSettings", [] { return new TATBTabSettings; }, {"EndMargin"}},
  };
  return cases;
}

}  // namespace

TEST(OxPublishedTables, EveryRecordSettingRoundTrips) {
  for (const TRecordCase& c : RecordCases()) {
    SCOPED_TRACE(c.Name);
    // The holder owns the record and writes it as its published Record; written, fresh and read
    // each get their own record from Make.
    TRecordHolder written(c.Make());
    ChangeEveryProperty(written.Record());
    TRecordHolder fresh(c.Make());
    // No skip list: every writable stored ordinal and string setting of each record, held records
    // included, must have moved, which shows that ChangeEveryProperty reached it.
    ExpectEverySettingChanged(fresh.Record(), written.Record());
    TRecordHolder read(c.Make());
    RoundTrip(&written, &read);
    // The read record came fresh from Make, so any setting that reading drops shows up here as the
    // fresh value.
    ExpectSameProperties(written.Record(), read.Record());
  }
}

TEST(OxPublishedTables, EachRecordSettingIsItsOwn) {
  for (const TRecordCase& c : RecordCases()) {
    SCOPED_TRACE(c.Name);
    // With no skip list, each writable non-class setting of every record must change on its own,
    // leaving every other ordinal and string setting as it was.
    ExpectEachSettingItsOwn(c.Make);
  }
}

TEST(OxPublishedTables, RecordsLeaveTheirDefaultsOut) {
  for (const TRecordCase& c : RecordCases()) {
    SCOPED_TRACE(c.Name);
    TRecordHolder holder(c.Make());
    // The prefix keeps only names directly under the holder's Record; a nested line such as "
    // Record.Font.Name = ..." yields Font, since the name ends at the first dot, equals sign or
    // space.
    EXPECT_EQ(WrittenNames(WrittenText(&holder), "Record."), c.WrittenByDefault);
  }
}

TEST(OxPublishedTables, ColoursAndKindsAreWrittenByName) {
  auto* record = new TGlowButtonAppearance;
  TRecordHolder holder(record);
  record->SetBorderColor(clNone);
  record->SetGradient(TGDIPGradient::ggDiagonalForward);
  const String text = WrittenText(&holder);
  // The colour must be written as its ident, not as a number; the whole text is printed on a
  // mismatch.
  EXPECT_NE(text.find("  Record.BorderColor = clNone\r\n"), String::npos) << text;
  EXPECT_NE(text.find("  Record.Gradient = ggDiagonalForward\r\n"), String::npos) << text;
}

TEST(OxPublishedTables, TabGroupsRoundTripWithTheirLooks) {
  TPersistent owner;
  // The groups take the stack-held owner; the written holder below then takes ownership of the
  // groups themselves.
  auto* groups = new TTabGroups(&owner);
  TTabGroupItem* item = groups->Add();
  item->SetCaption("Launch");
  item->SetTabIndexStart(1);
  item->SetTabIndexEnd(3);
  item->SetDefaultAppearance(false);
  item->GroupAppearance()->TabAppearance()->SetColorHot(clRed);
  TRecordHolder written(groups);
  TRecordHolder read(new TTabGroups(&owner));
  RoundTrip(&written, &read);
  // The static_cast holds because read was built with a TTabGroups record.
  auto* readGroups = static_cast<TTabGroups*>(read.Record());
  ASSERT_EQ(readGroups->Count(), 1);
  // Compares the single read item setting by setting, its nested group and tab appearance
  // included, so the hot colour set above must come back.
  ExpectSameProperties(item, readGroups->Items(0));
}


// A page face writes its band count first; a group writes its text colour
// among its face colours, ahead of the gradient kinds.
TEST(OxPublishedTables, FacesWriteInTheirPublishedOrder) {
  const auto orderOf = [](TPersistent* Record) {
    // The holder takes ownership of Record and deletes it when the lambda returns, so the records
    // passed in with new are freed here.
    TRecordHolder holder(Record);
    std::vector<String> names;
    TStringList lines;
    lines.SetText(WrittenText(&holder));
    for (int i = 0; i < lines.Count(); ++i) {
      const String& line = lines[i];
      const String lead = "  Record.";
      // Keeps only lines that begin with the record prefix; rfind from position 0 can match only
      // there.
      if (line.rfind(lead, 0) != 0) continue;
      const String name = line.substr(lead.size(), line.find_first_of(".= ", lead.size()) - lead.size());
      // A held record writes several lines with the same first name, such as Font.Name and
      // Font.Size; collapsing neighbours lists Font once, in its place.
      if (names.empty() || names.back() != name) names.push_back(name);
    }
    return names;
  };
  auto* page = new TVistaBackground;
  // A fresh background does not write Steps (see RecordsLeaveTheirDefaultsOut), so it is set to 32
  // to make it appear and show its place at the front.
  page->SetSteps(32);
  EXPECT_EQ(orderOf(page), (std::vector<String>{"Steps", "Color", "ColorTo", "ColorMirror", "ColorMirrorTo",
                                                "BorderColor", "Gradient", "GradientMirror"}));
  // A fresh group writes the same names its default case lists; here they are checked in order,
  // with TextColor after BorderColor and before the gradients.
  EXPECT_EQ(orderOf(new TGroupAppearance),
            (std::vector<String>{"Color", "ColorTo", "ColorMirror", "ColorMirrorTo", "BorderColor", "TextColor",
                                 "Gradient", "GradientMirror", "Font", "CaptionAppearance", "PageAppearance",
                                 "ToolBarAppearance", "TabAppearance"}));
}
