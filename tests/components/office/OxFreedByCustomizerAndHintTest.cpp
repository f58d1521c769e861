// The office components that are not controls call out too: the toolbar
// customizer before its dialog shows (OnCanShow, OnBeforeDisplay) and once
// the user's changes are applied (OnAfterPost), and the Office hint before a
// hint shows (OnBeforeShowHint). A handler there may free the component,
// the toolbar or control it serves and what holds that, or the form; the
// program goes on and nothing freed is read afterwards (the sanitizer build
// reports any read).

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "components/office/CustomizerU.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxOfficeHint.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarCustomizer.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/core/IniFiles.h"
#include "support/GuiTestSupport.h"
#include "support/TempDir.h"
#include "tests/components/office/CallOutWalk.h"
#include "tests/components/office/FreeingScene.h"

namespace {

// A toolbar of two buttons on the form and its customizer, which keeps its
// layouts in a file of a private folder.
TOxToolBarCustomizer* Customizer(TScene& S, TOxToolBar* Bar) {
  static testing_support::TempDir dir;
  S.Button(Bar)->SetCaption("Open");
  S.Button(Bar)->SetCaption("Save");
  auto* customizer = new TOxToolBarCustomizer(S.Form.get());
  customizer->SetFileName(dir.File("layout.ini"));
  customizer->SetOxToolBar(Bar);
  return customizer;
}

// Runs the dialog, which the user answers with Answer when it shows (the
// answer is dropped when it never shows).
void Customize(TOxToolBarCustomizer* Customizer, std::function<void(TCustomForm*)> Answer) {
  AnswerNextModal(std::move(Answer));
  Customizer->Execute();
  SetModalStartHook(nullptr);
}

void Cancel(TCustomForm* Dialog) { Dialog->Close(); }

// Moves the last entry to the top and confirms.
void ChangeAndConfirm(TCustomForm* Form) {
  auto* dialog = static_cast<TCustomizerForm*>(Form);
  dialog->LstBxToolBarItems->SetItemIndex(dialog->LstBxToolBarItems->Items()->Count() - 1);
  dialog->TopButtonClick();
  dialog->OkBitBtnClick();
}

TCallOut CustomizerCallOut(const std::string& Name, void (*Hook)(TOxToolBarCustomizer*, TNotifyEvent),
                           void (*Answer)(TCustomForm*)) {
  return {Name, [Hook, Answer](TScene& S) {
            TOxToolBar* bar = S.ToolBar();
            TOxToolBarCustomizer* customizer = Customizer(S, bar);
            S.Show();
            return TCallOutSetUp{{{"the customizer", customizer}, {"its toolbar", bar}},
                                 [customizer, Hook](TNotifyEvent Free) { Hook(customizer, std::move(Free)); },
                                 [customizer, Answer] { Customize(customizer, Answer); }};
          }};
}

// The customizer of the toolbar with its buttons named Open and Save and
// their designed layout kept; its own layout, "Custom", left empty.
TOxToolBarCustomizer* NamedCustomizer(TScene& S, TOxToolBar* Bar) {
  TOxToolBarCustomizer* customizer = Customizer(S, Bar);
  Bar->GetItem(0)->SetName("Open");
  Bar->GetItem(1)->SetName("Save");
  customizer->SetName("Custom");
  customizer->SaveOriginalLayout();
  TIniFile(customizer->FileName()).EraseSection("Custom");
  return customizer;
}

// A customized layout that keeps Open only takes Save off the toolbar when
// it is applied, and a reset puts Save back: either lays the toolbar out
// again and fires its OnResize.
TCallOut LayoutCallOut(const std::string& Name, bool Applied, void (*Act)(TOxToolBarCustomizer*)) {
  return {"the toolbar's OnResize as " + Name, [Applied, Act](TScene& S) {
            TOxToolBar* bar = S.ToolBar();
            bar->SetAutoSize(true);
            TOxToolBarCustomizer* customizer = NamedCustomizer(S, bar);
            TIniFile file(customizer->FileName());
            file.WriteInteger("Custom", "ToolBarItemCount", 1);
            file.WriteString("Custom", "Name0", "Open");
            file.WriteString("Custom", "Name0.ClassName", "OXTOOLBARBUTTON");
            if (Applied) customizer->LoadLayout();
            S.Show();
            return TCallOutSetUp{{{"the customizer", customizer}, {"its toolbar", bar}},
                                 [bar](TNotifyEvent Free) { bar->OnResize = std::move(Free); },
                                 [customizer, Act] { Act(customizer); }};
          }};
}

// A layout that gives the first button a caption it shows and a hint sets
// them one after another as it is applied; the button's resize as its
// caption shows may free it, the customizer or the toolbar.
TCallOut ItemValuesCallOut(const std::string& Name, bool Applied, void (*Act)(TOxToolBarCustomizer*)) {
  return {"a button's OnResize as " + Name, [Applied, Act](TScene& S) {
            TOxToolBar* bar = S.ToolBar();
            TOxToolBarCustomizer* customizer = NamedCustomizer(S, bar);
            TControl* open = bar->GetItem(0);
            TIniFile file(customizer->FileName());
            file.WriteInteger("Custom", "ToolBarItemCount", 2);
            for (const char* name : {"Open", "Save"}) {
              const String key = name == String("Open") ? "Name0" : "Name1";
              file.WriteString("Custom", key, name);
              file.WriteString("Custom", key + ".ClassName", "OXTOOLBARBUTTON");
              file.WriteInteger("Custom", key + ".ShowCaption", 1);
              file.WriteString("Custom", key + ".Caption", String(name) + " the mod's folder");
              file.WriteString("Custom", key + ".Hint", name);
            }
            if (Applied) customizer->LoadLayout();
            S.Show();
            return TCallOutSetUp{{{"the button", open},
                                  {"the button listed after it", bar->GetItem(1)},
                                  {"the customizer", customizer},
                                  {"its toolbar", bar}},
                                 [open](TNotifyEvent Free) { open->OnResize = std::move(Free); },
                                 [customizer, Act] { Act(customizer); }};
          }};
}

std::vector<TCallOut> CallOuts() {
  return {
      ItemValuesCallOut("a layout's values are applied", false, [](TOxToolBarCustomizer* C) { C->LoadLayout(); }),
      ItemValuesCallOut("a reset puts the designed values back", true,
                        [](TOxToolBarCustomizer* C) { C->ResetLayout(); }),
      LayoutCallOut("a customized layout is applied", false, [](TOxToolBarCustomizer* C) { C->LoadLayout(); }),
      LayoutCallOut("a reset puts back what a layout took off", true,
                    [](TOxToolBarCustomizer* C) { C->ResetLayout(); }),
      CustomizerCallOut("the customizer's OnCanShow",
                        [](TOxToolBarCustomizer* C, TNotifyEvent Free) {
                          C->OnCanShow = [Free](TObject* Sender, auto&&...) { Free(Sender); };
                        },
                        Cancel),
      CustomizerCallOut("the customizer's OnBeforeDisplay",
                        [](TOxToolBarCustomizer* C, TNotifyEvent Free) { C->OnBeforeDisplay = std::move(Free); },
                        Cancel),
      CustomizerCallOut("the customizer's OnAfterPost",
                        [](TOxToolBarCustomizer* C, TNotifyEvent Free) { C->OnAfterPost = std::move(Free); },
                        ChangeAndConfirm),
      {"the Office hint's OnBeforeShowHint",
       [](TScene& S) {
         auto* hint = new TOxOfficeHint(S.Form.get());
         TOxToolBar* bar = S.ToolBar();
         auto* button = S.Button<TOxGlowButton>(bar);
         button->SetBounds(4, 2, 40, 22);
         button->SetHint("Launch");
         button->SetShowHint(true);
         S.Show();
         return TCallOutSetUp{{{"the Office hint", hint}, {"the hinted button", button}, {"its toolbar", bar}},
                              [hint](TNotifyEvent Free) {
                                hint->SetOnBeforeShowHint([Free](TObject* Sender, auto&&...) { Free(Sender); });
                              },
                              [button] {
                                GuiTest::RequestHint(button, {5, 5});
                                GuiTest::ProcessEvents();
                              }};
       }},
  };
}

}  // namespace

TEST(OxFreedByCustomizerAndHint, ANonControlsHandlerMayFreeItWhatItServesOrTheForm) {
  WalkCallOuts(CallOuts());
  Application->CancelHint();
  Application->SetHintWindowClass(nullptr);
}

TEST(OxFreedByCustomizerAndHint, ANonControlsHandlerMayReplaceItselfWhileItRuns) {
  WalkReplacingCallOuts(CallOuts());
  Application->CancelHint();
  Application->SetHintWindowClass(nullptr);
}
