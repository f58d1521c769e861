#pragma once
// Files the program saves whole (settings, INI and text files, pictures,
// lists) go through here: the bytes go to a new file in the same folder,
// which is flushed and then renamed over the old one, and the folder is
// flushed so that the rename survives a power cut. A path that is a symbolic
// link writes the link's target; the link stays (unless the caller asks for
// the link to be replaced, TLinkWrite). Only a regular file the user may
// write is replaced: anything else at the name (a pipe, a device, a
// read-only file) stays as it is and raises EFCreateError
// (CheckWritableTarget). The new file keeps the old one's permissions (a new
// one gets 0666 less the umask). A failure before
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

#include "framework/core/CoreLayer.h"
#include "framework/core/FileSystem.h"
#include "framework/core/Streams.h"


// Writes the whole of the open file Source into the empty file Target, a
// block at a time, so that a file of any size is copied in little
// memory; the holes of a sparse file stay holes, neither read nor written.
// Target ends where Source ends. Answers 0, or the system's error number.
int CopyOpenFile(THandleStream& Source, THandleStream& Target);

// What a stream does with a FileName that is a symbolic link: write the file
// the link leads to and keep the link, or put the new file in the link's
// place (for files that must land in the link's own folder and nowhere else).
enum class TLinkWrite { ThroughLink, ReplaceLink };

void WriteFileAtomically(const String& FileName, const String& Bytes, TLinkWrite Links = TLinkWrite::ThroughLink);

// What a stream does with a regular file at FileName that the user may not
// write: refuse it, as every file the program saves does, or replace it, for
// a writer that has asked about read-only files itself (an extraction told to
// replace them).
enum class TReadOnlyTarget { Refuse, Replace };

// The same for bytes that arrive piece by piece: the stream writes a new
// temporary file beside FileName (beside a link's target when it is a link
// written through) (with the old file's permissions, else the usual ones);
// Commit flushes it and renames it over FileName. A stream destroyed without
// a Commit removes its temporary file and leaves FileName untouched.
class TSafeFileStream : public THandleStream {
public:
  explicit TSafeFileStream(const String& AFileName, TLinkWrite Links = TLinkWrite::ThroughLink,
                           TReadOnlyTarget ReadOnly = TReadOnlyTarget::Refuse);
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

// New folders and files made below one folder (a first import, say): the
// folder is opened once and everything is made relative to it, so that making
// many costs no lookup of the whole path each. Nothing is flushed: what is
// made here is what the program can make again from its source (copies of
// files it still has), so no one waits for the disk, and a crash costs at most
// a copy that is missing or short, which the program makes again. Each copy is
// written in full under a temporary name and only then given its own, never
// mixing with a file of that name. When the folder cannot be opened, every
// folder and copy asked for fails with the reason it could not.
class TNewFilesFolder {
public:
  explicit TNewFilesFolder(const String& Folder);
  ~TNewFilesFolder();
  TNewFilesFolder(const TNewFilesFolder&) = delete;
  TNewFilesFolder& operator=(const TNewFilesFolder&) = delete;
  // Every operation may run on several threads at once; the names are
  // relative to the folder. A failure says why in Failure.
  // The folder Name, one level below; false when it exists or cannot be made.
  bool CreateDir(const String& Name, TFileFailure& Failure);
  // A copy of the open file Source as Name, with its permissions and
  // last-write time, made by blocks (CopyOpenFile). False, leaving nothing
  // behind, when Name exists or the copy cannot be written.
  bool CopyNewFile(THandleStream& Source, const String& Name, TFileFailure& Failure);
  // The same over the file Name (a copy that a crash left short); false,
  // leaving that file as it was, when the copy cannot be written.
  bool ReplaceFile(THandleStream& Source, const String& Name, TFileFailure& Failure);
  // The size and last-write time of the file Name (spelt exactly); Size -1
  // when it is no file.
  TFileStamp FileStamp(const String& Name) const;

private:
  bool Copy(THandleStream& Source, const String& Name, bool Replace, TFileFailure& Failure);

  int FHandle;
  int FOpenError;  // why the folder could not be opened
  int FUmask;      // the process's umask, -1 when it cannot be read
};
