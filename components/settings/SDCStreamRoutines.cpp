#include "components/settings/SDCStreamRoutines.h"

#include <algorithm>
#include <vector>

#include "components/settings/SDCProcs.h"

namespace SDCStreamRoutines {

namespace {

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
  const String text = Value.substr(0, 255);
  WriteByte(Stream, static_cast<std::uint8_t>(text.size()));
  Stream->WriteString(text);
}

String ReadShortText(TStream* Stream) { return Stream->ReadString(ReadByte(Stream)); }

void WriteDataBlock(TStream* Stream, const String& Data, bool Compressed) {
  if (Compressed) {
    TStringStream source(Data);
    CompressStream(&source, Stream, source.Size());
    return;
  }
  WriteUInt32(Stream, static_cast<std::uint32_t>(Data.size()));
  Stream->WriteString(Data);
}

String ReadDataBlock(TStream* Stream, bool Compressed) {
  if (Compressed) {
    TStringStream data;
    DecompressStream(Stream, &data);
    return data.DataString();
  }
  const std::uint32_t size = ReadUInt32(Stream);
  if (size > Stream->Size() - Stream->Position()) throw ESDCDataError("Data block is damaged");
  return Stream->ReadString(size);
}

void WriteStringList(TStream* Stream, const TStrings* List, bool Compressed) {
  WriteDataBlock(Stream, List->Text(), Compressed);
}

void ReadStringList(TStream* Stream, TStrings* List, bool Compressed) {
  List->SetText(ReadDataBlock(Stream, Compressed));
}

void CompressStream(TStream* Source, TStream* Dest, std::int64_t Count) {
  std::vector<std::uint8_t> chunk(ChunkSize);
  std::vector<std::uint8_t> block(ChunkSize + SDCProcs::CompressBlockSlack);
  const std::int64_t totalAt = Dest->Position();
  WriteUInt32(Dest, 0);
  std::uint32_t total = 0;
  while (Count > 0) {
    const auto wanted = static_cast<std::int64_t>(std::min<std::int64_t>(Count, ChunkSize));
    const auto got = static_cast<std::uint16_t>(Source->Read(chunk.data(), wanted));
    if (got == 0) break;
    const std::uint32_t size = SDCProcs::CompressBlock(chunk.data(), block.data(), got);
    WriteUInt32(Dest, size);
    Dest->WriteBuffer(block.data(), size);
    total += size + 4;
    Count -= got;
  }
  const std::int64_t endAt = Dest->Position();
  Dest->SetPosition(totalAt);
  WriteUInt32(Dest, total);
  Dest->SetPosition(endAt);
}

void DecompressStream(TStream* Source, TStream* Dest) {
  std::vector<std::uint8_t> block(MaxChunkBlockSize);
  std::vector<std::uint8_t> chunk(ChunkSize);
  std::uint32_t total = ReadUInt32(Source);
  while (total > 0) {
    if (total < 4) throw ESDCDataError("Compressed stream is damaged");
    const std::uint32_t size = ReadUInt32(Source);
    if (size > MaxChunkBlockSize || size > total - 4) throw ESDCDataError("Compressed stream is damaged");
    Source->ReadBuffer(block.data(), size);
    const std::uint32_t produced = SDCProcs::ExpandBlock(block.data(), chunk.data(), size, ChunkSize);
    Dest->WriteBuffer(chunk.data(), produced);
    total -= size + 4;
  }
}

}  // namespace SDCStreamRoutines
