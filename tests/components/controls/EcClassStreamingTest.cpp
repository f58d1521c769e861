// Every component class of the enhanced controls streams its published
// properties and reads them back; a form holding one of each reads back
// whole.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/controls/EcBckgnd.h"
#include "components/controls/EcBtnEdt.h"
#include "components/controls/EcClasses.h"
#include "components/controls/EcFrameController.h"
#include "components/controls/EcPrgres.h"
#include "components/controls/EcStatus.h"
#include "components/controls/EcVersionInfo.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "tests/components/controls/EcClassCases.h"
#include "tests/support/ClassRoundTrip.h"
#include "tests/support/ControlPlacement.h"
#include "tests/support/StreamedText.h"

namespace {

using testing_support::TClassStreamingCase;

// Each class's case is a block of its own.
std::vector<TClassStreamingCase> EcCases() {
  std::vector<TClassStreamingCase> cases;
  // The status bar: its borders and height are always written. Aligned to
  // the bottom, the alignment places it. A bar in AutoStyle takes its
  // standard border width and height when loaded (the form test gives them
  // to a bar that is not); a border style of its own ends AutoStyle. About
  // is never written (so for every class).
  cases.push_back({TEcStatusBar::StaticClass(),
                   {"Left", "Top", "Width", "Height", "TabOrder", "BorderOuter", "BorderInner", "BorderSides",
                    "BorderWidth"},
                   {},
                   {{"BorderOuter", {"AutoStyle"}}, {"BorderInner", {"AutoStyle"}}, {"BorderSides", {"AutoStyle"}}},
                   {"Left", "Top", "Width", "Height", "BorderWidth", "About"}});
  // A status pane: its fill colour follows its colour until it is given
  // one; its font colour is remembered as its text colour.
  cases.push_back({TEcStatusPane::StaticClass(),
                   {"Left", "Top"},
                   {},
                   {{"FillColor", {"ParentFillColor"}}, {"Color", {"FillColor"}}},
                   {"About"}});
  cases.push_back({TEcFieldStatus::StaticClass(),
                   {"Left", "Top"},
                   {},
                   {{"FillColor", {"ParentFillColor"}}, {"Color", {"FillColor"}}},
                   {"About"}});
  // The progress bar: the bar style sets the percent text and the interior
  // offset, the bar colour is the font's; a bar narrower than high is
  // vertical. The completed parts are limited to the total, 0 in a fresh bar
  // (the form test gives both).
  cases.push_back({TEcProgressBar::StaticClass(),
                   {"Left", "Top", "BorderWidth", "Font"},
                   {},
                   {{"BarStyle", {"ShowPercent", "InteriorOffset"}},
                    {"BarColor", {"Font", "ParentFont"}},
                    {"Constraints.MaxWidth", {"Orientation"}}},
                   {"PartsComplete", "About"}});
  cases.push_back({TEcSeparator::StaticClass(), {"Left", "Top", "ShowGradient"}, {}, {}, {"About"}});
  // A fresh reader has read the running program: its path is the file read.
  cases.push_back({TEcVersionInfo::StaticClass(), {"FilePath"}, {}, {}, {"About"}});
  cases.push_back({TEcButtonPair::StaticClass(), {"Left", "Top", "Width", "Height"}, {}, {}, {}});
  // The focus colour follows the colour while they are the same; hot
  // tracking shows the frame.
  cases.push_back({TEcFrameController::StaticClass(),
                   {},
                   {},
                   {{"Color", {"FocusColor"}}, {"FrameHotTrack", {"FrameVisible"}}},
                   {"About"}});
  cases.push_back({TEcRegIniFile::StaticClass(), {}, {}, {}, {"About"}});
  return cases;
}

TEST(EcClassStreaming, EveryClassIsRegisteredAndHasARoundTrip) {
  std::vector<TClassStreamingCase> cases = EcCases();
  for (TClassStreamingCase& standard : EcStdCases()) cases.push_back(std::move(standard));
  testing_support::ExpectEveryClassHasACase(EcClasses(), cases);
}

TEST(EcClassStreaming, EveryClassWritesAndReadsBackItsPublishedProperties) {
  testing_support::TControlPlacement placement;
  testing_support::ExpectClassesRoundTrip(EcCases(), std::ref(placement));
}

}  // namespace

namespace {

using testing_support::AddNamed;

// A status line as the launcher's main window has one (a bar that keeps
// borders of its own, two panes and a progress bar half done), a vertical
// separator, a version reader, a button pair and the frame controller the
// panes follow.
TEST(EcClassStreaming, AFormHoldingOneOfEachComponentReadsBackWhole) {
  TForm form(nullptr);
  form.SetName("Main");
  form.SetBounds(0, 0, 400, 300);
  auto* storage = AddNamed<TEcRegIniFile>(&form, nullptr, "Storage");
  storage->SetPath("Vornaxis.ini");
  auto* frames = AddNamed<TEcFrameController>(&form, nullptr, "Frames");
  frames->SetRegIniFile(storage);
  frames->SetFrameStyle(fsLowered);
  auto* bar = AddNamed<TEcStatusBar>(&form, &form, "Status");
  bar->SetBorderOuter(fsLowered);
  bar->SetBorderWidth(2);
  bar->SetHeight(24);
  bar->SetSimpleCaption("Ready");
  auto* pane = AddNamed<TEcStatusPane>(&form, bar, "Hints");
  pane->SetCaption("Scanning");
  pane->SetAutoHint(true);
  pane->SetFrameController(frames);
  auto* lines = AddNamed<TEcFieldStatus>(&form, bar, "Lines");
  lines->SetFieldLabel("Lines:");
  lines->SetCaption("0");
  lines->SetFillColor(clInfoBk);
  auto* progress = AddNamed<TEcProgressBar>(&form, bar, "Progress");
  progress->SetBarStyle(bsLED);
  progress->SetTotalParts(10);
  progress->SetPartsComplete(5);
  auto* separator = AddNamed<TEcSeparator>(&form, &form, "Rule");
  separator->SetOrientation(orVertical);
  separator->SetHighlightLocation(hlLowerRight);
  AddNamed<TEcVersionInfo>(&form, nullptr, "VerInfo")->SetFilePath("/opt/rFactor/rFactor.exe");
  auto* pair = AddNamed<TEcButtonPair>(&form, &form, "Buttons");
  pair->SetFlat(true);
  pair->SetFocusControl(bar);
  TForm copy(nullptr);
  const String text = testing_support::ExpectFormReadsBackWhole(&form, &copy);
  auto* barCopy = dynamic_cast<TEcStatusBar*>(copy.FindComponent("Status"));
  ASSERT_NE(barCopy, nullptr) << text;
  EXPECT_FALSE(barCopy->AutoStyle());
  EXPECT_EQ(barCopy->BorderWidth(), 2);
  EXPECT_EQ(barCopy->Height(), 24);
  auto* paneCopy = dynamic_cast<TEcStatusPane*>(copy.FindComponent("Hints"));
  ASSERT_NE(paneCopy, nullptr);
  EXPECT_EQ(paneCopy->Parent(), barCopy);
  EXPECT_EQ(paneCopy->FrameController(), copy.FindComponent("Frames"));
  EXPECT_EQ(dynamic_cast<TEcFrameController*>(copy.FindComponent("Frames"))->RegIniFile(),
            copy.FindComponent("Storage"));
  auto* linesCopy = dynamic_cast<TEcFieldStatus*>(copy.FindComponent("Lines"));
  EXPECT_EQ(linesCopy->FieldLabel(), "Lines:");
  EXPECT_EQ(linesCopy->FillColor(), clInfoBk);
  EXPECT_FALSE(linesCopy->ParentFillColor());
  auto* progressCopy = dynamic_cast<TEcProgressBar*>(copy.FindComponent("Progress"));
  EXPECT_EQ(progressCopy->TotalParts(), 10u);
  EXPECT_EQ(progressCopy->PartsComplete(), 5u);
  EXPECT_EQ(progressCopy->Percent(), 50);
  EXPECT_FALSE(progressCopy->ShowPercent());
  auto* separatorCopy = dynamic_cast<TEcSeparator*>(copy.FindComponent("Rule"));
  EXPECT_EQ(separatorCopy->Orientation(), orVertical);
  EXPECT_EQ(separatorCopy->Width(), 2);
  EXPECT_EQ(separatorCopy->Height(), 200);
  EXPECT_EQ(dynamic_cast<TEcVersionInfo*>(copy.FindComponent("VerInfo"))->FilePath(), "/opt/rFactor/rFactor.exe");
  auto* pairCopy = dynamic_cast<TEcButtonPair*>(copy.FindComponent("Buttons"));
  EXPECT_TRUE(pairCopy->Flat());
  EXPECT_TRUE(pairCopy->MainButton()->Flat());
  EXPECT_EQ(pairCopy->FocusControl(), barCopy);
  EXPECT_EQ(pairCopy->ComponentCount(), 2);
}

}  // namespace

namespace {

// A form resource gives the completed parts before their total: they are
// kept while it is read and limited to the total once it is.
TEST(EcClassStreaming, AProgressBarReadsItsPartsBeforeTheirTotal) {
  const struct {
    const char* Parts;
    std::uint32_t Expected;
  } cases[] = {{"  PartsComplete = 4", 4u}, {"  PartsComplete = 7", 5u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Parts);
    TEcProgressBar bar(nullptr);
    testing_support::ReadInto(testing_support::TextAsBytes(testing_support::TextLines({
                                  "object Progress: TEcProgressBar",
                                  c.Parts,
                                  "  TotalParts = 5",
                                  "end",
                              })),
                              &bar);
    EXPECT_EQ(bar.PartsComplete(), c.Expected);
    EXPECT_EQ(bar.TotalParts(), 5u);
  }
}

}  // namespace
