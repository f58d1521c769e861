#include "framework/core/Storage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/TempDir.h"

using testing_support::TempDir;

namespace {

// A sysfs tree with a removable disk sdb (one partition) and a fixed disk
// sda, reached as the kernel links them from class/block.
struct TFakeSys {
  TempDir Dir;
  TFakeSys() {
    Dir.Write("sys/devices/usb/block/sdb/removable", "1\n");
    Dir.Write("sys/devices/usb/block/sdb/sdb1/partition", "1\n");
    Dir.Write("sys/devices/pci/block/sda/removable", "0\n");
    Dir.Write("sys/devices/pci/block/sda/sda2/partition", "2\n");
    Dir.Write("sys/class/block/.keep", "");
    Link("../../devices/usb/block/sdb", "sdb");
    Link("../../devices/usb/block/sdb/sdb1", "sdb1");
    Link("../../devices/pci/block/sda/sda2", "sda2");
    Dir.Write("mounts",
              "/dev/sda2 / ext4 rw 0 0\n"
              "tmpfs /tmp tmpfs rw 0 0\n"
              "/dev/sdb1 /media/user/RED\\040STICK vfat rw 0 0\n"
              "/dev/sdb /media/whole vfat rw 0 0\n"
              "server:/share /media/user/RED\\040STICK/net nfs rw 0 0\n");
  }
  void Link(const std::string& Target, const std::string& Name) const {
    ASSERT_EQ(::symlink(Target.c_str(), Dir.File("sys/class/block/" + Name).c_str()), 0);
  }
  bool Removable(const String& Path) const { return IsRemovableMedia(Path, Dir.File("mounts"), Dir.File("sys")); }
};

TEST(Storage, RemovableMediaAreFoundThroughTheMountTable) {
  TFakeSys sys;
  const struct {
    const char* Path;
    bool Removable;
  } cases[] = {
      {"/media/user/RED STICK/pack.zip", true},          // a partition: the disk's flag
      {"/media/user/RED STICK/not/yet/made.zip", true},  // files that do not exist yet
      {"/media/user/RED STICK", true},
      {"/media/whole/a.zip", true},                      // a disk without partitions
      {"/media/user/RED STICK/net/a.zip", false},        // a share mounted on the stick
      {"/media/user/RED STICKER/a.zip", false},          // a longer name is another folder
      {"/home/user/a.zip", false},
      {"/tmp/a.zip", false},
  };
  for (const auto& c : cases) EXPECT_EQ(sys.Removable(c.Path), c.Removable) << c.Path;
  EXPECT_FALSE(IsRemovableMedia("/media/user/RED STICK/a.zip", sys.Dir.File("no-mounts"), sys.Dir.File("sys")));
}

TEST(Storage, FlushingWritesAFileThrough) {
  TempDir dir;
  TFileStream file(dir.File("a.bin"), fmCreate);
  file.WriteString("data");
  EXPECT_TRUE(FlushFileBuffers(file));
}

}  // namespace
