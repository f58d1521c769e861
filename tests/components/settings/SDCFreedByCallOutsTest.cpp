// The settings set's components that are not controls call out too: the
// timers as they tick (the worker thread's tick on the program's thread, the
// multimedia timer's, a timer pool's item and the pool itself) and the task
// dialog as its dialog is built, used and closed. A handler there may free
// the component, or the form that owns it, and the program goes on without
// reading what was freed; or it may set its own event to another while it
// runs and read what it captured.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "components/settings/SDCTaskDialogTemplate.h"
#include "components/settings/SDCTaskDlg.h"
#include "components/settings/SDCTimer.h"
#include "components/settings/SDCTimerPool.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "support/CallOutWalk.h"
#include "support/DeadlockGuard.h"
#include "support/GuiTestSupport.h"
#include "support/ProcessUntil.h"

namespace {

using TCallOut = TCallOutOn<TFreeingForm>;
using testing_support::ProcessUntil;

TCallOut HiTimerCallOut(const std::string& Name, bool UseThread) {
  return {Name, [UseThread](TFreeingForm& S) {
            auto* timer = new TSDCHiTimer(S.Form.get());
            timer->SetUseThread(UseThread);
            timer->SetInterval(5);
            S.Show();
            return TCallOutSetUp{{{"the timer", timer}},
                                 [timer](TNotifyEvent Free) { timer->SetOnTimer(std::move(Free)); },
                                 [&S, timer] {
                                   timer->SetEnabled(true);
                                   ProcessUntil([&S] { return S.Freed; }, 2000);
                                 }};
          }};
}

// A pool ticking every 10 ms with one item of 20 ms; Hook gives the pool and
// the item the handler.
TCallOut PoolCallOut(const std::string& Name, bool ItemHolds,
                     void (*Hook)(TSDCTimerPool* Pool, TSDCTimerItem* Item, TNotifyEvent Free)) {
  return {Name, [ItemHolds, Hook](TFreeingForm& S) {
            auto* pool = new TSDCTimerPool(S.Form.get(), 10);
            TSDCTimerItem* item = pool->Items(pool->AddTimer(1, 20, nullptr));
            S.Show();
            std::vector<std::pair<std::string, TObject*>> holders{{"the pool", pool}};
            if (ItemHolds) holders.insert(holders.begin(), {"the item", item});
            return TCallOutSetUp{holders, [pool, item, Hook](TNotifyEvent Free) { Hook(pool, item, std::move(Free)); },
                                 [&S] { ProcessUntil([&S] { return S.Freed; }, 2000); }};
          }};
}

void Press(TSDCCustomTaskDialog& Form, int Id) {
  // The dialog answers a list of the buttons there now, each call a new one.
  const auto common = Form.CommonButtons();
  const auto custom = Form.CustomButtons();
  std::vector<TControl*> buttons(common.begin(), common.end());
  buttons.insert(buttons.end(), custom.begin(), custom.end());
  for (TControl* button : buttons)
    if (button->Tag() == Id) return GuiTest::Click(button);
  ADD_FAILURE() << "no button " << Id;
}

TPoint Centre(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

using TDialogHook = void (*)(TSDCTaskDialog& Dialog, TNotifyEvent Free);
// Dialog: the component, null once a handler freed it.
using TDialogAct = void (*)(TSDCTaskDialog* Dialog, TSDCCustomTaskDialog& Shown);

// A task dialog owned by the form, with a link, a verification box, details,
// a custom button, two radio buttons and the timer; Act is what the user
// does in it once it shows (nothing for the events of its building). A
// dialog still open then is cancelled.
TCallOut TaskDialogCallOut(const std::string& Name, TDialogHook Hook, TDialogAct Act) {
  return {"the task dialog's " + Name, [Hook, Act](TFreeingForm& S) {
            auto* dialog = new TSDCTaskDialog(S.Form.get());
            dialog->SetContent("See <a href=\"file:///tmp/trace.txt\">the log</a>.");
            dialog->SetVerificationText("Do not ask again");
            dialog->SetExpandedInformation("Details");
            dialog->Buttons()->Add()->SetCaption("Keep");
            for (const char* caption : {"Fast", "Safe"}) dialog->RadioButtons()->Add()->SetCaption(caption);
            dialog->SetFlags(dialog->Flags() + TSDCTaskDialogFlags{tdfCallbackTimer});
            S.Show();
            return TCallOutSetUp{{{"the task dialog", dialog}},
                                 [dialog, Hook](TNotifyEvent Free) { Hook(*dialog, std::move(Free)); },
                                 [&S, dialog, Act] {
                                   const TLiveGuard dialogAlive(dialog);
                                   AnswerNextModal([&S, &dialogAlive, dialog, Act](TCustomForm* Form) {
                                     const TLiveGuard alive(Form);
                                     Act(dialogAlive ? dialog : nullptr, *static_cast<TSDCCustomTaskDialog*>(Form));
                                     if (alive) ProcessUntil([&] { return S.Freed || !alive; }, 2000);
                                     if (alive && Form->ModalResult() == mrNone) Form->SetModalResult(mrCancel);
                                   });
                                   dialog->Execute();
                                   SetModalStartHook(nullptr);
                                 }};
          }};
}

void NoAct(TSDCTaskDialog*, TSDCCustomTaskDialog&) {}
void PressOk(TSDCTaskDialog*, TSDCCustomTaskDialog& Shown) { Press(Shown, IDOK); }

std::vector<TCallOut> CallOuts() {
  return {
      HiTimerCallOut("a timer's OnTimer from its thread", true),
      HiTimerCallOut("a timer's OnTimer from its multimedia timer", false),
      PoolCallOut("a timer pool's item's OnTimer", true,
                  [](TSDCTimerPool*, TSDCTimerItem* Item, TNotifyEvent Free) { Item->OnTimer = std::move(Free); }),
      PoolCallOut("a timer pool's OnTimer", false,
                  [](TSDCTimerPool* Pool, TSDCTimerItem*, TNotifyEvent Free) {
                    Pool->OnTimer = [Free](TObject* Sender, std::uint16_t, int) { Free(Sender); };
                  }),
      TaskDialogCallOut(
          "OnDialogConstructed", [](TSDCTaskDialog& D, TNotifyEvent Free) { D.OnDialogConstructed = std::move(Free); },
          NoAct),
      TaskDialogCallOut(
          "OnCreated", [](TSDCTaskDialog& D, TNotifyEvent Free) { D.OnCreated = std::move(Free); }, NoAct),
      TaskDialogCallOut(
          "default radio button's OnClick",
          [](TSDCTaskDialog& D, TNotifyEvent Free) {
            D.SetFlags(D.Flags() - TSDCTaskDialogFlags{tdfNoDefaultRadioButton});
            static_cast<TSDCTaskDlgRadioButton*>(D.RadioButtons()->Items(0))->OnClick = std::move(Free);
          },
          NoAct),
      TaskDialogCallOut(
          "radio button's OnClick",
          [](TSDCTaskDialog& D, TNotifyEvent Free) {
            static_cast<TSDCTaskDlgRadioButton*>(D.RadioButtons()->Items(1))->OnClick = std::move(Free);
          },
          [](TSDCTaskDialog*, TSDCCustomTaskDialog& Shown) { GuiTest::Click(Shown.RadioButtons()[1]); }),
      TaskDialogCallOut(
          "custom button's OnClick",
          [](TSDCTaskDialog& D, TNotifyEvent Free) {
            static_cast<TSDCTaskDlgButton*>(D.Buttons()->Items(0))->OnClick = [Free](TObject* Sender, bool&) {
              Free(Sender);
            };
          },
          [](TSDCTaskDialog*, TSDCCustomTaskDialog& Shown) { Press(Shown, 200); }),
      TaskDialogCallOut(
          "OnCommonButtonClick",
          [](TSDCTaskDialog& D, TNotifyEvent Free) {
            D.OnCommonButtonClick = [Free](TObject* Sender, TSDCTaskDialogCommonButton, bool&) { Free(Sender); };
          },
          PressOk),
      TaskDialogCallOut(
          "OnVerificationClicked",
          [](TSDCTaskDialog& D, TNotifyEvent Free) {
            D.OnVerificationClicked = [Free](TObject* Sender, bool) { Free(Sender); };
          },
          [](TSDCTaskDialog*, TSDCCustomTaskDialog& Shown) { GuiTest::Click(Shown.VerificationCheckBox()); }),
      TaskDialogCallOut(
          "OnExpandoButtonClicked",
          [](TSDCTaskDialog& D, TNotifyEvent Free) {
            D.OnExpandoButtonClicked = [Free](TObject* Sender, bool) { Free(Sender); };
          },
          [](TSDCTaskDialog*, TSDCCustomTaskDialog& Shown) { GuiTest::Click(Shown.ExpandButton()); }),
      TaskDialogCallOut(
          "OnHyperlink",
          [](TSDCTaskDialog& D, TNotifyEvent Free) {
            D.OnHyperlink = [Free](TObject* Sender, const String&) { Free(Sender); };
          },
          [](TSDCTaskDialog*, TSDCCustomTaskDialog& Shown) {
            GuiTest::ClickAt(Shown.ContentLabel(), Centre(Shown.ContentLabel()->LinkPlaces().at(0).Bounds));
          }),
      TaskDialogCallOut(
          "OnTimer",
          [](TSDCTaskDialog& D, TNotifyEvent Free) {
            D.OnTimer = [Free](TObject* Sender, std::uint32_t) { Free(Sender); };
          },
          NoAct),
      TaskDialogCallOut(
          "OnNavigated, as the dialog turns to another page",
          [](TSDCTaskDialog& D, TNotifyEvent Free) { D.OnNavigated = std::move(Free); },
          [](TSDCTaskDialog* Dialog, TSDCCustomTaskDialog&) {
            if (!Dialog) return;
            Dialog->SetContent("The second page");
            Dialog->SendToDialog(TDM_NAVIGATE_PAGE, 0, reinterpret_cast<LPARAM>(&Dialog->Config()));
          }),
      TaskDialogCallOut(
          "OnDestroyed", [](TSDCTaskDialog& D, TNotifyEvent Free) { D.OnDestroyed = std::move(Free); }, PressOk),
  };
}

}  // namespace

TEST(SDCFreedByCallOuts, AHandlerOfATimerOrATaskDialogMayFreeItOrTheForm) {
  const testing_support::DeadlockGuard guard("a timer or a task dialog freed by its handler");
  WalkCallOuts(CallOuts());
}

TEST(SDCFreedByCallOuts, AHandlerOfATimerOrATaskDialogMayReplaceItselfWhileItRuns) {
  const testing_support::DeadlockGuard guard("a timer or a task dialog whose handler replaced itself");
  WalkReplacingCallOuts(CallOuts());
}
