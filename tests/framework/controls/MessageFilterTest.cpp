/*
 * Checks how message filters, the application's OnMessage and a TApplicationEvents component see,
 * change, redirect or swallow messages before a window gets them, and how RunDragLoop takes mouse
 * messages from the queue until its handler, a capture change or a quit ends it. TProbe records
 * what reaches it, so each test compares its Seen list against the expected dispatch. The fixture
 * puts two probes side by side on a shown form with Edit focused. Filters are added under an owner
 * key (this or &Edit), and TearDown removes both keys so no filter holding a finished test's
 * locals stays installed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/controls/AppEvnts.h"
#include "framework/controls/MessageFilter.h"
#include "framework/core/Encoding.h"
#include "framework/core/EventLoop.h"
#include "support/GuiTestSupport.h"

namespace {

// A message number in the WM_USER range, so only these tests post or handle it.
constexpr unsigned WM_PROBE = WM_USER + 7;

// Records the keys, characters, mouse moves and probe messages that reach it.
class TProbe : public TCustomControl {
public:
  explicit TProbe(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
  std::vector<String> Seen;

protected:
  void KeyDown(int& Key, TShiftState Shift) override {
    Seen.push_back("key " + IntToStr(Key));
    TCustomControl::KeyDown(Key, Shift);
  }
  void KeyPress(char32_t& Key) override { Seen.push_back("char " + CharToUtf8(Key)); }
  void MouseMove(TShiftState, int X, int Y) override { Seen.push_back("move " + IntToStr(X) + "," + IntToStr(Y)); }
  void MouseUp(TMouseButton, TShiftState, int X, int Y) override {
    Seen.push_back("up " + IntToStr(X) + "," + IntToStr(Y));
  }
  // Records before calling the inherited handler, so the WParam seen is the one delivered after
  // any filter changed it.
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_PROBE) Seen.push_back("probe " + IntToStr(static_cast<int>(Message.WParam)));
    TCustomControl::WndProc(Message);
  }
};

struct FilterFixture : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  // Both probes are owned by Form and go with it; the fixture only borrows them.
  TProbe* Edit = nullptr;
  TProbe* Bar = nullptr;

  void SetUp() override {
    Form->SetClientSize({200, 100});
    Edit = MakeProbe(10);
    Bar = MakeProbe(110);
    Form->Show();
    Edit->SetFocus();
  }
  void TearDown() override {
    // Removes under both keys the tests use, whether or not a test added a filter under them.
    RemoveMessageFilter(this);
    RemoveMessageFilter(&Edit);
    Application->OnMessage = nullptr;
  }
  TProbe* MakeProbe(int Left) {
    auto* probe = new TProbe(Form.get());
    probe->SetBounds(Left, 10, 80, 80);
    probe->SetParent(Form.get());
    return probe;
  }
  void Clear() {
    Edit->Seen.clear();
    Bar->Seen.clear();
  }
};

TEST_F(FilterFixture, AFilterSeesKeysAndMayRedirectChangeOrSwallowThem) {
  struct TCase {
    const char* What;
    std::function<bool(TMsg&, TProbe* Bar)> Filter;
    std::vector<String> EditSees;
    std::vector<String> BarSees;
  } cases[] = {
      {"looked at", [](TMsg&, TProbe*) { return false; }, {"key 65", "char a"}, {}},
      {"sent to another window",
       [](TMsg& Msg, TProbe* Bar) {
         Msg.Wnd = Bar->WindowHost();
         return false;
       },
       {},
       {"key 65", "char a"}},
      {"another key",
       [](TMsg& Msg, TProbe*) {
         // 'B' is 66, so KeyDown reports 66, and the expectation holds no character for it.
         Msg.WParam = 'B';
         return false;
       },
       {"key 66"},
       {}},
      {"swallowed", [](TMsg&, TProbe*) { return true; }, {}, {}},
  };
  for (const TCase& c : cases) {
    Clear();
    std::vector<unsigned> seen;
    // Re-added under the same key each round; the "passes once" check can hold only if this filter
    // takes the previous round's place.
    AddMessageFilter(this, [&](TMsg& Msg) {
      // Only key-down and key-up are counted and handed to the case, so the expected list is
      // exactly one of each.
      if (Msg.Message != WM_KEYDOWN && Msg.Message != WM_KEYUP) return false;
      seen.push_back(Msg.Message);
      return c.Filter(Msg, Bar);
    });
    GuiTest::TypeText("a");
    EXPECT_EQ(Edit->Seen, c.EditSees) << c.What;
    EXPECT_EQ(Bar->Seen, c.BarSees) << c.What;
    // A redirected or changed key is not filtered again.
    EXPECT_EQ(seen, (std::vector<unsigned>{WM_KEYDOWN, WM_KEYUP})) << c.What << ": the key passes once";
  }
}

TEST_F(FilterFixture, PostedMessagesPassTheFiltersAndOnMessageLast) {
  std::vector<String> order;
  AddMessageFilter(&Edit, [&](TMsg& Msg) {
    if (Msg.Message == WM_PROBE) order.push_back("older filter " + IntToStr(static_cast<int>(Msg.WParam)));
    return false;
  });
  AddMessageFilter(this, [&](TMsg& Msg) {
    if (Msg.Message != WM_PROBE) return false;
    order.push_back("newer filter");
    Msg.WParam = 2;
    return false;
  });
  TApplicationEvents events(nullptr);
  Application->OnMessage = [&](TMsg& Msg, bool&) {
    if (Msg.Message == WM_PROBE) order.push_back("application");
  };
  events.OnMessage = [&](TMsg& Msg, bool& Handled) {
    if (Msg.Message != WM_PROBE) return;
    order.push_back("component");
    // Swallows only a WParam of 3; in the first round the newer filter has turned 1 into 2, so the
    // message reaches the window.
    Handled = Msg.WParam == 3;
  };
  PostMessage(Edit->WindowHost(), WM_PROBE, 1, 0);
  GuiTest::ProcessEvents();
  EXPECT_EQ(order, (std::vector<String>{"newer filter", "older filter 2", "application", "component"}));
  EXPECT_EQ(Edit->Seen, (std::vector<String>{"probe 2"})) << "the window gets the changed message";

  Clear();
  // Without the newer filter the 3 posted below reaches the component unchanged, and it swallows
  // the message.
  RemoveMessageFilter(this);
  PostMessage(Edit->WindowHost(), WM_PROBE, 3, 0);
  GuiTest::ProcessEvents();
  EXPECT_TRUE(Edit->Seen.empty()) << "swallowed by the component";
}

TEST_F(FilterFixture, AFilterMayRemoveItselfAndOthersWhileItRuns) {
  int older = 0;
  // Counts every message it is handed; a count of 0 shows the removal below takes effect in the
  // same pass.
  AddMessageFilter(&Edit, [&](TMsg&) { return ++older, false; });
  AddMessageFilter(this, [this](TMsg&) {
    RemoveMessageFilter(this);
    RemoveMessageFilter(&Edit);
    return false;
  });
  PostMessage(Edit->WindowHost(), WM_PROBE, 1, 0);
  GuiTest::ProcessEvents();
  EXPECT_EQ(older, 0);
  EXPECT_EQ(Edit->Seen, (std::vector<String>{"probe 1"}));
}

// ---------------------------------------------------------------------------
// The drag loop

TEST_F(FilterFixture, ADragLoopTakesTheMouseMessagesItWantsUntilItEnds) {
  std::vector<String> drag;
  // A non-mouse message already queued, which the loop must dispatch as usual ("probe 4").
  PostMessage(Edit->WindowHost(), WM_PROBE, 4, 0);
  // Runs once the drag loop pumps the queue, so the input arrives while the loop holds the
  // capture.
  EventLoop::PostToMainThread([this] {
    GuiTest::MouseMove(Edit, {5, 5});
    GuiTest::MouseMove(Bar, {7, 8});
    GuiTest::MouseUp(Bar, {9, 9});
    GuiTest::MouseMove(Edit, {1, 1});
  });
  // Trace: (5,5) on Edit is client 5, at most 50, so it is dispatched. Bar's (7,8) comes to Edit
  // under capture as 110-10+7 = 107, so it is taken and Bar sees nothing. The button-up ends the
  // loop and is recorded by neither. The later (1,1) reaches Edit normally.
  const TDragLoopEnd end = RunDragLoop(Edit, [&](const TMsg& Msg) {
    const TPoint client = Edit->ScreenToClient(Msg.Pt);
    if (Msg.Message == WM_LBUTTONUP) return TDragStep::dsEnd;
    EXPECT_EQ(Msg.Wnd, Edit->WindowHost()) << "the capture's window";
    drag.push_back("move " + IntToStr(client.X) + "," + IntToStr(client.Y));
    return client.X > 50 ? TDragStep::dsTaken : TDragStep::dsDispatch;
  });
  EXPECT_EQ(end, TDragLoopEnd::dleHandler);
  EXPECT_EQ(drag, (std::vector<String>{"move 5,5", "move 107,8"}));
  EXPECT_EQ(Edit->Seen, (std::vector<String>{"probe 4", "move 5,5", "move 1,1"}))
      << "dispatched, other messages, and mouse messages after the end";
  EXPECT_TRUE(Bar->Seen.empty());
  EXPECT_EQ(GetCaptureControl(), nullptr) << "released";
}

TEST_F(FilterFixture, PendingMouseMessagesOfAWindowAreTakenBack) {
  Clear();
  PostMessage(Edit->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam({5, 5}));
  PostMessage(Edit->Handle(), WM_MOUSEMOVE, 0, PointToLParam({6, 6}));
  PostMessage(Edit->Handle(), WM_LBUTTONUP, 0, PointToLParam({5, 5}));
  PostMessage(Edit->Handle(), WM_PROBE, 1);
  PostMessage(Bar->Handle(), WM_MOUSEMOVE, 0, PointToLParam({7, 7}));
  // Only Edit's mouse messages queued so far go; its probe, Bar's move and the move posted next
  // stay.
  RemovePendingMouseMessages(Edit->Handle());
  PostMessage(Edit->Handle(), WM_MOUSEMOVE, 0, PointToLParam({8, 8}));
  GuiTest::ProcessEvents();
  EXPECT_EQ(Edit->Seen, (std::vector<String>{"probe 1", "move 8,8"})) << "other messages and later ones stay";
  EXPECT_EQ(Bar->Seen, (std::vector<String>{"move 7,7"})) << "other windows keep theirs";
}

TEST_F(FilterFixture, ADragLoopEndsWhenAnotherWindowTakesTheCapture) {
  // Runs inside the loop; the handler never ends it, so only the capture change can.
  EventLoop::PostToMainThread([this] { SetCaptureControl(Bar); });
  EXPECT_EQ(RunDragLoop(Edit, [](const TMsg&) { return TDragStep::dsTaken; }), TDragLoopEnd::dleCaptureLost);
  EXPECT_EQ(GetCaptureControl(), Bar) << "the new capture stays";
  // Clears the capture so it does not carry into later tests.
  SetCaptureControl(nullptr);
}

TEST_F(FilterFixture, ADragLoopEndsOnAQuitRequestAndLeavesItForTheOuterLoops) {
  // Runs in a child process so Terminate does not end the test program; _Exit reports all three
  // checks as one code without running exit handlers.
  EXPECT_EXIT(
      {
        EventLoop::PostToMainThread([] { Application->Terminate(); });
        const TDragLoopEnd end = RunDragLoop(Edit, [](const TMsg&) { return TDragStep::dsTaken; });
        std::_Exit(end == TDragLoopEnd::dleQuit && Application->Terminated() && !GetCaptureControl() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
