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
