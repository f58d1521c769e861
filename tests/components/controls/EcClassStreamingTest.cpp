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
#include "tests/support/ClassRoundTrip.h"
#include "tests/support/StreamedText.h"

namespace {

using testing_support::TClassStreamingCase;

// A control is placed in a window beside another windowed control.
class TControlPlacement {
public:
  void operator()(TComponent* Instance) {
    auto* control = dynamic_cast<TControl*>(Instance);
    if (!control) return;
    auto host = std::make_unique<TForm>(nullptr);
    (new TPanel(host.get()))->SetParent(host.get());
    control->SetParent(host.get());
    FHosts.push_back(std::move(host));
  }

private:
  std::vector<std::unique_ptr<TForm>> FHosts;
};

// Each class's case is a block of its own.
std::vector<TClassStreamingCase> EcCases() {
  std::vector<TClassStreamingCase> cases;
  // The status bar: its borders and height are always written. Aligned to
  // the bottom, the alignment places it. A bar in AutoStyle takes its
  // standard border width and height when loaded (the form test gives them
  // to a bar that is not); a border style of its own ends AutoStyle. About
  // is never written (so for every class).
  cases.push_back({TEcStatusBar::StaticClass(),
                   {"Left", "Top", "Width", "Height", "BorderOuter", "BorderInner", "BorderSides", "BorderWidth"},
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
  testing_support::ExpectEveryClassHasACase(EcClasses(), EcCases());
}

TEST(EcClassStreaming, EveryClassWritesAndReadsBackItsPublishedProperties) {
  TControlPlacement placement;
  testing_support::ExpectClassesRoundTrip(EcCases(), std::ref(placement));
}

}  // namespace
