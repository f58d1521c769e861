#include "components/office/OxToolBarControl.h"

void TOxCustomToolBarControl::SetPosition(TDockAlign Value) {
  if (FPosition == Value) return;
  FPosition = Value;
  AdjustSize();
  Invalidate();
}
