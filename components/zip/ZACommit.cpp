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

// Where the commit cuts a single-file archive when the roll-back entries from
// First on change: at the earliest of their local records. A directory need
// not list its entries in the order of their records, so that is not always
// First's.
std::int64_t FirstRecordFrom(const TZADirArray& Old, int First) {
  std::uint64_t cut = Old.ItemRef(First).LocalHeaderOffset();
  for (int i = First + 1; i < Old.Count(); ++i) cut = std::min(cut, Old.ItemRef(i).LocalHeaderOffset());
  return static_cast<std::int64_t>(std::min<std::uint64_t>(cut, INT64_MAX));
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

}  // namespace

// What a commit has done so far: what putting the archive back needs.
struct TZABaseArchiver::TCommitState {
  enum class TStage {
    Planned,  // nothing written: only the directory is new
    Cut,      // the archive is cut and its tail copied aside
    Written,  // the new archive is whole; what remains is flushing it
  };
  TStage Stage = TStage::Planned;
  TTempFile Tail;
  std::int64_t Cut = 0;
  // The volume that was cut, and its file: a split archive is put back there.
  TZAVolumeNumberInfo CutVolume;
  String CutFile;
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
// unless the new one is already whole, and the commit raises EAbort. Once
// the new archive is whole, the closing only flushes it, and the commit ends
// as it ends.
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

  TTempFile& tail = State.Tail;
  std::int64_t& cut = State.Cut;
  bool aborted = false;
  std::unique_ptr<TZAPackAhead> ahead;
  try {
    std::vector<const TDirItem*> toStore;
    for (int i = first; i < dir.Count(); ++i)
      if (dir.ItemRef(i).Pending && RewritesRecord(dir.ItemRef(i).Operation)) toStore.push_back(&dir.ItemRef(i));
    ahead = TZAPackAhead::Start(this, toStore);
    // The volumes of a spanned archive each count their offsets from 0: there
    // only the directory's order tells where records lie.
    const bool oneFile = FSpanningMode == TZASpanningMode::smNone;
    if (first < old.Count()) {
      const std::int64_t from = oneFile ? FirstRecordFrom(old, first)
                                        : static_cast<std::int64_t>(old.ItemRef(first).LocalHeaderOffset());
      tail.Name = GetTempFileName(FTempDir.empty() ? GetTempPath() : IncludeTrailingPathDelimiter(FTempDir), "FC");
      if (tail.Name.empty()) throw EZAException::CreateFmt(zaerr::CannotCreateFile, this, {FTempDir});
      tail.Stream = std::make_unique<TFileStream>(tail.Name, fmOpenReadWrite);
      FArchiveStream->SetPosition(from);
      if (FArchiveStream->Size() > from) tail.Stream->CopyFrom(FArchiveStream, FArchiveStream->Size() - from);
      cut = from;
    } else if (old.Count() == 0) {
      cut = FDirManager->StubSize();
    } else {
      // Where the directory really starts: the end record's offset is off by
      // the size of a stub put in front of the archive afterwards.
      cut = FDirManager->CentralDirOffset();
    }
    State.Stage = TCommitState::TStage::Cut;
    FArchiveStream->SetSize(cut);
    FArchiveStream->SetPosition(cut);
    FCurrentVolume.SetFirst();
    State.CutVolume = FCurrentVolume;
    State.CutFile = FWorkingFileName;
    FVolumesMade.clear();

    // The entries to store are numbered as they were handed to the workers.
    int stores = 0;
    for (int i = 0; i < dir.Count() && !FCancel;) {
      // An entry in front of the first change stays where it is, unless its
      // record lies behind the cut.
      if (i < first && (!oneFile || static_cast<std::int64_t>(dir.ItemRef(i).LocalHeaderOffset()) < cut)) {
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
          CopyOldRecord(i, tail.Stream.get(), cut);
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
        CopyOldRecord(i, tail.Stream.get(), cut);
      } else if (stored) {
        ++FProgress.FilesDone;
      }
      ++i;
    }
    ahead.reset();
    if (!FCancel && !aborted) FDirManager->WriteCentralDir(true);
  } catch (...) {
    ahead.reset();
    // Not a scope guard: rolling back writes to the disk and may fail too.
    // A closing in the middle rolled back already; the archiver may be gone.
    if (!Batch.Ended()) Rollback(State);
    throw;
  }
  if (!FCancel && !aborted) aborted = !RemoveMovedSources();
  if (FCancel || aborted) {
    Rollback(State);
    // An abort is a failure, not a quiet success.
    if (aborted) throw EAbort("Operation aborted");
    return;
  }
  for (int i = 0; i < dir.Count(); ++i) dir.ItemRef(i).Pending = false;
  State.Stage = TCommitState::TStage::Written;
  DoOverallProgress(100, operation, TZAProgressPhase::ppEnd, cancel);
  if (FOptions->FlushBuffers()) FlushArchiveFile();
}

// After moving entries in: their source files, then their source folders
// (depth first), are removed; a failure goes to the failure event. False
// when it answered abort.
bool TZABaseArchiver::RemoveMovedSources() {
  TZADirArray& dir = FDirManager->Dir();
  const auto removeWith = [&](const String& path, int code, const std::function<bool()>& remove) {
    while (!remove()) {
      const EZAException error = EZAException::CreateFmt(code, this, {path});
      TZAAction action = TZAAction::fxaIgnore;
      DoProcessFileFailure(path, TZAProcessOperation::poMove, error.NativeError(), error.ErrorCode(), error.Message(),
                           action);
      if (action == TZAAction::fxaAbort) return false;
      if (action == TZAAction::fxaIgnore) break;
    }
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
    const bool written = FSpanningMode == TZASpanningMode::smNone ? WriteEntry(this, item, source, packed.get())
                                                                   : WriteEntryOntoVolumes(item, source, packed.get());
    if (!written) {
      FArchiveStream->SetSize(std::min(start, FArchiveStream->Size()));
      return false;
    }
  } catch (const EZAException& e) {
    if (FArchiveStream) FArchiveStream->SetSize(std::min(start, FArchiveStream->Size()));
    FCommitAction = TZAAction::fxaAbort;
    if (FArchiveStream) {
      const String name = item.Operation == TZAProcessOperation::poUpdate ? item.Name : item.SourceFile;
      DoProcessFileFailure(name, item.Operation, e.NativeError(), e.ErrorCode(), e.Message(), FCommitAction);
    }
    return false;
  }
  if (item.OwnsSourceStream) item.SourceStream.reset();
  DoFileProgress(shown, 100, item.Operation, TZAProgressPhase::ppEnd, cancel);
  return true;
}

// In a spanned or split archive the whole local record is made in a
// temporary file first, then copied onto the volumes: its header, name and
// extra field on one volume, the data going on across the next ones.
bool TZABaseArchiver::WriteEntryOntoVolumes(TDirItem& Item, TStream* Source, TZAPackedEntry* Packed) {
  TTempFile record;
  record.Name = GetTempFileName(FTempDir.empty() ? GetTempPath() : IncludeTrailingPathDelimiter(FTempDir), "FC");
  if (record.Name.empty()) throw EZAException::CreateFmt(zaerr::CannotCreateFile, this, {FTempDir});
  record.Stream = std::make_unique<TFileStream>(record.Name, fmOpenReadWrite);
  bool written = false;
  {
    // The archive's own stream comes back also when a handler closes the
    // archive meanwhile: first thing, before the commit is rolled back on it.
    TStream* archive = FArchiveStream;
    const TZABatch swapped(this, [this, archive] { FArchiveStream = archive; });
    const TScopeExit restore([&] {
      if (!swapped.Ended()) FArchiveStream = archive;
    });
    FArchiveStream = record.Stream.get();
    written = WriteEntry(this, Item, Source, Packed);
  }
  if (!written) return false;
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
  if (!CopyToVolumes(record.Stream.get(), record.Stream->Size() - headerSize, true)) {
    FCommitAction = TZAAction::fxaAbort;
    return false;
  }
  return true;
}

void TZABaseArchiver::CopyOldRecord(int Index, TStream* Tail, std::int64_t Cut) {
  TZADirArray& dir = FDirManager->Dir();
  const TDirItem& item = dir.ItemRef(Index);
  const String& oldName = item.Operation == TZAProcessOperation::poRename && !item.PreviousName.empty()
                              ? item.PreviousName
                              : item.Name;
  int oldIndex = -1;
  if (!Tail || !FDirManager->RollbackDir().FindName(oldName, oldIndex)) throw EZAException(zaerr::IndexCommitOld, this);
  const TDirItem& old = FDirManager->RollbackDir().ItemRef(oldIndex);
  // A changed entry that was not stored after all is the old entry again:
  // its record comes back, and its directory entry must describe that record.
  if (item.Pending && RewritesRecord(item.Operation)) dir.SetItem(Index, old);
  FDirManager->CopyLocalRecord(Tail, Cut, old, dir.ItemRef(Index));
}

void TZABaseArchiver::Rollback(TCommitState& State) {
  FDirManager->Dir().Assign(FDirManager->RollbackDir());
  ReturnToCutVolume(State);
  if (!FArchiveStream) return;
  TStream* Tail = State.Tail.Stream.get();
  FArchiveStream->SetSize(State.Cut);
  FArchiveStream->SetPosition(State.Cut);
  if (Tail) {
    Tail->SetPosition(0);
    FArchiveStream->CopyFrom(Tail, Tail->Size());
  } else {
    FDirManager->WriteCentralDir(true);
  }
}

// A split commit that went on past the volume it cut (or was stopped while
// asking for the next one) goes back to that volume, and the volumes it made
// go: what is left is the archive as it was, not its first part and a
// directory naming a later volume. The disks of a spanned archive are not in
// reach: the one inserted is put back as it is.
void TZABaseArchiver::ReturnToCutVolume(const TCommitState& State) {
  if (FSpanningMode != TZASpanningMode::smSplitting || State.CutFile.empty()) return;
  if (FArchiveStream && FWorkingFileName == State.CutFile) return;
  CloseArchiveStream();
  for (const String& made : std::exchange(FVolumesMade, {}))
    if (made != State.CutFile) DeleteFile(made);
  OpenArchiveFile(State.CutFile, fmOpenReadWrite | fmShareDenyNone);
  FCurrentVolume = State.CutVolume;
}
