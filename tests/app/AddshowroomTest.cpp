/*
 * Tests the add-showroom flow: how PatchSceneFile rewrites a scene file's MASFile line, and the
 * add, edit and delete dialogs driven through the launcher's actions on a temporary data store.
 * The AddShowroom fixture writes a picked MAS, SCN and JPEG file and a showroom list holding OEM,
 * starts the launcher, loads the list and shows the showrooms page, where the showroom actions are
 * enabled. Add fills the dialog through FillAndConfirm and returns whether it opened and closed
 * and which message it showed. The tests then read the files written under the data store and the
 * lists on the main form.
 */
#include "app/Addshowroom.h"

#include <gtest/gtest.h>

#include "LauncherFixture.h"
#include "app/Editshowroom.h"
#include "components/settings/SDCTaskDialogConfig.h"
#include "framework/controls/StdEdits.h"
#include "framework/graphics/Jpeg.h"
#include "support/GuiTestSupport.h"

TEST(ShowroomSceneFile, TheFirstMASFileLineNamesTheMASFile) {
  struct Case {
    const char* what;
    String before;
    String after;
  } cases[] = {
      {"replaced", "[Scene]\r\nMASFile=old.mas\r\nView=1\r\n", "[Scene]\r\nMASFile=new.mas\r\nView=1\r\n"},
      {"indented, any case, trailing text lost", "\t  masfile=OLD.MAS // showroom\nView=1",
       "MASFile=new.mas\r\nView=1\r\n"},
      {"comments and blank lines skipped", "// MASFile=note.mas\r\n\r\n  \r\nMASFILE=old.mas\r\n",
       "// MASFile=note.mas\r\n\r\n  \r\nMASFile=new.mas\r\n"},
      {"only the first of two", "MASFile=a.mas\r\nMASFile=b.mas\r\n", "MASFile=new.mas\r\nMASFile=b.mas\r\n"},
      {"a blank before = does not match", "MASFile =old.mas\r\nMASFiles=x\r\n", "MASFile =old.mas\r\nMASFiles=x\r\n"},
      {"no such line: lines kept, CR LF", "View=1\nLight=2", "View=1\r\nLight=2\r\n"},
  };
  // Every case rewrites the same file, so each starts from its own before text.
  testing_support::TempDir dir;
  for (const Case& c : cases) {
    dir.Write("VView.SCN", c.before);
    // Only the first line whose key is MASFile in any case, after leading blanks and directly
    // followed by '=', is replaced whole. Lines starting with // are skipped. Every line, the last
    // too, is written back ending in CR LF.
    PatchSceneFile(dir.File("VView.SCN"), "new.mas");
    EXPECT_EQ(dir.Read("VView.SCN"), c.after) << c.what;
  }
}

namespace {

// The explicit length of 8 keeps the bytes after the embedded NUL, so the copied MAS file is
// checked byte for byte.
const String kMASBytes("MAS\0\x01\xFF\r\n", 8);

// The fields of the add dialog as a test fills them in.
struct TShowroomFields {
  String Name;
  String MASFile;
  String SCNFile;
  String Preview;
  String Notes;
};

class AddShowroom : public LauncherFixture {
protected:
  AddShowroom() {
    Dir.Write("picked/dusk.mas", kMASBytes);
    Dir.Write("picked/dusk.scn", "// scene\r\n  MASFile=original.mas\r\nView=1\r\n");
    Dir.Write("picked/dusk.jpg", JpegBytes());
    // The list starts with the single entry OEM, so an added showroom is listed second.
    Dir.Write("data/.Vornaxis/db/showrooms.dat", "OEM\r\n");
    StartLauncher();
    DMod->LoadShowroomDatabase();
    ShowPage(FrmMain->TabShowrooms);
  }

  // The page shown as a click on its tab shows it: the showroom actions are
  // enabled on the showrooms page only.
  static void ShowPage(TEcTabSheet* Page) {
    FrmMain->PgMain->SetActivePage(Page);
    // The change handler is called after setting the page, as a click on the tab would do, so the
    // actions' enabled state follows the page.
    FrmMain->PgMainChange(FrmMain->PgMain);
  }

  TShowroomFields Picked(const String& Name) const {
    return {Name, Dir.File("picked/dusk.mas"), Dir.File("picked/dusk.scn"), Dir.File("picked/dusk.jpg"),
            "Night lights\r\nsecond line"};
  }

  static TConfirmedDialog Add(const TShowroomFields& Fields) {
    return FillAndConfirm([] { DMod->ActShowroomsAdd->Execute(); },
                          [&Fields](TCustomForm* Form) {
                            auto* dialog = dynamic_cast<TFrmAddShowroom*>(Form);
                            // A failed ASSERT returns only from this lambda, so the test goes on
                            // and its later checks on the result fail instead.
                            ASSERT_NE(dialog, nullptr);
                            dialog->EditName->SetText(Fields.Name);
                            dialog->EditMASFile->SetText(Fields.MASFile);
                            dialog->EditSCNFile->SetText(Fields.SCNFile);
                            dialog->EditPreviewImg->SetText(Fields.Preview);
                            dialog->MemoNotes->SetText(Fields.Notes);
                          });
  }

  // Reads a file of one showroom's folder from the data store.
  String ShowroomFile(const String& Name, const String& File) const {
    return ReadDataFile("db/showrooms/" + Name + "/" + File);
  }
  static String Listed() { return FrmMain->ListShowrooms->Items()->CommaText(); }
};

}  // namespace

TEST_F(AddShowroom, CreatesTheRecordFromThePickedFilesAndListsItLast) {
  // The leading and trailing blanks are trimmed, so the folder and the list entry are both named
  // Dusk Light.
  const TConfirmedDialog run = Add(Picked("  Dusk Light "));
  ASSERT_TRUE(run.Opened);
  EXPECT_TRUE(run.Closed);
  EXPECT_FALSE(run.Message.Shown) << run.Message.MainInstruction;

  EXPECT_EQ(ShowroomFile("Dusk Light", "showroom.ini"),
            "[Showroom]\r\nName=Dusk Light\r\nMASFile=dusk.mas\r\nSCNFile=VView.SCN\r\n");
  EXPECT_EQ(ShowroomFile("Dusk Light", "dusk.mas"), kMASBytes);
  // The SCN file is copied as VView.SCN, with its MASFile line now naming the copied MAS file and
  // its indentation gone.
  EXPECT_EQ(ShowroomFile("Dusk Light", "VView.SCN"), "// scene\r\nMASFile=dusk.mas\r\nView=1\r\n");
  // The notes get a final CR LF.
  EXPECT_EQ(ShowroomFile("Dusk Light", "showroomnotes.dat"), "Night lights\r\nsecond line\r\n");
  ASSERT_TRUE(DataFileExists("db/showrooms/Dusk Light/preview.jpg"));
  TJPEGImage preview;
  preview.LoadFromFile(DataStore() + "db/showrooms/Dusk Light/preview.jpg");
  // The preview is stored at the width of the main form's preview image, not at its picked size.
  EXPECT_EQ(preview.Width(), FrmMain->ImgShowroomPreview->Width());

  EXPECT_EQ(Listed(), "OEM,\"Dusk Light\"");
  EXPECT_EQ(FrmMain->CboSettingsShowroom->Items()->CommaText(), "OEM,\"Dusk Light\"");
  // The status pane counts OEM and the new showroom.
  EXPECT_EQ(FrmMain->SBarPaneNumShowrooms->Caption(), "2");
  // Adding does not write the list file, while the edit test below shows that renaming does.
  EXPECT_EQ(ReadDataFile("db/showrooms.dat"), "OEM\r\n") << "the list file is written at exit";
  EXPECT_TRUE(FrmMain->SBarPaneAutoHint->AutoHint()) << "back on once the dialog closed";
}

TEST_F(AddShowroom, WithoutNotesOrPreviewNeitherFileIsMade) {
  TShowroomFields fields = Picked("Plain");
  fields.Preview = "";
  // Notes made only of blanks and line breaks count as none.
  fields.Notes = " \r\n ";
  ASSERT_TRUE(Add(fields).Closed);
  EXPECT_TRUE(DataFileExists("db/showrooms/Plain/VView.SCN"));
  EXPECT_FALSE(DataFileExists("db/showrooms/Plain/showroomnotes.dat"));
  EXPECT_FALSE(DataFileExists("db/showrooms/Plain/preview.jpg"));
}

TEST_F(AddShowroom, RefusedEntriesCreateNothingAndKeepTheDialogOpen) {
  struct Case {
    const char* what;
    TShowroomFields fields;
    const char* instruction;
  } cases[] = {
      {"no name", {" ", "x", "y", "", ""}, "Missing Information"},
      {"no MAS file", {"Dusk", "", "y", "", ""}, "Missing Information"},
      {"no SCN file", {"Dusk", "x", " ", "", ""}, "Missing Information"},
      {"a missing MAS file", {"Dusk", Dir.File("picked/none.mas"), Dir.File("picked/dusk.scn"), "", ""}, "Missing Files."},
      {"a missing SCN file", {"Dusk", Dir.File("picked/dusk.mas"), Dir.File("picked"), "", ""}, "Missing Files."},
      {"a listed name in other letters", Picked("oem"), "Duplicate Showroom Name"},
      {"a path", Picked("../Dusk"), "Invalid Showroom Name"},
      {"a parent folder", Picked(".."), "Invalid Showroom Name"},
      {"a separator", Picked("Dusk/Light"), "Invalid Showroom Name"},
      {"a trailing dot", Picked("Dusk."), "Invalid Showroom Name"},
  };
  // A refused entry leaves the dialog open and shows the given main instruction; the MAS and SCN
  // cases also cover a path that is a folder.
  for (const Case& c : cases) {
    const TConfirmedDialog run = Add(c.fields);
    EXPECT_FALSE(run.Closed) << c.what;
    EXPECT_EQ(run.Message.MainInstruction, c.instruction) << c.what;
  }
  // After all the refusals, neither the list nor its file has changed.
  EXPECT_EQ(Listed(), "OEM");
  EXPECT_EQ(Dir.Read("data/.Vornaxis/db/showrooms.dat"), "OEM\r\n");
  // No folder is left behind, wherever a refused name could have put one.
  for (const char* leftover : {"db/Dusk", "Dusk", "db/showrooms/Dusk", "db/showrooms/oem", "db/showrooms/Dusk."})
    EXPECT_FALSE(DataFileExists(leftover)) << leftover;
}

// A name the file system cannot take for a folder (too long) is refused
// with the system's reason for the folder, not as a copy that failed; the
// dialog stays open and nothing is listed.
TEST_F(AddShowroom, AFolderThatCannotBeMadeIsReportedWithItsReason) {
  // 300 characters is longer than a file name the file system accepts.
  const String name(300, 'n');
  const TConfirmedDialog run = Add(Picked(name));
  EXPECT_FALSE(run.Closed);
  EXPECT_EQ(run.Message.MainInstruction, "Folder Not Created");
  // The message gives the folder's full path and the system's reason on separate lines.
  EXPECT_EQ(run.Message.Content, "The showroom's folder could not be created in the database:\n" + DataStore() +
                                     "db/showrooms/" + name + "/\nFile name too long");
  EXPECT_EQ(Listed(), "OEM");
}

// The settings page's showroom box keeps the showroom the mod's settings
// showed when another is added, as Save writes it.
TEST_F(AddShowroom, AddingKeepsTheShowroomTheSettingsShow) {
  ASSERT_TRUE(Add(Picked("Dusk")).Closed);
  for (const char* shown : {"Dusk", ""}) {
    // IndexOf returns -1 for the empty name, which leaves no showroom selected, so both a chosen
    // showroom and none are checked.
    FrmMain->CboSettingsShowroom->SetItemIndex(FrmMain->CboSettingsShowroom->Items()->IndexOf(shown));
    ASSERT_TRUE(Add(Picked(String("Rain ") + (*shown ? shown : "none"))).Closed) << shown;
    EXPECT_EQ(SelectedText(*FrmMain->CboSettingsShowroom), shown);
  }
}

TEST_F(AddShowroom, AddedEditedRenamedAndDeletedThroughTheDialogs) {
  ASSERT_TRUE(Add(Picked("Dusk")).Closed);
  // Index 1 is Dusk, listed after OEM.
  FrmMain->ListShowrooms->SetItemIndex(1);
  const TConfirmedDialog edit = FillAndConfirm([] { FrmMain->ListShowroomsDblClick(FrmMain->ListShowrooms); },
                                               [](TCustomForm* Form) {
                                                 auto* dialog = dynamic_cast<TFrmEditShowroom*>(Form);
                                                 ASSERT_NE(dialog, nullptr);
                                                 EXPECT_EQ(dialog->EditName->Text(), "Dusk");
                                                 EXPECT_EQ(dialog->EditMASFile->Text(), "dusk.mas");
                                                 dialog->EditName->SetText("Night");
                                                 dialog->MemoNotes->SetText("Moon");
                                               });
  ASSERT_TRUE(edit.Closed) << edit.Message.MainInstruction;
  // The rename rewrote the list file right away.
  EXPECT_EQ(ReadDataFile("db/showrooms.dat"), "OEM\r\nNight\r\n");
  EXPECT_EQ(ShowroomFile("Night", "showroomnotes.dat"), "Moon\r\n");
  EXPECT_EQ(FrmMain->MemoShowroomNotes->Lines()->Text(), "Moon\r\n");

  const TShownTaskDialog asked = [&] {
    TShownTaskDialog seen;
    AnswerNextModal([&seen](TCustomForm* Task) {
      seen.Shown = true;
      // The confirmation is answered Yes by sending its button click to the dialog's window.
      SendMessage(Task->Handle(), TDM_CLICK_BUTTON, IDYES);
    });
    DMod->ActShowroomsDelete->Execute();
    SetModalStartHook(nullptr);
    return seen;
  }();
  EXPECT_TRUE(asked.Shown);
  EXPECT_EQ(Listed(), "OEM");
  EXPECT_FALSE(DataFileExists("db/showrooms/Night"));
  EXPECT_EQ(ReadDataFile("db/showrooms.dat"), "OEM\r\n");
}

TEST_F(AddShowroom, TheActionsFollowTheShowroomsPage) {
  ShowPage(FrmMain->TabMods);
  EXPECT_FALSE(DMod->ActShowroomsAdd->Enabled());
  EXPECT_FALSE(DMod->ActShowroomsEdit->Enabled());
  // With the actions disabled, executing Add opens no dialog.
  EXPECT_FALSE(FillAndConfirm([] { DMod->ActShowroomsAdd->Execute(); }, [](TCustomForm*) {}).Opened);
  ShowPage(FrmMain->TabShowrooms);
  EXPECT_TRUE(DMod->ActShowroomsAdd->Enabled());
  EXPECT_TRUE(DMod->ActShowroomsEdit->Enabled());
  // With nothing selected, the enabled Edit action still opens no dialog.
  FrmMain->ListShowrooms->SetItemIndex(-1);
  EXPECT_FALSE(FillAndConfirm([] { DMod->ActShowroomsEdit->Execute(); }, [](TCustomForm*) {}).Opened)
      << "no showroom selected";
}
