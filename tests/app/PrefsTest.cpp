// The preferences dialog opened through its action and driven through its
// controls: the root check, the rescan after a new root, each setting
// stored in the data module, the launch items keeping each other
// consistent, and the browse and font buttons.

#include "app/Prefs.h"
#include "app/ProfileEditor.h"

#include <gtest/gtest.h>

#include <functional>

#include "LauncherFixture.h"
#include "components/simfiles/NxRFactorCore.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"
#include "framework/core/FileSystem.h"
#include "support/GuiTestSupport.h"

namespace {

class Prefs : public LauncherFixture {
protected:
  // Opens the dialog through its action and hands it to Use while it is
  // shown; answers how it was closed.
  TModalResult WithPrefs(const std::function<void(TFrmPrefs&)>& Use) {
    // shown stays false unless the modal that appears is the preferences form. The EXPECT after
    // Execute therefore also catches the case where no dialog opened at all.
    bool shown = false;
    // The answer is armed before Execute because the action shows the dialog modally. This handler
    // runs inside that modal loop and has to end it.
    AnswerNextModal([&](TCustomForm* Form) {
      auto* prefs = dynamic_cast<TFrmPrefs*>(Form);
      shown = prefs != nullptr;
      // Any other form is closed so that its modal loop ends rather than blocking the test. In
      // that case Use never runs.
      if (!prefs) return Form->Close();
      Use(*prefs);
      // If Use left the dialog open, for instance because OK was refused over an invalid root,
      // Cancel closes it. So a refused OK comes back as mrCancel.
      if (prefs->ModalResult() == mrNone) GuiTest::Click(prefs->BtnCancel);
      // Kept in the fixture's member so that WithPrefs can return it once Execute comes back from
      // the modal loop.
      result = prefs->ModalResult();
    });
    DMod->ActEditPrefs->Execute();
    EXPECT_TRUE(shown) << "the preferences were not shown";
    return result;
  }

  // Presses OK; an invalid-root dialog it shows is answered and recorded.
  TShownTaskDialog PressOK(TFrmPrefs& Dialog) {
    // The invalid-root task dialog is answered around the click on OK. Shown false means OK passed
    // the root check; otherwise the texts of the dialog are recorded.
    return AnswerTaskDialog(FrmMain->DlgTaskInvalidRoot, [&] { GuiTest::Click(Dialog.BtnOK); });
  }

  // The tree's root as a user types it: without the trailing delimiter.
  String TypedRoot() const { return ExcludeTrailingPathDelimiter(Tree.Root()); }
  String Log() const { return ReadDataFile("LOG/debug.log"); }
  static bool Lists(TStrings* Items, const String& Entry) { return Items->IndexOf(Entry) >= 0; }

private:
  // Set by the handler in WithPrefs; mrNone until a preferences dialog has closed.
  TModalResult result = mrNone;
};

}  // namespace

// ---------------------------------------------------------------------------
// The root

TEST_F(Prefs, ARootWithoutRFactorExeIsRefusedAndNothingIsStored) {
  // With no root in the settings, the launcher first shows its invalid-root dialog at start. The
  // ASSERT makes sure that dialog is past before the preferences are opened.
  StartLauncher();
  ASSERT_TRUE(InvalidRootDialog.Shown);
  // Three roots that are refused: the tree itself, which holds no rFactor.exe here, a folder that
  // does not exist, and blanks only.
  struct {
    const char* What;
    String Root;
  } const cases[] = {
      {"no rFactor.exe", TypedRoot()},
      {"no such folder", Dir.File("elsewhere")},
      {"empty", "  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TModalResult result = WithPrefs([&](TFrmPrefs& prefs) {
      prefs.EditRFRoot->SetText(c.Root);
      // The options are changed too, so the checks after the loop show that a refused OK stores
      // nothing at all, not just no root.
      prefs.CboCmdlineOpts->SetText("-trace=1");
      const TShownTaskDialog seen = PressOK(prefs);
      EXPECT_TRUE(seen.Shown);
      EXPECT_EQ(seen.MainInstruction, "Invalid Root Path");
      EXPECT_EQ(seen.Content, "Your rFactor root path is either missing or invalid.");
      // The footer of the invalid-root dialog is expected to be empty when that dialog is shown
      // from within the preferences.
      EXPECT_EQ(FrmMain->DlgTaskInvalidRoot->FooterText(), "") << "the preferences are open already";
      // The refused OK leaves the modal result at mrNone. WithPrefs then presses Cancel, which
      // gives the mrCancel checked below.
      EXPECT_EQ(prefs.ModalResult(), mrNone) << "the dialog stays open";
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(DMod->RFCore->RootPath(), "");
    EXPECT_EQ(DMod->CmdlineOptions, "");
  }
}

// A new root takes effect at once, also away from the Mods page, where the
// scan action itself is disabled.
TEST_F(Prefs, ANewRootIsScannedAndItsProfilesListedAtOnce) {
  // The file is named RFACTOR.EXE in capitals, yet OK is expected to accept the root. The one
  // player and the one controller show whether the rescan filled the boxes.
  Tree.File("RFACTOR.EXE", "").Mod("Open Wheel.rfm", "Open Wheel").Player("Driver").Controller("Wheel");
  StartLauncher();
  ASSERT_TRUE(InvalidRootDialog.Shown);
  // The test runs once on the Mods page, where the scan action is enabled, and once on the
  // Showrooms page, where it is not.
  for (TEcTabSheet* page : {FrmMain->TabMods, FrmMain->TabShowrooms}) {
    SCOPED_TRACE(page->Name());
    // The root and the three lists are emptied so that each pass sees the rescan fill them afresh.
    DMod->RFCore->SetRootPath("");
    FrmMain->ListMods->Items()->Clear();
    FrmMain->CboPlayerProfiles->Items()->Clear();
    FrmMain->CboSettingsController->Items()->Clear();
    FrmMain->PgMain->SetActivePage(page);
    // PgMainChange is called directly after switching the page, so the action states are those of
    // the chosen page.
    FrmMain->PgMainChange(FrmMain->PgMain);

    const TModalResult result = WithPrefs([&](TFrmPrefs& prefs) {
      EXPECT_EQ(prefs.EditRFRoot->Text(), "");
      prefs.EditRFRoot->SetText(" " + TypedRoot() + " ");
      EXPECT_FALSE(PressOK(prefs).Shown);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(DMod->RFCore->RootPath(), Tree.Root()) << "stored with its trailing delimiter";
    EXPECT_TRUE(Lists(FrmMain->ListMods->Items(), "Open Wheel"));
    EXPECT_TRUE(Lists(FrmMain->CboPlayerProfiles->Items(), "Driver"));
    EXPECT_TRUE(Lists(FrmMain->CboSettingsController->Items(), "Wheel"));
    // A change of root is logged together with the new root as stored, including its delimiter.
    EXPECT_NE(Log().find("rFactor root path changed: " + Tree.Root()), String::npos);
    EXPECT_TRUE(DMod->ActRFLaunch->Enabled());
    EXPECT_TRUE(DMod->ActRFLaunchCmdLine->Enabled());
    // The new root must leave the scan action and its menu item as the page has them: enabled only
    // on the Mods page.
    const bool modsPage = page == FrmMain->TabMods;
    EXPECT_EQ(DMod->ActModsScan->Enabled(), modsPage);
    EXPECT_EQ(FrmMain->MnuFileMods->Enabled(), modsPage);
  }
}

TEST_F(Prefs, OKWithTheSameRootStoresTheSettingsWithoutARescan) {
  Tree.File("rFactor.exe", "").Mod("First.rfm", "First");
  WriteSettingsWithRoot();
  StartLauncher();
  RunFirstScan();
  // Second is added after the first scan. It would be listed only if OK rescanned.
  Tree.Mod("Second.rfm", "Second");
  WithPrefs([&](TFrmPrefs& prefs) {
    // The stored root is shown as it stands, with its trailing delimiter.
    EXPECT_EQ(prefs.EditRFRoot->Text(), Tree.Root());
    prefs.CboCmdlineOpts->SetText("-trace=3");
    EXPECT_FALSE(PressOK(prefs).Shown);
  });
  EXPECT_EQ(DMod->CmdlineOptions, "-trace=3");
  EXPECT_TRUE(Lists(FrmMain->ListMods->Items(), "First"));
  EXPECT_FALSE(Lists(FrmMain->ListMods->Items(), "Second")) << "no rescan";
  EXPECT_EQ(Log().find("rFactor root path changed"), String::npos);
}

// ---------------------------------------------------------------------------
// The settings

TEST_F(Prefs, EachSettingIsShownAndWrittenBackToTheDataModule) {
  // The tool file exists, so the telemetry action can be enabled.
  Tree.File("rFactor.exe", "").File("Tools/Telemetry.exe", "");
  const String tool = Tree.Root() + "Tools/Telemetry.exe";
  WriteSettingsWithRoot(
      "CmdlineOptions=-trace=1\n[Window]\nRememberPosition=1\nCloseWhenLaunching=1\nMinimiseWhenLaunching=0\n"
      "EditorFont=Courier New, 9\n[Telemetry]\nTool=" + tool + "\n");
  StartLauncher();
  // Each case edits the open dialog, presses OK, and then checks what the data module holds.
  struct Case {
    const char* What;
    std::function<void(TFrmPrefs&)> Edit;
    std::function<void()> Check;
  } const cases[] = {
      {"options, trimmed", [](TFrmPrefs& p) { p.CboCmdlineOpts->SetText("  -trace=2 "); },
       [] { EXPECT_EQ(DMod->CmdlineOptions, "-trace=2"); }},
      {"remember position", [](TFrmPrefs& p) { p.ChkGrpWindowGen->SetItemChecked(0, false); },
       [] { EXPECT_FALSE(DMod->RememberPosition); }},
      {"minimise checks close too",
       [](TFrmPrefs& p) {
         // Close is unchecked first, then minimise is checked. The expectations show that checking
         // minimise turns close back on and leaves minimise enabled.
         p.ChkGrpWindowGen->SetItemChecked(1, false);
         p.ChkGrpWindowGen->SetItemChecked(2, true);
         EXPECT_TRUE(p.ChkGrpWindowGen->GetItemChecked(1));
         EXPECT_TRUE(p.ChkGrpWindowGen->GetItemEnabled(2));
       },
       [] {
         EXPECT_TRUE(DMod->CloseWhenLaunching);
         EXPECT_TRUE(DMod->MinimiseWhenLaunching);
       }},
      {"no close keeps the minimise check",
       [](TFrmPrefs& p) {
         p.ChkGrpWindowGen->SetItemChecked(1, false);
         EXPECT_FALSE(p.ChkGrpWindowGen->GetItemEnabled(2));
         EXPECT_TRUE(p.ChkGrpWindowGen->GetItemChecked(2));
       },
       [] {
         EXPECT_FALSE(DMod->CloseWhenLaunching);
         EXPECT_TRUE(DMod->MinimiseWhenLaunching);
       }},
      {"editor font, trimmed", [](TFrmPrefs& p) { p.EditWindowEditorFont->SetText(" Monospace, 11 "); },
       [] { EXPECT_EQ(DMod->EditorFont, "Monospace, 11"); }},
      {"global mod flags",
       [](TFrmPrefs& p) {
         p.ChkGrpGlobalModGen->SetItemChecked(0, true);
         p.ChkGrpGlobalModGen->SetItemChecked(1, true);
       },
       [] {
         EXPECT_TRUE(DMod->DisableNetworkPlay);
         EXPECT_TRUE(DMod->RebuildHATFiles);
       }},
      {"telemetry tool, trimmed", [&](TFrmPrefs& p) { p.EditTelemetryTool->SetText(" " + tool + " "); },
       [&] {
         EXPECT_EQ(DMod->TelemetryTool, tool);
         EXPECT_TRUE(DMod->ActFileLaunchTelemetry->Enabled());
       }},
      {"missing telemetry tool", [&](TFrmPrefs& p) { p.EditTelemetryTool->SetText(tool + ".old"); },
       [] { EXPECT_FALSE(DMod->ActFileLaunchTelemetry->Enabled()); }},
      {"no telemetry tool", [](TFrmPrefs& p) { p.EditTelemetryTool->SetText(""); },
       [] {
         EXPECT_EQ(DMod->TelemetryTool, "");
         EXPECT_FALSE(DMod->ActFileLaunchTelemetry->Enabled());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Every case starts from the values of the settings file.
    DMod->CmdlineOptions = "-trace=1";
    DMod->RememberPosition = true;
    DMod->CloseWhenLaunching = true;
    // Only "no close keeps the minimise check" starts with minimise on, so there is a checked
    // minimise item to keep. The other cases expect the item unchecked at open.
    DMod->MinimiseWhenLaunching = c.What == String("no close keeps the minimise check");
    DMod->EditorFont = "Courier New, 9";
    DMod->DisableNetworkPlay = DMod->RebuildHATFiles = false;
    DMod->TelemetryTool = tool;
    WithPrefs([&](TFrmPrefs& prefs) {
      // The dialog must show the data module's values when it opens, before the case edits
      // anything.
      EXPECT_EQ(prefs.CboCmdlineOpts->Text(), "-trace=1");
      EXPECT_TRUE(prefs.ChkGrpWindowGen->GetItemChecked(0));
      EXPECT_TRUE(prefs.ChkGrpWindowGen->GetItemChecked(1));
      EXPECT_TRUE(prefs.ChkGrpWindowGen->GetItemEnabled(2));
      EXPECT_EQ(prefs.EditWindowEditorFont->Text(), "Courier New, 9");
      EXPECT_FALSE(prefs.ChkGrpGlobalModGen->GetItemChecked(0));
      EXPECT_EQ(prefs.EditTelemetryTool->Text(), tool);
      c.Edit(prefs);
      // Every case here is a valid root, so OK must not show the invalid-root dialog.
      EXPECT_FALSE(PressOK(prefs).Shown);
    });
    c.Check();
  }
}

// Minimising without closing is stored when closing is switched off; the
// dialog shows it so, without the launch items' rule turning closing on.
TEST_F(Prefs, TheWindowItemsShowTheStoredFlagsAsTheyAre) {
  // The flags are set directly, to a state the launch items' rule would not produce.
  StartLauncher();
  DMod->CloseWhenLaunching = false;
  DMod->MinimiseWhenLaunching = true;
  WithPrefs([](TFrmPrefs& prefs) {
    EXPECT_FALSE(prefs.ChkGrpWindowGen->GetItemChecked(1));
    EXPECT_TRUE(prefs.ChkGrpWindowGen->GetItemChecked(2));
    EXPECT_FALSE(prefs.ChkGrpWindowGen->GetItemEnabled(2));
    EXPECT_EQ(prefs.Tag(), 1);
  });
}

// The settings hold the root, so Cancel can be checked against a stored root rather than an empty
// one.
TEST_F(Prefs, CancelDiscardsEveryChange) {
  Tree.File("rFactor.exe", "");
  WriteSettingsWithRoot();
  StartLauncher();
  const TModalResult result = WithPrefs([&](TFrmPrefs& prefs) {
    prefs.EditRFRoot->SetText(Dir.File("elsewhere"));
    prefs.CboCmdlineOpts->SetText("-trace=2");
    prefs.ChkGrpGlobalModGen->SetItemChecked(0, true);
    // The main window's auto-hint pane is off while the preferences are open and on again after
    // Cancel.
    EXPECT_FALSE(FrmMain->SBarPaneAutoHint->AutoHint()) << "off while the dialog is open";
    GuiTest::Click(prefs.BtnCancel);
  });
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(DMod->RFCore->RootPath(), Tree.Root());
  EXPECT_EQ(DMod->CmdlineOptions, "");
  EXPECT_FALSE(DMod->DisableNetworkPlay);
  EXPECT_TRUE(FrmMain->SBarPaneAutoHint->AutoHint()) << "back on after closing";
  // Opening and closing the dialog are logged even when it is cancelled.
  EXPECT_NE(Log().find("Window open: Preferences"), String::npos);
  EXPECT_NE(Log().find("Window close: Preferences"), String::npos);
}

// ---------------------------------------------------------------------------
// The buttons of the fields

TEST_F(Prefs, ABrowsedRootIsTakenOnlyWithRFactorExe) {
  Tree.File("rFactor.exe", "");
  // Other holds a file but no rFactor.exe.
  Dir.Write("Other/readme.txt", "");
  StartLauncher();
  struct {
    String Folder;
    bool Taken;
  } const cases[] = {{TypedRoot(), true}, {Dir.File("Other"), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Folder);
    WithPrefs([&](TFrmPrefs& prefs) {
      prefs.EditRFRoot->SetText(c.Folder);
      TShownTaskDialog refused;
      // The answer for the folder browser clicks OK and then arms a second answer for the refusal
      // dialog that may follow. refused is reset first, so only a refusal from this pass counts.
      AnswerNextModal([&](TCustomForm* browser) {
        EXPECT_EQ(browser->Caption(), "Browse for your rfactor root directory");
        ClickControl(browser, "OK");
        refused = {};
        AnswerNextModal([&](TCustomForm* task) {
          refused.Shown = true;
          task->Close();
        });
      });
      // The button's handler is called directly, with the edit as its sender.
      prefs.EditRFRootButtonClick(prefs.EditRFRoot);
      // When the folder is taken, the second answer is never used. Clearing the hook keeps it from
      // answering a later modal.
      SetModalStartHook(nullptr);
      EXPECT_EQ(refused.Shown, !c.Taken);
      EXPECT_EQ(prefs.EditRFRoot->Text(), c.Taken ? Tree.Root() : c.Folder);
    });
  }
}

TEST_F(Prefs, TheTelemetryBrowserProposesTheFieldsFileAndFillsInTheChoice) {
  Dir.Write("Tools/Old.exe", "");
  StartLauncher();
  WithPrefs([&](TFrmPrefs& prefs) {
    // The field names an existing file in Tools, and the browser is expected to start from it.
    prefs.EditTelemetryTool->SetText(Dir.File("Tools/Old.exe"));
    AnswerNextModal([&](TCustomForm* chooser) {
      EXPECT_EQ(chooser->Caption(), "Browse for your Telemetry tool");
      auto* name = Find<TEdit>(chooser, "FileName");
      EXPECT_EQ(name->Text(), "Old.exe");
      name->SetText("New");
      ClickControl(chooser, "OK");
    });
    prefs.EditTelemetryToolButtonClick(prefs.EditTelemetryTool);
    // New is typed without an extension. The field gets it in Old.exe's folder, with .exe added.
    EXPECT_EQ(prefs.EditTelemetryTool->Text(), Dir.File("Tools/New.exe")) << "in the field's folder, with .exe";
  });
}

// Checks that the font chooser opens on the size read from the field, and that the choice is
// written back as "Name, size".
TEST_F(Prefs, TheFontButtonOpensTheFieldsFontAndWritesTheChoice) {
  StartLauncher();
  WithPrefs([&](TFrmPrefs& prefs) {
    prefs.EditWindowEditorFont->SetText("Courier New, 12");
    AnswerNextModal([&](TCustomForm* chooser) {
      EXPECT_EQ(Find<TEdit>(chooser, "FontSize")->Text(), "12");
      Find<TEdit>(chooser, "FontSize")->SetText("10");
      ClickControl(chooser, "OK");
    });
    prefs.EditWindowEditorFontButtonClick(prefs.EditWindowEditorFont);
    // The name comes from DlgFont after the choice. Only the size, 10, is given by the test.
    EXPECT_EQ(prefs.EditWindowEditorFont->Text(), EditorFontText(prefs.DlgFont->Font()->Name(), 10));

    // A text the font cannot be read from ends the handler before the font
    // dialog opens.
    bool opened = false;
    // This answer records whether any modal opened while the unreadable texts are tried.
    AnswerNextModal([&](TCustomForm* chooser) {
      opened = true;
      chooser->Close();
    });
    // "Courier New" has no comma and "Courier New, big" has no number for the size. Both are
    // expected to throw EConvertError, here with a null sender.
    prefs.EditWindowEditorFont->SetText("Courier New");
    EXPECT_THROW(prefs.EditWindowEditorFontButtonClick(nullptr), EConvertError);
    prefs.EditWindowEditorFont->SetText("Courier New, big");
    EXPECT_THROW(prefs.EditWindowEditorFontButtonClick(nullptr), EConvertError);
    // The armed answer was never used, so it is cleared before the dialog is closed.
    SetModalStartHook(nullptr);
    EXPECT_FALSE(opened);
  });
}
