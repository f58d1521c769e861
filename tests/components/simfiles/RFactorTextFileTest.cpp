/*
 * Checks the reader of rFactor text files, which splits raw bytes into lines at CR, LF or CRLF,
 * and the free functions that judge a line's key and value. Lines show NUL as a space, while Bytes
 * keeps the input exactly. FindValue searches the lines, skipping comments and key lines without a
 * value. SetLines rewrites one line and leaves every other byte as it was, and failed loads or
 * saves throw.
 */
#include "components/simfiles/RFactorTextFile.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

using namespace std::string_literals;

namespace {

std::vector<String> AllLines(const TRFactorTextFile& File) {
  std::vector<String> lines;
  for (int i = 0; i < File.Count(); ++i) lines.push_back(File.Lines(i));
  return lines;
}

}  // namespace

// Trace of "a\n\r\nb\r\r\n": LF ends "a", CRLF ends "", CR ends "b", CRLF ends "". A final line
// end adds no empty line.
TEST(RFactorTextFile, SplitsAtEveryKindOfLineEnd) {
  const struct {
    String Bytes;
    std::vector<String> Lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n\r\nb\r\r\n", {"a", "", "b", ""}},
      {"x\0y\n"s, {"x y"}},
  };
  for (const auto& c : cases) {
    TRFactorTextFile file;
    file.LoadFromBytes(c.Bytes);
    EXPECT_EQ(AllLines(file), c.Lines);
    EXPECT_EQ(file.Bytes(), c.Bytes);
  }
}

TEST(RFactorTextFile, KeyFormsAndSkippedLines) {
  // The key form upper-cases and trims spaces and tabs at both ends, but keeps quotes and inner
  // spaces.
  EXPECT_EQ(RFactorKeyForm("  Record Replays=\"1\" \t"), "RECORD REPLAYS=\"1\"");
  for (const String& line : std::vector<String>{"", "   ", "// x", "  //GamesDir=x", "\0\0"s})
    EXPECT_TRUE(IsSkippedRFactorLine(line)) << line;
  // Only a line that starts with "//" after blanks is a comment; "/ x" and a trailing "// y" are
  // not.
  for (const String line : {"/ x", "x // y", "GamesDir=x"}) EXPECT_FALSE(IsSkippedRFactorLine(line)) << line;
  // The key matches as a prefix, in any case, after leading blanks.
  EXPECT_TRUE(RFactorLineHasKey(" gamesdirX=foo", "GamesDir"));
  EXPECT_FALSE(RFactorLineHasKey("GamesDi", "GamesDir"));
}

TEST(RFactorTextFile, Values) {
  const struct {
    String Line;
    bool HasValue;
    String Value;
  } cases[] = {
      {"GamesDir=rFm\\", true, "rFm\\"},
      {"  GAMESDIR = rFm  ", true, "rFm"},
      {"GamesDir=\"rF m\"", true, "rF m"},
      {"Name=\"say \"\"hi\"\"\"", true, "say \"hi\""},
      {"Name=\"a=b\"", true, "a=b"},
      {"Name=a=b", true, "a"},
      {"Name==b", true, ""},
      {"Name=\"a", true, "a"},
      {"\"Name\"x=y", true, "x"},
      {"\"Name\"=", true, ""},
      {"Name=", true, ""},
      {"Name", false, ""},
      {"\"Name=x\"", false, ""},
  };
  for (const auto& c : cases) {
    String value;
    EXPECT_EQ(RFactorLineValue(c.Line, value), c.HasValue) << c.Line;
    if (c.HasValue) {
      EXPECT_EQ(value, c.Value) << c.Line;
    }
  }
}

TEST(RFactorTextFile, FindValueSkipsCommentsAndKeyLinesWithoutAValue) {
  TRFactorTextFile file;
  file.LoadFromBytes("//SaveDir=old\r\nSaveDir\r\n\r\nsavedir = UserData\\ \r\nSaveDir=later\r\n");
  String value;
  EXPECT_EQ(file.FindValue("SAVEDIR", value), 3);
  EXPECT_EQ(value, "UserData\\");
  EXPECT_EQ(file.FindValue("SaveDir", value, 4), 4);
  EXPECT_EQ(value, "later");
  EXPECT_EQ(file.FindValue("VehiclesDir", value), -1);
}

TEST(RFactorTextFile, RewriteKeepsEveryOtherByte) {
  testing_support::TempDir dir;
  const String original = "// head\0er\r\nWindowedMode=0 // x\nkeep\r  \r\nlast"s;
  const String name = dir.Write("config.ini", original);
  TRFactorTextFile file;
  file.LoadFromFile(name);
  ASSERT_TRUE(file.HasKey(1, "WINDOWEDMODE="));
  // Only the changed line is rebuilt, ending in CRLF; its old lone LF and the NUL elsewhere are
  // kept as they were.
  file.SetLines(1, "WindowedMode=1");
  file.SaveToFile(name);
  EXPECT_EQ(dir.Read("config.ini"), "// head\0er\r\nWindowedMode=1\r\nkeep\r  \r\nlast"s);
  // The last line had no end of line; rewriting it adds CRLF. Index 5 is past Count and throws
  // EListError.
  file.SetLines(4, "end");
  EXPECT_EQ(file.Bytes(), "// head\0er\r\nWindowedMode=1\r\nkeep\r  \r\nend\r\n"s);
  EXPECT_EQ(file.Text(), "// head er\r\nWindowedMode=1\r\nkeep\r\n  \r\nend\r\n");
  EXPECT_THROW(file.SetLines(5, "x"), EListError);
}

TEST(RFactorTextFile, UnreadableAndUnwritableFiles) {
  testing_support::TempDir dir;
  TRFactorTextFile file;
  file.LoadFromBytes("x");
  // A failed load throws EFOpenError and leaves the file empty, not holding the earlier "x".
  EXPECT_THROW(file.LoadFromFile(dir.File("missing.ini")), EFOpenError);
  EXPECT_EQ(file.Count(), 0);
  EXPECT_THROW(file.SaveToFile(dir.File("no/such/folder/config.ini")), EFCreateError);
}
