// The office controls that show their parent through themselves (the quick
// access toolbar over its pager's caption, a transparent glow button, a
// toolbar container) stop painting when the parent's erase under them frees
// the control, the parent or the form.

#include <gtest/gtest.h>

#include "components/office/OxGlowButton.h"
#include "components/office/OxPager.h"
#include "components/office/OxQuickAccessToolBar.h"
#include "components/office/OxToolBarContainer.h"
#include "support/ParentEraseWalk.h"

TEST(OxFreedUnderParentErase, ThePaintingEndsWithWhatTheParentsEraseFreed) {
  WalkParentErasesFreeing({
      {"a quick access toolbar", [](TForm& Form) -> TControl* {
         auto* pager = new TOxToolBarPager(&Form);
         pager->SetBounds(0, 0, 380, 150);
         pager->SetParent(&Form);
         auto* bar = new TOxQuickAccessToolBar(&Form);
         bar->SetBounds(10, 10, 120, 24);
         bar->SetParent(pager);
         return bar;
       }, PaintOnto},
      {"a transparent glow button", [](TForm& Form) -> TControl* {
         auto* button = OnPanel<TOxGlowButton>(Form);
         button->SetTransparent(true);
         return button;
       }, PaintOnto},
      {"a toolbar container", [](TForm& Form) -> TControl* { return OnPanel<TOxToolBarContainer>(Form); }, EraseOnto},
  });
}
