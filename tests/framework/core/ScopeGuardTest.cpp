/*
 * Checks that a TScopeExit callback runs whenever its scope ends, while a TScopeFailure callback
 * runs only when that scope is left by an exception.
 */
#include "framework/core/ScopeGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ScopeGuard, ExitRunsOnEveryWayOutFailureOnlyOnAnException) {
  struct Case {
    bool raise;
    int exits;
    int failures;
  };
  // Each case gives whether the block throws and how often each callback must then have run; one
  // throw leaves both guards' scope, so each counts once.
  for (const Case c : {Case{false, 1, 0}, Case{true, 1, 1}}) {
    int exits = 0, failures = 0;
    try {
      const TScopeExit exit([&] { ++exits; });
      const TScopeFailure failure([&] { ++failures; });
      if (c.raise) throw std::runtime_error("raised");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(exits, c.exits) << "raise=" << c.raise;
    EXPECT_EQ(failures, c.failures) << "raise=" << c.raise;
  }
}

TEST(ScopeGuard, AFailureGuardMadeWhileUnwindingCountsOnlyNewExceptions) {
  int failures = 0;
  struct Cleanup {
    int& failures;
    // Runs during unwinding from the throw below, so a failure guard made here must ignore that
    // exception; the expected count is zero.
    ~Cleanup() {
      // Made while another exception unwinds; its own scope ends normally.
      const TScopeFailure failure([&] { ++failures; });
    }
  };
  try {
    Cleanup cleanup{failures};
    throw std::runtime_error("raised");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(failures, 0);
}
