#pragma once
// Stream routines of the settings components: the typed values, string
// lists, bitmaps and waves that container items store, and the chunked
// compressed stream.
// All integers are 4-byte little-endian.

#include <cstdint>
#include <functional>

#include "framework/graphics/Bitmaps.h"
#include "framework/core/Streams.h"
#include "framework/core/Strings.h"

class TSDCWave;

namespace SDCStreamRoutines {

// Input bytes per chunk, and the largest block a chunk compresses to.
constexpr std::uint32_t ChunkSize = 32781;
constexpr std::uint32_t MaxChunkBlockSize = ChunkSize + 1;

// Writes Count bytes of Source, from its position, at Dest's position: a
// 4-byte total of what follows, then per chunk of at most ChunkSize bytes a
// 4-byte block size and the compressed block. Stops early when Source ends.
void CompressStream(TStream* Source, TStream* Dest, std::int64_t Count);
// Reads that format from Source's position and writes the unpacked bytes at
// Dest's position. Raises ESDCDataError (SDCProcs.h) for damaged data, and
// "Data block is too large" as soon as the unpacked bytes would pass
// MaxBytes (a few bytes of a chunk unpack to a whole one), and the
// framework's EReadError when Source ends early. AfterFirstChunk, when
// given, runs once the first chunk is unpacked, to refuse bytes by their
// start before the rest is unpacked.
void DecompressStream(TStream* Source, TStream* Dest, std::int64_t MaxBytes,
                      const std::function<void()>& AfterFirstChunk = nullptr);

void WriteInt32(TStream* Stream, std::int32_t Value);
std::int32_t ReadInt32(TStream* Stream);
void WriteByte(TStream* Stream, std::uint8_t Value);
std::uint8_t ReadByte(TStream* Stream);
// A length byte, then that many bytes: text longer than 255 bytes is cut to
// at most 255, never inside a character.
void WriteShortText(TStream* Stream, const String& Value);
String ReadShortText(TStream* Stream);

// Raises ESDCDataError "Data block is too large" when Size passes MaxBytes.
void CheckBlockSize(std::int64_t Size, std::int64_t MaxBytes);

// A data block: compressed (the chunked format above) or sized (a 4-byte
// byte count, then the bytes). ReadDataBlock takes at most MaxBytes, the
// bound of what the block holds (ReadBound in framework/core/Streams.h):
// past it, and for a count the stream cannot hold, it raises ESDCDataError
// before the memory is taken.
void WriteDataBlock(TStream* Stream, const String& Data, bool Compressed);
String ReadDataBlock(TStream* Stream, bool Compressed, std::int64_t MaxBytes);

// A string list as a data block of its text (every line followed by CR LF);
// reading replaces all lines of the list, and takes a text's bound.
void WriteStringList(TStream* Stream, const TStrings* List, bool Compressed);
void ReadStringList(TStream* Stream, TStrings* List, bool Compressed);

// Bitmap format codes: the bitmap's own stream form, or a device-independent
// bitmap file image of the bitmap's own depth or of 1, 4 or 8 bits. The
// image list's 16-bit code gives 24 bits, as 16 and 32 bits always do.
constexpr int bcOwnStream = -1;
constexpr int bcOwnDepth = 0;
constexpr int bcOneBit = 2;
constexpr int bcFourBits = 16;
constexpr int bcEightBits = 256;
constexpr int bcSixteenBits = 65536;

// A BMP file image of the bitmap at the depth the code gives: a 14-byte file
// header, a 40-byte information header (image size filled in, the
// resolutions and colour counts 0), a colour table of 2^depth entries below
// 24 bits, then the rows bottom-up. Raises EInvalidGraphic
// "Bitmap image is not valid" for a missing or empty bitmap.
String BuildDIBImage(const TBitmap* Bitmap, int FormatCode);
// A bitmap as a data block of its own stream form (bcOwnStream) or of the
// image BuildDIBImage makes; a monochrome bitmap written compressed always
// takes bcOneBit. Reading loads either form into the bitmap, and takes a
// picture's bound.
void WriteBitmap(TStream* Stream, const TBitmap* Bitmap, bool Compressed, int FormatCode);
void ReadBitmap(TStream* Stream, TBitmap* Bitmap, bool Compressed);

// A wave in the compressed chunk format, or sized (a 4-byte size, then the
// wave file's bytes), through the wave's own operations, which take a
// sound's bound.
void WriteWave(TStream* Stream, const TSDCWave* Wave, bool Compressed);
void ReadWave(TStream* Stream, TSDCWave* Wave, bool Compressed);

}  // namespace SDCStreamRoutines
