/*
 * Tests that each simulator control publishes an OfficeHint property holding an empty hint object
 * of its own, looked up by name through run-time type info. Assigning another hint through that
 * property copies the title and notes into the object the control already owns. The link label is
 * also checked to derive from TEcURLLabel and to publish URL. Kinds gives one factory per control,
 * so each test runs the same checks over all three.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "components/simfiles/NxComboBox.h"
#include "components/simfiles/NxLabel.h"
#include "components/simfiles/NxURLLabel.h"
#include "framework/core/TypInfo.h"

namespace {

// Each control, made and answered through the property the Office hint looks
// up by name.
struct THintedKind {
  const char* Name;
  std::function<std::unique_ptr<TControl>()> Make;
};

const THintedKind Kinds[] = {
    {"label", [] { return std::make_unique<TNxLabel>(nullptr); }},
    {"link label", [] { return std::make_unique<TNxURLLabel>(nullptr); }},
    {"combo box", [] { return std::make_unique<TNxComboBox>(nullptr); }},
};

// Gives null when no OfficeHint property is published or its object is not a TOxHintInfo, so one
// ASSERT catches either case.
TOxHintInfo* PublishedOfficeHint(TControl* Control) {
  const TPropInfo* prop = GetPropInfo(Control, "OfficeHint");
  return prop ? dynamic_cast<TOxHintInfo*>(prop->GetObject(Control)) : nullptr;
}

}  // namespace

TEST(NxHintedControls, EachPublishesAnEmptyOfficeHintOfItsOwn) {
  for (const THintedKind& kind : Kinds) {
    const auto control = kind.Make();
    TOxHintInfo* hint = PublishedOfficeHint(control.get());
    ASSERT_NE(hint, nullptr) << kind.Name;
    EXPECT_FALSE(hint->HasContent()) << kind.Name;
  }
}

TEST(NxHintedControls, SettingTheHintCopiesItAndKeepsTheOwnedObject) {
  for (const THintedKind& kind : Kinds) {
    const auto source = kind.Make(), target = kind.Make();
    TOxHintInfo* sourceHint = PublishedOfficeHint(source.get());
    sourceHint->SetTitle("Launch rFactor");
    sourceHint->Notes()->SetText("Starts the simulator");
    TOxHintInfo* owned = PublishedOfficeHint(target.get());
    // Assigns through the property's setter, not through the owned object.
    GetPropInfo(target.get(), "OfficeHint")->SetObject(target.get(), sourceHint);
    // The owned object stays the same one after the assignment.
    EXPECT_EQ(PublishedOfficeHint(target.get()), owned) << kind.Name;
    EXPECT_EQ(owned->Title(), "Launch rFactor") << kind.Name;
    // Changing the source afterwards must leave the target alone, which shows the values were
    // copied, not shared.
    sourceHint->SetTitle("Changed");
    sourceHint->Notes()->Clear();
    EXPECT_EQ(owned->Title(), "Launch rFactor") << kind.Name;
    // The notes' text ends in CR LF after its single line.
    EXPECT_EQ(owned->Notes()->Text(), "Starts the simulator\r\n") << kind.Name;
  }
}

TEST(NxHintedControls, TheLinkLabelIsAnEnhancedLinkLabel) {
  TNxURLLabel label(nullptr);
  label.SetURL("https://example.org/");
  EXPECT_NE(dynamic_cast<TEcURLLabel*>(&label), nullptr);
  EXPECT_EQ(label.URL(), "https://example.org/");
  EXPECT_NE(GetPropInfo(&label, "URL"), nullptr);
}
