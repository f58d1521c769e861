#include "framework/core/Streams.h"

#include <gtest/gtest.h>

#include "framework/core/SafeWrite.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

TEST(Streams, ShortReadsRaiseAndCopyFromZeroCopiesAll) {
  TStringStream source("hello world");
  source.SetPosition(6);
  TMemoryStream copy;
  EXPECT_EQ(copy.CopyFrom(&source, 0), 11);
  EXPECT_EQ(String(copy.Memory(), copy.Size()), "hello world");
  copy.SetPosition(9);
  char buffer[4];
  EXPECT_THROW(copy.ReadBuffer(buffer, 4), EReadError);
}

TEST(Streams, FileStreamModesAndErrors) {
  testing_support::TempDir dir;
  const String name = dir.File("data.bin");
  {
    TFileStream out(name, fmCreate);
    out.WriteValue<std::uint32_t>(0x04034B50);
    out.WriteString("xyz");
    EXPECT_EQ(out.Size(), 7);
  }
  {
    TFileStream in(name, fmOpenRead | fmShareDenyWrite);
    EXPECT_EQ(in.ReadValue<std::uint32_t>(), 0x04034B50u);
    EXPECT_EQ(in.ReadString(3), "xyz");
    EXPECT_THROW(in.WriteString("no"), EWriteError);
  }
  EXPECT_THROW(TFileStream(dir.File("none"), fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(dir.File("no/such/folder/file"), fmCreate), EFCreateError);
}

TEST(SafeWrite, ReplacesTheFileOrKeepsTheOldOne) {
  testing_support::TempDir dir;
  const String name = dir.Write("settings.ini", "old");
  WriteFileAtomically(name, "new");
  EXPECT_EQ(dir.Read("settings.ini"), "new");

  // A folder that cannot be written to: the write fails and the old file stays.
  if (geteuid() != 0) {
    chmod(dir.Path().c_str(), 0500);
    EXPECT_THROW(WriteFileAtomically(name, "lost"), EFCreateError);
    chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(dir.Read("settings.ini"), "new");
  }
  // The target is a folder: rename fails, nothing else changes, no temporary remains.
  dir.Write("sub/keep", "x");
  EXPECT_THROW(WriteFileAtomically(dir.File("sub"), "y"), EFCreateError);
  EXPECT_EQ(dir.Read("sub/keep"), "x");
  int leftovers = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    leftovers += entry.path().filename().string().rfind(".vornaxis-write-", 0) == 0;
  EXPECT_EQ(leftovers, 0);
}

TEST(Streams, AFailingReadRaisesInsteadOfEndingTheFile) {
  // Reading a folder through an open descriptor fails with EISDIR.
  testing_support::TempDir dir;
  const int fd = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  THandleStream stream(fd);
  char buffer[16];
  EXPECT_THROW(stream.Read(buffer, sizeof buffer), EReadError);
  close(fd);
}
