// Dragging, docking and floating of the toolbar, and what it asks of its
// dock panel and floating window.
#include "components/office/OxToolBar.h"

void TOxCustomToolBar::BeginDrag(TShiftState Shift, int X, int Y) {
  (void)Shift;
  (void)X;
  (void)Y;
}

void TOxCustomToolBar::FloatAt(int X, int Y, bool UsePoint) {
  (void)X;
  (void)Y;
  (void)UsePoint;
}

void TOxCustomToolBar::CloseFloating() {}

void TOxCustomToolBar::LoadUnDockedState() {}

void TOxCustomToolBar::SaveUnDockedState() {}

TRect TOxCustomToolBar::DragGripRect() const {
  if (!HasDragGrip()) return TRect{};
  return IsVertical() ? TRect{0, 0, Width(), ToolBarMetrics::GripLength}
                      : TRect{0, 0, ToolBarMetrics::GripLength, Height()};
}

TRect TOxCustomToolBar::FloatingCaptionDragRect() const { return TRect{}; }

bool TOxCustomToolBar::IsDockPanel(const TWinControl* Control) const {
  (void)Control;
  return false;
}

bool TOxCustomToolBar::IsOwnFloatingWindow(const TWinControl* Control) const {
  return Control && reinterpret_cast<const TWinControl*>(FFloatingWindow) == Control;
}

int TOxCustomToolBar::JoinDockPanel(TOxDockPanel* Panel) {
  FDockPanel = Panel;
  return 0;
}

void TOxCustomToolBar::LeaveDockPanel() {}

void TOxCustomToolBar::PassBoundsToDockPanel(int& ALeft, int& ATop, int& AWidth, int& AHeight) {
  (void)ALeft;
  (void)ATop;
  (void)AWidth;
  (void)AHeight;
}

void TOxCustomToolBar::TellDockPanelVisibility() {}

void TOxCustomToolBar::MoveToOwnDockRow() {}

void TOxCustomToolBar::RelayoutDockRows() {}

TCustomOxToolBarStyler* TOxCustomToolBar::DockPanelStyler() const { return nullptr; }

TBitmap* TOxCustomToolBar::DockPanelBackground() const { return nullptr; }

void TOxCustomToolBar::FitFloatingWindow() {}

void TOxCustomToolBar::ShowFloatingWindow(bool Show) { (void)Show; }

void TOxCustomToolBar::StopFloatingTimer() {}

bool TOxCustomToolBar::DragMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  (void)Button;
  (void)Shift;
  (void)X;
  (void)Y;
  return false;
}

void TOxCustomToolBar::DragMouseMove(TShiftState Shift, int X, int Y) {
  (void)Shift;
  (void)X;
  (void)Y;
}

void TOxCustomToolBar::DragMouseLeave() {}

void TOxCustomToolBar::FloatingVisibilityTimer() {}
