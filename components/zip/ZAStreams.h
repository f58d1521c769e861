#pragma once
// The streams an entry's data passes through, each over the next: a window
// on the archive, the traditional cipher, zlib's raw deflate and inflate,
// and a checking stream that counts, runs the CRC-32 and refuses output past
// the size the entry declares. Each holds a fixed buffer: no size claimed by
// an archive decides how much memory is taken.

#include <cstdint>
#include <memory>
#include <vector>

#include "components/zip/ZACrypt.h"
#include "framework/core/Streams.h"

// A read-only view of Size bytes of Base from Start.
class TZAWindowStream : public TStream {
public:
  TZAWindowStream(TStream* Base, std::int64_t Start, std::int64_t Size);
  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void*, std::int64_t) override { return 0; }
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override { return FSize; }

private:
  TStream* FBase;
  std::int64_t FStart;
  std::int64_t FSize;
  std::int64_t FPosition = 0;
};

// Enciphers what is written before passing it to Inner.
class TZAEncryptStream : public TStream {
public:
  TZAEncryptStream(TStream* Inner, const TZAKeys& Keys) : FInner(Inner), FKeys(Keys) {}
  std::int64_t Read(void*, std::int64_t) override { return 0; }
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t, TSeekOrigin) override { return 0; }

private:
  TStream* FInner;
  TZAKeys FKeys;
  std::vector<std::uint8_t> FBuffer;
};

// zlib's state of one stream; zlib stays inside the engine's sources.
struct TZAZlibStream;

// Inflates raw deflate data handed over chunk by chunk, passing what comes
// out on to a stream through a fixed buffer, so that no claim of the data
// decides how much memory is taken.
class TZAInflater {
public:
  TZAInflater();
  ~TZAInflater();
  TZAInflater(const TZAInflater&) = delete;
  TZAInflater& operator=(const TZAInflater&) = delete;
  // Inflates all of Input into Output; false on damaged data or when Output
  // takes less than it is given. Input past the end of the deflate data is
  // ignored.
  bool Inflate(const void* Input, std::int64_t Count, TStream* Output);
  // Ready for another entry's data, keeping the buffers.
  void Reset();

private:
  std::unique_ptr<TZAZlibStream> FZ;
  std::vector<std::uint8_t> FOutput;
  bool FFinished = false;
  bool FFailed = false;
};

// Deflates blocks into Inner as raw deflate data: every block but the last
// ends with a sync flush, the last finishes the stream. Write is WriteBlock
// of a middle block. A stream given a dictionary starts as if those bytes had
// just been deflated by it: after a sync flush, the data's last 32 KiB are
// all that a stream at a lazy-matching level (4-9) carries on.
class TZADeflateStream : public TStream {
public:
  TZADeflateStream(TStream* Inner, int Level, const String& Dictionary = String());
  ~TZADeflateStream() override;
  std::int64_t Read(void*, std::int64_t) override { return 0; }
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t, TSeekOrigin) override { return 0; }
  // False when Inner took fewer bytes than were produced.
  bool WriteBlock(const void* Buffer, std::int64_t Count, bool Last);

private:
  TStream* FInner;
  std::unique_ptr<TZAZlibStream> FZ;
  std::vector<std::uint8_t> FOutput;
};

// Passes writes on to Inner (when there is one), counting the bytes and
// running the CRC-32 over them; a write that would pass Limit (when Limit is
// not negative) is refused whole.
class TZACheckStream : public TStream {
public:
  explicit TZACheckStream(TStream* Inner, std::int64_t Limit = -1) : FInner(Inner), FLimit(Limit) {}
  std::int64_t Read(void*, std::int64_t) override { return 0; }
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t, TSeekOrigin) override { return FCount; }
  std::int64_t Count() const { return FCount; }
  std::uint32_t Crc() const { return ~FRegister; }
  bool Overflowed() const { return FOverflowed; }

private:
  TStream* FInner;
  std::int64_t FLimit;
  std::int64_t FCount = 0;
  std::uint32_t FRegister = kZACrcStart;
  bool FOverflowed = false;
};

// A stream that discards everything: testing an entry. Reads and writes
// report the full count, the position is always 0 and sizes are ignored.
class TNullStream : public TStream {
public:
  std::int64_t Read(void*, std::int64_t Count) override { return Count; }
  std::int64_t Write(const void*, std::int64_t Count) override { return Count; }
  std::int64_t Seek(std::int64_t, TSeekOrigin) override { return 0; }
  void SetSize(std::int64_t) override {}
};
