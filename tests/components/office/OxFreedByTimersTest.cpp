// The office controls call out from their timers: a glow button held down
// clicks again and again, a glow button under the pointer fades in and
// repaints, the pager's Alt timer takes the focus for its key tips, and a
// compact window or the quick access toolbar's option selector hides a
// moment after it loses the activation. A handler there may free what fires
// it or anything that holds it, up to the form; the program goes on
// (events, a repaint, the pointer moved over the form) and nothing freed is
// read afterwards (the sanitizer build reports any read).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "components/office/OxCompactWindow.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxOptionSelector.h"
#include "components/office/OxPage.h"
#include "components/office/OxPager.h"
#include "components/office/OxQuickAccessToolBar.h"
#include "components/office/OxToolBar.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/Messages.h"
#include "framework/controls/StdEdits.h"
#include "support/ProcessUntil.h"
#include "tests/components/office/CallOutWalk.h"
#include "tests/components/office/FreeingScene.h"
#include "tests/support/ScribbledFrees.h"

namespace {

using testing_support::ProcessFor;
using testing_support::ProcessUntil;

// A pager that takes key tips and a focused edit, on its first page or on
// the form; F10 pressed in the edit starts the pager's Alt timer, which
// enters key-tip mode once the key is let go.
struct TAltScene {
  TOxToolBarPager* Pager;
  TEdit* Edit;

  TAltScene(TScene& S, bool OnPage) : Pager(S.Pager()), Edit(new TEdit(S.Form.get())) {
    Pager->SetActivePage(Pager->GetPage(0));
    Pager->SetTabStop(true);
    Edit->SetBounds(4, OnPage ? 4 : 250, 80, 21);
    Edit->SetParent(OnPage ? static_cast<TWinControl*>(Pager->GetPage(0)) : S.Form.get());
    S.Show();
    Edit->SetFocus();
    GuiTest::ProcessEvents();
  }
  void PressF10(TScene& S) const {
    GuiTest::PressKey(VK_F10, {}, Edit);
    ProcessUntil([&] { return S.Freed; }, 2000);
  }
};

// The window loses the activation; its hide timer runs out.
void Deactivate(TScene& S, TCustomForm* Window) {
  Window->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
  ProcessUntil([&] { return S.Freed; }, 2000);
}

const std::vector<TCallOut> TimedCallOuts = {
    {"a glow button held down clicks again",
     [](TScene& S) {
       TOxToolBar* bar = S.ToolBar();
       auto* button = S.Button<TOxGlowButton>(bar);
       button->SetBounds(4, 2, 40, 22);
       button->SetRepeatClick(true);
       button->SetInitRepeatPause(20);
       button->SetRepeatPause(20);
       S.Show();
       return TCallOutSetUp{{{"the button", button}, {"its toolbar", bar}},
                          [button](TNotifyEvent Free) { button->OnClick = std::move(Free); },
                          [&S, button] {
                            const TLiveGuard alive(button);
                            GuiTest::MouseDown(button, Centre(button));
                            ProcessUntil([&] { return S.Freed; }, 2000);
                            if (alive) GuiTest::MouseUp(button, Centre(button));
                            else if (S.Form) GuiTest::MouseUp(S.Form.get(), {30, 12});
                          }};
     }},
    {"a glow button under the pointer fades in",
     [](TScene& S) {
       TOxToolBar* bar = S.ToolBar();
       auto* button = S.Button<TOxGlowButton>(bar);
       button->SetBounds(4, 2, 40, 22);
       S.Show();
       return TCallOutSetUp{{{"the button", button}, {"its toolbar", bar}},
                          [button](TNotifyEvent Free) {
                            button->OnDrawButton = [Free](TObject* Sender, auto&&...) { Free(Sender); };
                          },
                          [&S, button] {
                            GuiTest::MouseMove(button, Centre(button));
                            ProcessFor(200);
                          }};
     }},
    {"the pager's Alt timer takes the focus from an edit on its page",
     [](TScene& S) {
       const TAltScene alt(S, true);
       TOxPage* page = alt.Pager->GetPage(0);
       return TCallOutSetUp{{{"the edit", alt.Edit}, {"its page", page}, {"the pager", alt.Pager}},
                            [edit = alt.Edit](TNotifyEvent Free) { edit->OnExit = std::move(Free); },
                            [&S, alt] { alt.PressF10(S); }};
     }},
    {"the pager's Alt timer gives it the focus",
     [](TScene& S) {
       const TAltScene alt(S, false);
       return TCallOutSetUp{{{"the pager", alt.Pager}},
                            [pager = alt.Pager](TNotifyEvent Free) { pager->OnEnter = std::move(Free); },
                            [&S, alt] { alt.PressF10(S); }};
     }},
    {"a compact window hides once it loses the activation",
     [](TScene& S) {
       TOxToolBar* bar = S.ShownCompactWindow();
       TCompactWindow* window = bar->CompactWindow();
       auto* page = bar->Parent();
       return TCallOutSetUp{{{"the compact window", window},
                           {"its toolbar", bar},
                           {"the page", page},
                           {"the pager", page->Parent()}},
                          [window](TNotifyEvent Free) { window->OnHide = std::move(Free); },
                          [&S, window] {
                            // The window must not read its drop-down button
                            // once OnHide freed it: scribbled over, a read
                            // crashes in the plain build too.
                            const TScribbledFrees scribbled;
                            Deactivate(S, window);
                          }};
     }},
    {"the option selector hides once it loses the activation",
     [](TScene& S) {
       TOxToolBarPager* pager = S.Pager();
       TOxQuickAccessToolBar* strip = S.Strip(pager);
       for (int i = 0; i < 9; ++i) S.Button(strip)->SetLeft(100 * i);
       S.Form->SetClientWidth(strip->Left() + 100 + 150);
       S.Show();
       strip->PagerResized();
       strip->ShowOptionSelector();
       TOptionSelectorWindow* window = strip->SelectorWindow();
       return TCallOutSetUp{{{"the option selector", window}, {"the quick access toolbar", strip}, {"the pager", pager}},
                          [window](TNotifyEvent Free) { window->OnHide = std::move(Free); },
                          [&S, window] {
                            // The window must not read its drop-down button
                            // once OnHide freed it: scribbled over, a read
                            // crashes in the plain build too.
                            const TScribbledFrees scribbled;
                            Deactivate(S, window);
                          }};
     }},
};

}  // namespace

TEST(OxFreedByTimers, AHandlerCalledFromATimerMayFreeWhatFiresItOrAnyHolder) {
  WalkCallOuts(TimedCallOuts);
}

TEST(OxFreedByTimers, AHandlerCalledFromATimerMayReplaceItselfWhileItRuns) { WalkReplacingCallOuts(TimedCallOuts); }
