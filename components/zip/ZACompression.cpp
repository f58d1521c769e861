#include "components/zip/ZACompression.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <random>
#include <vector>

#include "components/zip/ZADirManager.h"
#include "components/zip/ZAException.h"
#include "components/zip/ZAFormat.h"
#include "components/zip/ZAPackAhead.h"
#include "components/zip/ZAPaths.h"
#include "components/zip/ZAStreams.h"
#include "components/zip/ZipArchiver.h"
#include "framework/core/SystemInfo.h"

namespace {

// Reading takes the data in chunks of at most this size, smaller while the
// output one chunk may inflate to would take a twentieth of the free memory.
constexpr std::int64_t kReadChunk = 1048576;
constexpr std::int64_t kMinHalvedChunk = 512;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflate = 8;
constexpr std::uint16_t kMethodDeflate64 = 9;
constexpr std::uint16_t kMethodBlockFormat = 255;
constexpr std::uint16_t kBlockFormatMinVersion = 11;
constexpr std::int64_t kBlockHeaderSize = 50;
// No block of this format is larger; a bigger claim is damage.
constexpr std::uint32_t kMaxBlockSize = 64u << 20;

double Percent(std::int64_t done, std::int64_t total) {
  return total > 0 ? static_cast<double>(done) * 100.0 / static_cast<double>(total) : 0.0;
}

// Reads until Count bytes came or the stream ends.
std::int64_t ReadFull(TStream* Stream, void* Buffer, std::int64_t Count) {
  std::int64_t done = 0;
  while (done < Count) {
    const std::int64_t got = Stream->Read(static_cast<char*>(Buffer) + done, Count - done);
    if (got <= 0) break;
    done += got;
  }
  return done;
}

// What a chunk of Count bytes of the entry may inflate to: the chunk and a
// half, times the entry's ratio plus one, as a power of two. Reckoned in
// floating point: a damaged entry's sizes may claim any ratio.
double EstimatedOutput(const TDirItem& Item, std::int64_t Count) {
  const double ratio = std::floor(static_cast<double>(Item.UncompressedSize()) /
                                  static_cast<double>(std::max<std::uint64_t>(Item.CompressedSize(), 1))) + 1;
  const double bytes = std::floor(static_cast<double>(Count + Count / 2 + 267) * ratio / 256) * 256;
  return std::exp2(std::round(std::log2(bytes)));
}

// The free physical memory, asked again at most once a second: extracting
// many small entries would otherwise spend more time asking than reading.
std::uint64_t FreePhysicalMemory() {
  static std::mutex lock;
  static std::uint64_t free = 0;
  static std::chrono::steady_clock::time_point asked;
  const std::lock_guard<std::mutex> hold(lock);
  const auto now = std::chrono::steady_clock::now();
  if (free == 0 || now - asked >= std::chrono::seconds(1)) {
    free = MemoryStatus().PhysAvailable;
    asked = now;
  }
  return free;
}

std::int64_t InputChunkSize(const TDirItem& Item, std::int64_t Left, std::uint64_t FreeMemory) {
  std::int64_t count = std::min(kReadChunk, Left);
  while (count >= kMinHalvedChunk && EstimatedOutput(Item, count) >= static_cast<double>(FreeMemory / 20)) count /= 2;
  return count;
}

// The inflater and the input buffer of reading, lent by the thread to one
// entry after another: getting them from the system again for each of many
// small entries costs more than inflating the entries. A handler that reads
// another archive meanwhile gets buffers of its own.
class TZAReadBuffers {
public:
  TZAReadBuffers() {
    TState& kept = Kept();
    if (kept.Busy) {
      FOwn = std::make_unique<TState>();
      FState = FOwn.get();
    } else {
      FState = &kept;
      FState->Inflater.Reset();
    }
    FState->Busy = true;
  }
  ~TZAReadBuffers() { FState->Busy = false; }
  TZAReadBuffers(const TZAReadBuffers&) = delete;
  TZAReadBuffers& operator=(const TZAReadBuffers&) = delete;
  TZAInflater& Inflater() { return FState->Inflater; }
  // Room for Count bytes; what it held before is never read.
  char* Chunk(std::int64_t Count) {
    if (FState->Chunk.size() < static_cast<std::size_t>(Count)) FState->Chunk.resize(static_cast<std::size_t>(Count));
    return FState->Chunk.data();
  }

private:
  struct TState {
    TZAInflater Inflater;
    std::vector<char> Chunk;
    bool Busy = false;
  };
  static TState& Kept() {
    thread_local TState state;
    return state;
  }
  TState* FState;
  std::unique_ptr<TState> FOwn;
};

// The file and batch progress events before each block, for the file shown
// as Name; Overall is the batch's progress then. False when a handler
// cancelled.
bool ReportProgress(TZABaseArchiver* a, const TDirItem& item, const String& name, double file, double overall) {
  if (!a->ProgressOn()) return true;
  bool cancel = false;
  a->DoFileProgress(name, file, item.Operation, TZAProgressPhase::ppProcess, cancel);
  if (!cancel) a->DoOverallProgress(overall, item.Operation, TZAProgressPhase::ppProcess, cancel);
  if (cancel) a->SetCancelled(true);
  return !cancel;
}

// Storing counts the batch in bytes (50 when it has no total).
bool ReportStoreProgress(TZABaseArchiver* a, const TDirItem& item, std::int64_t done, std::int64_t total) {
  const TZAProgressCounters& p = a->Progress();
  const double overall = p.BatchBytesTotal > 0 ? Percent(p.BatchBytesDone + done, p.BatchBytesTotal) : 50.0;
  return ReportProgress(a, item, item.SourceFile, Percent(done, total), overall);
}

// Reading counts the batch in entries.
bool ReportReadProgress(TZABaseArchiver* a, const TDirItem& item, std::int64_t done, std::int64_t total) {
  const TZAProgressCounters& p = a->Progress();
  const double fraction = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 0.0;
  const double overall =
      p.FilesTotal > 0 ? (fraction + static_cast<double>(p.FilesDone)) * 100.0 / static_cast<double>(p.FilesTotal) : 0.0;
  return ReportProgress(a, item, BackSlashes(item.Name), Percent(done, total), overall);
}

std::uint32_t CrcOfStream(TStream* source, std::int64_t start, std::int64_t size, std::int64_t blockSize) {
  std::vector<char> buffer(static_cast<size_t>(std::min(size, blockSize)));
  std::uint32_t reg = kZACrcStart;
  source->SetPosition(start);
  for (std::int64_t done = 0; done < size;) {
    const std::int64_t got = ReadFull(source, buffer.data(), std::min<std::int64_t>(size - done, buffer.size()));
    if (got <= 0) break;
    UpdateCrc32(buffer.data(), got, reg);
    done += got;
  }
  return ~reg;
}

// The 12-byte encryption header: ten bytes from the system's random source,
// then the CRC's two high bytes, enciphered; answers the keys after it.
TZAKeys WriteEncryptionHeader(TStream* dest, const String& password, std::uint32_t crc) {
  TZAKeys keys;
  InitKeys(password, keys);
  std::random_device random;
  std::uint8_t header[kZAEncryptionHeaderSize];
  for (int i = 0; i < 10; ++i) header[i] = static_cast<std::uint8_t>(random() & 0xFF);
  header[10] = static_cast<std::uint8_t>((crc >> 16) & 0xFF);
  header[11] = static_cast<std::uint8_t>(crc >> 24);
  EncryptBuffer(header, kZAEncryptionHeaderSize, keys);
  if (dest->Write(header, kZAEncryptionHeaderSize) != kZAEncryptionHeaderSize) throw EZAException(zaerr::WriteError);
  return keys;
}

void SetStoredSizes(TZABaseArchiver* a, TDirItem& item, std::uint64_t compressed, std::uint64_t uncompressed) {
  const bool always = a->Zip64Mode() == TZip64Mode::zmAlways;
  auto put = [&](std::uint32_t& field, std::uint64_t& field64, std::uint64_t value) {
    field64 = value;
    if (value >= kZA32Overflow || always) {
      field = kZA32Overflow;
      item.Zip64 = true;
    } else {
      field = static_cast<std::uint32_t>(value);
    }
  };
  put(item.Header.CompressedSize, item.CompressedSize64, compressed);
  put(item.Header.UncompressedSize, item.UncompressedSize64, uncompressed);
  if (item.Zip64 && a->Zip64Mode() == TZip64Mode::zmDisabled)
    throw EZAException::CreateFmt(zaerr::Zip64DisabledAfter, a, {item.SourceFile});
}

// Tries the archiver's password, then asks for others, until the header's
// check byte fits or the entry is skipped. Answers the keys after the header.
bool OpenEncryptedData(TZABaseArchiver* a, const TDirItem& item, TZAWindowStream& data, TZAKeys& keys) {
  const std::uint8_t expected = (item.Header.Flag & kZAFlagDescriptor) ? static_cast<std::uint8_t>(item.Header.Time >> 8)
                                                                        : static_cast<std::uint8_t>(item.Header.Crc32 >> 24);
  String password = a->Password();
  while (true) {
    std::uint8_t header[kZAEncryptionHeaderSize];
    data.SetPosition(0);
    if (ReadFull(&data, header, kZAEncryptionHeaderSize) != kZAEncryptionHeaderSize) return false;
    InitKeysAndDecryptHeader(password, keys, header);
    if (header[kZAEncryptionHeaderSize - 1] == expected) {
      a->SetPassword(password);
      return true;
    }
    bool skip = false;
    a->DoPassword(item.Name, password, skip);
    if (skip) {
      a->SetSkipFile(true);
      return false;
    }
  }
}

// The header check of an encrypted block-format entry: the check field,
// deciphered by the hooks with the password, must have the check value as
// its CRC-32. Asks for other passwords until it does or the entry is skipped.
bool CheckBlockPassword(TZABaseArchiver* a, const TDirItem& item, const String& header, std::uint8_t cipher) {
  TZAByteReader reader(header, 24);
  const std::uint32_t checkValue = reader.U32();
  String password = a->Password();
  while (true) {
    String field = header.substr(28, 16);
    DecryptHook(cipher, field.data(), static_cast<std::int64_t>(field.size()), password);
    if (Crc32Of(field.data(), static_cast<std::int64_t>(field.size())) == checkValue) return true;
    bool skip = false;
    a->DoPassword(item.Name, password, skip);
    if (skip) {
      a->SetSkipFile(true);
      return false;
    }
  }
}

// The alternative family's block format: a 50-byte header, then blocks of a
// 4-byte length and that many bytes, each compressed whole (zlib) or stored.
// Every length is checked against the data and the declared sizes before a
// buffer is made for it.
bool ReadBlockFormat(TZABaseArchiver* a, const TDirItem& item, TZAWindowStream& data, TZACheckStream& sink) {
  String header(kBlockHeaderSize, '\0');
  if (ReadFull(&data, header.data(), kBlockHeaderSize) != kBlockHeaderSize) return false;
  TZAByteReader reader(header);
  const std::uint32_t blockOutput = reader.U32();
  reader.Skip(4);
  const std::uint64_t total = item.Header.UncompressedSize == kZA32Overflow ? item.UncompressedSize64 : reader.U32();
  reader.Skip(4);
  const std::uint32_t blocks = reader.U32();
  const bool compressed = header[20] == 0 && header[21] != 0;
  const bool encrypted = !(header[22] == '\xFF' && header[23] == '\xFF');
  const auto cipher = static_cast<std::uint8_t>(header[22]);
  if (encrypted && !CheckBlockPassword(a, item, header, cipher)) return a->SkipFile();
  std::uint64_t produced = 0;
  for (std::uint32_t i = 0; i < blocks; ++i) {
    if (!ReportReadProgress(a, item, data.Position(), data.Size())) return false;
    std::uint8_t lengthBytes[4];
    if (ReadFull(&data, lengthBytes, 4) != 4) return false;
    const std::uint32_t length = lengthBytes[0] | (lengthBytes[1] << 8) | (lengthBytes[2] << 16) |
                                 (static_cast<std::uint32_t>(lengthBytes[3]) << 24);
    if (length > kMaxBlockSize || length > data.Size() - data.Position()) return false;
    String block(length, '\0');
    if (ReadFull(&data, block.data(), length) != length) return false;
    if (encrypted) DecryptHook(cipher, block.data(), length, a->Password());
    if (compressed) {
      const std::uint64_t expected = i + 1 < blocks ? blockOutput : total - std::min(total, produced);
      if (expected > kMaxBlockSize) return false;
      String output(static_cast<size_t>(expected), '\0');
      uLongf outputSize = static_cast<uLongf>(expected);
      if (uncompress(reinterpret_cast<Bytef*>(output.data()), &outputSize, reinterpret_cast<const Bytef*>(block.data()),
                     length) != Z_OK)
        return false;
      output.resize(outputSize);
      block.swap(output);
    }
    if (sink.Write(block.data(), static_cast<std::int64_t>(block.size())) != static_cast<std::int64_t>(block.size()))
      return false;
    produced += block.size();
  }
  return true;
}

}  // namespace

std::int64_t ZABlockSizeFor(int CompressionMode) {
  if (CompressionMode >= 1 && CompressionMode <= 3) return 524288;
  if (CompressionMode >= 7 && CompressionMode <= 9) return 1572864;
  return 1048576;
}

TZAPackResult PackSource(TStream* Source, std::int64_t Start, std::int64_t Size, TStream* Sink,
                         const TZAStoreParams& Params, const TZABlockGate& Next) {
  TZAPackResult result;
  const std::int64_t blockSize = ZABlockSizeFor(Params.Mode);
  std::unique_ptr<TZAEncryptStream> cipher;
  if (!Params.Password.empty()) {
    result.Crc = CrcOfStream(Source, Start, Size, blockSize);
    cipher = std::make_unique<TZAEncryptStream>(Sink, WriteEncryptionHeader(Sink, Params.Password, result.Crc));
  }
  TStream* out = cipher ? static_cast<TStream*>(cipher.get()) : Sink;
  std::unique_ptr<TZADeflateStream> compressor;
  if (Params.Deflate) compressor = std::make_unique<TZADeflateStream>(out, Params.Mode);

  std::vector<char> buffer(static_cast<size_t>(std::min(Size, blockSize)));
  std::uint32_t reg = kZACrcStart;
  Source->SetPosition(Start);
  while (result.Done < Size) {
    const std::int64_t n = std::min(blockSize, Size - result.Done);
    if (!Next(result.Done, n)) break;
    if (ReadFull(Source, buffer.data(), n) != n) break;
    if (!cipher) UpdateCrc32(buffer.data(), n, reg);
    const bool last = result.Done + n == Size;
    if (!(compressor ? compressor->WriteBlock(buffer.data(), n, last) : out->Write(buffer.data(), n) == n)) {
      result.SinkFull = true;
      break;
    }
    result.Done += n;
  }
  if (!cipher) result.Crc = ~reg;
  return result;
}

namespace {

// The progress events before each block of a stored entry.
TZABlockGate StoreProgressGate(TZABaseArchiver* a, const TDirItem& item, std::int64_t size) {
  return [a, &item, size](std::int64_t done, std::int64_t) {
    a->Progress().FileBytesDone = done;
    return ReportStoreProgress(a, item, done, size);
  };
}

// The end of storing Size bytes into Counted: the batch counts the source; a
// source that came short fails, unless the batch was cancelled; the entry
// takes its CRC-32 and sizes.
bool FinishStore(TZABaseArchiver* a, TDirItem& item, std::int64_t size, const TZAPackResult& result,
                 const TZACheckStream& counted) {
  if (result.SinkFull) throw EZAException(zaerr::WriteError, a);
  a->Progress().FileBytesDone = result.Done;
  a->Progress().BatchBytesDone += size;
  if (result.Done != size) {
    if (a->Cancelled()) return false;
    throw EZAException::CreateFmt(zaerr::ShortSource, a, {size, result.Done});
  }
  item.Header.Crc32 = result.Crc;
  SetStoredSizes(a, item, static_cast<std::uint64_t>(counted.Count()), static_cast<std::uint64_t>(size));
  return true;
}

}  // namespace

bool StoreEntryData(TZABaseArchiver* Archiver, TStream* Source, TDirItem& Item) {
  const std::int64_t start = Item.SourceStart;
  const std::int64_t size = std::max<std::int64_t>(Source->Size() - start, 0);
  if (Archiver->Signatures().Alternative) {
    // This engine has no compressor for the alternative family.
    if (size > 0) throw EZAException::CreateFmt(zaerr::ShortSource, Archiver, {size, std::int64_t(0)});
    return true;
  }
  if (size == 0) Item.Header.Method = kMethodStored;
  const TZAStoreParams params{Item.CompressionMode, Item.Header.Method != kMethodStored, Item.Password};
  TZACheckStream counted(Archiver->ArchiveStream());
  Archiver->Progress().FileBytesTotal = size;
  const TZAPackResult result = PackSource(Source, start, size, &counted, params, StoreProgressGate(Archiver, Item, size));
  return FinishStore(Archiver, Item, size, result, counted);
}

bool StorePackedData(TZABaseArchiver* Archiver, TZAPackedEntry& Packed, TDirItem& Item) {
  const std::int64_t size = Packed.Size();
  TZACheckStream counted(Archiver->ArchiveStream());
  Archiver->Progress().FileBytesTotal = size;
  const TZAPackResult result = Packed.WriteTo(&counted, StoreProgressGate(Archiver, Item, size));
  return FinishStore(Archiver, Item, size, result, counted);
}

bool WriteEntry(TZABaseArchiver* Archiver, TDirItem& Item, TStream* Source, TZAPackedEntry* Packed) {
  TZADirManager* manager = Archiver->DirManager();
  const std::uint64_t size =
      Packed   ? static_cast<std::uint64_t>(Packed->Size())
      : Source ? static_cast<std::uint64_t>(std::max<std::int64_t>(Source->Size() - Item.SourceStart, 0))
               : 0;
  if (!Source && !Packed) Item.Header.Method = kMethodStored;
  const std::int64_t header = manager->WriteLocalHeader(Item, size, Item.SourceFile);
  Archiver->ArchiveStream()->Seek(0, TSeekOrigin::soEnd);
  if (Source || Packed) {
    if (!(Packed ? StorePackedData(Archiver, *Packed, Item) : StoreEntryData(Archiver, Source, Item))) {
      Archiver->ArchiveStream()->SetSize(header);
      return false;
    }
  } else {
    Item.Header.Crc32 = 0;
    SetStoredSizes(Archiver, Item, 0, 0);
  }
  manager->RewriteLocalHeader(Item, header);
  return true;
}

bool ReadEntryData(TZABaseArchiver* Archiver, const TDirItem& Item, TStream* Dest) {
  Archiver->SetSkipFile(false);
  const std::uint16_t method = Item.Header.Method;
  if (method == kMethodDeflate64) throw EZAException(zaerr::Deflate64);
  // Stored, deflated and block-format data can be read; any other method
  // fails the entry.
  const bool blockFormat = method == kMethodBlockFormat && Item.Header.VersionNeeded >= kBlockFormatMinVersion;
  if (method != kMethodStored && method != kMethodDeflate && !blockFormat) return false;

  TZALocalHeader local;
  std::int64_t start = 0;
  std::int64_t size = 0;
  if (!Archiver->DirManager()->LocateEntryData(Item, local, start, size)) return false;
  // In a spanned or split archive the data is read across volumes.
  std::unique_ptr<TZAVolumeReader> volumes;
  if (Archiver->SpanningMode() != TZASpanningMode::smNone)
    volumes = std::make_unique<TZAVolumeReader>(Archiver, Archiver->CurrentVolume().VolumeNumber(), start);
  TZAWindowStream data(volumes ? static_cast<TStream*>(volumes.get()) : Archiver->ArchiveStream(), volumes ? 0 : start, size);
  Archiver->Progress().FileBytesTotal = size;

  const std::int64_t expected = static_cast<std::int64_t>(std::min<std::uint64_t>(Item.UncompressedSize(), INT64_MAX));
  TZACheckStream sink(Dest, expected);
  const auto complete = [&] { return sink.Count() == expected && sink.Crc() == Item.Header.Crc32; };
  if (blockFormat) return ReadBlockFormat(Archiver, Item, data, sink) && (Archiver->SkipFile() || complete());

  TZAKeys keys;
  const bool encrypted = (Item.Header.Flag & kZAFlagEncrypted) != 0;
  if (encrypted && !OpenEncryptedData(Archiver, Item, data, keys)) return Archiver->SkipFile();
  const std::int64_t dataSize = size - (encrypted ? kZAEncryptionHeaderSize : 0);
  TZAReadBuffers buffers;
  TZAInflater* inflater = method == kMethodDeflate ? &buffers.Inflater() : nullptr;
  const std::uint64_t freeMemory = FreePhysicalMemory();
  // Progress is reported before each input chunk, as the data is read.
  for (std::int64_t processed = 0; processed < dataSize;) {
    if (!ReportReadProgress(Archiver, Item, processed, dataSize)) return false;
    const std::int64_t count = InputChunkSize(Item, dataSize - processed, freeMemory);
    char* chunk = buffers.Chunk(count);
    if (ReadFull(&data, chunk, count) != count) return false;
    if (encrypted) DecryptBuffer(chunk, count, keys);
    const bool written = inflater ? inflater->Inflate(chunk, count, &sink) : sink.Write(chunk, count) == count;
    if (!written) return false;  // damaged data, more than declared, or a short write
    processed += count;
    Archiver->Progress().FileBytesDone = processed;
  }
  return complete();
}
