#pragma once
// The run-time type library unit's list of type descriptions made at run
// time, each with a use count; what remains is released when the program
// ends. Nothing here makes such descriptions.

#include <memory>
#include <mutex>
#include <vector>

#include "framework/core/SysUtils.h"

enum class TLuTypeKind { tkEnumeration, tkSet, tkOther };

// A set's description refers to its element type, an enumeration's to its
// base type (itself when it is its own base).
struct TLuTypeDescription {
  String Name;
  TLuTypeKind Kind = TLuTypeKind::tkOther;
  TLuTypeDescription* ReferredType = nullptr;
  int UseCount = 1;
};

// Thread-safe; owns its descriptions.
class TLuTypeDescriptionList {
public:
  // Takes Description; it starts with one use.
  TLuTypeDescription* Add(std::unique_ptr<TLuTypeDescription> Description);
  // One use less; the description goes with its last use.
  void Release(TLuTypeDescription* Description);
  bool Contains(const TLuTypeDescription* Description) const;
  int Count() const;
  // Releases every remaining description once (a set's element type and an
  // enumeration's base type, unless its own, with it), then empties the list.
  void ReleaseAll();

private:
  void ReleaseLocked(TLuTypeDescription* Description);

  mutable std::recursive_mutex FLock;
  std::vector<std::unique_ptr<TLuTypeDescription>> FItems;
};

// Start: makes the list. End: releases what remains and frees it.
void StartLuRTTI();
void StopLuRTTI();
// Null before the start and after the end.
TLuTypeDescriptionList* LuTypeDescriptions();
