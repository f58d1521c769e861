#pragma once
// The base of the log, alert and download components: the framework's
// component, with nothing of its own yet, so that the set has one root.

#include "framework/core/Classes.h"

class TLaComponent : public TComponent {
public:
  using TComponent::TComponent;
};
