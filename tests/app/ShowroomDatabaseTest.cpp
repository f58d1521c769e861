/*
 * Tests the launcher's showroom database against files written into the test's data folder. The
 * tests cover loading the list, showing a selected showroom's notes and preview, logging what a
 * click loads, and deleting. The fixture writes the list file and showroom folders, starts the
 * launcher and loads the list, then selects entries by name in the main form's list. Each test
 * checks the list, the settings page's showroom box, the status bar counter, the notes memo, the
 * preview image and what is left on disk. Entries in the list file end in CR LF.
 */
#include "app/ShowroomDatabase.h"

#include <gtest/gtest.h>

#include "LauncherFixture.h"
#include "components/settings/SDCTaskDialogConfig.h"
#include "framework/core/MessageDialogs.h"
#include "support/GuiTestSupport.h"

namespace {

class ShowroomDatabase : public LauncherFixture {
protected:
  // A showroom folder in the database with the files given (name, bytes).
  void AddShowroomFolder(const String& Name, std::initializer_list<std::pair<String, String>> Files) const {
    // Each path is relative to the test folder, so a file name with a slash, such as
    // "extra/readme.txt", makes a subfolder of the showroom.
    for (const auto& [file, bytes] : Files) Dir.Write("data/.Vornaxis/db/showrooms/" + Name + "/" + file, bytes);
  }
  // The bytes go in as given; the tests end each name with CR LF.
  void WriteShowroomList(const String& Bytes) const { Dir.Write("data/.Vornaxis/db/showrooms.dat", Bytes); }
  // The launcher started with the showroom list loaded as the first scan does.
  void StartWithShowrooms() {
    StartLauncher();
    // The list is loaded explicitly after the start, so every test here begins from a loaded list.
    DMod->LoadShowroomDatabase();
  }
  void Select(const String& Name) {
    // A name not in the list gives IndexOf -1, which leaves nothing selected.
    FrmMain->ListShowrooms->SetItemIndex(FrmMain->ListShowrooms->Items()->IndexOf(Name));
    // Showing is called directly rather than through the click handler, so nothing is logged, as
    // the logging test below checks.
    DMod->ShowSelectedShowroom();
  }
  // CommaText joins the items with commas, as in "Dusk,OEM,Rain".
  static String ListedShowrooms() { return FrmMain->ListShowrooms->Items()->CommaText(); }
};

}  // namespace

TEST_F(ShowroomDatabase, LoadingFillsTheListTheSettingsBoxAndTheCounter) {
  WriteShowroomList("Dusk\r\nOEM\r\nRain\r\n");
  StartWithShowrooms();
  // The list keeps the order of the file.
  EXPECT_EQ(ListedShowrooms(), "Dusk,OEM,Rain");
  EXPECT_EQ(FrmMain->CboSettingsShowroom->Items()->CommaText(), "Dusk,OEM,Rain");
  EXPECT_EQ(FrmMain->CboSettingsShowroom->ItemIndex(), 1) << "OEM is chosen";
  EXPECT_EQ(FrmMain->SBarPaneNumShowrooms->Caption(), "3");
  EXPECT_TRUE(DMod->ShowroomListLoaded);
}

TEST_F(ShowroomDatabase, WithoutOEMOrAListFileNothingIsChosen) {
  // No list file is written, so the database is empty.
  StartWithShowrooms();
  EXPECT_EQ(ListedShowrooms(), "");
  // With no OEM entry to pick, the settings box selects nothing.
  EXPECT_EQ(FrmMain->CboSettingsShowroom->ItemIndex(), -1);
  EXPECT_EQ(FrmMain->SBarPaneNumShowrooms->Caption(), "0");
  EXPECT_TRUE(DMod->ShowroomListLoaded) << "an empty database is loaded too";
}

TEST_F(ShowroomDatabase, TheSelectedShowroomShowsItsNotesAndPreview) {
  WriteShowroomList("Dusk\r\nPlain\r\n");
  // Dusk has both notes and a preview, while Plain has only a scene file and so has neither.
  AddShowroomFolder("Dusk", {{"showroomnotes.dat", "Night lights\r\nsecond line\r\n"}, {"preview.jpg", JpegBytes()}});
  AddShowroomFolder("Plain", {{"VView.SCN", "x"}});
  StartWithShowrooms();
  Select("Dusk");
  EXPECT_EQ(FrmMain->MemoShowroomNotes->Lines()->Text(), "Night lights\r\nsecond line\r\n");
  // A showroom's own preview is stretched, while the built-in picture is not; 40 is the width
  // these checks take for the picture JpegBytes returns.
  EXPECT_TRUE(FrmMain->ImgShowroomPreview->Stretch());
  EXPECT_EQ(FrmMain->ImgShowroomPreview->Picture()->Width(), 40);

  Select("Plain");
  // Plain has no notes file, so the memo is emptied rather than keeping Dusk's notes.
  EXPECT_EQ(FrmMain->MemoShowroomNotes->Lines()->Text(), "");
  EXPECT_FALSE(FrmMain->ImgShowroomPreview->Stretch()) << "the built-in picture is shown as it is";
  EXPECT_NE(FrmMain->ImgShowroomPreview->Picture()->Width(), 40);
}

// A preview that cannot be shown (a damaged picture) shows as none and is
// told in a box, once the showroom's own notes are in the memo: nothing of the
// showroom shown before stays, and Save Notes saves this showroom's notes.
TEST_F(ShowroomDatabase, APreviewThatCannotBeShownLeavesNothingOfTheShowroomBefore) {
  WriteShowroomList("Dusk\r\nDamaged\r\n");
  AddShowroomFolder("Dusk", {{"showroomnotes.dat", "Night lights\r\n"}, {"preview.jpg", JpegBytes()}});
  // Damaged's preview bytes are no picture, so loading it fails after its notes are read.
  AddShowroomFolder("Damaged", {{"showroomnotes.dat", "Rain\r\n"}, {"preview.jpg", "\xFF\xD8 no picture"}});
  StartWithShowrooms();
  Select("Dusk");
  ASSERT_EQ(FrmMain->ImgShowroomPreview->Picture()->Width(), 40);
  // Told in a box, not raised: what the caller does after showing the
  // showroom (select it on the settings page, close a dialog) still happens.
  std::vector<String> told;
  // The handler replaces the message box: it records each message and answers OK at once, so no
  // modal box waits. The previous handler is kept so it can be restored.
  const TMessageDlgHandler previous = SetMessageDlgHandler([&](const String& Msg, TMsgDlgType, TMsgDlgButtons, int) {
    told.push_back(Msg);
    return mrOk;
  });
  bool after = false;
  // after is set only if Select returns normally; an exception skips it and is swallowed so that
  // the checks below still run.
  try {
    Select("Damaged");
    after = true;
  } catch (const Exception&) {
  }
  // Restored before the checks, so the ASSERT below cannot leave this handler in place for later
  // tests.
  SetMessageDlgHandler(previous);
  EXPECT_TRUE(after) << "the failure is not raised to the caller";
  EXPECT_EQ(told.size(), 1u) << "the damaged preview is told";
  EXPECT_EQ(FrmMain->MemoShowroomNotes->Lines()->Text(), "Rain\r\n");
  EXPECT_NE(FrmMain->ImgShowroomPreview->Picture()->Width(), 40) << "Dusk's preview is gone";
  EXPECT_FALSE(FrmMain->ImgShowroomPreview->Stretch());
  ASSERT_TRUE(FrmMain->BtnShowroomSaveNotes->Enabled());
  // Saving after the failure writes to Damaged's folder, and Dusk's notes file keeps its bytes.
  FrmMain->BtnShowroomSaveNotes->Click();
  EXPECT_EQ(Dir.Read("data/.Vornaxis/db/showrooms/Damaged/showroomnotes.dat"), "Rain\r\n");
  EXPECT_EQ(Dir.Read("data/.Vornaxis/db/showrooms/Dusk/showroomnotes.dat"), "Night lights\r\n");
}

// A click in the list logs the files it loads; the start's reselection and
// a refresh after an edit show the same without logging.
TEST_F(ShowroomDatabase, AClickLogsThePreviewAndNotesItLoads) {
  WriteShowroomList("Dusk\r\nPlain\r\n");
  AddShowroomFolder("Dusk", {{"showroomnotes.dat", "Night"}, {"preview.jpg", JpegBytes()}});
  AddShowroomFolder("Plain", {{"VView.SCN", "x"}});
  StartWithShowrooms();
  // The logged paths are full paths in the data store.
  const String folder = DataStore() + "db/showrooms/Dusk/";
  const std::vector<String> dusk = {"SHOWROOMS>New showroom selected: Dusk",
                                    "SHOWROOMS>Loading showroom preview image: " + folder + "preview.jpg",
                                    "SHOWROOMS>Loading showroom notes: " + folder + "showroomnotes.dat"};
  // The cases run in order against one launcher. A click on Dusk logs the selection, then the
  // preview, then the notes. A click on Plain logs only the selection, since it has neither file.
  // A direct show of Dusk logs nothing.
  struct {
    const char* Name;
    bool Clicked;
    std::vector<String> Logged;
  } const cases[] = {{"Dusk", true, dusk}, {"Plain", true, {"SHOWROOMS>New showroom selected: Plain"}}, {"Dusk", false, {}}};
  for (const auto& c : cases) {
    // The selection is set before either way of showing, as a click would leave it.
    FrmMain->ListShowrooms->SetItemIndex(FrmMain->ListShowrooms->Items()->IndexOf(c.Name));
    const auto show = [&] {
      // Clicked cases go through the form's click handler; the rest call ShowSelectedShowroom as
      // the start and a refresh do.
      c.Clicked ? FrmMain->ListShowroomsClick(FrmMain->ListShowrooms) : DMod->ShowSelectedShowroom();
    };
    // LoggedBy collects the log lines written while show runs.
    EXPECT_EQ(LoggedBy(show), c.Logged) << c.Name;
  }
}

TEST_F(ShowroomDatabase, DeletingRemovesTheFolderTheEntryAndWhatIsShown) {
  WriteShowroomList("OEM\r\nDusk\r\nRain\r\n");
  // Dusk's folder holds several files, all of which must go.
  AddShowroomFolder("Dusk", {{"VView.SCN", "x"}, {"dusk.mas", "y"}, {"showroomnotes.dat", "Night"}});
  AddShowroomFolder("Rain", {{"VView.SCN", "r"}});
  StartWithShowrooms();
  Select("Dusk");
  ASSERT_EQ(FrmMain->MemoShowroomNotes->Lines()->Text(), "Night\r\n");
  DMod->DeleteSelectedShowroom();
  EXPECT_FALSE(DataFileExists("db/showrooms/Dusk"));
  EXPECT_TRUE(DataFileExists("db/showrooms/Rain/VView.SCN"));
  // The list file is rewritten without Dusk, keeping the other entries in order with CR LF
  // endings.
  EXPECT_EQ(ReadDataFile("db/showrooms.dat"), "OEM\r\nRain\r\n");
  EXPECT_EQ(ListedShowrooms(), "OEM,Rain");
  EXPECT_EQ(FrmMain->CboSettingsShowroom->ItemIndex(), 0);
  EXPECT_EQ(FrmMain->SBarPaneNumShowrooms->Caption(), "2");
  EXPECT_EQ(FrmMain->MemoShowroomNotes->Lines()->Text(), "");
  // Width 0 means the image holds an empty picture, not Dusk's preview or the built-in one.
  EXPECT_EQ(FrmMain->ImgShowroomPreview->Picture()->Width(), 0);
}

// The settings page's showroom box keeps the showroom the mod's settings
// showed when another is deleted, as Save writes it; the default showroom
// takes the place of the one deleted.
TEST_F(ShowroomDatabase, DeletingKeepsTheShowroomTheSettingsShowUnlessItGoes) {
  // Shown is what the settings box selects before the delete, and After is what it must select
  // once Dusk is gone. Rain stays, Dusk gives way to OEM, and "" (IndexOf gives -1) leaves nothing
  // selected.
  const struct {
    const char* Shown;
    const char* After;
  } cases[] = {{"Rain", "Rain"}, {"Dusk", "OEM"}, {"", ""}};
  for (const auto& c : cases) {
    // Each case rebuilds the list and Dusk's folder, as the previous case deleted them.
    WriteShowroomList("OEM\r\nDusk\r\nRain\r\n");
    AddShowroomFolder("Dusk", {{"VView.SCN", "x"}});
    StartWithShowrooms();
    Select("Dusk");
    FrmMain->CboSettingsShowroom->SetItemIndex(FrmMain->CboSettingsShowroom->Items()->IndexOf(c.Shown));
    DMod->DeleteSelectedShowroom();
    EXPECT_EQ(FrmMain->CboSettingsShowroom->Items()->CommaText(), "OEM,Rain") << c.Shown;
    EXPECT_EQ(SelectedText(*FrmMain->CboSettingsShowroom), c.After) << c.Shown;
    // Closed so that the next case starts a fresh launcher.
    CloseLauncher();
  }
}

TEST_F(ShowroomDatabase, AFolderWithSubfoldersStaysWhileItsNameLeavesTheList) {
  WriteShowroomList("Dusk\r\n");
  // extra/readme.txt puts a subfolder inside Dusk's folder.
  AddShowroomFolder("Dusk", {{"VView.SCN", "x"}, {"extra/readme.txt", "keep"}});
  StartWithShowrooms();
  Select("Dusk");
  DMod->DeleteSelectedShowroom();
  // Only the files directly in the folder go; the subfolder and its file stay, so the folder
  // itself stays.
  EXPECT_FALSE(DataFileExists("db/showrooms/Dusk/VView.SCN"));
  EXPECT_TRUE(DataFileExists("db/showrooms/Dusk/extra/readme.txt"));
  // The list held only Dusk, so it is left empty.
  EXPECT_EQ(ReadDataFile("db/showrooms.dat"), "");
}

TEST_F(ShowroomDatabase, AListedNameThatLeadsOutOfTheDatabaseDeletesNoFiles) {
  // ".." would name the db folder itself, the parent of showrooms.
  WriteShowroomList("..\r\nDusk\r\n");
  Dir.Write("data/.Vornaxis/db/keep.txt", "mine");
  StartWithShowrooms();
  // The entry is selected without being shown, then deleted.
  FrmMain->ListShowrooms->SetItemIndex(0);
  DMod->DeleteSelectedShowroom();
  // The file in db beside the showrooms folder is untouched, yet the entry still leaves the list.
  EXPECT_EQ(ReadDataFile("db/keep.txt"), "mine");
  EXPECT_EQ(ReadDataFile("db/showrooms.dat"), "Dusk\r\n");
}

// The notes of a hand-edited entry that leads out of the database are not
// saved there (the user is told why), nor are the files there shown.
TEST_F(ShowroomDatabase, AListedNameThatLeadsOutOfTheDatabaseNeitherSavesNorShowsFilesThere) {
  // Seen from db/showrooms/, "../../escape" resolves to data/.Vornaxis/escape, where the test
  // places notes and a preview.
  WriteShowroomList("../../escape\r\n");
  Dir.Write("data/.Vornaxis/escape/showroomnotes.dat", "outside");
  Dir.Write("data/.Vornaxis/escape/preview.jpg", JpegBytes());
  StartWithShowrooms();
  Select("../../escape");
  // Neither the notes nor the preview outside the database are loaded.
  EXPECT_EQ(FrmMain->MemoShowroomNotes->Lines()->Text(), "");
  EXPECT_FALSE(FrmMain->ImgShowroomPreview->Stretch()) << "the built-in picture";

  FrmMain->MemoShowroomNotes->Lines()->Add("Night");
  // AnswerTaskDialog runs the click, answers the general OK dialog it opens and returns what that
  // dialog showed.
  const TShownTaskDialog told =
      AnswerTaskDialog(FrmMain->DlgTaskGenOK, [] { FrmMain->BtnShowroomSaveNotes->Click(); });
  // The file outside the database keeps its bytes.
  EXPECT_EQ(ReadDataFile("escape/showroomnotes.dat"), "outside");
  EXPECT_EQ(told.MainInstruction, "Invalid Showroom Name");
  EXPECT_EQ(told.Content,
            "The showroom name \"../../escape\" cannot name a folder of the showroom database.\nIts notes are not saved.");
  EXPECT_EQ(told.MainIcon, tdiError);
}

TEST_F(ShowroomDatabase, TheDeleteActionAsksFirstAndYesDeletes) {
  WriteShowroomList("Dusk\r\n");
  AddShowroomFolder("Dusk", {{"VView.SCN", "x"}});
  StartWithShowrooms();
  DMod->ActShowroomsDelete->SetEnabled(true);  // as on the Showrooms page
  // Nothing selected: no question.
  EXPECT_FALSE(AnswerTaskDialog(FrmMain->DlgTaskDeleteShowroom, [] { DMod->ActShowroomsDelete->Execute(); }).Shown);
  Select("Dusk");
  // NO comes first because it must leave the files, so YES still has a showroom to delete.
  for (const int answer : {IDNO, IDYES}) {
    TShownTaskDialog seen;
    // The handler answers the confirmation when it opens: it records the texts first, then sends
    // the task dialog a click on the button.
    AnswerNextModal([&seen, answer](TCustomForm* Form) {
      seen = {true, FrmMain->DlgTaskDeleteShowroom->MainInstruction(), FrmMain->DlgTaskDeleteShowroom->Content()};
      SendMessage(Form->Handle(), TDM_CLICK_BUTTON, answer);
    });
    DMod->ActShowroomsDelete->Execute();
    EXPECT_TRUE(seen.Shown);
    EXPECT_EQ(seen.MainInstruction, "Delete Showroom");
    EXPECT_EQ(seen.Content, "Really delete the selected showroom?");
    // The scene file survives only the NO answer.
    EXPECT_EQ(DataFileExists("db/showrooms/Dusk/VView.SCN"), answer == IDNO);
  }
}
