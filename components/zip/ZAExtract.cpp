// Finding stored entries by mask and processing the selected ones in a batch
// (TZABaseArchiver::ExtractFiles and the test, update and delete steps).
// Every target path comes from SafeRelativeName and no symbolic link below
// the base folder is written through: no entry is ever written outside the
// folder it is extracted to.

#include <mutex>

#include "components/zip/ZACompression.h"
#include "components/zip/ZADirManager.h"
#include "components/zip/ZAException.h"
#include "components/zip/ZAMasks.h"
#include "components/zip/ZANames.h"
#include "components/zip/ZAPaths.h"
#include "components/zip/ZAStreams.h"
#include "components/zip/ZipArchiver.h"
#include "framework/core/FileSystem.h"
#include "framework/core/SafeWrite.h"

namespace {

constexpr std::uint32_t kAttrReadOnly = 0x01;
constexpr std::uint32_t kAttrSearchRestricted = 0x1E;  // hidden, system, volume, folder

String WithoutTrailingSeparator(const String& name) {
  return !name.empty() && (name.back() == '/' || name.back() == '\\') ? name.substr(0, name.size() - 1) : name;
}

String LastComponent(const String& name) {
  const String trimmed = WithoutTrailingSeparator(name);
  const size_t at = trimmed.find_last_of("/\\");
  return at == String::npos ? trimmed : trimmed.substr(at + 1);
}

// The entry name match: "*.*" stands for "*"; a mask ending in "." matches
// only names without an extension; a name ending in "." is compared without it.
bool NameMatches(String name, String mask) {
  if (mask.empty()) return false;
  const size_t all = mask.find("*.*");
  if (all != String::npos) mask = mask.substr(0, all) + "*" + mask.substr(all + 3);
  bool noExtension = false;
  if (mask.size() > 1 && mask.back() == '.') {
    mask.pop_back();
    noExtension = true;
  }
  if (!name.empty() && name.back() == '.') name.pop_back();
  if (noExtension && LastComponent(name).find('.') != String::npos) return false;
  return WildcardMatch(name, mask, true);
}

std::uint32_t DosStamp(std::uint16_t date, std::uint16_t time) { return (static_cast<std::uint32_t>(date) << 16) | time; }

// The first folder on the way from Base down through Folders (a relative
// path) that is a symbolic link, or empty when there is none: what is written
// through a link lands wherever the link leads.
String FirstLinkOnTheWay(const String& Base, const String& Folders) {
  if (Folders.empty()) return String();
  for (size_t slash = Folders.find('/');; slash = Folders.find('/', slash + 1)) {
    const String folder = Base + Folders.substr(0, slash);
    if (IsSymbolicLink(folder)) return folder;
    if (slash == String::npos) return String();
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Entry search

bool TZABaseArchiver::ItemMatches(const TDirItem& Item, const TInternalSearchRec& Search) const {
  const String name = WithoutTrailingSeparator(Item.Name);
  if (!FOptions->Recurse()) {
    const size_t slash = name.rfind('/');
    const String folder = slash == String::npos ? String() : name.substr(0, slash + 1);
    const size_t maskSlash = Search.Mask.rfind('/');
    const String maskFolder = maskSlash == String::npos ? String() : Search.Mask.substr(0, maskSlash + 1);
    if (LowerCase(folder) != LowerCase(maskFolder)) return false;
  }
  if ((Item.Header.ExternalAttributes & kAttrSearchRestricted & ~Search.Attributes) != 0) return false;
  if (Search.UseMaskLists) {
    bool listed = false;
    for (int i = 0; i < FFileMasks->Count() && !listed; ++i) listed = NameMatches(name, FFileMasks->Strings(i));
    for (int i = 0; i < FExclusionMasks->Count() && listed; ++i) listed = !NameMatches(name, FExclusionMasks->Strings(i));
    return listed;
  }
  const bool matched = NameMatches(name, Search.Mask) || NameMatches(BackSlashes(LastComponent(name)), Search.Mask);
  return matched && !(!Search.ExclusionMask.empty() && NameMatches(name, Search.ExclusionMask));
}

bool TZABaseArchiver::FindFirstItem(const String& FileMask, TZAArchiveItem& Result, const String& ExclusionMask,
                                    std::uint32_t SearchAttr) {
  Result = TZAArchiveItem{};
  Result.Search.Mask = ForwardSlashes(FileMask);
  Result.Search.HasWildcards = Result.Search.Mask.find_first_of("*?") != String::npos;
  Result.Search.Attributes = SearchAttr;
  Result.Search.ExclusionMask = ForwardSlashes(ExclusionMask);
  Result.Search.Position = -1;
  return FindNextItem(Result);
}

bool TZABaseArchiver::FindNextItem(TZAArchiveItem& Result) {
  if (!FDirManager) return false;
  const TZADirArray& dir = FDirManager->Dir();
  for (int i = Result.Search.Position + 1; i < dir.Count(); ++i) {
    const TDirItem& item = dir.ItemRef(i);
    if (!ItemMatches(item, Result.Search)) continue;
    Result.Search.Position = i;
    const String name = BackSlashes(WithoutTrailingSeparator(item.Name));
    const size_t slash = name.rfind('\\');
    Result.FileName = slash == String::npos ? name : name.substr(slash + 1);
    Result.StoredPath = slash == String::npos ? String() : name.substr(0, slash + 1);
    Result.CompressedSize = item.CompressedSize();
    Result.UncompressedSize = item.UncompressedSize();
    Result.CompressionRate =
        Result.UncompressedSize == 0
            ? 100.0
            : std::max(0.0, (1.0 - static_cast<double>(Result.CompressedSize) / Result.UncompressedSize) * 100.0);
    Result.Encrypted = (item.Header.Flag & kZAFlagEncrypted) != 0;
    Result.Date = item.Header.Date;
    Result.Time = item.Header.Time;
    Result.Crc = item.Header.Crc32;
    Result.ExternalAttributes = item.Header.ExternalAttributes;
    Result.Comment = item.Comment;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Batch

void TZABaseArchiver::ExtractFiles(const String& FileMask, std::uint32_t SearchAttr, const String& ExclusionMask) {
  if (!FActive) throw EZAException(zaerr::NotOpen, this);
  if (FUpdateCount > 0) throw EZAException(zaerr::UpdatePending, this);
  SelectItems(FileMask, SearchAttr, ExclusionMask);
  FFlushNewTargets = FOptions->FlushBuffers() && IsRemovableDrive(BaseDirOrDefault(FBaseDir, FWorkDir));
  ProcessSelected(TZAProcessOperation::poExtract);
}

void TZABaseArchiver::SelectItems(const String& FileMask, std::uint32_t SearchAttr, const String& ExclusionMask) {
  TZADirArray& dir = FDirManager->Dir();
  dir.ResetItemStates();
  TZAArchiveItem found;
  for (bool more = FindFirstItem(FileMask, found, ExclusionMask, SearchAttr); more; more = FindNextItem(found))
    dir.ItemRef(found.Search.Position).Selected = true;
}

// A handler that closes or frees the archiver ends the batch as an abort
// does: quietly, the transaction (if any) cancelled by the closing.
void TZABaseArchiver::ProcessSelected(TZAProcessOperation Operation) {
  std::lock_guard<std::recursive_mutex> hold(ZAProcessLock());
  const TZABatch batch(this, [this] {
    if (FUpdateCount > 0) CancelUpdate();
  });
  try {
    ProcessEach(Operation);
  } catch (const EZABatchEnded&) {
  }
}

void TZABaseArchiver::ProcessEach(TZAProcessOperation Operation) {
  TZADirArray& dir = FDirManager->Dir();
  const bool reading = Operation == TZAProcessOperation::poExtract || Operation == TZAProcessOperation::poTest;
  FProgress = TZAProgressCounters{};
  for (int i = 0; i < dir.Count(); ++i) FProgress.FilesTotal += dir.ItemRef(i).Selected ? 1 : 0;
  FCancel = false;
  FProgressOn = true;
  bool cancel = false;
  if (reading) DoOverallProgress(0, Operation, TZAProgressPhase::ppStart, cancel);
  bool aborted = false;
  for (int i = 0; i < dir.Count() && !FCancel && !aborted;) {
    if (!dir.ItemRef(i).Selected) {
      ++i;
      continue;
    }
    const int before = dir.Count();
    ProcessOne(i, Operation, aborted);
    if (dir.Count() == before) ++i;  // after a delete the same index holds the next entry
  }
  if (reading) DoOverallProgress(100, Operation, TZAProgressPhase::ppEnd, cancel);
  if ((FCancel || aborted) && FUpdateCount > 0) CancelUpdate();
}

void TZABaseArchiver::ProcessOne(int Index, TZAProcessOperation Operation, bool& Aborted) {
  const bool reading = Operation == TZAProcessOperation::poExtract || Operation == TZAProcessOperation::poTest;
  TZAAction action;
  do {
    TDirItem& item = FDirManager->Dir().ItemRef(Index);
    item.Operation = Operation;
    action = TZAAction::fxaIgnore;
    const String shown = BackSlashes(item.Name);
    bool confirm = true;
    DoConfirmProcessFile(shown, Operation, confirm);
    if (!confirm) return;
    const String base = BaseDirOrDefault(FBaseDir, FWorkDir);
    bool cancel = false;
    if (reading) DoFileProgress(shown, 0, Operation, TZAProgressPhase::ppStart, cancel);
    if (cancel) {
      FCancel = true;
      return;
    }
    try {
      switch (Operation) {
        case TZAProcessOperation::poExtract:
          ExtractItem(Index, base);
          break;
        case TZAProcessOperation::poTest:
          TestItem(Index);
          break;
        case TZAProcessOperation::poDelete:
          DeleteItem(Index);
          break;
        case TZAProcessOperation::poUpdate:
          UpdateItem(Index, base);
          break;
        default:
          break;
      }
      if (reading) DoFileProgress(shown, 100, Operation, TZAProgressPhase::ppEnd, cancel);
      ++FProgress.FilesDone;
    } catch (const EZAException& e) {
      DoProcessFileFailure(shown, Operation, e.NativeError(), e.ErrorCode(), e.Message(), action);
    }
  } while (action == TZAAction::fxaRetry);
  Aborted = action == TZAAction::fxaAbort;
}

// ---------------------------------------------------------------------------
// One entry

void TZABaseArchiver::ExtractItem(int Index, const String& Base) {
  if (Index < 0 || Index >= FDirManager->Dir().Count()) throw EZAException(zaerr::ExtractIndex, this);
  const TDirItem item = FDirManager->Dir().ItemRef(Index);
  String name = BackSlashes(item.Name);
  std::uint32_t attributes = item.Header.ExternalAttributes;
  DoExtractFile(name, attributes, item.Comment);
  // The one check that keeps every entry inside the base folder.
  String relative;
  if (!SafeRelativeName(name, relative)) throw EZAException::CreateFmt(zaerr::CannotCreateFile, this, {name});
  const bool folderEntry = (attributes & faDirectory) != 0 || item.Name.back() == '/' || name.back() == '\\';
  if (!FOptions->CreateDirs()) relative = LastComponent(relative);
  String target = Base + relative;
  // A link among the folders would take the entry outside the base folder.
  const String folders = folderEntry ? relative : ExcludeTrailingPathDelimiter(ExtractFilePath(relative));
  const String link = FirstLinkOnTheWay(Base, folders);
  if (!link.empty()) throw EZAException::CreateFmt(zaerr::CannotCreateDir, this, {link});
  if (FOptions->CreateDirs()) {
    const String folder = folderEntry ? target : ExtractFilePath(target);
    if (!folder.empty() && !ForceFolder(folder)) throw EZAException::CreateFmt(zaerr::CannotCreateDir, this, {folder});
  }
  if (folderEntry || relative.empty()) return;
  // A link in the target's place counts as an existing target, which the
  // extracted file replaces: the link itself, not what it leads to.
  const bool replacing = FileExists(target) || IsSymbolicLink(target);
  if (replacing && !ConfirmExtractOver(item, target)) return;
  WriteTargetFile(item, target, attributes, replacing);
}

// The data goes to a temporary file beside the target, which takes the
// target's place only once the entry is complete: a wrong password, damaged
// data or a cancel leave no part of an entry behind and an existing file as
// it was. Only a file that replaces another is flushed before it takes its
// place (and, when FlushBuffers asks, any file on removable media): a new
// file has nothing to lose, and a flush for each would cost more than the
// extraction itself.
void TZABaseArchiver::WriteTargetFile(const TDirItem& Item, const String& Target, std::uint32_t Attributes,
                                      bool Replacing) {
  std::unique_ptr<TSafeFileStream> file;
  try {
    // A read-only target comes here only when ReplaceReadOnly asks for it.
    file = std::make_unique<TSafeFileStream>(Target, TLinkWrite::ReplaceLink, TReadOnlyTarget::Replace);
  } catch (const EStreamError&) {
    throw EZAException::CreateFmt(zaerr::CannotCreateFile, this, {Target});
  }
  const bool ok = ReadEntryData(this, Item, file.get());
  if (FSkip || FCancel) return;
  if (!ok && !FExtractCorruptedFiles) throw EZAException(zaerr::BadSizeOrCrc, this);
  const String& temporary = file->TemporaryName();
  FileSetDate(temporary, static_cast<int>(DosStamp(Item.Header.Date, Item.Header.Time)));
  // Only the read-only bit of the stored attributes means something here; a
  // replaced file's own attributes go with it.
  FileSetAttr(temporary, FOptions->SetAttributes() && (Attributes & kAttrReadOnly) ? faReadOnly : 0);
  try {
    if (Replacing || FFlushNewTargets)
      file->Commit();
    else
      file->CommitNew();
  } catch (const EStreamError&) {
    throw EZAException::CreateFmt(zaerr::CannotCreateFile, this, {Target});
  }
}

bool TZABaseArchiver::ConfirmExtractOver(const TDirItem& Item, String& Target) {
  const int attr = FileGetAttr(Target);
  if (!FOptions->ReplaceReadOnly() && attr >= 0 && (attr & faReadOnly)) return false;
  const std::uint32_t entry = DosStamp(Item.Header.Date, Item.Header.Time);
  const std::uint32_t file = static_cast<std::uint32_t>(std::max(FileAge(Target), 0));
  bool confirm = false;
  switch (FOptions->OverwriteMode()) {
    case TZAOverwriteMode::omPrompt:
      DoConfirmOverwrite(BackSlashes(Item.Name), Target, confirm);
      if (!confirm) return false;
      break;
    case TZAOverwriteMode::omNever:
      return false;
    case TZAOverwriteMode::omIfNewer:
      if (entry <= file) return false;
      break;
    case TZAOverwriteMode::omIfOlder:
      if (entry >= file) return false;
      break;
    case TZAOverwriteMode::omAlways:
      break;
  }
  return true;
}

void TZABaseArchiver::TestItem(int Index) {
  if (Index < 0 || Index >= FDirManager->Dir().Count()) throw EZAException(zaerr::ExtractIndex, this);
  const TDirItem& item = FDirManager->Dir().ItemRef(Index);
  if (item.IsFolder()) return;
  TNullStream sink;
  if (!ReadEntryData(this, item, &sink) && !FCancel && !FSkip) throw EZAException(zaerr::BadSizeOrCrc, this);
}

void TZABaseArchiver::DeleteItem(int Index) {
  if (Index < 0 || Index >= FDirManager->Dir().Count()) throw EZAException(zaerr::DeleteIndex, this);
  if (FUpdateCount == 0) throw EZAException(zaerr::DeleteOutsideUpdate, this);
  FDirManager->Dir().Delete(Index);
}

void TZABaseArchiver::UpdateItem(int Index, const String& Base) {
  if (Index < 0 || Index >= FDirManager->Dir().Count()) throw EZAException(zaerr::UpdateIndex, this);
  if (FUpdateCount == 0) throw EZAException(zaerr::UpdateOutsideUpdate, this);
  TDirItem& item = FDirManager->Dir().ItemRef(Index);
  if (item.IsFolder()) return;
  String relative;
  if (!SafeRelativeName(item.Name, relative)) return;
  const String path = ExpandArchivePath(Base, relative);
  if (!FileExists(path)) return;
  if (!FOptions->ReplaceReadOnly() && (item.Header.ExternalAttributes & kAttrReadOnly)) return;
  const std::uint32_t entry = DosStamp(item.Header.Date, item.Header.Time);
  const std::uint32_t file = static_cast<std::uint32_t>(std::max(FileAge(path), 0));
  String stored = item.Name;
  bool confirm = true;
  switch (FOptions->OverwriteMode()) {
    case TZAOverwriteMode::omPrompt:
      confirm = false;
      DoConfirmOverwrite(path, stored, confirm);
      break;
    case TZAOverwriteMode::omNever:
      confirm = false;
      break;
    case TZAOverwriteMode::omIfNewer:
      confirm = entry < file;
      break;
    case TZAOverwriteMode::omIfOlder:
      confirm = entry > file;
      break;
    case TZAOverwriteMode::omAlways:
      break;
  }
  if (!confirm) return;
  const String saved = FWorkDir;
  FWorkDir = Base;
  TDirItem fresh;
  const int attr = FileGetAttr(path);
  FillEntry(fresh, path, stored, attr >= 0 ? static_cast<std::uint32_t>(attr) : faArchive, false);
  FWorkDir = saved;
  fresh.Operation = TZAProcessOperation::poUpdate;
  fresh.Comment = item.Comment;
  FDirManager->Dir().SetItem(Index, fresh);
}
