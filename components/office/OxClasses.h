#pragma once
// The Office set's component classes that a form resource can hold, found by
// their names (FindClass) in every program that links the set.

#include <vector>

#include "framework/core/TypInfo.h"

// Registered when the program starts (TClassRegistration, TypInfo.h).
const std::vector<const TMetaClass*>& OfficeClasses();
