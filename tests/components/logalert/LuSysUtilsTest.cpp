/*
 * Tests four things: module file names and handles, reading the fixed version information out of a
 * file's bytes, holding a critical section through an interface reference, and the global lock and
 * file mappings. StartLuSysUtils sets up the lock and mappings and StopLuSysUtils releases them.
 * Helpers build a file image with a version resource at a chosen offset.
 */
#include "components/logalert/LuSysUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "components/logalert/LuUnitVersioning.h"
#include "framework/core/Shell.h"
#include "support/TempDir.h"

namespace {

// Writes Value little-endian, low byte first, into the two bytes at Offset, which must lie inside
// Bytes.
void PutWord16(String& Bytes, std::size_t Offset, std::uint16_t Value) {
  Bytes[Offset] = static_cast<char>(Value & 0xFF);
  Bytes[Offset + 1] = static_cast<char>(Value >> 8);
}

void PutWord32(String& Bytes, std::size_t Offset, std::uint32_t Value) {
  for (int i = 0; i < 4; ++i) Bytes[Offset + i] = static_cast<char>(Value >> (8 * i));
}

// A file holding a version resource at Offset: length, value length 52, type
// 0, the key "VS_VERSION_INFO", padding, then the fixed information.
String WithVersionResource(std::size_t Offset, std::uint32_t Signature) {
  // The 200 bytes past Offset leave room for the 6-byte header, the 32-byte key, the alignment
  // padding and the 16 bytes of fixed information written below.
  String bytes(Offset + 200, '\x5A');
  const String key("V\0S\0_\0V\0E\0R\0S\0I\0O\0N\0_\0I\0N\0F\0O\0\0\0", 32);
  PutWord16(bytes, Offset, 92);
  PutWord16(bytes, Offset + 2, 52);
  PutWord16(bytes, Offset + 4, 0);
  bytes.replace(Offset + 6, key.size(), key);
  // Rounds up to a multiple of 4. With Offset 0x321, 0x321 + 6 + 32 = 0x347, so the fixed
  // information starts at 0x348.
  const std::size_t value = (Offset + 6 + key.size() + 3) / 4 * 4;
  PutWord32(bytes, value, Signature);
  PutWord32(bytes, value + 8, 0x00010002);   // file version 1.2
  PutWord32(bytes, value + 12, 0x00030004);  // .3.4
  return bytes;
}

}  // namespace

TEST(LuSysUtils, ModuleFileNameAndHandles) {
  EXPECT_EQ(ModuleFileName(0), ExecutablePath());
  EXPECT_EQ(ModuleFileName(MainModuleInstance), ExecutablePath());
  // An instance that no module answers to gives an empty name.
  EXPECT_EQ(ModuleFileName(0x10000000), "");
  TLuModuleHandle handle = 0x7000;
  FreeModuleHandle(handle);
  EXPECT_EQ(handle, 0u);
}

TEST(LuSysUtils, FixedFileInfoOfAVersionResource) {
  testing_support::TempDir dir;
  TVSFixedFileInfo info;
  ASSERT_TRUE(ReadFixedFileInfo(dir.Write("program.exe", WithVersionResource(0x321, 0xFEEF04BD)), info));
  EXPECT_EQ(info.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(info.dwFileVersionMS, 0x00010002u);
  EXPECT_EQ(info.dwFileVersionLS, 0x00030004u);
  // The same layout with another signature is rejected, so the signature is checked and not only
  // the key.
  EXPECT_FALSE(ReadFixedFileInfo(dir.Write("damaged.exe", WithVersionResource(0x40, 0x12345678)), info));
  EXPECT_FALSE(ReadFixedFileInfo(dir.File("missing.exe"), info));
  EXPECT_FALSE(ReadFixedFileInfo(ExecutablePath(), info));  // the program's own file has no version resource
}

TEST(LuSysUtils, HoldingTheInterfaceIsHoldingTheLock) {
  TLuIntfCriticalSection section;
  std::atomic<bool> entered{false};
  std::thread other;
  {
    // The reference holds the section's lock for as long as it lives, so the other thread's
    // reference blocks until this scope ends.
    const TInterfaceRef<IInterface> held(static_cast<IInterface*>(&section));
    other = std::thread([&] {
      const TInterfaceRef<IInterface> wanted(static_cast<IInterface*>(&section));
      entered = true;
    });
    // The 50 ms wait gives the other thread time to reach its reference, and entered still being
    // false shows it was held back.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered);
  }
  other.join();
  EXPECT_TRUE(entered);
}

TEST(LuSysUtils, MappingsAreReleasedWhenTheUnitEnds) {
  StartLuSysUtils();
  TLuIntfCriticalSection* lock = LuGlobalLock();
  ASSERT_NE(lock, nullptr);
  StartLuSysUtils();
  EXPECT_EQ(LuGlobalLock(), lock);  // made once
  int released = 0;
  // The release must run while LuGlobalLock still returns the lock, or released would gain 100
  // instead of 1.
  AddFileMapping([&] { released += LuGlobalLock() == lock ? 1 : 100; });
  AddFileMapping([&] { ++released; });
  StopLuSysUtils();
  EXPECT_EQ(released, 2);
  EXPECT_EQ(LuGlobalLock(), nullptr);
}
