/*
 * Reads and writes the settings components' binary values: little-endian integers, length-prefixed
 * short texts, data blocks stored raw or as compressed chunks, string lists, bitmaps as
 * device-independent bitmap images, and waves. Compressed data is a 32-bit total byte count
 * followed by chunks, each a 32-bit block size and a block from CompressBlock. Readers bound the
 * bytes they accept by a caller's maximum and raise ESDCDataError for sizes the data cannot hold.
 */
#include "components/settings/SDCStreamRoutines.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "components/settings/SDCProcs.h"
#include "components/settings/SDCWave.h"
#include "framework/core/Encoding.h"

namespace SDCStreamRoutines {

namespace {

// Least significant byte first, e.g. 0x01020304 is written as 04 03 02 01.
void WriteUInt32(TStream* Stream, std::uint32_t Value) {
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(Value), static_cast<std::uint8_t>(Value >> 8),
                                 static_cast<std::uint8_t>(Value >> 16), static_cast<std::uint8_t>(Value >> 24)};
  Stream->WriteBuffer(bytes, 4);
}

std::uint32_t ReadUInt32(TStream* Stream) {
  std::uint8_t bytes[4];
  Stream->ReadBuffer(bytes, 4);
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void PutUInt(String& Out, std::uint32_t Value, int Size) {
  for (int i = 0; i < Size; ++i) Out += static_cast<char>((Value >> (8 * i)) & 0xFF);
}

std::uint32_t GetUInt(const String& Bytes, std::size_t At, int Size) {
  std::uint32_t value = 0;
  for (int i = 0; i < Size; ++i) value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(Bytes[At + i])) << (8 * i);
  return value;
}

int DepthOfCode(const TBitmap* Bitmap, int FormatCode) {
  int depth = 0;
  switch (FormatCode) {
    case bcOneBit: depth = 1; break;
    case bcFourBits: depth = 4; break;
    case bcEightBits: depth = 8; break;
    case bcSixteenBits: depth = 16; break;
    default:
      switch (Bitmap->PixelFormat()) {
        case pf1bit: depth = 1; break;
        case pf4bit: depth = 4; break;
        case pf8bit: depth = 8; break;
        case pf24bit: depth = 24; break;
        default: depth = 32; break;
      }
  }
  // 16- and 32-bit pictures are stored at 24 bits, so the answer is always 1, 4, 8 or 24.
  return depth == 16 || depth == 32 ? 24 : depth;
}

// Zeroes every bit of each row beyond its pixels: rows are compared and
// compressed byte by byte, so their padding must not carry stray bits.
void ClearRowPadding(String& Rows, std::uint32_t Stride, std::uint32_t Width, int Depth) {
  const std::uint32_t usedBits = Width * static_cast<std::uint32_t>(Depth);
  for (std::size_t row = 0; row + Stride <= Rows.size(); row += Stride) {
    for (std::uint32_t i = usedBits / 8; i < Stride; ++i) {
      // Example: width 5 at 1 bit gives usedBits 5 and stride 4; byte 0 keeps its top 5 bits (mask
      // 0xF8) and bytes 1 to 3 are zeroed. When usedBits is a multiple of 8, keep is 0 and that
      // byte is cleared whole.
      const std::uint32_t keep = i == usedBits / 8 ? usedBits % 8 : 0;
      Rows[row + i] = static_cast<char>(static_cast<std::uint8_t>(Rows[row + i]) & ~(0xFFu >> keep));
    }
  }
}

TPixelFormat FormatOfDepth(int Depth) {
  switch (Depth) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    default: return pf24bit;
  }
}

}  // namespace

void WriteInt32(TStream* Stream, std::int32_t Value) { WriteUInt32(Stream, static_cast<std::uint32_t>(Value)); }

std::int32_t ReadInt32(TStream* Stream) { return static_cast<std::int32_t>(ReadUInt32(Stream)); }

void WriteByte(TStream* Stream, std::uint8_t Value) { Stream->WriteBuffer(&Value, 1); }

std::uint8_t ReadByte(TStream* Stream) {
  std::uint8_t value = 0;
  Stream->ReadBuffer(&value, 1);
  return value;
}

void WriteShortText(TStream* Stream, const String& Value) {
  // The text is cut so its byte length fits the single length byte.
  const String text = Utf8Prefix(Value, 255);
  WriteByte(Stream, static_cast<std::uint8_t>(text.size()));
  Stream->WriteString(text);
}

String ReadShortText(TStream* Stream) { return Stream->ReadString(ReadByte(Stream)); }

void WriteDataBlock(TStream* Stream, const String& Data, bool Compressed) {
  if (Compressed) {
    TStringStream source(Data);
    // The compressed form carries its own sizes, so no separate length precedes it.
    CompressStream(&source, Stream, source.Size());
    return;
  }
  WriteUInt32(Stream, static_cast<std::uint32_t>(Data.size()));
  Stream->WriteString(Data);
}

void CheckBlockSize(std::int64_t Size, std::int64_t MaxBytes) {
  if (Size > MaxBytes) throw ESDCDataError("Data block is too large");
}

String ReadDataBlock(TStream* Stream, bool Compressed, std::int64_t MaxBytes) {
  if (Compressed) {
    TStringStream data;
    DecompressStream(Stream, &data, MaxBytes);
    return data.DataString();
  }
  const std::uint32_t size = ReadUInt32(Stream);
  CheckBlockSize(size, MaxBytes);
  // The length is checked against the bytes left before reading, so a damaged length raises
  // instead of asking ReadString for more than the stream holds.
  if (size > Stream->Size() - Stream->Position()) throw ESDCDataError("Data block is damaged");
  return Stream->ReadString(size);
}

void WriteStringList(TStream* Stream, const TStrings* List, bool Compressed) {
  WriteDataBlock(Stream, List->Text(), Compressed);
}

void ReadStringList(TStream* Stream, TStrings* List, bool Compressed) {
  List->SetText(ReadDataBlock(Stream, Compressed, ReadBound::Text));
}

String BuildDIBImage(const TBitmap* Bitmap, int FormatCode) {
  if (!Bitmap || Bitmap->Empty()) throw EInvalidGraphic("Bitmap image is not valid");
  const int depth = DepthOfCode(Bitmap, FormatCode);
  // The pixels and colours at that depth, from the bitmap's own file image.
  TBitmap converted;
  converted.Assign(Bitmap);
  converted.SetPixelFormat(FormatOfDepth(depth));
  TStringStream saved;
  converted.SaveToStream(&saved);
  const String& file = saved.DataString();
  // The saved file is a BMP: width and height come from its info header at offsets 18 and 22, the
  // pixel data offset from offset 10.
  const std::uint32_t width = GetUInt(file, 18, 4);
  const std::uint32_t height = GetUInt(file, 22, 4);
  // Rows are padded to whole 32-bit words, e.g. width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32
  // bytes.
  const std::uint32_t stride = (width * depth + 31) / 32 * 4;
  const std::uint32_t imageSize = height * stride;
  // Depths below 24 carry a full table of 2^depth colours; 24 bits carry none.
  const std::uint32_t colours = depth < 24 ? 1u << depth : 0;
  const std::uint32_t headerPart = 40 + 4 * colours;
  String block;
  block.reserve(14 + headerPart + imageSize);
  block += "BM";
  // File header: signature, total size, a reserved zero and the pixel offset; then a 40-byte info
  // header with one plane, the depth, no compression and the image size.
  PutUInt(block, 14 + headerPart + imageSize, 4);
  PutUInt(block, 0, 4);
  PutUInt(block, 14 + headerPart, 4);
  for (std::uint32_t value : {40u, width, height}) PutUInt(block, value, 4);
  PutUInt(block, 1, 2);
  PutUInt(block, static_cast<std::uint32_t>(depth), 2);
  for (std::uint32_t value : {0u, imageSize, 0u, 0u, 0u, 0u}) PutUInt(block, value, 4);
  // The colours after the 54 bytes of file and info header are copied, at most a full table;
  // missing entries are padded with zeros.
  const std::uint32_t savedColours = std::min(GetUInt(file, 46, 4), colours);
  block += file.substr(54, 4 * savedColours);
  block.append(4 * (colours - savedColours), '\0');
  String rows = file.substr(GetUInt(file, 10, 4), imageSize);
  ClearRowPadding(rows, stride, width, depth);
  return block + rows;
}

void WriteBitmap(TStream* Stream, const TBitmap* Bitmap, bool Compressed, int FormatCode) {
  // A monochrome bitmap is written at one bit whenever compression is asked for.
  if (Compressed && Bitmap && Bitmap->Monochrome()) FormatCode = bcOneBit;
  if (FormatCode != bcOwnStream) {
    WriteDataBlock(Stream, BuildDIBImage(Bitmap, FormatCode), Compressed);
    return;
  }
  TStringStream own;
  Bitmap->SaveToStream(&own);
  WriteDataBlock(Stream, own.DataString(), Compressed);
}

void ReadBitmap(TStream* Stream, TBitmap* Bitmap, bool Compressed) {
  TStringStream data(ReadDataBlock(Stream, Compressed, ReadBound::Binary));
  Bitmap->LoadFromStream(&data);
}

void CompressStream(TStream* Source, TStream* Dest, std::int64_t Count) {
  std::vector<std::uint8_t> chunk(ChunkSize);
  std::vector<std::uint8_t> block(ChunkSize + SDCProcs::CompressBlockSlack);
  // A zero total is written first and patched after the chunks, since their compressed sizes are
  // known only then.
  const std::int64_t totalAt = Dest->Position();
  WriteUInt32(Dest, 0);
  std::uint32_t total = 0;
  while (Count > 0) {
    const auto wanted = static_cast<std::int64_t>(std::min<std::int64_t>(Count, ChunkSize));
    // Source may deliver less than wanted; a read of nothing ends the loop and the total covers
    // only the chunks written.
    const auto got = static_cast<std::uint16_t>(Source->Read(chunk.data(), wanted));
    if (got == 0) break;
    const std::uint32_t size = SDCProcs::CompressBlock(chunk.data(), block.data(), got);
    WriteUInt32(Dest, size);
    Dest->WriteBuffer(block.data(), size);
    // The total counts each block and its 4-byte size, e.g. blocks of 100 and 50 bytes give 158.
    total += size + 4;
    Count -= got;
  }
  const std::int64_t endAt = Dest->Position();
  Dest->SetPosition(totalAt);
  WriteUInt32(Dest, total);
  Dest->SetPosition(endAt);
}

void DecompressStream(TStream* Source, TStream* Dest, std::int64_t MaxBytes,
                      const std::function<void()>& AfterFirstChunk) {
  std::vector<std::uint8_t> block(MaxChunkBlockSize);
  std::vector<std::uint8_t> chunk(ChunkSize);
  std::int64_t unpacked = 0;
  bool first = true;
  std::uint32_t total = ReadUInt32(Source);
  while (total > 0) {
    // Each chunk needs at least its 4-byte size within the remaining total; a block larger than
    // the buffer or the rest of the total counts as damage.
    if (total < 4) throw ESDCDataError("Compressed stream is damaged");
    const std::uint32_t size = ReadUInt32(Source);
    if (size > MaxChunkBlockSize || size > total - 4) throw ESDCDataError("Compressed stream is damaged");
    Source->ReadBuffer(block.data(), size);
    const std::uint32_t produced = SDCProcs::ExpandBlock(block.data(), chunk.data(), size, ChunkSize);
    unpacked += produced;
    // Checked before the write, so Dest never receives more than MaxBytes from this call.
    CheckBlockSize(unpacked, MaxBytes);
    Dest->WriteBuffer(chunk.data(), produced);
    // std::exchange clears first, so the callback runs once, right after the first chunk reaches
    // Dest.
    if (AfterFirstChunk && std::exchange(first, false)) AfterFirstChunk();
    total -= size + 4;
  }
}

void WriteWave(TStream* Stream, const TSDCWave* Wave, bool Compressed) {
  if (Compressed)
    Wave->SaveCompressed(Stream);
  else
    Wave->WriteSized(Stream);
}

void ReadWave(TStream* Stream, TSDCWave* Wave, bool Compressed) {
  if (Compressed)
    Wave->LoadCompressed(Stream);
  else
    Wave->ReadSized(Stream);
}

}  // namespace SDCStreamRoutines
