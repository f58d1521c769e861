#pragma once
// The framework's component classes that a form resource can hold, found by
// their names (FindClass) in every program that links the controls layer.

#include <vector>

#include "framework/controls/ControlsLayer.h"
#include "framework/core/TypInfo.h"

// Registered when the program starts (TClassRegistration, TypInfo.h).
const std::vector<const TMetaClass*>& FrameworkControlClasses();
