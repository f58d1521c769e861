/*
 * Tests storage helpers: IsRemovableMedia against a built sysfs tree and mount table,
 * SetVolumeLabel against a disk service answering on a private message bus, and FlushFileBuffers
 * on a new file. TFakeSys writes the sysfs files, class/block links and a mounts file under a
 * temporary folder and passes them in place of the system's. TFakeDiskService starts a
 * dbus-daemon, points DBUS_SYSTEM_BUS_ADDRESS at it and records each call it answers, so the test
 * can compare the requests SetVolumeLabel sent.
 */
#include "framework/core/Storage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/core/EventLoop.h"
#include "support/TempDir.h"

using testing_support::TempDir;

namespace {

// A sysfs tree with a removable disk sdb (one partition) and a fixed disk
// sda, reached as the kernel links them from class/block.
struct TFakeSys {
  TempDir Dir;
  // Mount points escape a space as \040; the share mounted below the stick makes a path be judged
  // by its deepest mount point.
  TFakeSys() {
    Dir.Write("sys/devices/usb/block/sdb/removable", "1\n");
    Dir.Write("sys/devices/usb/block/sdb/sdb1/partition", "1\n");
    Dir.Write("sys/devices/pci/block/sda/removable", "0\n");
    Dir.Write("sys/devices/pci/block/sda/sda2/partition", "2\n");
    // Writing an empty file creates class/block, which symlink needs and will not make itself.
    Dir.Write("sys/class/block/.keep", "");
    // Links are relative, as the kernel makes them; following sdb1 leads into sdb's folder, whose
    // removable file decides, while sda2 leads under the fixed disk.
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
  // Passes the test's mounts file and sys root in place of the system's.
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
  // With a mounts file that was never written, nothing counts as removable.
  EXPECT_FALSE(IsRemovableMedia("/media/user/RED STICK/a.zip", sys.Dir.File("no-mounts"), sys.Dir.File("sys")));
}

// A private message bus in place of the system's, with a disk service on it
// that notes the labels it is asked for, answering from a thread of its own
// while the test waits for it.
class TFakeDiskService : public QDBusVirtualObject {
public:
  TFakeDiskService() {
    // --print-address=1 and --print-pid=1 write the address and then the pid, each on its own
    // line, to the pipe; errors are discarded.
    FILE* daemon = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
    if (!daemon) return;
    char address[512] = "", pid[32] = "";
    // FDaemon stays 0 unless both lines were read.
    if (std::fgets(address, sizeof address, daemon) && std::fgets(pid, sizeof pid, daemon)) FDaemon = std::atoi(pid);
    ::pclose(daemon);
    String bus = address;
    while (!bus.empty() && bus.back() == '\n') bus.pop_back();
    if (FDaemon <= 0 || bus.empty()) return;
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", bus.c_str(), 1);
    EventLoop::EnsureApplication();
    FConnection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(QString::fromStdString(bus), "disks"));
    // Ready only if connected, the UDisks2 name is owned and the object registered with SubPath,
    // so calls to paths below block_devices, such as .../sdb1, reach handleMessage.
    Ready = FConnection->isConnected() && FConnection->registerService("org.freedesktop.UDisks2") &&
            FConnection->registerVirtualObject("/org/freedesktop/UDisks2/block_devices", this,
                                               QDBusConnection::SubPath);
    // Answering from FThread lets the test thread wait inside SetVolumeLabel while the service
    // replies.
    moveToThread(&FThread);
    FThread.start();
  }
  ~TFakeDiskService() override {
    // The connection is dropped before the thread stops, and the daemon is killed last.
    if (FConnection) {
      FConnection->unregisterObject("/org/freedesktop/UDisks2/block_devices");
      FConnection.reset();
      QDBusConnection::disconnectFromBus("disks");
    }
    FThread.quit();
    FThread.wait();
    if (FDaemon > 0) ::kill(FDaemon, SIGTERM);
  }
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& Message, const QDBusConnection& Connection) override {
    // FLock guards FCalls, written on the service thread and read by Calls from the test thread.
    std::lock_guard<std::mutex> hold(FLock);
    // The first argument is taken as the label; with no arguments value(0) yields an empty string.
    const String label = Message.arguments().value(0).toString().toStdString();
    FCalls.push_back(Message.path().toStdString() + " " + Message.interface().toStdString() + "." +
                     Message.member().toStdString() + " " + label);
    // Refuse picks an authorisation error over an empty success reply; the test sets it between
    // calls.
    Connection.send(Refuse ? Message.createErrorReply("org.freedesktop.UDisks2.Error.NotAuthorized", "not allowed")
                           : Message.createReply());
    return true;
  }
  std::vector<String> Calls() {
    std::lock_guard<std::mutex> hold(FLock);
    // Returns a copy so the caller reads it outside the lock.
    return FCalls;
  }

  bool Ready = false;
  bool Refuse = false;

private:
  int FDaemon = 0;
  QThread FThread;
  std::unique_ptr<QDBusConnection> FConnection;
  std::mutex FLock;
  std::vector<String> FCalls;
};

TEST(Storage, LabelsAreSetThroughTheDesktopsDiskService) {
  if (std::system("command -v dbus-daemon >/dev/null") != 0) GTEST_SKIP() << "dbus-daemon is not installed";
  TFakeSys sys;
  TFakeDiskService service;
  ASSERT_TRUE(service.Ready);
  const String mounts = sys.Dir.File("mounts");
  // The stick's partition is labelled through the object path named after sdb1.
  EXPECT_TRUE(SetVolumeLabel("/media/user/RED STICK/pack_001.zip", "pkback# 001", mounts));
  service.Refuse = true;
  // A whole disk without partitions is addressed as sdb; the refused call reports false.
  EXPECT_FALSE(SetVolumeLabel("/media/whole/pack_002.zip", "pkback# 002", mounts));
  // No disk service is asked for what is no block device.
  EXPECT_FALSE(SetVolumeLabel("/tmp/pack.zip", "pkback# 003", mounts));
  // The /tmp call sent no request, so only two are listed.
  const std::vector<String> expected = {
      "/org/freedesktop/UDisks2/block_devices/sdb1 org.freedesktop.UDisks2.Filesystem.SetLabel pkback# 001",
      "/org/freedesktop/UDisks2/block_devices/sdb org.freedesktop.UDisks2.Filesystem.SetLabel pkback# 002"};
  EXPECT_EQ(service.Calls(), expected);
}

TEST(Storage, FlushingWritesAFileThrough) {
  TempDir dir;
  TFileStream file(dir.File("a.bin"), fmCreate);
  file.WriteString("data");
  // Succeeds on a newly created file after a write.
  EXPECT_TRUE(FlushFileBuffers(file));
}

}  // namespace
