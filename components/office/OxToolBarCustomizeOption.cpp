// The "Customize" entry of a toolbar's option selector window.
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarCustomizer.h"
#include "framework/graphics/GdiDraw.h"

// With a customizer, its Customize text and the caption are joined by a space, so "Customize" and
// "Main" give "Customize Main"; without one, the text is the caption alone.
String CustomizeOptionText(const TOxCustomToolBar* ToolBar) {
  if (!ToolBar->Customizer()) return ToolBar->Caption();
  return ToolBar->Customizer()->DialogSettings()->Customize() + " " + ToolBar->Caption();
}

TCustomizeOption::TCustomizeOption(TComponent* AOwner) : TOptionSelectorPanel(AOwner) {}

void TCustomizeOption::UpdateSize() {
  // The width is the text plus both margins plus 12, and the height is always 25: 80 pixels of
  // text with a margin of 3 give 98.
  SetBounds(Left(), Top(), Canvas()->TextWidth(FText) + 2 * Margin() + 12, 25);
}

TRect TCustomizeOption::ItemRect() const {
  return Rect(Margin(), Margin(), Width() - Margin(), Height() - Margin());
}

bool TCustomizeOption::InItem(int X, int Y) const { return PtInRect(ItemRect(), Point(X, Y)); }

void TCustomizeOption::SetHighlighted(bool Value) {
  if (FHighlighted == Value) return;
  FHighlighted = Value;
  Invalidate();
}

void TCustomizeOption::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TOptionSelectorPanel::MouseDown(Button, Shift, X, Y);
  if (alive && InItem(X, Y)) SetHighlighted(true);
}

void TCustomizeOption::MouseMove(TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TOptionSelectorPanel::MouseMove(Shift, X, Y);
  if (!alive) return;
  // Outside the item the highlight goes off. Inside, it comes back only while the left button is
  // up, so dragging in with the button held lights nothing.
  if (!InItem(X, Y)) SetHighlighted(false);
  else if (!Shift.Contains(TShiftStateFlag::ssLeft)) SetHighlighted(true);
}

void TCustomizeOption::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TOptionSelectorPanel::MouseUp(Button, Shift, X, Y);
  // Only a release inside an item that is still highlighted acts. The selector window is hidden
  // first, and because that may free the toolbar, Customize runs only if the toolbar survived.
  if (!alive || !FHighlighted || !InItem(X, Y)) return;
  SetHighlighted(false);
  TOxCustomToolBar* toolBar = OxToolBar();
  const TLiveGuard toolBarAlive(toolBar);
  if (auto* window = dynamic_cast<TOptionSelectorWindow*>(Owner())) window->Hide();
  if (toolBarAlive) toolBar->Customize();
}

void TCustomizeOption::CMMouseLeave(TMessage& Message) {
  const TLiveGuard alive(this);
  TOptionSelectorPanel::CMMouseLeave(Message);
  if (alive) SetHighlighted(false);
}

void TCustomizeOption::Paint() {
  TOptionSelectorPanel::Paint();
  const TOxCustomToolBar* toolBar = OxToolBar();
  if (!toolBar) return;
  TCustomOxToolBarStyler* styler = toolBar->CurrentStyler();
  // Menu styler colours are used only when the toolbar has a menu.
  const TCustomOxMenuStyler* menuStyler = toolBar->Menu() ? styler->ActiveMenuStyler() : nullptr;
  const TButtonAppearance* button = styler->ButtonAppearance();
  // Unhighlighted, both face colours stay clNone.
  TColor from = clNone, to = clNone, text;
  if (FHighlighted) {
    from = menuStyler ? menuStyler->RootItem()->SelectedColor() : button->ColorDown();
    to = menuStyler ? menuStyler->RootItem()->SelectedColorTo() : button->ColorDownTo();
    text = menuStyler ? menuStyler->RootItem()->SelectedTextColor() : button->CaptionTextColorDown();
  } else {
    text = menuStyler ? menuStyler->RootItem()->SelectedTextColor() : button->CaptionTextColor();
  }
  TCanvas* canvas = Canvas();
  const TRect item = ItemRect();
  PaintSelectorFace(canvas, item, from, to);
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->SetColor(text);
  // The text keeps 4 pixels from each side of the item and is centred both ways.
  TRect textRect = Rect(item.Left + 4, item.Top, item.Right - 4, item.Bottom);
  DrawText(canvas, FText, -1, textRect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}
