#include "components/settings/SDCCont.h"

#include <memory>

#include "framework/core/TypInfo.h"

const TMetaClass* TSDCContainer::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDCContainer, TSDCBaseController>();
  return &Class;
}

TSDCContainer::TSDCContainer(TComponent* AOwner)
    : TSDCBaseController(AOwner), FStringList(new TSDCStringList(this)), FWaveList(new TSDCWaveList(this)) {
  for (TSDCCustomContainer* list : Lists()) list->OnChange = [this](TObject* Sender) { ForwardChange(Sender); };
}

TSDCContainer::~TSDCContainer() {
  for (TSDCCustomContainer* list : Lists()) list->OnChange = nullptr;
}

std::vector<TSDCCustomContainer*> TSDCContainer::Lists() const { return {FStringList, FWaveList}; }

void TSDCContainer::ForwardChange(TObject* Sender) {
  TSDCContainer* fallback = SDCCont::DefaultContainer();
  if (ComponentState().Contains(TComponentStateFlag::csDesigning) && this != fallback) {
    const std::vector<TSDCCustomContainer*> mine = Lists(), theirs = fallback->Lists();
    for (size_t i = 0; i < mine.size(); ++i)
      if (Sender == mine[i]) theirs[i]->Assign(mine[i]);
  }
  TSDCBaseController::ForwardChange(Sender);
}

namespace SDCCont {

TSDCContainer* DefaultContainer() {
  static const std::unique_ptr<TSDCContainer> instance = std::make_unique<TSDCContainer>(nullptr);
  return instance.get();
}

bool IsListAssigned(const TSDCCustomContainer* List) { return List != nullptr; }

}  // namespace SDCCont
