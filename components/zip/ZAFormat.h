#pragma once
// The fixed records of the zip format as bytes: little-endian fields read
// from a bounded buffer (a read past its end raises EZAShortRead, never
// touches memory outside) and written onto the end of a byte string.

#include <cstdint>

#include "components/zip/ZADirectory.h"

VORNAXIS_EXCEPTION(EZAShortRead, EReadError)

class TZAByteReader {
public:
  explicit TZAByteReader(const String& Bytes, size_t Start = 0) : FBytes(Bytes), FPos(Start) {}
  std::uint8_t U8() { return static_cast<std::uint8_t>(Take(1)[0]); }
  std::uint16_t U16();
  std::uint32_t U32();
  std::uint64_t U64();
  String Bytes(size_t Count) { return String(Take(Count), Count); }
  void Skip(size_t Count) { Take(Count); }
  size_t Position() const { return FPos; }
  size_t Remaining() const { return FPos <= FBytes.size() ? FBytes.size() - FPos : 0; }

private:
  const char* Take(size_t Count);
  const String& FBytes;
  size_t FPos;
};

class TZAByteWriter {
public:
  void U16(std::uint16_t Value);
  void U32(std::uint32_t Value);
  void U64(std::uint64_t Value);
  void Bytes(const String& Value) { FBytes += Value; }
  const String& Data() const { return FBytes; }

private:
  String FBytes;
};

constexpr int kZALocalHeaderSize = 30;
constexpr int kZACentralHeaderSize = 46;
constexpr int kZAEndRecordSize = 22;
constexpr int kZAZip64EndSize = 56;
constexpr int kZAZip64LocatorSize = 20;
constexpr int kZAZip64LocalExtraSize = 20;
constexpr std::uint16_t kZAZip64ExtraId = 0x0001;

struct TZALocalHeader {
  std::uint32_t Signature = 0;
  std::uint16_t VersionNeeded = 0;
  std::uint16_t Flag = 0;
  std::uint16_t Method = 0;
  std::uint16_t Time = 0;
  std::uint16_t Date = 0;
  std::uint32_t Crc32 = 0;
  std::uint32_t CompressedSize = 0;
  std::uint32_t UncompressedSize = 0;
  std::uint16_t NameLength = 0;
  std::uint16_t ExtraLength = 0;
};

struct TZAEndRecord {
  std::uint32_t Signature = 0;
  std::uint16_t ThisDisk = 0;
  std::uint16_t CentralDirDisk = 0;
  std::uint16_t EntriesOnDisk = 0;
  std::uint16_t TotalEntries = 0;
  std::uint32_t CentralDirSize = 0;
  std::uint32_t CentralDirOffset = 0;
  std::uint16_t CommentLength = 0;
};

struct TZAZip64EndRecord {
  std::uint32_t Signature = 0;
  std::uint64_t RecordSize = 44;
  std::uint16_t VersionMadeBy = 45;
  std::uint16_t VersionNeeded = 45;
  std::uint32_t ThisDisk = 0;
  std::uint32_t CentralDirDisk = 0;
  std::uint64_t EntriesOnDisk = 0;
  std::uint64_t TotalEntries = 0;
  std::uint64_t CentralDirSize = 0;
  std::uint64_t CentralDirOffset = 0;
};

struct TZAZip64Locator {
  std::uint32_t Signature = 0;
  std::uint32_t Zip64EndDisk = 0;
  std::uint64_t Zip64EndOffset = 0;
  std::uint32_t TotalDisks = 0;
};

TZALocalHeader GetLocalHeader(TZAByteReader& Reader);
void PutLocalHeader(TZAByteWriter& Writer, const TZALocalHeader& Header);
TZACentralHeader GetCentralHeader(TZAByteReader& Reader);
void PutCentralHeader(TZAByteWriter& Writer, const TZACentralHeader& Header);
TZAEndRecord GetEndRecord(TZAByteReader& Reader);
void PutEndRecord(TZAByteWriter& Writer, const TZAEndRecord& Record);
TZAZip64EndRecord GetZip64EndRecord(TZAByteReader& Reader);
void PutZip64EndRecord(TZAByteWriter& Writer, const TZAZip64EndRecord& Record);
TZAZip64Locator GetZip64Locator(TZAByteReader& Reader);
void PutZip64Locator(TZAByteWriter& Writer, const TZAZip64Locator& Locator);

// Reads exactly Count bytes at Position (fewer when the stream ends first).
String ReadAt(TStream* Stream, std::int64_t Position, std::int64_t Count);
// Writes all bytes or raises error code 46 ("Write to stream error").
void WriteExact(TStream* Stream, const String& Bytes);
// Finds a 4-byte signature in a stream, reading it in windows of WindowSize
// bytes (overlapping by 3) and keeping the last window, so that a scan that
// moves forward from hit to hit reads the stream once.
class TZASignatureScanner {
public:
  TZASignatureScanner(TStream* Stream, std::uint32_t Signature, std::int64_t WindowSize);
  // The first position at or after From, and before Before when that is
  // given (not negative), where the signature starts, or -1. A bounded
  // search reads no further than one window past Before.
  std::int64_t Find(std::int64_t From, std::int64_t Before = -1);

private:
  TStream* FStream;
  String FPattern;
  std::int64_t FWindowSize;
  std::int64_t FWindowStart = -1;
  String FWindow;
  std::int64_t FNoneFrom = -1;  // nothing found from here to the end
};
