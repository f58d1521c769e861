// The enhanced controls that show their parent through themselves (a
// transparent panel, group box, button, track bar or page control, and the
// themed faces that paint the parent first) stop painting when the parent's
// erase under them frees the control, the parent or the form.

#include <gtest/gtest.h>

#include "components/controls/EcButton.h"
#include "components/controls/EcPageCtrl.h"
#include "components/controls/EcPanel.h"
#include "components/controls/EcTrkBar.h"
#include "support/ParentEraseWalk.h"
#include "support/ScopedThemes.h"

TEST(EcFreedUnderParentErase, ThePaintingEndsWithWhatTheParentsEraseFreed) {
  const TScopedThemes themes(true);
  WalkParentErasesFreeing({
      {"a transparent panel repainted whole", [](TForm& Form) -> TControl* {
         auto* panel = OnPanel<TEcPanel>(Form);
         panel->SetTransparent(true);
         panel->SetFullRepaint(true);
         return panel;
       }, EraseOnto},
      {"a transparent group box", Transparent<TEcGroupBox>(), EraseOnto},
      {"a themed group box", [](TForm& Form) -> TControl* { return OnPanel<TEcGroupBox>(Form); }, PaintOnto},
      {"a transparent button", Transparent<TEcButton>(), EraseOnto},
      {"a themed button", [](TForm& Form) -> TControl* { return OnPanel<TEcButton>(Form); }, PaintOnto},
      {"a transparent track bar", Transparent<TEcTrackBar>(), EraseOnto},
      {"a transparent page control", Transparent<TEcPageControl>(), PaintOnto},
  });
}
