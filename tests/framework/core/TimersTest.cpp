/*
 * Exercises TTimer by setting a timer up and then pumping the event loop with ProcessFor, for a
 * fixed time, or ProcessUntil, until a condition holds, and counting OnTimer calls. The handler
 * gets the timer as its sender and may disable it, re-time it or delete it while it runs.
 * Exceptions from a handler go to the EventLoop exception handler, and the timer keeps ticking
 * after them. A timer whose owner is loading stays silent until EndLoading.
 */
#include "framework/core/Timers.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/core/EventLoop.h"
#include "support/ProcessUntil.h"

using testing_support::ProcessFor;
using testing_support::ProcessUntil;

TEST(Timers, Defaults) {
  TTimer timer(nullptr);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000u);
}

// Only zero's handler touches ticks; noHandler runs through the same 200 ms with a 1 ms interval
// and nothing assigned to OnTimer.
TEST(Timers, IntervalZeroOrNoHandlerNeverTicks) {
  int ticks = 0;
  TTimer zero(nullptr);
  zero.SetInterval(0);
  zero.SetOnTimer([&](TObject*) { ++ticks; });
  TTimer noHandler(nullptr);
  noHandler.SetInterval(1);
  ProcessFor(200);
  EXPECT_EQ(ticks, 0);
}

TEST(Timers, TicksUntilTheHandlerStopsIt) {
  int ticks = 0;
  TTimer timer(nullptr);
  timer.SetInterval(1);
  timer.SetOnTimer([&](TObject* sender) {
    EXPECT_EQ(sender, &timer);
    // Disabling from inside the fifth call must stop the timer before a sixth call can arrive.
    if (++ticks == 5) timer.SetEnabled(false);
  });
  ASSERT_TRUE(ProcessUntil([&] { return ticks == 5; }));
  // The extra 50 ms after reaching five shows that no tick already due slips through after the
  // disable.
  ProcessFor(50);
  EXPECT_EQ(ticks, 5);
  EXPECT_FALSE(timer.Enabled());
}

TEST(Timers, ANewIntervalRestartsThePeriod) {
  int ticks = 0;
  TTimer timer(nullptr);
  // With an hour's interval, a tick is only seen within ProcessUntil's wait if SetInterval(1)
  // starts a new period rather than keeping the old one.
  timer.SetInterval(3600000);
  timer.SetOnTimer([&](TObject*) { ++ticks; });
  timer.SetInterval(1);
  EXPECT_TRUE(ProcessUntil([&] { return ticks > 0; }));
}

TEST(Timers, AHandlerMayFreeItsOwnTimerAndOwnersFreeTheirs) {
  TComponent owner(nullptr);
  auto* timer = new TTimer(&owner);
  bool freed = false;
  timer->SetInterval(1);
  timer->SetOnTimer([&](TObject*) {
    // The timer is deleted from inside its own handler, which is still on the stack; the owner's
    // count of zero shows that the delete also took it off the owner's list.
    delete timer;
    freed = true;
  });
  ASSERT_TRUE(ProcessUntil([&] { return freed; }));
  EXPECT_EQ(owner.ComponentCount(), 0);
  // Pumping on after the delete shows that the loop delivers nothing more for the freed timer.
  ProcessFor(20);

  // owned is never deleted here; it is left for owner's destructor at the end of the test.
  auto* owned = new TTimer(&owner);
  owned->SetInterval(1);
  owned->SetOnTimer([](TObject*) {});
  EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST(Timers, AnExceptionFromTheHandlerGoesToTheApplicationAndTicksGoOn) {
  std::vector<String> shown;
  // The previous handler is kept and put back before the check, so later tests get the usual
  // handler even when this one fails.
  auto previous = EventLoop::SetExceptionHandler([&](const std::exception& e) { shown.push_back(e.what()); });
  int ticks = 0;
  TTimer timer(nullptr);
  timer.SetInterval(1);
  timer.SetOnTimer([&](TObject*) {
    // Only the first call throws; reaching a second call proves the timer survived the exception.
    if (++ticks == 1) throw Exception("tick failed");
    if (ticks == 2) timer.SetEnabled(false);
  });
  EXPECT_TRUE(ProcessUntil([&] { return ticks == 2; }));
  EventLoop::SetExceptionHandler(previous);
  EXPECT_EQ(shown, std::vector<String>{"tick failed"});
}

TEST(Timers, NoTicksWhileLoadingUntilLoaded) {
  int ticks = 0;
  TComponent form(nullptr);
  auto* timer = new TTimer(&form);
  // Loading starts before the timer gets its interval and handler, so 50 ms with no ticks shows
  // that ticks are held back until EndLoading.
  form.BeginLoading();
  timer->SetInterval(1);
  timer->SetOnTimer([&](TObject*) { ++ticks; });
  ProcessFor(50);
  EXPECT_EQ(ticks, 0);
  form.EndLoading();
  EXPECT_TRUE(ProcessUntil([&] { return ticks > 0; }));
}

// What the handler below saw, kept outside it: after freeing its timer it may
// read only its own captures.
std::weak_ptr<String> gHandlerState;
// Stays empty until the handler runs, which is what ProcessUntil waits on.
String gSeenAfterFree;

TEST(Timers, AHandlerThatFreesItsTimerKeepsItsOwnStateUntilItReturns) {
  auto* timer = new TTimer(nullptr);
  auto state = std::make_shared<String>("still here");
  gHandlerState = state;
  timer->SetInterval(1);
  // After the move, the lambda holds the only strong reference to state, so gHandlerState expires
  // as soon as the captures are destroyed.
  timer->SetOnTimer([timer, state = std::move(state)](TObject*) {
    delete timer;
    // Testing expired before dereferencing means freed captures give "freed" instead of a read of
    // freed memory.
    gSeenAfterFree = gHandlerState.expired() ? String("freed") : *state;
  });
  ASSERT_TRUE(ProcessUntil([] { return !gSeenAfterFree.empty(); }));
  EXPECT_EQ(gSeenAfterFree, "still here");
}
