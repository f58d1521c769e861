#pragma once
// The item tree of the data-provider framework: items with string IDs, item
// lists that hang below an item as its sub-items, lookup by ID path, index
// path and recursive search, and the list editor that reports every change
// to the provider.

#include <type_traits>
#include <utility>
#include <vector>

#include "components/logalert/LaDataProvider.h"
#include "framework/core/Classes.h"

class TLaBaseDataItems;
class TLaBaseDataItemSubItems;

// A guard of Value when it is an object, which the reports before it is
// stored may free; none for a plain value.
template <class T>
TLiveGuard GuardOfStoredValue(const T& Value) {
  if constexpr (std::is_pointer_v<T> && std::is_base_of_v<TObject, std::remove_cv_t<std::remove_pointer_t<T>>>)
    return TLiveGuard(Value);
  else
    return TLiveGuard(nullptr);
}

// Stores Value in Field, a field of Holder, between the provider's before-
// and after-change reports; nothing when Field already holds it. Field may be
// a link that reads as the value it holds. A listener told before may delete
// the item or list Holder belongs to: the change ends there, unmade, and the
// report after names nothing. It may also free Value, an object: Field is
// emptied instead, as a link to it would read by then.
template <class TField, class T>
void StoreReported(TLaLiveRef<ILaDataProvider> Provider, TLaDataChangeReason Reason, IInterface* Source,
                   const TObject* Holder, TField& Field, const T& Value) {
  if (Field == Value) return;
  const TLiveGuard alive(Holder);
  const TLiveGuard valueAlive = GuardOfStoredValue(Value);
  const bool watched = static_cast<bool>(valueAlive);
  ReportChange(std::move(Provider), Reason, Source, [&]() -> IInterface* {
    if (!alive) return nullptr;
    if (watched && !valueAlive)
      Field = T{};
    else
      Field = Value;
    return Source;
  });
}

// The base of extensions of an item.
class TLaDataItemAggregatedObject : public TAggregatedPersistentEx {
public:
  using TAggregatedPersistentEx::TAggregatedPersistentEx;
  // Inheritance state is answered by each extension for itself only, never
  // through the item.
  int QueryInterface(const TGUID& IID, void** Obj) override;
  virtual void ContextGone(ILaDataContext*) {}
  TLaDataItemRef ItemIntf() const;
  // The provider of the item's list, or none.
  TLaLiveRef<ILaDataProvider> Provider() const;

protected:
  // A change of the item's own state, reported as dcItemChanged.
  template <class T>
  void StoreItemValue(T& Field, const T& Value) {
    // No reference to the item is held over the reports: a listener may
    // delete it, and a reference let go afterwards would reach it freed.
    ILaDataItem* item = ItemIntf().Get();
    StoreReported(Provider(), dcItemChanged, item, this, Field, Value);
  }
};

// The base of extensions of an item list.
class TLaDataItemsAggregatedObject : public TAggregatedPersistentEx {
public:
  using TAggregatedPersistentEx::TAggregatedPersistentEx;
  virtual void ContextGone(ILaDataContext*) {}
  TLaDataItemsRef ItemsIntf() const;
  // EInvalidCast when the owner is no TLaBaseDataItems.
  TLaBaseDataItems* ItemsObject() const;
  TLaLiveRef<ILaDataProvider> Provider() const;

protected:
  // A change of the list's own state, reported as dcListChanged.
  template <class TField, class T>
  void StoreListValue(TField& Field, const T& Value) {
    ILaDataItems* list = ItemsIntf().Get();  // not held over the reports, as an item's
    StoreReported(Provider(), dcListChanged, list, this, Field, Value);
  }
};

// Form streams hold an item's ID, its extensions and, when it has one, its
// sub-item list as the collection "SubItems" of one entry.
class TLaBaseDataItem : public TExtensibleInterfacedPersistent, public ILaDataItem {
  VORNAXIS_CLASS_INFO

public:
  explicit TLaBaseDataItem(ILaDataItems* OwnerList);

  TLaDataItemsRef OwnerItems() override;
  int Position() override;
  TObject* Implementer() override { return this; }
  String ID() override { return FID; }
  void SetID(const String& Value) { FID = Value; }
  void ContextGone(ILaDataContext* Context) override;
  bool IsAncestorOf(ILaDataItem* Item, bool DirectOnly) override;
  bool CanDelete() override { return true; }

  // A new ID: the 32 upper-case hexadecimal digits of a new GUID's bytes.
  virtual void AssignNewID();
  virtual void RevertToInherited();
  virtual bool MatchesInherited();

  // Whether the item's references count: only when its list's do. Items of
  // a list that does not count references answer -1 from these two and live
  // until the list deletes them.
  bool CountsReferences() const { return FOwnerList && FOwnerList->IsRefCounted(); }
  int _AddRef() override;
  int _Release() override;

protected:
  bool GetOwnInterface(const TGUID& IID, void** Obj) override;
  void DefineProperties(TFiler* Filer) override;

private:
  template <class Operation>
  int CountInProviderScope(Operation operation);
  void WriteSubItems(TWriter* Writer);
  // Into the sub-item list of the class read: the present one, or a new one
  // in place of a list of another class.
  void ReadSubItems(TReader* Reader);

  // Counted only when the list counts references: a list that owns its
  // items must not be kept by them. Reads none once the list is gone (an
  // item made for a list and never added may outlive it).
  TLaDataItemsRef FOwnerList;
  String FID;
};

// Form streams hold a list's items as the collection "Items": per item
// whose class the class registry knows, its "ClassName" and its properties.
class TLaBaseDataItems : public TExtensibleInterfacedPersistent, public ILaDataItemFinder, public ILaDataItems {
  VORNAXIS_CLASS_INFO

public:
  TLaBaseDataItems() = default;
  explicit TLaBaseDataItems(ILaDataProvider* Provider);
  // A sub-item list of ParentItem; the parent answers it through an extension.
  explicit TLaBaseDataItems(ILaDataItem* ParentItem);
  ~TLaBaseDataItems() override;

  virtual void AddInternal(ILaDataItem* Item) = 0;

  TLaDataItemRef ItemByID(const String& ID) override;
  TLaDataItemRef ItemByPath(const std::vector<int>& Indices) override;
  TLaDataItemRef ParentItem() override { return FParentItem.Get(); }
  TInterfaceRef<ILaDataProvider> OwningProvider() override { return FProvider; }
  TObject* Implementer() override { return this; }
  bool IsRefCounted() override { return true; }
  void ContextGone(ILaDataContext* Context) override;
  TLaDataItemRef FindItemByID(const String& ID, bool Recursive) override;
  // Whether the class registry knows the item's class by its name as an item
  // class.
  virtual bool CanStreamItem(ILaDataItem* Item);

protected:
  bool GetOwnInterface(const TGUID& IID, void** Obj) override;
  void DefineProperties(TFiler* Filer) override;

private:
  friend class TLaBaseDataItemSubItems;
  void WriteItems(TWriter* Writer);
  // Appends each item read; one that cannot be added is freed.
  void ReadItems(TReader* Reader);

  // LaItemLink: the list may outlive its parent item (a holder keeps it).
  TLaDataItemRef FParentItem;
  // The provider reported to; a provider that is a component may be freed
  // by its owner while the list lives: then there is none.
  TLaLiveRef<ILaDataProvider> FProvider;
  // The parent item's extension that holds this list: each forgets the other
  // when it goes.
  TLaBaseDataItemSubItems* FSubItems = nullptr;  // raw: both ways
};

// A list that owns its items: they live until deleted from it or until the
// list goes.
class TLaDataItemsList : public TLaBaseDataItems {
  VORNAXIS_CLASS_INFO

public:
  using TLaBaseDataItems::TLaBaseDataItems;
  void AddInternal(ILaDataItem* Item) override;
  int ItemCount() override { return FItems.Count(); }
  // EListError for an index outside the list.
  TLaDataItemRef ItemAt(int Index) override;
  bool IsRefCounted() override { return false; }
  TObjectList<TLaBaseDataItem>& ItemObjects() { return FItems; }

private:
  TObjectList<TLaBaseDataItem> FItems;
};

// The extension through which an item answers its sub-item list.
class TLaBaseDataItemSubItems : public TLaDataItemAggregatedObject {
public:
  TLaBaseDataItemSubItems(TExtensibleInterfacedPersistent* ItemObject, TLaBaseDataItems* ListObject);
  ~TLaBaseDataItemSubItems() override;
  bool FindOwnInterface(const TGUID& IID, void** Obj) override;
  // For a list that goes while its extension stays.
  void ForgetList() { FList = TLaDataItemsRef(); }

private:
  TLaDataItemsRef FList;
};

class TLaBaseDataItemsManagement : public TLaDataItemsAggregatedObject, public ILaDataItemsEditor {
public:
  using TLaDataItemsAggregatedObject::TLaDataItemsAggregatedObject;
  bool FindOwnInterface(const TGUID& IID, void** Obj) override;
};

// The editor of a TLaDataItemsList.
class TLaBaseDataItemsListManagement : public TLaBaseDataItemsManagement {
  VORNAXIS_CLASS_INFO

public:
  using TLaBaseDataItemsManagement::TLaBaseDataItemsManagement;
  TLaDataItemRef AppendItem(ILaDataItem* Item) override;
  void RemoveAll() override;
  // ELACSDataItems "Item cannot be deleted" for an item that refuses it.
  void DeleteAt(int Index) override;
  void DeleteItem(TLaDataItemRef& Item) override;

private:
  TObjectList<TLaBaseDataItem>& Items() const;
  bool BeingDeleted(const TLaBaseDataItem* Item) const;
  // HoldOverReport: the item counts references and is held over the report
  // before, so that a reference a listener takes and lets go of does not end
  // it. One that does not count is never held: a listener freeing the list
  // frees it with the list, as any of its items.
  void DeleteReported(TLaBaseDataItem* Item, bool HoldOverReport);

  // The items whose deletion is being reported, innermost last.
  std::vector<const TLaBaseDataItem*> FBeingDeleted;  // raw: one call: only compared, never followed
};

// Registers item class T for form streams: made for the list it is read into.
template <class T>
void RegisterItemClass() {
  RegisterStreamedClass(T::StaticClass(), [](TExtensibleInterfacedPersistent* List) -> TPersistent* {
    return MakeExtensible<T>(static_cast<ILaDataItems*>(&dynamic_cast<TLaBaseDataItems&>(*List)));
  });
}

// Registers item list class T for form streams: made as the sub-item list of
// the item it is read into.
template <class T>
void RegisterSubItemsClass() {
  RegisterStreamedClass(T::StaticClass(), [](TExtensibleInterfacedPersistent* Item) -> TPersistent* {
    return MakeExtensible<T>(static_cast<ILaDataItem*>(&dynamic_cast<TLaBaseDataItem&>(*Item)));
  });
}
