#pragma once
// Archives written across several volumes: spanned (one per removable disk,
// the user asked for each) or split (numbered files in one folder). This
// unit names the volumes, finds and opens a wanted one through the
// archiver's volume events, distributes writes over volumes, reads across
// their ends, and decides on opening whether an archive is spanned or split.

#include <climits>
#include <cstdint>

#include "framework/core/Streams.h"

class TZABaseArchiver;

enum class TZAVolumeKind { vkFirst, vkLast, vkCustom, vkUnknown };

// A reference to a volume: the first, the last, or one by number.
class TZAVolumeNumberInfo {
public:
  TZAVolumeKind Kind() const { return FKind; }
  // -1 while unknown.
  int VolumeNumber() const { return FVolumeNumber; }
  int LastVolumeNumber() const { return FLastVolumeNumber; }
  void SetLastVolumeNumber(int Value) { FLastVolumeNumber = Value; }

  bool IsFirst() const { return FVolumeNumber == 0; }
  bool IsLast() const;
  void SetFirst();
  void SetLast();
  void SetCustom(int Number);
  void Reset();
  bool SameVolume(const TZAVolumeNumberInfo& Other) const;

  // The volume a disk number read from an archive names. A number no
  // archive reaches stands for the highest volume there may be, so that the
  // volume after any volume still has a number.
  static int OfDisk(std::uint64_t Disk);
  static constexpr int kHighest = INT32_MAX - 1;

  static TZAVolumeNumberInfo First();
  static TZAVolumeNumberInfo Last(int LastNumber = -1);
  static TZAVolumeNumberInfo Custom(int Number);

private:
  TZAVolumeKind FKind = TZAVolumeKind::vkUnknown;
  int FVolumeNumber = -1;
  int FLastVolumeNumber = -1;
};

// Reads an archive's bytes from a volume and offset onwards, continuing with
// the next volumes as each one ends; positions are counted from the start.
// Only moving back to the start (a re-read) and forward are supported.
class TZAVolumeReader : public TStream {
public:
  TZAVolumeReader(TZABaseArchiver* Archiver, int Volume, std::int64_t Offset);
  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void*, std::int64_t) override { return 0; }
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;

private:
  void Restart();
  TZABaseArchiver* FArchiver;  // raw: one call
  int FVolume;
  std::int64_t FOffset;
  std::int64_t FPosition = 0;
};
