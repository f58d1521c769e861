// Office controls that call out from their destructors while they are still
// their parents' children: a page freed while it is the active one (or one
// before it) tells its pager, which changes pages and fires OnChanging and
// OnChange; a dock panel or a floating toolbar freed while its layout cannot
// be written reports the error to the application. The handler may free
// what the control stood on, each holder up to the form, or the form; the
// control going is no longer one of the pager's pages by then, and nothing
// is freed twice or read once freed.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "components/office/CustomizerU.h"
#include "components/office/OxToolBarCustomizer.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/core/MessageDialogs.h"
#include "support/GuiTestSupport.h"
#include "support/TempDir.h"
#include "tests/components/office/CallOutWalk.h"
#include "tests/components/office/FreeingScene.h"

namespace {

// A folder that can never be made: the layout saved there always fails.
constexpr const char* UnwritableLayout = "/proc/vornaxis-no-such-folder/layout.ini";

void KeepLayoutIn(TPersistence* Persistence, const String& File) {
  Persistence->SetLocation(TPersistenceLocation::plIniFile);
  Persistence->SetKey(File);
  Persistence->SetSection("Bars");
  Persistence->SetEnabled(true);
}

// The pager of four pages shown with Active the active page; the page freed
// is Freed, and the handler may free the pages named and the pager.
TCallOut PageGoingCallOut(const std::string& Name, int Active, int Freed,
                          void (*Hook)(TOxToolBarPager* Pager, TNotifyEvent Free)) {
  return {Name, [Active, Freed, Hook](TScene& S) {
            TOxToolBarPager* pager = S.Pager();
            pager->SetActivePageIndex(Active);
            S.Show();
            TOxPage* going = pager->GetPage(Freed);
            const int other = Freed == Active ? Active + 1 : Active;
            return TCallOutSetUp{{{Freed == Active ? "the page chosen next" : "the active page", pager->GetPage(other)},
                                  {"the last page", pager->GetPage(3)},
                                  {"the pager", pager}},
                                 [pager, Hook](TNotifyEvent Free) { Hook(pager, std::move(Free)); },
                                 [going] { delete going; }};
          }};
}

void OnChanging(TOxToolBarPager* Pager, TNotifyEvent Free) {
  Pager->OnChanging = [Free](TObject* Sender, int, int, bool&) { Free(Sender); };
}

void OnChange(TOxToolBarPager* Pager, TNotifyEvent Free) { Pager->OnChange = std::move(Free); }

// The report reaches the application's OnException, or without one the
// error's message box, which the user answers.
using THookReport = void (*)(TNotifyEvent Free);

void OnException(TNotifyEvent Free) {
  Application->OnException = [Free](TObject* Sender, const Exception&) { Free(Sender); };
}

// The message box handler the walk's own replaced, while it is in place.
std::optional<TMessageDlgHandler>& ReplacedMessageBoxes() {
  static std::optional<TMessageDlgHandler> replaced;
  return replaced;
}

void MessageBoxShown(TNotifyEvent Free) {
  ReplacedMessageBoxes() = SetMessageDlgHandler([Free](const String&, TMsgDlgType, TMsgDlgButtons, int) {
    Free(nullptr);
    return mrOk;
  });
}

// Frees Control, whose destructor reports to the application; the hooks go.
void FreeReporting(TControl* Control) {
  delete Control;
  Application->OnException = nullptr;
  if (auto& replaced = ReplacedMessageBoxes()) SetMessageDlgHandler(*std::exchange(replaced, std::nullopt));
}

std::vector<TCallOut> ReportingCallOuts(const std::string& Name, THookReport Hook) {
  return {
      {Name + " as a dock panel freed cannot save its layout",
       [Hook](TScene& S) {
         TPanel* holder = S.Panel(S.Form.get(), {0, 0, 600, 120});
         auto* panel = new TOxDockPanel(S.Form.get());
         panel->SetParent(holder);
         S.ToolBar(panel, "First");
         KeepLayoutIn(panel->Persistence(), UnwritableLayout);
         S.Show();
         return TCallOutSetUp{{{"the panel it stands on", holder}}, Hook, [panel] { FreeReporting(panel); }};
       }},
      {Name + " as a floating toolbar freed cannot save its place",
       [Hook](TScene& S) {
         TOxDockPanel* panel = S.DockPanel();
         TOxToolBar* bar = S.ToolBar(panel, "First");
         KeepLayoutIn(bar->Persistence(), UnwritableLayout);
         S.Show();
         bar->FloatAt(S.Form->Left() + 300, S.Form->Top() + 150, true);
         GuiTest::ProcessEvents();
         return TCallOutSetUp{
             {{"its floating window", bar->Parent()}, {"the dock panel", panel}}, Hook, [bar] { FreeReporting(bar); }};
       }},
  };
}

std::vector<TCallOut> CallOuts() {
  std::vector<TCallOut> callOuts = {
      PageGoingCallOut("the pager's OnChanging as its active page is freed", 1, 1, OnChanging),
      PageGoingCallOut("the pager's OnChange as its active page is freed", 1, 1, OnChange),
  };
  for (THookReport hook : {OnException, MessageBoxShown}) {
    const std::string name = hook == OnException ? "the application's OnException" : "the error's message box";
    for (const TCallOut& callOut : ReportingCallOuts(name, hook)) callOuts.push_back(callOut);
  }
  return callOuts;
}

}  // namespace

TEST(OxFreedByDestructors, AHandlerCalledFromADestructorMayFreeEachHolderAndTheForm) { WalkCallOuts(CallOuts()); }

// The customizer lays the toolbar out again as it applies the layout the
// user confirmed: the toolbar's OnResize may free the customizer, whose
// OnAfterPost is then not fired.
TEST(OxFreedByDestructors, TheCustomizerFreedAsItAppliesALayoutIsReadNoMore) {
  testing_support::TempDir dir;
  TScene S;
  TOxToolBar* bar = S.ToolBar();
  S.Button(bar)->SetCaption("Open");
  S.Button(bar)->SetCaption("Save");
  auto* customizer = new TOxToolBarCustomizer(S.Form.get());
  customizer->SetFileName(dir.File("layout.ini"));
  customizer->SetOxToolBar(bar);
  S.Show();
  int posts = 0;
  customizer->OnAfterPost = [&posts](TObject*) { ++posts; };
  AnswerNextModal([bar, &S, customizer](TCustomForm* Form) {
    bar->OnResize = S.FreesOnce(customizer);
    auto* dialog = static_cast<TCustomizerForm*>(Form);
    dialog->LstBxToolBarItems->SetItemIndex(dialog->LstBxToolBarItems->Items()->Count() - 1);
    dialog->TopButtonClick();
    dialog->OkBitBtnClick();
  });
  customizer->Execute();
  SetModalStartHook(nullptr);
  GuiTest::ProcessEvents();
  EXPECT_TRUE(S.Freed) << "the toolbar's OnResize came";
  EXPECT_EQ(posts, 0);
}
