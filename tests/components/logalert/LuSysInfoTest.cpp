/*
 * Tests three things: how version facts map to integer codes, which flags a code sets, and the
 * values StartLuSysInfo fills in. ClassifyWindowsVersion turns a TWindowsVersionFacts into a code,
 * and SetWindowsVersionFlags turns a code into booleans on TLuSysInfoValues. The start-up test
 * expects code 11, which the flag test ties to IsWinXP.
 */
#include "components/logalert/LuSysInfo.h"

#include <gtest/gtest.h>

#include "framework/core/SystemInfo.h"

TEST(LuSysInfo, WindowsVersionCodes) {
  struct Case {
    TWindowsVersionFacts facts;
    int code;
  } cases[] = {
      {{false, 4, 0, " B ", 0, false, true, true}, 2},
      {{false, 4, 0, "", 0, false, true, true}, 1},
      {{false, 4, 10, "", 0x0004005A, false, true, true}, 5},
      {{false, 4, 10, "A", 0, false, true, true}, 4},
      {{false, 4, 10, "", 0, false, true, true}, 3},
      {{false, 4, 90, "", 0, false, true, true}, 5},
      {{true, 3, 51, "", 0, false, true, true}, 8},
      {{true, 4, 0, "", 0, false, true, true}, 9},
      {{true, 5, 1, "", 0, false, true, true}, 11},
      {{true, 5, 2, "", 0, true, true, true}, 14},
      {{true, 5, 2, "", 0, false, false, true}, 13},
      {{true, 5, 2, "", 0, false, true, true}, 12},
      {{true, 6, 0, "", 0, false, true, false}, 16},
      {{true, 6, 1, "", 0, false, true, true}, 0},
  };
  // Major and Minor are streamed so a failing case names the version it classified.
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyWindowsVersion(c.facts), c.code) << c.facts.Major << "." << c.facts.Minor;
}

TEST(LuSysInfo, StartUpValuesAnswerAsTheXPFamily) {
  StartLuSysInfo();
  const TLuSysInfoValues& values = LuSysInfoValues();
  EXPECT_EQ(values.ProcessorCount, ProcessorCount());
  EXPECT_EQ(values.PageSize, MemoryPageSize());
  // The granularity is expected as the fixed value 65536, not read from the system.
  EXPECT_EQ(values.AllocationGranularity, 65536);
  EXPECT_TRUE(values.IsWinNT);
  EXPECT_EQ(values.Kernel32ProductVersion, 0u);
  EXPECT_EQ(values.WindowsVersion, 11);
  EXPECT_TRUE(values.IsWinXP);
  EXPECT_FALSE(values.IsWin2K || values.IsWinNT3 || values.IsWinXP64);
  TLuSystemInfo info;
  EXPECT_TRUE(NativeSystemInfo(info));
  EXPECT_EQ(info.NumberOfProcessors, ProcessorCount());
}

TEST(LuSysInfo, VersionFlags) {
  struct Case {
    int code;
    // A pointer to a bool member lets each case name the flag its code must set, while nt3 and
    // nt35 give the expected group flags.
    bool TLuSysInfoValues::*flag;
    bool nt3, nt35;
  } cases[] = {
      {6, &TLuSysInfoValues::IsWinNT31, true, false},
      {7, &TLuSysInfoValues::IsWinNT35, true, true},
      {8, &TLuSysInfoValues::IsWinNT351, true, true},  // 3.51 also counts as 3.5
      {11, &TLuSysInfoValues::IsWinXP, false, false},
      {16, &TLuSysInfoValues::IsWinServer2008, false, false},
  };
  for (const Case& c : cases) {
    TLuSysInfoValues values;
    SetWindowsVersionFlags(c.code, values);
    EXPECT_TRUE(values.*c.flag) << c.code;
    EXPECT_EQ(values.IsWinNT3, c.nt3) << c.code;
    EXPECT_EQ(values.IsWinNT35, c.nt35) << c.code;
  }
  // Code 0 must set none of the flags checked here.
  TLuSysInfoValues none;
  SetWindowsVersionFlags(0, none);
  EXPECT_FALSE(none.IsWinXP || none.IsWin95 || none.IsWinNT3);
}
