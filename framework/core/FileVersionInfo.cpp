#include "framework/core/FileVersionInfo.h"

#include <QString>

#include <algorithm>
#include <memory>

namespace {

constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;
constexpr std::uint32_t kResourceTypeVersion = 16;
constexpr std::uint32_t kVersionResourceId = 1;
constexpr std::uint32_t kSubdirectoryBit = 0x80000000u;
constexpr std::size_t kFixedInfoSize = 52;
constexpr std::size_t kBlockHeaderSize = 6;  // length, value length, type
constexpr std::uint32_t kMaxVersionResource = 0x10000;  // its length is a 16-bit field

std::uint16_t U16(const String& Data, std::size_t At) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(Data[At]) | static_cast<unsigned char>(Data[At + 1]) << 8);
}

std::uint32_t U32(const String& Data, std::size_t At) {
  return static_cast<std::uint32_t>(U16(Data, At)) | static_cast<std::uint32_t>(U16(Data, At + 2)) << 16;
}

// The file seen as bytes at offsets, every read checked against its size.
class TFileBytes {
public:
  explicit TFileBytes(TStream* Stream) : FStream(Stream), FSize(Stream->Size()) {}

  bool Read(std::uint64_t Offset, std::uint64_t Count, String& Out) const {
    if (Offset > static_cast<std::uint64_t>(FSize) || Count > static_cast<std::uint64_t>(FSize) - Offset) return false;
    Out.assign(static_cast<std::size_t>(Count), '\0');
    FStream->SetPosition(static_cast<std::int64_t>(Offset));
    std::int64_t done = 0;
    while (done < static_cast<std::int64_t>(Count)) {
      const std::int64_t got = FStream->Read(Out.data() + done, static_cast<std::int64_t>(Count) - done);
      if (got <= 0) return false;
      done += got;
    }
    return true;
  }

private:
  TStream* FStream;
  std::int64_t FSize;
};

struct TSection {
  std::uint32_t VirtualAddress;
  std::uint32_t VirtualSize;
  std::uint32_t RawSize;
  std::uint32_t RawOffset;
};

// The PE image's sections and the place of its resource tree.
struct TImage {
  std::vector<TSection> Sections;
  std::uint32_t ResourceRva = 0;

  // The file offset of Count bytes at Rva, when one section's data holds them.
  std::optional<std::uint64_t> OffsetOf(std::uint64_t Rva, std::uint64_t Count) const {
    for (const TSection& s : Sections) {
      if (Rva < s.VirtualAddress) continue;
      const std::uint64_t into = Rva - s.VirtualAddress;
      if (into <= s.RawSize && Count <= s.RawSize - into) return s.RawOffset + into;
    }
    return std::nullopt;
  }
};

bool ReadImage(const TFileBytes& File, TImage& Image) {
  String dos;
  if (!File.Read(0, 64, dos) || dos.compare(0, 2, "MZ") != 0) return false;
  const std::uint64_t pe = U32(dos, 0x3C);
  String header;
  if (!File.Read(pe, 24, header) || header.compare(0, 4, String("PE\0\0", 4)) != 0) return false;
  const std::uint16_t sectionCount = U16(header, 6);
  const std::uint16_t optionalSize = U16(header, 20);
  String optional;
  if (!File.Read(pe + 24, optionalSize, optional) || optionalSize < 2) return false;
  // The data directories follow the fixed fields, which PE32+ makes longer.
  const std::uint16_t magic = U16(optional, 0);
  const std::size_t countAt = magic == 0x10B ? 92 : magic == 0x20B ? 108 : 0;
  if (countAt == 0 || countAt + 4 > optional.size()) return false;
  const std::size_t resourceEntry = countAt + 4 + 2 * 8;
  if (U32(optional, countAt) < 3 || resourceEntry + 8 > optional.size()) return false;
  Image.ResourceRva = U32(optional, resourceEntry);
  String table;
  if (Image.ResourceRva == 0 || !File.Read(pe + 24 + optionalSize, std::uint64_t(sectionCount) * 40, table)) return false;
  for (std::size_t at = 0; at < table.size(); at += 40)
    Image.Sections.push_back({U32(table, at + 12), U32(table, at + 8), U32(table, at + 16), U32(table, at + 20)});
  return true;
}

// One step down the resource tree: the entry of the directory at Offset
// (from the tree's root) with the wanted id, or the first entry when Id is
// absent or not there; answers its offset field.
std::optional<std::uint32_t> FindEntry(const TFileBytes& File, const TImage& Image, std::uint32_t Offset,
                                       std::optional<std::uint32_t> Id, bool RequireId) {
  const auto at = Image.OffsetOf(std::uint64_t(Image.ResourceRva) + Offset, 16);
  String directory;
  if (!at || !File.Read(*at, 16, directory)) return std::nullopt;
  const std::uint32_t count = std::uint32_t(U16(directory, 12)) + U16(directory, 14);
  String entries;
  if (count == 0 || !File.Read(*at + 16, std::uint64_t(count) * 8, entries)) return std::nullopt;
  for (std::size_t i = 0; Id && i < entries.size(); i += 8)
    if (U32(entries, i) == *Id) return U32(entries, i + 4);
  if (RequireId) return std::nullopt;
  return U32(entries, 4);
}

// The bytes of the version resource: type 16, name 1 (else the first), the
// first language.
bool ReadVersionData(const TFileBytes& File, const TImage& Image, String& Data) {
  const auto type = FindEntry(File, Image, 0, kResourceTypeVersion, true);
  if (!type || !(*type & kSubdirectoryBit)) return false;
  const auto name = FindEntry(File, Image, *type & ~kSubdirectoryBit, kVersionResourceId, false);
  if (!name || !(*name & kSubdirectoryBit)) return false;
  const auto language = FindEntry(File, Image, *name & ~kSubdirectoryBit, std::nullopt, false);
  if (!language || (*language & kSubdirectoryBit)) return false;
  const auto entryAt = Image.OffsetOf(std::uint64_t(Image.ResourceRva) + *language, 16);
  String entry;
  if (!entryAt || !File.Read(*entryAt, 16, entry)) return false;
  const std::uint32_t size = std::min(U32(entry, 4), kMaxVersionResource);
  const auto dataAt = Image.OffsetOf(U32(entry, 0), size);
  return dataAt && File.Read(*dataAt, size, Data);
}

std::size_t Aligned4(std::size_t At) { return (At + 3) & ~std::size_t(3); }

// A UTF-16 text from At up to a NUL or End; At moves past the NUL. Answers
// whether a NUL ended it.
bool ReadText(const String& Data, std::size_t& At, std::size_t End, String& Text) {
  std::u16string units;
  bool terminated = false;
  for (; At + 2 <= End; At += 2) {
    const char16_t unit = U16(Data, At);
    if (unit == 0) {
      At += 2;
      terminated = true;
      break;
    }
    units.push_back(unit);
  }
  Text = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())).toStdString();
  return terminated;
}

// One block of the version resource: a length, a value length, a type (1
// text, 0 binary), a key, then the value and the children, each starting on
// a 4-byte boundary.
struct TBlock {
  std::uint16_t ValueLength = 0;
  bool Text = false;
  String Key;
  std::size_t ValueAt = 0;
  std::size_t ChildrenAt = 0;
  std::size_t End = 0;
};

bool ReadBlock(const String& Data, std::size_t At, std::size_t Limit, TBlock& Block) {
  if (At + kBlockHeaderSize > Limit) return false;
  const std::uint16_t length = U16(Data, At);
  if (length < kBlockHeaderSize || length > Limit - At) return false;
  Block.End = At + length;
  Block.ValueLength = U16(Data, At + 2);
  Block.Text = U16(Data, At + 4) == 1;
  std::size_t key = At + kBlockHeaderSize;
  if (!ReadText(Data, key, Block.End, Block.Key)) return false;
  Block.ValueAt = std::min(Aligned4(key), Block.End);
  const std::size_t valueBytes = Block.Text ? std::size_t(Block.ValueLength) * 2 : Block.ValueLength;
  Block.ChildrenAt = std::min(Aligned4(Block.ValueAt + valueBytes), Block.End);
  return true;
}

// Calls Visit for each child block of Parent.
template <typename Visitor>
void ForEachChild(const String& Data, const TBlock& Parent, Visitor Visit) {
  TBlock child;
  for (std::size_t at = Parent.ChildrenAt; ReadBlock(Data, at, Parent.End, child); at = Aligned4(child.End))
    Visit(child);
}

}  // namespace

bool TFileVersionResource::LoadFromFile(const String& FileName) {
  Clear();
  const std::unique_ptr<TFileStream> file = OpenForReading(FileName);
  return file && LoadFromStream(file.get());
}

bool TFileVersionResource::LoadFromStream(TStream* Stream) {
  Clear();
  const TFileBytes file(Stream);
  TImage image;
  String data;
  try {
    if (!ReadImage(file, image) || !ReadVersionData(file, image, data)) return false;
  } catch (const EStreamError&) {
    return false;
  }
  if (ParseVersionInfo(data)) return true;
  Clear();
  return false;
}

bool TFileVersionResource::ParseVersionInfo(const String& Data) {
  TBlock root;
  if (!ReadBlock(Data, 0, Data.size(), root) || root.Key != "VS_VERSION_INFO") return false;
  if (root.ValueLength >= kFixedInfoSize && root.ValueAt + kFixedInfoSize <= root.End &&
      U32(Data, root.ValueAt) == kFixedSignature) {
    std::uint32_t fields[kFixedInfoSize / 4];
    for (std::size_t i = 0; i < kFixedInfoSize / 4; ++i) fields[i] = U32(Data, root.ValueAt + 4 * i);
    FFixed = TFixedFileInfo{fields[0], fields[1], fields[2],  fields[3],  fields[4],  fields[5], fields[6],
                            fields[7], fields[8], fields[9], fields[10], fields[11], fields[12]};
  }
  ForEachChild(Data, root, [&](const TBlock& part) {
    if (part.Key == "StringFileInfo") {
      ForEachChild(Data, part, [&](const TBlock& table) {
        ForEachChild(Data, table, [&](const TBlock& entry) {
          // The value runs to its NUL, or to the end of its block.
          String value;
          std::size_t at = entry.ValueAt;
          if (entry.ValueLength > 0) ReadText(Data, at, entry.End, value);
          FStrings.push_back({table.Key, entry.Key, value});
        });
      });
    } else if (part.Key == "VarFileInfo") {
      ForEachChild(Data, part, [&](const TBlock& var) {
        if (var.Key != "Translation") return;
        const std::size_t end = std::min<std::size_t>(var.ValueAt + var.ValueLength, var.End);
        for (std::size_t at = var.ValueAt; at + 4 <= end; at += 4) FTranslations.push_back({U16(Data, at), U16(Data, at + 2)});
      });
    }
  });
  return true;
}

std::optional<String> TFileVersionResource::StringValue(const String& Table, const String& Key) const {
  for (const TStringEntry& entry : FStrings)
    if (SameText(entry.Table, Table) && SameText(entry.Key, Key)) return entry.Value;
  return std::nullopt;
}

void TFileVersionResource::Clear() {
  FFixed.reset();
  FTranslations.clear();
  FStrings.clear();
}
