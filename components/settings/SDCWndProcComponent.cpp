#include "components/settings/SDCWndProcComponent.h"

#include "framework/controls/Forms.h"
#include "framework/controls/Messages.h"

TSDCWndProcComponent::TSDCWndProcComponent(TComponent* AOwner) : TSDCCustomComponent(AOwner) {
  if (auto* form = dynamic_cast<TCustomForm*>(AOwner)) {
    if (form->FormStyle() == TFormStyle::fsMDIChild) FMDIKind = 1;
    if (form->FormStyle() == TFormStyle::fsMDIForm) FMDIKind = 2;
  }
}

TSDCWndProcComponent::~TSDCWndProcComponent() {
  UnhookOwner();
  RetireSilentHooks();
}

// A hook a silent unhook left in the window no longer reaches this
// component: hooked again, the component would reach itself through it
// without end. It stays a passage to nothing, the procedure it forgot.
void TSDCWndProcComponent::RetireSilentHooks() {
  for (const std::shared_ptr<THook>& hook : FSilentHooks) hook->Component = nullptr;
  FSilentHooks.clear();
}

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
  RetireSilentHooks();
  try {
    FHook = std::make_shared<THook>(THook{this, control->WindowProc});
    FHookedControl = control;
    if (FHandleApplication) {
      // A hook removed while the application's hooks run may still be called.
      FApplicationHook = Application->HookMainWindow([hook = FHook](TMessage& Message) {
        return hook->Component && hook->Component->AppMessageHook(Message);
      });
    }
    control->WindowProc = THookCall{FHook};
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
  if (FHook && FSilent) {
    FHook->Previous = nullptr;
    FSilentHooks.push_back(FHook);
  } else if (FHook) {
    FHook->Component = nullptr;
    TWinControl* hooked = OwnerGoing() ? nullptr : FHookedControl.Get();
    const auto* top = hooked ? hooked->WindowProc.target<THookCall>() : nullptr;
    if (top && top->Hook == FHook) hooked->WindowProc = LiveProcedure(FHook->Previous);
  }
  FHook.reset();
  FHookedControl = nullptr;
  if (FHandleApplication && FApplicationHook != 0) {
    Application->UnhookMainWindow(FApplicationHook);
    FApplicationHook = 0;
  }
  FSilent = false;
  return true;
}

void TSDCWndProcComponent::THookCall::operator()(TMessage& Message) const {
  // Held here: the procedure may unhook, which drops this call.
  const std::shared_ptr<THook> hook = Hook;
  if (hook->Component)
    hook->Component->WndProc(Message);
  else if (hook->Previous)
    hook->Previous(Message);
}

TWndMethod TSDCWndProcComponent::LiveProcedure(TWndMethod Procedure) {
  while (const auto* call = Procedure.target<THookCall>()) {
    if (call->Hook->Component || !call->Hook->Previous) break;
    const std::shared_ptr<THook> passage = call->Hook;
    Procedure = passage->Previous;
  }
  return Procedure;
}

void TSDCWndProcComponent::CallPreviousProcedure(TMessage& Message) {
  // Held here: the procedure called may unhook or free this component.
  const std::shared_ptr<THook> hook = FHook;
  if (hook && hook->Previous) hook->Previous(Message);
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
