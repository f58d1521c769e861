/*
 * Exercises the edit-showroom dialog against one stored record, Dusk, which has its own folder in
 * the data store and sits in the list between OEM and Rain. The fixture writes the record's files
 * and a picked folder of replacement files, starts the launcher, loads the showroom database and
 * selects Dusk on the showrooms page. Each test opens the dialog through the edit action, fills it
 * in a callback and confirms it; the result says whether the dialog closed and which message it
 * showed. The checks then read the record's files, the list file and the main form's lists to see
 * which edits reached the disk and which were refused or left the record as it was.
 */
#include "app/Editshowroom.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "LauncherFixture.h"
#include "framework/controls/StdEdits.h"
#include "framework/core/MessageDialogs.h"
#include "framework/graphics/Jpeg.h"
#include "support/AnotherUser.h"
#include "support/GuiTestSupport.h"

namespace {

// Record settings naming the MAS and scene files in the Dusk folder. The scene file names the MAS
// file too, so replacing the MAS file must patch it.
const String kIni = "[Showroom]\r\nName=Dusk\r\nMASFile=dusk.mas\r\nSCNFile=VView.SCN\r\n";
const String kScene = "// scene\r\nMASFile=dusk.mas\r\nView=1\r\n";
// Holds an embedded NUL, so the length is given to keep all 8 bytes.
const String kMAS("MAS\0dusk", 8);
const String kNotes = "Night lights\r\n";

// The showroom Dusk as the add dialog leaves it, between OEM and Rain.
class EditShowroom : public LauncherFixture {
protected:
  EditShowroom() {
    // The list orders OEM, Dusk, Rain, so Dusk is at index 1, the place a rename replaces in
    // place.
    Dir.Write("data/.Vornaxis/db/showrooms.dat", "OEM\r\nDusk\r\nRain\r\n");
    WriteRecordFile("showroom.ini", kIni);
    WriteRecordFile("VView.SCN", kScene);
    WriteRecordFile("dusk.mas", kMAS);
    WriteRecordFile("preview.jpg", JpegBytes(40, 30));
    WriteRecordFile("showroomnotes.dat", kNotes);
    // Rain gets a folder of its own holding just its settings file.
    Dir.Write("data/.Vornaxis/db/showrooms/Rain/showroom.ini", "[Showroom]\r\nName=Rain\r\n");
    // Files outside the data store that tests pick as replacements; night.scn names a different
    // MAS file, which shows whether it was patched.
    Dir.Write("picked/night.mas", "MAS night");
    Dir.Write("picked/night.scn", "MASFile=somewhere.mas\r\n");
    StartLauncher();
    DMod->LoadShowroomDatabase();
    // The showroom actions are enabled on the showrooms page only.
    FrmMain->PgMain->SetActivePage(FrmMain->TabShowrooms);
    // The page-change handler is run after the switch so that the action state follows the new
    // page.
    FrmMain->PgMainChange(FrmMain->PgMain);
    Select("Dusk");
  }

  void WriteRecordFile(const String& File, const String& Bytes) const {
    Dir.Write("data/.Vornaxis/db/showrooms/Dusk/" + File, Bytes);
  }
  // Reads a file from the named record's folder; Name lets a test read the folder that a rename
  // moved to.
  String RecordFile(const String& File, const String& Name = "Dusk") const {
    return ReadDataFile("db/showrooms/" + Name + "/" + File);
  }
  // Absolute path of a Dusk record file, used to pick the record's own files or to make one
  // unreadable.
  String RecordPath(const String& File) const { return DataStore() + "db/showrooms/Dusk/" + File; }
  static void Select(const String& Name) {
    FrmMain->ListShowrooms->SetItemIndex(FrmMain->ListShowrooms->Items()->IndexOf(Name));
    // ShowSelectedShowroom is called after the index change so that the main form shows that
    // record's preview and notes.
    DMod->ShowSelectedShowroom();
  }

  // Runs the edit action and hands the dialog to Fill before it is confirmed; a form of another
  // class fails the assertion, and Fill is then skipped.
  static TConfirmedDialog Edit(const std::function<void(TFrmEditShowroom& Dialog)>& Fill) {
    return FillAndConfirm([] { DMod->ActShowroomsEdit->Execute(); },
                          [&Fill](TCustomForm* Form) {
                            auto* dialog = dynamic_cast<TFrmEditShowroom*>(Form);
                            ASSERT_NE(dialog, nullptr);
                            Fill(*dialog);
                          });
  }
  // The record's files and the list as they were before the edit.
  void ExpectRecordUnchanged(const String& What) const {
    EXPECT_EQ(RecordFile("showroom.ini"), kIni) << What;
    EXPECT_EQ(RecordFile("VView.SCN"), kScene) << What;
    EXPECT_EQ(RecordFile("dusk.mas"), kMAS) << What;
    EXPECT_TRUE(DataFileExists("db/showrooms/Dusk/preview.jpg")) << What;
    EXPECT_EQ(ReadDataFile("db/showrooms.dat"), "OEM\r\nDusk\r\nRain\r\n") << What;
    EXPECT_EQ(FrmMain->ListShowrooms->Items()->CommaText(), "OEM,Dusk,Rain") << What;
  }
};

}  // namespace

TEST_F(EditShowroom, ShowsTheRecordAndConfirmingWithoutChangesKeepsIt) {
  // Notes without a final line break are shown with one, and confirming writes them back that way.
  WriteRecordFile("showroomnotes.dat", "Night lights");
  const TConfirmedDialog run = Edit([](TFrmEditShowroom& Dialog) {
    EXPECT_EQ(Dialog.EditName->Text(), "Dusk");
    EXPECT_EQ(Dialog.EditMASFile->Text(), "dusk.mas");
    EXPECT_EQ(Dialog.EditSCNFile->Text(), "VView.SCN");
    EXPECT_EQ(Dialog.EditPreviewImg->Text(), "preview.jpg");
    EXPECT_TRUE(Dialog.EditPreviewImg->GetButtonVisible(TEcCustomButtonEdit::AltIndex));
    EXPECT_EQ(Dialog.MemoNotes->Lines()->Text(), "Night lights\r\n");
    EXPECT_EQ(Dialog.ShowroomIndex(), 1);
    // The status bar's auto hint is off while the dialog is open, and back on once it closes.
    EXPECT_FALSE(FrmMain->SBarPaneAutoHint->AutoHint());
  });
  ASSERT_TRUE(run.Closed) << run.Message.MainInstruction;
  ExpectRecordUnchanged("no changes");
  EXPECT_EQ(RecordFile("showroomnotes.dat"), "Night lights\r\n") << "the notes are written again";
  EXPECT_TRUE(FrmMain->SBarPaneAutoHint->AutoHint());
  EXPECT_EQ(FrmMain->ListShowrooms->ItemIndex(), 1);
  EXPECT_TRUE(FrmMain->ImgShowroomPreview->Stretch());
}

// A preview that cannot be shown once the edit is saved is told, and the
// dialog closes all the same: its changes are saved.
TEST_F(EditShowroom, APreviewThatCannotBeShownAfterTheEditStillClosesTheDialog) {
  // A preview file that is not a valid image: saving must still close the dialog, after telling of
  // it once.
  WriteRecordFile("preview.jpg", "\xFF\xD8 no picture");
  std::vector<String> told;
  // Message boxes are captured and answered OK, so the test does not wait on them; the old handler
  // is restored before the checks.
  const TMessageDlgHandler previous = SetMessageDlgHandler([&](const String& Msg, TMsgDlgType, TMsgDlgButtons, int) {
    told.push_back(Msg);
    return mrOk;
  });
  const TConfirmedDialog run = Edit([](TFrmEditShowroom& Dialog) { Dialog.MemoNotes->Lines()->SetText("Rain"); });
  SetMessageDlgHandler(previous);
  EXPECT_TRUE(run.Closed) << run.Message.MainInstruction;
  EXPECT_EQ(told.size(), 1u) << "the preview is told";
  EXPECT_EQ(RecordFile("showroomnotes.dat"), "Rain\r\n");
}

// The name edited, and the one a rename or a duplicate is told by, is the
// name the record stores; its files stay in the folder the list names.
TEST_F(EditShowroom, TheNameEditedIsTheStoredOneAndTheFilesStayInTheListedFolder) {
  // The stored name Other differs from the folder and list entry Dusk. The dialog must show Other,
  // and confirming with no changes must not move the folder.
  const String ini = "[Showroom]\r\nName=Other\r\nMASFile=dusk.mas\r\nSCNFile=VView.SCN\r\n";
  WriteRecordFile("showroom.ini", ini);
  ASSERT_TRUE(Edit([](TFrmEditShowroom& Dialog) { EXPECT_EQ(Dialog.EditName->Text(), "Other"); }).Closed);
  EXPECT_EQ(FrmMain->ListShowrooms->Items()->CommaText(), "OEM,Dusk,Rain");
  EXPECT_EQ(RecordFile("showroom.ini"), ini);
  EXPECT_EQ(RecordFile("VView.SCN"), kScene);
  EXPECT_FALSE(DataFileExists("db/showrooms/Other"));

  // Dusk is listed and differs from the stored name Other, so choosing it is a rename onto an
  // existing entry and is refused.
  const TConfirmedDialog listed = Edit([](TFrmEditShowroom& Dialog) { Dialog.EditName->SetText("Dusk"); });
  EXPECT_FALSE(listed.Closed);
  EXPECT_EQ(listed.Message.MainInstruction, "Duplicate Showroom Name");

  // Renaming to Night replaces Dusk in the list at the same place and moves the Dusk folder, files
  // and all, to Night.
  ASSERT_TRUE(Edit([](TFrmEditShowroom& Dialog) { Dialog.EditName->SetText("Night"); }).Closed);
  EXPECT_EQ(FrmMain->ListShowrooms->Items()->CommaText(), "OEM,Night,Rain");
  EXPECT_EQ(RecordFile("showroom.ini", "Night"), "[Showroom]\r\nName=Night\r\nMASFile=dusk.mas\r\nSCNFile=VView.SCN\r\n");
  EXPECT_EQ(RecordFile("dusk.mas", "Night"), kMAS);
  EXPECT_FALSE(DataFileExists("db/showrooms/Dusk"));
}

TEST_F(EditShowroom, ABrowsedMASFileReplacesTheOldOneAndThePatchNamesIt) {
  const TConfirmedDialog run = Edit([this](TFrmEditShowroom& Dialog) {
    // The browse button opens a file dialog; the queued answer types the picked path and presses
    // OK.
    AnswerNextModal([this](TCustomForm* Files) {
      EXPECT_EQ(Files->Caption(), "Browse for the showroom's .MAS file");
      Find<TEdit>(Files, "FileName")->SetText(Dir.File("picked/night.mas"));
      ClickControl(Files, "OK");
    });
    GuiTest::Click(Dialog.EditMASFile->GetButton(TEcCustomButtonEdit::MainIndex));
    EXPECT_EQ(Dialog.EditMASFile->Text(), Dir.File("picked/night.mas"));
  });
  ASSERT_TRUE(run.Closed) << run.Message.MainInstruction;
  // The old MAS file is deleted and the new one is copied in under its own name. Both the settings
  // and the scene file's MASFile line are renamed to it.
  EXPECT_FALSE(DataFileExists("db/showrooms/Dusk/dusk.mas"));
  EXPECT_EQ(RecordFile("night.mas"), "MAS night");
  EXPECT_EQ(RecordFile("showroom.ini"), "[Showroom]\r\nName=Dusk\r\nMASFile=night.mas\r\nSCNFile=VView.SCN\r\n");
  EXPECT_EQ(RecordFile("VView.SCN"), "// scene\r\nMASFile=night.mas\r\nView=1\r\n");
}

// The scene file is patched when the MAS file is replaced, a new scene file
// in the same edit too; a new scene file alone is kept as it came.
TEST_F(EditShowroom, TheSceneFileIsPatchedOnlyWhenTheMASFileIsReplaced) {
  struct Case {
    const char* what;
    const char* masFile;
    const char* scene;
    const char* storedMAS;
  } cases[] = {
      {"a new scene file alone", "dusk.mas", "MASFile=somewhere.mas\r\n", "dusk.mas"},
      {"a new scene file and a new MAS file", "picked/night.mas", "MASFile=night.mas\r\n", "night.mas"},
  };
  // Both cases run on one record, in order, so the second starts from what the first saved.
  for (const Case& c : cases) {
    // The unchanged name dusk.mas stays bare, as the dialog showed it; any other MAS name becomes
    // a full path under the test folder.
    const String mas = c.masFile == String("dusk.mas") ? String(c.masFile) : Dir.File(c.masFile);
    ASSERT_TRUE(Edit([&](TFrmEditShowroom& Dialog) {
                  Dialog.EditMASFile->SetText(mas);
                  Dialog.EditSCNFile->SetText(Dir.File("picked/night.scn"));
                }).Closed)
        << c.what;
    // The scene file keeps its stored name VView.SCN whatever file was picked; its content is
    // either the picked file as it came or that file with its MASFile line patched.
    EXPECT_EQ(RecordFile("VView.SCN"), c.scene) << c.what;
    EXPECT_EQ(RecordFile("showroom.ini"),
              String("[Showroom]\r\nName=Dusk\r\nMASFile=") + c.storedMAS + "\r\nSCNFile=VView.SCN\r\n")
        << c.what;
  }
}

TEST_F(EditShowroom, PickingTheRecordsOwnFilesChangesNothing) {
  ASSERT_TRUE(Edit([this](TFrmEditShowroom& Dialog) {
                Dialog.EditMASFile->SetText(RecordPath("dusk.mas"));
                Dialog.EditSCNFile->SetText(RecordPath("VView.SCN"));
                Dialog.EditPreviewImg->SetText(RecordPath("preview.jpg"));
              }).Closed);
  ExpectRecordUnchanged("own files");
  // Picking the record's own files by full path must not copy, patch or re-encode them. The
  // preview matching the original 40 by 30 bytes shows it was not converted again.
  EXPECT_EQ(RecordFile("preview.jpg"), JpegBytes(40, 30)) << "not converted again";
}

TEST_F(EditShowroom, AStoredFileNameOutsideTheRecordIsNeverRemoved) {
  Dir.Write("data/.Vornaxis/db/keep.mas", "not the record's");
  // From the Dusk folder, ../../keep.mas resolves to db/keep.mas, a file outside the record.
  WriteRecordFile("showroom.ini", "[Showroom]\r\nName=Dusk\r\nMASFile=../../keep.mas\r\nSCNFile=../../keep.mas\r\n");
  ASSERT_TRUE(Edit([this](TFrmEditShowroom& Dialog) {
                Dialog.EditMASFile->SetText(Dir.File("picked/night.mas"));
                Dialog.EditSCNFile->SetText(Dir.File("picked/night.scn"));
              }).Closed);
  // Replacing both files must not delete the file the old names reached; the new scene is stored
  // as VView.SCN.
  EXPECT_EQ(ReadDataFile("db/keep.mas"), "not the record's");
  EXPECT_EQ(RecordFile("showroom.ini"), "[Showroom]\r\nName=Dusk\r\nMASFile=night.mas\r\nSCNFile=VView.SCN\r\n");
}

TEST_F(EditShowroom, RenamingMovesTheFolderAndRewritesTheList) {
  // The blanks around the name are trimmed, so the rename is to Night.
  const TConfirmedDialog run = Edit([](TFrmEditShowroom& Dialog) { Dialog.EditName->SetText(" Night "); });
  ASSERT_TRUE(run.Closed) << run.Message.MainInstruction;
  EXPECT_FALSE(DataFileExists("db/showrooms/Dusk"));
  EXPECT_EQ(RecordFile("showroom.ini", "Night"), "[Showroom]\r\nName=Night\r\nMASFile=dusk.mas\r\nSCNFile=VView.SCN\r\n");
  EXPECT_EQ(RecordFile("dusk.mas", "Night"), kMAS);
  EXPECT_EQ(ReadDataFile("db/showrooms.dat"), "OEM\r\nNight\r\nRain\r\n");
  // The showrooms list and the settings page's box both carry the new name, and the main form
  // still shows the record's notes.
  EXPECT_EQ(SelectedText(*FrmMain->ListShowrooms), "Night");
  EXPECT_EQ(FrmMain->CboSettingsShowroom->Items()->CommaText(), "OEM,Night,Rain");
  EXPECT_EQ(FrmMain->MemoShowroomNotes->Lines()->Text(), kNotes);
}

// The settings page's showroom box keeps the showroom the mod's settings
// showed through a rename, as Save writes it: an unrelated showroom renamed
// leaves it, the one it showed is shown under its new name.
TEST_F(EditShowroom, ARenameKeepsTheShowroomTheSettingsShow) {
  // Cases run in order on one record: Dusk to Night with Rain shown, then Night back to Dusk while
  // Night is shown, then Dusk to Night with nothing selected in the box.
  const struct {
    const char* From;
    const char* To;
    const char* Shown;  // in the settings box before the rename
    const char* After;
  } cases[] = {{"Dusk", "Night", "Rain", "Rain"}, {"Night", "Dusk", "Night", "Dusk"}, {"Dusk", "Night", "", ""}};
  for (const auto& c : cases) {
    Select(c.From);
    FrmMain->CboSettingsShowroom->SetItemIndex(FrmMain->CboSettingsShowroom->Items()->IndexOf(c.Shown));
    ASSERT_TRUE(Edit([&](TFrmEditShowroom& Dialog) { Dialog.EditName->SetText(c.To); }).Closed) << c.From;
    // Only a box that shows the renamed showroom follows it to its new name; any other selection,
    // including none, stays as it was.
    EXPECT_EQ(SelectedText(*FrmMain->CboSettingsShowroom), c.After) << c.From << " showing " << c.Shown;
  }
}

// Notes the user cannot read are shown as such and left as they are: the
// dialog neither saves over them nor, its memo holding no notes, deletes
// them.
TEST_F(EditShowroom, NotesThatCannotBeReadAreLeftAsTheyAre) {
  // Messages are processed before the user switch, so the window system has been reached before
  // it.
  Application->ProcessMessages();
  TConfirmedDialog run;
  {
    // Inside this scope the notes file is unreadable, and both the main form and the dialog must
    // show the notes read-only.
    const TAsAnotherUser user({Dir.Path()}, {RecordPath("showroomnotes.dat")});
    Select("Dusk");
    EXPECT_TRUE(FrmMain->MemoShowroomNotes->ReadOnly());
    EXPECT_FALSE(FrmMain->BtnShowroomSaveNotes->Enabled());
    run = Edit([](TFrmEditShowroom& Dialog) {
      EXPECT_TRUE(Dialog.MemoNotes->ReadOnly());
      EXPECT_EQ(Dialog.MemoNotes->Lines()->Strings(0), "These notes cannot be read.");
      EXPECT_NE(Dialog.MemoNotes->Text().find("Permission denied"), String::npos) << Dialog.MemoNotes->Text();
      // Clearing the memo that holds the read error must not count as deleting the notes: the file
      // keeps its bytes.
      Dialog.MemoNotes->Clear();
    });
  }
  EXPECT_TRUE(run.Closed) << run.Message.Content;
  EXPECT_EQ(RecordFile("showroomnotes.dat"), kNotes);
  Select("Dusk");
  EXPECT_EQ(FrmMain->MemoShowroomNotes->Lines()->Text(), kNotes);
  EXPECT_FALSE(FrmMain->MemoShowroomNotes->ReadOnly());
  EXPECT_TRUE(FrmMain->BtnShowroomSaveNotes->Enabled());
}

// A rename stores the record's new name before its folder moves. When the
// name cannot be stored (the record's folder is read-only), or the folder
// cannot move (the showrooms folder is), the folder, its settings file and
// the list stay as they were: the record opens again under its name.
TEST_F(EditShowroom, ARenameThatCannotBeCompletedLeavesTheRecordAsItWas) {
  // With the notes gone, the rename is the only write the confirm makes, so each case fails just
  // at the step its read-only folder blocks.
  ASSERT_TRUE(DeleteFile(RecordPath("showroomnotes.dat")));  // nothing else to write
  Select("Dusk");
  struct Case {
    const char* readOnly;
    const char* content;
  } cases[] = {
      {"db/showrooms/Dusk", "The showroom's new name could not be stored:\nUnable to write to "},
      {"db/showrooms", "The showroom's folder could not be renamed to:\n"},
  };
  for (const Case& c : cases) {
    // The first case makes the record's folder read-only, so storing the new name in its settings
    // fails. The second makes the showrooms folder read-only, so moving the record's folder fails.
    const String folder = DataStore() + c.readOnly;
    TConfirmedDialog run;
    {
      const TAsAnotherUser user({Dir.Path()}, {});
      // Mode 0555 drops write permission for everyone; it is set back to 0755 before the scope
      // ends so that later cases can write again.
      ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
      run = Edit([](TFrmEditShowroom& Dialog) { Dialog.EditName->SetText("Night"); });
      ::chmod(folder.c_str(), 0755);
    }
    EXPECT_FALSE(run.Closed) << c.readOnly;
    EXPECT_EQ(run.Message.MainInstruction, "Rename Failed") << c.readOnly;
    EXPECT_TRUE(run.Message.Content.starts_with(c.content)) << run.Message.Content;
    ExpectRecordUnchanged(c.readOnly);
    EXPECT_FALSE(DataFileExists("db/showrooms/Night")) << c.readOnly;
  }
  // After both failures the dialog still opens the record under Dusk, with its MAS file.
  const TConfirmedDialog again = Edit([](TFrmEditShowroom& Dialog) {
    EXPECT_EQ(Dialog.EditName->Text(), "Dusk");
    EXPECT_EQ(Dialog.EditMASFile->Text(), "dusk.mas");
  });
  EXPECT_TRUE(again.Closed) << again.Message.MainInstruction;
}

TEST_F(EditShowroom, ALetterCaseChangeIsNoRename) {
  // DUSK differs only in letter case, so it is no rename and nothing is written.
  ASSERT_TRUE(Edit([](TFrmEditShowroom& Dialog) { Dialog.EditName->SetText("DUSK"); }).Closed);
  ExpectRecordUnchanged("letter case");
}

TEST_F(EditShowroom, RefusedEditsChangeNothing) {
  // A folder that exists without a list entry still blocks the name Left over.
  Dir.Write("data/.Vornaxis/db/showrooms/Left over/x", "");
  // The name rain matches the listed Rain whatever the case. ../Dusk2 holds a path and would reach
  // db/Dusk2. A blank MAS name is missing information.
  struct Case {
    const char* what;
    const char* name;
    const char* masFile;
    const char* instruction;
  } cases[] = {
      {"a listed name", "rain", "dusk.mas", "Duplicate Showroom Name"},
      {"a folder outside the list", "Left over", "dusk.mas", "Duplicate Showroom Name"},
      {"a path", "../Dusk2", "dusk.mas", "Invalid Showroom Name"},
      {"no MAS file", "Dusk", " ", "Missing Information"},
  };
  for (const Case& c : cases) {
    // Each case also changes the scene file, clears the preview and edits the notes, so a refusal
    // must keep all of these off the disk.
    const TConfirmedDialog run = Edit([this, &c](TFrmEditShowroom& Dialog) {
      Dialog.EditName->SetText(c.name);
      Dialog.EditMASFile->SetText(c.masFile);
      Dialog.EditSCNFile->SetText(Dir.File("picked/night.scn"));
      Dialog.EditPreviewImg->SetText("");
      Dialog.MemoNotes->SetText("changed");
    });
    EXPECT_FALSE(run.Closed) << c.what;
    EXPECT_EQ(run.Message.MainInstruction, c.instruction) << c.what;
    ExpectRecordUnchanged(c.what);
    EXPECT_EQ(RecordFile("showroomnotes.dat"), kNotes) << c.what;
  }
  EXPECT_FALSE(DataFileExists("db/Dusk2"));
}

TEST_F(EditShowroom, TheSecondPreviewButtonClearsAndRestoresThePreview) {
  const auto clearAndPressAgain = [](TFrmEditShowroom& Dialog, bool Again) {
    // The second button toggles: the first click clears the preview name and turns the button into
    // a reset, and the second restores preview.jpg and turns it back.
    TControl* button = Dialog.EditPreviewImg->GetButton(TEcCustomButtonEdit::AltIndex);
    GuiTest::Click(button);
    EXPECT_EQ(Dialog.EditPreviewImg->Text(), "");
    EXPECT_EQ(Dialog.EditPreviewImg->GetButtonKind(TEcCustomButtonEdit::AltIndex), TButtonKind::bkAccept);
    EXPECT_EQ(Dialog.EditPreviewImg->GetButtonHint(TEcCustomButtonEdit::AltIndex),
              "Reset to current value|Reset to current value");
    if (!Again) return;
    GuiTest::Click(button);
    EXPECT_EQ(Dialog.EditPreviewImg->Text(), "preview.jpg");
    EXPECT_EQ(Dialog.EditPreviewImg->GetButtonKind(TEcCustomButtonEdit::AltIndex), TButtonKind::bkReject);
  };
  // The preview is cleared and then restored, so its file stays.
  ASSERT_TRUE(Edit([&](TFrmEditShowroom& Dialog) { clearAndPressAgain(Dialog, true); }).Closed);
  EXPECT_TRUE(DataFileExists("db/showrooms/Dusk/preview.jpg")) << "restored: kept";

  ASSERT_TRUE(Edit([&](TFrmEditShowroom& Dialog) {
                clearAndPressAgain(Dialog, false);
                // Notes of blanks only count as none. The preview and notes files are both
                // deleted, and the main form falls back to the built-in picture, unstretched.
                Dialog.MemoNotes->SetText("  ");
              }).Closed);
  EXPECT_FALSE(DataFileExists("db/showrooms/Dusk/preview.jpg"));
  EXPECT_FALSE(DataFileExists("db/showrooms/Dusk/showroomnotes.dat"));
  EXPECT_FALSE(FrmMain->ImgShowroomPreview->Stretch()) << "the built-in picture";
  EXPECT_EQ(FrmMain->MemoShowroomNotes->Lines()->Text(), "");
}

TEST_F(EditShowroom, ANewPreviewIsConvertedToThePreviewSize) {
  // A 400 by 300 picture is picked, and the stored preview must be scaled to the preview control's
  // width.
  Dir.Write("picked/big.jpg", JpegBytes(400, 300));
  ASSERT_TRUE(Edit([this](TFrmEditShowroom& Dialog) { Dialog.EditPreviewImg->SetText(Dir.File("picked/big.jpg")); })
                  .Closed);
  TJPEGImage preview;
  preview.LoadFromFile(RecordPath("preview.jpg"));
  EXPECT_EQ(preview.Width(), FrmMain->ImgShowroomPreview->Width());
  EXPECT_EQ(FrmMain->ImgShowroomPreview->Picture()->Width(), FrmMain->ImgShowroomPreview->Width());
}
