#pragma once
// Reads and writes the zip format around an archive stream: the central
// directory with its end record and comment, the Zip64 end record and
// locator, self-extractor stubs in front of the archive, the recovery scan
// that rebuilds a lost directory from the local headers, and the local
// records of entries that are written or copied.
//
// Every length taken from the file is checked against what the file holds
// before it is used: a damaged archive is never read past its end, and no
// allocation is sized by a count the file merely claims.

#include <cstdint>

#include "components/zip/ZADirectory.h"
#include "components/zip/ZAFormat.h"

class TZABaseArchiver;
struct TZASignatureSet;

class TZADirManager {
public:
  // For a new archive (Create) a set SFXStub file is copied into the emptied
  // stream first and becomes the stub.
  TZADirManager(TStream* Stream, TZABaseArchiver* Archiver, bool Create);
  TZADirManager(const TZADirManager&) = delete;
  TZADirManager& operator=(const TZADirManager&) = delete;

  TZADirArray& Dir() { return FDir; }
  TZADirArray& RollbackDir() { return FRollbackDir; }
  const String& Comment() const { return FRecords.Comment; }
  // Refuses (Exception) a comment longer than 65,535 bytes.
  void SetComment(const String& Value);
  std::int64_t StubSize() const { return FStubSize; }
  // Where entry data ends: reading an entry's data never runs past it.
  std::int64_t CentralDirOffset() const { return FRecords.CentralDirOffset; }
  // The volume where the central directory starts (0 in a single file).
  int CentralDirDisk() const { return FRecords.CentralDirDisk; }
  const TZAEndRecord& EndRecord() const { return FRecords.End; }
  bool IsZip64() const { return FRecords.Zip64; }
  const TZAZip64EndRecord& Zip64EndRecord() const { return FRecords.Zip64End; }
  std::int64_t EndRecordPosition() const { return FRecords.EndPosition; }

  // What the end records say, with the comment: a commit undone after it
  // wrote the directory puts them back with the archive.
  struct TEndRecords {
    TZAEndRecord End;
    TZAZip64EndRecord Zip64End;
    TZAZip64Locator Locator;
    bool Zip64 = false;
    String Comment;
    std::int64_t EndPosition = -1;
    std::int64_t CentralDirOffset = 0;
    int CentralDirDisk = 0;
  };
  const TEndRecords& EndRecords() const { return FRecords; }
  void SetEndRecords(const TEndRecords& Value);

  // Searches the end record (filling it and the comment); always true while
  // the archiver's repair flag is on.
  bool HasEndRecord();
  // Replaces the directory by the archive's central directory, or by the
  // recovery scan's result when there is none or it cannot be read; a scan
  // that finds no local header it can take raises error 35 ("Invalid archive
  // file."), as one that finds no signature does.
  void ReadCentralDir();
  // Writes the directory, the Zip64 records when needed, and the end record
  // with the comment: over the old directory, or at the end with Append.
  void WriteCentralDir(bool Append);

  // Writes a new entry's local header at the end of the stream (the sizes
  // still unknown) and answers its position; marks the entry Zip64 where
  // needed. SourceName names the source in errors.
  std::int64_t WriteLocalHeader(TDirItem& Item, std::uint64_t SourceSize, const String& SourceName);
  // Writes the final CRC-32, sizes and method into the header written at
  // HeaderPosition and leaves the stream at its end.
  void RewriteLocalHeader(const TDirItem& Item, std::int64_t HeaderPosition);
  // Copies the whole local record of Old (header, name, extra field, data
  // and data descriptor) from Source, where it starts at Old's local header
  // offset minus SourceBase, to the end of the stream; Item gets the new
  // offset. An entry renamed since (empty StoredName) gets its new name.
  void CopyLocalRecord(TStream* Source, std::int64_t SourceBase, const TDirItem& Old, TDirItem& Item);
  // Where the entry's data starts and how long it is, cut to the start of
  // the central directory and the end of the stream; false when its local
  // header cannot be read.
  bool LocateEntryData(const TDirItem& Item, TZALocalHeader& Local, std::int64_t& Start, std::int64_t& Size);

private:
  TStream* Stream() const;
  const TZASignatureSet& Signatures() const;
  bool FindEndRecord();
  bool FindEndRecordWith(std::uint32_t Signature);
  void ReadDirectoryAtEnd();
  std::int64_t DirectoryStart(std::int64_t& DirectoryEnd);
  String ReadSpannedDirectory();
  TDirItem ReadEntry(TZAByteReader& Reader);
  void ReadExtraField(const String& Field, TDirItem& Item);
  void DetectStub(std::int64_t EndPosition);
  bool IsStubEnd(std::int64_t At, const TDirItem& First);
  void RecoveryScan();
  String NameBytes(TDirItem& Item) const;
  void AppendCentralEntry(TZAByteWriter& Header, TZAByteWriter& Rest, TDirItem& Item) const;
  std::int64_t DirectoryPosition(bool Append);
  void SetLocalOffset(TDirItem& Item, std::uint64_t Offset) const;
  bool Zip64Always() const;

  TZABaseArchiver* FArchiver;  // raw: owner: the archiver whose directory this is, which frees it
  TZADirArray FDir;
  TZADirArray FRollbackDir;
  TEndRecords FRecords;
  std::int64_t FStubSize = 0;
};
