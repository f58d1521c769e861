/*
 * Tests showroom packs: zip archives that hold a showroom's folder and whose comment carries a
 * pack marker line, a name marker line and the showroom's notes. The free functions are tested
 * alone first: building and reading the comment, checking names and entry paths, and making
 * temporary folders. The ShowroomPackages fixture then drives the data module's create and import
 * actions through their file and task dialogs. It checks the archives it makes with the unzip
 * tool, and checks the database, list and temporary folder after each import.
 */
#include "app/ShowroomPackage.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "LauncherFixture.h"
#include "components/settings/SDCTaskDialogConfig.h"
#include "components/zip/ZipArchiver.h"
#include "framework/controls/StdEdits.h"
#include "framework/core/FileSystem.h"
#include "support/AnotherUser.h"
#include "support/GuiTestSupport.h"
#include "support/ScopedEnv.h"

namespace {

// The pack marker line alone, used to build the comments in the cases below.
const String kPack = "{#RFVORNAXIS_SHOWROOM_PACK#}";

}  // namespace

TEST(ShowroomPackageComment, MarkerLinesThenTrimmedNotesAfterABlankLine) {
  // Each case gives the name, the notes and the exact comment expected. The markers come first,
  // each on its own line ended by a line feed, and the notes follow after an empty line, trimmed
  // of blanks at both ends. Notes that are all blanks leave no empty line and no notes, while
  // inner CR LF line ends stay as they are.
  struct Case {
    const char* name;
    const char* notes;
    const char* comment;
  } cases[] = {
      {"Dusk", "Night lights", "{#RFVORNAXIS_SHOWROOM_PACK#}\n{#RFVORNAXIS_SHOWROOM_NAME=Dusk#}\n\nNight lights"},
      {"Dusk", " \r\n\t ", "{#RFVORNAXIS_SHOWROOM_PACK#}\n{#RFVORNAXIS_SHOWROOM_NAME=Dusk#}"},
      {"A b", "\r\nline 1\r\nline 2\r\n",
       "{#RFVORNAXIS_SHOWROOM_PACK#}\n{#RFVORNAXIS_SHOWROOM_NAME=A b#}\n\nline 1\r\nline 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShowroomPackageComment(c.name, c.notes), c.comment) << c.name;
}

TEST(ShowroomPackageComment, NameReadBackOnlyFromAPackageComment) {
  // The name is read only when the first line is the pack marker and the second is the name
  // marker. A name marker in the notes is ignored, and a name holding '#' and braces is read back
  // whole. A marker alone, a marker line elsewhere or a missing name line is no package. In the
  // blanks case, the blank before the name marker ends up at the front of the name, as " Dusk"
  // shows.
  struct Case {
    String comment;
    bool isPackage;
    String name;
  } cases[] = {
      {ShowroomPackageComment("Dusk", "Night lights"), true, "Dusk"},
      {ShowroomPackageComment("Dusk #2 {x}", "{#RFVORNAXIS_SHOWROOM_NAME=Other#}"), true, "Dusk #2 {x}"},
      {"", false, ""},
      {kPack, false, ""},
      {kPack + "\n", false, ""},
      {"notes\n" + kPack + "\n{#RFVORNAXIS_SHOWROOM_NAME=Dusk#}", false, ""},
      {kPack + "\nnotes\n{#RFVORNAXIS_SHOWROOM_NAME=Dusk#}", false, ""},
      // The markers are recognised in any case and with blanks around them...
      {"  {#rfvornaxis_showroom_pack#} \n {#RFVORNAXIS_SHOWROOM_NAME=Dusk#}", true, " Dusk"},
      // ...but only their exact spelling leaves the name.
      {kPack + "\n{#rfvornaxis_showroom_name=Dusk#}", true, "{#rfvornaxis_showroom_name=Dusk"},
      // Lines end at line feeds alone: a carriage return stays in the name.
      {kPack + "\r\n{#RFVORNAXIS_SHOWROOM_NAME=Dusk#}\r\n\r\nnotes", true, "Dusk\r"},
  };
  for (const Case& c : cases) {
    // The name starts empty, and a comment that is no package must leave it so.
    String name;
    EXPECT_EQ(ReadShowroomPackageName(c.comment, name), c.isPackage) << c.comment;
    EXPECT_EQ(name, c.name) << c.comment;
  }
}

TEST(ShowroomPackageNames, OnlyPlainFolderNamesAreSafe) {
  // Accepted: ordinary names, names with inner or leading dots, brace and '=' characters, and
  // letters outside ASCII.
  for (const char* name : {"Dusk", "OEM", "Night Lights 2", "a.b", ".hidden", "{#x=y", "Zoë"})
    EXPECT_TRUE(IsSafeShowroomName(name)) << name;
  // Refused: empty, "." and "..", either path separator, a drive colon, control characters and
  // DEL, a trailing dot or blank, and an embedded NUL, which the length 3 keeps in the String.
  for (const String& name : {String(), String("."), String(".."), String("a/b"), String("..\\x"), String("C:x"),
                            String("Dusk\r"), String("tab\there"), String("del\x7F"), String("Dusk."),
                            String("Dusk "), String("a\0b", 3)})
    EXPECT_FALSE(IsSafeShowroomName(name)) << name;
}

TEST(ShowroomPackageNames, EntriesMustStayInsideTheShowroomFolder) {
  // An entry belongs when it starts with the exact name and a separator of either kind. A bare
  // "Dusk\" is the folder itself, and ".." inside a longer segment is harmless.
  for (const char* entry : {"Dusk\\VView.SCN", "Dusk/dusk.mas", "Dusk\\", "Dusk/sub/preview.jpg", "Dusk\\a..b"})
    EXPECT_TRUE(PackageEntryInShowroom(entry, "Dusk")) << entry;
  // Refused: the bare name, another case or folder, a top-level entry, any ".", ".." or empty
  // segment, a leading separator, a name that only begins with Dusk, and a climb back out through
  // "..".
  for (const char* entry : {"Dusk", "dusk\\VView.SCN", "Other\\VView.SCN", "VView.SCN", "..\\Dusk\\x",
                            "Dusk\\..\\Other\\x", "Dusk\\..", "Dusk\\.\\x", "Dusk\\\\x", "/Dusk/x", "DuskX\\y",
                            "Dusk\\sub\\..\\..\\x"})
    EXPECT_FALSE(PackageEntryInShowroom(entry, "Dusk")) << entry;
}

TEST(ShowroomPackageTempFolder, EachCallMakesANewEmptyFolderInTheTemporaryFolder) {
  // Two calls in a row must give different folders.
  const String first = CreatePackageTempFolder();
  const String second = CreatePackageTempFolder();
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  for (const String& folder : {first, second}) {
    EXPECT_TRUE(DirectoryExists(folder));
    // Dropping the trailing separator and taking the path part gives the folder's parent, which
    // must be the temporary folder itself.
    EXPECT_EQ(ExtractFilePath(ExcludeTrailingPathDelimiter(folder)), GetTempPath());
    TSearchRec found;
    int entries = 0;
    // A fresh folder lists only its . and .. entries.
    for (int r = FindFirst(folder + "*", faAnyFile, found); r == 0; r = FindNext(found)) ++entries;
    FindClose(found);
    EXPECT_EQ(entries, 2) << "only . and ..";
    // RemoveDir also cleans up, and it succeeds only on an empty folder.
    EXPECT_TRUE(RemoveDir(folder));
  }
}

// ---------------------------------------------------------------------------
// Creating and importing packages through the data module's actions

namespace {

// Quotes Text for a POSIX shell: each ' becomes '\'' inside single quotes, so "it's" gives
// 'it'\''s'.
String Quote(const String& Text) { return "'" + StringReplace(Text, "'", "'\\''", {rfReplaceAll}) + "'"; }

// What the command writes to its standard output.
String CommandOutput(const String& Command) {
  // Reads until fread returns 0; when popen fails, the output is empty.
  String output;
  if (FILE* pipe = popen(Command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

// The packages made for these tests by another zip tool.
String CorpusFile(const String& Name) { return String(VORNAXIS_TEST_SOURCE_DIR) + "data/" + Name; }

class ShowroomPackages : public LauncherFixture {
protected:
  // The tmp folder must exist before TMPDIR points at it, and .keep is the one file expected to
  // remain there after an import.
  ShowroomPackages() { Dir.Write("tmp/.keep", ""); }

  void AddShowroom(const String& Name, std::initializer_list<std::pair<String, String>> Files) const {
    for (const auto& [file, bytes] : Files) Dir.Write(ShowroomFile(Name, file), bytes);
    // The name is appended to the list file with CR LF, after any names already there.
    Dir.Write("data/.Vornaxis/db/showrooms.dat", Dir.Read("data/.Vornaxis/db/showrooms.dat") + Name + "\r\n");
  }
  // Data picks the data folder below the test's folder, such as "fresh" for a second store.
  static String ShowroomFile(const String& Name, const String& File, const String& Data = "data") {
    return Data + "/.Vornaxis/db/showrooms/" + Name + "/" + File;
  }
  void StartWithShowrooms() {
    StartLauncher();
    DMod->LoadShowroomDatabase();
  }
  static void Select(const String& Name) {
    FrmMain->ListShowrooms->SetItemIndex(FrmMain->ListShowrooms->Items()->IndexOf(Name));
    DMod->ShowSelectedShowroom();
  }

  // Runs Action, answering its file dialog with Path and then recording the
  // task dialog that follows (answered with OK).
  static TShownTaskDialog WithFileChosen(const String& Path, TAction* Action) {
    TShownTaskDialog seen;
    TSDCTaskDialog* dialog = FrmMain->DlgTaskGenOK;
    // The file dialog's handler arms the next handler before clicking OK, so the task dialog the
    // action opens afterwards is answered too.
    AnswerNextModal([&](TCustomForm* Files) {
      Find<TEdit>(Files, "FileName")->SetText(Path);
      AnswerNextModal([&](TCustomForm* Task) {
        // The dialog's texts and icon are read while it is open.
        seen = {true, dialog->MainInstruction(), dialog->Content(), dialog->MainIcon()};
        SendMessage(Task->Handle(), TDM_CLICK_BUTTON, IDOK);
      });
      ClickControl(Files, "OK");
    });
    Action->Execute();
    // Clears a handler still armed when no task dialog came, so it cannot answer a later dialog.
    SetModalStartHook(nullptr);
    return seen;
  }
  static TShownTaskDialog Import(const String& Package) { return WithFileChosen(Package, DMod->ActShowroomsImportPkg); }

  // An archive holding only the comment.
  String PackageWithComment(const String& Comment) const {
    // A new unique file in the test's folder, overwritten by the archive.
    const String file = GetTempFileName(Dir.Path(), "pkg");
    TZipArchiver zip(nullptr);
    zip.SetFileName(file);
    zip.OpenArchive(zaopen::Create);
    zip.SetComment(Comment);
    zip.CloseArchive();
    return file;
  }

  // A package with Comment of the files below Folder (each a path below it
  // and its bytes), stored under Folder's name.
  String PackageOf(const String& Comment, const String& Folder,
                   std::initializer_list<std::pair<String, String>> Files) const {
    for (const auto& [file, bytes] : Files) Dir.Write("packed/" + Folder + "/" + file, bytes);
    const String file = GetTempFileName(Dir.Path(), "pkg");
    TZipArchiver zip(nullptr);
    zip.SetFileName(file);
    // Paths in the archive are relative to packed/, so each entry starts with Folder's name.
    zip.SetBaseDir(Dir.File("packed/"));
    zip.OpenArchive(zaopen::Create);
    zip.SetComment(Comment);
    zip.AddFiles(Folder + "\\*.*", 0x28BF, String());
    zip.CloseArchive();
    return file;
  }

  // The import's temporary folders go to a folder of the test's own.
  testing_support::ScopedEnv FTemp{"TMPDIR", Dir.File("tmp")};
};

// The showroom's files include a binary .mas file whose length argument keeps its embedded NUL; an
// import must restore each file byte for byte.
const std::pair<String, String> kDuskFiles[] = {
    {"showroom.ini", "[Showroom]\r\nName=Dusk\r\nMASFile=dusk.mas\r\nSCNFile=VView.SCN\r\n"},
    {"VView.SCN", "MASFile=dusk.mas\r\n"},
    {"dusk.mas", String("MAS\0\x01\xFF\r\n", 8)},
    {"showroomnotes.dat", "Night lights\r\n"},
};

}  // namespace

TEST_F(ShowroomPackages, APackageCarriesItsCommentToInfoZipAndItsShowroomToAFreshDatabase) {
  // Dusk's folder gets all four files, and the list gets Dusk.
  AddShowroom("Dusk", {kDuskFiles[0], kDuskFiles[1], kDuskFiles[2], kDuskFiles[3]});
  StartWithShowrooms();
  Select("Dusk");
  const String package = Dir.File("Dusk pack.zip");
  const TShownTaskDialog created = WithFileChosen(package, DMod->ActShowroomsCreatePkg);
  EXPECT_EQ(created.MainInstruction, "Showroom Pack");
  EXPECT_EQ(created.Content, "Your showroom distribution pack has been created as\n" + package);
  EXPECT_FALSE(FrmMain->PnlProgress->Visible());
  // unzip -qz prints only the archive comment and adds a line feed; the notes arrive trimmed of
  // their CR LF.
  EXPECT_EQ(CommandOutput("unzip -qz " + Quote(package)),
            "{#RFVORNAXIS_SHOWROOM_PACK#}\n{#RFVORNAXIS_SHOWROOM_NAME=Dusk#}\n\nNight lights\n");
  // unzip -Z1 lists entry names one per line; they use forward slashes and sit under the
  // showroom's folder.
  EXPECT_EQ(CommandOutput("unzip -Z1 " + Quote(package) + " | sort"),
            "Dusk/VView.SCN\nDusk/dusk.mas\nDusk/showroom.ini\nDusk/showroomnotes.dat\n");

  CloseLauncher();
  // XDG_DATA_HOME points the restarted launcher at an empty data folder, so the import lands in a
  // fresh database.
  const testing_support::ScopedEnv fresh("XDG_DATA_HOME", Dir.File("fresh"));
  StartWithShowrooms();
  const TShownTaskDialog imported = Import(package);
  EXPECT_EQ(imported.MainInstruction, "Showroom Import");
  EXPECT_EQ(imported.Content, "The showroom 'Dusk' has been imported into the database.");
  // Every file, the notes file included, comes back byte for byte.
  for (const auto& [file, bytes] : kDuskFiles) EXPECT_EQ(Dir.Read(ShowroomFile("Dusk", file, "fresh")), bytes) << file;
  EXPECT_EQ(Dir.Read("fresh/.Vornaxis/db/showrooms.dat"), "Dusk\r\n");
  // The imported showroom is selected and shown.
  EXPECT_EQ(FrmMain->ListShowrooms->ItemIndex(), 0);
  EXPECT_EQ(FrmMain->MemoShowroomNotes->Lines()->Text(), "Night lights\r\n");
  EXPECT_EQ(FrmMain->SBarPaneNumShowrooms->Caption(), "1");
  // Only .keep remains in tmp, so the import removed its temporary folder.
  EXPECT_EQ(CommandOutput("ls -A " + Quote(Dir.File("tmp"))), ".keep\n") << "the temporary folder is gone";
}

TEST_F(ShowroomPackages, EntriesOutsideTheShowroomsFolderAreNotExtracted) {
  StartWithShowrooms();
  const TShownTaskDialog imported = Import(CorpusFile("showroom-escaping-entries.zip"));
  EXPECT_EQ(imported.MainInstruction, "Showroom Import");
  EXPECT_EQ(Dir.Read(ShowroomFile("Dusk", "VView.SCN")), "MASFile=dusk.mas\r\n");
  EXPECT_EQ(Dir.Read(ShowroomFile("Dusk", "dusk.mas")), String("MAS\0data", 8));
  // The search covers the whole test folder for any .txt file or anything named Other; finding
  // none means only Dusk's own files were written.
  EXPECT_EQ(CommandOutput("cd " + Quote(Dir.Path()) + " && find . -name '*.txt' -o -name Other"), "");
}

TEST_F(ShowroomPackages, AnImportBeforeTheListWasLoadedKeepsTheListedShowrooms) {
  AddShowroom("Rain", {{"VView.SCN", "r"}});
  StartLauncher();  // no root: the first scan never loads the list
  EXPECT_EQ(Import(CorpusFile("showroom-escaping-entries.zip")).MainInstruction, "Showroom Import");
  // The imported name is appended after the names read from the file, not written over them.
  EXPECT_EQ(ReadDataFile("db/showrooms.dat"), "Rain\r\nDusk\r\n");
  EXPECT_EQ(FrmMain->ListShowrooms->Items()->CommaText(), "Rain,Dusk");
}

TEST_F(ShowroomPackages, ArchivesThatAreNoSafePackageOrCollideAreRefused) {
  AddShowroom("Dusk", {{"VView.SCN", "x"}});
  Dir.Write(ShowroomFile("Rain", "VView.SCN"), "unlisted");
  StartWithShowrooms();
  // A comment with the pack marker and no name line.
  const String pack = "{#RFVORNAXIS_SHOWROOM_PACK#}\n";
  const String invalid = "The archive is not a valid Vornaxis Showroom Pack.";
  // The cases are: no comment, no name line, unsafe names ("..", a path, empty, a leading blank),
  // a name that differs only in case from the listed Dusk, and Rain, which is unlisted but already
  // has a folder. The last two are told as information rather than as errors.
  struct Case {
    String comment;
    const char* instruction;
    String content;
    TSDCTaskDlgIcon icon;
  } cases[] = {
      {"", "Import Failure", invalid, tdiError},
      {pack, "Import Failure", invalid, tdiError},
      {pack + "{#RFVORNAXIS_SHOWROOM_NAME=..#}", "Import Failure", invalid, tdiError},
      {pack + "{#RFVORNAXIS_SHOWROOM_NAME=../Dusk#}", "Import Failure", invalid, tdiError},
      {pack + "{#RFVORNAXIS_SHOWROOM_NAME=#}", "Import Failure", invalid, tdiError},
      {pack + "{#RFVORNAXIS_SHOWROOM_NAME= Dusk#}", "Import Failure", invalid, tdiError},
      {pack + "{#RFVORNAXIS_SHOWROOM_NAME=dusk#}", "Import Showroom",
       "The showroom name already exists in the database.", tdiInformation},
      {pack + "{#RFVORNAXIS_SHOWROOM_NAME=Rain#}", "Import Showroom",
       "A showroom folder of this name already exists in the database:\n" + DataStore() + "db/showrooms/Rain/",
       tdiInformation},
  };
  for (const Case& c : cases) {
    // Each archive holds only the comment, so the refusal rests on the comment and the database
    // alone.
    const TShownTaskDialog seen = Import(PackageWithComment(c.comment));
    EXPECT_EQ(seen.MainInstruction, c.instruction) << c.comment;
    EXPECT_EQ(seen.Content, c.content) << c.comment;
    EXPECT_EQ(seen.MainIcon, c.icon) << c.comment;
    // The shared OK dialog's icon is set back to information after each error.
    EXPECT_EQ(FrmMain->DlgTaskGenOK->MainIcon(), tdiInformation);
  }
  // No refusal changed the list or Rain's unlisted file.
  EXPECT_EQ(ReadDataFile("db/showrooms.dat"), "Dusk\r\n");
  EXPECT_EQ(FrmMain->ListShowrooms->Items()->CommaText(), "Dusk");
  EXPECT_EQ(Dir.Read(ShowroomFile("Rain", "VView.SCN")), "unlisted");
}

// A package whose entries all lie outside the showroom's own folder (another
// folder, or a name line in lower case whose markers stay in the name) would
// extract nothing: it is refused, and nothing is added.
TEST_F(ShowroomPackages, APackageWithNoFileInItsShowroomsFolderIsRefused) {
  AddShowroom("Dusk", {{"VView.SCN", "x"}});
  StartWithShowrooms();
  const String pack = "{#RFVORNAXIS_SHOWROOM_PACK#}\n";
  // Both packages hold only a Mist folder. One names Fog, and the other's lower-case name line
  // leaves the markers in the name.
  struct Case {
    String comment;
    String name;
  } cases[] = {
      {pack + "{#RFVORNAXIS_SHOWROOM_NAME=Fog#}", "Fog"},
      {pack + "{#rfvornaxis_showroom_name=Fog#}", "{#rfvornaxis_showroom_name=Fog"},
  };
  for (const Case& c : cases) {
    const TShownTaskDialog seen = Import(PackageOf(c.comment, "Mist", {{"VView.SCN", "m"}, {"mist.mas", "M"}}));
    EXPECT_EQ(seen.MainInstruction, "Import Failure") << c.comment;
    EXPECT_EQ(seen.Content, "The archive is not a valid Vornaxis Showroom Pack.\nIt holds no files in the folder "
                            "of its showroom '" + c.name + "'.")
        << c.comment;
    EXPECT_EQ(seen.MainIcon, tdiError) << c.comment;
  }
  EXPECT_EQ(ReadDataFile("db/showrooms.dat"), "Dusk\r\n");
  EXPECT_EQ(FrmMain->ListShowrooms->Items()->CommaText(), "Dusk");
  // No folder for Fog or Mist is left in the database.
  EXPECT_EQ(CommandOutput("ls -A " + Quote(DataStore() + "db/showrooms")), "Dusk\n");
}

// The bound is on the comment's bytes, markers and name included: notes of
// two-byte letters that pass as characters are refused, and the message
// counts what the user must shorten in bytes.
TEST_F(ShowroomPackages, NotesTooLongForAZipCommentAreRefusedBeforeAnythingIsWritten) {
  AddShowroom("Dusk", {{"VView.SCN", "x"}});
  StartWithShowrooms();
  Select("Dusk");
  String notes;
  // 40000 two-byte letters make 40000 characters but 80000 bytes.
  for (int i = 0; i < 40000; ++i) notes += "\xC3\xA9";  // é
  FrmMain->MemoShowroomNotes->SetText(notes);
  const String package = Dir.File("Dusk.zip");
  const TShownTaskDialog seen = WithFileChosen(package, DMod->ActShowroomsCreatePkg);
  EXPECT_EQ(seen.MainInstruction, "Showroom Pack");
  // The 62 marker bytes are 29 for the pack line with its line feed and 33 for the name line. That
  // line's line feed and the blank line take 2 more, so 65535 − 64 = 65471.
  EXPECT_EQ(seen.MainIcon, tdiError);
  // 65535 less the two marker lines with "Dusk" (62 bytes) and the blank line.
  EXPECT_EQ(seen.Content,
            "The showroom's notes are too long for a showroom pack. The pack's comment holds its markers, the "
            "showroom's name and the notes in at most 65535 bytes, which leaves 65471 bytes for these notes; they "
            "take 80000 (a letter outside plain English takes two or more). Shorten them and create the pack "
            "again.");
  // The refusal comes before the chosen path is written.
  EXPECT_FALSE(FileExists(package));
}

// Notes that could not be read are unknown: the package carries none, and
// never the memo's account of the failure, which names the user's own paths.
TEST_F(ShowroomPackages, NotesThatCannotBeReadAreNotPacked) {
  AddShowroom("Dusk", {{"VView.SCN", "x"}, {"showroomnotes.dat", "Night lights\r\n"}});
  StartWithShowrooms();
  {
    // Dusk is selected inside this scope, where its notes file is not readable as the test's own
    // user.
    const TAsAnotherUser user({Dir.Path()}, {Dir.File(ShowroomFile("Dusk", "showroomnotes.dat"))});
    Select("Dusk");
  }
  ASSERT_TRUE(FrmMain->MemoShowroomNotes->ReadOnly()) << FrmMain->MemoShowroomNotes->Text();
  const String package = Dir.File("Dusk.zip");
  EXPECT_EQ(WithFileChosen(package, DMod->ActShowroomsCreatePkg).MainInstruction, "Showroom Pack");
  // The comment ends after the name line, with no blank line and no notes.
  EXPECT_EQ(CommandOutput("unzip -qz " + Quote(package)),
            "{#RFVORNAXIS_SHOWROOM_PACK#}\n{#RFVORNAXIS_SHOWROOM_NAME=Dusk#}\n");
}

// A hand-edited list entry that leads out of the database makes no package:
// the user is told why before any file dialog, and nothing from outside the
// database is packed.
TEST_F(ShowroomPackages, AListedNameThatLeadsOutOfTheDatabaseMakesNoPackage) {
  Dir.Write("data/.Vornaxis/db/showrooms.dat", "../../escape\r\n");
  Dir.Write("data/.Vornaxis/escape/secret.txt", "outside");
  StartWithShowrooms();
  Select("../../escape");
  const String package = Dir.File("escape.zip");
  TShownTaskDialog told;
  // Records the general OK dialog's texts and icon, then answers OK.
  const auto record = [&told](TCustomForm* Task) {
    told = {true, FrmMain->DlgTaskGenOK->MainInstruction(), FrmMain->DlgTaskGenOK->Content(),
            FrmMain->DlgTaskGenOK->MainIcon()};
    SendMessage(Task->Handle(), TDM_CLICK_BUTTON, IDOK);
  };
  AnswerNextModal([&](TCustomForm* Form) {
    // The first modal is either the error, recorded at once, or the save dialog. Handling both
    // lets a pack made in spite of the error land at a path the test checks.
    if (Form->Caption() != "Save showroom") return record(Form);
    // Asked where to save, the package is made where the test can see it.
    Find<TEdit>(Form, "FileName")->SetText(package);
    AnswerNextModal(record);
    ClickControl(Form, "OK");
  });
  DMod->ActShowroomsCreatePkg->Execute();
  SetModalStartHook(nullptr);
  EXPECT_EQ(told.MainInstruction, "Invalid Showroom Name");
  EXPECT_EQ(told.Content, "The showroom name \"../../escape\" cannot name a folder of the showroom database.\n"
                          "No showroom pack is created.");
  EXPECT_EQ(told.MainIcon, tdiError);
  EXPECT_FALSE(FileExists(package));
  // The dialog's icon is set back after the error.
  EXPECT_EQ(FrmMain->DlgTaskGenOK->MainIcon(), tdiInformation);
}
