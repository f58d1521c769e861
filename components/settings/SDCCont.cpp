#include "components/settings/SDCCont.h"

#include <memory>

#include "framework/core/TypInfo.h"

const TMetaClass* TSDCContainer::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDCContainer, TSDCBaseController>();
  return &Class;
}

TSDCContainer::TSDCContainer(TComponent* AOwner)
    : TSDCBaseController(AOwner), FImageList(new TSDCImageList(this)), FStringList(new TSDCStringList(this)) {
  FImageList->OnChange = [this](TObject* Sender) { ForwardChange(Sender); };
  FStringList->OnChange = [this](TObject* Sender) { ForwardChange(Sender); };
}

TSDCContainer::~TSDCContainer() {
  FImageList->OnChange = nullptr;
  FStringList->OnChange = nullptr;
}

void TSDCContainer::ForwardChange(TObject* Sender) {
  TSDCContainer* fallback = SDCCont::DefaultContainer();
  if (ComponentState().Contains(TComponentStateFlag::csDesigning) && this != fallback) {
    if (Sender == FImageList) fallback->ImageList()->Assign(FImageList);
    if (Sender == FStringList) fallback->StringList()->Assign(FStringList);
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
