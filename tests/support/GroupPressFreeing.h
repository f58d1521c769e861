#pragma once
// A button of a group tells its siblings it went down, and a sibling coming
// up may call out into code that frees the pressed button. Three buttons of
// one group on a shown form, the first down: a click presses the middle one,
// and the window procedure in front of the first one's own frees the pressed
// button as the first comes up. The last button must hear nothing of the
// freed one, and the pressed button's own code must stop (valgrind or the
// sanitizer build reports any read). Each set runs it over its button
// classes, one row each; a row may press the middle button some other way
// than by a click (a checked menu item given to a toolbar button).

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"

namespace testing_support {

// Where the group's buttons go: the form itself by default.
using TGroupHome = std::function<TWinControl*(TForm* Form)>;
inline TWinControl* OnTheForm(TForm* Form) { return Form; }

template <class T>
void PressAButtonAnUnlatchingSiblingFrees(const TGroupHome& Home = OnTheForm,
                                          const std::function<void(T* Button)>& Press = GuiTest::Click) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(100, 100, 400, 120);
  TWinControl* home = Home(form.get());
  const auto button = [&](int Left) {
    auto* made = new T(form.get());
    static_cast<TControl*>(made)->SetParent(home);
    made->SetBounds(Left, 10, 80, 26);
    made->SetGroupIndex(1);
    made->SetAllowAllUp(true);
    return made;
  };
  T* first = button(10);
  T* pressed = button(100);
  T* last = button(190);
  first->SetDown(true);
  form->Show();
  GuiTest::ProcessEvents();
  bool freed = false;
  const TWndMethod own = first->WindowProc;
  first->WindowProc = [&, own](TMessage& Message) {
    own(Message);
    if (freed || first->Down()) return;
    freed = true;
    delete pressed;
  };
  Press(pressed);
  first->WindowProc = own;
  EXPECT_TRUE(freed) << "the first button did not come up";
  EXPECT_FALSE(last->Down());
}

}  // namespace testing_support
