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

// Owned by the dependant that made it, never by the controller.
class TSDCChangeLink : public TObject {
public:
  TSDCChangeLink() = default;
  // Unregisters itself from its controller first.
  ~TSDCChangeLink() override;

  // The controller this link is registered with, or null.
  TSDCBaseController* Sender() const { return FSender; }
  TNotifyEvent OnChange;
  // Calls OnChange with the controller as sender.
  virtual void Notify();

private:
  friend class TSDCBaseController;
  TSDCBaseController* FSender = nullptr;
};

class TSDCBaseController : public TSDCCustomComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCBaseController(TComponent* AOwner) : TSDCCustomComponent(AOwner) {}
  // Unregisters every link (last first) without freeing them.
  ~TSDCBaseController() override;

  // A null link is ignored; a link added twice is held twice.
  void AddLink(TSDCChangeLink* Link);
  // Removes the first entry of that link, and clears the link's Sender when
  // no entry is left; unknown links change nothing.
  void RemoveLink(TSDCChangeLink* Link);
  int LinkCount() const { return static_cast<int>(FLinks.size()); }

  // Nothing during an update or while loading; otherwise OnChange, then
  // every link in registration order.
  void Change() override;

private:
  std::vector<TSDCChangeLink*> FLinks;
};
