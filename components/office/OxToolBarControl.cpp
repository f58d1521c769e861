/*
 * Implements the toolbar-control base. A new dock side re-measures and repaints the control, the
 * index is looked up in the toolbar's items, and binding a toolbar ends any quick access binding.
 */
#include "components/office/OxToolBarControl.h"

#include "components/office/OxQuickAccessToolBar.h"
#include "components/office/OxToolBar.h"

// A new size fires OnResize, which may free the control.
void TOxCustomToolBarControl::SetPosition(TDockAlign Value) {
  if (FPosition == Value) return;
  FPosition = Value;
  const TLiveGuard alive(this);
  AdjustSize();
  if (alive) Invalidate();
}

int TOxCustomToolBarControl::GetIndexOnToolBar() const {
  return FOxToolBar ? FOxToolBar->IndexOfItem(const_cast<TOxCustomToolBarControl*>(this)) : -1;
}

void TOxCustomToolBarControl::SetOxToolBar(TOxCustomToolBar* Value) {
  FOxToolBar = Value;
  // A null toolbar leaves the quick access link as it is.
  if (Value) FQuickAccessToolBar = nullptr;
}

void TOxCustomToolBarControl::SetQuickAccessToolBar(TOxCustomQuickAccessToolBar* Value) { FQuickAccessToolBar = Value; }
