#pragma once
// Archives for the engine's tests: written by the engine itself or by
// Info-ZIP's zip, and read back entry by entry.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "components/zip/ZipArchiver.h"
#include "support/TempDir.h"

namespace ziptest {

struct TEntry {
  String Name;
  String Data;
  bool Folder = false;
};

struct TWriteOptions {
  String Password;
  int Mode = 6;
  TZip64Mode Zip64 = TZip64Mode::zmAuto;
  String Comment;
  bool OemNames = true;
  String Stub;  // SFX stub file
};

// Writes an archive of the entries with the engine and answers its bytes.
String WriteWithEngine(const String& Path, const std::vector<TEntry>& Entries, const TWriteOptions& Options = {});

// The traditional cipher checks a password by one byte of the random header,
// so one wrong password in 256 gets past it. Whether Password would, for the
// first entry of an archive encrypted with Right:
bool PassesHeaderCheck(const String& Bytes, const String& Password, const String& Right);

// An archiver with its directory read from an archive file.
struct TOpened {
  std::unique_ptr<TZipArchiver> Zip;
  std::unique_ptr<TStream> Stream;
  TZADirManager* Manager() const { return Zip->DirManager(); }
  int Count() const;
  const TDirItem& Item(int Index) const;
  // The entry's data, or false when reading failed.
  bool Extract(int Index, String& Data) const;
};
std::unique_ptr<TOpened> Open(const String& Path, const String& Password = String());
std::unique_ptr<TOpened> OpenBytes(const String& Bytes, const String& Password = String());
// Every file is in the opened archive with its exact bytes.
void ExpectEntries(const TOpened& Opened, const std::vector<TEntry>& Files, const String& Context);

// Makes the archiver write split volumes of VolumeSize bytes, named by their
// number (a.z01, a.z02, ...; the last one keeps the archive's own name).
void SetSplit(TZABaseArchiver& Zip, std::int64_t VolumeSize);

// A pending new entry for a file, as adding makes it.
TDirItem PendingItem(const TZABaseArchiver& Zip, const String& Name, const String& Source);
// Enters it into the open archive's directory.
void AddPending(TZABaseArchiver& Zip, const String& Name, const String& Source);

// An archive without a stub taken apart at its central directory: what lies
// in front of it, each entry's central record (header, name, extra field and
// comment) in directory order, and the end record with the comment.
struct TCentralDirectory {
  String Front;
  std::vector<String> Records;
  String End;
  String Join() const;
};
TCentralDirectory SplitAtCentralDirectory(const String& Bytes);
// The little-endian 16-bit field at At.
std::uint16_t Field16(const String& Bytes, size_t At);

// The native error of the EZAException the action raises, -1 when none.
int CodeOf(const std::function<void()>& Action);
// Answers every failure of the archiver with Ignore, noting its code.
void IgnoreFailures(TZABaseArchiver& Zip, std::vector<int>& Codes);
// The names of the files (not the folders) directly in Folder.
std::vector<String> FilesIn(const String& Folder);
// The files directly in Folder, by name, with their bytes.
std::map<String, String> Snapshot(const String& Folder);
// Info-ZIP joins the volumes of a split archive (zip -s 0) into a temporary
// archive and tests it (unzip -t); answers the exit code and what it said.
int JoinedByInfoZip(const String& Archive, String* Output = nullptr);
// Runs a shell command; answers its exit code and, in Output, what it printed.
int Shell(const String& Command, String* Output = nullptr);
String Quote(const String& Text);
String RandomText(std::size_t Size, unsigned Seed);
String RandomBytes(std::size_t Size, unsigned Seed);
// The files written through to the disk (fsync) since the last call, by
// their resolved paths.
std::vector<String> TakeFlushedFiles();

}  // namespace ziptest
