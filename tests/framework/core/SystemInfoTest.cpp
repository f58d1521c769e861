/*
 * Tests for SystemInfo: named locks that tell a later holder of the same name that one already
 * existed, reading the kernel version and memory figures, setting locale items, and mapping locale
 * names to language IDs.
 */
#include "framework/core/SystemInfo.h"

#include <gtest/gtest.h>


TEST(SystemInfoTest, NamedLockTellsTheSecondHolderThatItExisted) {
  {
    TNamedLock first("SYSTEMINFO_TEST.EXE");
    TNamedLock second("SYSTEMINFO_TEST.EXE");
    TNamedLock other("OTHER_NAME.EXE");
    ASSERT_TRUE(first.Valid());
    EXPECT_FALSE(first.AlreadyExisted());
    EXPECT_TRUE(second.AlreadyExisted());
    EXPECT_FALSE(other.AlreadyExisted());
  }
  // When all three locks leave scope the name is released, so a new lock of that name is the first
  // again.
  TNamedLock again("SYSTEMINFO_TEST.EXE");
  EXPECT_FALSE(again.AlreadyExisted());
}

TEST(SystemInfoTest, KernelVersionAndMemoryAreRead) {
  const TOSVersionInfo version = OSVersionInfo();
  EXPECT_EQ(version.SystemName, "Linux");
  EXPECT_GT(version.Major, 0);
  const TMemoryStatus memory = MemoryStatus();
  EXPECT_GT(memory.PhysTotal, 0u);
  EXPECT_LE(memory.PhysAvailable, memory.PhysTotal);
  EXPECT_GE(memory.LoadPercent, 0);
  EXPECT_LE(memory.LoadPercent, 100);
  EXPECT_LE(memory.VirtAvailable, memory.VirtTotal);
}

TEST(SystemInfoTest, ALocaleItemSetIsAnsweredFromThenOn) {
  SetLocaleItem(0x0C, ";");
  EXPECT_EQ(LocaleItem(0x0C), ";");
  // An item never set answers an empty string.
  EXPECT_EQ(LocaleItem(0x7FFF), "");
}

TEST(SystemInfoTest, LanguageIDsOfLocaleNames) {
  const std::pair<const char*, int> cases[] = {
      {"en_US", 0x0409}, {"en_US.UTF-8", 0x0409}, {"en_GB", 0x0809}, {"de_DE", 0x0407}, {"de_AT", 0x0C07},
      {"fr_CA", 0x0C0C}, {"pt_BR", 0x0416},       {"pt_PT", 0x0816}, {"ja_JP", 0x0411}, {"C", 0x0409},
      {"tlh_XX", 0x0400},
  };
  // An encoding suffix is ignored, "C" maps as en_US does, and an unknown name falls back to
  // 0x0400.
  for (const auto& [name, id] : cases) EXPECT_EQ(LanguageIDOfLocaleName(name), id) << name;
}
