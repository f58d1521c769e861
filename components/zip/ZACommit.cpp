// Update transactions of TZABaseArchiver: changes are collected in the
// directory and written in one pass by the outermost EndUpdate. The commit
// keeps the unchanged front of the archive in place, copies the rest to a
// temporary file, writes new and changed entries, copies the unchanged ones
// back and writes a new directory; on any failure, cancel or abort it puts
// the archive and the directory back as they were.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "components/zip/ZACompression.h"
#include "components/zip/ZADirManager.h"
#include "components/zip/ZAException.h"
#include "components/zip/ZAFormat.h"
#include "components/zip/ZAPackAhead.h"
#include "components/zip/ZAPaths.h"
#include "components/zip/ZipArchiver.h"
#include "framework/core/FileSystem.h"
#include "framework/core/ScopeGuard.h"

namespace {

constexpr std::size_t kMaxSourcePath = 259;

bool RewritesRecord(TZAProcessOperation op) {
  return op != TZAProcessOperation::poRename && op != TZAProcessOperation::poChangeAttr &&
         op != TZAProcessOperation::poChangeComment;
}

// Where a local record lies: its volume (always 0 in a single-file archive,
// whatever the entry claims) and its offset there.
struct TRecordPlace {
  int Disk = 0;
  std::int64_t Offset = 0;
  auto operator<=>(const TRecordPlace&) const = default;
};

TRecordPlace PlaceOf(const TDirItem& Item, bool OneFile) {
  return {OneFile ? 0 : TZAVolumeNumberInfo::OfDisk(Item.DiskNumber()),
          static_cast<std::int64_t>(std::min<std::uint64_t>(Item.LocalHeaderOffset(), INT64_MAX))};
}

// Where the commit cuts when the roll-back entries from First on change: at
// the earliest of their local records. A directory need not list its
// entries in the order of their records, so that is not always First's.
TRecordPlace FirstRecordFrom(const TZADirArray& Old, int First, bool OneFile) {
  TRecordPlace cut = PlaceOf(Old.ItemRef(First), OneFile);
  for (int i = First + 1; i < Old.Count(); ++i) cut = std::min(cut, PlaceOf(Old.ItemRef(i), OneFile));
  return cut;
}

// A temporary file that is removed with the object.
struct TTempFile {
  String Name;
  std::unique_ptr<TFileStream> Stream;
  ~TTempFile() {
    Stream.reset();
    if (!Name.empty()) DeleteFile(Name);
  }
};

// Makes File a new temporary file in Folder (the system's when empty),
// open for reading and writing.
void OpenTempFile(TTempFile& File, const String& Folder, const TComponent* Archiver) {
  File.Name = GetTempFileName(Folder.empty() ? GetTempPath() : IncludeTrailingPathDelimiter(Folder), "FC");
  if (File.Name.empty()) throw EZAException::CreateFmt(zaerr::CannotCreateFile, Archiver, {Folder});
  File.Stream = std::make_unique<TFileStream>(File.Name, fmOpenReadWrite);
}

// A volume of an existing multi-volume archive as the commit found it.
struct TOldVolume {
  String File;
  std::int64_t Size = 0;
};

}  // namespace

// What a commit has done so far: what putting the archive back needs.
struct TZABaseArchiver::TCommitState {
  enum class TStage {
    Planned,  // nothing written: only the directory is new
    Cut,      // the archive is cut and its tail copied aside
    Written,  // the new archive is final; what remains is flushing it
  };
  TStage Stage = TStage::Planned;
  // Where the archive was cut. The tail copy holds what followed: in a
  // single file up to its end, in a multi-volume archive up to the end of
  // its last volume.
  TRecordPlace Cut;
  TTempFile Tail;
  // A multi-volume archive: the cut volume's file while the commit writes
  // it, and the volumes from the cut one on as they were (none for an
  // archive being created).
  String CutFile;
  std::vector<TOldVolume> OldVolumes;
  // What the end records said before the commit.
  TZADirManager::TEndRecords Ends;

  // The base an old record's offset counts from in the tail copy, or false
  // when its volume is not in the tail.
  bool TailBase(const TDirItem& Old, std::int64_t& Base) const {
    Base = Cut.Offset;
    if (OldVolumes.empty()) return true;
    const int volume = TZAVolumeNumberInfo::OfDisk(Old.DiskNumber()) - Cut.Disk;
    if (volume < 0 || volume >= static_cast<int>(OldVolumes.size())) return false;
    for (int k = 0; k < volume; ++k) Base -= OldVolumes[static_cast<size_t>(k)].Size;
    return true;
  }
};

void TZABaseArchiver::BeginUpdate() {
  const bool spanned = FSpanningMode != TZASpanningMode::smNone;
  if (spanned && FTransactionCommitted) throw EZAException(zaerr::MultipleTransactions);
  if (FUpdateCount == 0) {
    if (!FActive) {
      // AfterOpen's handler may close or free the archiver again.
      const TLiveGuard alive(this);
      OpenArchiveAuto();
      if (!alive || !FActive) throw EAbort("Operation aborted");
    }
    // The disks of an existing spanned archive are out of reach but for the
    // one inserted: a commit could not put back what it changed on them.
    if (FSpanningMode == TZASpanningMode::smSpanning && FOpenMode != zaopen::Create)
      throw EZAException(zaerr::SpannedChange, this);
    if ((FOpenMode & zaopen::AccessMask) == 0 && FOwnedStream && FArchiveStream == FOwnedStream.get())
      throw EZAException(zaerr::ReadOnlyArchive, this);
    TZADirArray& dir = FDirManager->Dir();
    for (int i = 0; i < dir.Count(); ++i) dir.ItemRef(i).Pending = false;
    FDirManager->RollbackDir().Assign(dir);
  }
  ++FUpdateCount;
}

void TZABaseArchiver::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (FUpdateCount > 1) {
    --FUpdateCount;
    return;
  }
  FTransactionCommitted = true;
  const bool created = FOpenMode == zaopen::Create;
  const TLiveGuard alive(this);
  Commit();
  if (alive && created && FSpanningMode != TZASpanningMode::smNone) FOpenMode = zaopen::ReadWrite;
}

void TZABaseArchiver::CancelUpdate() {
  if (FUpdateCount > 0 && FDirManager) FDirManager->Dir().Assign(FDirManager->RollbackDir());
  FUpdateCount = 0;
}

// A handler that closes or frees the archiver in the middle of a commit
// ends it as an abort does: the closing puts the archive back as it was,
// unless the new one is final, and the commit raises EAbort. Once the new
// archive is final (whole, or holding a moved file already removed), the
// closing only flushes it, and the commit ends as it ends.
void TZABaseArchiver::Commit() {
  if (FUpdateCount <= 0) return;
  FUpdateCount = 0;
  TCommitState state;
  const TZABatch batch(this, [this, &state] { UndoCommit(state); });
  try {
    RunCommit(state, batch);
  } catch (const EZABatchEnded&) {
    if (state.Stage == TCommitState::TStage::Written) return;
    throw EAbort("Operation aborted");
  }
}

void TZABaseArchiver::RunCommit(TCommitState& State, const TZABatch& Batch) {
  TZADirArray& dir = FDirManager->Dir();
  TZADirArray& old = FDirManager->RollbackDir();

  FProgress = TZAProgressCounters{};
  FCancel = false;
  FProgressOn = true;
  int firstPending = -1;
  for (int i = 0; i < dir.Count(); ++i) {
    const TDirItem& item = dir.ItemRef(i);
    if (!item.Pending) continue;
    FProgress.BatchBytesTotal += static_cast<std::int64_t>(item.UncompressedSize());
    ++FProgress.FilesTotal;
    if (firstPending < 0) firstPending = i;
  }
  int first = 0;
  const int shorter = std::min(dir.Count(), old.Count());
  while (first < shorter && dir.ItemRef(first).Name == old.ItemRef(first).Name && !dir.ItemRef(first).Pending) ++first;

  const TZAProcessOperation operation =
      firstPending >= 0 ? dir.ItemRef(firstPending).Operation : TZAProcessOperation::poDelete;
  bool cancel = false;
  DoOverallProgress(0, operation, TZAProgressPhase::ppStart, cancel);
  if (cancel) {
    dir.Assign(old);
    return;
  }

  bool aborted = false;
  std::unique_ptr<TZAPackAhead> ahead;
  try {
    std::vector<const TDirItem*> toStore;
    for (int i = first; i < dir.Count(); ++i)
      if (dir.ItemRef(i).Pending && RewritesRecord(dir.ItemRef(i).Operation)) toStore.push_back(&dir.ItemRef(i));
    ahead = TZAPackAhead::Start(this, toStore);
    CutArchive(State, first);
    const bool oneFile = FSpanningMode == TZASpanningMode::smNone;

    // The entries to store are numbered as they were handed to the workers.
    int stores = 0;
    for (int i = 0; i < dir.Count() && !FCancel;) {
      // An entry in front of the first change stays where it is, unless its
      // record lies behind the cut.
      if (i < first && PlaceOf(dir.ItemRef(i), oneFile) < State.Cut) {
        ++i;
        continue;
      }
      bool stored = false;
      int ordinal = dir.ItemRef(i).Pending && RewritesRecord(dir.ItemRef(i).Operation) ? stores++ : -1;
      do {
        FCommitAction = TZAAction::fxaIgnore;
        const TDirItem& item = dir.ItemRef(i);
        if (item.Pending && RewritesRecord(item.Operation)) {
          stored = StoreEntry(i, ahead.get(), ordinal);
          ordinal = -1;  // a retry reads the file afresh
        } else {
          CopyOldRecord(i, State);
        }
      } while (FCommitAction == TZAAction::fxaRetry && !stored);
      if (FCommitAction == TZAAction::fxaAbort) aborted = true;
      if (aborted || FCancel) break;
      TDirItem& item = dir.ItemRef(i);
      if (item.Pending && RewritesRecord(item.Operation) && !stored) {
        // Ignored or skipped: a new entry is dropped, a changed one keeps its old record.
        if (item.Operation == TZAProcessOperation::poAdd) {
          dir.Delete(i);
          continue;
        }
        CopyOldRecord(i, State);
      } else if (stored) {
        ++FProgress.FilesDone;
      }
      ++i;
    }
    ahead.reset();
    if (!FCancel && !aborted) FDirManager->WriteCentralDir(true);
  } catch (...) {
    ahead.reset();
    // Not a scope guard: putting back writes to the disk and may fail too.
    // A closing in the middle put back already; the archiver may be gone.
    if (!Batch.Ended()) UndoCommit(State);
    throw;
  }
  if (!FCancel && !aborted) aborted = !RemoveMovedSources(State);
  if (FCancel || aborted) {
    UndoCommit(State);
    // An abort is a failure, not a quiet success.
    if (aborted) throw EAbort("Operation aborted");
    return;
  }
  for (int i = 0; i < dir.Count(); ++i) dir.ItemRef(i).Pending = false;
  State.Stage = TCommitState::TStage::Written;
  DoOverallProgress(100, operation, TZAProgressPhase::ppEnd, cancel);
  if (FOptions->FlushBuffers()) FlushArchiveFile();
}

// Cuts the archive where the commit starts writing: what lies in front
// stays, what follows is copied aside first (the tail), to be copied back
// record by record, or put back whole.
void TZABaseArchiver::CutArchive(TCommitState& State, int First) {
  const TZADirArray& old = FDirManager->RollbackDir();
  const bool oneFile = FSpanningMode == TZASpanningMode::smNone;
  FVolumesMade.clear();
  FFinishedVolume.clear();
  State.Ends = FDirManager->EndRecords();
  if (First < old.Count()) {
    State.Cut = FirstRecordFrom(old, First, oneFile);
  } else if (old.Count() == 0) {
    State.Cut = {0, FDirManager->StubSize()};
  } else {
    // Where the directory really starts: the end record's offset is off by
    // the size of a stub put in front of the archive afterwards.
    State.Cut = {oneFile ? 0 : FDirManager->CentralDirDisk(), FDirManager->CentralDirOffset()};
  }
  if (!oneFile && FOpenMode != zaopen::Create) {
    CopyVolumesAside(State);
  } else if (oneFile && First < old.Count()) {
    OpenTempFile(State.Tail, FTempDir, this);
    FArchiveStream->SetPosition(State.Cut.Offset);
    const std::int64_t size = FArchiveStream->Size();
    if (size > State.Cut.Offset) State.Tail.Stream->CopyFrom(FArchiveStream, size - State.Cut.Offset);
  }
  State.Stage = TCommitState::TStage::Cut;
  if (State.OldVolumes.empty())
    State.CutFile = FWorkingFileName;
  else
    TakeVolumesApart(State);
  // Which volume is the last is known once the directory is written.
  FCurrentVolume = TZAVolumeNumberInfo::Custom(State.Cut.Disk);
  FArchiveStream->SetSize(State.Cut.Offset);
  FArchiveStream->SetPosition(State.Cut.Offset);
}

// An existing multi-volume archive: its volumes from the cut one on are
// noted as they are, and their bytes from the cut on copied to the tail.
void TZABaseArchiver::CopyVolumesAside(TCommitState& State) {
  const int last = FCurrentVolume.LastVolumeNumber();
  if (State.Cut.Disk > last) throw EZAException(zaerr::IndexCommitOld, this);
  OpenTempFile(State.Tail, FTempDir, this);
  for (int number = State.Cut.Disk; number <= last; ++number) {
    OpenVolume(TZAVolumeNumberInfo::Custom(number));
    const std::int64_t size = FArchiveStream->Size();
    const std::int64_t from = number == State.Cut.Disk ? State.Cut.Offset : 0;
    if (from > size) throw EZAException(zaerr::IndexCommitOld, this);
    FArchiveStream->SetPosition(from);
    State.Tail.Stream->CopyFrom(FArchiveStream, size - from);
    State.OldVolumes.push_back({FWorkingFileName, size});
  }
}

// The volumes after the cut one go (the tail holds them), and the cut one
// is written under its number's name, as a new archive's volumes are, until
// the volume written last takes the archive's own name.
void TZABaseArchiver::TakeVolumesApart(TCommitState& State) {
  CloseArchiveStream();
  for (size_t k = 1; k < State.OldVolumes.size(); ++k) DeleteFile(State.OldVolumes[k].File);
  const String& home = State.OldVolumes.front().File;
  State.CutFile = VolumeFileName(State.Cut.Disk, false);
  if (State.CutFile != home && !RenameFile(home, State.CutFile))
    throw EZAException::CreateFmt(zaerr::CannotCreateFile, this, {State.CutFile});
  OpenArchiveFile(State.CutFile, fmOpenReadWrite | fmShareDenyNone);
}

// After moving entries in: their source files, then their source folders
// (depth first), are removed; a failure goes to the failure event. False
// when it answered abort. Once a source is gone the new archive is final:
// the only place its entry has left.
bool TZABaseArchiver::RemoveMovedSources(TCommitState& State) {
  TZADirArray& dir = FDirManager->Dir();
  const auto removeWith = [&](const String& path, int code, const std::function<bool()>& remove) {
    while (!remove()) {
      const EZAException error = EZAException::CreateFmt(code, this, {path});
      TZAAction action = TZAAction::fxaIgnore;
      DoProcessFileFailure(path, TZAProcessOperation::poMove, error.NativeError(), error.ErrorCode(), error.Message(),
                           action);
      if (action == TZAAction::fxaAbort) return false;
      if (action == TZAAction::fxaIgnore) return true;
    }
    State.Stage = TCommitState::TStage::Written;
    return true;
  };
  for (bool folders : {false, true}) {
    for (int i = 0; i < dir.Count(); ++i) {
      const TDirItem& item = dir.ItemRef(i);
      if (!item.Pending || item.Operation != TZAProcessOperation::poMove || item.IsFolder() != folders) continue;
      const String path = item.SourceFile;
      const bool removed =
          folders ? removeWith(path, zaerr::CannotDeleteFolder, [&] { return RemoveFolderTree(path); })
                  : removeWith(path, zaerr::CannotDeleteFile, [&] {
                      return DeleteFile(path) || (FileSetAttr(path, 0) == 0 && DeleteFile(path));
                    });
      if (!removed) return false;
    }
  }
  return true;
}

// Removes a folder and its sub-folders, depth first; a folder that no
// longer exists counts as removed. A link to a folder is not followed: adding
// did not follow it either, so nothing behind it was moved.
bool TZABaseArchiver::RemoveFolderTree(const String& Folder) {
  const String folder = ExcludeTrailingPathDelimiter(Folder);
  if (!DirectoryExists(folder)) return true;
  TSearchRec found;
  std::vector<String> children;
  for (int r = FindFirst(folder + "/*", faDirectory | faHidden | faSysFile, found); r == 0; r = FindNext(found))
    if ((found.Attr & faDirectory) && !(found.Attr & faSymLink) && found.Name != "." && found.Name != "..")
      children.push_back(folder + "/" + found.Name);
  FindClose(found);
  for (const String& child : children)
    if (!RemoveFolderTree(child)) return false;
  return RemoveDir(folder);
}

bool TZABaseArchiver::StoreEntry(int Index, TZAPackAhead* Ahead, int Ordinal) {
  TDirItem& item = FDirManager->Dir().ItemRef(Index);
  InitCompressionMethod();
  item.Header.Method = item.CompressionMode == 0 ? 0 : FCompressionMethod;
  const bool fromFile = item.Operation == TZAProcessOperation::poAdd || item.Operation == TZAProcessOperation::poMove;
  // A file on disk is shown by its own path, an entry by its stored name.
  const String shown = fromFile ? item.SourceFile : BackSlashes(item.Name);
  bool cancel = false;
  DoFileProgress(shown, 0, item.Operation, TZAProgressPhase::ppStart, cancel);
  if (cancel) {
    FCancel = true;
    return false;
  }
  const std::int64_t start = FArchiveStream->Size();
  try {
    item.Zip64 = false;
    std::unique_ptr<TFileStream> file;
    std::unique_ptr<TZAPackedEntry> packed;
    TStream* source = item.SourceStream.get();
    if (source) {
      source->SetPosition(item.SourceStart);
    } else if (!item.IsFolder()) {
      if (item.SourceFile.size() > kMaxSourcePath)
        throw EZAException::CreateFmt(zaerr::NameTooLong, this, {item.SourceFile});
      if (Ahead) packed = Ahead->Take(Ordinal, item);
      if (!packed) {
        try {
          file = std::make_unique<TFileStream>(item.SourceFile, fmOpenRead | Options()->ShareFlags());
        } catch (const EStreamError&) {
          throw EZAException::CreateFmt(zaerr::CannotOpenFile, this, {item.SourceFile});
        }
        source = file.get();
      }
    }
    const auto write = [&] { return WriteEntry(this, item, source, packed.get()); };
    const bool written = FSpanningMode == TZASpanningMode::smNone ? write() : PutRecordOntoVolumes(item, write, true);
    if (!written) {
      FArchiveStream->SetSize(std::min(start, FArchiveStream->Size()));
      return false;
    }
  } catch (const EZAException& e) {
    if (FArchiveStream) FArchiveStream->SetSize(std::min(start, FArchiveStream->Size()));
    // The handler answers into a local: it may free the archiver first.
    TZAAction action = TZAAction::fxaAbort;
    if (FArchiveStream) {
      const String name = item.Operation == TZAProcessOperation::poUpdate ? item.Name : item.SourceFile;
      DoProcessFileFailure(name, item.Operation, e.NativeError(), e.ErrorCode(), e.Message(), action);
    }
    FCommitAction = action;
    return false;
  }
  if (item.OwnsSourceStream) item.SourceStream.reset();
  DoFileProgress(shown, 100, item.Operation, TZAProgressPhase::ppEnd, cancel);
  return true;
}

// In a spanned or split archive a local record is made whole in a
// temporary file first (Make writes it to the archive stream, which is that
// file meanwhile), then copied onto the volumes: its header, name and extra
// field on one volume, the data going on across the next ones. False when
// Make gives up, or when the copy, reported when asked, is cancelled.
bool TZABaseArchiver::PutRecordOntoVolumes(TDirItem& Item, const std::function<bool()>& Make, bool ReportCopy) {
  TTempFile record;
  OpenTempFile(record, FTempDir, this);
  bool made = false;
  {
    // The archive's own stream comes back also when a handler closes the
    // archive meanwhile: first thing, before the commit is rolled back on it.
    TStream* archive = FArchiveStream;
    const TZABatch swapped(this, [this, archive] { FArchiveStream = archive; });
    const TScopeExit restore([&] {
      if (!swapped.Ended()) FArchiveStream = archive;
    });
    FArchiveStream = record.Stream.get();
    made = Make();
  }
  if (!made) return false;
  const String fixed = ReadAt(record.Stream.get(), 0, kZALocalHeaderSize);
  TZAByteReader reader(fixed);
  const TZALocalHeader local = GetLocalHeader(reader);
  const std::int64_t headerSize = kZALocalHeaderSize + local.NameLength + local.ExtraLength;
  const String header = ReadAt(record.Stream.get(), 0, headerSize);
  WriteExact(header.data(), headerSize, nullptr, 0);
  const std::uint64_t offset = static_cast<std::uint64_t>(FArchiveStream->Size() - headerSize);
  const int volume = std::max(FCurrentVolume.VolumeNumber(), 0);
  Item.Header.DiskNumberStart = volume > 0xFFFE ? kZA16Overflow : static_cast<std::uint16_t>(volume);
  Item.DiskNumber32 = static_cast<std::uint32_t>(volume);
  Item.LocalHeaderOffset64 = offset;
  Item.Header.LocalHeaderOffset = offset >= kZA32Overflow ? kZA32Overflow : static_cast<std::uint32_t>(offset);
  if (offset >= kZA32Overflow || volume > 0xFFFE) Item.Zip64 = true;
  if (!CopyToVolumes(record.Stream.get(), record.Stream->Size() - headerSize, ReportCopy)) {
    FCommitAction = TZAAction::fxaAbort;
    return false;
  }
  return true;
}

void TZABaseArchiver::CopyOldRecord(int Index, const TCommitState& State) {
  TZADirArray& dir = FDirManager->Dir();
  const TDirItem& item = dir.ItemRef(Index);
  const String& oldName = item.Operation == TZAProcessOperation::poRename && !item.PreviousName.empty()
                              ? item.PreviousName
                              : item.Name;
  int oldIndex = -1;
  TStream* tail = State.Tail.Stream.get();
  if (!tail || !FDirManager->RollbackDir().FindName(oldName, oldIndex)) throw EZAException(zaerr::IndexCommitOld, this);
  const TDirItem& old = FDirManager->RollbackDir().ItemRef(oldIndex);
  std::int64_t base = 0;
  if (!State.TailBase(old, base)) throw EZAException(zaerr::IndexCommitOld, this);
  // A changed entry that was not stored after all is the old entry again:
  // its record comes back, and its directory entry must describe that record.
  if (item.Pending && RewritesRecord(item.Operation)) dir.SetItem(Index, old);
  TDirItem& entry = dir.ItemRef(Index);
  const auto copy = [&] {
    FDirManager->CopyLocalRecord(tail, base, old, entry);
    return true;
  };
  if (FSpanningMode == TZASpanningMode::smNone)
    copy();
  else
    PutRecordOntoVolumes(entry, copy, false);
}

// Every way a commit ends early comes here, whatever it had done.
void TZABaseArchiver::UndoCommit(TCommitState& State) {
  switch (State.Stage) {
    case TCommitState::TStage::Planned:
      FDirManager->Dir().Assign(FDirManager->RollbackDir());
      break;
    case TCommitState::TStage::Cut:
      Rollback(State);
      break;
    case TCommitState::TStage::Written:
      if (FOptions->FlushBuffers()) FlushArchiveFile();
      break;
  }
}

// Puts the archive back as it was before the commit cut it: a single file
// gets its tail back; a multi-volume archive gets its volumes back (see
// ReturnToCutVolume and RestoreVolumes); a new one is left empty, as closing
// it unchanged leaves it.
void TZABaseArchiver::Rollback(TCommitState& State) {
  FDirManager->Dir().Assign(FDirManager->RollbackDir());
  FDirManager->SetEndRecords(State.Ends);
  if (FSpanningMode != TZASpanningMode::smNone) ReturnToCutVolume(State);
  if (!FArchiveStream) return;
  FArchiveStream->SetSize(State.Cut.Offset);
  FArchiveStream->SetPosition(State.Cut.Offset);
  TStream* tail = State.Tail.Stream.get();
  if (!tail) return FDirManager->WriteCentralDir(true);
  tail->SetPosition(0);
  if (State.OldVolumes.empty())
    FArchiveStream->CopyFrom(tail, tail->Size());
  else
    RestoreVolumes(State);
}

// A multi-volume commit goes back to the volume it cut, under that volume's
// old name, from wherever it stopped: the volumes it made go, also the one
// that already took the archive's name. Only volumes within reach go: in a
// folder all of them; of a spanned archive on removable disks only what the
// disk inserted holds, and when that disk does not hold the cut volume, the
// cut volume is begun afresh on it.
void TZABaseArchiver::ReturnToCutVolume(const TCommitState& State) {
  CloseArchiveStream();
  const String finished = std::exchange(FFinishedVolume, {});
  if (!finished.empty()) RenameFile(FFileName, finished);
  for (const String& made : std::exchange(FVolumesMade, {}))
    if (made != State.CutFile) DeleteFile(made);
  const String home = State.OldVolumes.empty() ? State.CutFile : State.OldVolumes.front().File;
  if (home != State.CutFile && FileExists(State.CutFile)) RenameFile(State.CutFile, home);
  OpenArchiveFile(home, FileExists(home) ? fmOpenReadWrite | fmShareDenyNone : zaopen::Create);
  FCurrentVolume = TZAVolumeNumberInfo::Custom(State.Cut.Disk);
}

// The cut volume, cut again, and the volumes after it get their bytes back
// from the tail copy, each under its old name; the last one is the archive
// stream again, as after opening.
void TZABaseArchiver::RestoreVolumes(const TCommitState& State) {
  TStream* tail = State.Tail.Stream.get();
  for (size_t k = 0; k < State.OldVolumes.size(); ++k) {
    const TOldVolume& volume = State.OldVolumes[k];
    if (k > 0) OpenArchiveFile(volume.File, zaopen::Create);
    const std::int64_t from = k == 0 ? State.Cut.Offset : 0;
    if (volume.Size > from) FArchiveStream->CopyFrom(tail, volume.Size - from);
  }
  const int last = State.Cut.Disk + static_cast<int>(State.OldVolumes.size()) - 1;
  FCurrentVolume = TZAVolumeNumberInfo::Custom(last);
  FCurrentVolume.SetLastVolumeNumber(last);
}
