#pragma once
// The in-memory directory of an open archive: one TDirItem per entry, with a
// hashed index of the entries' lower-cased names. The reader fills it, the
// add, delete and update operations change it, and the commit writes the
// archive from it; a second copy is the roll-back state of a transaction.

#include <cstdint>
#include <memory>
#include <vector>

#include "components/zip/ZAHashedStrings.h"
#include "framework/core/Streams.h"

enum class TZAProcessOperation : std::uint8_t {
  poAdd,
  poMove,
  poDelete,
  poUpdate,
  poExtract,
  poTest,
  poRename,
  poChangeAttr,
  poChangeComment,
  poMakeSFX,
};

// The 46-byte central directory header, field for field.
struct TZACentralHeader {
  std::uint32_t Signature = 0;
  std::uint16_t VersionMadeBy = 0;
  std::uint16_t VersionNeeded = 0;
  std::uint16_t Flag = 0;
  std::uint16_t Method = 0;
  std::uint16_t Time = 0;
  std::uint16_t Date = 0;
  std::uint32_t Crc32 = 0;
  std::uint32_t CompressedSize = 0;
  std::uint32_t UncompressedSize = 0;
  std::uint16_t NameLength = 0;
  std::uint16_t ExtraLength = 0;
  std::uint16_t CommentLength = 0;
  std::uint16_t DiskNumberStart = 0;
  std::uint16_t InternalAttributes = 0;
  std::uint32_t ExternalAttributes = 0;
  std::uint32_t LocalHeaderOffset = 0;
};

constexpr std::uint32_t kZA32Overflow = 0xFFFFFFFFu;
constexpr std::uint16_t kZA16Overflow = 0xFFFF;
constexpr std::uint32_t kZAAttrDirectory = 0x10;
constexpr std::uint32_t kZAAttrArchive = 0x20;
constexpr std::uint16_t kZAFlagEncrypted = 0x0001;
constexpr std::uint16_t kZAFlagDescriptor = 0x0008;

struct TZAExtraBlock {
  std::uint16_t Id = 0;
  String Data;  // at most 65,535 bytes
};

struct TDirItem {
  TZACentralHeader Header;
  String Name;          // "/" separated, folders end with "/"
  // The name's bytes as they stand in the archive, written back unchanged;
  // empty for a new or renamed entry, whose name is encoded afresh.
  String StoredName;
  String PreviousName;  // before a pending rename
  String Comment;
  std::vector<TZAExtraBlock> ExtraBlocks;
  bool Zip64 = false;
  std::uint64_t UncompressedSize64 = 0;
  std::uint64_t CompressedSize64 = 0;
  std::uint64_t LocalHeaderOffset64 = 0;
  std::uint32_t DiskNumber32 = 0;
  bool Pending = false;
  String Password;
  std::shared_ptr<TStream> SourceStream;
  bool OwnsSourceStream = false;
  std::uint32_t SourceStart = 0;
  bool Selected = false;
  String SourceFile;
  std::uint8_t CompressionMode = 0;
  TZAProcessOperation Operation = TZAProcessOperation::poAdd;

  // The sizes, offset and disk, from the 64-bit fields where the header's
  // field holds its overflow mark.
  std::uint64_t UncompressedSize() const;
  std::uint64_t CompressedSize() const;
  std::uint64_t LocalHeaderOffset() const;
  std::uint32_t DiskNumber() const;
  bool IsFolder() const;
};

class TZADirArray {
public:
  TZADirArray();
  TZADirArray(const TZADirArray&) = delete;
  TZADirArray& operator=(const TZADirArray&) = delete;

  int Count() const { return FCount; }
  // Slots allocated; grows geometrically up to steps of 10,000.
  int Allocated() const { return FAllocated; }
  void SetCount(int NewCount);
  void Clear();
  void Assign(const TZADirArray& Other);

  // Copies the item in; its name index entry is replaced, or appended when
  // Index equals the number of names.
  void SetItem(int Index, const TDirItem& Item);
  void GetItem(int Index, TDirItem& Item) const;
  TDirItem& ItemRef(int Index);
  const TDirItem& ItemRef(int Index) const;
  // Appends a copy of the item and answers its index.
  int Add(const TDirItem& Item);
  void Delete(int Index);
  void ResetItemStates();
  bool FindName(const String& Name, int& Index) const;
  void RenameItem(int Index, const String& NewName);

  const TZAHashedStringList& Names() const { return FNames; }

private:
  void CheckIndex(int Index, int Code) const;

  std::vector<TDirItem> FItems;
  TZAHashedStringList FNames;
  int FAllocBy = 500;
  int FMaxAllocBy = 10000;
  int FAllocated = 0;
  int FCount = 0;
};
