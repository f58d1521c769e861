/*
 * Tests of the folder-browse component. Every test goes through AnswerNextModal: its callback
 * receives the dialog's form once it is shown, finds controls by name, and ends the run with OK or
 * Cancel, after which Execute returns. The fixture builds a folder tree in a temporary directory
 * and opens the dialog on its Mods folder. That path is long enough that the status line shortens
 * it. OnInit and the opening OnSelectionChanged both run before the answer callback. The later
 * tests let handlers free the form or the component, or run the dialog again, while it is still
 * open.
 */
#include "components/settings/SDCBrowseDlg.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"
#include "framework/controls/StdLists.h"
#include "support/DeadlockGuard.h"
#include "support/GuiTestSupport.h"
#include "support/TempDir.h"

namespace {

// Selects an entry of the Folders list by its text and then calls the list's OnClick itself, so
// the dialog reacts as it would to a user's click. Subfolder entries carry a trailing slash, as in
// "Inner/".
void Select(TCustomForm* Form, const String& Entry) {
  auto* list = Find<TListBox>(Form, "Folders");
  list->SetItemIndex(list->Items()->IndexOf(Entry));
  list->OnClick(list);
}

String Status(TCustomForm* Form) { return Find<TLabel>(Form, "Status")->Caption(); }

// A folder whose path is longer than the status line shows.
struct SDCBrowseDlgFixture : ::testing::Test {
  // Each test gets a fresh temporary directory. Dir.Path() is joined to relative paths with no
  // separator added, so it ends in one.
  testing_support::TempDir Dir;
  String Start;
  TSDCBrowseDlg Dialog{nullptr};

  void SetUp() override {
    // Writing a file inside Inner creates the whole path, so Mods has the Inner subfolder for
    // Select to pick.
    Dir.Write("rFactor installations/of this machine/Mods/Inner/readme.txt", "");
    Start = Dir.Path() + "rFactor installations/of this machine/Mods";
    Dialog.SetStartFolder(bfoDesktop);
    Dialog.SetCaption("Browse...");
    // The dialog opens on Start. A cancelled or refused run leaves SelectedFolder at this value,
    // as the tests check.
    Dialog.SetSelectedFolder(Start);
  }
};

using SDCBrowseDialog = SDCBrowseDlgFixture;

}  // namespace

TEST_F(SDCBrowseDialog, OpensOnItsFolderWithTheShortenedPathAndAnswersTheChoice) {
  // CaptionTitle becomes the form's caption, while the fixture's SetCaption text shows in the
  // Title label, as the answer callback checks.
  Dialog.SetCaptionTitle("Save update in...");
  Dialog.SetOptions({doReturnFileSysDirs, doStatusText, doShowPath, doNewGUI});
  bool initialised = false;
  // OnInit runs once the form exists, so DialogHandle is already set. It also runs before the
  // answer callback, which expects initialised to be true.
  Dialog.OnInit = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &Dialog);
    EXPECT_NE(Dialog.DialogHandle(), nullptr);
    initialised = true;
  };
  AnswerNextModal([&](TCustomForm* form) {
    EXPECT_TRUE(initialised);
    EXPECT_EQ(form->Caption(), "Save update in...");
    EXPECT_EQ(Find<TLabel>(form, "Title")->Caption(), "Browse...");
    EXPECT_FALSE(Find<TButton>(form, "OK")->Enabled()) << "no doEnableOK";
    // Only the last two folders remain: the leading part of the long path is replaced by "/...".
    EXPECT_EQ(Status(form), "/.../of this machine/Mods");
    Select(form, "Inner/");
    // After the click only the tail is checked, since the shortened form of the longer path is not
    // fixed here.
    EXPECT_EQ(Status(form).substr(Status(form).size() - 6), "/Inner");
    PressOk(form);
  });
  EXPECT_TRUE(Dialog.Execute());
  EXPECT_EQ(Dialog.SelectedFolder(), Start + "/Inner");
  EXPECT_EQ(Dialog.DisplayName(), "Inner");
  // The handle is cleared once Execute returns.
  EXPECT_EQ(Dialog.DialogHandle(), nullptr);
}

// Without doEnableOK, OK starts off and a selected folder turns it on.
TEST_F(SDCBrowseDialog, WithItsDefaultOptionsAUserChoosesAFolder) {
  AnswerNextModal([&](TCustomForm* form) {
    EXPECT_FALSE(Find<TButton>(form, "OK")->Enabled());
    Select(form, "Inner/");
    PressOk(form);
  });
  // OK with a selected folder answers true and sets SelectedFolder to Start joined to the folder
  // with a slash.
  EXPECT_TRUE(Dialog.Execute());
  EXPECT_EQ(Dialog.SelectedFolder(), Start + "/Inner");
}

// A selection handler's status text replaces the shortened path; a cancel
// leaves the folder as it was.
TEST_F(SDCBrowseDialog, TheSelectionHandlerSetsTheStatusAndACancelChangesNothing) {
  Dialog.SetOptions({doReturnFileSysDirs, doStatusText, doShowPath, doEnableOK});
  std::vector<String> paths;
  // Called once, as the dialog opens on Start and before the answer callback. Its SetStatusText
  // replaces the shortened path in the Status label.
  Dialog.OnSelectionChanged = [&](TObject*, HWND handle, const String& path, const TItemIdList* item) {
    EXPECT_EQ(handle, Dialog.DialogHandle());
    EXPECT_EQ(item->Path, path);
    paths.push_back(path);
    Dialog.SetStatusText("Saving in " + path);
  };
  AnswerNextModal([&](TCustomForm* form) {
    EXPECT_TRUE(Find<TButton>(form, "OK")->Enabled());
    EXPECT_EQ(Status(form), "Saving in " + Start);
    ClickControl(form, "Cancel");
  });
  EXPECT_FALSE(Dialog.Execute());
  EXPECT_EQ(Dialog.SelectedFolder(), Start);
  // paths holds only Start, because the callback makes no selection of its own.
  EXPECT_EQ(paths, std::vector<String>{Start});
}

TEST_F(SDCBrowseDialog, AValidateHandlerKeepsTheDialogOpenForANameThatIsNoFolder) {
  Dialog.SetOptions({doAllowEdit, doEnableOK, doNewGUI, doNewGUINoNewFolderBtn});
  std::vector<String> refused;
  // The first call sets cancel, which keeps the dialog open with ModalResult at mrNone. The second
  // leaves cancel false and the dialog closes, yet for a name that is no folder Execute still
  // answers false and SelectedFolder keeps Start.
  Dialog.OnValidate = [&](TObject*, const String& path, bool& cancel) {
    refused.push_back(path);
    cancel = refused.size() == 1;
  };
  AnswerNextModal([&](TCustomForm* form) {
    auto* name = Find<TEdit>(form, "FolderName");
    name->SetText("Missing");
    ClickControl(form, "OK");
    EXPECT_EQ(form->ModalResult(), mrNone);
    name->SetText("Missing too");
    ClickControl(form, "OK");
  });
  EXPECT_FALSE(Dialog.Execute());
  EXPECT_EQ(refused, (std::vector<String>{"Missing", "Missing too"}));
  EXPECT_EQ(Dialog.SelectedFolder(), Start);
}

// A handler may free the component while its dialog is open: the dialog
// closes as if cancelled, Execute answers false and nothing reaches the
// freed component.
TEST(SDCBrowseDlg, AHandlerMayFreeTheComponentWhileItsDialogIsOpen) {
  const testing_support::DeadlockGuard guard("a folder dialog whose component a handler freed");
  testing_support::TempDir dir;
  dir.Write("Mods/Inner/readme.txt", "");
  enum TEvent { Init, Selection, Validate };
  // Each round builds a new component and frees it from a different handler: OnInit, the opening
  // selection, or OnValidate after OK with a typed name.
  for (const TEvent event : {Init, Selection, Validate}) {
    auto* dialog = new TSDCBrowseDlg(nullptr);
    dialog->SetSelectedFolder(dir.Path() + "Mods");
    dialog->SetOptions({doAllowEdit, doEnableOK, doNewGUI, doNewGUINoNewFolderBtn});
    bool freed = false;
    // Freeing the component frees the handler too: nothing of it is touched
    // after the delete.
    const auto free = [&dialog, &freed] {
      freed = true;
      delete std::exchange(dialog, nullptr);
    };
    switch (event) {
      case Init: dialog->OnInit = [free](TObject*) { free(); }; break;
      case Selection:
        dialog->OnSelectionChanged = [free](TObject*, HWND, const String&, const TItemIdList*) { free(); };
        break;
      case Validate: dialog->OnValidate = [free](TObject*, const String&, bool&) { free(); }; break;
    }
    AnswerNextModal([event](TCustomForm* form) {
      if (event == Validate) {
        Find<TEdit>(form, "FolderName")->SetText("Missing");
        ClickControl(form, "OK");
      }
      // For Init and Selection the component is freed before this check. For Validate it is freed
      // during the OK click. Either way the form must already show mrCancel.
      EXPECT_EQ(form->ModalResult(), mrCancel) << event;
      // Clicks Cancel only if the form is still open, so a failed expectation still ends the run
      // instead of leaving Execute waiting.
      if (form->ModalResult() == mrNone) ClickControl(form, "Cancel");
    });
    // The handler resets dialog to null, so the call goes through this copy. Execute must answer
    // false without touching the freed object.
    TSDCBrowseDlg* running = dialog;
    EXPECT_FALSE(running->Execute()) << event;
    // Clears the modal hook so that nothing left over from this round reaches the next round's
    // form.
    SetModalStartHook(nullptr);
    EXPECT_TRUE(freed) << event;
  }
}

// A handler may free the dialog's form (through the window it is handed),
// whether the dialog starts, shows its first folder, follows a click or
// refuses a typed name, and go on using the component: the dialog ends as
// if cancelled, and the component tells the freed form nothing.
TEST_F(SDCBrowseDialog, AHandlerMayFreeTheDialogAndGoOn) {
  const testing_support::DeadlockGuard guard("a folder dialog a handler freed");
  enum TEvent { Init, FirstSelection, ClickedSelection, Validate };
  Dialog.SetOptions({doReturnFileSysDirs, doStatusText, doShowPath, doAllowEdit, doEnableOK});
  for (const TEvent event : {Init, FirstSelection, ClickedSelection, Validate}) {
    // freeTheDialog moves SelectedFolder to Inner, so each round starts again from Start.
    Dialog.SetSelectedFolder(Start);
    int selections = 0;
    bool freed = false;
    const auto freeTheDialog = [this, &freed] {
      freed = true;
      // Finds the form from the handle the component holds. Once the form is deleted, DialogHandle
      // must be null, and the status and folder set afterwards must stay with the component.
      delete FindControl(Dialog.DialogHandle());
      EXPECT_EQ(Dialog.DialogHandle(), nullptr);
      Dialog.SetStatusText("The dialog went");
      Dialog.SetSelectedFolder(Start + "/Inner");
    };
    Dialog.OnInit = [&](TObject*) {
      if (event == Init) freeTheDialog();
    };
    Dialog.OnSelectionChanged = [&](TObject*, HWND, const String&, const TItemIdList*) {
      // The first selection comes as the dialog opens; the second comes from the Select click in
      // the answer callback.
      ++selections;
      if ((event == FirstSelection && selections == 1) || (event == ClickedSelection && selections == 2))
        freeTheDialog();
    };
    Dialog.OnValidate = [&](TObject*, const String&, bool& cancel) {
      cancel = true;
      if (event == Validate) freeTheDialog();
    };
    AnswerNextModal([&](TCustomForm* form) {
      // Cancel is clicked only while the guard reports the form alive, because each round's
      // handler frees it at some point in the run.
      const TLiveGuard alive(form);
      if (event == ClickedSelection) Select(form, "Inner/");
      if (event == Validate) {
        Find<TEdit>(form, "FolderName")->SetText("Missing");
        ClickControl(form, "OK");
      }
      if (alive) ClickControl(form, "Cancel");
    });
    EXPECT_FALSE(Dialog.Execute()) << event;
    SetModalStartHook(nullptr);
    EXPECT_TRUE(freed) << event;
    EXPECT_EQ(Dialog.DialogHandle(), nullptr) << event;
  }
}

// A handler may run the dialog again while it is open: the inner dialog
// answers its own run and the component then steers the outer one again.
// Freeing the component from the inner one closes both as if cancelled.
TEST_F(SDCBrowseDialog, AHandlerMayRunTheDialogAgainWhileItIsOpen) {
  const testing_support::DeadlockGuard guard("a folder dialog run again by its handler");
  for (const bool freeFromInner : {false, true}) {
    auto* dialog = new TSDCBrowseDlg(nullptr);
    // alive turns false when the component is deleted, which tells code after the inner run
    // whether it may still use dialog.
    const TLiveGuard alive(dialog);
    dialog->SetSelectedFolder(Start);
    dialog->SetOptions({doReturnFileSysDirs, doStatusText, doEnableOK});
    bool inner = false;
    bool innerShown = false;
    dialog->OnSelectionChanged = [&](TObject*, HWND handle, const String& path, const TItemIdList*) {
      // inner is set before the nested Execute, so selections reported by the inner run return at
      // once and the dialog is run again only once.
      if (inner || path != Start + "/Inner") return;
      inner = true;
      AnswerNextModal([&](TCustomForm* form) {
        innerShown = true;
        // While the inner run is open, DialogHandle names the inner form.
        EXPECT_EQ(dialog->DialogHandle(), form->Handle());
        if (!freeFromInner) return ClickControl(form, "Cancel");
        delete dialog;
        EXPECT_EQ(form->ModalResult(), mrCancel) << "the inner dialog closes with its component";
      });
      EXPECT_FALSE(dialog->Execute());
      if (!alive) return;
      EXPECT_EQ(dialog->DialogHandle(), handle) << "the outer dialog is open again";
      dialog->SetStatusText("Back in the first");
    };
    AnswerNextModal([&](TCustomForm* form) {
      // Select runs the whole inner run inside its OnClick, so by the next line the inner dialog
      // has closed and the outer one can be checked.
      Select(form, "Inner/");
      if (freeFromInner)
        EXPECT_EQ(form->ModalResult(), mrCancel) << "the outer dialog closes with its component";
      else
        EXPECT_EQ(Status(form), "Back in the first");
      if (form->ModalResult() == mrNone) ClickControl(form, "Cancel");
    });
    EXPECT_FALSE(dialog->Execute()) << freeFromInner;
    SetModalStartHook(nullptr);
    EXPECT_TRUE(innerShown) << freeFromInner;
    EXPECT_EQ(bool(alive), !freeFromInner);
    // In the round that frees nothing, the test deletes the component itself.
    if (alive) delete dialog;
  }
}
