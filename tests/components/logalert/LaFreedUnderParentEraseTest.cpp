// The log set's labels that let a parent of their own colour show through
// them with themes on stop painting when the parent's erase under them frees
// the label, the parent or the form: the install label, and the plain label
// made opaque while themes were off (as the user may turn them on later)
// and given the parent's background by the themed style.

#include <gtest/gtest.h>

#include "components/logalert/LaInstallLabel.h"
#include "components/logalert/LaLabel.h"
#include "components/logalert/LaThemeRoutines.h"
#include "support/ParentEraseWalk.h"
#include "support/ScopedThemes.h"

namespace {

TControl* OpaqueLabelShowingItsParent(TForm& Form) {
  const TScopedThemes off(false);
  auto* label = OnPanel<TLaLabel>(Form);
  label->SetAutoSize(false);
  label->SetBounds(20, 20, 120, 80);
  AddThemedControlStyle(label, {TControlStyleFlag::csParentBackground});
  return label;
}

}  // namespace

TEST(LaFreedUnderParentErase, ThePaintingEndsWithWhatTheParentsEraseFreed) {
  const TScopedThemes themes(true);
  WalkParentErasesFreeing({
      {"an install label", [](TForm& Form) -> TControl* { return OnPanel<TLaInstallLabel>(Form); }, PaintOnto},
      {"a label", OpaqueLabelShowingItsParent, PaintOnto},
  });
}
