#pragma once
// One running instance per user. The first start listens on a named local
// socket; a later start reaches it there, asks it to come forward, and learns
// that it should exit itself.
//
// The socket lies in $XDG_RUNTIME_DIR, else in a private folder of the user's
// under the temporary folder, so each user (and each test with its own
// runtime folder) has instances of its own.

#include <memory>

#include "framework/core/Classes.h"
#include "framework/core/CoreLayer.h"

class TSingleInstance : public TObject {
public:
  explicit TSingleInstance(const String& Name);
  ~TSingleInstance() override;

  // True when no other instance runs: this one now answers later starts,
  // firing OnActivate on the main thread for each. False when another runs:
  // it has been asked to come forward, and this process should exit. A
  // socket left behind by an instance that crashed does not count.
  bool Claim();
  // Where the socket lies ("" when no private folder could be made; the
  // program then runs without the guard).
  const String& SocketPath() const { return FSocketPath; }
  // Fired in the first instance when a later start reaches it.
  const TNotifyEvent& OnActivate() const { return FOnActivate; }
  void SetOnActivate(TNotifyEvent Value) { FOnActivate = std::move(Value); }

protected:
  virtual void DoActivate();

private:
  class TListener;
  bool ReachRunningInstance() const;

  String FSocketPath;
  TNotifyEvent FOnActivate;
  std::unique_ptr<TListener> FListener;
};
