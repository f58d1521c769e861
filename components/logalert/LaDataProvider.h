#pragma once
// The object model of the data-provider framework: reference-counted
// persistent objects that answer interfaces of their own and gain more at run
// time through aggregated extension objects, each answering its own
// interfaces on behalf of its owner.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "components/logalert/LaDataProviderIntf.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/TypInfo.h"

class TReader;
class TWriter;

// Reports one change to Provider: BeforeChange with Before, then Change,
// then AfterChange with the source Change answers (none when it made no
// change). A provider may bracket work of its own between the two reports,
// so every report before is followed by one after: also when a listener told
// before freed what the change was to change (Change then answers none), and
// when Change fails. The provider told before is held for the report after,
// so a holder freed meanwhile still closes the pair; a provider freed
// meanwhile hears nothing more.
template <class Change>
void ReportChange(TLaLiveRef<ILaDataProvider> Provider, TLaDataChangeReason Reason, IInterface* Before,
                  Change change) {
  if (Provider) Provider->BeforeChange(Reason, Before);
  IInterface* after = nullptr;
  try {
    after = change();
  } catch (...) {
    if (Provider) Provider->AfterChange(Reason, nullptr);
    throw;
  }
  if (Provider) Provider->AfterChange(Reason, after);
}

// An object aggregated into a controller, the extensible object it extends:
// its IInterface operations are the controller's. The controller usually
// frees it, but one kept by whoever made it (made while its controller went,
// or never joined to it) may outlive it: it then has no controller, answers
// its own interfaces only and counts no references.
class TAggregatedPersistent : public TPersistent, public virtual IInterface {
  VORNAXIS_CLASS_INFO

public:
  explicit TAggregatedPersistent(TExtensibleInterfacedPersistent* Controller);
  int QueryInterface(const TGUID& IID, void** Obj) override;
  int _AddRef() override;
  int _Release() override;
  // The object's own interfaces only, never the controller's.
  virtual bool FindOwnInterface(const TGUID& IID, void** Obj);
  // Null once the controller is gone.
  IInterface* Controller() const;

protected:
  TExtensibleInterfacedPersistent* ControllerObject() const { return FController; }

private:
  TWeakRef<TExtensibleInterfacedPersistent> FController;  // no reference
};

// An extension of an extensible object. It joins its owner's extensions when
// made through CreateExtension and leaves them when it is destroyed.
class TAggregatedPersistentEx : public TAggregatedPersistent {
  VORNAXIS_CLASS_INFO

public:
  using TAggregatedPersistent::TAggregatedPersistent;
  ~TAggregatedPersistentEx() override;
  // The object extended (its controller), which frees this; null once gone.
  TExtensibleInterfacedPersistent* Owner() const { return ControllerObject(); }
};

// The base of items, item lists, contexts, context lists and consumers.
// Destroyed by its last _Release; a reference count other than 0 at
// destruction is a programming error that stops the program. Made through
// MakeExtensible, so that CreateDefaultExtensions runs once it is whole.
// Form streams hold its extensions as the collection "Extensions": per
// extension whose class the class registry knows, its "ClassName" and its
// published properties.
class TExtensibleInterfacedPersistent : public TPersistent, public virtual IInterface {
  VORNAXIS_CLASS_INFO

public:
  TExtensibleInterfacedPersistent() = default;
  ~TExtensibleInterfacedPersistent() override;
  // Freeing ends the object's life before any of its destructors runs: its
  // parts, and whatever they reach while the object's own parts go, find it
  // gone.
  static void operator delete(TExtensibleInterfacedPersistent* Object, std::destroying_delete_t);
  static void* operator new(std::size_t Size);
  static void operator delete(void* Memory);

  int QueryInterface(const TGUID& IID, void** Obj) override;
  int _AddRef() override;
  int _Release() override;
  // The object's own interfaces first, then its extensions' from the last
  // added to the first.
  bool FindInterface(const TGUID& IID, void** Obj);

  int ExtensionCount() const { return static_cast<int>(FExtensions.size()); }
  TAggregatedPersistentEx* Extensions(int Index) const { return FExtensions.at(static_cast<std::size_t>(Index)); }
  // The last extension of that class or of a class derived from it, else -1.
  int IndexOfExtensionClass(const TExtensionClass& Class) const;
  // Frees the extension when it is one of this object's.
  void RemoveExtension(TAggregatedPersistentEx* Extension);
  void ClearExtensions();

  // Counts without the destroy test, to keep an object alive across calls
  // that take and drop references to it.
  void HoldReference() { ++FRefCount; }
  void DropHeldReference() { --FRefCount; }
  int RefCount() const { return FRefCount; }

  // Appends Extension, made of class Class; ELACSException when an extension
  // of that class or of one derived from it is present.
  void AddExtension(TAggregatedPersistentEx* Extension, const TExtensionClass& Class);

  // Adds the extensions a class always has; nothing here. It runs right after
  // construction, the object held the while, so that extensions taking and
  // dropping references to it do not end it.
  virtual void CreateDefaultExtensions() {}
  // Whether the class registry knows the extension's class by its name.
  virtual bool CanStreamExtension(const TAggregatedPersistentEx* Extension) const;

protected:
  // The interfaces the object answers itself.
  virtual bool GetOwnInterface(const TGUID& IID, void** Obj);
  void DefineProperties(TFiler* Filer) override;

private:
  friend class TAggregatedPersistentEx;
  void WriteExtensions(TWriter* Writer);
  // Each entry goes into the extension of its class, made when missing.
  void ReadExtensions(TReader* Reader);
  void ForgetExtension(TAggregatedPersistentEx* Extension);
  void FreeExtensionAt(std::ptrdiff_t Index);

  std::vector<TAggregatedPersistentEx*> FExtensions;  // raw: both ways: owned; each forgets itself as it goes
  std::atomic<int> FRefCount{0};
};

// Makes an extensible object of class T and lets it add its default
// extensions; nobody holds it yet (its reference count is 0).
template <class T, class... Args>
T* MakeExtensible(Args&&... args) {
  auto object = std::make_unique<T>(std::forward<Args>(args)...);
  object->HoldReference();
  {
    const TScopeExit release([&] { object->DropHeldReference(); });
    object->CreateDefaultExtensions();
  }
  return object.release();
}

// ---------------------------------------------------------------------------
// Classes that form streams name

// Makes an object of a class a form stream names, for the object that will
// hold it (an extension's owner, an item's list, a sub-item list's item).
using TStreamedFactory = TPersistent* (*)(TExtensibleInterfacedPersistent* Holder);
// Registers Class with the class registry and, when given, how to make it.
void RegisterStreamedClass(const TMetaClass* Class, TStreamedFactory Factory = nullptr);
// Null when the class was registered without one.
TStreamedFactory StreamedFactoryOf(const TMetaClass* Class);
// The data-provider classes form streams name: item lists, items, their
// extensions, consumers and contexts. Registered once; safe to call again.
void RegisterDataProviderClasses();
// Whether the class registry knows Object's class by its name as a class
// deriving from Base.
bool IsStreamableAs(const TPersistent* Object, const TMetaClass* Base);

// An entry of a streamed collection: list begin, "ClassName" with Object's
// class name, its properties, list end.
void WriteClassEntry(TWriter* Writer, TPersistent* Object);
// The entries WriteEntries writes as a collection, with the writer's
// property path emptied for them (the entries' names stand alone).
void WriteClassCollection(TWriter* Writer, const std::function<void()>& WriteEntries);
// EReadError "Expected collection" when the next value is no collection.
void ReadCollectionBegin(TReader* Reader);
// After an entry's list begin: its "ClassName" (any case, else EReadError
// "Missing ClassName property") as a registered class deriving from Base
// (else EReadError "Invalid class type").
const TMetaClass* ReadEntryClass(TReader* Reader, const TMetaClass* Base);
// The rest of an entry: its properties into Object, then its list end.
void ReadEntryProperties(TReader* Reader, TPersistent* Object);

template <class T>
bool IsExtensionOf(const TAggregatedPersistentEx* Extension) {
  return dynamic_cast<const T*>(Extension) != nullptr;
}

// Makes an extension of class T on Owner and adds it to Owner's extensions.
// Making it may call out (a view that rebuilds itself announces the change):
// when a handler there frees the owner, the new extension goes too and none
// is answered.
template <class T, class... Args>
T* CreateExtension(TExtensibleInterfacedPersistent* Owner, Args&&... args) {
  const TLiveGuard ownerAlive(Owner);
  auto extension = std::make_unique<T>(Owner, std::forward<Args>(args)...);
  if (!ownerAlive) return nullptr;
  Owner->AddExtension(extension.get(), TExtensionClass(typeid(T), &IsExtensionOf<T>, nullptr));
  return extension.release();
}

// Registers extension class T for form streams.
template <class T>
void RegisterExtensionClass() {
  RegisterStreamedClass(T::StaticClass(), [](TExtensibleInterfacedPersistent* Owner) -> TPersistent* {
    return CreateExtension<T>(Owner);
  });
}

// The class of T, for extensions made on their owner alone.
template <class T>
TExtensionClass ExtensionClassOf() {
  static_assert(std::is_constructible_v<T, TExtensibleInterfacedPersistent*>);
  return TExtensionClass(typeid(T), &IsExtensionOf<T>, [](TExtensibleInterfacedPersistent* Owner) {
    return static_cast<TAggregatedPersistentEx*>(CreateExtension<T>(Owner));
  });
}
