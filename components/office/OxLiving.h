#pragma once
// Work of a component made of several steps that each call out (set a size,
// a limit, a parent: each fires OnResize and the like), where a handler may
// free the component: the steps stop as soon as it is gone.

#include <functional>
#include <initializer_list>

#include "framework/core/Classes.h"

// Runs Steps in turn while Object lives; answers whether it still lives.
inline bool StepsWhileAlive(const TObject* Object, std::initializer_list<std::function<void()>> Steps) {
  const TLiveGuard alive(Object);
  for (const std::function<void()>& step : Steps) {
    if (!alive) return false;
    step();
  }
  return static_cast<bool>(alive);
}
