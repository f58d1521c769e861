#pragma once
// A handler a holder puts in front of another object's event (a window
// procedure, a change event), calling on to the handler the event had
// before. Several holders may chain one event and any of them may go first:
// a holder's link stays in the chain as a mere passage once the holder is
// gone or has let go, so no call reaches a freed holder, and the event gets
// its earlier handler back only when the link that lets go is the one the
// event calls (a later holder's link is never dropped by an earlier one).
//
//   FHook.Hook(Client->WindowProc, this, [this](const TWndMethod& Previous, TMessage& Message) {
//     if (Message.Msg == WM_OURS) Handle(Message);
//     else Previous(Message);
//   });
//   ...
//   FHook.Unhook(Client ? &Client->WindowProc : nullptr);

#include <functional>
#include <memory>
#include <utility>

#include "framework/core/Classes.h"
#include "framework/core/CoreLayer.h"

template <typename... Args>
class TEventChain {
public:
  using TEvent = std::function<void(Args...)>;
  // Called with the event's earlier handler, which it calls on or not.
  using THandler = std::function<void(const TEvent& Previous, Args...)>;

  TEventChain() = default;
  TEventChain(const TEventChain&) = delete;
  TEventChain& operator=(const TEventChain&) = delete;
  // A chain left hooked becomes a passage: its event may outlive it.
  ~TEventChain() { Unhook(nullptr); }

  // Puts Handler in front of Event for Holder, which it calls only while
  // Holder lives; a link this chain held before is let go of first (its
  // event is not touched: let go of it with Unhook beforehand).
  void Hook(TEvent& Event, const TObject* Holder, THandler Handler) {
    Unhook(nullptr);
    DropPassages(Event);
    FLink = std::make_shared<TLink>(TLink{Event, TLiveGuard(Holder), std::move(Handler)});
    Event = TCall{FLink};
  }

  // Lets go: Event (null when its object is gone) gets back the handler it
  // had before when it still calls this chain's link; otherwise the link
  // only passes on from now.
  void Unhook(TEvent* Event) {
    if (!FLink) return;
    FLink->Handler = nullptr;
    const TCall* top = Event ? Event->template target<TCall>() : nullptr;
    if (top && top->Link == FLink) *Event = Living(FLink->Previous);
    FLink.reset();
    if (Event) DropPassages(*Event);
  }

  bool Hooked() const { return FLink != nullptr; }

private:
  struct TLink {
    TEvent Previous;
    TLiveGuard Holder;
    THandler Handler;
    bool Passes() const { return !Handler || !Holder; }
  };

  struct TCall {
    std::shared_ptr<TLink> Link;
    void operator()(Args... Arguments) const {
      // Held here: the handler may let go, which drops this call.
      const std::shared_ptr<TLink> link = Link;
      if (!link->Passes()) {
        const THandler handler = link->Handler;
        handler(link->Previous, std::forward<Args>(Arguments)...);
      } else if (link->Previous) {
        link->Previous(std::forward<Args>(Arguments)...);
      }
    }
  };

  static bool IsPassage(const TEvent& Event) {
    const TCall* call = Event.template target<TCall>();
    return call && call->Link->Passes();
  }

  // Takes the passages out of the whole chain, so that holders taking turns
  // to leave and hook again leave it no longer than the holders on it. A
  // passage running further up the stack holds its own link meanwhile.
  static void DropPassages(TEvent& Event) {
    for (TEvent* at = &Event;;) {
      if (IsPassage(*at)) *at = Living(*at);
      const TCall* call = at->template target<TCall>();
      if (!call) return;
      at = &call->Link->Previous;
    }
  }

  // Event without the passages it starts with.
  static TEvent Living(TEvent Event) {
    while (const TCall* call = Event.template target<TCall>()) {
      if (!call->Link->Passes()) break;
      TEvent previous = call->Link->Previous;
      Event = std::move(previous);
    }
    return Event;
  }

  std::shared_ptr<TLink> FLink;
};
