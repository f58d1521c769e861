// The player-profile editor opened from the rFactor toolbar, as the user
// works it: what it shows, what it saves, and what it does when it cannot.

#include "app/Plreditor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "ProfileEditorFixture.h"
#include "support/DeadlockGuard.h"

namespace {

// Helpers shared by the tests: paths of a profile under the tree's UserData folder, choosing a
// profile in the main form's combo, and opening the editor through the toolbar action.
class PlayerProfileEditor : public ProfileEditorFixture {
protected:
  // PlrFile is the absolute path the editor reports; Plr reads the bytes on disk, which is how a
  // save is checked.
  String PlrFile(const String& Relative = "Alice/Alice.PLR") const { return Tree.Root() + "UserData/" + Relative; }
  String Plr(const String& Relative = "Alice/Alice.PLR") const { return Dir.Read("rFactor/UserData/" + Relative); }

  void SelectPlayer(const String& Name) {
    FrmMain->CboPlayerProfiles->SetItemIndex(FrmMain->CboPlayerProfiles->Items()->IndexOf(Name));
  }
  // Then runs while the editor is shown; Save or Cancel is passed straight in when the test does
  // nothing else.
  TShownEditor Open(const std::function<void(TFrmProfileEditor*)>& Then) {
    return WithEditor("MemoPLR", [] { DMod->ActRFPlayerProfile->Execute(); }, Then);
  }
};

}  // namespace

TEST_F(PlayerProfileEditor, ShowsTheBytesAsWindows1252AndSavesThemUnchanged) {
  // The run covers every byte from 0x80 to 0xFF, including the five that Windows-1252 leaves
  // undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), so the round trip must keep bytes that have no
  // character.
  String bytes = "[DRIVER]\r\nPlayer Name=\"Ren\xE9\"\r\n\tNick=\x80\xA0\x81\x8D\x8F\x90\x9D\xFF\r\n";
  for (int b = 0x80; b < 0x100; ++b) bytes += static_cast<char>(b);
  bytes += "\r\n\r\n";
  Tree.Player("Alice", bytes);
  Start();
  SelectPlayer("Alice");
  const TShownEditor shown = Open(Save);
  ASSERT_TRUE(shown.Shown);
  EXPECT_EQ(shown.Caption, "Player Profile Editor");
  EXPECT_EQ(shown.FileName, PlrFile());
  // 0xE9 shows as é and 0x80 as the euro sign.
  EXPECT_TRUE(Contains(shown.Text, "Player Name=\"Ren\u00E9\"\r\n\tNick=\u20AC\u00A0"));
  // Five lines: [DRIVER], Player Name, Nick, the byte run, and the empty line before the final
  // CRLF.
  EXPECT_EQ(shown.NumLines, "5");
  EXPECT_FALSE(shown.MainAutoHint);
  // Saving text that was not edited writes the original bytes back exactly.
  EXPECT_EQ(Plr(), bytes);
  EXPECT_EQ(LastAlert(), "Save: Your player profile has been saved.");
  // The main form's AutoHint is off while the editor is shown and back on after it closes.
  EXPECT_TRUE(FrmMain->SBarPaneAutoHint->AutoHint());
  const String log = Log();
  EXPECT_TRUE(Contains(log, "]CORE>Window open: Player Profile Editor"));
  EXPECT_TRUE(Contains(log, "]PLR_EDIT>Loading plr file: " + PlrFile()));
  EXPECT_TRUE(Contains(log, "]PLR_EDIT>Saving PLR file: " + PlrFile()));
  EXPECT_TRUE(Contains(log, "]CORE>Window close: Player Profile Editor"));
}

TEST_F(PlayerProfileEditor, NulBytesBecomeBlanksAndEveryLineEndsWithCrLf) {
  // sizeof raw - 1 keeps the embedded NUL, where a C-string constructor would stop at it. A lone
  // LF, a lone CR and a missing line end all become CRLF.
  const char raw[] = "Name=A\0B\nRate=1\rLast";
  Tree.Player("Alice", String(raw, sizeof raw - 1));
  Start();
  SelectPlayer("Alice");
  const TShownEditor shown = Open(Save);
  EXPECT_EQ(shown.Text, "Name=A B\r\nRate=1\r\nLast\r\n");
  EXPECT_EQ(shown.NumLines, "3");
  EXPECT_EQ(Plr(), "Name=A B\r\nRate=1\r\nLast\r\n");
}

TEST_F(PlayerProfileEditor, TypedTextIsSavedAsWindows1252BesideTheBytesAlreadyThere) {
  Tree.Player("Alice", "Nick=\xA0\x81x\r\n");
  Start();
  SelectPlayer("Alice");
  Open([](TFrmProfileEditor* Editor) {
    TEcMemo* memo = static_cast<TFrmPLREditor*>(Editor)->MemoPLR;
    memo->SetCaretPos({0, 0});
    // Typed at the start of the file: é and € are stored as 0xE9 and 0x80, while the undefined
    // 0x81 already there comes back unchanged.
    TypeInto(memo, "\u00E9\u20AC");
    Save(Editor);
  });
  EXPECT_EQ(Plr(), "\xE9\x80Nick=\xA0\x81x\r\n");
}

TEST_F(PlayerProfileEditor, AMixedCaseFileIsOpenedAndRewrittenUnderItsOwnName) {
  // Bob's profile is stored as bob.plr in lower case.
  Tree.Player("Alice").File("UserData/Bob/bob.plr", "Name=Bob\r\n");
  Start();
  SelectPlayer("Bob");
  const TShownEditor shown = Open([](TFrmProfileEditor* Editor) {
    static_cast<TFrmPLREditor*>(Editor)->MemoPLR->Lines()->Add("Rate=2");
    Save(Editor);
  });
  EXPECT_EQ(shown.FileName, PlrFile("Bob/bob.plr"));
  EXPECT_EQ(Plr("Bob/bob.plr"), "Name=Bob\r\nRate=2\r\n");
  // No Bob.PLR appears beside it, so the save kept the existing name.
  EXPECT_FALSE(Dir.Exists("rFactor/UserData/Bob/Bob.PLR"));
}

TEST_F(PlayerProfileEditor, AnEmptyOrMissingFileOpensEmptyAndSavingWritesTheFile) {
  Tree.Player("Alice", "");
  Start();
  SelectPlayer("Alice");
  // First pass with an empty file, second with the file deleted; both must open empty and save.
  for (bool missing : {false, true}) {
    if (missing) {
      ASSERT_TRUE(DeleteFile(PlrFile()));
    }
    const TShownEditor shown = Open([](TFrmProfileEditor* Editor) {
      static_cast<TFrmPLREditor*>(Editor)->MemoPLR->Lines()->Add("Name=Alice");
      Save(Editor);
    });
    EXPECT_EQ(shown.Text, "") << missing;
    EXPECT_EQ(shown.NumLines, "0") << missing;
    EXPECT_EQ(shown.FileName, PlrFile()) << missing;
    EXPECT_EQ(Plr(), "Name=Alice\r\n") << missing;
  }
}

TEST_F(PlayerProfileEditor, CancelWritesNothing) {
  Tree.Player("Alice", "Name=Alice");
  Start();
  SelectPlayer("Alice");
  const TShownEditor shown = Open([](TFrmProfileEditor* Editor) {
    static_cast<TFrmPLREditor*>(Editor)->MemoPLR->Lines()->Add("Rate=2");
    Cancel(Editor);
  });
  EXPECT_TRUE(shown.Shown);
  EXPECT_EQ(Plr(), "Name=Alice");
  EXPECT_FALSE(Contains(Log(), "Saving PLR file"));
  EXPECT_TRUE(Contains(Log(), "]CORE>Window close: Player Profile Editor"));
}

TEST_F(PlayerProfileEditor, WithoutASelectedProfileNothingOpens) {
  Tree.Player("Alice", "x");
  Start();
  SelectPlayer("nobody");
  const TShownEditor shown = Open(Cancel);
  EXPECT_FALSE(shown.Shown);
}

TEST_F(PlayerProfileEditor, AFailedSaveIsReportedAndTheEditorStaysOpen) {
  Tree.Player("Alice", "Name=Alice");
  Start();
  SelectPlayer("Alice");
  // A folder where the file should be cannot be replaced by one.
  ASSERT_TRUE(DeleteFile(PlrFile()));
  ASSERT_TRUE(CreateDir(PlrFile()));
  // Collects the message boxes shown while the editor is open.
  TShownMessages errors;
  bool openAfterError = false;
  Open([&](TFrmProfileEditor* Editor) {
    Save(Editor);
    // Read inside Then, before Cancel closes the editor.
    openAfterError = Editor->Visible() && Editor->ModalResult() == mrNone;
    Cancel(Editor);
  });
  ASSERT_EQ(errors.Texts.size(), 1u);
  EXPECT_TRUE(Contains(errors.Texts[0], "Cannot create file"));
  EXPECT_TRUE(openAfterError);
  EXPECT_TRUE(DirectoryExists(PlrFile()));
}

// A profile that is no regular file (a pipe, a link to a device) is refused
// at once with the reason: the editor opens empty and cannot save over it.
TEST_F(PlayerProfileEditor, AProfileThatIsNoRegularFileIsRefusedAtOnceAndNotSavedOver) {
  // Each case swaps the profile for a file that is not regular and opens the editor once.
  const struct {
    const char* What;
    std::function<bool(const String& File)> Make;
  } cases[] = {{"a pipe", [](const String& File) { return mkfifo(File.c_str(), 0644) == 0; }},
               {"a link to a device", [](const String& File) { return symlink("/dev/zero", File.c_str()) == 0; }}};
  for (const auto& c : cases) {
    Tree.Player("Alice", "Name=Alice");
    ASSERT_TRUE(DeleteFile(PlrFile()));
    ASSERT_TRUE(c.Make(PlrFile())) << c.What;
    Start();
    SelectPlayer("Alice");
    TShownMessages errors;
    bool saveEnabled = true;
    TShownEditor shown;
    {
      const testing_support::DeadlockGuard guard(String("opening a profile that is ") + c.What);
      shown = Open([&](TFrmProfileEditor* Editor) {
        saveEnabled = Editor->BtnSave->Enabled();
        Cancel(Editor);
      });
    }
    ASSERT_TRUE(shown.Shown) << c.What;
    EXPECT_EQ(shown.Text, "") << c.What;
    EXPECT_FALSE(saveEnabled) << c.What;
    ASSERT_EQ(errors.Texts.size(), 1u) << c.What;
    EXPECT_TRUE(Contains(errors.Texts[0], "It is not a regular file.")) << c.What;
    // lstat looks at the link itself, not at /dev/zero, so it shows that the pipe or link was left
    // in place.
    struct stat info {};
    EXPECT_EQ(lstat(PlrFile().c_str(), &info), 0) << c.What;
    EXPECT_FALSE(S_ISREG(info.st_mode)) << c.What << " is left as it was";
    // The launcher is closed and the special file removed, so the next case starts afresh.
    CloseLauncher();
    DeleteFile(PlrFile());
  }
}

TEST_F(PlayerProfileEditor, TheMemoTakesTheEditorFont) {
  Tree.Player("Alice", "Name=Alice\r\n");
  // Start takes extra launcher ini text; the font is given as a name, then a size.
  Start("[Window]\nEditorFont=DejaVu Sans Mono, 12\n");
  SelectPlayer("Alice");
  const TShownEditor shown = Open(Cancel);
  EXPECT_EQ(shown.FontName, "DejaVu Sans Mono");
  EXPECT_EQ(shown.FontSize, 12);
}

TEST_F(PlayerProfileEditor, AnEditorFontWithoutASizeIsReportedAndTheFileStillOpens) {
  Tree.Player("Alice", "Name=Alice\r\n");
  // A font with no size raises one error naming the font, and the file still loads and saves.
  Start("[Window]\nEditorFont=Courier New\n");
  SelectPlayer("Alice");
  TShownMessages errors;
  const TShownEditor shown = Open(Save);
  ASSERT_EQ(errors.Texts.size(), 1u);
  EXPECT_TRUE(Contains(errors.Texts[0], "Courier New"));
  ASSERT_TRUE(shown.Shown);
  EXPECT_EQ(shown.Text, "Name=Alice\r\n");
  EXPECT_EQ(Plr(), "Name=Alice\r\n");
}

TEST_F(PlayerProfileEditor, TheFileNamePaneShowsMoreOfThePathInALargerWindow) {
  // The long name forces the path to be shortened at the normal width.
  const String name = "A_Player_With_A_Rather_Long_Profile_Name";
  Tree.Player(name, "x\r\n");
  Start();
  SelectPlayer(name);
  const String file = PlrFile(name + "/" + name + ".PLR");
  String normal, wide, narrow;
  Open([&](TFrmProfileEditor* Editor) {
    normal = Editor->SBarPaneFileName->Caption();
    const int width = Editor->Width();
    // Widened by 1000 the whole path fits; the later narrowing by 300 must cut more.
    Editor->SetWidth(width + 1000);
    wide = Editor->SBarPaneFileName->Caption();
    Editor->SetWidth(width - 300);
    narrow = Editor->SBarPaneFileName->Caption();
    Cancel(Editor);
  });
  EXPECT_EQ(wide, file);
  EXPECT_LT(normal.size(), wide.size());
  EXPECT_LT(narrow.size(), normal.size()) << normal << " / " << narrow;
  // A shortened path replaces its leading folders with "/.../".
  EXPECT_TRUE(normal.starts_with("/.../")) << normal;
  // The file name itself is never cut.
  for (const String& shown : {normal, narrow}) EXPECT_TRUE(shown.ends_with(name + ".PLR")) << shown;
}
