/*
 * Lists the replay files below a root folder as colon-separated text lines, and turns header bytes
 * and names into readable texts. ReplayLines walks one replay folder and keeps the files whose
 * extension and leading magic text match. It reads only their header bytes and hands them to
 * SPRLine or MPRLine, which fill the component's data record and build the line. The static
 * lookups turn bytes into layout, weather, wind, skill and lap texts, and turn full names back
 * into short codes, all through fixed tables. A value not found in a table gives an empty text or
 * a fixed fallback.
 */
#include "components/simfiles/NxLFSReplay.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <vector>

#include "components/simfiles/FolderListing.h"
#include "framework/core/Streams.h"
#include "framework/core/TypInfo.h"

namespace {

// The bytes of one replay header, read the way the game's files are laid out:
// single bytes at fixed offsets and texts read with a line read. A file cut
// short reads -1 for each byte beyond its end and nothing for texts there.
class TReplayHeader {
public:
  explicit TReplayHeader(String Bytes) : FBytes(std::move(Bytes)) {}

  String Byte(int Offset) const { return IntToStr(ByteValue(Offset)); }
  int ByteValue(int Offset) const {
    // Bytes are read unsigned, so values run from 0 to 255. The value -1 marks an offset past the
    // end of a short file; for example, offset 150 of a 140-byte header reads -1.
    return Offset < static_cast<int>(FBytes.size()) ? static_cast<unsigned char>(FBytes[Offset]) : -1;
  }
  // The values of the first Count bytes.
  std::vector<int> ByteValues(int Count) const {
    // Count may exceed the bytes held, and the tail then holds -1 values.
    std::vector<int> values(Count);
    for (int i = 0; i < Count; ++i) values[i] = ByteValue(i);
    return values;
  }

  // A text of up to Length bytes at Offset (see ReadText).
  String TextAt(int Offset, int Length) {
    // Seeks to an absolute offset, unlike ReadText, which carries on from where the last read
    // stopped.
    FPosition = Offset;
    return ReadText(Length);
  }
  // Reads up to Length bytes from the current position, stopping after a
  // line feed, which is read as part of the text; the text ends at its first
  // zero byte.
  String ReadText(int Length) {
    // Clamping keeps substr from throwing when an earlier seek went past the end of a short
    // header; the read is then empty.
    FPosition = std::min(FPosition, FBytes.size());
    // The read stops at Length bytes or at the end of the data, whichever comes first. For
    // example, position 64 with Length 32 and 80 bytes held gives a limit of 80.
    const size_t limit = std::min(FBytes.size(), FPosition + Length);
    size_t end = FPosition;
    // end steps past the line feed before the test ends the loop, so the feed stays in the text
    // and the next read starts after it.
    while (end < limit && FBytes[end++] != '\n') {
    }
    String read = FBytes.substr(FPosition, end - FPosition);
    FPosition = end;
    // find gives npos when there is no zero byte, and substr then keeps the whole read. A zero at
    // the first position gives an empty text.
    return read.substr(0, read.find('\0'));
  }

private:
  String FBytes;
  size_t FPosition = 0;
};

// A lap or split time of four bytes: minutes, seconds, hundredths, thousandths.
String LapTime(const TReplayHeader& Header, int Offset) {
  // Each byte prints as a decimal. Four zero bytes give 0,00.000, and bytes 1, 5, 30 and 7 give
  // 1,05.307.
  char text[32];
  std::snprintf(text, sizeof text, "%d,%02d.%02d%01d", Header.ByteValue(Offset), Header.ByteValue(Offset + 1),
                Header.ByteValue(Offset + 2), Header.ByteValue(Offset + 3));
  return text;
}

// The text LapTime gives for four zero bytes, taken to mean a time that is not set.
const String NoTime = "0,00.000";

// The last time that is set, looking from T4 back to T1; "-" when none is.
String BestTime(const std::vector<String>& Times) {
  // Reverse iterators find the last set time. With T1 at 1,05.307 and T2 to T4 unset, the answer
  // is 1,05.307.
  auto set = std::find_if(Times.rbegin(), Times.rend(), [](const String& time) { return time != NoTime; });
  return set == Times.rend() ? "-" : *set;
}

// The times that are set, in file order, each after a blank except a leading
// first time.
String SetTimes(const std::vector<String>& Times) {
  // Times must hold at least one entry; the callers pass four. If T1 is unset and T3 is set, the
  // text starts with a blank.
  String text = Times[0] != NoTime ? Times[0] : String();
  for (size_t i = 1; i < Times.size(); ++i)
    if (Times[i] != NoTime) text += " " + Times[i];
  return text;
}

String JoinFields(const std::vector<String>& Fields) {
  String line;
  // Fields are joined as they are, with no colon before the first one, so a, b and c give a:b:c.
  for (size_t i = 0; i < Fields.size(); ++i) line += (i > 0 ? ":" : "") + Fields[i];
  return line;
}

// Header sizes for each replay kind. The SPR lap times are four groups of four bytes from byte 136
// through 151, inside the 152-byte header.
constexpr int SPRHeaderSize = 152;
constexpr int MPRHeaderSize = 76;
constexpr int LapTimesOffset = 136;

String SPRLine(const TReplayHeader& Header, const String& FileName, TNxSPRData& Data) {
  // HeaderBytes keeps all 152 values, with -1 for any byte a short file lacks.
  Data.HeaderBytes = Header.ByteValues(SPRHeaderSize);
  for (int i = 0; i < 16; ++i) Data.LapTimeBytes[i] = Header.ByteValue(LapTimesOffset + i);
  // Time t sits at 136 + 4t, so T1 is at 136 and T4 at 148.
  for (int t = 0; t < 4; ++t) Data.LapTimes[t] = LapTime(Header, LapTimesOffset + 4 * t);
  // A copy, because the text reads move the position and Header is const.
  TReplayHeader texts = Header;
  Data.Text16 = texts.TextAt(16, 8);
  Data.TrackShortName = texts.TextAt(32, 32);
  Data.Text64 = texts.TextAt(64, 32);
  // After the text at 64, the position is just past its line feed or 32 bytes on. Text96 therefore
  // starts at byte 96 only when that text runs its full 32 bytes without a feed.
  Data.Text96 = texts.ReadText(32);  // follows the text at 64 without a seek of its own
  const std::vector<String> times(Data.LapTimes.begin(), Data.LapTimes.end());
  // The second field is byte 15, or "0" when byte 134 is zero. A missing byte 134 reads -1, which
  // is not zero, so byte 15 is used then. Bytes 128 and 129 give the layout and its reversal to
  // TrackInfoFromBits.
  return JoinFields({FileName, Header.ByteValue(134) == 0 ? "0" : Header.Byte(15), Data.Text64, Data.Text96,
                     Data.Text16, Data.TrackShortName, Header.Byte(128), Header.Byte(129), Header.Byte(130),
                     Header.Byte(134), Header.Byte(135),
                     TNxLFSReplay::TrackInfoFromBits(Data.TrackShortName, Header.ByteValue(128), Header.ByteValue(129)),
                     BestTime(times), SetTimes(times), Header.Byte(14), Header.Byte(131), Header.Byte(13),
                     Header.Byte(12)});
}

String MPRLine(const TReplayHeader& Header, const String& FileName, TNxMPRData& Data) {
  // The MPR header is 76 bytes. Its texts sit at 24 and 40, and the layout and reversal bytes at
  // 72 and 73.
  Data.HeaderBytes = Header.ByteValues(MPRHeaderSize);
  // A copy for the same reason as in SPRLine: the text reads move the position.
  TReplayHeader texts = Header;
  Data.Text24 = texts.TextAt(24, 8);
  Data.TrackShortName = texts.TextAt(40, 32);
  // The layout text is kept in Data and also written as the line's last field.
  Data.LayoutName = TNxLFSReplay::TrackInfoFromBits(Data.TrackShortName, Header.ByteValue(72), Header.ByteValue(73));
  return JoinFields({FileName, Header.Byte(0), Header.Byte(20), Header.Byte(21), Header.Byte(22), Header.Byte(23),
                     Data.Text24, Data.TrackShortName, Header.Byte(72), Header.Byte(73), Header.Byte(74),
                     Header.Byte(75), Data.LayoutName});
}

// Up to Count bytes from the start of a file; false when it cannot be opened.
bool ReadFileStart(const String& FileName, int Count, String& Bytes) {
  try {
    // An EStreamError from opening or reading the file gives false, and the caller then skips the
    // file.
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    Bytes.resize(Count);
    // Read may return fewer than Count bytes; the resize trims the buffer to what was read, so a
    // 40-byte file yields 40 bytes.
    Bytes.resize(file.Read(Bytes.data(), Count));
    return true;
  } catch (const EStreamError&) {
    return false;
  }
}

template <size_t N>
String Lookup(const std::pair<const char*, const char*> (&Table)[N], const String& Name) {
  // The table keys are upper case, and the key is upper-cased here, so matching ignores case. The
  // first whole match wins; no match gives an empty text.
  const String key = UpperCase(Name);
  for (const auto& [name, answer] : Table)
    if (key == name) return answer;
  return String();
}

// Each track's texts indexed by number; an empty text is no entry.
struct TTrackTexts {
  const char* ShortName;
  std::vector<const char*> Texts;
};

String TrackText(const std::vector<TTrackTexts>& Table, const String& ShortName, int Index) {
  // An unknown track, or an index outside its list, gives an empty text. So does index 0 of the
  // layout tables, whose first entry is empty.
  const String key = UpperCase(ShortName);
  for (const TTrackTexts& track : Table)
    if (key == track.ShortName && Index >= 0 && Index < static_cast<int>(track.Texts.size()))
      return track.Texts[Index];
  return String();
}

struct TReplayKind {
  const char* Folder;  // below the root
  const char* Extension;
  const char* Magic;
  int HeaderSize;
  // Builds one output line from the header and the bare file name.
  std::function<String(const TReplayHeader& Header, const String& FileName)> Line;
};

std::unique_ptr<TStringList> ReplayLines(const String& Root, const TReplayKind& Kind) {
  auto list = std::make_unique<TStringList>();
  // An unset root gives an empty list.
  if (Root.empty()) return list;
  // Root and Kind.Folder are joined as given, with no delimiter added between them. ListFolder
  // gives nothing unless the result ends with the delimiter.
  const String folder = Root + Kind.Folder;
  for (const TFolderEntry& entry : ListFolder(folder)) {
    const String& name = entry.Name;
    // Skips names that start with a dot, "." and ".." among them, and any name whose upper-cased
    // extension differs. For example, lap.spr matches ".SPR".
    if (name.starts_with(".") || UpperFileExt(name) != Kind.Extension) continue;
    String bytes;
    // A file shorter than its magic text, or one that starts otherwise, is skipped. A file with
    // the magic but cut short still gives a line, with its missing bytes read as -1.
    if (!ReadFileStart(folder + name, Kind.HeaderSize, bytes) || !bytes.starts_with(Kind.Magic)) continue;
    // Kind.Line also fills the component's data record, so after listing, the record holds the
    // values of the last file accepted.
    list->Add(Kind.Line(TReplayHeader(bytes), name));
  }
  return list;
}

}  // namespace

TNxLFSReplay::TNxLFSReplay(TComponent* AOwner) : TComponent(AOwner) {}

const TMetaClass* TNxLFSReplay::StaticClass() {
  using C = TNxLFSReplay;
  static const TMetaClass Class = DeclareClass<C, TComponent>({
      Published("LFSRootPath", &C::LFSRootPath, &C::SetLFSRootPath),
      Published("ShowHotlapsOnly", &C::ShowHotlapsOnly, &C::SetShowHotlapsOnly).Default(true),
      Published("ShowMultiplayerReplays", &C::ShowMultiplayerReplays, &C::SetShowMultiplayerReplays).Default(false),
  });
  return &Class;
}

std::unique_ptr<TStringList> TNxLFSReplay::GetSPRDataList() {
  return ReplayLines(FLFSRootPath, {"/data/spr/", ".SPR", "LFSSPR", SPRHeaderSize,
                                    [this](const TReplayHeader& header, const String& name) {
                                      // Each accepted file overwrites FSPRData. The returned list
                                      // belongs to the caller.
                                      return SPRLine(header, name, FSPRData);
                                    }});
}

std::unique_ptr<TStringList> TNxLFSReplay::GetMPRDataList() {
  return ReplayLines(FLFSRootPath, {"data/mpr/", ".MPR", "LFSMPR", MPRHeaderSize,
                                    [this](const TReplayHeader& header, const String& name) {
                                      // Each accepted file overwrites FMPRData in the same way.
                                      return MPRLine(header, name, FMPRData);
                                    }});
}

String TNxLFSReplay::TrackInfoFromBits(const String& TrackShortName, int Layout, int Reversed) {
  static const std::vector<TTrackTexts> layouts = {
      {"BLACKWOOD", {"", "Blackwood GP", "Blackwood Rally-X", "Blackwood Car Park"}},
      {"FERN BAY",
       {"", "Fern Bay Club", "Fern Bay Green", "Fern Bay Gold", "Fern Bay Black", "Fern Bay Rally-X",
        "Fern Bay Rally-X Green"}},
      {"SOUTH CITY",
       {"", "South City Classic", "South City Sprint Track 1", "South City Sprint Track 2", "South City Long",
        "South City Town Course"}},
      {"AUTOCROSS", {"", "Auto-X", "Skid Pad", "Drag Strip", "8-Lane Drag Strip"}},
      {"KYOTO RING", {"", "Kyoto Ring Oval", "Kyoto Ring National", "Kyoto Ring GP Long"}},
      {"WESTHILL", {"", "Westhill International"}},
      {"ASTON", {"", "Aston Cadet", "Aston National", "Aston Historic", "Aston Grand Prix", "Aston North"}},
  };
  // FERN BAY with layout 1 gives "Fern Bay Club". A nonzero Reversed appends " Reversed" even when
  // the layout text is empty.
  return TrackText(layouts, TrackShortName, Layout) + (Reversed != 0 ? " Reversed" : "");
}

String TNxLFSReplay::WeatherFromBit(const String& TrackShortName, int Weather) {
  static const std::vector<TTrackTexts> weathers = {
      {"BLACKWOOD", {"Clear Day", "Cloudy Afternoon", "Cloudy Sunset"}},
      {"FERN BAY", {"Clear Day", "Cloudy Sunset", "Overcast Dusk"}},
      {"SOUTH CITY", {"Clear Afternoon", "Overcast Day", "Cloudy Sunset"}},
      {"AUTOCROSS", {"Overcast Afternoon", "Clear Morning", "Cloudy Sunset"}},
      {"KYOTO RING", {"Clear Day", "Cloudy Afternoon", "Cloudy Morning"}},
      {"WESTHILL", {"Clear Day", "Cloudy Afternoon", "Cloudy Sunset"}},
      {"ASTON", {"Clear Day", "Cloudy Afternoon"}},
  };
  // Weather indexes start at 0, unlike layouts. An index past a track's list gives an empty text;
  // for example, ASTON with weather 2 gives empty.
  return TrackText(weathers, TrackShortName, Weather);
}

String TNxLFSReplay::WindInfoFromBit(int Wind) {
  static const char* const winds[] = {"None", "Weak", "Strong"};
  // Any value outside 0 to 2 gives an empty text.
  return Wind >= 0 && Wind < static_cast<int>(std::size(winds)) ? winds[Wind] : "";
}

String TNxLFSReplay::SkillLevelFromBit(int Skill) {
  static const char* const skills[] = {"Newbie", "Learner", "OK", "Quick", "Pro"};
  // Zero, negative values and values past 4 all fall back to "Newbie", the first entry.
  return Skill >= 1 && Skill < static_cast<int>(std::size(skills)) ? skills[Skill] : skills[0];
}

String TNxLFSReplay::LapByteToStr(int Laps) {
  // Byte 1 gives "1 lap" and 99 gives "99 laps"; 238 is the largest byte with a text.
  if (Laps == 0) return "Practice";
  if (Laps >= 1 && Laps <= 99) return IntToStr(Laps) + (Laps >= 2 ? " laps" : " lap");
  // Counts by tens: byte 100 gives 100 laps and byte 190 gives 1000 laps (Laps × 10 − 900).
  if (Laps >= 100 && Laps <= 190) return IntToStr(Laps * 10 - 900) + " laps";
  // Byte 191 gives "1 hour" and byte 238 gives "48 hours".
  if (Laps >= 191 && Laps <= 238) return IntToStr(Laps - 190) + (Laps >= 192 ? " hours" : " hour");
  return "Unknown";
}

String TNxLFSReplay::CarCodeFromFullName(const String& CarName) {
  static const std::pair<const char*, const char*> cars[] = {
      {"XF GTI", "XFG"},      {"XR GT", "XRG"},     {"XR GT TURBO", "XRT"}, {"RB4 GT", "RB4"},
      {"FXO TURBO", "FXO"},   {"LX4", "LX4"},       {"LX6", "LX6"},         {"MRT5", "MRT"},
      {"FORMULA XR", "FOX"},  {"BMW SAUBER", "BF1"}, {"UF 1000", "UF1"},    {"RA", "RAC"},
      {"FZ50", "FZ5"},        {"UF GTR", "UFR"},    {"XF GTR", "XFR"},      {"XR GTR", "XRR"},
      {"FXO GTR", "FXR"},     {"FZ50 GTR", "FZR"},  {"FORMULA V8", "FO8"},
  };
  // The match is whole and ignores case, so "xf gti" gives XFG and an unknown name gives an empty
  // text.
  return Lookup(cars, CarName);
}

String TNxLFSReplay::TrackCodeFromFullName(const String& LayoutName) {
  static const std::pair<const char*, const char*> layouts[] = {
      {"BLACKWOOD GP", "BL1"},
      {"BLACKWOOD RALLY-X", "BL2"},
      {"BLACKWOOD CAR PARK", "BL3"},
      {"FERN BAY CLUB", "FE1"},
      {"FERN BAY GREEN", "FE2"},
      {"FERN BAY GOLD", "FE3"},
      {"FERN BAY BLACK", "FE4"},
      {"SOUTH CITY CLASSIC", "SO1"},
      {"SOUTH CITY SPRINT TRACK 1", "SO2"},
      {"SOUTH CITY SPRINT TRACK 2", "SO3"},
      {"SOUTH CITY LONG", "SO4"},
      {"SOUTH CITY TOWN COURSE", "SO5"},
      {"AUTO-X", "AU1"},
      {"SKID PAD", "AU2"},
      {"DRAG STRIP", "AU3"},
      {"8-LANE DRAG STRIP", "AU4"},
      {"KYOTO RING OVAL", "KY1"},
      {"KYOTO RING NATIONAL", "KY2"},
      {"KYOTO RING INTERNATIONAL", "KY3"},
      {"WESTHILL INTERNATIONAL", "WE1"},
      {"ASTON CADET", "AS1"},
      {"ASTON CLUB", "AS2"},
      {"ASTON NATIONAL", "AS3"},
      {"ASTON HISTORIC", "AS4"},
      {"ASTON GRAND PRIX", "AS5"},
      {"ASTON GRAND TOURING", "AS6"},
      {"ASTON NORTH", "AS7"},
  };
  // A reversed layout is the layout's code followed by "R", so the suffix
  // that TrackInfoFromBits appends is looked past.
  static const String reversed = "REVERSED";
  const String name = UpperCase(LayoutName);
  // "Fern Bay Club Reversed" is upper-cased, loses REVERSED and the blank before it, finds FE1 and
  // answers FE1R. An unknown reversed name answers "R" alone.
  if (!name.ends_with(reversed)) return Lookup(layouts, name);
  return Lookup(layouts, TrimRight(name.substr(0, name.size() - reversed.size()))) + "R";
}
