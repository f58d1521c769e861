/*
 * Exercises the framework's forms end to end: forms and data modules built inside
 * InitializeComponents, focus moving and keys routed among a form's controls, modal dialogs that a
 * test answers through hooks before they block, closing and freeing, and what a shown form asks of
 * the X window manager. Small control subclasses record what reaches them (dialog keys,
 * characters, focus changes, accelerator clicks), and the keyboard and mouse helpers drive them as
 * a user would. Several tests set process-wide state (Application handlers, the screen cursor,
 * dialog hooks, window procedures) and put it back before they end. The on-screen suites poll the
 * X server until the window manager has answered.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "framework/core/EventLoop.h"
#include "framework/controls/Forms.h"
#include "framework/core/Encoding.h"
#include "framework/controls/MessageForm.h"
#include "MotifHints.h"
#include "WindowEvents.h"
#include "support/GuiTestSupport.h"
#include "support/ProcessUntil.h"
#include "support/XDriver.h"

namespace {

// A focusable control that records what reaches it.
class TField : public TCustomControl {
public:
  // A tab stop puts every field into the Tab walk; the fixture takes it away from Skipped alone.
  explicit TField(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
  String Typed;
  // A shared log of enter and exit lines, so one vector shows the order the focus moved in across
  // several fields; null keeps a field quiet.
  std::vector<String>* Log = nullptr;
  // Returned for WM_GETDLGCODE: the default wants only characters, so Tab moves the focus unless a
  // test adds DLGC_WANTTAB.
  int DialogCode = DLGC_WANTCHARS;
  // The keys offered to the form's controls as dialog keys; taken or not.
  std::vector<int> DialogKeys;
  // When set, the field answers 1 to every dialog key, which marks the key as taken so it goes no
  // further.
  bool TakeDialogKeys = false;

protected:
  void CMDialogKey(TMessage& Message) override {
    // Recorded before deciding, so the list holds every key offered, taken or not.
    DialogKeys.push_back(static_cast<int>(Message.WParam));
    if (TakeDialogKeys)
      Message.Result = 1;
    else
      TCustomControl::CMDialogKey(Message);
  }
  void KeyPress(char32_t& Key) override {
    TCustomControl::KeyPress(Key);
    // A preview or handler that zeroed Key swallowed it, so only characters that survive end up in
    // Typed.
    if (Key) Typed += CharToUtf8(Key);
  }
  void WMGetDlgCode(TMessage& Message) override { Message.Result = DialogCode; }
  void DoEnter() override {
    // AddTo sets Name() before the field can gain focus, so the log lines read "enter A", "exit A"
    // and so on.
    if (Log) Log->push_back("enter " + Name());
    TCustomControl::DoEnter();
  }
  void DoExit() override {
    if (Log) Log->push_back("exit " + Name());
    TCustomControl::DoExit();
  }
};

// A button that sets its form's modal result, or runs its click handler.
class TPushButton : public TCustomControl {
public:
  explicit TPushButton(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
  TModalResult ModalResult = mrNone;
  void Click() override {
    TCustomControl::Click();
    // Setting the parent form's modal result is what ends a ShowModal loop; a button left at
    // mrNone only clicks.
    if (ModalResult != mrNone) GetParentForm(this)->SetModalResult(ModalResult);
  }

protected:
  // Alt + the letter after "&" in the caption presses the button.
  void CMDialogChar(TMessage& Message) override {
    // Worked example: caption "&Save" has amp 0 and character 1 is 'S'; Alt+S arrives with WParam
    // 'S', both sides upper-case to 'S', and the button clicks. The size check stops a trailing
    // '&' from reading past the end.
    const auto amp = Caption().find('&');
    if (amp != String::npos && amp + 1 < Caption().size() &&
        std::toupper(static_cast<unsigned char>(Caption()[amp + 1])) == std::toupper(static_cast<int>(Message.WParam))) {
      Click();
      Message.Result = 1;
      return;
    }
    // Characters that match no accelerator go on to the base class unanswered.
    TCustomControl::CMDialogChar(Message);
  }
};

// Owner and parent are separate: the owner frees the control and the parent shows it, so a control
// can sit in a panel yet belong to the form.
template <class T>
T* AddTo(TWinControl* Parent, TComponent* Owner, const String& Name, const TRect& Bounds) {
  auto* control = new T(Owner);
  control->SetName(Name);
  control->SetBoundsRect(Bounds);
  control->SetParent(Parent);
  return control;
}

// ---------------------------------------------------------------------------
// The form-building pattern: one function makes the components in resource
// order with their resource values while the form is loading.

class TLoadProbe : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  // Set by BuildComponents from IsLoading() at the moment the panel is made, proving construction
  // ran inside the loading phase.
  bool WasLoading = false;
  bool LoadedCalled = false;

protected:
  // Runs when loading ends; FormCreate checks this on PnlClient to show that OnCreate comes after
  // every component's Loaded.
  void Loaded() override {
    LoadedCalled = true;
    TCustomControl::Loaded();
  }
};

class TFrmExample : public TForm {
public:
  // Building goes through InitializeComponents so the components are made while the form counts as
  // loading, and OnCreate sees them all.
  explicit TFrmExample(TComponent* AOwner) : TForm(AOwner) { InitializeComponents([this] { BuildComponents(); }); }

  TLoadProbe* PnlTop = nullptr;
  TLoadProbe* PnlClient = nullptr;
  TField* EditName = nullptr;
  std::vector<String> Events;

  // OnCreate, wired in BuildComponents, lands here once, after loading has ended.
  void FormCreate(TObject*) {
    // Logs the long text only if the edit already exists and PnlClient has been through Loaded.
    Events.push_back(FindComponent("EditName") && PnlClient->LoadedCalled ? "create with components" : "create");
  }
  void FormShow(TObject*) { Events.push_back("show"); }

private:
  void BuildComponents() {
    SetName("FrmExample");
    SetCaption("Example");
    SetClientSize({300, 200});
    SetPosition(TPosition::poScreenCenter);
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };

    PnlTop = new TLoadProbe(this);
    PnlTop->SetName("PnlTop");
    PnlTop->WasLoading = PnlTop->IsLoading();
    PnlTop->SetParent(this);
    PnlTop->SetBounds(0, 0, 300, 41);
    PnlTop->SetAlign(TAlign::alTop);

    PnlClient = new TLoadProbe(this);
    PnlClient->SetName("PnlClient");
    PnlClient->SetParent(this);
    // alClient overrides this 10x10 size once loading ends: the client area is 300x200 and PnlTop
    // takes 41 of its height, so PnlClient becomes 0,41 300x159.
    PnlClient->SetBounds(0, 41, 10, 10);
    PnlClient->SetAlign(TAlign::alClient);

    EditName = new TField(this);
    EditName->SetName("EditName");
    EditName->SetParent(PnlClient);
    EditName->SetBounds(8, 8, 121, 21);
    // Only records the active control; the focus goes to it when the form is shown, as the test
    // checks after Show.
    SetActiveControl(EditName);
  }
};

TEST(FormBuilding, TheExampleFormIsBuiltWhileLoadingThenCreated) {
  TFrmExample form(nullptr);
  EXPECT_TRUE(form.PnlTop->WasLoading);
  EXPECT_FALSE(form.PnlTop->IsLoading());
  EXPECT_TRUE(form.PnlTop->LoadedCalled);
  EXPECT_EQ(form.Events, (std::vector<String>{"create with components"}));
  EXPECT_EQ(form.PnlClient->BoundsRect(), Bounds(0, 41, 300, 159)) << "aligned once loading ended";
  EXPECT_EQ(form.ActiveControl(), form.EditName);

  form.Show();
  EXPECT_EQ(form.Events.back(), "show");
  const TRect work = Screen->WorkAreaRect();
  // poScreenCenter places the form on first show: with a work area 1000 wide at Left 0 and a form
  // 320 wide, Left becomes 0 + (1000 - 320) / 2 = 340.
  EXPECT_EQ(form.Left(), work.Left + (work.Width() - form.Width()) / 2) << "centred on first show";
  EXPECT_TRUE(form.EditName->Focused()) << "the active control gets the focus";
  EXPECT_EQ(Find<TField>(&form, "EditName"), form.EditName);
}

// ---------------------------------------------------------------------------
// Focus and keys

struct KeyFixture : ::testing::Test {
  // Each test gets a fresh form; the unique_ptr frees it after the test, together with all the
  // fields it owns.
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  std::vector<String> Log;
  TField* A = nullptr;
  TField* B = nullptr;
  TField* Skipped = nullptr;
  TField* C = nullptr;

  void SetUp() override {
    Form->SetClientSize({300, 200});
    // The panel holds C, so the tab walk must descend into a container; it sits below the three
    // form-level fields.
    auto* panel = AddTo<TCustomControl>(Form.get(), Form.get(), "Panel", Bounds(0, 100, 300, 100));
    A = AddTo<TField>(Form.get(), Form.get(), "A", Bounds(0, 0, 50, 20));
    B = AddTo<TField>(Form.get(), Form.get(), "B", Bounds(0, 30, 50, 20));
    Skipped = AddTo<TField>(Form.get(), Form.get(), "Skipped", Bounds(0, 60, 50, 20));
    // Without a tab stop, Skipped is passed over by Tab, yet stays a control whose removal the
    // freed-focus tests use.
    Skipped->SetTabStop(false);
    C = AddTo<TField>(panel, Form.get(), "C", Bounds(0, 0, 50, 20));
    for (TField* field : {A, B, Skipped, C}) field->Log = &Log;
    // Shown before any test runs, since SetFocus on a control that cannot be seen throws, as the
    // hidden-control test checks.
    Form->Show();
  }
};

TEST_F(KeyFixture, TabMovesTheFocusAlongTheTabOrder) {
  A->SetFocus();
  GuiTest::PressKey(VK_TAB);
  EXPECT_TRUE(B->Focused());
  GuiTest::PressKey(VK_TAB);
  EXPECT_TRUE(C->Focused()) << "fields without a tab stop are skipped; children of containers take part";
  GuiTest::PressKey(VK_TAB);
  EXPECT_TRUE(A->Focused()) << "the order wraps around";
  GuiTest::PressKey(VK_TAB, {TShiftStateFlag::ssShift});
  EXPECT_TRUE(C->Focused());
  EXPECT_EQ(Form->ActiveControl(), C);
  // Each Tab logs the exit before the enter, and the Shift+Tab from A wraps backwards straight to
  // C.
  EXPECT_EQ(Log, (std::vector<String>{"enter A", "exit A", "enter B", "exit B", "enter C", "exit C", "enter A",
                                      "exit A", "enter C"}));
}

TEST_F(KeyFixture, TabOrderDisabledAndHiddenControlsShapeTheWay) {
  // Moving B to tab order 0 makes the walk B, A, then C; with B disabled and C hidden, Tab from A
  // finds nobody else and stays put.
  B->SetTabOrder(0);
  A->SetFocus();
  B->SetEnabled(false);
  C->SetVisible(false);
  GuiTest::PressKey(VK_TAB);
  EXPECT_TRUE(A->Focused()) << "nothing else can take the focus";
  B->SetEnabled(true);
  GuiTest::PressKey(VK_TAB, {TShiftStateFlag::ssShift});
  EXPECT_TRUE(B->Focused()) << "B now comes before A";
  // C is hidden, so focusing it is an error rather than a no-op.
  EXPECT_THROW(C->SetFocus(), EInvalidOperation);
}

TEST_F(KeyFixture, AControlThatWantsTabGetsItAsAKey) {
  // DLGC_WANTTAB keeps Tab from being a dialog key, so it arrives as an OnKeyDown and the focus
  // stays on A.
  A->DialogCode = DLGC_WANTTAB | DLGC_WANTCHARS;
  int tabs = 0;
  A->OnKeyDown = [&](TObject*, int& key, TShiftState) { tabs += key == VK_TAB; };
  A->SetFocus();
  GuiTest::PressKey(VK_TAB);
  EXPECT_TRUE(A->Focused());
  EXPECT_EQ(tabs, 1);
}

TEST_F(KeyFixture, KeysReachTheFocusedControlAfterTheFormsPreview) {
  B->SetFocus();
  std::vector<String> seen;
  Form->SetKeyPreview(true);
  Form->OnKeyPress = [&](TObject*, char32_t& key) {
    seen.push_back("form " + CharToUtf8(key));
    // Zeroing the key in the form's preview drops it: B never sees 'x', so Typed is "ab" and the
    // log has no "field x" line.
    if (key == 'x') key = 0;
  };
  B->OnKeyPress = [&](TObject*, char32_t& key) { seen.push_back("field " + CharToUtf8(key)); };
  GuiTest::TypeText("axb");
  EXPECT_EQ(B->Typed, "ab");
  EXPECT_EQ(seen, (std::vector<String>{"form a", "field a", "form x", "form b", "field b"}));
}

TEST_F(KeyFixture, ShortCutsGoToTheMainFormFirstAndAltLettersToAccelerators) {
  auto* button = AddTo<TPushButton>(Form.get(), Form.get(), "BtnSave", Bounds(100, 0, 75, 25));
  button->SetCaption("&Save");
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  // With code 0, A asks for no characters, and the Alt+S below ends in BtnSave's CMDialogChar.
  A->DialogCode = 0;
  A->SetFocus();
  GuiTest::PressKey('S', {TShiftStateFlag::ssAlt});
  EXPECT_EQ(clicks, 1);

  int keyDowns = 0;
  A->OnKeyDown = [&](TObject*, int&, TShiftState) { ++keyDowns; };
  Form->OnShortCut = [&](TMessage& message, bool& handled) {
    // Handles only Ctrl+S; GetKeyState's high bit, read as a negative value, says Control is down.
    // Ctrl+D stays unhandled and reaches A's OnKeyDown.
    handled = message.WParam == 'S' && GetKeyState(VK_CONTROL) < 0;
  };
  GuiTest::PressKey('S', {TShiftStateFlag::ssCtrl});
  EXPECT_EQ(keyDowns, 0) << "the short cut took the key";
  GuiTest::PressKey('D', {TShiftStateFlag::ssCtrl});
  EXPECT_EQ(keyDowns, 1);
}

TEST_F(KeyFixture, AltAndF10GoToTheFormEvenWhenTheFocusedControlWantsEveryKey) {
  // A asks for every key, yet Alt and F10 are still offered to B as dialog keys before A gets
  // them, while Return goes only to A.
  A->DialogCode = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
  std::vector<int> keyDowns;
  A->OnKeyDown = [&](TObject*, int& key, TShiftState) { keyDowns.push_back(key); };
  A->SetFocus();
  GuiTest::HoldKey(VK_MENU, {TShiftStateFlag::ssAlt});
  GuiTest::ReleaseKey(VK_MENU);
  GuiTest::PressKey(VK_F10);
  GuiTest::PressKey(VK_RETURN);
  EXPECT_EQ(B->DialogKeys, (std::vector<int>{VK_MENU, VK_F10})) << "Return is the control's own";
  EXPECT_EQ(keyDowns, (std::vector<int>{VK_MENU, VK_F10, VK_RETURN})) << "keys nobody took reach the control";
  // Once B takes dialog keys, F10 stops at B and A's key-down count stays at three.
  B->TakeDialogKeys = true;
  GuiTest::PressKey(VK_F10);
  EXPECT_EQ(keyDowns.size(), 3u) << "a key another control took does not";
}

// A focused control that goes away, alone or with its container, takes the
// form's memory of it along: removing another control and Tab (which walk the
// old focus and the tab order) then work on the controls that are left.
struct FreedFocusFixture : KeyFixture {
  // Called with the field that Tab from B must reach once the freed control is gone.
  void ExpectTheFormForgotIt(TField* NextAfterB) {
    EXPECT_EQ(Form->ActiveControl(), nullptr);
    EXPECT_EQ(Screen->ActiveControl(), nullptr);
    Skipped->SetParent(nullptr);
    delete Skipped;
    B->SetFocus();
    GuiTest::PressKey(VK_TAB);
    EXPECT_TRUE(NextAfterB->Focused());
    EXPECT_EQ(Form->ActiveControl(), NextAfterB);
  }
};

TEST_F(FreedFocusFixture, FreeingTheFocusedControl) {
  A->SetFocus();
  delete A;
  // With A gone the walk is B then C, so Tab from B lands on C.
  ExpectTheFormForgotIt(C);
}

TEST_F(FreedFocusFixture, FreeingTheContainerOfTheFocusedControl) {
  C->SetFocus();
  // Deleting the panel takes C with it; B is then last in the walk and Tab wraps to A.
  delete C->Parent();
  ExpectTheFormForgotIt(A);
}

// As windows are torn down the window system moves the focus on, possibly
// to a control that is itself on its way out: here a child hands it to its
// container, which its going started. Nothing may name the container after.
class TFocusingContainerAsItGoes : public TField {
public:
  using TField::TField;
  TWinControl* Container = nullptr;
  ~TFocusingContainerAsItGoes() override {
    // Destroying() marks this control as going first; the container, whose teardown is destroying
    // this child, is still asked to take the focus if it says it can.
    Destroying();
    if (Container->CanFocus()) Container->SetFocus();
  }
};

TEST_F(FreedFocusFixture, FocusTakenByAContainerOnItsWayOut) {
  auto* going = AddTo<TCustomControl>(Form.get(), Form.get(), "Going", Bounds(100, 0, 100, 60));
  // Last is owned by the form but parented to Going, so deleting Going destroys Last inside
  // Going's teardown.
  AddTo<TFocusingContainerAsItGoes>(going, Form.get(), "Last", Bounds(0, 0, 50, 20))->Container = going;
  A->SetFocus();
  delete going;
  ExpectTheFormForgotIt(C);
}

TEST_F(FreedFocusFixture, FreeingTheActiveControlOfAHiddenForm) {
  Form->Hide();
  // Setting the active control on a hidden form only records it; deleting A must still clear that
  // record before Show uses it.
  Form->SetActiveControl(A);
  delete A;
  EXPECT_EQ(Form->ActiveControl(), nullptr);
  Form->Show();
  ExpectTheFormForgotIt(C);
}

// ---------------------------------------------------------------------------
// Modal dialogs and the exception box

TEST(Modal, ADialogAnsweredByATestEndsWithTheButtonsResult) {
  TForm dialog(nullptr);
  auto* ok = AddTo<TPushButton>(&dialog, &dialog, "BtnOK", Bounds(10, 10, 75, 25));
  ok->ModalResult = mrOk;
  AddTo<TField>(&dialog, &dialog, "EditValue", Bounds(10, 40, 75, 25));
  String typed;
  // Runs when the next modal loop starts, inside it, so it can type and click while ShowModal is
  // waiting.
  AnswerNextModal([&](TCustomForm* form) {
    auto* edit = Find<TField>(form, "EditValue");
    TypeInto(edit, "42");
    typed = edit->Typed;
    // BtnOK carries mrOk, so its click sets the dialog's modal result and ends the loop.
    ClickControl(form, "BtnOK");
  });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(typed, "42");
  EXPECT_FALSE(dialog.Visible());
  EXPECT_FALSE(dialog.Modal());
}

TEST(Modal, ClosingAModalFormAnswersCancelAndAVisibleFormCannotBeModal) {
  TForm dialog(nullptr);
  std::vector<String> events;
  dialog.OnClose = [&](TObject*, TCloseAction& action) {
    // A modal form being closed hides rather than freeing, so the handler sees caHide.
    events.push_back(action == TCloseAction::caHide ? "close hide" : "close");
  };
  AnswerNextModal([](TCustomForm* form) { form->Close(); });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_EQ(events, (std::vector<String>{"close hide"}));
  dialog.Show();
  // Show made the dialog visible, and only a hidden form may start a modal loop.
  EXPECT_THROW(dialog.ShowModal(), EInvalidOperation);
}

TEST(Modal, AMessageBoxIsAModalDialogATestCanAnswer) {
  TAnsweredDialog seen;
  // Answers the next modal with "No", recording in seen what it showed; MessageBox then returns
  // IDNO.
  AnswerNextModalWith("No", &seen);
  EXPECT_EQ(Application->MessageBox("Replace the file?", "Confirm", MB_YESNO), IDNO);
  EXPECT_TRUE(seen.Shown);
  EXPECT_EQ(seen.Caption, "Confirm");
  EXPECT_EQ(seen.Message, "Replace the file?");

  AnswerNextModal([](TCustomForm*) { GuiTest::PressKey(VK_ESCAPE); });
  EXPECT_EQ(Application->MessageBox("Go on?", "Question", MB_YESNO), IDNO) << "Escape answers No without Cancel";
  AnswerNextModal([](TCustomForm*) { GuiTest::PressKey(VK_RETURN); });
  EXPECT_EQ(Application->MessageBox("Go on?", "Question", MB_OKCANCEL), IDOK) << "Return presses the default button";
}

TEST(Modal, AnExceptionInAClickHandlerIsShownAndTheProgramGoesOn) {
  TForm form(nullptr);
  auto* button = AddTo<TPushButton>(&form, &form, "BtnFail", Bounds(0, 0, 75, 25));
  int clicks = 0;
  button->OnClick = [&](TObject*) {
    // Only the first click throws, so the second click below shows whether the program survived
    // the first.
    if (++clicks == 1) throw EInvalidOperation("Something went wrong");
  };
  form.Show();
  InstallGuiDialogs();
  TAnsweredDialog seen;
  AnswerNextModalWith("OK", &seen);
  // The exception escapes the click handler and becomes an Error box, which the hook above answers
  // with OK.
  GuiTest::Click(button);
  EXPECT_TRUE(seen.Shown);
  EXPECT_EQ(seen.Caption, "Error");
  EXPECT_EQ(seen.Message, "Something went wrong.") << "the box adds the full stop";
  GuiTest::Click(button);
  EXPECT_EQ(clicks, 2) << "the program goes on";

  button->OnClick = [](TObject*) { Abort(); };
  bool boxShown = false;
  AnswerNextModal([&](TCustomForm* dialog) {
    boxShown = true;
    dialog->SetModalResult(mrOk);
  });
  GuiTest::Click(button);
  EXPECT_FALSE(boxShown) << "EAbort is silent";
  // Clear the hooks so no later test's dialog is answered or routed by this one.
  SetModalStartHook(nullptr);
  SetMessageDlgHandler(nullptr);
}

TEST(Modal, TheStandardDialogsShowTheFrameworksForms) {
  InstallGuiDialogs();
  TAnsweredDialog seen;
  AnswerNextModalWith("NoToAll", &seen);
  // NoToAll chosen in the box comes back as mrNoToAll; a confirmation dialog is captioned Confirm.
  EXPECT_EQ(MessageDlg("Overwrite?", mtConfirmation, {mbYes, mbNo, mbYesToAll, mbNoToAll}), mrNoToAll);
  EXPECT_EQ(seen.Caption, "Confirm");
  AnswerNextModal([](TCustomForm* form) { form->Close(); });
  EXPECT_EQ(MessageDlg("Really?", mtWarning, mbYesNo), mrCancel) << "the close box answers mrCancel";

  String value = "old";
  AnswerNextModal([](TCustomForm* form) {
    auto* edit = Find<TWinControl>(form, "Value");
    ASSERT_TRUE(edit->Focused()) << "the edit has the focus first";
    // The edit starts with "old": Backspace removes the 'd' and X follows, so Return accepts
    // "olX".
    GuiTest::PressKey(VK_BACK);
    GuiTest::TypeText("X");
    GuiTest::PressKey(VK_RETURN);
  });
  EXPECT_TRUE(InputQuery("Password", "Enter it", value, true));
  EXPECT_EQ(value, "olX");
  AnswerNextModalWith("Cancel");
  // Cancelling returns false, and value keeps the "olX" from the accepted query.
  EXPECT_FALSE(InputQuery("Password", "Enter it", value));
  EXPECT_EQ(value, "olX");
  // Both handlers are process-wide and are cleared so later tests do not run into them.
  SetMessageDlgHandler(nullptr);
  SetInputQueryHandler(nullptr);
}

// ---------------------------------------------------------------------------
// Closing

TEST(Closing, OnCloseQueryAndOnCloseDecideWhatCloseDoes) {
  // Allocated with new because caFree makes the form free itself; the test never deletes it.
  auto* form = new TForm(nullptr);
  bool allow = false;
  form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = allow; };
  TCloseAction chosen = TCloseAction::caFree;
  form->OnClose = [&](TObject*, TCloseAction& action) { action = chosen; };
  form->Show();
  form->Close();
  EXPECT_TRUE(form->Visible()) << "OnCloseQuery refused";
  allow = true;
  form->Close();
  // caFree queues the free: the form stays on the screen's list until ProcessEvents handles the
  // queued message.
  EXPECT_EQ(Screen->FormCount(), 1) << "freed only once the queued messages are handled";
  GuiTest::ProcessEvents();
  EXPECT_EQ(Screen->FormCount(), 0);
}

// Ending the application's loop is final for the process (the quit request
// stays for every loop after it), so the application runs in a child process
// that reports what it saw.
TEST(Closing, ClosingTheMainFormEndsTheApplicationsLoop) {
  // The block runs in a child process, and its stderr must match the text below with exit code 0.
  EXPECT_EXIT(
      {
        TForm* main = nullptr;
        Application->CreateForm(main);
        const bool mainFormSet = Application->MainForm() == main;
        String events;
        main->OnShow = [&](TObject*) {
          events += "shown ";
          // The close is posted, so it arrives once Run's loop is going; closing the main form
          // ends that loop.
          PostMessage(main->Handle(), WM_CLOSE);
        };
        main->OnDestroy = [&](TObject*) { events += "destroyed "; };
        Application->Run();
        std::fprintf(stderr, "main form set %d; %sterminated %d; main form left %d\n", mainFormSet, events.c_str(),
                     Application->Terminated(), Application->MainForm() != nullptr);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "main form set 1; shown destroyed terminated 1; main form left 0")
      << "Run frees what the application owns";
}

TEST(ScreenTest, TheScreenKnowsItsFormsAreaAndFonts) {
  TForm form(nullptr);
  EXPECT_GE(Screen->FormCount(), 1);
  EXPECT_GT(Screen->Width(), 0);
  const TRect work = Screen->WorkAreaRect();
  EXPECT_FALSE(work.IsEmpty());
  const TMonitor monitor = Screen->MonitorFromPoint({-5000, -5000});
  EXPECT_EQ(monitor.BoundsRect, Screen->DesktopRect()) << "the nearest monitor answers for points outside";
  // The Windows faces the program names, whichever family stands for them.
  for (const char* name : {"Tahoma", "MS Sans Serif", "Marlett", "Arial", "Verdana", "Courier New", "Times New Roman"})
    EXPECT_GE(Screen->Fonts()->IndexOf(name), 0) << name;
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  // Put back so the hourglass does not outlast the test.
  Screen->SetCursor(crDefault);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// Data modules and window states

class TDModExample : public TDataModule {
public:
  // Log is a reference, so the vector passed in must outlive the module.
  explicit TDModExample(TComponent* AOwner, std::vector<String>& ALog) : TDataModule(AOwner), Log(ALog) {
    InitializeComponents([this] {
      SetName("DModExample");
      // Reports whether Store already exists when OnCreate runs; the test expects it does.
      OnCreate = [this](TObject*) { Log.push_back(FindComponent("Store") ? "create with store" : "create"); };
      OnDestroy = [this](TObject*) { Log.push_back("destroy"); };
      auto* store = new TComponent(this);
      store->SetName("Store");
    });
  }
  // Runs OnDestroy while the derived members are still alive; the expected log shows it runs
  // exactly once.
  ~TDModExample() override { DoDestroy(); }
  std::vector<String>& Log;
};

TEST(DataModule, ItsComponentsExistBeforeOnCreateAndOnDestroyRunsOnce) {
  std::vector<String> log;
  { TDModExample module(nullptr, log); }
  EXPECT_EQ(log, (std::vector<String>{"create with store", "destroy"}));
}

// A form or data module whose create handler raises is unwound before its
// destructor could run OnDestroy, which would then meet members already gone:
// OnDestroy runs only for one whose create handler completed.
template <class TBase>
class TCreateMayFail : public TBase {
public:
  TCreateMayFail(std::vector<String>& Log, bool Fail) : TBase(nullptr) {
    // this-> is required because the base is a template parameter, so its members are dependent
    // names.
    this->InitializeComponents([this, &Log, Fail] {
      this->OnCreate = [Fail](TObject*) {
        if (Fail) throw Exception("Cannot open file \"settings.ini\". Permission denied");
      };
      // Captures Log by reference; it lives in DestroyHandlersRun and outlasts the object.
      this->OnDestroy = [&Log](TObject*) { Log.push_back("destroy"); };
    });
  }
  ~TCreateMayFail() override { this->DoDestroy(); }
};

template <class TBase>
std::vector<String> DestroyHandlersRun(bool CreateFails) {
  std::vector<String> log;
  // The object lives only inside the try, so a successful create is destroyed before any catch,
  // and a failing one never finishes construction.
  try {
    TCreateMayFail<TBase> made(log, CreateFails);
  } catch (const Exception&) {
    log.push_back("raised");
  }
  return log;
}

TEST(DataModule, OnDestroyRunsOnlyWhenOnCreateCompleted) {
  // A completed create logs only "destroy", a failing one only "raised", for data modules and
  // forms alike.
  EXPECT_EQ(DestroyHandlersRun<TDataModule>(false), std::vector<String>{"destroy"});
  EXPECT_EQ(DestroyHandlersRun<TDataModule>(true), std::vector<String>{"raised"});
  EXPECT_EQ(DestroyHandlersRun<TForm>(false), std::vector<String>{"destroy"});
  EXPECT_EQ(DestroyHandlersRun<TForm>(true), std::vector<String>{"raised"});
}

TEST(WindowStates, MinimisingTheMainFormMinimisesTheApplication) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  std::vector<String> events;
  Application->OnMinimize = [&](TObject*) { events.push_back("minimize"); };
  Application->OnRestore = [&](TObject*) { events.push_back("restore"); };
  main->Show();
  // Perform sends WM_SIZE straight to the window procedure, as the window system would on
  // minimising.
  main->Perform(WM_SIZE, SIZE_MINIMIZED);
  EXPECT_EQ(main->WindowState(), TWindowState::wsMinimized);
  main->Perform(WM_SIZE, SIZE_RESTORED);
  EXPECT_EQ(main->WindowState(), TWindowState::wsNormal);
  EXPECT_EQ(events, (std::vector<String>{"minimize", "restore"}));
  // The handlers capture events, a local, so they are cleared before it goes away.
  Application->OnMinimize = nullptr;
  Application->OnRestore = nullptr;
  delete main;
  EXPECT_EQ(Application->MainForm(), nullptr);
}

// A shown form takes every place and size the program gives it, whatever
// its border: one that the user cannot size (a dialog that grows when it
// shows more, say) as well as one the user can, growing and shrinking, moved
// at the same time or not. The window shows the same size.
TEST(WindowStates, AShownFormTakesThePlaceAndSizeTheProgramGivesIt) {
  using enum TFormBorderStyle;
  const auto text = [](const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width()) + "x" +
           std::to_string(r.Height());
  };
  // Fixed and sizeable borders, with a frame and without one, all go through the same four
  // changes.
  for (const TFormBorderStyle border : {bsSingle, bsDialog, bsToolWindow, bsNone, bsSizeable, bsSizeToolWin}) {
    TForm form(nullptr);
    form.SetBorderStyle(border);
    form.SetBounds(0, 0, 200, 150);
    form.Show();
    GuiTest::ProcessEvents();
    // From 200x150: taller, then moved to 60,70 and grown to 260x230, shrunk in place to 180x120,
    // then moved to 40,30 at 210x140.
    for (const TRect& bounds : {Bounds(0, 0, 200, 190), Bounds(60, 70, 260, 230), Bounds(60, 70, 180, 120),
                                Bounds(40, 30, 210, 140)}) {
      const std::string asked = "border " + std::to_string(static_cast<int>(border)) + ", " + text(bounds);
      form.SetBoundsRect(bounds);
      // Pending events are handled before reading, so the window has answered the change.
      GuiTest::ProcessEvents();
      EXPECT_EQ(text(form.BoundsRect()), text(bounds)) << asked;
      TBitmap shown;
      // The snapshot's size is the window's size as shown, compared with what was asked.
      GuiTest::Snapshot(&form, shown);
      EXPECT_EQ(std::pair(shown.Width(), shown.Height()), std::pair(bounds.Width(), bounds.Height())) << asked;
    }
  }
}

TEST(Cursors, ProgramCursorsAndWmSetCursor) {
  constexpr TCursor crLinkHand = 26000;
  // Registers a program cursor under id 26000; the screen hands back the same handle for it.
  Screen->SetCursors(crLinkHand, LoadCursor(nullptr, IDC_HAND));
  EXPECT_EQ(Screen->Cursors(crLinkHand), LoadCursor(nullptr, IDC_HAND));
  // An id with no system cursor gives handle 0.
  EXPECT_EQ(LoadCursor(nullptr, 12345), 0);

  // The hook below stays in place while the form is destroyed, so what it
  // uses must outlive the form.
  int asked = 0;
  TWndMethod original;
  TForm form(nullptr);
  auto* field = AddTo<TField>(&form, &form, "Field", Bounds(0, 0, 50, 20));
  field->SetCursor(crLinkHand);
  form.Show();
  original = field->WindowProc;
  // Counts WM_SETCURSOR, then hands every message to the saved procedure, so the control still
  // behaves as before.
  field->WindowProc = [&](TMessage& message) {
    if (message.Msg == WM_SETCURSOR) ++asked;
    original(message);
  };
  GuiTest::MouseMove(field, {3, 3});
  EXPECT_EQ(asked, 1) << "every move over a control asks it for the cursor";
}

// A form of the border tables, placed where the window manager shows it whole.
void TitleAndBorder(TForm& Form, const String& Title, TFormBorderStyle Border, TBorderIcons Icons) {
  Form.SetCaption(Title);
  Form.SetBorderStyle(Border);
  Form.SetBorderIcons(Icons);
  Form.SetBounds(50, 50, 220, 150);
}

}  // namespace

// Only a single or sizeable border offers minimise and maximise buttons, as
// the window system sees them: a dialog's or a tool window's asks for
// neither whatever its icons say (a modal dialog minimised away from the
// window it blocks), and the icons decide for the others. The close box
// comes with the system menu alone.
TEST(BorderIconsOnScreen, OnlyASingleOrSizeableBorderAsksForMinimiseAndMaximise) {
  using enum TFormBorderStyle;
  const TBorderIcons all{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize};
  const TBorderIcons noMenu{TBorderIcon::biMinimize, TBorderIcon::biMaximize};
  const struct {
    TFormBorderStyle Border;
    TBorderIcons Icons;
    bool Buttons;
    // Close defaults to true; only the cases without biSystemMenu set it false.
    bool Close = true;
  } cases[] = {
      {bsSizeable, all, true},           {bsSingle, all, true},
      {bsDialog, all, false},            {bsToolWindow, all, false},
      {bsSizeToolWin, all, false},       {bsSizeable, {TBorderIcon::biSystemMenu}, false},
      {bsSingle, noMenu, true, false},   {bsDialog, noMenu, false, false},
      {bsToolWindow, {}, false, false},
  };
  int number = 0;
  for (const auto& c : cases) {
    // Numbered titles keep each case's window distinct, since the Motif hints are looked up by
    // title.
    const String title = "Border case " + std::to_string(++number);
    TForm form(nullptr);
    TitleAndBorder(form, title, c.Border, c.Icons);
    form.Show();
    ASSERT_TRUE(TXDriver().WaitUntilShown(&form)) << title;
    std::optional<TMotifHints> hints;
    // Polled until the hints can be read for this title, since they may not be readable the moment
    // the window shows.
    ASSERT_TRUE(testing_support::ProcessUntil([&] { return (hints = MotifHintsOfWindow(title)).has_value(); }))
        << title;
    EXPECT_EQ(hints->MinimizeButton(), c.Buttons) << title;
    EXPECT_EQ(hints->MaximizeButton(), c.Buttons) << title;
    EXPECT_EQ(hints->MayMinimize(), c.Buttons) << title;
    EXPECT_EQ(hints->MayMaximize(), c.Buttons) << title;
    EXPECT_EQ(hints->MayClose(), c.Close) << title;
  }
}

// A form the window manager minimises though its border offers no minimise
// button (openbox shows one on every titled window, whatever it asks) shows
// itself again: a dialog would hide from the user while it blocks the
// program's other windows. One that offers the button stays minimised, and
// so does any form the program itself minimises.
TEST(BorderIconsOnScreen, TheWindowManagerMinimisesOnlyAFormThatOffersIt) {
  // Without a window manager there is nobody to carry out the minimise request.
  if (!TXServer().ManagerRuns()) GTEST_SKIP() << "the request goes to a window manager";
  using enum TFormBorderStyle;
  const TBorderIcons all{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize};
  const struct {
    TFormBorderStyle Border;
    TBorderIcons Icons;
    bool ByProgram;
    bool Stays;
  } cases[] = {
      {bsDialog, all, false, false},
      {bsToolWindow, all, false, false},
      {bsSizeable, {TBorderIcon::biSystemMenu}, false, false},
      {bsSingle, all, false, true},
      {bsSizeable, all, false, true},
      {bsDialog, all, true, true},
  };
  int number = 0;
  for (const auto& c : cases) {
    const String title = "Minimised case " + std::to_string(++number);
    // SCOPED_TRACE tags every failure in the iteration with its title, including those inside the
    // wait lambdas.
    SCOPED_TRACE(title);
    TForm form(nullptr);
    TitleAndBorder(form, title, c.Border, c.Icons);
    // Tells when the window manager's minimising has reached the form.
    int minimisings = 0;
    const TWndMethod original = form.WindowProc;
    form.WindowProc = [&minimisings, original](TMessage& Message) {
      if (Message.Msg == WM_SIZE && Message.WParam == SIZE_MINIMIZED) ++minimisings;
      original(Message);
    };
    TXDriver user;
    ASSERT_TRUE(user.ShowActive(&form));
    const unsigned long window = user.WindowOf(&form);
    // The last case minimises a dialog from the program itself, against the window manager's
    // request in the others; only then does the dialog stay minimised.
    if (c.ByProgram) form.SetWindowState(TWindowState::wsMinimized);
    else user.RequestMinimise(window);
    // Waits until exactly one SIZE_MINIMIZED has reached the form, so the checks below see the
    // reaction to it.
    ASSERT_TRUE(user.WaitFor([&] { return minimisings == 1; }));
    // A minimised window shows no title on the screen; finding it means the form is back.
    const auto shown = [&] { return user.WindowTitled(title).has_value(); };
    if (c.Stays) {
      EXPECT_TRUE(user.WaitFor([&] { return !shown(); })) << "it stays minimised";
      EXPECT_EQ(form.WindowState(), TWindowState::wsMinimized);
    } else {
      EXPECT_TRUE(user.WaitFor([&] { return shown() && form.WindowState() == TWindowState::wsNormal; }))
          << "it is back on the screen";
    }
    // Put back before the loop's end: minimisings is destroyed before the form, and the form's
    // teardown would otherwise still go through the hook that counts into it.
    form.WindowProc = original;
  }
}

// A form shown the first time goes onto the screen in one map, whatever its
// border, style or place: its window kind and its size limits are in place
// before the window is first mapped. Set afterwards, they take the window
// off the screen and map it anew, which a window manager still taking the
// window in may answer by withdrawing it.
TEST(FirstShowOnScreen, AFormIsMappedOnceAndNeverUnmappedOnTheWay) {
  using enum TFormBorderStyle;
  const struct {
    TFormBorderStyle Border;
    TFormStyle Style;
    TPosition Position;
  } cases[] = {
      {bsSizeable, TFormStyle::fsNormal, TPosition::poDesigned},
      {bsSingle, TFormStyle::fsNormal, TPosition::poDesigned},
      {bsDialog, TFormStyle::fsNormal, TPosition::poScreenCenter},
      {bsToolWindow, TFormStyle::fsNormal, TPosition::poDesigned},
      {bsSizeToolWin, TFormStyle::fsStayOnTop, TPosition::poDesigned},
      {bsNone, TFormStyle::fsNormal, TPosition::poDesigned},
      {bsSizeable, TFormStyle::fsStayOnTop, TPosition::poScreenCenter},
  };
  int number = 0;
  for (const auto& c : cases) {
    const String title = "First show " + std::to_string(++number);
    SCOPED_TRACE(title);
    // Starts recording the window events before the form exists, so the first map is not missed.
    TWindowEvents events;
    ASSERT_TRUE(events.Listening());
    TForm form(nullptr);
    form.SetCaption(title);
    form.SetBorderStyle(c.Border);
    form.SetFormStyle(c.Style);
    form.SetPosition(c.Position);
    form.SetBounds(70, 60, 220, 140);
    form.Show();
    // Waits on the X side until the form's window is shown before the recorded story is read.
    ASSERT_TRUE(TXDriver().WaitUntilShown(&form));
    Application->ProcessMessages();
    // Story turns the recorded events for this title into text; exactly "mapped " means one map
    // and no unmap.
    EXPECT_EQ(TWindowEvents::Story(events.Of(title)), "mapped ");
  }
}
