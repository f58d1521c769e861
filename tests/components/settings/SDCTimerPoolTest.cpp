/*
 * Tests a timer pool that runs items registered by ident on multiples of one base interval, and
 * the application-wide pool timers and TSDCTimer built on it. A manual pool subclass exposes Tick,
 * so firing order can be checked one tick at a time without the event loop. Other tests let real
 * ticks arrive through EventLoop::HandleMessage via RunUntil. The cases cover interval multiples,
 * the pool's fallback event, rejected idents and intervals, call counts, removal or freeing from
 * inside a handler, handler exceptions, and slot allocation for global timers.
 */
#include "components/settings/SDCTimerPool.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "components/settings/SDCApplication.h"
#include "framework/core/EventLoop.h"

namespace {

// A pool whose ticks the test gives by hand.
class TManualPool : public TSDCTimerPool {
public:
  // Base interval 50: item intervals must be positive multiples of it, so an item of 150 fires on
  // every third Tick.
  TManualPool() : TSDCTimerPool(nullptr, 50) {}
  using TSDCTimerPool::Tick;
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) Tick();
  }
};

// Handles events until done says so (or a generous number of rounds passed).
template <typename Done>
void RunUntil(Done done) {
  // The 2000-round cap stops a test from hanging when ticks never come; callers check the outcome
  // afterwards.
  for (int round = 0; round < 2000 && !done(); ++round) EventLoop::HandleMessage();
}

}  // namespace

TEST(SDCTimerPool, ItemsFireOnEveryMultipleOfTheirInterval) {
  TManualPool pool;
  std::vector<int> fired;
  pool.AddTimer(1, 50, [&](TObject* sender) {
    EXPECT_EQ(sender, &pool);
    fired.push_back(1);
  });
  pool.AddTimer(3, 150, [&](TObject*) { fired.push_back(3); });
  EXPECT_TRUE(pool.Active());
  pool.Ticks(6);
  // Trace: item 1 (50) fires on ticks 1 to 6, and item 3 (150) fires on ticks 3 and 6, after item
  // 1 within each of those ticks.
  EXPECT_EQ(fired, (std::vector<int>{1, 1, 1, 3, 1, 1, 1, 3}));
}

TEST(SDCTimerPool, ItemsWithoutAHandlerReachThePoolsEvent) {
  TManualPool pool;
  std::vector<std::pair<int, int>> events;
  pool.OnTimer = [&](TObject*, std::uint16_t ident, int counter) { events.emplace_back(ident, counter); };
  // With no handler, each firing goes to OnTimer with the ident and the item's count; interval 100
  // fires on ticks 2 and 4, with counts 1 and 2.
  pool.AddTimer(7, 100, nullptr);
  pool.Ticks(4);
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{7, 1}, {7, 2}}));
}

TEST(SDCTimerPool, RefusesDuplicateIdentsAndIncompatibleIntervals) {
  TManualPool pool;
  pool.AddTimer(1, 100, nullptr);
  // A repeated ident fails with EListError; 120 (not a multiple of 50) and 0 fail with the pool's
  // own error; the count shows no failed call added an item.
  EXPECT_THROW(pool.AddTimer(1, 100, nullptr), EListError);
  EXPECT_THROW(pool.AddTimer(2, 120, nullptr), ESDCTimerPoolError);
  EXPECT_THROW(pool.AddTimer(2, 0, nullptr), ESDCTimerPoolError);
  EXPECT_EQ(pool.Count(), 1);
}

TEST(SDCTimerPool, CallCountDisablesTheItemAfterItsLastFiring) {
  TManualPool pool;
  int fired = 0;
  pool.AddTimer(1, 50, [&](TObject*) { ++fired; });
  TSDCTimerItem* item = pool.ItemByIdent(1);
  item->SetCallCount(3);
  // Call count 3 over five ticks: the item fires on ticks 1 to 3, is disabled after the third, and
  // ticks 4 and 5 do nothing.
  pool.Ticks(5);
  EXPECT_EQ(fired, 3);
  EXPECT_FALSE(item->Enabled());
  item->SetEnabled(true);
  // Enabling again resets the counter to 0.
  EXPECT_EQ(item->Counter(), 0);
  item->SetCallCount(0);
  item->SetEnabled(false);
  item->SetEnabled(true);
  // After SetCallCount(0), enabling does not turn the item back on.
  EXPECT_FALSE(item->Enabled());
}

TEST(SDCTimerPool, ItemIntervalsMustFitTheMinimum) {
  TManualPool pool;
  pool.AddTimer(1, 100, nullptr);
  TSDCTimerItem* item = pool.ItemByIdent(1);
  // Unlike AddTimer, SetInterval does not throw: 120 leaves the interval at 100, and 0 becomes the
  // base 50 with divisor 1.
  item->SetInterval(120);
  EXPECT_EQ(item->Interval(), 100);
  item->SetInterval(0);
  EXPECT_EQ(item->Interval(), 50);
  EXPECT_EQ(item->Divisor(), 1);
}

TEST(SDCTimerPool, AnItemNeedsAPoolAndAList) {
  TManualPool pool;
  std::vector<TSDCTimerItem*> list;
  try {
    TSDCTimerItem item(&pool, 1, nullptr);
    FAIL() << "made an item without a list";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "TSDCTimerItem: Invalid Owner or List");
  }
  // A null pool is refused the same way as a missing list.
  EXPECT_THROW(TSDCTimerItem(nullptr, 1, &list), EInvalidOperation);
}

TEST(SDCTimerPool, RemovingTheLastItemStopsThePool) {
  TManualPool pool;
  pool.AddTimer(1, 50, nullptr);
  pool.AddTimer(2, 50, nullptr);
  pool.RemoveTimer(1);
  // Removing ident 1 moves ident 2 to index 0; the pool goes inactive only when its last item is
  // removed.
  EXPECT_EQ(pool.IndexOfIdent(2), 0);
  EXPECT_TRUE(pool.Active());
  pool.RemoveTimer(2);
  EXPECT_FALSE(pool.Active());
  EXPECT_EQ(pool.ItemByIdent(2), nullptr);
}

TEST(SDCTimerPool, AHandlerMayRemoveItsOwnItem) {
  TManualPool pool;
  int first = 0;
  int second = 0;
  pool.AddTimer(1, 50, [&](TObject*) {
    ++first;
    pool.RemoveTimer(1);
  });
  pool.AddTimer(2, 50, [&](TObject*) { ++second; });
  pool.Ticks(3);
  EXPECT_EQ(first, 1);
  // Item 1 removes itself during tick 1 and never fires again, while item 2 goes on firing in
  // later ticks.
  EXPECT_GE(second, 2);
  EXPECT_EQ(pool.Count(), 1);
}

TEST(SDCTimerPool, AHandlerThatRaisesDoesNotStopThePool) {
  TManualPool pool;
  int fired = 0;
  pool.AddTimer(1, 50, [&](TObject*) {
    if (++fired == 1) throw Exception("handler failed");
  });
  // The first firing throws out of Tick to the caller; the next two ticks still fire, for 3 in
  // all.
  EXPECT_THROW(pool.Ticks(1), Exception);
  pool.Ticks(2);
  EXPECT_EQ(fired, 3);
}

TEST(SDCTimerPool, ThePoolTicksItsClientsFromTheEventLoop) {
  // A plain pool, not the manual one, so ticks come from the event loop.
  TSDCTimerPool pool(nullptr, 50);
  int fired = 0;
  pool.AddTimer(1, 50, [&](TObject*) { ++fired; });
  RunUntil([&] { return fired >= 3; });
  EXPECT_GE(fired, 3);
}

TEST(SDCApplicationTimers, PoolTimersTakeTheLowestFreeSlot) {
  TSDCApplication* application = SDCApplication();
  const std::uint16_t first = application->AddPoolTimer(100, nullptr);
  const std::uint16_t second = application->AddPoolTimer(100, nullptr);
  // Global timers get the lowest free ident from 0xFD01 upward; once 0xFD01 is freed, the next
  // AddPoolTimer reuses it while 0xFD02 is still taken.
  EXPECT_EQ(first, 0xFD01);
  EXPECT_EQ(second, 0xFD02);
  application->RemovePoolTimer(first);
  EXPECT_EQ(application->PoolTimerItem(first), nullptr);
  EXPECT_EQ(application->AddPoolTimer(50, nullptr), 0xFD01);
  application->RemovePoolTimer(0xFD01);
  application->RemovePoolTimer(second);
}

TEST(SDCApplicationTimers, ATimerRaisesWhenEverySlotIsTaken) {
  TSDCApplication* application = SDCApplication();
  std::vector<std::uint16_t> ids;
  for (int i = 0; i < TSDCApplication::PoolTimerSlots; ++i) ids.push_back(application->AddPoolTimer(50, nullptr));
  EXPECT_EQ(ids.back(), 0xFDFA);
  // When every slot is full, AddPoolTimer returns 0, whereas TSDCTimer raises EOutOfResources.
  EXPECT_EQ(application->AddPoolTimer(50, nullptr), 0);
  EXPECT_THROW(TSDCTimer(50, true, true, nullptr), EOutOfResources);
  // Frees every slot so that later tests in the same process can get timers.
  for (std::uint16_t id : ids) application->RemovePoolTimer(id);
}

TEST(SDCTimer, GlobalIntervalsAreRoundedUpToThePoolsSteps) {
  struct Case {
    TSDCTimerInterval asked, used;
  };
  // Asked intervals round up to the next multiple of 50: 120 gives 150, 100 stays, and 1 gives 50.
  for (const Case c : {Case{120, 150}, Case{100, 100}, Case{1, 50}}) {
    TSDCTimer timer(c.asked, true, true, nullptr);
    ASSERT_NE(timer.TimerID(), 0);
    EXPECT_EQ(SDCApplication()->PoolTimerItem(timer.TimerID())->Interval(), c.used) << c.asked;
  }
  EXPECT_THROW(TSDCTimer(0, true, true, nullptr), ESDCTimerPoolError);
  EXPECT_THROW(TSDCTimer(65501, true, true, nullptr), ESDCTimerPoolError);
}

TEST(SDCTimer, AGlobalTimerFollowsItsEnabledStateAndIsRemovedWithIt) {
  std::uint16_t id = 0;
  {
    TSDCTimer timer(100, true, false, nullptr);
    id = timer.TimerID();
    EXPECT_FALSE(SDCApplication()->PoolTimerItem(id)->Enabled());
    timer.SetEnabled(true);
    EXPECT_TRUE(SDCApplication()->PoolTimerItem(id)->Enabled());
    // The pool item keeps 100 after 130 is set through the timer.
    timer.SetInterval(130);
    EXPECT_EQ(SDCApplication()->PoolTimerItem(id)->Interval(), 100);
  }
  // Destroying the timer removes its pool item.
  EXPECT_EQ(SDCApplication()->PoolTimerItem(id), nullptr);
}

TEST(SDCTimer, BothKindsTickFromTheEventLoop) {
  for (const bool global : {true, false}) {
    int fired = 0;
    TSDCTimer timer(50, global, true, [&](TObject*) { ++fired; });
    RunUntil([&] { return fired >= 2; });
    EXPECT_GE(fired, 2) << global;
  }
}

TEST(SDCTimerPool, AnExceptionFromAHandlerReachesTheLoopAndTicksGoOn) {
  std::vector<String> caught;
  // A handler exception ticked by the loop reaches the installed handler, and ticks go on; the
  // previous handler is restored afterwards.
  const auto previous = EventLoop::SetExceptionHandler([&](const std::exception& e) { caught.push_back(e.what()); });
  TSDCTimerPool pool(nullptr, 50);
  int fired = 0;
  pool.AddTimer(1, 50, [&](TObject*) {
    if (++fired == 1) throw Exception("handler failed");
  });
  RunUntil([&] { return fired >= 3; });
  EventLoop::SetExceptionHandler(previous);
  EXPECT_GE(fired, 3);
  EXPECT_EQ(caught, std::vector<String>{"handler failed"});
}

// A handler may free the pool, or remove a timer whose turn has not come or
// has passed: the tick ends at once, or goes on with every timer still
// there, each once.
TEST(SDCTimerPool, AHandlerMayFreeThePoolOrRemoveAnotherTimer) {
  const struct {
    const char* Name;
    int Acting;  // the timer whose handler acts
    int Removes;  // 0: frees the pool
    std::vector<int> Fired;
  } cases[] = {
      {"the pool freed", 1, 0, {1}},
      {"a later timer removed", 1, 2, {1, 3}},
      {"an earlier timer removed", 2, 1, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    // Allocated with new so a handler can delete it; std::exchange nulls the pointer first, so the
    // delete at the end does nothing.
    auto* pool = new TManualPool;
    std::vector<int> fired;
    for (int ident : {1, 2, 3}) {
      pool->AddTimer(ident, 50, [&, ident](TObject*) {
        fired.push_back(ident);
        if (ident != c.Acting) return;
        if (c.Removes == 0) {
          delete std::exchange(pool, nullptr);
          return;
        }
        pool->RemoveTimer(c.Removes);
      });
    }
    pool->Ticks(1);
    // Freeing the pool in timer 1's handler ends the tick, giving {1}. Timer 1 removing timer 2
    // skips it, giving {1, 3}. Timer 2 removing timer 1, which has already fired, leaves timer 3
    // to fire once, giving {1, 2, 3}.
    EXPECT_EQ(fired, c.Fired) << c.Name;
    delete pool;
  }
}
