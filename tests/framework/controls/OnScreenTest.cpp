// What only a window system shows: which window is active and where the
// focus goes when the user clicks. These suites run on a virtual X display
// (their names end in OnScreen), never offscreen.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"
#include "support/GuiTestSupport.h"
#include "support/ProcessUntil.h"

using testing_support::ProcessUntil;

namespace {

template <class T>
T* AddTo(TWinControl* Parent, const String& Name, const TRect& Bounds) {
  auto* control = new T(Parent);
  control->SetName(Name);
  control->SetBoundsRect(Bounds);
  control->SetParent(Parent);
  return control;
}

// A shown form that the window system has made the active window.
std::unique_ptr<TForm> ActiveForm(const String& Name, int Left) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetName(Name);
  form->SetBounds(Left, 100, 300, 200);
  form->Show();
  form->BringToFront();
  return form;
}

TEST(FocusOnScreen, AClickMovesTheFocusToTheControlClicked) {
  auto form = ActiveForm("Main", 100);
  auto* first = AddTo<TEdit>(form.get(), "First", Bounds(10, 10, 150, 21));
  auto* second = AddTo<TEdit>(form.get(), "Second", Bounds(10, 40, 150, 21));
  auto* button = AddTo<TButton>(form.get(), "Button", Bounds(10, 70, 75, 25));
  std::vector<String> log;
  first->OnExit = [&](TObject*) { log.push_back("exit First"); };
  second->OnEnter = [&](TObject*) { log.push_back("enter Second"); };
  first->SetFocus();
  ASSERT_TRUE(ProcessUntil([&] { return first->Focused(); }));

  GuiTest::Click(second);
  EXPECT_TRUE(ProcessUntil([&] { return second->Focused(); }));
  EXPECT_EQ(log, (std::vector<String>{"exit First", "enter Second"}));
  EXPECT_EQ(form->ActiveControl(), second);
  GuiTest::Click(button);
  EXPECT_TRUE(ProcessUntil([&] { return button->Focused(); })) << "a button takes the focus by a click too";
}

TEST(ActivationOnScreen, AClickOnAnotherFormActivatesIt) {
  auto one = ActiveForm("One", 50);
  auto two = ActiveForm("Two", 400);
  auto* edit = AddTo<TEdit>(two.get(), "Edit", Bounds(10, 10, 150, 21));
  std::vector<String> log;
  for (TForm* form : {one.get(), two.get()}) {
    form->OnActivate = [&log, form](TObject*) { log.push_back("activate " + form->Name()); };
    form->OnDeactivate = [&log, form](TObject*) { log.push_back("deactivate " + form->Name()); };
  }
  GuiTest::Click(one.get());
  ASSERT_TRUE(ProcessUntil([&] { return Screen->ActiveForm() == one.get(); }));
  log.clear();
  GuiTest::Click(edit);
  EXPECT_TRUE(ProcessUntil([&] { return Screen->ActiveForm() == two.get() && edit->Focused(); }));
  EXPECT_EQ(log, (std::vector<String>{"deactivate One", "activate Two"}));
}

}  // namespace
