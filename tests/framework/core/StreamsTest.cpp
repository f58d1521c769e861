#include "framework/core/Streams.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <fcntl.h>
#include <unistd.h>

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
