// The log set's install label, which lets a parent of its own colour show
// through it with themes on, stops painting when the parent's erase under it
// frees the label, the parent or the form.

#include <gtest/gtest.h>

#include "components/logalert/LaInstallLabel.h"
#include "support/ParentEraseWalk.h"
#include "support/ScopedThemes.h"

TEST(LaFreedUnderParentErase, ThePaintingEndsWithWhatTheParentsEraseFreed) {
  const TScopedThemes themes(true);
  WalkParentErasesFreeing({
      {"an install label", [](TForm& Form) -> TControl* { return OnPanel<TLaInstallLabel>(Form); }, PaintOnto},
  });
}
