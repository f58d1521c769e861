#pragma once
// Docking: controls whose DragKind is dkDock are dragged (or moved by
// ManualDock) into dock sites, containers that take them as dock clients,
// or float in a tool window of their own. A site that uses a dock manager
// lets it place the clients and draw a caption bar (a grabber) beside each;
// a grabber's close glyph hides its client and dragging the grabber drags
// the client out.

#include <memory>
#include <vector>

#include "framework/controls/ControlsLayer.h"
#include "framework/controls/Controls.h"
#include "framework/controls/Forms.h"
#include "framework/core/EventChain.h"

// What a dock drag carries: the control, where it would land (screen
// coordinates) and beside which client.
class TDragDockObject : public TObject {
public:
  explicit TDragDockObject(TControl* AControl) : FControl(AControl) {}
  TControl* Control() const { return FControl; }
  TRect DockRect;
  TAlign DropAlign = TAlign::alNone;
  TWeakRef<TControl> DropOnControl;
  // The site the control would dock into; null floats it.
  TWeakRef<TWinControl> DragTarget;
  bool Floating() const { return DragTarget == nullptr; }

private:
  TWeakRef<TControl> FControl;
};

// A handler put in front of a control's window procedure for as long as the
// hook lives: one link of the control's chain (TEventChain), so that hooks on
// one control may go in any order and each leaves the others' links in place.
// The handler gets the procedure it stands in front of, to pass messages on,
// and is called only while both the hook and the control live. Nothing is
// hooked at design time.
class TWindowProcHook {
public:
  using THandler = TEventChain<TMessage&>::THandler;
  TWindowProcHook(TControl* AControl, THandler Handler);
  ~TWindowProcHook();
  TWindowProcHook(const TWindowProcHook&) = delete;
  TWindowProcHook& operator=(const TWindowProcHook&) = delete;

private:
  TWeakRef<TControl> FControl;
  TEventChain<TMessage&> FChain;
};

// What a dock site's manager does for it.
class IDockManager {
public:
  virtual ~IDockManager() = default;
  // A client joined (beside DropCtl on the InsertAt side) or left.
  virtual void InsertControl(TControl* Control, TAlign InsertAt, TControl* DropCtl) = 0;
  virtual void RemoveControl(TControl* Control) = 0;
  // Places the clients in the site's client area.
  virtual void ResetBounds(bool Force) = 0;
  // Draws the manager's part of the site (grabbers) after the site painted.
  virtual void PaintSite(TCanvas* DC) = 0;
  // Where a client dropped beside DropCtl would go (screen coordinates).
  virtual void PositionDockRect(TControl* Client, TControl* DropCtl, TAlign DropAlign, TRect& DockRect) = 0;
  // The zone the client occupies, grabber included (site client coordinates).
  virtual TRect GetControlBounds(TControl* Control) const = 0;
};

// The framework's dock manager: the visible clients share the site's
// client area one after another (side by side in a site aligned to the top
// or bottom, stacked otherwise), each behind a grabber on its left or top.
// It sees the site's messages before the site does, for the grabbers'
// mouse handling, whose call outs may free it.
class TDockTree : public TObject, public IDockManager {
public:
  explicit TDockTree(TWinControl* ADockSite);
  ~TDockTree() override;
  TDockTree(const TDockTree&) = delete;
  TDockTree& operator=(const TDockTree&) = delete;

  TWinControl* DockSite() const { return FDockSite; }
  int GrabberSize() const { return FGrabberSize; }
  void SetGrabberSize(int Value);
  // The grabber sits on the left of each client in a site aligned to the
  // top or the bottom, on top otherwise.
  bool GrabbersOnLeft() const;

  void InsertControl(TControl* Control, TAlign InsertAt, TControl* DropCtl) override;
  void RemoveControl(TControl* Control) override;
  void ResetBounds(bool Force) override;
  void PaintSite(TCanvas* DC) override;
  void PositionDockRect(TControl* Client, TControl* DropCtl, TAlign DropAlign, TRect& DockRect) override;
  TRect GetControlBounds(TControl* Control) const override;
  // The close glyph's rectangle within a zone's grabber.
  virtual TRect CloseButtonRect(const TRect& Zone) const;

protected:
  // Leaves room for the grabber in a client's zone.
  virtual void AdjustDockRect(TControl* Control, TRect& ARect);
  // Draws the grabber of Control's zone ARect: two raised bars and a close glyph.
  virtual void PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect);
  // The site's messages pass here first; Previous passes them on.
  virtual void WindowProcHook(const TWndMethod& Previous, TMessage& Message);

private:
  // The client whose grabber holds a client point, else null.
  TControl* GrabberAt(const TPoint& P, TRect* Zone) const;
  std::vector<TControl*> VisibleClients() const;

  TWinControl* FDockSite;  // raw: owner: the site this manager belongs to, which owns it
  int FGrabberSize = 12;
  // Kept both ways by the docking (a client leaving or going leaves these).
  std::vector<TControl*> FClients;  // raw: both ways
  std::vector<std::pair<TControl*, TRect>> FZones;  // raw: both ways
  TWindowProcHook FHook;
};

// The tool window a floating dock client lives in: the client fills it and
// gives it its caption; it goes away when its last client leaves.
class TCustomDockForm : public TCustomForm {
public:
  explicit TCustomDockForm(TComponent* AOwner);

protected:
  void DoAddDockClient(TControl* Client, const TRect& ARect) override;
  void DoRemoveDockClient(TControl* Client) override;
  void CMDockNotification(TMessage& Message) override;
};
