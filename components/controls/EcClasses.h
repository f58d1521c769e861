#pragma once
// The enhanced controls' component classes that a form resource can hold,
// found by their names (FindClass) in every program that links the set.

#include <vector>

#include "framework/core/TypInfo.h"

// Registered when the program starts (TClassRegistration, TypInfo.h).
const std::vector<const TMetaClass*>& EcClasses();
