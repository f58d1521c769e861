#pragma once
// Files the program saves whole (settings, INI and text files, pictures,
// lists) go through here: the bytes go to a new file in the same folder,
// which is flushed and then renamed over the old one, and the folder is
// flushed so that the rename survives a power cut. A path that is a symbolic
// link writes the link's target; the link stays. The new file keeps the old
// one's permissions (a new one gets 0666 less the umask). A failure before
// the rename leaves the old file as it was and raises EFCreateError
// ("Cannot create file \"%s\". %s"), as does an I/O error flushing the folder
// afterwards (the new file is then in place).
//
// The zip engine does not, because it streams data too large to hold in
// memory: committing a change rewrites the archive in place from the first
// changed entry on (the entries before it stay where they are), extraction
// streams each entry into a temporary file beside its target and renames it
// over the target once the entry is complete, and spanned archives write
// each volume in sequence as it fills.

#include <sys/types.h>

#include <vector>

#include "framework/core/CoreLayer.h"
#include "framework/core/Streams.h"

void WriteFileAtomically(const String& FileName, const String& Bytes);

// The same for bytes that arrive piece by piece: the stream writes a new
// temporary file beside FileName (beside a link's target when it is a link) (with the old file's permissions, else the
// usual ones); Commit flushes it and renames it over FileName. A stream
// destroyed without a Commit removes its temporary file and leaves FileName
// untouched.
class TSafeFileStream : public THandleStream {
public:
  explicit TSafeFileStream(const String& AFileName);
  ~TSafeFileStream() override;
  TSafeFileStream(const TSafeFileStream&) = delete;
  TSafeFileStream& operator=(const TSafeFileStream&) = delete;
  const String& FileName() const { return FFileName; }
  // The temporary file, whose times and attributes may be set before Commit.
  const String& TemporaryName() const { return FTemporaryName; }
  void Commit();
  // Commit for a file that did not exist when the stream was made: with no
  // old file to keep, the new one is renamed into place without flushing it
  // or its folder first (a crash may leave it short, but never harms another
  // file). A file that has appeared at FileName meanwhile is not replaced:
  // that raises EFCreateError.
  void CommitNew();

private:
  String FFileName;
  String FTarget;  // FileName with symbolic links followed
  String FTemporaryName;
};

// Files and folders made without a flush each (new files placed with
// CommitNew, new folders), put on the disk together: Flush makes everything
// written on the file systems noted since the last Flush durable, with one
// flush of each file system. Writing many new files this way costs one flush
// instead of two per file; until Flush a crash may lose or shorten them, so
// it serves only files and folders that replace nothing.
class TDeferredFlush {
public:
  TDeferredFlush() = default;
  ~TDeferredFlush();
  TDeferredFlush(const TDeferredFlush&) = delete;
  TDeferredFlush& operator=(const TDeferredFlush&) = delete;
  // Notes the file system of Path, a file or folder about to be written or
  // just made, so that an I/O error writing to it from now on shows in Flush.
  // EFCreateError when neither Path nor its folder can be opened.
  void Add(const String& Path);
  // Puts the noted file systems on the disk and forgets them; EFCreateError,
  // naming the path that noted it, when one reports an I/O error.
  void Flush();

private:
  struct TFileSystem {
    dev_t Device;
    int Handle;
    String Path;
  };
  std::vector<TFileSystem> FFileSystems;
};
