// What only a window system shows: which window is active and where the
// focus goes when the user clicks. These suites run on a virtual X display
// (their names end in OnScreen), never offscreen.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/MessageFilter.h"
#include "framework/controls/StdCombo.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"
#include "framework/controls/StdLists.h"
#include "framework/core/ScopeGuard.h"
#include "support/GuiTestSupport.h"
#include "support/ProcessUntil.h"
#include "support/XDriver.h"

using testing_support::ProcessUntil;

namespace {

// A shown form that the window system has made the active window, and the
// program has heard so: what the window manager still had to say of its
// showing would otherwise arrive amid the test's own clicks.
std::unique_ptr<TForm> ActiveForm(const String& Name, int Left) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetName(Name);
  form->SetBounds(Left, 100, 300, 200);
  EXPECT_TRUE(TXDriver().ShowActive(form.get())) << Name;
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

// A click takes the focus to a control that can hold it, also one that is
// no tab stop; a container's background (a form's, a group box's, a
// panel's) or a disabled control leaves the focus where it was.
struct TClickFocusRow {
  const char* Name;
  // Answers the control clicked at its centre; Group lies on the form.
  std::function<TControl*(TForm* Form, TGroupBox* Group)> Make;
  bool TakesFocus;
};

template <class T>
std::function<TControl*(TForm*, TGroupBox*)> Placed(bool InGroup, bool Enabled = true,
                                                   std::optional<bool> TabStop = std::nullopt) {
  return [=](TForm* Form, TGroupBox* Group) -> TControl* {
    T* control = InGroup ? AddTo<T>(Group, "Clicked", Bounds(10, 20, 100, 21))
                         : AddTo<T>(Form, "Clicked", Bounds(170, 110, 110, 60));
    control->SetEnabled(Enabled);
    if (TabStop) control->SetTabStop(*TabStop);
    return control;
  };
}

TEST(FocusOnScreen, AClickTakesTheFocusOnlyToAControlThatCanHoldIt) {
  const TClickFocusRow rows[] = {
      {"the form's background", [](TForm* Form, TGroupBox*) -> TControl* { return Form; }, false},
      {"a group box's background", [](TForm*, TGroupBox* Group) -> TControl* { return Group; }, false},
      {"a panel's background", Placed<TPanel>(false), false},
      {"a panel that is a tab stop", Placed<TPanel>(false, true, true), false},
      {"a disabled radio button in a group box", Placed<TRadioButton>(true, false), false},
      {"a disabled check box in a group box", Placed<TCheckBox>(true, false), false},
      {"a disabled edit", Placed<TEdit>(false, false), false},
      {"an edit", Placed<TEdit>(false), true},
      {"a button that is no tab stop", Placed<TButton>(false, true, false), true},
      {"a check box in a group box", Placed<TCheckBox>(true), true},
      {"a radio button in a group box", Placed<TRadioButton>(true), true},
      {"a list box that is no tab stop", Placed<TListBox>(false, true, false), true},
  };
  for (const TClickFocusRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TForm form(nullptr);
    form.SetBounds(100, 100, 300, 220);
    form.SetKeyPreview(true);
    auto* focused = AddTo<TEdit>(&form, "Focused", Bounds(10, 10, 100, 21));
    auto* group = AddTo<TGroupBox>(&form, "Group", Bounds(10, 40, 120, 140));
    TControl* clicked = row.Make(&form, group);
    int keys = 0;
    form.OnKeyDown = [&](TObject*, int&, TShiftState) { ++keys; };
    TXDriver::Run([&](TXDriver& User) {
      ASSERT_TRUE(User.ShowActive(&form));
      User.Gui([&] { focused->SetFocus(); });
      ASSERT_TRUE(User.WaitForGui([&] { return focused->Focused(); }));
      User.Click(clicked);
      // The program takes the user's input in turn: once a key pressed
      // after the click has reached the form, the click has been handled.
      User.Key("Shift_L");
      ASSERT_TRUE(User.WaitForGui([&] { return keys > 0; }));
      TControl* expected = row.TakesFocus ? clicked : static_cast<TControl*>(focused);
      TWinControl* now = nullptr;
      EXPECT_TRUE(User.WaitForGui([&] { return (now = FocusedControl()) == expected; }))
          << "focused: " << (now ? now->Name().c_str() : "none");
    });
  }
}

// A form's click rule follows its style as it changes on a form that has its
// window: made an MDI child, it is a window of its own in the frame, which a click on its
// background with any button activates, as every MDI child; made a form of
// its own again,
// it is a plain container, whose background clicked leaves the focus on the
// control in it that had it.
TEST(FocusOnScreen, AFormsClickRuleFollowsItsStyle) {
  const struct {
    const char* Name;
    TFormStyle Was;
    TFormStyle Becomes;
  } rows[] = {{"an MDI child", TFormStyle::fsMDIChild, TFormStyle::fsMDIChild},
              {"a form with its window made an MDI child", TFormStyle::fsNormal, TFormStyle::fsMDIChild},
              {"an MDI child made a form of its own", TFormStyle::fsMDIChild, TFormStyle::fsNormal}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    TForm* frame = nullptr;
    Application->CreateForm(frame);
    const std::unique_ptr<TForm> frameGoes(frame);
    frame->SetFormStyle(TFormStyle::fsMDIForm);
    frame->SetBounds(50, 50, 700, 500);
    const auto childForm = [&](const String& Name, TFormStyle Style) {
      auto* form = new TForm(frame);
      form->SetName(Name);
      form->SetFormStyle(Style);
      form->SetBounds(20, 20, 300, 200);
      AddTo<TEdit>(form, Name + "Edit", Bounds(10, 10, 100, 21));
      return form;
    };
    TForm* other = childForm("Other", TFormStyle::fsMDIChild);
    TForm* changed = childForm("Changed", row.Was);
    auto* edit = static_cast<TEdit*>(changed->Controls(0));
    TXDriver::Run([&](TXDriver& User) {
      ASSERT_TRUE(User.ShowActive(frame));
      // A form of its own has its window made and is not shown: shown, it
      // would be the active window, and the frame would stay inactive.
      User.Gui([&] {
        other->Show();
        if (row.Was == TFormStyle::fsMDIChild) changed->Show();
        else changed->HandleNeeded();
      });
      if (row.Was == TFormStyle::fsMDIChild) ASSERT_TRUE(User.WaitUntilShown(changed));
      User.Gui([&] {
        changed->SetFormStyle(row.Becomes);
        changed->SetBounds(360, 120, 300, 200);
        changed->Show();
      });
      if (row.Becomes == TFormStyle::fsMDIChild) {
        User.Gui([&] { other->Show(); });
        ASSERT_TRUE(User.WaitForGui([&] { return frame->ActiveMDIChild() == other; }));
        ASSERT_TRUE(User.WaitUntilShown(changed));
        User.ClickAt(changed, {150, 150}, TMouseButton::mbRight);
        EXPECT_TRUE(User.WaitForGui([&] { return frame->ActiveMDIChild() == changed; }))
            << row.Name << ": the click left the MDI child behind";
      } else {
        ASSERT_TRUE(User.ShowActive(changed));
        User.Gui([&] { edit->SetFocus(); });
        ASSERT_TRUE(User.WaitForGui([&] { return edit->Focused(); }));
        User.ClickAt(changed, {150, 150});
        // The program takes the user's input in turn: once a key pressed
        // after the click has reached the edit, the click has been handled.
        int keys = 0;
        User.Gui([&] { edit->OnKeyDown = [&](TObject*, int&, TShiftState) { ++keys; }; });
        User.Key("Shift_L");
        EXPECT_TRUE(User.WaitForGui([&] { return keys > 0; })) << row.Name << ": the click took the focus from the edit";
      }
    });
  }
}

// A page of buttons swapped for another from a button's click, as a wizard
// does: the buttons hidden take no more keys, whatever had the focus.
TEST(FocusOnScreen, KeysNeverReachAButtonHiddenWhileItOrItsSiblingHadTheFocus) {
  auto form = ActiveForm("Wizard", 100);
  auto* next = AddTo<TButton>(form.get(), "Next", Bounds(10, 10, 75, 25));
  auto* retry = AddTo<TButton>(form.get(), "Retry", Bounds(100, 10, 75, 25));
  TEdit* name = nullptr;
  int nextClicks = 0, retryClicks = 0;
  next->OnClick = [&](TObject*) {
    ++nextClicks;
    next->SetVisible(false);
    retry->SetVisible(false);
    name = AddTo<TEdit>(form.get(), "Name", Bounds(10, 50, 150, 21));
  };
  retry->OnClick = [&](TObject*) { ++retryClicks; };
  TXDriver::Run([&](TXDriver& User) {
    User.Gui([&] { next->SetFocus(); });
    ASSERT_TRUE(User.WaitForGui([&] { return next->Focused(); }));
    User.Key("space");
    ASSERT_TRUE(User.WaitForGui([&] { return nextClicks == 1; }));
    User.Key("space");
    User.Key("Return");
    // The program takes the user's input in turn: once a key typed after a
    // click into the edit has reached it, those two have been handled.
    ASSERT_TRUE(User.WaitUntilShown(name));
    User.Click(name);
    ASSERT_TRUE(User.WaitForGui([&] { return name->Focused(); }));
    User.Key("x");
    ASSERT_TRUE(User.WaitForGui([&] { return name->Text() == "x"; }));
    int clicks = 0;
    User.Gui([&] { clicks = nextClicks + retryClicks; });
    EXPECT_EQ(clicks, 1) << "no hidden button was clicked";
  });
}

// What a key held down on a control brings: the X server repeats it, and
// every press after the first comes as a repeat, never as a release and a new
// press, to the message filters and to the control alike.
struct TKeysHeard {
  int Downs = 0;
  int Repeats = 0;
  int Ups = 0;
  bool operator==(const TKeysHeard&) const = default;
};

void Hear(TKeysHeard& Heard, const TMessage& Message) {
  if (Message.Msg == WM_KEYUP) ++Heard.Ups;
  if (Message.Msg != WM_KEYDOWN) return;
  ++Heard.Downs;
  if (Message.LParam & KF_REPEAT_BIT) ++Heard.Repeats;
}

// Space held on a button as long as the X server repeats it some times: one
// press, one click; also while the program is slow to take each key (a busy
// handler), so that the repeats wait in the queue.
TEST(KeysOnScreen, SpaceHeldOnAButtonClicksItOnceAndItsRepeatsComeAsRepeats) {
  const auto pushButton = [](TForm* Form) -> TButtonControl* {
    return AddTo<TButton>(Form, "Held", Bounds(10, 10, 75, 25));
  };
  const struct {
    const char* Name;
    std::function<TButtonControl*(TForm*)> Make;
    int BusyMs;
  } rows[] = {
      {"a push button", pushButton, 0},
      {"a push button of a busy program", pushButton, 60},
      {"a check box", [](TForm* Form) { return AddTo<TCheckBox>(Form, "Held", Bounds(10, 10, 100, 21)); }, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    TForm form(nullptr);
    form.SetBounds(100, 100, 300, 200);
    TButtonControl* held = row.Make(&form);
    int clicks = 0;
    held->OnClick = [&](TObject*) { ++clicks; };
    TKeysHeard queued, control;
    const int busyMs = row.BusyMs;
    AddMessageFilter(&queued, [&queued, busyMs](TMsg& Msg) {
      if (Msg.WParam != VK_SPACE || (Msg.Message != WM_KEYDOWN && Msg.Message != WM_KEYUP)) return false;
      Hear(queued, {Msg.Message, Msg.WParam, Msg.LParam, 0, nullptr});
      std::this_thread::sleep_for(std::chrono::milliseconds(busyMs));
      return false;
    });
    const TScopeExit removed([&queued] { RemoveMessageFilter(&queued); });
    const TWndMethod inherited = held->WindowProc;
    bool shiftReached = false;
    held->WindowProc = [&control, &shiftReached, inherited](TMessage& Message) {
      if (Message.WParam == VK_SPACE) Hear(control, Message);
      if (Message.Msg == WM_KEYDOWN && Message.WParam == VK_SHIFT) shiftReached = true;
      inherited(Message);
    };
    TXDriver::Run([&](TXDriver& User) {
      ASSERT_TRUE(User.ShowActive(&form));
      User.Gui([&] { held->SetFocus(); });
      ASSERT_TRUE(User.WaitForGui([&] { return held->Focused(); }));
      User.KeyDown("space");
      EXPECT_TRUE(User.WaitForGui([&] { return control.Downs >= 6; })) << "the server repeats the key";
      User.KeyUp("space");
      // The keys reach the program in turn: once a key pressed after it has
      // come, the release has been handled.
      User.Key("Shift_L");
      ASSERT_TRUE(User.WaitForGui([&] { return shiftReached; }));
      User.Gui([&] {
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(control.Ups, 1);
        EXPECT_EQ(control.Repeats, control.Downs - 1);
        EXPECT_EQ(queued, control) << "the filters hear what the control hears";
      });
    });
  }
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
  // Clicked as a user does: the window manager moves the activation.
  TXDriver user;
  user.Click(one.get());
  ASSERT_TRUE(user.WaitFor([&] { return user.HasKeyboardFocus(user.WindowOf(one.get())); }));
  ASSERT_TRUE(user.WaitFor([&] { return Screen->ActiveForm() == one.get(); }));
  log.clear();
  user.Click(edit);
  EXPECT_TRUE(user.WaitFor([&] { return Screen->ActiveForm() == two.get() && edit->Focused(); }));
  EXPECT_EQ(log, (std::vector<String>{"deactivate One", "activate Two"}));
}

int DifferentPixels(TBitmap& One, TBitmap& Other) {
  if (One.Width() != Other.Width() || One.Height() != Other.Height()) return -1;
  int count = 0;
  for (int y = 0; y < One.Height(); ++y)
    for (int x = 0; x < One.Width(); ++x)
      if (One.Canvas()->Pixels(x, y) != Other.Canvas()->Pixels(x, y)) ++count;
  return count;
}

struct ComboOnScreen : ::testing::Test {
  std::unique_ptr<TForm> Form = ActiveForm("Main", 100);
  TEdit* Before = AddTo<TEdit>(Form.get(), "Before", Bounds(10, 10, 150, 21));
  TComboBox* Combo = AddTo<TComboBox>(Form.get(), "Combo", Bounds(10, 40, 150, 21));

  void SetUp() override {
    for (const char* item : {"alpha", "beta", "gamma"}) Combo->Items()->Add(item);
  }
  TRect DroppedRect() {
    Combo->SetDroppedDown(true);
    EXPECT_TRUE(ProcessUntil([&] { return Combo->DroppedDown(); }));
    TRect list;
    Combo->Perform(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    Combo->SetDroppedDown(false);
    return list;
  }
  // Drops the list by a click on the arrow at the right-hand end (in either
  // style) and waits until it is on the screen; answers where its third
  // entry lies and the list's window.
  std::pair<TPoint, TXWindow> DropByTheArrow(TXDriver& User) {
    User.ClickAt(Combo, {Combo->Width() - 6, Combo->Height() / 2});
    EXPECT_TRUE(User.WaitForGui([&] { return Combo->DroppedDown(); }));
    TRect list;
    User.Gui([&] { Combo->Perform(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list)); });
    const TPoint third{list.Left + 20, list.Bottom - 6};
    const unsigned long form = User.WindowOf(Form.get());
    std::optional<TXWindow> dropped;
    EXPECT_TRUE(User.WaitFor([&] {
      dropped = User.WindowAt(third);
      return dropped && dropped->Id != form;
    })) << "the list is on the screen";
    return {third, dropped.value_or(TXWindow{})};
  }
};

TEST_F(ComboOnScreen, TabIntoAnEditableComboSelectsItsTextSoTypingReplacesIt) {
  Combo->SetText("old text");
  Before->SetFocus();
  GuiTest::PressKey(VK_TAB);
  ASSERT_TRUE(ProcessUntil([&] { return Combo->Focused(); }));
  EXPECT_EQ(Combo->SelLength(), 8);
  GuiTest::TypeText("new");
  EXPECT_EQ(Combo->Text(), "new");
}

// What the user types into an upper-case combo shows in upper case, as do
// the items completion or the program choose; the text is what it shows.
TEST_F(ComboOnScreen, AnUpperCaseComboShowsWhatIsTypedInUpperCase) {
  auto* typed = AddTo<TComboBox>(Form.get(), "Typed", Bounds(10, 70, 150, 21));
  typed->SetAutoComplete(false);
  typed->SetText("Old");
  typed->SetCharCase(TEditCharCase::ecUpperCase);
  EXPECT_EQ(typed->Text(), "OLD");
  typed->SetFocus();
  ASSERT_TRUE(ProcessUntil([&] { return typed->Focused(); }));
  GuiTest::TypeText("abc");
  EXPECT_EQ(typed->Text(), "ABC");

  auto* given = AddTo<TComboBox>(Form.get(), "Given", Bounds(10, 100, 150, 21));
  given->SetText("ABC");
  Before->SetFocus();
  ASSERT_TRUE(ProcessUntil([&] { return Before->Focused(); }));
  TBitmap typedShot, givenShot;
  GuiTest::Snapshot(typed, typedShot);
  GuiTest::Snapshot(given, givenShot);
  EXPECT_EQ(DifferentPixels(typedShot, givenShot), 0) << "the typed combo shows what the one given ABC shows";

  Combo->SetCharCase(TEditCharCase::ecUpperCase);
  Combo->SetFocus();
  ASSERT_TRUE(ProcessUntil([&] { return Combo->Focused(); }));
  GuiTest::TypeText("be");
  EXPECT_EQ(Combo->Text(), "BETA");
  EXPECT_EQ(Combo->SelText(), "TA");
  EXPECT_EQ(Combo->ItemIndex(), 1);
  Combo->SetItemIndex(2);
  EXPECT_EQ(Combo->Text(), "GAMMA") << "an item chosen by the program shows in upper case too";
}

TEST_F(ComboOnScreen, TheListDropsBelowTheComboOrAboveWithoutRoomBelow) {
  const TPoint below = Combo->ClientToScreen({0, Combo->Height()});
  const TRect list = DroppedRect();
  EXPECT_EQ(list.Top, below.Y);
  EXPECT_EQ(list.Left, below.X);

  const TRect work = Screen->WorkAreaRect();
  Combo->SetTop(Form->ClientHeight() - Combo->Height());
  Form->SetTop(work.Bottom - Form->Height());
  ASSERT_TRUE(ProcessUntil([&] { return Combo->ClientToScreen({0, Combo->Height()}).Y > work.Bottom - 30; }));
  const TRect above = DroppedRect();
  EXPECT_EQ(above.Bottom, Combo->ClientToScreen({0, 0}).Y);
}

// After the list of a drop-down combo closed, however it closed, the next
// click in the window reaches the control under the pointer.
TEST_F(ComboOnScreen, TheClickAfterTheListClosedReachesTheControlClicked) {
  struct TCase {
    const char* Name;
    TComboBoxStyle Style;
    bool ByEscape;
  };
  auto* button = AddTo<TButton>(Form.get(), "Button", Bounds(180, 40, 75, 25));
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  for (const TCase& c : {TCase{"list, entry clicked", TComboBoxStyle::csDropDownList, false},
                         TCase{"list, Escape", TComboBoxStyle::csDropDownList, true},
                         TCase{"editable, entry clicked", TComboBoxStyle::csDropDown, false},
                         TCase{"editable, Escape", TComboBoxStyle::csDropDown, true}}) {
    SCOPED_TRACE(c.Name);
    Combo->SetStyle(c.Style);
    Combo->SetItemIndex(0);
    clicks = 0;
    TXDriver::Run([&](TXDriver& User) {
      ASSERT_TRUE(User.ShowActive(Form.get()));
      const std::pair<TPoint, TXWindow> list = DropByTheArrow(User);
      const TPoint third = list.first;
      const TXWindow dropped = list.second;
      if (HasFailure()) return;
      if (c.ByEscape) User.Key("Escape");
      else User.Click(third);
      ASSERT_TRUE(User.WaitForGui([&] { return !Combo->DroppedDown(); }));
      ASSERT_TRUE(User.WaitFor([&] {
        const std::optional<TXWindow> top = User.WindowAt(third);
        return !top || top->Id != dropped.Id;
      })) << "the list is gone from the screen";
      User.Click(button);
      EXPECT_TRUE(User.WaitForGui([&] { return clicks == 1; })) << "the click reached the button";
      if (!c.ByEscape) EXPECT_TRUE(User.WaitForGui([&] { return Combo->ItemIndex() == 2; }));
    });
  }
}

// A list dropped from a box with nothing chosen has no entry chosen either:
// Return there chooses nothing, and Down goes to the first entry.
TEST_F(ComboOnScreen, AListDroppedWithNothingChosenChoosesOnlyWhatTheKeysReach) {
  Combo->SetStyle(TComboBoxStyle::csDropDownList);
  int changes = 0;
  Combo->OnChange = [&](TObject*) { ++changes; };
  for (const bool down : {false, true}) {
    SCOPED_TRACE(down ? "Down, then Return" : "Return, then Escape");
    Combo->SetItemIndex(-1);
    changes = 0;
    TXDriver::Run([&](TXDriver& User) {
      ASSERT_TRUE(User.ShowActive(Form.get()));
      DropByTheArrow(User);
      if (HasFailure()) return;
      User.Key(down ? "Down" : "Return");
      User.Key(down ? "Return" : "Escape");
      ASSERT_TRUE(User.WaitForGui([&] { return !Combo->DroppedDown(); }));
      User.Gui([&] {
        EXPECT_EQ(Combo->ItemIndex(), down ? 0 : -1);
        EXPECT_EQ(changes, down ? 1 : 0);
      });
    });
  }
}

}  // namespace
