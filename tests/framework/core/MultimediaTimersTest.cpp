/*
 * Exercises the timer functions. timeSetEvent starts a one-shot or periodic callback on a thread
 * other than the caller's and returns a non-zero id. timeKillEvent stops that timer and waits for
 * a callback that is running. Delays or periods outside what timeGetDevCaps reports start nothing.
 * Each test waits through WaitFor, which polls every millisecond and gives up after 20 seconds
 * rather than hanging.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "framework/core/MultimediaTimers.h"

namespace {

// Waits (bounded, so a broken timer cannot hang the test) until Done holds.
template <class F>
bool WaitFor(F Done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace

TEST(MultimediaTimers, APeriodicTimerTicksOnItsOwnThreadUntilKilled) {
  std::atomic<int> ticks{0};
  std::atomic<bool> offThisThread{true};
  const auto testThread = std::this_thread::get_id();
  const unsigned id = timeSetEvent(2, 2, [&](unsigned) {
    if (std::this_thread::get_id() == testThread) offThisThread = false;
    ++ticks;
  }, TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(WaitFor([&] { return ticks >= 3; }));
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  // A tick counted after the kill has returned would mean a callback still ran; the 20 ms pause
  // spans ten of the 2 ms periods.
  const int afterKill = ticks;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ticks, afterKill) << "no tick after the kill returned";
  EXPECT_TRUE(offThisThread);
  // A killed id is no longer known, so a second kill of it is rejected.
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
}

// A kill that comes while the callback runs waits for it to end, so what the
// callback uses may be freed right after.
TEST(MultimediaTimers, AKillWaitsForTheRunningCallback) {
  for (const unsigned flags : {TIME_PERIODIC, TIME_ONESHOT}) {
    std::atomic<bool> inside{false};
    std::atomic<bool> finished{false};
    const unsigned id = timeSetEvent(1, 1, [&](unsigned) {
      inside = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      finished = true;
    }, flags);
    ASSERT_TRUE(WaitFor([&] { return inside.load(); }));
    timeKillEvent(id);
    // The callback sleeps 50 ms after setting inside, so finished is true here only if the kill
    // waited for it; both periodic and one-shot timers are checked.
    EXPECT_TRUE(finished) << "flags " << flags;
  }
}

TEST(MultimediaTimers, AOneShotTimerTicksOnceAndMayKillItselfWhileTicking) {
  std::atomic<int> ticks{0};
  const unsigned once = timeSetEvent(1, 1, [&](unsigned) { ++ticks; }, TIME_ONESHOT);
  ASSERT_NE(once, 0u);
  EXPECT_TRUE(WaitFor([&] { return ticks == 1; }));
  // The 10 ms pause gives a one-shot timer that wrongly repeats the time to tick again.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ticks, 1);

  std::atomic<unsigned> killed{1};
  // The kill is made from inside the callback, on that callback's own timer. The wait ends only
  // when that call reports success, so a kill made there must not wait on the callback that made
  // it.
  ASSERT_NE(timeSetEvent(1, 1, [&](unsigned id) { killed = timeKillEvent(id); }, TIME_PERIODIC), 0u);
  EXPECT_TRUE(WaitFor([&] { return killed == TIMERR_NOERROR; }));
}

TEST(MultimediaTimers, DelaysOutsideTheSupportedRangeStartNoTimer) {
  TTimeCaps caps;
  EXPECT_EQ(timeGetDevCaps(caps), TIMERR_NOERROR);
  EXPECT_EQ(caps.PeriodMin, 1u);
  // A zero delay, a delay one above PeriodMax and a null callback each return 0 as the id.
  EXPECT_EQ(timeSetEvent(0, 0, [](unsigned) {}, TIME_PERIODIC), 0u);
  EXPECT_EQ(timeSetEvent(caps.PeriodMax + 1, 0, [](unsigned) {}, TIME_PERIODIC), 0u);
  EXPECT_EQ(timeSetEvent(5, 5, nullptr, TIME_PERIODIC), 0u);
  EXPECT_EQ(timeBeginPeriod(caps.PeriodMin), TIMERR_NOERROR);
  EXPECT_EQ(timeEndPeriod(caps.PeriodMin), TIMERR_NOERROR);
  // timeBeginPeriod accepts PeriodMin and refuses 0.
  EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
}
