#pragma once
// The base of the settings objects that the components own and publish
// (fills, layouts, captions, processor information, ...): a change event that
// an owner hooks, and a switch that suspends it during multi-value updates.

#include "framework/core/Classes.h"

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
