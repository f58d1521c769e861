/*
 * Reads little-endian integers from a bounded byte buffer and appends them to a growing byte
 * string, and describes each fixed zip record once as an ordered field list that serves both the
 * Get and Put functions. ReadAt and WriteExact are the stream-level helpers: ReadAt fetches a
 * range that may come back short, and WriteExact turns a short write into an exception.
 * TZASignatureScanner uses ReadAt to search a stream in cached windows that overlap by 3 bytes. It
 * also records where a search reached the end of the stream without a hit, so later searches from
 * that point or beyond return -1 without reading.
 */
#include "components/zip/ZAFormat.h"

#include <algorithm>

#include "components/zip/ZAException.h"

// Count is checked against Remaining before FPos moves, so an over-long read throws and leaves the
// position where it was. A reader whose Start lies past the buffer's end has Remaining 0, so any
// read of at least one byte from it throws.
const char* TZAByteReader::Take(size_t Count) {
  if (Count > Remaining()) throw EZAShortRead("Stream read error");
  const char* at = FBytes.data() + FPos;
  FPos += Count;
  return at;
}

std::uint16_t TZAByteReader::U16() {
  const auto* p = reinterpret_cast<const unsigned char*>(Take(2));
  // The low byte comes first, so the bytes 0x34 0x12 give 0x1234.
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t TZAByteReader::U32() {
  const auto* p = reinterpret_cast<const unsigned char*>(Take(4));
  // Each byte is widened to 32 bits before shifting, so the top byte is never shifted within a
  // signed int.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t TZAByteReader::U64() {
  // The low word is read in its own statement because the two operands of "|" are unsequenced, and
  // a single expression could read the high word first.
  const std::uint64_t low = U32();
  return low | (static_cast<std::uint64_t>(U32()) << 32);
}

void TZAByteWriter::U16(std::uint16_t Value) {
  // Mirrors the reader: low byte first, so U16(0x1234) appends 0x34 and then 0x12.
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

namespace {

// Each record's fields in stored order, for reading and writing alike.
template <typename Record, typename Visit>
void LocalHeaderFields(Record& h, Visit&& f) {
  // The built-in comma operator sequences left to right, so the fields are visited exactly in
  // stored order. The same list passed a const record feeds the writer, and a non-const one feeds
  // the reader.
  f(h.Signature), f(h.VersionNeeded), f(h.Flag), f(h.Method), f(h.Time), f(h.Date), f(h.Crc32), f(h.CompressedSize),
      f(h.UncompressedSize), f(h.NameLength), f(h.ExtraLength);
}

template <typename Record, typename Visit>
void CentralHeaderFields(Record& h, Visit&& f) {
  f(h.Signature), f(h.VersionMadeBy), f(h.VersionNeeded), f(h.Flag), f(h.Method), f(h.Time), f(h.Date), f(h.Crc32),
      f(h.CompressedSize), f(h.UncompressedSize), f(h.NameLength), f(h.ExtraLength), f(h.CommentLength),
      f(h.DiskNumberStart), f(h.InternalAttributes), f(h.ExternalAttributes), f(h.LocalHeaderOffset);
}

template <typename Record, typename Visit>
void EndRecordFields(Record& e, Visit&& f) {
  f(e.Signature), f(e.ThisDisk), f(e.CentralDirDisk), f(e.EntriesOnDisk), f(e.TotalEntries), f(e.CentralDirSize),
      f(e.CentralDirOffset), f(e.CommentLength);
}

template <typename Record, typename Visit>
void Zip64EndRecordFields(Record& e, Visit&& f) {
  f(e.Signature), f(e.RecordSize), f(e.VersionMadeBy), f(e.VersionNeeded), f(e.ThisDisk), f(e.CentralDirDisk),
      f(e.EntriesOnDisk), f(e.TotalEntries), f(e.CentralDirSize), f(e.CentralDirOffset);
}

template <typename Record, typename Visit>
void Zip64LocatorFields(Record& l, Visit&& f) {
  f(l.Signature), f(l.Zip64EndDisk), f(l.Zip64EndOffset), f(l.TotalDisks);
}

// Reads a field of its own width.
struct TFieldReader {
  TZAByteReader& R;
  // The overload is chosen by the field's declared type, which fixes its width. For example, the
  // uint64_t RecordSize of the zip64 end record takes 8 bytes.
  void operator()(std::uint16_t& v) const { v = R.U16(); }
  void operator()(std::uint32_t& v) const { v = R.U32(); }
  void operator()(std::uint64_t& v) const { v = R.U64(); }
};

struct TFieldWriter {
  TZAByteWriter& W;
  void operator()(std::uint16_t v) const { W.U16(v); }
  void operator()(std::uint32_t v) const { W.U32(v); }
  void operator()(std::uint64_t v) const { W.U64(v); }
};

}  // namespace

// Each Get advances Reader by the record's fixed size. On a truncated buffer it throws
// EZAShortRead at the first field that does not fit, with the reader left just after the last
// whole field.
TZALocalHeader GetLocalHeader(TZAByteReader& Reader) {
  TZALocalHeader h;
  LocalHeaderFields(h, TFieldReader{Reader});
  return h;
}

// Appends the record to whatever the writer already holds, so records can be written one after
// another into a single string.
void PutLocalHeader(TZAByteWriter& Writer, const TZALocalHeader& Header) {
  LocalHeaderFields(Header, TFieldWriter{Writer});
}

TZACentralHeader GetCentralHeader(TZAByteReader& Reader) {
  TZACentralHeader h;
  CentralHeaderFields(h, TFieldReader{Reader});
  return h;
}

void PutCentralHeader(TZAByteWriter& Writer, const TZACentralHeader& Header) {
  CentralHeaderFields(Header, TFieldWriter{Writer});
}

TZAEndRecord GetEndRecord(TZAByteReader& Reader) {
  TZAEndRecord e;
  EndRecordFields(e, TFieldReader{Reader});
  return e;
}

void PutEndRecord(TZAByteWriter& Writer, const TZAEndRecord& Record) { EndRecordFields(Record, TFieldWriter{Writer}); }

TZAZip64EndRecord GetZip64EndRecord(TZAByteReader& Reader) {
  TZAZip64EndRecord e;
  Zip64EndRecordFields(e, TFieldReader{Reader});
  return e;
}

void PutZip64EndRecord(TZAByteWriter& Writer, const TZAZip64EndRecord& Record) {
  Zip64EndRecordFields(Record, TFieldWriter{Writer});
}

TZAZip64Locator GetZip64Locator(TZAByteReader& Reader) {
  TZAZip64Locator l;
  Zip64LocatorFields(l, TFieldReader{Reader});
  return l;
}

void PutZip64Locator(TZAByteWriter& Writer, const TZAZip64Locator& Locator) {
  Zip64LocatorFields(Locator, TFieldWriter{Writer});
}

String ReadAt(TStream* Stream, std::int64_t Position, std::int64_t Count) {
  const std::int64_t size = Stream->Size();
  // A negative or out-of-range position, or a count of zero or less, yields an empty string.
  // Otherwise the count is clamped: with size 100, Position 90 and Count 20, ten bytes are read.
  if (Position < 0 || Position >= size || Count <= 0) return String();
  Count = std::min(Count, size - Position);
  String bytes(static_cast<size_t>(Count), '\0');
  Stream->SetPosition(Position);
  std::int64_t done = 0;
  // Read may return fewer bytes than asked, so reading repeats until done. A return of zero or
  // less stops the loop, and the string is shrunk to the bytes actually read.
  while (done < Count) {
    const std::int64_t got = Stream->Read(bytes.data() + done, Count - done);
    if (got <= 0) break;
    done += got;
  }
  bytes.resize(static_cast<size_t>(done));
  return bytes;
}

void WriteExact(TStream* Stream, const String& Bytes) {
  // Any count other than the full length, including a partial write, raises the write error.
  if (Stream->Write(Bytes.data(), static_cast<std::int64_t>(Bytes.size())) != static_cast<std::int64_t>(Bytes.size()))
    throw EZAException(zaerr::WriteError);
}

TZASignatureScanner::TZASignatureScanner(TStream* Stream, std::uint32_t Signature, std::int64_t WindowSize)
    : FStream(Stream), FWindowSize(std::max<std::int64_t>(WindowSize, 8)) {
  // The pattern is laid out little-endian, the same byte order in which U32 stores a signature.
  for (int i = 0; i < 4; ++i) FPattern += static_cast<char>((Signature >> (8 * i)) & 0xFF);
}

std::int64_t TZASignatureScanner::Find(std::int64_t From, std::int64_t Before) {
  From = std::max<std::int64_t>(From, 0);
  // A search that earlier reached the stream's end from FNoneFrom found nothing there, so any
  // search starting at or after that point needs no read.
  if (FNoneFrom >= 0 && From >= FNoneFrom) return -1;
  const std::int64_t size = FStream->Size();
  // Where the bytes a signature starting before Before may take end.
  const std::int64_t end = Before < 0 ? size : std::min(size, Before + 3);
  // The end is Before + 3 when bounded: with Before = 10, end is 13, so a signature at 9 (bytes 9
  // to 12) is accepted and one at 10 is not.
  for (std::int64_t at = From; at + 4 <= end;) {
    // The cached window is reused only when it holds all 4 bytes starting at "at".
    const bool cached = FWindowStart >= 0 && at >= FWindowStart &&
                        at + 4 <= FWindowStart + static_cast<std::int64_t>(FWindow.size());
    if (!cached) {
      FWindowStart = at;
      FWindow = ReadAt(FStream, at, FWindowSize);
      // Fewer than 4 bytes from "at" cannot hold a signature.
      if (FWindow.size() < 4) break;
    }
    const size_t hit = FWindow.find(FPattern, static_cast<size_t>(at - FWindowStart));
    if (hit != String::npos) {
      const std::int64_t found = FWindowStart + static_cast<std::int64_t>(hit);
      // A hit past the bound means every later hit is past it too, so the search stops.
      if (found + 4 <= end) return found;
      break;
    }
    // Go on with a window that starts 3 bytes before this one's end.
    at = FWindowStart + static_cast<std::int64_t>(FWindow.size()) - 3;
    // A window shorter than asked means it ran to the end of the stream.
    if (static_cast<std::int64_t>(FWindow.size()) < FWindowSize) break;
  }
  // Only a search that went to the end of the stream tells a later one
  // there is nothing more to read.
  if (end == size) FNoneFrom = From;
  return -1;
}
