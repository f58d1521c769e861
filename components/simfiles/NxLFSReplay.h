#pragma once
// Reads the headers of Live for Speed replay files: single-player replays
// (".SPR", "LFSSPR") and multi-player replays (".MPR", "LFSMPR"), one line of
// ":"-separated fields per file, and decodes some coded header values into
// display texts.

#include <memory>

#include "framework/core/Strings.h"

// Raised for a replay file that starts with the magic but ends inside its
// header.
VORNAXIS_EXCEPTION(ENxLFSReplayError, Exception)

class TNxLFSReplay : public TComponent {
public:
  explicit TNxLFSReplay(TComponent* AOwner);

  // The LFS installation folder, given with a trailing path delimiter.
  const String& LFSRootPath() const { return FLFSRootPath; }
  void SetLFSRootPath(const String& Value) { FLFSRootPath = Value; }
  bool ShowHotlapsOnly() const { return FShowHotlapsOnly; }
  void SetShowHotlapsOnly(bool Value) { FShowHotlapsOnly = Value; }
  bool ShowMultiplayerReplays() const { return FShowMultiplayerReplays; }
  void SetShowMultiplayerReplays(bool Value) { FShowMultiplayerReplays = Value; }

  // One line per replay file of the folder, in the order the folder lists
  // them; an empty list when the root or the replay folder is missing. A
  // replay file cut short inside its header raises ENxLFSReplayError.
  std::unique_ptr<TStringList> GetSPRDataList() const;
  std::unique_ptr<TStringList> GetMPRDataList() const;

  static String TrackInfoFromBits(const String& TrackShortName, int Layout, int Reversed);
  static String WeatherFromBit(const String& TrackShortName, int Weather);
  static String WindInfoFromBit(int Wind);
  static String SkillLevelFromBit(int Skill);
  static String LapByteToStr(int Laps);
  static String CarCodeFromFullName(const String& CarName);
  static String TrackCodeFromFullName(const String& LayoutName);

private:
  String FLFSRootPath;
  bool FShowHotlapsOnly = true;
  bool FShowMultiplayerReplays = false;
};
