/*
 * Tests that a data-aware glow button runs the operation its type names on the data set behind its
 * data source, and that its enabled state follows that data set's position and state. The
 * fixture's form owns a memory data set of four records, a data source bound to it and a probe
 * button bound to the source, all created with the form as owner. Other tests cover the delete
 * confirmation dialog, the before and after action handlers and the built-in glyph. They also
 * cover freeing the button, source, data set or form from inside a handler reached by a data set
 * notice. The message dialog hook is global, so the fixture's destructor clears it.
 */
#include "components/office/DBOxGlowButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "framework/controls/Forms.h"
#include "framework/core/MessageDialogs.h"
#include "tests/support/DataNotices.h"

namespace {

// Shows what the button draws its built-in glyph from.
class TProbeButton : public TDBOxGlowButton {
public:
  using TDBOxGlowButton::InternalImages;
  using TDBOxGlowButton::TDBOxGlowButton;
};

// A button bound to an open in-memory set of four records, at the first.
struct DBOxGlowButtonTest : testing::Test {
  // Each component below takes the form as owner, so only the form needs freeing, which the
  // unique_ptr does when the fixture ends.
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TMemoryDataSet* dataSet = new TMemoryDataSet(form.get());
  TDataSource* source = new TDataSource(form.get());
  TProbeButton* button = new TProbeButton(form.get());

  // The records are set before Open, and the source gets its data set before the button gets the
  // source, so the button first sees an open set at record 0.
  DBOxGlowButtonTest() {
    dataSet->Records() = {"a", "b", "c", "d"};
    dataSet->Open();
    source->SetDataSet(dataSet);
    button->SetParent(form.get());
    button->SetDataSource(source);
  }

  // Clears the global dialog hook so a handler that captures one test's locals is not called after
  // that test ends.
  ~DBOxGlowButtonTest() override { SetMessageDlgHandler(nullptr); }
};

TEST_F(DBOxGlowButtonTest, EachTypeRunsItsOperationOnTheDataSet) {
  struct Case {
    TDBGlowButtonType Type;
    int RecNo;  // after the click, from the third record
    TDataSetState State;
    int RecordCount;
  } cases[] = {
      {TDBGlowButtonType::dbFirst, 0, TDataSetState::dsBrowse, 4},
      {TDBGlowButtonType::dbPrior, 1, TDataSetState::dsBrowse, 4},
      {TDBGlowButtonType::dbNext, 3, TDataSetState::dsBrowse, 4},
      {TDBGlowButtonType::dbLast, 3, TDataSetState::dsBrowse, 4},
      {TDBGlowButtonType::dbInsert, 2, TDataSetState::dsInsert, 4},
      {TDBGlowButtonType::dbEdit, 2, TDataSetState::dsEdit, 4},
      {TDBGlowButtonType::dbDelete, 2, TDataSetState::dsBrowse, 3},
      {TDBGlowButtonType::dbRefresh, 2, TDataSetState::dsBrowse, 4},
      {TDBGlowButtonType::dbCustom, 2, TDataSetState::dsBrowse, 4},
  };
  // Each case starts from browse state at the third record (RecNo 2). Cancel drops an insert or
  // edit left by the previous case, and the records are restored because dbDelete removed one. For
  // example, dbPrior gives 1, while dbLast gives 3 just as dbNext does, since there are four
  // records. dbInsert keeps RecNo 2 and the count of 4 because the new record is not posted.
  for (const Case& c : cases) {
    dataSet->Cancel();
    dataSet->Records() = {"a", "b", "c", "d"};
    dataSet->Refresh();
    dataSet->First();
    dataSet->Next();
    dataSet->Next();
    button->SetDBButtonType(c.Type);
    button->Click();
    // The type is streamed as an int so a failure names its case.
    EXPECT_EQ(dataSet->RecNo(), c.RecNo) << static_cast<int>(c.Type);
    EXPECT_EQ(dataSet->State(), c.State) << static_cast<int>(c.Type);
    EXPECT_EQ(dataSet->RecordCount(), c.RecordCount) << static_cast<int>(c.Type);
  }
}

TEST_F(DBOxGlowButtonTest, ANextButtonIsDisabledAtTheLastRecordAndAPostButtonWhileNotEditing) {
  button->SetDBButtonType(TDBGlowButtonType::dbNext);
  TDBOxGlowButton* post = new TDBOxGlowButton(form.get());
  post->SetParent(form.get());
  post->SetDBButtonType(TDBGlowButtonType::dbPost);
  post->SetDataSource(source);
  // Assigned before any move, so it counts only the two changes made by Last and then Prior.
  int changes = 0;
  button->OnEnabledChanged = [&](TObject*) { ++changes; };
  EXPECT_TRUE(button->Enabled());
  EXPECT_FALSE(post->Enabled());
  dataSet->Last();
  EXPECT_FALSE(button->Enabled());
  dataSet->Prior();
  EXPECT_TRUE(button->Enabled());
  EXPECT_EQ(changes, 2);
  // In edit state the post button turns on and the move button turns off.
  dataSet->Edit();
  EXPECT_TRUE(post->Enabled());
  EXPECT_FALSE(button->Enabled()) << "moving is off while editing";
  dataSet->Post();
  EXPECT_FALSE(post->Enabled());
  dataSet->Close();
  EXPECT_FALSE(button->Enabled()) << "a closed set disables every button";
}

TEST_F(DBOxGlowButtonTest, EnablingByHandIsOverruledByTheDataSetButOnGetEnabledDecidesWithDrEvent) {
  button->SetDBButtonType(TDBGlowButtonType::dbPrior);
  dataSet->First();
  EXPECT_FALSE(button->Enabled()) << "at the first record";
  button->SetEnabled(true);
  EXPECT_FALSE(button->Enabled());
  // With drEvent in the set, OnGetEnabled has the last word, so its true wins at the first record,
  // where the data set alone disables the button.
  button->SetDisableControl({TDBBDisableControl::drBOF, TDBBDisableControl::drEvent});
  button->OnGetEnabled = [](TObject*, bool& Enabled) { Enabled = true; };
  button->SetEnabled(true);
  EXPECT_TRUE(button->Enabled());
  // With AutoDisable off, leaving the first record would enable a Prior button, but the hand-set
  // false stays.
  button->SetAutoDisable(false);
  button->SetEnabled(false);
  dataSet->Next();
  EXPECT_FALSE(button->Enabled()) << "without AutoDisable the data set leaves it alone";
}

TEST_F(DBOxGlowButtonTest, ADeleteButtonAsksFirstAndCancelKeepsTheRecord) {
  button->SetDBButtonType(TDBGlowButtonType::dbDelete);
  button->SetConfirmAction(true);
  EXPECT_EQ(button->ConfirmActionString(), "Delete record?");
  String asked;
  TMsgDlgButtons offered;
  TModalResult answer = mrCancel;
  // The handler reads answer by reference when it is called, so setting it to mrOk below changes
  // the next click's outcome.
  SetMessageDlgHandler([&](const String& Msg, TMsgDlgType, TMsgDlgButtons Buttons, int) {
    asked = Msg;
    offered = Buttons;
    return answer;
  });
  button->Click();
  EXPECT_EQ(asked, "Delete record?");
  EXPECT_EQ(offered, mbOKCancel);
  // mrCancel left all four records; the click after mrOk deletes one.
  EXPECT_EQ(dataSet->RecordCount(), 4);
  answer = mrOk;
  button->Click();
  EXPECT_EQ(dataSet->RecordCount(), 3);
}

// Post in browse state throws, and without OnAfterAction the exception leaves Click. The handler
// receives ShowException as true for the failure and clears it, so nothing is thrown. After Edit
// the post succeeds and ShowException arrives false.
TEST_F(DBOxGlowButtonTest, OnAfterActionDecidesWhetherAFailingOperationIsShown) {
  TDBOxGlowButton* post = new TDBOxGlowButton(form.get());
  post->SetDBButtonType(TDBGlowButtonType::dbPost);
  post->SetDataSource(source);
  EXPECT_THROW(post->Click(), EDatabaseError) << "posting in browse state fails";
  bool told = false;
  post->OnAfterAction = [&](TObject*, bool& ShowException) {
    told = ShowException;
    ShowException = false;
  };
  EXPECT_NO_THROW(post->Click());
  EXPECT_TRUE(told);
  dataSet->Edit();
  post->Click();
  EXPECT_FALSE(told) << "a successful post reports no exception";
}

// DoAction set to false skips the move, so the cursor stays at the fixture's record 0.
TEST_F(DBOxGlowButtonTest, OnBeforeActionCanStopTheOperation) {
  button->SetDBButtonType(TDBGlowButtonType::dbNext);
  button->OnBeforeAction = [](TObject*, bool& DoAction) { DoAction = false; };
  button->Click();
  EXPECT_EQ(dataSet->RecNo(), 0);
}

// With no Images, a dbNext button builds an internal list of one glyph and shows it at index 0.
TEST_F(DBOxGlowButtonTest, TheBuiltInGlyphIsUsedOnlyWithoutImages) {
  button->SetDBButtonType(TDBGlowButtonType::dbNext);
  ASSERT_NE(button->InternalImages(), nullptr);
  EXPECT_EQ(button->InternalImages()->Count(), 1);
  EXPECT_EQ(button->ImageIndex(), 0);

  auto* own = new TProbeButton(form.get());
  // The image list is set before the type, so choosing the type builds no internal list.
  own->SetImages(new TImageList(form.get()));
  own->SetDBButtonType(TDBGlowButtonType::dbNext);
  EXPECT_EQ(own->InternalImages(), nullptr);
}

TEST_F(DBOxGlowButtonTest, ARemovedDataSourceIsForgottenAndDisablesTheButton) {
  button->SetDBButtonType(TDBGlowButtonType::dbNext);
  EXPECT_TRUE(button->Enabled());
  // Freeing the source clears the button's reference to it and disables the button.
  delete source;
  EXPECT_EQ(button->DataSource(), nullptr);
  EXPECT_FALSE(button->Enabled());
}

// The button's handlers that a notice of its data set reaches: each is armed
// to call Free the first time it fires. OnEnabledChanged is reached on every
// notice by an OnGetEnabled that turns the state over each time.
struct TNoticeHandler {
  // Shown in the scoped trace of each combination.
  const char* Name;
  // Installs on Button the handlers that call Free.
  void (*Arm)(TDBOxGlowButton& Button, std::function<void()> Free);
};

const TNoticeHandler NoticeHandlers[] = {
    {"OnGetEnabled",
     [](TDBOxGlowButton& Button, std::function<void()> Free) {
       Button.OnGetEnabled = [Free](TObject*, bool&) { Free(); };
     }},
    {"OnEnabledChanged",
     [](TDBOxGlowButton& Button, std::function<void()> Free) {
       Button.OnGetEnabled = [&Button](TObject*, bool& Enabled) { Enabled = !Button.Enabled(); };
       Button.OnEnabledChanged = [Free](TObject*) { Free(); };
     }},
};

// Every notice a data set gives, heard first by a button whose handler frees,
// in turn, the button, the data source, the data set or the form that holds
// them all; a second button on the same source follows. Nothing freed may be
// read on the way (valgrind or the sanitizer build report it), and every
// notice reaches a handler.
TEST(DBOxGlowButtonNotices, AHandlerOfANoticeMayFreeTheButtonOrAnyOfItsHolders) {
  using testing_support::FreeIfLiving;
  // The order must match the freed array below, which the enum values index.
  enum TTarget { Button, Source, DataSet, Form };
  std::set<String> heard;
  for (const TNoticeHandler& handler : NoticeHandlers)
    for (const testing_support::TDataNotice& notice : testing_support::DataNotices)
      for (const TTarget target : {Button, Source, DataSet, Form}) {
        // Names the handler, notice and target in any failure message.
        SCOPED_TRACE(testing::Message() << handler.Name << ", " << notice.Name << ", freeing target " << target);
        auto* form = new TForm(nullptr);
        auto* data = new TMemoryDataSet(form);
        auto* source = new TDataSource(form);
        data->Records() = {"a", "b", "c"};
        source->SetDataSet(data);
        data->Open();
        TDBOxGlowButton* buttons[2];
        for (TDBOxGlowButton*& button : buttons) {
          button = new TDBOxGlowButton(form);
          button->SetParent(form);
          button->SetDBButtonType(TDBGlowButtonType::dbNext);
          // drEvent is added to the button's existing disable controls instead of replacing them,
          // so OnGetEnabled is consulted on each notice.
          TDBBDisableControls disabling = button->DisableControl();
          disabling.Include(TDBBDisableControl::drEvent);
          button->SetDisableControl(disabling);
          button->SetDataSource(source);
        }
        // The data set is made ready for the notice before any handler is armed, so nothing is
        // freed while preparing.
        notice.Prepare(*data);
        TComponent* const freed[] = {buttons[0], source, data, form};
        bool fired = false;
        // std::exchange lets only the first firing free the victim; later notices within the same
        // Give call Free again and do nothing.
        handler.Arm(*buttons[0], [&fired, victim = freed[target]] {
          if (!std::exchange(fired, true)) FreeIfLiving(victim);
        });
        // formAlive is false once a handler has freed the form, which prevents a second delete
        // below.
        const TLiveGuard formAlive(form);
        EXPECT_NO_THROW(notice.Give(data));
        // A notice counts as heard only if the freeing handler actually ran in at least one
        // combination.
        if (fired) heard.insert(notice.Name);
        if (formAlive) delete form;
      }
  for (const testing_support::TDataNotice& notice : testing_support::DataNotices)
    EXPECT_TRUE(heard.count(notice.Name)) << notice.Name << " reached no handler";
}

}  // namespace
