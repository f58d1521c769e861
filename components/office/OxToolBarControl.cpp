#include "components/office/OxToolBarControl.h"

#include "components/office/OxQuickAccessToolBar.h"
#include "components/office/OxToolBar.h"

void TOxCustomToolBarControl::SetPosition(TDockAlign Value) {
  if (FPosition == Value) return;
  FPosition = Value;
  AdjustSize();
  Invalidate();
}

int TOxCustomToolBarControl::GetIndexOnToolBar() const {
  return FOxToolBar ? FOxToolBar->IndexOfItem(const_cast<TOxCustomToolBarControl*>(this)) : -1;
}

void TOxCustomToolBarControl::SetOxToolBar(TOxCustomToolBar* Value) {
  FOxToolBar = Value;
  if (Value) FQuickAccessToolBar = nullptr;
}

void TOxCustomToolBarControl::SetQuickAccessToolBar(TOxCustomQuickAccessToolBar* Value) { FQuickAccessToolBar = Value; }
