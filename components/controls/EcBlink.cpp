/*
 * Runs blinking through one shared list that Instance creates when the first control registers.
 * Unregister frees the list when it is left empty. The list's timer calls Tick. Tick flips the
 * phase, sets the interval for the new phase, and sends the blink query and the phase to each
 * control still registered. On the control's side, HandleBlinkMessage answers both messages.
 */
#include "components/controls/EcBlink.h"

#include <algorithm>

namespace {

std::unique_ptr<TEcBlinkingControlsList>& SharedList() {
  // The list is null until the first Instance call, and again after an empty list is released.
  static std::unique_ptr<TEcBlinkingControlsList> list;
  return list;
}

}  // namespace

TEcBlinkingControlsList::TEcBlinkingControlsList() : FTimer(std::make_unique<TTimer>(nullptr)) {
  // The list starts in the off phase, so the first tick turns it on.
  FTimer->SetInterval(FIntervalOff);
  FTimer->SetOnTimer([this](TObject*) { Tick(); });
  FTimer->SetEnabled(true);
}

TEcBlinkingControlsList::~TEcBlinkingControlsList() = default;

TEcBlinkingControlsList* TEcBlinkingControlsList::Instance() {
  auto& list = SharedList();
  if (!list) list = std::make_unique<TEcBlinkingControlsList>();
  return list.get();
}

bool TEcBlinkingControlsList::Exists() { return SharedList() != nullptr; }

void TEcBlinkingControlsList::Register(TControl* Control) { Instance()->Add(Control); }

void TEcBlinkingControlsList::Unregister(TControl* Control) {
  if (!Exists()) return;
  SharedList()->Remove(Control);
  ReleaseEmptyBlinkingList();
}

void TEcBlinkingControlsList::Add(TControl* Control) {
  // Registering the same control twice leaves a single entry.
  if (!FControls.Contains(Control)) FControls.Add(Control);
}

void TEcBlinkingControlsList::Remove(TControl* Control) {
  FControls.Remove(Control);
}

void TEcBlinkingControlsList::Tick() {
  FPhaseOn = !FPhaseOn;
  // The interval is set for the phase just entered: FIntervalOn for the on phase, FIntervalOff for
  // the off phase.
  FTimer->SetInterval(FPhaseOn ? FIntervalOn : FIntervalOff);
  // What a control does on its phase change may free it or others, or
  // unregister them, and the list goes with its last control.
  FControls.ForEach(
      [this](TControl* control) {
        // This skips a control that was removed earlier in the same pass.
        if (!FControls.Contains(control)) return;
        if (control->Perform(CM_ECBLINKQUERY) == 1) control->Perform(CM_ECBLINKSTATE, FPhaseOn ? 1 : 0);
      },
      this);
}

void ReleaseEmptyBlinkingList() {
  auto& list = SharedList();
  // Only an empty list is freed. A list that still has controls keeps its timer running.
  if (list && list->Count() == 0) list.reset();
}

bool HandleBlinkMessage(TMessage& Message, bool Blinking, const std::function<void(bool On)>& SetBlinkState) {
  if (Message.Msg == CM_ECBLINKQUERY) {
    Message.Result = Blinking ? 1 : 0;
    return true;
  }
  if (Message.Msg != CM_ECBLINKSTATE) return false;
  // A control that is not blinking still claims the message but ignores the phase.
  if (Blinking) SetBlinkState(Message.WParam == 1);
  return true;
}
