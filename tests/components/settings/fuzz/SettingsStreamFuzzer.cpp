// libFuzzer target: arbitrary bytes are read by each stream reader of the
// settings components in turn (a compressed stream, data blocks, string lists
// and bitmaps, short text, a string list container with and without its
// table, a container file and its items) and expanded as a compressed block.
// Damaged input is answered with a stream error (ESDCDataError among them) or,
// for a bitmap, EInvalidGraphic. The input, compressed as a block and as a
// stream, must also expand to itself again. Anything else (a crash, a hang,
// an unbounded allocation, a read or write outside a buffer, bytes that come
// back changed) is a find.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "components/settings/SDCCustomContainer.h"
#include "components/settings/SDCProcs.h"
#include "components/settings/SDCStreamRoutines.h"
#include "components/settings/SDCStringList.h"
#include "support/FuzzInputFile.h"

namespace {

using namespace SDCStreamRoutines;

// Items of a container file beyond these are not read, so each run stays short.
constexpr int kMaxFileItems = 64;

void Check(bool Condition, const char* What) {
  if (Condition) return;
  std::fprintf(stderr, "%s\n", What);
  std::abort();
}

void ReadWithEachReader(const String& Bytes) {
  const std::function<void(TStream*)> readers[] = {
      [](TStream* s) { TMemoryStream out; DecompressStream(s, &out, ReadBound::Binary); },
      [](TStream* s) { ReadDataBlock(s, true, ReadBound::Binary); },
      [](TStream* s) { ReadDataBlock(s, false, ReadBound::Binary); },
      [](TStream* s) { TStringList list; ReadStringList(s, &list, true); },
      [](TStream* s) { TStringList list; ReadStringList(s, &list, false); },
      [](TStream* s) { TBitmap bitmap; ReadBitmap(s, &bitmap, true); },
      [](TStream* s) { TBitmap bitmap; ReadBitmap(s, &bitmap, false); },
      [](TStream* s) { ReadShortText(s); },
      [](TStream* s) { TSDCStringList list(nullptr); list.LoadFromStream(s, true); },
      [](TStream* s) { TSDCStringList list(nullptr); list.LoadFromStream(s, false); },
  };
  for (const auto& read : readers) {
    TStringStream stream(Bytes);
    try {
      read(&stream);
    } catch (const EStreamError&) {
    } catch (const EInvalidGraphic&) {
    }
  }
}

void ReadAsContainerFile(const String& FileName) {
  try {
    std::int32_t count = 0;
    TList<std::uint32_t> offsets;
    const int type = SDCCustomContainer::ReadFileHeader(FileName, count, &offsets);
    if (type == SDCCustomContainer::ctUnknown) return;
    for (int i = 0; i < std::min(count, kMaxFileItems); ++i) {
      TSDCStringListItem item(nullptr);
      try {
        SDCCustomContainer::LoadItemFromFile(FileName, type, &offsets, &item, i);
      } catch (const EStreamError&) {
      }
    }
  } catch (const EStreamError&) {
  }
}

void ExpandAsBlock(const std::uint8_t* Data, std::size_t Size) {
  std::vector<std::uint8_t> output(SDCProcs::MaxBlockSize);
  try {
    SDCProcs::ExpandBlock(Data, output.data(), static_cast<std::uint32_t>(std::min<std::size_t>(Size, UINT32_MAX)),
                          static_cast<std::uint32_t>(output.size()));
  } catch (const ESDCDataError&) {
  }
}

void CheckCompressionRoundTrips(const std::uint8_t* Data, std::size_t Size) {
  const auto size = static_cast<std::uint16_t>(std::min<std::size_t>(Size, UINT16_MAX));
  std::vector<std::uint8_t> block(size + SDCProcs::CompressBlockSlack);
  const std::uint32_t packed = SDCProcs::CompressBlock(Data, block.data(), size);
  std::vector<std::uint8_t> unpacked(size);
  const std::uint32_t produced = SDCProcs::ExpandBlock(block.data(), unpacked.data(), packed, size);
  Check(produced == size && std::equal(unpacked.begin(), unpacked.end(), Data), "a compressed block expands differently");

  const String bytes(reinterpret_cast<const char*>(Data), Size);
  TStringStream source(bytes), compressed, expanded;
  CompressStream(&source, &compressed, source.Size());
  compressed.SetPosition(0);
  DecompressStream(&compressed, &expanded, ReadBound::Binary);
  Check(expanded.DataString() == bytes, "a compressed stream expands differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const fuzz_support::TInputFile file("input.sdc");
  ReadWithEachReader(String(reinterpret_cast<const char*>(Data), Size));
  ReadAsContainerFile(file.Write(Data, Size));
  ExpandAsBlock(Data, Size);
  CheckCompressionRoundTrips(Data, Size);
  return 0;
}
