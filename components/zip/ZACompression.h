#pragma once
// Moving one entry's data between a source and the archive: storing
// deflates (or copies) the source block by block behind the entry's local
// header, running the CRC-32 and enciphering when the entry has a password;
// reading inflates (or copies) the data into a destination in bounded
// chunks, checking size and CRC-32. Both report progress to the archiver and
// stop when a handler cancels.

#include "components/zip/ZADirectory.h"

class TZABaseArchiver;

// Block size for storing, by compression mode (0-9).
std::int64_t ZABlockSizeFor(int CompressionMode);

// Stores Source (from the entry's SourceStart) at the archive stream's
// position. True when the whole source was stored, false when cancelled;
// sets the entry's method, CRC-32 and sizes. Raises error code 34 when the
// source delivers fewer bytes than its size, 41 when the entry needs Zip64
// that is disabled.
bool StoreEntryData(TZABaseArchiver* Archiver, TStream* Source, TDirItem& Item);

// Writes a whole new entry at the end of the archive: local header, data and
// the header's final values. Source may be null (a folder). False when
// cancelled.
bool WriteEntry(TZABaseArchiver* Archiver, TDirItem& Item, TStream* Source);

// Reads the entry's data into Dest. True when it came out complete with the
// right size and CRC-32, or when the password event skipped it (then the
// archiver's SkipFile is set); false otherwise (the caller raises error code
// 8 unless the batch was cancelled or corrupted files are kept). Raises
// error code 55 for Deflate64 data.
bool ReadEntryData(TZABaseArchiver* Archiver, const TDirItem& Item, TStream* Dest);
