#pragma once
// The interfaces through which the set's controls ask each other for their
// theming switch, their state, a background to paint under them and
// run-time moving. A component's reference counting does not free it.

#include <memory>

#include "framework/controls/Controls.h"
#include "framework/core/Interfaces.h"

// A background picture's palette (the drawing routines define it).
struct TSDCLogPalette;
using TSDCPalette = std::shared_ptr<const TSDCLogPalette>;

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

// A control that offers a background to its children: they paint their
// part of it under themselves.
class ISDCBackground : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{0068598D-C5C6-488F-8E00-D813525C9163}");
  // The picture the background comes from, or null.
  virtual TBitmap* BackgroundBitmap() = 0;
  // Whether the control's own parent offers a background.
  virtual bool HasBackgroundProvider() = 0;
  // Paints the background under R of a child whose client origin lies at
  // ChildOffset in this control's client area; false when nothing was
  // painted.
  virtual bool PaintBackgroundTo(TCanvas* Canvas, const TRect& R, const TPoint& ChildOffset) = 0;
  virtual bool BackgroundTransparent() = 0;
  // Where a point of this control lies in the background's coordinates.
  virtual TPoint BackgroundOffset(const TPoint& P) = 0;
  // The palette of the background picture, or none.
  virtual TSDCPalette BackgroundQuery() = 0;
  virtual void RefreshBackground() = 0;
  virtual TControl* ChildControlAt(int Index) = 0;
  virtual int ChildControlCount() = 0;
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
