#pragma once
// The core's component classes that a form resource can hold, found by
// their names (FindClass) in every program that links the core.

#include <vector>

#include "framework/core/CoreLayer.h"
#include "framework/core/TypInfo.h"

// Registered when the program starts (TClassRegistration, TypInfo.h).
const std::vector<const TMetaClass*>& FrameworkCoreClasses();
