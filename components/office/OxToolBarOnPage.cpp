// The toolbar on a ribbon page: its place in the page's row of toolbars.

#include "components/office/OxPage.h"
#include "components/office/OxToolBar.h"

// ---------------------------------------------------------------------------
// The place in the row

int TOxCustomToolBar::ToolBarIndex() const {
  const auto* page = dynamic_cast<const TOxPage*>(Parent());
  return page ? page->IndexOfToolBar(this) : -1;
}

void TOxCustomToolBar::SetToolBarIndex(int Value) {
  if (auto* page = dynamic_cast<TOxPage*>(Parent())) page->MoveToolBar(this, Value);
}

void TOxCustomToolBar::ArrangePage() {
  if (IsFloating()) return;
  if (auto* page = dynamic_cast<TOxPage*>(Parent())) page->ArrangeToolBars();
}

void TOxCustomToolBar::LeavePage() {
  if (auto* page = dynamic_cast<TOxPage*>(Parent())) page->RemoveToolBar(this);
}
