// How the window host acts on the hit codes a child control answers: a
// caption hit moves the control and a border hit sizes it, following the
// mouse until the button is released.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/core/EventLoop.h"
#include "support/GuiTestSupport.h"

namespace {

// Answers the same hit code wherever the mouse is.
class THitProbe : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  LRESULT Hit = HTCLIENT;

protected:
  void WndProc(TMessage& Message) override {
    TCustomControl::WndProc(Message);
    if (Message.Msg == WM_NCHITTEST) Message.Result = Hit;
  }
};

struct WindowHost : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  THitProbe* Probe = nullptr;

  void SetUp() override {
    Form->SetClientSize({400, 300});
    Probe = AddTo<THitProbe>(Form.get(), "Probe", Bounds(50, 50, 100, 60));
    Form->Show();
    // A first press waits until the form is on the screen; the drags below
    // queue their moves before pressing and must not see them run earlier.
    GuiTest::ClickAt(Form.get(), {390, 290});
  }

  // Presses the left button at a client point of the probe, moves the mouse
  // by each offset from there in turn, then releases it.
  void Drag(const TPoint& At, const std::vector<TPoint>& Offsets) {
    const TPoint start = Probe->ClientToScreen(At);
    EventLoop::PostToMainThread([this, start, Offsets] {
      TPoint last = start;
      for (const TPoint& offset : Offsets) {
        last = {start.X + offset.X, start.Y + offset.Y};
        GuiTest::MouseMove(Probe, Probe->ScreenToClient(last));
      }
      GuiTest::MouseUp(Probe, Probe->ScreenToClient(last));
    });
    GuiTest::MouseDown(Probe, At);
    GuiTest::ProcessEvents();  // the moves of a press that started no drag
  }
};

TEST_F(WindowHost, AChildAnsweringACaptionOrBorderHitFollowsTheMouse) {
  struct TCase {
    const char* What;
    LRESULT Hit;
    TPoint Offset;
    TRect Expected;  // left, top, right, bottom in the form
  } cases[] = {
      {"caption moves", HTCAPTION, {30, 20}, {80, 70, 180, 130}},
      {"right edge", HTRIGHT, {25, 7}, {50, 50, 175, 110}},
      {"bottom edge", HTBOTTOM, {-9, 15}, {50, 50, 150, 125}},
      {"left edge", HTLEFT, {20, 3}, {70, 50, 150, 110}},
      {"top edge", HTTOP, {-4, -10}, {50, 40, 150, 110}},
      {"top-left corner", HTTOPLEFT, {-10, -5}, {40, 45, 150, 110}},
      {"bottom-right corner", HTBOTTOMRIGHT, {-10, 15}, {50, 50, 140, 125}},
      {"left edge past the right one stops at the smallest size", HTLEFT, {200, 0}, {142, 50, 150, 110}},
      {"bottom edge above the top one stops at the smallest size", HTBOTTOM, {0, -90}, {50, 50, 150, 58}},
      {"a client hit leaves the control where it is", HTCLIENT, {30, 20}, {50, 50, 150, 110}},
  };
  const TRect form = Form->BoundsRect();
  for (const TCase& c : cases) {
    Probe->SetBounds(50, 50, 100, 60);
    Probe->Hit = c.Hit;
    Drag({50, 30}, {{5, 5}, c.Offset});
    EXPECT_EQ(Probe->BoundsRect(), c.Expected) << c.What;
    EXPECT_EQ(GetCaptureControl(), nullptr) << c.What;
  }
  EXPECT_EQ(Form->BoundsRect(), form) << "the form itself stays";
}

TEST_F(WindowHost, SizingKeepsToTheControlsConstraints) {
  Probe->Constraints()->SetMinHeight(40);
  Probe->Constraints()->SetMaxWidth(120);
  Probe->Hit = HTTOPLEFT;
  Drag({2, 2}, {{-50, 50}});
  EXPECT_EQ(Probe->BoundsRect(), Rect(30, 70, 150, 110));
}

TEST_F(WindowHost, TheControlStaysPutAfterTheRelease) {
  Probe->Hit = HTCAPTION;
  Drag({10, 10}, {{15, 0}});
  EXPECT_EQ(Probe->Left(), 65);
  GuiTest::MouseMove(Probe, {40, 40});
  EXPECT_EQ(Probe->Left(), 65);
}

}  // namespace

namespace {

// A control that shows menus: it hears of the keyboard's menu access.
class TKeyMenuProbe : public TCustomControl {
public:
  explicit TKeyMenuProbe(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(ControlStyle() + TControlStyle{TControlStyleFlag::csMenuEvents});
  }
  std::vector<int> Keys;
  // The menu mode the access runs, which may free anything.
  std::function<void()> OnMenuMode;

protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_SYSCOMMAND && (Message.WParam & 0xFFF0) == SC_KEYMENU) {
      Keys.push_back(static_cast<int>(Message.LParam));
      Message.Result = 1;
      if (OnMenuMode) OnMenuMode();
      return;
    }
    TCustomControl::WndProc(Message);
  }
};

TEST(WindowHostKeyMenu, ALoneAltF10AndAnUntakenAltLetterReachTheControlThatShowsMenus) {
  TForm form(nullptr);
  form.SetClientSize({200, 100});
  auto* panel = AddTo<TPanel>(&form, "Panel", Bounds(0, 0, 200, 60));
  auto* probe = AddTo<TKeyMenuProbe>(panel, "Probe", Bounds(0, 0, 200, 24));
  form.Show();
  GuiTest::PressKey(VK_MENU, {}, &form);
  GuiTest::PressKey(VK_F10, {}, &form);
  GuiTest::PressKey('X', {TShiftStateFlag::ssAlt}, &form);
  GuiTest::PressKey('X', {}, &form);
  GuiTest::PressKey(VK_F10, {TShiftStateFlag::ssShift}, &form);
  EXPECT_EQ(probe->Keys, (std::vector<int>{0, 0, 'X'}));
  probe->SetVisible(false);
  GuiTest::PressKey(VK_MENU, {}, &form);
  EXPECT_EQ(probe->Keys.size(), 3u) << "a hidden control is not asked";
}

// A command chosen in the menu mode may free the form, the control's
// parent or the control itself: the form's offer of the access ends there,
// reading nothing of what went.
TEST(WindowHostKeyMenu, AMenuCommandThatFreesAHolderEndsTheOffer) {
  for (const char* freed : {"the form", "the panel", "the control"}) {
    SCOPED_TRACE(freed);
    auto* form = new TForm(nullptr);
    form->SetClientSize({200, 100});
    auto* panel = AddTo<TPanel>(form, "Panel", Bounds(0, 0, 200, 60));
    auto* probe = AddTo<TKeyMenuProbe>(panel, "Probe", Bounds(0, 0, 200, 24));
    AddTo<TKeyMenuProbe>(panel, "Next", Bounds(0, 30, 200, 24));
    form->Show();
    const TLiveGuard formAlive(form);
    probe->OnMenuMode = [&] {
      if (freed == std::string("the form")) delete form;
      else if (freed == std::string("the panel")) delete panel;
      else delete probe;
    };
    EXPECT_EQ(form->Perform(WM_SYSCOMMAND, SC_KEYMENU, 0), 1);
    EXPECT_EQ(static_cast<bool>(formAlive), freed != std::string("the form"));
    if (formAlive) delete form;
  }
}

}  // namespace
