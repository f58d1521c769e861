#pragma once
// The walk every control class takes with handlers that free what fires
// them: one test of each component set's test program runs it over the
// control classes its registration unit answers (<Set>Classes.cpp).
//
// For each class, each handler, each holder and each input, a fresh
// instance on a shown form, beside a plain edit that takes the focus when it
// leaves, gets the handler; when the handler fires, it frees the holder
// (the instance itself, its parent, each ancestor up to the form, or the
// form) and then the input goes on: a click, a double click, a right click,
// the wheel, Space, Enter, the four arrows, Escape, a letter, Tab, which
// takes the focus away, the close button of the window, a resize and a
// repaint of the instance and of each of its holders. Nothing may read what
// was freed (the sanitizer build reports any read) and no exception may
// leave an input. The handlers are those every control has (OnClick,
// OnDblClick, OnMouseDown, OnMouseUp, OnMouseMove, OnEnter, OnExit,
// OnKeyDown, OnKeyUp, OnKeyPress, OnResize) and the class's own from the
// set's table, its paint-time ones (OnPaint, OnDraw..., OnMeasureItem,
// OnCustomDraw...) and the hooks it lets a subclass or an extension
// override among them. An instance the walk places itself sits inside a
// panel of the form, anchored on all four sides, before a sibling anchored
// the same way: a resize of any holder reaches its OnResize through the
// alignment, as a user's resize of the window does.
//
// A windowed class also has a window procedure put in front of its own that
// frees each holder as the instance's window is made again (as the new
// window's frame is measured, and as its making is told).
//
// A handler of the class's own table that no input fires fails the walk:
// the table then names a handler the walk never tries.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "framework/controls/Controls.h"
#include "framework/core/TypInfo.h"

namespace testing_support {

// Hooks a handler on Control that calls Free when it fires.
using THookFreeingHandler = std::function<void(TControl* Control, std::function<void()> Free)>;

// Hooks a handler on Control that, when it fires, sets its own event to
// another handler, which frees what the first one captured, and then reads
// its captures, as a handler that swaps itself out and goes on does; it
// calls Fired last.
using THookReplacingHandler = std::function<void(TControl* Control, std::function<void()> Fired)>;

struct TFreeingHandler {
  String Name;  // the event, as "OnChange"
  THookFreeingHandler Hook;
  THookReplacingHandler Replace = {};
};

// What the user (or the program) does to a fresh instance besides the
// standard inputs: a class's own input that reaches a hook no standard
// input reaches (a switch of provider, say).
struct TFreeingInput {
  String Name;
  std::function<void(TControl* Control)> Give;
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
  // Puts a fresh instance on the walk's form, for a class that lives only
  // inside another control (by default it becomes a child of a panel on the
  // form).
  std::function<void(TControl* Control, TCustomForm* Form)> Place = {};
  // The class's own inputs, given after the standard ones.
  std::vector<TFreeingInput> Inputs = {};
};

// A handler of every control class of a table: the framework's, with Hook
// reaching the event through the class's own type.
template <typename T, typename E>
TFreeingHandler Handler(const String& Name, E T::*Event) {
  const auto another = [](auto&&...) -> typename E::result_type { return typename E::result_type(); };
  return {Name,
          [Event](TControl* Control, std::function<void()> Free) {
            dynamic_cast<T&>(*Control).*Event = [Free](auto&&...) { Free(); };
          },
          [Event, another](TControl* Control, std::function<void()> Fired) {
            T& holder = dynamic_cast<T&>(*Control);
            holder.*Event = [&holder, Event, another, Fired, calls = std::make_shared<int>(0)](auto&&...) {
              holder.*Event = another;
              ++*calls;
              Fired();
              return typename E::result_type();
            };
          }};
}

// Runs the walk over Cases; answers, per class name (of the instances
// made), the handlers that some input fired.
std::map<String, std::set<String>> WalkFreeingHandlers(const std::vector<TFreeingCase>& Cases);

// Runs Cases under the same inputs with a handler that replaces itself
// (THookReplacingHandler) instead of one that frees; answers, per class
// name, the handlers that some input fired.
std::map<String, std::set<String>> WalkReplacingHandlers(const std::vector<TFreeingCase>& Cases);

// Every control class of Classes has a case.
void ExpectEveryControlClassHasAFreeingCase(const std::vector<const TMetaClass*>& Classes,
                                            const std::vector<TFreeingCase>& Cases);

}  // namespace testing_support
