// Focusing a control of an inactive form activates that form first: the
// form's OnActivate and the other form's OnDeactivate run before the focus
// moves, and each may free the control, each of its holders or the form.
// The focus then goes nowhere, and nothing freed is read.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/StdEdits.h"
#include "support/CallOutWalk.h"

namespace {

// The walk's form beside another form, active, whose edit has the focus.
struct TBesideAnActiveForm : TFreeingForm {
  std::unique_ptr<TForm> Other = std::make_unique<TForm>(nullptr);

  TBesideAnActiveForm() {
    Other->SetBounds(800, 100, 200, 150);
    auto* edit = new TEdit(Other.get());
    edit->SetParent(Other.get());
    edit->SetBounds(10, 10, 80, 21);
  }
  ~TBesideAnActiveForm() { Other->OnDeactivate = nullptr; }

  // Both shown, the other one active.
  void ShowBoth() {
    Show();
    Other->Show();
    static_cast<TWinControl*>(Other->Controls(0))->SetFocus();
    GuiTest::ProcessEvents();
  }
};

using TCallOut = TCallOutOn<TBesideAnActiveForm>;

TCallOut FocusingANestedEdit(const std::string& Name, void (*Hook)(TBesideAnActiveForm& S, TNotifyEvent Free)) {
  return {"the program focusing a nested edit of an inactive form, " + Name, [Hook](TBesideAnActiveForm& S) {
            auto* edit = S.Nested<TEdit>();
            S.ShowBoth();
            return TCallOutSetUp{ControlAndHolders(edit), [&S, Hook](TNotifyEvent Free) { Hook(S, std::move(Free)); },
                                 [edit] { edit->SetFocus(); }};
          }};
}

}  // namespace

TEST(FocusActivationCallOuts, TheActivationAsAControlIsFocusedMayFreeTheControlAnyHolderOrTheForm) {
  WalkCallOuts(std::vector<TCallOut>{
      FocusingANestedEdit("its form's OnActivate",
                          [](TBesideAnActiveForm& S, TNotifyEvent Free) { S.Form->OnActivate = std::move(Free); }),
      FocusingANestedEdit("the other form's OnDeactivate",
                          [](TBesideAnActiveForm& S, TNotifyEvent Free) { S.Other->OnDeactivate = std::move(Free); }),
  });
}
