#pragma once
// Work an object may be asked to do again while it does it: a handler the
// work calls out to builds the same thing anew (a page of a dialog). The
// later run makes what the earlier one was making, whose remaining steps
// must not run over it.

#include <memory>

#include "framework/core/Classes.h"
#include "framework/core/CoreLayer.h"

// Each Begin ends the run in progress. A run is an object of its own, so
// the lifetime tools take it as they take the object: StepsWhileAlive, the
// holder of ForEachLiving and a TLiveGuard of the run stop its steps as
// soon as a later run began, or the runs ended.
//
// A run's steps read the run they belong to once, before their first call
// out, and stop as soon as it is over: a handler of any call out may have
// begun a later run, or freed the holder, whose members (these runs among
// them) are not to be read again.
class TRuns {
 public:
  // Begins a run, ending the one in progress; answers the new one. Once
  // the runs ended, every run begun is over from the start.
  const TObject* Begin() {
    if (FEnded) return Ended();
    FCurrent = std::make_unique<TObject>();
    FBegun = true;
    return FCurrent.get();
  }
  // The run in progress: the one begun last; before the first Begin, the
  // one the runs were made with.
  const TObject* Current() const { return FEnded ? Ended() : FCurrent.get(); }
  bool Begun() const { return FBegun; }
  // Ends the run in progress and every later one: the holder is going, and
  // nothing it does on the way (a handler of its freeing asking for work)
  // runs a step.
  void End() {
    FEnded = true;
    FCurrent.reset();
  }
  // A run that is over from the start: what a holder whose runs are gone
  // already (it is freed) answers for them.
  static const TObject* Ended() {
    struct TEndedRun : TObject {
      TEndedRun() { EndLife(); }
    };
    static const TEndedRun* ended = new TEndedRun;
    return ended;
  }

 private:
  std::unique_ptr<TObject> FCurrent = std::make_unique<TObject>();
  bool FBegun = false;
  bool FEnded = false;
};
