#pragma once
// One running instance per data folder. The first start holds a lock on a
// file in the folder, which the system lets go of when the process ends
// however it ends, and listens on a named local socket whose path it writes
// into that file. A later start on the same folder finds the file locked,
// reads where the first listens, asks it to come forward there, and learns
// that it should exit itself.
//
// The socket lies in $XDG_RUNTIME_DIR, else in a private folder of the user's
// under the temporary folder; its name is the instance's name followed by a
// key of the data folder, so that instances of different data folders never
// share one. A later start reaches the first wherever that one listens, also
// when it runs with another runtime folder or none.

#include <memory>

#include "framework/core/Classes.h"
#include "framework/core/CoreLayer.h"

enum class TInstanceClaim {
  icFirst,      // no other instance runs on the folder: this one now answers later starts
  icForwarded,  // another runs and has been asked to come forward: this process should exit
  icUnanswered  // another runs (it holds the lock) but could not be reached
};

class TSingleInstance : public TObject {
public:
  // DataFolder: the folder the instance is the only one on (made when
  // missing); the lock file is Name + ".lock" there.
  TSingleInstance(const String& Name, const String& DataFolder);
  ~TSingleInstance() override;

  // Anything but a regular file at the lock file's name (a pipe, a device, a
  // socket, a read-only file) is replaced by one. When the folder cannot
  // hold the lock file (a folder stands at its name), the program runs
  // without the guard (icFirst). A socket left behind by an instance that crashed does
  // not count.
  TInstanceClaim Claim();
  const String& LockPath() const { return FLockPath; }
  // Where this instance listens once it is the first ("" when no private
  // folder could be made: later starts then cannot reach it).
  const String& SocketPath() const { return FSocketPath; }
  // Fired in the first instance, on the main thread, when a later start
  // reaches it.
  const TNotifyEvent& OnActivate() const { return FOnActivate; }
  void SetOnActivate(TNotifyEvent Value) { FOnActivate = std::move(Value); }

protected:
  virtual void DoActivate();

private:
  class TListener;
  void Listen();
  bool ReachRunningInstance() const;

  String FLockPath;
  String FSocketPath;
  int FLockHandle = -1;
  TNotifyEvent FOnActivate;
  std::unique_ptr<TListener> FListener;
};
