#pragma once
// The medium a file lies on: whether it can be taken out of the machine, its
// label, and pushing a file's written data through to it. The archive engine
// asks for disks and labels them only on removable media.

#include "framework/core/CoreLayer.h"
#include "framework/core/Streams.h"
#include "framework/core/SysUtils.h"

// True when the file (which need not exist yet) lies on a medium the kernel
// marks removable: the block device that the mount table names for the mount
// holding it has "removable" set in sysfs (the whole disk's flag for a
// partition). Mounts that are not block devices (tmpfs, network shares) are
// fixed. MountTable and SysFolder stand in for the system's own in tests.
bool IsRemovableMedia(const String& Path, const String& MountTable = "/proc/self/mounts",
                      const String& SysFolder = "/sys");

// Gives the medium the file lies on a new label, through the desktop's disk
// service (UDisks2 on the system bus), which lets the user of the active
// session relabel removable media that are mounted. False when there is no
// such service, the medium is no block device it knows, or it refuses.
// MountTable stands in for the system's own in tests.
bool SetVolumeLabel(const String& Path, const String& Label, const String& MountTable = "/proc/self/mounts");

// Writes the stream's file through to its medium (fsync); false when the
// system reports a failure.
bool FlushFileBuffers(const THandleStream& Stream);
