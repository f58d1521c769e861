/*
 * Tests that TEcVersionInfo answers ten version strings by index from a file's version resource.
 * It starts with the running executable and rereads whenever the path changes, except while
 * loading. Test files come from a generated Windows executable and, where installed, the MinGW
 * toolchain. A file without a readable resource answers a fixed not-available text. A resource
 * without the requested string answers an empty one.
 */
#include "components/controls/EcVersionInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/core/Shell.h"
#include "support/TempDir.h"
#include "support/WindowsPe.h"

using testing_support::MakeWindowsPe;
using testing_support::TempDir;
using testing_support::TPeVersion;

// Index 2 holds a four-part dotted version and index 8 repeats it, while index 9 is empty for the
// running program.
TEST(EcVersionInfo, TheRunningProgramAnswersTheBuildVersion) {
  TEcVersionInfo info(nullptr);
  EXPECT_EQ(info.FilePath(), ExecutablePath());
  const String version = info.GetInfoString(2);
  int dots = 0;
  for (char ch : version) dots += ch == '.';
  EXPECT_EQ(dots, 3) << version;
  EXPECT_EQ(info.GetInfoString(8), version);
  EXPECT_EQ(info.GetInfoString(7), "rFactor Vornaxis");
  EXPECT_EQ(info.GetInfoString(9), "");
}

TEST(EcVersionInfo, WindowsProgramsAnswerTheirVersionResource) {
  TempDir dir;
  TPeVersion version;
  version.Table = "040904E4";
  version.Strings = {{"CompanyName", "Image Space Incorporated"}, {"FileVersion", "1.2.5.5"},
                     {"ProductName", "rFactor"}, {"Comments", "Built for speed"}};
  dir.Write("rFactor.exe", MakeWindowsPe(version));
  TEcVersionInfo info(nullptr);
  info.SetFilePath(dir.File("rFactor.exe"));
  // The order shows the index mapping: 0 CompanyName, 2 FileVersion, 7 ProductName, 9 Comments;
  // the other six are empty here.
  const String expected[] = {"Image Space Incorporated", "", "1.2.5.5", "", "", "", "", "rFactor", "",
                             "Built for speed"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(info.GetInfoString(i), expected[i]) << i;
  // The string table is the one the first translation names.
  version.Translations = {{0x0407, 0x04B0}, {0x0409, 0x04E4}};
  dir.Write("rFactor.exe", MakeWindowsPe(version));
  info.SetFilePath("");
  info.SetFilePath(dir.File("rFactor.exe"));
  EXPECT_EQ(info.GetInfoString(2), "");
  // Without a translation table every string is empty.
  version.Translations.clear();
  dir.Write("rFactor.exe", MakeWindowsPe(version));
  info.SetFilePath("");
  info.SetFilePath(dir.File("rFactor.exe"));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(info.GetInfoString(i), "") << i;
}

// A program built by the Windows cross compiler, its resource made by the
// resource compiler: the reader agrees with the tools that write the format.
TEST(EcVersionInfo, ProgramsOfTheWindowsToolchainAreRead) {
  // Skips unless the shell finds both the cross compiler and windres.
  if (std::system("command -v x86_64-w64-mingw32-gcc >/dev/null && command -v x86_64-w64-mingw32-windres >/dev/null") != 0)
    GTEST_SKIP() << "the MinGW cross compiler is not installed";
  TempDir dir;
  dir.Write("main.c", "int main(void) { return 0; }\n");
  dir.Write("version.rc",
            "1 VERSIONINFO\n"
            "FILEVERSION 1,2,5,5\n"
            "PRODUCTVERSION 1,2,5,5\n"
            "BEGIN\n"
            "  BLOCK \"StringFileInfo\"\n"
            "  BEGIN\n"
            "    BLOCK \"040904E4\"\n"
            "    BEGIN\n"
            "      VALUE \"CompanyName\", \"Image Space Incorporated\"\n"
            "      VALUE \"FileVersion\", \"1.255\"\n"
            "      VALUE \"LegalCopyright\", \"Copyright (C) 2005\"\n"
            "    END\n"
            "  END\n"
            "  BLOCK \"VarFileInfo\"\n"
            "  BEGIN\n"
            "    VALUE \"Translation\", 0x409, 1252\n"
            "  END\n"
            "END\n");
  // windres turns the script into a COFF object that gcc links into a stripped executable.
  const std::string build = "cd '" + dir.Path() +
                            "' && x86_64-w64-mingw32-windres version.rc -O coff -o version.o && "
                            "x86_64-w64-mingw32-gcc -s -o rFactor.exe main.c version.o";
  ASSERT_EQ(std::system(build.c_str()), 0);
  TEcVersionInfo info(nullptr);
  info.SetFilePath(dir.File("rFactor.exe"));
  EXPECT_EQ(info.GetInfoString(0), "Image Space Incorporated");
  // The FileVersion string is returned as written, not rebuilt from the numeric 1,2,5,5.
  EXPECT_EQ(info.GetInfoString(2), "1.255");
  EXPECT_EQ(info.GetInfoString(4), "Copyright (C) 2005");
  // The script sets no ProductName, so index 7 is empty rather than not available.
  EXPECT_EQ(info.GetInfoString(7), "");
}

// A two-byte stub and a missing file both give the not-available text. Setting the executable
// again shows the object recovers.
TEST(EcVersionInfo, OtherFilesHaveNoVersionStrings) {
  TempDir dir;
  dir.Write("tool.exe", "MZ");
  TEcVersionInfo info(nullptr);
  info.SetFilePath(dir.File("tool.exe"));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(info.GetInfoString(i), "Value Not Available");
  info.SetFilePath(dir.File("missing.exe"));
  EXPECT_EQ(info.GetInfoString(0), "Value Not Available");
  info.SetFilePath(ExecutablePath());
  EXPECT_NE(info.GetInfoString(2), "Value Not Available");
  try {
    // Only indices 0 to 9 exist; 10 raises EStringListError naming the index.
    info.GetInfoString(10);
    FAIL() << "no index error";
  } catch (const EStringListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (10)");
  }
}

// Between BeginLoading and EndLoading the new path is not read, so index 2 is not yet the stub's
// not-available answer. EndLoading then reads the stub.
TEST(EcVersionInfo, NothingIsReadWhileLoading) {
  TempDir dir;
  dir.Write("tool.exe", "MZ");
  TEcVersionInfo info(nullptr);
  info.BeginLoading();
  info.SetFilePath(dir.File("tool.exe"));
  EXPECT_NE(info.GetInfoString(2), "Value Not Available");
  info.EndLoading();
  EXPECT_EQ(info.GetInfoString(2), "Value Not Available");
}
