// What only a window system shows: an alert that pops up while the user
// works in another window takes neither the activation nor the focus, and
// knows whether the pointer is over it wherever the window system put it.
// This suite runs on a virtual X display (its name ends in OnScreen).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/logalert/LaDesktopAlert.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "framework/controls/StdEdits.h"
#include "support/ProcessUntil.h"
#include "support/XDriver.h"

using testing_support::ProcessFor;
using testing_support::ProcessUntil;

namespace {

// The pointer passes over a freshly shown alert, stopping on the body and
// on its labels, and leaves it in one motion. Each pass is one coming and
// one leaving, and while the pointer is over any part of the window the
// alert's own check finds it there: also when the program's idea of the
// window's place is not where the screen shows it, as a window manager that
// has just started can leave it for the first window it frames (this test
// comes first for that).
TEST(DesktopAlertOnScreen, APassOfThePointerOverTheAlertIsOneEnterAndOneLeave) {
  const TPoint body{20, 60};
  const struct {
    const char* Path;
    std::vector<std::function<TControl*(TLaFormDesktopAlert*)>> Stops;
  } passes[] = {
      {"the body", {[](TLaFormDesktopAlert* w) -> TControl* { return w; }}},
      {"the header", {[](TLaFormDesktopAlert* w) -> TControl* { return w->HeaderLabel(); }}},
      {"the message", {[](TLaFormDesktopAlert* w) -> TControl* { return w->MessageLabel(); }}},
      {"the body, then the header",
       {[](TLaFormDesktopAlert* w) -> TControl* { return w; },
        [](TLaFormDesktopAlert* w) -> TControl* { return w->HeaderLabel(); }}},
  };
  for (const auto& pass : passes) {
    SCOPED_TRACE(std::string("over ") + pass.Path);
    // A new alert each time: a window shown for the first time is the one
    // whose place the window system may report wrongly.
    auto alert = std::make_unique<TLaDesktopAlert>(nullptr);
    alert->StyleOptions()->SetDisplayDuration(0);
    alert->SetHeaderText("Settings saved");
    alert->SetMessageText("The settings of the mod were saved.");
    std::vector<std::string> heard;
    alert->OnMouseEnter = [&](TObject*) { heard.push_back("enter"); };
    alert->OnMouseLeave = [&](TObject*) { heard.push_back("leave"); };
    TXDriver::Run([&](TXDriver& User) {
      TLaFormDesktopAlert* window = alert->AlertWindow();
      User.Gui([&] { alert->Execute(); });
      ASSERT_TRUE(User.WaitUntilShown(window));
      for (const auto& stop : pass.Stops) {
        TControl* over = nullptr;
        User.Gui([&] { over = stop(window); });
        User.MoveTo(over == window ? User.ScreenPoint(window, body) : User.ScreenPoint(over));
        ASSERT_TRUE(User.WaitForGui([&] { return MouseControl() == over; }));
        bool inside = false;
        User.Gui([&] {
          window->CheckMouse();
          inside = window->MouseInside();
        });
        EXPECT_TRUE(inside) << "the pointer check finds the pointer over the window";
      }
      const TPoint corner = User.ScreenPoint(window, {0, 0});
      User.MoveTo({corner.X - 200, corner.Y - 200});  // off the window in one motion
      ASSERT_TRUE(User.WaitForGui([&] { return MouseControl() == nullptr; }));
      User.Gui([&] { GuiTest::ProcessEvents(); });
      std::vector<std::string> seen;
      bool inside = true;
      User.Gui([&] {
        seen = heard;
        window->CheckMouse();
        inside = window->MouseInside();
      });
      EXPECT_EQ(seen, (std::vector<std::string>{"enter", "leave"}));
      EXPECT_FALSE(inside);
    });
    alert.reset();
    GuiTest::ProcessEvents();
  }
}

TEST(DesktopAlertOnScreen, AnAlertLeavesTheFocusWhereItWas) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(100, 100, 300, 200);
  auto* edit = new TEdit(form.get());
  edit->SetBounds(10, 10, 150, 21);
  edit->SetParent(form.get());
  form->Show();
  form->BringToFront();
  edit->SetFocus();
  ASSERT_TRUE(ProcessUntil([&] { return Screen->ActiveForm() == form.get() && edit->Focused(); }));

  auto alert = std::make_unique<TLaDesktopAlert>(nullptr);
  alert->SetHeaderText("Settings saved");
  alert->SetMessageText("The settings of the mod were saved.");
  alert->Execute();
  ASSERT_TRUE(ProcessUntil([&] { return alert->AlertWindow()->IsOnScreen(); }));
  ProcessFor(300);  // the window system would have moved the focus by now
  EXPECT_TRUE(GuiTest::WindowKind(alert->AlertWindow()).NoActivate);
  EXPECT_EQ(Screen->ActiveForm(), form.get());
  EXPECT_TRUE(edit->Focused());

  GuiTest::Click(alert->AlertWindow()->MessageLabel());
  ProcessFor(300);
  EXPECT_EQ(Screen->ActiveForm(), form.get()) << "a click on the alert does not activate it either";
  EXPECT_TRUE(edit->Focused());
  alert.reset();
  GuiTest::ProcessEvents();
}

// The user drags the alert by its caption strip: the window goes where it
// is dropped, the alert hears of the move of the user's, and its pointer
// check finds the pointer over the window at its new place.
TEST(DesktopAlertOnScreen, AnAlertDraggedElsewhereKnowsThePointerIsOverItThere) {
  auto alert = std::make_unique<TLaDesktopAlert>(nullptr);
  alert->StyleOptions()->SetDisplayDuration(0);
  alert->Location()->SetAlwaysResetPosition(false);
  alert->SetHeaderText("Notes saved");
  alert->SetMessageText("The notes were saved.");
  TXDriver::Run([&](TXDriver& User) {
    TLaFormDesktopAlert* window = alert->AlertWindow();
    User.Gui([&] { alert->Execute(); });
    ASSERT_TRUE(User.WaitUntilShown(window));
    const TPoint from = User.ScreenPoint(window, {0, 0});
    const TPoint grip = User.ScreenPoint(window, {100, 3}), to{grip.X - 300, grip.Y - 200};
    User.MoveTo(grip);
    ASSERT_TRUE(User.WaitForGui([&] { return MouseControl() == window; }));
    const bool followed = User.DragWindow(grip, to, [&] { return User.ScreenPoint(window, {0, 0}).X < from.X - 100; });
    ASSERT_TRUE(followed) << "the window stands at " << User.ScreenPoint(window, {0, 0}).X << ","
                          << User.ScreenPoint(window, {0, 0}).Y;
    ASSERT_TRUE(User.WaitForGui([&] { return alert->Location()->Position() == TLaDesktopAlertPosition::dapCustom; }))
        << "the alert hears of the user's move";
    User.MoveTo(User.ScreenPoint(window, {20, 60}));
    ASSERT_TRUE(User.WaitForGui([&] { return MouseControl() == window; }));
    bool inside = false;
    User.Gui([&] {
      window->CheckMouse();
      inside = window->MouseInside();
    });
    EXPECT_TRUE(inside) << "the pointer check finds the pointer over the window where it was dropped";
  });
  alert.reset();
  GuiTest::ProcessEvents();
}

// The user closes the alert by its close button and OnClose shows it again
// with new content: the close is heard once, and the alert stands on screen
// with the new content, in the stack once.
TEST(DesktopAlertOnScreen, AnAlertShownAgainAsTheUserClosesItIsHeardClosedOnce) {
  auto alert = std::make_unique<TLaDesktopAlert>(nullptr);
  alert->StyleOptions()->SetDisplayDuration(0);
  alert->SetHeaderText("Settings saved");
  alert->SetMessageText("The settings of the mod were saved.");
  int closes = 0;
  alert->OnClose = [&](TObject*) {
    if (++closes > 1) return;
    alert->SetHeaderText("Notes saved");
    alert->Execute();
  };
  TXDriver::Run([&](TXDriver& User) {
    TLaFormDesktopAlert* window = alert->AlertWindow();
    User.Gui([&] { alert->Execute(); });
    ASSERT_TRUE(User.WaitUntilShown(window));
    TControl* closeButton = nullptr;
    User.Gui([&] { closeButton = window->CloseButton(); });
    User.Click(closeButton);
    ASSERT_TRUE(User.WaitForGui([&] { return closes > 0; }));
    User.Gui([&] { GuiTest::ProcessEvents(); });
    int heard = 0, stacked = 0;
    bool shown = false;
    String header;
    User.Gui([&] {
      heard = closes;
      shown = window->IsOnScreen();
      header = window->HeaderLabel()->Caption();
      stacked = DesktopAlertStack()->Count();
    });
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(header, "Notes saved");
    EXPECT_EQ(stacked, 1);
    User.Gui([&] { alert->OnClose = nullptr; });
  });
  alert.reset();
  GuiTest::ProcessEvents();
}

// The alert fades out as the user closes it, by its close button, by the
// window manager's close (its close key or a task bar's), or the program
// does: the close is heard once, and the fading that was under way does not
// close the window again as it would have ended.
TEST(DesktopAlertOnScreen, AnAlertClosedWhileItFadesOutIsHeardClosedOnce) {
  const struct {
    const char* Way;
    std::function<void(TXDriver& User, TLaFormDesktopAlert* Window)> Close;
  } ways[] = {
      {"its close button",
       [](TXDriver& User, TLaFormDesktopAlert* Window) {
         TControl* button = nullptr;
         User.Gui([&] { button = Window->CloseButton(); });
         User.Click(button);
       }},
      {"the window manager's close",
       [](TXDriver& User, TLaFormDesktopAlert* Window) { User.RequestClose(User.WindowOf(Window)); }},
      {"the program's Close", [](TXDriver& User, TLaFormDesktopAlert* Window) { User.Gui([&] { Window->Close(); }); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Way);
    auto alert = std::make_unique<TLaDesktopAlert>(nullptr);
    alert->StyleOptions()->SetDisplayDuration(50);
    alert->StyleOptions()->SetEndInterval(100);
    alert->SetHeaderText("Settings saved");
    alert->SetMessageText("The settings of the mod were saved.");
    int closes = 0;
    alert->OnClose = [&](TObject*) { ++closes; };
    TXDriver::Run([&](TXDriver& User) {
      TLaFormDesktopAlert* window = alert->AlertWindow();
      User.Gui([&] { alert->Execute(); });
      ASSERT_TRUE(User.WaitUntilShown(window));
      ASSERT_TRUE(User.WaitForGui([&] { return alert->StyleOptions()->Phase() == TLaAlertPhase::apHiding; }));
      way.Close(User, window);
      ASSERT_TRUE(User.WaitForGui([&] { return closes > 0; }));
      // As long as the fading would have gone on.
      ASSERT_TRUE(User.WaitForGui([&] { return !alert->StyleOptions()->IsActive(); }));
      User.Gui([&] { GuiTest::ProcessEvents(); });
      int heard = 0, stacked = 0;
      bool shown = true;
      User.Gui([&] {
        heard = closes;
        shown = window->IsOnScreen();
        stacked = DesktopAlertStack()->Count();
      });
      EXPECT_EQ(heard, 1);
      EXPECT_FALSE(shown);
      EXPECT_EQ(stacked, 0);
    });
    alert.reset();
    GuiTest::ProcessEvents();
  }
}

// The user opens the alert's drop-down menu and closes it by a click off the
// alert, so the pointer leaves the alert while the menu is open: the alert hears the
// pointer leave once the pointer is off it, though no window of the program
// saw it go.
TEST(DesktopAlertOnScreen, APointerThatLeftWhileTheMenuWasOpenIsHeardLeaving) {
  auto alert = std::make_unique<TLaDesktopAlert>(nullptr);
  auto menu = std::make_unique<TPopupMenu>(nullptr);
  auto* item = new TMenuItem(menu.get());
  item->SetCaption("Open the folder");
  menu->Items()->Add(item);
  alert->StyleOptions()->SetDisplayDuration(0);
  alert->SetDropDownMenu(menu.get());
  alert->SetHeaderText("Mods found");
  alert->SetMessageText("2 new mods were found in the game's folder.");
  std::vector<std::string> heard;
  alert->OnMouseEnter = [&](TObject*) { heard.push_back("enter"); };
  alert->OnMouseLeave = [&](TObject*) { heard.push_back("leave"); };
  TXDriver::Run([&](TXDriver& User) {
    TLaFormDesktopAlert* window = alert->AlertWindow();
    User.Gui([&] { alert->Execute(); });
    ASSERT_TRUE(User.WaitUntilShown(window));
    TControl* button = nullptr;
    User.Gui([&] { button = window->DropDownButton(); });
    User.MoveTo(User.ScreenPoint(button));
    ASSERT_TRUE(User.WaitForGui([&] { return MouseControl() == button; }));
    User.Click(button);
    TMenuWindow* shown = nullptr;
    ASSERT_TRUE(User.WaitForGui([&] { return (shown = ActiveMenuWindow()) != nullptr; }));
    ASSERT_TRUE(User.WaitUntilShown(shown));
    const TPoint corner = User.ScreenPoint(window, {0, 0});
    User.Click({corner.X - 200, corner.Y - 200});  // off the alert, which closes the menu
    ASSERT_TRUE(User.WaitForGui([&] { return ActiveMenuWindow() == nullptr; }));
    User.Glide({corner.X - 250, corner.Y - 220}, 4);
    const bool left = User.WaitForGui([&] { return heard.size() == 2; }, 3000);
    std::vector<std::string> seen;
    User.Gui([&] { seen = heard; });
    EXPECT_TRUE(left);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "leave"}));
    User.Gui([&] { alert->SetDropDownMenu(nullptr); });
  });
  alert.reset();
  GuiTest::ProcessEvents();
}

// A click without a move on the body of an alert the user may move anywhere
// stays a click: no move of the window follows the pointer afterwards, and
// the next click reaches the program.
TEST(DesktopAlertOnScreen, AClickOnAMovableAlertsBodyStartsNoMove) {
  auto alert = std::make_unique<TLaDesktopAlert>(nullptr);
  alert->StyleOptions()->SetDisplayDuration(0);
  alert->SetHeaderText("Mods found");
  alert->SetMessageText("2 new mods were found in the game's folder.");
  int messageClicks = 0;
  alert->OnMessageClick = [&](TObject*) { ++messageClicks; };
  TXDriver::Run([&](TXDriver& User) {
    TLaFormDesktopAlert* window = alert->AlertWindow();
    User.Gui([&] { alert->Execute(); });
    ASSERT_TRUE(User.WaitUntilShown(window));
    const TPoint from = User.ScreenPoint(window, {0, 0});
    User.Click(User.ScreenPoint(window, {20, 60}));
    ProcessFor(300);
    User.Glide({from.X - 150, from.Y - 100}, 6);
    ProcessFor(300);
    EXPECT_EQ(User.ScreenPoint(window, {0, 0}), from) << "the window stays where it was";
    TControl* message = nullptr;
    User.Gui([&] { message = window->MessageLabel(); });
    User.Click(message);
    EXPECT_TRUE(User.WaitForGui([&] { return messageClicks == 1; }, 3000)) << "the next click reaches the alert";
  });
  alert.reset();
  GuiTest::ProcessEvents();
}

// The user clicks the alert's close button, and a window procedure put in
// front of the close button's or the window's frees the part, the window,
// the alert or the form owning the alert at the first message of each kind
// the part gets during the click (the pointer's coming, the press, the
// release, the paints, the closing): the click and the close end there, and
// the program goes on without reading what was freed.
struct TClosingScene {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TLaDesktopAlert* Alert = new TLaDesktopAlert(Form.get());
  bool Freed = false;

  TClosingScene() {
    Alert->StyleOptions()->SetDisplayDuration(0);
    Alert->SetHeaderText("Settings saved");
    Alert->SetMessageText("The settings of the mod were saved.");
  }
};

using TClosingPart = TControl* (*)(TLaDesktopAlert*);

// Shows the scene's alert, puts Hook in front of Part's window procedure
// and clicks the close button as the user does; answers whether Done came.
bool ClickClose(TClosingScene& S, TClosingPart Part, const std::function<void(TControl*)>& Hook,
                const std::function<bool()>& Done) {
  bool done = false;
  TXDriver::Run([&](TXDriver& User) {
    TLaFormDesktopAlert* window = S.Alert->AlertWindow();
    TControl* button = nullptr;
    User.Gui([&] {
      S.Alert->Execute();
      button = window->CloseButton();
    });
    ASSERT_TRUE(User.WaitUntilShown(window));
    const TPoint at = User.ScreenPoint(button, {button->Width() / 2, button->Height() / 2});
    User.Gui([&] { Hook(Part(S.Alert)); });
    User.Click(at);
    done = User.WaitForGui(Done, 3000);
    ProcessFor(100);
  });
  return done;
}

// The kinds of message Part gets as the user closes the alert by its close
// button, in the order they first come.
std::vector<unsigned> KindsAsTheUserCloses(TClosingPart Part) {
  TClosingScene S;
  auto kinds = std::make_shared<std::vector<unsigned>>();
  bool closed = false;
  S.Alert->OnClose = [&](TObject*) { closed = true; };
  ClickClose(
      S, Part,
      [kinds](TControl* Hooked) {
        Hooked->WindowProc = [original = Hooked->WindowProc, kinds](TMessage& Message) {
          original(Message);
          if (std::find(kinds->begin(), kinds->end(), Message.Msg) == kinds->end()) kinds->push_back(Message.Msg);
        };
      },
      [&] { return closed; });
  S.Alert->OnClose = nullptr;
  return *kinds;
}

TEST(DesktopAlertOnScreen, AWindowProcedureMayFreeAnyHolderAsTheUserClosesTheAlert) {
  const std::pair<const char*, TClosingPart> parts[] = {
      {"the close button", [](TLaDesktopAlert* a) -> TControl* { return a->AlertWindow()->CloseButton(); }},
      {"the window", [](TLaDesktopAlert* a) -> TControl* { return a->AlertWindow(); }},
  };
  for (const auto& [partName, part] : parts) {
    // Only the kinds every click brings: the pointer's way is the window
    // system's.
    std::vector<unsigned> kinds = KindsAsTheUserCloses(part);
    const std::vector<unsigned> again = KindsAsTheUserCloses(part);
    std::erase_if(kinds, [&](unsigned K) { return std::find(again.begin(), again.end(), K) == again.end(); });
    ASSERT_FALSE(kinds.empty()) << partName;
    for (const unsigned kind : kinds)
      for (const char* holder : {"the part", "the window", "the alert", "the form"}) {
        if (std::string(holder) == "the part" && std::string(partName) == "the window") continue;
        SCOPED_TRACE(std::string(partName) + "'s first message " + std::to_string(kind) + ", freeing " + holder);
        // Whether the window is active as the press comes (and so whether
        // the press asks it to activate) is the window manager's: a message
        // that did not come is waited for on another click.
        bool came = false;
        for (int click = 0; click < 3 && !came; ++click) {
          TClosingScene S;
          const std::string freeing = holder;
          const TNotifyEvent free = [&S, freeing, part](TObject*) {
            if (S.Freed) return;
            S.Freed = true;
            if (freeing == "the form") S.Form.reset();
            else if (freeing == "the alert") delete S.Alert;
            else if (freeing == "the window") delete S.Alert->AlertWindow();
            else delete part(S.Alert);
          };
          came = ClickClose(
              S, part,
              [kind, free](TControl* Hooked) {
                Hooked->WindowProc = [original = Hooked->WindowProc, kind, free](TMessage& Message) {
                  original(Message);
                  if (Message.Msg != kind) return;
                  const TNotifyEvent freeNow = free;
                  freeNow(nullptr);
                };
              },
              [&S] { return S.Freed; });
          GuiTest::ProcessEvents();
        }
        EXPECT_TRUE(came) << "the message never came";
      }
  }
}

}  // namespace
