#pragma once
// The object model: objects, persistent objects, components with owners and
// free notification, typed lists and collections. How they stream is in
// TypInfo.h (published properties), Filer.h, Reader.h and Writer.h.

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/core/CoreLayer.h"
#include "framework/core/EnumSet.h"
#include "framework/core/SysUtils.h"

class TMetaClass;
class TFiler;
class TReader;
class TWriter;

// In a class declaration: the class has a metaclass of its own, defined in
// its source with DeclareClass (framework/core/TypInfo.h).
#define VORNAXIS_CLASS_INFO               \
public:                                   \
  static const TMetaClass* StaticClass(); \
  const TMetaClass* ClassType() const override { return StaticClass(); }

class TObject {
public:
  TObject() = default;
  virtual ~TObject();
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  // The class name without namespaces, as "TStringList".
  String ClassName() const;

protected:
  // Tells every TLiveGuard watching this object that it is going away.
  void EndLife();

private:
  friend class TLiveGuard;
  // Shared with the guards; made by the first guard, so objects nobody
  // watches pay for a pointer only.
  mutable std::shared_ptr<bool> FLife;
};

// Whether an object still exists after a call out to code that may free it:
// an event handler, a notification, a message that can reach user code.
// Taken before the call and asked after it, on the thread that may free the
// object:
//
//   const TLiveGuard alive(this);
//   DoChange();
//   if (!alive) return;
//
// A component counts as gone as soon as it marks itself destroying, which
// freeing it does before any of its destructors runs. A guard of
// no object is never alive.
class TLiveGuard {
public:
  explicit TLiveGuard(const TObject* Object);
  bool Alive() const { return FLife && *FLife; }
  explicit operator bool() const { return Alive(); }

private:
  std::shared_ptr<const bool> FLife;
};

// A guard of each object of a list, all taken before the first call out,
// so that an object freed by one handler is seen gone by the next.
template <typename T>
std::vector<TLiveGuard> GuardsOf(const std::vector<T*>& Objects) {
  std::vector<TLiveGuard> guards;
  guards.reserve(Objects.size());
  for (const T* object : Objects) guards.emplace_back(object);
  return guards;
}

// Calls Call(Index, Object) for each object of the list as it stands now
// that still lives when its turn comes, with its place in that list (a call
// may free others, or add some, which are left out); with a Holder, the walk
// stops as soon as the holder is gone.
template <typename T, typename F>
void ForEachLivingAt(std::vector<T*> Objects, F Call, const TObject* Holder = nullptr) {
  const TLiveGuard holder(Holder);
  const std::vector<TLiveGuard> alive = GuardsOf(Objects);
  for (std::size_t i = 0; i < Objects.size() && (!Holder || holder); ++i)
    if (alive[i]) Call(i, Objects[i]);
}

// ForEachLivingAt for a call that needs no place.
template <typename T, typename F>
void ForEachLiving(std::vector<T*> Objects, F Call, const TObject* Holder = nullptr) {
  ForEachLivingAt(std::move(Objects), [&Call](std::size_t, T* Object) { Call(Object); }, Holder);
}

// A pointer from one object to another it does not own: it reads null as
// soon as the other is gone (a component as soon as it starts to be
// freed), so a holder can never reach freed memory through it, whatever
// freed the other and in whatever order. Every link between components is
// held this way. A holder that must react to the going still hears of it
// through its Notification, where Names tells whether this link named the
// component that goes (it reads null by then).
template <typename T>
class TWeakRef {
public:
  TWeakRef() = default;
  TWeakRef(T* Object) : FObject(Object), FLife(Object) {}  // NOLINT: reads as the pointer it replaces
  TWeakRef& operator=(T* Object) {
    FObject = Object;
    FLife = TLiveGuard(Object);
    return *this;
  }
  T* Get() const { return FLife ? FObject : nullptr; }
  operator T*() const { return Get(); }  // NOLINT: reads as the pointer it replaces
  T* operator->() const { return Get(); }
  // Whether the link was set to Object, gone or not.
  bool Names(const TObject* Object) const {
    return Object && FObject && static_cast<const TObject*>(FObject) == Object;
  }
  // Clears the link when it names Object; false when it named another.
  bool Forget(const TObject* Object) {
    if (!Names(Object)) return false;
    *this = nullptr;
    return true;
  }

private:
  T* FObject = nullptr;
  TLiveGuard FLife{nullptr};
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Fires an event from a copy of its handler: a handler may set the event
// again, or free the object that holds it, which would destroy the callable
// (and what it captured) while it runs. An event without a handler does
// nothing and answers a default value. Every event is fired this way:
//
//   Fire(OnClick, this);
template <typename R, typename... P, typename... A>
R Fire(const std::function<R(P...)>& Event, A&&... Args) {
  if (!Event) return R();
  const std::function<R(P...)> handler = Event;
  return handler(std::forward<A>(Args)...);
}

// Raises EListError "List index out of bounds (%d)".
[[noreturn]] void ListIndexError(int index);

class TPersistent : public TObject {
public:
  static const TMetaClass* StaticClass();
  // The class reference of the nearest class that declares one.
  virtual const TMetaClass* ClassType() const { return StaticClass(); }
  // Copies source into this object; raises EConvertError
  // "Cannot assign a %s to a %s" when neither side knows the other. An
  // object assigned from itself stays as it is.
  void Assign(const TPersistent* Source);

protected:
  // The copy itself, which each class that knows how to copy extends; the
  // fallback asks the source to assign itself to this object.
  virtual void AssignFrom(const TPersistent* Source);
  virtual void AssignTo(TPersistent* Dest) const;
  virtual TPersistent* GetOwner() const { return nullptr; }
  // Names the values this object streams besides its published properties,
  // through Filer's DefineProperty and DefineBinaryProperty.
  virtual void DefineProperties(TFiler* Filer);

private:
  friend class TReader;
  friend class TWriter;
};

enum class TComponentStateFlag { csLoading, csDesigning, csDestroying, csReading, csWriting, csUpdating };

using TComponentState = TEnumSet<TComponentStateFlag>;

enum class TOperation { opInsert, opRemove };

class TComponent;
using TGetChildProc = std::function<void(TComponent* Child)>;

class TComponent : public TPersistent {
  VORNAXIS_CLASS_INFO

public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  // Freeing a component marks it destroying before any of its destructors
  // runs: the most derived one may call out first (an event, a notice, a
  // part it frees), and what it reaches must already find the component
  // gone, its links reading null, rather than half of it. A component freed
  // again while it goes (by a handler it called out to) is already going.
  // One that lives on the stack or inside another object counts as gone
  // from its first destructor that calls Destroying.
  static void operator delete(TComponent* Component, std::destroying_delete_t);
  // The allocation that pairs with it.
  static void* operator new(std::size_t Size);
  static void operator delete(void* Memory);

  TComponent* Owner() const { return FOwner; }
  const String& Name() const { return FName; }
  // Raises EComponentError "Component name \"%s\" is not valid" for a name
  // that is not an identifier and "A component named %s already exists" when
  // another component of the owner has it (compared without case). Empty
  // names are allowed, any number of them.
  virtual void SetName(const String& Value);
  std::intptr_t Tag() const { return FTag; }
  void SetTag(std::intptr_t Value) { FTag = Value; }
  const TComponentState& ComponentState() const { return FComponentState; }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const;
  int ComponentIndex() const;
  // The owned component of that name (compared without case), else null.
  TComponent* FindComponent(const String& AName) const;
  // A component whose name another owned component has raises
  // EComponentError as SetName does, and stays where it was.
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void DestroyComponents();

  // Asks AComponent to tell this one (through Notification) when it goes away.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // Marks this component and those it owns as being loaded from their
  // resource values; EndLoading clears the mark and calls Loaded on each.
  void BeginLoading();
  void EndLoading();

  // Calls Proc for each child that streams inside this component, in order;
  // Root is the component being written. None here.
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
  // Whether the component streams inside another component of its owner (a
  // control inside its parent, an action inside its list) rather than as an
  // object of the owner itself. Not here.
  virtual bool HasParent() const { return false; }

protected:
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  virtual void Loaded();

  // --- streaming
  // Reads this component's properties and children from Reader (while
  // reading, Reader->Parent() is the component whose children are read).
  virtual void ReadState(TReader* Reader);
  // The owner of the children read inside this component (null: the root)
  // and their parent while they are read (this component).
  virtual TComponent* GetChildOwner();
  virtual TComponent* GetChildParent();
  // A child read at a position other than its ancestor's moves there.
  virtual void SetChildOrder(TComponent* Child, int Order);
  TPersistent* GetOwner() const override { return FOwner; }
  void SetDesigning(bool Value);
  // For a descendant whose destructor calls out: one on the stack or inside
  // another object is marked only here (freeing one marks it already).
  void Destroying();
  // Runs as a free begins, while the component still counts as whole: one
  // whose going must call out as itself (a transfer's last events) does so
  // here. A handler that frees the component again meanwhile is ignored.
  virtual void BeforeDestruction() {}

private:
  friend class TReader;
  friend class TWriter;
  void NotifyAll(TComponent* AComponent, TOperation Operation);
  void CheckNewName(const String& NewName, const TComponent* Owner) const;
  // Keep FNamed, the owned components by name, in step.
  void IndexName(TComponent* AComponent);
  void UnindexName(TComponent* AComponent);

  TComponent* FOwner = nullptr;  // raw: both ways: with its list, as are the lists below
  String FName;
  std::intptr_t FTag = 0;
  TComponentState FComponentState;
  bool FFreeing = false;  // a free has begun
  std::vector<TComponent*> FComponents;  // raw: both ways: each one's Owner; it leaves as it goes
  std::unordered_map<String, TComponent*> FNamed;  // raw: both ways: FComponents by name
  std::vector<TComponent*> FFreeNotifies;  // raw: both ways: each one told of the other's going leaves both lists
};

// Points Link, held by Holder, at Value, and moves Holder's free notice from
// the component named before to the new one, for holders that react to a
// link's going in their Notification; false when the link already read Value.
template <typename T>
bool ReferTo(TComponent* Holder, TWeakRef<T>& Link, T* Value) {
  T* before = Link.Get();
  if (before == Value) return false;
  if (before) before->RemoveFreeNotification(Holder);
  Link = Value;
  if (Value) Value->FreeNotification(Holder);
  return true;
}

// A list of values with the framework's checks: an index outside the list
// raises EListError.
template <typename T>
class TList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  const T& Items(int Index) const { return FItems[Check(Index)]; }
  T& Items(int Index) { return FItems[Check(Index)]; }
  void SetItems(int Index, const T& Value) { FItems[Check(Index)] = Value; }
  const T& operator[](int Index) const { return Items(Index); }
  T& operator[](int Index) { return Items(Index); }
  int Add(const T& Item) {
    FItems.push_back(Item);
    return Count() - 1;
  }
  void Insert(int Index, const T& Item) {
    if (Index < 0 || Index > Count()) ListIndexError(Index);
    FItems.insert(FItems.begin() + Index, Item);
  }
  void Delete(int Index) { FItems.erase(FItems.begin() + Check(Index)); }
  int IndexOf(const T& Item) const {
    auto at = std::find(FItems.begin(), FItems.end(), Item);
    return at == FItems.end() ? -1 : static_cast<int>(at - FItems.begin());
  }
  int Remove(const T& Item) {
    const int index = IndexOf(Item);
    if (index >= 0) Delete(index);
    return index;
  }
  void Exchange(int Index1, int Index2) { std::swap(FItems[Check(Index1)], FItems[Check(Index2)]); }
  void Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    T item = Items(CurIndex);
    Check(NewIndex);
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, item);
  }
  const T& First() const { return Items(0); }
  const T& Last() const { return Items(Count() - 1); }
  void Clear() { FItems.clear(); }
  // Compare answers negative, zero or positive, as the framework's sort does.
  void Sort(const std::function<int(const T&, const T&)>& Compare) {
    std::stable_sort(FItems.begin(), FItems.end(), [&](const T& a, const T& b) { return Compare(a, b) < 0; });
  }
  typename std::vector<T>::const_iterator begin() const { return FItems.begin(); }
  typename std::vector<T>::const_iterator end() const { return FItems.end(); }

private:
  int Check(int Index) const {
    if (Index < 0 || Index >= Count()) ListIndexError(Index);
    return Index;
  }
  std::vector<T> FItems;
};

// A list of object pointers that frees what it removes while OwnsObjects.
template <typename T>
class TObjectList : public TList<T*> {
public:
  explicit TObjectList(bool AOwnsObjects = true) : FOwnsObjects(AOwnsObjects) {}
  ~TObjectList() { Clear(); }
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }
  void Delete(int Index) {
    T* item = this->Items(Index);
    TList<T*>::Delete(Index);
    if (FOwnsObjects) delete item;
  }
  int Remove(T* Item) {
    const int index = this->IndexOf(Item);
    if (index >= 0) Delete(index);
    return index;
  }
  // Takes the item out of the list without freeing it.
  T* Extract(T* Item) {
    const int index = this->IndexOf(Item);
    if (index >= 0) TList<T*>::Delete(index);
    return index >= 0 ? Item : nullptr;
  }
  void Clear() {
    while (this->Count() > 0) Delete(this->Count() - 1);
  }

private:
  bool FOwnsObjects;
};

class TCollection;

class TCollectionItem : public TPersistent {
public:
  explicit TCollectionItem(TCollection* ACollection);
  ~TCollectionItem() override;
  TCollection* Collection() const { return FCollection; }
  void SetCollection(TCollection* Value);
  int Index() const;
  void SetIndex(int Value);
  int ID() const { return FID; }
  virtual String DisplayName() const;
  void SetDisplayName(const String& Value) { FDisplayName = Value; }

protected:
  // Tells the collection that this item changed (AllItems: the whole set).
  void Changed(bool AllItems);
  TPersistent* GetOwner() const override;

private:
  friend class TCollection;
  TCollection* FCollection = nullptr;  // raw: both ways: with its items, as a parent is
  int FID = 0;
  String FDisplayName;
};

// An owned, ordered set of items of one class. Descendants make the items
// through CreateItem and learn of changes through Update.
class TCollection : public TPersistent {
public:
  using TItemFactory = std::function<TCollectionItem*(TCollection*)>;
  explicit TCollection(TItemFactory AFactory, TPersistent* AOwner = nullptr);
  ~TCollection() override;

  int Count() const { return static_cast<int>(FItems.size()); }
  TCollectionItem* Items(int Index) const;
  TCollectionItem* Add();
  TCollectionItem* Insert(int Index);
  void Delete(int Index);
  void Clear();
  TCollectionItem* FindItemID(int ID) const;
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }
  void AssignFrom(const TPersistent* Source) override;

protected:
  // Item is the changed item, or null when the whole set changed.
  virtual void Update(TCollectionItem* Item);
  void Changed();
  TPersistent* GetOwner() const override { return FOwner; }

private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);

  TItemFactory FFactory;
  TPersistent* FOwner;  // raw: owner: the object this collection belongs to, which owns it
  std::vector<TCollectionItem*> FItems;  // raw: both ways: each one's Collection
  int FNextID = 0;
  int FUpdateCount = 0;
};
