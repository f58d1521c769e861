/*
 * Finds components by name across both the ownership tree and the parent tree, and builds the
 * click, typing and modal-answer helpers on that search. TControlPlacement keeps every host form
 * it makes in FHosts.
 */
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include "framework/controls/ExtCtrls.h"

namespace {

// Checks Root first, then what it owns, then the child controls of a windowed control, and answers
// the first match; SameText makes the name match ignore case.
TComponent* Search(TComponent* Root, const String& Name) {
  if (SameText(Root->Name(), Name)) return Root;
  for (int i = 0; i < Root->ComponentCount(); ++i)
    if (TComponent* found = Search(Root->Components(i), Name)) return found;
  if (auto* container = dynamic_cast<TWinControl*>(Root))
    for (int i = 0; i < container->ControlCount(); ++i)
      if (TComponent* found = Search(container->Controls(i), Name)) return found;
  return nullptr;
}

}  // namespace

TComponent* FindByName(TComponent* Root, const String& Name) {
  TComponent* found = Search(Root, Name);
  EXPECT_NE(found, nullptr) << "no component named " << Name;
  return found;
}

void ClickControl(TComponent* Root, const String& Name) {
  auto* control = Find<TControl>(Root, Name);
  // Find answers null when no component has the name or it is not a control; throwing stops the
  // caller before it clicks a null control.
  if (!control) throw Exception("No control named " + Name);
  GuiTest::Click(control);
}

void PressOk(TCustomForm* Dialog) {
  const bool enabled = Find<TControl>(Dialog, "OK")->Enabled();
  EXPECT_TRUE(enabled) << "OK is disabled";
  ClickControl(Dialog, enabled ? "OK" : "Cancel");
}

void TypeInto(TWinControl* Control, const String& Text) {
  Control->SetFocus();
  GuiTest::TypeText(Text, Control);
}

void AnswerNextModal(std::function<void(TCustomForm* Form)> Answer) { SetModalStartHook(std::move(Answer)); }

void AnswerNextModalWith(const String& ButtonName, TAnsweredDialog* Seen) {
  AnswerNextModal([ButtonName, Seen](TCustomForm* form) {
    if (Seen) {
      Seen->Shown = true;
      Seen->Caption = form->Caption();
      // Uses Search rather than FindByName, so a dialog with no "Message" control does not fail
      // the test.
      if (TComponent* message = Search(form, "Message"))
        if (auto* control = dynamic_cast<TControl*>(message)) Seen->Message = control->Caption();
    }
    ClickControl(form, ButtonName);
  });
}

void TControlPlacement::operator()(TComponent* Instance) {
  auto* control = dynamic_cast<TControl*>(Instance);
  // Components that are not controls, and forms, are skipped; only a plain control is given a
  // host.
  if (!control || dynamic_cast<TCustomForm*>(Instance)) return;
  auto host = std::make_unique<TForm>(nullptr);
  (new TPanel(host.get()))->SetParent(host.get());
  control->SetParent(host.get());
  // The control is now parented to the host, so keeping the host in FHosts keeps both alive until
  // the placement goes.
  FHosts.push_back(std::move(host));
}
