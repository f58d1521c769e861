#include "components/controls/EcVersionInfo.h"

#include <gtest/gtest.h>

#include "framework/core/Shell.h"
#include "support/TempDir.h"

using testing_support::TempDir;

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
    info.GetInfoString(10);
    FAIL() << "no index error";
  } catch (const EStringListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (10)");
  }
}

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
