/*
 * Tests of the processor description that TSDCCPUInfoObject reads. Without CPUID data the answers
 * must be empty, zero or false. Otherwise the vendor string, the signature fields and the
 * vendor-specific flags are checked.
 */
#include "components/settings/SDCCPUInfoObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

TEST(SDCCPUInfoObject, DescribesThisProcessor) {
  TSDCCPUInfoObject cpu;
  if (!cpu.ExistCPUInfo()) {
    EXPECT_EQ(cpu.IDString(), "");
    EXPECT_EQ(cpu.Family(), 0);
    EXPECT_FALSE(cpu.FPU());
    return;
  }
  const String vendor = cpu.IDString();
  EXPECT_EQ(vendor.size(), 12u);
  EXPECT_TRUE(std::all_of(vendor.begin(), vendor.end(), [](unsigned char c) { return std::isprint(c); })) << vendor;
  EXPECT_TRUE(cpu.FPU());
  EXPECT_NE(cpu.Family(), 0);
  // Family, model and stepping must each fit in four bits, 0 to 15.
  EXPECT_LE(cpu.Family(), 15);
  EXPECT_LE(cpu.Model(), 15);
  EXPECT_LE(cpu.Stepping(), 15);
  // Only the AMD vendor gives a name; on any other vendor the name is empty and the AMD-only flags
  // are false.
  if (vendor == "AuthenticAMD") {
    EXPECT_NE(cpu.CPUName(), "");
    EXPECT_EQ(cpu.CPUName().find('\0'), String::npos);
  } else {
    EXPECT_EQ(cpu.CPUName(), "");
    EXPECT_FALSE(cpu.SysCallAndSysRet());
    EXPECT_FALSE(cpu.FPCond_MOVE_Instruct());
    EXPECT_FALSE(cpu.AMD3DNow());
  }
}

TEST(SDCCPUInfoObject, IndexesOutsideTheTablesAnswerNothing) {
  TSDCCPUInfoObject cpu;
  EXPECT_EQ(cpu.GetIDString(2), "");
  EXPECT_EQ(cpu.GetByIndex(3), 0);
  // Indexes 17 and -1 answer false, while 16 reports whether CPUID is supported.
  EXPECT_FALSE(cpu.GetFlag(17));
  EXPECT_FALSE(cpu.GetFlag(-1));
  EXPECT_EQ(cpu.GetFlag(16), SDCCPUInfoObject::CPUIDSupported());
}

TEST(SDCCPUInfoObject, ProbingAgainGivesTheSameAnswers) {
  TSDCCPUInfoObject cpu;
  const String vendor = cpu.IDString();
  const String name = cpu.CPUName();
  const bool mmx = cpu.MMX();
  cpu.Probe();
  EXPECT_EQ(cpu.IDString(), vendor);
  EXPECT_EQ(cpu.CPUName(), name);
  EXPECT_EQ(cpu.MMX(), mmx);
}
