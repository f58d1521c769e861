/*
 * Tests of TAction and TActionList. An action pushes its caption, hint, enabled, checked and
 * shortcut state to the menu items and controls linked to it. It runs OnExecute only while enabled
 * and after OnUpdate, and unchecks the other members of its group. It takes its shortcut from the
 * form before the focused control. An action and its clients or list are unlinked when either side
 * is freed. ActionFixture gives each test a form owning one list and one action that counts its
 * runs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/controls/ActnList.h"
#include "framework/controls/Forms.h"
#include "framework/controls/Menus.h"
#include "support/GuiTestSupport.h"

namespace {

// A focusable control with no behaviour of its own, able to hold an action and the keyboard focus.
class TField : public TCustomControl {
public:
  explicit TField(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
};

struct ActionFixture : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  // List and Save are owned by Form and freed along with it.
  TActionList* List = new TActionList(Form.get());
  TAction* Save = new TAction(Form.get());
  int Runs = 0;

  void SetUp() override {
    Save->SetActionList(List);
    Save->SetCaption("&Save");
    Save->SetHint("Save|Save the file");
    Save->OnExecute = [this](TObject*) { ++Runs; };
  }
};

TEST_F(ActionFixture, AnActionKeepsItsMenuItemAndControlInStep) {
  auto* item = new TMenuItem(Form.get());
  auto* field = new TField(Form.get());
  item->SetAction(Save);
  field->SetAction(Save);
  EXPECT_EQ(item->Caption(), "&Save");
  EXPECT_EQ(field->Caption(), "&Save");
  EXPECT_EQ(field->Hint(), "Save|Save the file");

  Save->SetEnabled(false);
  EXPECT_FALSE(item->Enabled());
  EXPECT_FALSE(field->Enabled());
  Save->SetShortCut(ShortCut('S', {TShiftStateFlag::ssCtrl}));
  Save->SetChecked(true);
  EXPECT_EQ(item->ShortCut(), ShortCut('S', {TShiftStateFlag::ssCtrl}));
  EXPECT_TRUE(item->Checked());

  item->SetCaption("Keep mine");
  Save->SetCaption("Save &all");
  EXPECT_EQ(item->Caption(), "Keep mine") << "a caption the item changed itself stays";
  EXPECT_EQ(field->Caption(), "Save &all");

  // Freeing the action clears Action on every client. Save is nulled so nothing later touches the
  // freed object.
  delete Save;
  Save = nullptr;
  EXPECT_EQ(item->Action(), nullptr);
  EXPECT_EQ(field->Action(), nullptr);
}

TEST_F(ActionFixture, AClientTakesOnlyDefaultsWhileTheActionIsLoading) {
  auto* item = new TMenuItem(Form.get());
  item->SetCaption("Own");
  Save->SetEnabled(false);
  // Between BeginLoading and EndLoading, the item keeps its own caption, yet the disabled state
  // still reaches it.
  Save->BeginLoading();
  item->SetAction(Save);
  Save->EndLoading();
  EXPECT_EQ(item->Caption(), "Own");
  EXPECT_FALSE(item->Enabled());
}

TEST_F(ActionFixture, ExecuteRunsOnlyEnabledActionsAndChecksAutoCheckOnes) {
  EXPECT_TRUE(Save->Execute());
  Save->SetEnabled(false);
  EXPECT_FALSE(Save->Execute());
  EXPECT_EQ(Runs, 1);

  Save->SetEnabled(true);
  Save->SetAutoCheck(true);
  // With AutoCheck, each successful Execute toggles Checked.
  Save->Execute();
  EXPECT_TRUE(Save->Checked());
  Save->Execute();
  EXPECT_FALSE(Save->Checked());

  bool listHandles = true;
  // When the list's OnExecute sets handled, the action's own handler is skipped. Runs stays at 3:
  // one from the first Execute and two from the AutoCheck ones.
  List->OnExecute = [&](TBasicAction*, bool& handled) { handled = listHandles; };
  Save->Execute();
  EXPECT_EQ(Runs, 3) << "the list handled it";
  // OnUpdate runs before the enabled check, so disabling there makes this Execute return false.
  Save->OnUpdate = [&](TObject*) { Save->SetEnabled(false); };
  EXPECT_FALSE(Save->Execute()) << "the update runs first";
}

TEST_F(ActionFixture, CheckingAGroupMemberUnchecksTheOthersAndStays) {
  auto* left = new TAction(Form.get());
  auto* right = new TAction(Form.get());
  // A shared nonzero GroupIndex makes the actions in the list behave as one radio group.
  for (TAction* action : {left, right}) {
    action->SetActionList(List);
    action->SetGroupIndex(3);
    action->SetAutoCheck(true);
  }
  left->Execute();
  right->Execute();
  EXPECT_FALSE(left->Checked());
  EXPECT_TRUE(right->Checked());
  right->Execute();
  EXPECT_TRUE(right->Checked()) << "only another member unchecks it";
}

TEST_F(ActionFixture, AClickRunsTheActionUnlessTheClientHasItsOwnHandler) {
  auto* field = new TField(Form.get());
  auto* item = new TMenuItem(Form.get());
  field->SetAction(Save);
  item->SetAction(Save);
  field->Click();
  item->Click();
  EXPECT_EQ(Runs, 2);
  int own = 0;
  // A client's own OnClick replaces the action, so Runs stays at 2.
  item->OnClick = [&](TObject*) { ++own; };
  item->Click();
  EXPECT_EQ(own, 1);
  EXPECT_EQ(Runs, 2);
}

TEST_F(ActionFixture, AShortCutRunsTheEnabledActionFromTheForm) {
  // The form is shown and the field focused so the key press travels the form's normal key path.
  Form->SetClientSize({200, 100});
  auto* field = new TField(Form.get());
  field->SetBounds(0, 0, 50, 20);
  field->SetParent(Form.get());
  int keys = 0;
  field->OnKeyDown = [&](TObject*, int&, TShiftState) { ++keys; };
  Form->Show();
  field->SetFocus();
  Save->SetShortCut(ShortCut('S', {TShiftStateFlag::ssCtrl}));

  GuiTest::PressKey('S', {TShiftStateFlag::ssCtrl});
  EXPECT_EQ(Runs, 1);
  EXPECT_EQ(keys, 0) << "the action took the key";

  Save->SetEnabled(false);
  GuiTest::PressKey('S', {TShiftStateFlag::ssCtrl});
  EXPECT_EQ(Runs, 1);
  EXPECT_EQ(keys, 1) << "a disabled action leaves the key to the control";
}

// A control that shows hints: it takes the application's hint action.
class THintShower : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  String Shown;
  // Hint actions are consumed here. Any other action goes to the base class.
  bool ExecuteAction(TBasicAction* Action) override {
    const auto* hint = dynamic_cast<const THintAction*>(Action);
    if (!hint) return TCustomControl::ExecuteAction(Action);
    Shown = hint->Hint();
    return true;
  }
};

TEST(HintAction, AChangedHintGoesToTheControlThatShowsIt) {
  TForm form(nullptr);
  auto* box = new TField(&form);
  box->SetParent(&form);
  auto* shower = new THintShower(&form);
  shower->SetParent(box);
  // Activating the form makes its controls the targets of the hint action. The shower sits inside
  // box, so the action reaches a control below the form's direct children.
  form.Perform(WM_ACTIVATE, WA_ACTIVE);
  Application->SetHint("Save the file");
  EXPECT_EQ(shower->Shown, "Save the file");
  // A handler of the application's own takes the hint instead.
  Application->OnHint = [](TObject*) {};
  Application->SetHint("Open a file");
  EXPECT_EQ(shower->Shown, "Save the file");
  Application->OnHint = nullptr;
  // With OnHint cleared again, even an empty hint reaches the shower.
  Application->SetHint("");
  EXPECT_EQ(shower->Shown, "");
}

TEST(ActionList, ActionsLeaveTheirListWhenFreedAndTheListLetsThemGo) {
  auto list = std::make_unique<TActionList>(nullptr);
  auto* first = new TAction(nullptr);
  auto* second = new TAction(nullptr);
  first->SetActionList(list.get());
  second->SetActionList(list.get());
  // SetIndex(0) moves the second action to the front of the list.
  second->SetIndex(0);
  EXPECT_EQ(list->Actions(0), second);
  delete second;
  ASSERT_EQ(list->ActionCount(), 1);
  // Destroying the list clears the ActionList of each remaining action. first has no owner, so it
  // is deleted by hand.
  list.reset();
  EXPECT_EQ(first->ActionList(), nullptr);
  delete first;
}

}  // namespace
