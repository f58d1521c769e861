#include "components/settings/SDCWndProcComponent.h"

#include <utility>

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
  // The kind stays as the constructor found it; an owner changed since may
  // be no form.
  auto* form = dynamic_cast<TCustomForm*>(Owner());
  if (FMDIKind == 2 && !FHandleMDI && form) return form->ClientHandle();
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
    FHookedControl = control;
    if (FHandleApplication && FApplicationHook == 0) {
      // A hook removed while the application's hooks run may still be called.
      FApplicationHook = Application->HookMainWindow([self = TWeakRef<TSDCWndProcComponent>(this)](TMessage& Message) {
        return self && self->ApplicationHooked() && self->AppMessageHook(Message);
      });
    }
    FHook.Hook(control->WindowProc, this, [this](const TWndMethod& Previous, TMessage& Message) {
      // Passing on goes to the procedure this message came through. A
      // handling that unhooks ends the message there: the procedure is
      // forgotten, and nothing is passed on after.
      const TLiveGuard alive(this);
      const TWndMethod* outer = std::exchange(FPassOn, &Previous);
      WndProc(Message);
      if (alive) FPassOn = outer;
    });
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
  // A silent unhook, or an owner being freed, leaves the window's procedure
  // as it is: the hook stays in it as a passage.
  TWinControl* hooked = FSilent || OwnerGoing() ? nullptr : FHookedControl.Get();
  FHook.Unhook(hooked ? &hooked->WindowProc : nullptr);
  FHookedControl = nullptr;
  // The application hook installed goes, whatever the setting says now:
  // one left behind would go on taking the application's messages.
  if (FApplicationHook != 0) {
    Application->UnhookMainWindow(FApplicationHook);
    FApplicationHook = 0;
  }
  FSilent = false;
  return true;
}

void TSDCWndProcComponent::CallPreviousProcedure(TMessage& Message) {
  // Only while hooked; a copy, as the procedure called may unhook or free
  // this component.
  if (!Hooked() || !FPassOn || !*FPassOn) return;
  const TWndMethod previous = *FPassOn;
  previous(Message);
}

void TSDCWndProcComponent::WndProc(TMessage& Message) {
  if (Message.Msg == WM_DESTROY && FMDIKind == 1) {
    UnhookOwner();
    return;
  }
  const TLiveGuard alive(this);
  CallPreviousProcedure(Message);
  if (alive && Message.Msg == CM_RECREATEWND) Activate();
}
