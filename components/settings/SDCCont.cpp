#include "components/settings/SDCCont.h"

#include <memory>

#include "framework/core/Reader.h"
#include "framework/core/TypInfo.h"
#include "framework/core/Writer.h"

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

bool IsDefaultList(const TSDCCustomContainer* List) { return List && List->Owner() == DefaultContainer(); }

namespace {

// The signature a default list is referred to by: its file signature
// without the length byte.
String DefaultListSignature(int Type) { return SDCCustomContainer::ContainerSignatureRecord(Type).substr(1); }

}  // namespace

void WriteDefaultListRef(TWriter* Writer, const TSDCCustomContainer* List) {
  if (List && List == DefaultContainer()->ImageList())
    Writer->WriteString(DefaultListSignature(SDCCustomContainer::ctImageList));
}

TSDCCustomContainer* ReadDefaultListRef(TReader* Reader) {
  const String signature = Reader->ReadString();
  return signature == DefaultListSignature(SDCCustomContainer::ctImageList) ? DefaultContainer()->ImageList()
                                                                             : nullptr;
}

}  // namespace SDCCont
