// Dragging a toolbar by its grip or its floating caption, tearing it off,
// floating and docking it, closing it, and its floating state between runs.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <utility>

#include "components/office/OxFloatingWindow.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxOptionSelector.h"
#include "components/office/OxToolBarButton.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/MessageFilter.h"
#include "framework/controls/Messages.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/WinApi.h"
#include "framework/core/EventLoop.h"
#include "framework/core/IniFiles.h"
#include "support/ProcessUntil.h"
#include "support/TempDir.h"
#include "support/XDriver.h"
#include "tests/components/office/DockFixture.h"

using testing_support::ProcessUntil;

namespace {

struct Docking : DockFixture {
  TOxToolBar* Bar = nullptr;

  Docking() {
    Form->Show();
    Bar = new TOxToolBar(Form.get());
    Bar->SetName("Buttons");
    PutInto(Bar, Panel);
    for (int i = 0; i < 3; ++i) {
      auto* control = new TPanel(Form.get());
      control->SetBounds(100 + 22 * i, 2, 22, 22);
      PutInto(control, Bar);
    }
  }
  // The client point of the toolbar that lies on screen point P.
  TPoint At(const TPoint& P) const { return Bar->ScreenToClient(P); }
  TPoint PanelScreen(int X, int Y) const { return Panel->ClientToScreen({X, Y}); }
  // Presses at client point From of the toolbar and, inside the drag that
  // starts, moves the mouse to each screen point Moves gives, then lets go.
  void DragBy(const TPoint& From, const std::vector<std::function<TPoint()>>& Moves) {
    MovesDone = false;
    PressReturned = false;
    PostOnceDragging(Moves);
    GuiTest::MouseDown(Bar, From);
    PressReturned = true;
    ASSERT_TRUE(ProcessUntil([this] { return MovesDone; }));
  }
  bool MovesDone = true;
  bool PressReturned = true;
  // The press handles the events waiting before it (while its window comes
  // on screen, for as long as that takes); the moves wait for the drag to
  // have started, or for the press to be over when it started none.
  void PostOnceDragging(const std::vector<std::function<TPoint()>>& Moves) {
    EventLoop::PostToMainThread([this, Moves] {
      if (!Bar->IsDragging() && !PressReturned) return PostOnceDragging(Moves);
      TPoint last;
      for (const auto& move : Moves) GuiTest::MouseMove(Bar, At(last = move()));
      GuiTest::MouseUp(Bar, At(last));
      MovesDone = true;
    });
  }
  // Presses Button at client point From and, once the drag runs, takes
  // each step in a turn of its own of the drag's loop, which looks between
  // them whether the drag goes on.
  void DragInSteps(const TPoint& From, TMouseButton Button, std::vector<std::function<void()>> Steps) {
    MovesDone = false;
    PressReturned = false;
    PostStep(std::make_shared<std::vector<std::function<void()>>>(std::move(Steps)), 0);
    GuiTest::MouseDown(Bar, From, Button);
    PressReturned = true;
    ASSERT_TRUE(ProcessUntil([this] { return MovesDone; }));
  }
  void PostStep(std::shared_ptr<std::vector<std::function<void()>>> Steps, size_t Next) {
    EventLoop::PostToMainThread([this, Steps, Next] {
      if (Next == 0 && !Bar->IsDragging() && !PressReturned) return PostStep(Steps, 0);
      if (Next == Steps->size()) {
        MovesDone = true;
        return;
      }
      (*Steps)[Next]();
      PostStep(Steps, Next + 1);
    });
  }
  TPoint Grip() const { return {3, Bar->Height() / 2}; }
  TPoint Caption() const { return {10, 5}; }
};

struct TearOffCase {
  const char* Name;
  int Above;  // pixels above the dock panel the pointer goes
  bool Floats;
};
void PrintTo(const TearOffCase& Case, std::ostream* Out) { *Out << Case.Name; }

class TearOff : public Docking, public testing::WithParamInterface<TearOffCase> {};

TEST_P(TearOff, AToolBarDraggedOffItsPanelFloatsOnlyBeyondTheThreshold) {
  const TearOffCase& c = GetParam();
  const HWND window = Bar->Handle();
  DragBy(Grip(), {[&] { return PanelScreen(40, -c.Above); }});
  EXPECT_EQ(Bar->IsFloating(), c.Floats);
  EXPECT_FALSE(Bar->IsDragging());
  EXPECT_EQ(Bar->WindowHost(), window) << "the toolbar keeps its window through the drag";
  if (c.Floats) {
    ASSERT_NE(Bar->FloatingWindow(), nullptr);
    EXPECT_EQ(Bar->Parent(), Bar->FloatingWindow());
    EXPECT_EQ(Panel->Rows()->Count(), 0) << "it left its row";
  } else {
    EXPECT_EQ(Bar->Parent(), Panel);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, TearOff,
                         testing::Values(TearOffCase{"TwentyPixelsAboveStaysDocked", 20, false},
                                         TearOffCase{"TwentySevenPixelsAboveFloats", 27, true}),
                         [](const testing::TestParamInfo<TearOffCase>& Info) { return Info.param.Name; });

// A glow button clicked in the option selector of a docked toolbar closes it.
TEST_F(Docking, ClickingAGlowButtonClosesTheOptionSelector) {
  auto* button = new TOxGlowButton(Form.get());
  PutInto(button, Bar);
  Bar->SetAutoOptionMenu(true);
  Bar->ShowOptionSelector(200, 200, true);
  ASSERT_TRUE(Bar->OptionSelectorVisible());
  button->Click();
  EXPECT_FALSE(Bar->OptionSelectorVisible());
}

TEST_F(Docking, WithoutAllowFloatingAToolBarOnlyMovesWithinItsPanel) {
  Bar->SetAllowFloating(false);
  DragBy(Grip(), {[&] { return PanelScreen(40, -60); }});
  EXPECT_FALSE(Bar->IsFloating());
  EXPECT_EQ(Bar->Parent(), Panel);
}

TEST_F(Docking, ALockedToolBarsGripNeitherDragsNorShowsTheMoveCursor) {
  Bar->SetLocked(true);
  GuiTest::MouseMove(Bar, Grip());
  EXPECT_NE(Bar->Cursor(), crSizeAll);
  const int left = Bar->Left();
  GuiTest::MouseDown(Bar, Grip());
  GuiTest::MouseMove(Bar, {Grip().X + 50, Grip().Y});
  GuiTest::MouseUp(Bar, {Grip().X + 50, Grip().Y});
  EXPECT_EQ(Bar->Left(), left);
  Bar->SetLocked(false);
  GuiTest::MouseMove(Bar, Grip());
  EXPECT_EQ(Bar->Cursor(), crSizeAll);
  GuiTest::MouseMove(Bar, {60, 10});
  EXPECT_EQ(Bar->Cursor(), crDefault);
}

struct DockCase {
  const char* Name;
  int Below;  // pixels below the dock panel's bottom edge the pointer goes
  bool Docks;
};
void PrintTo(const DockCase& Case, std::ostream* Out) { *Out << Case.Name; }

class DockAgain : public Docking, public testing::WithParamInterface<DockCase> {};

TEST_P(DockAgain, AFloatingToolBarDocksWhenThePointerComesNearThePanel) {
  const DockCase& c = GetParam();
  Bar->FloatAt(Form->Left() + 200, Form->Top() + 250, true);
  ASSERT_TRUE(Bar->IsFloating());
  bool docked = false;
  Bar->OnDocked = [&](TObject*, TOxDockPanel* Into) { docked = Into == Panel; };
  DragBy(Caption(), {[&] { return PanelScreen(100, Panel->Height() - 1 + c.Below); }});
  EXPECT_EQ(!Bar->IsFloating(), c.Docks);
  EXPECT_EQ(docked, c.Docks);
  if (c.Docks) {
    EXPECT_EQ(Bar->Parent(), Panel);
    EXPECT_EQ(Bar->FloatingWindow(), nullptr) << "the window is done with";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DockAgain,
                         testing::Values(DockCase{"TenPixelsBelowDocks", 10, true},
                                         DockCase{"SixteenPixelsBelowDoesNot", 16, false}),
                         [](const testing::TestParamInfo<DockCase>& Info) { return Info.param.Name; });

TEST_F(Docking, AToolBarNeverDocksWhereItMayNot) {
  auto* left = new TOxDockPanel(Form.get());
  left->SetAlign(TDockAlign::daLeft);
  left->SetParent(Form.get());
  Bar->SetDockableTo({TDockAlign::daTop});
  Bar->FloatAt(Form->Left() + 300, Form->Top() + 250, true);
  DragBy(Caption(), {[&] { return left->ClientToScreen({2, 100}); }});
  EXPECT_TRUE(Bar->IsFloating());
}

TEST_F(Docking, TheFloatingWindowHidesAndShowsWithItsForm) {
  Bar->FloatAt(Form->Left() + 200, Form->Top() + 250, true);
  TFloatingWindow* window = Bar->FloatingWindow();
  ASSERT_TRUE(window->Visible());
  Form->Hide();
  EXPECT_TRUE(ProcessUntil([&] { return !window->Visible(); }));
  Form->Show();
  EXPECT_TRUE(ProcessUntil([&] { return window->Visible(); }));
}

// A floating toolbar closes by its close button, or its window is closed
// from outside (the window manager's close, which the form's Close stands
// for): either way the same.
struct CloseWay {
  const char* Name;
  void (*Close)(TOxToolBar* Bar);
};
void PrintTo(const CloseWay& Way, std::ostream* Out) { *Out << Way.Name; }

class Closing : public Docking, public testing::WithParamInterface<CloseWay> {};

TEST_P(Closing, AFloatingToolBarDocksBackOrHides) {
  const auto close = GetParam().Close;
  int closed = 0;
  Bar->OnClose = [&](TObject*) { ++closed; };
  Bar->SetAutoDockOnClose(true);
  Bar->FloatAt(Form->Left() + 200, Form->Top() + 250, true);
  close(Bar);
  EXPECT_EQ(Bar->Parent(), Panel);
  EXPECT_EQ(Bar->FloatingWindow(), nullptr) << "the window is done with";
  EXPECT_EQ(closed, 0);
  Bar->SetAutoDockOnClose(false);
  Bar->FloatAt(Form->Left() + 200, Form->Top() + 250, true);
  TFloatingWindow* window = Bar->FloatingWindow();
  // Handlers that close it again, as the window hides or once it is
  // closed, close nothing more (bounded, so that a fault fails here rather
  // than running out of stack).
  Bar->OnClose = [&](TObject*) {
    if (++closed < 10) close(Bar);
  };
  window->OnHide = [&](TObject*) {
    if (closed < 10) close(Bar);
  };
  close(Bar);
  EXPECT_TRUE(Bar->IsFloating());
  EXPECT_FALSE(Bar->Visible());
  EXPECT_FALSE(window->Visible());
  EXPECT_EQ(closed, 1);
  close(Bar);
  EXPECT_EQ(closed, 1) << "closing what is closed fires nothing";
  Bar->Show();
  EXPECT_TRUE(window->Visible()) << "showing the toolbar shows its window";
}

INSTANTIATE_TEST_SUITE_P(Ways, Closing,
                         testing::Values(CloseWay{"ByItsCloseButton", [](TOxToolBar* Bar) { Bar->CloseFloating(); }},
                                         CloseWay{"ByItsWindowsClose",
                                                  [](TOxToolBar* Bar) { Bar->FloatingWindow()->Close(); }}),
                         [](const testing::TestParamInfo<CloseWay>& Info) { return Info.param.Name; });

// A panel whose rows are fixed and full refuses a toolbar put onto it: the
// toolbar stays where it was, as it was. A floating toolbar closed to dock
// back into such a panel keeps floating in its window.
struct RefusalCase {
  const char* Name;
  bool Floating;
};
void PrintTo(const RefusalCase& Case, std::ostream* Out) { *Out << Case.Name; }

class Refused : public Docking, public testing::WithParamInterface<RefusalCase> {
protected:
  // The panel's one row takes a full-size toolbar, and its rows are fixed
  // once it has loaded again.
  void FillAndLock(TOxDockPanel* Target) {
    Target->BeginLoading();
    auto* full = new TOxToolBar(Form.get());
    full->SetFullSize(true);
    PutInto(full, Target);
    Target->SetLockHeight(true);
    Target->EndLoading();
  }
};

TEST_P(Refused, APanelWithNoRoomLeavesTheToolBarWhereItWas) {
  const bool floating = GetParam().Floating;
  TOxDockPanel* full = Panel;
  if (floating) {
    Bar->SetAutoDockOnClose(true);
    Bar->FloatAt(Form->Left() + 200, Form->Top() + 250, true);
  } else {
    full = new TOxDockPanel(Form.get());
    full->SetAlign(TDockAlign::daBottom);
    full->SetParent(Form.get());
  }
  FillAndLock(full);
  ASSERT_TRUE(full->Rows()->Locked());
  const TWinControl* parent = Bar->Parent();
  TFloatingWindow* window = Bar->FloatingWindow();
  const int row = Bar->RowIndex();
  int docked = 0, closed = 0;
  Bar->OnDocked = [&](TObject*, TOxDockPanel*) { ++docked; };
  Bar->OnClose = [&](TObject*) { ++closed; };
  if (floating)
    Bar->CloseFloating();
  else
    PutInto(Bar, full);
  EXPECT_EQ(Bar->Parent(), parent);
  EXPECT_EQ(Bar->DockPanel(), floating ? nullptr : Panel);
  EXPECT_EQ(Bar->RowIndex(), row);
  EXPECT_EQ(Bar->IsFloating(), floating);
  EXPECT_EQ(Bar->FloatingWindow(), window);
  EXPECT_TRUE(Bar->Visible());
  if (window) EXPECT_TRUE(window->Visible()) << "the toolbar floats on, in sight";
  EXPECT_EQ(full->ToolBarCount(), 1) << "the panel took nothing";
  EXPECT_EQ(full->Rows()->GetRow(0)->ToolBarCount(), 1);
  if (!floating) EXPECT_EQ(Panel->Rows()->GetRow(row)->ToolBars(0), Bar) << "it keeps its row";
  EXPECT_EQ(docked + closed, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Refused,
                         testing::Values(RefusalCase{"Docked", false}, RefusalCase{"FloatingClosedToDockBack", true}),
                         [](const testing::TestParamInfo<RefusalCase>& Info) { return Info.param.Name; });

// A toolbar put onto a plain panel, or given no parent at all, is free: it
// leaves its dock panel's row, and a floating one's window goes, whatever
// the form's visibility does afterwards.
struct LeavingCase {
  const char* Name;
  bool Floating;
  bool ToPlainPanel;  // else to no parent
};
void PrintTo(const LeavingCase& Case, std::ostream* Out) { *Out << Case.Name; }

class Leaving : public Docking, public testing::WithParamInterface<LeavingCase> {};

TEST_P(Leaving, AToolBarLeftFreeLeavesItsPanelAndItsWindow) {
  const LeavingCase& c = GetParam();
  auto* plain = new TPanel(Form.get());
  plain->SetBounds(10, 100, 300, 100);
  plain->SetParent(Form.get());
  if (c.Floating) Bar->FloatAt(Form->Left() + 200, Form->Top() + 250, true);
  TWeakRef<TFloatingWindow> window = Bar->FloatingWindow();
  PutInto(Bar, c.ToPlainPanel ? plain : nullptr);
  EXPECT_EQ(Bar->DockState(), TDockState::dsFree);
  EXPECT_EQ(Bar->DockPanel(), nullptr);
  EXPECT_EQ(Panel->ToolBarCount(), 0);
  EXPECT_EQ(Panel->Rows()->Count(), 0) << "no empty row is left behind";
  EXPECT_EQ(Bar->FloatingWindow(), nullptr);
  if (window) EXPECT_FALSE(window->Visible());
  Form->Hide();
  Bar->Perform(WM_TIMER, 500, 0);
  Form->Show();
  Bar->Perform(WM_TIMER, 500, 0);
  if (window) EXPECT_FALSE(window->Visible()) << "the form's visibility does not bring it back";
  EXPECT_TRUE(ProcessUntil([&] { return !window; })) << "the window is freed";
  PutInto(Bar, Panel);
  EXPECT_EQ(Bar->DockPanel(), Panel) << "it docks again";
  EXPECT_EQ(Panel->ToolBarCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, Leaving,
                         testing::Values(LeavingCase{"DockedToAPlainPanel", false, true},
                                         LeavingCase{"DockedToNone", false, false},
                                         LeavingCase{"FloatingToAPlainPanel", true, true},
                                         LeavingCase{"FloatingToNone", true, false}),
                         [](const testing::TestParamInfo<LeavingCase>& Info) { return Info.param.Name; });

// Any button starts a drag on the grip; only the left button's release ends
// it: the pressed button let go, the toolbar still follows the pointer.
class OtherButtonDrag : public Docking, public testing::WithParamInterface<TMouseButton> {};

TEST_P(OtherButtonDrag, EndsOnlyWithTheLeftRelease) {
  const TMouseButton button = GetParam();
  const int left = Bar->Left();
  const int y = Bar->Top() + Bar->Height() / 2;
  const auto pointerAt = [&](int Dx) { return PanelScreen(left + Grip().X + Dx, y); };
  std::vector<int> lefts;
  std::vector<bool> dragging;
  const auto note = [&] {
    lefts.push_back(Bar->Left());
    dragging.push_back(Bar->IsDragging());
  };
  DragInSteps(Grip(), button,
              {[&] { GuiTest::MouseMove(Bar, At(pointerAt(50))); }, note,
               [&] { GuiTest::MouseUp(Bar, At(pointerAt(50)), button); },
               [&] { GuiTest::MouseMove(Bar, At(pointerAt(100))); }, note,
               [&] { GuiTest::MouseUp(Bar, At(pointerAt(100))); }});
  EXPECT_EQ(dragging, (std::vector<bool>{true, true})) << "the pressed button let go, the drag goes on";
  EXPECT_EQ(lefts, (std::vector<int>{left + 50, left + 100})) << "the toolbar follows the pointer";
  EXPECT_FALSE(Bar->IsDragging()) << "the left release ends it";
  EXPECT_EQ(Bar->Left(), left + 100);
}

INSTANTIATE_TEST_SUITE_P(Buttons, OtherButtonDrag, testing::Values(TMouseButton::mbRight, TMouseButton::mbMiddle),
                         [](const testing::TestParamInfo<TMouseButton>& Info) {
                           return Info.param == TMouseButton::mbRight ? "Right" : "Middle";
                         });

TEST_F(Docking, AFloatingToolBarForgetsAFreedPanelAndClosesWithoutDocking) {
  Bar->SetAutoDockOnClose(true);
  Bar->FloatAt(Form->Left() + 200, Form->Top() + 250, true);
  ASSERT_EQ(Bar->LastDockPanel(), Panel);
  delete Panel;
  EXPECT_EQ(Bar->LastDockPanel(), nullptr);
  Bar->CloseFloating();
  EXPECT_TRUE(Bar->IsFloating());
  EXPECT_FALSE(Bar->Visible());
}

// A toolbar that belongs to another form outlives the form it floated
// from; its window no longer follows that form's visibility.
TEST_F(Docking, AToolBarFloatingFromAFormThatIsFreedKeepsFloating) {
  TForm owner(nullptr);
  auto* bar = new TOxToolBar(&owner);
  PutInto(bar, Panel);
  bar->FloatAt(Form->Left() + 200, Form->Top() + 250, true);
  Form.reset();
  bar->Perform(WM_TIMER, 500, 0);
  EXPECT_TRUE(bar->IsFloating());
  EXPECT_TRUE(bar->FloatingWindow()->Visible());
}

TEST_F(Docking, FloatingAtAPointOffTheScreenLandsOnTheNearestWorkArea) {
  Bar->FloatAt(-5000, 99999, true);
  TFloatingWindow* window = Bar->FloatingWindow();
  const TRect work = Screen->MonitorFromPoint({-5000, 99999}).WorkareaRect;
  EXPECT_EQ(window->Left(), work.Left);
  EXPECT_EQ(window->Top() + window->Height(), work.Bottom);
}

// On a window system: the whole way, in one drag.
struct DockingOnScreen : Docking {};

TEST_F(DockingOnScreen, AToolBarTornOffFloatsFollowsThePointerAndDocksAgain) {
  std::vector<bool> floating;
  TPoint windowAt;
  DragBy(Grip(), {[&] { return PanelScreen(40, -60); },
                  [&] {
                    floating.push_back(Bar->IsFloating());
                    if (Bar->FloatingWindow()) windowAt = Bar->FloatingWindow()->BoundsRect().TopLeft();
                    return PanelScreen(70, -50);
                  },
                  [&] {
                    floating.push_back(Bar->IsFloating());
                    if (Bar->FloatingWindow()) {
                      EXPECT_EQ(Bar->FloatingWindow()->BoundsRect().TopLeft(), (TPoint{windowAt.X + 30, windowAt.Y + 10}))
                          << "the window follows the pointer";
                    }
                    return PanelScreen(100, Panel->Height() + 5);
                  }});
  EXPECT_EQ(floating, (std::vector<bool>{true, true}));
  EXPECT_FALSE(Bar->IsFloating());
  EXPECT_EQ(Bar->Parent(), Panel);
  EXPECT_EQ(Bar->FloatingWindow(), nullptr);
  EXPECT_EQ(Panel->Rows()->Count(), 1);
}

// Driven as a user drives it, through the X server under the window
// manager: the grip or caption pressed, the pointer moved, the button let go.
struct DockingDrivenOnScreen : Docking {
  // Where the floating window stands on the screen, as the server shows it.
  static std::optional<TPoint> FloatingAt(TXDriver& User, TOxToolBar* Bar) {
    TFloatingWindow* window = nullptr;
    User.Gui([&] { window = Bar->FloatingWindow(); });
    if (!window) return std::nullopt;
    const unsigned long id = User.WindowOf(window);
    for (const TXWindow& shown : User.ShownWindows())
      if (shown.Id == id) return shown.Bounds.TopLeft();
    return std::nullopt;
  }
  DockingDrivenOnScreen() {
    AddMessageFilter(this, [this](TMsg& Msg) {
      Presses += Msg.Message == WM_LBUTTONDOWN;
      return false;
    });
  }
  ~DockingDrivenOnScreen() override {
    RemoveMessageFilter(this);
    RemoveMessageFilter(&HeardAt);
  }
  // From now on notes where the pointer's moves the program handles went.
  // The drag takes the moves before the filters that were there when it
  // began, so this one goes in front once the drag runs.
  void HearMoves(TXDriver& User) {
    User.Gui([&] {
      AddMessageFilter(&HeardAt, [this](TMsg& Msg) {
        if (Msg.Message == WM_MOUSEMOVE) HeardAt = Msg.Pt;
        return false;
      });
    });
  }
  // Waits until the program has handled the pointer's move to ScreenPos.
  bool WaitUntilHeard(TXDriver& User, const TPoint& ScreenPos) {
    return User.WaitForGui([&] { return HeardAt == ScreenPos; });
  }
  // Waits until the screen shows the floating window where the program has
  // put it, and answers that place.
  static std::optional<TPoint> SettledFloatingAt(TXDriver& User, TOxToolBar* Bar) {
    std::optional<TPoint> shown;
    User.WaitFor([&] {
      std::optional<TPoint> placed;
      User.Gui([&] {
        if (Bar->FloatingWindow()) placed = Bar->FloatingWindow()->BoundsRect().TopLeft();
      });
      shown = FloatingAt(User, Bar);
      return shown && shown == placed;
    });
    return shown;
  }
  // Clicks the grip and goes on once the program has the press, while the
  // release may still wait with what the script does next. Not sooner: a
  // window manager that holds a press back for its focus click may report
  // the release where the pointer went meanwhile, and that is a drag.
  void ClickGrip(TXDriver& User) {
    int before = 0;
    User.Gui([&] { before = Presses; });
    User.ClickAt(Bar, Grip());
    EXPECT_TRUE(User.WaitForGui([&] { return Presses > before; })) << "the program has the grip's press";
  }
  int Presses = 0;      // left presses the program took
  TPoint HeardAt{-1, -1};  // where the last move the program handled went
};

TEST_F(DockingDrivenOnScreen, AToolBarTornOffByItsGripFollowsThePointerUntilTheButtonIsLetGo) {
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(Form.get()));
    const TPoint grip = User.ScreenPoint(Bar, Grip());
    User.MoveTo(grip);
    User.Press();
    ASSERT_TRUE(User.WaitForGui([&] { return Bar->IsDragging(); }));
    HearMoves(User);
    const TPoint torn{grip.X + 20, grip.Y - 80};
    User.Glide(torn);
    ASSERT_TRUE(User.WaitForGui([&] { return Bar->IsFloating(); })) << "torn off";
    // The moves after the one that tore it off still move the window: its
    // place counts once the program has handled the last one.
    ASSERT_TRUE(WaitUntilHeard(User, torn));
    const std::optional<TPoint> settled = SettledFloatingAt(User, Bar);
    ASSERT_TRUE(settled);
    const TPoint tornAt = *settled;
    User.Glide({grip.X + 120, grip.Y - 40});
    // By the pointer's move, give or take what a window manager adds as it
    // places the window.
    EXPECT_TRUE(User.WaitFor([&] {
      const std::optional<TPoint> at = FloatingAt(User, Bar);
      return at && std::abs(at->X - (tornAt.X + 100)) <= 20 && std::abs(at->Y - (tornAt.Y + 40)) <= 20;
    })) << "the window follows the pointer";
    User.Release();
    EXPECT_TRUE(User.WaitForGui([&] { return !Bar->IsDragging(); })) << "letting go ends the drag";
    const TPoint leftAt = *FloatingAt(User, Bar);
    User.Click({grip.X + 300, grip.Y + 150});
    User.Glide({grip.X + 250, grip.Y + 100});
    EXPECT_TRUE(User.WaitForGui([&] { return !Bar->IsDragging(); }));
    EXPECT_EQ(FloatingAt(User, Bar), leftAt) << "the next click does not move it";
  });
}

TEST_F(DockingDrivenOnScreen, AFloatingToolBarDraggedOntoThePanelDocksUnderThePointerAndFollowsItAlongTheRow) {
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(Form.get()));
    User.Gui([&] { Bar->FloatAt(Form->Left() + 200, Form->Top() + 250, true); });
    ASSERT_TRUE(User.WaitFor([&] { return FloatingAt(User, Bar).has_value(); }));
    ASSERT_TRUE(User.WaitUntilShown(Bar));
    User.MoveTo(Bar, Caption());
    User.Press();
    ASSERT_TRUE(User.WaitForGui([&] { return Bar->IsDragging(); }));
    const TPoint row = User.ScreenPoint(Panel, {300, 5});
    User.Glide(row);
    ASSERT_TRUE(User.WaitForGui([&] { return !Bar->IsFloating(); })) << "docked";
    // From the next move on the grip stays under the pointer: the toolbar
    // goes where it is dragged, not to the row's start.
    const auto gripUnder = [&](int X) {
      int left = 0;
      User.Gui([&] { left = Panel->ClientToScreen({Bar->Left(), 0}).X; });
      return left <= X && X < left + 40;
    };
    User.Glide({row.X + 10, row.Y}, 2);
    EXPECT_TRUE(User.WaitFor([&] { return gripUnder(row.X + 10); })) << "docked under the pointer";
    User.Glide({row.X + 150, row.Y});
    EXPECT_TRUE(User.WaitFor([&] { return gripUnder(row.X + 150); })) << "follows along the row";
    User.Release();
    EXPECT_TRUE(User.WaitForGui([&] { return !Bar->IsDragging(); })) << "letting go ends the drag";
    int left = 0;
    User.Gui([&] { left = Bar->Left(); });
    ClickGrip(User);
    User.Glide({row.X + 150, row.Y - 100});
    EXPECT_TRUE(User.WaitForGui([&] { return !Bar->IsDragging(); })) << "the click's drag ends as it is let go";
    bool floating = true;
    User.Gui([&] {
      floating = Bar->IsFloating();
      left -= Bar->Left();
    });
    EXPECT_FALSE(floating) << "the next click does not tear it off";
    EXPECT_EQ(left, 0);
  });
}

// Dragged with the right button, the toolbar follows the pointer past the
// right button's release, until the left button is let go.
TEST_F(DockingDrivenOnScreen, ADragStartedWithTheRightButtonEndsOnlyWithTheLeftRelease) {
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(Form.get()));
    const TPoint grip = User.ScreenPoint(Bar, Grip());
    int left = 0;
    User.Gui([&] { left = Bar->Left(); });
    const auto leftIs = [&](int Expected) {
      bool dragging = false;
      int now = 0;
      User.Gui([&] {
        dragging = Bar->IsDragging();
        now = Bar->Left();
      });
      EXPECT_TRUE(dragging) << "still dragging";
      EXPECT_EQ(now, Expected) << "the toolbar follows the pointer";
    };
    User.MoveTo(grip);
    User.Press(TMouseButton::mbRight);
    ASSERT_TRUE(User.WaitForGui([&] { return Bar->IsDragging(); }));
    HearMoves(User);
    const TPoint first{grip.X + 60, grip.Y};
    User.Glide(first);
    ASSERT_TRUE(WaitUntilHeard(User, first));
    leftIs(left + 60);
    User.Release(TMouseButton::mbRight);
    const TPoint second{grip.X + 120, grip.Y};
    User.Glide(second);
    ASSERT_TRUE(WaitUntilHeard(User, second));
    leftIs(left + 120);
    User.Press();
    User.Release();
    EXPECT_TRUE(User.WaitForGui([&] { return !Bar->IsDragging(); })) << "the left release ends the drag";
  });
}

// A floating toolbar put onto a plain panel shows there, and its floating
// window leaves the screen for good: showing the form again does not bring
// it back.
TEST_F(DockingDrivenOnScreen, AFloatingToolBarPutOntoAPlainPanelTakesItsWindowOffTheScreen) {
  auto* plain = new TPanel(Form.get());
  plain->SetBounds(10, 100, 300, 100);
  plain->SetParent(Form.get());
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(Form.get()));
    User.Gui([&] { Bar->FloatAt(Form->Left() + 200, Form->Top() + 250, true); });
    ASSERT_TRUE(User.WaitFor([&] { return FloatingAt(User, Bar).has_value(); }));
    TFloatingWindow* window = nullptr;
    User.Gui([&] { window = Bar->FloatingWindow(); });
    const unsigned long id = User.WindowOf(window);
    const auto shown = [&](unsigned long Id) {
      for (const TXWindow& top : User.ShownWindows())
        if (top.Id == Id) return true;
      return false;
    };
    const auto windowShown = [&] { return shown(id); };
    User.Gui([&] { PutInto(Bar, plain); });
    EXPECT_TRUE(User.WaitFor([&] { return !windowShown(); })) << "the floating window leaves the screen";
    // The form hidden and shown again, the visibility timer ticking with
    // each.
    User.Gui([&] {
      Form->Hide();
      Bar->Perform(WM_TIMER, 500, 0);
      Form->Show();
      Bar->Perform(WM_TIMER, 500, 0);
    });
    EXPECT_TRUE(User.WaitUntilShown(Bar)) << "the toolbar shows on its panel";
    EXPECT_FALSE(windowShown()) << "the form shown again does not bring the window back";
  });
}

// A click on a docked toolbar's grip is a drag that ends where it began:
// the click after it, on another control of the form, is a click there.
TEST_F(DockingDrivenOnScreen, TheClickAfterAClickOnTheGripReachesItsControl) {
  auto* button = new TButton(Form.get());
  button->SetBounds(300, 200, 90, 30);
  button->SetParent(Form.get());
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(Form.get()));
    // The button's click may come in one go with the grip's release, while
    // the drag still runs. It went astray in some runs only: it is tried
    // several times.
    for (int round = 1; round <= 8; ++round) {
      SCOPED_TRACE(round);
      ClickGrip(User);
      User.Click(button);
      EXPECT_TRUE(User.WaitForGui([&] { return clicks == round; })) << "the button took the click";
      if (clicks != round) return;
    }
  });
  EXPECT_FALSE(Bar->IsFloating());
}

// Caption buttons stand as long as their captions along a vertical bar. A
// toolbar of them dragged off a left panel floats in rows as thick as the
// bar was, and docks at the top one row high: its buttons never keep their
// lengths along the vertical bar as their height.
TEST_F(DockingDrivenOnScreen, AToolBarDraggedOffALeftPanelFloatsAndDocksAtTheTopOneRowHigh) {
  auto* side = new TDesignedDockPanel(Form.get());
  side->SetName("Side");
  side->SetAlign(TDockAlign::daLeft);
  side->SetParent(Form.get());
  auto* words = new TOxToolBar(Form.get());
  words->SetName("Words");
  PutInto(words, side);
  for (const char* caption : {"Alpha", "Beta", "Gamma"}) {
    auto* button = new TOxToolBarButton(Form.get());
    button->SetCaption(caption);
    button->SetShowCaption(true);
    PutInto(button, words);
  }
  // The places across the bar its buttons take: one row of buttons 4 less
  // than the row is thick.
  const auto rows = [words] {
    std::set<std::pair<int, int>> rows;
    for (int i = 0; i < words->GetItemCount(); ++i) rows.insert({words->GetItem(i)->Top(), words->GetItem(i)->Height()});
    return rows;
  };
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(Form.get()));
    int thickness = 0;
    User.Gui([&] {
      ASSERT_TRUE(words->IsVertical());
      thickness = words->Width();
    });
    const TPoint grip = User.ScreenPoint(words, {thickness / 2, 3});
    User.MoveTo(grip);
    User.Press();
    ASSERT_TRUE(User.WaitForGui([&] { return words->IsDragging(); }));
    User.Glide({grip.X + 250, grip.Y + 40});
    ASSERT_TRUE(User.WaitForGui([&] { return words->IsFloating(); })) << "torn off";
    User.Release();
    ASSERT_TRUE(User.WaitForGui([&] { return !words->IsDragging(); }));
    User.Gui([&] {
      EXPECT_EQ(words->RowThickness(), thickness) << "the floating row as thick as the vertical bar";
      EXPECT_EQ(rows(), (std::set<std::pair<int, int>>{{words->CaptionHeight() + 2, thickness - 4}}));
      EXPECT_EQ(words->Height(), words->CaptionHeight() + thickness) << "one row under the caption";
    });

    ASSERT_TRUE(User.WaitUntilShown(words));
    User.MoveTo(words, Caption());
    User.Press();
    ASSERT_TRUE(User.WaitForGui([&] { return words->IsDragging(); }));
    User.Glide(User.ScreenPoint(Panel, {400, 5}));
    ASSERT_TRUE(User.WaitForGui([&] { return words->Parent() == Panel; })) << "docked at the top";
    User.Release();
    ASSERT_TRUE(User.WaitForGui([&] { return !words->IsDragging(); }));
    User.Gui([&] {
      EXPECT_EQ(words->Height(), ToolBarMetrics::DefaultThickness);
      EXPECT_EQ(rows(), (std::set<std::pair<int, int>>{{2, ToolBarMetrics::DefaultThickness - 4}}));
    });
  });
}

// Where a floating toolbar is, as the window system sees it: inside its
// floating window, not a window of its own in a corner of the screen.
void ExpectInsideItsFloatingWindow(TOxToolBar* Bar) {
  TFloatingWindow* window = Bar->FloatingWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ProcessUntil([&] { return IsWindowVisible(window->Handle()) && IsWindowVisible(Bar->Handle()); }));
  EXPECT_FALSE(GuiTest::WindowKind(Bar).Window) << "a window of its own";
  TRect frame, bar;
  GetWindowRect(window->Handle(), &frame);
  GetWindowRect(Bar->Handle(), &bar);
  EXPECT_TRUE(bar.Left >= frame.Left && bar.Top >= frame.Top && bar.Right <= frame.Right && bar.Bottom <= frame.Bottom)
      << "the toolbar at " << bar.Left << "," << bar.Top << " outside its window at " << frame.Left << ","
      << frame.Top;
}

struct FloatingWindowOnScreen : Docking, testing::WithParamInterface<bool> {};

TEST_P(FloatingWindowOnScreen, AFloatingToolBarLiesInsideItsFloatingWindow) {
  const bool byDrag = GetParam();
  if (byDrag)
    DragBy(Grip(), {[&] { return PanelScreen(40, -60); }});
  else
    Bar->FloatAt(Form->Left() + 200, Form->Top() + 250, true);
  ASSERT_TRUE(Bar->IsFloating());
  ExpectInsideItsFloatingWindow(Bar);
}

INSTANTIATE_TEST_SUITE_P(Ways, FloatingWindowOnScreen, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& Info) { return Info.param ? "TornOff" : "FloatAt"; });

// A toolbar freed while it floats takes its window with it: off the screen
// at once, and gone once the events are handled. The window's edge dragged
// in between touches nothing of the freed toolbar.
TEST_F(DockingOnScreen, AToolBarFreedWhileFloatingTakesItsWindowWithIt) {
  Bar->FloatAt(Form->Left() + 200, Form->Top() + 250, true);
  TFloatingWindow* window = Bar->FloatingWindow();
  const HWND handle = window->Handle();
  ASSERT_TRUE(ProcessUntil([&] { return IsWindowVisible(handle); }));
  delete Bar;
  Bar = nullptr;
  EXPECT_FALSE(IsWindowVisible(handle));
  const int edge = window->Width() - 2;
  window->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam({edge, 10}));
  window->Perform(WM_MOUSEMOVE, MK_LBUTTON, PointToLParam({edge + 20, 10}));
  window->Perform(WM_LBUTTONUP, 0, PointToLParam({edge + 20, 10}));
  EXPECT_TRUE(ProcessUntil([&] { return !IsWindow(handle); })) << "the window is freed";
}

// The floating state kept between runs.
struct FloatingState : testing::Test {
  testing_support::TempDir Dir;
  String Key() const { return Dir.File("toolbars.ini"); }

  // A form whose dock panel holds the toolbar "Buttons" of six controls;
  // with WindowFirst the form has its window before the toolbar is loaded.
  struct TRun {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TOxToolBar* Bar;
    explicit TRun(const String& Key, bool WindowFirst = false) {
      if (WindowFirst) Form->HandleNeeded();
      auto* panel = new TOxDockPanel(Form.get());
      panel->Persistence()->SetLocation(TPersistenceLocation::plIniFile);
      panel->Persistence()->SetKey(Key);
      panel->Persistence()->SetSection("Layout");
      panel->Persistence()->SetEnabled(true);
      panel->SetParent(Form.get());
      Bar = new TOxToolBar(Form.get());
      Bar->BeginLoading();
      Bar->SetName("Buttons");
      PutInto(Bar, panel);
      for (int i = 0; i < 6; ++i) {
        auto* control = new TPanel(Form.get());
        control->SetName("Control" + IntToStr(i));
        control->SetBounds(100 + 22 * i, 2, 22, 22);
        PutInto(control, Bar);
      }
      Bar->EndLoading();
    }
  };
};

TEST_F(FloatingState, AToolBarThatFloatedFloatsAgainWhereItWasWithItsRows) {
  {
    TRun first(Key());
    first.Bar->FloatAt(300, 200, true);
    first.Bar->SetFloatingRows(2);
    first.Bar->ItemList().Items(1)->Hide();
  }
  TIniFile store(Key());
  EXPECT_EQ(store.ReadInteger("UnDockedOxToolBars", "Buttons.State", -1), 1);
  EXPECT_EQ(store.ReadInteger("UnDockedOxToolBars", "Buttons.Control1", -1), 0);
  TRun second(Key());
  ASSERT_TRUE(second.Bar->IsFloating());
  EXPECT_EQ(second.Bar->FloatingRows(), 2);
  EXPECT_EQ(second.Bar->FloatingWindow()->Left(), 300);
  EXPECT_EQ(second.Bar->FloatingWindow()->Top(), 200);
  EXPECT_FALSE(second.Bar->ItemList().Items(1)->Visible());
  second.Bar->CloseFloating();
}

struct FloatingStateOnScreen : FloatingState {};

TEST_F(FloatingStateOnScreen, AToolBarFloatingAgainAtStartLiesInsideItsFloatingWindow) {
  {
    TRun first(Key());
    first.Bar->FloatAt(300, 200, true);
  }
  TRun second(Key(), true);
  second.Form->Show();
  ExpectInsideItsFloatingWindow(second.Bar);
  second.Bar->CloseFloating();
}

TEST_F(FloatingState, AStoredPositionOffTheScreenIsBroughtBackOntoIt) {
  {
    TIniFile store(Key());
    store.WriteString("UnDockedOxToolBars", "Buttons.Name", "Buttons");
    store.WriteInteger("UnDockedOxToolBars", "Buttons.State", 1);
    store.WriteInteger("UnDockedOxToolBars", "Buttons.Left", 40000);
    store.WriteInteger("UnDockedOxToolBars", "Buttons.Top", -40000);
    store.WriteInteger("UnDockedOxToolBars", "Buttons.FloatingRows", 1000000);
  }
  TRun run(Key());
  ASSERT_TRUE(run.Bar->IsFloating());
  const TRect work = Screen->MonitorFromPoint({40000, -40000}).WorkareaRect;
  const TRect window = run.Bar->FloatingWindow()->BoundsRect();
  EXPECT_EQ(window.Right, work.Right);
  EXPECT_EQ(window.Top, work.Top);
  EXPECT_LE(run.Bar->FloatingRows(), run.Bar->GetMaxFloatingRows());
}

// A layout file may hold any number as the floating place: the toolbar floats
// on a screen's work area all the same, and is stored there, so that it is
// not lost at the next start either.
TEST_F(FloatingState, AnyStoredFloatingPlaceLeavesTheToolBarOnTheScreen) {
  const struct {
    int Left, Top;
  } cases[] = {{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {INT_MAX - 10, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Left) + "," + std::to_string(c.Top));
    {
      TIniFile store(Key());
      store.EraseSection("UnDockedOxToolBars");
      store.WriteString("UnDockedOxToolBars", "Buttons.Name", "Buttons");
      store.WriteInteger("UnDockedOxToolBars", "Buttons.State", 1);
      store.WriteInteger("UnDockedOxToolBars", "Buttons.Left", c.Left);
      store.WriteInteger("UnDockedOxToolBars", "Buttons.Top", c.Top);
    }
    {
      TRun run(Key());
      ASSERT_TRUE(run.Bar->IsFloating());
      const TRect window = run.Bar->FloatingWindow()->BoundsRect();
      const TRect work = Screen->MonitorFromPoint(window.TopLeft()).WorkareaRect;
      EXPECT_TRUE(window.Left >= work.Left && window.Top >= work.Top && window.Right <= work.Right &&
                  window.Bottom <= work.Bottom)
          << "the window at " << window.Left << "," << window.Top << " off the work area";
    }
    TIniFile store(Key());
    const TRect desktop = Screen->DesktopRect();
    EXPECT_TRUE(PtInRect(desktop, {store.ReadInteger("UnDockedOxToolBars", "Buttons.Left", INT_MIN),
                                   store.ReadInteger("UnDockedOxToolBars", "Buttons.Top", INT_MIN)}))
        << "and it is stored on the screen: " << store.ReadString("UnDockedOxToolBars", "Buttons.Left", "") << ","
        << store.ReadString("UnDockedOxToolBars", "Buttons.Top", "");
  }
}

}  // namespace
