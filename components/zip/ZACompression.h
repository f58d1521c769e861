#pragma once
// Moving one entry's data between a source and the archive: storing
// deflates (or copies) the source block by block behind the entry's local
// header, running the CRC-32 and enciphering when the entry has a password;
// reading inflates (or copies) the data into a destination in bounded
// chunks, checking size and CRC-32. Both report progress to the archiver and
// stop when a handler cancels.

#include <functional>

#include "components/zip/ZADirectory.h"

class TZABaseArchiver;
class TZAPackedEntry;

// Block size for storing, by compression mode (0-9).
std::int64_t ZABlockSizeFor(int CompressionMode);

// How an entry's data is stored: its compression mode (the deflate level),
// deflated or copied, and enciphered when it has a password.
struct TZAStoreParams {
  int Mode = 0;
  bool Deflate = false;
  String Password;
};

// What storing took of a source: the bytes (fewer than its size when it was
// stopped or the source ended early), their CRC-32, and whether the sink
// took less than it was given.
struct TZAPackResult {
  std::int64_t Done = 0;
  std::uint32_t Crc = 0;
  bool SinkFull = false;
};

// Asked before each block of a source (bytes done so far, bytes of the
// block): false stops storing there.
using TZABlockGate = std::function<bool(std::int64_t Done, std::int64_t Count)>;

// Runs Size bytes of Source from Start through the CRC-32, deflate (or a
// plain copy) and the cipher into Sink, in the blocks of the mode: every
// block but the last ends with a sync flush. With a password the whole
// source is read once first for its CRC-32, which the cipher's header holds.
TZAPackResult PackSource(TStream* Source, std::int64_t Start, std::int64_t Size, TStream* Sink,
                         const TZAStoreParams& Params, const TZABlockGate& Next);

// Stores Source (from the entry's SourceStart) at the archive stream's
// position. True when the whole source was stored, false when cancelled;
// sets the entry's method, CRC-32 and sizes. Raises error code 34 when the
// source delivers fewer bytes than its size, 41 when the entry needs Zip64
// that is disabled.
bool StoreEntryData(TZABaseArchiver* Archiver, TStream* Source, TDirItem& Item);

// Stores data deflated ahead (see ZAPackAhead.h) as StoreEntryData would
// store its source, firing the same events with the same arguments.
bool StorePackedData(TZABaseArchiver* Archiver, TZAPackedEntry& Packed, TDirItem& Item);

// Writes a whole new entry at the end of the archive: local header, data and
// the header's final values. The data comes from Packed when given, else
// from Source; with neither (a folder) the entry is empty. False when
// cancelled.
bool WriteEntry(TZABaseArchiver* Archiver, TDirItem& Item, TStream* Source, TZAPackedEntry* Packed = nullptr);

// Reads the entry's data into Dest. True when it came out complete with the
// right size and CRC-32, or when the password event skipped it (then the
// archiver's SkipFile is set); false otherwise (the caller raises error code
// 8 unless the batch was cancelled or corrupted files are kept). Raises
// error code 55 for Deflate64 data.
bool ReadEntryData(TZABaseArchiver* Archiver, const TDirItem& Item, TStream* Dest);
