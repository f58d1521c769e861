#pragma once
// The base of the settings objects that the components own and publish
// (fills, layouts, captions, processor information, ...): a change event that
// an owner hooks, and a switch that suspends it during multi-value updates.

#include <type_traits>

#include "framework/core/Classes.h"
#include "framework/core/TypInfo.h"

class TSDCObject;

// A class of settings objects, as a class reference: calling it makes a new
// object of that class with the class's defaults (its constructor sets them).
using TSDCObjectClass = TSDCObject* (*)();

template <class T>
TSDCObject* CreateSDCObject() {
  return new T();
}

// The class reference of T.
template <class T>
constexpr TSDCObjectClass SDCObjectClassOf() {
  return &CreateSDCObject<T>;
}

class TSDCObject : public TPersistent {
public:
  TSDCObject() = default;

  // The object's own class; each settings class answers its own, so that
  // ObjectClass()() makes a fresh object of the same class.
  virtual TSDCObjectClass ObjectClass() const { return SDCObjectClassOf<TSDCObject>(); }

  // Fired by Change with the object as sender.
  TNotifyEvent OnChange;

  // A designer summary text; empty here.
  virtual String Summary() const { return String(); }
  // Fires OnChange unless an update is running.
  virtual void Change();
  // Shaped as an event handler: an owner hooks it to the OnChange of each
  // settings object it owns, so that their changes surface as its own.
  virtual void ForwardChange(TObject* Sender);

  // A switch, not a counter: one EndUpdate ends any number of BeginUpdate.
  void BeginUpdate() { FUpdating = true; }
  void EndUpdate(bool DoChange);
  bool Updating() const { return FUpdating; }

protected:
  // The body of a plain setter: stores a new value and reports the change.
  template <typename T>
  void SetField(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    Change();
  }

private:
  bool FUpdating = false;
};

// A published property that answers the system's state as it is now: it is
// never stored, and a value a form resource gives it is taken and ignored.
template <class C, typename G>
TPropInfo PublishedSystemValue(const String& Name, G Get) {
  using V = std::remove_cvref_t<std::invoke_result_t<G, C*>>;
  return Published<C>(Name, Get, [](C*, V) {}).Stored(false);
}

// A published property that reads and changes a system setting: it is
// never stored.
template <class C, typename G, typename S>
TPropInfo PublishedSystemSetting(const String& Name, G Get, S Set) {
  return Published<C>(Name, Get, Set).Stored(false);
}
