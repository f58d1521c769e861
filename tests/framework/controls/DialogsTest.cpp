/*
 * Tests the framework's common dialogs by scripting their modal forms instead of a user.
 * AnswerNextModal queues a handler for the next form shown, and TScriptedMessages answers message
 * boxes from a list while recording their texts. TAskDialog checks the order of OnShow, the modal
 * form and OnClose. The file dialogs are driven through their named controls to check overwrite
 * prompts, default extensions, filters and folder walking, and the font dialog through its name
 * list and size edit.
 */
#include "framework/controls/Dialogs.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/controls/Forms.h"
#include "framework/controls/StdCombo.h"
#include "framework/controls/StdEdits.h"
#include "framework/controls/StdLists.h"
#include "support/GuiTestSupport.h"
#include "support/TempDir.h"

namespace {

// A dialog component of the kind other component sets derive: its own form,
// shown between OnShow and OnClose.
class TAskDialog : public TCommonDialog {
public:
  using TCommonDialog::TCommonDialog;
  // Shows a stack form named AskForm through ShowDialogForm, so OnShow and OnClose fire around it.
  // Only mrOk counts as confirmed: a form closed without a result returns false.
  bool Execute() override {
    TForm form(nullptr);
    form.SetName("AskForm");
    return ShowDialogForm(form) == mrOk;
  }
};

// Answers message boxes with the given results in turn and records their texts.
class TScriptedMessages {
public:
  explicit TScriptedMessages(std::vector<TModalResult> Answers) : FAnswers(std::move(Answers)) {
    // The handler captures this, so the object must stay where it is while installed. Once the
    // answers run out, every further prompt gets mrCancel.
    FPrevious = SetMessageDlgHandler([this](const String& msg, TMsgDlgType, TMsgDlgButtons, int) {
      Seen.push_back(msg);
      return FNext < FAnswers.size() ? FAnswers[FNext++] : mrCancel;
    });
  }
  // Puts back the handler that was installed before, so later prompts go to it again.
  ~TScriptedMessages() { SetMessageDlgHandler(FPrevious); }
  std::vector<String> Seen;

private:
  std::vector<TModalResult> FAnswers;
  // Index of the next answer to give, advanced once per prompt.
  std::size_t FNext = 0;
  TMessageDlgHandler FPrevious;
};

// Types into the FileName edit and presses OK. The dialog may refuse and stay open, as the
// overwrite prompt does.
void TypeName(TCustomForm* Form, const String& Name) {
  Find<TEdit>(Form, "FileName")->SetText(Name);
  ClickControl(Form, "OK");
}

// Copies the Files list box entries in their shown order.
std::vector<String> ListedEntries(TCustomForm* Form) {
  TStrings* items = Find<TListBox>(Form, "Files")->Items();
  std::vector<String> entries;
  for (int i = 0; i < items->Count(); ++i) entries.push_back(items->Strings(i));
  return entries;
}

}  // namespace

TEST(CommonDialog, ExecuteShowsTheFormBetweenShowAndClose) {
  TAskDialog dialog(nullptr);
  std::vector<String> events;
  dialog.OnShow = [&](TObject* sender) { events.push_back(sender == &dialog ? "show" : "?"); };
  dialog.OnClose = [&](TObject*) { events.push_back("close"); };
  AnswerNextModal([&](TCustomForm* form) {
    events.push_back("modal " + form->Name());
    form->SetModalResult(mrOk);
  });
  EXPECT_TRUE(dialog.Execute());
  // Closing without a modal result still runs OnShow and OnClose, so the expected log holds a
  // second "show" and "close" with no "modal" entry.
  AnswerNextModal([](TCustomForm* form) { form->Close(); });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(events, (std::vector<String>{"show", "modal AskForm", "close", "show", "close"}));
}

TEST(FileDialogs, ASaveDialogAsksBeforeReplacingAFile) {
  testing_support::TempDir dir;
  dir.Write("kept.txt", "old");
  TSaveDialog dialog(nullptr);
  dialog.SetInitialDir(dir.Path());
  dialog.SetDefaultExt("txt");
  dialog.SetOptions(dialog.Options() + TOpenOptions{TOpenOption::ofOverwritePrompt});
  // The first prompt is declined with mrNo, which keeps the form open. The second is accepted with
  // mrYes, which lets the second TypeName confirm.
  TScriptedMessages messages({mrNo, mrYes});
  String caption;
  AnswerNextModal([&](TCustomForm* form) {
    caption = form->Caption();
    TypeName(form, "kept");
    EXPECT_FALSE(form->ModalResult() != mrNone) << "declining the prompt keeps the dialog open";
    TypeName(form, "kept");
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(caption, "Save As");
  // "kept" plus the default extension "txt" gives kept.txt. That file exists, which is why each
  // attempt prompted.
  EXPECT_EQ(dialog.FileName(), dir.File("kept.txt")) << "the default extension is added";
  EXPECT_EQ(messages.Seen, (std::vector<String>{"kept.txt already exists.\nDo you want to replace it?",
                                                 "kept.txt already exists.\nDo you want to replace it?"}));

  AnswerNextModal([](TCustomForm* form) { TypeName(form, "new.log"); });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), dir.File("new.log")) << "a typed extension stays";
  EXPECT_EQ(messages.Seen.size(), 2u) << "a new file needs no prompt";

  AnswerNextModal([](TCustomForm* form) {
    EXPECT_EQ(Find<TEdit>(form, "FileName")->Text(), "new.log") << "the proposed name is shown";
    // Escape cancels the run, so FileName keeps the name from the previous run.
    GuiTest::PressKey(VK_ESCAPE);
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), dir.File("new.log"));
}

TEST(FileDialogs, AnOpenDialogListsByFilterAndWalksFolders) {
  testing_support::TempDir dir;
  dir.Write("b.TXT", "");
  dir.Write("a.txt", "");
  dir.Write("c.log", "");
  dir.Write("Sub/inner.txt", "");
  TOpenDialog dialog(nullptr);
  dialog.SetFilter("Text files (*.txt)|*.txt|All files|*.*");
  dialog.SetFileName(dir.File("a.txt"));
  dialog.SetOptions(dialog.Options() + TOpenOptions{TOpenOption::ofFileMustExist});
  TScriptedMessages messages({mrOk});
  AnswerNextModal([&](TCustomForm* form) {
    EXPECT_EQ(form->Caption(), "Open");
    // Folders are listed first, then matching files; b.TXT matches *.txt although its case
    // differs. c.log only appears once "All files" is chosen.
    EXPECT_EQ(ListedEntries(form), (std::vector<String>{"../", "Sub/", "a.txt", "b.TXT"}));
    auto* type = Find<TComboBox>(form, "FileType");
    type->SetItemIndex(1);
    // The test calls OnChange itself after changing the index.
    type->OnChange(type);
    EXPECT_EQ(ListedEntries(form), (std::vector<String>{"../", "Sub/", "a.txt", "b.TXT", "c.log"}));
    // ofFileMustExist refuses a name with no file behind it and shows one message, answered by the
    // single mrOk.
    TypeName(form, "missing.txt");
    EXPECT_EQ(messages.Seen.size(), 1u) << "a missing file is refused";
    TypeName(form, "Sub");
    EXPECT_EQ(ListedEntries(form), (std::vector<String>{"../", "inner.txt"})) << "a typed folder is opened";
    auto* files = Find<TListBox>(form, "Files");
    // Index 1 is inner.txt, after "../". The double click confirms it.
    files->SetItemIndex(1);
    files->OnDblClick(files);
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), dir.File("Sub/inner.txt"));
  // The combo's index 1, "All files", is reported as FilterIndex 2.
  EXPECT_EQ(dialog.FilterIndex(), 2);
}

TEST(FontDialog, PicksAFamilyAndASize) {
  TFontDialog dialog(nullptr);
  dialog.Font()->SetSize(8);
  String family;
  AnswerNextModal([&](TCustomForm* form) {
    auto* names = Find<TListBox>(form, "FontName");
    ASSERT_GT(names->Items()->Count(), 0);
    names->SetItemIndex(0);
    family = names->Items()->Strings(0);
    Find<TEdit>(form, "FontSize")->SetText("12");
    GuiTest::PressKey(VK_RETURN);
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Font()->Name(), family);
  EXPECT_EQ(dialog.Font()->Size(), 12);
  // Answers the next form through its Cancel control, so Execute returns false.
  AnswerNextModalWith("Cancel");
  EXPECT_FALSE(dialog.Execute());
}
