#pragma once
// Reads the headers of Live for Speed replay files: single-player replays
// (".SPR", "LFSSPR") and multi-player replays (".MPR", "LFSMPR"), one line of
// ":"-separated fields per file, and decodes some coded header values into
// display texts.

#include <array>
#include <memory>
#include <vector>

#include "framework/core/Strings.h"

// The raw values of the last single-player header read. A byte beyond the
// end of a file cut short reads as -1, a text there as empty.
struct TNxSPRData {
  String Text16, TrackShortName, Text64, Text96;
  std::vector<int> HeaderBytes;        // by offset, 152 of them
  std::array<int, 16> LapTimeBytes{};  // from offset 136
  std::array<String, 4> LapTimes;      // T1 to T4 as written in the line
};

// The raw values of the last multi-player header read.
struct TNxMPRData {
  String Text24, TrackShortName;
  std::vector<int> HeaderBytes;  // by offset, 76 of them
  String LayoutName;             // the last layout name decoded
};

class TNxLFSReplay : public TComponent {
  VORNAXIS_CLASS_INFO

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
  // them; an empty list when the root or the replay folder is missing. Files
  // that cannot be opened or lack the magic are skipped; a file cut short
  // inside its header is listed, its missing bytes reading -1.
  std::unique_ptr<TStringList> GetSPRDataList();
  std::unique_ptr<TStringList> GetMPRDataList();

  // What the last header read held.
  const TNxSPRData& SPRData() const { return FSPRData; }
  const TNxMPRData& MPRData() const { return FMPRData; }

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
  TNxSPRData FSPRData;
  TNxMPRData FMPRData;
};
