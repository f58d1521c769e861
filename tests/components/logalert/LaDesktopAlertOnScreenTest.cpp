// What only a window system shows: an alert that pops up while the user
// works in another window takes neither the activation nor the focus. This
// suite runs on a virtual X display (its name ends in OnScreen).

#include <gtest/gtest.h>

#include <memory>

#include "components/logalert/LaDesktopAlert.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/StdEdits.h"
#include "support/ProcessUntil.h"

using testing_support::ProcessFor;
using testing_support::ProcessUntil;

namespace {

TEST(DesktopAlertOnScreen, AnAlertLeavesTheFocusWhereItWas) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(100, 100, 300, 200);
  auto* edit = new TEdit(form.get());
  edit->SetBounds(10, 10, 150, 21);
  edit->SetParent(form.get());
  form->Show();
  form->BringToFront();
  edit->SetFocus();
  ASSERT_TRUE(ProcessUntil([&] { return Screen->ActiveForm() == form.get() && edit->Focused(); }));

  auto alert = std::make_unique<TLaDesktopAlert>(nullptr);
  alert->SetHeaderText("Settings saved");
  alert->SetMessageText("The settings of the mod were saved.");
  alert->Execute();
  ASSERT_TRUE(ProcessUntil([&] { return alert->AlertWindow()->IsOnScreen(); }));
  ProcessFor(300);  // the window system would have moved the focus by now
  EXPECT_TRUE(GuiTest::WindowKind(alert->AlertWindow()).NoActivate);
  EXPECT_EQ(Screen->ActiveForm(), form.get());
  EXPECT_TRUE(edit->Focused());

  GuiTest::Click(alert->AlertWindow()->MessageLabel());
  ProcessFor(300);
  EXPECT_EQ(Screen->ActiveForm(), form.get()) << "a click on the alert does not activate it either";
  EXPECT_TRUE(edit->Focused());
  alert.reset();
  GuiTest::ProcessEvents();
}

}  // namespace
