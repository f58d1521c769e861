/*
 * Tests the per-mod settings store: WriteModSettings and ReadModSettings working through a
 * TSDCIniCtrl aimed at a temporary settings.ini, and ModSettingsFileName's folder rule. The
 * fixture sets up the control before each test body, so every test reads and writes only its own
 * temp file. Changed() supplies a record whose values show up plainly in the written text. The
 * last test drives the same save from the launcher's settings pages through the data module's save
 * action, and checks the chosen mod's file and the alert it raises.
 */
#include "app/ModSettingsFile.h"

#include <gtest/gtest.h>

#include "FlushLog.h"
#include "LauncherFixture.h"
#include "components/logalert/LaDesktopAlert.h"
#include "components/settings/SDCIniCtrl.h"
#include "support/TempDir.h"

namespace {

// The data module's per-mod store: straight to the file named in full.
struct ModSettingsFileTest : ::testing::Test {
  ModSettingsFileTest() {
    Ini.SetTarget(itIniFile);
    Ini.SetIniPrefix(TSDCPathPrefix::ppFixed);
    Ini.SetIniFile(Dir.File("settings.ini"));
  }

  testing_support::TempDir Dir;
  TSDCIniCtrl Ini{nullptr};
};

// Several values differ from what a missing key reads as (AIStrength 120 against 100, FOV 60
// against 34), so a write that fell back to defaults would show in the expected text.
TModSettings Changed() {
  TModSettings s;
  s.Player = "Bob";
  s.Showroom = "OEM";
  s.RecordReplays = false;
  s.RecordHotlaps = true;
  s.SaveAllReplays = false;
  s.SteeringWheel = 2;
  s.AIStrength = 120;
  s.AIAggression = 0;
  s.DamageMultiplier = 55;
  s.FOV = 60;
  s.Fullscreen = false;
  s.Controller = "Wheel";
  s.VirtualMirrors = 3;
  s.TextureDetail = 0;
  s.ShadowDetail = 1;
  s.PlayerDetail = 2;
  s.PlayerTexDetailOverride = 2;
  s.OpponentDetail = 1;
  s.OpponentTexDetailOverride = 0;
  s.SpecialFXDetail = 2;
  s.RemoveUIMenuBar = false;
  return s;
}

}  // namespace

// The expected text fixes one [Settings] section, the key order, CRLF line ends and booleans
// written as 0 or 1.
TEST_F(ModSettingsFileTest, ANewFileHoldsEveryKeyInItsOrder) {
  WriteModSettings(Ini, Changed());
  EXPECT_EQ(Dir.Read("settings.ini"),
            "[Settings]\r\nPlayer=Bob\r\nShowroom=OEM\r\nRecordReplays=0\r\nRecordHotlaps=1\r\nSaveAllReplays=0\r\n"
            "SteeringWheel=2\r\nAIStrength=120\r\nAIAggression=0\r\nDamageMultiplier=55\r\nFOV=60\r\n"
            "Fullscreen=0\r\nController=Wheel\r\nVirtualMirrors=3\r\nTextureDetail=0\r\nShadowDetail=1\r\n"
            "PlayerDetail=2\r\nPlayerTexDetailOverride=2\r\nOpponentDetail=1\r\nOpponentTexDetailOverride=0\r\n"
            "SpecialFXDetail=2\r\nRemoveUIMenuBar=0\r\n");
}

// Saving every key rewrites the file once (one flush of the new file, one of
// its folder), not once a key.
TEST_F(ModSettingsFileTest, SavingTheSettingsRewritesTheFileOnce) {
  Dir.Write("settings.ini", "[Settings]\r\nFOV=90\r\n");
  {
    // The recording is scoped so it catches only the flushes made by WriteModSettings, not those
    // of the read that follows.
    const TFlushRecording recording;
    WriteModSettings(Ini, Changed());
  }
  // Exactly one "file" then one "folder" entry for all 21 keys; a write per key would record a
  // pair for each.
  EXPECT_EQ(gFlushes.Flushes, (std::vector<String>{"file", "folder"}));
  EXPECT_EQ(ReadModSettings(Ini).FOV, 60);
}

TEST_F(ModSettingsFileTest, ValuesReadBackAsWrittenAndOtherLinesStay) {
  // The existing file has a comment line, a lower-case key with blanks round '=', an unknown key,
  // and a second section whose last line has no line end.
  Dir.Write("settings.ini", "; mine\r\n[Settings]\r\nfov = 90\r\nExtra=kept\r\n[Other]\r\nA=1");
  WriteModSettings(Ini, Changed());
  const TModSettings back = ReadModSettings(Ini);
  EXPECT_EQ(back.Player, "Bob");
  EXPECT_EQ(back.Controller, "Wheel");
  EXPECT_FALSE(back.RecordReplays);
  EXPECT_EQ(back.FOV, 60);
  EXPECT_EQ(back.PlayerTexDetailOverride, 2);
  EXPECT_EQ(back.SpecialFXDetail, 2);
  EXPECT_FALSE(back.RemoveUIMenuBar);
  const String text = Dir.Read("settings.ini");
  // The key is matched regardless of case and rewritten in place under its own spelling "fov" with
  // the blanks dropped, while the comment and Extra keep their places; no new key lands between
  // fov and Extra.
  EXPECT_EQ(text.find("; mine\r\n[Settings]\r\nfov=60\r\nExtra=kept\r\n"), 0u) << text;
  // The other section survives, even though its last line had no CRLF.
  EXPECT_NE(text.find("[Other]\r\nA=1"), String::npos) << text;
}

// A key that is missing or holds no number reads as its default: what the
// settings pages show for it.
TEST_F(ModSettingsFileTest, MissingAndUnusableKeysReadAsTheirDefaults) {
  // "strong" is not a number and ShadowDetail is empty, so both must fall back; Fullscreen=0 shows
  // that a usable value wins over the default.
  Dir.Write("settings.ini", "[Settings]\r\nAIStrength=strong\r\nShadowDetail=\r\nFullscreen=0\r\n");
  const TModSettings read = ReadModSettings(Ini);
  const TModSettings defaults;
  // Defaults traced here: AIStrength 100, ShadowDetail 4, Player empty, RecordHotlaps true,
  // PlayerTexDetailOverride -1, FOV 34.
  EXPECT_EQ(read.AIStrength, 100);
  EXPECT_EQ(read.ShadowDetail, 4);
  EXPECT_FALSE(read.Fullscreen);
  EXPECT_EQ(read.Player, "");
  EXPECT_TRUE(read.RecordHotlaps);
  EXPECT_EQ(read.PlayerTexDetailOverride, -1);
  // TextureDetail is checked against a default-built record rather than a literal.
  EXPECT_EQ(read.TextureDetail, defaults.TextureDetail);
  EXPECT_EQ(read.FOV, 34);
}

// The extension is dropped whatever its case. An existing folder whose name differs only in case
// (MYMOD for MyMod) is used as found; with no folder, the name keeps its own case (Other).
TEST(ModSettingsFileName, IsInTheModsDatabaseFolder) {
  testing_support::TempDir dir;
  dir.Write("db/mods/MYMOD/settings.ini", "");
  EXPECT_EQ(ModSettingsFileName(dir.Path(), "MyMod.rfm"), dir.Path() + "db/mods/MYMOD/settings.ini");
  EXPECT_EQ(ModSettingsFileName(dir.Path(), "Other.RFM"), dir.Path() + "db/mods/Other/settings.ini");
}

// ---------------------------------------------------------------------------
// The save action, through the settings pages

namespace {

class SaveModSettingsTest : public LauncherFixture {};

}  // namespace

// The pages' state goes to the chosen mod's file: selected texts, item
// indices (the texture overrides one lower), positions, the field of view
// cut to whole degrees and the check states.
TEST_F(SaveModSettingsTest, SavesWhatThePagesShowIntoTheChosenModsFile) {
  // Two mods, so the test can show that only the chosen one's file is written.
  Tree.Mod("First.rfm", "First").Mod("Second.rfm", "Second").Player("Bob").Controller("Wheel");
  WriteSettingsWithRoot();
  StartLauncher();
  RunFirstScan();
  TFrmMain& f = *FrmMain;
  const int second = f.CboSettingsMod->Items()->IndexOf("Second");
  ASSERT_GE(second, 0);
  f.CboSettingsMod->SetItemIndex(second);
  // The change handler is called after SetItemIndex so the pages follow the second mod before the
  // edits below.
  f.CboSettingsModChange(f.CboSettingsMod);
  f.CboSettingsPlayer->SetItemIndex(f.CboSettingsPlayer->Items()->IndexOf("Bob"));
  // With no showroom selected, the value is written as an empty Showroom=.
  f.CboSettingsShowroom->SetItemIndex(-1);
  f.CboSettingsController->SetItemIndex(f.CboSettingsController->Items()->IndexOf("Wheel"));
  // Unchecking item 1 gives RecordHotlaps=0, while RecordReplays and SaveAllReplays stay 1.
  f.ChkGrpModSettingsReplays->SetItemChecked(1, false);
  f.CboModSettingsSteeringWheel->SetItemIndex(1);
  f.TrkBarModSettingsAIStrength->SetPosition(110);
  f.TrkBarModSettingsDamage->SetPosition(0);
  // "60.9" is stored as FOV=60: cut, not rounded to 61.
  f.EditSettingsFOV->SetText("60.9");
  f.ChkSettingsFullscreen->SetChecked(false);
  // Player texture index 0 is written as -1 and opponent index 3 as 2, the one-lower mapping.
  f.CboSettingsPlayerTexDetail->SetItemIndex(0);
  f.CboSettingsOppTexDetail->SetItemIndex(3);
  f.CboSettingsShadowDetail->SetItemIndex(2);

  DMod->ActFileSaveModSettings->Execute();
  // The path comes from the RFMList entry at the same index as the combo item, without its
  // extension.
  const String file = "db/mods/" + ChangeFileExt(DMod->RFMList->Strings(second), "") + "/settings.ini";
  EXPECT_EQ(ReadDataFile(file),
            "[Settings]\r\nPlayer=Bob\r\nShowroom=\r\nRecordReplays=1\r\nRecordHotlaps=0\r\nSaveAllReplays=1\r\n"
            "SteeringWheel=1\r\nAIStrength=110\r\nAIAggression=100\r\nDamageMultiplier=0\r\nFOV=60\r\n"
            "Fullscreen=0\r\nController=Wheel\r\nVirtualMirrors=0\r\nTextureDetail=3\r\nShadowDetail=2\r\n"
            "PlayerDetail=3\r\nPlayerTexDetailOverride=-1\r\nOpponentDetail=3\r\nOpponentTexDetailOverride=2\r\n"
            "SpecialFXDetail=4\r\nRemoveUIMenuBar=1\r\n");
  // After the save, the data module's ini control points at the file just written.
  EXPECT_EQ(DMod->IniMod->IniFile(), DataStore() + file);
  EXPECT_EQ(DMod->DTAGen->HeaderText(), "Settings Saved");
  EXPECT_EQ(DMod->DTAGen->MessageText(), "Your settings for this mod have been saved.");
  // 1 - second picks the other of the two mods, whose file must not have been created.
  EXPECT_FALSE(DataFileExists("db/mods/" + ChangeFileExt(DMod->RFMList->Strings(1 - second), "") + "/settings.ini"));
}
