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
  if (!FUpdating && OnChange) OnChange(this);
}

void TSDCCustomComponent::ForwardChange(TObject*) { Change(); }

TSDCChangeLink::~TSDCChangeLink() {
  while (FSender) FSender->RemoveLink(this);
}

void TSDCChangeLink::Notify() {
  if (OnChange) OnChange(FSender);
}

TSDCBaseController::~TSDCBaseController() {
  while (!FLinks.empty()) RemoveLink(FLinks.back());
}

void TSDCBaseController::AddLink(TSDCChangeLink* Link) {
  if (!Link) return;
  Link->FSender = this;
  FLinks.push_back(Link);
}

void TSDCBaseController::RemoveLink(TSDCChangeLink* Link) {
  const auto at = std::find(FLinks.begin(), FLinks.end(), Link);
  if (at == FLinks.end()) return;
  FLinks.erase(at);
  // A link added twice keeps its controller until its last entry goes, so
  // that its destruction can still unregister it.
  if (std::find(FLinks.begin(), FLinks.end(), Link) == FLinks.end()) Link->FSender = nullptr;
}

void TSDCBaseController::Change() {
  if (Updating() || ComponentState().Contains(TComponentStateFlag::csLoading)) return;
  TSDCCustomComponent::Change();
  // By index: a handler may unregister a link while the links are notified.
  for (std::size_t i = 0; i < FLinks.size(); ++i) FLinks[i]->Notify();
}
