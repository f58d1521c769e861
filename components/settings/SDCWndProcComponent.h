#pragma once
// A non-visual component that, placed on a control or form, takes over its
// owner's window procedure, so that descendants see every message of the
// owner before (or instead of) its own handling. On an MDI frame it takes
// over the MDI client window instead; it can also hook the application's own
// messages.

#include "components/settings/SDCCustomComponent.h"
#include "framework/controls/Controls.h"
#include "framework/core/EventChain.h"

class TSDCWndProcComponent : public TSDCCustomComponent {
public:
  explicit TSDCWndProcComponent(TComponent* AOwner);
  ~TSDCWndProcComponent() override;

  // Activation hooks the owner only while set.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // Hooks at design time only while set.
  bool DesignActivation() const { return FDesignActivation; }
  void SetDesignActivation(bool Value);
  // The next unhook leaves the owner's window procedure as it is (and
  // clears this): the component's hook stays in it, passing every message
  // on to the procedure before, so that no procedure hooked after the
  // component is dropped, nor any before it.
  bool Silent() const { return FSilent; }
  void SetSilent(bool Value) { FSilent = Value; }
  // An MDI frame owner is hooked as any control, not through its client.
  bool HandleMDI() const { return FHandleMDI; }
  void SetHandleMDI(bool Value) { FHandleMDI = Value; }
  // Hooking also hooks the application's own messages.
  bool HandleApplication() const { return FHandleApplication; }
  void SetHandleApplication(bool Value) { FHandleApplication = Value; }
  // 0, 1 for an MDI child owner, 2 for an MDI frame (fixed at construction).
  int MDIKind() const { return FMDIKind; }
  bool Hooked() const { return FHook.Hooked(); }
  bool ApplicationHooked() const { return FApplicationHook != 0; }

  // A message of the application; true (handled) in the base.
  virtual bool AppMessageHook(TMessage& Message);
  virtual void Activate();
  virtual void Deactivate();

protected:
  // Every message of the hooked window: passed on, then after the owner's
  // window was made again it is hooked again; an MDI child's WM_DESTROY
  // unhooks instead.
  virtual void WndProc(TMessage& Message);
  virtual void DesignActivationChanged();
  virtual void ActivationChanged() {}
  void CallPreviousProcedure(TMessage& Message);
  // The window to hook: the MDI client of an MDI frame, else the owner's
  // (made if needed); null without a windowed owner.
  HWND OwnerHandle();
  bool HookOwner();
  bool UnhookOwner();

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  bool IsDesigning() const { return ComponentState().Contains(TComponentStateFlag::csDesigning); }
  // An owner being freed takes its window procedure with it.
  bool OwnerGoing() const;

  bool FEnabled = true;
  bool FDesignActivation = false;
  bool FSilent = false;
  bool FHandleMDI = false;
  bool FHandleApplication = false;
  int FMDIKind = 0;
  int FApplicationHook = 0;
  // The owner, or an MDI frame's client window, which may go first.
  TWeakRef<TWinControl> FHookedControl;
  // In front of the hooked window's procedure; other hooks of the window
  // may come and go before or after it.
  TEventChain<TMessage&> FHook;
  // The procedure before the hook, while a message passes through it.
  const TWndMethod* FPassOn = nullptr;
};
