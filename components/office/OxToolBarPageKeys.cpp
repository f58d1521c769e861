// The keyboard on a ribbon page: the glow buttons of a toolbar report their
// key-downs here. In the page's key-tip mode letters and digits type a key
// tip; Left and Right move the focus along the toolbar and on to the
// neighbouring toolbars of the page; Escape and Up give the focus back to
// the pager.

#include <algorithm>
#include <vector>

#include "components/office/OxCompactWindow.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxPage.h"
#include "components/office/OxToolBar.h"

namespace {

bool IsKeyTipKey(int Key) { return (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z'); }

}  // namespace

void TOxCustomToolBar::TakeGlowButtonKeys(TControl* Control) {
  if (auto* button = dynamic_cast<TOxCustomGlowButton*>(Control))
    button->OnToolBarKeyDown = [this](TObject* Sender, int& Key, TShiftState) { PageKeyDown(Sender, Key); };
}

void TOxCustomToolBar::PageKeyDown(TObject* Sender, int Key) {
  auto* sender = dynamic_cast<TWinControl*>(Sender);
  if (!sender) return;
  auto* page = dynamic_cast<TOxPage*>(Parent());
  TOxToolBarPager* pager = page ? page->Pager() : nullptr;
  if (page && page->KeyTipMode()) {
    if (IsKeyTipKey(Key)) return page->TypeKeyTip(static_cast<char>(Key));
    page->HideShortCutHints();
    if (Key == VK_ESCAPE && pager) pager->ShowShortCutHints();
  }
  if ((Key == VK_ESCAPE || Key == VK_UP) && pager && pager->CanFocus()) return pager->SetFocus();
  if (Key == VK_LEFT || Key == VK_RIGHT) MoveFocusFrom(sender, Key == VK_RIGHT);
}

void TOxCustomToolBar::MoveFocusFrom(TWinControl* Sender, bool Forward) {
  std::vector<TWinControl*> order;
  GetTabOrderList(order);
  TDbgList<TControl> list;
  for (TWinControl* control : order) list.Add(control);
  RemoveUnfocusableControls(&list);
  const int at = list.IndexOf(Sender);
  const int next = at + (Forward ? 1 : -1);
  if (at >= 0 && next >= 0 && next < list.Count()) {
    if (auto* control = dynamic_cast<TWinControl*>(list.Items(next)); control && control->CanFocus()) control->SetFocus();
    return;
  }
  auto* page = dynamic_cast<TOxPage*>(Parent());
  if (!page) return;
  TDbgList<TOxCustomToolBar> bars;
  page->GetToolBarsByLeft(bars);
  const int index = bars.IndexOf(this);
  if (index < 0 || bars.Count() == 0) return;
  TOxCustomToolBar* neighbour = bars.Items((index + (Forward ? 1 : bars.Count() - 1)) % bars.Count());
  if (TWinControl* target = neighbour->EdgeFocusableControl(Forward)) target->SetFocus();
}

TWinControl* TOxCustomToolBar::EdgeFocusableControl(bool First) const {
  if (FCompacted) {
    TWinControl* button = FCompactButton;
    return button && button->CanFocus() ? button : nullptr;
  }
  std::vector<TWinControl*> order;
  GetTabOrderList(order);
  if (!First) std::reverse(order.begin(), order.end());
  for (TWinControl* control : order) {
    if (dynamic_cast<THintWindow*>(control) || dynamic_cast<TCompactWindow*>(control) ||
        dynamic_cast<TOxCustomToolBar*>(control))
      continue;
    if (control->CanFocus()) return control;
  }
  return nullptr;
}
