// A form's main menu: shown in a menu bar control along the form's top edge,
// made when a menu is set and freed when it is taken away or freed.

#include "framework/controls/Forms.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"

void TCustomForm::SetMenu(TMainMenu* Value) {
  if (FMenu == Value) return;
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenu = Value;
  if (!FMenu) {
    delete FMenuBar;
    FMenuBar = nullptr;
    return;
  }
  FMenu->FreeNotification(this);
  if (!FMenuBar) {
    FMenuBar = new TMenuBar(this);
    FMenuBar->SetAlign(TAlign::alTop);
    FMenuBar->SetParent(this);
  }
  FMenuBar->SetMenu(FMenu);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == FMenu) SetMenu(nullptr);
  if (AComponent == FMenuBar) FMenuBar = nullptr;
  if (AComponent == FWindowMenu) FWindowMenu = nullptr;
}
