#pragma once
// General routines of the settings components: the folders a path prefix
// names, rectangle arithmetic for scaled and rotated drawing, a path
// shortener for status texts, an increment routine and the block compressor.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "framework/core/SysUtils.h"
#include "framework/core/Types.h"

// Raised by the readers of compressed blocks, chunked streams, data blocks
// and containers for data their writers cannot have produced (an item running
// past the block's end, a copy reaching before the output's start, output
// beyond its area, a count larger than the data present).
VORNAXIS_EXCEPTION(ESDCDataError, EReadError)

// The folder a component puts in front of a bare file name.
enum class TSDCPathPrefix : std::uint8_t { ppWindows, ppSystem, ppProgram, ppFixed };

namespace SDCProcs {

// The prefix's folder with or without its trailing separator; ppFixed gives
// the empty text (the owner uses its file name unchanged).
String PrefixFolder(TSDCPathPrefix Prefix, bool WithBackslash);
// The prefixes' names in a form resource, by value.
const std::vector<String>& PathPrefixNames();
// What Windows programs call the Windows and the system folder have no
// counterpart here; they are the fixed folders "/etc" (system-wide settings
// files) and "/usr/lib" (system libraries), without a trailing "/".
String WindowsFolder();
String SystemFolder();
// The executable's folder, with its trailing "/".
String AppFolder();

// The source scaled by the larger factor that fits the destination, keeping
// its aspect, placed at the destination's left-top corner. A source without
// width or height gives an empty rectangle there.
TRect FitRectKeepAspect(const TRect& Source, const TRect& Dest);
// Width and height.
TSize RectExtent(const TRect& R);
// Replaces R by the extent, at (0, 0), of R turned by Angle degrees about its
// centre; an angle of 0 leaves R as it is.
void RotatedRectExtent(TRect& R, int Angle);

// The largest and smallest element (0 for an empty array).
int MaxOfInts(std::span<const int> Values);
int MinOfInts(std::span<const int> Values);
double MinOfReals(std::span<const double> Values);

// Replaces leading folders by "..." (one level a step, then the drive, then
// the rest) until Fits accepts the path or only the file name is left.
// Paths with a "\" keep that separator; others use "/".
String ShortenPathToFit(const String& Path, const std::function<bool(const String& Shown)>& Fits);
// The same for a path that must fit Max characters.
String ShortenPathToLength(const String& Path, int Max);

int IncrementAndGet(int& Value);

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
