#include "components/settings/SDCWndProcComponent.h"

#include "framework/controls/Forms.h"
#include "framework/controls/Messages.h"

TSDCWndProcComponent::TSDCWndProcComponent(TComponent* AOwner) : TSDCCustomComponent(AOwner) {
  if (auto* form = dynamic_cast<TCustomForm*>(AOwner)) {
    if (form->FormStyle() == TFormStyle::fsMDIChild) FMDIKind = 1;
    if (form->FormStyle() == TFormStyle::fsMDIForm) FMDIKind = 2;
  }
}

TSDCWndProcComponent::~TSDCWndProcComponent() { UnhookOwner(); }

void TSDCWndProcComponent::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  ActivationChanged();
}

void TSDCWndProcComponent::SetDesignActivation(bool Value) {
  if (FDesignActivation == Value) return;
  FDesignActivation = Value;
  DesignActivationChanged();
}

bool TSDCWndProcComponent::AppMessageHook(TMessage&) { return true; }

void TSDCWndProcComponent::Activate() {
  if (FEnabled && !Hooked()) HookOwner();
}

void TSDCWndProcComponent::Deactivate() { UnhookOwner(); }

void TSDCWndProcComponent::DesignActivationChanged() {
  if (IsDesigning() && !FDesignActivation) UnhookOwner();
}

void TSDCWndProcComponent::Loaded() {
  TSDCCustomComponent::Loaded();
  if (!IsDesigning() || FDesignActivation) Activate();
}

void TSDCWndProcComponent::Notification(TComponent* AComponent, TOperation Operation) {
  TSDCCustomComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == this) UnhookOwner();
}

HWND TSDCWndProcComponent::OwnerHandle() {
  if (FMDIKind == 2 && !FHandleMDI) return static_cast<TCustomForm*>(Owner())->ClientHandle();
  auto* control = dynamic_cast<TWinControl*>(Owner());
  if (!control) return nullptr;
  try {
    return control->Handle();
  } catch (const Exception&) {
    return nullptr;
  }
}

bool TSDCWndProcComponent::HookOwner() {
  if (!dynamic_cast<TControl*>(Owner()) || Hooked() || (IsDesigning() && !FDesignActivation)) return false;
  const HWND window = OwnerHandle();
  TWinControl* control = window ? FindControl(window) : nullptr;
  if (!control) return false;
  try {
    if (FHandleApplication) {
      FApplicationHook = Application->HookMainWindow([this](TMessage& Message) { return AppMessageHook(Message); });
    }
    FPreviousProcedure = control->WindowProc;
    FHookedControl = control;
    control->WindowProc = [this](TMessage& Message) { WndProc(Message); };
    return true;
  } catch (...) {
    UnhookOwner();
    return false;
  }
}

bool TSDCWndProcComponent::OwnerGoing() const {
  return !Owner() || Owner()->ComponentState().Contains(TComponentStateFlag::csDestroying);
}

bool TSDCWndProcComponent::UnhookOwner() {
  if (!FSilent && FHookedControl && !OwnerGoing()) FHookedControl->WindowProc = FPreviousProcedure;
  FHookedControl = nullptr;
  FPreviousProcedure = nullptr;
  if (FHandleApplication && FApplicationHook != 0) {
    Application->UnhookMainWindow(FApplicationHook);
    FApplicationHook = 0;
  }
  FSilent = false;
  return true;
}

void TSDCWndProcComponent::CallPreviousProcedure(TMessage& Message) {
  if (FPreviousProcedure) FPreviousProcedure(Message);
}

void TSDCWndProcComponent::WndProc(TMessage& Message) {
  if (Message.Msg == WM_DESTROY && FMDIKind == 1) {
    UnhookOwner();
    return;
  }
  CallPreviousProcedure(Message);
  if (Message.Msg == CM_RECREATEWND) Activate();
}
