#pragma once
// The walk every control class takes with handlers that free what fires
// them: one test of each component set's test program runs it over the
// control classes its registration unit answers (<Set>Classes.cpp).
//
// For each class, each handler and each standard input, a fresh instance on
// a shown form, beside a plain edit that takes the focus when it leaves, gets
// the handler; when the handler fires, it frees the instance (or, in a second
// round, the form that holds it) and then the input is given: a click, a
// double click, a right click, the wheel, Space, Enter, the four arrows,
// Escape, a letter, Tab, which takes the focus away, and the close button
// of the window. Nothing may read
// what was freed (the sanitizer build reports any read) and no exception may
// leave an input. The handlers are those every control has (OnClick,
// OnDblClick, OnMouseDown, OnMouseUp, OnMouseMove, OnEnter, OnExit,
// OnKeyDown, OnKeyUp, OnKeyPress) and the class's own, from the set's table.
//
// A handler of the class's own table that no input fires fails the walk:
// the table then names a handler the walk never tries.

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "framework/controls/Controls.h"
#include "framework/core/TypInfo.h"

namespace testing_support {

// Hooks a handler on Control that calls Free when it fires.
using THookFreeingHandler = std::function<void(TControl* Control, std::function<void()> Free)>;

struct TFreeingHandler {
  String Name;  // the event, as "OnChange"
  THookFreeingHandler Hook;
};

struct TFreeingCase {
  // The class, made through its metaclass (or by Make, for a class the
  // registry does not list).
  const TMetaClass* Class;
  // The class's own events that may free it.
  std::vector<TFreeingHandler> Handlers = {};
  // Gives a fresh, placed instance what its inputs need (items, tabs, a
  // range); runs before any handler is hooked.
  std::function<void(TControl* Control)> Prepare = {};
  std::function<TControl*()> Make = {};
};

// A handler of every control class of a table: the framework's, with Hook
// reaching the event through the class's own type.
template <typename T, typename E>
TFreeingHandler Handler(const String& Name, E T::*Event) {
  return {Name, [Event](TControl* Control, std::function<void()> Free) {
            dynamic_cast<T&>(*Control).*Event = [Free](auto&&...) { Free(); };
          }};
}

// Runs the walk over Cases; answers, per class name (of the instances
// made), the handlers that some input fired.
std::map<String, std::set<String>> WalkFreeingHandlers(const std::vector<TFreeingCase>& Cases);

// Every control class of Classes has a case.
void ExpectEveryControlClassHasAFreeingCase(const std::vector<const TMetaClass*>& Classes,
                                            const std::vector<TFreeingCase>& Cases);

}  // namespace testing_support
