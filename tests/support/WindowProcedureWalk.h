#pragma once
// A walk over the window procedures a component's own operations reach:
// anyone may put a window procedure in front of a control's, and it sees
// every message the control gets in the middle of whatever the component is
// doing (a setting, a paint, the pointer, a timer's tick, a show or a
// close). For each operation and each hooked control, the messages the
// control gets are counted on a scene of their own; then for each message N
// a hook frees, after the control handled message N, the control or each of
// its holders (the form comes last, from CallOutWalk.h's walk), the
// operation ends, and the program goes on. Nothing freed may be read (the
// sanitizer build, or valgrind, reports any read).

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/controls/Controls.h"
#include "support/CallOutWalk.h"

// One operation of a component on a scene: Prepare brings the scene to
// where the operation starts, Act is the operation whose messages count.
template <class Scene>
struct TWindowProcedureOperation {
  std::string Name;
  std::function<void(Scene&)> Prepare;
  std::function<void(Scene&)> Act;
};

// A control whose window procedure is hooked (null when the scene has none
// after Prepare), and what the hook may free of it: itself first, then its
// holders.
template <class Scene>
struct TWindowProcedurePart {
  std::string Name;
  std::function<TControl*(Scene&)> Part;
  std::function<std::vector<std::pair<std::string, TObject*>>(Scene&, TControl* Part)> Holders;
};

// Hooks Part's window procedure to call Free after its Nth message,
// counting in Count; the hook touches no capture once it freed.
inline void HookNthMessage(TControl* Part, int N, const std::shared_ptr<int>& Count, TNotifyEvent Free) {
  Part->WindowProc = [original = Part->WindowProc, N, Count, Free](TMessage& Message) {
    original(Message);
    if (++*Count != N) return;
    const TNotifyEvent free = Free;
    free(nullptr);
  };
}

// The messages Part gets during Operation, on a scene of its own.
template <class Scene>
int MessagesDuring(const TWindowProcedureOperation<Scene>& Operation, const TWindowProcedurePart<Scene>& Part) {
  Scene S;
  Operation.Prepare(S);
  TControl* part = Part.Part(S);
  if (!part) return 0;
  const auto count = std::make_shared<int>(0);
  HookNthMessage(part, -1, count, nullptr);
  Operation.Act(S);
  return *count;
}

// A call out per operation, part and message of that part during it.
template <class Scene>
std::vector<TCallOutOn<Scene>> WindowProcedureCallOuts(const std::vector<TWindowProcedureOperation<Scene>>& Operations,
                                                       const std::vector<TWindowProcedurePart<Scene>>& Parts) {
  std::vector<TCallOutOn<Scene>> callOuts;
  for (const auto& operation : Operations)
    for (const auto& part : Parts) {
      const int messages = MessagesDuring(operation, part);
      for (int n = 1; n <= messages; ++n)
        callOuts.push_back({part.Name + "'s message " + std::to_string(n) + " of " + operation.Name,
                            [operation, part, n](Scene& S) {
                              operation.Prepare(S);
                              TControl* hooked = part.Part(S);
                              return TCallOutSetUp{part.Holders(S, hooked),
                                                   [hooked, n](TNotifyEvent Free) {
                                                     HookNthMessage(hooked, n, std::make_shared<int>(0),
                                                                    std::move(Free));
                                                   },
                                                   [&S, operation] { operation.Act(S); }};
                            }});
    }
  return callOuts;
}
