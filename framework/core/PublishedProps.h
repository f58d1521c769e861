#pragma once
// Reading another class's published property by name: a component asks any
// control whether it declares a property (a rich hint record, a key-tip
// text) without knowing the control's class. A property that is missing, of
// another kind, empty or holding an object of another class answers none.

#include "framework/core/CoreLayer.h"
#include "framework/core/TypInfo.h"

// The object held by Instance's published object property Name (found
// without regard to case), else null.
TPersistent* PublishedObject(const TPersistent* Instance, const String& Name);

// PublishedObject when the object is a T or derives from it, else null.
template <class T>
T* PublishedObjectOf(const TPersistent* Instance, const String& Name) {
  return dynamic_cast<T*>(PublishedObject(Instance, Name));
}

// The text of Instance's published string property Name; false (Value
// untouched) when Instance publishes no string property of that name.
bool PublishedString(const TPersistent* Instance, const String& Name, String& Value);
