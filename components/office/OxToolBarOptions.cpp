// The option button and the option selector of the toolbar.
#include <vector>

#include "components/office/OxMenus.h"
#include "components/office/OxOptionSelector.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/ScopeGuard.h"

namespace {
// Where the option selector opens and OnOptionClick points to: below the
// far end of a docked toolbar (in its parent), at the option button in the
// caption of a floating one (in its own client area). Answers the screen point.
TPoint OptionPoint(const TOxCustomToolBar* ToolBar, TPoint& ClientPoint) {
  if (ToolBar->IsFloating()) {
    const int closeRoom = ToolBar->ShowClose() ? 0 : 20;
    ClientPoint = {ToolBar->Left() + ToolBar->Width() + closeRoom - 40, ToolBar->Top() + ToolBar->CaptionHeight() - 2};
    return ToolBar->ClientToScreen(ClientPoint);
  }
  ClientPoint = OverflowClientPoint(ToolBar);
  return OverflowScreenPoint(ToolBar);
}
}  // namespace

void TOxCustomToolBar::OptionClick() {
  if (!Parent()) return;
  const bool told = OnOptionClick || FOptionMenu || FCustomizer;
  // The handler, and the selector as it takes the controls and shows, may
  // free the toolbar.
  const TLiveGuard alive(this);
  if (told) {
    TPoint client;
    const TPoint screen = OptionPoint(this, client);
    DoOptionClick(client, screen);
    if (!alive) return;
  }
  ShowOptionSelector(0, 0, false);
  if (!alive || !told) return;
  FHandlePressed = false;
  FHandleHot = false;
  Invalidate();
}

void TOxCustomToolBar::CaptionOptionClick() {
  if (!OnOptionClick || !Parent() || IsFloating()) return;
  TPoint client;
  const TPoint screen = OptionPoint(this, client);
  DoOptionClick(client, screen);
}

void TOxCustomToolBar::ShowOptionSelector(int X, int Y, bool AtPoint) {
  // The controls moving into the selector may free the toolbar.
  const TLiveGuard alive(this);
  PopulateOptionSelector();
  if (!alive || !FOptionSelectorWindow || !FOptionSelectorPanel || !Parent()) return;
  TOptionSelectorWindow* window = FOptionSelectorWindow;
  TPoint at{X, Y};
  if (!AtPoint) {
    TPoint client;
    at = OptionPoint(this, client);
    if (!IsFloating()) {
      const TRect work = PopupWorkArea(at);
      const int leftX = FDockAlign == TDockAlign::daRight ? ClientToScreen({Left() - window->Width(), 0}).X
                                                          : work.Right - window->Width();
      at = KeepPopupInWorkArea(at, {window->Width(), window->Height()}, work, leftX);
    }
  }
  if (FOptionSelectorPanel->IsEmpty()) return;
  window->ShowAt(at);
}

void TOxCustomToolBar::PopulateOptionSelector() {
  if (IsDesigning()) return;
  if (!FOptionSelectorWindow) {
    FOptionSelectorWindow = new TOptionSelectorWindow(this);
    FOptionSelectorWindow->SetOxToolBar(this);
    // The listed controls come home and the toolbar arranges its overflow again.
    // A control coming home fires handlers that may free it or the toolbar.
    FOptionSelectorWindow->OnHide = [this](TObject*) {
      TControlSelectorPanel* panel = FOptionSelectorPanel;
      if (!panel) return;
      std::vector<TControl*> listed;
      for (int i = 0; i < panel->ListedCount(); ++i) listed.push_back(panel->ListedControl(i));
      const TLiveGuard alive(this);
      {
        const TLiveFlag moving(this, FMovingToSelector);
        ForEachLiving(
            listed,
            [this, panel](TControl* Control) {
              if (Control->Owner() != panel) Control->SetParent(this);
            },
            this);
      }
      if (!alive) return;
      if (FOptionSelectorPanel) FOptionSelectorPanel->ClearControls();
      StepsWhileAlive(this, {[this] { ArrangeControls(); }, [this] { Invalidate(); }});
    };
  }
  if (!FOptionSelectorPanel) {
    auto* made = new TControlSelectorPanel(FOptionSelectorWindow);
    FOptionSelectorPanel = made;
    // The window's procedure hears of its new child, and may free either.
    if (!StepsWhileAlive({this, made}, {[this, made] { made->SetParent(FOptionSelectorWindow); }})) return;
  }
  TControlSelectorPanel* panel = FOptionSelectorPanel;
  panel->SetAutoOptionMenu(FAutoOptionMenu);
  if (auto* menu = dynamic_cast<TOxPopupMenu*>(FOptionMenu.Get())) menu->SetMenuStyler(FCurrentStyler->ActiveMenuStyler());
  panel->SetOptionMenu(FOptionMenu);
  panel->SetCustomizer(FCustomizer);
  panel->SetTextAutoOptionMenu(FTextAutoOptionMenu);
  panel->SetTextOptionMenu(FTextOptionMenu);
  panel->SetOxToolBar(this);
  if (FMenu) {
    const TRootItem* root = FCurrentStyler->ActiveMenuStyler()->RootItem();
    panel->SetColorHot(root->HoverColor());
    panel->SetColorHotTo(root->HoverColorTo());
    panel->SetColorDown(root->SelectedColor());
    panel->SetColorDownTo(root->SelectedColorTo());
    panel->SetTextColor(root->Font()->Color());
    panel->SetTextColorHot(root->HoverTextColor());
    panel->SetTextColorDown(root->SelectedTextColor());
  } else {
    panel->SetEntryColors(FCurrentStyler->ButtonAppearance());
  }
  FOptionSelectorWindow->SetOptionsPanel(panel);
  // Every control moved or placed fires its window procedure and handlers,
  // which may free it, another, the selector, the toolbar or the form: a
  // control that went is passed over, and the work stops once the toolbar
  // or the selector goes.
  const TLiveGuard alive(this);
  if (!StepsWhileAlive({this, panel}, {[panel] { panel->ClearItems(); }, [panel] { panel->ClearControls(); }})) return;
  {
    const TLiveFlag moving(this, FMovingToSelector);
    const TLiveGuard panelAlive(panel);
    TWeakRef<TOxToolBarSeparator> lastSeparator;
    ForEachLiving(
        FItems.Snapshot(),
        [this, panel, &panelAlive, &lastSeparator](TControl* Control) {
          if (!panelAlive) return;
          auto* separator = dynamic_cast<TOxToolBarSeparator*>(Control);
          if (separator) lastSeparator = separator;
          if (FOverflow.IndexOf(Control) < 0) return;
          if (separator) {
            if (panel->ListedCount() == 0 || panel->ListedCount() + 1 == FOverflow.Count()) return;
            lastSeparator = nullptr;
            panel->AddSeparator(separator);
            return;
          }
          TOxToolBarSeparator* before = lastSeparator;
          lastSeparator = nullptr;
          const TLiveGuard controlAlive(Control);
          if (before && panel->ListedCount() > 0) panel->AddSeparator(before);
          if (panelAlive && controlAlive) panel->AddControl(Control);
        },
        this);
  }
  if (!alive) return;
  StepsWhileAlive({this, panel}, {[panel] { panel->ArrangeControls(); },
                                  [this] {
                                    if (FOptionSelectorWindow) FOptionSelectorWindow->UpdateSize();
                                  }});
}

void TOxCustomToolBar::HideOptionSelector() {
  if (OptionSelectorVisible()) FOptionSelectorWindow->Hide();
}

bool TOxCustomToolBar::OptionSelectorVisible() const {
  return FOptionSelectorWindow && FOptionSelectorWindow->Visible();
}
