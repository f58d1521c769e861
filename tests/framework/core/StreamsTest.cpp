#include "framework/core/Streams.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <fcntl.h>
#include <sys/stat.h>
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

TEST(Streams, CreateIsAModeOfItsOwnAndErrorsNameTheFile) {
  testing_support::TempDir dir;
  const String name = dir.File("data.bin");
  dir.Write("data.bin", "old");
  // fmCreate is the whole value 0xFFFF; other high bits open the file as it is.
  { TFileStream(name, fmOpenRead | 0xFF00); }
  EXPECT_EQ(ReadFileBytes(name), "old");
  { TFileStream(name, 0xFFFF); }
  EXPECT_EQ(ReadFileBytes(name), "");
  const struct {
    String fileName;
    unsigned mode;
    String message;
  } failures[] = {
      {dir.File("none"), fmOpenRead, "Cannot open file \"" + dir.File("none") + "\". No such file or directory"},
      {dir.File("no/such/file"), fmCreate,
       "Cannot create file \"" + dir.File("no/such/file") + "\". No such file or directory"},
      {dir.Path(), fmOpenRead, "Cannot open file \"" + dir.Path() + "\". Is a directory"},
  };
  for (const auto& failure : failures) {
    try {
      TFileStream stream(failure.fileName, failure.mode);
      ADD_FAILURE() << failure.fileName;
    } catch (const EStreamError& e) {
      EXPECT_EQ(e.Message(), failure.message);
      EXPECT_EQ(dynamic_cast<const EFCreateError*>(&e) != nullptr, failure.mode == fmCreate);
    }
  }
}

// Only a regular file opens: a pipe without a writer is refused at once
// rather than waited for, a device rather than read without end; a regular
// file reads as always, its handle blocking again.
TEST(Streams, ARegularFileOnlyModeRefusesPipesAndDevicesWithoutWaiting) {
  testing_support::TempDir dir;
  const String pipe = dir.File("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const String& name : {pipe, String("/dev/zero")}) {
    try {
      TFileStream stream(name, fmOpenRead | fmShareDenyNone | fmRegularFileOnly);
      ADD_FAILURE() << name;
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message(), "Cannot open file \"" + name + "\". It is not a regular file.");
    }
  }
  const String file = dir.Write("file.txt", "contents");
  TFileStream stream(file, fmOpenRead | fmRegularFileOnly);
  EXPECT_EQ(fcntl(stream.Handle(), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(stream.ReadString(8), "contents");
  EXPECT_THROW(TFileStream(dir.Path(), fmOpenRead | fmRegularFileOnly), EFOpenError);
}
