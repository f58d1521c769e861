#include "components/settings/SDCApplication.h"

#include <gtest/gtest.h>

#include "framework/FileSystem.h"
#include "framework/Shell.h"
#include "framework/SystemInfo.h"

TEST(SDCApplication, NotesAnotherCopyOfTheSameExecutable) {
  EXPECT_FALSE(SDCApplication()->PreviousInstance());
  // Another process of the same executable file name finds the lock taken.
  TNamedLock other(UpperCase(ExtractFileName(ParamStr(0))));
  EXPECT_TRUE(other.AlreadyExisted());
}

TEST(SDCApplication, LogNamesTakeTheirFolderFromThePrefix) {
  TSDCApplication application;
  const String folder = SDCProcs::PrefixFolder(TSDCPathPrefix::ppProgram, true);
  EXPECT_EQ(application.LogName(), folder + ChangeFileExt(ExtractFileName(ParamStr(0)), ".LOG"));
  application.SetLogName("/var/run/trace");
  EXPECT_EQ(application.LogName(), folder + "trace.LOG");
  application.SetLogName("trace.txt");
  EXPECT_EQ(application.LogName(), folder + "trace.txt");
}

TEST(SDCApplication, RegistryBasePathLiesBelowSoftware) {
  EXPECT_EQ(SDCApplication()->RegistryBasePath(), "Software\\" + ParamStr(0) + "\\");
}
