// The simulator's labels and combo box under the pointer's coming and going
// and the hint's showing: each handler frees the control, each holder up to
// the form or the form, and the program goes on without reading what was
// freed. The set's other components (the installation and the data folder)
// call nothing out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/simfiles/NxComboBox.h"
#include "components/simfiles/NxLabel.h"
#include "components/simfiles/NxURLLabel.h"
#include "support/CallOutWalk.h"

namespace {

using TCallOut = TCallOutOn<TFreeingForm>;

struct TPlaced {
  std::string Name;
  TPlaceControl<TFreeingForm> Place;
};

const std::vector<TPlaced>& PlacedControls() {
  static const std::vector<TPlaced> placed = {
      {"a nested label", [](TFreeingForm& S) -> TControl* {
         auto* label = S.Nested<TNxLabel>();
         label->SetCaption("Mods");
         return label;
       }},
      {"a nested URL label", [](TFreeingForm& S) -> TControl* {
         auto* label = S.Nested<TNxURLLabel>();
         label->SetCaption("Home page");
         return label;
       }},
      {"a nested combo box", [](TFreeingForm& S) -> TControl* {
         auto* combo = S.Nested<TNxComboBox>();
         combo->Items()->SetText("Alpha\nBeta\n");
         return combo;
       }},
  };
  return placed;
}

std::vector<TCallOut> CallOuts() {
  std::vector<TCallOut> callOuts;
  for (const TPlaced& placed : PlacedControls()) {
    for (TCallOut& hover : HoverCallOuts(placed.Name + "'s", placed.Place)) callOuts.push_back(std::move(hover));
    callOuts.push_back(ShowHintCallOut(placed.Name, placed.Place));
  }
  return callOuts;
}

}  // namespace

TEST(NxFreedByCallOuts, APointerComingOrLeavingOrAHintShowingMayFreeTheControlOrAnyHolder) {
  WalkCallOuts(CallOuts());
}

TEST(NxFreedByCallOuts, TheirHandlersMayReplaceThemselvesWhileTheyRun) { WalkReplacingCallOuts(CallOuts()); }
