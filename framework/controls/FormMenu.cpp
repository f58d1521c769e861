// A form's main menu: shown in a menu bar control along the form's top edge,
// above the client area, made when a menu is set and freed when it is taken
// away or freed.

#include "framework/controls/Forms.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "framework/controls/internal/ControlsInternal.h"

void TCustomForm::SetMenu(TMainMenu* Value) {
  if (ReferTo(this, FMenu, Value)) ShowMenu();
}

// The bar follows Menu: made for a menu, freed with none.
void TCustomForm::ShowMenu() {
  const TSize client{ClientWidth(), ClientHeight()};
  if (!FMenu) {
    delete FMenuBar.Get();
    FMenuBar = nullptr;
  } else {
    if (!FMenuBar) {
      FMenuBar = new TMenuBar(this);
      FMenuBar->SetParent(this);
    }
    FMenuBar->SetMenu(FMenu);
  }
  if (IsDestroying()) return;
  UpdateNonClientMargins();
  // A form built from its resource keeps the client size the resource gives.
  if (IsLoading()) SetClientSize(client);
}

// The menu bar sits above the client area, in the frame: the client area
// (and every control placed in it) starts below the bar.
void TCustomForm::WMNCCalcSize(TMessage& Message) {
  TWinControl::WMNCCalcSize(Message);
  if (!FMenuBar) return;
  TRect& client = reinterpret_cast<TNCCalcSizeParams*>(Message.LParam)->Rgrc[0];
  const int height = FMenuBar->Height();
  client.Top += height;
  FMenuBar->SetBounds(0, -height, client.Width(), height);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (FMenu.Forget(AComponent)) ShowMenu();
  FMenuBar.Forget(AComponent);
  FWindowMenu.Forget(AComponent);
}

// Alt+letter goes to the controls' accelerators first; a menu bar's items
// get it only when no control took it.
void TCustomForm::CMDialogChar(TMessage& Message) {
  std::vector<TControl*> children;
  for (int i = 0; i < ControlCount(); ++i) children.push_back(Controls(i));
  for (const bool menuBars : {false, true})
    for (TControl* child : children)
      if ((dynamic_cast<TMenuBar*>(child) != nullptr) == menuBars) {
        DeliverMessage(child, Message);
        if (Message.Result != 0) return;
      }
}
