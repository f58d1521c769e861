#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "components/settings/SDCTaskDialogTemplate.h"
#include "framework/controls/MessageFilter.h"
#include "framework/core/ScopeGuard.h"
#include "tests/components/settings/SDCTaskDialogByUser.h"

namespace {

using TNotices = std::vector<std::pair<unsigned, WPARAM>>;

// Keeps what the dialog tells of its verification box and expand button.
int RecordToggles(HWND, unsigned Notification, WPARAM WParam, LPARAM, std::intptr_t Data) {
  if (Notification == TDN_VERIFICATION_CLICKED || Notification == TDN_EXPANDO_BUTTON_CLICKED)
    reinterpret_cast<TNotices*>(Data)->push_back({Notification, WParam});
  return 0;
}

TSDCCustomTaskDialog* AsDialog(TCustomForm* Form) { return static_cast<TSDCCustomTaskDialog*>(Form); }

TWinControl* FocusedNow(TXDriver& User) {
  TWinControl* focused = nullptr;
  User.Gui([&] { focused = FocusedControl(); });
  return focused;
}

// Presses the key and answers the control the focus went to.
TWinControl* FocusAfter(TXDriver& User, const std::string& Key) {
  TWinControl* before = FocusedNow(User);
  User.Key(Key);
  User.WaitFor([&] { return FocusedNow(User) != before; }, 3000);
  return FocusedNow(User);
}

}  // namespace

// Every control of the dialog a key toggles tells the dialog as a click
// does: its accelerator, then Space, each reach the callback with the new
// state.
TEST(SDCCustomTaskDialogKeysOnScreen, EveryControlAKeyTogglesTellsTheDialogAsAClickDoes) {
  const struct {
    const char* Title;
    const char* Accelerator;
    unsigned Notification;
  } rows[] = {
      {"The verification box", "d", TDN_VERIFICATION_CLICKED},
      {"The expand button", "m", TDN_EXPANDO_BUTTON_CLICKED},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Title);
    TNotices heard;
    TSDCTaskDialogConfig config = TitledConfig(row.Title, 0, TDCBF_OK_BUTTON);
    config.VerificationText = "&Do not ask again";
    config.ExpandedInformation = "Details";
    config.CollapsedControlText = "&More";
    config.ExpandedControlText = "&Less";
    config.Callback = RecordToggles;
    config.CallbackData = reinterpret_cast<std::intptr_t>(&heard);
    const auto heardNow = [&](TXDriver& User) {
      TNotices now;
      User.Gui([&] { now = heard; });
      return now;
    };
    PressedByUser(config, [&](TXDriver& User, TCustomForm*) {
      User.Key(row.Accelerator);
      EXPECT_TRUE(User.WaitFor([&] { return heardNow(User).size() == 1; }, 5000)) << "the accelerator";
      User.Key("space");
      EXPECT_TRUE(User.WaitFor([&] { return heardNow(User).size() == 2; }, 5000)) << "Space";
      EXPECT_EQ(heardNow(User), (TNotices{{row.Notification, 1}, {row.Notification, 0}}));
      User.Key("Return");
    });
  }
}

// The dialog opens with the focus on its default button, the one the
// record names or else the first, and Return presses it: never the expand
// button or the verification box, and Yes before No. A record that asks for
// no button gets OK.
TEST(SDCCustomTaskDialogKeysOnScreen, TheDialogOpensOnItsDefaultButtonAndReturnPressesIt) {
  const struct {
    const char* Title;
    unsigned CommonButtons;
    int DefaultButton;
    const char* ExpandedInformation;
    const char* VerificationText;
    int Pressed;
  } rows[] = {
      {"OK with expandable text", TDCBF_OK_BUTTON, 0, "Details", nullptr, IDOK},
      {"Yes and No", TDCBF_YES_BUTTON | TDCBF_NO_BUTTON, 0, nullptr, nullptr, IDYES},
      {"No named the default", TDCBF_YES_BUTTON | TDCBF_NO_BUTTON, IDNO, nullptr, nullptr, IDNO},
      {"OK and Cancel with a verification box", TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON, 0, "Details", "Do not ask",
       IDOK},
      {"No button asked for", 0, 0, nullptr, nullptr, IDOK},
      {"Only buttons there are not", 0x40, 0, nullptr, nullptr, IDOK},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Title);
    TSDCTaskDialogConfig config = TitledConfig(row.Title, 0, row.CommonButtons);
    config.DefaultButton = row.DefaultButton;
    config.ExpandedInformation = row.ExpandedInformation;
    config.VerificationText = row.VerificationText;
    bool verified = true;
    EXPECT_EQ(PressedByUser(
                  config,
                  [&](TXDriver& User, TCustomForm* Form) {
                    TControl* expected = nullptr;
                    User.Gui([&] {
                      for (TSDCButton* button : AsDialog(Form)->CommonButtons())
                        if (button->Tag() == row.Pressed) expected = button;
                    });
                    EXPECT_TRUE(User.WaitFor([&] { return FocusedNow(User) == expected; }, 5000)) << "the first focus";
                    User.Key("Return");
                  },
                  &verified),
              row.Pressed);
    EXPECT_FALSE(verified);
  }
}

// Escape presses Cancel, or closes a dialog that may be cancelled as its
// close box does; a dialog that may not be cancelled stays open, and the
// Return after it presses OK.
TEST(SDCCustomTaskDialogKeysOnScreen, EscapeCancelsOnlyWhereTheDialogMayBeCancelled) {
  const struct {
    const char* Title;
    unsigned Flags;
    unsigned CommonButtons;
    int Pressed;
  } rows[] = {
      {"With Cancel", 0, TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON, IDCANCEL},
      {"May be cancelled", TDF_ALLOW_DIALOG_CANCELLATION, TDCBF_OK_BUTTON, IDCANCEL},
      {"May not be cancelled", 0, TDCBF_OK_BUTTON, IDOK},
      {"No button, may be cancelled", TDF_ALLOW_DIALOG_CANCELLATION, 0, IDCANCEL},
      {"No button, may not be cancelled", 0, 0, IDOK},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Title);
    const TSDCTaskDialogConfig config = TitledConfig(row.Title, row.Flags, row.CommonButtons);
    EXPECT_EQ(PressedByUser(config,
                            [&](TXDriver& User, TCustomForm*) {
                              User.Key("Escape");
                              if (!User.WaitFor([&] { return !User.WindowTitled(row.Title).has_value(); }, 1000))
                                User.Key("Return");
                            }),
              row.Pressed);
  }
}

// Tab walks every kind of control the dialog shows, the radio buttons as
// one stop, the buttons from left to right, and comes round; the arrows
// move within the radio buttons and round them, never onto the progress
// bar or a panel; Return on a radio button presses the default button.
TEST(SDCCustomTaskDialogKeysOnScreen, TabReachesEveryControlAndTheArrowsStayInTheirGroup) {
  const TSDCTaskDialogButton links[] = {{300, "Save"}, {301, "Discard"}};
  const TSDCTaskDialogButton radios[] = {{400, "Once"}, {401, "Always"}, {402, "Never"}};
  TSDCTaskDialogConfig config =
      TitledConfig("Every control", TDF_USE_COMMAND_LINKS | TDF_SHOW_PROGRESS_BAR, TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON);
  config.Buttons = links;
  config.ButtonCount = 2;
  config.RadioButtons = radios;
  config.RadioButtonCount = 3;
  config.ExpandedInformation = "Details";
  config.VerificationText = "Do not ask";
  const int pressed = PressedByUser(config, [&](TXDriver& User, TCustomForm* Form) {
    std::vector<TWinControl*> links, radios, common;
    TWinControl *expand = nullptr, *box = nullptr;
    User.Gui([&] {
      TSDCCustomTaskDialog* dialog = AsDialog(Form);
      links = dialog->CustomButtons();
      for (TSDCRadioButton* radio : dialog->RadioButtons()) radios.push_back(radio);
      for (TSDCButton* button : dialog->CommonButtons()) common.push_back(button);
      expand = dialog->ExpandButton();
      box = dialog->VerificationCheckBox();
    });
    ASSERT_TRUE(User.WaitFor([&] { return FocusedNow(User) == links[0]; }, 5000)) << "the first focus";
    const TXImage unfocusedLink = OnScreen(User, links[1]);
    const std::vector<TWinControl*> walk = {links[1], common[0], common[1], expand, box, radios[0], links[0]};
    for (TWinControl* expected : walk) {
      EXPECT_EQ(FocusAfter(User, "Tab"), expected);
      if (expected == links[1])
        EXPECT_TRUE(User.WaitFor([&] { return DifferentPixels(unfocusedLink, OnScreen(User, links[1])) > 0; }))
            << "the focused link shows its frame";
    }
    EXPECT_EQ(FocusAfter(User, "Shift+Tab"), radios[0]);
    const std::vector<std::pair<std::string, TWinControl*>> arrows = {
        {"Down", radios[1]}, {"Down", radios[2]}, {"Down", radios[0]}, {"Up", radios[2]}};
    for (const auto& [key, expected] : arrows) EXPECT_EQ(FocusAfter(User, key), expected) << key;
    User.Key("Return");
  });
  EXPECT_EQ(pressed, 300);
}

// A command link takes the keys of a button: with the focus on it, Space
// clicks it as it is let go, and Return clicks it; a press of Space alone
// leaves the dialog open.
TEST(SDCCustomTaskDialogKeysOnScreen, SpaceAndReturnClickTheFocusedCommandLink) {
  const TSDCTaskDialogButton links[] = {{300, "Save"}, {301, "Discard"}};
  for (const char* key : {"space", "Return"}) {
    SCOPED_TRACE(key);
    TSDCTaskDialogConfig config = TitledConfig(key, TDF_USE_COMMAND_LINKS, TDCBF_CANCEL_BUTTON);
    config.Buttons = links;
    config.ButtonCount = 2;
    const int pressed = PressedByUser(config, [&](TXDriver& User, TCustomForm* Form) {
      std::vector<TWinControl*> built;
      User.Gui([&] { built = AsDialog(Form)->CustomButtons(); });
      ASSERT_TRUE(User.WaitFor([&] { return FocusedNow(User) == built[0]; }, 5000)) << "the first focus";
      ASSERT_EQ(FocusAfter(User, "Tab"), built[1]);
      User.KeyDown(key);
      if (std::string(key) == "space")
        EXPECT_FALSE(User.WaitFor([&] { return !User.WindowTitled(key).has_value(); }, 500))
            << "the press alone clicks nothing";
      User.KeyUp(key);
      // A key that clicked nothing leaves the dialog open: Escape ends it.
      if (!User.WaitFor([&] { return !User.WindowTitled(key).has_value(); }, 5000)) User.Key("Escape");
    });
    EXPECT_EQ(pressed, 301);
  }
}

namespace {

// Keeps every click and toggle the dialog tells of; a command link's click
// leaves the dialog open.
int RecordClicks(HWND, unsigned Notification, WPARAM WParam, LPARAM, std::intptr_t Data) {
  const bool click = Notification == TDN_BUTTON_CLICKED;
  if (click || Notification == TDN_VERIFICATION_CLICKED || Notification == TDN_EXPANDO_BUTTON_CLICKED)
    reinterpret_cast<TNotices*>(Data)->push_back({Notification, WParam});
  return click && WParam == 300 ? 1 : 0;
}

}  // namespace

// Space held on a control of the dialog as long as the X server repeats it
// some times presses it once: a command link clicks once, the expand button
// and the verification box change once, and the expand button shows the
// caption of its new state.
TEST(SDCCustomTaskDialogKeysOnScreen, SpaceHeldOnAControlPressesItOnce) {
  const TSDCTaskDialogButton links[] = {{300, "Save"}};
  const struct {
    const char* Title;
    std::function<TWinControl*(TSDCCustomTaskDialog*)> Held;
    TNotices Heard;
  } rows[] = {
      {"A command link", [](TSDCCustomTaskDialog* Dialog) { return Dialog->CustomButtons()[0]; },
       {{TDN_BUTTON_CLICKED, 300}}},
      {"The expand button", [](TSDCCustomTaskDialog* Dialog) { return Dialog->ExpandButton(); },
       {{TDN_EXPANDO_BUTTON_CLICKED, 1}}},
      {"The verification box", [](TSDCCustomTaskDialog* Dialog) { return Dialog->VerificationCheckBox(); },
       {{TDN_VERIFICATION_CLICKED, 1}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Title);
    TNotices heard;
    TSDCTaskDialogConfig config = TitledConfig(row.Title, TDF_USE_COMMAND_LINKS, TDCBF_CANCEL_BUTTON);
    config.Buttons = links;
    config.ButtonCount = 1;
    config.VerificationText = "Do not ask again";
    config.ExpandedInformation = "Details";
    config.CollapsedControlText = "More";
    config.ExpandedControlText = "Less";
    config.Callback = RecordClicks;
    config.CallbackData = reinterpret_cast<std::intptr_t>(&heard);
    int spaces = 0;
    bool shiftCame = false;
    AddMessageFilter(&spaces, [&spaces, &shiftCame](TMsg& Msg) {
      if (Msg.Message != WM_KEYDOWN) return false;
      if (Msg.WParam == VK_SPACE) ++spaces;
      if (Msg.WParam == VK_SHIFT) shiftCame = true;
      return false;
    });
    const TScopeExit removed([&spaces] { RemoveMessageFilter(&spaces); });
    PressedByUser(config, [&](TXDriver& User, TCustomForm* Form) {
      TWinControl* held = nullptr;
      User.Gui([&] { held = row.Held(AsDialog(Form)); });
      User.Gui([&] { held->SetFocus(); });
      ASSERT_TRUE(User.WaitFor([&] { return FocusedNow(User) == held; }, 5000));
      User.KeyDown("space");
      EXPECT_TRUE(User.WaitForGui([&] { return spaces >= 6; })) << "the server repeats the key";
      User.KeyUp("space");
      // The keys reach the program in turn: once a key pressed after it has
      // come, the release has been handled.
      User.Key("Shift_L");
      ASSERT_TRUE(User.WaitForGui([&] { return shiftCame; }));
      User.Gui([&] {
        EXPECT_EQ(heard, row.Heard);
        const bool expanded = heard == TNotices{{TDN_EXPANDO_BUTTON_CLICKED, 1}};
        EXPECT_EQ(AsDialog(Form)->ExpandButton()->Caption(), expanded ? "Less" : "More");
      });
      User.Key("Escape");
    });
  }
}

namespace {

const TColor kLinkFocusFrame = RGB(151, 234, 255);

}  // namespace

// In a dialog taller than the screen, Tab takes the focus only to a link
// the user then sees: the focus frame of each link Tab reaches shows on the
// screen, none of them lying hidden under the buttons' panel or past the
// window's edge.
TEST(SDCCustomTaskDialogKeysOnScreen, EveryLinkTabReachesInATallDialogShowsOnTheScreen) {
  const TManyLinks many(30);
  TSDCTaskDialogConfig config = TitledConfig("Tall with links", TDF_USE_COMMAND_LINKS, TDCBF_CANCEL_BUTTON);
  config.Buttons = many.Links.data();
  config.ButtonCount = static_cast<unsigned>(many.Links.size());
  PressedByUser(config, [&](TXDriver& User, TCustomForm* Form) {
    std::vector<TWinControl*> links;
    User.Gui([&] { links = AsDialog(Form)->CustomButtons(); });
    ASSERT_TRUE(User.WaitFor([&] { return FocusedNow(User) == links[0]; }, 5000)) << "the first focus";
    std::vector<int> unseen;
    for (std::size_t i = 1; i < links.size(); ++i) {
      TWinControl* focused = FocusAfter(User, "Tab");
      if (focused != links[i]) {
        ADD_FAILURE() << "Tab went to another control than link " << i;
        break;
      }
      if (!User.WaitFor([&] { return OnScreen(User, focused).Count(kLinkFocusFrame) > 0; }, 2000))
        unseen.push_back(static_cast<int>(i));
    }
    EXPECT_TRUE(unseen.empty()) << unseen.size() << " links took the focus unseen, the first " << unseen.front();
    User.Key("Escape");
  });
}

namespace {

// The first page moves on to the second from the user's click on the
// trigger, a button or a radio button, and keeps the dialog open; the
// second page keeps the clicks of its buttons.
struct TTwoPages {
  int Trigger = 0;
  const TSDCTaskDialogConfig* Second = nullptr;
  bool Navigated = false;
  std::vector<int> SecondClicks;
};

int NavigateOnTrigger(HWND Window, unsigned Notification, WPARAM WParam, LPARAM, std::intptr_t Data) {
  auto* pages = reinterpret_cast<TTwoPages*>(Data);
  const bool clicked = Notification == TDN_BUTTON_CLICKED || Notification == TDN_RADIO_BUTTON_CLICKED;
  if (!clicked) return 0;
  if (pages->Navigated) {
    if (Notification == TDN_BUTTON_CLICKED) pages->SecondClicks.push_back(static_cast<int>(WParam));
    return 0;
  }
  if (static_cast<int>(WParam) != pages->Trigger) return 0;
  pages->Navigated = true;
  SendMessage(Window, TDM_NAVIGATE_PAGE, 0, reinterpret_cast<LPARAM>(pages->Second));
  return 1;
}

TSDCTaskDialogConfig SecondPage() {
  TSDCTaskDialogConfig config = TitledConfig("Second page", 0, TDCBF_OK_BUTTON | TDCBF_CLOSE_BUTTON);
  config.DefaultButton = IDCLOSE;
  config.ExpandedInformation = "Details";
  config.VerificationText = "Do not ask again";
  return config;
}

TSDCButton* CloseButtonOf(TCustomForm* Form) {
  for (TSDCButton* button : AsDialog(Form)->CommonButtons())
    if (button->Tag() == IDCLOSE) return button;
  return nullptr;
}

// The default button of the second page as the screen shows it, the
// pointer away from it.
TXImage DefaultButtonSeen(TXDriver& User, TCustomForm* Form) {
  TSDCButton* button = nullptr;
  User.Gui([&] { button = CloseButtonOf(Form); });
  User.MoveTo(User.ScreenPoint(Form, {2, 2}));
  User.Gui([] {});
  return OnScreen(User, button);
}

}  // namespace

// However the user moves the dialog on to its next page (a key or a click on
// a push button or a command link, a click on a radio button), the new
// page's default button has the keyboard focus: it shows the focus mark as
// the page opened on its own does, and Space presses it once.
TEST(SDCCustomTaskDialogKeysOnScreen, TheNextPageOpensWithTheFocusOnItsDefaultButton) {
  const TSDCTaskDialogConfig second = SecondPage();
  TXImage opened;
  EXPECT_EQ(PressedByUser(second,
                          [&](TXDriver& User, TCustomForm* Form) {
                            TSDCButton* close = nullptr;
                            User.Gui([&] { close = CloseButtonOf(Form); });
                            ASSERT_TRUE(User.WaitFor([&] { return FocusedNow(User) == close; }, 5000));
                            opened = DefaultButtonSeen(User, Form);
                            User.Key("Return");
                          }),
            IDCLOSE);
  ASSERT_GT(opened.Width(), 0);

  const TSDCTaskDialogButton links[] = {{300, "Next"}, {301, "Stay"}};
  const TSDCTaskDialogButton radios[] = {{400, "First"}, {401, "Next"}};
  const auto toLink = [](TSDCCustomTaskDialog* Dialog) -> TControl* { return Dialog->CustomButtons()[0]; };
  const auto toOk = [](TSDCCustomTaskDialog* Dialog) -> TControl* { return Dialog->CommonButtons()[0]; };
  const auto toRadio = [](TSDCCustomTaskDialog* Dialog) -> TControl* { return Dialog->RadioButtons()[1]; };
  const struct {
    const char* Title;
    bool Links;
    bool Radios;
    int Trigger;
    std::function<TControl*(TSDCCustomTaskDialog*)> On;
    const char* Key;  // none: a click on the control
  } rows[] = {
      {"Return on a push button", false, false, IDOK, toOk, "Return"},
      {"A click on a push button", false, false, IDOK, toOk, nullptr},
      {"Space on a command link", true, false, 300, toLink, "space"},
      {"A click on a command link", true, false, 300, toLink, nullptr},
      {"A click on a radio button", false, true, 401, toRadio, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Title);
    TTwoPages pages{row.Trigger, &second};
    // The first page may be cancelled, the second not: the window takes
    // another kind as the dialog moves on.
    TSDCTaskDialogConfig first = TitledConfig(
        row.Title, TDF_ALLOW_DIALOG_CANCELLATION | (row.Links ? TDF_USE_COMMAND_LINKS : 0), TDCBF_OK_BUTTON);
    if (row.Links) {
      first.Buttons = links;
      first.ButtonCount = 2;
    }
    if (row.Radios) {
      first.RadioButtons = radios;
      first.RadioButtonCount = 2;
    }
    first.Callback = NavigateOnTrigger;
    first.CallbackData = reinterpret_cast<std::intptr_t>(&pages);
    TSDCTaskDialogConfig next = second;
    next.Callback = NavigateOnTrigger;
    next.CallbackData = first.CallbackData;
    pages.Second = &next;
    const int pressed = PressedByUser(first, [&](TXDriver& User, TCustomForm* Form) {
      TControl* trigger = nullptr;
      User.Gui([&] { trigger = row.On(AsDialog(Form)); });
      if (row.Key) {
        User.Gui([&] { static_cast<TWinControl*>(trigger)->SetFocus(); });
        User.Key(row.Key);
      } else {
        User.Click(trigger);
      }
      ASSERT_TRUE(User.WaitForGui([&] { return pages.Navigated && CloseButtonOf(Form); }));
      TSDCButton* close = nullptr;
      User.Gui([&] { close = CloseButtonOf(Form); });
      // The new window kind maps the window anew.
      ASSERT_TRUE(User.WaitUntilShown(close));
      EXPECT_TRUE(User.WaitFor([&] { return FocusedNow(User) == close; }, 3000)) << "the focus";
      EXPECT_TRUE(User.WaitFor([&] { return DifferentPixels(DefaultButtonSeen(User, Form), opened) == 0; }, 3000))
          << "the focus mark";
      User.Key("space");
      if (!User.WaitForGui([&] { return !pages.SecondClicks.empty(); }, 3000)) {
        ADD_FAILURE() << "Space pressed nothing";
        User.Key("Return");
      }
    });
    EXPECT_EQ(pressed, IDCLOSE);
    EXPECT_EQ(pages.SecondClicks, std::vector<int>{IDCLOSE});
  }
}
