/*
 * Implements the container that owns one bitmap, image, string and wave list, each of which
 * reports its changes through the container. At design time a change in a list is copied into the
 * default container's list of the same kind. The SDCCont helpers write a reference to a default
 * list into form streams as its signature string and resolve the string back when reading.
 */
#include "components/settings/SDCCont.h"

#include <memory>

#include "framework/core/Reader.h"
#include "framework/core/TypInfo.h"
#include "framework/core/Writer.h"

const TMetaClass* TSDCContainer::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDCContainer, TSDCBaseController>();
  return &Class;
}

TSDCContainer::TSDCContainer(TComponent* AOwner) : TSDCBaseController(AOwner) {
  // The order made here is the order Lists returns, and ForwardChange pairs this container's lists
  // with the default container's by that position.
  MakeList(FBitmapList);
  MakeList(FImageList);
  MakeList(FStringList);
  MakeList(FWaveList);
}

template <typename T>
void TSDCContainer::MakeList(TOwnedPart<T>& Part) {
  Part.MakeWith([this] {
    auto* list = new T(this);
    list->OnChange = [this](TObject* Sender) { ForwardChange(Sender); };
    return list;
  });
}

TSDCContainer::~TSDCContainer() {
  // The lists may be freed elsewhere (Held then gives null); unhooking them keeps a later change
  // from calling into this destroyed container.
  for (TSDCCustomContainer* list : std::initializer_list<TSDCCustomContainer*>{
           FBitmapList.Held(), FImageList.Held(), FStringList.Held(), FWaveList.Held()})
    if (list) list->OnChange = nullptr;
}

std::vector<TSDCCustomContainer*> TSDCContainer::Lists() const { return {FBitmapList, FImageList, FStringList, FWaveList}; }

void TSDCContainer::ForwardChange(TObject* Sender) {
  TSDCContainer* fallback = SDCCont::DefaultContainer();
  // The default container itself never copies into its own lists.
  if (ComponentState().Contains(TComponentStateFlag::csDesigning) && this != fallback) {
    const std::vector<TSDCCustomContainer*> mine = Lists(), theirs = fallback->Lists();
    // Both vectors come from Lists, so index i names the same kind of list in each.
    for (size_t i = 0; i < mine.size(); ++i)
      if (Sender == mine[i]) theirs[i]->Assign(mine[i]);
  }
  TSDCBaseController::ForwardChange(Sender);
}

namespace SDCCont {

TSDCContainer* DefaultContainer() {
  // It is made with no owner on the first call and freed when static objects are destroyed at
  // process end.
  static const std::unique_ptr<TSDCContainer> instance = std::make_unique<TSDCContainer>(nullptr);
  return instance.get();
}

bool IsListAssigned(const TSDCCustomContainer* List) { return List != nullptr; }

bool IsDefaultList(const TSDCCustomContainer* List) { return List && List->Owner() == DefaultContainer(); }

namespace {

// The signature a default list is referred to by: its file signature
// without the length byte.
String DefaultListSignature(int Type) { return SDCCustomContainer::ContainerSignatureRecord(Type).substr(1); }

// The default lists a form may refer to: the image sources.
std::vector<TSDCCustomContainer*> ReferableDefaultLists() {
  // Only the bitmap and image lists can be referred to; a string or wave list writes no reference.
  return {DefaultContainer()->BitmapList(), DefaultContainer()->ImageList()};
}

}  // namespace

void WriteDefaultListRef(TWriter* Writer, const TSDCCustomContainer* List) {
  // A null list, or one that is not referable, writes nothing.
  for (TSDCCustomContainer* referable : ReferableDefaultLists())
    if (List && List == referable) Writer->WriteString(DefaultListSignature(referable->ContainerType()));
}

TSDCCustomContainer* ReadDefaultListRef(TReader* Reader) {
  // An unknown or empty signature matches nothing and yields null.
  const String signature = Reader->ReadString();
  for (TSDCCustomContainer* referable : ReferableDefaultLists())
    if (signature == DefaultListSignature(referable->ContainerType())) return referable;
  return nullptr;
}

bool IsListStoredByName(const TSDCCustomContainer* List) { return List && !IsDefaultList(List); }

void DefineDefaultListRef(TFiler* Filer, const TSDCCustomContainer* Current,
                          const std::function<void(TSDCCustomContainer*)>& Assign) {
  // The property is written only when Current is a default list; on reading, Assign receives the
  // resolved list or null.
  Filer->DefineProperty(
      "Internal", [Assign](TReader* Reader) { Assign(ReadDefaultListRef(Reader)); },
      [Current](TWriter* Writer) { WriteDefaultListRef(Writer, Current); }, IsDefaultList(Current));
}

}  // namespace SDCCont
