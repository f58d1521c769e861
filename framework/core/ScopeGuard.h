#pragma once
// Undoing a temporary change on every way out of a scope, so that code which
// must restore a state (a saved folder, a loading mark, an update count) says
// so once, next to the change, instead of in a catch block and again after it.
//
//   const String saved = FWorkDir;
//   const TScopeExit restore([&] { FWorkDir = saved; });     // always
//   BeginUpdate();
//   TScopeFailure cancel([&] { CancelUpdate(); });            // only on an exception
//
// The actions run from a destructor, also while an exception unwinds the
// stack, so they must not throw: keep them to restoring plain state. Work that
// may throw on the normal path (EndUpdate committing, Loaded) belongs after the
// guarded block, not in a guard.

#include <exception>
#include <utility>

#include "framework/core/Classes.h"
#include "framework/core/CoreLayer.h"

template <class Action>
class TScopeExit {
public:
  explicit TScopeExit(Action AAction) : FAction(std::move(AAction)) {}
  ~TScopeExit() { FAction(); }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

private:
  Action FAction;
};

template <class Action>
class TScopeFailure {
public:
  explicit TScopeFailure(Action AAction)
      : FAction(std::move(AAction)), FExceptionsOnEntry(std::uncaught_exceptions()) {}
  ~TScopeFailure() {
    if (std::uncaught_exceptions() > FExceptionsOnEntry) FAction();
  }
  TScopeFailure(const TScopeFailure&) = delete;
  TScopeFailure& operator=(const TScopeFailure&) = delete;

private:
  Action FAction;
  int FExceptionsOnEntry;
};

// A flag member of Owner set for the scope and given back its earlier value
// at the end, while Owner still lives: the scope usually calls out to
// handlers, and a handler that frees Owner leaves the flag inside freed
// memory, where the write back would land.
//
//   const TLiveFlag clicking(this, FClicking);
//   Click();   // may free this
class TLiveFlag {
public:
  TLiveFlag(const TObject* Owner, bool& Flag, bool Value = true) : FAlive(Owner), FFlag(Flag), FEarlier(Flag) {
    Flag = Value;
  }
  ~TLiveFlag() {
    if (FAlive) FFlag = FEarlier;
  }
  TLiveFlag(const TLiveFlag&) = delete;
  TLiveFlag& operator=(const TLiveFlag&) = delete;

private:
  const TLiveGuard FAlive;
  bool& FFlag;
  const bool FEarlier;
};
