#pragma once
// The office call outs are walked on the office scene.

#include <functional>

#include "framework/controls/Controls.h"
#include "support/CallOutWalk.h"
#include "tests/components/office/FreeingScene.h"

using TCallOut = TCallOutOn<TScene>;

// A window procedure a caller puts in front of Control's is a call out of
// every message Control gets: the hook hands each message on to the
// procedure it replaced, then runs the walk's handler on each message of
// kind Msg (the walk's handlers act the first time only), as one that
// answers to that message would. The handler may free Control or any
// holder; the hook reads nothing of its own afterwards.
inline std::function<void(TNotifyEvent)> WindowProcedureHook(TControl* Control, unsigned Msg) {
  return [Control, Msg](TNotifyEvent Free) {
    Control->WindowProc = [Control, Msg, previous = Control->WindowProc, free = std::move(Free)](TMessage& Message) {
      const TWndMethod handOn = previous;
      const TNotifyEvent handler = free;
      TObject* const sender = Control;
      const unsigned kind = Msg;
      handOn(Message);
      if (Message.Msg == kind && handler) handler(sender);
    };
  };
}
