#pragma once
// Stream routines of the settings components: the chunked compressed stream.
// All integers are 4-byte little-endian.

#include <cstdint>

#include "framework/Streams.h"

namespace SDCStreamRoutines {

// Input bytes per chunk, and the largest block a chunk compresses to.
constexpr std::uint32_t ChunkSize = 32781;
constexpr std::uint32_t MaxChunkBlockSize = ChunkSize + 1;

// Writes Count bytes of Source, from its position, at Dest's position: a
// 4-byte total of what follows, then per chunk of at most ChunkSize bytes a
// 4-byte block size and the compressed block. Stops early when Source ends.
void CompressStream(TStream* Source, TStream* Dest, std::int64_t Count);
// Reads that format from Source's position and writes the unpacked bytes at
// Dest's position. Raises ESDCDataError (SDCProcs.h) for damaged data and the
// framework's EReadError when Source ends early.
void DecompressStream(TStream* Source, TStream* Dest);

void WriteInt32(TStream* Stream, std::int32_t Value);
std::int32_t ReadInt32(TStream* Stream);

}  // namespace SDCStreamRoutines
