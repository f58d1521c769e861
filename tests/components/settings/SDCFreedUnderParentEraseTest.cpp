// The settings controls that show their parent through themselves: a
// transparent check box, radio button or collapse button, drawn themed under
// an active style, has the style paint its parent under it as it erases.
// The control's erase stops when the parent's erase frees the control, the
// parent or the form.

#include <gtest/gtest.h>

#include "components/settings/SDCApplication.h"
#include "components/settings/SDCCheckBox.h"
#include "components/settings/SDCRadioButton.h"
#include "components/settings/SDCTaskDialogControls.h"
#include "support/ParentEraseWalk.h"
#include "support/ScopedThemes.h"

TEST(SDCFreedUnderParentErase, TheEraseEndsWithWhatTheParentsEraseFreed) {
  const TScopedThemes themes(true);
  SDCApplication()->ResetThemedDrawing();
  ASSERT_TRUE(SDCApplication()->ThemedDrawing()) << "the parent is painted by the style only";
  WalkParentErasesFreeing({
      {"a transparent check box", Transparent<TSDCCheckBox>(), EraseOnto},
      {"a transparent radio button", Transparent<TSDCRadioButton>(), EraseOnto},
      {"a transparent collapse button", Transparent<TSDCCollapseButton>(), EraseOnto},
  });
}
