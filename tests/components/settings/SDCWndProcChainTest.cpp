// The hooking component is one link of its control's chain of window
// procedures. Each holder (either of two components, the control they hook,
// the form the control lies on) freed from the hooked message or between
// messages; two components on one control leaving in either order, freed,
// unhooked or unhooked silently; a silent unhook and a new hook run from
// inside a message. Nothing reads a freed holder (valgrind or the sanitizer
// build reports any read), a component left still hears each message once,
// and the control keeps its own handling.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "components/settings/SDCWndProcComponent.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/Messages.h"

namespace {

constexpr unsigned WM_PROBE = WM_USER + 7;

// Counts the probes it sees; an action may run as one arrives, before the
// base passes it on.
class TRecorder : public TSDCWndProcComponent {
public:
  using TSDCWndProcComponent::TSDCWndProcComponent;
  int Probes = 0;
  std::function<void()> OnProbe;

protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_PROBE) {
      ++Probes;
      const TLiveGuard alive(this);
      if (OnProbe) std::exchange(OnProbe, nullptr)();
      if (!alive) return;
    }
    TSDCWndProcComponent::WndProc(Message);
  }
};

// A control that counts the probes reaching its own handling, where an
// action may run once.
class TProbedPanel : public TPanel {
public:
  using TPanel::TPanel;
  int Probes = 0;
  std::function<void()> OnProbe;

protected:
  void Dispatch(TMessage& Message) override {
    if (Message.Msg != WM_PROBE) return TPanel::Dispatch(Message);
    ++Probes;
    if (OnProbe) std::exchange(OnProbe, nullptr)();
  }
};

// Two components hooking a panel on a form, the upper hooked last.
struct TScene {
  TForm* Form = new TForm(nullptr);
  TProbedPanel* Panel = new TProbedPanel(Form);
  TRecorder* Lower = new TRecorder(Panel);
  TRecorder* Upper = new TRecorder(Panel);

  TScene() {
    Panel->SetParent(Form);
    Lower->Activate();
    Upper->Activate();
  }
  ~TScene() { delete Form; }
  TScene(const TScene&) = delete;
  TScene& operator=(const TScene&) = delete;

  // A probe reaches the panel's own handling, and each component hooked
  // (of those given, still there) once.
  void ExpectAProbeReachesAll(const std::vector<TRecorder*>& Left) {
    const int panelProbes = Panel->Probes;
    std::vector<int> probes;
    for (TRecorder* recorder : Left) probes.push_back(recorder->Probes);
    Panel->Perform(WM_PROBE);
    EXPECT_EQ(Panel->Probes, panelProbes + 1) << "the panel's own handling";
    for (std::size_t i = 0; i < Left.size(); ++i)
      EXPECT_EQ(Left[i]->Probes, probes[i] + (Left[i]->Hooked() ? 1 : 0)) << "component " << i;
  }
};

// ---------------------------------------------------------------------------
// Each holder freed

enum class THolder { Lower, Upper, Panel, Form };
const char* const HolderNames[] = {"LowerComponent", "UpperComponent", "HookedControl", "Form"};
void PrintTo(THolder Holder, std::ostream* Out) { *Out << HolderNames[static_cast<int>(Holder)]; }

class EachHolderOfAWindowHookFreed : public testing::TestWithParam<std::tuple<THolder, bool>> {};

TEST_P(EachHolderOfAWindowHookFreed, NoneIsReadAndTheRestGoesOn) {
  const auto& [holder, fromTheMessage] = GetParam();
  TScene* scene = new TScene;
  const TLiveGuard formAlive(scene->Form), panelAlive(scene->Panel), lowerAlive(scene->Lower),
      upperAlive(scene->Upper);
  const auto free = [scene, holder = holder] {
    if (holder == THolder::Lower) delete scene->Lower;
    if (holder == THolder::Upper) delete scene->Upper;
    if (holder == THolder::Panel) delete scene->Panel;
    if (holder == THolder::Form) delete std::exchange(scene->Form, nullptr);
  };
  if (fromTheMessage) {
    scene->Panel->OnProbe = free;
    scene->Panel->Perform(WM_PROBE);
  } else {
    free();
  }
  if (panelAlive) {
    std::vector<TRecorder*> left;
    if (lowerAlive) left.push_back(scene->Lower);
    if (upperAlive) left.push_back(scene->Upper);
    scene->ExpectAProbeReachesAll(left);
    scene->Form->Repaint();
  }
  delete scene;
}

INSTANTIATE_TEST_SUITE_P(Cases, EachHolderOfAWindowHookFreed,
                         testing::Combine(testing::Values(THolder::Lower, THolder::Upper, THolder::Panel,
                                                          THolder::Form),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<THolder, bool>>& Info) {
                           return std::string(HolderNames[static_cast<int>(std::get<0>(Info.param))]) +
                                  (std::get<1>(Info.param) ? "_FromItsMessage" : "_BetweenMessages");
                         });

// ---------------------------------------------------------------------------
// Two components leaving in either order

enum class TLeaving { Freed, Unhooked, UnhookedSilently };
const char* const LeavingNames[] = {"Freed", "Unhooked", "UnhookedSilently"};
void PrintTo(TLeaving How, std::ostream* Out) { *Out << LeavingNames[static_cast<int>(How)]; }

// Leaves as given; answers the component, null once freed.
TRecorder* Leave(TRecorder* Recorder, TLeaving How) {
  if (How == TLeaving::Freed) {
    delete Recorder;
    return nullptr;
  }
  Recorder->SetSilent(How == TLeaving::UnhookedSilently);
  Recorder->Deactivate();
  return Recorder;
}

class TwoComponentsOnOneControl : public testing::TestWithParam<std::tuple<TLeaving, bool>> {};

TEST_P(TwoComponentsOnOneControl, EitherMayLeaveFirstAndHookAgain) {
  const auto& [how, upperFirst] = GetParam();
  TScene scene;
  TRecorder* first = upperFirst ? scene.Upper : scene.Lower;
  TRecorder* second = upperFirst ? scene.Lower : scene.Upper;
  first = Leave(first, how);
  scene.ExpectAProbeReachesAll({second});
  EXPECT_TRUE(second->Hooked());
  second = Leave(second, how);
  scene.ExpectAProbeReachesAll({});
  // Hooked again (new ones for those freed), in the order they left.
  for (TRecorder** recorder : {&first, &second}) {
    if (!*recorder) *recorder = new TRecorder(scene.Panel);
    (*recorder)->Activate();
  }
  scene.ExpectAProbeReachesAll({first, second});
  EXPECT_TRUE(first->Hooked() && second->Hooked());
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoComponentsOnOneControl,
                         testing::Combine(testing::Values(TLeaving::Freed, TLeaving::Unhooked,
                                                          TLeaving::UnhookedSilently),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<TLeaving, bool>>& Info) {
                           return std::string(LeavingNames[static_cast<int>(std::get<0>(Info.param))]) +
                                  (std::get<1>(Info.param) ? "_UpperFirst" : "_LowerFirst");
                         });

// ---------------------------------------------------------------------------
// A silent unhook and a new hook inside a message

// The component unhooks silently and activates again while a probe passes
// through it (before passing it on) or while the panel handles it; that
// probe and the next reach the panel once, and the component once each.
TEST(SDCWndProcComponentChain, ASilentUnhookAndANewHookInsideAMessageLeaveEveryMessageHeardOnce) {
  for (const bool inThePanel : {false, true})
    for (const bool upper : {false, true}) {
      SCOPED_TRACE(std::string(inThePanel ? "in the panel's handling" : "in the component") +
                   (upper ? ", upper" : ", lower"));
      TScene scene;
      TRecorder* again = upper ? scene.Upper : scene.Lower;
      TRecorder* other = upper ? scene.Lower : scene.Upper;
      const auto unhookAndHookAgain = [again] {
        again->SetSilent(true);
        again->Deactivate();
        again->Activate();
      };
      (inThePanel ? scene.Panel->OnProbe : again->OnProbe) = unhookAndHookAgain;
      scene.Panel->Perform(WM_PROBE);
      EXPECT_EQ(scene.Panel->Probes, 1);
      EXPECT_EQ(again->Probes, 1);
      EXPECT_EQ(other->Probes, 1);
      EXPECT_TRUE(again->Hooked());
      scene.ExpectAProbeReachesAll({again, other});
    }
}

}  // namespace
