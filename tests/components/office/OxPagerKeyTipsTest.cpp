#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "components/office/OxGlowButton.h"
#include "components/office/OxPage.h"
#include "components/office/OxPager.h"
#include "components/office/OxQuickAccessToolBar.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxOfficeHint.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/StdEdits.h"
#include "support/XDriver.h"
#include "tests/components/office/PagerFixture.h"

namespace {

struct OxPagerKeyTips : PagerFixture {
  TOxPage* Home = nullptr;
  TOxPage* Insert = nullptr;
  TOxPage* Disabled = nullptr;

  OxPagerKeyTips() {
    LoadPages({"Home", "Insert", "Review"});
    Home = Pager->GetPage(0);
    Insert = Pager->GetPage(1);
    Disabled = Pager->GetPage(2);
    Home->SetShortCutHint("H");
    Insert->SetShortCutHint("IN");
    Disabled->SetShortCutHint("R");
    Disabled->SetTabEnabled(false);
    Pager->SetActivePage(Home);
  }
  void SetUp() override { Form->Show(); }
  void Type(char Key) { Pager->Perform(WM_KEYDOWN, static_cast<WPARAM>(Key), 0); }
  // A glow button on Parent with the key tip Tip, counting its clicks.
  TOxGlowButton* TippedButton(TWinControl* Parent, const String& Tip, int& Clicks) {
    auto* button = new TOxGlowButton(Form.get());
    button->SetParent(Parent);
    button->SetShortCutHint(Tip);
    button->OnClick = [&Clicks](TObject*) { ++Clicks; };
    return button;
  }
  // On the screen: the form comes up as the user's active window, the pager
  // takes the focus and Alt is pressed there, as a user begins to type tips;
  // true once the pager is in key-tip mode.
  bool AltOnThePager(TXDriver& User) {
    if (!User.ShowActive(Form.get())) return false;
    User.Gui([&] { Pager->SetFocus(); });
    if (!User.WaitForGui([&] { return Pager->Focused(); })) return false;
    User.Key("Alt");
    return User.WaitForGui([&] { return Pager->KeyTipMode(); });
  }
};

TEST_F(OxPagerKeyTips, KeyTipsShowAtEnabledTabsOnly) {
  Pager->ShowShortCutHints();
  EXPECT_TRUE(Pager->KeyTipMode());
  EXPECT_TRUE(Home->TabKeyTipShown());
  EXPECT_TRUE(Insert->TabKeyTipShown());
  EXPECT_FALSE(Disabled->TabKeyTipShown());
  Pager->HideShortCutHints(true);
  EXPECT_FALSE(Pager->KeyTipMode());
  EXPECT_FALSE(Home->TabKeyTipShown());
}

TEST_F(OxPagerKeyTips, TypingAKeyTipSelectsItsTabWhateverTheCase) {
  Pager->ShowShortCutHints();
  Type('I');
  EXPECT_TRUE(Pager->KeyTipMode()) << "IN is still a candidate";
  EXPECT_FALSE(Home->TabKeyTipShown()) << "H no longer begins with I";
  EXPECT_TRUE(Insert->TabKeyTipShown());
  Type('n');
  EXPECT_FALSE(Pager->KeyTipMode());
  EXPECT_EQ(Pager->ActivePage(), Insert);
  EXPECT_TRUE(Insert->KeyTipMode()) << "the page's toolbars show their key tips next";
}

TEST_F(OxPagerKeyTips, TheKeyTipOfADisabledTabLeavesKeyTipModeButSelectsNothing) {
  Pager->ShowShortCutHints();
  Type('R');
  EXPECT_FALSE(Pager->KeyTipMode());
  EXPECT_EQ(Pager->ActivePage(), Home);
}

TEST_F(OxPagerKeyTips, ALetterNoKeyTipBeginsWithEndsKeyTipMode) {
  Pager->ShowShortCutHints();
  Type('X');
  EXPECT_FALSE(Pager->KeyTipMode());
  EXPECT_FALSE(Insert->TabKeyTipShown());
}

TEST_F(OxPagerKeyTips, AltBringsUpNothingWithoutTabStop) {
  Pager->Perform(CM_DIALOGKEY, VK_MENU, 0);
  EXPECT_FALSE(Pager->AltPending());
  Pager->SetTabStop(true);
  Pager->Perform(CM_DIALOGKEY, VK_MENU, 0);
  EXPECT_TRUE(Pager->AltPending());
}

// The Alt key pressed on the focused pager reaches it as a dialog key; the
// key stays down in the window system's key state while the Alt timer
// (50 ms) is ticked by hand.
TEST_F(OxPagerKeyTips, HoldingAltEntersKeyTipModeAfter700MsOrWhenLetGo) {
  Pager->SetTabStop(true);
  const struct {
    int HeldMs;
    bool WhileHeld;
  } cases[] = {{650, false}, {700, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.HeldMs);
    Pager->HideShortCutHints(true);
    Pager->SetFocus();
    GuiTest::HoldKey(VK_MENU, {TShiftStateFlag::ssAlt}, Pager);
    ASSERT_TRUE(Pager->AltPending());
    for (int held = 0; held < c.HeldMs; held += 50) Pager->AltTimerTick();
    EXPECT_EQ(Pager->KeyTipMode(), c.WhileHeld);
    GuiTest::ReleaseKey(VK_MENU, {}, Pager);
    Pager->AltTimerTick();
    EXPECT_TRUE(Pager->KeyTipMode()) << "at the latest once Alt is let go";
    EXPECT_TRUE(Home->TabKeyTipShown());
  }
}

TEST_F(OxPagerKeyTips, F10PressedInAControlOnTheFormEntersKeyTipModeWhenLetGo) {
  auto* other = new TCustomControl(Form.get());
  other->SetParent(Form.get());
  other->SetBounds(0, 200, 50, 20);
  other->SetTabStop(true);
  Pager->SetTabStop(true);
  other->SetFocus();
  GuiTest::PressKey(VK_F10, {}, other);
  ASSERT_TRUE(Pager->AltPending());
  Pager->AltTimerTick();
  EXPECT_TRUE(Pager->KeyTipMode());
  EXPECT_TRUE(Pager->Focused()) << "the pager takes the focus to take the key tips";
}

TEST_F(OxPagerKeyTips, ArrowsMoveBetweenTabsAndLeaveKeyTipMode) {
  Pager->ShowShortCutHints();
  Pager->Perform(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_FALSE(Pager->KeyTipMode());
  EXPECT_EQ(Pager->ActivePage(), Insert);
  Pager->Perform(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(Pager->ActivePage(), Home) << "the disabled tab is passed over";
  Pager->Perform(WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(Pager->ActivePage(), Insert);
}

TEST_F(OxPagerKeyTips, APageMatchesTheKeyTipsOfItsToolBarButtons) {
  auto* bar = new TOxToolBar(Form.get());
  bar->SetParent(Home);
  int clicks = 0;
  TippedButton(bar, "B", clicks);
  Home->ShowShortCutHints();
  EXPECT_FALSE(Home->MatchShortCutHint("X"));
  EXPECT_FALSE(Home->KeyTipMode()) << "no tip left to type";
  Home->ShowShortCutHints();
  EXPECT_TRUE(Home->MatchShortCutHint("b"));
  EXPECT_EQ(clicks, 1);
}

// The strip's buttons take the focus when their tip is typed; a strip that
// cannot take it shows no tips, and typing one there clicks nothing.
TEST_F(OxPagerKeyTips, TheStripsKeyTipsShowAndAnswerOnlyWhileTheStripCanTakeTheFocus) {
  auto* strip = new TOxQuickAccessToolBar(Form.get());
  strip->SetParent(Pager);
  int clicks = 0;
  TOxGlowButton* button = TippedButton(strip, "Q", clicks);
  const struct {
    const char* Strip;
    bool Enabled;
    bool Answers;
  } cases[] = {{"enabled", true, true}, {"disabled", false, false}, {"enabled again", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Strip);
    clicks = 0;
    strip->SetEnabled(c.Enabled);
    Pager->ShowShortCutHints();
    EXPECT_EQ(button->ShortCutHintWindow() != nullptr, c.Answers);
    EXPECT_NO_THROW(Type('Q'));
    EXPECT_EQ(clicks, c.Answers ? 1 : 0);
    EXPECT_FALSE(Pager->KeyTipMode()) << "a typed tip or no candidate left ends key-tip mode";
  }
}

// Where a tipped glow button stands, seen through the key path a user
// takes: Alt brings up the tabs' and the strip's tips, the page's letter the
// tips of its toolbars (the first toolbar's button taking the focus), and
// the button's letters then click it: where its tip shows, and on the strip
// also once it has moved off it (its tip is typed from memory), but never on
// a disabled toolbar, nor after the form's resize has ended key-tip mode.
struct OxPagerKeyTipsWhereTheyShow : OxPagerKeyTips {
  static constexpr int NarrowForm = 500;
  int Clicks = 0;
  int FirstToolBarClicks = 0;

  OxPagerKeyTipsWhereTheyShow() { Pager->SetTabStop(true); }
  // Three untipped buttons fill the strip before the tipped one, which is
  // the first to overflow when the form narrows.
  TOxGlowButton* OnTheStrip() {
    auto* strip = new TOxQuickAccessToolBar(Form.get());
    strip->SetParent(Pager);
    for (int i = 0; i < 3; ++i) (new TOxGlowButton(Form.get()))->SetParent(strip);
    TOxGlowButton* button = TippedButton(strip, "Q", Clicks);
    button->SetLeft(1000);
    return button;
  }
  // The page's first toolbar takes the focus; the button stands on its
  // second.
  TOxGlowButton* OnAPageToolBar(bool Enabled) {
    TippedButton(HomeToolBar(0), "A", FirstToolBarClicks);
    TOxToolBar* bar = HomeToolBar(300);
    bar->SetEnabled(Enabled);
    return TippedButton(bar, "B", Clicks);
  }
  TOxToolBar* HomeToolBar(int Left) {
    auto* bar = new TOxToolBar(Form.get());
    bar->SetParent(Home);
    bar->SetLeft(Left);
    return bar;
  }
  void Narrow() { Form->SetClientWidth(NarrowForm); }
  static bool TipShows(const TOxGlowButton* Button) {
    const TShortCutHintWindow* tip = Button->ShortCutHintWindow();
    return tip && tip->Visible();
  }
};

struct TTippedButtonCase {
  const char* Where;
  std::function<TOxGlowButton*(OxPagerKeyTipsWhereTheyShow&)> Place;
  const char* ToTheTips;  // typed after Alt to bring up the button's tip
  std::function<void(OxPagerKeyTipsWhereTheyShow&)> WhileTheTipsShow;
  const char* Tip;
  bool Shows;
  bool Clicked;
};
void PrintTo(const TTippedButtonCase& Case, std::ostream* Out) { *Out << Case.Where; }

const TTippedButtonCase TippedButtonCases[] = {
    {"on the strip", [](auto& T) { return T.OnTheStrip(); }, "", [](auto&) {}, "Q", true, true},
    {"overflowed off the strip",
     [](auto& T) {
       TOxGlowButton* button = T.OnTheStrip();
       T.Narrow();
       return button;
     },
     "", [](auto&) {}, "Q", false, true},
    {"overflowed off the strip while the tips show", [](auto& T) { return T.OnTheStrip(); }, "",
     [](auto& T) { T.Narrow(); }, "Q", false, false},
    {"on a toolbar of the page", [](auto& T) { return T.OnAPageToolBar(true); }, "H", [](auto&) {}, "B", true, true},
    {"on a disabled toolbar of the page", [](auto& T) { return T.OnAPageToolBar(false); }, "H", [](auto&) {}, "B",
     false, false},
};

class OxPagerKeyTipsTyped : public OxPagerKeyTipsWhereTheyShow,
                            public testing::WithParamInterface<TTippedButtonCase> {};

std::string CaseName(const testing::TestParamInfo<TTippedButtonCase>& Info) {
  std::string name;
  for (const char* c = Info.param.Where; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

TEST_P(OxPagerKeyTipsTyped, AButtonsTipClicksItWhereTheUserCanTypeIt) {
  const TTippedButtonCase& c = GetParam();
  TOxGlowButton* button = c.Place(*this);
  Pager->SetFocus();
  GuiTest::PressKey(VK_MENU, {TShiftStateFlag::ssAlt}, Pager);
  Pager->AltTimerTick();
  ASSERT_TRUE(Pager->KeyTipMode());
  for (const char* key = c.ToTheTips; *key; ++key) GuiTest::PressKey(*key);
  c.WhileTheTipsShow(*this);
  EXPECT_EQ(TipShows(button), c.Shows) << "its tip shows";
  for (const char* key = c.Tip; *key; ++key) GuiTest::PressKey(*key);
  EXPECT_EQ(Clicks, c.Clicked ? 1 : 0) << "typing its tip clicks it";
}

INSTANTIATE_TEST_SUITE_P(Buttons, OxPagerKeyTipsTyped, testing::ValuesIn(TippedButtonCases), CaseName);

// The same keys on the keyboard. A tip that clicks nothing leaves
// nothing to wait for; Alt pressed after it brings the tabs' tips back only
// once the keys before it have been handled (Escape then puts them away).
class OxPagerKeyTipsTypedOnScreen : public OxPagerKeyTipsTyped {
protected:
  void SetUp() override {}
  static void Press(TXDriver& User, const char* Keys) {
    for (const char* key = Keys; *key; ++key) User.Key(std::string(1, static_cast<char>(std::tolower(*key))));
  }
};

TEST_P(OxPagerKeyTipsTypedOnScreen, AButtonsTipClicksItWhereTheUserCanTypeIt) {
  const TTippedButtonCase& c = GetParam();
  TOxGlowButton* button = c.Place(*this);
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(AltOnThePager(User));
    Press(User, c.ToTheTips);
    if (*c.ToTheTips) {
      ASSERT_TRUE(User.WaitForGui([&] { return Home->KeyTipMode(); }));
    }
    bool shows = false;
    User.Gui([&] {
      c.WhileTheTipsShow(*this);
      shows = TipShows(button);
    });
    EXPECT_EQ(shows, c.Shows) << "its tip shows";
    Press(User, c.Tip);
    if (c.Clicked) {
      EXPECT_TRUE(User.WaitForGui([&] { return Clicks == 1; })) << "typing its tip clicks it";
      return;
    }
    ASSERT_TRUE(User.WaitForGui([&] { return !Pager->KeyTipMode() && !Home->KeyTipMode(); }));
    User.Key("Alt");
    ASSERT_TRUE(User.WaitForGui([&] { return Pager->KeyTipMode(); }));
    User.Gui([&] { EXPECT_EQ(Clicks, 0) << "typing its tip clicks nothing"; });
    User.Key("Escape");
    EXPECT_TRUE(User.WaitForGui([&] { return !Pager->KeyTipMode(); }));
  });
}

INSTANTIATE_TEST_SUITE_P(Buttons, OxPagerKeyTipsTypedOnScreen, testing::ValuesIn(TippedButtonCases), CaseName);

// A disabled button shows no key tip, yet its tip still belongs to it: typed
// in full it is a match that clicks nothing and ends key-tip mode, so the
// letters never fall through to a longer tip of another button; typed in
// part it keeps key-tip mode for the rest of its letters.
struct TDisabledTipCase {
  const char* Where;
  bool OnPage;            // on a toolbar of the page, else on the strip
  const char* Disabled;   // the disabled button's tip
  const char* Enabled;    // the tip of an enabled button beside it
  const char* Typed;      // after the tips came up
  bool KeyTipModeAfter;   // the holder's key-tip mode after each letter
  bool ModeAfterAll;
};
void PrintTo(const TDisabledTipCase& Case, std::ostream* Out) { *Out << Case.Where; }

const TDisabledTipCase DisabledTipCases[] = {
    {"strip full tip before a longer one", false, "S", "SE", "SE", false, false},
    {"strip tip typed in part", false, "FX", "B", "FX", true, false},
    {"page full tip before a longer one", true, "S", "SE", "SE", false, false},
    {"page tip typed in part", true, "FX", "B", "FX", true, false},
};

std::string DisabledTipCaseName(const testing::TestParamInfo<TDisabledTipCase>& Info) {
  std::string name;
  for (const char* c = Info.param.Where; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

class OxPagerDisabledKeyTips : public OxPagerKeyTipsWhereTheyShow,
                               public testing::WithParamInterface<TDisabledTipCase> {
protected:
  TOxGlowButton* DisabledButton = nullptr;
  TOxGlowButton* EnabledButton = nullptr;
  int DisabledClicks = 0;

  // The two tipped buttons on the strip or on the page's only toolbar; the
  // keys that bring their tips up.
  const char* Place(const TDisabledTipCase& Case) {
    TWinControl* holder = nullptr;
    if (Case.OnPage) {
      holder = HomeToolBar(0);
    } else {
      auto* strip = new TOxQuickAccessToolBar(Form.get());
      strip->SetParent(Pager);
      holder = strip;
    }
    DisabledButton = TippedButton(holder, Case.Disabled, DisabledClicks);
    DisabledButton->SetEnabled(false);
    EnabledButton = TippedButton(holder, Case.Enabled, Clicks);
    EnabledButton->SetLeft(100);
    return Case.OnPage ? "H" : "";
  }
  bool InKeyTipMode(const TDisabledTipCase& Case) const {
    return Case.OnPage ? Home->KeyTipMode() : Pager->KeyTipMode();
  }
};

TEST_P(OxPagerDisabledKeyTips, ADisabledButtonsTipMatchesButClicksNothing) {
  const TDisabledTipCase& c = GetParam();
  const char* toTheTips = Place(c);
  Pager->SetFocus();
  GuiTest::PressKey(VK_MENU, {TShiftStateFlag::ssAlt}, Pager);
  Pager->AltTimerTick();
  ASSERT_TRUE(Pager->KeyTipMode());
  for (const char* key = toTheTips; *key; ++key) GuiTest::PressKey(*key);
  ASSERT_TRUE(InKeyTipMode(c));
  EXPECT_EQ(DisabledButton->ShortCutHintWindow(), nullptr) << "a disabled button shows no tip";
  GuiTest::PressKey(c.Typed[0]);
  EXPECT_EQ(InKeyTipMode(c), c.KeyTipModeAfter) << "after the first letter";
  for (const char* key = c.Typed + 1; *key; ++key) GuiTest::PressKey(*key);
  EXPECT_EQ(InKeyTipMode(c), c.ModeAfterAll);
  EXPECT_EQ(Clicks, 0) << "the enabled button beside it is not clicked";
  EXPECT_EQ(DisabledClicks, 0) << "the disabled button is not clicked";
}

INSTANTIATE_TEST_SUITE_P(Buttons, OxPagerDisabledKeyTips, testing::ValuesIn(DisabledTipCases), DisabledTipCaseName);

// The same letters on the keyboard.
class OxPagerDisabledKeyTipsOnScreen : public OxPagerDisabledKeyTips {
protected:
  void SetUp() override {}
};

TEST_P(OxPagerDisabledKeyTipsOnScreen, ADisabledButtonsTipMatchesButClicksNothing) {
  const TDisabledTipCase& c = GetParam();
  const char* toTheTips = Place(c);
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(AltOnThePager(User));
    for (const char* key = toTheTips; *key; ++key) User.Key(std::string(1, static_cast<char>(std::tolower(*key))));
    ASSERT_TRUE(User.WaitForGui([&] { return InKeyTipMode(c); }));
    for (const char* key = c.Typed; *key; ++key) {
      User.Key(std::string(1, static_cast<char>(std::tolower(*key))));
      const bool expected = key[1] ? c.KeyTipModeAfter : c.ModeAfterAll;
      // Handled once the mode has ended, or, where it goes on, once the
      // enabled button's tip, which no longer begins with the letters, hid.
      EXPECT_TRUE(User.WaitForGui(
          [&] { return expected ? !TipShows(EnabledButton) : !InKeyTipMode(c); }, 3000))
          << "after " << *key;
      User.Gui([&] { EXPECT_EQ(InKeyTipMode(c), expected) << "after " << *key; });
    }
    User.Gui([&] {
      EXPECT_EQ(Clicks, 0) << "the enabled button beside it is not clicked";
      EXPECT_EQ(DisabledClicks, 0) << "the disabled button is not clicked";
    });
  });
}

INSTANTIATE_TEST_SUITE_P(Buttons, OxPagerDisabledKeyTipsOnScreen, testing::ValuesIn(DisabledTipCases),
                         DisabledTipCaseName);

// The form shows first as the user's window, made active through the window
// manager (a form shown, hidden and shown again at once may come up
// inactive).
struct OxPagerKeyTipsOnScreen : OxPagerKeyTips {
  void SetUp() override {}
  // Where a tab's key tip stands by default: across the tab's top edge.
  TPoint TabTop(TXDriver& User, TOxPage* Page) {
    TRect tab;
    User.Gui([&] { tab = Pager->GetTabRect(Page); });
    return User.ScreenPoint(Pager, {(tab.Left + tab.Right) / 2, tab.Top});
  }
};

// Alt pressed and let go on the keyboard brings up the tabs' key tips,
// windows of their own over the tabs' edges that the screen shows.
TEST_F(OxPagerKeyTipsOnScreen, AltShowsTheTabsKeyTipsOnTheScreen) {
  Pager->SetTabStop(true);
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(AltOnThePager(User));
    ASSERT_TRUE(User.WaitForGui([&] { return Home->TabKeyTipShown(); }));
    const unsigned long form = User.WindowOf(Form.get());
    for (TOxPage* page : {Home, Insert}) {
      const TPoint at = TabTop(User, page);
      EXPECT_TRUE(User.WaitFor([&] {
        const std::optional<TXWindow> top = User.WindowAt(at);
        return top && top->Id != form;
      })) << page->Caption() << "'s key tip is on the screen";
    }
    User.Key("Escape");
    EXPECT_TRUE(User.WaitForGui([&] { return !Pager->KeyTipMode(); }));
  });
}

// Escape leaves key-tip mode for the control before the pager among the
// form's own children, searching backward and round past the first: an edit
// before it; a panel after it when the pager comes first (not the edit inside
// that panel); with no other child, the focus stays on the pager rather than
// going into the pager's own page.
struct TEscapeCase {
  const char* Name;
  TWinControl* (*Place)(TForm* Form);  // the control Escape should focus, or null for the pager
};

const TEscapeCase EscapeCases[] = {
    {"AnEditBefore",
     [](TForm* Form) -> TWinControl* {
       auto* edit = new TEdit(Form);
       edit->SetParent(Form);
       edit->SetTabOrder(0);
       return edit;
     }},
    {"APanelAfter",
     [](TForm* Form) -> TWinControl* {
       auto* panel = new TPanel(Form);
       panel->SetParent(Form);
       auto* edit = new TEdit(Form);
       edit->SetParent(panel);
       return panel;
     }},
    {"Nothing", [](TForm*) -> TWinControl* { return nullptr; }},
};

void PrintTo(const TEscapeCase& Case, std::ostream* Out) { *Out << Case.Name; }

class OxPagerEscapeOnScreen : public OxPagerKeyTipsOnScreen, public testing::WithParamInterface<TEscapeCase> {};

TEST_P(OxPagerEscapeOnScreen, EscapeMovesTheFocusToTheControlBeforeThePager) {
  TOxToolBar* bar = FixedWidthToolBar(Form.get(), Home, "Bar", 200);
  for (const char* name : {"First", "Last"}) {
    auto* button = new TOxGlowButton(Form.get());
    button->SetName(name);
    button->SetParent(bar);
  }
  TWinControl* expected = GetParam().Place(Form.get());
  if (!expected) expected = Pager;
  Pager->SetTabStop(true);
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(AltOnThePager(User));
    User.Key("Escape");
    ASSERT_TRUE(User.WaitForGui([&] { return !Pager->KeyTipMode(); }));
    TWinControl* focused = nullptr;
    String focusedName;
    User.Gui([&] {
      focused = FocusedControl();
      focusedName = focused ? focused->ClassName() : String("nothing");
    });
    EXPECT_EQ(focused, expected) << "the focus went to " << focusedName;
  });
}

INSTANTIATE_TEST_SUITE_P(Around, OxPagerEscapeOnScreen, testing::ValuesIn(EscapeCases),
                         [](const testing::TestParamInfo<TEscapeCase>& Info) { return std::string(Info.param.Name); });

// The window manager moves the form while the tabs' key tips show, asked
// from outside the program (a task bar, a key of the manager's): the tips go
// with key-tip mode rather than float where the tabs were.
TEST_F(OxPagerKeyTipsOnScreen, TheFormMovedByTheWindowManagerEndsKeyTipMode) {
  Form->SetBounds(100, 100, 700, 400);
  Pager->SetTabStop(true);
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(AltOnThePager(User));
    ASSERT_TRUE(User.WaitForGui([&] { return Home->TabKeyTipShown(); }));
    const TPoint corner = User.ScreenPoint(Form.get(), {0, 0});
    const std::string move = "xdotool windowmove " + std::to_string(User.WindowOf(Form.get())) + " " +
                             std::to_string(corner.X + 150) + " " + std::to_string(corner.Y + 120);
    ASSERT_EQ(std::system(move.c_str()), 0);
    ASSERT_TRUE(User.WaitFor([&] { return User.ScreenPoint(Form.get(), {0, 0}) != corner; })) << "the form moved";
    EXPECT_TRUE(User.WaitForGui([&] { return !Pager->KeyTipMode() && !Home->TabKeyTipShown(); }, 3000));
  });
}

// The user drags the form by its title bar while the tabs' key tips show:
// the press reaches the window manager (the pager's hold on the mouse is the
// program's own, not the window system's), which moves the form, and the
// move ends key-tip mode.
TEST_F(OxPagerKeyTipsOnScreen, DraggingTheTitleBarEndsKeyTipModeAndMovesTheForm) {
  Form->SetBounds(100, 100, 700, 400);
  Pager->SetTabStop(true);
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(AltOnThePager(User));
    ASSERT_TRUE(User.WaitForGui([&] { return Home->TabKeyTipShown(); }));
    const std::vector<unsigned long> frame = User.Numbers(User.WindowOf(Form.get()), "_NET_FRAME_EXTENTS");
    ASSERT_EQ(frame.size(), 4u);
    ASSERT_GT(frame[2], 4u) << "the form has a title bar";
    const TPoint corner = User.ScreenPoint(Form.get(), {0, 0});
    const TPoint title{corner.X + 200, corner.Y - static_cast<int>(frame[2]) / 2};
    User.MoveTo(title);
    // At a hand's pace: the window manager takes the press, then the motion.
    const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); };
    pause();
    User.Press();
    for (int step = 1; step <= 12; ++step) {
      pause();
      User.MoveTo({title.X + 150 * step / 12, title.Y + 120 * step / 12});
    }
    pause();
    User.Release();
    EXPECT_TRUE(User.WaitFor([&] { return User.ScreenPoint(Form.get(), {0, 0}) != corner; }, 5000))
        << "the form moved";
    EXPECT_TRUE(User.WaitForGui([&] { return !Pager->KeyTipMode() && !Home->TabKeyTipShown(); }, 3000))
        << "the key tips are gone";
  });
}

// The page holds the mouse only while its toolbars' key tips show: a key
// no tip begins with ends them, and the next click on a tab selects it.
TEST_F(OxPagerKeyTipsOnScreen, AfterAKeyNoToolBarTipBeginsWithATabClickSelectsTheTab) {
  auto* bar = new TOxToolBar(Form.get());
  bar->SetParent(Home);
  auto* button = new TOxGlowButton(Form.get());
  button->SetParent(bar);
  button->SetShortCutHint("B");
  Pager->SetTabStop(true);
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(AltOnThePager(User));
    User.Key("h");
    ASSERT_TRUE(User.WaitForGui([&] { return Home->KeyTipMode(); }));
    User.Key("x");
    ASSERT_TRUE(User.WaitForGui([&] { return !Home->KeyTipMode(); }));
    TRect tab;
    User.Gui([&] { tab = Pager->GetTabRect(Insert); });
    User.ClickAt(Pager, {(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2});
    EXPECT_TRUE(User.WaitForGui([&] { return Pager->ActivePage() == Insert; }, 3000));
  });
}

// Every kind of hint window, shown as a control is shown, is a window of
// its own on the screen.
TEST_F(OxPagerKeyTipsOnScreen, EveryHintWindowShownIsAWindowOnTheScreen) {
  const struct {
    const char* Kind;
    std::function<THintWindow*()> Make;
  } kinds[] = {{"hint window", [] { return new THintWindow(nullptr); }},
               {"key tip", [] { return new TShortCutHintWindow(nullptr); }},
               {"Office hint", [] { return new TOxOfficeHintWindow(nullptr); }}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.Kind);
    std::unique_ptr<THintWindow> window(kind.Make());
    window->SetBounds(300, 300, 60, 30);
    TXDriver::Run([&](TXDriver& User) {
      User.Gui([&] { window->Show(); });
      EXPECT_TRUE(User.WaitUntilShown(window.get()));
      User.Gui([&] { window->Hide(); });
    });
  }
}

}  // namespace
