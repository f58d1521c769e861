#pragma once
// A component's reference to another, cleared when the other is freed: the
// holder names it through ReferTo, which asks to hear of its freeing, and
// forgets it in its Notification through Forget.

#include "framework/core/Classes.h"

// Points Field at Value and moves the free notice from the component named
// before to the new one; false when nothing changed.
template <class T>
bool ReferTo(TComponent* Holder, T*& Field, T* Value) {
  if (Field == Value) return false;
  if (Field) Field->RemoveFreeNotification(Holder);
  Field = Value;
  if (Value) Value->FreeNotification(Holder);
  return true;
}

// Clears Field when it names Component, which is being freed: found by its
// address, as a component being freed no longer counts as one of its class.
template <class T>
bool Forget(T*& Field, const TComponent* Component) {
  if (!Field || static_cast<const TComponent*>(Field) != Component) return false;
  Field = nullptr;
  return true;
}
