#pragma once
// A mod's own launch settings: "settings.ini" in the mod's database folder,
// section [Settings]. The settings pages show them, the save action writes
// them, and a launch writes them into rFactor's files.

#include "framework/core/SysUtils.h"

class TSDCIniCtrl;

// The settings as the file holds them; a new value is what the settings
// pages show for a key that the file lacks. The texture overrides are kept
// as rFactor's player file holds them: -1 follows the detail level, 0 to 3
// is Low to Full.
struct TModSettings {
  String Player;      // a player profile's name; empty for none
  String Showroom;    // a showroom's name, "OEM" for the default one
  bool RecordReplays = true;
  bool RecordHotlaps = true;
  bool SaveAllReplays = true;
  int SteeringWheel = 0;  // 0 Moving, 1 Static, 2 Off
  int AIStrength = 100;
  int AIAggression = 100;
  int DamageMultiplier = 100;
  int FOV = 34;  // degrees; 34 leaves rFactor's own
  bool Fullscreen = true;
  String Controller;       // a controller profile's file name without ".ini"
  int VirtualMirrors = 0;  // 0 Off, 1 Centre Only, 2 Side only, 3 Centre and Side
  int TextureDetail = 3;
  int ShadowDetail = 4;
  int PlayerDetail = 3;
  int PlayerTexDetailOverride = -1;
  int OpponentDetail = 3;
  int OpponentTexDetailOverride = -1;
  int SpecialFXDetail = 4;
  bool RemoveUIMenuBar = true;
};

// The mod's settings file: its database folder + "settings.ini".
String ModSettingsFileName(const String& DataStorePath, const String& RFMName);

// Every key through the store (pointed at the file), a missing or unusable
// one as the value Defaults has (the pages' defaults unless given).
TModSettings ReadModSettings(TSDCIniCtrl& Ini, TModSettings Defaults = TModSettings());
// The settings file read whole into a store held in memory, as ReadModSettings
// takes it: a file that cannot be read (another user's, a pipe) raises the
// framework's file error instead of reading as empty, as the file store would.
TModSettings ReadModSettingsFile(const String& FileName, TModSettings Defaults = TModSettings());
// Writes every key in the order above; the file's other lines stay.
void WriteModSettings(TSDCIniCtrl& Ini, const TModSettings& Settings);
