/*
 * Stream pieces around zlib's raw deflate. A window stream shows a slice of a base stream, the
 * encrypt stream enciphers a copy of each write before passing it on, and the inflater and
 * deflater feed zlib at most 1 GiB at a time through a 256 KiB output buffer. The check stream
 * counts and CRCs what it passes on, with an optional size limit.
 */
#include "components/zip/ZAStreams.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

// make_unique value-initialises it, so zalloc, zfree and opaque are null and zlib uses its own
// allocator.
struct TZAZlibStream : z_stream {};

namespace {

constexpr size_t kInflateOutput = 256 * 1024;
constexpr size_t kDeflateOutput = 256 * 1024;
// A negative value means raw deflate with no zlib header and a 32 KiB window.
constexpr int kRawWindowBits = -15;
constexpr int kMemLevel = 8;

// zlib counts in uInt, so a 64-bit count goes in pieces: 3 GiB is fed as three 1 GiB parts.
uInt ChunkOf(std::int64_t count) { return static_cast<uInt>(std::min<std::int64_t>(count, 1 << 30)); }

}  // namespace

TZAWindowStream::TZAWindowStream(TStream* Base, std::int64_t Start, std::int64_t Size)
    : FBase(Base), FStart(Start), FSize(std::max<std::int64_t>(Size, 0)) {}

std::int64_t TZAWindowStream::Read(void* Buffer, std::int64_t Count) {
  // Never past the slice's end; the base is repositioned on every read, so other users of the base
  // in between do no harm.
  Count = std::min(Count, FSize - FPosition);
  if (Count <= 0) return 0;
  FBase->SetPosition(FStart + FPosition);
  const std::int64_t got = FBase->Read(Buffer, Count);
  if (got > 0) FPosition += got;
  return std::max<std::int64_t>(got, 0);
}

std::int64_t TZAWindowStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  const std::int64_t base = Origin == TSeekOrigin::soBeginning ? 0 : Origin == TSeekOrigin::soCurrent ? FPosition : FSize;
  // Out-of-range targets are clamped: seeking -10 from the start gives 0.
  FPosition = std::clamp<std::int64_t>(base + Offset, 0, FSize);
  return FPosition;
}

std::int64_t TZAEncryptStream::Write(const void* Buffer, std::int64_t Count) {
  // The copy leaves the caller's buffer unchanged; the inner stream's count is returned.
  FBuffer.assign(static_cast<const std::uint8_t*>(Buffer), static_cast<const std::uint8_t*>(Buffer) + Count);
  EncryptBuffer(FBuffer.data(), Count, FKeys);
  return FInner->Write(FBuffer.data(), Count);
}

TZAInflater::TZAInflater() : FZ(std::make_unique<TZAZlibStream>()), FOutput(kInflateOutput) {
  // A failed start is recorded rather than thrown, and Inflate then returns false.
  FFailed = inflateInit2(FZ.get(), kRawWindowBits) != Z_OK;
}

TZAInflater::~TZAInflater() { inflateEnd(FZ.get()); }

void TZAInflater::Reset() {
  FFinished = false;
  FFailed = inflateReset(FZ.get()) != Z_OK;
}

bool TZAInflater::Inflate(const void* Input, std::int64_t Count, TStream* Output) {
  const auto* in = static_cast<const Bytef*>(Input);
  // Input after the end of the deflate stream is ignored.
  while (!FFailed && !FFinished && Count > 0) {
    const uInt part = ChunkOf(Count);
    FZ->next_in = const_cast<Bytef*>(in);
    FZ->avail_in = part;
    do {
      FZ->next_out = FOutput.data();
      FZ->avail_out = static_cast<uInt>(FOutput.size());
      const int result = inflate(FZ.get(), Z_NO_FLUSH);
      FFinished = result == Z_STREAM_END;
      // Z_BUF_ERROR only says that nothing could be done with what is left.
      FFailed = result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR;
      const std::int64_t produced = static_cast<std::int64_t>(FOutput.size() - FZ->avail_out);
      if (produced > 0 && Output->Write(FOutput.data(), produced) != produced) FFailed = true;
      // On Z_BUF_ERROR the rest of the part is dropped, as Count still falls by the whole part.
      if (FFailed || result == Z_BUF_ERROR) break;
    } while (!FFinished && (FZ->avail_in > 0 || FZ->avail_out == 0));
    in += part;
    Count -= part;
  }
  return !FFailed;
}

TZADeflateStream::TZADeflateStream(TStream* Inner, int Level, const String& Dictionary)
    : FInner(Inner), FZ(std::make_unique<TZAZlibStream>()), FOutput(kDeflateOutput) {
  if (deflateInit2(FZ.get(), Level, Z_DEFLATED, kRawWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
    throw EStreamError("Cannot start the deflate compressor");
  // The dictionary primes the window, so a block can match against the bytes before it.
  if (!Dictionary.empty() &&
      deflateSetDictionary(FZ.get(), reinterpret_cast<const Bytef*>(Dictionary.data()), static_cast<uInt>(Dictionary.size())) != Z_OK) {
    deflateEnd(FZ.get());
    throw EStreamError("Cannot start the deflate compressor");
  }
}

TZADeflateStream::~TZADeflateStream() { deflateEnd(FZ.get()); }

std::int64_t TZADeflateStream::Write(const void* Buffer, std::int64_t Count) {
  return WriteBlock(Buffer, Count, false) ? Count : 0;
}

bool TZADeflateStream::WriteBlock(const void* Buffer, std::int64_t Count, bool Last) {
  const auto* in = static_cast<const Bytef*>(Buffer);
  std::int64_t left = Count;
  // A sync flush ends the output on a byte boundary so the next block can follow; Z_FINISH closes
  // the stream.
  const int flush = Last ? Z_FINISH : Z_SYNC_FLUSH;
  while (true) {
    const uInt part = ChunkOf(left);
    FZ->next_in = const_cast<Bytef*>(in);
    FZ->avail_in = part;
    const bool lastPart = part == left;
    do {
      FZ->next_out = FOutput.data();
      FZ->avail_out = static_cast<uInt>(FOutput.size());
      // Only the last part is flushed; earlier parts use Z_NO_FLUSH.
      const int result = deflate(FZ.get(), lastPart ? flush : Z_NO_FLUSH);
      if (result == Z_STREAM_ERROR) throw EStreamError("Deflate compressor failed");
      const std::int64_t produced = static_cast<std::int64_t>(FOutput.size() - FZ->avail_out);
      // A short write by the inner stream stops the block and returns false.
      if (produced > 0 && FInner->Write(FOutput.data(), produced) != produced) return false;
    } while (FZ->avail_out == 0 || FZ->avail_in > 0);
    in += part;
    left -= part;
    if (lastPart) return true;
  }
}

std::int64_t TZACheckStream::Write(const void* Buffer, std::int64_t Count) {
  // A negative limit means none; a write that would pass it is refused whole and marks the
  // overflow.
  if (FLimit >= 0 && Count > FLimit - FCount) {
    FOverflowed = true;
    return 0;
  }
  const std::int64_t written = FInner ? FInner->Write(Buffer, Count) : Count;
  if (written > 0) {
    // CRC and count cover only the bytes the inner stream accepted.
    UpdateCrc32(Buffer, written, FRegister);
    FCount += written;
  }
  return written;
}
