// The framework's two holders that put a handler in front of a form's
// window procedure stand on one form together: the dock manager of a form
// that is a dock site (its grabbers) and the MDI client of the frame the form
// is a child of (the child's own frame). Either may be hooked first, and the
// holders go in every order: the manager, the client, the frame, the child.
// The one left still hears the form's messages, and no message reaches a
// holder that is gone (valgrind and the sanitizer build report any read).
// The dock manager's own handling, a grabber's close glyph, may free any of
// its holders too.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/controls/Docking.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/MdiFrame.h"

namespace {

class TBox : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
};

// Which holder hooks the child's window procedure first.
enum class THookedFirst { DockManager, MDIClient };

struct WindowProcChains;

// A freeing plan: steps run in turn on the fixture.
struct TPlan {
  const char* Name;
  std::vector<void (WindowProcChains::*)()> Steps;
};

void PrintTo(const TPlan& Plan, std::ostream* Out) { *Out << Plan.Name; }

struct WindowProcChains : testing::TestWithParam<std::tuple<TPlan, THookedFirst>> {
  TForm* Frame = nullptr;
  TForm* Child = nullptr;
  TBox* Docked = nullptr;

  void SetUp() override {
    Application->CreateForm(Frame);
    ASSERT_EQ(Application->MainForm(), Frame);
    Frame->SetFormStyle(TFormStyle::fsMDIForm);
    Frame->SetBounds(0, 0, 640, 480);
    Frame->Show();
    Child = new TForm(nullptr);
    Child->SetFormStyle(TFormStyle::fsMDIChild);
    Child->SetBounds(10, 10, 240, 180);
    const bool dockFirst = std::get<1>(GetParam()) == THookedFirst::DockManager;
    if (dockFirst) UseDockManager(true);
    Child->Show();
    if (!dockFirst) UseDockManager(true);
    Docked = new TBox(nullptr);
    Docked->SetBounds(0, 0, 80, 60);
    ASSERT_TRUE(Docked->ManualDock(Child));
    GuiTest::ProcessEvents();
  }

  void TearDown() override {
    delete Docked;
    delete Child;
    delete Frame;
    GuiTest::ProcessEvents();
  }

  void UseDockManager(bool Value) {
    Child->SetDockSite(Value);
    Child->SetUseDockManager(Value);
  }

  // --- the holders going ---
  void FreeDockManager() {
    delete std::exchange(Docked, nullptr);
    UseDockManager(false);
    ASSERT_EQ(Child->DockManager(), nullptr);
  }
  // The frame stays, a frame no longer.
  void FreeMDIClient() {
    Frame->SetFormStyle(TFormStyle::fsNormal);
    ASSERT_EQ(Frame->ClientHandle(), nullptr);
  }
  void FreeFrame() { delete std::exchange(Frame, nullptr); }
  void FreeChild() {
    delete std::exchange(Child, nullptr);
    Docked = nullptr;  // it lay inside the child
  }
  // The child leaves its frame (or what is left of it) and shows on its own.
  void LeaveFrame() {
    Child->SetFormStyle(TFormStyle::fsNormal);
    Child->SetBounds(60, 60, 240, 180);
    Child->Show();
    GuiTest::ProcessEvents();
  }

  // --- the one left hears ---
  // The client gives the child its frame: the client area lies inside it.
  void MDIClientHears() {
    Child->SetBounds(20, 20, 250, 190);
    EXPECT_EQ(Child->ClientWidth(), 250 - 2 * MDIBorderWidth) << "the child is drawn without its frame";
  }
  // The close glyph on the docked control's grabber hides it.
  void DockManagerHears() {
    auto* tree = static_cast<TDockTree*>(Child->DockManager());
    ASSERT_NE(tree, nullptr);
    const TRect close = tree->CloseButtonRect(tree->GetControlBounds(Docked));
    GuiTest::ClickAt(Child, {close.Left + 3, close.Top + 3});
    EXPECT_FALSE(Docked->Visible()) << "the grabber's close glyph does nothing";
  }
  // With both gone the child answers on its own: no frame, and input reaches
  // no holder.
  void OwnProcedureAnswers() {
    Child->SetBounds(40, 40, 260, 200);
    EXPECT_EQ(Child->ClientWidth(), 260);
    GuiTest::ClickAt(Child, {20, 8});
    GuiTest::ProcessEvents();
  }
  // The frame goes on with its other business.
  void FrameAnswers() {
    GuiTest::ProcessEvents();
    EXPECT_EQ(Frame->MDIChildCount(), 0);
    Frame->SetBounds(0, 0, 600, 440);
  }
};

using W = WindowProcChains;

const TPlan Plans[] = {
    {"DockManagerThenMDIClient", {&W::FreeDockManager, &W::MDIClientHears, &W::FreeMDIClient, &W::LeaveFrame,
                                  &W::OwnProcedureAnswers}},
    {"MDIClientThenDockManager", {&W::FreeMDIClient, &W::LeaveFrame, &W::DockManagerHears, &W::FreeDockManager,
                                  &W::OwnProcedureAnswers}},
    {"DockManagerThenFrame", {&W::FreeDockManager, &W::MDIClientHears, &W::FreeFrame, &W::LeaveFrame,
                              &W::OwnProcedureAnswers}},
    {"FrameThenDockManager", {&W::FreeFrame, &W::LeaveFrame, &W::DockManagerHears, &W::FreeDockManager,
                              &W::OwnProcedureAnswers}},
    {"ChildLeavesThenDockManager", {&W::LeaveFrame, &W::DockManagerHears, &W::FreeDockManager,
                                    &W::OwnProcedureAnswers, &W::FrameAnswers}},
    {"Child", {&W::FreeChild, &W::FrameAnswers}},
};

TEST_P(WindowProcChains, AnyHolderMayGoFirst) {
  for (void (W::*step)() : std::get<0>(GetParam()).Steps) {
    (this->*step)();
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Plans, WindowProcChains,
                         testing::Combine(testing::ValuesIn(Plans),
                                          testing::Values(THookedFirst::DockManager, THookedFirst::MDIClient)),
                         [](const testing::TestParamInfo<std::tuple<TPlan, THookedFirst>>& Info) {
                           return std::string(std::get<0>(Info.param).Name) +
                                  (std::get<1>(Info.param) == THookedFirst::DockManager ? "_DockManagerHookedFirst"
                                                                                        : "_MDIClientHookedFirst");
                         });

// A click on a grabber's close glyph closes the docked form, whose OnClose
// may free any holder of the dock manager's link: the docked form, the site,
// the site's form, or the manager itself (the site's last client gone and
// its manager turned off).
struct TCloseFrees {
  const char* Name;
  std::function<void(TForm* Form, TBox* Site, TForm* Docked)> Free;
};

void PrintTo(const TCloseFrees& Case, std::ostream* Out) { *Out << Case.Name; }

const TCloseFrees CloseFrees[] = {
    {"TheDockedForm", [](TForm*, TBox*, TForm* Docked) { delete Docked; }},
    {"TheDockSite", [](TForm*, TBox* Site, TForm*) { delete Site; }},
    {"TheSitesForm", [](TForm* Form, TBox*, TForm*) { delete Form; }},
    {"TheDockManager",
     [](TForm*, TBox* Site, TForm* Docked) {
       delete Docked;
       Site->SetUseDockManager(false);
     }},
};

class GrabberCloseFrees : public testing::TestWithParam<TCloseFrees> {};

TEST_P(GrabberCloseFrees, AHolderOfTheDockManager) {
  auto* form = new TForm(nullptr);
  form->SetBounds(100, 100, 400, 300);
  auto* site = new TBox(form);
  site->SetBounds(0, 0, 200, 300);
  site->SetParent(form);
  site->SetDockSite(true);
  site->SetUseDockManager(true);
  auto* docked = new TForm(nullptr);
  docked->SetBounds(0, 0, 120, 80);
  docked->SetVisible(true);  // a form starts hidden, and a hidden client has no grabber
  ASSERT_TRUE(docked->ManualDock(site));
  form->Show();
  GuiTest::ProcessEvents();
  const TLiveGuard formAlive(form), siteAlive(site), dockedAlive(docked);
  bool closed = false;
  docked->OnClose = [&](TObject*, TCloseAction&) {
    closed = true;
    GetParam().Free(form, site, docked);
  };

  auto* tree = static_cast<TDockTree*>(site->DockManager());
  const TRect close = tree->CloseButtonRect(tree->GetControlBounds(docked));
  GuiTest::ClickAt(site, {close.Left + 3, close.Top + 3});
  GuiTest::ProcessEvents();
  EXPECT_TRUE(closed) << "the close glyph closes the docked form";

  // What is left goes on answering.
  if (siteAlive) {
    site->SetBounds(0, 0, 180, 280);
    GuiTest::ClickAt(site, {5, 5});
  }
  if (formAlive) form->SetBounds(100, 100, 420, 320);
  GuiTest::ProcessEvents();
  if (dockedAlive) delete docked;
  if (formAlive) delete form;
  GuiTest::ProcessEvents();
}

INSTANTIATE_TEST_SUITE_P(Holders, GrabberCloseFrees, testing::ValuesIn(CloseFrees),
                         [](const testing::TestParamInfo<TCloseFrees>& Info) { return std::string(Info.param.Name); });

}  // namespace
