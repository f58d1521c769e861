#pragma once
// The launch: before rFactor starts, the launcher rewrites rFactor's own
// files from the launched mod's settings (the known-mods list, the player
// file, config.ini, then the showroom, controller, career and overlay steps
// of LaunchSteps), and then starts rFactor.exe in the rFactor root. The data
// module's operations (TDMod::LaunchRFactor and the two launch actions) are
// declared in Datamodule.h; the steps work on a TLaunch so they can be used
// without the windows.

#include <functional>
#include <vector>

#include "app/ModSettingsFile.h"
#include "framework/core/Strings.h"

class TNxRFactorCore;
class TRFactorTextFile;
class TSDCIniCtrl;

// ---------------------------------------------------------------------------
// The files the launch rewrites (the player file, config.ini, career files)

// A line whose key form (trimmed, upper-cased) begins with Key, compared
// without case, is replaced whole by NewLine.
struct TLineRewrite {
  String Key;
  String NewLine;
};

// What a rewrite reports about the lines it visits, numbered from 1: a line
// without a key (empty or a "//" comment) in its key form, and a replaced
// line as it was and as it becomes.
struct TLineRewriteEvents {
  std::function<void(int Number, const String& KeyForm)> Skipped;
  std::function<void(int Number, const String& OldLine, const String& NewLine)> Replaced;
};

// Reads a file to rewrite: its bytes, NUL bytes as blanks, split at CR LF,
// LF or CR. False when it cannot be read (missing, a folder, unreadable):
// such a file must not be written back, or its content would be lost.
bool ReadLaunchFile(const String& FileName, TRFactorTextFile& File);
// Each line with a key takes the first rewrite whose key begins it; lines
// without a key and lines that match none stay as they are.
void RewriteLines(TRFactorTextFile& File, const std::vector<TLineRewrite>& Rewrites,
                  const TLineRewriteEvents& Events = {});
// Writes every line followed by CR LF (NUL bytes as blanks), replacing the
// file atomically.
void WriteLaunchFile(const String& FileName, const TRFactorTextFile& File);

// ---------------------------------------------------------------------------
// One launch

// The settings a launch uses for keys missing from the mod's settings file:
// those of the settings pages, but shadows and special effects at 3 (High).
TModSettings LaunchDefaultModSettings();

// Everything the steps of one launch share.
struct TLaunch {
  String Root;      // the rFactor root, ending with "/"
  String UserData;  // the core's user-data folder ("0" or "" when it has none)
  String RFMName;   // the launched mod's RFM file name
  String Profile;   // the player profile chosen in the main window; "" for none
  String DataStorePath;
  String ProgramDataPath;
  TModSettings Settings;  // meaningful when the mod has a settings file
  // The data module's, which holds them.
  TWeakRef<TNxRFactorCore> Core;
  TWeakRef<TSDCIniCtrl> ModIni;       // pointed at the mod's settings file
  TWeakRef<TSDCIniCtrl> ShowroomIni;  // pointed at a showroom's record by the showroom step
  std::function<void(const String& Category, const String& Message)> Log;

  void LogLaunch(const String& Message) const { Log("LAUNCH_RF", Message); }
  // True when Path lies inside the rFactor root (".." resolved); the launch
  // writes, copies and deletes nothing outside it. Relative paths (a
  // folder answer of "0" or "") are outside.
  bool InTree(const String& Path) const;
  // The player profile's folder: UserData + Profile + "/".
  String ProfileFolder() const;
  // A setting the launch found stale is removed from the mod's file.
  void DeleteSetting(const String& Key) const;
};

// "knownRFMs.ini" in the user-data folder: KnownMods without the launched
// mod (compared without case), one name a line.
void UpdateKnownRFMs(const TLaunch& Launch, const TStrings& KnownMods);
// The player file named by the settings' Player; without one (or when the
// file is missing) the Player setting is deleted.
void RewritePlayerFile(const TLaunch& Launch, bool DisableNetworkPlay);
// config.ini's WindowedMode line.
void RewriteConfigFile(const TLaunch& Launch);
// The lines the player file's rewrite replaces, in the order they are tried.
std::vector<TLineRewrite> PlayerFileRewrites(const TModSettings& Settings, bool DisableNetworkPlay);
