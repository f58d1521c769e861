// Every control class of the framework under the standard inputs, with a
// handler that frees the control, or any holder up to its form, while it
// fires.

#include <gtest/gtest.h>

#include "framework/controls/Buttons.h"
#include "framework/controls/ControlClasses.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/ImageControl.h"
#include "framework/controls/ProgressBar.h"
#include "framework/controls/StdCombo.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"
#include "framework/controls/StdLists.h"
#include "framework/core/CoreClasses.h"
#include "tests/support/ComponentLinks.h"
#include "tests/support/FreeingHandlers.h"
#include "tests/support/GroupPressFreeing.h"

namespace {

using testing_support::Handler;
using testing_support::TFreeingCase;
using testing_support::TFreeingInput;

void FillItems(TStrings* Items) { Items->SetText("Alpha\nBeta\nGamma\n"); }

// The list dropped down, then closed by the user as the window system
// delivers to it while it is open (an item chosen by the mouse or by Enter,
// or the list given up by Escape or a click outside it) or by the program.
std::vector<TFreeingInput> DroppedListInputs() {
  const auto dropThen = [](std::function<void(const TRect& List)> Close) {
    return [Close](TControl* Control) {
      auto& combo = dynamic_cast<TCustomComboBox&>(*Control);
      const TLiveGuard alive(&combo);
      combo.SetDroppedDown(true);
      if (!alive || !combo.DroppedDown()) return;
      TRect list;
      combo.Perform(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
      Close(list);
      GuiTest::ProcessEvents();
    };
  };
  return {
      {"choosing in its dropped list", dropThen([](const TRect& List) { GuiTest::ClickInPopup({List.Left + 10, List.Top + 6}); })},
      {"clicking outside its dropped list",
       dropThen([](const TRect& List) { GuiTest::ClickInPopup({List.Right + 30, List.Bottom + 30}); })},
      {"Enter in its dropped list", dropThen([](const TRect&) { GuiTest::PressKeyInPopup(VK_RETURN); })},
      {"Escape in its dropped list", dropThen([](const TRect&) { GuiTest::PressKeyInPopup(VK_ESCAPE); })},
      {"its dropped list closed by the program", [](TControl* Control) {
         auto& combo = dynamic_cast<TCustomComboBox&>(*Control);
         const TLiveGuard alive(&combo);
         combo.SetDroppedDown(true);
         if (alive) combo.SetDroppedDown(false);
       }},
  };
}

// Owner-drawn, each item measured as it is added, the first one selected:
// the paint and the layout call out per item.
template <typename T, typename S>
TFreeingCase OwnerDrawn(const TMetaClass* Class, S Style, std::vector<testing_support::TFreeingHandler> Handlers,
                        std::vector<TFreeingInput> Inputs = {}) {
  Inputs.push_back({"adding an item", [](TControl* Control) { dynamic_cast<T&>(*Control).Items()->Add("Delta"); }});
  Handlers.push_back(Handler("OnDrawItem", &T::OnDrawItem));
  Handlers.push_back(Handler("OnMeasureItem", &T::OnMeasureItem));
  return {Class,
          Handlers,
          [Style](TControl* Control) {
            auto& list = dynamic_cast<T&>(*Control);
            list.SetStyle(Style);
            FillItems(list.Items());
            list.SetItemIndex(0);
          },
          {},
          {},
          Inputs};
}

std::vector<TFreeingCase> FrameworkFreeingCases() {
  const auto edit = std::vector{Handler("OnChange", &TCustomEdit::OnChange)};
  const auto combo =
      std::vector{Handler("OnChange", &TCustomComboBox::OnChange), Handler("OnSelect", &TCustomComboBox::OnSelect),
                  Handler("OnDropDown", &TCustomComboBox::OnDropDown), Handler("OnCloseUp", &TCustomComboBox::OnCloseUp)};
  return {
      {TForm::StaticClass(),
       {Handler("OnClose", &TCustomForm::OnClose), Handler("OnCloseQuery", &TCustomForm::OnCloseQuery),
        Handler("OnHide", &TCustomForm::OnHide), Handler("OnPaint", &TCustomForm::OnPaint)},
       [](TControl* Form) { dynamic_cast<TForm*>(Form)->SetKeyPreview(true); }},
      {TLabel::StaticClass()},
      {TButton::StaticClass(), {}, [](TControl* Button) { dynamic_cast<TButton*>(Button)->SetCancel(true); }},
      {TCheckBox::StaticClass()},
      {TGroupBox::StaticClass()},
      {TEdit::StaticClass(), edit},
      {TMemo::StaticClass(), edit},
      {TListBox::StaticClass(), {}, [](TControl* List) { FillItems(dynamic_cast<TListBox*>(List)->Items()); }},
      OwnerDrawn<TListBox>(TListBox::StaticClass(), TListBoxStyle::lbOwnerDrawVariable, {}),
      {TComboBox::StaticClass(),
       combo,
       [](TControl* Combo) { FillItems(dynamic_cast<TComboBox*>(Combo)->Items()); },
       {},
       {},
       DroppedListInputs()},
      OwnerDrawn<TComboBox>(TComboBox::StaticClass(), TComboBoxStyle::csOwnerDrawVariable, combo, DroppedListInputs()),
      {TPanel::StaticClass()},
      {TProgressBar::StaticClass()},
      {TSpeedButton::StaticClass()},
      {TImage::StaticClass()},
      // Not streamed, so not registered; made directly.
      {nullptr, {}, {}, [] { return static_cast<TControl*>(new TRadioButton(nullptr)); }},
      {nullptr,
       {Handler("OnChange", &TScrollBar::OnChange), Handler("OnScroll", &TScrollBar::OnScroll)},
       {},
       [] { return static_cast<TControl*>(new TScrollBar(nullptr)); }},
  };
}

// The handlers of the ordinary paths the walk must reach, per class.
std::set<String> OrdinaryReach(const String& ClassName) {
  const std::set<String> button = {"OnClick", "OnMouseDown", "OnMouseUp", "OnEnter", "OnExit", "OnKeyDown", "OnKeyUp"};
  if (ClassName == "TButton" || ClassName == "TCheckBox" || ClassName == "TRadioButton") return button;
  if (ClassName == "TEdit") return {"OnKeyPress"};
  if (ClassName == "TSpeedButton" || ClassName == "TListBox") return {"OnClick"};
  return {};
}

String CaseName(const testing::TestParamInfo<std::size_t>& Info) {
  const TMetaClass* cls = FrameworkFreeingCases()[Info.param].Class;
  return std::to_string(Info.param) + (cls ? "_" + cls->ClassName() : "");
}

}  // namespace

TEST(FreeingHandlers, EveryFrameworkControlClassHasACase) {
  testing_support::ExpectEveryControlClassHasAFreeingCase(FrameworkControlClasses(), FrameworkFreeingCases());
}

// One test per case, so that the walk's rows run in parallel.
class FrameworkFreeingWalk : public testing::TestWithParam<std::size_t> {};

TEST_P(FrameworkFreeingWalk, AHandlerMayFreeTheControlThatFiresItOrAnyOfItsHolders) {
  const auto fired = testing_support::WalkFreeingHandlers({FrameworkFreeingCases()[GetParam()]});
  EXPECT_FALSE(fired.empty()) << "no input fired any handler";
  for (const auto& [className, handlers] : fired)
    for (const String& handler : OrdinaryReach(className))
      EXPECT_TRUE(handlers.count(handler)) << className << " " << handler;
}

INSTANTIATE_TEST_SUITE_P(EachCase, FrameworkFreeingWalk, testing::Range<std::size_t>(0, FrameworkFreeingCases().size()),
                         CaseName);

// The same classes and inputs, with a handler that sets its own event to
// another handler, freeing what it captured, and then reads its captures:
// the event must be fired from a copy that lives through the call.
class FrameworkReplacingWalk : public testing::TestWithParam<std::size_t> {};

TEST_P(FrameworkReplacingWalk, AHandlerMaySetItsOwnEventWhileItRuns) {
  const auto fired = testing_support::WalkReplacingHandlers({FrameworkFreeingCases()[GetParam()]});
  EXPECT_FALSE(fired.empty()) << "no input fired any handler";
  for (const auto& [className, handlers] : fired)
    for (const String& handler : OrdinaryReach(className))
      EXPECT_TRUE(handlers.count(handler)) << className << " " << handler;
}

INSTANTIATE_TEST_SUITE_P(EachCase, FrameworkReplacingWalk,
                         testing::Range<std::size_t>(0, FrameworkFreeingCases().size()), CaseName);

TEST(ComponentLinks, ALinkToAFrameworkComponentIsUndoneFromBothEndsWhenEitherGoes) {
  std::vector<const TMetaClass*> classes = FrameworkControlClasses();
  classes.insert(classes.end(), FrameworkCoreClasses().begin(), FrameworkCoreClasses().end());
  EXPECT_EQ(testing_support::WalkComponentLinks(classes), std::set<String>{});
}

// A message sent to every child: the first child's handling frees the second
// (which then hears nothing), or the parent.
TEST(FreeingHandlers, ABroadcastGoesOnlyToTheChildrenStillThere) {
  for (const bool freeParent : {false, true}) {
    auto* form = new TForm(nullptr);
    auto* first = new TPanel(form);
    first->SetParent(form);
    auto* second = new TPanel(form);
    second->SetParent(form);
    int heardBySecond = 0;
    first->WindowProc = [&](TMessage& Message) {
      if (Message.Msg == CM_SYSCOLORCHANGE) delete (freeParent ? static_cast<TControl*>(form) : second);
    };
    second->WindowProc = [&](TMessage& Message) { heardBySecond += Message.Msg == CM_SYSCOLORCHANGE; };
    const TLiveGuard formAlive(form);
    TMessage message{CM_SYSCOLORCHANGE, 0, 0, 0, nullptr};
    form->Broadcast(message);
    EXPECT_EQ(heardBySecond, 0);
    if (formAlive) delete form;
  }
}

// The framework's grouped button, as each set's are in theirs.
TEST(FreeingHandlers, APressedButtonFreedByAGroupSiblingComingUpIsHeardOfNoMore) {
  testing_support::PressAButtonAnUnlatchingSiblingFrees<TSpeedButton>();
}

TEST(FreeingHandlers, AMainWindowHookRemovedByAnEarlierOneIsNotCalled) {
  int second = 0;
  int secondId = 0;
  const int firstId = Application->HookMainWindow([&](TMessage&) {
    Application->UnhookMainWindow(secondId);
    return false;
  });
  secondId = Application->HookMainWindow([&](TMessage&) { return ++second, false; });
  TMessage message{WM_NULL, 0, 0, 0, nullptr};
  Application->CallMainWindowHooks(message);
  EXPECT_EQ(second, 0);
  Application->UnhookMainWindow(firstId);
}
