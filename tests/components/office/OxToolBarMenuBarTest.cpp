#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "components/office/OxDockPanel.h"
#include "components/office/OxMenus.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/StdEdits.h"
#include "framework/controls/SystemMetrics.h"
#include "framework/core/Timers.h"
#include "framework/graphics/ImgList.h"
#include "support/PopupAnchor.h"
#include "support/ProcessUntil.h"
#include "support/XDriver.h"
#include "tests/components/office/OxToolBarTestSupport.h"

namespace {

// Runs the steps one after the other, each on the next menu that opens
// (inside its menu loop).
class TMenuScript {
public:
  explicit TMenuScript(std::vector<std::function<void(TMenuWindow*)>> Steps) : FSteps(std::move(Steps)) { Arm(); }
  ~TMenuScript() { SetMenuStartHook(nullptr); }
  bool Done() const { return FNext == FSteps.size(); }

private:
  void Arm() {
    SetMenuStartHook([this](TMenuWindow* Window) {
      Arm();
      if (FNext < FSteps.size()) FSteps[FNext++](Window);
    });
  }
  std::vector<std::function<void(TMenuWindow*)>> FSteps;
  std::size_t FNext = 0;
};

// Runs an action from the event loop (inside the toolbar's keyboard menu
// loop, say) once Ready answers true.
class TWhen {
public:
  TWhen(std::function<bool()> Ready, std::function<void()> Action)
      : FReady(std::move(Ready)), FAction(std::move(Action)) {
    FTimer.SetInterval(1);
    FTimer.SetOnTimer([this](TObject*) {
      if (!FReady()) return;
      FTimer.SetEnabled(false);
      FAction();
      FRan = true;
    });
    FTimer.SetEnabled(true);
  }
  bool Ran() const { return FRan; }

private:
  TTimer FTimer{nullptr};
  std::function<bool()> FReady;
  std::function<void()> FAction;
  bool FRan = false;
};

TMenuItem* AddItem(TMenuItem* Parent, const String& Caption) {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(Caption);
  Parent->Add(item);
  return item;
}

String Captions(const TMenuItem* Item) {
  String all;
  for (int i = 0; i < Item->Count(); ++i) all += (i ? "," : "") + Item->Items(i)->Caption();
  return all;
}

// A shown form with a free toolbar showing the menu File, Edit (with a
// "Paste as" submenu), Help; Help's menu is one command.
struct OxToolBarMenuBarTest : testing::Test {
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  std::unique_ptr<TMainMenu> menu = std::make_unique<TMainMenu>(nullptr);
  TOxToolBar* toolBar = new TOxToolBar(form.get());
  TMenuItem *file, *edit, *help;
  std::vector<String> opened;  // the first item of every menu that opened
  int helpClicks = 0;
  // A menu or menu mode the test failed to end ends here instead of hanging it.
  TTimer watchdog{nullptr};

  OxToolBarMenuBarTest() {
    file = AddItem(menu->Items(), "&File");
    AddItem(file, "&Open");
    AddItem(file, "&Save");
    edit = AddItem(menu->Items(), "&Edit");
    AddItem(edit, "&Copy");
    TMenuItem* pasteAs = AddItem(edit, "Paste &as");
    AddItem(pasteAs, "&Text");
    AddItem(pasteAs, "&Html");
    help = AddItem(menu->Items(), "&Help");
    help->OnClick = [this](TObject*) { ++helpClicks; };
    form->SetBounds(100, 100, 400, 200);
    static_cast<TControl*>(toolBar)->SetParent(form.get());
    toolBar->SetBounds(0, 0, 300, 26);
    toolBar->SetMenu(menu.get());
    form->Show();
    // Keyboard menu mode ends when the program loses the activation.
    testing_support::ProcessUntil([this] { return Screen->ActiveForm() == form.get(); }, 2000);
    watchdog.SetInterval(3000);
    watchdog.SetOnTimer([this](TObject*) {
      ADD_FAILURE() << "a menu or menu mode was left running";
      EndMenu();
      toolBar->LeaveMenuMode();
    });
  }
  ~OxToolBarMenuBarTest() override { toolBar->SetMenu(nullptr); }

  TOxCustomToolBarButton* Button(int Index) { return dynamic_cast<TOxCustomToolBarButton*>(toolBar->GetItem(Index)); }
  TPoint Centre(TControl* Control) { return {Control->Width() / 2, Control->Height() / 2}; }
  std::function<void(TMenuWindow*)> Record(std::function<void(TMenuWindow*)> Then) {
    return [this, Then](TMenuWindow* Window) {
      opened.push_back(Window->Items(0)->Caption());
      Then(Window);
    };
  }
  void Settle() {
    for (int i = 0; i < 5; ++i) GuiTest::ProcessEvents();
  }
  void Press(int Key, TShiftState Shift = {}) { GuiTest::PressKey(Key, Shift, form.get()); }
};

TEST_F(OxToolBarMenuBarTest, AMenuGetsOneCaptionedMenuButtonPerTopLevelItem) {
  ASSERT_EQ(toolBar->GetItemCount(), 3);
  for (int i = 0; i < 3; ++i) {
    TOxCustomToolBarButton* button = Button(i);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsMenuButton());
    EXPECT_TRUE(button->ShowCaption());
    EXPECT_EQ(button->MenuItem(), menu->Items()->Items(i));
    EXPECT_EQ(button->Caption(), menu->Items()->Items(i)->Caption());
  }
  EXPECT_TRUE(toolBar->ControlStyle().Contains(TControlStyleFlag::csMenuEvents));
  EXPECT_FALSE(toolBar->ControlStyle().Contains(TControlStyleFlag::csAcceptsControls));

  TMainMenu other(nullptr);
  AddItem(other.Items(), "&Tools");
  toolBar->SetMenu(&other);
  ASSERT_EQ(toolBar->GetItemCount(), 1) << "the old menu's buttons are gone";
  EXPECT_EQ(Button(0)->Caption(), "&Tools");
  toolBar->SetMenu(nullptr);
  EXPECT_EQ(toolBar->GetItemCount(), 0);
}

// A handler reached as a toolbar takes a menu (its window made anew on a
// shown form, or made for the first time on one not shown yet; the old
// menu's buttons going; the new menu's buttons coming) that asks for another
// menu has its way: the toolbar ends showing that menu's buttons, once each.
// One that asks again for the menu being taken asks nothing new.
TEST(OxToolBarMenuRequests, AMenuAskedForWhileAnotherIsTakenStands) {
  enum class TWhen { WindowFrameMeasured, WindowMade, OldButtonsGoing, NewButtonsComing };
  const struct {
    const char* Name;
    TWhen When;
    bool Shown;
  } calls[] = {{"its window's frame measured anew", TWhen::WindowFrameMeasured, true},
               {"its window made anew", TWhen::WindowMade, true},
               {"its window's frame measured on a form not shown yet", TWhen::WindowFrameMeasured, false},
               {"its window made on a form not shown yet", TWhen::WindowMade, false},
               {"the old menu's buttons going", TWhen::OldButtonsGoing, true},
               {"the new menu's buttons coming", TWhen::NewButtonsComing, true}};
  for (const auto& call : calls)
    for (const bool same : {false, true}) {
      SCOPED_TRACE(std::string(call.Name) + (same ? ", asking for the same menu" : ", asking for another menu"));
      TMainMenu old(nullptr), first(nullptr), second(nullptr);
      AddItem(old.Items(), "&Old");
      for (const char* caption : {"&File", "&Help"}) AddItem(first.Items(), caption);
      for (const char* caption : {"&Edit", "&View", "&Window"}) AddItem(second.Items(), caption);
      TMainMenu* const wanted = same ? &first : &second;
      TForm form(nullptr);
      auto* bar = new TOxToolBar(&form);
      static_cast<TControl*>(bar)->SetParent(&form);
      if (call.When == TWhen::OldButtonsGoing) bar->SetMenu(&old);
      if (call.Shown) form.Show();
      bool asked = false;
      const auto ask = [bar, wanted, &asked] {
        if (asked) return;
        asked = true;
        bar->SetMenu(wanted);
      };
      const unsigned msg = call.When == TWhen::WindowMade ? unsigned{WM_CREATE} : unsigned{WM_NCCALCSIZE};
      if (call.When == TWhen::WindowFrameMeasured || call.When == TWhen::WindowMade)
        bar->WindowProc = [msg, ask, previous = bar->WindowProc](TMessage& Message) {
          previous(Message);
          if (Message.Msg == msg) ask();
        };
      else
        bar->WindowProc = [bar, &old, &first, ask, when = call.When, previous = bar->WindowProc](TMessage& Message) {
          previous(Message);
          if (Message.Msg != CM_CONTROLLISTCHANGE) return;
          const bool going = when == TWhen::OldButtonsGoing && Message.LParam == 0 && bar->Menu() == &old;
          const bool coming = when == TWhen::NewButtonsComing && Message.LParam != 0 && bar->Menu() == &first;
          if (going || coming) ask();
        };
      bar->SetMenu(&first);
      ASSERT_TRUE(asked) << "the call out was reached";
      EXPECT_EQ(bar->Menu(), wanted);
      EXPECT_EQ(bar->GetItemCount(), wanted->Items()->Count()) << "each of its buttons once";
      bar->SetMenu(nullptr);
    }
}

TEST_F(OxToolBarMenuBarTest, ArrowKeysMoveTheDroppedMenuFromButtonToButton) {
  TMenuScript script({
      Record([](TMenuWindow* w) {
        EXPECT_EQ(w->ItemIndex(), 0) << "the first item is selected";
        GuiTest::PressKey(VK_RIGHT, {}, w);  // Open has no submenu: on to Edit
      }),
      Record([](TMenuWindow* w) {
        GuiTest::PressKey(VK_DOWN, {}, w);
        GuiTest::PressKey(VK_RIGHT, {}, w);
        ASSERT_NE(w->ChildWindow(), nullptr) << "Right on Paste as opens its submenu";
        GuiTest::PressKey(VK_LEFT, {}, w);
        EXPECT_EQ(w->ChildWindow(), nullptr) << "Left in a submenu only closes it";
        EXPECT_NE(ActivePopupMenu(), nullptr);
        GuiTest::PressKey(VK_LEFT, {}, w);  // back to File
      }),
      Record([](TMenuWindow* w) { GuiTest::PressKey(VK_ESCAPE, {}, w); }),
  });
  GuiTest::MouseDown(Button(0), Centre(Button(0)));
  GuiTest::MouseUp(Button(0), Centre(Button(0)));
  Settle();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(opened, (std::vector<String>{"&Open", "&Copy", "&Open"}));
  EXPECT_EQ(toolBar->DroppedButton(), Button(0));
  EXPECT_EQ(Captions(file), "&Open,&Save") << "the sub-items are back in their order";
  EXPECT_EQ(Captions(edit), "&Copy,Paste &as");
  EXPECT_EQ(Captions(edit->Items(1)), "&Text,&Html");
  EXPECT_TRUE(toolBar->NoMenuOpen());
  EXPECT_FALSE(toolBar->InMenuMode());
}

// The menu dropped for a button lends the item's sub-items to a popup menu
// of its own, which carries the item's help topic.
TEST_F(OxToolBarMenuBarTest, TheDroppedMenuCarriesItsItemsHelpContext) {
  file->SetHelpContext(120);
  edit->SetHelpContext(340);
  std::vector<int> topics;
  const auto recordTopic = [&topics](TMenuWindow*) {
    auto* popup = dynamic_cast<TPopupMenu*>(ActivePopupMenu());
    topics.push_back(popup ? popup->HelpContext() : -1);
  };
  TMenuScript script({
      Record([&](TMenuWindow* w) {
        recordTopic(w);
        GuiTest::PressKey(VK_RIGHT, {}, w);
      }),
      Record([&](TMenuWindow* w) {
        recordTopic(w);
        GuiTest::PressKey(VK_ESCAPE, {}, w);
      }),
  });
  GuiTest::MouseDown(Button(0), Centre(Button(0)));
  GuiTest::MouseUp(Button(0), Centre(Button(0)));
  Settle();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(opened, (std::vector<String>{"&Open", "&Copy"}));
  EXPECT_EQ(topics, (std::vector<int>{120, 340}));
}

TEST_F(OxToolBarMenuBarTest, MovingThePointerOntoAnotherButtonDropsItsMenu) {
  TMenuScript script({
      Record([this](TMenuWindow*) {
        GuiTest::MouseMove(Button(0), {3, 3});
        EXPECT_NE(ActivePopupMenu(), nullptr) << "its own button keeps the menu open";
        GuiTest::MouseMove(Button(1), Centre(Button(1)));
      }),
      Record([this](TMenuWindow*) {
        // A press on the button of the open menu closes it.
        GuiTest::MouseDown(Button(1), Centre(Button(1)));
        GuiTest::MouseUp(Button(1), Centre(Button(1)));
      }),
      Record([](TMenuWindow* w) { GuiTest::PressKey(VK_ESCAPE, {}, w); }),
  });
  GuiTest::MouseDown(Button(0), Centre(Button(0)));
  Settle();
  EXPECT_EQ(opened, (std::vector<String>{"&Open", "&Copy"}));
  EXPECT_EQ(ActivePopupMenu(), nullptr);
  EXPECT_EQ(Captions(file), "&Open,&Save");
  EXPECT_EQ(Captions(edit), "&Copy,Paste &as");
}

TEST_F(OxToolBarMenuBarTest, AltAloneHighlightsTheFirstButtonAndTheArrowsWalkTheBar) {
  std::vector<int> hot;
  const auto hotIndex = [this] {
    for (int i = 0; i < 3; ++i)
      if (Button(i)->GetHotState()) return i;
    return -1;
  };
  TMenuScript script({Record([](TMenuWindow* w) { GuiTest::PressKey(VK_ESCAPE, {}, w); })});
  TWhen keys([this] { return toolBar->InMenuMode(); }, [&] {
    hot.push_back(hotIndex());
    Press(VK_RIGHT);
    hot.push_back(hotIndex());
    Press(VK_LEFT);
    Press(VK_LEFT);
    hot.push_back(hotIndex());  // wrapped round to Help
    Press(VK_RIGHT);
    Press(VK_DOWN);             // opens File's menu; Escape closes it
    hot.push_back(hotIndex());  // back on the bar
    Press(VK_ESCAPE);
  });
  Press(VK_MENU);
  EXPECT_TRUE(keys.Ran());
  EXPECT_EQ(hot, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(opened, (std::vector<String>{"&Open"}));
  EXPECT_FALSE(toolBar->InMenuMode());
  EXPECT_EQ(hotIndex(), -1);
}

TEST_F(OxToolBarMenuBarTest, F10StartsMenuModeAndAltEndsIt) {
  bool inMode = false;
  TWhen keys([this] { return toolBar->InMenuMode(); }, [&] {
    inMode = toolBar->InMenuMode() && toolBar->InKeyboardMode() && Button(0)->GetHotState();
    Press(VK_MENU);
  });
  Press(VK_F10);
  EXPECT_TRUE(keys.Ran());
  EXPECT_TRUE(inMode);
  EXPECT_FALSE(toolBar->InMenuMode());
  EXPECT_FALSE(toolBar->InKeyboardMode()) << "the Alt that ended the mode does not start it again";
}

TEST_F(OxToolBarMenuBarTest, AltWithAnAcceleratorDropsThatMenuOrClicksThatButton) {
  TMenuScript script({Record([](TMenuWindow* w) { GuiTest::PressKey(VK_ESCAPE, {}, w); })});
  Press('E', {TShiftStateFlag::ssAlt});
  EXPECT_EQ(opened, (std::vector<String>{"&Copy"}));
  auto* run = new TOxToolBarButton(form.get());
  MoveToToolBar(run, toolBar);
  run->SetCaption("&Run");
  int runs = 0;
  run->OnClick = [&](TObject*) { ++runs; };
  Press('R', {TShiftStateFlag::ssAlt});
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(toolBar->InMenuMode());
}

TEST_F(OxToolBarMenuBarTest, ShortCutsReachTheMenusItems) {
  TMenuItem* save = file->Items(1);
  int saves = 0;
  save->OnClick = [&](TObject*) { ++saves; };
  save->SetShortCut(ShortCut(VK_F5, {}));
  TMessage f5{WM_KEYDOWN, VK_F5, 0, 0, nullptr};
  EXPECT_TRUE(toolBar->IsMenuShortCut(f5));
  EXPECT_EQ(saves, 1);
  TMessage f6{WM_KEYDOWN, VK_F6, 0, 0, nullptr};
  EXPECT_FALSE(toolBar->IsMenuShortCut(f6));
  toolBar->SetMenu(nullptr);
  EXPECT_FALSE(toolBar->IsMenuShortCut(f5)) << "no menu, no short cuts";
  EXPECT_EQ(saves, 1);
}

TEST_F(OxToolBarMenuBarTest, MenusOpenAboveWhenTheyDoNotFitBelowAndLeftOfARightDockedBar) {
  TRect dropped;
  const auto keep = [&](TMenuWindow* w) {
    dropped = w->BoundsRect();
    EndMenu();
  };
  TMenuScript script({keep, keep});
  const TRect screen = Screen->MonitorFromPoint({0, 0}).BoundsRect;
  form->SetBounds(100, screen.Bottom - 50, 400, 50);
  Settle();
  TOxCustomToolBarButton* button = Button(0);
  const TPoint below = button->ClientToScreen({0, button->ClientHeight()});
  const int menuHeight = GetSystemMetrics(SM_CYMENU) * 2;
  ASSERT_LT(screen.Bottom, menuHeight + below.Y + 10) << "no room below";
  toolBar->ShowButtonMenu(button);
  const int buttonTop = button->ClientToScreen({0, 0}).Y;
  EXPECT_LE(dropped.Bottom, buttonTop) << "opened above the button, clear of it";
  EXPECT_GT(dropped.Bottom, buttonTop - 10) << "just above it";

  form->SetBounds(100, 100, 400, 200);
  toolBar->SetDockAlign(TDockAlign::daRight);
  toolBar->SetBounds(250, 0, 26, 150);
  Settle();
  toolBar->ShowButtonMenu(button);
  const int buttonLeft = button->ClientToScreen({0, 0}).X;
  const int shownRight = dropped.Right - 1 - OxPopupStrip;  // the window hides the strip on its right
  EXPECT_LE(shownRight, buttonLeft) << "opened on the left of the button, clear of it";
  EXPECT_GT(shownRight, buttonLeft - 10) << "just beside it";
  Settle();
  EXPECT_EQ(Captions(file), "&Open,&Save");
}

// Where an Office menu opens against a toolbar's button, or at a point
// (Popup), among two monitors side by side: the anchor the toolbar or the
// point makes, the Office popup's making up for the strip it hides on its
// right, and the framework's placement in the work area of the monitor the
// menu opens on, as the menu chains them.
TEST(OxToolBarMenuPlacement, TheMenuOpensAgainstItsButtonOrPointOnItsMonitorWithTheStripMadeUpFor) {
  const TRect left = Rect(0, 0, 1024, 768);
  const TRect right = Rect(1024, 0, 2048, 740);
  const auto workAt = [&](const TPoint& P) { return right.Contains(P) ? right : left; };
  constexpr int least = 60;
  constexpr TPopupAlignment paLeft = TPopupAlignment::paLeft, paRight = TPopupAlignment::paRight,
                            paCenter = TPopupAlignment::paCenter;
  const auto button = [](const TRect& Button, TDockAlign Dock, TPopupAlignment Alignment, bool RightToLeft) {
    return ToolBarMenuAnchor(Button, Dock, Alignment, RightToLeft);
  };
  const auto point = [](auto... Args) { return PopupAnchorAt(Args...); };
  struct TCase {
    const char* Name;
    TMenuAnchor From;
    TPoint Size;  // the menu's window, its hidden strip included
    TRect Expected;
    TRect KeptFree = {};  // what the menu drops from: what shows of it leaves that free
  };
  const std::vector<TCase> cases = {
      {"hangs from the button's left edge", button(Rect(100, 0, 160, 24), TDockAlign::daTop, paLeft, false),
       {217, 300}, Rect(100, 24, 317, 324), Rect(100, 0, 160, 24)},
      {"right to left, from the right edge of a button at the monitor's edge, on that monitor",
       button(Rect(950, 0, 1010, 24), TDockAlign::daTop, paLeft, true), {217, 300}, Rect(807, 24, 1024, 324),
       Rect(950, 0, 1010, 24)},
      {"aligned right, it ends where the button starts",
       button(Rect(300, 0, 360, 24), TDockAlign::daTop, paRight, false), {217, 300}, Rect(100, 24, 317, 324),
       Rect(300, 0, 360, 24)},
      {"centred on the button's left edge", button(Rect(300, 0, 360, 24), TDockAlign::daTop, paCenter, false),
       {217, 300}, Rect(200, 24, 417, 324), Rect(300, 0, 360, 24)},
      {"right to left and aligned right, it starts where the button ends",
       button(Rect(300, 0, 360, 24), TDockAlign::daTop, paRight, true), {217, 300}, Rect(360, 24, 577, 324),
       Rect(300, 0, 360, 24)},
      {"a right docked bar's menu on the left of the button, what shows just beside it",
       button(Rect(500, 100, 524, 124), TDockAlign::daRight, paLeft, false), {217, 300}, Rect(300, 101, 517, 401),
       Rect(500, 100, 524, 124)},
      {"the same at the monitor's right edge stays on that monitor",
       button(Rect(1000, 100, 1024, 124), TDockAlign::daRight, paLeft, false), {217, 300},
       Rect(800, 101, 1017, 401), Rect(1000, 100, 1024, 124)},
      {"a left docked bar's menu wider than both sides: cut to the roomier one, the button free",
       button(Rect(400, 100, 424, 124), TDockAlign::daLeft, paLeft, false), {717, 300}, Rect(424, 101, 1024, 401),
       Rect(400, 100, 424, 124)},
      {"a bottom docked bar's menu stands on its button",
       button(Rect(100, 700, 160, 724), TDockAlign::daBottom, paLeft, false), {217, 300}, Rect(100, 400, 317, 700),
       Rect(100, 700, 160, 724)},
      {"a button as tall as the work area: the menu is cut to the least, not to nothing",
       button(Rect(100, 0, 160, 768), TDockAlign::daTop, paLeft, false), {217, 300}, Rect(100, 708, 317, 768)},
      {"at a point, aligned left, with room: from the point", point(500, 300, paLeft), {217, 300},
       Rect(500, 300, 717, 600)},
      {"at a point, aligned left, no room on the right: what shows ends at the point", point(900, 300, paLeft),
       {217, 300}, Rect(700, 300, 917, 600)},
      {"at a point, aligned left, at the monitor's right edge: the window's edge on it", point(1020, 300, paLeft),
       {217, 300}, Rect(807, 300, 1024, 600)},
      {"at a point, aligned left, just room on the right: from the point", point(807, 300, paLeft), {217, 300},
       Rect(807, 300, 1024, 600)},
      {"at a point, aligned right, with room: what shows ends at the point", point(500, 300, paRight), {217, 300},
       Rect(300, 300, 517, 600)},
      {"at a point, aligned right, just room on the left", point(200, 300, paRight), {217, 300},
       Rect(0, 300, 217, 600)},
      {"at a point, aligned right, no room on the left: from the point", point(100, 300, paRight), {217, 300},
       Rect(100, 300, 317, 600)},
      {"at a point, centred, half the strip right", point(500, 300, paCenter), {217, 300}, Rect(400, 300, 617, 600)},
      {"at a point, right to left, aligned left: what shows ends at the point", point(500, 300, paLeft, true),
       {217, 300}, Rect(300, 300, 517, 600)},
      {"at a point near the bottom: above it", point(500, 700, paLeft), {217, 300}, Rect(500, 400, 717, 700)},
      {"at a point on the second monitor, aligned right, no room on its left", point(1100, 300, paRight),
       {217, 300}, Rect(1100, 300, 1317, 600)},
      {"at a point on the second monitor, aligned left, with room", point(1500, 300, paLeft), {217, 300},
       Rect(1500, 300, 1717, 600)},
      {"at a point on the second monitor, aligned left, no room on the right", point(1990, 300, paLeft), {217, 300},
       Rect(1790, 300, 2007, 600)},
      {"at a point on the second monitor, centred at its right edge: pushed onto it", point(2040, 300, paCenter),
       {217, 300}, Rect(1831, 300, 2048, 600)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TMenuAnchor anchor = OxPopupAnchor(c.From, workAt(MenuAnchorPoint(c.From)));
    const TRect placed = PlaceMenuWindow(anchor, c.Size, least, workAt(MenuAnchorPoint(anchor)));
    EXPECT_EQ(placed, c.Expected) << "(" << placed.Left << "," << placed.Top << ")-(" << placed.Right << ","
                                  << placed.Bottom << ")";
    const TRect shown{placed.Left + 1, placed.Top + 1, placed.Right - 1 - OxPopupStrip, placed.Bottom - 1};
    const TRect& free = c.KeptFree;
    const bool covers =
        shown.Left < free.Right && free.Left < shown.Right && shown.Top < free.Bottom && free.Top < shown.Bottom;
    EXPECT_FALSE(covers) << "what shows of the menu leaves what it drops from free";
  }
}

TEST_F(OxToolBarMenuBarTest, AButtonWithoutAMenuDropsNothing) {
  auto* plain = new TOxToolBarButton(form.get());
  MoveToToolBar(plain, toolBar);
  EXPECT_FALSE(toolBar->ShowButtonMenu(plain));
  toolBar->ShowButtonMenu(Button(2));
  EXPECT_EQ(helpClicks, 1) << "a top-level item without sub-items is a command";
  Settle();
  EXPECT_TRUE(toolBar->NoMenuOpen());
}

// A toolbar on a form being designed.
class TDesignedToolBar : public TOxToolBar {
public:
  TDesignedToolBar() : TOxToolBar(nullptr) { SetDesigning(true); }
};

TEST(OxToolBarMenuBarDesign, AtDesignTimeTheButtonsFollowTheMenusChanges) {
  TMainMenu menu(nullptr);
  TMenuItem* file = AddItem(menu.Items(), "&File");
  int ownNotices = 0;
  menu.OnChange = [&](TObject*, TMenuItem*, bool) { ++ownNotices; };
  TDesignedToolBar designed;
  TOxToolBar running(nullptr);
  designed.SetMenu(&menu);
  running.SetMenu(&menu);
  const auto caption = [](TOxToolBar& Bar, int Index) {
    return dynamic_cast<TOxCustomToolBarButton*>(Bar.GetItem(Index))->Caption();
  };
  file->SetCaption("&Files");
  EXPECT_EQ(caption(designed, 0), "&Files");
  EXPECT_EQ(caption(running, 0), "&File") << "only at design time";
  AddItem(menu.Items(), "&Help");
  ASSERT_EQ(designed.GetItemCount(), 2);
  EXPECT_EQ(caption(designed, 1), "&Help");
  EXPECT_EQ(running.GetItemCount(), 1);
  EXPECT_EQ(ownNotices, 2) << "the menu's own handler still hears them";
  designed.SetMenu(nullptr);
  running.SetMenu(nullptr);
  file->SetCaption("&File");
  EXPECT_EQ(ownNotices, 3);
}

// The menu's image list changed since the toolbar being designed was
// loaded: the notice that shows it is followed, the next ones, one fewer
// than the menu has items in all, are passed over, and the notices after
// them are followed again, the new list now the known one.
TEST(OxToolBarMenuBarDesign, AfterItsImageListChangesTheNoticesForTheOtherItemsArePassedOver) {
  TMainMenu menu(nullptr);
  TMenuItem* file = AddItem(menu.Items(), "&File");
  AddItem(file, "&Open");
  TMenuItem* help = AddItem(menu.Items(), "&Help");
  TDesignedToolBar designed;
  designed.BeginLoading();
  designed.SetMenu(&menu);
  designed.EndLoading();
  const auto captions = [&designed] {
    String shown;
    for (int i = 0; i < designed.GetItemCount(); ++i)
      shown += dynamic_cast<TOxCustomToolBarButton*>(designed.GetItem(i))->Caption() + ",";
    return shown;
  };
  TImageList images(nullptr);
  menu.SetImages(&images);
  file->SetCaption("&Files");
  help->SetCaption("&About");
  EXPECT_EQ(captions(), "&File,&Help,") << "two notices of three items passed over";
  file->SetCaption("&Data");
  EXPECT_EQ(captions(), "&Data,&Help,") << "a top-level item re-binds its own button only";
  help->SetCaption("&Info");
  EXPECT_EQ(captions(), "&Data,&Info,") << "the same list again passes nothing over";
  TDesignedToolBar loadedWithIt;
  loadedWithIt.BeginLoading();
  loadedWithIt.SetMenu(&menu);
  loadedWithIt.EndLoading();
  file->SetCaption("&Edit");
  help->SetCaption("&Tools");
  EXPECT_EQ(dynamic_cast<TOxCustomToolBarButton*>(loadedWithIt.GetItem(1))->Caption(), "&Tools")
      << "the list the menu had at loading is the known one";
}

// On a window system, where the activation follows the user (a closing
// menu leaves it with the form).
struct OxToolBarMenuBarOnScreen : OxToolBarMenuBarTest {};

TEST_F(OxToolBarMenuBarOnScreen, RightOntoACommandButtonClosesTheMenuAndHighlightsIt) {
  TMenuScript script({Record([this](TMenuWindow* w) {
    GuiTest::PressKey(VK_DOWN, {}, w);
    GuiTest::PressKey(VK_RIGHT, {}, w);  // from Edit's Paste as: opens the submenu
    GuiTest::PressKey(VK_RIGHT, {}, w);  // from Text: on to Help, a command
  })});
  bool helpHighlighted = false;
  // The bar is in menu mode from the click on, and lights Help only once the
  // keys have gone through two menus: the check looks once Help is lit, or
  // long after, which only a fault (or a machine far too busy) reaches.
  std::optional<std::chrono::steady_clock::time_point> entered;
  TWhen check(
      [&] {
        if (!toolBar->InMenuMode()) return false;
        if (!entered) entered = std::chrono::steady_clock::now();
        return Button(2)->GetHotState() || std::chrono::steady_clock::now() - *entered > std::chrono::seconds(20);
      },
      [&] {
        helpHighlighted = toolBar->InMenuMode() && Button(2)->GetHotState();
        Press(VK_ESCAPE);
      });
  GuiTest::MouseDown(Button(1), Centre(Button(1)));
  EXPECT_TRUE(testing_support::ProcessUntil([&] { return check.Ran(); }, 30000));
  EXPECT_TRUE(helpHighlighted) << "keyboard menu mode at Help";
  EXPECT_EQ(helpClicks, 0) << "moving there does not run the command";
  EXPECT_FALSE(toolBar->InMenuMode());
}

// The keys of keyboard menu mode go to the bar, not to the focused edit,
// and the edit keeps the focus.
TEST_F(OxToolBarMenuBarOnScreen, KeyboardModeTakesTheKeysFromTheFocusedControl) {
  auto* editBox = new TEdit(form.get());
  editBox->SetBounds(10, 60, 150, 21);
  editBox->SetParent(form.get());
  form->BringToFront();
  editBox->SetFocus();
  ASSERT_TRUE(testing_support::ProcessUntil([&] { return Screen->ActiveForm() == form.get() && editBox->Focused(); }));
  TMenuScript script({Record([](TMenuWindow* w) { GuiTest::PressKey(VK_ESCAPE, {}, w); })});
  bool editHighlighted = false;
  TWhen keys([this] { return toolBar->InMenuMode(); }, [&] {
    GuiTest::PressKey('E');  // Edit's accelerator drops its menu; Escape closes it
    editHighlighted = toolBar->InMenuMode() && Button(1)->GetHotState();
    GuiTest::PressKey(VK_ESCAPE);
  });
  GuiTest::PressKey(VK_MENU);
  EXPECT_TRUE(keys.Ran());
  EXPECT_EQ(opened, (std::vector<String>{"&Copy"}));
  EXPECT_TRUE(editHighlighted);
  EXPECT_FALSE(toolBar->InMenuMode());
  EXPECT_EQ(editBox->Text(), "") << "no key of the menu mode reached the edit";
  EXPECT_TRUE(editBox->Focused());
  GuiTest::PressKey('Q');
  EXPECT_EQ(editBox->Text(), "q") << "after it, keys go to the edit again";
}

// A menu button with its own colours shows its down face while its menu
// is open, however the menu was opened.
TEST_F(OxToolBarMenuBarOnScreen, AMenuOpenedFromTheKeyboardShowsItsButtonsOwnDownFace) {
  constexpr TColor Down = RGB(200, 30, 30);
  TOxCustomToolBarButton* button = Button(0);
  button->SetParentStyler(false);
  button->Appearance()->SetColorDown(Down);
  button->Appearance()->SetColorDownTo(Down);
  int downPixels = -1;
  TMenuScript script({Record([&](TMenuWindow* w) {
    TBitmap shot;
    PaintOnWhite(button, shot);
    downPixels = 0;
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x) downPixels += shot.Canvas()->Pixels(x, y) == Down;
    GuiTest::PressKey(VK_ESCAPE, {}, w);
  })});
  TWhen keys([this] { return toolBar->InMenuMode(); }, [&] {
    Press(VK_DOWN);
    Press(VK_ESCAPE);
  });
  Press(VK_MENU);
  EXPECT_TRUE(keys.Ran());
  EXPECT_EQ(opened, (std::vector<String>{"&Open"}));
  EXPECT_GT(downPixels, button->Width() * button->Height() / 2);
}

// As the user drives it, through the X server: the pointer and the keys
// move from one button's menu to the next while a menu is open.
struct OxToolBarMenuBarAsUserOnScreen : OxToolBarMenuBarTest {
  // The script ends every menu and menu mode it opens.
  OxToolBarMenuBarAsUserOnScreen() { watchdog.SetEnabled(false); }
  // The first item of the menu open now, "" when none is.
  static String OpenMenu() {
    TMenuWindow* window = ActiveMenuWindow();
    return window && window->ItemCount() > 0 ? window->Items(0)->Caption() : "";
  }
  // Waits until the menu whose first item is First is open and on the screen.
  static bool MenuShown(TXDriver& User, const String& First) {
    TMenuWindow* window = nullptr;
    return User.WaitForGui([&] {
             window = ActiveMenuWindow();
             return OpenMenu() == First;
           }) &&
           User.WaitUntilShown(window);
  }
  // Escape closes the open menu, and once it is gone a second one leaves
  // menu mode; a failed step leaves no menu loop running past the test.
  void LeaveMenus(TXDriver& User) {
    User.Key("Escape");
    EXPECT_TRUE(User.WaitForGui([] { return !ActiveMenuWindow(); }));
    User.Key("Escape");
    EXPECT_TRUE(User.WaitForGui([this] { return !toolBar->InMenuMode(); }));
    User.Gui([this] { toolBar->LeaveMenuMode(); });
  }
};

TEST_F(OxToolBarMenuBarAsUserOnScreen, MovingThePointerFromFileOntoEditDropsEditsMenu) {
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(form.get()));
    User.Click(Button(0));
    ASSERT_TRUE(MenuShown(User, "&Open"));
    User.Glide(User.ScreenPoint(Button(1)));
    EXPECT_TRUE(MenuShown(User, "&Copy")) << "Edit's menu dropped";
    User.Glide(User.ScreenPoint(Button(0)));
    EXPECT_TRUE(MenuShown(User, "&Open")) << "and back to File's";
    LeaveMenus(User);
  });
  EXPECT_EQ(Captions(file), "&Open,&Save") << "the items went home";
  EXPECT_EQ(Captions(edit), "&Copy,Paste &as");
}

TEST_F(OxToolBarMenuBarAsUserOnScreen, AltFThenRightOnAnItemWithoutSubmenuDropsEditsItems) {
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(form.get()));
    User.Key("Alt+f");
    ASSERT_TRUE(MenuShown(User, "&Open"));
    User.Key("Right");
    EXPECT_TRUE(MenuShown(User, "&Copy")) << "Edit's items dropped";
    User.Key("Left");
    EXPECT_TRUE(MenuShown(User, "&Open")) << "Left goes back to File";
    LeaveMenus(User);
  });
  EXPECT_EQ(Captions(file), "&Open,&Save");
  EXPECT_EQ(Captions(edit), "&Copy,Paste &as");
}

// However the keyboard dropped File's menu (Alt with File's accelerator, F10
// or Alt alone and then Down), Escape closes only the menu: File's button is
// lit again in keyboard menu mode, and Right moves on to Edit.
struct TMenuEntry {
  const char* Name;
  std::vector<std::string> Keys;
};
void PrintTo(const TMenuEntry& Entry, std::ostream* Out) { *Out << Entry.Name; }

struct OxToolBarEscapeBackToTheBarOnScreen : OxToolBarMenuBarAsUserOnScreen,
                                             testing::WithParamInterface<TMenuEntry> {};

TEST_P(OxToolBarEscapeBackToTheBarOnScreen, EscapeClosesTheMenuAndLightsItsButton) {
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(form.get()));
    for (const std::string& key : GetParam().Keys) User.Key(key);
    ASSERT_TRUE(MenuShown(User, "&Open"));
    User.Key("Escape");
    EXPECT_TRUE(User.WaitForGui([this] { return !ActiveMenuWindow(); }));
    EXPECT_TRUE(User.WaitForGui([this] { return toolBar->InKeyboardMode() && Button(0)->GetHotState(); }, 3000))
        << "File's button lit in keyboard menu mode";
    User.Key("Right");
    EXPECT_TRUE(User.WaitForGui([this] { return Button(1)->GetHotState() && !Button(0)->GetHotState(); }, 3000))
        << "Right lights Edit";
    User.Key("Escape");
    EXPECT_TRUE(User.WaitForGui([this] { return !toolBar->InMenuMode(); }));
    User.Gui([this] { toolBar->LeaveMenuMode(); });
  });
  EXPECT_EQ(Captions(file), "&Open,&Save");
}

INSTANTIATE_TEST_SUITE_P(Table, OxToolBarEscapeBackToTheBarOnScreen,
                         testing::Values(TMenuEntry{"AltWithAccelerator", {"Alt+f"}},
                                         TMenuEntry{"F10ThenDown", {"F10", "Down"}},
                                         TMenuEntry{"AltAloneThenDown", {"Alt", "Down"}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A right-to-left menu drops from the right edge of its button and extends
// to the left; in it Left leads on to the next button's menu (or into a
// submenu, which opens on the left) and Right back (or out of the submenu).
struct OxToolBarRightToLeftMenuOnScreen : OxToolBarMenuBarAsUserOnScreen {
  // Room on the left of the bar for the menus and their submenus.
  OxToolBarRightToLeftMenuOnScreen() {
    menu->SetBiDiMode(TBiDiMode::bdRightToLeft);
    form->SetLeft(400);
  }
};

TEST_F(OxToolBarRightToLeftMenuOnScreen, FilesMenuHangsFromTheRightEdgeOfItsButton) {
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(form.get()));
    User.Click(Button(0));
    ASSERT_TRUE(MenuShown(User, "&Open"));
    bool mirrored = false;
    int menuLeft = 0, menuRight = 0, menuTop = 0;
    TPoint buttonTopLeft, buttonBottomRight;
    User.Gui([&] {
      const TMenuWindow* window = ActiveMenuWindow();
      mirrored = window->IsRightToLeft();
      menuLeft = window->Left();
      // The Office menu hides the strip on its right.
      menuRight = window->Left() + window->Width() - 1 - OxPopupStrip;
      menuTop = window->Top();
      buttonTopLeft = Button(0)->ClientToScreen({0, 0});
      buttonBottomRight = Button(0)->ClientToScreen({Button(0)->Width(), Button(0)->Height()});
    });
    EXPECT_TRUE(mirrored) << "the borrowed menu takes the menu's mode";
    EXPECT_NEAR(menuRight, buttonBottomRight.X, 2) << "its right edge under the button's";
    EXPECT_LT(menuLeft, buttonTopLeft.X) << "it extends to the left";
    EXPECT_NEAR(menuTop, buttonBottomRight.Y, 2) << "below the button";
    LeaveMenus(User);
  });
  EXPECT_EQ(Captions(file), "&Open,&Save");
}

TEST_F(OxToolBarRightToLeftMenuOnScreen, LeftLeadsOnAndRightLeadsBack) {
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(form.get()));
    User.Key("Alt+f");
    ASSERT_TRUE(MenuShown(User, "&Open"));
    User.Key("Left");
    EXPECT_TRUE(MenuShown(User, "&Copy")) << "Left on a command drops Edit's items";
    User.Key("Down");
    User.Key("Left");
    EXPECT_TRUE(MenuShown(User, "&Text")) << "Left on Paste as opens its submenu";
    bool opensLeft = false;
    User.Gui([&] { opensLeft = ActiveMenuWindow() && ActiveMenuWindow()->OpensLeft(); });
    EXPECT_TRUE(opensLeft) << "on the left of Edit's menu";
    User.Key("Right");
    EXPECT_TRUE(MenuShown(User, "&Copy")) << "Right in the submenu only closes it";
    User.Key("Right");
    EXPECT_TRUE(MenuShown(User, "&Open")) << "Right on a first-level item goes back to File";
    LeaveMenus(User);
  });
  EXPECT_EQ(Captions(file), "&Open,&Save");
  EXPECT_EQ(Captions(edit), "&Copy,Paste &as");
}


// A bar docked on the form's bottom edge near the bottom of the work area
// opens its menus above the buttons, a bar docked on its right edge on the
// left of them, also near the screen's right edge, a bar docked on its left
// edge on their right; either way the menu's window, as the screen shows it,
// leaves the button free, however many items the menu has (one taller than
// the room above is cut to it and scrolls) and however wide it is (one wider
// than the room on either side of a left docked bar is cut to the roomier
// one), and where a desktop panel takes the bottom of the screen, the work
// area's bottom counts, not the screen's.
struct TDockedMenuCase {
  const char* Name;
  TDockAlign Dock;
  int Items;  // in File's menu
  bool NearRightEdge = false;  // the form's right edge a few pixels from the work area's
  int Panel = 0;  // the height of a desktop panel along the screen's bottom
  int WideCaption = 0;  // the length of one more item's caption, in letters W
};
void PrintTo(const TDockedMenuCase& Case, std::ostream* Out) { *Out << Case.Name; }

// A desktop panel shown for the test's time; the program has heard of the
// work area without it again when it goes.
class TBottomPanel {
public:
  TBottomPanel(TXDriver& User, int Height) : FUser(User), FId(Height > 0 ? User.MakeBottomPanel(Height) : 0) {
    if (FId) {
      EXPECT_TRUE(WaitForWorkAreaBottom(User.ScreenRect().Bottom - Height)) << "the panel takes the bottom";
    }
  }
  ~TBottomPanel() {
    if (!FId) return;
    FUser.DestroyWindow(FId);
    EXPECT_TRUE(WaitForWorkAreaBottom(FUser.ScreenRect().Bottom)) << "the work area is whole again";
  }

private:
  bool WaitForWorkAreaBottom(int Bottom) {
    return FUser.WaitForGui([Bottom] { return Screen->MonitorFromPoint({0, 0}).WorkareaRect.Bottom == Bottom; });
  }
  TXDriver& FUser;
  unsigned long FId;
};

struct OxToolBarDockedMenuOnScreen : OxToolBarMenuBarAsUserOnScreen, testing::WithParamInterface<TDockedMenuCase> {
  // What shows of the menu's window, and the button, in the server's pixels.
  struct TShown {
    TRect Menu;
    TRect Button;
  };

  void Dock(const TRect& Work) {
    const TDockedMenuCase& c = GetParam();
    auto* panel = new TOxDockPanel(form.get());
    panel->SetAlign(c.Dock);
    panel->SetParent(form.get());
    static_cast<TControl*>(toolBar)->SetParent(panel);
    for (int i = file->Count(); i < c.Items; ++i) AddItem(file, "Item " + IntToStr(i + 1));
    if (c.WideCaption) AddItem(file, String(c.WideCaption, 'W'));
    if (c.Dock == TDockAlign::daBottom) form->SetBounds(100, Work.Bottom - 160, 400, 150);
    else if (c.Dock == TDockAlign::daLeft) form->SetBounds((Work.Left + Work.Right) / 2 - 200, 100, 400, 300);
    else form->SetBounds(c.NearRightEdge ? Work.Right - 402 : 100, 100, 400, 300);
  }
  TShown DropFilesMenu(TXDriver& User) {
    TShown shown;
    User.Click(Button(0));
    if (!MenuShown(User, "&Open")) return shown;
    unsigned long id = 0;
    User.Gui([&] { id = User.WindowOf(ActiveMenuWindow()); });
    // What the screen shows of it: the window's region hides its outer
    // pixel and the strip on its right.
    for (const TXWindow& w : User.ShownWindows())
      if (w.Id == id)
        shown.Menu = {w.Bounds.Left + 1, w.Bounds.Top + 1, w.Bounds.Right - 1 - OxPopupStrip, w.Bounds.Bottom - 1};
    TPoint size;
    User.Gui([&] { size = {Button(0)->Width(), Button(0)->Height()}; });
    const TPoint topLeft = User.ScreenPoint(Button(0), {0, 0});
    const TPoint bottomRight = User.ScreenPoint(Button(0), size);
    shown.Button = {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
    LeaveMenus(User);
    return shown;
  }
};

TEST_P(OxToolBarDockedMenuOnScreen, TheMenuLeavesItsButtonFree) {
  TXDriver::Run([&](TXDriver& User) {
    const TBottomPanel panel(User, GetParam().Panel);
    TRect work;
    User.Gui([&] { work = Screen->MonitorFromPoint({0, 0}).WorkareaRect; });
    User.Gui([&] { Dock(work); });
    ASSERT_TRUE(User.ShowActive(form.get()));
    const TShown shown = DropFilesMenu(User);
    ASSERT_FALSE(shown.Menu.IsEmpty()) << "the menu's window is on the screen";
    const TRect& m = shown.Menu;
    const TRect& b = shown.Button;
    EXPECT_FALSE(m.Left < b.Right && b.Left < m.Right && m.Top < b.Bottom && b.Top < m.Bottom)
        << "the menu (" << m.Left << "," << m.Top << ")-(" << m.Right << "," << m.Bottom << ") covers the button ("
        << b.Left << "," << b.Top << ")-(" << b.Right << "," << b.Bottom << ")";
    if (GetParam().Dock == TDockAlign::daBottom) {
      EXPECT_LE(m.Bottom, b.Top) << "it ends above the button";
      EXPECT_LT(b.Top - m.Bottom, 10) << "just above it";
      EXPECT_GE(m.Top, work.Top) << "inside the work area";
    } else if (GetParam().Dock == TDockAlign::daLeft) {
      EXPECT_GE(m.Left, b.Right) << "it starts on the button's right";
      EXPECT_LT(m.Left - b.Right, 10) << "just beside it";
      EXPECT_LE(m.Right, work.Right) << "inside the work area";
    } else {
      EXPECT_LE(m.Right, b.Left) << "it ends on the button's left";
      EXPECT_LT(b.Left - m.Right, 10) << "just beside it";
    }
  });
  EXPECT_EQ(file->Count(), GetParam().Items + (GetParam().WideCaption ? 1 : 0)) << "the items went home";
}

INSTANTIATE_TEST_SUITE_P(Table, OxToolBarDockedMenuOnScreen,
                         testing::Values(TDockedMenuCase{"SixItemsBottom", TDockAlign::daBottom, 6},
                                         TDockedMenuCase{"FifteenItemsBottom", TDockAlign::daBottom, 15},
                                         TDockedMenuCase{"TallerThanTheRoomAboveBottom", TDockAlign::daBottom, 80},
                                         TDockedMenuCase{"SixItemsBottomAboveAPanel", TDockAlign::daBottom, 6, false, 200},
                                         TDockedMenuCase{"SixItemsRight", TDockAlign::daRight, 6},
                                         TDockedMenuCase{"SixItemsRightNearTheScreensEdge", TDockAlign::daRight, 6, true},
                                         TDockedMenuCase{"WiderThanBothSidesLeft", TDockAlign::daLeft, 6, false, 0, 150}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A top-level item's command may take the menu off the bar or put another
// one there, which frees the bar's buttons, the one clicked too: the bar
// then drops nothing and shows the buttons of the menu it holds now.
struct OxToolBarMenuChangedByItsCommandOnScreen : OxToolBarMenuBarAsUserOnScreen {
  std::unique_ptr<TMainMenu> other = std::make_unique<TMainMenu>(nullptr);
  struct TChange {
    const char* Name;
    TMainMenu* Menu;  // the one Edit's command puts on the bar
    String Buttons;   // the buttons' captions it shows then
  };
  std::vector<TChange> changes;
  bool changed = false;

  OxToolBarMenuChangedByItsCommandOnScreen() {
    AddItem(AddItem(other->Items(), "&Tools"), "&Options");
    changes = {{"cleared", nullptr, ""}, {"replaced", other.get(), "&Tools"}};
  }
  ~OxToolBarMenuChangedByItsCommandOnScreen() override { toolBar->SetMenu(nullptr); }

  String ButtonCaptions() {
    String all;
    for (int i = 0; i < toolBar->GetItemCount(); ++i)
      if (auto* button = Button(i)) all += (i ? "," : "") + button->Caption();
    return all;
  }
  // Edit's command makes the change; the bar starts again from the menu
  // File, Edit, Help.
  void Arm(TXDriver& User, const TChange& Change) {
    User.Gui([&] {
      toolBar->SetMenu(menu.get());
      changed = false;
      edit->OnClick = [this, &Change](TObject*) {
        changed = true;
        toolBar->SetMenu(Change.Menu);
      };
    });
  }
  // What the user sees once the command ran: no menu open and the buttons
  // of the menu the bar holds now, which still drop their menus.
  void ExpectChanged(TXDriver& User, const TChange& Change) {
    ASSERT_TRUE(User.WaitForGui([this] { return changed; })) << Change.Name;
    EXPECT_TRUE(User.WaitForGui([] { return !ActiveMenuWindow(); })) << Change.Name << ": nothing dropped";
    User.Gui([this] { toolBar->LeaveMenuMode(); });
    String captions;
    User.Gui([&] { captions = ButtonCaptions(); });
    EXPECT_EQ(captions, Change.Buttons) << Change.Name;
    if (!Change.Menu) return;
    User.Click(Button(0));
    EXPECT_TRUE(MenuShown(User, "&Options")) << Change.Name << ": the new button drops its menu";
    LeaveMenus(User);
  }
};

TEST_F(OxToolBarMenuChangedByItsCommandOnScreen, AClickOnEdit) {
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(form.get()));
    for (const TChange& change : changes) {
      Arm(User, change);
      User.Click(Button(1));
      ExpectChanged(User, change);
    }
  });
}

TEST_F(OxToolBarMenuChangedByItsCommandOnScreen, MovingThePointerFromFileOntoEdit) {
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(form.get()));
    for (const TChange& change : changes) {
      Arm(User, change);
      User.Click(Button(0));
      ASSERT_TRUE(MenuShown(User, "&Open")) << change.Name;
      User.Glide(User.ScreenPoint(Button(1)));
      ExpectChanged(User, change);
    }
  });
  EXPECT_EQ(Captions(file), "&Open,&Save") << "File's items went home";
}

}  // namespace
