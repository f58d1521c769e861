#pragma once
// Blinking for every label and status pane: one shared list and one timer.
// Each tick flips the phase, and every registered control that answers the
// blink query with 1 is told the new phase, so all blinking controls change
// together: the blink colour for IntervalOn milliseconds, the font colour
// for IntervalOff milliseconds.

#include <functional>
#include <memory>
#include <vector>

#include "framework/controls/Controls.h"
#include "framework/core/Timers.h"
#include "framework/core/WeakList.h"

// The library's own messages, sent with Perform: the query answers 1 while
// the control blinks; the state's WParam is 1 for the "on" phase.
constexpr unsigned CM_ECBLINKQUERY = 0xB3E8;
constexpr unsigned CM_ECBLINKSTATE = 0xB3E9;

class TEcBlinkingControlsList : public TObject {
public:
  TEcBlinkingControlsList();
  ~TEcBlinkingControlsList() override;

  // The shared list, made when the first control registers.
  static TEcBlinkingControlsList* Instance();
  static bool Exists();
  // Registration from a control's constructor and destructor; the list goes
  // away with its last control.
  static void Register(TControl* Control);
  static void Unregister(TControl* Control);

  void Add(TControl* Control);
  void Remove(TControl* Control);
  int Count() const { return static_cast<int>(FControls.Count()); }

  unsigned IntervalOn() const { return FIntervalOn; }
  void SetIntervalOn(unsigned Value) { FIntervalOn = Value; }
  unsigned IntervalOff() const { return FIntervalOff; }
  void SetIntervalOff(unsigned Value) { FIntervalOff = Value; }
  bool PhaseOn() const { return FPhaseOn; }
  // The period now running.
  unsigned CurrentInterval() const { return FTimer->Interval(); }

  // One tick of the timer: flip the phase and tell the blinking controls.
  void Tick();

private:
  std::unique_ptr<TTimer> FTimer;
  // The controls registered: each unregisters itself as it goes, and one
  // freed without doing so is neither counted nor reached.
  TWeakList<TControl> FControls;
  unsigned FIntervalOn = 500;
  unsigned FIntervalOff = 500;
  bool FPhaseOn = false;
};

// Answers the blink messages for a control: true when Message was one of
// them. A blinking control takes the phase through SetBlinkState.
bool HandleBlinkMessage(TMessage& Message, bool Blinking, const std::function<void(bool On)>& SetBlinkState);

// Frees the shared list when it holds no control.
void ReleaseEmptyBlinkingList();
