// TZAVolumeNumberInfo, TZAVolumeReader and the volume operations of
// TZABaseArchiver.

#include "components/zip/ZAVolumes.h"

#include <algorithm>
#include <vector>

#include "components/zip/ZADialogs.h"
#include "components/zip/ZADirManager.h"
#include "components/zip/ZAException.h"
#include "components/zip/ZipArchiver.h"
#include "framework/core/FileSystem.h"
#include "framework/core/Storage.h"
#include "framework/core/Streams.h"

namespace {

// OpenBlankVolume creates a volume only where strictly more than this many bytes are free.
// Otherwise it reports a full disk.
constexpr std::int64_t kMinFreeSpace = 65536;
// Upper bound of CopyToVolumes' buffer. A Count of 300 takes a 300-byte buffer, and 5,000,000
// takes 1,000,000 bytes read five times.
constexpr std::int64_t kCopyChunk = 1000000;
// A compression method of this value makes VolumeFileName use the .ZA and .F extensions instead of
// .ZIP and .z.
constexpr std::uint16_t kMethodBlockFormat = 255;

// Asks with OK and Cancel; true when OK.
bool AskOk(const String& text) { return ZAMessageDlg(text, {TZAButton::OK, TZAButton::Cancel}) == TZAButton::OK; }

// The existing file that a name stands for, found without regard to letter
// case (archives made on Windows name their volumes in either case).
String ExistingVolume(const String& name) {
  // The exact name is tried first, and the search runs only when that fails. A match keeps the
  // folder as given and takes the file name as found on disk. When nothing matches, the result
  // stays empty.
  if (FileExists(name)) return name;
  TSearchRec found;
  String result;
  if (FindFirst(name, faAnyFile & ~faDirectory, found) == 0) result = ExtractFilePath(name) + found.Name;
  FindClose(found);
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------
// TZAVolumeNumberInfo

bool TZAVolumeNumberInfo::IsLast() const {
  // A known last number decides by number alone: with the last number 3, volume 3 is last whatever
  // its kind. While the last number is -1, only the kind vkLast counts.
  return FLastVolumeNumber >= 0 ? FVolumeNumber == FLastVolumeNumber : FKind == TZAVolumeKind::vkLast;
}

void TZAVolumeNumberInfo::SetFirst() {
  FVolumeNumber = 0;
  FKind = TZAVolumeKind::vkFirst;
}

void TZAVolumeNumberInfo::SetLast() {
  // Copies the last number, which is -1 while unknown; the kind alone then marks the reference.
  FVolumeNumber = FLastVolumeNumber;
  FKind = TZAVolumeKind::vkLast;
}

void TZAVolumeNumberInfo::SetCustom(int Number) {
  FVolumeNumber = Number;
  FKind = TZAVolumeKind::vkCustom;
}

// Returns to the state of a default-constructed reference, with both numbers unknown.
void TZAVolumeNumberInfo::Reset() {
  FKind = TZAVolumeKind::vkUnknown;
  FVolumeNumber = FLastVolumeNumber = -1;
}

// Two first or two last references match whatever their numbers. If either number is unknown, the
// kind and number must both agree, so Last() against Custom(3) differs. Otherwise numbers decide,
// so First() matches Custom(0).
bool TZAVolumeNumberInfo::SameVolume(const TZAVolumeNumberInfo& Other) const {
  if (FKind == TZAVolumeKind::vkLast && Other.FKind == TZAVolumeKind::vkLast) return true;
  if (FKind == TZAVolumeKind::vkFirst && Other.FKind == TZAVolumeKind::vkFirst) return true;
  if (FVolumeNumber < 0 || Other.FVolumeNumber < 0) return FKind == Other.FKind && FVolumeNumber == Other.FVolumeNumber;
  return FVolumeNumber == Other.FVolumeNumber;
}

// Clamped to kHighest, one below INT32_MAX, so adding 1 for the next volume cannot overflow int. A
// disk number of 4,294,967,295 gives kHighest.
int TZAVolumeNumberInfo::OfDisk(std::uint64_t Disk) {
  return static_cast<int>(std::min<std::uint64_t>(Disk, kHighest));
}

TZAVolumeNumberInfo TZAVolumeNumberInfo::First() {
  TZAVolumeNumberInfo info;
  info.SetFirst();
  return info;
}

// The last number is set before SetLast copies it: Last(4) gives volume 4 of kind vkLast, while
// Last() gives -1.
TZAVolumeNumberInfo TZAVolumeNumberInfo::Last(int LastNumber) {
  TZAVolumeNumberInfo info;
  info.FLastVolumeNumber = LastNumber;
  info.SetLast();
  return info;
}

TZAVolumeNumberInfo TZAVolumeNumberInfo::Custom(int Number) {
  TZAVolumeNumberInfo info;
  info.SetCustom(Number);
  return info;
}

// ---------------------------------------------------------------------------
// TZAVolumeReader

TZAVolumeReader::TZAVolumeReader(TZABaseArchiver* Archiver, int Volume, std::int64_t Offset)
    : FArchiver(Archiver), FVolume(Volume), FOffset(Offset) {
  Restart();
}

// OpenVolume may prompt for the volume, and it does nothing if that volume is already open. The
// position is therefore set explicitly, because other reads may have moved the shared archive
// stream.
void TZAVolumeReader::Restart() {
  FArchiver->OpenVolume(TZAVolumeNumberInfo::Custom(FVolume));
  FArchiver->ArchiveStream()->SetPosition(FOffset);
  FPosition = 0;
}

std::int64_t TZAVolumeReader::Read(void* Buffer, std::int64_t Count) {
  // The archiver's ReadAcrossVolumes may open later volumes. A short count therefore means the
  // data ran out, not merely the volume.
  const std::int64_t got = FArchiver->ReadAcrossVolumes(Buffer, Count);
  FPosition += got;
  return got;
}

std::int64_t TZAVolumeReader::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  // soBeginning and soCurrent give a target, while soEnd leaves the position unchanged. Moving
  // back re-reads from the start: at 100, Seek(40, soBeginning) restarts and reads 40 bytes.
  const std::int64_t target = Origin == TSeekOrigin::soCurrent ? FPosition + Offset : Offset;
  if (Origin == TSeekOrigin::soEnd || target == FPosition) return FPosition;
  if (target < FPosition) Restart();
  std::vector<char> skip(64 * 1024);
  while (FPosition < target) {
    const std::int64_t got = Read(skip.data(), std::min<std::int64_t>(target - FPosition, skip.size()));
    // A read of nothing ends the skip, so the position returned may fall short of the target.
    if (got <= 0) break;
  }
  return FPosition;
}

// ---------------------------------------------------------------------------
// Sizes and names

std::int64_t TZASpanningOptions::VolumeSizeFor(const TZAVolumeNumberInfo& Volume) const {
  // Only volume 0 uses FirstVolumeSize, and only when it is positive. Callers treat a negative
  // size as no limit.
  if (Volume.VolumeNumber() == 0 && FFirstVolumeSize > 0) return FFirstVolumeSize;
  // Indexed by the TZAVolumeSize value. The first value gives -1, meaning no limit. The vsCustom
  // slot is never read, because that value returns FCustomVolumeSize.
  static constexpr std::int64_t kSizes[] = {-1,         0,          1457664,    104857600,  209715200,
                                            262144000, 629145600, 681574400, 734003200, 4928307200LL};
  return FVolumeSize == TZAVolumeSize::vsCustom ? FCustomVolumeSize : kSizes[static_cast<int>(FVolumeSize)];
}

bool TZABaseArchiver::HasSelfExtractor() const {
  // Any of three signs is enough: a stub measured by the directory manager, a stub that has been
  // set, or ".exe" in the lower-cased extension, so "a.EXE" qualifies.
  return (FDirManager && FDirManager->StubSize() > 0) || !FSFXStub.empty() ||
         Pos(".exe", LowerCase(ExtractFileExt(FFileName))) > 0;
}

// Number -1 names the last volume; 0 and up are volumes counted from 0. For "/d/pack.zip" and
// Number 1, splitting gives "/d/pack_002.zip" with advanced naming, or "/d/pack.z02" without it.
String TZABaseArchiver::VolumeFileName(int Number, bool MustExist) const {
  const String path = ExtractFilePath(FFileName);
  const String ext = ExtractFileExt(FFileName);
  const String name = ExtractFileName(FFileName).substr(0, ExtractFileName(FFileName).size() - ext.size());
  const bool blockFormat = FCompressionMethod == kMethodBlockFormat;
  // Counted from 1 in names: one past any volume number.
  const std::int64_t counted = static_cast<std::int64_t>(Number) + 1;
  // Padded to at least three digits: 2 gives "002", while 1000 gives "1000".
  const String numbered = path + name + "_" + Format("%.3u", {counted});
  // With a self-extractor, the first split volume takes the .exe name, so the last is renamed:
  // "/d/setup.exe" gives "/d/setup.ZIP". Otherwise the last volume is the archive's own name.
  if (Number == -1) {
    if (FSpanningMode == TZASpanningMode::smSplitting && HasSelfExtractor())
      return path + name + (blockFormat ? ".ZA" : ".ZIP");
    return FFileName;
  }
  // Each spanned volume is on its own disk, so its name depends only on the naming mode. When
  // reading, the other naming is used if the preferred name is missing and the other exists.
  if (FSpanningMode == TZASpanningMode::smSpanning) {
    const String spannedExt = HasSelfExtractor() ? String(".exe") : ext;
    const String advanced = numbered + spannedExt;
    const String plain = path + name + spannedExt;
    const String first = FSpanningOptions->AdvancedNaming() ? advanced : plain;
    const String other = FSpanningOptions->AdvancedNaming() ? plain : advanced;
    if (MustExist && !FileExists(first) && FileExists(other)) return other;
    return first;
  }
  if (Number == 0 && HasSelfExtractor()) return path + name + ".exe";
  // Zip volumes are named in lower case, as other zip programs look for
  // them where names are case-sensitive; any case is found when reading.
  const String result = FSpanningOptions->AdvancedNaming()
                            ? numbered + ext
                            : path + name + (blockFormat ? ".F" : ".z") + Format("%.2d", {counted});
  if (!MustExist) return result;
  const String existing = ExistingVolume(result);
  // If no file matches in any case, the built name is returned, so the caller's FileExists then
  // fails on it.
  return existing.empty() ? result : existing;
}

// ---------------------------------------------------------------------------
// Volume events and their default answers

void TZABaseArchiver::DoRequestBlankVolume(int VolumeNumber, String& VolumeFileName, bool& Cancel) {
  Cancel = false;
  // A handler replaces the default entirely. Without one, splitting creates the volume without
  // asking. VolumeNumber is counted from 1.
  if (OnRequestBlankVolume) return Fire(OnRequestBlankVolume, VolumeNumber, VolumeFileName, Cancel);
  if (FSpanningMode == TZASpanningMode::smSpanning) Cancel = !AskOk(Format("Please insert a blank disk #%d", {VolumeNumber}));
}

void TZABaseArchiver::DoRequestFirstVolume(String& VolumeFileName, bool& Cancel) {
  Cancel = false;
  // A handler is passed 1 as the volume number. The default asks on spanning and then looks up
  // volume 0 by name. Otherwise it cancels only when the file is missing and the archive is not
  // being created.
  if (OnRequestFirstVolume) return Fire(OnRequestFirstVolume, 1, VolumeFileName, Cancel);
  if (FSpanningMode == TZASpanningMode::smSpanning) {
    Cancel = !AskOk("Please insert the first disk");
    VolumeFileName = this->VolumeFileName(0, true);
  } else {
    Cancel = !FileExists(VolumeFileName) && FOpenMode != zaopen::Create;
  }
}

void TZABaseArchiver::DoRequestLastVolume(String& VolumeFileName, bool& Cancel) {
  Cancel = false;
  // A handler is passed 0 as the volume number. On spanning the default keeps asking until the
  // named file is on the inserted disk or the user cancels.
  if (OnRequestLastVolume) return Fire(OnRequestLastVolume, 0, VolumeFileName, Cancel);
  if (FSpanningMode != TZASpanningMode::smSpanning) {
    Cancel = !FileExists(VolumeFileName);
    return;
  }
  Cancel = !AskOk("Please insert the last disk");
  while (!Cancel && !FileExists(VolumeFileName))
    Cancel = !AskOk(
        Format("File '%s' not found on inserted disk. Please insert last disk with required file", {VolumeFileName}));
}

void TZABaseArchiver::DoRequestMiddleVolume(int VolumeNumber, String& VolumeFileName, bool& Cancel) {
  Cancel = false;
  if (OnRequestMiddleVolume) return Fire(OnRequestMiddleVolume, VolumeNumber, VolumeFileName, Cancel);
  if (FSpanningMode == TZASpanningMode::smSpanning) {
    Cancel = !AskOk(Format("Please insert disk #%d", {VolumeNumber}));
    // VolumeNumber is counted from 1 and names from 0: disk #3 is VolumeFileName(2).
    VolumeFileName = this->VolumeFileName(VolumeNumber - 1, true);
  } else {
    Cancel = !FileExists(VolumeFileName);
  }
}

void TZABaseArchiver::DoDiskFull(int VolumeNumber, const String& VolumeFileName, bool& Cancel) {
  // Cancel starts true, so splitting without a handler gives up on a full disk at once. Spanning
  // asks, quoting that volume's limit: VolumeNumber 1 is volume 0, which uses FirstVolumeSize when
  // it is set.
  Cancel = true;
  if (OnDiskFull) return Fire(OnDiskFull, VolumeNumber, VolumeFileName, Cancel);
  if (FSpanningMode != TZASpanningMode::smSpanning) return;
  const std::int64_t limit = FSpanningOptions->VolumeSizeFor(TZAVolumeNumberInfo::Custom(VolumeNumber - 1));
  Cancel = !AskOk(Format("Disk is full. Required free space: %d bytes, but available only: %d bytes. Clean the disk or "
                         "find another blank disk",
                         {limit, FreeSpace(VolumeFileName)}));
}

// ---------------------------------------------------------------------------
// Opening volumes

void TZABaseArchiver::OpenArchiveFile(const String& Name, std::uint16_t Mode) {
  // The previous owned stream is closed first. Create maps to fmCreate, and other modes pass
  // through as they are. The TFileStream constructor's EStreamError propagates, and OpenVolume
  // turns it into CannotOpenFile. FWorkingFileName is what FreeSpace and FinishVolumes use.
  CloseArchiveStream();
  // A pipe or device at an archive's or volume's name is refused at once: it
  // would be waited on, or swallow what is written to it.
  FOwnedStream = std::make_unique<TFileStream>(Name, (Mode == zaopen::Create ? fmCreate : Mode) | fmRegularFileOnly);
  FArchiveStream = FOwnedStream.get();
  FWorkingFileName = Name;
}

void TZABaseArchiver::CloseArchiveStream() {
  // A stream attached from outside is not owned; it keeps FArchiveStream and is not freed here.
  if (FOwnedStream && FArchiveStream == FOwnedStream.get()) FArchiveStream = nullptr;
  FOwnedStream.reset();
}

bool TZABaseArchiver::IsRemovableDrive(const String& FileName) {
  // There are no drive letters here: only what the system reports counts.
  return IsRemovableMedia(FileName);
}

void TZABaseArchiver::FlushArchiveFile() {
  // Only streams with a file handle are flushed; a memory stream has nothing to flush.
  if (const auto* file = dynamic_cast<const THandleStream*>(FArchiveStream)) FlushFileBuffers(*file);
}

std::int64_t TZABaseArchiver::FreeSpace(const String& FileName) {
  const String folder = ExtractFilePath(ExpandFileName(FileName));
  // A name with no folder is expanded first. If the folder is still empty, the current directory
  // is measured.
  return DiskFreeBytes(folder.empty() ? GetCurrentDir() : folder);
}

void TZABaseArchiver::OpenVolume(const TZAVolumeNumberInfo& Volume) {
  // Without volumes there is one file, opened once, and any reference is simply recorded.
  if (FSpanningMode == TZASpanningMode::smNone) {
    if (!FArchiveStream) OpenArchiveFile(FFileName, FOpenMode);
    FCurrentVolume = Volume;
    return;
  }
  // When creating, every request opens a new blank volume. First() gives 0 and an unknown Last()
  // gives -1, and the max clamps either one to 0.
  if (FOpenMode == zaopen::Create) return OpenBlankVolume(std::max(Volume.VolumeNumber(), 0));
  const int last = FCurrentVolume.LastVolumeNumber();
  if (FArchiveStream && Volume.SameVolume(FCurrentVolume)) return;
  // The last volume is wanted either by kind or by matching the known last number. It is then
  // asked for as -1, so VolumeFileName gives the archive's own name.
  const bool wantLast = Volume.Kind() == TZAVolumeKind::vkLast || (last >= 0 && Volume.VolumeNumber() == last);
  const int number = wantLast ? -1 : std::max(Volume.VolumeNumber(), 0);
  // Asked again until the volume is there or the user gives up.
  while (true) {
    String name = VolumeFileName(number, true);
    bool cancel = false;
    if (number == 0)
      DoRequestFirstVolume(name, cancel);
    else if (wantLast)
      DoRequestLastVolume(name, cancel);
    else
      DoRequestMiddleVolume(number + 1, name, cancel);
    // Without spanning an empty name stops the search. Otherwise a name that is missing leads to
    // asking again.
    if (cancel || (name.empty() && FSpanningMode != TZASpanningMode::smSpanning)) break;
    if (!name.empty() && FileExists(name)) {
      // A volume that is there but cannot be opened (a pipe, a device, no
      // permission) fails as the engine's own error, as a missing one does:
      // the entry that needed it fails, the others go on.
      try {
        OpenArchiveFile(name, FOpenMode);
      } catch (const EStreamError&) {
        throw EZAException::CreateFmt(zaerr::CannotOpenFile, this, {name});
      }
      // For a known last number the reference becomes custom with the real number, so
      // ReadAcrossVolumes can step on from it. With last 3: Last(3), then SetCustom(3) gives
      // vkCustom 3. While unknown it stays vkLast -1.
      FCurrentVolume = wantLast ? TZAVolumeNumberInfo::Last(last) : TZAVolumeNumberInfo::Custom(number);
      FCurrentVolume.SetLastVolumeNumber(last);
      if (wantLast && last >= 0) FCurrentVolume.SetCustom(last);
      return;
    }
  }
  // The loop is left only by a cancel; success returns from inside it.
  throw EZAException(zaerr::VolumeCancelled, this);
}

void TZABaseArchiver::OpenBlankVolume(int Number) {
  const int last = FCurrentVolume.LastVolumeNumber();
  // The previous volume is closed before the user is asked to change disks, so its data must
  // already be written; WriteToVolumes flushes it first.
  CloseArchiveStream();
  const TZAVolumeNumberInfo volume = TZAVolumeNumberInfo::Custom(Number);
  while (true) {
    String name = VolumeFileName(Number, false);
    bool cancel = false;
    DoRequestBlankVolume(Number + 1, name, cancel);
    if (cancel) break;
    const std::int64_t free = FreeSpace(name);
    const std::int64_t limit = FSpanningOptions->VolumeSizeFor(volume);
    // More than 64 KiB must be free. Spanning with a limit needs the volume's whole size free as
    // well: with a 1,457,664 limit and 1,000,000 free, the disk counts as full. Splitting needs
    // only the 64 KiB.
    if (free > kMinFreeSpace && (limit < 0 || FSpanningMode != TZASpanningMode::smSpanning || free >= limit)) {
      OpenArchiveFile(name, zaopen::Create);
      FVolumesMade.push_back(name);
      FCurrentVolume = volume;
      FCurrentVolume.SetLastVolumeNumber(last);
      // Only removable disks are labelled, never the disk the system runs
      // from; one that cannot be labelled is used all the same.
      if (FSpanningMode == TZASpanningMode::smSpanning && IsRemovableDrive(name))
        SetVolumeLabel(name, Format("pkback# %.3d", {Number + 1}));
      return;
    }
    // If the full disk is not cancelled, the loop asks for a blank volume again.
    DoDiskFull(Number + 1, name, cancel);
    if (cancel) break;
  }
  throw EZAException(zaerr::VolumeCancelled, this);
}

// ---------------------------------------------------------------------------
// Writing and reading across volumes

// Whether a block that does not fit the current volume, which holds nothing
// yet, goes to the next one: only when it is this volume's own size limit
// that is short (a small first volume), and the next volume's is not.
bool TZABaseArchiver::NextVolumeTakes(std::int64_t Needed, std::int64_t Free) const {
  const int number = FCurrentVolume.VolumeNumber();
  // There is no number past kHighest. When the disk itself is short, a later volume on it does not
  // help either.
  if (number >= TZAVolumeNumberInfo::kHighest || Free < Needed) return false;
  const std::int64_t limit = FSpanningOptions->VolumeSizeFor(FCurrentVolume);
  const std::int64_t next = FSpanningOptions->VolumeSizeFor(TZAVolumeNumberInfo::Custom(number + 1));
  // With a first-volume size of 1000, later volumes of 1,457,664 and Needed 5000, the next volume
  // takes the data.
  return limit >= 0 && limit < Needed && (next < 0 || next >= Needed);
}

// Collect holds bytes in memory that count against this volume's room and are written to it before
// it is closed. A Minimum of 0 or more demands room for Minimum plus all remaining bytes, or
// nothing is placed here. The return is the count accepted, which is short when a write fails or
// no volume can take the rest.
std::int64_t TZABaseArchiver::WriteToVolumes(const void* Buffer, std::int64_t Count, TMemoryStream* Collect,
                                             std::int64_t Minimum) {
  if (FSpanningMode == TZASpanningMode::smNone) return FArchiveStream->Write(Buffer, Count);
  const auto* bytes = static_cast<const char*>(Buffer);
  std::int64_t written = 0;
  while (written < Count) {
    const std::int64_t collected = Collect ? Collect->Size() : 0;
    const std::int64_t free = FreeSpace(FWorkingFileName) - collected;
    std::int64_t room = free;
    const std::int64_t limit = FSpanningOptions->VolumeSizeFor(FCurrentVolume);
    // Room is the smaller of the disk space and what the limit leaves. A 1,457,664 limit with
    // 1,400,000 written and 7,664 collected leaves 50,000.
    if (limit >= 0) room = std::min(room, limit - FArchiveStream->Size() - collected);
    if (room < 0) break;
    const std::int64_t remaining = Count - written;
    // A Minimum of -1 splits data across volumes. With Minimum 0, 60,000 remaining bytes and
    // 50,000 of room, nothing is placed and the next volume is opened.
    const bool fits = Minimum < 0 || room >= Minimum + remaining;
    std::int64_t placed = 0;
    if (fits) {
      placed = std::min(room, remaining);
      TStream* target = Collect ? static_cast<TStream*>(Collect) : FArchiveStream;
      if (placed > 0 && target->Write(bytes + written, placed) != placed) break;
      written += placed;
    }
    if (written == Count) break;
    // Moving on from a volume that holds nothing would leave it empty. That is allowed only when
    // NextVolumeTakes agrees, asking for 1 byte when the data merely found no room.
    const bool empty = FArchiveStream->Size() == 0 && collected == 0 && placed == 0;
    if (empty && !NextVolumeTakes(fits ? 1 : Minimum + remaining, free)) break;
    if (Collect) {
      // What was collected goes onto this volume before it is closed.
      Collect->SaveToStream(FArchiveStream);
      Collect->Clear();
    }
    // The disk is about to be changed: what it holds must be on it.
    if (FSpanningMode == TZASpanningMode::smSpanning) FlushArchiveFile();
    OpenBlankVolume(FCurrentVolume.VolumeNumber() + 1);
  }
  return written;
}

void TZABaseArchiver::WriteExact(const void* Buffer, std::int64_t Count, TMemoryStream* Collect, std::int64_t Minimum) {
  if (WriteToVolumes(Buffer, Count, Collect, Minimum) != Count) throw EZAException(zaerr::WriteError, this);
}

// Returns false when a progress handler cancels. A source that ends early throws WriteError. The
// buffer is at least 1 byte, and a Count of 0 fires only start and end. A Count of 2,500,000 reads
// three times and reports 40, 80 and 100.
bool TZABaseArchiver::CopyToVolumes(TStream* Source, std::int64_t Count, bool ReportProgress) {
  bool cancel = false;
  if (ReportProgress) DoCopyTempFileProgress(0, TZAProgressPhase::ppStart, cancel);
  std::vector<char> buffer(static_cast<size_t>(std::min<std::int64_t>(std::max<std::int64_t>(Count, 1), kCopyChunk)));
  for (std::int64_t done = 0; done < Count && !cancel;) {
    const std::int64_t got = Source->Read(buffer.data(), std::min<std::int64_t>(Count - done, buffer.size()));
    if (got <= 0) throw EZAException(zaerr::WriteError, this);
    WriteExact(buffer.data(), got);
    done += got;
    if (ReportProgress) DoCopyTempFileProgress(done * 100.0 / Count, TZAProgressPhase::ppProcess, cancel);
  }
  if (ReportProgress && !cancel) DoCopyTempFileProgress(100, TZAProgressPhase::ppEnd, cancel);
  return !cancel;
}

// Fills Buffer as far as it can, moving to the next volume's start whenever the current one ends.
// It stops without volumes, at kHighest, or at the known last volume. While the last number is
// unknown it keeps opening volumes, and a cancel there throws VolumeCancelled.
std::int64_t TZABaseArchiver::ReadAcrossVolumes(void* Buffer, std::int64_t Count) {
  auto* bytes = static_cast<char*>(Buffer);
  std::int64_t done = 0;
  while (done < Count) {
    const std::int64_t got = FArchiveStream->Read(bytes + done, Count - done);
    if (got > 0) {
      done += got;
      continue;
    }
    const int last = FCurrentVolume.LastVolumeNumber();
    const int current = FCurrentVolume.VolumeNumber();
    if (FSpanningMode == TZASpanningMode::smNone || current >= TZAVolumeNumberInfo::kHighest ||
        (last >= 0 && current >= last))
      break;
    OpenVolume(TZAVolumeNumberInfo::Custom(current + 1));
    FArchiveStream->SetPosition(0);
  }
  return done;
}

String TZABaseArchiver::CheckLastVolumeTarget() const {
  const String last = VolumeFileName(-1, false);
  CheckWritableTarget(last, last);
  return last;
}

void TZABaseArchiver::FinishVolumes() {
  if (FSpanningMode == TZASpanningMode::smNone) return;
  // The volume written last is the last one: reading finds it by the
  // archive's own name.
  FCurrentVolume.SetLastVolumeNumber(FCurrentVolume.VolumeNumber());
  // If the volume was already written under the archive's own name, there is nothing to rename.
  if (FWorkingFileName == FFileName) return;
  const String last = CheckLastVolumeTarget();
  const String working = FWorkingFileName;
  CloseArchiveStream();
  // An existing file at the last name is replaced by the renamed volume, which is then reopened
  // read-write under its new name. FFinishedVolume keeps the name it had.
  if (FileExists(last)) DeleteFile(last);
  if (!RenameFile(working, last)) throw EZAException::CreateFmt(zaerr::CannotCreateFile, this, {last});
  FFinishedVolume = working;
  OpenArchiveFile(last, fmOpenReadWrite | fmShareDenyNone);
}

// ---------------------------------------------------------------------------
// Deciding the kind of an existing archive

bool TZABaseArchiver::ProbeFoundEndRecord() {
  // The previous manager is replaced. FRepair is cleared only for the HasEndRecord check and then
  // restored.
  FDirManager = std::make_unique<TZADirManager>(FArchiveStream, this, false);
  const bool repair = FRepair;
  FRepair = false;
  const bool found = FDirManager->HasEndRecord();
  FRepair = repair;
  return found;
}

void TZABaseArchiver::DecideSpanningMode(bool Found) {
  if (!Found) {
    // With no end record, removable media mean spanning, so another disk is asked for. Anything
    // else means none, which ends ProbeVolumes' loop.
    FSpanningMode = IsRemovableDrive(FFileName) ? TZASpanningMode::smSpanning : TZASpanningMode::smNone;
    return;
  }
  const int thisDisk = FDirManager->EndRecord().ThisDisk;
  if (thisDisk == 0) {
    FSpanningMode = TZASpanningMode::smNone;
    return;
  }
  // The volume before the last, under either naming, tells a split archive.
  const bool naming = FSpanningOptions->AdvancedNaming();
  FSpanningMode = TZASpanningMode::smSplitting;
  // The last volume is numbered thisDisk, so the one before it is thisDisk - 1. For "/d/a.zip" and
  // thisDisk 2, "/d/a_002.zip" and "/d/a.z02" are tried. The naming that matched is kept.
  for (const bool advanced : {naming, !naming}) {
    FSpanningOptions->SetAdvancedNaming(advanced);
    if (FileExists(VolumeFileName(thisDisk - 1, true))) {
      FCurrentVolume.SetLastVolumeNumber(thisDisk);
      FCurrentVolume.SetCustom(thisDisk);
      return;
    }
  }
  FSpanningOptions->SetAdvancedNaming(naming);
  // Without the earlier volume, an archive with ".exe" in its name is read as a single file, and
  // anything else as spanned.
  FSpanningMode = Pos(".exe", LowerCase(FFileName)) > 0 ? TZASpanningMode::smNone : TZASpanningMode::smSpanning;
  FCurrentVolume.SetLastVolumeNumber(thisDisk);
}

void TZABaseArchiver::ProbeVolumes() {
  FSpanningMode = TZASpanningMode::smNone;
  FCurrentVolume.Reset();
  // A self-extractor is probed in two places: first its own file, then the split last volume
  // beside it.
  if (LowerCase(ExtractFileExt(FFileName)) == ".exe") {
    OpenVolume(TZAVolumeNumberInfo::Last());
    if (ProbeFoundEndRecord()) return DecideSpanningMode(true);
    // Splitting is set only while the name is built, because only then does VolumeFileName(-1)
    // give the .ZIP or .ZA name.
    FSpanningMode = TZASpanningMode::smSplitting;
    const String last = VolumeFileName(-1, true);
    FSpanningMode = TZASpanningMode::smNone;
    if (!FileExists(last)) return;
    OpenArchiveFile(last, FOpenMode);
    return DecideSpanningMode(ProbeFoundEndRecord());
  }
  bool found = false;
  // Repeated from a clean state while no end record is found and the mode is not none, which
  // happens only with spanning, asking for another disk each time.
  do {
    FDirManager.reset();
    CloseArchiveStream();
    FCurrentVolume.Reset();
    if (!FileExists(FFileName) && IsRemovableDrive(FFileName)) FSpanningMode = TZASpanningMode::smSpanning;
    OpenVolume(TZAVolumeNumberInfo::Last());
    found = ProbeFoundEndRecord();
    DecideSpanningMode(found);
  } while (!found && FSpanningMode != TZASpanningMode::smNone);
}
