/*
 * Checks the kind of window a form gets from its creation parameters, how a form given a parent
 * becomes either a popup of its own or a window inside that parent, and how activation is
 * reported. TStyledForm lets a test change its creation parameters through Adjust and write
 * activation messages into a log vector. TProbe writes a child's mouse activation and presses into
 * the same vector, so the log records whether the child or its form heard first. ActivationFixture
 * shows two forms and makes Other the active one, so Owner starts out inactive. It then clears the
 * log, so each test sees only what its own steps caused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "framework/controls/Docking.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/WinApi.h"
#include "support/GuiTestSupport.h"
#include "support/ProcessUntil.h"

namespace {

// A form whose creation parameters a test adjusts, recording the messages
// of window activation.
class TStyledForm : public TForm {
public:
  using TForm::TForm;
  // Runs after the inherited parameters are filled in, so it can override any of them. The tests
  // set it before the handle is made.
  std::function<void(TCreateParams&)> Adjust;
  std::vector<String>* Log = nullptr;
  // Returned as the WM_MOUSEACTIVATE result. It is 0 unless a test sets it.
  LRESULT MouseActivateAnswer = 0;

protected:
  void CreateParams(TCreateParams& Params) override {
    TForm::CreateParams(Params);
    if (Adjust) Adjust(Params);
  }
  void Dispatch(TMessage& Message) override {
    // Each entry is the form's name and the WParam, for example "Owner ncactivate 1" when Owner is
    // told it is active.
    if (Message.Msg == WM_NCACTIVATE && Log) Log->push_back(Name() + Format(" ncactivate %d", {int(Message.WParam)}));
    if (Message.Msg == WM_MOUSEACTIVATE) {
      if (Log) Log->push_back(Name() + " mouseactivate");
      // The form answers the message itself and returns without passing it on, so the inherited
      // handling never sees it.
      Message.Result = MouseActivateAnswer;
      return;
    }
    TForm::Dispatch(Message);
  }
};

class TProbe : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  std::vector<String>* Log = nullptr;

protected:
  void Dispatch(TMessage& Message) override {
    // Entries are written before the inherited Dispatch, so they come ahead of anything that
    // handling causes. Log must point at a vector before a press or mouse activation arrives.
    if (Message.Msg == WM_MOUSEACTIVATE) Log->push_back("child mouseactivate");
    if (Message.Msg == WM_LBUTTONDOWN) Log->push_back("child press");
    TCustomControl::Dispatch(Message);
  }
};

struct PopupWindows : ::testing::Test {
  // Make is static, so it can build the member in its initializer. This gives a 300 x 200 form at
  // 50,50.
  std::unique_ptr<TStyledForm> Owner = Make("Owner", Rect(50, 50, 350, 250));
  std::vector<String> Log;

  static std::unique_ptr<TStyledForm> Make(const String& Name, const TRect& R) {
    auto form = std::make_unique<TStyledForm>(nullptr);
    form->SetName(Name);
    form->SetBoundsRect(R);
    return form;
  }
};

TEST_F(PopupWindows, FormsGetTheWindowKindTheirCreationParametersAskFor) {
  struct TCase {
    const char* Name;
    std::function<void(TCreateParams&, HWND Owner)> Adjust;
    GuiTest::TWindowKind Expected;
  };
  // Reading the handle makes Owner's window exist before any case creates a form owned by it.
  HWND owner = Owner->Handle();
  const TCase cases[] = {
      {"plain", nullptr, {.Window = true}},
      {"no activation", [](TCreateParams& P, HWND) { P.ExStyle |= WS_EX_NOACTIVATE; }, {.Window = true, .NoActivate = true}},
      {"tool window", [](TCreateParams& P, HWND) { P.ExStyle |= WS_EX_TOOLWINDOW; }, {.Window = true, .ToolWindow = true}},
      {"shadow", [](TCreateParams& P, HWND) { P.WindowClassStyle |= CS_DROPSHADOW; }, {.Window = true, .DropShadow = true}},
      {"topmost", [](TCreateParams& P, HWND) { P.ExStyle |= WS_EX_TOPMOST; }, {.Window = true, .Topmost = true}},
      {"owned", [](TCreateParams& P, HWND O) { P.WndParent = O; }, {.Window = true, .Owner = Owner.get()}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto form = Make("Styled", Rect(0, 0, 100, 80));
    // The lambda captures c and owner by reference. That holds because each form is finished
    // within its own pass of the loop.
    if (c.Adjust) form->Adjust = [&](TCreateParams& P) { c.Adjust(P, owner); };
    form->HandleNeeded();
    const GuiTest::TWindowKind kind = GuiTest::WindowKind(form.get());
    EXPECT_EQ(kind.Window, c.Expected.Window);
    EXPECT_EQ(kind.NoActivate, c.Expected.NoActivate);
    EXPECT_EQ(kind.ToolWindow, c.Expected.ToolWindow);
    EXPECT_EQ(kind.DropShadow, c.Expected.DropShadow);
    EXPECT_EQ(kind.Topmost, c.Expected.Topmost);
    EXPECT_EQ(kind.Owner, c.Expected.Owner);
  }
}

TEST_F(PopupWindows, APopupWithAParentIsAWindowOfItsOwnAtScreenCoordinatesOwnedByTheParentsForm) {
  auto* panel = new TProbe(Owner.get());
  panel->SetBounds(10, 10, 100, 100);
  panel->SetParent(Owner.get());
  Owner->Show();
  auto* popup = new TStyledForm(Owner.get());
  popup->SetBorderStyle(TFormBorderStyle::bsNone);
  popup->Adjust = [](TCreateParams& P) {
    // WS_CHILD is removed and WS_POPUP added, so the form becomes a window of its own even though
    // it has a parent.
    P.Style = (P.Style | WS_POPUP) & ~WS_CHILD;
    P.ExStyle |= WS_EX_NOACTIVATE;
  };
  popup->SetParent(panel);
  popup->SetBounds(400, 300, 120, 90);
  popup->Show();
  const GuiTest::TWindowKind kind = GuiTest::WindowKind(popup);
  EXPECT_TRUE(kind.Window);
  EXPECT_TRUE(kind.Frameless);
  EXPECT_EQ(kind.Owner, Owner.get());
  // The bounds are screen coordinates, not offsets within the panel. The window rectangle is
  // therefore 400 + 120 by 300 + 90.
  EXPECT_EQ(popup->ClientOrigin(), (TPoint{400, 300}));
  TRect r;
  GetWindowRect(popup->Handle(), &r);
  EXPECT_EQ(r, Rect(400, 300, 520, 390));
}

TEST_F(PopupWindows, AFormWithAParentAndNoPopupStyleLiesInsideIt) {
  auto* site = new TProbe(Owner.get());
  site->SetBounds(0, 0, 200, 150);
  site->SetParent(Owner.get());
  site->SetDockSite(true);
  auto* docked = new TStyledForm(Owner.get());
  docked->SetBounds(0, 0, 80, 60);
  docked->ManualDock(site);
  docked->Show();
  // A form docked through ManualDock becomes a control of the site and has no top-level window.
  EXPECT_FALSE(GuiTest::WindowKind(docked).Window);
  EXPECT_EQ(docked->Parent(), site);
}

struct ActivationFixture : PopupWindows {
  std::unique_ptr<TStyledForm> Other = Make("Other", Rect(400, 50, 600, 250));
  TProbe* Child = nullptr;
  // Other sits beside Owner. It is activated last, so Owner starts out inactive, which the
  // mouse-activation test needs.
  void SetUp() override {
    Child = new TProbe(Owner.get());
    Child->SetBounds(10, 10, 50, 50);
    Child->SetParent(Owner.get());
    Child->Log = &Log;
    Owner->Log = &Log;
    Other->Log = &Log;
    Owner->Show();
    Other->Show();
    Activate(Other.get());
  }
  void Activate(TForm* Form) {
    SetForegroundWindow(Form->Handle());
    GuiTest::ProcessEvents();
    // Cleared after the events are processed, so the messages caused by the activation itself stay
    // out of the test's log.
    Log.clear();
  }
};

// Activation needs a window system: this suite runs on the virtual display.
struct PopupActivationOnScreen : ActivationFixture {};

TEST_F(PopupActivationOnScreen, ActivationIsToldByNcActivate) {
  // The window system answers in its own time, more so on a busy machine.
  ASSERT_TRUE(testing_support::ProcessUntil([&] { return Screen->ActiveForm() == Other.get(); }));
  GuiTest::ProcessEvents();
  Log.clear();
  SetForegroundWindow(Owner->Handle());
  // The window system decides the order, and a busy one may still be
  // telling of the earlier activation: what counts is what each window was
  // told last.
  const auto lastTold = [&](const String& Name) {
    // Walks the log from its end and returns the newest entry that starts with the name followed
    // by " ncactivate". It returns an empty string when there is none.
    for (auto it = Log.rbegin(); it != Log.rend(); ++it)
      if (it->rfind(Name + " ncactivate", 0) == 0) return *it;
    return String();
  };
  EXPECT_TRUE(testing_support::ProcessUntil([&] {
    // A late answer to the earlier activation may give Other the activation
    // back: ask again, as a user would click again.
    if (lastTold("Owner") == "Owner ncactivate 0") SetForegroundWindow(Owner->Handle());
    // Passes once Other was last told 0 (inactive) and Owner was last told 1 (active).
    return lastTold("Other") == "Other ncactivate 0" && lastTold("Owner") == "Owner ncactivate 1";
  })) << ::testing::PrintToString(Log);
}

TEST_F(ActivationFixture, APressInAnInactiveWindowAsksMouseActivateOfTheControlAndThenItsParents) {
  // With MA_NOACTIVATEANDEAT the press is dropped: the log shows both mouse activations and no
  // "child press". The second half of the test answers MA_NOACTIVATE, so the press reaches the
  // child after the same two entries.
  Owner->MouseActivateAnswer = MA_NOACTIVATEANDEAT;
  GuiTest::MouseDown(Child, {5, 5});
  GuiTest::MouseUp(Child, {5, 5});
  EXPECT_EQ(Log, (std::vector<String>{"child mouseactivate", "Owner mouseactivate"})) << "the press was eaten";
  Log.clear();
  Owner->MouseActivateAnswer = MA_NOACTIVATE;
  GuiTest::MouseDown(Child, {5, 5});
  GuiTest::MouseUp(Child, {5, 5});
  EXPECT_EQ(Log, (std::vector<String>{"child mouseactivate", "Owner mouseactivate", "child press"}));
}

}  // namespace
