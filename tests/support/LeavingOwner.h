// The two ways a component leaves its owner: taken out, or moved to another.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "framework/core/Classes.h"

using TLeaveOwner = std::function<void(TComponent& Owner, TComponent& Elsewhere, TComponent& Leaving)>;

inline std::vector<std::pair<const char*, TLeaveOwner>> WaysToLeaveAnOwner() {
  return {
      {"taken out", [](TComponent& owner, TComponent&, TComponent& leaving) { owner.RemoveComponent(&leaving); }},
      {"moved", [](TComponent&, TComponent& elsewhere, TComponent& leaving) { elsewhere.InsertComponent(&leaving); }},
  };
}
