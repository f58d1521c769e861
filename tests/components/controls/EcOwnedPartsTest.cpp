// The parts an enhanced control makes and owns but hands out by a getter,
// freed by a caller (tests/support/OwnedPartsWalk.h): the control goes on
// and is freed without reaching the freed part.

#include <gtest/gtest.h>

#include "components/controls/EcClasses.h"
#include "components/controls/EcCmboBx.h"
#include "components/controls/EcCtlBtn.h"
#include "components/controls/EcLstBox.h"
#include "components/controls/EcPageCtrl.h"
#include "components/controls/EcTabButtons.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "support/OwnedPartsWalk.h"

using namespace testing_support;

namespace {

template <class T>
T* As(TComponent* Holder) {
  return dynamic_cast<T*>(Holder);
}

template <class T>
T* Placed(TForm* Form) {
  auto* control = new T(Form);
  control->SetBounds(10, 10, 200, 120);
  control->SetParent(Form);
  return control;
}

// Items a typed "a" finds, the list focused: the search timer runs.
template <class T>
TComponent* ListWithItems(TForm* Form) {
  T* list = Placed<T>(Form);
  for (const char* item : {"Alpha", "Beta", "Gamma"}) list->Items()->Add(item);
  return list;
}

template <class T>
void TypeToSearch(TComponent* Holder) {
  auto* list = As<T>(Holder);
  list->SetFocus();
  GuiTest::TypeText("a", list);
  GuiTest::ProcessEvents();
}

// A press held and let go: the button's repeat timer is made by the press.
void PressAndRelease(TControl* Button) {
  const TPoint centre{Button->ClientWidth() / 2, Button->ClientHeight() / 2};
  GuiTest::MouseDown(Button, centre);
  GuiTest::MouseUp(Button, centre);
}

TComponent* PressedRepeatingButton(TForm* Form) {
  auto* button = Placed<TEcControlButton>(Form);
  button->SetRepeatClicks(true);
  PressAndRelease(button);
  return button;
}

TComponent* PagesWithMenuButton(TForm* Form) {
  auto* pages = Placed<TEcPageControl>(Form);
  for (const char* caption : {"Mods", "Showrooms", "Settings"}) {
    auto* page = new TEcTabSheet(pages);
    page->SetCaption(caption);
    page->SetPageControl(pages);
  }
  pages->SetShowMenuButton(true);
  return pages;
}

TEcPageControl* Pages(TComponent* Holder) { return As<TEcPageControl>(Holder); }

// The parts no published property reaches.
std::vector<TOwnedPartRow> UnpublishedParts() {
  return {
      {"combo box's search timer", ListWithItems<TEcComboBox>,
       [](TComponent* Holder) { return As<TEcComboBox>(Holder)->SearchTimer(); }, TypeToSearch<TEcComboBox>},
      {"list box's search timer", ListWithItems<TEcListBox>,
       [](TComponent* Holder) { return As<TEcListBox>(Holder)->SearchTimer(); }, TypeToSearch<TEcListBox>},
      {"control button's repeat timer", PressedRepeatingButton,
       [](TComponent* Holder) { return As<TEcControlButton>(Holder)->RepeatTimer(); },
       [](TComponent* Holder) { PressAndRelease(As<TControl>(Holder)); }},
      {"page control's tab data", PagesWithMenuButton, [](TComponent* Holder) { return Pages(Holder)->GetTabData(); },
       [](TComponent* Holder) { Pages(Holder)->SetActivePageIndex(2); }},
      {"page control menu button's menu", PagesWithMenuButton,
       [](TComponent* Holder) { return Pages(Holder)->MenuButton()->Menu(); },
       [](TComponent* Holder) { Pages(Holder)->SetShowMenuButton(false); }},
  };
}

}  // namespace

TEST(EcOwnedParts, AControlGoesOnWhenItsCallerFreedAPublishedPart) { WalkPublishedOwnedParts(EcClasses()); }

TEST(EcOwnedParts, AControlGoesOnWhenItsCallerFreedAPartOnlyItsGetterAnswers) {
  WalkOwnedPartRows(UnpublishedParts());
}
