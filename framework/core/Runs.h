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
// soon as a later run began, or the holder of the runs is freed, which
// takes its runs along.
class TRuns {
 public:
  // Begins a run, ending the one in progress; answers the new one.
  const TObject* Begin() {
    FCurrent = std::make_unique<TObject>();
    FBegun = true;
    return FCurrent.get();
  }
  // The run in progress: the one begun last; before the first Begin, the
  // one the runs were made with.
  const TObject* Current() const { return FCurrent.get(); }
  bool Begun() const { return FBegun; }

 private:
  std::unique_ptr<TObject> FCurrent = std::make_unique<TObject>();
  bool FBegun = false;
};
