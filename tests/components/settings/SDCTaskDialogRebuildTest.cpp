// A resize handler of the task dialog or of one of its parts that moves the
// dialog on to another page while a page is built or laid out: the dialog
// shows the new page, and nothing of the build it interrupted.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "components/settings/SDCTaskDialogTemplate.h"
#include "support/GuiTestSupport.h"
#include "tests/components/settings/SDCTaskDialogByUser.h"

namespace {

std::string Describe(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + " " + std::to_string(R.Width()) + "x" +
         std::to_string(R.Height());
}

// Every control shown in Parent, with its kind, text, place and check, the
// controls of one parent in a sorted order.
std::string ShownControls(TWinControl* Parent, const std::string& Indent = "") {
  std::vector<std::string> lines;
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* control = Parent->Controls(i);
    if (!control->Visible()) continue;
    std::string line = Indent + std::string(control->ClassName()) + " '" + std::string(control->Caption()) + "' " +
                       Describe(control->BoundsRect());
    if (auto* box = dynamic_cast<TSDCCustomCheckBox*>(control)) line += box->GetChecked() ? " checked" : "";
    if (auto* radio = dynamic_cast<TSDCRadioButton*>(control)) line += radio->Checked() ? " checked" : "";
    line += "\n";
    if (auto* inner = dynamic_cast<TWinControl*>(control)) line += ShownControls(inner, Indent + "  ");
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  std::string all;
  for (const std::string& line : lines) all += line;
  return all;
}

// What the user sees of the dialog's page.
std::string ShownPage(TSDCCustomTaskDialog& Dialog) {
  return "'" + std::string(Dialog.Caption()) + "' " + std::to_string(Dialog.ClientWidth()) + "x" +
         std::to_string(Dialog.ClientHeight()) + " radio " + std::to_string(Dialog.SelectedRadioId()) + "\n" +
         ShownControls(&Dialog);
}

const std::vector<TSDCTaskDialogButton> kFirstRadios = {{300, "Fast"}, {301, "Safe"}, {302, "Careful"}};
const std::vector<TSDCTaskDialogButton> kFirstLinks = {{500, "Install now"}, {501, "Install later"}};
const std::vector<TSDCTaskDialogButton> kNewRadios = {{400, "Low"}, {401, "High"}};
const std::vector<TSDCTaskDialogButton> kNewButtons = {{600, "Retry later"}};

// The page a handler interrupts: every part shown, each at another size
// than the dialog had before (its width is another), the default radio
// button the last, so that checking it, which the callback hears, comes
// once every button, link and radio button is there.
TSDCTaskDialogConfig InterruptedPage() {
  TSDCTaskDialogConfig page = TitledConfig("Interrupted", 0, TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON);
  page.Flags = TDF_USE_COMMAND_LINKS | TDF_SHOW_PROGRESS_BAR | TDF_EXPAND_FOOTER_AREA | TDF_EXPANDED_BY_DEFAULT |
               TDF_ENABLE_HYPERLINKS;
  page.Width = 640;
  page.MainIcon = TD_ICON_WARNING;
  page.FooterIcon = TD_ICON_SHIELD;
  page.MainInstruction = "Install the update";
  page.Content = "The update replaces the plug-ins of the game with newer ones, which takes a while.";
  page.VerificationText = "Do not ask again";
  page.ExpandedInformation = "Three plug-ins change.";
  page.CollapsedControlText = "More details";
  page.ExpandedControlText = "Fewer details";
  page.Footer = "See the <a href=\"notes\">notes</a>";
  page.ButtonCount = static_cast<unsigned>(kFirstLinks.size());
  page.Buttons = kFirstLinks.data();
  page.RadioButtonCount = static_cast<unsigned>(kFirstRadios.size());
  page.RadioButtons = kFirstRadios.data();
  page.DefaultRadioButton = 302;
  return page;
}

// The page the handler moves on to: other parts, other kinds of button.
TSDCTaskDialogConfig NewPage() {
  TSDCTaskDialogConfig page = TitledConfig("New", 0, TDCBF_CLOSE_BUTTON);
  page.Width = 520;
  page.MainInstruction = "Choose the detail";
  page.Content = "Short";
  page.ExpandedInformation = "Hidden details";
  page.ButtonCount = static_cast<unsigned>(kNewButtons.size());
  page.Buttons = kNewButtons.data();
  page.RadioButtonCount = static_cast<unsigned>(kNewRadios.size());
  page.RadioButtons = kNewRadios.data();
  page.DefaultRadioButton = 401;
  return page;
}

using TParts = std::function<std::vector<TControl*>(TSDCCustomTaskDialog&)>;

template <class T>
std::vector<TControl*> Controls(const std::vector<T*>& Parts) {
  return {Parts.begin(), Parts.end()};
}

// While armed, until a page is built whole, gives the parts the row names,
// as the callback hears of the page's build, a resize handler that moves
// the dialog on to the new page; records what it hears and where the move
// began.
struct TNavigatingResize {
  TParts Parts;
  TSDCTaskDialogConfig Next = NewPage();
  bool Armed = false;
  bool Navigated = false;
  std::vector<std::pair<unsigned, WPARAM>> Heard;
  std::size_t HeardBeforeMove = 0;

  void Hook(TSDCCustomTaskDialog* Dialog) {
    for (TControl* part : Parts(*Dialog))
      part->OnResize = [this, Dialog](TObject*) {
        if (!Armed || std::exchange(Navigated, true)) return;
        HeardBeforeMove = Heard.size();
        SendMessage(Dialog->Handle(), TDM_NAVIGATE_PAGE, 0, reinterpret_cast<LPARAM>(&Next));
      };
  }
  static int Callback(HWND Window, unsigned Notification, WPARAM WParam, LPARAM, std::intptr_t RefData) {
    auto* self = reinterpret_cast<TNavigatingResize*>(RefData);
    self->Heard.push_back({Notification, WParam});
    auto* dialog = dynamic_cast<TSDCCustomTaskDialog*>(FindControl(Window));
    if (dialog && self->Armed && (Notification == TDN_DIALOG_CONSTRUCTED || Notification == TDN_RADIO_BUTTON_CLICKED))
      self->Hook(dialog);
    // Built whole: what follows is no longer the build.
    if (Notification == TDN_CREATED) self->Armed = false;
    return 0;
  }
  TSDCTaskDialogConfig WithCallback(TSDCTaskDialogConfig Page) {
    Page.Callback = Callback;
    Page.CallbackData = reinterpret_cast<std::intptr_t>(this);
    return Page;
  }
  std::vector<std::pair<unsigned, WPARAM>> HeardSinceTheMove() const {
    return {Heard.begin() + static_cast<std::ptrdiff_t>(std::min(HeardBeforeMove, Heard.size())), Heard.end()};
  }
};

// The new page as a dialog built with it alone shows it.
std::string NewPageAlone() {
  TSDCCustomTaskDialog dialog(nullptr);
  dialog.SetConfig(NewPage());
  dialog.SetPosition(TPosition::poScreenCenter);
  dialog.BuildDialog();
  dialog.Show();
  GuiTest::ProcessEvents();
  return ShownPage(dialog);
}

}  // namespace

// Every part a build makes or lays out, and the dialog itself, whose resize
// handler navigates as the dialog is built, or navigated to: the dialog
// shows exactly the new page (its buttons, links and radio buttons once,
// with their texts and places), the callback hears the new page built once
// and nothing more of the interrupted one, and the close reports the new
// page's button.
TEST(SDCCustomTaskDialog, AResizeHandlerThatNavigatesWhileThePageIsBuiltShowsTheNewPageOnly) {
  const auto one = [](auto Part) -> TParts {
    return [Part](TSDCCustomTaskDialog& D) { return std::vector<TControl*>{Part(D)}; };
  };
  const struct {
    const char* What;
    TParts Parts;
  } rows[] = {
      {"the dialog", one([](TSDCCustomTaskDialog& D) -> TControl* { return &D; })},
      {"the main icon", one([](TSDCCustomTaskDialog& D) -> TControl* { return D.MainImage(); })},
      {"the main instruction", one([](TSDCCustomTaskDialog& D) -> TControl* { return D.MainInstructionLabel(); })},
      {"the content", one([](TSDCCustomTaskDialog& D) -> TControl* { return D.ContentLabel(); })},
      {"the progress bar", one([](TSDCCustomTaskDialog& D) -> TControl* { return D.ProgressBar(); })},
      {"the radio buttons", [](TSDCCustomTaskDialog& D) { return Controls(D.RadioButtons()); }},
      {"the command links", [](TSDCCustomTaskDialog& D) { return Controls(D.CustomButtons()); }},
      {"the buttons' panel", one([](TSDCCustomTaskDialog& D) -> TControl* { return D.BottomPanel(); })},
      {"the expand button", one([](TSDCCustomTaskDialog& D) -> TControl* { return D.ExpandButton(); })},
      {"the verification box", one([](TSDCCustomTaskDialog& D) -> TControl* { return D.VerificationCheckBox(); })},
      {"the footer", one([](TSDCCustomTaskDialog& D) -> TControl* { return D.FooterPanel(); })},
      {"the footer text", one([](TSDCCustomTaskDialog& D) -> TControl* { return D.FooterLabel(); })},
      {"the expanded area", one([](TSDCCustomTaskDialog& D) -> TControl* { return D.ExpandedAreaPanel(); })},
      {"the expanded information",
       one([](TSDCCustomTaskDialog& D) -> TControl* { return D.ExpandedInformationLabel(); })},
  };
  const std::string expected = NewPageAlone();
  const std::vector<std::pair<unsigned, WPARAM>> newPageBuilt = {
      {TDN_DIALOG_CONSTRUCTED, 0}, {TDN_RADIO_BUTTON_CLICKED, 401}, {TDN_CREATED, 0}, {TDN_NAVIGATED, 0}};
  for (const auto& row : rows)
    for (const bool navigatedTo : {false, true}) {
      SCOPED_TRACE(std::string(row.What) + (navigatedTo ? ", navigated to" : ", built"));
      TNavigatingResize handler;
      handler.Parts = row.Parts;
      const TSDCTaskDialogConfig interrupted = handler.WithCallback(InterruptedPage());
      handler.Next = handler.WithCallback(NewPage());
      const TSDCTaskDialogConfig start = handler.WithCallback(TitledConfig("Start", 0, TDCBF_OK_BUTTON));
      handler.Armed = !navigatedTo;
      std::string shown;
      std::vector<std::pair<unsigned, WPARAM>> heard;
      AnswerNextModal([&](TCustomForm* Form) {
        auto* dialog = static_cast<TSDCCustomTaskDialog*>(Form);
        if (navigatedTo) {
          handler.Armed = true;
          SendMessage(dialog->Handle(), TDM_NAVIGATE_PAGE, 0, reinterpret_cast<LPARAM>(&interrupted));
        }
        GuiTest::ProcessEvents();
        handler.Armed = false;
        shown = ShownPage(*dialog);
        heard = handler.HeardSinceTheMove();
        if (!dialog->CommonButtons().empty()) GuiTest::Click(dialog->CommonButtons().back());
        if (dialog->ModalResult() == mrNone) dialog->SetModalResult(IDCANCEL);
      });
      int pressed = 0;
      EXPECT_EQ(EmulatedTaskDialogIndirect(navigatedTo ? &start : &interrupted, &pressed, nullptr, nullptr), S_OK);
      EXPECT_TRUE(handler.Navigated) << "the resize handler ran as the page was built";
      EXPECT_EQ(shown, expected);
      EXPECT_EQ(heard, newPageBuilt);
      EXPECT_EQ(pressed, IDCLOSE);
    }
}

namespace {

// Every call out of the dialog's work: each message the window procedure of
// the dialog or of any of its controls handles (a control that joins one of
// them later, as a build makes it, is hooked as it joins, before its first
// message) and each notification the callback hears. At the call out
// numbered At, after it was handled, Act runs once.
struct TCallOuts {
  int Count = 0;
  int At = 0;
  std::function<void()> Act;

  void HookAll(TWinControl* Parent) {
    Hook(Parent);
    for (int i = 0; i < Parent->ControlCount(); ++i)
      if (auto* inner = dynamic_cast<TWinControl*>(Parent->Controls(i))) HookAll(inner);
      else Hook(Parent->Controls(i));
  }
  // Reads nothing of the procedure's captures once the message is handled:
  // the handling, or Act, may have freed the control and its procedure.
  void Hook(TControl* Control) {
    Control->WindowProc = [self = this, original = Control->WindowProc](TMessage& Message) {
      TCallOuts* callOuts = self;
      if (Message.Msg == CM_CONTROLLISTCHANGE && Message.LParam != 0)
        callOuts->Hook(reinterpret_cast<TControl*>(Message.WParam));
      const auto handle = original;
      handle(Message);
      callOuts->CallOut();
    };
  }
  void CallOut() {
    if (++Count != At) return;
    const std::function<void()> act = Act;
    act();
  }
  static int Callback(HWND, unsigned, WPARAM, LPARAM, std::intptr_t RefData) {
    reinterpret_cast<TCallOuts*>(RefData)->CallOut();
    return 0;
  }
  TSDCTaskDialogConfig WithCallback(TSDCTaskDialogConfig Page) {
    Page.Callback = Callback;
    Page.CallbackData = reinterpret_cast<std::intptr_t>(this);
    return Page;
  }
};

// The interrupted page with push buttons in place of command links.
TSDCTaskDialogConfig InterruptedPushButtonsPage() {
  TSDCTaskDialogConfig page = InterruptedPage();
  page.Flags &= ~TDF_USE_COMMAND_LINKS;
  return page;
}

// The interrupted page's work: its build on a dialog made for it, or the
// navigation to it from a page built before; on a dialog whose window
// stands, or whose window the build makes, as a task dialog's first build
// does.
struct TInterruptedWork {
  const char* What;
  bool Navigation;
  TSDCTaskDialogConfig (*Page)() = InterruptedPage;
  bool WindowFirst = true;
};
constexpr TInterruptedWork kInterruptedWorks[] = {
    {"a build", false},
    {"a navigation", true},
    {"a build of push buttons", false, InterruptedPushButtonsPage},
    {"a build that makes the dialog's window", false, InterruptedPage, false}};

// What the handler at the call out does to the dialog: moves it on to the
// new page, frees it, or only replaces its record with one of no buttons,
// links or radio buttons, which the build in progress reads no more.
enum class TInterruption { Navigation, Freeing, NewRecord };

// A dialog on the heap with its controls hooked by CallOuts, ready for the
// interrupted page's work.
TSDCCustomTaskDialog* ReadyFor(const TInterruptedWork& Work, TCallOuts& CallOuts) {
  auto* dialog = new TSDCCustomTaskDialog(nullptr);
  dialog->SetPosition(TPosition::poScreenCenter);
  if (Work.Navigation) {
    dialog->SetConfig(TitledConfig("Start", 0, TDCBF_OK_BUTTON));
    dialog->BuildDialog();
  }
  if (Work.WindowFirst) dialog->HandleNeeded();
  CallOuts.HookAll(dialog);
  return dialog;
}

void DoInterruptedWork(const TInterruptedWork& Work, TSDCCustomTaskDialog* Dialog, TCallOuts& CallOuts) {
  const TSDCTaskDialogConfig interrupted = CallOuts.WithCallback(Work.Page());
  if (Work.Navigation) {
    SendMessage(Dialog->Handle(), TDM_NAVIGATE_PAGE, 0, reinterpret_cast<LPARAM>(&interrupted));
  } else {
    Dialog->SetConfig(interrupted);
    Dialog->BuildDialog();
  }
}

// The call outs of the interrupted page's work.
int CallOutsOf(const TInterruptedWork& Work) {
  TCallOuts callOuts;
  TSDCCustomTaskDialog* dialog = ReadyFor(Work, callOuts);
  DoInterruptedWork(Work, dialog, callOuts);
  delete dialog;
  return callOuts.Count;
}

// The notices a page's callback hears, in order.
struct TNoticeLog {
  std::vector<unsigned> Heard;

  static int Callback(HWND, unsigned Notification, WPARAM, LPARAM, std::intptr_t RefData) {
    reinterpret_cast<TNoticeLog*>(RefData)->Heard.push_back(Notification);
    return 0;
  }
  // Whether a build's notice came after the page was told it was navigated
  // to: one from a build the navigation overtook.
  bool HeardAStrayBuild() const {
    const auto navigated = std::find(Heard.begin(), Heard.end(), unsigned{TDN_NAVIGATED});
    return std::find(navigated, Heard.end(), unsigned{TDN_DIALOG_CONSTRUCTED}) != Heard.end();
  }
};

}  // namespace

// A build, and a navigation, with a handler at any one of their call outs
// (a window procedure of the dialog or of a control as it is made and
// placed, a notice, the default radio button's click) that navigates to
// another page: the dialog shows exactly that page, laid out as if built
// alone (each button, link and radio button once); or that frees the
// dialog, or replaces its record with a bare one: nothing of it, or of the
// record replaced, is read afterwards.
TEST(SDCCustomTaskDialog, AnInterruptionAnywhereInTheBuildStopsItsLoopsAndSteps) {
  const std::string expected = NewPageAlone();
  for (const TInterruptedWork& work : kInterruptedWorks) {
    const int callOuts = CallOutsOf(work);
    ASSERT_GT(callOuts, 100) << work.What;
    // The call outs after which another page shows; the first one's page.
    std::vector<int> wrong, stray;
    std::string firstWrong;
    for (int at = 1; at <= callOuts; ++at)
      for (const auto& [interruption, how] : {std::pair{TInterruption::Navigation, ", navigated"},
                                              std::pair{TInterruption::Freeing, ", freed"},
                                              std::pair{TInterruption::NewRecord, ", record replaced"}}) {
        SCOPED_TRACE(std::string(work.What) + ", call out " + std::to_string(at) + how);
        TCallOuts hooks;
        TSDCCustomTaskDialog* dialog = ReadyFor(work, hooks);
        const TLiveGuard alive(dialog);
        TNoticeLog heard;
        TSDCTaskDialogConfig next = NewPage();
        next.Callback = TNoticeLog::Callback;
        next.CallbackData = reinterpret_cast<std::intptr_t>(&heard);
        const TSDCTaskDialogConfig bare = TitledConfig("Bare", 0, TDCBF_OK_BUTTON);
        hooks.At = at;
        hooks.Act = [&] {
          switch (interruption) {
            case TInterruption::Navigation:
              SendMessage(dialog->Handle(), TDM_NAVIGATE_PAGE, 0, reinterpret_cast<LPARAM>(&next));
              break;
            case TInterruption::Freeing: delete dialog; break;
            case TInterruption::NewRecord: dialog->SetConfig(bare); break;
          }
        };
        DoInterruptedWork(work, alive ? dialog : nullptr, hooks);
        if (interruption == TInterruption::Freeing) {
          EXPECT_FALSE(alive);
          continue;
        }
        if (interruption == TInterruption::NewRecord) {
          ASSERT_TRUE(alive);
          delete dialog;
          continue;
        }
        if (heard.HeardAStrayBuild()) stray.push_back(at);
        hooks.At = 0;
        dialog->Show();
        GuiTest::ProcessEvents();
        const std::string shown = ShownPage(*dialog);
        delete dialog;
        if (shown == expected) continue;
        if (wrong.empty()) firstWrong = shown;
        wrong.push_back(at);
      }
    EXPECT_EQ(wrong, std::vector<int>{}) << work.What << " of " << callOuts << " call outs; the first shows\n"
                                         << firstWrong << "instead of\n"
                                         << expected;
    EXPECT_EQ(stray, std::vector<int>{}) << work.What << ": the page navigated to heard an overtaken build's notice";
  }
}

// Once the dialog is being freed, nothing asked of it on the way (by its
// destroy handler, here) lays any of it out.
TEST(SDCCustomTaskDialog, NothingIsLaidOutWhileTheDialogIsFreed) {
  auto* dialog = new TSDCCustomTaskDialog(nullptr);
  dialog->SetConfig(InterruptedPage());
  dialog->BuildDialog();
  int resized = 0;
  dialog->OnDestroy = [&](TObject*) {
    for (TControl* part : std::vector<TControl*>{dialog->ContentLabel(), dialog->FooterLabel()})
      part->OnResize = [&](TObject*) { ++resized; };
    String longer;
    for (int i = 0; i < 40; ++i) longer += "many more words ";
    for (const WPARAM element : {TDE_CONTENT, TDE_FOOTER})
      dialog->Perform(TDM_SET_ELEMENT_TEXT, element, reinterpret_cast<LPARAM>(longer.c_str()));
  };
  delete dialog;
  EXPECT_EQ(resized, 0);
}
