// Every component class of the simulator file set streams its published
// properties and reads them back; a form holding one of each reads back whole.

#include <gtest/gtest.h>

#include <vector>

#include "components/simfiles/NxApplicationData.h"
#include "components/simfiles/NxClasses.h"
#include "components/simfiles/NxComboBox.h"
#include "components/simfiles/NxLFSReplay.h"
#include "components/simfiles/NxLabel.h"
#include "components/simfiles/NxRFactorCore.h"
#include "components/simfiles/NxURLLabel.h"
#include "framework/controls/Forms.h"
#include "tests/support/ClassRoundTrip.h"
#include "tests/support/ControlPlacement.h"
#include "tests/support/StreamedText.h"

namespace {

using testing_support::PlacedWrites;
using testing_support::AddNamed;
using testing_support::TClassStreamingCase;

std::vector<TClassStreamingCase> SimFilesCases() {
  return {
      {TNxRFactorCore::StaticClass(), {}},
      // The application-data folder is worked out, never written.
      {TNxApplicationData::StaticClass(), {}},
      {TNxLFSReplay::StaticClass(), {}},
      // A label sizes itself to its caption.
      {TNxLabel::StaticClass(), PlacedWrites(), {}, {}, {"Width", "Height"}},
      // A link label starts with a font of its own in its link colour, which
      // its visited state, its colours and its rotation change. About has one
      // value only.
      {TNxURLLabel::StaticClass(),
       PlacedWrites({"Font"}),
       {},
       {{"Angle", {"Rotation", "Font"}},
        {"Rotation", {"Font"}},
        {"Visited", {"Font"}},
        {"UnvisitedColor", {"Font"}},
        {"CondenseCaption", {"AutoSize"}}},
       {"Width", "Height", "About"}},
      // An item index needs items (the form test has them).
      {TNxComboBox::StaticClass(), PlacedWrites({"TabOrder"}), {}, {}, {"ItemIndex"}},
  };
}

TEST(NxClassStreaming, EveryClassIsRegisteredAndHasARoundTrip) {
  testing_support::ExpectEveryClassHasACase(SimFilesClasses(), SimFilesCases());
}

TEST(NxClassStreaming, EveryClassWritesAndReadsBackItsPublishedProperties) {
  testing_support::TControlPlacement placement;
  testing_support::ExpectClassesRoundTrip(SimFilesCases(), std::ref(placement));
}

TEST(NxClassStreaming, AStoreWritesOnlyWhatDiffersFromItsDefaults) {
  TNxLFSReplay replay(nullptr);
  replay.SetName("Replays");
  replay.SetLFSRootPath("C:\\LFS\\");
  replay.SetShowHotlapsOnly(false);
  EXPECT_EQ(testing_support::BytesAsText(testing_support::WrittenBytes(&replay)),
            testing_support::TextLines({"object Replays: TNxLFSReplay", "  LFSRootPath = 'C:\\LFS\\'",
                                        "  ShowHotlapsOnly = False", "end"}));
}


// As the data module and the windows of the launcher hold them.
TEST(NxClassStreaming, AFormHoldingOneOfEachComponentReadsBackWhole) {
  TForm form(nullptr);
  form.SetName("Main");
  AddNamed<TNxRFactorCore>(&form, "RFCore")->SetRootPath("/games/rFactor/");
  auto* data = AddNamed<TNxApplicationData>(&form, "ApplicationData");
  data->SetCustomDataPath(".Vornaxis");
  data->SetIniFile("Vornaxis.ini");
  AddNamed<TNxLFSReplay>(&form, "Replays")->SetShowMultiplayerReplays(true);
  auto* label = AddNamed<TNxLabel>(&form, "Percent");
  label->SetCaption("50 %");
  label->OfficeHint()->SetTitle("Grip");
  AddNamed<TNxURLLabel>(&form, "Link")->OfficeHint()->Notes()->Add("Opens the site");
  auto* combo = AddNamed<TNxComboBox>(&form, "Profiles");
  combo->Items()->Add("Bob");
  combo->Items()->Add("Alice");
  combo->SetItemIndex(1);
  combo->OfficeHint()->SetTitle("Player profile");
  const String bytes = testing_support::WrittenBytes(&form);
  const String text = testing_support::BytesAsText(bytes);

  TForm copy(nullptr);
  testing_support::ReadInto(bytes, &copy);
  EXPECT_EQ(testing_support::WrittenText(&copy), text);
  const auto* dataCopy = dynamic_cast<TNxApplicationData*>(copy.FindComponent("ApplicationData"));
  ASSERT_NE(dataCopy, nullptr);
  EXPECT_EQ(dataCopy->IniFile(), "Vornaxis.ini");
  EXPECT_EQ(dynamic_cast<TNxRFactorCore*>(copy.FindComponent("RFCore"))->RootPath(), "/games/rFactor/");
  EXPECT_TRUE(dynamic_cast<TNxLFSReplay*>(copy.FindComponent("Replays"))->ShowMultiplayerReplays());
  const auto* comboCopy = dynamic_cast<TNxComboBox*>(copy.FindComponent("Profiles"));
  ASSERT_NE(comboCopy, nullptr);
  EXPECT_EQ(comboCopy->Text(), "Alice");
  EXPECT_EQ(comboCopy->OfficeHint()->Title(), "Player profile");
  EXPECT_EQ(dynamic_cast<TNxLabel*>(copy.FindComponent("Percent"))->OfficeHint()->Title(), "Grip");
}

}  // namespace
