#include "components/settings/SDCApplication.h"

#include <gtest/gtest.h>

#include "framework/Bitmaps.h"
#include "framework/FileSystem.h"
#include "framework/Forms.h"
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

TEST(SDCApplication, RegistryBasePathNamesTheApplication) {
  EXPECT_EQ(SDCApplication()->RegistryBasePath(), "Software\\" + ParamStr(0) + "\\");
  Application->SetTitle("Vornaxis Test");
  EXPECT_EQ(SDCApplication()->RegistryBasePath(), "Software\\Vornaxis Test\\");
  Application->SetTitle("");
}

TEST(SDCApplication, CheckerBitmapIsRedrawnOnlyForANewColour) {
  TSDCApplication application;
  TBitmap* bitmap = application.CheckerBitmap(clRed);
  ASSERT_EQ(bitmap->Width(), 8);
  ASSERT_EQ(bitmap->Height(), 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(bitmap->Canvas()->Pixels(x, y), (x + y) % 2 ? clRed : clWhite) << x << "," << y;
  bitmap->Canvas()->SetPixels(1, 0, clBlue);
  EXPECT_EQ(application.CheckerBitmap(clRed), bitmap);
  EXPECT_EQ(bitmap->Canvas()->Pixels(1, 0), clBlue);
  bitmap->Canvas()->SetPixels(0, 0, clBlue);
  EXPECT_EQ(application.CheckerBitmap(clLime), bitmap);
  EXPECT_EQ(bitmap->Canvas()->Pixels(1, 0), clLime);
  EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), clBlue);
}
