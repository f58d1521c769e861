#include "components/settings/SDCTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/core/MultimediaTimers.h"
#include "support/DeadlockGuard.h"
#include "support/ProcessUntil.h"
#include "support/StreamedText.h"

using testing_support::ProcessFor;
using testing_support::ProcessUntil;

namespace {

// Counts ticks in a place that outlives the timer.
struct TTicks {
  std::shared_ptr<std::atomic<int>> Count = std::make_shared<std::atomic<int>>(0);
  TNotifyEvent Handler() {
    return [count = Count](TObject*) { ++*count; };
  }
  int operator()() const { return *Count; }
};

}  // namespace

TEST(SDCHiTimer, IntervalsAreClampedToThePeriodsTheTimersSupport) {
  TTimeCaps caps;
  ASSERT_EQ(timeGetDevCaps(caps), TIMERR_NOERROR);
  const struct {
    std::uint32_t Set, Stored;
  } cases[] = {{0, caps.PeriodMin}, {5, 5}, {caps.PeriodMax + 1, caps.PeriodMax}};
  for (const auto& c : cases) {
    TSDCHiTimer timer(nullptr);
    timer.SetInterval(c.Set);
    EXPECT_EQ(timer.Interval(), c.Stored) << c.Set;
  }
  TSDCHiTimer unclamped(nullptr, 0);  // the constructor takes the value as it is
  EXPECT_EQ(unclamped.Interval(), 0u);
}

TEST(SDCHiTimer, NothingTicksWithoutAHandlerOrInTheMultimediaModeWithoutAnInterval) {
  TSDCHiTimer timer(nullptr);
  timer.SetEnabled(true);
  EXPECT_FALSE(timer.ThreadRunning());
  TSDCHiTimer zero(nullptr, 0);
  TTicks ticks;
  zero.SetOnTimer(ticks.Handler());
  zero.SetUseThread(false);
  zero.SetEnabled(true);
  EXPECT_NE(zero.WindowHandle(), nullptr);
  EXPECT_EQ(zero.TimerId(), 0u);
}

TEST(SDCHiTimer, TheThreadTicksOnTheGuiThreadOrOnItsOwn) {
  for (const bool synchronize : {true, false}) {
    TSDCHiTimer timer(nullptr);
    std::atomic<int> onGui = 0, elsewhere = 0;
    const std::thread::id gui = std::this_thread::get_id();
    timer.SetSynchronize(synchronize);
    timer.SetInterval(1);
    timer.SetOnTimer([&](TObject* Sender) {
      EXPECT_EQ(Sender, &timer);
      ++(std::this_thread::get_id() == gui ? onGui : elsewhere);
    });
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.ThreadRunning());
    ASSERT_TRUE(ProcessUntil([&] { return onGui + elsewhere >= 3; })) << synchronize;
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.ThreadRunning());
    EXPECT_EQ(synchronize ? elsewhere.load() : onGui.load(), 0) << synchronize;
  }
}

TEST(SDCHiTimer, SwitchingToTheMultimediaModeStopsTheThreadAndTicksFromAWindow) {
  TSDCHiTimer timer(nullptr);
  TTicks ticks;
  timer.SetInterval(1);
  timer.SetOnTimer(ticks.Handler());
  timer.SetEnabled(true);
  timer.SetUseThread(false);
  EXPECT_FALSE(timer.ThreadRunning());
  EXPECT_NE(timer.TimerId(), 0u);
  EXPECT_NE(timer.WindowHandle(), nullptr);
  EXPECT_TRUE(ProcessUntil([&] { return ticks() >= 3; }));
  timer.SetUseThread(true);
  EXPECT_EQ(timer.TimerId(), 0u);
  EXPECT_EQ(timer.WindowHandle(), nullptr);
  EXPECT_TRUE(timer.ThreadRunning());
}

// A handler that raises is reported, and the message-driven timer makes no
// further tick until it is started again; then it ticks as before.
TEST(SDCHiTimer, AMultimediaTickThatRaisesIsReportedAndStopsTheTicksUntilEnabledAgain) {
  std::vector<String> reported;
  const TExceptionEvent saved = Application->OnException;
  Application->OnException = [&](TObject*, const Exception& E) { reported.push_back(E.Message()); };
  TSDCHiTimer timer(nullptr);
  int ticks = 0;
  timer.SetUseThread(false);
  timer.SetInterval(1);
  timer.SetOnTimer([&](TObject*) {
    ++ticks;
    throw EConvertError("broken tick");
  });
  timer.SetEnabled(true);
  EXPECT_TRUE(ProcessUntil([&] { return ticks >= 1; }));
  ProcessFor(100);
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(timer.Enabled());
  timer.SetEnabled(false);
  timer.SetEnabled(true);
  EXPECT_TRUE(ProcessUntil([&] { return ticks >= 2; }));
  ProcessFor(50);
  Application->OnException = saved;
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(reported, (std::vector<String>{"broken tick", "broken tick"}));
}

// A tick the worker already handed to the GUI thread, or one posted by the
// multimedia timer, never reaches a timer freed in the meantime.
TEST(SDCHiTimer, NoTickReachesAFreedTimer) {
  for (const bool useThread : {true, false}) {
    TTicks ticks;
    auto timer = std::make_unique<TSDCHiTimer>(nullptr);
    timer->SetUseThread(useThread);
    timer->SetInterval(1);
    timer->SetOnTimer(ticks.Handler());
    timer->SetEnabled(true);
    ASSERT_TRUE(ProcessUntil([&] { return ticks() >= 1; }));
    // Ticks pile up while the GUI thread handles nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    timer.reset();
    const int atFree = ticks();
    ProcessFor(50);
    EXPECT_EQ(ticks(), atFree) << useThread;
  }
}

// An interval of N ms ticks about every N ms for every value the property
// takes: one past 65,535 ms does not wrap round to a short one. An interval
// of 0 (only the constructor takes it) makes no ticks rather than a busy loop.
TEST(SDCHiTimer, LongIntervalsDoNotWrapAndAZeroIntervalMakesNoTicks) {
  TTicks ticks;
  std::vector<std::unique_ptr<TSDCHiTimer>> timers;
  for (const std::uint32_t interval : {65536u, 65537u, 65536u + 20}) {
    timers.push_back(std::make_unique<TSDCHiTimer>(nullptr));
    timers.back()->SetInterval(interval);
    EXPECT_EQ(timers.back()->Interval(), interval);
  }
  timers.push_back(std::make_unique<TSDCHiTimer>(nullptr, 0));
  for (const auto& timer : timers) {
    timer->SetOnTimer(ticks.Handler());
    timer->SetEnabled(true);
  }
  EXPECT_FALSE(timers.back()->ThreadRunning()) << "interval 0";
  ProcessFor(300);
  EXPECT_EQ(ticks(), 0);
}

// A handler may stop, restart or free its own timer, in every mode, also on
// the worker thread without Synchronize: a stopped or freed timer makes no
// further tick, a restarted one ticks on.
TEST(SDCHiTimer, AHandlerMayStopRestartOrFreeItsOwnTimerInEveryMode) {
  const testing_support::DeadlockGuard guard("a timer stopped, restarted or freed by its handler");
  enum TAct { Stop, Restart, Free };
  const struct {
    bool UseThread;
    bool Synchronize;
  } modes[] = {{true, true}, {true, false}, {false, true}};
  for (const auto& mode : modes)
    for (const TAct act : {Stop, Restart, Free}) {
      const String what = "thread " + std::to_string(mode.UseThread) + " synchronize " +
                          std::to_string(mode.Synchronize) + " act " + std::to_string(act);
      auto* timer = new TSDCHiTimer(nullptr);
      auto ticks = std::make_shared<std::atomic<int>>(0);
      auto acted = std::make_shared<std::atomic<bool>>(false);
      timer->SetUseThread(mode.UseThread);
      timer->SetSynchronize(mode.Synchronize);
      timer->SetInterval(1);
      timer->SetOnTimer([ticks, acted, act](TObject* Sender) {
        // Copies: a handler that frees its timer frees this handler too.
        const auto count = ticks;
        const auto done = acted;
        auto* self = static_cast<TSDCHiTimer*>(Sender);
        if (++*count > 1) return;
        switch (act) {
          case Stop: self->SetEnabled(false); break;
          case Restart:
            self->SetEnabled(false);
            self->SetEnabled(true);
            break;
          case Free: delete self; break;
        }
        *done = true;
      });
      timer->SetEnabled(true);
      ASSERT_TRUE(ProcessUntil([&] { return acted->load(); })) << what;
      if (act == Restart) {
        EXPECT_TRUE(ProcessUntil([&] { return *ticks >= 3; })) << what;
      } else {
        ProcessFor(50);
        EXPECT_EQ(*ticks, 1) << what;
      }
      if (act != Free) delete timer;
    }
}

TEST(SDCHiTimer, ItsSettingsStreamAndReadBack) {
  TSDCHiTimer timer(nullptr);
  timer.SetName("Timer");
  timer.SetInterval(25);
  timer.SetUseThread(false);
  timer.SetSynchronize(false);
  timer.SetThreadPriority(tpHigher);
  EXPECT_EQ(testing_support::WrittenText(&timer),
            testing_support::TextLines({"object Timer: TSDCHiTimer", "  Interval = 25", "  Synchronize = False",
                                        "  UseThread = False", "  ThreadPriority = tpHigher", "end"}));
  TSDCHiTimer copy(nullptr);
  testing_support::ReadInto(testing_support::WrittenBytes(&timer), &copy);
  EXPECT_EQ(copy.Interval(), 25u);
  EXPECT_FALSE(copy.UseThread());
  EXPECT_FALSE(copy.Synchronize());
  EXPECT_EQ(copy.ThreadPriority(), tpHigher);
}
