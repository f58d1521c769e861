#include "components/office/OxToolBar.h"

TRect TOxCustomToolBar::CaptionRect() const { return TRect{}; }

TRect TOxCustomToolBar::ContentRect() const { return ClientRect(); }

bool TOxCustomToolBar::RightHandleShown() const { return FShowRightHandle && !IsFloating() && !FFullSize; }

TRect TOxCustomToolBar::RightHandleRect() const {
  if (IsVertical()) return TRect{0, Height() - ToolBarMetrics::HandleLength, Width(), Height()};
  return TRect{Width() - ToolBarMetrics::HandleLength, 0, Width(), Height()};
}

bool TOxCustomToolBar::CaptionIndicatorShown() const {
  return FShowOptionIndicator && !FShowRightHandle && !IsFloating() && FShowCaption && !IsVertical();
}

TRect TOxCustomToolBar::CaptionIndicatorRect() const { return TRect{}; }

TRect TOxCustomToolBar::FloatingCloseButtonRect() const { return TRect{}; }

TRect TOxCustomToolBar::FloatingOptionButtonRect() const { return TRect{}; }

void TOxCustomToolBar::Paint() {}
