#pragma once
// A walk of handlers that free what a user's action arranges: each row takes
// a fresh scene, hooks one kind of handler that frees one thing the first
// time it fires, does what a user does, and lets the program go on. Nothing
// freed may be read afterwards (valgrind or the sanitizer build reports any
// read).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/CallOutWalk.h"

template <class Scene>
struct TActionOn {
  std::string Name;
  std::function<void(Scene&)> Prepare;  // before the handler is hooked
  std::function<void(Scene&)> Do;
};

template <class Scene>
struct THandlerOn {
  std::string Name;
  std::function<void(Scene&, const TNotifyEvent&)> Hook;
};

// What a row frees; null stands for the form.
template <class Scene>
struct TVictimOf {
  std::string Name;
  std::function<TObject*(Scene&)> Pick;
};

// Every handler that an action makes fire (seen on a probe scene), each
// freeing each victim in turn. An action that fires none of the handlers
// walks nothing, so that is a failure of its own.
template <class Scene>
void WalkFreeing(const std::vector<TActionOn<Scene>>& Actions, const std::vector<THandlerOn<Scene>>& Handlers,
                 const std::vector<TVictimOf<Scene>>& Victims) {
  testing_support::TWalkRows rows;
  for (const auto& action : Actions) {
    int fired = 0;
    for (const auto& handler : Handlers) {
      bool fires = false;
      {
        Scene probe;
        action.Prepare(probe);
        handler.Hook(probe, [&fires](TObject*) { fires = true; });
        action.Do(probe);
        GuiTest::ProcessEvents();
      }
      if (!fires) continue;
      ++fired;
      for (const auto& victim : Victims) {
        const std::string row = action.Name + ", " + handler.Name + " freeing " + victim.Name;
        if (!rows.Take(row)) continue;
        SCOPED_TRACE(row);
        Scene S;
        action.Prepare(S);
        TObject* freed = victim.Pick(S);
        handler.Hook(S, freed ? S.FreesOnce(freed) : S.FreesTheForm());
        action.Do(S);
        EXPECT_TRUE(S.Freed) << "the handler never came";
        GoOn(S);
      }
    }
    EXPECT_GT(fired, 0) << action.Name << " fires none of the handlers";
  }
}
