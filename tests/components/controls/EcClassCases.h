#pragma once
// The class round-trip cases of the enhanced controls come from two test
// files; the registration check takes them together.

#include <vector>

#include "tests/support/ClassRoundTrip.h"

// The standard controls made over (EcStdClassStreamingTest.cpp).
std::vector<testing_support::TClassStreamingCase> EcStdCases();
