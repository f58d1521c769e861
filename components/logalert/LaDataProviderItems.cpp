/*
 * Holds the items and item lists of a data provider. Items carry IDs, and a new ID is the hex of a
 * fresh GUID's bytes. Lists find items by an ID path or an index path, stream their items by
 * class, and pass a gone context down the tree. A sub-item list attaches itself to its parent item
 * as an extension, so the item answers for the list. An editor extension adds and deletes items,
 * running each change inside ReportChange to the provider. Reference counting of an item runs with
 * the provider's context pushed to none.
 */
#include "components/logalert/LaDataProviderItems.h"

#include <algorithm>
#include <memory>

#include "framework/core/Reader.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/Writer.h"

// Built once, on the first call, as a function-local static; ID is published through ID and SetID
// so it is streamed with the item.
const TMetaClass* TLaBaseDataItem::StaticClass() {
  static const TMetaClass Class = DeclareClass<TLaBaseDataItem, TExtensibleInterfacedPersistent>({
      Published("ID", &TLaBaseDataItem::ID, &TLaBaseDataItem::SetID),
  });
  return &Class;
}

const TMetaClass* TLaBaseDataItems::StaticClass() {
  static const TMetaClass Class = DeclareClass<TLaBaseDataItems, TExtensibleInterfacedPersistent>();
  return &Class;
}

const TMetaClass* TLaDataItemsList::StaticClass() {
  static const TMetaClass Class = DeclareClass<TLaDataItemsList, TLaBaseDataItems>();
  return &Class;
}

const TMetaClass* TLaBaseDataItemsListManagement::StaticClass() {
  static const TMetaClass Class = DeclareClass<TLaBaseDataItemsListManagement, TAggregatedPersistentEx>();
  return &Class;
}

namespace {

// The bytes of a GUID as it lies in memory: the first three fields in
// little-endian order, then the last eight bytes.
String HexOfGuidBytes(const TGUID& guid) {
  // The output is always 32 upper-case digits, high nibble first: a byte 0xA7 gives "A7", and a D1
  // of 0x01020304 starts "04030201".
  static const char digits[] = "0123456789ABCDEF";
  std::uint8_t bytes[16] = {
      static_cast<std::uint8_t>(guid.D1),       static_cast<std::uint8_t>(guid.D1 >> 8),
      static_cast<std::uint8_t>(guid.D1 >> 16), static_cast<std::uint8_t>(guid.D1 >> 24),
      static_cast<std::uint8_t>(guid.D2),       static_cast<std::uint8_t>(guid.D2 >> 8),
      static_cast<std::uint8_t>(guid.D3),       static_cast<std::uint8_t>(guid.D3 >> 8)};
  for (int i = 0; i < 8; ++i) bytes[8 + i] = guid.D4[i];
  String hex;
  for (std::uint8_t byte : bytes) {
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
  }
  return hex;
}

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// The elements of an ID path. A separator ends the element before it, so one
// at the very end leaves nothing to follow that element.
std::vector<String> SplitIDPath(const String& Path) {
  // Starting with one empty element makes an empty path give one empty element. "a/b" gives
  // "a","b"; "a//b" keeps the empty middle element.
  std::vector<String> elements(1);
  for (char c : Path) {
    if (IsPathSeparator(c))
      elements.emplace_back();
    else
      elements.back() += c;
  }
  // Only one trailing empty element is dropped, so "a//" gives "a" and "", and "/" gives the same
  // single empty element as "".
  if (elements.size() > 1 && elements.back().empty()) elements.pop_back();
  return elements;
}

// The last item of List with that ID (compared without case).
TLaDataItemRef LastItemWithID(ILaDataItems* List, const String& ID) {
  // Scanning from the end makes the last of several items with the same ID win.
  for (int i = List->ItemCount() - 1; i >= 0; --i) {
    TLaDataItemRef item = List->ItemAt(i);
    if (SameText(item->ID(), ID)) return item;
  }
  return {};
}

// Null when there is no item or its implementer is not extensible.
TExtensibleInterfacedPersistent* ExtensibleObjectOf(ILaDataItem* Item) {
  return Item ? dynamic_cast<TExtensibleInterfacedPersistent*>(Item->Implementer()) : nullptr;
}

}  // namespace

// A null item, or one in no list, gets a watched-only link.
TLaDataItemRef LaItemLink(ILaDataItem* Item) {
  TLaDataItemsRef list = Item ? Item->OwnerItems() : nullptr;
  return TLaDataItemRef(Item, list && list->IsRefCounted());
}

// ---------------------------------------------------------------------------
// Extension bases

int TLaDataItemAggregatedObject::QueryInterface(const TGUID& IID, void** Obj) {
  // The extension's own interfaces come first. ILaDataInheritable is then refused, so that
  // interface comes only from an extension's own FindOwnInterface and never from the base
  // QueryInterface.
  if (FindOwnInterface(IID, Obj)) return S_OK;
  if (IsEqualGUID(IID, ILaDataInheritable::IID)) return E_NOINTERFACE;
  return TAggregatedPersistent::QueryInterface(IID, Obj);
}

TLaDataItemRef TLaDataItemAggregatedObject::ItemIntf() const { return LiveSupports<ILaDataItem>(Controller()); }

// No provider when the item is gone or lies in no list.
TLaLiveRef<ILaDataProvider> TLaDataItemAggregatedObject::Provider() const {
  TLaDataItemRef item = ItemIntf();
  TLaDataItemsRef list = item ? item->OwnerItems() : nullptr;
  return list ? list->OwningProvider() : nullptr;
}

TLaDataItemsRef TLaDataItemsAggregatedObject::ItemsIntf() const { return LiveSupports<ILaDataItems>(Controller()); }

TLaBaseDataItems* TLaDataItemsAggregatedObject::ItemsObject() const {
  auto* items = dynamic_cast<TLaBaseDataItems*>(Owner());
  // Also throws when Owner() is null, which is why Provider() checks Owner() first.
  if (!items) throw EInvalidCast("Invalid class typecast");
  return items;
}

// A list gone leaves its extension no provider to report to.
TLaLiveRef<ILaDataProvider> TLaDataItemsAggregatedObject::Provider() const {
  return Owner() ? ItemsObject()->OwningProvider() : nullptr;
}

// ---------------------------------------------------------------------------
// TLaBaseDataItem

TLaBaseDataItem::TLaBaseDataItem(ILaDataItems* OwnerList)
    : FOwnerList(OwnerList, OwnerList && OwnerList->IsRefCounted()) {}

// The item answers ILaDataItem itself; its extensions add other interfaces through the base.
bool TLaBaseDataItem::GetOwnInterface(const TGUID& IID, void** Obj) {
  return AnswerInterface<ILaDataItem>(this, IID, Obj) || TExtensibleInterfacedPersistent::GetOwnInterface(IID, Obj);
}

TLaDataItemsRef TLaBaseDataItem::OwnerItems() { return FOwnerList.Get(); }

// Searches the owner list by identity, from the end; -1 when there is no list or the item is not
// in it.
int TLaBaseDataItem::Position() {
  if (!FOwnerList) return -1;
  for (int i = FOwnerList->ItemCount() - 1; i >= 0; --i)
    if (FOwnerList->ItemAt(i) == static_cast<ILaDataItem*>(this)) return i;
  return -1;
}

// Walks up through each owner list's parent item. Example: for Item in L2 under P2, and P2 in L1
// under P1, calling on P1 fails at P2, then matches P1 in the loop. DirectOnly stops after P2; a
// null Item gives false.
bool TLaBaseDataItem::IsAncestorOf(ILaDataItem* Item, bool DirectOnly) {
  TLaDataItemsRef list = Item ? Item->OwnerItems() : nullptr;
  TLaDataItemRef parent = list ? list->ParentItem() : nullptr;
  if (parent == static_cast<ILaDataItem*>(this)) return true;
  if (DirectOnly) return false;
  while (parent) {
    list = parent->OwnerItems();
    parent = list ? list->ParentItem() : nullptr;
    if (parent == static_cast<ILaDataItem*>(this)) return true;
  }
  return false;
}

// Extensions hear first, then the sub-list, which passes the context on to its own items, so the
// whole subtree is told.
void TLaBaseDataItem::ContextGone(ILaDataContext* Context) {
  for (int i = 0; i < ExtensionCount(); ++i)
    if (auto* extension = dynamic_cast<TLaDataItemAggregatedObject*>(Extensions(i))) extension->ContextGone(Context);
  if (auto subItems = LiveSupports<ILaDataItems>(static_cast<ILaDataItem*>(this))) subItems->ContextGone(Context);
}

void TLaBaseDataItem::AssignNewID() { FID = HexOfGuidBytes(CreateGUID()); }

// Reaches only extensions that answer ILaDataInheritable through their own FindOwnInterface.
void TLaBaseDataItem::RevertToInherited() {
  for (int i = 0; i < ExtensionCount(); ++i) {
    void* found = nullptr;
    if (Extensions(i)->FindOwnInterface(ILaDataInheritable::IID, &found))
      static_cast<ILaDataInheritable*>(found)->RevertToInherited();
  }
}

// True when no extension answers the interface; false at the first one that does not match.
bool TLaBaseDataItem::MatchesInherited() {
  for (int i = 0; i < ExtensionCount(); ++i) {
    void* found = nullptr;
    if (Extensions(i)->FindOwnInterface(ILaDataInheritable::IID, &found) &&
        !static_cast<ILaDataInheritable*>(found)->MatchesInherited())
      return false;
  }
  return true;
}

// The provider is kept out of any context while the count changes; an item
// of a list that does not count references answers -1 and stays.
template <class Operation>
int TLaBaseDataItem::CountInProviderScope(Operation operation) {
  TLaLiveRef<ILaDataProvider> provider = FOwnerList ? FOwnerList->OwningProvider() : nullptr;
  const bool counted = CountsReferences();
  if (provider) provider->PushContext(nullptr);
  int result = -1;
  // The catch pops the context before rethrowing, so every PushContext is matched even when the
  // count throws.
  try {
    if (counted) result = operation();
  } catch (...) {
    if (provider) provider->PopContext();
    throw;
  }
  if (provider) provider->PopContext();
  return result;
}

// Returns -1 without counting for an item of a list that does not count references.
int TLaBaseDataItem::_AddRef() {
  return CountInProviderScope([this] { return TExtensibleInterfacedPersistent::_AddRef(); });
}

int TLaBaseDataItem::_Release() {
  return CountInProviderScope([this] { return TExtensibleInterfacedPersistent::_Release(); });
}

// The last argument says whether there is data to write, so SubItems is written only for an item
// that answers ILaDataItems.
void TLaBaseDataItem::DefineProperties(TFiler* Filer) {
  TExtensibleInterfacedPersistent::DefineProperties(Filer);
  Filer->DefineProperty(
      "SubItems", [this](TReader* Reader) { ReadSubItems(Reader); },
      [this](TWriter* Writer) { WriteSubItems(Writer); },
      LiveSupports<ILaDataItems>(static_cast<ILaDataItem*>(this)) != nullptr);
}

// The sub-list is written as a single class entry of a collection.
void TLaBaseDataItem::WriteSubItems(TWriter* Writer) {
  const TLaDataItemsRef subItems = LiveSupports<ILaDataItems>(static_cast<ILaDataItem*>(this));
  WriteClassCollection(Writer, [&] { WriteClassEntry(Writer, dynamic_cast<TPersistent*>(subItems->Implementer())); });
}

void TLaBaseDataItem::ReadSubItems(TReader* Reader) {
  // Keeps the item alive while it reads; the scope exit drops the hold even when reading throws.
  HoldReference();
  const TScopeExit release([this] { DropHeldReference(); });
  ReadCollectionBegin(Reader);
  Reader->ReadListBegin();
  const TMetaClass* listClass = ReadEntryClass(Reader, TLaBaseDataItems::StaticClass());
  TLaDataItemsRef subItems = LiveSupports<ILaDataItems>(static_cast<ILaDataItem*>(this));
  TPersistent* list = subItems ? dynamic_cast<TPersistent*>(subItems->Implementer()) : nullptr;
  // A present sub-list of a class other than the streamed one is dropped, along with every
  // sub-items extension on the item, and a new one is made below.
  if (list && !listClass->IsInstance(list)) {
    list = nullptr;
    subItems = TLaDataItemsRef();
    for (int i = ExtensionCount() - 1; i >= 0; --i)
      if (auto* extension = dynamic_cast<TLaBaseDataItemSubItems*>(Extensions(i))) RemoveExtension(extension);
  }
  if (!list) {
    const TStreamedFactory make = StreamedFactoryOf(listClass);
    // A streamed class with no factory aborts the read.
    if (!make) throw EReadError("Invalid class type");
    list = make(this);
  }
  ReadEntryProperties(Reader, list);
  Reader->ReadListEnd();
}

// ---------------------------------------------------------------------------
// TLaBaseDataItems

TLaBaseDataItems::TLaBaseDataItems(ILaDataProvider* Provider) : FProvider(Provider) {}

// Null items and items not streamable as TLaBaseDataItem are skipped when writing.
bool TLaBaseDataItems::CanStreamItem(ILaDataItem* Item) {
  return Item && IsStreamableAs(dynamic_cast<TPersistent*>(Item->Implementer()), TLaBaseDataItem::StaticClass());
}

// Items is always written, even for an empty list.
void TLaBaseDataItems::DefineProperties(TFiler* Filer) {
  TExtensibleInterfacedPersistent::DefineProperties(Filer);
  Filer->DefineProperty(
      "Items", [this](TReader* Reader) { ReadItems(Reader); }, [this](TWriter* Writer) { WriteItems(Writer); }, true);
}

// Items that cannot be streamed are left out, so a list read back may hold fewer items than were
// written.
void TLaBaseDataItems::WriteItems(TWriter* Writer) {
  WriteClassCollection(Writer, [&] {
    for (int i = 0; i < ItemCount(); ++i) {
      const TLaDataItemRef item = ItemAt(i);
      if (CanStreamItem(item.Get())) WriteClassEntry(Writer, dynamic_cast<TPersistent*>(item->Implementer()));
    }
  });
}

void TLaBaseDataItems::ReadItems(TReader* Reader) {
  ReadCollectionBegin(Reader);
  while (!Reader->EndOfList()) {
    Reader->ReadListBegin();
    const TMetaClass* itemClass = ReadEntryClass(Reader, TLaBaseDataItem::StaticClass());
    const TStreamedFactory make = StreamedFactoryOf(itemClass);
    if (!make) throw EReadError("Invalid class type");
    // The unique_ptr owns the new item until AddInternal has taken it, so a throw there frees it;
    // properties are read only after the item is in the list.
    std::unique_ptr<TLaBaseDataItem> item(dynamic_cast<TLaBaseDataItem*>(make(this)));
    AddInternal(item.get());
    TLaBaseDataItem* added = item.release();
    ReadEntryProperties(Reader, added);
  }
  Reader->ReadListEnd();
}

// ParentItem must not be null; the provider comes from the parent's list, and the extension on the
// parent makes the parent answer for this list.
TLaBaseDataItems::TLaBaseDataItems(ILaDataItem* ParentItem) : FParentItem(LaItemLink(ParentItem)) {
  if (TLaDataItemsRef parentList = ParentItem->OwnerItems()) FProvider = parentList->OwningProvider();
  if (TExtensibleInterfacedPersistent* parentObject = ExtensibleObjectOf(ParentItem))
    FSubItems = CreateExtension<TLaBaseDataItemSubItems>(parentObject, this);
}

TLaBaseDataItems::~TLaBaseDataItems() {
  // Each side clears the other's link when it goes: the extension's destructor empties FSubItems,
  // so here the extension is first told to forget the list.
  if (FSubItems) {
    FSubItems->ForgetList();
    delete FSubItems;
  }
}

// Lists answer both the ID lookup and the finder interface.
bool TLaBaseDataItems::GetOwnInterface(const TGUID& IID, void** Obj) {
  return AnswerInterface<ILaDataItemFinder>(this, IID, Obj) || AnswerInterface<ILaDataItems>(this, IID, Obj) ||
         TExtensibleInterfacedPersistent::GetOwnInterface(IID, Obj);
}

// Each element of the path is consumed once, so the lookup always ends: ".."
// continues in the list holding the current list's parent item, and a leading
// separator in the provider's root list.
TLaDataItemRef TLaBaseDataItems::ItemByID(const String& ID) {
  // Example: "a/b" takes the last item with ID a, then looks for b in a's sub-list; "../x" looks
  // for x in the list holding the parent item.
  const std::vector<String> elements = SplitIDPath(ID);
  TLaDataItemsRef current = static_cast<ILaDataItems*>(this);
  for (std::size_t i = 0; i < elements.size() && current; ++i) {
    const String& element = elements[i];
    const bool last = i + 1 == elements.size();
    // An element that names no item is skipped; the search goes on in the same list.
    if (element == "..") {
      TLaDataItemRef parent = current->ParentItem();
      current = parent ? parent->OwnerItems() : nullptr;
    } else if (element.empty() && i == 0) {
      TLaLiveRef<ILaDataProvider> provider = current->OwningProvider();
      // A leading separator moves to the provider's root list only from a sub-list with a live
      // provider; otherwise the search stays in the current list.
      if (current->ParentItem() && provider) current = provider->ProviderItems();
    } else if (TLaDataItemRef item = LastItemWithID(current.Get(), element)) {
      if (last) return item;
      // An item without a sub-list ends the loop, so the lookup gives nothing.
      current = LiveSupports<ILaDataItems>(item);
    }
  }
  return {};
}

// An empty index path gives nothing; a path deeper than the tree gives nothing once a step's item
// has no sub-list.
TLaDataItemRef TLaBaseDataItems::ItemByPath(const std::vector<int>& Indices) {
  TLaDataItemsRef current = static_cast<ILaDataItems*>(this);
  TLaDataItemRef item;
  for (int index : Indices) {
    if (!current) return {};
    item = current->ItemAt(index);
    current = LiveSupports<ILaDataItems>(item);
  }
  return item;
}

// Tries the direct lookup first, then with Recursive goes depth-first through the items, last to
// first, through each item's finder (its sub-list).
TLaDataItemRef TLaBaseDataItems::FindItemByID(const String& ID, bool Recursive) {
  TLaDataItemRef found = ItemByID(ID);
  for (int i = ItemCount() - 1; i >= 0 && !found && Recursive; --i)
    if (auto finder = LiveSupports<ILaDataItemFinder>(ItemAt(i))) found = finder->FindItemByID(ID, true);
  return found;
}

// Extensions hear first, then every item, which passes the context on to its own subtree.
void TLaBaseDataItems::ContextGone(ILaDataContext* Context) {
  for (int i = 0; i < ExtensionCount(); ++i)
    if (auto* extension = dynamic_cast<TLaDataItemsAggregatedObject*>(Extensions(i))) extension->ContextGone(Context);
  for (int i = 0; i < ItemCount(); ++i) ItemAt(i)->ContextGone(Context);
}

// ---------------------------------------------------------------------------
// TLaDataItemsList

void TLaDataItemsList::AddInternal(ILaDataItem* Item) {
  auto* object = dynamic_cast<TLaBaseDataItem*>(Item->Implementer());
  if (!object) throw EInvalidCast("Invalid class typecast");
  FItems.Add(object);
}

TLaDataItemRef TLaDataItemsList::ItemAt(int Index) { return static_cast<ILaDataItem*>(FItems.Items(Index)); }

// ---------------------------------------------------------------------------
// TLaBaseDataItemSubItems

TLaBaseDataItemSubItems::TLaBaseDataItemSubItems(TExtensibleInterfacedPersistent* ItemObject,
                                                 TLaBaseDataItems* ListObject)
    : TLaDataItemAggregatedObject(ItemObject), FList(static_cast<ILaDataItems*>(ListObject)) {}

// The list's back link is cleared only while the list is still reachable.
TLaBaseDataItemSubItems::~TLaBaseDataItemSubItems() {
  if (auto* list = FList ? dynamic_cast<TLaBaseDataItems*>(FList->Implementer()) : nullptr) list->FSubItems = nullptr;
}

// After its own interfaces, the extension passes any query to the whole list, so the parent item
// also answers as the list and as its finder.
bool TLaBaseDataItemSubItems::FindOwnInterface(const TGUID& IID, void** Obj) {
  return TLaDataItemAggregatedObject::FindOwnInterface(IID, Obj) || (FList && FList->QueryInterface(IID, Obj) == S_OK);
}

// ---------------------------------------------------------------------------
// List editor

bool TLaBaseDataItemsManagement::FindOwnInterface(const TGUID& IID, void** Obj) {
  // The editor interface comes from this extension, and the rest from the list extension base.
  return AnswerInterface<ILaDataItemsEditor>(this, IID, Obj) || TLaDataItemsAggregatedObject::FindOwnInterface(IID, Obj);
}

// Only a TLaDataItemsList owner has item objects to edit; any other owner throws.
TObjectList<TLaBaseDataItem>& TLaBaseDataItemsListManagement::Items() const {
  auto* list = dynamic_cast<TLaDataItemsList*>(Owner());
  if (!list) throw EInvalidCast("Invalid class typecast");
  return list->ItemObjects();
}

// The item must be implemented by TLaBaseDataItem. The result stays empty when a listener freed
// the list or the item, since nothing was then added.
TLaDataItemRef TLaBaseDataItemsListManagement::AppendItem(ILaDataItem* Item) {
  auto* object = dynamic_cast<TLaBaseDataItem*>(Item->Implementer());
  if (!object) throw EInvalidCast("Invalid class typecast");
  const TLiveGuard alive(this);
  const TLiveGuard incoming(object);
  ILaDataItems* list = ItemsIntf().Get();  // not held over the reports: a listener may free it
  TLaDataItemRef result;
  ReportChange(Provider(), dcItemAdded, list, [&]() -> IInterface* {
    // A listener that freed the list took its editor with it; one that freed
    // the item leaves nothing to add.
    if (!alive || !incoming) return nullptr;
    Items().Add(object);
    result = Item;
    return Item;
  });
  return result;
}

// A linear search; the set holds only items whose deletion report is running, so it stays small.
bool TLaBaseDataItemsListManagement::BeingDeleted(const TLaBaseDataItem* Item) const {
  return std::find(FBeingDeleted.begin(), FBeingDeleted.end(), Item) != FBeingDeleted.end();
}

// Every item but those whose deletion is being reported: each of these goes
// once its own report is over.
void TLaBaseDataItemsListManagement::RemoveAll() {
  TLaDataItemsRef list = ItemsIntf();
  const TLiveGuard alive(this);
  ReportChange(Provider(), dcListChanged, list.Get(), [&]() -> IInterface* {
    if (!alive) return nullptr;
    // Deleting from the end keeps the remaining indices valid.
    for (int i = Items().Count() - 1; i >= 0; --i)
      if (!BeingDeleted(Items()[i])) Items().Delete(i);
    return list.Get();
  });
}

void TLaBaseDataItemsListManagement::DeleteAt(int Index) {
  // An index out of range, or an item already being reported, is ignored without a message, but an
  // item that cannot be deleted throws.
  if (Index < 0 || Index >= Items().Count()) return;
  TLaBaseDataItem* item = Items()[Index];
  if (BeingDeleted(item)) return;
  if (!item->CanDelete()) throw ELACSDataItems("Item cannot be deleted");
  DeleteReported(item, false);
}

void TLaBaseDataItemsListManagement::DeleteItem(TLaDataItemRef& Item) {
  // The caller's reference is emptied first. The item goes only when its count is then zero, so an
  // item still held elsewhere stays in the list.
  if (!Item) return;
  if (!Item->CanDelete()) throw ELACSDataItems("Item cannot be deleted");
  TExtensibleInterfacedPersistent* object = ExtensibleObjectOf(Item.Get());
  Item.Reset();
  auto* item = dynamic_cast<TLaBaseDataItem*>(object);
  if (!item || object->RefCount() != 0 || BeingDeleted(item)) return;
  DeleteReported(item, item->CountsReferences());
}

// While its coming deletion is reported the item stays in the list, whatever
// a listener deletes meanwhile (itself included); then it is the one
// deleted, found afresh, since listeners may have changed the list.
void TLaBaseDataItemsListManagement::DeleteReported(TLaBaseDataItem* Item, bool HoldOverReport) {
  const TLiveGuard alive(this);
  // Marks the item so that DeleteAt, DeleteItem and RemoveAll leave it alone while its report
  // runs.
  FBeingDeleted.push_back(Item);
  // A counted item is held so the count does not drop to zero and free it during the report.
  if (HoldOverReport) Item->HoldReference();
  bool reportOver = false;
  // A listener that freed the list took the item and its editor with it.
  const auto endReport = [&] {
    // std::exchange makes endReport run only once, whether it is called from the change or from
    // the scope exit after a throw. Once the list is gone, neither its set nor the item is
    // touched.
    if (std::exchange(reportOver, true) || !alive) return;
    FBeingDeleted.erase(std::find(FBeingDeleted.begin(), FBeingDeleted.end(), Item));
    if (HoldOverReport) Item->DropHeldReference();
  };
  const TScopeExit endReportOnFailure(endReport);
  ReportChange(Provider(), dcItemDeleting, static_cast<ILaDataItem*>(Item), [&]() -> IInterface* {
    endReport();
    // Removed by identity, so it does not matter where listeners have moved the item.
    if (alive) Items().Remove(Item);
    return nullptr;
  });
}
