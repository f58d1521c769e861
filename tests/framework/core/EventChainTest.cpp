// Handlers put in front of one event by several holders, each of which may
// leave first and hook again any number of times.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/core/Classes.h"
#include "framework/core/EventChain.h"

namespace {

using TCounted = std::function<void(int&)>;

void PassOn(const TCounted& Previous, int& Count) {
  ++Count;
  Previous(Count);
}

// Two holders take turns to leave and hook again, each leaving its link
// below the other's: many turns later the event still runs through every
// holder once and the original handler once, without a chain as long as
// the turns taken (a call through it ran out of stack).
TEST(EventChain, HoldersTakingTurnsToLeaveAndHookAgainKeepTheChainShort) {
  TCounted event = [](int& Count) { Count += 100; };
  TComponent first(nullptr), second(nullptr);
  TEventChain<int&> chains[2];
  const TComponent* holders[2] = {&first, &second};
  for (int i = 0; i < 2; ++i) chains[i].Hook(event, holders[i], PassOn);
  for (int turn = 0; turn < 300000; ++turn) {
    TEventChain<int&>& chain = chains[turn % 2];
    chain.Unhook(&event);
    chain.Hook(event, holders[turn % 2], PassOn);
  }
  int count = 0;
  event(count);
  EXPECT_EQ(count, 102);
  for (TEventChain<int&>& chain : chains) chain.Unhook(&event);
  count = 0;
  event(count);
  EXPECT_EQ(count, 100) << "the original handler is back";
}

// A holder that leaves from inside its own handler and hooks again there
// (a silent unhook and a new hook while a message runs), with another
// holder doing the same, leaves the running call and the next ones right.
TEST(EventChain, AHolderMayLeaveAndHookAgainFromItsOwnHandler) {
  TCounted event = [](int& Count) { Count += 100; };
  TComponent holder(nullptr), other(nullptr);
  TEventChain<int&> mine, theirs;
  theirs.Hook(event, &other, PassOn);
  std::function<void(const TCounted&, int&)> rehooking = [&](const TCounted& Previous, int& Count) {
    ++Count;
    mine.Unhook(&event);
    mine.Hook(event, &holder, rehooking);
    theirs.Unhook(&event);
    theirs.Hook(event, &other, PassOn);
    Previous(Count);
  };
  mine.Hook(event, &holder, rehooking);
  std::vector<int> counts;
  for (int call = 0; call < 3; ++call) {
    int count = 0;
    event(count);
    counts.push_back(count);
  }
  // The other holder left while the first call ran and hooked again above
  // the point it had reached: that call goes on to the original only.
  EXPECT_EQ(counts, (std::vector<int>{101, 102, 102}));
  mine.Unhook(&event);
  theirs.Unhook(&event);
}

// A holder that marks itself destroying first thing, lets go of what its
// handler uses, and only then does what fires the event it hooked (a last
// notice from its destructor body). Its chain member still stands, but the
// holder counts as gone: the call passes on to the original handler and
// never reaches the handler, which would use what was let go of.
class TTearingHolder : public TComponent {
public:
  TTearingHolder(TCounted& Event, int& CountInTeardown)
      : TComponent(nullptr), FEvent(Event), FCountInTeardown(CountInTeardown) {
    FChain.Hook(FEvent, this, [this](const TCounted&, int& Count) { Count += *FSeen; });
  }
  ~TTearingHolder() override {
    Destroying();
    delete FSeen;
    int count = 0;
    FEvent(count);
    FCountInTeardown = count;
  }

private:
  TCounted& FEvent;
  int& FCountInTeardown;
  int* FSeen = new int(1);
  TEventChain<int&> FChain;
};

TEST(EventChain, ACallWhileTheHolderIsBeingDestroyedPassesItsHandler) {
  TCounted event = [](int& Count) { Count += 100; };
  int countInTeardown = -1;
  delete new TTearingHolder(event, countInTeardown);
  EXPECT_EQ(countInTeardown, 100) << "the call reached the handler of a holder being destroyed";
  int count = 0;
  event(count);
  EXPECT_EQ(count, 100);
}

}  // namespace
