#pragma once
// A walk over the events a component fires: each call out names what fires
// it and what holds that, how to hook a handler and how to make it fire.
// The walk runs each row on a fresh scene: the row's handler frees what
// fires the event or a holder of it, or sets its own event to another (which
// destroys the callable it runs in), or clears it, and then reads what it
// captured; the operation that fired it ends, and the program goes on.
// Nothing freed may be read (the sanitizer build, or valgrind, reports any
// read). A scene is default-made, answers Freed (the handler came) and
// FreesOnce(Object) (a handler that frees Object the first time it fires),
// as TFreeingScene below does, and GoOn(Scene&) lets the program go on once
// a row's operation ended;
// CallOutWalk.h gives the scene with a form the walks of the controls use.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/Classes.h"
#include "support/WalkRows.h"

// The note that the walk's handler came (and freed what it was given, when
// it frees), and the handlers that free: every set's scene starts from it.
struct TFreeingScene {
  bool Freed = false;

  // A handler that frees Object; it touches nothing afterwards.
  template <class T>
  TNotifyEvent Frees(T* Object) {
    return [this, Object](TObject*) {
      Freed = true;
      delete Object;
    };
  }
  // The same, only the first time it fires: what the freeing sets off may
  // fire it again on what is left.
  template <class T>
  TNotifyEvent FreesOnce(T* Object) {
    return [this, Object](TObject*) {
      if (Freed) return;
      Freed = true;
      delete Object;
    };
  }
};

// What one call out needs, once its scene is built: what the handler may
// free (what fires it first, then each holder; the form comes last of
// itself), how to hook the handler and how to make it fire.
struct TCallOutSetUp {
  std::vector<std::pair<std::string, TObject*>> Holders;
  std::function<void(TNotifyEvent Free)> Hook;
  std::function<void()> Fire;
};

template <class Scene>
struct TCallOutOn {
  std::string Name;
  std::function<TCallOutSetUp(Scene&)> Build;
};

// What a walk does with a call out: the names of its rows (from a probe
// scene's set-up) and the handler row Row hooks on a fresh scene.
template <class Scene>
struct TCallOutVariant {
  std::function<std::vector<std::string>(const TCallOutSetUp& Probe)> Rows;
  std::function<TNotifyEvent(Scene& S, const TCallOutSetUp& SetUp, std::size_t Row)> Handler;
};

// Each row of each call out: a fresh scene, the row's handler hooked, the
// call out made to fire, then the program goes on.
template <class Scene>
void WalkCallOuts(const std::vector<TCallOutOn<Scene>>& CallOuts, const TCallOutVariant<Scene>& Variant) {
  testing_support::TWalkRows rows;
  for (const TCallOutOn<Scene>& callOut : CallOuts) {
    std::vector<std::string> names;
    {
      Scene probe;
      names = Variant.Rows(callOut.Build(probe));
    }
    for (std::size_t index = 0; index < names.size(); ++index) {
      const std::string row = callOut.Name + ", " + names[index];
      if (!rows.Take(row)) continue;
      SCOPED_TRACE(row);
      Scene S;
      const TCallOutSetUp setUp = callOut.Build(S);
      ASSERT_EQ(Variant.Rows(setUp), names);
      setUp.Hook(Variant.Handler(S, setUp, index));
      setUp.Fire();
      EXPECT_TRUE(S.Freed) << "the call out never came";
      GoOn(S);
    }
  }
}

// Frees, for each call out, each of its holders and then the form, when
// the scene has one.
template <class Scene>
void WalkCallOuts(const std::vector<TCallOutOn<Scene>>& CallOuts) {
  constexpr bool withForm = requires(Scene& S) { S.FreesTheForm(); };
  WalkCallOuts(CallOuts, TCallOutVariant<Scene>{[](const TCallOutSetUp& Probe) {
                                                  std::vector<std::string> rows;
                                                  for (const auto& holder : Probe.Holders)
                                                    rows.push_back("freeing " + holder.first);
                                                  if (withForm) rows.push_back("freeing the form");
                                                  return rows;
                                                },
                                                [](Scene& S, const TCallOutSetUp& SetUp, std::size_t Row) {
                                                  if constexpr (withForm)
                                                    if (Row >= SetUp.Holders.size()) return S.FreesTheForm();
                                                  return S.FreesOnce(SetUp.Holders[Row].second);
                                                }});
}

// A handler that, the first time it fires, sets its own event to To
// (through the call out's own hook), which destroys the callable it runs
// in, then reads what it captured: the hook, a count and a name on the
// heap, none of which may be gone by then.
template <class Scene>
TNotifyEvent SetsItselfTo(Scene& S, const TCallOutSetUp& SetUp, TNotifyEvent To) {
  return [&S, hook = SetUp.Hook, to = std::move(To), calls = std::make_shared<int>(0),
          name = std::string(64, 'r')](TObject*) {
    if (S.Freed) return;
    const auto set = hook;  // the hook goes with the callable it replaces
    set(to);
    ++*calls;
    S.Freed = name.size() == 64 && hook && *calls == 1;
  };
}

template <class Scene>
TNotifyEvent ReplacesItself(Scene& S, const TCallOutSetUp& SetUp) {
  return SetsItselfTo(S, SetUp, [](TObject*) {});
}

// Each call out's handler sets its own event while it runs: to another, or
// (Clearing) to none.
template <class Scene>
void WalkSelfSettingCallOuts(const std::vector<TCallOutOn<Scene>>& CallOuts, bool Clearing) {
  WalkCallOuts(CallOuts, TCallOutVariant<Scene>{[Clearing](const TCallOutSetUp&) {
                                                  return std::vector<std::string>{Clearing ? "clearing itself"
                                                                                           : "replacing itself"};
                                                },
                                                [Clearing](Scene& S, const TCallOutSetUp& SetUp, std::size_t) {
                                                  return Clearing ? SetsItselfTo(S, SetUp, nullptr)
                                                                  : ReplacesItself(S, SetUp);
                                                }});
}

// Sets each call out's handler to one that replaces itself while it runs.
template <class Scene>
void WalkReplacingCallOuts(const std::vector<TCallOutOn<Scene>>& CallOuts) {
  WalkSelfSettingCallOuts(CallOuts, false);
}

// Sets each call out's handler to one that clears its own event while it
// runs; the call out's hook must take a null handler as none.
template <class Scene>
void WalkClearingCallOuts(const std::vector<TCallOutOn<Scene>>& CallOuts) {
  WalkSelfSettingCallOuts(CallOuts, true);
}

// Sets an event of any shape to a handler that hands the walk's handler on
// (a null one clears the event), so that a hook reaches every event of a
// class through one table of members. The walk's handlers look at no
// argument; an event that answers a value answers its default.
template <class R, class... A>
void Relay(std::function<R(A...)>& Event, TNotifyEvent Handler) {
  if (!Handler) {
    Event = nullptr;
    return;
  }
  Event = [Handler = std::move(Handler)](A...) -> R {
    Handler(nullptr);
    return R();
  };
}
