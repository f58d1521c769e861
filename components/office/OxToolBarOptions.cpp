// The option button and the option selector of the toolbar.
#include "components/office/OxToolBar.h"

void TOxCustomToolBar::OptionClick() {}

void TOxCustomToolBar::CaptionOptionClick() {}

void TOxCustomToolBar::ShowOptionSelector(int X, int Y, bool AtPoint) {
  (void)X;
  (void)Y;
  (void)AtPoint;
}

void TOxCustomToolBar::PopulateOptionSelector() {}

void TOxCustomToolBar::HideOptionSelector() {}

bool TOxCustomToolBar::OptionSelectorVisible() const { return false; }
