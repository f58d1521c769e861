/*
 * Checks the main-thread event loop: calls posted from another thread wait until the main thread
 * processes events and then run there in posting order. RunGuarded passes escaping exceptions to
 * an installed handler, except EAbort; a thrown value that is not a std::exception shows as
 * "Unknown exception". Run returns once Terminate has been called and stays terminated afterwards.
 */
#include "framework/core/EventLoop.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/ProcessUntil.h"

using testing_support::ProcessUntil;

TEST(EventLoop, CallsPostedFromAnyThreadRunOnTheMainThreadInOrder) {
  EventLoop::EnsureApplication();
  std::vector<int> order;
  bool allOnMain = true;
  std::thread worker([&] {
    for (int i = 0; i < 10; ++i)
      EventLoop::PostToMainThread([&, i] {
        allOnMain = allOnMain && EventLoop::IsMainThread();
        order.push_back(i);
      });
  });
  worker.join();
  // The worker has finished, yet nothing has run, because posted calls only run when the main
  // thread processes them.
  EXPECT_TRUE(order.empty());
  // ASSERT ends the test if the ten calls never all ran, before the order is compared.
  ASSERT_TRUE(ProcessUntil([&] { return order.size() == 10; }));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_TRUE(allOnMain);
}

TEST(EventLoop, EscapingExceptionsReachTheHandlerButEAbortIsSilent) {
  std::vector<String> shown;
  auto previous = EventLoop::SetExceptionHandler([&](const std::exception& e) { shown.push_back(e.what()); });
  EventLoop::RunGuarded([] { throw EAbort("quiet"); });
  EventLoop::RunGuarded([] { throw EConvertError("loud"); });
  EventLoop::RunGuarded([] { throw 5; });
  // SetExceptionHandler returns the handler it replaces, so restoring it keeps later tests'
  // handling unchanged.
  EventLoop::SetExceptionHandler(previous);
  EXPECT_EQ(shown, (std::vector<String>{"loud", "Unknown exception"}));
}

// Terminating is for good, so this is the one test that runs the loop.
TEST(EventLoop, RunReturnsOnceTerminatedAndStaysTerminated) {
  int handled = 0;
  // Both calls are queued before Run; the increment runs first because calls run in posting order.
  EventLoop::PostToMainThread([&] { ++handled; });
  EventLoop::PostToMainThread([] { EventLoop::Terminate(); });
  EXPECT_FALSE(EventLoop::Terminated());
  EventLoop::Run();
  EXPECT_EQ(handled, 1);
  EXPECT_TRUE(EventLoop::Terminated());
  // Terminated stays set, so this second Run returns at once instead of blocking the test.
  EventLoop::Run();
}
