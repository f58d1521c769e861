#pragma once
// General routines of the settings components: the block compressor.

#include <cstddef>
#include <cstdint>

#include "framework/SysUtils.h"

// Raised by the block expander and the chunked stream reader for data they
// cannot have written themselves (an item running past the block's end, a copy
// reaching before the output's start, output beyond its area).
VORNAXIS_EXCEPTION(ESDCDataError, EReadError)

namespace SDCProcs {

// Space the compressor's output area must offer beyond the input size.
constexpr std::size_t CompressBlockSlack = 6;
// Largest block the compressor writes (a stored block of the largest input).
constexpr std::size_t MaxBlockSize = 65536;

// Compresses InputSize bytes into Output (kind byte 64, control words and
// literal, copy and run items), or stores them (kind byte 128) when that is
// not smaller. Output holds at least InputSize + CompressBlockSlack bytes.
// Answers the size of the block written.
std::uint32_t CompressBlock(const std::uint8_t* Input, std::uint8_t* Output, std::uint16_t InputSize);

// Expands a block of BlockSize bytes into Output, which holds OutputSize
// bytes, and answers the number of bytes produced. Raises ESDCDataError when
// the block is damaged; it never reads or writes outside the two areas.
std::uint32_t ExpandBlock(const std::uint8_t* Block, std::uint8_t* Output, std::uint32_t BlockSize,
                          std::uint32_t OutputSize);

}  // namespace SDCProcs
