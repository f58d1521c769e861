// The settings set's components that are not controls call out too: the
// timers as they tick (the worker thread's tick on the program's thread, the
// multimedia timer's, a timer pool's item and the pool itself), the task
// dialog as its dialog is built, used and closed, the folder dialog as it
// opens, follows the selection and checks a typed name, the settings store
// as it encodes and decodes a value, and a settings object as it changes. A
// handler there may free the component, or the form that owns it, and the
// program goes on without reading what was freed; or it may set its own
// event to another, or clear it, while it runs and read what it captured.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "components/settings/SDCBevel.h"
#include "components/settings/SDCBrowseDlg.h"
#include "components/settings/SDCIniCtrl.h"
#include "components/settings/SDCTaskDialogTemplate.h"
#include "components/settings/SDCTaskDlg.h"
#include "components/settings/SDCTimer.h"
#include "components/settings/SDCTimerPool.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/StdEdits.h"
#include "support/CallOutWalk.h"
#include "support/DeadlockGuard.h"
#include "support/GuiTestSupport.h"
#include "support/ProcessUntil.h"
#include "support/TempDir.h"

namespace {

// The form, objects of no owner and a folder for the files and folders the
// components read.
struct TSettingsScene : TLooseScene {
  testing_support::TempDir Dir;
};

using TCallOut = TCallOutOn<TSettingsScene>;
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

// A dialog of the form's, built from a record with a link in its content,
// whose callback hears of the link's click: it runs the row's handler,
// then, the dialog still there, puts new content in (as a callback that
// shows where the link led does) and reads the link's target last. The
// record and the callback's state outlive every dialog of the walk.
struct TLinkReader {
  TNotifyEvent Handler;
  TSDCCustomTaskDialog* Dialog = nullptr;
  String Target;

  static TLinkReader& Fresh() {
    static TLinkReader reader;
    reader = TLinkReader{};
    return reader;
  }
  static int Callback(HWND Window, unsigned Notification, WPARAM, LPARAM LParam, std::intptr_t RefData) {
    auto* self = reinterpret_cast<TLinkReader*>(RefData);
    if (Notification != TDN_HYPERLINK_CLICKED || !self->Handler) return 0;
    const TLiveGuard alive(self->Dialog);
    const TNotifyEvent handler = self->Handler;
    handler(nullptr);
    if (alive) SendMessage(Window, TDM_SET_ELEMENT_TEXT, TDE_CONTENT, reinterpret_cast<LPARAM>("Opened."));
    self->Target = reinterpret_cast<const char*>(LParam);
    return 0;
  }
};

TCallOut LinkCallbackCallOut() {
  return {"a task dialog callback's link notice", [](TSettingsScene& S) {
            static TSDCTaskDialogConfig config;
            TLinkReader& reader = TLinkReader::Fresh();
            config.Flags = TDF_ENABLE_HYPERLINKS;
            config.CommonButtons = TDCBF_OK_BUTTON;
            config.Content = "See <a href=\"file:///tmp/vornaxis/logs/trace-of-the-last-race.txt\">the log</a>.";
            config.Callback = TLinkReader::Callback;
            config.CallbackData = reinterpret_cast<std::intptr_t>(&reader);
            auto* dialog = new TSDCCustomTaskDialog(S.Form.get());
            reader.Dialog = dialog;
            dialog->SetConfig(config);
            dialog->BuildDialog();
            dialog->Show();
            GuiTest::ProcessEvents();
            TSDCTaskLinkLabel* content = dialog->ContentLabel();
            return TCallOutSetUp{{{"the content label", content}, {"the dialog", dialog}},
                                 [&reader](TNotifyEvent Free) { reader.Handler = std::move(Free); },
                                 [&reader, content] {
                                   GuiTest::ClickAt(content, Centre(content->LinkPlaces().at(0).Bounds));
                                   EXPECT_EQ(reader.Target, "file:///tmp/vornaxis/logs/trace-of-the-last-race.txt");
                                 }};
          }};
}

// A folder dialog owned by the form, on a folder of the scene's, that lets
// a name be typed; a name that is no folder is typed and confirmed
// (Typing), and a dialog still open then is cancelled. The user's answer
// leaves the component's result as it was when a handler freed it.
TCallOut BrowseCallOut(const std::string& Name, void (*Hook)(TSDCBrowseDlg& Dialog, TNotifyEvent Free), bool Typing) {
  return {"the folder dialog's " + Name, [Hook, Typing](TSettingsScene& S) {
            S.Dir.Write("Mods/Inner/readme.txt", "");
            auto* dialog = new TSDCBrowseDlg(S.Form.get());
            dialog->SetSelectedFolder(S.Dir.Path() + "Mods");
            dialog->SetOptions({doAllowEdit, doEnableOK, doNewGUI, doNewGUINoNewFolderBtn});
            return TCallOutSetUp{{{"the folder dialog", dialog}},
                                 [dialog, Hook](TNotifyEvent Free) { Hook(*dialog, std::move(Free)); },
                                 [dialog, Typing] {
                                   AnswerNextModal([Typing](TCustomForm* Form) {
                                     if (Typing) {
                                       Find<TEdit>(Form, "FolderName")->SetText("Missing");
                                       ClickControl(Form, "OK");
                                     }
                                     if (Form->ModalResult() == mrNone) ClickControl(Form, "Cancel");
                                   });
                                   dialog->Execute();
                                   SetModalStartHook(nullptr);
                                 }};
          }};
}

// A settings store owned by the form on a file of the scene's, encoding
// its values through its handlers; Act writes or reads a value.
TCallOut StoreCallOut(const std::string& Name, TSDCIniCryptEvent TSDCIniCtrl::*Event, void (*Act)(TSDCIniCtrl& Store)) {
  return {"the settings store's " + Name, [Event, Act](TSettingsScene& S) {
            auto* store = new TSDCIniCtrl(S.Form.get());
            store->SetIniPrefix(TSDCPathPrefix::ppFixed);
            store->SetIniFile(S.Dir.File("store.ini"));
            store->SetTarget(itIniFile);
            store->SetEncoded(true);
            store->SetCryptMode(icmCustom);
            return TCallOutSetUp{{{"the store", store}},
                                 [store, Event](TNotifyEvent Free) { Relay(store->*Event, std::move(Free)); },
                                 [store, Act] { Act(*store); }};
          }};
}

// A bevel of no owner; Act changes it.
TCallOut BevelCallOut(const std::string& Name, void (*Act)(TSDCBevel& Bevel)) {
  return {"a settings object's OnChange " + Name, [Act](TSettingsScene& S) {
            auto* bevel = S.Make<TSDCBevel>();
            return TCallOutSetUp{{{"the bevel", bevel}},
                                 [bevel](TNotifyEvent Free) { bevel->OnChange = std::move(Free); },
                                 [bevel, Act] { Act(*bevel); }};
          }};
}

std::vector<TCallOut> CallOuts() {
  return {
      HiTimerCallOut("a timer's OnTimer from its thread", true),
      HiTimerCallOut("a timer's OnTimer from its multimedia timer", false),
      PoolCallOut("a timer pool's item's OnTimer", true,
                  [](TSDCTimerPool*, TSDCTimerItem* Item, TNotifyEvent Free) { Item->OnTimer = std::move(Free); }),
      PoolCallOut("a timer pool's OnTimer", false,
                  [](TSDCTimerPool* Pool, TSDCTimerItem*, TNotifyEvent Free) {
                    Relay(Pool->OnTimer, std::move(Free));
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
            Relay(static_cast<TSDCTaskDlgButton*>(D.Buttons()->Items(0))->OnClick, std::move(Free));
          },
          [](TSDCTaskDialog*, TSDCCustomTaskDialog& Shown) { Press(Shown, 200); }),
      TaskDialogCallOut(
          "OnCommonButtonClick",
          [](TSDCTaskDialog& D, TNotifyEvent Free) {
            Relay(D.OnCommonButtonClick, std::move(Free));
          },
          PressOk),
      TaskDialogCallOut(
          "OnVerificationClicked",
          [](TSDCTaskDialog& D, TNotifyEvent Free) {
            Relay(D.OnVerificationClicked, std::move(Free));
          },
          [](TSDCTaskDialog*, TSDCCustomTaskDialog& Shown) { GuiTest::Click(Shown.VerificationCheckBox()); }),
      TaskDialogCallOut(
          "OnExpandoButtonClicked",
          [](TSDCTaskDialog& D, TNotifyEvent Free) {
            Relay(D.OnExpandoButtonClicked, std::move(Free));
          },
          [](TSDCTaskDialog*, TSDCCustomTaskDialog& Shown) { GuiTest::Click(Shown.ExpandButton()); }),
      TaskDialogCallOut(
          "OnHyperlink",
          [](TSDCTaskDialog& D, TNotifyEvent Free) {
            Relay(D.OnHyperlink, std::move(Free));
          },
          [](TSDCTaskDialog*, TSDCCustomTaskDialog& Shown) {
            GuiTest::ClickAt(Shown.ContentLabel(), Centre(Shown.ContentLabel()->LinkPlaces().at(0).Bounds));
          }),
      TaskDialogCallOut(
          "OnTimer",
          [](TSDCTaskDialog& D, TNotifyEvent Free) {
            Relay(D.OnTimer, std::move(Free));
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
      TaskDialogCallOut(
          "OnHelp, as the dialog asks for help",
          [](TSDCTaskDialog& D, TNotifyEvent Free) { D.OnHelp = std::move(Free); },
          [](TSDCTaskDialog* Dialog, TSDCCustomTaskDialog& Shown) {
            if (!Dialog) return;
            const TSDCTaskDialogConfig& config = Dialog->Config();
            config.Callback(Shown.Handle(), TDN_HELP, 0, 0, config.CallbackData);
          }),
      LinkCallbackCallOut(),
      BrowseCallOut("OnInit", [](TSDCBrowseDlg& D, TNotifyEvent Free) { D.OnInit = std::move(Free); }, false),
      BrowseCallOut("OnSelectionChanged",
                    [](TSDCBrowseDlg& D, TNotifyEvent Free) { Relay(D.OnSelectionChanged, std::move(Free)); }, false),
      BrowseCallOut("OnValidate", [](TSDCBrowseDlg& D, TNotifyEvent Free) { Relay(D.OnValidate, std::move(Free)); },
                    true),
      StoreCallOut("OnEncodeString, as a value is written", &TSDCIniCtrl::OnEncodeString,
                   [](TSDCIniCtrl& Store) { Store.WriteString("Race", "Driver", "Ana"); }),
      StoreCallOut("OnEncodeString, as a value is read", &TSDCIniCtrl::OnEncodeString,
                   [](TSDCIniCtrl& Store) { EXPECT_EQ(Store.ReadString("Race", "Track", "Spa"), "Spa"); }),
      StoreCallOut("OnDecodeString, as a value is read", &TSDCIniCtrl::OnDecodeString,
                   [](TSDCIniCtrl& Store) { EXPECT_EQ(Store.ReadString("Race", "Track", "Spa"), "Spa"); }),
      BevelCallOut("as a colour is set", [](TSDCBevel& Bevel) { Bevel.SetBorderColor(clRed); }),
      BevelCallOut("as an update ends", [](TSDCBevel& Bevel) {
        Bevel.BeginUpdate();
        Bevel.SetLightColor(clRed);
        Bevel.EndUpdate(true);
      }),
  };
}

}  // namespace

TEST(SDCFreedByCallOuts, AComponentsHandlerMayFreeItOrTheForm) {
  const testing_support::DeadlockGuard guard("a component freed by its handler");
  WalkCallOuts(CallOuts());
}

TEST(SDCFreedByCallOuts, AComponentsHandlerMayReplaceItselfWhileItRuns) {
  const testing_support::DeadlockGuard guard("a component whose handler replaced itself");
  WalkReplacingCallOuts(CallOuts());
}

TEST(SDCFreedByCallOuts, AComponentsHandlerMayClearItselfWhileItRuns) {
  const testing_support::DeadlockGuard guard("a component whose handler cleared itself");
  WalkClearingCallOuts(CallOuts());
}
