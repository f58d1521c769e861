#pragma once
// The bases of the non-visual settings components: a component with a change
// event and a suspend switch, and a controller that also notifies any number
// of dependants through registered change links.

#include <vector>

#include "framework/core/Classes.h"

// The text of the About property that every component publishes.
using TSDCAboutVar = String;

class TSDCCustomComponent : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCCustomComponent(TComponent* AOwner) : TComponent(AOwner) {}

  // Carries no behaviour.
  const TSDCAboutVar& About() const { return FAbout; }
  void SetAbout(const TSDCAboutVar& Value) { FAbout = Value; }

  TNotifyEvent OnChange;

  // A switch, not a counter: one EndUpdate ends any number of BeginUpdate.
  void BeginUpdate() { FUpdating = true; }
  void EndUpdate(bool DoChange);
  bool Updating() const { return FUpdating; }

  // Fires OnChange with this component as sender unless an update runs.
  virtual void Change();
  // Shaped as an event handler so that owned objects can be hooked to it.
  virtual void ForwardChange(TObject* Sender);

private:
  TSDCAboutVar FAbout;
  bool FUpdating = false;
};

class TSDCBaseController;

// Owned by the dependant that made it, never by the controller. A link may
// be registered with more than one controller; it knows each of them, so
// that whichever goes first, nobody keeps a pointer to the other.
class TSDCChangeLink : public TObject {
public:
  TSDCChangeLink() = default;
  // Unregisters itself from every controller first.
  ~TSDCChangeLink() override;

  // The controller that registered this link last and still holds it, or
  // null.
  TSDCBaseController* Sender() const { return FControllers.empty() ? nullptr : FControllers.back(); }
  TNotifyEvent OnChange;
  // Calls OnChange with the controller as sender.
  virtual void Notify();

private:
  friend class TSDCBaseController;
  // One entry per registration, in registration order.
  std::vector<TSDCBaseController*> FControllers;  // raw: both ways: each controller's link, cut from either end
};

class TSDCBaseController : public TSDCCustomComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCBaseController(TComponent* AOwner) : TSDCCustomComponent(AOwner) {}
  // Unregisters every link (last first) without freeing them.
  ~TSDCBaseController() override;

  // A null link is ignored; a link added twice is held twice.
  void AddLink(TSDCChangeLink* Link);
  // Removes the first entry of that link; when no entry of it is left here
  // and this controller was its Sender, its Sender becomes the last other
  // controller that holds it, or null. Unknown links change nothing.
  void RemoveLink(TSDCChangeLink* Link);
  int LinkCount() const { return static_cast<int>(FLinks.size()); }

  // Nothing during an update or while loading; otherwise OnChange, then
  // every link in registration order. A handler may free this controller
  // (nothing more is notified) or a link, or unregister one (it is not
  // notified, the others still are).
  void Change() override;

private:
  std::vector<TSDCChangeLink*> FLinks;
};
