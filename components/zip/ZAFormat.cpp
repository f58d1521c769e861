#include "components/zip/ZAFormat.h"

#include <algorithm>

#include "components/zip/ZAException.h"

const char* TZAByteReader::Take(size_t Count) {
  if (Count > Remaining()) throw EZAShortRead("Stream read error");
  const char* at = FBytes.data() + FPos;
  FPos += Count;
  return at;
}

std::uint16_t TZAByteReader::U16() {
  const auto* p = reinterpret_cast<const unsigned char*>(Take(2));
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t TZAByteReader::U32() {
  const auto* p = reinterpret_cast<const unsigned char*>(Take(4));
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t TZAByteReader::U64() {
  const std::uint64_t low = U32();
  return low | (static_cast<std::uint64_t>(U32()) << 32);
}

void TZAByteWriter::U16(std::uint16_t Value) {
  FBytes += static_cast<char>(Value & 0xFF);
  FBytes += static_cast<char>(Value >> 8);
}

void TZAByteWriter::U32(std::uint32_t Value) {
  U16(static_cast<std::uint16_t>(Value & 0xFFFF));
  U16(static_cast<std::uint16_t>(Value >> 16));
}

void TZAByteWriter::U64(std::uint64_t Value) {
  U32(static_cast<std::uint32_t>(Value & 0xFFFFFFFFu));
  U32(static_cast<std::uint32_t>(Value >> 32));
}

TZALocalHeader GetLocalHeader(TZAByteReader& r) {
  TZALocalHeader h;
  h.Signature = r.U32();
  h.VersionNeeded = r.U16();
  h.Flag = r.U16();
  h.Method = r.U16();
  h.Time = r.U16();
  h.Date = r.U16();
  h.Crc32 = r.U32();
  h.CompressedSize = r.U32();
  h.UncompressedSize = r.U32();
  h.NameLength = r.U16();
  h.ExtraLength = r.U16();
  return h;
}

void PutLocalHeader(TZAByteWriter& w, const TZALocalHeader& h) {
  w.U32(h.Signature);
  w.U16(h.VersionNeeded);
  w.U16(h.Flag);
  w.U16(h.Method);
  w.U16(h.Time);
  w.U16(h.Date);
  w.U32(h.Crc32);
  w.U32(h.CompressedSize);
  w.U32(h.UncompressedSize);
  w.U16(h.NameLength);
  w.U16(h.ExtraLength);
}

TZACentralHeader GetCentralHeader(TZAByteReader& r) {
  TZACentralHeader h;
  h.Signature = r.U32();
  h.VersionMadeBy = r.U16();
  h.VersionNeeded = r.U16();
  h.Flag = r.U16();
  h.Method = r.U16();
  h.Time = r.U16();
  h.Date = r.U16();
  h.Crc32 = r.U32();
  h.CompressedSize = r.U32();
  h.UncompressedSize = r.U32();
  h.NameLength = r.U16();
  h.ExtraLength = r.U16();
  h.CommentLength = r.U16();
  h.DiskNumberStart = r.U16();
  h.InternalAttributes = r.U16();
  h.ExternalAttributes = r.U32();
  h.LocalHeaderOffset = r.U32();
  return h;
}

void PutCentralHeader(TZAByteWriter& w, const TZACentralHeader& h) {
  w.U32(h.Signature);
  w.U16(h.VersionMadeBy);
  w.U16(h.VersionNeeded);
  w.U16(h.Flag);
  w.U16(h.Method);
  w.U16(h.Time);
  w.U16(h.Date);
  w.U32(h.Crc32);
  w.U32(h.CompressedSize);
  w.U32(h.UncompressedSize);
  w.U16(h.NameLength);
  w.U16(h.ExtraLength);
  w.U16(h.CommentLength);
  w.U16(h.DiskNumberStart);
  w.U16(h.InternalAttributes);
  w.U32(h.ExternalAttributes);
  w.U32(h.LocalHeaderOffset);
}

TZAEndRecord GetEndRecord(TZAByteReader& r) {
  TZAEndRecord e;
  e.Signature = r.U32();
  e.ThisDisk = r.U16();
  e.CentralDirDisk = r.U16();
  e.EntriesOnDisk = r.U16();
  e.TotalEntries = r.U16();
  e.CentralDirSize = r.U32();
  e.CentralDirOffset = r.U32();
  e.CommentLength = r.U16();
  return e;
}

void PutEndRecord(TZAByteWriter& w, const TZAEndRecord& e) {
  w.U32(e.Signature);
  w.U16(e.ThisDisk);
  w.U16(e.CentralDirDisk);
  w.U16(e.EntriesOnDisk);
  w.U16(e.TotalEntries);
  w.U32(e.CentralDirSize);
  w.U32(e.CentralDirOffset);
  w.U16(e.CommentLength);
}

TZAZip64EndRecord GetZip64EndRecord(TZAByteReader& r) {
  TZAZip64EndRecord e;
  e.Signature = r.U32();
  e.RecordSize = r.U64();
  e.VersionMadeBy = r.U16();
  e.VersionNeeded = r.U16();
  e.ThisDisk = r.U32();
  e.CentralDirDisk = r.U32();
  e.EntriesOnDisk = r.U64();
  e.TotalEntries = r.U64();
  e.CentralDirSize = r.U64();
  e.CentralDirOffset = r.U64();
  return e;
}

void PutZip64EndRecord(TZAByteWriter& w, const TZAZip64EndRecord& e) {
  w.U32(e.Signature);
  w.U64(e.RecordSize);
  w.U16(e.VersionMadeBy);
  w.U16(e.VersionNeeded);
  w.U32(e.ThisDisk);
  w.U32(e.CentralDirDisk);
  w.U64(e.EntriesOnDisk);
  w.U64(e.TotalEntries);
  w.U64(e.CentralDirSize);
  w.U64(e.CentralDirOffset);
}

TZAZip64Locator GetZip64Locator(TZAByteReader& r) {
  TZAZip64Locator l;
  l.Signature = r.U32();
  l.Zip64EndDisk = r.U32();
  l.Zip64EndOffset = r.U64();
  l.TotalDisks = r.U32();
  return l;
}

void PutZip64Locator(TZAByteWriter& w, const TZAZip64Locator& l) {
  w.U32(l.Signature);
  w.U32(l.Zip64EndDisk);
  w.U64(l.Zip64EndOffset);
  w.U32(l.TotalDisks);
}

String ReadAt(TStream* Stream, std::int64_t Position, std::int64_t Count) {
  const std::int64_t size = Stream->Size();
  if (Position < 0 || Position >= size || Count <= 0) return String();
  Count = std::min(Count, size - Position);
  String bytes(static_cast<size_t>(Count), '\0');
  Stream->SetPosition(Position);
  std::int64_t done = 0;
  while (done < Count) {
    const std::int64_t got = Stream->Read(bytes.data() + done, Count - done);
    if (got <= 0) break;
    done += got;
  }
  bytes.resize(static_cast<size_t>(done));
  return bytes;
}

void WriteExact(TStream* Stream, const String& Bytes) {
  if (Stream->Write(Bytes.data(), static_cast<std::int64_t>(Bytes.size())) != static_cast<std::int64_t>(Bytes.size()))
    throw EZAException(zaerr::WriteError);
}

TZASignatureScanner::TZASignatureScanner(TStream* Stream, std::uint32_t Signature, std::int64_t WindowSize)
    : FStream(Stream), FWindowSize(std::max<std::int64_t>(WindowSize, 8)) {
  for (int i = 0; i < 4; ++i) FPattern += static_cast<char>((Signature >> (8 * i)) & 0xFF);
}

std::int64_t TZASignatureScanner::Find(std::int64_t From) {
  From = std::max<std::int64_t>(From, 0);
  if (FNoneFrom >= 0 && From >= FNoneFrom) return -1;
  const std::int64_t size = FStream->Size();
  for (std::int64_t at = From; at + 4 <= size;) {
    const bool cached = FWindowStart >= 0 && at >= FWindowStart &&
                        at + 4 <= FWindowStart + static_cast<std::int64_t>(FWindow.size());
    if (!cached) {
      FWindowStart = at;
      FWindow = ReadAt(FStream, at, FWindowSize);
      if (FWindow.size() < 4) break;
    }
    const size_t hit = FWindow.find(FPattern, static_cast<size_t>(at - FWindowStart));
    if (hit != String::npos) return FWindowStart + static_cast<std::int64_t>(hit);
    // Go on with a window that starts 3 bytes before this one's end.
    at = FWindowStart + static_cast<std::int64_t>(FWindow.size()) - 3;
    if (static_cast<std::int64_t>(FWindow.size()) < FWindowSize) break;
  }
  FNoneFrom = From;
  return -1;
}
