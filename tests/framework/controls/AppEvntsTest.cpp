/*
 * Tests of TApplicationEvents. Activation, deactivation, hints and idle time reach the
 * application's own handler first, then every live TApplicationEvents component, always with
 * Application as sender. Moving between the program's own windows fires nothing, and deactivation
 * is checked only after GuiTest::ProcessEvents. Deactivation also passes message filters as a
 * windowless CM_DEACTIVATE, which a filter may swallow. Each OnShowHint listener edits or cancels
 * the string the one before it left, and the hint window class decides whether a cancelled hint
 * really hides.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/controls/AppEvnts.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Timers.h"
#include "support/GuiTestSupport.h"

namespace {

// Records the application's events as the application's own handler and two
// components hear them.
struct EventsFixture : ::testing::Test {
  std::vector<String> Log;
  std::unique_ptr<TApplicationEvents> First = std::make_unique<TApplicationEvents>(nullptr);
  std::unique_ptr<TApplicationEvents> Second = std::make_unique<TApplicationEvents>(nullptr);

  void SetUp() override {
    // Processing events first keeps notices still pending from an earlier test out of Log.
    GuiTest::ProcessEvents();
    Application->OnActivate = [this](TObject* Sender) { Heard("application activate", Sender); };
    Application->OnDeactivate = [this](TObject* Sender) { Heard("application deactivate", Sender); };
    // Each pair ties a component to the name its log entries carry.
    for (auto [events, name] : {std::pair{First.get(), "first"}, std::pair{Second.get(), "second"}}) {
      events->OnActivate = [this, name](TObject* Sender) { Heard(String(name) + " activate", Sender); };
      events->OnDeactivate = [this, name](TObject* Sender) { Heard(String(name) + " deactivate", Sender); };
    }
  }
  // Application outlives the fixture, so its handlers are cleared here. The two components are
  // freed by their unique_ptrs.
  void TearDown() override {
    Application->OnActivate = nullptr;
    Application->OnDeactivate = nullptr;
  }
  void Heard(const String& What, TObject* Sender) {
    // Every handler is expected to receive Application as sender, whichever component it belongs
    // to.
    EXPECT_EQ(Sender, Application) << What;
    Log.push_back(What);
  }
  std::vector<String> Take() { return std::exchange(Log, {}); }
};

void SetActive(TForm& Form, bool Active) { Form.Perform(WM_ACTIVATE, Active ? WA_ACTIVE : WA_INACTIVE); }

TEST_F(EventsFixture, TheProgramIsActivatedAndDeactivatedAsAWholeAndEveryListenerHearsIt) {
  TForm one(nullptr);
  TForm two(nullptr);
  SetActive(one, true);
  EXPECT_TRUE(Application->Active());
  EXPECT_EQ(Take(), (std::vector<String>{"application activate", "first activate", "second activate"}));

  SetActive(one, false);
  SetActive(two, true);
  GuiTest::ProcessEvents();
  EXPECT_TRUE(Take().empty()) << "moving between the program's own windows";
  EXPECT_TRUE(Application->Active());

  SetActive(two, false);
  GuiTest::ProcessEvents();
  EXPECT_EQ(Take(), (std::vector<String>{"application deactivate", "first deactivate", "second deactivate"}));
  EXPECT_FALSE(Application->Active());

  // After Second is freed, only the application and First may still log.
  Second.reset();
  SetActive(two, true);
  EXPECT_EQ(Take(), (std::vector<String>{"application activate", "first activate"})) << "a freed component hears nothing";
  // The final deactivation leaves the program inactive for the next test.
  SetActive(two, false);
  GuiTest::ProcessEvents();
}

TEST_F(EventsFixture, FreeingTheActiveFormDeactivatesTheProgram) {
  auto form = std::make_unique<TForm>(nullptr);
  SetActive(*form, true);
  Take();
  form.reset();
  GuiTest::ProcessEvents();
  EXPECT_EQ(Take(), (std::vector<String>{"application deactivate", "first deactivate", "second deactivate"}));
  EXPECT_FALSE(Application->Active());
}

TEST_F(EventsFixture, AListenerMayFreeAnotherWhileAnEventIsFired) {
  // First's replaced handler logs nothing and frees Second during the dispatch, so only the
  // application's entry remains.
  First->OnActivate = [this](TObject*) { Second.reset(); };
  TForm form(nullptr);
  SetActive(form, true);
  EXPECT_EQ(Take(), (std::vector<String>{"application activate"}));
  SetActive(form, false);
  GuiTest::ProcessEvents();
}

TEST_F(EventsFixture, DeactivationPassesTheMessageFiltersWhichMaySwallowIt) {
  TForm form(nullptr);
  SetActive(form, true);
  Take();
  std::vector<unsigned> notices;
  AddMessageFilter(this, [&](TMsg& Msg) {
    // Messages aimed at a window pass on. Windowless notices are recorded and swallowed, so no
    // listener hears the deactivation or reactivation.
    if (Msg.Wnd) return false;
    notices.push_back(Msg.Message);
    return true;
  });
  SetActive(form, false);
  GuiTest::ProcessEvents();
  SetActive(form, true);
  RemoveMessageFilter(this);
  EXPECT_EQ(notices, (std::vector<unsigned>{CM_DEACTIVATE, CM_ACTIVATE}));
  EXPECT_TRUE(Take().empty());
  SetActive(form, false);
  GuiTest::ProcessEvents();
}

// ---------------------------------------------------------------------------
// Hints

// Refuses to hide while Keep is set.
class TStubbornHint : public THintWindow {
public:
  using THintWindow::THintWindow;
  // Statics, because the application creates the window itself from the class, and the test cannot
  // reach that instance otherwise.
  static inline bool Keep = false;
  static inline int Asked = 0;
  bool ShouldHideHint() override {
    ++Asked;
    return !Keep;
  }
};

struct HintEventsFixture : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TCustomControl* Hinted = nullptr;

  void SetUp() override {
    Form->SetClientSize({100, 100});
    Hinted = new TCustomControl(Form.get());
    Hinted->SetBounds(10, 10, 40, 40);
    // The part before | is the short hint shown in the window, and the part after it is the long
    // hint passed to Application->Hint.
    Hinted->SetHint("Launch|Starts the simulator");
    Hinted->SetShowHint(true);
    Hinted->SetParent(Form.get());
    Form->Show();
  }
  void TearDown() override {
    TStubbornHint::Keep = false;
    Application->CancelHint();
    // A null class brings back the default hint window for later tests.
    Application->SetHintWindowClass(nullptr);
  }
};

TEST_F(HintEventsFixture, EveryListenerSeesTheHintTheOneBeforeLeftAndMayCancelIt) {
  TApplicationEvents first(nullptr);
  TApplicationEvents second(nullptr);
  TControl* seenControl = nullptr;
  // first runs before second, so second wraps "Launch now" into "[Launch now]".
  first.OnShowHint = [](String& HintStr, bool&, THintInfo&) { HintStr += " now"; };
  second.OnShowHint = [&](String& HintStr, bool&, THintInfo& Info) {
    seenControl = Info.HintControl;
    HintStr = "[" + HintStr + "]";
  };
  GuiTest::RequestHint(Hinted, {5, 5});
  ASSERT_NE(Application->HintWindow(), nullptr);
  EXPECT_EQ(Application->HintWindow()->Caption(), "[Launch now]");
  EXPECT_EQ(seenControl, Hinted);

  // Setting CanShow to false leaves no hint window at all.
  second.OnShowHint = [](String&, bool& CanShow, THintInfo&) { CanShow = false; };
  GuiTest::RequestHint(Hinted, {6, 6});
  EXPECT_EQ(Application->HintWindow(), nullptr);
}

TEST_F(HintEventsFixture, AListenerOfTheLongHintTakesItFromTheHintAction) {
  TApplicationEvents events(nullptr);
  String heard;
  events.OnHint = [&](TObject*) { heard = Application->Hint(); };
  GuiTest::MouseMove(Hinted, {5, 5});
  EXPECT_EQ(heard, "Starts the simulator");
  // A point with no hinted control clears the long hint.
  GuiTest::MouseMove(Form.get(), {90, 90});
  EXPECT_EQ(heard, "");
}

TEST_F(HintEventsFixture, TheHintWindowDecidesWhetherItHides) {
  Application->SetHintWindowClass(HintWindowClassOf<TStubbornHint>());
  GuiTest::RequestHint(Hinted, {5, 5});
  ASSERT_NE(Application->HintWindow(), nullptr);
  TStubbornHint::Keep = true;
  TStubbornHint::Asked = 0;
  // CancelHint asks the window once, and Keep makes it stay.
  Application->CancelHint();
  EXPECT_EQ(TStubbornHint::Asked, 1);
  EXPECT_NE(Application->HintWindow(), nullptr) << "the window keeps showing";
  TStubbornHint::Keep = false;
  Application->CancelHint();
  EXPECT_EQ(Application->HintWindow(), nullptr);
  // With no window left, nothing is asked, so Asked stays at 2.
  Application->CancelHint();
  EXPECT_EQ(TStubbornHint::Asked, 2) << "a hidden hint is not asked again";
}

// ---------------------------------------------------------------------------
// Idle time

TEST(IdleTime, IdleHandlersRunOnlyWithNothingPendingAndMayAskForMore) {
  TApplicationEvents events(nullptr);
  int idle = 0;
  bool more = true;
  events.OnIdle = [&](TObject* Sender, bool& Done) {
    EXPECT_EQ(Sender, Application);
    ++idle;
    Done = !more;
  };
  bool posted = false;
  // The posted call is the pending event, so the first HandleMessage runs it instead of the idle
  // handlers.
  EventLoop::PostToMainThread([&] { posted = true; });
  Application->HandleMessage();
  EXPECT_TRUE(posted);
  EXPECT_EQ(idle, 0) << "an event was pending";

  // Asking for more: the loop goes on without waiting for an event.
  for (int i = 0; i < 100 && idle < 2; ++i) Application->HandleMessage();
  EXPECT_EQ(idle, 2);

  // Done: the loop waits for the next event after the idle handlers.
  more = false;
  bool ticked = false;
  // The timer supplies the event the loop waits for once Done is true. The handler disables it
  // after the first tick.
  TTimer timer(nullptr);
  timer.SetInterval(20);
  timer.SetOnTimer([&](TObject*) {
    ticked = true;
    timer.SetEnabled(false);
  });
  while (!ticked) Application->HandleMessage();
  EXPECT_GE(idle, 3);
}

TEST(IdleTime, TheApplicationsOwnHandlerRunsBeforeTheComponents) {
  TApplicationEvents events(nullptr);
  std::vector<String> order;
  // Done leaves the application's handler as false, which is why the component logs "more".
  Application->OnIdle = [&](TObject*, bool& Done) {
    order.push_back("application");
    Done = false;
  };
  events.OnIdle = [&](TObject*, bool& Done) {
    order.push_back(Done ? "component, done" : "component, more");
    Done = false;
  };
  for (int i = 0; i < 100 && order.empty(); ++i) Application->HandleMessage();
  Application->OnIdle = nullptr;
  EXPECT_EQ(order, (std::vector<String>{"application", "component, more"}));
}

}  // namespace
