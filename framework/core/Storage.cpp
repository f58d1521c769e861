#include "framework/core/Storage.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <sstream>

#include "framework/core/EventLoop.h"
#include "framework/core/FileSystem.h"
#include "framework/core/Streams.h"

namespace {

// The canonical path, links followed, of what exists of Path; the part that
// does not exist yet is kept as it is.
String ResolvedPath(const String& Path) {
  String existing = ExcludeTrailingPathDelimiter(ExpandFileName(Path));
  String rest;
  while (!existing.empty()) {
    char resolved[PATH_MAX];
    if (::realpath(existing.c_str(), resolved)) return String(resolved) + rest;
    const auto slash = existing.rfind('/');
    if (slash == String::npos) break;
    rest = existing.substr(slash) + rest;
    existing = existing.substr(0, slash);
  }
  return "/" + rest;
}

// A field of the mount table, whose blanks and backslashes are written as
// three octal digits ("\040").
String UnescapedField(const String& Field) {
  const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
  String result;
  for (std::size_t i = 0; i < Field.size(); ++i) {
    if (Field[i] == '\\' && i + 3 < Field.size() && isOctal(Field[i + 1]) && isOctal(Field[i + 2]) &&
        isOctal(Field[i + 3])) {
      result += static_cast<char>((Field[i + 1] - '0') * 64 + (Field[i + 2] - '0') * 8 + (Field[i + 3] - '0'));
      i += 3;
    } else {
      result += Field[i];
    }
  }
  return result;
}

bool LiesBelow(const String& Path, const String& Folder) {
  if (Folder == "/") return true;
  return Path.compare(0, Folder.size(), Folder) == 0 && (Path.size() == Folder.size() || Path[Folder.size()] == '/');
}

// The source of the mount that holds Path: the entry with the longest mount
// point above it, the later one of two on the same point (it hides the other).
String MountSourceOf(const String& Path, const String& MountTable) {
  TFileContents contents;
  ReadFileContents(MountTable, contents, ReadBound::SystemFile);
  std::istringstream table(contents.Bytes);
  String line, source, point;
  std::size_t best = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    String device, folder;
    if (!(fields >> device >> folder)) continue;
    folder = UnescapedField(folder);
    if (!LiesBelow(Path, folder) || folder.size() < best) continue;
    best = folder.size();
    source = UnescapedField(device);
  }
  return source;
}

String FirstLineOf(const String& FileName) {
  TFileContents contents;
  ReadFileContents(FileName, contents, ReadBound::SystemFile);
  return contents.Bytes.substr(0, contents.Bytes.find('\n'));
}

// The block device file the mount holding Path comes from, links
// followed; empty when that mount is no block device.
String BlockDeviceOf(const String& Path, const String& MountTable) {
  const String device = MountSourceOf(ResolvedPath(Path), MountTable);
  if (device.compare(0, 5, "/dev/") != 0) return String();
  char resolved[PATH_MAX];
  return ::realpath(device.c_str(), resolved) ? String(resolved) : device;  // /dev/disk/by-label/... and the like
}

// The disk service's object of a block device: its name with every byte but
// letters, digits and "_" written as "_" and two hexadecimal digits.
QString DiskServiceObjectOf(const String& Device) {
  QString path = "/org/freedesktop/UDisks2/block_devices/";
  for (const char c : ExtractFileName(Device)) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    path += plain ? QString(QChar(c)) : QString("_%1").arg(static_cast<unsigned char>(c), 2, 16, QChar('0'));
  }
  return path;
}

constexpr int kDiskServiceTimeoutMs = 10000;

}  // namespace

bool SetVolumeLabel(const String& Path, const String& Label, const String& MountTable) {
  const String device = BlockDeviceOf(Path, MountTable);
  if (device.empty()) return false;
  EventLoop::EnsureApplication();
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.UDisks2", DiskServiceObjectOf(device),
                                                     "org.freedesktop.UDisks2.Filesystem", "SetLabel");
  call << QString::fromStdString(Label) << QVariantMap();
  const QDBusMessage reply = QDBusConnection::systemBus().call(call, QDBus::Block, kDiskServiceTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage;
}

bool IsRemovableMedia(const String& Path, const String& MountTable, const String& SysFolder) {
  const String device = BlockDeviceOf(Path, MountTable);
  if (device.empty()) return false;
  String block = SysFolder + "/class/block/" + ExtractFileName(device);
  char resolved[PATH_MAX];
  if (!::realpath(block.c_str(), resolved)) return false;
  block = resolved;
  // A partition carries the flag of the disk it is part of.
  if (FileExists(block + "/partition")) block = ExtractFileDir(block);
  return FirstLineOf(block + "/removable") == "1";
}

bool FlushFileBuffers(const THandleStream& Stream) { return ::fsync(Stream.Handle()) == 0; }
