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
#include "components/office/OxToolBarContainer.h"

namespace {

constexpr int MaxFocusDepth = 50;

bool IsKeyTipKey(int Key) { return (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z'); }

void InvalidateGlowButtonsIn(const TWinControl* Parent) {
  for (int i = 0; i < Parent->ControlCount(); ++i)
    if (auto* button = dynamic_cast<TOxCustomGlowButton*>(Parent->Controls(i))) button->Invalidate();
}

}  // namespace

void TOxCustomToolBar::TakeGlowButton(TOxCustomGlowButton* Button) {
  Button->SetAppearance(FCurrentStyler->GlowButtonAppearance());
  HandKeysTo(Button);
  Button->OnToolBarClick = [bar = TWeakRef<TOxCustomToolBar>(this)](TObject*) {
    if (bar && bar->IsDockPanel(bar->Parent())) bar->HideOptionSelector();
  };
}

// The button may outlive the toolbar (taken off it, or off its container).
void TOxCustomToolBar::HandKeysTo(TOxCustomGlowButton* Button) {
  Button->OnToolBarKeyDown = [bar = TWeakRef<TOxCustomToolBar>(this)](TObject* Sender, int& Key, TShiftState) {
    if (bar) bar->PageKeyDown(Sender, Key);
  };
}

void TOxCustomToolBar::TakeKeysBackFrom(TOxCustomGlowButton* Button) {
  Button->OnToolBarClick = nullptr;
  Button->OnToolBarKeyDown = nullptr;
  if (Button->OwnerToolBar() == this) Button->SetOwnerToolBar(nullptr);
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

bool FocusLiesIn(const TWinControl* Control) {
  const TWinControl* focused = FocusedControl();
  for (int depth = 0; focused && depth < MaxFocusDepth; ++depth, focused = focused->Parent())
    if (focused == Control) return true;
  return false;
}

// In a compact window the keys lead out of the copy, back to the pager the
// compacted toolbar lies under, or into the copy's first control.
void TOxCustomToolBar::ToolBarKeyDown(int Key) {
  if (auto* page = dynamic_cast<TOxPage*>(Parent()); page && page->KeyTipMode()) page->HideShortCutHints();
  if (!FStandsFor || !InCompactWindow()) return;
  if (Key == VK_ESCAPE || Key == VK_UP) {
    auto* page = dynamic_cast<TOxPage*>(FStandsFor->Parent());
    TOxToolBarPager* pager = page ? page->Pager() : nullptr;
    if (pager && pager->CanFocus()) pager->SetFocus();
  } else if (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_DOWN) {
    if (TWinControl* first = EdgeFocusableControl(true)) first->SetFocus();
  }
}

// The focus given to the toolbar itself goes on to its first control, except
// in a compact window, where the copy keeps it for the arrow keys.
void TOxCustomToolBar::CMFocusChanged(TMessage& Message) {
  // The notice goes on to the controls first, and the focus may move on:
  // their handlers and window procedures may free the toolbar.
  const TLiveGuard alive(this);
  TCustomControl::CMFocusChanged(Message);
  if (!alive) return;
  const auto* focused = reinterpret_cast<const TWinControl*>(Message.LParam);
  if (focused == this && ControlCount() > 0 && !InCompactWindow())
    if (TWinControl* first = EdgeFocusableControl(true)) first->SetFocus();
  if (!alive) return;
  const bool inside = FocusLiesIn(this);
  if (inside == FContainsFocus) return;
  FContainsFocus = inside;
  InvalidateWithGlowButtons();
}

void TOxCustomToolBar::InvalidateWithGlowButtons() {
  Invalidate();
  for (TControl* item : FItems) {
    if (dynamic_cast<TOxCustomGlowButton*>(item)) {
      item->Invalidate();
    } else if (auto* container = dynamic_cast<TOxToolBarContainer*>(item)) {
      container->Invalidate();
      InvalidateGlowButtonsIn(container);
    }
  }
}
