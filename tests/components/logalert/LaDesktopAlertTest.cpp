#include "components/logalert/LaDesktopAlert.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "components/logalert/LaWinUtils.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/Menus.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"
#include "framework/graphics/Bitmaps.h"
#include "support/CallOutWalk.h"
#include "support/StreamedText.h"
#include "support/WindowProcedureWalk.h"

namespace {

using P = TLaDesktopAlertPosition;

// An owner that forgets the alerts it is told are going away, as a window
// or data module holding them does.
class TAlertOwner : public TComponent {
public:
  using TComponent::TComponent;
  std::vector<TComponent*> Removed;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove) Removed.push_back(AComponent);
  }
};

struct LaDesktopAlert : ::testing::Test {
  std::unique_ptr<TAlertOwner> Owner = std::make_unique<TAlertOwner>(nullptr);
  TRect Work;

  void SetUp() override {
    GetDesktopWorkArea(Work);
    DesktopAlertStack()->SetPosition(P::dapBottomRight);
  }
  void TearDown() override {
    Owner.reset();
    GuiTest::ProcessEvents();
  }
  TLaDesktopAlert* Alert(P Position = P::dapBottomRight) {
    auto* alert = new TLaDesktopAlert(Owner.get());
    alert->Location()->SetPosition(Position);
    alert->SetHeaderText("Mods found");
    alert->SetMessageText("2 new mods were found");
    return alert;
  }
  static TLaCustomDesktopAlertStyleHandler* Handler(TLaDesktopAlert* Alert) { return Alert->StyleOptions(); }
  // The stack the alert's window stands in.
  static TLaDesktopAlertStack* StackOf(TLaDesktopAlert* Alert) {
    return Alert->AlertStack() ? Alert->AlertStack() : DesktopAlertStack();
  }
  // One tick of the handler's clock.
  static void Tick(TLaDesktopAlert* Alert) { Handler(Alert)->Timer()->OnTimer()(Handler(Alert)->Timer()); }
  static std::uint8_t Alpha(TLaDesktopAlert* Alert) {
    return static_cast<TLaFadeAlertStyleHandler*>(Alert->StyleOptions())->CurrentAlphaBlendValue();
  }
  static TPoint TopLeft(TLaDesktopAlert* Alert) { return Alert->AlertWindow()->BoundsRect().TopLeft(); }
};

TEST_F(LaDesktopAlert, EachCornerPlacesTheWindowAndStacksTheNextAwayFromTheEdge) {
  const int w = LaAlertDefaultWidth, h = LaAlertDefaultHeight;
  struct Case {
    P position;
    TPoint first;
    int step;  // how the second window's top differs from the first's
  } cases[] = {
      {P::dapTopLeft, {Work.Left, Work.Top}, h},
      {P::dapTopRight, {Work.Right - w, Work.Top}, h},
      {P::dapBottomLeft, {Work.Left, Work.Bottom - h}, -h},
      {P::dapBottomRight, {Work.Right - w, Work.Bottom - h}, -h},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.position));
    TLaDesktopAlert* first = Alert(c.position);
    TLaDesktopAlert* second = Alert(c.position);
    TLaDesktopAlert* third = Alert(c.position);
    for (TLaDesktopAlert* alert : {first, second, third}) ASSERT_TRUE(alert->Execute());
    EXPECT_EQ(first->AlertWindow()->Width(), w);
    EXPECT_EQ(first->AlertWindow()->Height(), h);
    EXPECT_EQ(TopLeft(first), c.first);
    EXPECT_EQ(TopLeft(second), (TPoint{c.first.X, c.first.Y + c.step}));
    EXPECT_EQ(TopLeft(third), (TPoint{c.first.X, c.first.Y + 2 * c.step}));
    for (TLaDesktopAlert* alert : {first, second, third}) delete alert;
    EXPECT_EQ(DesktopAlertStack()->Count(), 0);
  }
}

TEST_F(LaDesktopAlert, OtherPositionsPlaceTheWindowWithoutMovingIt) {
  struct Case {
    P position;
    TPoint at;
  } cases[] = {
      {P::dapCustom, {40, 50}},
      {P::dapDesktopCenter,
       {Work.Left + (Work.Width() - LaAlertDefaultWidth) / 2, Work.Top + (Work.Height() - LaAlertDefaultHeight) / 2}},
      // The owner is no form: the work area stands in for it.
      {P::dapOwnerFormTopLeft, {Work.Left, Work.Top}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.position));
    TLaDesktopAlert* alert = Alert(c.position);
    alert->Location()->SetLeft(40);
    alert->Location()->SetTop(50);
    alert->Execute();
    EXPECT_EQ(TopLeft(alert), c.at);
    delete alert;
  }
}

TEST_F(LaDesktopAlert, ClosingTheLowestMovesTheOthersDownExceptOneUnderTheMouse) {
  TLaDesktopAlert* alerts[] = {Alert(), Alert(), Alert(), Alert()};
  for (TLaDesktopAlert* alert : alerts) alert->Execute();
  const int h = LaAlertDefaultHeight, bottom = Work.Bottom;
  GuiTest::MouseMove(alerts[1]->AlertWindow(), {100, 40});
  ASSERT_TRUE(alerts[1]->AlertWindow()->MouseInside());
  alerts[0]->AlertWindow()->Close();
  EXPECT_FALSE(alerts[0]->AlertWindow()->IsOnScreen());
  EXPECT_EQ(alerts[1]->AlertWindow()->Top(), bottom - 2 * h) << "the window under the mouse keeps its slot";
  EXPECT_EQ(alerts[2]->AlertWindow()->Top(), bottom - h) << "a later window passes it into the gap";
  EXPECT_EQ(alerts[3]->AlertWindow()->Top(), bottom - 3 * h);
  EXPECT_EQ(DesktopAlertStack()->Count(), 3);
  for (TLaDesktopAlert* alert : alerts) delete alert;
}

// The window procedure of a window the stack moves shows three more alerts
// on the same stack, which lays them out from within its own layout: every
// window ends in its slot from the new corner.
TEST_F(LaDesktopAlert, AMoveThatShowsMoreAlertsLeavesEveryWindowInItsSlot) {
  TLaDesktopAlert* shown[] = {Alert(), Alert()};
  for (TLaDesktopAlert* alert : shown) alert->Execute();
  TLaDesktopAlert* more[] = {Alert(), Alert(), Alert()};
  TLaFormDesktopAlert* first = shown[0]->AlertWindow();
  const TWndMethod original = first->WindowProc;
  bool showedMore = false;
  first->WindowProc = [&](TMessage& Message) {
    original(Message);
    if (Message.Msg != WM_MOVE || std::exchange(showedMore, true)) return;
    for (TLaDesktopAlert* alert : more) alert->Execute();
  };
  DesktopAlertStack()->SetPosition(P::dapTopLeft);
  DesktopAlertStack()->UpdatePositions();
  first->WindowProc = original;
  ASSERT_TRUE(showedMore);
  ASSERT_EQ(DesktopAlertStack()->Count(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(DesktopAlertStack()->Items(i)->BoundsRect().TopLeft(),
              TPoint(Work.Left, Work.Top + i * LaAlertDefaultHeight))
        << i;
}

// As a window leaves the stack (closed, moved by its user, taken to another
// stack) the stack moves the windows above it down: the window procedure
// of one of them, which anyone may hook, may free the alert that left.
TEST_F(LaDesktopAlert, AWindowTheStackMovesMayFreeTheAlertThatLeftIt) {
  const struct {
    const char* Leaving;
    std::function<void(TLaDesktopAlert*)> Leave;
  } cases[] = {
      {"closed", [](TLaDesktopAlert* a) { a->AlertWindow()->Close(); }},
      {"moved by its user",
       [](TLaDesktopAlert* a) {
         a->Location()->SetAlwaysResetPosition(false);
         TLaFormDesktopAlert* w = a->AlertWindow();
         w->SetBounds(w->Left() - 30, w->Top() - 30, w->Width(), w->Height());
       }},
      {"taken to another stack",
       [this](TLaDesktopAlert* a) { a->SetAlertStack(new TLaDesktopAlertStack(Owner.get())); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Leaving);
    TLaDesktopAlert* leaving = Alert();
    leaving->Execute();
    TLaDesktopAlert* other = Alert();
    other->Execute();
    TLaFormDesktopAlert* moved = other->AlertWindow();
    bool freed = false;
    moved->WindowProc = [&, original = moved->WindowProc](TMessage& Message) {
      original(Message);
      if (Message.Msg == WM_MOVE && !std::exchange(freed, true)) delete leaving;
    };
    c.Leave(leaving);
    EXPECT_TRUE(freed);
    EXPECT_EQ(TopLeft(other), TPoint(Work.Right - LaAlertDefaultWidth, Work.Bottom - LaAlertDefaultHeight));
    delete other;
  }
}

TEST_F(LaDesktopAlert, TheAlertFadesInStaysAndFadesOutStepByStep) {
  TLaDesktopAlert* alert = Alert();
  int closed = 0;
  alert->OnClose = [&](TObject* Sender) {
    EXPECT_EQ(Sender, alert);
    ++closed;
  };
  alert->Execute();
  TLaCustomDesktopAlertStyleHandler* handler = Handler(alert);
  EXPECT_EQ(handler->Phase(), TLaAlertPhase::apShowing);
  EXPECT_EQ(handler->Timer()->Interval(), 25u);
  std::vector<int> alphas;
  for (int i = 0; i < 10; ++i) {
    Tick(alert);
    alphas.push_back(Alpha(alert));
  }
  EXPECT_EQ(alphas, (std::vector<int>{0, 25, 51, 76, 102, 127, 153, 178, 204, 255}));
  EXPECT_EQ(handler->Phase(), TLaAlertPhase::apDisplaying);
  EXPECT_EQ(handler->Timer()->Interval(), 1400u);
  Tick(alert);
  EXPECT_FALSE(handler->IsActive());

  handler->StartHide();
  EXPECT_EQ(handler->Timer()->Interval(), 50u);
  alphas.clear();
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(alert->AlertWindow()->IsOnScreen());
    Tick(alert);
    alphas.push_back(Alpha(alert));
  }
  EXPECT_EQ(alphas, (std::vector<int>{230, 204, 179, 153, 128, 102, 77, 51, 26, 0}));
  EXPECT_FALSE(alert->AlertWindow()->IsOnScreen());
  EXPECT_EQ(closed, 1);
  delete alert;
}

TEST_F(LaDesktopAlert, TheMouseOverTheWindowHoldsItUp) {
  TForm elsewhere(nullptr);
  elsewhere.SetBounds(0, 0, 100, 100);
  elsewhere.Show();
  TLaDesktopAlert* alert = Alert();
  alert->Execute();
  TLaFormDesktopAlert* window = alert->AlertWindow();
  TLaCustomDesktopAlertStyleHandler* handler = Handler(alert);
  for (int i = 0; i < 11; ++i) Tick(alert);
  ASSERT_FALSE(handler->IsActive()) << "the display time is over";

  GuiTest::MouseMove(window, {100, 40});
  window->CheckMouse();
  EXPECT_TRUE(window->MouseInside());
  EXPECT_FALSE(handler->IsActive()) << "no hide while the mouse is over the window";

  GuiTest::MouseMove(&elsewhere, {5, 5});
  EXPECT_FALSE(window->MouseInside());
  EXPECT_EQ(handler->Phase(), TLaAlertPhase::apHiding) << "leaving the window starts the hide";
  Tick(alert);
  Tick(alert);
  EXPECT_EQ(Alpha(alert), 204);

  GuiTest::MouseMove(window, {100, 40});
  EXPECT_FALSE(handler->IsActive()) << "coming back stops the hide";
  EXPECT_EQ(Alpha(alert), 255);
  EXPECT_TRUE(window->IsOnScreen());
  delete alert;
}

TEST_F(LaDesktopAlert, AWindowWithoutDisplayTimeStaysUntilClosed) {
  TLaDesktopAlert* alert = Alert();
  Handler(alert)->SetDisplayDuration(0);
  alert->Execute();
  for (int i = 0; i < 10; ++i) Tick(alert);
  EXPECT_FALSE(Handler(alert)->IsActive());
  alert->AlertWindow()->CheckMouse();
  EXPECT_FALSE(Handler(alert)->IsActive());
  EXPECT_TRUE(alert->AlertWindow()->IsOnScreen());
  delete alert;
}

TEST_F(LaDesktopAlert, TheWindowPaintsItsCaptionStripBodyAndFrameInTheAlertsColours) {
  TLaDesktopAlert* alert = Alert();
  alert->Colors()->SetFrame(RGB(200, 0, 0));
  alert->Colors()->SetCaptionFrom(RGB(0, 0, 100));
  alert->Colors()->SetCaptionTo(RGB(0, 0, 240));
  alert->Colors()->SetWindowFrom(RGB(0, 100, 0));
  alert->Colors()->SetWindowTo(RGB(0, 230, 0));
  alert->SetOptions({});
  alert->Execute();
  TBitmap bitmap;
  GuiTest::Snapshot(alert->AlertWindow(), bitmap);
  TCanvas* c = bitmap.Canvas();
  const int x = 5, bottom = bitmap.Height() - 1;
  EXPECT_EQ(c->Pixels(0, 30), RGB(200, 0, 0));
  EXPECT_EQ(c->Pixels(x, 0), RGB(200, 0, 0));
  EXPECT_EQ(c->Pixels(x, bottom), RGB(200, 0, 0));
  EXPECT_EQ(c->Pixels(x, 1), RGB(0, 0, 120)) << "the strip's second band";
  EXPECT_EQ(c->Pixels(x, 7), RGB(0, 0, 240));
  EXPECT_EQ(c->Pixels(x, 8), ColorToRGB(alert->AlertWindow()->Color())) << "one row between strip and body";
  EXPECT_EQ(c->Pixels(x, 9), RGB(0, 100, 0));
  EXPECT_EQ(c->Pixels(x, bottom - 1), RGB(0, 230, 0));
  delete alert;
}

TEST_F(LaDesktopAlert, OptionsShapeTheWindowAndItsButtons) {
  TLaDesktopAlert* alert = Alert();
  alert->SetOptions({TLaDesktopAlertOption::daoCanMoveAnywhere, TLaDesktopAlertOption::daoCanClick});
  EXPECT_EQ(alert->Options(), TLaDesktopAlertOptions{TLaDesktopAlertOption::daoCanClick});
  TPopupMenu menu(nullptr);
  alert->SetDropDownMenu(&menu);
  alert->Location()->SetWidth(400);
  alert->Buttons()->Add()->SetImageIndex(0);
  alert->Buttons()->Add()->SetImageIndex(1);
  alert->Execute();
  TLaFormDesktopAlert* window = alert->AlertWindow();
  EXPECT_EQ(window->Width(), 400);
  EXPECT_FALSE(window->CloseButton()->Visible());
  EXPECT_TRUE(window->DropDownButton()->Visible());
  EXPECT_EQ(window->DropDownButton()->Left(), window->CloseButton()->Left()) << "it takes the close button's place";
  window->CloseActionItem()->Execute();
  EXPECT_TRUE(window->IsOnScreen()) << "an alert that cannot close ignores the close action";
  ASSERT_EQ(alert->UserButtonCount(), 2);
  EXPECT_EQ(alert->UserButtons(0)->BoundsRect(), Bounds(2, 53, 21, 21));
  EXPECT_EQ(alert->UserButtons(1)->BoundsRect(), Bounds(24, 53, 21, 21));
  alert->SetDropDownMenu(nullptr);
  delete alert;
}

TEST_F(LaDesktopAlert, AClosableShowPutsTheDropDownButtonBackBesideTheCloseButton) {
  TLaDesktopAlert* alert = Alert();
  TPopupMenu menu(nullptr);
  alert->SetDropDownMenu(&menu);
  alert->SetMessageText("The mod list was scanned again and eleven new mods were found in the folder.");
  TLaFormDesktopAlert* window = alert->AlertWindow();
  const TLaDesktopAlertOptions closable{TLaDesktopAlertOption::daoCanClose}, fixed{};
  for (const TLaDesktopAlertOptions& options : {closable, fixed, closable}) {
    alert->SetOptions(options);
    alert->Execute();
    const int expected = window->CloseButton()->Left() - (options == closable ? 16 : 0);
    EXPECT_EQ(window->DropDownButton()->Left(), expected) << options.Contains(TLaDesktopAlertOption::daoCanClose);
    EXPECT_LE(window->MessageLabel()->BoundsRect().Right, expected) << "the message ends before the buttons";
  }
  alert->SetDropDownMenu(nullptr);
  delete alert;
}

// The close button closes through the window's close action, so its click
// event stays the user's to set; once set, it replaces the closing.
TEST_F(LaDesktopAlert, TheCloseButtonClosesThroughTheWindowsCloseAction) {
  TLaDesktopAlert* alert = Alert();
  TLaFormDesktopAlert* window = alert->AlertWindow();
  alert->Execute();
  EXPECT_FALSE(alert->OnCloseButtonClick());
  EXPECT_EQ(window->CloseButton()->Action(), window->CloseActionItem());
  window->CloseButton()->Click();
  EXPECT_FALSE(window->IsOnScreen());

  int clicks = 0;
  alert->OnCloseButtonClick() = [&](TObject*) { ++clicks; };
  alert->Execute();
  window->CloseButton()->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(window->IsOnScreen());
  delete alert;
}

TEST_F(LaDesktopAlert, TheFontIsTheMessagesFont) {
  TLaDesktopAlert* alert = Alert();
  TFont font;
  font.SetName("Tahoma");
  font.SetSize(14);
  alert->SetFont(&font);
  EXPECT_EQ(alert->AlertWindow()->MessageLabel()->Font()->Size(), 14);
  EXPECT_EQ(alert->AlertWindow()->MessageLabel()->Font()->Name(), "Tahoma");
  alert->Execute();
  EXPECT_EQ(alert->AlertWindow()->Font()->Size(), 14) << "the window takes the message font";
  delete alert;
}

TEST_F(LaDesktopAlert, ExecutingAgainClosesTheWindowAtOnceAndShowsTheNewContent) {
  TLaDesktopAlert* alert = Alert();
  int closed = 0;
  alert->OnClose = [&](TObject*) { ++closed; };
  alert->Execute();
  alert->SetHeaderText("Settings saved");
  alert->Execute();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(alert->AlertWindow()->IsOnScreen());
  EXPECT_EQ(alert->AlertWindow()->HeaderLabel()->Caption(), "Settings saved");
  EXPECT_EQ(DesktopAlertStack()->Count(), 1);
  delete alert;
}

TEST_F(LaDesktopAlert, AnAlertThatFreesItselfLeavesNoReferenceBehind) {
  TLaDesktopAlert* alert = Alert();
  alert->SetAutoFree(true);
  alert->Execute();
  alert->AlertWindow()->Close();
  EXPECT_EQ(Owner->ComponentCount(), 0);
  EXPECT_EQ(Owner->Removed, std::vector<TComponent*>{alert}) << "the owner is told before the alert goes";
  EXPECT_THROW(alert->Execute(), EAssertionFailed) << "executing again is a clean error";
  EXPECT_THROW(alert->SetHeaderText("again"), EAssertionFailed);
  EXPECT_EQ(DesktopAlertStack()->Count(), 0);
  GuiTest::ProcessEvents();
  GuiTest::ProcessEvents();
}

// An alert that frees itself goes once its window closed, also when a
// handler of the window's own closing (after the alert's) freed the window
// first.
TEST_F(LaDesktopAlert, AnAlertThatFreesItselfGoesWhateverBecameOfItsWindow) {
  const struct {
    const char* Closing;
    std::function<void(TLaFormDesktopAlert* Window)> Hook;
  } cases[] = {
      {"a plain close", [](TLaFormDesktopAlert*) {}},
      {"the window's OnHide freeing the window",
       [](TLaFormDesktopAlert* w) { w->OnHide = [w](TObject*) { delete w; }; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Closing);
    TLaDesktopAlert* alert = Alert();
    alert->SetAutoFree(true);
    alert->Execute();
    TLaFormDesktopAlert* window = alert->AlertWindow();
    const TLiveGuard alertAlive(alert), windowAlive(window);
    c.Hook(window);
    window->Close();
    for (int i = 0; i < 3; ++i) GuiTest::ProcessEvents();
    EXPECT_FALSE(alertAlive);
    EXPECT_FALSE(windowAlive);
  }
}

TEST_F(LaDesktopAlert, AUserButtonClickHoldsTheHideUntilItsEventReturns) {
  TLaDesktopAlert* alert = Alert();
  unsigned intervalDuringClick = 99;
  alert->Buttons()->Add()->OnClick = [&](TObject*) { intervalDuringClick = Handler(alert)->EndInterval(); };
  alert->Execute();
  for (int i = 0; i < 11; ++i) Tick(alert);
  alert->UserButtons(0)->Click();
  EXPECT_EQ(intervalDuringClick, 0u);
  EXPECT_EQ(Handler(alert)->EndInterval(), 50u);
  EXPECT_EQ(Handler(alert)->Phase(), TLaAlertPhase::apHiding) << "the mouse is outside: the alert fades out";
  delete alert;
}

// A click handler that changes the alert's style replaces the style handler
// the click held back: the new one keeps its own settings and hides the
// alert, as the held one would have.
TEST_F(LaDesktopAlert, AClickThatChangesTheStyleLeavesTheHidingToTheNewStyle) {
  for (const bool userButton : {false, true}) {
    SCOPED_TRACE(userButton ? "a user button's OnClick" : "OnMessageClick");
    TLaDesktopAlert* alert = Alert();
    const TNotifyEvent restyle = [&alert](TObject*) { alert->SetAlertStyle(TLaAlertStyle::asCenterGrow); };
    if (userButton) alert->Buttons()->Add()->OnClick = restyle;
    else alert->OnMessageClick = restyle;
    alert->Execute();
    for (int i = 0; i < 11; ++i) Tick(alert);
    if (userButton) alert->UserButtons(0)->Click();
    else GuiTest::Click(alert->AlertWindow()->MessageLabel());
    ASSERT_NE(dynamic_cast<TLaCenterGrowAlertStyleHandler*>(Handler(alert)), nullptr);
    EXPECT_EQ(Handler(alert)->EndInterval(), 50u);
    EXPECT_EQ(Handler(alert)->Phase(), TLaAlertPhase::apHiding);
    delete alert;
  }
}

// Each event of the alert, bound to a handler and fired the way the user (or
// the alert's own clock) fires it, from an alert on screen; a form elsewhere
// holds the pointer and the focus the alert's showing gives back.
struct TAlertEvents {
  using TFire = std::function<void(TLaDesktopAlert*, const bool& Acted)>;
  struct TCase {
    const char* Handler;
    std::function<void(TLaDesktopAlert*, const TNotifyEvent& Act)> Bind;  // sets the event only
    TFire Fire;
    std::function<void(TLaDesktopAlert*)> Prepare = {};  // what the event needs before it is set

    void Hook(TLaDesktopAlert* Alert, const TNotifyEvent& Act) const {
      if (Prepare) Prepare(Alert);
      Bind(Alert, Act);
    }
  };

  TForm Elsewhere{nullptr};
  TEdit* Edits[2];
  std::vector<TCase> Cases;

  TAlertEvents() {
    Elsewhere.SetBounds(0, 0, 100, 100);
    for (TEdit*& edit : Edits) {
      edit = new TEdit(&Elsewhere);
      edit->SetParent(&Elsewhere);
    }
    Elsewhere.Show();
    const TFire execute = [](TLaDesktopAlert* a, const bool&) { a->Execute(); };
    const TFire executeAndGoOn = [](TLaDesktopAlert* a, const bool&) {
      a->Execute();
      GuiTest::ProcessEvents();
    };
    // Ticks the hiding until it ends or the handler ran.
    const TFire hideToTheEnd = [](TLaDesktopAlert* a, const bool& acted) {
      TTimer* timer = LaDesktopAlert::Handler(a)->Timer();
      LaDesktopAlert::Handler(a)->StartHide();
      for (int i = 0; i < 20 && !acted; ++i) {
        const TNotifyEvent tick = timer->OnTimer();
        tick(timer);
      }
    };
    auto clickOn = [](std::function<TControl*(TLaDesktopAlert*)> Target) {
      return [Target](TLaDesktopAlert* a, const bool&) { GuiTest::Click(Target(a)); };
    };
    Cases = {
        {"OnMessageClick", [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->OnMessageClick = act; },
         clickOn([](TLaDesktopAlert* a) { return a->AlertWindow()->MessageLabel(); })},
        {"a user button's OnClick", [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->UserButtons(0)->ItemClick = act; },
         clickOn([](TLaDesktopAlert* a) { return a->UserButtons(0); }),
         [](TLaDesktopAlert* a) {
           a->Buttons()->Add();
           a->Execute();
         }},
        {"OnCloseButtonClick", [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->OnCloseButtonClick() = act; },
         clickOn([](TLaDesktopAlert* a) { return a->AlertWindow()->CloseButton(); })},
        {"OnClose, closed by its button", [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->OnClose = act; },
         clickOn([](TLaDesktopAlert* a) { return a->AlertWindow()->CloseButton(); })},
        {"OnClose, at the end of the fading", [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->OnClose = act; },
         hideToTheEnd},
        {"OnClose, at the end of the shrinking",
         [](TLaDesktopAlert* a, const TNotifyEvent& act) {
           a->SetAlertStyle(TLaAlertStyle::asCenterGrow);
           a->OnClose = act;
         },
         hideToTheEnd},
        {"OnClose, closed by the next show", [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->OnClose = act; },
         execute},
        {"OnShowing", [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->OnShowing = act; }, execute},
        {"OnShow", [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->OnShow = act; }, execute},
        {"OnShown", [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->OnShown = act; }, execute},
        {"OnMouseEnter", [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->OnMouseEnter = act; },
         [this](TLaDesktopAlert* a, const bool&) {
           GuiTest::MouseMove(&Elsewhere, {5, 5});
           GuiTest::MouseMove(a->AlertWindow(), {100, 40});
         }},
        {"OnMouseLeave", [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->OnMouseLeave = act; },
         [this](TLaDesktopAlert* a, const bool&) {
           GuiTest::MouseMove(a->AlertWindow(), {100, 40});
           GuiTest::MouseMove(&Elsewhere, {5, 5});
         }},
        // The place reports each of its changes, also those the alert makes
        // itself as it shows, closes or takes a stack; a handler there stands
        // in for the alert's own.
        {"the place's OnChange as the showing places the window",
         [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->Location()->OnChange = act; }, execute},
        {"the place's OnChange as the closing keeps a custom place",
         [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->Location()->OnChange = act; },
         clickOn([](TLaDesktopAlert* a) { return a->AlertWindow()->CloseButton(); }),
         [](TLaDesktopAlert* a) {
           auto* custom = new TLaDesktopAlertStack(a);
           custom->SetPosition(TLaDesktopAlertPosition::dapCustom);
           a->SetAlertStack(custom);
           a->Execute();
           a->Location()->SetLeft(a->AlertWindow()->Left() + 7);
         }},
        {"the place's OnChange as the alert takes another stack",
         [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->Location()->OnChange = act; },
         [](TLaDesktopAlert* a, const bool&) { a->SetAlertStack(new TLaDesktopAlertStack(a)); }},
        // The window is a form of its own: its inherited handlers run as the
        // showing sizes, closes, paints and activates it.
        {"the window's OnResize as the showing sizes it",
         [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->AlertWindow()->OnResize = act; },
         [](TLaDesktopAlert* a, const bool&) {
           a->Location()->SetWidth(a->AlertWindow()->Width() + 20);
           a->Execute();
         }},
        {"the window's OnHide as the next show closes it",
         [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->AlertWindow()->OnHide = act; }, execute},
        {"the window's OnPaint as it shows",
         [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->AlertWindow()->OnPaint = act; }, executeAndGoOn},
        {"the window's OnActivate as a showing that takes the focus activates it",
         [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->AlertWindow()->OnActivate = act; }, executeAndGoOn,
         [](TLaDesktopAlert* a) { a->SetAutoFocus(true); }},
        // Last: the edit keeps its handler until the table ends.
        {"an edit's OnExit as the showing gives the focus back",
         [this](TLaDesktopAlert*, const TNotifyEvent& act) { Edits[1]->OnExit = act; }, execute,
         [this](TLaDesktopAlert* a) {
           Edits[0]->SetFocus();
           a->OnShow = [this](TObject*) { Edits[1]->SetFocus(); };
         }},
    };
  }
  ~TAlertEvents() { Edits[1]->OnExit = nullptr; }
  TAlertEvents(const TAlertEvents&) = delete;
  TAlertEvents& operator=(const TAlertEvents&) = delete;
};

// A handler that frees the alert: nothing of the alert is read afterwards,
// its window leaves the screen and the stack, and the window goes once its
// messages are processed.
TEST_F(LaDesktopAlert, AHandlerThatFreesItsAlertEndsWhatItInterrupted) {
  TAlertEvents events;
  for (const TAlertEvents::TCase& c : events.Cases) {
    SCOPED_TRACE(c.Handler);
    TLaDesktopAlert* alert = Alert();
    alert->Execute();
    bool freed = false;
    c.Hook(alert, [&](TObject*) {
      freed = true;
      delete alert;
    });
    c.Fire(alert, freed);
    ASSERT_TRUE(freed);
    EXPECT_EQ(DesktopAlertStack()->Count(), 0);
    EXPECT_EQ(Owner->ComponentCount(), 0);
    GuiTest::ProcessEvents();
  }
}

// A handler that frees a holder of the alert instead: its owner, which frees
// it along, or the window showing it, which the alert forgets. The program
// then goes on: its messages, the window's painting and the alert's clock.
TEST_F(LaDesktopAlert, AHandlerThatFreesAHolderOfItsAlertEndsWhatItInterrupted) {
  const struct {
    const char* Holder;
    std::function<void(LaDesktopAlert& Test, TLaDesktopAlert* Alert)> Free;
  } holders[] = {
      {"the owner", [](LaDesktopAlert& t, TLaDesktopAlert*) { t.Owner.reset(); }},
      {"the window", [](LaDesktopAlert&, TLaDesktopAlert* a) { delete a->AlertWindow(); }},
  };
  TAlertEvents events;
  for (const auto& holder : holders)
    for (const TAlertEvents::TCase& c : events.Cases) {
      SCOPED_TRACE(std::string(holder.Holder) + ", " + c.Handler);
      if (!Owner) Owner = std::make_unique<TAlertOwner>(nullptr);
      TLaDesktopAlert* alert = Alert();
      alert->Execute();
      bool freed = false;
      const TLiveGuard alive(alert);
      c.Hook(alert, [&](TObject*) {
        if (std::exchange(freed, true)) return;
        holder.Free(*this, alert);
      });
      EXPECT_NO_THROW(c.Fire(alert, freed));
      ASSERT_TRUE(freed);
      GuiTest::ProcessEvents();
      if (alive) {
        EXPECT_EQ(alert->AlertWindow(), nullptr);
        for (int i = 0; i < 20 && Handler(alert)->Timer()->Enabled(); ++i) Tick(alert);
        delete alert;
      }
      EXPECT_EQ(DesktopAlertStack()->Count(), 0);
      events.Elsewhere.Repaint();
      GuiTest::ProcessEvents();
    }
}

// A handler that shows its alert again, with new content: that showing is
// the one that stands, also when the user's pointer leaves as the handler
// ends. The window is on screen with the new content, in the stack once,
// and not on its way out; it leaves the stack as it closes.
TEST_F(LaDesktopAlert, AHandlerThatShowsItsAlertAgainLeavesItShownOnce) {
  TAlertEvents events;
  for (const TAlertEvents::TCase& c : events.Cases) {
    SCOPED_TRACE(c.Handler);
    TLaDesktopAlert* alert = Alert();
    alert->Execute();
    bool shownAgain = false;
    bool answer = false;
    c.Hook(alert, [&](TObject*) {
      if (std::exchange(shownAgain, true)) return;
      alert->SetHeaderText("Settings saved");
      answer = alert->Execute();
      // The user's pointer leaves while the handler ends.
      GuiTest::MouseMove(&events.Elsewhere, {5, 5});
    });
    // Shown in full, where the clock runs.
    for (int i = 0; i < 11 && Handler(alert)->Timer()->OnTimer(); ++i) Tick(alert);
    c.Fire(alert, shownAgain);
    ASSERT_TRUE(shownAgain);
    EXPECT_TRUE(answer);
    TLaFormDesktopAlert* window = alert->AlertWindow();
    EXPECT_TRUE(window->IsOnScreen());
    EXPECT_EQ(window->HeaderLabel()->Caption(), "Settings saved");
    EXPECT_EQ(StackOf(alert)->Count(), 1);
    EXPECT_NE(Handler(alert)->Phase(), TLaAlertPhase::apHiding);
    window->Close();
    EXPECT_EQ(StackOf(alert)->Count(), 0);
    delete alert;
    GuiTest::ProcessEvents();
  }
}

// A handler of OnClose that shows the alert again hears that close once,
// and the alert stands shown; a second showing it begins closes the first
// one's window, which it hears as a close of its own.
TEST_F(LaDesktopAlert, OnCloseFiresOnceForEachCloseWhenItsHandlerShowsTheAlertAgain) {
  for (int showings : {1, 2}) {
    SCOPED_TRACE(std::to_string(showings) + " showings from OnClose");
    TLaDesktopAlert* alert = Alert();
    alert->Execute();
    int closes = 0;
    alert->OnClose = [&](TObject*) {
      if (closes++ > 0) return;
      for (int i = 0; i < showings; ++i) alert->Execute();
    };
    alert->AlertWindow()->Close();
    EXPECT_EQ(closes, showings);
    EXPECT_TRUE(alert->AlertWindow()->IsOnScreen());
    EXPECT_EQ(DesktopAlertStack()->Count(), 1);
    alert->OnClose = nullptr;
    delete alert;
    GuiTest::ProcessEvents();
  }
}

// Every way a close can start, at each moment of the showing it can come
// in, is heard once: OnClose fires once, and the window leaves the screen
// and the stack, also as the style's clock and the mouse check then run on
// for as long as they would. The next show, a close too, leaves the new
// showing up.
TEST_F(LaDesktopAlert, EachWayOfClosingTheAlertIsHeardOnce) {
  using TStep = std::function<void(TLaDesktopAlert*)>;
  const auto tickWhile = [](TLaDesktopAlert* a, std::function<bool()> Running) {
    for (int i = 0; i < 40 && Running(); ++i) Tick(a);
  };
  const TStep hideToTheEnd = [&](TLaDesktopAlert* a) {
    Handler(a)->StartHide();
    tickWhile(a, [a] { return Handler(a)->IsActive(); });
  };
  const struct {
    const char* Way;
    TStep Close;
    bool AtAnyMoment = true;  // else the way makes its own moment
    bool StaysUp = false;
  } ways[] = {
      {"its close button", [](TLaDesktopAlert* a) { GuiTest::Click(a->AlertWindow()->CloseButton()); }},
      {"the window's Close", [](TLaDesktopAlert* a) { a->AlertWindow()->Close(); }},
      {"a close request of the window system", [](TLaDesktopAlert* a) { GuiTest::CloseWindow(a->AlertWindow()); }},
      // The new showing stays until closed.
      {"the next show",
       [](TLaDesktopAlert* a) {
         Handler(a)->SetDisplayDuration(0);
         a->Execute();
       },
       true, true},
      {"the end of the hiding", hideToTheEnd, false},
      {"the display time running out, the mouse away",
       [&](TLaDesktopAlert* a) {
         tickWhile(a, [a] { return Handler(a)->IsActive(); });
         TTimer* check = a->AlertWindow()->MouseTimer();
         check->OnTimer()(check);
         tickWhile(a, [a] { return Handler(a)->IsActive(); });
       },
       false},
  };
  const struct {
    const char* Moment;
    TStep Reach;
  } moments[] = {
      {"fading in", [&](TLaDesktopAlert* a) { tickWhile(a, [&, n = 0]() mutable { return n++ < 3; }); }},
      {"up in full", [&](TLaDesktopAlert* a) { tickWhile(a, [a] { return Handler(a)->IsActive(); }); }},
      {"fading out",
       [&](TLaDesktopAlert* a) {
         tickWhile(a, [a] { return Handler(a)->IsActive(); });
         Handler(a)->StartHide();
         tickWhile(a, [&, n = 0]() mutable { return n++ < 3; });
       }},
  };
  TForm elsewhere(nullptr);
  elsewhere.SetBounds(0, 0, 100, 100);
  elsewhere.Show();
  for (const auto& way : ways)
    for (const auto& moment : moments) {
      if (!way.AtAnyMoment && &moment != &moments[0]) continue;
      SCOPED_TRACE(std::string(way.Way) + (way.AtAnyMoment ? std::string(", ") + moment.Moment : ""));
      TLaDesktopAlert* alert = Alert();
      TLaFormDesktopAlert* window = alert->AlertWindow();
      int closes = 0;
      alert->OnClose = [&](TObject*) { ++closes; };
      alert->Execute();
      GuiTest::MouseMove(&elsewhere, {5, 5});
      if (way.AtAnyMoment) moment.Reach(alert);
      way.Close(alert);
      EXPECT_EQ(closes, 1) << "as it closes";
      tickWhile(alert, [alert] { return Handler(alert)->IsActive(); });
      for (int i = 0; i < 5 && window->MouseTimer()->Enabled(); ++i) window->CheckMouse();
      tickWhile(alert, [alert] { return Handler(alert)->IsActive(); });
      GuiTest::ProcessEvents();
      EXPECT_EQ(closes, 1) << "once the clock ran on";
      EXPECT_EQ(window->IsOnScreen(), way.StaysUp);
      EXPECT_EQ(DesktopAlertStack()->Count(), way.StaysUp ? 1 : 0);
      delete alert;
      GuiTest::ProcessEvents();
    }
}

// A handler of the showing (OnShowing, OnShow, or OnClose and the window's
// OnResize as Execute readies the window) that shows the alert again,
// freeing nothing: the inner showing is the one the user sees, so the outer
// one ends with it. OnShown fires once, and the mouse check runs while the
// window is up and not once the handler closed it again.
TEST_F(LaDesktopAlert, AShowingHandlerThatShowsTheAlertAgainEndsTheOuterShowing) {
  const struct {
    const char* Handler;
    std::function<void(TLaDesktopAlert*, const TNotifyEvent&)> Bind;
    int Runs[2];  // times the handler runs: the window left up, closed by it
    bool NeedsWindowUp = false;
    // Before the outer showing began, a window the handler closed again is
    // shown by the outer showing, as asked.
    bool BeforeTheShowing = false;
  } events[] = {
      {"OnShowing", [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->OnShowing = act; }, {2, 2}},
      {"OnShow", [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->OnShow = act; }, {2, 2}},
      // Each close fires OnClose once: the handler's showing takes down the
      // window whose close it hears without closing it again.
      {"OnClose", [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->OnClose = act; }, {1, 2}, true, true},
      {"the window's OnResize",
       [](TLaDesktopAlert* a, const TNotifyEvent& act) {
         a->Location()->SetWidth(a->AlertWindow()->Width() + 20);
         a->AlertWindow()->OnResize = act;
       },
       {1, 1}, false, true},
  };
  const struct {
    const char* After;
    bool Closes;
  } afters[] = {{"and leaves it up", false}, {"and closes it", true}};
  for (const auto& event : events)
    for (const auto& after : afters)
      for (bool onScreen : {false, true}) {
        if ((event.NeedsWindowUp && !onScreen) || (event.BeforeTheShowing && after.Closes)) continue;
        SCOPED_TRACE(std::string(event.Handler) + " shows the alert again " + after.After +
                     (onScreen ? ", the window up before" : ", the window hidden before"));
        TLaDesktopAlert* alert = Alert();
        if (onScreen) alert->Execute();
        int shown = 0, again = 0;
        alert->OnShown = [&](TObject*) { ++shown; };
        event.Bind(alert, [&](TObject*) {
          if (again++ > 0) return;
          alert->SetHeaderText("Settings saved");
          alert->Execute();
          if (after.Closes) alert->AlertWindow()->Close();
        });
        EXPECT_TRUE(alert->Execute());
        TLaFormDesktopAlert* window = alert->AlertWindow();
        EXPECT_EQ(again, event.Runs[after.Closes]) << "the inner showing runs its handlers once";
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(window->IsOnScreen(), !after.Closes);
        EXPECT_EQ(window->MouseTimer()->Enabled(), !after.Closes);
        EXPECT_EQ(DesktopAlertStack()->Count(), after.Closes ? 0 : 1);
        EXPECT_EQ(window->HeaderLabel()->Caption(), "Settings saved");
        if (!after.Closes) EXPECT_EQ(Handler(alert)->Phase(), TLaAlertPhase::apShowing);
        delete alert;
        GuiTest::ProcessEvents();
      }
}

// A user button freed by its own click: the alert forgets it, and the next
// show makes the buttons afresh.
TEST_F(LaDesktopAlert, AUserButtonFreedByItsClickIsForgotten) {
  TLaDesktopAlert* alert = Alert();
  alert->Buttons()->Add()->OnClick = [](TObject* Sender) { delete Sender; };
  alert->Execute();
  GuiTest::Click(alert->UserButtons(0));
  EXPECT_EQ(alert->UserButtonCount(), 0);
  alert->Execute();
  EXPECT_EQ(alert->UserButtonCount(), 1);
  delete alert;
}

// A user button its user took onto a form of their own outlives the window
// that made it: its click then reaches nothing of that window.
TEST_F(LaDesktopAlert, AUserButtonTakenElsewhereOutlivesItsWindow) {
  TForm elsewhere(nullptr);
  TLaDesktopAlert* alert = Alert();
  bool clicked = false;
  alert->Buttons()->Add()->OnClick = [&](TObject*) { clicked = true; };
  alert->Execute();
  TLaDesktopAlertButton* button = alert->UserButtons(0);
  alert->AlertWindow()->RemoveComponent(button);
  elsewhere.InsertComponent(button);
  button->SetParent(&elsewhere);
  delete alert->AlertWindow();
  button->Click();
  EXPECT_FALSE(clicked);
  delete alert;
}

// A window freed behind the alert's back: the alert forgets it, as after a
// close that freed it, and no longer animates it.
TEST_F(LaDesktopAlert, AWindowFreedByItsUserLeavesTheAlertWithoutOne) {
  TLaDesktopAlert* alert = Alert();
  alert->Buttons()->Add();
  alert->Execute();
  delete alert->AlertWindow();
  EXPECT_EQ(alert->AlertWindow(), nullptr);
  EXPECT_EQ(alert->UserButtonCount(), 0);
  EXPECT_FALSE(Handler(alert)->IsActive());
  EXPECT_EQ(DesktopAlertStack()->Count(), 0);
  EXPECT_THROW(alert->Execute(), EAssertionFailed);
  delete alert;
}

// A window being freed is gone to its alert and its stack as soon as its
// destruction begins: a handler its going calls (its OnDestroy) that shows
// the alert again, or another alert in the same stack, reaches nothing of
// the dying window.
TEST_F(LaDesktopAlert, AWindowBeingFreedIsGoneToItsAlertAndItsStack) {
  TLaDesktopAlert* alert = Alert();
  TLaDesktopAlert* other = Alert();
  alert->Execute();
  TLaFormDesktopAlert* window = alert->AlertWindow();
  bool ran = false;
  window->OnDestroy = [&](TObject*) {
    ran = true;
    EXPECT_EQ(alert->AlertWindow(), nullptr);
    EXPECT_FALSE(DesktopAlertStack()->Holds(window));
    EXPECT_THROW(alert->Execute(), EAssertionFailed);
    other->Execute();
  };
  delete window;
  EXPECT_TRUE(ran);
  EXPECT_EQ(DesktopAlertStack()->Count(), 1);
  EXPECT_EQ(DesktopAlertStack()->Items(0), other->AlertWindow());
  delete other;
  delete alert;
}

// A window in a stack that the alert leaves while the window shows goes with
// the alert to its new stack; freed, it leaves every stack.
TEST_F(LaDesktopAlert, AWindowMovesWithItsAlertToAnotherStack) {
  auto* first = new TLaDesktopAlertStack(Owner.get());
  auto* second = new TLaDesktopAlertStack(Owner.get());
  first->SetPosition(P::dapTopLeft);
  second->SetPosition(P::dapTopRight);
  TLaDesktopAlert* alert = Alert();
  alert->SetAlertStack(first);
  alert->Execute();
  ASSERT_EQ(first->Count(), 1);
  alert->SetAlertStack(second);
  EXPECT_EQ(first->Count(), 0);
  ASSERT_EQ(second->Count(), 1);
  EXPECT_EQ(TopLeft(alert), TPoint(Work.Right - LaAlertDefaultWidth, Work.Top));
  delete alert;
  GuiTest::ProcessEvents();
  EXPECT_EQ(second->Count(), 0);
  first->UpdatePositions();
  second->UpdatePositions();
}

}  // namespace

TEST(LaDesktopAlertButtonStreaming, WritesItsPlaceAndKindAndReadsThemBack) {
  TLaDesktopAlertButton button(nullptr);
  button.SetName("Close");
  EXPECT_EQ(testing_support::WrittenText(&button),
            testing_support::TextLines(
                {"object Close: TLaDesktopAlertButton", "  Left = 0", "  Top = 0", "  ToolType = abtClose", "end"}));
  button.SetToolType(TLaDesktopAlertButtonType::abtImage);
  button.SetImageIndex(3);
  button.SetBounds(10, 12, 16, 18);
  TLaDesktopAlertButton copy(nullptr);
  testing_support::ReadInto(testing_support::WrittenBytes(&button), &copy);
  EXPECT_EQ(copy.ToolType(), TLaDesktopAlertButtonType::abtImage);
  EXPECT_EQ(copy.ImageIndex(), 3);
  EXPECT_EQ(copy.BoundsRect(), (TRect{10, 12, 26, 30}));
}

TEST(LaDesktopAlertStreaming, AFormHoldingTheAlertWindowsClassesReadsBack) {
  const TLaDesktopAlert firstUse(nullptr);
  TForm form(nullptr);
  form.SetName("Notes");
  auto* button = new TLaDesktopAlertButton(&form);
  button->SetName("Next");
  button->SetToolType(TLaDesktopAlertButtonType::abtArrowRight);
  button->SetParent(&form);
  auto* label = new TLaLabel(&form);
  label->SetName("Message");
  label->SetCaption("Notes saved");
  label->SetParent(&form);
  TForm copy(nullptr);
  testing_support::ReadInto(testing_support::WrittenBytes(&form), &copy);
  const auto* nextCopy = dynamic_cast<TLaDesktopAlertButton*>(copy.FindComponent("Next"));
  const auto* messageCopy = dynamic_cast<TLaLabel*>(copy.FindComponent("Message"));
  ASSERT_NE(nextCopy, nullptr);
  ASSERT_NE(messageCopy, nullptr);
  EXPECT_EQ(nextCopy->ToolType(), TLaDesktopAlertButtonType::abtArrowRight);
  EXPECT_EQ(nextCopy->Parent(), &copy);
  EXPECT_EQ(messageCopy->Caption(), "Notes saved");
}

TEST(LaDesktopAlertStreaming, AStackReadFromItsResourceLaysOutFromItsPosition) {
  TLaDesktopAlertStack stack(nullptr);
  EXPECT_EQ(testing_support::WrittenText(&stack),
            testing_support::TextLines({"object TLaDesktopAlertStack", "end"}));
  testing_support::ReadInto(testing_support::TextAsBytes(testing_support::TextLines(
                                {"object Corner: TLaDesktopAlertStack", "  Position = dapTopLeft", "end"})),
                            &stack);
  ASSERT_EQ(stack.Position(), P::dapTopLeft);
  TRect work;
  GetDesktopWorkArea(work);
  TComponent owner(nullptr);
  std::vector<TLaDesktopAlert*> alerts;
  for (int i = 0; i < 2; ++i) {
    auto* alert = new TLaDesktopAlert(&owner);
    alert->SetAlertStack(&stack);
    alert->Execute();
    alerts.push_back(alert);
  }
  EXPECT_EQ(alerts[0]->AlertWindow()->BoundsRect().TopLeft(), work.TopLeft());
  EXPECT_EQ(alerts[1]->AlertWindow()->BoundsRect().TopLeft(), (TPoint{work.Left, work.Top + LaAlertDefaultHeight}));
  for (TLaDesktopAlert* alert : alerts) delete alert;
  GuiTest::ProcessEvents();
}

namespace {

// A component that stores an alert's style settings, as a window holding an
// alert stores them inside the alert.
class TStyleHolder : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TStyleHolder(TComponent* AOwner, TLaAlertStyle Style = TLaAlertStyle::asFade) : TComponent(AOwner) {
    Alert->SetAlertStyle(Style);
  }
  TLaCustomDesktopAlertStyleHandler* StyleOptions() const { return Alert->StyleOptions(); }

  std::unique_ptr<TLaDesktopAlert> Alert = std::make_unique<TLaDesktopAlert>(nullptr);
};

const TMetaClass* TStyleHolder::StaticClass() {
  static const TMetaClass Class =
      DeclareClass<TStyleHolder, TComponent>({Published("StyleOptions", &TStyleHolder::StyleOptions)});
  return &Class;
}

}  // namespace

TEST(LaDesktopAlertStreaming, TheStyleSettingsReadBack) {
  TStyleHolder fade(nullptr);
  EXPECT_EQ(testing_support::WrittenText(&fade), testing_support::TextLines({"object TStyleHolder", "end"}))
      << "the defaults are not written";
  auto* handler = static_cast<TLaFadeAlertStyleHandler*>(fade.StyleOptions());
  handler->SetStartSteps(4);
  handler->SetEndSteps(6);
  handler->SetStartInterval(15);
  handler->SetEndInterval(30);
  handler->SetDisplayDuration(2800);
  handler->SetMinAlphaBlendValue(40);
  handler->SetMaxAlphaBlendValue(200);
  TStyleHolder fadeCopy(nullptr);
  testing_support::ReadInto(testing_support::WrittenBytes(&fade), &fadeCopy);
  const auto* fadeRead = static_cast<TLaFadeAlertStyleHandler*>(fadeCopy.StyleOptions());
  EXPECT_EQ(fadeRead->StartSteps(), 4u);
  EXPECT_EQ(fadeRead->EndSteps(), 6u);
  EXPECT_EQ(fadeRead->StartInterval(), 15u);
  EXPECT_EQ(fadeRead->EndInterval(), 30u);
  EXPECT_EQ(fadeRead->DisplayDuration(), 2800u);
  EXPECT_EQ(fadeRead->MinAlphaBlendValue(), 40);
  EXPECT_EQ(fadeRead->MaxAlphaBlendValue(), 200);

  TStyleHolder grow(nullptr, TLaAlertStyle::asCenterGrow);
  auto* growth = static_cast<TLaCenterGrowAlertStyleHandler*>(grow.StyleOptions());
  growth->SetMinGrowthPercentage(12.5);
  growth->SetMaxGrowthPercentage(90);
  TStyleHolder growCopy(nullptr, TLaAlertStyle::asCenterGrow);
  testing_support::ReadInto(testing_support::WrittenBytes(&grow), &growCopy);
  const auto* growthRead = static_cast<TLaCenterGrowAlertStyleHandler*>(growCopy.StyleOptions());
  EXPECT_DOUBLE_EQ(growthRead->MinGrowthPercentage(), 12.5);
  EXPECT_DOUBLE_EQ(growthRead->MaxGrowthPercentage(), 90);
}

TEST(LaDesktopAlertStreaming, AFormOfFrameworkLabelsImagesAndActionsReadsBack) {
  const TLaDesktopAlert firstUse(nullptr);
  TForm form(nullptr);
  form.SetName("Update");
  auto* label = new TLabel(&form);
  label->SetName("Title");
  label->SetParent(&form);
  label->SetAutoSize(false);
  label->SetBounds(8, 6, 120, 30);
  label->SetCaption("Mods updated");
  label->SetAlignment(TAlignment::taCenter);
  label->SetLayout(TTextLayout::tlCenter);
  label->SetWordWrap(true);
  label->SetTransparent(true);
  auto* image = new TImage(&form);
  image->SetName("Icon");
  image->SetParent(&form);
  image->SetBounds(4, 40, 32, 32);
  image->SetStretch(true);
  image->SetCenter(true);
  image->SetProportional(true);
  image->SetTransparent(true);
  // The form streams its controls; an action travels in a resource of its own.
  TAction* action = new TAction(nullptr);
  const std::unique_ptr<TAction> ownAction(action);
  action->SetName("OpenAction");
  action->SetCaption("&Open");
  action->SetHint("Open the mod");
  action->SetEnabled(false);
  action->SetVisible(false);
  action->SetChecked(true);
  action->SetShortCut(16463);
  action->SetImageIndex(3);

  TForm copy(nullptr);
  testing_support::ReadInto(testing_support::WrittenBytes(&form), &copy);
  auto* labelRead = dynamic_cast<TLabel*>(copy.FindComponent("Title"));
  auto* imageRead = dynamic_cast<TImage*>(copy.FindComponent("Icon"));
  const std::unique_ptr<TAction> actionRead = testing_support::ReadNew<TAction>(testing_support::WrittenBytes(action));
  ASSERT_TRUE(labelRead && imageRead && actionRead);
  EXPECT_EQ(labelRead->Parent(), &copy);
  EXPECT_EQ(labelRead->BoundsRect(), Bounds(8, 6, 120, 30));
  EXPECT_EQ(labelRead->Caption(), "Mods updated");
  EXPECT_FALSE(labelRead->AutoSize());
  EXPECT_EQ(labelRead->Alignment(), TAlignment::taCenter);
  EXPECT_EQ(labelRead->Layout(), TTextLayout::tlCenter);
  EXPECT_TRUE(labelRead->WordWrap());
  EXPECT_TRUE(labelRead->Transparent());
  EXPECT_EQ(imageRead->Parent(), &copy);
  EXPECT_EQ(imageRead->BoundsRect(), Bounds(4, 40, 32, 32));
  EXPECT_TRUE(imageRead->Stretch());
  EXPECT_TRUE(imageRead->Center());
  EXPECT_TRUE(imageRead->Proportional());
  EXPECT_TRUE(imageRead->Transparent());
  EXPECT_EQ(actionRead->Caption(), "&Open");
  EXPECT_EQ(actionRead->Hint(), "Open the mod");
  EXPECT_FALSE(actionRead->Enabled());
  EXPECT_FALSE(actionRead->Visible());
  EXPECT_TRUE(actionRead->Checked());
  EXPECT_EQ(actionRead->ShortCut(), 16463);
  EXPECT_EQ(actionRead->ImageIndex(), 3);
}

// The alert's events walked as call outs: an alert owned by the form, shown,
// whose handler frees the alert, its window or the form, or sets its own
// event to another while it runs.
// Call outs only the walk fires, as they end the alert or start its
// showing behind its back: freeing the alert closes its window (the
// window's OnHide and OnCloseQuery run), and the style handler shows the
// closed window again (the alert's showing events run).
std::vector<TAlertEvents::TCase> AlertGoingAndShowingCases() {
  using TCase = TAlertEvents::TCase;
  const TAlertEvents::TFire freeTheAlert = [](TLaDesktopAlert* a, const bool&) { delete a; };
  // The window as it was shown: a handler that sets its event again does so
  // while the alert goes, which no longer hands its window out.
  const auto window = std::make_shared<TLaFormDesktopAlert*>();
  const auto keepWindow = [window](TLaDesktopAlert* a) { *window = a->AlertWindow(); };
  std::vector<TCase> cases = {
      {"the window's OnHide as freeing the alert closes it",
       [window](TLaDesktopAlert*, const TNotifyEvent& act) { (*window)->OnHide = act; }, freeTheAlert, keepWindow},
      {"the window's OnCloseQuery as freeing the alert closes it",
       [window](TLaDesktopAlert*, const TNotifyEvent& act) { Relay((*window)->OnCloseQuery, act); }, freeTheAlert,
       keepWindow},
  };
  using TEvent = TNotifyEvent TLaDesktopAlert::*;
  const std::pair<const char*, TEvent> showing[] = {
      {"OnShowing as the style handler shows the closed window again", &TLaDesktopAlert::OnShowing},
      {"OnShow as the style handler shows the closed window again", &TLaDesktopAlert::OnShow},
      {"OnShown as the style handler shows the closed window again", &TLaDesktopAlert::OnShown},
  };
  for (const auto& [name, event] : showing)
    cases.push_back({name, [event](TLaDesktopAlert* a, const TNotifyEvent& act) { a->*event = act; },
                     [](TLaDesktopAlert* a, const bool&) { a->StyleOptions()->StartShow(); },
                     [](TLaDesktopAlert* a) { a->AlertWindow()->Close(); }});
  // An OnShowing that hides the window has the showing's own start of the
  // show phase show it again, and the showing events run inside that.
  cases.push_back({"OnShown as the showing shows again the window its OnShowing hid",
                   [](TLaDesktopAlert* a, const TNotifyEvent& act) { a->OnShown = act; },
                   [](TLaDesktopAlert* a, const bool&) { a->StyleOptions()->StartShow(); },
                   [](TLaDesktopAlert* a) {
                     a->AlertWindow()->Close();
                     a->OnShowing = [a, hidden = std::make_shared<bool>(false)](TObject*) {
                       if (!std::exchange(*hidden, true)) a->AlertWindow()->Hide();
                     };
                   }});
  return cases;
}

struct TAlertScene : TFreeingForm {
  TAlertEvents Events;
  std::vector<TAlertEvents::TCase> GoingAndShowing = AlertGoingAndShowingCases();
};

std::vector<TCallOutOn<TAlertScene>> AlertCallOuts() {
  using TCases = std::function<const std::vector<TAlertEvents::TCase>&(TAlertScene&)>;
  const TCases events = [](TAlertScene& S) -> const std::vector<TAlertEvents::TCase>& { return S.Events.Cases; };
  const TCases goingAndShowing = [](TAlertScene& S) -> const std::vector<TAlertEvents::TCase>& {
    return S.GoingAndShowing;
  };
  std::vector<TCallOutOn<TAlertScene>> callOuts;
  const TAlertEvents named;
  const std::pair<std::vector<TAlertEvents::TCase>, TCases> lists[] = {{named.Cases, events},
                                                                       {AlertGoingAndShowingCases(), goingAndShowing}};
  for (const auto& [cases, casesOf] : lists)
    for (std::size_t index = 0; index < cases.size(); ++index)
      callOuts.push_back({cases[index].Handler, [index, casesOf](TAlertScene& S) {
                            auto* alert = new TLaDesktopAlert(S.Form.get());
                            alert->SetHeaderText("Mods found");
                            alert->SetMessageText("2 new mods were found");
                            S.Show();
                            alert->Execute();
                            const TAlertEvents::TCase& c = casesOf(S)[index];
                            return TCallOutSetUp{{{"the alert", alert}, {"its window", alert->AlertWindow()}},
                                                 [&c, alert, prepared = std::make_shared<bool>(false)](TNotifyEvent Free) {
                                                   if (!std::exchange(*prepared, true) && c.Prepare) c.Prepare(alert);
                                                   c.Bind(alert, Free);
                                                 },
                                                 [&S, &c, alert] { c.Fire(alert, S.Freed); }};
                          }});
  return callOuts;
}

TEST_F(LaDesktopAlert, AHandlerMayFreeTheAlertItsWindowOrTheFormOwningIt) { WalkCallOuts(AlertCallOuts()); }

TEST_F(LaDesktopAlert, AHandlerMayReplaceItselfWhileItRuns) { WalkReplacingCallOuts(AlertCallOuts()); }

// Each part of the alert's window (the window itself, its picture, labels
// and buttons) has a window procedure anyone may hook, and the alert's own
// operations reach it: the showing sizes, fills, lays out and shows the
// parts, the closing hides them, a move of the user's or the stack's moves
// them. A hook that frees a holder of the part (the part, the window, the
// alert or the form) on any message of the operation ends the operation,
// and the program goes on.
struct TAlertPartScene : TFreeingForm {
  TLaDesktopAlert* Alert = new TLaDesktopAlert(Form.get());
  TLaDesktopAlert* Below = nullptr;  // an alert under this one in the stack
  TPopupMenu* Menu = new TPopupMenu(Form.get());

  // A move of the user's takes the stack to a custom place: each scene
  // stacks from the corner again.
  TAlertPartScene() {
    DesktopAlertStack()->SetPosition(P::dapBottomRight);
    Alert->SetHeaderText("Mods found");
    Alert->SetMessageText("2 new mods were found");
    Alert->Buttons()->Add();
    Alert->SetDropDownMenu(Menu);
    Show();
  }
};

using TAlertOperation = TWindowProcedureOperation<TAlertPartScene>;
using TAlertPart = TWindowProcedurePart<TAlertPartScene>;

std::vector<TAlertPart> AlertParts() {
  using TPartOf = TControl* (*)(TLaDesktopAlert*);
  const std::pair<const char*, TPartOf> parts[] = {
      {"the window", [](TLaDesktopAlert* a) -> TControl* { return a->AlertWindow(); }},
      {"the picture", [](TLaDesktopAlert* a) -> TControl* { return a->AlertWindow()->Picture(); }},
      {"the header label", [](TLaDesktopAlert* a) -> TControl* { return a->AlertWindow()->HeaderLabel(); }},
      {"the message label", [](TLaDesktopAlert* a) -> TControl* { return a->AlertWindow()->MessageLabel(); }},
      {"the close button", [](TLaDesktopAlert* a) -> TControl* { return a->AlertWindow()->CloseButton(); }},
      {"the drop-down button", [](TLaDesktopAlert* a) -> TControl* { return a->AlertWindow()->DropDownButton(); }},
      {"a user button", [](TLaDesktopAlert* a) -> TControl* {
         return a->UserButtonCount() > 0 ? a->UserButtons(0) : nullptr;
       }},
  };
  std::vector<TAlertPart> result;
  for (const auto& [name, partOf] : parts)
    result.push_back({name, [partOf](TAlertPartScene& S) { return partOf(S.Alert); },
                      [window = std::string(name) == "the window"](TAlertPartScene& S, TControl* Part) {
                        std::vector<std::pair<std::string, TObject*>> holders = {{"the part", Part}};
                        if (!window) holders.push_back({"the window", S.Alert->AlertWindow()});
                        holders.push_back({"the alert", S.Alert});
                        return holders;
                      }});
  return result;
}

std::vector<TAlertOperation> AlertOperations() {
  const auto nothing = [](TAlertPartScene&) {};
  const auto execute = [](TAlertPartScene& S) { S.Alert->Execute(); };
  return {
      {"Execute", nothing, execute},
      {"Execute again while shown", execute, execute},
      {"the show phase bringing the closed window back",
       [](TAlertPartScene& S) {
         S.Alert->Execute();
         S.Alert->AlertWindow()->Close();
       },
       [](TAlertPartScene& S) { S.Alert->StyleOptions()->StartShow(); }},
      {"the close", execute, [](TAlertPartScene& S) { S.Alert->AlertWindow()->Close(); }},
      // The user presses the close button and lets it go over it.
      {"a click on the close button", execute,
       [](TAlertPartScene& S) {
         TControl* button = S.Alert->AlertWindow()->CloseButton();
         const TLiveGuard alive(button);
         const TPoint middle{button->Width() / 2, button->Height() / 2};
         GuiTest::MouseMove(button, middle);
         if (alive) GuiTest::MouseDown(button, middle);
         if (alive) GuiTest::MouseUp(button, middle);
       }},
      {"a move of the user's",
       [](TAlertPartScene& S) {
         S.Alert->Location()->SetAlwaysResetPosition(false);
         S.Alert->Execute();
       },
       [](TAlertPartScene& S) {
         TLaFormDesktopAlert* w = S.Alert->AlertWindow();
         w->SetBounds(w->Left() - 30, w->Top() - 30, w->Width(), w->Height());
       }},
      {"the stack's move as the alert below closes",
       [](TAlertPartScene& S) {
         S.Below = new TLaDesktopAlert(S.Form.get());
         S.Below->Execute();
         S.Alert->Execute();
       },
       [](TAlertPartScene& S) { S.Below->AlertWindow()->Close(); }},
  };
}

TEST_F(LaDesktopAlert, APartsWindowProcedureMayFreeItAnyHolderOrTheFormAtAnyMessage) {
  WalkCallOuts(WindowProcedureCallOuts(AlertOperations(), AlertParts()));
}
