/*
 * Implements change reporting for the settings components and the two-way registration between
 * controllers and change links. A controller fires its own OnChange first and then notifies its
 * links, guarding against handlers that free objects or unregister links.
 */
#include "components/settings/SDCCustomComponent.h"

#include <algorithm>

#include "framework/core/TypInfo.h"

const TMetaClass* TSDCCustomComponent::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDCCustomComponent, TComponent>();
  return &Class;
}

const TMetaClass* TSDCBaseController::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDCBaseController, TSDCCustomComponent>({
      Published("About", &TSDCBaseController::About, &TSDCBaseController::SetAbout),
  });
  return &Class;
}

void TSDCCustomComponent::EndUpdate(bool DoChange) {
  FUpdating = false;
  if (DoChange) Change();
}

void TSDCCustomComponent::Change() {
  if (!FUpdating && OnChange) Fire(OnChange, this);
}

void TSDCCustomComponent::ForwardChange(TObject*) { Change(); }

// RemoveLink drops one entry per call, so the loop runs until every registration of this link is
// gone.
TSDCChangeLink::~TSDCChangeLink() {
  while (!FControllers.empty()) FControllers.back()->RemoveLink(this);
}

void TSDCChangeLink::Notify() {
  Fire(OnChange, Sender());
}

TSDCBaseController::~TSDCBaseController() {
  while (!FLinks.empty()) RemoveLink(FLinks.back());
}

void TSDCBaseController::AddLink(TSDCChangeLink* Link) {
  if (!Link) return;
  // Both sides get one entry per registration, so their counts stay equal for RemoveLink.
  Link->FControllers.push_back(this);
  FLinks.push_back(Link);
}

void TSDCBaseController::RemoveLink(TSDCChangeLink* Link) {
  const auto at = std::find(FLinks.begin(), FLinks.end(), Link);
  if (at == FLinks.end()) return;
  FLinks.erase(at);
  // The first entry goes: a link added twice keeps this controller as its
  // sender until its last entry goes.
  std::vector<TSDCBaseController*>& controllers = Link->FControllers;
  controllers.erase(std::find(controllers.begin(), controllers.end(), this));
}

void TSDCBaseController::Change() {
  // While the component is loading, changes are dropped, not deferred.
  if (Updating() || ComponentState().Contains(TComponentStateFlag::csLoading)) return;
  // The OnChange handler may free this controller.
  const TLiveGuard alive(this);
  TSDCCustomComponent::Change();
  if (!alive) return;
  // The links as they stand now; one a handler unregistered (or freed, which
  // unregisters it) is passed over.
  const std::vector<TSDCChangeLink*> links = FLinks;
  for (TSDCChangeLink* link : links) {
    if (std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end()) continue;
    link->Notify();
    // A link handler freed this controller, so the remaining links are not notified.
    if (!alive) return;
  }
}
