#pragma once
// The object model of the data-provider framework: reference-counted
// persistent objects that answer interfaces of their own and gain more at run
// time through aggregated extension objects, each answering its own
// interfaces on behalf of its owner.

#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "components/logalert/LaDataProviderIntf.h"
#include "framework/core/ScopeGuard.h"

// An object aggregated into a controller: its IInterface operations are the
// controller's.
class TAggregatedPersistent : public TPersistent, public virtual IInterface {
public:
  explicit TAggregatedPersistent(IInterface* Controller) : FController(Controller) {}
  int QueryInterface(const TGUID& IID, void** Obj) override { return FController->QueryInterface(IID, Obj); }
  int _AddRef() override { return FController->_AddRef(); }
  int _Release() override { return FController->_Release(); }
  // The object's own interfaces only, never the controller's.
  virtual bool FindOwnInterface(const TGUID& IID, void** Obj);
  IInterface* Controller() const { return FController; }

private:
  IInterface* FController;  // no reference
};

// An extension of an extensible object. It joins its owner's extensions when
// made through CreateExtension and leaves them when it is destroyed.
class TAggregatedPersistentEx : public TAggregatedPersistent {
public:
  explicit TAggregatedPersistentEx(TExtensibleInterfacedPersistent* Owner);
  ~TAggregatedPersistentEx() override;
  TExtensibleInterfacedPersistent* Owner() const { return FOwner; }

private:
  TExtensibleInterfacedPersistent* FOwner;  // no reference
};

// The base of items, item lists, contexts, context lists and consumers.
// Destroyed by its last _Release; a reference count other than 0 at
// destruction is a programming error that stops the program. Made through
// MakeExtensible, so that CreateDefaultExtensions runs once it is whole.
class TExtensibleInterfacedPersistent : public TPersistent, public virtual IInterface {
public:
  TExtensibleInterfacedPersistent() = default;
  ~TExtensibleInterfacedPersistent() override;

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

protected:
  // The interfaces the object answers itself.
  virtual bool GetOwnInterface(const TGUID& IID, void** Obj);

private:
  friend class TAggregatedPersistentEx;
  void ForgetExtension(TAggregatedPersistentEx* Extension);
  void FreeExtensionAt(std::ptrdiff_t Index);

  std::vector<TAggregatedPersistentEx*> FExtensions;  // owned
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

template <class T>
bool IsExtensionOf(const TAggregatedPersistentEx* Extension) {
  return dynamic_cast<const T*>(Extension) != nullptr;
}

// Makes an extension of class T on Owner and adds it to Owner's extensions.
template <class T, class... Args>
T* CreateExtension(TExtensibleInterfacedPersistent* Owner, Args&&... args) {
  auto extension = std::make_unique<T>(Owner, std::forward<Args>(args)...);
  Owner->AddExtension(extension.get(), TExtensionClass(typeid(T), &IsExtensionOf<T>, nullptr));
  return extension.release();
}

// The class of T, for extensions made on their owner alone.
template <class T>
TExtensionClass ExtensionClassOf() {
  static_assert(std::is_constructible_v<T, TExtensibleInterfacedPersistent*>);
  return TExtensionClass(typeid(T), &IsExtensionOf<T>, [](TExtensibleInterfacedPersistent* Owner) {
    return static_cast<TAggregatedPersistentEx*>(CreateExtension<T>(Owner));
  });
}
