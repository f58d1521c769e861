/*
 * Tests the task dialog component by running its dialog with an answer hook that acts inside the
 * shown form: it presses buttons, clicks controls, and then checks what the component reports
 * after Execute returns. RunWith, ButtonWithId and Press find and click the form's buttons by id,
 * read from each control's Tag. The live fixture takes a different route: it hands the component's
 * own callback a recording window as if a dialog had been constructed, so setters can be checked
 * by the messages they send. Many tests free the component, its owner, the dialog window or a
 * handed-out part from inside a handler. Guards then tell which objects still live before anything
 * touches them. Nested runs register a fresh answer before each inner Execute.
 */
#include "components/settings/SDCTaskDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "components/settings/SDCTaskDialogTemplate.h"
#include "framework/controls/Forms.h"
#include "framework/core/Shell.h"
#include "framework/graphics/Resources.h"
#include "support/DeadlockGuard.h"
#include "support/GuiTestSupport.h"

namespace {

// Integer midpoint of a rectangle, used to click the middle of a link's bounds; for Left 10 and
// Right 31 the x is 41 / 2 = 20, since the division truncates.
TPoint Centre(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

// Runs the component's dialog; Answer acts inside it while it is shown.
bool RunWith(TSDCTaskDialog& Dialog, const std::function<void(TSDCCustomTaskDialog&)>& Answer) {
  // The answer is registered before Execute so it runs once the dialog's form is modal. ASSERT_NE
  // returns only from this lambda, so a modal form of another type skips Answer.
  AnswerNextModal([&](TCustomForm* form) {
    auto* shown = dynamic_cast<TSDCCustomTaskDialog*>(form);
    ASSERT_NE(shown, nullptr);
    Answer(*shown);
  });
  // Execute's result is what the tests compare: the cases below expect false when the run ends as
  // Cancel, or when a handler freed the component or its dialog.
  return Dialog.Execute();
}

// The tests rely on each button's Tag holding its id. Common buttons are searched before custom
// ones, so a custom button given a common id is found as the common one.
TControl* ButtonWithId(TSDCCustomTaskDialog& Form, int Id) {
  for (TControl* button : Form.CommonButtons())
    if (button->Tag() == Id) return button;
  for (TControl* button : Form.CustomButtons())
    if (button->Tag() == Id) return button;
  return nullptr;
}

// A missing id fails the test through ASSERT_NE, prints the id and returns before any click.
void Press(TSDCCustomTaskDialog& Form, int Id) {
  TControl* button = ButtonWithId(Form, Id);
  ASSERT_NE(button, nullptr) << Id;
  GuiTest::Click(button);
}

// A window that stands for an open dialog and records the messages it gets.
struct TRecordingWindow : TForm {
  using TForm::TForm;
  // One recorded message. The defaulted == lets EXPECT_EQ compare a whole record against an
  // expected one.
  struct TSent {
    unsigned Msg;
    WPARAM WParam;
    LPARAM LParam;
    bool operator==(const TSent&) const = default;
  };
  std::vector<TSent> Sent;
  void WndProc(TMessage& Message) override {
    // Only messages numbered from TDM_NAVIGATE_PAGE up to TDM_UPDATE_ICON are kept, so ordinary
    // window traffic never disturbs the size checks. Every message still reaches the form's own
    // handler.
    if (Message.Msg >= TDM_NAVIGATE_PAGE && Message.Msg <= TDM_UPDATE_ICON)
      Sent.push_back({Message.Msg, Message.WParam, Message.LParam});
    TForm::WndProc(Message);
  }
};

// The component with the recording window as its open dialog.
struct SDCTaskDialogLive : ::testing::Test {
  // Both objects have no owner and are built afresh for each test of the fixture.
  TSDCTaskDialog Dialog{nullptr};
  TRecordingWindow Window{nullptr};
  // Calls the component's own callback with TDN_DIALOG_CONSTRUCTED and the recording window's
  // handle. From then on the component treats that window as its open dialog, and the live tests
  // count what its setters send there.
  void SetUp() override {
    const TSDCTaskDialogConfig& config = Dialog.Config();
    config.Callback(Window.Handle(), TDN_DIALOG_CONSTRUCTED, 0, 0, config.CallbackData);
  }
  using TSent = TRecordingWindow::TSent;
};

}  // namespace

// A table test with one fresh component per row. Each row gives the buttons shown, what to press,
// and the button, id and Execute result the component must report.
TEST(SDCTaskDialog, EachCommonButtonReportsItsIdAndOnlyCancelMakesExecuteFalse) {
  struct TCase {
    TSDCTaskDialogCommonButtons Buttons;
    int Press;  // an id, or 0 for the Escape key
    TSDCTaskDialogCommonButton Reported;
    // The id PressedButton must give. These are the Windows ids IDOK 1, IDCANCEL 2, IDRETRY 4,
    // IDYES 6, IDNO 7 and IDCLOSE 8.
    int Pressed;
    bool Result;
  };
  // The Escape row (Press 0) expects the same result as clicking Cancel when a Cancel button is
  // shown: tdcbCancel is reported, the id is 2 and Execute gives false.
  const TCase cases[] = {
      {{tdcbOk}, IDOK, tdcbOk, 1, true},
      {{tdcbYes, tdcbNo}, IDYES, tdcbYes, 6, true},
      {{tdcbYes, tdcbNo}, IDNO, tdcbNo, 7, true},
      {{tdcbOk, tdcbCancel}, IDCANCEL, tdcbCancel, 2, false},
      {{tdcbOk, tdcbCancel}, 0, tdcbCancel, 2, false},
      {{tdcbRetry, tdcbClose}, IDRETRY, tdcbRetry, 4, true},
      {{tdcbRetry, tdcbClose}, IDCLOSE, tdcbClose, 8, true},
  };
  for (const TCase& c : cases) {
    TSDCTaskDialog dialog(nullptr);
    dialog.SetCommonButtons(c.Buttons);
    std::vector<TSDCTaskDialogCommonButton> reported;
    // Sender must be the component, not the form. The vector check below also requires exactly one
    // report per run.
    dialog.OnCommonButtonClick = [&](TObject* Sender, TSDCTaskDialogCommonButton Button, bool&) {
      EXPECT_EQ(Sender, &dialog);
      reported.push_back(Button);
    };
    const bool result = RunWith(dialog, [&](TSDCCustomTaskDialog& form) {
      // Returning Press's void result ends the lambda after the click. The Escape path first
      // focuses the first common button, so the key goes to the dialog's form.
      if (c.Press != 0) return Press(form, c.Press);
      form.CommonButtons().front()->SetFocus();
      GuiTest::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(result, c.Result) << c.Pressed << " " << c.Press;
    EXPECT_EQ(dialog.PressedButton(), c.Pressed);
    EXPECT_EQ(reported, std::vector<TSDCTaskDialogCommonButton>{c.Reported}) << c.Press;
  }
}

// Only the default OK button is shown, as the record test expects of a new component, so Escape
// has no Cancel to act as.
TEST(SDCTaskDialog, EscapeDoesNothingWithoutACancelButtonAndAHandlerCanKeepTheDialogOpen) {
  TSDCTaskDialog dialog(nullptr);
  int clicks = 0;
  // NoClose is true only while clicks is 1. The first OK press keeps the dialog open; the second
  // (clicks 2) lets it close. Escape never reaches this handler, so clicks ends at 2.
  dialog.OnCommonButtonClick = [&](TObject*, TSDCTaskDialogCommonButton, bool& NoClose) { NoClose = ++clicks == 1; };
  EXPECT_TRUE(RunWith(dialog, [&](TSDCCustomTaskDialog& form) {
    form.CommonButtons().front()->SetFocus();
    GuiTest::PressKey(VK_ESCAPE);
    EXPECT_EQ(form.ModalResult(), 0) << "no cancel button";
    Press(form, IDOK);
    EXPECT_EQ(form.ModalResult(), 0) << "the handler kept it open";
    Press(form, IDOK);
  }));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(dialog.PressedButton(), IDOK);
}

// Custom buttons report their own ids. When a custom button shares an id with a shown common
// button, the common one takes the click. A custom id that no common button uses still reaches its
// custom button.
TEST(SDCTaskDialog, CustomButtonsReportTheirIdsAndACommonIdWinsOverACustomOne) {
  TSDCTaskDialog dialog(nullptr);
  std::vector<String> clicked;
  // The three buttons take the running ids 200, 201 and 202 in order. Each handler captures its
  // caption pointer by value; the pointers point into string literals.
  for (const char* caption : {"Keep", "Replace", "OK too"}) {
    auto* item = static_cast<TSDCTaskDlgButton*>(dialog.Buttons()->Add());
    item->SetCaption(caption);
    item->OnClick = [&clicked, caption](TObject*, bool&) { clicked.push_back(caption); };
  }
  // "OK too" now carries IDOK (1), the same id as the shown common OK button.
  static_cast<TSDCTaskDlgButton*>(dialog.Buttons()->Items(2))->SetButtonId(IDOK);
  EXPECT_TRUE(RunWith(dialog, [&](TSDCCustomTaskDialog& form) { Press(form, 201); }));
  EXPECT_EQ(dialog.PressedButton(), 201);
  int commonClicks = 0;
  dialog.OnCommonButtonClick = [&](TObject*, TSDCTaskDialogCommonButton, bool&) { ++commonClicks; };
  // The click arrives as a TDM_CLICK_BUTTON message rather than a mouse click, so the component
  // alone decides which handler hears it. Only the common handler is called.
  EXPECT_TRUE(RunWith(dialog, [&](TSDCCustomTaskDialog& form) { SendMessage(form.Handle(), TDM_CLICK_BUTTON, IDOK); }));
  EXPECT_EQ(dialog.PressedButton(), IDOK);
  EXPECT_EQ(clicked, std::vector<String>{"Replace"}) << "id 1 is the common OK";
  EXPECT_EQ(commonClicks, 1);
  // "Keep" is given IDYES. Yes is not among the common buttons, so the next press of IDYES reaches
  // the custom handler.
  dialog.Buttons()->Items(0)->SetButtonId(IDYES);
  EXPECT_TRUE(RunWith(dialog, [&](TSDCCustomTaskDialog& form) { Press(form, IDYES); }));
  EXPECT_EQ(clicked, (std::vector<String>{"Replace", "Keep"})) << "Yes is not among the common buttons";
  EXPECT_EQ(commonClicks, 1);
}

// Each Add takes the next id: 200, then 201. Deleting the first leaves 201, and the next Add takes
// 202 rather than reusing 200.
TEST(SDCTaskDialog, NewItemsTakeRunningIdsThatADeletionNeverFreesAgain) {
  TSDCTaskDialog dialog(nullptr);
  dialog.Buttons()->Add();
  dialog.Buttons()->Add();
  dialog.Buttons()->Delete(0);
  dialog.Buttons()->Add();
  EXPECT_EQ(dialog.Buttons()->Items(0)->ButtonId(), 201);
  EXPECT_EQ(dialog.Buttons()->Items(1)->ButtonId(), 202);
  // Radio button ids start at 300, a range of their own apart from the push buttons.
  EXPECT_EQ(dialog.RadioButtons()->Add()->ButtonId(), 300);
  // A new item starts enabled.
  EXPECT_TRUE(dialog.Buttons()->Items(0)->Enabled());
}

TEST(SDCTaskDialog, RadioButtonsReportTheSelectedIdAndTheDefaultFollowsTheFlag) {
  // Checking the default choice while the dialog is built is reported as
  // its click, before any click of the user's.
  struct TCase {
    // The rows where this is true keep the default Flags and rely on them holding
    // tdfNoDefaultRadioButton.
    bool NoDefaultFlag;
    int DefaultIndex;  // -1: none
    int Click;         // 0: none
    int Selected;
    std::vector<int> Clicked;
  };
  // Walking the rows: with the flag kept and no click, nothing is selected (0) even though index 1
  // is marked default. With the flag cleared and no default, the first radio (300) is checked and
  // reported. In the last row the default 300 is reported while the dialog is built, then the
  // user's 302.
  const TCase cases[] = {
      {true, 1, 0, 0, {}},
      {false, -1, 0, 300, {300}},
      {false, 1, 0, 301, {301}},
      {true, -1, 302, 302, {302}},
      {false, 0, 302, 302, {300, 302}},
  };
  for (const TCase& c : cases) {
    TSDCTaskDialog dialog(nullptr);
    std::vector<int> clicked;
    for (const char* caption : {"Fast", "Safe", "Both"}) {
      auto* item = static_cast<TSDCTaskDlgRadioButton*>(dialog.RadioButtons()->Add());
      item->SetCaption(caption);
      // The item pointer is captured by value, so the id is read at click time.
      item->OnClick = [&clicked, item](TObject*) { clicked.push_back(item->ButtonId()); };
    }
    if (c.DefaultIndex >= 0) dialog.RadioButtons()->Items(c.DefaultIndex)->SetIsDefault(true);
    TSDCTaskDialogFlags flags = dialog.Flags();
    // Removing the flag lets the dialog check a default radio button as it is built.
    if (!c.NoDefaultFlag) flags.Exclude(tdfNoDefaultRadioButton);
    dialog.SetFlags(flags);
    EXPECT_TRUE(RunWith(dialog, [&](TSDCCustomTaskDialog& form) {
      EXPECT_EQ(form.RadioButtons().size(), 3u);
      // The radio controls come in id order, so id minus 300 indexes them; for example, 302
      // selects the third.
      if (c.Click) GuiTest::Click(form.RadioButtons()[c.Click - 300]);
      Press(form, IDOK);
    }));
    EXPECT_EQ(dialog.SelectedRadioButton(), c.Selected) << c.NoDefaultFlag << " " << c.DefaultIndex;
    EXPECT_EQ(clicked, c.Clicked) << c.NoDefaultFlag << " " << c.DefaultIndex;
  }
}

TEST(SDCTaskDialog, TheVerificationBoxReportsItsStateAndItsClicks) {
  for (const bool checkedFirst : {false, true}) {
    TSDCTaskDialog dialog(nullptr);
    dialog.SetVerificationText("Do not ask again");
    // Adding tdfVerificationFlagChecked to the current flags makes the box start ticked.
    if (checkedFirst) dialog.SetFlags(dialog.Flags() + TSDCTaskDialogFlags{tdfVerificationFlagChecked});
    std::vector<bool> states;
    dialog.OnVerificationClicked = [&](TObject*, bool State) { states.push_back(State); };
    EXPECT_TRUE(RunWith(dialog, [&](TSDCCustomTaskDialog& form) {
      EXPECT_TRUE(form.VerificationCheckBox()->Visible());
      EXPECT_EQ(form.VerificationCheckBox()->Caption(), "Do not ask again");
      EXPECT_EQ(form.VerificationCheckBox()->Checked(), checkedFirst);
      GuiTest::Click(form.VerificationCheckBox());
      Press(form, IDOK);
    }));
    EXPECT_EQ(dialog.VerificationChecked(), !checkedFirst);
    // One click toggles the box once: the handler hears the new state a single time, and
    // VerificationChecked gives that same state after the run.
    EXPECT_EQ(states, std::vector<bool>{!checkedFirst});
  }
  // Without verification text the box is hidden.
  TSDCTaskDialog without(nullptr);
  EXPECT_TRUE(RunWith(without, [&](TSDCCustomTaskDialog& form) {
    EXPECT_FALSE(form.VerificationCheckBox()->Visible());
    Press(form, IDOK);
  }));
}

TEST(SDCTaskDialog, TheExpandButtonShowsTheInformationWithItsCaptionsAndReportsTheState) {
  TSDCTaskDialog dialog(nullptr);
  dialog.SetExpandedInformation("The file is in use by rFactor.");
  dialog.SetCollapsedControlText("Show details");
  dialog.SetExpandedControlText("Hide details");
  dialog.SetFlags({});
  std::vector<bool> states;
  dialog.OnExpandoButtonClicked = [&](TObject*, bool State) { states.push_back(State); };
  EXPECT_TRUE(RunWith(dialog, [&](TSDCCustomTaskDialog& form) {
    // Walks one expand and one collapse. Captions, the label's visibility and the bottom panel's
    // position must follow each state.
    TSDCCollapseButton* expand = form.ExpandButton();
    EXPECT_TRUE(expand->Visible());
    EXPECT_EQ(expand->Caption(), "Show details");
    EXPECT_FALSE(form.ExpandedInformationLabel()->Visible());
    // The bottom panel's top is recorded while collapsed, so the move caused by expanding can be
    // measured and its return checked.
    const int collapsedBottom = form.BottomPanel()->Top();
    GuiTest::Click(expand);
    EXPECT_EQ(expand->Caption(), "Hide details");
    EXPECT_TRUE(form.ExpandedInformationLabel()->Visible());
    EXPECT_EQ(form.ExpandedInformationLabel()->Caption(), "The file is in use by rFactor.");
    EXPECT_GT(form.BottomPanel()->Top(), collapsedBottom) << "the information pushes the buttons down";
    GuiTest::Click(expand);
    EXPECT_EQ(form.BottomPanel()->Top(), collapsedBottom);
    Press(form, IDOK);
  }));
  // The handler hears true on expand and false on collapse, in click order.
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

// A handler may change the texts while the dialog is open. The new text is
// longer than the old one, so the component frees the old one: the open
// dialog lays itself out from the new text, and neither it nor its record
// points into the old (the sanitizer build sees any such read). The
// verification text only takes effect at the next run.
TEST(SDCTaskDialog, TextsAHandlerChangesWhileTheDialogIsOpenAreLaidOutFromTheNewText) {
  using TSetText = void (TSDCTaskDialog::*)(const String&);
  using TTextField = const char* TSDCTaskDialogConfig::*;
  const String initial = "A first text that is long enough to live on the heap";
  const String changed = initial + ", and then a good deal longer, so that it needs a new place of its own";
  const auto footer = [](TSDCCustomTaskDialog& form) { return form.FooterLabel()->Caption(); };
  // Each row names a setter, the config field the form's record holds the text in, and how to read
  // the shown text back from the form.
  const struct {
    const char* Name;
    TSetText Set;
    TTextField Field;  // where the dialog's record holds it
    bool StartEmpty;
    std::function<String(TSDCCustomTaskDialog&)> Shown;  // null: not shown while open
  } texts[] = {
      {"main instruction", &TSDCTaskDialog::SetMainInstruction, &TSDCTaskDialogConfig::MainInstruction, false,
       [](TSDCCustomTaskDialog& form) { return form.MainInstructionLabel()->Caption(); }},
      {"content", &TSDCTaskDialog::SetContent, &TSDCTaskDialogConfig::Content, false,
       [](TSDCCustomTaskDialog& form) { return form.ContentLabel()->Caption(); }},
      {"expanded information", &TSDCTaskDialog::SetExpandedInformation, &TSDCTaskDialogConfig::ExpandedInformation,
       false,
       [](TSDCCustomTaskDialog& form) { return form.ExpandedInformationLabel()->Caption(); }},
      {"footer", &TSDCTaskDialog::SetFooterText, &TSDCTaskDialogConfig::Footer, false, footer},
      {"footer where there was none", &TSDCTaskDialog::SetFooterText, &TSDCTaskDialogConfig::Footer, true, footer},
      {"verification text", &TSDCTaskDialog::SetVerificationText, &TSDCTaskDialogConfig::VerificationText, false,
       nullptr},
  };
  for (const auto& t : texts) {
    TSDCTaskDialog dialog(nullptr);
    // Every text starts set to initial, so in most rows a footer is present from the start.
    for (const auto& other : texts) (dialog.*other.Set)(initial);
    // This row empties the footer first, so the handler's change makes the footer appear while the
    // dialog is open.
    if (t.StartEmpty) (dialog.*t.Set)("");
    dialog.SetFlags({});
    bool changedOnce = false;
    // std::exchange returns the old flag and sets it. The first OK press changes the text and
    // keeps the dialog open; later presses pass through and close it.
    dialog.OnCommonButtonClick = [&](TObject*, TSDCTaskDialogCommonButton, bool& NoClose) {
      if (std::exchange(changedOnce, true)) return;
      (dialog.*t.Set)(changed);
      NoClose = true;
    };
    EXPECT_TRUE(RunWith(dialog, [&](TSDCCustomTaskDialog& form) {
      Press(form, IDOK);
      // The two clicks expand and then collapse, so the dialog lays itself out twice from the new
      // text and ends as it began.
      for (int i = 0; i < 2; ++i) GuiTest::Click(form.ExpandButton());  // each click lays the dialog out
      if (t.Shown) {
        EXPECT_EQ(t.Shown(form), changed) << t.Name;
      }
      // Compares by contents through the form's record pointer, so a pointer left into the freed
      // old text would be read here. The verification row expects initial in the open record.
      EXPECT_STREQ(form.Config().*t.Field, (t.Shown ? changed : initial).c_str()) << t.Name;
      EXPECT_TRUE(form.FooterPanel()->Visible()) << t.Name;
      // A layout check after the relayout: the footer panel sits directly under the bottom panel,
      // and the client height ends one pixel below the footer panel's bottom.
      EXPECT_EQ(form.FooterPanel()->Top(), form.BottomPanel()->BoundsRect().Bottom) << t.Name;
      EXPECT_EQ(form.ClientHeight(), form.FooterPanel()->BoundsRect().Bottom + 1) << t.Name;
      Press(form, IDOK);
    }));
  }
}

// The content text holds one anchor. Its target must reach OnHyperlink only when links are
// enabled.
TEST(SDCTaskDialog, LinksInTheTextsShowAsLinksOnlyWithTheFlagAndReportTheirTarget) {
  for (const bool links : {true, false}) {
    TSDCTaskDialog dialog(nullptr);
    dialog.SetContent("The log is <a href=\"file:///tmp/trace.txt\">here</a>.");
    // The true row keeps the default Flags, which this test expects to turn links on. Clearing all
    // flags turns them off.
    if (!links) dialog.SetFlags({});
    std::vector<String> clicked;
    dialog.OnHyperlink = [&](TObject*, const String& Href) { clicked.push_back(Href); };
    EXPECT_TRUE(RunWith(dialog, [&](TSDCCustomTaskDialog& form) {
      TSDCTaskLinkLabel* content = form.ContentLabel();
      // Either one link place or none. ASSERT_EQ ends only this lambda on a mismatch.
      ASSERT_EQ(content->LinkPlaces().size(), links ? 1u : 0u);
      // Clicks the centre of the first link's rectangle, computed by Centre.
      if (links) GuiTest::ClickAt(content, Centre(content->LinkPlaces()[0].Bounds));
      Press(form, IDOK);
    }));
    EXPECT_EQ(clicked, links ? std::vector<String>{"file:///tmp/trace.txt"} : std::vector<String>{});
  }
}

TEST(SDCTaskDialog, TheProgressBarTakesItsSettingsWhenCreatedAndFollowsThemLive) {
  TSDCTaskDialog dialog(nullptr);
  // Replaces every flag with the progress bar flag alone.
  dialog.SetFlags({tdfShowProgressBar});
  dialog.ProgressBar()->SetMin(10);
  dialog.ProgressBar()->SetMax(50);
  dialog.ProgressBar()->SetPosition(30);
  EXPECT_TRUE(RunWith(dialog, [&](TSDCCustomTaskDialog& form) {
    TSDCProgressBar* bar = form.ProgressBar();
    EXPECT_TRUE(bar->Visible());
    EXPECT_EQ(bar->Min(), 10);
    EXPECT_EQ(bar->Max(), 50);
    EXPECT_EQ(bar->Position(), 30);
    // The value is set through the component while the dialog is open, and the form's bar must
    // follow at once.
    dialog.ProgressBar()->SetPosition(45);
    EXPECT_EQ(bar->Position(), 45);
    EXPECT_FALSE(bar->MarqueeRunning());
    Press(form, IDOK);
  }));
  // Once Execute returns, the component no longer counts a dialog as open.
  EXPECT_FALSE(dialog.DialogOpen());
  // The marquee flag alone gives a bar whose marquee is running in the next run.
  dialog.SetFlags({tdfShowMarqueeProgressBar});
  EXPECT_TRUE(RunWith(dialog, [&](TSDCCustomTaskDialog& form) {
    EXPECT_TRUE(form.ProgressBar()->MarqueeRunning());
    Press(form, IDOK);
  }));
}

TEST(SDCTaskDialog, TheTimerReportsTheTimeSinceTheDialogWasShownOnlyWithItsFlag) {
  for (const bool timer : {true, false}) {
    TSDCTaskDialog dialog(nullptr);
    if (timer) dialog.SetFlags({tdfCallbackTimer});
    std::vector<std::uint32_t> ticks;
    dialog.OnTimer = [&](TObject*, std::uint32_t Count) { ticks.push_back(Count); };
    std::uint32_t shown = 0;
    EXPECT_TRUE(RunWith(dialog, [&](TSDCCustomTaskDialog& form) {
      shown = GetTickCount();
      // The timer is enabled only with tdfCallbackTimer, at a 1 ms interval. The test then
      // disables it and calls its handler directly twice, so the number of ticks is fixed.
      EXPECT_EQ(form.Timer()->Enabled(), timer);
      EXPECT_EQ(form.Timer()->Interval(), 1u);
      form.Timer()->SetEnabled(false);  // the test ticks it
      form.Timer()->OnTimer()(form.Timer());
      form.Timer()->OnTimer()(form.Timer());
      Press(form, IDOK);
    }));
    // The handler is called directly, so both rows get two reports, with or without the flag.
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_LE(ticks[0], ticks[1]);
    // shown is read once the dialog is already on screen, slightly after the component's own
    // start. The upper bound therefore allows 1000 ms of slack.
    EXPECT_LE(ticks[1], GetTickCount() - shown + 1000) << "counted from the show";
  }
}

TEST(SDCTaskDialog, TheEventsOfARunComeInOrderWithTheComponentAsSender) {
  TSDCTaskDialog dialog(nullptr);
  std::vector<String> events;
  // record builds a handler that captures Name by value and events by reference. Both live until
  // the test ends.
  const auto record = [&](const char* Name) {
    return [&events, &dialog, Name](TObject* Sender) {
      EXPECT_EQ(Sender, &dialog);
      events.push_back(Name);
    };
  };
  dialog.OnDialogConstructed = record("constructed");
  dialog.OnCreated = record("created");
  dialog.OnDestroyed = record("destroyed");
  EXPECT_TRUE(RunWith(dialog, [&](TSDCCustomTaskDialog& form) {
    EXPECT_TRUE(dialog.DialogOpen());
    Press(form, IDOK);
  }));
  // A run raises constructed, then created, then destroyed, with no repeats.
  EXPECT_EQ(events, (std::vector<String>{"constructed", "created", "destroyed"}));
}

TEST(SDCTaskDialog, TheRecordHoldsNullForEmptyTextsAndFollowsTheIconRule) {
  TSDCTaskDialog dialog(nullptr);
  EXPECT_EQ(dialog.Config().Content, nullptr);
  // The default flags are compared as the raw value in the record.
  EXPECT_EQ(dialog.Config().Flags, 0x4041u);
  EXPECT_EQ(dialog.Config().CommonButtons, TDCBF_OK_BUTTON);
  EXPECT_EQ(dialog.Config().MainIcon, TD_ICON_BLANK);
  dialog.SetContent("x");
  EXPECT_STREQ(dialog.Config().Content, "x");
  dialog.SetContent("");
  // An empty string puts null in the record, not a pointer to an empty text.
  EXPECT_EQ(dialog.Config().Content, nullptr);
  dialog.SetCommonButtons({tdcbYes, tdcbNo, tdcbClose});
  // The set of common buttons maps to the OR of the matching TDCBF_ bits.
  EXPECT_EQ(dialog.Config().CommonButtons, TDCBF_YES_BUTTON | TDCBF_NO_BUTTON | TDCBF_CLOSE_BUTTON);

  dialog.SetMainIcon(tdiShield);
  EXPECT_EQ(dialog.Config().MainIcon, TD_ICON_SHIELD);
  // With tdfUseHiconMain, the record's MainIcon holds CustomMainIcon() cast to LPARAM in place of
  // a stock icon id.
  dialog.SetFlags({tdfUseHiconMain});
  EXPECT_EQ(dialog.Config().MainIcon, reinterpret_cast<LPARAM>(dialog.CustomMainIcon()));
  dialog.SetMainIcon(tdiWarning);
  // Setting a stock icon while the custom icon is in use changes nothing: MainIcon still gives
  // tdiShield.
  EXPECT_EQ(dialog.MainIcon(), tdiShield) << "ignored while the custom icon is used";
  dialog.SetFlags({});
  // Clearing the flag puts the stored stock id back into the record.
  EXPECT_EQ(dialog.Config().MainIcon, TD_ICON_SHIELD);
}

// Assign copies texts, buttons, flags, width, progress settings and the custom buttons.
TEST(SDCTaskDialog, AssignCopiesTheSettingsButNotTheEvents) {
  TSDCTaskDialog source(nullptr);
  source.SetTitle("Vornaxis");
  source.SetMainInstruction("Delete the showroom?");
  source.SetFooterText("Footer");
  source.SetCommonButtons({tdcbYes, tdcbNo});
  source.SetFlags({tdfAllowDialogCancellation});
  source.SetWidth(500);
  source.ProgressBar()->SetMax(7);
  source.Buttons()->Add()->SetCaption("Keep");
  source.OnCreated = [](TObject*) {};
  TSDCTaskDialog copy(nullptr);
  copy.Assign(&source);
  EXPECT_EQ(copy.Title(), "Vornaxis");
  EXPECT_EQ(copy.MainInstruction(), "Delete the showroom?");
  EXPECT_STREQ(copy.Config().Footer, "Footer");
  EXPECT_EQ(copy.CommonButtons(), (TSDCTaskDialogCommonButtons{tdcbYes, tdcbNo}));
  EXPECT_EQ(copy.Flags(), TSDCTaskDialogFlags{tdfAllowDialogCancellation});
  EXPECT_EQ(copy.Width(), 500);
  EXPECT_EQ(copy.ProgressBar()->Max(), 7);
  ASSERT_EQ(copy.Buttons()->Count(), 1);
  EXPECT_EQ(copy.Buttons()->Items(0)->Caption(), "Keep");
  // Events are not copied: the copy's OnCreated stays empty.
  EXPECT_FALSE(copy.OnCreated);
}

// The task dialog window on the screen that opened first, if there is one.
TSDCCustomTaskDialog* OpenTaskDialogWindow() {
  // Scans the screen's forms in order and returns the first task dialog form. It gives null once
  // none is open.
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto* window = dynamic_cast<TSDCCustomTaskDialog*>(Screen->Forms(i))) return window;
  return nullptr;
}

// A button whose hook that sends its live settings to the dialog runs a
// handler too, as a descendant's may.
struct THookedButton : TSDCTaskDlgButton {
  // The hook is stored per button and runs after the base ApplyToDialog.
  THookedButton(TCollection* ACollection, std::function<void()> AOnApply)
      : TSDCTaskDlgButton(ACollection), OnApply(std::move(AOnApply)) {}
  void ApplyToDialog() override {
    TSDCTaskDlgButton::ApplyToDialog();
    // The hook is copied into a local before the call. The hook may free the component and with it
    // this button and its OnApply, so the local copy keeps the callable alive while it runs.
    const std::function<void()> hook = OnApply;
    hook();
  }
  std::function<void()> OnApply;
};

// A handler may free the component, or the form owning it over which the
// dialog shows, or the dialog's own window (the first one opened, with runs
// inside it), from any of its events or hooks while its dialog is open or
// being built: the dialog closes (or is never shown), Execute answers
// false, and nothing reaches what was freed afterwards, not even the custom
// icon the component held; the program then goes on. A handler that freed
// the dialog's window goes on changing the component, which tells no
// window that went, and then frees it. (The dialog's window belongs to the
// run, which frees it as it ends.)
TEST(SDCTaskDialog, AHandlerMayFreeTheComponentWhileItsDialogIsOpen) {
  const testing_support::DeadlockGuard guard("a dialog whose component a handler freed");
  using TFree = std::function<void()>;
  const struct {
    const char* Event;
    std::function<void(TSDCTaskDialog&, TFree)> Bind;
    std::function<void(TSDCCustomTaskDialog&)> Act;  // null: the event comes while the dialog is built
  } cases[] = {
      {"dialog constructed",
       [](TSDCTaskDialog& d, TFree Free) { d.OnDialogConstructed = [Free](TObject*) { Free(); }; }, nullptr},
      {"created", [](TSDCTaskDialog& d, TFree Free) { d.OnCreated = [Free](TObject*) { Free(); }; }, nullptr},
      {"default radio button",
       [](TSDCTaskDialog& d, TFree Free) {
         // Clearing the no-default flag makes the first radio button checked while the dialog is
         // built, so its OnClick runs before the dialog is shown.
         d.SetFlags(d.Flags() - TSDCTaskDialogFlags{tdfNoDefaultRadioButton});
         static_cast<TSDCTaskDlgRadioButton*>(d.RadioButtons()->Items(0))->OnClick = [Free](TObject*) { Free(); };
       },
       nullptr},
      {"common button",
       [](TSDCTaskDialog& d, TFree Free) {
         d.OnCommonButtonClick = [Free](TObject*, TSDCTaskDialogCommonButton, bool&) { Free(); };
       },
       [](TSDCCustomTaskDialog& form) { Press(form, IDOK); }},
      {"common button kept open",
       [](TSDCTaskDialog& d, TFree Free) {
         d.OnCommonButtonClick = [Free](TObject*, TSDCTaskDialogCommonButton, bool& NoClose) {
           NoClose = true;
           Free();
         };
       },
       [](TSDCCustomTaskDialog& form) { Press(form, IDOK); }},
      {"custom button",
       [](TSDCTaskDialog& d, TFree Free) {
         static_cast<TSDCTaskDlgButton*>(d.Buttons()->Items(0))->OnClick = [Free](TObject*, bool&) { Free(); };
       },
       [](TSDCCustomTaskDialog& form) { Press(form, 200); }},
      {"custom button that first runs the dialog again",
       [](TSDCTaskDialog& d, TFree Free) {
         // A nested run: it registers an answer for the inner dialog, runs that dialog to its end
         // with OK, and only then frees.
         static_cast<TSDCTaskDlgButton*>(d.Buttons()->Items(0))->OnClick = [&d, Free](TObject*, bool&) {
           AnswerNextModal([](TCustomForm* inner) { Press(*static_cast<TSDCCustomTaskDialog*>(inner), IDOK); });
           d.Execute();
           Free();
         };
       },
       [](TSDCCustomTaskDialog& form) { Press(form, 200); }},
      {"radio button",
       [](TSDCTaskDialog& d, TFree Free) {
         static_cast<TSDCTaskDlgRadioButton*>(d.RadioButtons()->Items(1))->OnClick = [Free](TObject*) { Free(); };
       },
       [](TSDCCustomTaskDialog& form) { GuiTest::Click(form.RadioButtons()[1]); }},
      {"verification",
       [](TSDCTaskDialog& d, TFree Free) { d.OnVerificationClicked = [Free](TObject*, bool) { Free(); }; },
       [](TSDCCustomTaskDialog& form) { GuiTest::Click(form.VerificationCheckBox()); }},
      {"expand button",
       [](TSDCTaskDialog& d, TFree Free) { d.OnExpandoButtonClicked = [Free](TObject*, bool) { Free(); }; },
       [](TSDCCustomTaskDialog& form) { GuiTest::Click(form.ExpandButton()); }},
      {"link",
       [](TSDCTaskDialog& d, TFree Free) { d.OnHyperlink = [Free](TObject*, const String&) { Free(); }; },
       [](TSDCCustomTaskDialog& form) {
         GuiTest::ClickAt(form.ContentLabel(), Centre(form.ContentLabel()->LinkPlaces().at(0).Bounds));
       }},
      {"destroyed, as a common button closes it",
       [](TSDCTaskDialog& d, TFree Free) { d.OnDestroyed = [Free](TObject*) { Free(); }; },
       [](TSDCCustomTaskDialog& form) { Press(form, IDOK); }},
      {"timer",
       [](TSDCTaskDialog& d, TFree Free) {
         d.SetFlags(d.Flags() + TSDCTaskDialogFlags{tdfCallbackTimer});
         d.OnTimer = [Free](TObject*, std::uint32_t) { Free(); };
       },
       [](TSDCCustomTaskDialog&) {}},
      {"a button's hook as the dialog takes the live settings",
       [](TSDCTaskDialog& d, TFree Free) { new THookedButton(d.Buttons(), std::move(Free)); }, nullptr},
      {"created, in a run inside the open dialog",
       [](TSDCTaskDialog& d, TFree Free) {
         static_cast<TSDCTaskDlgButton*>(d.Buttons()->Items(0))->OnClick = [&d, Free](TObject*, bool&) {
           d.OnCreated = [Free](TObject*) { Free(); };
           AnswerNextModal([](TCustomForm* inner) { Press(*static_cast<TSDCCustomTaskDialog*>(inner), IDOK); });
           d.Execute();
         };
       },
       [](TSDCCustomTaskDialog& form) { Press(form, 200); }},
  };
  // Each case runs three times, once for each thing freed. Every combination builds a fresh owner
  // form and component.
  enum TFreed { fComponent, fOwner, fWindow };
  const char* const freedNames[] = {"the component, ", "the owner, ", "the dialog's window, "};
  for (const TFreed what : {fComponent, fOwner, fWindow})
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << freedNames[what] << c.Event);
    auto* owner = new TForm(nullptr);
    owner->SetBounds(0, 0, 300, 200);
    owner->Show();
    auto* dialog = new TSDCTaskDialog(owner);
    // The live guards tell afterwards whether the component and the owner still exist, because
    // each combination frees something different.
    const TLiveGuard dialogAlive(dialog), ownerAlive(owner);
    dialog->SetContent("See <a href=\"file:///tmp/trace.txt\">the log</a>.");
    dialog->SetVerificationText("Do not ask again");
    dialog->SetExpandedInformation("Details");
    dialog->Buttons()->Add()->SetCaption("Keep");
    for (const char* caption : {"Fast", "Safe"}) dialog->RadioButtons()->Add()->SetCaption(caption);
    TIcon icon;
    LoadStockIcon(icon, IDI_WARNING);
    dialog->SetCustomMainIcon(&icon);
    dialog->SetFlags(dialog->Flags() + TSDCTaskDialogFlags{tdfUseHiconMain});
    // freed lets Free run only once, and the checks below use it to confirm the handler ran.
    bool freed = false;
    // Freeing the component frees this handler too: nothing of it is
    // touched after the delete.
    c.Bind(*dialog, [&] {
      if (std::exchange(freed, true)) return;
      // Deleting the owner form, which owns the component, frees both.
      if (what == fOwner) return delete owner;
      if (what == fWindow) {
        // Deletes the first open dialog form. DialogOpen must then agree with whether any task
        // dialog form is still open; in the nested cases an outer one may remain.
        delete OpenTaskDialogWindow();
        EXPECT_EQ(dialog->DialogOpen(), OpenTaskDialogWindow() != nullptr);
        // Changes the component after its window went, then deletes the component; none of these
        // calls may reach the freed window.
        dialog->SetContent("Told after the window went");
        dialog->ProgressBar()->SetPosition(5);
        dialog->Buttons()->Items(0)->SetEnabled(false);
        dialog->RadioButtons()->Items(1)->Click();
      }
      delete dialog;
    });
    bool shown = false;
    AnswerNextModal([&](TCustomForm* form) {
      shown = true;
      if (c.Act) c.Act(*static_cast<TSDCCustomTaskDialog*>(form));
    });
    const bool answer = dialog->Execute();
    // In the cases where the dialog is never shown the registered answer is never used. This
    // clears it so it cannot answer a later case.
    SetModalStartHook(nullptr);
    EXPECT_TRUE(freed);
    EXPECT_FALSE(answer);
    // The dialog is shown exactly when the case has an Act. Build-time frees stop it from ever
    // appearing.
    EXPECT_EQ(shown, c.Act != nullptr);
    EXPECT_EQ(OpenTaskDialogWindow(), nullptr);
    // Pending events are processed so that any deferred work aimed at what was freed runs now,
    // while the test still watches.
    GuiTest::ProcessEvents();
    if (dialogAlive) EXPECT_FALSE(dialog->DialogOpen());
    if (ownerAlive) {
      // The surviving owner is repainted and processed before it is deleted, so it is exercised
      // after the dialog left it.
      owner->Repaint();
      GuiTest::ProcessEvents();
      delete owner;
    }
  }
}

// A handler may run the dialog again while it is open: the inner run ends
// with its own results, and the outer dialog is still the one the component
// tells of its changes and reports.
TEST(SDCTaskDialog, ARunInsideAnOpenDialogLeavesTheOuterOneAsItWas) {
  const testing_support::DeadlockGuard guard("a dialog run again from its own handler");
  TSDCTaskDialog dialog(nullptr);
  dialog.SetCommonButtons({tdcbOk, tdcbCancel});
  auto* again = static_cast<TSDCTaskDlgButton*>(dialog.Buttons()->Add());
  again->SetCaption("Again");
  bool innerResult = false, openAfterInner = false;
  // The inner run keeps the outer dialog open, presses Cancel in the inner one, and then changes
  // content that only the outer dialog can still show.
  again->OnClick = [&](TObject*, bool& NoClose) {
    NoClose = true;
    AnswerNextModal([](TCustomForm* inner) { Press(*static_cast<TSDCCustomTaskDialog*>(inner), IDCANCEL); });
    innerResult = dialog.Execute();
    openAfterInner = dialog.DialogOpen();
    dialog.SetContent("Told after the inner run");
  };
  String outerContent;
  const bool outerResult = RunWith(dialog, [&](TSDCCustomTaskDialog& form) {
    Press(form, 200);
    // The content is read after the Again press, so it shows the outer dialog received the change
    // made after the inner run.
    outerContent = form.ContentLabel()->Caption();
    Press(form, IDOK);
  });
  EXPECT_FALSE(innerResult);
  EXPECT_TRUE(openAfterInner);
  EXPECT_EQ(outerContent, "Told after the inner run");
  EXPECT_TRUE(outerResult);
  EXPECT_EQ(dialog.PressedButton(), IDOK);
  EXPECT_FALSE(dialog.DialogOpen());
}

// A handler may free a part the component handed out (its custom icons,
// a button, a radio button, either collection) while the dialog is open,
// then turn the dialog to the component's record: the record is made from
// what is there then, and the new page shows the buttons that are left.
TEST(SDCTaskDialog, APartFreedWhileTheDialogIsOpenIsNotReadThroughTheRecord) {
  // Long captions put the text on the heap, so a read through a freed item would be a read of
  // freed memory.
  const String longCaption = "A caption long enough to live on the heap, as a user's text does";
  const struct {
    const char* Part;
    std::function<void(TSDCTaskDialog&)> Free;
  } cases[] = {
      {"the custom main icon", [](TSDCTaskDialog& d) { delete d.CustomMainIcon(); }},
      {"the custom footer icon", [](TSDCTaskDialog& d) { delete d.CustomFooterIcon(); }},
      {"a button", [](TSDCTaskDialog& d) { d.Buttons()->Delete(1); }},
      {"a radio button", [](TSDCTaskDialog& d) { d.RadioButtons()->Delete(0); }},
      {"the buttons", [](TSDCTaskDialog& d) { delete d.Buttons(); }},
      {"the radio buttons", [](TSDCTaskDialog& d) { delete d.RadioButtons(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Part);
    TSDCTaskDialog dialog(nullptr);
    TIcon icon;
    LoadStockIcon(icon, IDI_WARNING);
    dialog.SetCustomMainIcon(&icon);
    dialog.SetCustomFooterIcon(&icon);
    dialog.SetFooterText("Footer");
    dialog.SetFlags(dialog.Flags() + TSDCTaskDialogFlags{tdfUseHiconMain, tdfUseHiconFooter});
    auto* go = static_cast<TSDCTaskDlgButton*>(dialog.Buttons()->Add());
    go->SetCaption("Go");
    dialog.Buttons()->Add()->SetCaption(longCaption);
    // Two radio buttons, ids 300 and 301, both with the long caption.
    for (int i = 0; i < 2; ++i) dialog.RadioButtons()->Add()->SetCaption(longCaption);
    // The handler keeps the dialog open, frees the case's part, then turns the open dialog to the
    // component's record. The page is rebuilt from what the component holds at that moment.
    go->OnClick = [&](TObject*, bool& NoClose) {
      NoClose = true;
      c.Free(dialog);
      dialog.SendToDialog(TDM_NAVIGATE_PAGE, 0, reinterpret_cast<LPARAM>(&dialog.Config()));
    };
    std::vector<String> buttons, radios;
    EXPECT_TRUE(RunWith(dialog, [&](TSDCCustomTaskDialog& form) {
      Press(form, 200);
      // The captions the rebuilt page shows, collected before OK closes it.
      for (const TControl* button : form.CustomButtons()) buttons.push_back(button->Caption());
      for (const TControl* radio : form.RadioButtons()) radios.push_back(radio->Caption());
      Press(form, IDOK);
    }));
    std::vector<String> liveButtons, liveRadios;
    for (int i = 0; i < dialog.Buttons()->Count(); ++i) liveButtons.push_back(dialog.Buttons()->Items(i)->Caption());
    for (int i = 0; i < dialog.RadioButtons()->Count(); ++i)
      liveRadios.push_back(dialog.RadioButtons()->Items(i)->Caption());
    // The page must show exactly the buttons and radio buttons the component still holds after the
    // run, in the same order.
    EXPECT_EQ(buttons, liveButtons);
    EXPECT_EQ(radios, liveRadios);
  }
}

// The image of the main or the footer icon.
TImage* IconImage(TSDCCustomTaskDialog& Form, bool Footer) { return Footer ? Form.FooterImage() : Form.MainImage(); }

// A handler may free the custom icon the component hands out while the
// dialog is built, or once the icon was sent to the open dialog, which then
// builds its page again from its own record: the dialog shows the icon it
// was given all the same.
TEST(SDCTaskDialog, TheDialogShowsACustomIconAHandlerFreedAsItWasGiven) {
  const struct {
    const char* When;
    bool Footer;
    bool Sent;  // else freed as the dialog is constructed
  } cases[] = {
      {"the main icon, as the dialog is constructed", false, false},
      {"the footer icon, as the dialog is constructed", true, false},
      {"the main icon, sent to the open dialog", false, true},
      {"the footer icon, sent to the open dialog", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.When);
    TSDCTaskDialog dialog(nullptr);
    TIcon warning, question;
    LoadStockIcon(warning, IDI_WARNING);
    LoadStockIcon(question, IDI_QUESTION);
    dialog.SetFooterText("Footer");
    dialog.SetCustomMainIcon(&warning);
    dialog.SetCustomFooterIcon(&warning);
    dialog.SetFlags(dialog.Flags() + TSDCTaskDialogFlags{tdfUseHiconMain, tdfUseHiconFooter});
    // Deletes whichever icon the component's getter returns for the case's kind.
    const auto freeIcon = [&] { delete (c.Footer ? dialog.CustomFooterIcon() : dialog.CustomMainIcon()); };
    if (!c.Sent) dialog.OnDialogConstructed = [&](TObject*) { freeIcon(); };
    int width = 0;
    EXPECT_TRUE(RunWith(dialog, [&](TSDCCustomTaskDialog& form) {
      if (c.Sent) {
        // In the sent cases the new icon is set first, which sends it to the open dialog. freeIcon
        // then deletes what the getter now returns.
        if (c.Footer) dialog.SetCustomFooterIcon(&question);
        else dialog.SetCustomMainIcon(&question);
        freeIcon();
        // Perform makes the form rebuild its page from its own record synchronously, after the
        // icon was freed.
        form.Perform(TDM_NAVIGATE_PAGE, 0, reinterpret_cast<LPARAM>(&form.Config()));
      }
      TImage* image = IconImage(form, c.Footer);
      // The width is read only from a visible image. A hidden one leaves 0, which fails the check
      // below.
      if (image->Visible()) width = image->Picture()->Width();
      Press(form, IDOK);
    }));
    // The expected sizes are 32 px for the main icon and 16 px for the footer icon.
    EXPECT_EQ(width, c.Footer ? 16 : 32);
  }
}

// A handler may take a custom icon's flag out of Flags (or put it in) while
// the dialog is open and then set an icon of the other kind: the open
// dialog reads its icons as its run began, so it keeps the icon it shows,
// and the change counts at the next run.
TEST(SDCTaskDialog, AnIconOfTheKindTheOpenDialogDoesNotReadCountsAtTheNextRun) {
  const struct {
    const char* Change;
    bool Footer;
    bool Custom;  // the run begins with the custom icon and the handler turns to a stock one
  } cases[] = {
      {"a stock main icon in place of the custom one", false, true},
      {"a stock footer icon in place of the custom one", true, true},
      {"a custom main icon in place of the stock one", false, false},
      {"a custom footer icon in place of the stock one", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Change);
    TSDCTaskDialog dialog(nullptr);
    TIcon warning;
    LoadStockIcon(warning, IDI_WARNING);
    dialog.SetFooterText("Footer");
    // The custom-icon flag of the kind under test, either footer or main.
    const TSDCTaskDialogFlags custom{c.Footer ? tdfUseHiconFooter : tdfUseHiconMain};
    if (c.Custom) {
      dialog.SetCustomMainIcon(&warning);
      dialog.SetCustomFooterIcon(&warning);
      dialog.SetFlags(dialog.Flags() + custom);
    }
    // While the dialog is open, the handler flips the flag and sets an icon of the other kind.
    dialog.OnCreated = [&](TObject*) {
      dialog.SetFlags(c.Custom ? dialog.Flags() - custom : dialog.Flags() + custom);
      if (c.Custom && c.Footer) dialog.SetFooterIcon(tdiBlankAgain);
      if (c.Custom && !c.Footer) dialog.SetMainIcon(tdiBlankAgain);
      if (!c.Custom && c.Footer) dialog.SetCustomFooterIcon(&warning);
      if (!c.Custom && !c.Footer) dialog.SetCustomMainIcon(&warning);
    };
    // Both start opposite to what is expected, so a run whose answer never ran fails.
    bool shownOpen = !c.Custom, shownNext = c.Custom;
    EXPECT_TRUE(RunWith(dialog, [&](TSDCCustomTaskDialog& form) {
      shownOpen = IconImage(form, c.Footer)->Visible();
      Press(form, IDOK);
    }));
    // The handler is cleared, so the second run starts from the flags and icons the first run
    // left.
    dialog.OnCreated = nullptr;
    EXPECT_TRUE(RunWith(dialog, [&](TSDCCustomTaskDialog& form) {
      shownNext = IconImage(form, c.Footer)->Visible();
      Press(form, IDOK);
    }));
    EXPECT_EQ(shownOpen, c.Custom) << "the open dialog keeps the icon its run began with";
    EXPECT_EQ(shownNext, !c.Custom) << "the change counts at the next run";
  }
}

// A handler may turn the open dialog to another component's record and
// then free either component: the dialog hears that its callback went only
// from the component its record names now (and then closes as Cancel); the
// one whose run it is leaves it that callback.
TEST(SDCTaskDialog, ADialogTurnedToAnotherComponentsRecordHearsOnlyThatOneGo) {
  const struct {
    const char* Freed;
    bool Run;  // else the component whose record the dialog was turned to
    bool Gone;
    int OtherClicks;
  } cases[] = {
      {"the component the record names", false, true, 0},
      {"the component whose run it is", true, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Freed);
    auto* dialog = new TSDCTaskDialog(nullptr);
    auto* other = new TSDCTaskDialog(nullptr);
    const TLiveGuard dialogAlive(dialog), otherAlive(other);
    int otherClicks = 0;
    other->OnCommonButtonClick = [&](TObject*, TSDCTaskDialogCommonButton, bool&) { ++otherClicks; };
    bool gone = false;
    EXPECT_FALSE(RunWith(*dialog, [&](TSDCCustomTaskDialog& form) {
      // Turns the open form to the other component's record before one of the two is freed.
      form.Perform(TDM_NAVIGATE_PAGE, 0, reinterpret_cast<LPARAM>(&other->Config()));
      delete (c.Run ? dialog : other);
      // Read right after the delete, so it shows whether that free alone reached the form.
      gone = form.CallbackGone();
      Press(form, IDOK);
    }));
    EXPECT_EQ(gone, c.Gone);
    EXPECT_EQ(otherClicks, c.OtherClicks);
    // When the run's own component survives, that is when the record's component was freed, it
    // reports IDCANCEL even though OK was pressed next.
    if (dialogAlive) EXPECT_EQ(dialog->PressedButton(), IDCANCEL);
    if (dialogAlive) delete dialog;
    if (otherAlive) delete other;
  }
}

// A button, progress bar settings or radio button made for a dialog (not
// the dialog's own) may outlive it: they then tell it nothing, and no
// button is its default.
TEST(SDCTaskDialog, PartsMadeForADialogTellItNothingOnceItWent) {
  auto* dialog = new TSDCTaskDialog(nullptr);
  TSDCTaskProgressBar bar(dialog);
  // The collections are built with a factory for their item type and tied to the dialog, but they
  // live on the test's stack.
  TSDCTaskDlgButtons buttons(dialog, [](TCollection* C) { return new TSDCTaskDlgButton(C); });
  TSDCTaskDlgButtons radios(dialog, [](TCollection* C) { return new TSDCTaskDlgRadioButton(C); });
  auto* button = static_cast<TSDCTaskDlgButton*>(buttons.Add());
  TSDCTaskDlgBaseButton* radio = radios.Add();
  // The button is made default while the dialog still lives; the checks below expect that to be
  // cleared by the dialog's deletion.
  button->SetIsDefault(true);
  delete dialog;
  const struct {
    const char* Act;
    std::function<void()> Run;
  } acts[] = {
      {"the progress position set", [&] { bar.SetPosition(3); }},
      {"the progress range set", [&] { bar.SetMax(20); }},
      {"the progress settings applied", [&] { bar.ApplyToDialog(); }},
      {"the button disabled", [&] { button->SetEnabled(false); }},
      {"the button made the default", [&] { button->SetIsDefault(true); }},
      {"the button's shield shown", [&] { button->SetIsElevationButton(true); }},
      {"the button clicked", [&] { button->Click(); }},
      {"the button's settings applied", [&] { button->ApplyToDialog(); }},
      {"the radio button made the default", [&] { radio->SetIsDefault(true); }},
      {"the radio button clicked", [&] { radio->Click(); }},
  };
  for (const auto& a : acts) {
    SCOPED_TRACE(a.Act);
    // Each act on a part whose dialog is gone must neither throw nor reach the deleted dialog.
    EXPECT_NO_THROW(a.Run());
  }
  // The collection drops its dialog, and neither item stays the default.
  EXPECT_EQ(buttons.Dialog(), nullptr);
  EXPECT_FALSE(button->IsDefault());
  EXPECT_FALSE(radio->IsDefault());
}

// A click the callback asks for as it hears that the dialog was created (a
// dialog that presses a button at once) closes the dialog as a user's click
// would: it is never shown, and the run reports that button; a click whose
// handler keeps the dialog open leaves it to be shown.
TEST(SDCTaskDialog, AClickAskedForAsTheDialogIsCreatedClosesIt) {
  const struct {
    const char* Click;
    std::function<void(TSDCTaskDialog&)> Created;
    bool KeepOpen;
    int Clicks;  // of the button's handler
    bool Shown;
    int Pressed;
    bool Result;
  } cases[] = {
      {"a button's click", [](TSDCTaskDialog& d) { d.Buttons()->Items(0)->Click(); }, false, 1, false, 200, true},
      {"a click message for Cancel", [](TSDCTaskDialog& d) { d.SendToDialog(TDM_CLICK_BUTTON, IDCANCEL, 0); }, false,
       0, false, IDCANCEL, false},
      {"a click whose handler keeps the dialog open", [](TSDCTaskDialog& d) { d.Buttons()->Items(0)->Click(); }, true,
       1, true, IDOK, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Click);
    TSDCTaskDialog dialog(nullptr);
    dialog.SetCommonButtons({tdcbOk, tdcbCancel});
    auto* go = static_cast<TSDCTaskDlgButton*>(dialog.Buttons()->Add());
    go->SetCaption("Go");
    int clicks = 0;
    go->OnClick = [&](TObject*, bool& NoClose) {
      ++clicks;
      NoClose = c.KeepOpen;
    };
    std::vector<String> events;
    // OnCreated runs the row's action while the dialog is built, before it could be shown.
    dialog.OnCreated = [&](TObject*) { c.Created(dialog); };
    dialog.OnDestroyed = [&](TObject*) { events.push_back("destroyed"); };
    bool shown = false;
    const bool result = RunWith(dialog, [&](TSDCCustomTaskDialog& form) {
      shown = true;
      Press(form, IDOK);
    });
    // Clears the answer the rows that never show the dialog leave unused.
    SetModalStartHook(nullptr);
    EXPECT_EQ(shown, c.Shown);
    EXPECT_EQ(dialog.PressedButton(), c.Pressed);
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(clicks, c.Clicks);
    // Destroyed is raised exactly once in every row, shown or not.
    EXPECT_EQ(events, std::vector<String>{"destroyed"});
    EXPECT_EQ(OpenTaskDialogWindow(), nullptr);
  }
}

// Buttons or radio buttons given their own collection keep their items.
TEST(SDCTaskDialog, ButtonsAssignedFromThemselvesStayAsTheyAre) {
  TSDCTaskDialog dialog(nullptr);
  dialog.Buttons()->Add()->SetCaption("Keep");
  dialog.RadioButtons()->Add()->SetCaption("Fast");
  // Each collection and the component are assigned from themselves; their items must stay as they
  // were.
  dialog.SetButtons(dialog.Buttons());
  dialog.SetRadioButtons(dialog.RadioButtons());
  dialog.Assign(&dialog);
  ASSERT_EQ(dialog.Buttons()->Count(), 1);
  EXPECT_EQ(dialog.Buttons()->Items(0)->Caption(), "Keep");
  ASSERT_EQ(dialog.RadioButtons()->Count(), 1);
  EXPECT_EQ(dialog.RadioButtons()->Items(0)->Caption(), "Fast");
}

TEST_F(SDCTaskDialogLive, SettersTellAnOpenDialogWithTheirMessages) {
  using TChange = std::function<void()>;
  // The fixture's component gets one button, id 200, and one radio button, id 300, so the messages
  // below carry those ids.
  auto* button = static_cast<TSDCTaskDlgButton*>(Dialog.Buttons()->Add());
  auto* radio = Dialog.RadioButtons()->Add();
  const struct {
    TChange Change;
    TSent Expected;
  } cases[] = {
      {[&] { Dialog.ProgressBar()->SetState(tdpsError); }, {TDM_SET_PROGRESS_BAR_STATE, 2, 0}},
      {[&] { Dialog.ProgressBar()->SetMarquee(true); }, {TDM_SET_PROGRESS_BAR_MARQUEE, 1, 0}},
      {[&] { Dialog.ProgressBar()->SetMax(300); }, {TDM_SET_PROGRESS_BAR_RANGE, 0, MakeLParam(0, 300)}},
      {[&] { Dialog.ProgressBar()->SetPosition(12); }, {TDM_SET_PROGRESS_BAR_POS, 12, 0}},
      {[&] { button->SetEnabled(false); }, {TDM_ENABLE_BUTTON, 200, 0}},
      {[&] { radio->SetEnabled(false); }, {TDM_ENABLE_RADIO_BUTTON, 300, 0}},
      {[&] { button->SetIsElevationButton(true); }, {TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE, 200, 1}},
      {[&] { button->Click(); }, {TDM_CLICK_BUTTON, 200, 0}},
      {[&] { radio->Click(); }, {TDM_CLICK_RADIO_BUTTON, 300, 0}},
      {[&] { Dialog.SetMainIcon(tdiError); }, {TDM_UPDATE_ICON, TDIE_ICON_MAIN, TD_ICON_ERROR}},
      {[&] { Dialog.SetFooterIcon(tdiShield); }, {TDM_UPDATE_ICON, TDIE_ICON_FOOTER, TD_ICON_SHIELD}},
  };
  // Each change must send exactly one message with the expected message, WParam and LParam.
  for (const auto& c : cases) {
    Window.Sent.clear();
    c.Change();
    ASSERT_EQ(Window.Sent.size(), 1u) << c.Expected.Msg;
    EXPECT_EQ(Window.Sent[0], c.Expected) << c.Expected.Msg;
  }
  // The state set by the first row is kept by the component.
  EXPECT_EQ(Dialog.ProgressBar()->State(), tdpsError);
  Window.Sent.clear();
  // Position 12 equals the current value, and the title and flags are only stored, so none of
  // these three calls sends a message.
  Dialog.ProgressBar()->SetPosition(12);
  Dialog.SetTitle("Only stored");
  Dialog.SetFlags({});
  EXPECT_TRUE(Window.Sent.empty()) << "unchanged values and run-time-only settings send nothing";
}

TEST_F(SDCTaskDialogLive, TextSettersSendTheirElementAndCreationAppliesTheLiveSettings) {
  const struct {
    std::function<void(const String&)> Set;
    WPARAM Element;
  } texts[] = {
      {[&](const String& v) { Dialog.SetContent(v); }, TDE_CONTENT},
      {[&](const String& v) { Dialog.SetExpandedInformation(v); }, TDE_EXPANDED_INFORMATION},
      {[&](const String& v) { Dialog.SetFooterText(v); }, TDE_FOOTER},
      {[&](const String& v) { Dialog.SetMainInstruction(v); }, TDE_MAIN_INSTRUCTION},
  };
  for (const auto& t : texts) {
    Window.Sent.clear();
    t.Set("text");
    ASSERT_EQ(Window.Sent.size(), 1u);
    EXPECT_EQ(Window.Sent[0].Msg, TDM_SET_ELEMENT_TEXT);
    EXPECT_EQ(Window.Sent[0].WParam, t.Element);
    // LParam carries a pointer to the text, which is read here as a C string.
    EXPECT_STREQ(reinterpret_cast<const char*>(Window.Sent[0].LParam), "text");
  }
  // The progress bar flag and one button give the created callback progress and button settings to
  // send.
  Dialog.SetFlags({tdfShowProgressBar});
  Dialog.Buttons()->Add();
  Window.Sent.clear();
  const TSDCTaskDialogConfig& config = Dialog.Config();
  // Handling TDN_CREATED makes the component push its progress settings and then its button
  // settings, in this order, and return 0.
  EXPECT_EQ(config.Callback(Window.Handle(), TDN_CREATED, 0, 0, config.CallbackData), 0);
  std::vector<unsigned> messages;
  for (const TSent& sent : Window.Sent) messages.push_back(sent.Msg);
  EXPECT_EQ(messages, (std::vector<unsigned>{TDM_SET_PROGRESS_BAR_MARQUEE, TDM_SET_PROGRESS_BAR_RANGE,
                                             TDM_SET_PROGRESS_BAR_POS, TDM_SET_PROGRESS_BAR_STATE, TDM_ENABLE_BUTTON,
                                             TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE}));
  // Called without reference data, the callback returns E_FAIL.
  EXPECT_EQ(config.Callback(Window.Handle(), TDN_CREATED, 0, 0, 0), E_FAIL) << "no reference data";
}
