#pragma once
// A non-visual component that, placed on a control or form, takes over its
// owner's window procedure, so that descendants see every message of the
// owner before (or instead of) its own handling. On an MDI frame it takes
// over the MDI client window instead; it can also hook the application's own
// messages.

#include <memory>
#include <vector>

#include "components/settings/SDCCustomComponent.h"
#include "framework/controls/Controls.h"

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
  // The next unhook leaves the owner's window procedure alone (and clears
  // this).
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
  bool Hooked() const { return FHook != nullptr; }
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
  // What the hooked window's procedure reaches: the component (none once it
  // left), and the procedure it took the place of.
  struct THook {
    TSDCWndProcComponent* Component;
    TWndMethod Previous;
  };
  // The procedure put in the window's place. Components hooked one above
  // the other may leave in any order: one that leaves while another is
  // above it stays in the chain as a mere passage to its previous procedure.
  struct THookCall {
    std::shared_ptr<THook> Hook;
    void operator()(TMessage& Message) const;
  };
  // The procedure to put back: past every passage left by components that
  // left while this one was above them, up to one that leads nowhere.
  static TWndMethod LiveProcedure(TWndMethod Procedure);

  void RetireSilentHooks();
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
  std::shared_ptr<THook> FHook;
  // Hooks a silent unhook left in place, which still reach this component
  // until it goes.
  std::vector<std::shared_ptr<THook>> FSilentHooks;
};
