#pragma once
// Asking any object for an interface.

#include "framework/core/Classes.h"
#include "framework/core/Interfaces.h"

namespace SDCInterfaceRoutines {

// True with the interface in Obj (no reference added) when Component
// answers IID; false for a null component or one without interfaces.
bool QueryInterfaceOf(TObject* Component, const TGUID& IID, void** Obj);

// The interface T of Component, held; empty when it has none.
template <class T>
TInterfaceRef<T> InterfaceOf(TObject* Component) {
  void* found = nullptr;
  if (!QueryInterfaceOf(Component, T::IID, &found)) return {};
  return TInterfaceRef<T>(static_cast<T*>(found));
}

}  // namespace SDCInterfaceRoutines
