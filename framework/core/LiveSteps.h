#pragma once
// Work of a component made of several steps that each call out (set a size,
// a limit, a parent: each fires OnResize and the like), where a handler may
// free the component, or another object the work reads: the steps stop as
// soon as one of them is gone.

#include <functional>
#include <initializer_list>
#include <vector>

#include "framework/core/Classes.h"
#include "framework/core/CoreLayer.h"

// Runs Steps in turn while every one of Objects lives (a null one is left
// out); answers whether they all still live.
inline bool StepsWhileAlive(std::initializer_list<const TObject*> Objects,
                            std::initializer_list<std::function<void()>> Steps) {
  std::vector<TLiveGuard> alive;
  for (const TObject* object : Objects)
    if (object) alive.emplace_back(object);
  const auto allAlive = [&alive] {
    for (const TLiveGuard& guard : alive)
      if (!guard) return false;
    return true;
  };
  for (const std::function<void()>& step : Steps) {
    if (!allAlive()) return false;
    step();
  }
  return allAlive();
}

// Runs Steps in turn while Object lives; answers whether it still lives.
inline bool StepsWhileAlive(const TObject* Object, std::initializer_list<std::function<void()>> Steps) {
  return StepsWhileAlive({Object}, Steps);
}
