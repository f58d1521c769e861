/*
 * Tests hidden windows made by AllocateHWnd: messages sent or posted to them reach the given
 * method, which sets each Result, and DeallocateHWnd stops delivery, even of messages already
 * queued. A multimedia timer drives one such window by posting to it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/controls/UtilityWindows.h"
#include "framework/controls/WinApi.h"
#include "framework/core/MultimediaTimers.h"
#include "support/ProcessUntil.h"

using testing_support::ProcessFor;
using testing_support::ProcessUntil;

namespace {

constexpr unsigned WM_PROBE = WM_USER + 11;

}  // namespace

TEST(UtilityWindows, MessagesReachTheMethodAndStopWithTheWindow) {
  std::vector<unsigned> seen;
  HWND window = nullptr;
  window = AllocateHWnd([&](TMessage& message) {
    if (message.Msg == WM_PROBE) {
      seen.push_back(static_cast<unsigned>(message.WParam));
      message.Result = 7;
      return;
    }
    // Every message other than the probe goes to DefWindowProc, which needs the handle, so window
    // is captured by reference and is set once AllocateHWnd returns.
    message.Result = DefWindowProc(window, message.Msg, message.WParam, message.LParam);
  });
  ASSERT_TRUE(IsWindow(window));
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(SendMessage(window, WM_PROBE, 1), 7);
  EXPECT_TRUE(PostMessage(window, WM_PROBE, 2));
  EXPECT_TRUE(ProcessUntil([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen, (std::vector<unsigned>{1, 2}));

  PostMessage(window, WM_PROBE, 3);
  // Freed while the third probe is still queued; the pause after gives it a chance to arrive if it
  // were not dropped.
  DeallocateHWnd(window);
  ProcessFor(20);
  EXPECT_EQ(seen.size(), 2u) << "a message posted before the release is dropped";
}

// The multimedia timer's callback only posts; the ticks are handled on the
// GUI thread, in the window's method.
TEST(UtilityWindows, AMultimediaTimerTicksThroughAHiddenWindow) {
  const auto guiThread = std::this_thread::get_id();
  int ticks = 0;
  bool onGuiThread = true;
  HWND window = AllocateHWnd([&](TMessage& message) {
    if (message.Msg != WM_TIMER) return;
    // Stays false once any tick is handled off the thread that runs the test.
    onGuiThread = onGuiThread && std::this_thread::get_id() == guiThread;
    ++ticks;
  });
  const unsigned id = timeSetEvent(2, 2, [window](unsigned timer) { PostMessage(window, WM_TIMER, timer); }, TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(ProcessUntil([&] { return ticks >= 3; }));
  timeKillEvent(id);
  DeallocateHWnd(window);
  EXPECT_TRUE(onGuiThread);
}
