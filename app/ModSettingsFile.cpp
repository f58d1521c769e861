/*
 * Reads and writes a mod's launch settings through the ini store, driven by one table that pairs
 * each key name with a member pointer of TModSettings. Reading and writing both walk that table
 * and use std::visit to reach overloads chosen by the member's type, so a key added to the table
 * is read and written with no other change. The save action gathers the values from the main
 * window's settings pages, points the data module's ini store at the selected mod's settings file
 * and writes them there in one batch.
 */
#include "app/ModSettingsFile.h"

#include <cmath>
#include <variant>

#include "app/Datamodule.h"
#include "app/Main.h"
#include "app/ModDatabase.h"
#include "components/settings/SDCIniCtrl.h"

namespace {

// Every key is read from and written to this one section.
const String Section = "Settings";

using TField = std::variant<String TModSettings::*, bool TModSettings::*, int TModSettings::*>;

// A key name and the member it maps to; the alternative the variant holds picks the ReadValue and
// WriteValue overload for that member's type.
struct TKey {
  const char* Name;
  TField Field;
};

// The keys in the order the file is written.
const TKey Keys[] = {
    {"Player", &TModSettings::Player},
    {"Showroom", &TModSettings::Showroom},
    {"RecordReplays", &TModSettings::RecordReplays},
    {"RecordHotlaps", &TModSettings::RecordHotlaps},
    {"SaveAllReplays", &TModSettings::SaveAllReplays},
    {"SteeringWheel", &TModSettings::SteeringWheel},
    {"AIStrength", &TModSettings::AIStrength},
    {"AIAggression", &TModSettings::AIAggression},
    {"DamageMultiplier", &TModSettings::DamageMultiplier},
    {"FOV", &TModSettings::FOV},
    {"Fullscreen", &TModSettings::Fullscreen},
    {"Controller", &TModSettings::Controller},
    {"VirtualMirrors", &TModSettings::VirtualMirrors},
    {"TextureDetail", &TModSettings::TextureDetail},
    {"ShadowDetail", &TModSettings::ShadowDetail},
    {"PlayerDetail", &TModSettings::PlayerDetail},
    {"PlayerTexDetailOverride", &TModSettings::PlayerTexDetailOverride},
    {"OpponentDetail", &TModSettings::OpponentDetail},
    {"OpponentTexDetailOverride", &TModSettings::OpponentTexDetailOverride},
    {"SpecialFXDetail", &TModSettings::SpecialFXDetail},
    {"RemoveUIMenuBar", &TModSettings::RemoveUIMenuBar},
};

// Each read passes the member's current value as the default, so a key the file lacks or cannot
// use leaves the member as Defaults had it.
void ReadValue(TSDCIniCtrl& Ini, const char* Key, String& Value) { Value = Ini.ReadString(Section, Key, Value); }
void ReadValue(TSDCIniCtrl& Ini, const char* Key, bool& Value) { Value = Ini.ReadBool(Section, Key, Value); }
void ReadValue(TSDCIniCtrl& Ini, const char* Key, int& Value) { Value = Ini.ReadInteger(Section, Key, Value); }

// Together with the ReadValue overloads these match the member types of TField one for one; a type
// added to the variant needs its own pair here.
void WriteValue(TSDCIniCtrl& Ini, const char* Key, const String& Value) { Ini.WriteString(Section, Key, Value); }
void WriteValue(TSDCIniCtrl& Ini, const char* Key, bool Value) { Ini.WriteBool(Section, Key, Value); }
void WriteValue(TSDCIniCtrl& Ini, const char* Key, int Value) { Ini.WriteInteger(Section, Key, Value); }

}  // namespace

// ModDatabaseFolder already ends with the delimiter, so the name is appended directly: the "<mod>"
// folder gives "<mod>/settings.ini".
String ModSettingsFileName(const String& DataStorePath, const String& RFMName) {
  return ModDatabaseFolder(DataStorePath, RFMName) + "settings.ini";
}

// Defaults is taken by value and filled in place: each key overwrites its field only when the
// store holds a usable value, and the filled copy is returned.
TModSettings ReadModSettings(TSDCIniCtrl& Ini, TModSettings Defaults) {
  for (const TKey& key : Keys) std::visit([&](auto field) { ReadValue(Ini, key.Name, Defaults.*field); }, key.Field);
  return Defaults;
}

// A local store with no owner, pointed at FileName with a fixed path prefix and the in-memory
// target; it goes away when the settings have been read.
TModSettings ReadModSettingsFile(const String& FileName, TModSettings Defaults) {
  TSDCIniCtrl held(nullptr);
  held.SetIniPrefix(TSDCPathPrefix::ppFixed);
  held.SetIniFile(FileName);
  held.SetTarget(itMemIniFile);
  return ReadModSettings(held, std::move(Defaults));
}

// The writes are gathered under batch and committed once, after the last key, in the table's
// order.
void WriteModSettings(TSDCIniCtrl& Ini, const TModSettings& Settings) {
  TIniUpdate batch(Ini);
  for (const TKey& key : Keys) std::visit([&](auto field) { WriteValue(Ini, key.Name, Settings.*field); }, key.Field);
  batch.Commit();
}

// ---------------------------------------------------------------------------
// The save action

namespace {

// The settings as the two settings pages show them now.
TModSettings ModSettingsOfPages(TFrmMain& Form) {
  // Starts from the struct's defaults, but every field is overwritten below from the controls.
  TModSettings s;
  s.Player = SelectedText(*Form.CboSettingsPlayer);
  s.Showroom = SelectedText(*Form.CboSettingsShowroom);
  s.RecordReplays = Form.ChkGrpModSettingsReplays->GetItemChecked(0);
  s.RecordHotlaps = Form.ChkGrpModSettingsReplays->GetItemChecked(1);
  s.SaveAllReplays = Form.ChkGrpModSettingsReplays->GetItemChecked(2);
  s.SteeringWheel = Form.CboModSettingsSteeringWheel->ItemIndex();
  s.AIStrength = Form.TrkBarModSettingsAIStrength->Position();
  s.AIAggression = Form.TrkBarModSettingsAIAggression->Position();
  s.DamageMultiplier = Form.TrkBarModSettingsDamage->Position();
  // The FOV edit holds a floating value; truncation drops the fraction, so 34.9 is stored as 34.
  s.FOV = static_cast<int>(std::trunc(Form.EditSettingsFOV->Value()));
  s.Fullscreen = Form.ChkSettingsFullscreen->Checked();
  s.Controller = SelectedText(*Form.CboSettingsController);
  s.VirtualMirrors = Form.CboSettingsVirtualMirrors->ItemIndex();
  s.TextureDetail = Form.CboSettingsTexDetail->ItemIndex();
  s.ShadowDetail = Form.CboSettingsShadowDetail->ItemIndex();
  s.PlayerDetail = Form.CboSettingsPlayerDetail->ItemIndex();
  // The override boxes have one extra first item, so the item index is shifted down by one: item 0
  // is stored as -1 (follow the detail level) and items 1 to 4 as 0 to 3.
  s.PlayerTexDetailOverride = Form.CboSettingsPlayerTexDetail->ItemIndex() - 1;
  s.OpponentDetail = Form.CboSettingsOppDetail->ItemIndex();
  s.OpponentTexDetailOverride = Form.CboSettingsOppTexDetail->ItemIndex() - 1;
  s.SpecialFXDetail = Form.CboSettingsSpecialFXDetail->ItemIndex();
  s.RemoveUIMenuBar = Form.ChkSettingsRemUIMenuBar->Checked();
  return s;
}

}  // namespace

void TDMod::ActFileSaveModSettingsExecute(TObject*) {
  // The mod box lists mods in RFMList order, so its index picks the RFM name; no selection or an
  // index past the list saves nothing.
  const int index = FrmMain->CboSettingsMod->ItemIndex();
  if (index < 0 || index >= RFMList->Count()) return;
  const String file = ModSettingsFileName(DataStorePath, RFMList->Strings(index));
  // The shared IniMod is pointed at this mod's file before writing and stays pointed at it
  // afterwards.
  IniMod->SetIniFile(file);
  WriteLog(0, "MODS_SETTINGS", "Saving mod specific settings: " + file);
  WriteModSettings(*IniMod, ModSettingsOfPages(*FrmMain));
  ShowAlert("Settings Saved", "Your settings for this mod have been saved.", 14);
}
