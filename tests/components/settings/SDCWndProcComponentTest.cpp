#include "components/settings/SDCWndProcComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "components/settings/SDCApplication.h"
#include "components/settings/SDCXPThemeManager.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/Messages.h"
#include "support/LeavingOwner.h"

namespace {

constexpr unsigned WM_PROBE = WM_USER + 7;

// Logs the messages it sees, then lets the base pass them on.
class TRecorder : public TSDCWndProcComponent {
public:
  using TSDCWndProcComponent::TSDCWndProcComponent;
  using TSDCWndProcComponent::Loaded;
  std::vector<unsigned> Seen;

protected:
  void WndProc(TMessage& Message) override {
    Seen.push_back(Message.Msg);
    TSDCWndProcComponent::WndProc(Message);
  }
};

// A form that counts the probes reaching its own handling.
class TProbedForm : public TForm {
public:
  using TForm::TForm;
  int Probes = 0;
  // Runs as the form handles a probe.
  std::function<void()> OnProbe;

protected:
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_PROBE) {
      ++Probes;
      if (OnProbe) OnProbe();
      return;
    }
    TForm::Dispatch(Message);
  }
};

int ProbesSeen(const TRecorder& Recorder) {
  return static_cast<int>(std::count(Recorder.Seen.begin(), Recorder.Seen.end(), WM_PROBE));
}

}  // namespace

TEST(SDCWndProcComponent, WithoutAWindowedOwnerNothingIsHooked) {
  TComponent plainOwner(nullptr);
  TRecorder onComponent(&plainOwner), withoutOwner(nullptr);
  onComponent.Activate();
  withoutOwner.Activate();
  EXPECT_FALSE(onComponent.Hooked());
  EXPECT_FALSE(withoutOwner.Hooked());
}

TEST(SDCWndProcComponent, HooksItsOwnerOnceAndGivesItsProcedureBack) {
  TProbedForm form(nullptr);
  auto* recorder = new TRecorder(&form);
  recorder->Loaded();  // as reading the form's resource ends
  recorder->Activate();
  EXPECT_TRUE(recorder->Hooked());
  form.Perform(WM_PROBE);
  EXPECT_EQ(ProbesSeen(*recorder), 1);  // hooked once
  EXPECT_EQ(form.Probes, 1);             // and passed on

  recorder->Deactivate();
  form.Perform(WM_PROBE);
  EXPECT_EQ(ProbesSeen(*recorder), 1);
  EXPECT_EQ(form.Probes, 2);

  recorder->SetEnabled(false);
  recorder->Activate();
  EXPECT_FALSE(recorder->Hooked());
}

// The component's hook stays the owner's procedure, passing every message
// on to the one before: nothing hooked before the component is dropped.
TEST(SDCWndProcComponent, SilentDeactivationLeavesTheOwnersProcedure) {
  TProbedForm form(nullptr);
  auto* recorder = new TRecorder(&form);
  recorder->Activate();
  const std::type_info& hooked = form.WindowProc.target_type();
  recorder->SetSilent(true);
  recorder->Deactivate();
  EXPECT_FALSE(recorder->Silent());
  EXPECT_EQ(form.WindowProc.target_type(), hooked);
  form.Perform(WM_PROBE);
  EXPECT_EQ(ProbesSeen(*recorder), 0);
  EXPECT_EQ(form.Probes, 1);
}

TEST(SDCWndProcComponent, MessagesStillArriveAfterTheWindowIsMadeAgain) {
  TProbedForm form(nullptr);
  auto* recorder = new TRecorder(&form);
  recorder->Activate();
  form.HandleNeeded();
  form.RecreateWnd();
  form.HandleNeeded();
  form.Perform(WM_PROBE);
  EXPECT_EQ(ProbesSeen(*recorder), 1);
  EXPECT_TRUE(recorder->Hooked());
}

TEST(SDCWndProcComponent, AnMdiFrameIsHookedThroughItsClientAndAChildUnhooksWhenDestroyed) {
  TProbedForm* framePointer = nullptr;
  Application->CreateForm(framePointer);  // children live in the main form
  const std::unique_ptr<TProbedForm> owned(framePointer);
  TProbedForm& frame = *framePointer;
  frame.SetFormStyle(TFormStyle::fsMDIForm);
  frame.Show();
  auto* onFrame = new TRecorder(&frame);
  EXPECT_EQ(onFrame->MDIKind(), 2);
  onFrame->Activate();
  FindControl(frame.ClientHandle())->Perform(WM_PROBE);
  frame.Perform(WM_PROBE);
  EXPECT_EQ(ProbesSeen(*onFrame), 1);  // the client's, not the frame's

  auto* child = new TProbedForm(&frame);
  child->SetFormStyle(TFormStyle::fsMDIChild);
  auto* onChild = new TRecorder(child);
  EXPECT_EQ(onChild->MDIKind(), 1);
  onChild->Activate();
  child->Perform(WM_DESTROY);
  EXPECT_FALSE(onChild->Hooked());
  delete child;
}

// A component that leaves its owner, taken out or moved to another, gives
// the owner's procedure back: the owner's messages no longer reach it, also
// once it is freed away from the owner.
TEST(SDCWndProcComponent, LeavingItsOwnerGivesTheOwnersProcedureBack) {
  for (const auto& [name, leave] : WaysToLeaveAnOwner()) {
    SCOPED_TRACE(name);
    TProbedForm form(nullptr);
    TComponent elsewhere(nullptr);
    auto* recorder = new TRecorder(&form);
    recorder->Activate();
    leave(form, elsewhere, *recorder);
    EXPECT_FALSE(recorder->Hooked());
    form.Perform(WM_PROBE);
    EXPECT_EQ(ProbesSeen(*recorder), 0);
    delete recorder;
    form.Perform(WM_PROBE);
    EXPECT_EQ(form.Probes, 2);
  }
}

// Made on an MDI frame and moved to a panel before it hooks: the panel is no
// form with a client window, so its own window is hooked.
TEST(SDCWndProcComponent, OneMovedFromAnMdiFrameToAPanelHooksThePanel) {
  TProbedForm frame(nullptr);
  frame.SetFormStyle(TFormStyle::fsMDIForm);
  auto* recorder = new TRecorder(&frame);
  ASSERT_EQ(recorder->MDIKind(), 2);
  auto* panel = new TPanel(&frame);
  panel->SetParent(&frame);
  panel->InsertComponent(recorder);
  recorder->Activate();
  EXPECT_TRUE(recorder->Hooked());
  panel->Perform(WM_PROBE);
  EXPECT_EQ(ProbesSeen(*recorder), 1);
}

TEST(SDCWndProcComponent, TheApplicationHookHandlesTheApplicationsMessages) {
  TProbedForm form(nullptr);
  auto* recorder = new TRecorder(&form);
  recorder->SetHandleApplication(true);
  recorder->Activate();
  EXPECT_TRUE(recorder->ApplicationHooked());
  TMessage activate{CM_ACTIVATE};
  EXPECT_TRUE(Application->CallMainWindowHooks(activate));
  delete recorder;
  EXPECT_FALSE(Application->CallMainWindowHooks(activate));
}

// However the component came to unhook, the application's messages are
// no longer its own, and hooking again hooks the application once.
TEST(SDCWndProcComponent, UnhookingRemovesTheApplicationHookAsInstalled) {
  class TAppRecorder : public TRecorder {
  public:
    using TRecorder::TRecorder;
    int AppSeen = 0;
    bool AppMessageHook(TMessage& Message) override {
      ++AppSeen;
      return TRecorder::AppMessageHook(Message);
    }
  };
  const struct {
    const char* Name;
    std::function<void(TAppRecorder&)> Unhook;
  } rows[] = {
      {"deactivated", [](TAppRecorder& R) { R.Deactivate(); }},
      {"deactivated with the setting switched off",
       [](TAppRecorder& R) {
         R.SetHandleApplication(false);
         R.Deactivate();
       }},
      {"removed from its owner with the setting switched off",
       [](TAppRecorder& R) {
         R.SetHandleApplication(false);
         R.Owner()->RemoveComponent(&R);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    TProbedForm form(nullptr);
    auto* recorder = new TAppRecorder(&form);
    recorder->SetHandleApplication(true);
    recorder->Activate();
    row.Unhook(*recorder);
    TMessage activate{CM_ACTIVATE};
    EXPECT_FALSE(recorder->ApplicationHooked());
    EXPECT_FALSE(Application->CallMainWindowHooks(activate));
    EXPECT_EQ(recorder->AppSeen, 0);
    if (!recorder->Owner()) form.InsertComponent(recorder);
    recorder->SetHandleApplication(true);
    recorder->Activate();
    EXPECT_TRUE(Application->CallMainWindowHooks(activate));
    EXPECT_EQ(recorder->AppSeen, 1);
    delete recorder;
    EXPECT_FALSE(Application->CallMainWindowHooks(activate));
  }
}

// Hooks on one window leave it in any order: the window never calls one
// that is gone, and those still there keep seeing its messages, which still
// reach the window's own handling.
TEST(SDCWndProcComponent, HooksOnOneWindowMayLeaveInAnyOrder) {
  const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {0, 2, 1}};
  for (const auto& order : orders)
    for (const bool free : {true, false}) {
      TProbedForm form(nullptr);
      TRecorder* hooks[3];
      for (TRecorder*& hook : hooks) {
        hook = new TRecorder(&form);
        hook->Activate();
      }
      int probes = 0;
      std::vector<bool> gone(3, false);
      for (const int leaving : order) {
        if (free)
          delete hooks[leaving];
        else
          hooks[leaving]->Deactivate();
        gone[leaving] = true;
        for (int i = 0; i < 3; ++i) {
          if (!gone[i]) hooks[i]->Seen.clear();
        }
        form.Perform(WM_PROBE);
        EXPECT_EQ(form.Probes, ++probes) << leaving << " free " << free;
        for (int i = 0; i < 3; ++i) {
          if (gone[i]) continue;
          EXPECT_EQ(ProbesSeen(*hooks[i]), 1) << i << " after " << leaving << " free " << free;
        }
      }
    }
}

// A silent unhook leaves the component's hook in the window, as a passage.
// Hooking again, with or without another component hooked above meanwhile,
// and leaving in any order afterwards: each component still there sees a
// message once, and the message reaches the form's own handling.
TEST(SDCWndProcComponent, AComponentHookedAgainAfterASilentUnhookSeesEachMessageOnce) {
  struct TSteps {
    TProbedForm Form{nullptr};
    TRecorder* Silent = new TRecorder(&Form);
    TRecorder* Above = new TRecorder(&Form);
  };
  using TStep = std::function<void(TSteps&)>;
  const TStep hookAbove = [](TSteps& s) { s.Above->Activate(); };
  const TStep hookAgain = [](TSteps& s) { s.Silent->Activate(); };
  const TStep freeSilent = [](TSteps& s) { delete std::exchange(s.Silent, nullptr); };
  const TStep unhookAbove = [](TSteps& s) { s.Above->Deactivate(); };
  const struct {
    const char* Name;
    std::vector<TStep> Steps;
  } cases[] = {
      {"hooked again", {hookAgain}},
      {"hooked again under another", {hookAbove, hookAgain}},
      {"hooked again under another, which leaves", {hookAbove, hookAgain, unhookAbove}},
      {"freed under another, which leaves", {hookAbove, freeSilent, unhookAbove}},
      {"hooked again under another, then both freed", {hookAbove, hookAgain, freeSilent, unhookAbove}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TSteps steps;
    steps.Silent->Activate();
    steps.Silent->SetSilent(true);
    steps.Silent->Deactivate();
    for (const TStep& step : c.Steps) step(steps);
    for (TRecorder* recorder : {steps.Silent, steps.Above})
      if (recorder) recorder->Seen.clear();
    steps.Form.Perform(WM_PROBE);
    EXPECT_EQ(steps.Form.Probes, 1);
    if (steps.Silent) {
      EXPECT_EQ(ProbesSeen(*steps.Silent), steps.Silent->Hooked() ? 1 : 0);
    }
    EXPECT_EQ(ProbesSeen(*steps.Above), steps.Above->Hooked() ? 1 : 0);
  }
}

// A message whose handling, reached through the hooks, frees a holder of the
// hooking components: the lower or the upper hook, the owner form, or both
// hooks; the message ends there, and the program goes on with the next
// messages and a repaint of whatever is left.
TEST(SDCWndProcComponent, AMessageWhoseHandlingFreesAHolderEndsThere) {
  struct TScene {
    TProbedForm* Form = new TProbedForm(nullptr);
    TRecorder* Lower = new TRecorder(Form);
    TRecorder* Upper = new TRecorder(Form);
  };
  const struct {
    const char* Holder;
    std::function<void(TScene&)> Free;
  } holders[] = {
      {"the lower hook", [](TScene& s) { delete s.Lower; }},
      {"the upper hook", [](TScene& s) { delete s.Upper; }},
      {"both hooks",
       [](TScene& s) {
         delete s.Upper;
         delete s.Lower;
       }},
      {"the owner form", [](TScene& s) { delete s.Form; }},
  };
  for (const auto& holder : holders) {
    SCOPED_TRACE(holder.Holder);
    TScene scene;
    scene.Lower->Activate();
    scene.Upper->Activate();
    const TLiveGuard formAlive(scene.Form);
    bool freed = false;
    scene.Form->OnProbe = [&] {
      if (!std::exchange(freed, true)) holder.Free(scene);
    };
    scene.Form->Perform(WM_PROBE);
    EXPECT_TRUE(freed);
    if (!formAlive) continue;
    scene.Form->OnProbe = nullptr;
    scene.Form->Perform(WM_PROBE);
    scene.Form->Repaint();
    EXPECT_EQ(scene.Form->Probes, 2);
    delete scene.Form;
  }
}

TEST(SDCWndProcComponent, FreeingTheOwnerFreesAHookedComponentSafely) {
  auto form = std::make_unique<TProbedForm>(nullptr);
  (new TRecorder(form.get()))->Activate();
  form.reset();  // the recorder goes with its owner's components
}

// The manager's own re-applying tells the forms of a theme change again; it
// must not answer that echo, and the form keeps its own handling.
TEST(SDCXPThemeManager, ReappliesThemedDrawingOnceAndPassesMessagesOn) {
  EXPECT_FALSE(SDCXPThemeManager::GlobalThemeManager()->Hooked());
  TProbedForm form(nullptr);
  form.Show();
  auto* manager = new TSDCXPThemeManager(&form);
  manager->Activate();
  ASSERT_TRUE(manager->Hooked());
  const bool themed = SDCApplication()->ThemedDrawing();
  form.Perform(WM_THEMECHANGED);
  EXPECT_EQ(SDCApplication()->ThemedDrawing(), themed);
  form.Perform(WM_PROBE);
  EXPECT_EQ(form.Probes, 1);
}
