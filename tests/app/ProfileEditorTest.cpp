// What the two profile editors share, apart from their windows: the editor
// font text, the bytes of a profile file as text and back, and where a
// profile's file lies.

#include "app/ProfileEditor.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace {

// Every byte but NUL, in lines ended by CR LF.
String EveryByte() {
  String bytes;
  for (int b = 1; b < 256; ++b)
    if (b != '\r' && b != '\n') bytes += static_cast<char>(b);
  return bytes + "\r\nline two\r\n";
}

}  // namespace

TEST(EditorFont, NameAndSizeAroundTheFirstComma) {
  struct Case {
    const char* text;
    const char* name;
    int size;
  } cases[] = {
      {"Courier New, 9", "Courier New", 9},
      {"  Lucida Console ,12 ", "Lucida Console", 12},
      {"Consolas, 10, bold", "Consolas", 10},
      {"\"Sans, Mono\", 11", "Sans, Mono", 11},
  };
  for (const Case& c : cases) {
    const TEditorFont font = ParseEditorFont(c.text);
    EXPECT_EQ(font.Name, c.name) << c.text;
    EXPECT_EQ(font.Size, c.size) << c.text;
  }
  for (const char* bad : {"Courier New", "Courier New, ", "Courier New, nine", ", 9", "", "Courier New; 9",
                          "Courier New, $10"})
    EXPECT_THROW(ParseEditorFont(bad), EConvertError) << bad;
  EXPECT_EQ(EditorFontText("Courier New", 9), "Courier New, 9");
}

TEST(ProfileText, EveryByteButNulComesBackAsItWas) {
  TStringList lines;
  lines.SetText(ProfileBytesToText(EveryByte()));
  ASSERT_EQ(lines.Count(), 2);
  EXPECT_EQ(ProfileLinesToBytes(lines), EveryByte());
  // The text shows the bytes as Windows-1252 characters.
  EXPECT_EQ(ProfileBytesToText("\x80 \xE9 \xFF"), "\u20AC \u00E9 \u00FF");
}

TEST(ProfileText, NulBytesShowAsBlanksAndLineEndsBecomeCrLf) {
  TStringList lines;
  lines.SetText(ProfileBytesToText(String("a\0b\nc\rd", 7)));
  EXPECT_EQ(ProfileLinesToBytes(lines), "a b\r\nc\r\nd\r\n");
  lines.Clear();
  EXPECT_EQ(ProfileLinesToBytes(lines), "");
  // A character Windows-1252 has no byte for is saved as "?".
  lines.Add("\u03A9");
  EXPECT_EQ(ProfileLinesToBytes(lines), "?\r\n");
}

TEST(ProfileFiles, AreFoundWithoutRegardToLetterCase) {
  testing_support::TempDir dir;
  dir.Write("userdata/Alice/alice.plr", "x");
  dir.Write("userdata/controller/PAD.INI", "x");
  const String userData = dir.File("userdata/");
  EXPECT_EQ(PlayerProfileFile(userData, "Alice"), dir.File("userdata/Alice/alice.plr"));
  EXPECT_EQ(ControllerProfileFile(userData, "PAD"), dir.File("userdata/controller/PAD.INI"));
  // A file that is not there yet is named as it will be created.
  EXPECT_EQ(PlayerProfileFile(userData, "Bob"), dir.File("userdata/Bob/Bob.PLR"));
  EXPECT_EQ(ControllerProfileFile(userData, "Wheel"), dir.File("userdata/controller/Wheel.ini"));
  // No profile, or no user-data folder ("0": no root or config.ini; ""): no file.
  for (const String& folder : {userData, String("0"), String()}) {
    EXPECT_EQ(PlayerProfileFile(folder, folder == userData ? "" : "Alice"), "");
    EXPECT_EQ(ControllerProfileFile(folder, folder == userData ? "" : "PAD"), "");
  }
}
