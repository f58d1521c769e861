#pragma once
// The enhanced standard controls a form resource can hold (labels, panels,
// group boxes, tab and page controls, check boxes and groups, edits, memo,
// buttons, list and combo boxes, track bar, control button, frame controller),
// found by their names (FindClass) in every program that links the set.

#include <vector>

#include "framework/core/TypInfo.h"

// Registered when the program starts (TClassRegistration, TypInfo.h).
const std::vector<const TMetaClass*>& EcStdClasses();
