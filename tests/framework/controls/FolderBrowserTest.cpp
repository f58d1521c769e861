#include "framework/controls/FolderBrowser.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/controls/Forms.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"
#include "framework/controls/StdLists.h"
#include "support/DeadlockGuard.h"
#include "support/GuiTestSupport.h"
#include "support/TempDir.h"

namespace {

std::vector<String> Listed(TCustomForm* Form) {
  TStrings* items = Find<TListBox>(Form, "Folders")->Items();
  std::vector<String> entries;
  for (int i = 0; i < items->Count(); ++i) entries.push_back(items->Strings(i));
  return entries;
}

void Choose(TCustomForm* Form, const String& Entry, bool Open) {
  auto* list = Find<TListBox>(Form, "Folders");
  list->SetItemIndex(list->Items()->IndexOf(Entry));
  Open ? list->OnDblClick(list) : list->OnClick(list);
}

LPARAM Text(const char* Value) { return reinterpret_cast<LPARAM>(Value); }

// A tree of mod folders below a root of its own, and what the caller heard.
struct FolderBrowserFixture : ::testing::Test {
  testing_support::TempDir Dir;
  TItemIdList Root{Dir.Path() + "Mods"};
  TBrowseInfo Info;
  std::vector<String> Selections;

  void SetUp() override {
    Dir.Write("Mods/Old/Inner/readme.txt", "");
    Dir.Write("Mods/Other/car.veh", "");
    Info.Root = &Root;
    Info.Title = "Browse...";
  }
  String Under(const String& Relative) const { return Root.Path + "/" + Relative; }
};

using FolderBrowser = FolderBrowserFixture;

}  // namespace

// The caller sets the caption, status line, first selection and OK switch
// when the dialog is ready, hears of every selection, and gets the folder
// made with the new-folder button.
TEST_F(FolderBrowser, TheCallerSteersTheDialogAndGetsTheChosenFolder) {
  Info.Flags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_NEWDIALOGSTYLE;
  const String start = Under("Old");
  Info.Callback = [&](HWND dialog, unsigned msg, LPARAM param) {
    if (msg == BFFM_INITIALIZED) {
      SendMessage(dialog, WM_SETTEXT, 0, Text("Save update in..."));
      SendMessage(dialog, BFFM_SETSTATUSTEXTA, 0, Text("ready"));
      SendMessage(dialog, BFFM_SETSELECTIONA, 1, Text(start.c_str()));
      SendMessage(dialog, BFFM_ENABLEOK, 0, 0);
    }
    if (msg == BFFM_SELCHANGED) Selections.push_back(reinterpret_cast<const TItemIdList*>(param)->Path);
    return 0;
  };
  AnswerNextModal([&](TCustomForm* form) {
    EXPECT_EQ(form->Caption(), "Save update in...");
    EXPECT_EQ(Find<TLabel>(form, "Title")->Caption(), "Browse...");
    EXPECT_EQ(Find<TLabel>(form, "Status")->Caption(), "ready");
    EXPECT_FALSE(Find<TButton>(form, "OK")->Enabled());
    EXPECT_EQ(form->FindComponent("FolderName"), nullptr) << "no edit box was asked for";
    EXPECT_EQ(Listed(form), (std::vector<String>{"../", "Inner/"}));
    Choose(form, "../", true);
    EXPECT_EQ(Listed(form), (std::vector<String>{"Old/", "Other/"})) << "no way up from the root";
    Choose(form, "Other/", false);
    ClickControl(form, "NewFolder");
    PressOk(form);
  });
  const PItemIDList chosen = SHBrowseForFolder(Info);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->Path, Under("New Folder"));
  EXPECT_TRUE(Dir.Exists("Mods/New Folder"));
  EXPECT_EQ(Info.DisplayName, "New Folder");
  EXPECT_EQ(Selections, (std::vector<String>{start, Root.Path, Under("Other"), Under("New Folder")}));
}

// Without the new-folder button, a typed name must be a folder below the
// root: with validation the caller keeps the dialog open or closes it
// without a choice. A selection that is no folder below the root is ignored.
TEST_F(FolderBrowser, TypedNamesAreCheckedAndTheCallerDecides) {
  Info.Flags = BIF_EDITBOX | BIF_VALIDATE | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;
  std::vector<String> refused;
  Info.Callback = [&](HWND, unsigned msg, LPARAM param) {
    if (msg != BFFM_VALIDATEFAILEDA) return 0;
    refused.push_back(reinterpret_cast<const char*>(param));
    return refused.size() == 1 ? 1 : 0;
  };
  AnswerNextModal([&](TCustomForm* form) {
    EXPECT_EQ(form->FindComponent("NewFolder"), nullptr);
    EXPECT_EQ(form->FindComponent("Status"), nullptr);
    SendMessage(form->Handle(), BFFM_SETSELECTIONA, 1, Text("/"));
    SendMessage(form->Handle(), BFFM_SETSELECTIONA, 1, Text(Under("Other/car.veh").c_str()));
    EXPECT_EQ(Listed(form), (std::vector<String>{"Old/", "Other/"}));
    auto* name = Find<TEdit>(form, "FolderName");
    name->SetText("Old/Inner");
    ClickControl(form, "OK");
  });
  const PItemIDList typed = SHBrowseForFolder(Info);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->Path, Under("Old/Inner"));

  AnswerNextModal([&](TCustomForm* form) {
    auto* name = Find<TEdit>(form, "FolderName");
    name->SetText("Missing");
    ClickControl(form, "OK");
    EXPECT_EQ(form->ModalResult(), mrNone) << "the caller kept the dialog open";
    name->SetText("../..");
    ClickControl(form, "OK");
  });
  EXPECT_EQ(SHBrowseForFolder(Info), nullptr);
  EXPECT_EQ(refused, (std::vector<String>{"Missing", "../.."}));
  EXPECT_EQ(Info.DisplayName, "");
}

// A special folder this system has no place for gives no root: the whole
// tree is browsed from the home folder, and nothing is reported.
TEST_F(FolderBrowser, AnUnresolvableStartFolderGivesADialogWithoutRoot) {
  const PItemIDList unknown = SHGetSpecialFolderLocation(0xFEFE);
  EXPECT_EQ(unknown, nullptr);
  String path;
  EXPECT_FALSE(SHGetPathFromIDList(unknown.get(), path));
  const PItemIDList top = SHGetSpecialFolderLocation(CSIDL_DESKTOP);
  ASSERT_TRUE(SHGetPathFromIDList(top.get(), path));
  EXPECT_EQ(path, "/");

  Info.Root = unknown.get();
  Info.Callback = [&](HWND, unsigned msg, LPARAM param) {
    if (msg == BFFM_SELCHANGED) Selections.push_back(reinterpret_cast<const TItemIdList*>(param)->Path);
    return 0;
  };
  const PItemIDList home = SHGetSpecialFolderLocation(CSIDL_PROFILE);
  ASSERT_TRUE(home);
  AnswerNextModal([&](TCustomForm* form) {
    EXPECT_EQ(form->Caption(), "Browse For Folder");
    EXPECT_EQ(Listed(form).front(), "../") << "the home folder is not the top";
    ClickControl(form, "Cancel");
  });
  EXPECT_EQ(SHBrowseForFolder(Info), nullptr);
  EXPECT_EQ(Selections, std::vector<String>{home->Path});
}

// OK follows the selection as the system dialog's does: with
// BIF_RETURNONLYFSDIRS only on a folder, without it on anything; the
// caller, told of the selection afterwards, has the last word.
TEST_F(FolderBrowser, OkFollowsTheSelectionUnlessTheCallerSwitchesIt) {
  struct Case {
    unsigned flags;
    const char* folder;  // browsed first, below the root; empty for the root
    const char* entry;
    bool open;           // a double click rather than a click
    bool enabled;
  };
  const Case cases[] = {
      {BIF_RETURNONLYFSDIRS | BIF_BROWSEINCLUDEFILES, "", "Old/", false, true},
      {BIF_RETURNONLYFSDIRS, "", "Old/", true, true},
      {BIF_RETURNONLYFSDIRS | BIF_BROWSEINCLUDEFILES, "Other", "car.veh", false, false},
      {BIF_BROWSEINCLUDEFILES, "Other", "car.veh", false, true},
  };
  for (const Case& c : cases) {
    Info.Flags = c.flags;
    Info.Callback = [](HWND dialog, unsigned msg, LPARAM) {
      if (msg == BFFM_INITIALIZED) SendMessage(dialog, BFFM_ENABLEOK, 0, 0);
      return 0;
    };
    AnswerNextModal([&](TCustomForm* form) {
      EXPECT_FALSE(Find<TButton>(form, "OK")->Enabled()) << "the caller's start";
      if (*c.folder) SendMessage(form->Handle(), BFFM_SETSELECTIONA, 1, Text(Under(c.folder).c_str()));
      Choose(form, c.entry, c.open);
      EXPECT_EQ(Find<TButton>(form, "OK")->Enabled(), c.enabled) << c.entry << " " << c.flags;
      ClickControl(form, "Cancel");
    });
    EXPECT_EQ(SHBrowseForFolder(Info), nullptr);
  }

  Info.Flags = BIF_RETURNONLYFSDIRS;
  Info.Callback = [](HWND dialog, unsigned msg, LPARAM) {
    if (msg == BFFM_SELCHANGED) SendMessage(dialog, BFFM_ENABLEOK, 0, 0);
    return 0;
  };
  AnswerNextModal([&](TCustomForm* form) {
    Choose(form, "Other/", false);
    EXPECT_FALSE(Find<TButton>(form, "OK")->Enabled()) << "the caller switched it off";
    ClickControl(form, "Cancel");
  });
  EXPECT_EQ(SHBrowseForFolder(Info), nullptr);
}

// The caller may free the dialog's form from any notice, through the window
// it is handed, whether the dialog starts, the user acts in it or the
// caller's own message set the notice off: the dialog ends as if cancelled
// and nothing of the freed form is read.
TEST_F(FolderBrowser, TheCallerMayFreeTheDialogFromAnyNotice) {
  const testing_support::DeadlockGuard guard("a folder dialog its caller freed");
  struct Case {
    const char* when;
    unsigned notice;
    int nth;              // the notice of that kind that frees the form
    bool selectsAtStart;  // the caller selects a folder as the dialog starts
    void (*act)(TCustomForm* Form);  // what the user does; null for nothing
  };
  const Case cases[] = {
      {"it starts", BFFM_INITIALIZED, 1, false, nullptr},
      {"it reports its first selection", BFFM_SELCHANGED, 1, false, nullptr},
      {"the caller selects a folder as it starts", BFFM_SELCHANGED, 1, true, nullptr},
      {"an entry is clicked", BFFM_SELCHANGED, 2, false, [](TCustomForm* F) { Choose(F, "Old/", false); }},
      {"an entry is opened", BFFM_SELCHANGED, 2, false, [](TCustomForm* F) { Choose(F, "Old/", true); }},
      {"a new folder is made", BFFM_SELCHANGED, 2, false, [](TCustomForm* F) { ClickControl(F, "NewFolder"); }},
      {"a typed name is refused", BFFM_VALIDATEFAILEDA, 1, false,
       [](TCustomForm* F) {
         Find<TEdit>(F, "FolderName")->SetText("Missing");
         ClickControl(F, "OK");
       }},
  };
  Info.Flags = BIF_STATUSTEXT | BIF_EDITBOX | BIF_VALIDATE | BIF_NEWDIALOGSTYLE;
  const String start = Under("Old");
  for (const Case& c : cases) {
    int heard = 0;
    bool freed = false;
    Info.Callback = [&](HWND dialog, unsigned msg, LPARAM) {
      if (msg == BFFM_INITIALIZED && c.selectsAtStart) SendMessage(dialog, BFFM_SETSELECTIONA, 1, Text(start.c_str()));
      if (msg == c.notice && ++heard == c.nth) {
        freed = true;
        delete FindControl(dialog);
      }
      return 0;  // a refused name closes the dialog
    };
    AnswerNextModal([&](TCustomForm* form) {
      const TLiveGuard alive(form);
      if (c.act) c.act(form);
      if (alive) ClickControl(form, "Cancel");
    });
    EXPECT_EQ(SHBrowseForFolder(Info), nullptr) << c.when;
    SetModalStartHook(nullptr);
    EXPECT_TRUE(freed) << c.when;
    EXPECT_EQ(Info.DisplayName, "") << c.when;
  }
}
