#include "components/zip/ZADirManager.h"

#include <algorithm>

#include "components/zip/ZACrypt.h"
#include "components/zip/ZAException.h"
#include "components/zip/ZANames.h"
#include "components/zip/ZipArchiver.h"
#include "framework/core/FileSystem.h"

namespace {

constexpr std::int64_t kEndSearchWindow = 65600;
constexpr std::int64_t kStubScanWindow = 10000;
constexpr std::int64_t kRecoveryWindow = 65535;
// The most an archive's first local record lies behind where its bytes
// start, or behind where its directory says (a self-extractor stub put in
// front later): the stub is a program, and the program takes none larger
// (as much as it reads of a program whole). A search for that record stops
// there, so that a large file that is no archive is not read to its end.
constexpr std::int64_t kLongestStub = ReadBound::Binary;
// The largest central directory read: it is taken whole into memory, and
// one larger (several million entries) is taken for damage, as one the file
// cannot hold is.
constexpr std::uint64_t kLargestDirectory = ReadBound::Binary;
constexpr std::uint16_t kMaxRecoveredExtra = 260;
constexpr std::uint16_t kMaxField = 0xFFFF;
constexpr std::int64_t kCopyChunk = 1 << 20;
// Nine decimal digits built at run time: the key text of the name hooks.
const String kNameHookKey = std::to_string(100000000 + 23456789);

// A length refused rather than written wrapped into a 16-bit field.
void CheckFieldLength(size_t Length, const String& Name) {
  if (Length > kMaxField) throw EZAException::CreateFmt(zaerr::NameTooLong, nullptr, {Name});
}

// Compression may add a little to incompressible data (plus the encryption
// header): such a source may end up past the 32-bit limit after all.
bool CompressedMayOverflow(std::uint64_t SourceSize) {
  return SourceSize + SourceSize / 64 + 4096 >= kZA32Overflow;
}

void CopyBytes(TStream* Source, std::int64_t From, std::int64_t Count, TStream* Dest) {
  for (std::int64_t done = 0; done < Count;) {
    const String chunk = ReadAt(Source, From + done, std::min(kCopyChunk, Count - done));
    if (chunk.empty()) throw EZAShortRead("Stream read error");
    WriteExact(Dest, chunk);
    done += static_cast<std::int64_t>(chunk.size());
  }
}

}  // namespace

TZADirManager::TZADirManager(TStream* ArchiveStream, TZABaseArchiver* Archiver, bool Create) : FArchiver(Archiver) {
  (void)ArchiveStream;  // always the archiver's archive stream, which changes with the volume
  FRecords.End.Signature = Signatures().End;
  if (!Create) return;
  Archiver->CurrentVolume().SetFirst();
  const String stub = Archiver->SFXStub();
  if (stub.empty() || !FileExists(stub)) return;
  const String bytes = ReadFileBytes(stub, ReadBound::Binary);
  const std::int64_t limit = Archiver->SpanningOptions()->VolumeSizeFor(TZAVolumeNumberInfo::First());
  const bool spanned = Archiver->SpanningMode() != TZASpanningMode::smNone;
  if (spanned && limit >= 0 && static_cast<std::int64_t>(bytes.size()) > limit)
    throw EZAException(zaerr::StubTooLarge, Archiver);
  Stream()->SetSize(0);
  Stream()->SetPosition(0);
  WriteExact(Stream(), bytes);
  FStubSize = static_cast<std::int64_t>(bytes.size());
  FRecords.CentralDirOffset = FStubSize;
}

TStream* TZADirManager::Stream() const { return FArchiver->ArchiveStream(); }

const TZASignatureSet& TZADirManager::Signatures() const { return FArchiver->Signatures(); }

bool TZADirManager::Zip64Always() const { return FArchiver->Zip64Mode() == TZip64Mode::zmAlways; }

void TZADirManager::SetComment(const String& Value) {
  if (Value.size() > kMaxField) throw Exception("Archive comment is longer than 65535 bytes");
  FRecords.Comment = Value;
}

// ---------------------------------------------------------------------------
// End record

void TZADirManager::SetEndRecords(const TEndRecords& Value) { FRecords = Value; }

bool TZADirManager::FindEndRecordWith(std::uint32_t Signature) {
  FRecords.Comment.clear();
  FRecords.End = TZAEndRecord{};
  FRecords.End.Signature = Signature;
  FRecords.EndPosition = -1;
  const std::int64_t size = Stream()->Size();
  const std::int64_t n = std::min(size, kEndSearchWindow);
  const String tail = ReadAt(Stream(), size - n, n);
  if (static_cast<std::int64_t>(tail.size()) != n) return false;
  for (std::int64_t p = n - 4; p >= 0; --p) {
    TZAByteReader sig(tail, static_cast<size_t>(p));
    if (sig.U32() != Signature || n - p < kZAEndRecordSize) continue;
    TZAByteReader reader(tail, static_cast<size_t>(p));
    const TZAEndRecord record = GetEndRecord(reader);
    // Only a record whose comment reaches exactly the end of the file counts,
    // so a comment holding the signature bytes cannot mislead the search.
    if (record.CommentLength != n - p - kZAEndRecordSize) continue;
    FRecords.End = record;
    FRecords.Comment = reader.Bytes(record.CommentLength);
    FRecords.EndPosition = size - n + p;
    return true;
  }
  return false;
}

bool TZADirManager::FindEndRecord() {
  if (Signatures().Alternative && FindEndRecordWith(Signatures().End)) return true;
  return FindEndRecordWith(kZipSignatures.End);
}

bool TZADirManager::HasEndRecord() { return FindEndRecord() || FArchiver->Repair(); }

// ---------------------------------------------------------------------------
// Reading

void TZADirManager::ReadCentralDir() {
  FDir.Clear();
  FStubSize = 0;
  FRecords.Zip64 = false;
  if (!FindEndRecord()) return RecoveryScan();
  ReadDirectoryAtEnd();
}

// The start of the central directory (and through DirectoryEnd where it
// ends) in a single-file archive, measured back from the end records so that
// a stub put in front later does not disturb it; -1 when it cannot be.
std::int64_t TZADirManager::DirectoryStart(std::int64_t& DirectoryEnd) {
  if (FRecords.Zip64) {
    DirectoryEnd = FRecords.EndPosition - kZAZip64LocatorSize - kZAZip64EndSize;
    if (FRecords.Zip64End.CentralDirSize > static_cast<std::uint64_t>(std::max<std::int64_t>(DirectoryEnd, 0))) return -1;
    return DirectoryEnd - static_cast<std::int64_t>(FRecords.Zip64End.CentralDirSize);
  }
  DirectoryEnd = FRecords.EndPosition;
  return FRecords.EndPosition - static_cast<std::int64_t>(FRecords.End.CentralDirSize);
}

void TZADirManager::ReadDirectoryAtEnd() {
  if (FRecords.EndPosition > kZAZip64LocatorSize) {
    const String bytes = ReadAt(Stream(), FRecords.EndPosition - kZAZip64LocatorSize, kZAZip64LocatorSize);
    TZAByteReader reader(bytes);
    if (bytes.size() == kZAZip64LocatorSize && reader.U32() == Signatures().Zip64Locator) {
      TZAByteReader locator(bytes);
      FRecords.Locator = GetZip64Locator(locator);
      const std::int64_t locatorAt = FRecords.EndPosition - kZAZip64LocatorSize;
      if (locatorAt <= kZAZip64EndSize) throw EZAException(zaerr::Zip64RecordMissing);
      // Where the locator says, else right in front of the locator (offsets
      // in front of a stub added later are off by the stub's size).
      for (const std::int64_t at : {static_cast<std::int64_t>(std::min<std::uint64_t>(FRecords.Locator.Zip64EndOffset, INT64_MAX)),
                                    locatorAt - kZAZip64EndSize}) {
        const String record = ReadAt(Stream(), at, kZAZip64EndSize);
        TZAByteReader r(record);
        if (record.size() == kZAZip64EndSize && r.U32() == Signatures().Zip64End) {
          TZAByteReader full(record);
          FRecords.Zip64End = GetZip64EndRecord(full);
          FRecords.Zip64 = true;
          break;
        }
      }
      if (!FRecords.Zip64) throw EZAException(zaerr::Zip64RecordMissing);
    }
  }
  if (!FRecords.Zip64 && FRecords.End.TotalEntries == kZA16Overflow) return RecoveryScan();

  try {
    std::int64_t end = 0;
    const bool spanned = FArchiver->SpanningMode() != TZASpanningMode::smNone;
    const std::int64_t start = spanned ? static_cast<std::int64_t>(FRecords.Zip64 ? FRecords.Zip64End.CentralDirOffset : FRecords.End.CentralDirOffset)
                                       : DirectoryStart(end);
    if (start < 0 || (!spanned && (end < start || static_cast<std::uint64_t>(end - start) > kLargestDirectory)))
      throw EZAShortRead("Stream read error");
    const String directory = spanned ? ReadSpannedDirectory() : ReadAt(Stream(), start, end - start);
    const std::uint64_t claimed = FRecords.Zip64 ? FRecords.Zip64End.TotalEntries : FRecords.End.TotalEntries;
    // A count the directory cannot hold is damage, not a reason to allocate.
    if (claimed > directory.size() / kZACentralHeaderSize) throw EZAShortRead("Stream read error");
    TZAByteReader reader(directory);
    std::uint64_t compressedTotal = 0;
    for (std::uint64_t i = 0; i < claimed; ++i) {
      const TDirItem item = ReadEntry(reader);
      compressedTotal += item.Header.CompressedSize;
      FDir.Add(item);
    }
    FRecords.CentralDirOffset = start;
    const bool checkSizes = !FArchiver->Repair() && FArchiver->SpanningMode() == TZASpanningMode::smNone;
    if (checkSizes && compressedTotal > static_cast<std::uint64_t>(Stream()->Size()))
      throw EZAException(zaerr::DamagedSizes, FArchiver);
    if (!spanned) DetectStub(FRecords.Zip64 ? end : FRecords.EndPosition);
  } catch (const EReadError&) {
    if (!FArchiver->Repair()) throw;
    RecoveryScan();
  }
}

// The central directory of a spanned or split archive: from its offset in
// the volume where it starts, read across volumes; what the volumes hold
// bounds what is read, not the size the end record claims.
String TZADirManager::ReadSpannedDirectory() {
  const auto fieldOr = [](std::uint16_t field, std::uint64_t wide) {
    return field == kZA16Overflow ? TZAVolumeNumberInfo::OfDisk(wide) : field;
  };
  const int first = fieldOr(FRecords.End.CentralDirDisk, FRecords.Zip64 ? FRecords.Zip64End.CentralDirDisk : 0);
  const int last = fieldOr(FRecords.End.ThisDisk, FRecords.Zip64 && FRecords.Locator.TotalDisks > 0 ? FRecords.Locator.TotalDisks - 1 : 0);
  FArchiver->CurrentVolume().SetLastVolumeNumber(last);
  const std::uint64_t size = FRecords.Zip64 ? FRecords.Zip64End.CentralDirSize : FRecords.End.CentralDirSize;
  if (size > kLargestDirectory) throw EZAShortRead("Stream read error");
  const std::int64_t offset = static_cast<std::int64_t>(FRecords.Zip64 ? FRecords.Zip64End.CentralDirOffset : FRecords.End.CentralDirOffset);
  TZAVolumeReader reader(FArchiver, first, offset);
  String directory;
  String chunk(std::min<std::uint64_t>(size, kCopyChunk), '\0');
  while (directory.size() < size) {
    const std::int64_t got = reader.Read(chunk.data(), std::min<std::int64_t>(chunk.size(), size - directory.size()));
    if (got <= 0) break;
    directory.append(chunk.data(), static_cast<size_t>(got));
  }
  FRecords.CentralDirOffset = offset;
  FRecords.CentralDirDisk = first;
  return directory;
}

TDirItem TZADirManager::ReadEntry(TZAByteReader& Reader) {
  TDirItem item;
  item.Header = GetCentralHeader(Reader);
  if (item.Header.Signature != Signatures().Central) throw EZAShortRead("Stream read error");
  item.StoredName = Reader.Bytes(item.Header.NameLength);
  const bool hookedName = (Signatures().Alternative || item.Header.VersionNeeded == 0x4114) &&
                          (item.Header.Flag & kZAFlagEncrypted);
  String name = item.StoredName;
  if (hookedName) DecryptHook(0, name.data(), static_cast<std::int64_t>(name.size()), kNameHookKey);
  item.Name = DecodeStoredName(name, item.Header.Flag, item.Header.VersionMadeBy, FArchiver->Options()->OEMFileNames());
  ReadExtraField(Reader.Bytes(item.Header.ExtraLength), item);
  item.Comment = Reader.Bytes(item.Header.CommentLength);
  return item;
}

void TZADirManager::ReadExtraField(const String& Field, TDirItem& Item) {
  TZAByteReader reader(Field);
  while (reader.Remaining() >= 4) {
    TZAExtraBlock block;
    block.Id = reader.U16();
    // A block that claims more than the field holds is cut to what remains:
    // the claim is read before what remains is measured.
    const size_t claimed = reader.U16();
    block.Data = reader.Bytes(std::min(claimed, reader.Remaining()));
    if (block.Id != kZAZip64ExtraId) {
      Item.ExtraBlocks.push_back(std::move(block));
      continue;
    }
    // Only the fields whose header value overflowed are present, in order.
    TZAByteReader data(block.Data);
    TZACentralHeader& h = Item.Header;
    if (h.UncompressedSize == kZA32Overflow && data.Remaining() >= 8) Item.UncompressedSize64 = data.U64();
    if (h.CompressedSize == kZA32Overflow && data.Remaining() >= 8) Item.CompressedSize64 = data.U64();
    if (h.LocalHeaderOffset == kZA32Overflow && data.Remaining() >= 8) Item.LocalHeaderOffset64 = data.U64();
    if (h.DiskNumberStart == kZA16Overflow && data.Remaining() >= 4) Item.DiskNumber32 = data.U32();
    Item.Zip64 = true;
  }
}

// ---------------------------------------------------------------------------
// Self-extractor stubs

bool TZADirManager::IsStubEnd(std::int64_t At, const TDirItem& First) {
  const String bytes = ReadAt(Stream(), At, kZALocalHeaderSize);
  if (bytes.size() != kZALocalHeaderSize) return false;
  TZAByteReader reader(bytes);
  const TZALocalHeader local = GetLocalHeader(reader);
  if (local.Signature != kZipSignatures.Local && local.Signature != kAlternativeSignatures.Local) return false;
  if (At + kZALocalHeaderSize + local.NameLength > Stream()->Size()) return false;
  if (At == 0) return true;
  const TZACentralHeader& c = First.Header;
  const bool sameKind = local.VersionNeeded == c.VersionNeeded && local.Method == c.Method && local.Time == c.Time &&
                        local.Date == c.Date;
  // Streamed entries carry their CRC and sizes after the data, Zip64 ones
  // their sizes in the extra field: compare what the header holds.
  const bool streamed = (local.Flag & kZAFlagDescriptor) != 0;
  const bool sameCrc = streamed || local.Crc32 == c.Crc32;
  const bool sameSizes = streamed || local.CompressedSize == kZA32Overflow ||
                         (local.CompressedSize == c.CompressedSize && local.UncompressedSize == c.UncompressedSize);
  return sameKind && sameCrc && sameSizes;
}

// The stub ends where the first local record of the archive begins. The
// directory need not list its entries in the order of their records: the
// first record is the one of the lowest recorded offset, and whether the
// offsets were written before the stub was put in front is told by the lowest
// offset of an entry with data.
void TZADirManager::DetectStub(std::int64_t EndPosition) {
  if (FDir.Count() == 0) {
    FStubSize = EndPosition;
    return;
  }
  const auto lowest = [&](bool withData) {
    const TDirItem* found = nullptr;
    for (int i = 0; i < FDir.Count(); ++i) {
      const TDirItem& item = FDir.ItemRef(i);
      if (withData && item.CompressedSize() == 0) continue;
      if (!found || item.LocalHeaderOffset() < found->LocalHeaderOffset()) found = &item;
    }
    return found;
  };
  const TDirItem& first = *lowest(false);
  TZASignatureScanner scanner(Stream(), Signatures().Local, kStubScanWindow);
  const std::uint64_t firstOffset = first.LocalHeaderOffset();
  if (firstOffset >= static_cast<std::uint64_t>(Stream()->Size())) return;
  const std::int64_t before = static_cast<std::int64_t>(firstOffset) + kLongestStub;
  for (std::int64_t at = scanner.Find(static_cast<std::int64_t>(firstOffset), before); at >= 0;
       at = scanner.Find(at + 1, before)) {
    if (!IsStubEnd(at, first)) continue;
    FStubSize = at;
    break;
  }
  const TDirItem* withData = lowest(true);
  if (!withData || withData->LocalHeaderOffset() >= static_cast<std::uint64_t>(FStubSize)) return;
  // Offsets written before the stub was put in front: every entry moves,
  // folders too, since their local headers moved with the rest.
  for (int i = 0; i < FDir.Count(); ++i) {
    TDirItem& item = FDir.ItemRef(i);
    SetLocalOffset(item, item.LocalHeaderOffset() + static_cast<std::uint64_t>(FStubSize));
  }
}

// ---------------------------------------------------------------------------
// Recovery scan

void TZADirManager::RecoveryScan() {
  FDir.Clear();
  if (FArchiver->SpanningMode() != TZASpanningMode::smNone) throw EZAException(zaerr::SpannedNeedsRepair);
  const std::int64_t size = Stream()->Size();
  const TZASignatureSet& set = Signatures();
  TZASignatureScanner locals(Stream(), set.Local, kRecoveryWindow);
  TZASignatureScanner descriptors(Stream(), set.Descriptor, kRecoveryWindow);
  std::int64_t at = locals.Find(0, kLongestStub);
  if (at < 0 || at + kZALocalHeaderSize > size) throw EZAException(zaerr::InvalidArchive);
  for (; at >= 0 && at + kZALocalHeaderSize <= size; at = locals.Find(at + 4)) {
    const String bytes = ReadAt(Stream(), at, kZALocalHeaderSize);
    TZAByteReader reader(bytes);
    const TZALocalHeader local = GetLocalHeader(reader);
    if (local.ExtraLength > kMaxRecoveredExtra) continue;
    TDirItem item;
    TZACentralHeader& h = item.Header;
    h.CompressedSize = local.CompressedSize;
    h.UncompressedSize = local.UncompressedSize;
    // A Zip64 header keeps its sizes in the extra field; nothing else of the
    // extra field is kept.
    ReadExtraField(ReadAt(Stream(), at + kZALocalHeaderSize + local.NameLength, local.ExtraLength), item);
    item.ExtraBlocks.clear();
    if (item.CompressedSize() >= static_cast<std::uint64_t>(size)) continue;
    h.Signature = set.Central;
    h.VersionMadeBy = h.VersionNeeded = local.VersionNeeded;
    h.Flag = local.Flag;
    h.Method = local.Method;
    h.Time = local.Time;
    h.Date = local.Date;
    h.Crc32 = local.Crc32;
    h.NameLength = local.NameLength;
    h.ExtraLength = local.ExtraLength;
    const String name = ReadAt(Stream(), at + kZALocalHeaderSize, local.NameLength);
    if (name.size() == local.NameLength) item.StoredName = name;
    item.Name = DecodeStoredName(item.StoredName, h.Flag, h.VersionMadeBy, FArchiver->Options()->OEMFileNames());
    if (local.Flag & kZAFlagDescriptor) {
      // A Zip64 entry's descriptor holds 64-bit sizes.
      const std::int64_t length = item.Zip64 ? 24 : 16;
      const std::int64_t found = descriptors.Find(at + kZALocalHeaderSize);
      const String descriptor = found >= 0 ? ReadAt(Stream(), found, length) : String();
      if (static_cast<std::int64_t>(descriptor.size()) == length) {
        TZAByteReader d(descriptor, 4);
        h.Crc32 = d.U32();
        item.CompressedSize64 = item.Zip64 ? d.U64() : d.U32();
        item.UncompressedSize64 = item.Zip64 ? d.U64() : d.U32();
        h.CompressedSize = item.Zip64 ? kZA32Overflow : static_cast<std::uint32_t>(item.CompressedSize64);
        h.UncompressedSize = item.Zip64 ? kZA32Overflow : static_cast<std::uint32_t>(item.UncompressedSize64);
      }
    }
    // Only a name ending in "/" makes a folder: an empty file is a file.
    h.ExternalAttributes = (!item.Name.empty() && item.Name.back() == '/') ? kZAAttrDirectory : kZAAttrArchive;
    SetLocalOffset(item, static_cast<std::uint64_t>(at));
    FDir.Add(item);
  }
  // Signatures without a header that could be taken make no archive either:
  // taken for an empty one, the file would be cut to nothing by the first
  // change.
  if (FDir.Count() == 0) throw EZAException(zaerr::InvalidArchive);
  FRecords.CentralDirOffset = size;
}

// ---------------------------------------------------------------------------
// Writing

void TZADirManager::SetLocalOffset(TDirItem& Item, std::uint64_t Offset) const {
  if (Offset >= kZA32Overflow || Zip64Always()) {
    Item.Zip64 = true;
    Item.Header.LocalHeaderOffset = kZA32Overflow;
    Item.LocalHeaderOffset64 = Offset;
  } else {
    Item.Header.LocalHeaderOffset = static_cast<std::uint32_t>(Offset);
  }
}

String TZADirManager::NameBytes(TDirItem& Item) const {
  if (Item.StoredName.empty() && !Item.Name.empty())
    Item.StoredName = EncodeStoredName(Item.Name, FArchiver->Options()->OEMFileNames(), Item.Header.Flag);
  CheckFieldLength(Item.StoredName.size(), Item.Name);
  String bytes = Item.StoredName;
  const bool hooked = (Signatures().Alternative || Item.Header.VersionNeeded == 0x4114) &&
                      (Item.Header.Flag & kZAFlagEncrypted);
  if (hooked) EncryptHook(0, bytes.data(), static_cast<std::int64_t>(bytes.size()), kNameHookKey);
  return bytes;
}

void TZADirManager::AppendCentralEntry(TZAByteWriter& Header, TZAByteWriter& Rest, TDirItem& Item) const {
  const String name = NameBytes(Item);
  TZAByteWriter zip64;
  const TZACentralHeader& h = Item.Header;
  if (h.UncompressedSize == kZA32Overflow) zip64.U64(Item.UncompressedSize64);
  if (h.CompressedSize == kZA32Overflow) zip64.U64(Item.CompressedSize64);
  if (h.LocalHeaderOffset == kZA32Overflow) zip64.U64(Item.LocalHeaderOffset64);
  if (h.DiskNumberStart == kZA16Overflow) zip64.U32(Item.DiskNumber32);
  TZAByteWriter extra;
  if (!zip64.Data().empty()) {
    extra.U16(kZAZip64ExtraId);
    extra.U16(static_cast<std::uint16_t>(zip64.Data().size()));
    extra.Bytes(zip64.Data());
  }
  for (const TZAExtraBlock& block : Item.ExtraBlocks) {
    CheckFieldLength(block.Data.size(), Item.Name);
    extra.U16(block.Id);
    extra.U16(static_cast<std::uint16_t>(block.Data.size()));
    extra.Bytes(block.Data);
  }
  CheckFieldLength(extra.Data().size(), Item.Name);
  if (Item.Comment.size() > kMaxField) throw Exception("Comment of \"" + Item.Name + "\" is longer than 65535 bytes");
  Item.Header.Signature = Signatures().Central;
  Item.Header.NameLength = static_cast<std::uint16_t>(name.size());
  Item.Header.ExtraLength = static_cast<std::uint16_t>(extra.Data().size());
  Item.Header.CommentLength = static_cast<std::uint16_t>(Item.Comment.size());
  PutCentralHeader(Header, Item.Header);
  Rest.Bytes(name);
  Rest.Bytes(extra.Data());
  Rest.Bytes(Item.Comment);
}

// Where a rewritten directory goes: over the old one, or at the end.
std::int64_t TZADirManager::DirectoryPosition(bool Append) {
  const String comment = FRecords.Comment;
  std::int64_t position = Stream()->Size();
  if (!Append && FindEndRecord()) {
    FRecords.Zip64 = false;
    std::int64_t end = 0;
    const std::int64_t zip64At = FRecords.EndPosition - kZAZip64LocatorSize - kZAZip64EndSize;
    if (FRecords.EndPosition > kZAZip64LocatorSize) {
      const String bytes = ReadAt(Stream(), FRecords.EndPosition - kZAZip64LocatorSize, 4);
      TZAByteReader reader(bytes);
      const String record = ReadAt(Stream(), zip64At, kZAZip64EndSize);
      TZAByteReader r(record);
      FRecords.Zip64 = bytes.size() == 4 && reader.U32() == Signatures().Zip64Locator && record.size() == kZAZip64EndSize;
      if (FRecords.Zip64) FRecords.Zip64End = GetZip64EndRecord(r);
    }
    const std::int64_t start = DirectoryStart(end);
    if (start >= 0) position = start;
  }
  FRecords.Comment = comment;
  return position;
}

void TZADirManager::WriteCentralDir(bool Append) {
  const bool spanned = FArchiver->SpanningMode() != TZASpanningMode::smNone;
  const std::int64_t position = spanned ? Stream()->Size() : DirectoryPosition(Append);
  Stream()->SetSize(position);
  Stream()->SetPosition(position);
  const auto volume = [&] { return static_cast<std::uint32_t>(std::max(FArchiver->CurrentVolume().VolumeNumber(), 0)); };

  // The entries: in a spanned archive a header starts only on a volume that
  // also takes its name, extra field and comment.
  TMemoryStream collect;
  TZAByteWriter plain;
  std::uint64_t directorySize = 0;
  std::uint32_t startDisk = volume();
  std::int64_t startOffset = position;
  for (int i = 0; i < FDir.Count(); ++i) {
    TZAByteWriter header, rest;
    AppendCentralEntry(header, rest, FDir.ItemRef(i));
    directorySize += header.Data().size() + rest.Data().size();
    if (!spanned) {
      plain.Bytes(header.Data());
      plain.Bytes(rest.Data());
      continue;
    }
    FArchiver->WriteExact(header.Data().data(), kZACentralHeaderSize, &collect,
                          static_cast<std::int64_t>(rest.Data().size()));
    if (i == 0) {
      startDisk = volume();
      startOffset = Stream()->Size() + collect.Size() - kZACentralHeaderSize;
    }
    FArchiver->WriteExact(rest.Data().data(), static_cast<std::int64_t>(rest.Data().size()), &collect);
  }

  // The end records land together on one volume; their own position is
  // known once their first bytes are placed.
  const std::uint64_t count = static_cast<std::uint64_t>(FDir.Count());
  const bool zip64 = static_cast<std::uint64_t>(position) + directorySize >= kZA32Overflow || count >= kZA16Overflow;
  const std::int64_t tailSize = (zip64 ? kZAZip64EndSize + kZAZip64LocatorSize : 0) + kZAEndRecordSize +
                                static_cast<std::int64_t>(FRecords.Comment.size());
  const std::uint32_t firstSignature = zip64 ? Signatures().Zip64End : Signatures().End;
  std::int64_t tailAt = position + static_cast<std::int64_t>(directorySize);
  if (spanned) {
    TZAByteWriter signature;
    signature.U32(firstSignature);
    FArchiver->WriteExact(signature.Data().data(), 4, &collect, tailSize - 4);
    tailAt = Stream()->Size() + collect.Size() - 4;
  }
  const std::uint32_t disk = volume();
  FRecords.End = TZAEndRecord{};
  FRecords.End.Signature = Signatures().End;
  FRecords.End.ThisDisk = disk > 0xFFFE ? kZA16Overflow : static_cast<std::uint16_t>(disk);
  FRecords.End.CentralDirDisk = startDisk > 0xFFFE ? kZA16Overflow : static_cast<std::uint16_t>(startDisk);
  FRecords.End.EntriesOnDisk = FRecords.End.TotalEntries = count > 0xFFFE ? kZA16Overflow : static_cast<std::uint16_t>(count);
  FRecords.End.CentralDirSize = directorySize >= kZA32Overflow ? kZA32Overflow : static_cast<std::uint32_t>(directorySize);
  FRecords.End.CentralDirOffset = static_cast<std::uint64_t>(startOffset) >= kZA32Overflow ? kZA32Overflow
                                                                                     : static_cast<std::uint32_t>(startOffset);
  FRecords.End.CommentLength = static_cast<std::uint16_t>(FRecords.Comment.size());
  FRecords.Zip64 = zip64;
  TZAByteWriter tail;
  if (zip64) {
    FRecords.Zip64End = TZAZip64EndRecord{};
    FRecords.Zip64End.Signature = Signatures().Zip64End;
    FRecords.Zip64End.ThisDisk = disk;
    FRecords.Zip64End.CentralDirDisk = startDisk;
    FRecords.Zip64End.EntriesOnDisk = FRecords.Zip64End.TotalEntries = count;
    FRecords.Zip64End.CentralDirSize = directorySize;
    FRecords.Zip64End.CentralDirOffset = static_cast<std::uint64_t>(startOffset);
    PutZip64EndRecord(tail, FRecords.Zip64End);
    FRecords.Locator = TZAZip64Locator{Signatures().Zip64Locator, disk, static_cast<std::uint64_t>(tailAt), disk + 1};
    PutZip64Locator(tail, FRecords.Locator);
  }
  FRecords.EndPosition = tailAt + static_cast<std::int64_t>(tail.Data().size());
  PutEndRecord(tail, FRecords.End);
  tail.Bytes(FRecords.Comment);
  FRecords.CentralDirOffset = startOffset;
  FRecords.CentralDirDisk = static_cast<int>(startDisk);
  if (!spanned) {
    plain.Bytes(tail.Data());
    return WriteExact(Stream(), plain.Data());
  }
  FArchiver->WriteExact(tail.Data().data() + 4, tailSize - 4, &collect);
  collect.SaveToStream(Stream());
  FArchiver->FinishVolumes();
}

std::int64_t TZADirManager::WriteLocalHeader(TDirItem& Item, std::uint64_t SourceSize, const String& SourceName) {
  const std::int64_t position = Stream()->Size();
  const TZip64Mode mode = FArchiver->Zip64Mode();
  const bool bigSource = SourceSize >= kZA32Overflow;
  if (mode == TZip64Mode::zmDisabled && (bigSource || static_cast<std::uint64_t>(position) >= kZA32Overflow))
    throw EZAException::CreateFmt(zaerr::Zip64DisabledBefore, FArchiver, {SourceName});
  Item.Zip64 = false;
  SetLocalOffset(Item, static_cast<std::uint64_t>(position));
  const bool localZip64 = mode == TZip64Mode::zmAlways || (mode == TZip64Mode::zmAuto && CompressedMayOverflow(SourceSize));
  Item.UncompressedSize64 = SourceSize;
  Item.Header.UncompressedSize = (bigSource || Zip64Always()) ? kZA32Overflow : static_cast<std::uint32_t>(SourceSize);
  const TZASignatureSet& set = Signatures();
  const std::uint16_t version = (Item.Zip64 || localZip64 || bigSource) ? set.VersionZip64
                                : FArchiver->Options()->OEMFileNames() ? set.VersionOem
                                                                       : set.VersionAnsi;
  Item.Header.VersionMadeBy = Item.Header.VersionNeeded = version;
  const String name = NameBytes(Item);
  Item.Header.NameLength = static_cast<std::uint16_t>(name.size());

  TZALocalHeader local;
  local.Signature = set.Local;
  local.VersionNeeded = version;
  local.Flag = Item.Header.Flag;
  local.Method = Item.Header.Method;
  local.Time = Item.Header.Time;
  local.Date = Item.Header.Date;
  local.Crc32 = Item.Header.Crc32;
  local.CompressedSize = localZip64 ? kZA32Overflow : 0;
  local.UncompressedSize = localZip64 ? kZA32Overflow : Item.Header.UncompressedSize;
  local.NameLength = Item.Header.NameLength;
  local.ExtraLength = localZip64 ? kZAZip64LocalExtraSize : 0;
  TZAByteWriter writer;
  PutLocalHeader(writer, local);
  writer.Bytes(name);
  if (localZip64) writer.Bytes(String(kZAZip64LocalExtraSize, '\0'));
  Stream()->SetPosition(position);
  WriteExact(Stream(), writer.Data());
  return position;
}

void TZADirManager::RewriteLocalHeader(const TDirItem& Item, std::int64_t HeaderPosition) {
  const String bytes = ReadAt(Stream(), HeaderPosition, kZALocalHeaderSize);
  TZAByteReader reader(bytes);
  TZALocalHeader local = GetLocalHeader(reader);
  const bool localZip64 = local.ExtraLength == kZAZip64LocalExtraSize;
  local.Flag = Item.Header.Flag;
  local.Method = Item.Header.Method;
  local.Crc32 = Item.Header.Crc32;
  local.CompressedSize = localZip64 ? kZA32Overflow : Item.Header.CompressedSize;
  local.UncompressedSize = localZip64 ? kZA32Overflow : Item.Header.UncompressedSize;
  TZAByteWriter header;
  PutLocalHeader(header, local);
  Stream()->SetPosition(HeaderPosition);
  WriteExact(Stream(), header.Data());
  if (localZip64) {
    TZAByteWriter block;
    block.U16(kZAZip64ExtraId);
    block.U16(16);
    block.U64(Item.UncompressedSize());
    block.U64(Item.CompressedSize());
    Stream()->SetPosition(HeaderPosition + kZALocalHeaderSize + local.NameLength);
    WriteExact(Stream(), block.Data());
  }
  Stream()->Seek(0, TSeekOrigin::soEnd);
}

void TZADirManager::CopyLocalRecord(TStream* Source, std::int64_t SourceBase, const TDirItem& Old, TDirItem& Item) {
  const std::int64_t from = static_cast<std::int64_t>(Old.LocalHeaderOffset()) - SourceBase;
  const String bytes = ReadAt(Source, from, kZALocalHeaderSize);
  if (bytes.size() != kZALocalHeaderSize) throw EZAShortRead("Stream read error");
  TZAByteReader reader(bytes);
  TZALocalHeader local = GetLocalHeader(reader);
  const std::int64_t nameAndExtra = local.NameLength + local.ExtraLength;
  const std::int64_t dataStart = from + kZALocalHeaderSize + nameAndExtra;
  std::int64_t dataSize = static_cast<std::int64_t>(Old.CompressedSize());
  if (local.Flag & kZAFlagDescriptor) {
    // The descriptor belongs to the record: with or without its signature,
    // with 64-bit sizes for a Zip64 entry.
    const String sig = ReadAt(Source, dataStart + dataSize, 4);
    TZAByteReader s(sig);
    const bool signed_ = sig.size() == 4 && s.U32() == Signatures().Descriptor;
    dataSize += (signed_ ? 4 : 0) + (Old.Zip64 ? 20 : 12);
  }
  const std::int64_t position = Stream()->Size();
  Stream()->SetPosition(position);
  if (Item.StoredName.empty()) {
    const String name = NameBytes(Item);
    local.NameLength = static_cast<std::uint16_t>(name.size());
    local.Flag = Item.Header.Flag;
    TZAByteWriter header;
    PutLocalHeader(header, local);
    header.Bytes(name);
    WriteExact(Stream(), header.Data());
    CopyBytes(Source, dataStart - local.ExtraLength, local.ExtraLength + dataSize, Stream());
  } else {
    CopyBytes(Source, from, kZALocalHeaderSize + nameAndExtra + dataSize, Stream());
  }
  SetLocalOffset(Item, static_cast<std::uint64_t>(position));
}

bool TZADirManager::LocateEntryData(const TDirItem& Item, TZALocalHeader& Local, std::int64_t& Start,
                                    std::int64_t& Size) {
  if (FArchiver->SpanningMode() != TZASpanningMode::smNone) {
    // A disk past the archive's last one is not there to ask for.
    const int volume = TZAVolumeNumberInfo::OfDisk(Item.DiskNumber());
    const int last = FArchiver->CurrentVolume().LastVolumeNumber();
    if (last >= 0 && volume > last) return false;
    FArchiver->OpenVolume(TZAVolumeNumberInfo::Custom(volume));
  }
  const std::uint64_t offset = Item.LocalHeaderOffset();
  const std::int64_t streamSize = Stream()->Size();
  if (offset >= static_cast<std::uint64_t>(streamSize)) return false;
  const String bytes = ReadAt(Stream(), static_cast<std::int64_t>(offset), kZALocalHeaderSize);
  if (bytes.size() != kZALocalHeaderSize) return false;
  TZAByteReader reader(bytes);
  Local = GetLocalHeader(reader);
  if (Local.Signature != Signatures().Local) return false;
  Start = static_cast<std::int64_t>(offset) + kZALocalHeaderSize + Local.NameLength + Local.ExtraLength;
  const bool spanned = FArchiver->SpanningMode() != TZASpanningMode::smNone;
  if (spanned) {
    // The data may go on in the next volumes: only the directory bounds it.
    Size = static_cast<std::int64_t>(std::min<std::uint64_t>(Item.CompressedSize(), INT64_MAX));
    return Start <= streamSize;
  }
  const std::int64_t limit = std::min(streamSize, std::max(FRecords.CentralDirOffset, Start));
  if (Start > limit) return false;
  Size = static_cast<std::int64_t>(std::min<std::uint64_t>(Item.CompressedSize(), static_cast<std::uint64_t>(limit - Start)));
  return true;
}
