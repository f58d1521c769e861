#pragma once
// The interfaces through which the set's controls ask each other for their
// theming switch, their state and run-time moving (the background a control
// offers its children is ISDCBackground). A component's reference counting
// does not free it.

#include "components/settings/SDCBackgroundRoutines.h"
#include "framework/controls/Controls.h"
#include "framework/core/Interfaces.h"

class ISDCThemeSupport : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{E795105E-6BB6-4A44-84D3-2E9664BBC1FE}");
  virtual bool CtlXP() const = 0;
  virtual void SetCtlXP(bool Value) = 0;
  virtual bool SupportsThemes() const = 0;
};

class ISDCControlState : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{32BE634B-1A6E-4975-9975-241836293C61}");
  virtual bool StateFocused() const = 0;
  virtual bool StateMouseAbove() const = 0;
  virtual bool StateTransparent() const = 0;
  virtual bool StateCtlXP() const = 0;
  virtual bool StateCtlXPFace() const = 0;
  virtual bool StateCtl3D() const = 0;
  virtual bool StateEnabled() const = 0;
  virtual TColor StateColor() const = 0;
};

using TSDCMoveEvent = TNotifyEvent;

class ISDCMovableControl : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{EE3AFF62-E73A-41F2-B04D-D24710377EBD}");
  virtual bool Movable() const = 0;
  virtual void SetMovable(bool Value) = 0;
  virtual bool Sizable() const = 0;
  virtual void SetSizable(bool Value) = 0;
  virtual bool HitTestsOff() const = 0;
  virtual void SetHitTestsOff(bool Value) = 0;
  virtual TRect ContentRect() const = 0;
  virtual void SetOnMove(TSDCMoveEvent Value) = 0;
  virtual TSDCMoveEvent OnMoveEvent() const = 0;
};

// Answers an interface of a component: its reference counting frees nothing.
class TSDCComponentInterfaces : public virtual IInterface {
public:
  int _AddRef() override { return -1; }
  int _Release() override { return -1; }

protected:
  ~TSDCComponentInterfaces() = default;
};
