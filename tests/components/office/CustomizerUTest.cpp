/*
 * Tests the customize dialog of a toolbar customizer: how it lists items and commands, and how its
 * buttons move, add, edit, delete and clear entries. It checks that Execute writes and applies a
 * confirmed layout and writes nothing on cancel. Other tests free the customizer, the toolbar, an
 * item or one of the dialog's own controls while the dialog shows. Most tests load the dialog
 * through Open and call its handlers directly, with AnswerNextModal answering the next modal form.
 * The on-screen tests drive a shown dialog through TXDriver.
 */
#include "components/office/CustomizerU.h"

#include <gtest/gtest.h>

#include <functional>

#include "CustomizerFixture.h"
#include "components/office/CustomizerBtnU.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxToolBarCustomizerItems.h"
#include "support/GuiTestSupport.h"
#include "support/XDriver.h"
#include "framework/controls/Clipbrd.h"
#include "framework/controls/GuiTest.h"
#include "framework/core/EventLoop.h"
#include "framework/core/MessageDialogs.h"
#include "framework/graphics/ImgList.h"

namespace {

// The customize dialog of the fixture's toolbar, loaded as Execute loads it,
// with the commands New and Print.
struct CustomizerUTest : CustomizerFixture {
  // Each Open replaces the dialog here, which frees the previous one.
  std::unique_ptr<TCustomizerForm> dialog;

  // Adds New and Print, which the tests pick as LstBxCommand indexes 0 and 1.
  CustomizerUTest() {
    customizer->Commands()->Add()->SetCaption("New");
    customizer->Commands()->Add()->SetCaption("Print");
  }
  TCustomizerForm* Open() {
    dialog = std::make_unique<TCustomizerForm>(nullptr);
    dialog->SetCustomizer(customizer);
    dialog->ApplyDialogSettings();
    dialog->LoadToolBarItems();
    dialog->ApplyOptions();
    return dialog.get();
  }
  // The list box's strings in order: buttons show by name and separators as Separator.
  Names Entries() const {
    Names entries;
    TStrings* items = dialog->LstBxToolBarItems->Items();
    for (int i = 0; i < items->Count(); ++i) entries.push_back(items->Strings(i));
    return entries;
  }
  // UpdateButtons follows so the enabled state of the buttons matches the new selection, as the
  // button tests read it.
  void Select(int Index) {
    dialog->LstBxToolBarItems->SetItemIndex(Index);
    dialog->UpdateButtons();
  }
};

TEST_F(CustomizerUTest, TheDialogListsTheItemsAndCommands) {
  Open();
  EXPECT_EQ(Entries(), (Names{"Open", "Separator", "Save"}));
  EXPECT_EQ(dialog->Record(0)->Item, open);
  EXPECT_TRUE(dialog->Record(1)->IsSeparator);
  // Two entries, one for each command the constructor added.
  EXPECT_EQ(dialog->LstBxCommand->Items()->Count(), 2);
  EXPECT_EQ(dialog->LstBxToolBarItems->ItemIndex(), 0);
  EXPECT_FALSE(dialog->CmBxIcon->Visible()) << "a toolbar without images has no icon box";
  // With no images the row height is 20; with images it follows the image height (16 + 3 in the
  // glow button test).
  EXPECT_EQ(dialog->LstBxToolBarItems->ItemHeight(), 20);
  // The caption edit starts from the toolbar's caption, which the fixture sets to File.
  EXPECT_EQ(dialog->EdtCaption->Text(), "File");
  EXPECT_FALSE(dialog->Modified()) << "what loading sets is no change";
}

TEST_F(CustomizerUTest, MovingEntriesWrapsAroundAtTheEnds) {
  struct Case {
    const char* what;
    int selected;
    void (TCustomizerForm::*operation)();
    Names expected;
    int selectedAfter;
  } cases[] = {
      {"up on the first swaps with the last", 0, &TCustomizerForm::UpButtonClick, {"Save", "Separator", "Open"}, 2},
      {"up", 2, &TCustomizerForm::UpButtonClick, {"Open", "Save", "Separator"}, 1},
      {"down on the last swaps with the first", 2, &TCustomizerForm::DownButtonClick, {"Save", "Separator", "Open"}, 0},
      {"down", 0, &TCustomizerForm::DownButtonClick, {"Separator", "Open", "Save"}, 1},
      {"to the top", 2, &TCustomizerForm::TopButtonClick, {"Save", "Open", "Separator"}, 0},
      {"to the bottom", 0, &TCustomizerForm::BottomButtonClick, {"Separator", "Save", "Open"}, 2},
      {"delete", 1, &TCustomizerForm::DeleteButtonClick, {"Open", "Save"}, 1},
      {"delete the last", 2, &TCustomizerForm::DeleteButtonClick, {"Open", "Separator"}, 1},
  };
  // Each case reopens the dialog, so every case starts from Open, Separator, Save with nothing
  // modified.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    Select(c.selected);
    (dialog.get()->*c.operation)();
    EXPECT_EQ(Entries(), c.expected);
    EXPECT_EQ(dialog->LstBxToolBarItems->ItemIndex(), c.selectedAfter);
    EXPECT_TRUE(dialog->Modified());
  }
  Open();
  // An index of -1 leaves no entry selected.
  Select(-1);
  dialog->UpButtonClick();
  EXPECT_EQ(dialog->LstBxToolBarItems->ItemIndex(), 2) << "without a selection up only selects the last";
  // Changing only the selection is no change.
  EXPECT_FALSE(dialog->Modified());
}

TEST_F(CustomizerUTest, TheButtonsFollowTheOptionsAndTheSelection) {
  // With Delete off, the delete button stays disabled whatever is selected.
  customizer->Options()->SetDelete(false);
  Open();
  Select(1);
  EXPECT_FALSE(dialog->DeleteButton->Enabled());
  EXPECT_TRUE(dialog->TopButton->Enabled());
  EXPECT_TRUE(dialog->DownButton->Enabled());
  EXPECT_FALSE(dialog->ClearButton->Enabled()) << "delete-all is off by default";
  // Entry 0 is already at the top, so Top is disabled.
  Select(0);
  EXPECT_FALSE(dialog->TopButton->Enabled());
  EXPECT_TRUE(dialog->BtnEdit->Enabled()) << "a toolbar button can be edited";
  Select(1);
  EXPECT_FALSE(dialog->BtnEdit->Enabled()) << "a separator cannot";
}

// Only Yes clears: No, and the question closed by its title bar's close box
// (which answers Cancel), keep every entry and leave the dialog unchanged.
TEST_F(CustomizerUTest, ClearAsksFirstAndOnlyYesClears) {
  // DeleteAll is off by default and must be on for Clear to be offered.
  customizer->Options()->SetDeleteAll(true);
  Open();
  TMsgDlgType asked = mtCustom;
  TModalResult reply = mrNone;
  // Stands in for the message dialog: it records the type asked and answers with reply. The
  // previous handler is put back after the cases.
  const TMessageDlgHandler previous =
      SetMessageDlgHandler([&asked, &reply](const String&, TMsgDlgType Type, TMsgDlgButtons, int) {
        asked = Type;
        return reply;
      });
  const struct {
    const char* Answer;
    TModalResult Result;
    bool Clears;
  } cases[] = {{"No", mrNo, false}, {"the close box", mrCancel, false}, {"Yes", mrYes, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Answer);
    // Reset before each click, so the check shows the question was asked again.
    asked = mtCustom;
    reply = c.Result;
    dialog->ClearButtonClick();
    EXPECT_EQ(asked, mtConfirmation);
    // Yes empties the list; any other answer keeps all three entries.
    EXPECT_EQ(Entries().empty(), c.Clears);
    EXPECT_EQ(dialog->Modified(), c.Clears);
  }
  SetMessageDlgHandler(previous);
}

TEST_F(CustomizerUTest, AddedEntriesGoAfterTheSelectionAndSeparatorsGetFreeNames) {
  // A separator already named OxToolBarSeparator1 on the toolbar, which the dialog's new
  // separators must not reuse.
  auto* taken = new TOxToolBarSeparator(form.get());
  taken->SetName("OxToolBarSeparator1");
  static_cast<TControl*>(taken)->SetParent(toolBar);
  Open();
  Select(0);
  // Index 1 is Print, and CommandClick takes up the new command selection.
  dialog->LstBxCommand->SetItemIndex(1);
  dialog->CommandClick();
  // Inserted after the selected Open, at index 1. The entry at index 4 is the separator added
  // above.
  dialog->AddButtonClick();
  EXPECT_EQ(Entries(), (Names{"Open", "Print", "Separator", "Save", "Separator"}));
  const TATBItemProp* added = dialog->Record(1);
  EXPECT_TRUE(added->IsToolBarButton && added->CreatedByCustomizer && added->ForceImage);
  EXPECT_EQ(added->CommandId, 1);
  EXPECT_EQ(added->ImageIndex, -1) << "the command has no image: the icon box shows None";
  Select(4);
  dialog->SeparatorButtonClick();
  dialog->SeparatorButtonClick();
  // Two separators added after entry 4 land at 5 and 6, and each new one becomes the selection.
  EXPECT_EQ(dialog->LstBxToolBarItems->ItemIndex(), 6) << "appended after the last entry";
  EXPECT_EQ(dialog->Record(5)->Caption, "OxToolBarSeparator2");
  // Name 1 is taken on the toolbar and name 2 by the first new entry, so the second gets 3.
  EXPECT_EQ(dialog->Record(6)->Caption, "OxToolBarSeparator3") << "unique among the new entries too";
}

TEST_F(CustomizerUTest, ConfirmedChangesAreWrittenAndAppliedAndCancelLeavesEverything) {
  bool posted = false;
  customizer->OnAfterPost = [&](TObject*) { posted = true; };
  // Keeps the designed layout, which Reset brings back at the end.
  customizer->SaveOriginalLayout();
  // Closing the form without OK counts as cancel.
  AnswerNextModal([](TCustomForm* Form) { Form->Close(); });
  customizer->Execute();
  EXPECT_FALSE(File().SectionExists("Custom")) << "cancel writes nothing";

  AnswerNextModal([](TCustomForm* Form) {
    auto* dialog = static_cast<TCustomizerForm*>(Form);
    // Save moved to the top gives Save, Open, Separator. New is then added after the selected
    // Save, and deleting entry 3 removes the separator, leaving Save, New, Open.
    dialog->LstBxToolBarItems->SetItemIndex(2);
    dialog->TopButtonClick();
    dialog->LstBxCommand->SetItemIndex(0);
    dialog->AddButtonClick();
    dialog->LstBxToolBarItems->SetItemIndex(3);
    dialog->DeleteButtonClick();
    dialog->OkBitBtnClick();
  });
  customizer->Execute();
  EXPECT_EQ(ItemNames(), (Names{"Save", "New", "Open"}));
  EXPECT_TRUE(posted);
  // New's command index, 0, is written to the Custom section.
  EXPECT_EQ(File().ReadInteger("Custom", "Name1.CommandID", -1), 0);

  // Reset restores the layout kept by SaveOriginalLayout, frees the added New and erases the
  // Custom section.
  AnswerNextModalWith("BtnReset");
  customizer->Execute();
  EXPECT_EQ(ItemNames(), (Names{"Open", "Sep1", "Save"}));
  EXPECT_EQ(toolBar->FindComponent("New"), nullptr);
  EXPECT_FALSE(File().SectionExists("Custom"));
}

// A new button is named after its command's caption, which need not be a
// valid name, nor a free one; the name must not follow a caption the user
// edits either. Whatever the caption, every added command reaches the
// toolbar.
TEST_F(CustomizerUTest, EveryAddedCommandReachesTheToolBarUnderANameOfItsOwn) {
  // With New and Print at 0 and 1, these four take command indexes 2 to 5.
  for (const char* caption : {"&Print", "1st", "Open", "..."}) customizer->Commands()->Add()->SetCaption(caption);
  struct Added {
    int command;
    bool glow;
    const char* name;
    const char* caption;
  };
  // The expected names in order: &Print gives Print and then Print1; 1st gains a leading
  // underscore; Open is taken by the designed button, so Open1; ... yields no name, so the glow
  // button takes OxGlowButton1; the edited button keeps the name Print2 from its command and not
  // from its new caption.
  const Added added[] = {
      {2, false, "Print", "&Print"},           {2, false, "Print1", "&Print"}, {3, false, "_1st", "1st"},
      {4, false, "Open1", "Open"},             {5, true, "OxGlowButton1", "..."},
      {1, false, "Print2", "Print all pages"},  // its caption edited to hold spaces
  };
  bool posted = false;
  customizer->OnAfterPost = [&](TObject*) { posted = true; };
  AnswerNextModal([&added](TCustomForm* Form) {
    auto* dialog = static_cast<TCustomizerForm*>(Form);
    for (const Added& a : added) {
      // Selecting the last entry makes each add land at the end, so the added items follow the
      // three designed ones in order.
      dialog->LstBxToolBarItems->SetItemIndex(dialog->LstBxToolBarItems->Items()->Count() - 1);
      dialog->LstBxCommand->SetItemIndex(a.command);
      a.glow ? dialog->AddGlowButtonClick() : dialog->AddButtonClick();
    }
    // Answers the edit dialog that BtnEditClick opens for the last added entry, which is still
    // selected.
    AnswerNextModal([](TCustomForm* Edit) {
      static_cast<TCusBtnForm*>(Edit)->EdtBtnCaption->SetText("Print all pages");
      Edit->SetModalResult(mrOk);
    });
    dialog->BtnEditClick();
    dialog->OkBitBtnClick();
  });
  customizer->Execute();
  EXPECT_TRUE(posted);
  ASSERT_EQ(toolBar->GetItemCount(), 3 + static_cast<int>(std::size(added)));
  EXPECT_EQ(toolBar->GetItem(0), open) << "the designed Open stays itself";
  for (int i = 0; i < static_cast<int>(std::size(added)); ++i) {
    TControl* item = toolBar->GetItem(3 + i);
    SCOPED_TRACE(added[i].name);
    EXPECT_EQ(item->Name(), added[i].name);
    EXPECT_EQ(item->Caption(), added[i].caption);
    EXPECT_EQ(TCustomizerItem(item).CommandId(), added[i].command);
    EXPECT_EQ(dynamic_cast<TOxGlowButton*>(item) != nullptr, added[i].glow);
  }
}

// The dialog shows the toolbar's items while the program runs on: an item
// freed meanwhile leaves the list and is not written.
TEST_F(CustomizerUTest, AnItemFreedWhileTheDialogShowsLeavesItsListAndTheLayout) {
  // Frees Save while the dialog is modal, then draws the list, which must not read the freed item.
  AnswerNextModal([this](TCustomForm* Form) {
    auto* dialog = static_cast<TCustomizerForm*>(Form);
    delete save;
    save = nullptr;
    TBitmap shown;
    GuiTest::Snapshot(dialog->LstBxToolBarItems, shown);
    // With Save gone, moving Open to the bottom gives Sep1, Open.
    dialog->LstBxToolBarItems->SetItemIndex(0);
    dialog->BottomButtonClick();
    dialog->OkBitBtnClick();
  });
  customizer->Execute();
  EXPECT_EQ(ItemNames(), (Names{"Sep1", "Open"}));
  // Only the two remaining items are written.
  EXPECT_EQ(File().ReadInteger("Custom", "ToolBarItemCount", -1), 2);
}

// The customizer or its toolbar freed while the dialog is on its way or
// shows (by an event handler, a timer) closes the dialog, and nothing of
// either is touched again.
TEST_F(CustomizerUTest, TheCustomizerOrItsToolBarFreedAroundTheDialogEndsIt) {
  // The moments at which the customizer or the toolbar is freed.
  enum TWhen { wBeforeShown, wWhileShown, wWhileEditing };
  struct Case {
    const char* what;
    bool toolBarGoes;
    TWhen when;
  } cases[] = {
      {"the customizer freed before the dialog shows", false, wBeforeShown},
      {"the customizer freed while the dialog shows", false, wWhileShown},
      {"the toolbar freed while the dialog shows", true, wWhileShown},
      {"the customizer freed while an item is edited", false, wWhileEditing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case builds its own toolbar, button and customizer, since the case frees one of them.
    // other.ini keeps the fixture's file out of it.
    auto* bar = new TOxToolBar(form.get());
    static_cast<TControl*>(bar)->SetParent(form.get());
    auto* button = new TOxToolBarButton(form.get());
    static_cast<TControl*>(button)->SetParent(bar);
    auto* custom = new TOxToolBarCustomizer(form.get());
    custom->SetFileName(dir.File("other.ini"));
    custom->SetOxToolBar(bar);
    bool posted = false;
    custom->OnAfterPost = [&](TObject*) { posted = true; };
    const auto free = [&] { c.toolBarGoes ? delete bar : delete custom; };
    bool shown = false;
    AnswerNextModal([&](TCustomForm* Form) {
      shown = true;
      // Returning free() ends the handler right after freeing, so nothing more is done with the
      // form.
      if (c.when == wWhileShown) return free();
      // In the other cases the freeing happens inside the edit dialog opened below, which then
      // answers OK.
      AnswerNextModal([&](TCustomForm* Edit) {
        free();
        Edit->SetModalResult(mrOk);
      });
      static_cast<TCustomizerForm*>(Form)->BtnEditClick();
    });
    // OnBeforeDisplay frees before any modal form opens, so the answer queued above is never
    // taken.
    if (c.when == wBeforeShown) custom->OnBeforeDisplay = [&](TObject*) { free(); };
    custom->Execute();
    EXPECT_EQ(shown, c.when != wBeforeShown);
    EXPECT_FALSE(posted);
    // Drops the unused answer so it cannot catch a later modal form.
    if (c.when == wBeforeShown) AnswerNextModal({});
    // Freeing the toolbar must clear the customizer's reference to it.
    if (c.toolBarGoes) { EXPECT_EQ(custom->OxToolBar(), nullptr); }
  }
}

TEST_F(CustomizerUTest, TheDialogCanBeMovedOrCancelledBeforeItShows) {
  form->Show();
  int shownX = 0;
  bool displayed = false;
  // Receives the position the dialog would take and refuses it by setting CanShow to false.
  customizer->OnCanShow = [&](TObject*, int& X, int& Y, bool& CanShow) {
    shownX = X;
    (void)Y;
    CanShow = false;
  };
  customizer->OnBeforeDisplay = [&](TObject*) { displayed = true; };
  // The form is put against the right edge of the work area, so a dialog placed beside it would
  // run past that edge.
  form->SetLeft(Screen->WorkAreaRect().Right - form->Width());
  customizer->Execute();
  EXPECT_FALSE(displayed);
  EXPECT_LE(shownX + 387, Screen->WorkAreaRect().Right) << "moved left to stay inside the work area";
}

TEST_F(CustomizerUTest, EditingAnItemTakesTheEditDialogsValues) {
  // Caption editing is turned off in the button properties.
  customizer->ButtonProperties()->SetCaption(false);
  Open();
  Select(2);
  bool captionEnabled = true, captionShown = false;
  AnswerNextModal([&](TCustomForm* Form) {
    auto* edit = static_cast<TCusBtnForm*>(Form);
    captionEnabled = edit->EdtBtnCaption->Enabled();
    captionShown = edit->EdtBtnCaption->Visible();
    edit->EdtBtnHint->SetText("Stores the file");
    edit->ChkBtnShowCap->SetChecked(true);
    edit->SetModalResult(mrOk);
  });
  dialog->BtnEditClick();
  // The caption edit is visible but disabled, because of the setting above.
  EXPECT_FALSE(captionEnabled) << "the caption is shown but cannot be edited";
  EXPECT_TRUE(captionShown);
  EXPECT_EQ(dialog->Record(2)->Hint, "Stores the file");
  EXPECT_TRUE(dialog->Record(2)->ShowCaption);
  EXPECT_TRUE(dialog->Modified());
  // The edit keeps the edited entry selected.
  EXPECT_EQ(dialog->LstBxToolBarItems->ItemIndex(), 2) << "the edited entry stays selected";
}

}  // namespace

namespace {

TEST_F(CustomizerUTest, ADesignedGlowButtonKeepsItsImageWhenEdited) {
  // Two images make index 1 a valid image.
  auto* images = new TImageList(form.get());
  TBitmap image(16, 16);
  images->Add(&image, nullptr);
  images->Add(&image, nullptr);
  toolBar->SetImages(images);
  auto* glow = new TOxGlowButton(form.get());
  glow->SetName("Glow");
  glow->SetCaption("Glow");
  glow->SetImageIndex(1);
  glow->SetParent(toolBar);
  Open();
  // With images, the row height follows the 16-pixel images plus 3.
  EXPECT_EQ(dialog->LstBxToolBarItems->ItemHeight(), 16 + 3);
  // The glow button was parented last, so it is entry 3.
  Select(3);
  bool iconEnabled = true;
  AnswerNextModal([&](TCustomForm* Form) {
    auto* edit = static_cast<TCusBtnForm*>(Form);
    // The icon choice is disabled for a designed glow button, so picking index 0 must leave its
    // image at 1.
    iconEnabled = edit->CmBxGlyph->Enabled();
    edit->CmBxGlyph->SetItemIndex(0);
    edit->SetModalResult(mrOk);
  });
  dialog->BtnEditClick();
  EXPECT_FALSE(iconEnabled);
  EXPECT_EQ(dialog->Record(3)->ImageIndex, 1);
  EXPECT_FALSE(dialog->Record(3)->ForceImage);
}

}  // namespace

namespace {

// The names of the components Owner owns: a dialog's own controls.
Names OwnedNames(const TComponent* Owner) {
  Names names;
  for (int i = 0; i < Owner->ComponentCount(); ++i) names.push_back(Owner->Components(i)->Name());
  return names;
}

// Runs every operation of the dialog, answering the edit dialog and the
// clear question should either come.
void UseEveryOperation(TCustomizerForm* Dialog) {
  // Answers Yes to the clear question and OK to one edit dialog, so no operation waits on the
  // user.
  const TMessageDlgHandler previous =
      SetMessageDlgHandler([](const String&, TMsgDlgType, TMsgDlgButtons, int) { return mrYes; });
  AnswerNextModal([](TCustomForm* Edit) { Edit->SetModalResult(mrOk); });
  // Runs every handler after a control is gone; none of them may read the freed control.
  for (void (TCustomizerForm::*operation)() :
       {&TCustomizerForm::ApplyDialogSettings, &TCustomizerForm::ApplyOptions, &TCustomizerForm::ArrangeOptions,
        &TCustomizerForm::UpdateButtons, &TCustomizerForm::TopButtonClick, &TCustomizerForm::UpButtonClick,
        &TCustomizerForm::DownButtonClick, &TCustomizerForm::BottomButtonClick, &TCustomizerForm::AddButtonClick,
        &TCustomizerForm::AddGlowButtonClick, &TCustomizerForm::SeparatorButtonClick, &TCustomizerForm::CommandClick,
        &TCustomizerForm::BtnEditClick, &TCustomizerForm::DeleteButtonClick, &TCustomizerForm::ClearButtonClick,
        &TCustomizerForm::OkBitBtnClick})
    (Dialog->*operation)();
  Dialog->SetCaptionEditVisible(true);
  Dialog->SetGlyphPositionVisible(true);
  Dialog->ItemDragDrop(Dialog, 10, 10);
  (void)Dialog->Record(0);
  Dialog->Show();
  Dialog->Repaint();
  GuiTest::ProcessEvents();
  // Drops the edit answer in case no edit dialog took it.
  AnswerNextModal({});
  SetMessageDlgHandler(previous);
}

// A handler of the program may free any control of the dialog while it
// shows: the dialog closes as cancelled, reads the control no more and
// writes no layout without it.
TEST_F(CustomizerUTest, AControlOfTheDialogFreedWhileItShowsIsReadNoMore) {
  // DeleteAll is on so that clearing is among the operations that do something.
  customizer->Options()->SetDeleteAll(true);
  Open();
  const Names names = OwnedNames(dialog.get());
  // A floor on the count, so the loop cannot pass by finding few or no controls.
  ASSERT_GE(names.size(), 25u);
  for (const String& name : names) {
    SCOPED_TRACE(name);
    // A fresh dialog for each name, since the previous one has lost a control.
    Open();
    // Deleting the control must set the dialog's result to mrCancel at once.
    delete dialog->FindComponent(name);
    EXPECT_EQ(dialog->ModalResult(), mrCancel);
    UseEveryOperation(dialog.get());
    // OkBitBtnClick ran in UseEveryOperation, yet no section was written.
    EXPECT_FALSE(File().SectionExists("Custom"));
    dialog.reset();
  }
}

// The edit dialog's controls likewise: one freed while it shows takes
// nothing from the others into the entry.
TEST_F(CustomizerUTest, AControlOfTheEditDialogFreedWhileItShowsIsReadNoMore) {
  Names names;
  {
    // A throwaway edit dialog, used only to learn the names of its controls.
    TCusBtnForm probe(nullptr);
    names = OwnedNames(&probe);
  }
  ASSERT_GE(names.size(), 11u);
  for (const String& name : names) {
    SCOPED_TRACE(name);
    Open();
    Select(2);
    // The hint before the edit, which a cancelled edit must leave as it was.
    const String hint = dialog->Record(2)->Hint;
    AnswerNextModal([&name](TCustomForm* Edit) {
      static_cast<TCusBtnForm*>(Edit)->EdtBtnHint->SetText("Stores the file");
      delete Edit->FindComponent(name);
      EXPECT_EQ(Edit->ModalResult(), mrCancel);
      // Setting OK after the deletion must not undo the cancel, so the typed hint is not taken.
      Edit->SetModalResult(mrOk);
    });
    dialog->BtnEditClick();
    EXPECT_EQ(dialog->Record(2)->Hint, hint) << "the edit counts as cancelled";
    EXPECT_FALSE(dialog->Modified());
  }
}

// An item's going lays its toolbar out before the dialog hears of it: a
// handler there that shows the list again draws the entry from its record
// alone, never from the item on its way out.
TEST_F(CustomizerUTest, AnItemOnItsWayOutIsNotReadByTheListDrawingItsEntry) {
  Open();
  dialog->Show();
  GuiTest::ProcessEvents();
  int drawn = 0;
  // The handler draws the list while the toolbar lays itself out during the item's deletion,
  // before the dialog hears that the item is gone.
  toolBar->OnResize = [&](TObject*) {
    TBitmap shown;
    GuiTest::Snapshot(dialog->LstBxToolBarItems, shown);
    ++drawn;
  };
  delete save;
  save = nullptr;
  toolBar->OnResize = nullptr;
  EXPECT_GT(drawn, 0) << "the toolbar was laid out as the item went";
  EXPECT_EQ(Entries(), (Names{"Open", "Separator"}));
  dialog->OkBitBtnClick();
  EXPECT_EQ(File().ReadInteger("Custom", "ToolBarItemCount", -1), 2);
}

}  // namespace

namespace {

// The customize dialog as the user drives it on the screen: it shows, he
// acts on it and it closes; then the toolbar is as the dialog left it.
void CustomizeOnScreen(TOxToolBarCustomizer* Customizer, const std::function<void(TXDriver&, TCustomizerForm*)>& Act) {
  // Set by the modal answer once the dialog opens, which tells the driver thread it can act.
  TCustomForm* dialog = nullptr;
  AnswerNextModal([&](TCustomForm* Form) { dialog = Form; });
  bool returned = false;
  TXDriver::Run([&](TXDriver& User) {
    // Execute runs modally on the main thread, so it is posted there while the driver waits from
    // its own thread.
    EventLoop::PostToMainThread([&] {
      Customizer->Execute();
      returned = true;
    });
    ASSERT_TRUE(User.WaitForGui([&] { return dialog != nullptr; }));
    ASSERT_TRUE(User.ShowActive(dialog));
    Act(User, static_cast<TCustomizerForm*>(dialog));
    EXPECT_TRUE(User.WaitForGui([&] { return returned; })) << "the dialog closed";
  });
}

// The user gives the toolbar a caption of his own, with a blank at either
// end, typed or pasted (a pasted text of several lines gives its first, as
// a one-line field takes it), and confirms: the toolbar shows it as the
// layout file keeps it, without the blanks, and the next start finds it
// there. Reset then brings back the designed caption, also one the file
// cannot hold (a line break, blanks at its ends).
TEST(CustomizerUOnScreen, TheCaptionTypedOrPastedIsKeptAndResetBringsBackTheDesignedOne) {
  // Built directly instead of through TEST_F, so that each case gets a fresh fixture.
  // testing::Test requires TestBody, which does nothing here.
  struct Fixture : CustomizerFixture {
    void TestBody() override {}
  };
  struct Entry {
    const char* Way;
    std::function<void(TXDriver&)> Put;
  };
  const Entry entries[] = {
      {"typed", [](TXDriver& User) { User.Type(" Mine "); }},
      {"pasted in two lines",
       [](TXDriver& User) {
         User.Gui([] { Clipboard()->SetAsText(" Mine \r\nand more"); });
         User.Key("Ctrl+v");
       }},
      {"pasted in two lines of bare breaks",
       [](TXDriver& User) {
         User.Gui([] { Clipboard()->SetAsText(" Mine \nand\rmore"); });
         User.Key("Ctrl+v");
       }},
  };
  for (const Entry& entry : entries)
    for (const String designed : {"File", "Tool\nbar", " Tools "}) {
      SCOPED_TRACE(std::string(entry.Way) + ", designed: \"" + designed + "\"");
      Fixture f;
      f.toolBar->SetCaption(designed);
      // A loading pass after the caption is set, so that it is the designed caption Reset brings
      // back.
      f.toolBar->BeginLoading();
      f.toolBar->EndLoading();
      CustomizeOnScreen(f.customizer, [&entry](TXDriver& User, TCustomizerForm* Dialog) {
        TEdit* edit = Dialog->EdtCaption;
        User.Click(edit);
        ASSERT_TRUE(User.WaitForGui([&] { return edit->Focused(); }));
        // Ctrl+A selects the whole text so the typed or pasted text replaces it; the wait checks
        // that the selection covers all of it.
        User.Key("Ctrl+a");
        ASSERT_TRUE(User.WaitForGui([&] { return edit->SelLength() == static_cast<int>(edit->Text().size()); }));
        entry.Put(User);
        String shown;
        // Each way of entering must leave only the first line in the field, with its blanks kept.
        ASSERT_TRUE(User.WaitForGui([&] { return (shown = edit->Text()) == " Mine "; })) << shown;
        User.Click(Dialog->BtnOk);
      });
      // The toolbar takes the caption without its end blanks, as the file holds it.
      EXPECT_EQ(f.toolBar->Caption(), "Mine");
      EXPECT_EQ(f.File().ReadString("Custom", "ATBCaption", "(none)"), "Mine");
      CustomizeOnScreen(f.customizer, [](TXDriver& User, TCustomizerForm* Dialog) { User.Click(Dialog->BtnReset); });
      EXPECT_EQ(f.toolBar->Caption(), designed);
    }
}

}  // namespace
