// The office components that put a handler in front of their form's window
// procedure: the pager, which takes its key tips away as the form is clicked,
// moved or sized, and the full-size menu bar showing the MDI buttons, which
// repaints as the frame changes. Each holder of a hook (the hooking control,
// its parent, the form) freed, from the very message the hook hears or
// between messages; two hooks on one form freed in either order, and hooked
// again afterwards. Nothing reads a freed holder (valgrind or the sanitizer
// build reports any read), the hooks left still hear the form, and the form
// keeps its own handling.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "components/office/OxDockPanel.h"
#include "components/office/OxPager.h"
#include "components/office/OxToolBar.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/Menus.h"
#include "framework/controls/Messages.h"
#include "framework/controls/WinApi.h"
#include "tests/components/office/OxToolBarTestSupport.h"

namespace {

using TCountingToolBar = TCountingRepaints<TOxToolBar>;

// A form that runs an action, once, as its own handling of a click or a
// change of its frame takes its turn in the window procedure.
class TProbedForm : public TForm {
public:
  using TForm::TForm;
  std::function<void()> OnHandling;
  int Clicks = 0;

protected:
  void Dispatch(TMessage& Message) override {
    if (Message.Msg != WM_LBUTTONDOWN && Message.Msg != WM_WINDOWPOSCHANGED) return TForm::Dispatch(Message);
    if (Message.Msg == WM_LBUTTONDOWN) ++Clicks;
    const TLiveGuard alive(this);
    if (OnHandling) std::exchange(OnHandling, nullptr)();
    if (alive) TForm::Dispatch(Message);
  }
};

void Click(TProbedForm* Form) { Form->Perform(WM_LBUTTONDOWN, 0, 0); }
// The frame changing in place, as when an MDI child is maximised.
void ChangeFrame(TProbedForm* Form) {
  const TWindowPos pos{Form->Left(), Form->Top(), Form->Width(), Form->Height(),
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED};
  Form->Perform(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

// One kind of hooking control, made in a parent of its own on the form.
struct THookKind {
  const char* Name;
  std::function<TControl*(TProbedForm*)> Make;
  // Gives the form the message the hook listens to.
  std::function<void(TProbedForm*)> Trigger;
  // Whether the control heard the form (the message given).
  std::function<bool(TProbedForm*, TControl*)> Hears;
};

TControl* MakePager(TProbedForm* Form) {
  auto* panel = new TPanel(Form);
  panel->SetParent(Form);
  auto* pager = new TOxToolBarPager(Form);
  pager->SetParent(panel);
  pager->HandleNeeded();
  return pager;
}

bool PagerHears(TProbedForm* Form, TControl* Control) {
  auto* pager = static_cast<TOxToolBarPager*>(Control);
  pager->ShowShortCutHints();
  Click(Form);
  return !pager->KeyTipMode();
}

TControl* MakeMDIMenuBar(TProbedForm* Form) {
  auto* panel = new TOxDockPanel(Form);
  panel->SetParent(Form);
  auto* menu = new TMainMenu(Form);
  auto* file = new TMenuItem(Form);
  file->SetCaption("&File");
  menu->Items()->Add(file);
  auto* bar = new TCountingToolBar(Form);
  bar->SetParent(panel);
  bar->SetFullSize(true);
  bar->SetMenu(menu);
  bar->SetAutoMDIButtons(true);
  return bar;
}

bool MDIMenuBarHears(TProbedForm* Form, TControl* Control) {
  auto* bar = static_cast<TCountingToolBar*>(Control);
  bar->Invalidated = 0;
  ChangeFrame(Form);
  return bar->Invalidated > 0;
}

const THookKind Pager{"Pager", MakePager, Click, PagerHears};
const THookKind MDIMenuBar{"MDIMenuBar", MakeMDIMenuBar, ChangeFrame, MDIMenuBarHears};

void PrintTo(const THookKind& Kind, std::ostream* Out) { *Out << Kind.Name; }

TProbedForm* NewShownForm() {
  auto* form = new TProbedForm(nullptr);
  form->SetBounds(100, 100, 640, 400);
  form->Show();
  return form;
}

// The form goes on: its own handling, a repaint, and the hooks left hear it.
void ExpectTheFormGoesOn(TProbedForm* Form, const std::vector<std::pair<const THookKind*, TControl*>>& Left) {
  const int clicks = Form->Clicks;
  Click(Form);
  ChangeFrame(Form);
  Form->Repaint();
  EXPECT_EQ(Form->Clicks, clicks + 1) << "the form's own handling";
  for (const auto& [kind, control] : Left) EXPECT_TRUE(kind->Hears(Form, control)) << kind->Name << " still hears";
}

// ---------------------------------------------------------------------------
// Each holder freed

enum class THolder { Hooker, Parent, Form };
const char* const HolderNames[] = {"Hooker", "Parent", "Form"};

class EachHolderOfAFormHookFreed : public testing::TestWithParam<std::tuple<THookKind, THolder, bool>> {};

TEST_P(EachHolderOfAFormHookFreed, NoneIsReadAndTheRestGoesOn) {
  const auto& [kind, holder, fromTheMessage] = GetParam();
  TProbedForm* form = NewShownForm();
  TControl* hooker = kind.Make(form);
  ASSERT_TRUE(kind.Hears(form, hooker));
  const TLiveGuard formAlive(form), hookerAlive(hooker);
  const auto free = [&, holder = holder] {
    if (holder == THolder::Hooker) delete hooker;
    if (holder == THolder::Parent) delete hooker->Parent();
    if (holder == THolder::Form) delete form;
  };
  if (fromTheMessage) {
    form->OnHandling = free;
    kind.Trigger(form);
  } else {
    free();
  }
  if (!formAlive) return;
  EXPECT_FALSE(hookerAlive);
  ExpectTheFormGoesOn(form, {});
  delete form;
}

INSTANTIATE_TEST_SUITE_P(Cases, EachHolderOfAFormHookFreed,
                         testing::Combine(testing::Values(Pager, MDIMenuBar),
                                          testing::Values(THolder::Hooker, THolder::Parent, THolder::Form),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<THookKind, THolder, bool>>& Info) {
                           return std::string(std::get<0>(Info.param).Name) + "_" +
                                  HolderNames[static_cast<int>(std::get<1>(Info.param))] +
                                  (std::get<2>(Info.param) ? "_FromItsMessage" : "_BetweenMessages");
                         });

// ---------------------------------------------------------------------------
// Two hooks on one form

class TwoHooksOnOneForm : public testing::TestWithParam<std::tuple<THookKind, THookKind, bool>> {};

TEST_P(TwoHooksOnOneForm, EitherMayGoFirstAndHookAgain) {
  const auto& [firstKind, secondKind, secondFreedFirst] = GetParam();
  TProbedForm* form = NewShownForm();
  const THookKind* kinds[2] = {&firstKind, &secondKind};
  TControl* hookers[2] = {firstKind.Make(form), secondKind.Make(form)};
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(kinds[i]->Hears(form, hookers[i])) << kinds[i]->Name;
  const int gone = secondFreedFirst ? 1 : 0, left = 1 - gone;
  delete hookers[gone];
  ExpectTheFormGoesOn(form, {{kinds[left], hookers[left]}});
  delete hookers[left];
  ExpectTheFormGoesOn(form, {});
  // Hooked again, in the same order, both hear the form.
  TControl* again[2] = {firstKind.Make(form), secondKind.Make(form)};
  ExpectTheFormGoesOn(form, {{kinds[0], again[0]}, {kinds[1], again[1]}});
  delete form;
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoHooksOnOneForm,
                         testing::Values(std::make_tuple(Pager, Pager, false), std::make_tuple(Pager, Pager, true),
                                         std::make_tuple(Pager, MDIMenuBar, false),
                                         std::make_tuple(Pager, MDIMenuBar, true),
                                         std::make_tuple(MDIMenuBar, Pager, false),
                                         std::make_tuple(MDIMenuBar, Pager, true)),
                         [](const testing::TestParamInfo<std::tuple<THookKind, THookKind, bool>>& Info) {
                           return std::string(std::get<0>(Info.param).Name) + "Then" + std::get<1>(Info.param).Name +
                                  (std::get<2>(Info.param) ? "_SecondFreedFirst" : "_FirstFreedFirst");
                         });

}  // namespace
