/*
 * Tests how the LFS replay component lists replay files found under data/spr and data/mpr of its
 * root path, one colon-separated line per file built from fixed header offsets. It also tests the
 * static helpers that turn header values into layout, weather, wind, skill, race-length and code
 * texts. THeaderBytes builds headers from zero bytes with text and single bytes placed at offsets,
 * and SPR and MPR give one full header of each kind. The fixture roots the component in a
 * temporary folder that each test fills with files before reading the lines back.
 */
#include "components/simfiles/NxLFSReplay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/TempDir.h"

namespace {

// A replay header built byte by byte: zero bytes with values put at offsets.
class THeaderBytes {
public:
  // The magic sits at offset 0; Put never grows the string, so every text must end within Size.
  THeaderBytes(const String& Magic, int Size) : FBytes(Size, '\0') { Put(0, Magic); }
  THeaderBytes& Put(int Offset, const String& Text) {
    std::copy(Text.begin(), Text.end(), FBytes.begin() + Offset);
    return *this;
  }
  THeaderBytes& Byte(int Offset, int Value) { return Put(Offset, String(1, static_cast<char>(Value))); }
  // Lap time Index occupies four bytes from 136 + 4 * Index, so index 1 starts at 140. As the
  // expected lines show, bytes 1, 23, 45, 6 read as 1,23.456 and 1, 2, 34, 5 as 1,02.345, with the
  // seconds padded to two digits.
  THeaderBytes& Time(int Index, int B0, int B1, int B2, int B3) {
    const int offset = 136 + 4 * Index;
    return Byte(offset, B0).Byte(offset + 1, B1).Byte(offset + 2, B2).Byte(offset + 3, B3);
  }
  const String& Bytes() const { return FBytes; }

private:
  String FBytes;
};

// Most bytes hold their own offset as value, so each number in the expected line can be matched to
// the byte it came from; bytes 128 and 129 feed the layout name, Blackwood GP Reversed.
THeaderBytes SPR() {
  THeaderBytes spr("LFSSPR", 200);
  spr.Byte(12, 12).Byte(13, 13).Byte(14, 14).Byte(15, 15);
  spr.Put(16, "0.5Z").Put(32, "Blackwood").Put(64, "Driver").Put(96, "XF GTI");
  spr.Byte(128, 1).Byte(129, 1).Byte(130, 130).Byte(131, 131).Byte(134, 3).Byte(135, 135);
  return spr;
}

// Bytes 72 and 73 give layout 5 and no reversal, which names Fern Bay Rally-X.
THeaderBytes MPR() {
  THeaderBytes mpr("LFSMPR", 76);
  mpr.Byte(20, 20).Byte(21, 21).Byte(22, 22).Byte(23, 23).Put(24, "0.5Z").Put(40, "FERN BAY");
  mpr.Byte(72, 5).Byte(73, 0).Byte(74, 74).Byte(75, 75);
  return mpr;
}

class LFSReplayFolder : public ::testing::Test {
protected:
  void SetUp() override { Replay.SetLFSRootPath(Dir.Path()); }
  void WriteSPR(const String& Name, const String& Bytes) { Dir.Write("data/spr/" + Name, Bytes); }
  std::vector<String> SPRLines() { return Lines(Replay.GetSPRDataList()); }
  // Copies the strings into a vector so whole lists compare with EXPECT_EQ and print on failure.
  static std::vector<String> Lines(const std::unique_ptr<TStringList>& List) {
    std::vector<String> lines;
    for (int i = 0; i < List->Count(); ++i) lines.push_back(List->Strings(i));
    return lines;
  }

  testing_support::TempDir Dir;
  TNxLFSReplay Replay{nullptr};
};

}  // namespace

TEST_F(LFSReplayFolder, SingleplayerLineHoldsTheHeaderFieldsInOrder) {
  WriteSPR("hotlap.spr", SPR().Time(0, 1, 23, 45, 6).Time(1, 1, 2, 34, 5).Bytes());
  EXPECT_EQ(SPRLines(), std::vector<String>{"hotlap.spr:15:Driver:XF GTI:0.5Z:Blackwood:1:1:130:3:135:"
                                            "Blackwood GP Reversed:1,02.345:1,23.456 1,02.345:14:131:13:12"});
}

TEST_F(LFSReplayFolder, LapTimeFields) {
  struct Case {
    std::vector<int> SetTimes;  // indexes of T1..T4 that are set to 1,02.345
    String Best, All;
  } cases[] = {
      {{}, "-", ""},
      {{1}, "1,02.345", " 1,02.345"},
      {{0, 3}, "1,02.345", "1,02.345 1,02.345"},
  };
  // Each case rewrites the same file, so the folder holds one replay and its line is the first.
  for (const Case& c : cases) {
    THeaderBytes spr = SPR();
    for (int index : c.SetTimes) spr.Time(index, 1, 2, 34, 5);
    WriteSPR("r.spr", spr.Bytes());
    const String line = SPRLines().at(0);
    // Only the best and all-times fields are matched: with no time set, best reads "-" and all is
    // empty.
    EXPECT_NE(line.find(":Blackwood GP Reversed:" + c.Best + ":" + c.All + ":14:"), String::npos) << line;
  }
}

TEST_F(LFSReplayFolder, ZeroByte134ClearsField1AndALineFeedShiftsTheFollowingText) {
  THeaderBytes spr = SPR();
  // A zero at 134 turns the first field, otherwise byte 15's value 15, into 0.
  spr.Byte(134, 0).Put(64, "Dri\nver");
  // An upper-case extension is still listed.
  WriteSPR("r.SPR", spr.Bytes());
  const String line = SPRLines().at(0);
  // The text at 96 is read from right after the line feed.
  EXPECT_TRUE(line.starts_with("r.SPR:0:Dri\n:ver:0.5Z:")) << line;
}

TEST_F(LFSReplayFolder, MultiplayerLine) {
  Dir.Write("data/mpr/race.mpr", MPR().Bytes());
  EXPECT_EQ(Lines(Replay.GetMPRDataList()),
            std::vector<String>{"race.mpr:76:20:21:22:23:0.5Z:FERN BAY:5:0:74:75:Fern Bay Rally-X"});
}

// Of these six files only good.spr is listed. A dotted name, another extension, the multiplayer
// magic, a file shorter than the magic, and an empty file are each left out.
TEST_F(LFSReplayFolder, OnlyReplayFilesWithTheMagicAreListed) {
  WriteSPR(".hidden.spr", SPR().Bytes());
  WriteSPR("notes.txt", SPR().Bytes());
  WriteSPR("other.spr", MPR().Bytes());
  WriteSPR("tiny.spr", "LFS");
  WriteSPR("empty.spr", "");
  WriteSPR("good.spr", SPR().Bytes());
  const std::vector<String> lines = SPRLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("good.spr:"));
}

TEST_F(LFSReplayFolder, AHeaderCutShortReadsMinusOneBeyondItsEnd) {
  // Cut to 135 bytes, byte 134 still reads 3 while byte 135 and every lap-time byte read -1. So
  // each of the four times, and the best, render as -1,-1.-1-1.
  WriteSPR("cut.spr", SPR().Bytes().substr(0, 135));
  EXPECT_EQ(SPRLines(), std::vector<String>{"cut.spr:15:Driver:XF GTI:0.5Z:Blackwood:1:1:130:3:-1:"
                                            "Blackwood GP Reversed:-1,-1.-1-1:-1,-1.-1-1 -1,-1.-1-1 -1,-1.-1-1 "
                                            "-1,-1.-1-1:14:131:13:12"});
  // Bytes past the cut read -1 in HeaderBytes too, not only in the line.
  EXPECT_EQ(Replay.SPRData().HeaderBytes[134], 3);
  EXPECT_EQ(Replay.SPRData().HeaderBytes[135], -1);
  // Cut at 44, the text at 40 keeps four bytes, so FERN BAY becomes FERN and bytes 72 to 75 read
  // -1.
  Dir.Write("data/mpr/cut.mpr", MPR().Bytes().substr(0, 44));
  // The reversed flag beyond the end reads -1, which is not zero.
  EXPECT_EQ(Lines(Replay.GetMPRDataList()),
            std::vector<String>{"cut.mpr:76:20:21:22:23:0.5Z:FERN:-1:-1:-1:-1: Reversed"});
}

TEST_F(LFSReplayFolder, TheLastHeaderReadIsKept) {
  WriteSPR("hotlap.spr", SPR().Time(0, 1, 23, 45, 6).Bytes());
  Replay.GetSPRDataList();
  const TNxSPRData& spr = Replay.SPRData();
  EXPECT_EQ(spr.TrackShortName, "Blackwood");
  EXPECT_EQ(spr.Text64 + "|" + spr.Text96 + "|" + spr.Text16, "Driver|XF GTI|0.5Z");
  // 152 is 136 plus four 4-byte times; later bytes of the 200-byte file are not kept.
  EXPECT_EQ(spr.HeaderBytes.size(), 152u);
  EXPECT_EQ(spr.HeaderBytes[130], 130);
  // Entry 2 is the third byte of the first time (45), and entry 4 is the first byte of the unset
  // second time.
  EXPECT_EQ(spr.LapTimeBytes[2], 45);
  EXPECT_EQ(spr.LapTimeBytes[4], 0);
  EXPECT_EQ(spr.LapTimes[0], "1,23.456");
  // An unset time is kept here as 0,00.000.
  EXPECT_EQ(spr.LapTimes[3], "0,00.000");
  Dir.Write("data/mpr/race.mpr", MPR().Bytes());
  Replay.GetMPRDataList();
  EXPECT_EQ(Replay.MPRData().LayoutName, "Fern Bay Rally-X");
  EXPECT_EQ(Replay.MPRData().Text24 + "|" + Replay.MPRData().TrackShortName, "0.5Z|FERN BAY");
  EXPECT_EQ(Replay.MPRData().HeaderBytes[74], 74);
}

TEST_F(LFSReplayFolder, MissingRootOrFolderGivesAnEmptyList) {
  // A root without data/spr, an empty root and a missing folder each give an empty list rather
  // than an error.
  EXPECT_EQ(Replay.GetSPRDataList()->Count(), 0);
  Replay.SetLFSRootPath("");
  EXPECT_EQ(Replay.GetMPRDataList()->Count(), 0);
  Replay.SetLFSRootPath(Dir.File("none/"));
  EXPECT_EQ(Replay.GetSPRDataList()->Count(), 0);
}

TEST(LFSReplay, Defaults) {
  TNxLFSReplay replay(nullptr);
  EXPECT_TRUE(replay.ShowHotlapsOnly());
  EXPECT_FALSE(replay.ShowMultiplayerReplays());
  EXPECT_EQ(replay.LFSRootPath(), "");
}

TEST(LFSReplay, LayoutNames) {
  // Track names match regardless of case. Layout 0 or an unknown layout gives an empty text, and
  // an unknown track with a nonzero reversed flag gives only " Reversed".
  EXPECT_EQ(TNxLFSReplay::TrackInfoFromBits("blackwood", 1, 1), "Blackwood GP Reversed");
  EXPECT_EQ(TNxLFSReplay::TrackInfoFromBits("FERN BAY", 6, 0), "Fern Bay Rally-X Green");
  EXPECT_EQ(TNxLFSReplay::TrackInfoFromBits("Aston", 5, 0), "Aston North");
  EXPECT_EQ(TNxLFSReplay::TrackInfoFromBits("WESTHILL", 2, 0), "");
  EXPECT_EQ(TNxLFSReplay::TrackInfoFromBits("BLACKWOOD", 0, 0), "");
  EXPECT_EQ(TNxLFSReplay::TrackInfoFromBits("NOWHERE", 1, 7), " Reversed");
}

TEST(LFSReplay, WeatherWindAndSkill) {
  // Weather also ignores case; an unknown track's bit or -1 gives an empty text.
  EXPECT_EQ(TNxLFSReplay::WeatherFromBit("autocross", 0), "Overcast Afternoon");
  EXPECT_EQ(TNxLFSReplay::WeatherFromBit("FERN BAY", 2), "Overcast Dusk");
  EXPECT_EQ(TNxLFSReplay::WeatherFromBit("ASTON", 2), "");
  EXPECT_EQ(TNxLFSReplay::WeatherFromBit("ASTON", -1), "");
  EXPECT_EQ(TNxLFSReplay::WindInfoFromBit(2), "Strong");
  // Wind beyond the known values is empty, while skill falls back to Newbie.
  EXPECT_EQ(TNxLFSReplay::WindInfoFromBit(3), "");
  EXPECT_EQ(TNxLFSReplay::SkillLevelFromBit(4), "Pro");
  EXPECT_EQ(TNxLFSReplay::SkillLevelFromBit(0), "Newbie");
  EXPECT_EQ(TNxLFSReplay::SkillLevelFromBit(5), "Newbie");
}

TEST(LFSReplay, RaceLengths) {
  // 191 and 238 give 1 and 48 hours; 239 and negative values are Unknown.
  const std::pair<int, String> cases[] = {{0, "Practice"}, {1, "1 lap"},       {2, "2 laps"},     {99, "99 laps"},
                                          {100, "100 laps"}, {190, "1000 laps"}, {191, "1 hour"},   {192, "2 hours"},
                                          {238, "48 hours"}, {239, "Unknown"},   {-1, "Unknown"}};
  for (const auto& [laps, text] : cases) EXPECT_EQ(TNxLFSReplay::LapByteToStr(laps), text) << laps;
}

TEST(LFSReplay, CarAndLayoutCodes) {
  EXPECT_EQ(TNxLFSReplay::CarCodeFromFullName("xr gt turbo"), "XRT");
  // Case is ignored, but a trailing space means no match.
  EXPECT_EQ(TNxLFSReplay::CarCodeFromFullName("XR GT TURBO "), "");
  EXPECT_EQ(TNxLFSReplay::TrackCodeFromFullName("fern bay club"), "FE1");
  EXPECT_EQ(TNxLFSReplay::TrackCodeFromFullName("Aston Grand Touring"), "AS6");
  EXPECT_EQ(TNxLFSReplay::TrackCodeFromFullName("Fern Bay Rally-X"), "");
  // A reversed layout, as the layout names spell it, gets its layout's code.
  EXPECT_EQ(TNxLFSReplay::TrackCodeFromFullName(TNxLFSReplay::TrackInfoFromBits("BLACKWOOD", 1, 1)), "BL1R");
  // An unknown name ending in Reversed gets only the R suffix.
  EXPECT_EQ(TNxLFSReplay::TrackCodeFromFullName("Nowhere Reversed"), "R");
}
