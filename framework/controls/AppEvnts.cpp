#include "framework/controls/AppEvnts.h"

#include <QAbstractEventDispatcher>

#include <algorithm>
#include <vector>

#include "framework/core/EventLoop.h"

namespace {

std::vector<TApplicationEvents*>& Listeners() {
  static std::vector<TApplicationEvents*> listeners;
  return listeners;
}

// Calls Fire for every component, also when a handler frees one of them or
// makes a new one (which hears the next event).
template <class F>
void ForEachListener(F Fire) {
  ForEachLiving(Listeners(), Fire);
}

// The application's activation notices pass the message filters as
// messages for no window; false when one swallowed it.
bool NoticePasses(unsigned Notice) {
  TMsg msg{nullptr, Notice, 0, 0, {}};
  if (FilterMessage(msg)) return false;
  TMessage message{msg.Message, msg.WParam, msg.LParam, 0, nullptr};
  return !Application->CallMainWindowHooks(message);
}

}  // namespace

// ---------------------------------------------------------------------------
// TApplicationEvents

TApplicationEvents::TApplicationEvents(TComponent* AOwner) : TComponent(AOwner) { Listeners().push_back(this); }

TApplicationEvents::~TApplicationEvents() { std::erase(Listeners(), this); }

void TApplicationEvents::DoActivate(TObject* Sender) {
  Fire(OnActivate, Sender);
}

void TApplicationEvents::DoDeactivate(TObject* Sender) {
  Fire(OnDeactivate, Sender);
}

void TApplicationEvents::DoHint(TObject* Sender) {
  Fire(OnHint, Sender);
}

void TApplicationEvents::DoShowHint(String& HintStr, bool& CanShow, THintInfo& HintInfo) {
  Fire(OnShowHint, HintStr, CanShow, HintInfo);
}

void TApplicationEvents::DoIdle(TObject* Sender, bool& Done) {
  Fire(OnIdle, Sender, Done);
}

void TApplicationEvents::DoMessage(TMsg& Msg, bool& Handled) {
  Fire(OnMessage, Msg, Handled);
}

// ---------------------------------------------------------------------------
// The application's side

void TApplication::DoActivate() {
  Fire(OnActivate, this);
  ForEachListener([this](TApplicationEvents* Events) { Events->DoActivate(this); });
}

void TApplication::DoDeactivate() {
  Fire(OnDeactivate, this);
  ForEachListener([this](TApplicationEvents* Events) { Events->DoDeactivate(this); });
}

bool TApplication::DoHint() {
  const bool heard = OnHint || std::any_of(Listeners().begin(), Listeners().end(),
                                           [](const TApplicationEvents* Events) { return bool(Events->OnHint); });
  Fire(OnHint, this);
  ForEachListener([this](TApplicationEvents* Events) { Events->DoHint(this); });
  return heard;
}

void TApplication::DoShowHint(String& HintStr, bool& CanShow, THintInfo& HintInfo) {
  Fire(OnShowHint, HintStr, CanShow, HintInfo);
  ForEachListener([&](TApplicationEvents* Events) { Events->DoShowHint(HintStr, CanShow, HintInfo); });
}

bool TApplication::DoIdle() {
  bool done = true;
  Fire(OnIdle, this, done);
  ForEachListener([&](TApplicationEvents* Events) { Events->DoIdle(this, done); });
  return done;
}

// A handler that swallows the message ends its way: the later ones never see it.
bool TApplication::DoMessage(TMsg& Msg) {
  bool handled = false;
  Fire(OnMessage, Msg, handled);
  ForEachListener([&](TApplicationEvents* Events) {
    if (!handled) Events->DoMessage(Msg, handled);
  });
  return handled;
}

int TApplication::HookMainWindow(TWindowHook Hook) {
  FWindowHooks.emplace_back(++FLastWindowHookId, std::move(Hook));
  return FLastWindowHookId;
}

void TApplication::UnhookMainWindow(int HookId) {
  std::erase_if(FWindowHooks, [HookId](const auto& Entry) { return Entry.first == HookId; });
}

bool TApplication::CallMainWindowHooks(TMessage& Message) {
  // A hook may remove itself or others: of the ones present at the start,
  // those still hooked run.
  const auto hooks = FWindowHooks;
  const auto hooked = [this](int Id) {
    return std::any_of(FWindowHooks.begin(), FWindowHooks.end(), [Id](const auto& Entry) { return Entry.first == Id; });
  };
  for (const auto& [id, hook] : hooks)
    if (hooked(id) && hook(Message)) return true;
  return false;
}

// The program is active while one of its forms is. A move from one form to
// another passes through a moment without an active form, so losing the
// last one is decided once the events of that move have been handled.
void TApplication::ActiveFormChanged() {
  if (!Screen->ActiveForm()) {
    if (FActive) EventLoop::PostToMainThread([this] { CheckDeactivated(); });
    return;
  }
  if (FActive) return;
  FActive = true;
  if (NoticePasses(CM_ACTIVATE)) DoActivate();
}

void TApplication::CheckDeactivated() {
  if (!FActive || Screen->ActiveForm()) return;
  FActive = false;
  if (NoticePasses(CM_DEACTIVATE)) DoDeactivate();
}

bool TApplication::DispatchPending() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  return dispatcher && dispatcher->processEvents(QEventLoop::AllEvents);
}
