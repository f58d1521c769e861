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

#include <atomic>

#include "framework/core/CoreLayer.h"
#include "framework/core/Streams.h"

struct TFileContents;

void WriteFileAtomically(const String& FileName, const String& Bytes);

// What a stream does with a FileName that is a symbolic link: write the file
// the link leads to and keep the link, or put the new file in the link's
// place (for files that must land in the link's own folder and nowhere else).
enum class TLinkWrite { ThroughLink, ReplaceLink };

// The same for bytes that arrive piece by piece: the stream writes a new
// temporary file beside FileName (beside a link's target when it is a link
// written through) (with the old file's permissions, else the usual ones);
// Commit flushes it and renames it over FileName. A stream destroyed without
// a Commit removes its temporary file and leaves FileName untouched.
class TSafeFileStream : public THandleStream {
public:
  explicit TSafeFileStream(const String& AFileName, TLinkWrite Links = TLinkWrite::ThroughLink);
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
  String FTarget;  // FileName, with symbolic links followed when written through
  String FTemporaryName;
};

// WriteFileAtomically in two steps, for a file saved together with new files
// that a TNewFilesFolder's Flush puts on the disk: the constructor writes the
// bytes to the temporary file without flushing it, so that the flush of the
// file system writes them too; Commit then flushes it (by then quick) and
// renames it into place as WriteFileAtomically does. Errors are the same; a
// write never committed leaves FileName untouched.
class TStagedFileWrite {
public:
  TStagedFileWrite(const String& FileName, const String& Bytes);
  void Commit() { FFile.Commit(); }

private:
  TSafeFileStream FFile;
};

// New folders and files made below one folder, replacing nothing the user
// had (a first import, say), and put on the disk together: the folder is
// opened once and everything is made relative to it, so that making many
// costs no lookup of the whole path each, and nothing is flushed until Flush,
// which makes everything written on the folder's file system since the folder
// was opened durable with one flush of the file system (instead of two
// flushes per file). Each copy is written in full under a temporary name and
// only then given its own: a crash may lose a copy or leave a short temporary
// file, never a short file under the copy's name. When the folder cannot be
// opened, every folder and copy asked for fails.
class TNewFilesFolder {
public:
  explicit TNewFilesFolder(const String& Folder);
  ~TNewFilesFolder();
  TNewFilesFolder(const TNewFilesFolder&) = delete;
  TNewFilesFolder& operator=(const TNewFilesFolder&) = delete;
  // CreateDir, CopyNewFile and HasFile may run on several threads at once.
  // The folder Name, one level below; false when it exists or cannot be made.
  bool CreateDir(const String& Name);
  // A copy of the file read into Source as Name (relative to the folder),
  // with its permissions and last-write time. False, leaving nothing behind,
  // when Name exists or the copy cannot be written.
  bool CopyNewFile(const TFileContents& Source, const String& Name);
  // Whether Name (relative to the folder, spelt exactly) is a file.
  bool HasFile(const String& Name) const;
  // Puts what was made on the disk; EFCreateError, naming the folder, when
  // the file system reports an I/O error. Nothing made, nothing flushed.
  void Flush();

private:
  String FFolder;
  int FHandle;
  int FUmask;  // the process's umask, -1 when it cannot be read
  std::atomic<bool> FMadeAny{false};
};
