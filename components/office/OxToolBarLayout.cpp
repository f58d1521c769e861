#include "components/office/OxToolBar.h"

TControl* TOxCustomToolBar::GetItem(int Index) const {
  return Index >= 0 && Index < FItems.Count() ? FItems.Items(Index) : nullptr;
}

void TOxCustomToolBar::MoveItem(int FromIndex, int ToIndex) {
  if (FromIndex == ToIndex || !GetItem(FromIndex) || !GetItem(ToIndex)) return;
  FItems.Move(FromIndex, ToIndex);
  PositionControls(true);
  ArrangeControls();
}

void TOxCustomToolBar::AddToolBarControl(TControl* Control) {
  if (!Control) return;
  if (FItems.IndexOf(Control) < 0) FItems.Add(Control);
  FUsage.Add(Control);
  PositionControls(true);
}

void TOxCustomToolBar::RemoveToolBarControl(TControl* Control) {
  if (FItems.Remove(Control) < 0) return;
  FUsage.Remove(Control);
  FOverflow.Remove(Control);
  PositionControls(true);
}

void TOxCustomToolBar::RebuildItemList() {}

void TOxCustomToolBar::AlignControls(TControl* AControl, TRect& Rect) { TCustomControl::AlignControls(AControl, Rect); }

void TOxCustomToolBar::PositionControls(bool DoUpdateSize) { (void)DoUpdateSize; }

void TOxCustomToolBar::UpdateSize() {}

void TOxCustomToolBar::ArrangeControls() {}

void TOxCustomToolBar::RestoreOverflowControl(TControl* Control) { (void)Control; }

void TOxCustomToolBar::RestoreAllOverflowControls() { FOverflow.Clear(); }

void TOxCustomToolBar::SetDockAlign(TDockAlign Value) { FDockAlign = Value; }

int TOxCustomToolBar::GetShrinkRoom() const {
  return IsVertical() ? Height() - Constraints()->MinHeight() : Width() - Constraints()->MinWidth();
}

int TOxCustomToolBar::GetGrowRoom() const {
  return IsVertical() ? Constraints()->MaxHeight() - Height() : Constraints()->MaxWidth() - Width();
}

void TOxCustomToolBar::SetFloatingRows(int Count) { (void)Count; }

bool TOxCustomToolBar::CalcFloatingSize(int Rows, int& AWidth, int& AHeight) const {
  (void)Rows;
  (void)AWidth;
  (void)AHeight;
  return false;
}

int TOxCustomToolBar::GetMaxFloatingRows() const { return 1; }

int TOxCustomToolBar::CalcFloatingRowThickness() const { return ToolBarMetrics::DefaultThickness; }

void TOxCustomToolBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

int TOxCustomToolBar::HandleLength() const {
  return FShowRightHandle ? ToolBarMetrics::HandleLength : ToolBarMetrics::NoHandleLength;
}

bool TOxCustomToolBar::HasDragGrip() const {
  return CurrentStyler()->DragGripStyle() != TDragGripStyle::dsNone && !OnRibbonPage() && !InCompactWindow() &&
         !IsFloating();
}

int TOxCustomToolBar::GripOffset() const { return HasDragGrip() ? ToolBarMetrics::GripLength + 2 : 2; }

int TOxCustomToolBar::CaptionOffset() const {
  return FShowCaption && FCaptionPosition == TCaptionPosition::cpTop ? FCaptionHeight + 2 : 2;
}

bool TOxCustomToolBar::IsSeparator(TControl* Control) const {
  auto* control = dynamic_cast<TOxCustomToolBarControl*>(Control);
  return control && control->IsSeparator();
}

int TOxCustomToolBar::LengthOf(const TControl* Control) const {
  return IsVertical() ? Control->Height() : Control->Width();
}

void TOxCustomToolBar::OptionSelectorHidden() {
  ArrangeControls();
  Invalidate();
}
