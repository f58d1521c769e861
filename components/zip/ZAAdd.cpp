// Adding files to the open archive (TZABaseArchiver::AddFiles): the disk is
// searched for a mask below BaseDir, each file and folder found is entered
// into the directory under its stored name, and one transaction commits
// them.

#include <mutex>
#include <vector>

#include "components/zip/ZADirManager.h"
#include "components/zip/ZAException.h"
#include "components/zip/ZAMasks.h"
#include "components/zip/ZAPaths.h"
#include "components/zip/ZipArchiver.h"
#include "framework/core/DateUtils.h"
#include "framework/core/FileSystem.h"
#include "framework/core/ScopeGuard.h"

namespace {

// The read-only, hidden and system attribute bits, tested together with faArchive in SearchDisk.
constexpr std::uint32_t kAttrReadOnly = 0x01;
constexpr std::uint32_t kAttrHidden = 0x02;
constexpr std::uint32_t kAttrSystem = 0x04;
// The flag word FillEntry gives folder entries, replacing any encryption flag.
constexpr std::uint16_t kFolderFlag = 2;

bool HasWildcards(const String& mask) { return mask.find_first_of("*?") != String::npos; }

// Takes the text after the last "/", e.g. "c.txt" from "a/b/c.txt"; a path without "/" is returned
// whole.
String FileNamePart(const String& path) {
  const size_t slash = path.rfind('/');
  return slash == String::npos ? path : path.substr(slash + 1);
}

// Keeps everything through the last "/", e.g. "a/b/" from "a/b/c.txt"; "" when there is no "/".
String FolderPart(const String& path) {
  const size_t slash = path.rfind('/');
  return slash == String::npos ? String() : path.substr(0, slash + 1);
}

// The mask made a full path below the folder; "./x" and "/x" are relative to
// the folder too, as on the system this format comes from.
String ResolveMask(const String& Mask, const String& Folder) {
  const String mask = ForwardSlashes(Mask);
  const String base = ExpandArchivePath(Folder, String());
  // An empty mask resolves to "", which makes SearchDisk return without searching.
  if (mask.empty()) return String();
  if (mask == "/") return base;
  if (StartsText("./", mask)) return base + mask.substr(2);
  // An absolute mask stays absolute when the file exists or its folder does; otherwise it is taken
  // relative to the base.
  if (mask[0] == '/' && FileExists(mask)) return mask;
  if (mask[0] == '/') return DirectoryExists(FolderPart(mask)) ? mask : base + mask.substr(1);
  // A mask climbing with "../" is expanded so the result carries no "..".
  if (mask.find("../") != String::npos) return ExpandFileName(base + mask);
  return base + mask;
}

std::uint16_t DosTime(const String& path, std::uint16_t& date) {
  int age = FileAge(path);
  // A file whose age cannot be read takes the current time.
  if (age < 0) age = DateTimeToFileDate(Now());
  // FileAge packs the date into the high 16 bits and the time into the low 16: age 0x5A214C20
  // gives date 0x5A21 and time 0x4C20.
  date = static_cast<std::uint16_t>(static_cast<std::uint32_t>(age) >> 16);
  return static_cast<std::uint16_t>(age & 0xFFFF);
}

}  // namespace

std::recursive_mutex& ZAProcessLock() {
  // One lock for the process, recursive so that a thread already holding it can lock it again.
  static std::recursive_mutex lock;
  return lock;
}

void TZABaseArchiver::AddFiles(const String& FileMask, std::uint32_t SearchAttr, const String& ExclusionMask) {
  if (!FActive) throw EZAException(zaerr::NotOpen, this);
  // A spanned archive that already holds entries may only be changed inside an update already
  // begun.
  if (FSpanningMode != TZASpanningMode::smNone && FUpdateCount == 0 && FDirManager->Dir().Count() > 0)
    throw EZAException(zaerr::SpannedChange, this);
  // Exclusions are rebuilt on each call; the archive file and a separate working file are always
  // excluded, so the archive is never added into itself.
  FAddExclusions.clear();
  if (!ExclusionMask.empty()) FAddExclusions.push_back(ForwardSlashes(ExclusionMask));
  FAddExclusions.push_back(ExpandFileName(FFileName));
  if (!FWorkingFileName.empty() && FWorkingFileName != FFileName) FAddExclusions.push_back(ExpandFileName(FWorkingFileName));
  // Opens the transaction that EndUpdate commits below, or CancelUpdate discards.
  BeginUpdate();
  // A handler that closes or frees the archiver ends the call as an abort
  // does: the closing cancels the transaction, nothing is added.
  const TZABatch batch(this, [this] { CancelUpdate(); });
  const TLiveGuard alive(this);
  try {
    {
      std::lock_guard<std::recursive_mutex> hold(ZAProcessLock());
      // Put back even when a handler closed the archiver.
      const TScopeExit restore([&, saved = FWorkDir] {
        if (alive) FWorkDir = saved;
      });
      // Stored names are computed relative to this folder; the current folder stands in when
      // BaseDir gives none.
      FWorkDir = ExpandArchivePath(FBaseDir, String(), GetCurrentDir());
      SearchDisk(FileMask, FWorkDir, SearchAttr, FOptions->Recurse());
    }
    EndUpdate();
  } catch (const EZABatchEnded&) {
    // A handler that ended the batch surfaces as an abort to the caller.
    throw EAbort("Operation aborted");
  } catch (...) {
    // Any other failure discards the pending entries, unless the batch was already ended.
    if (!batch.Ended()) CancelUpdate();
    throw;
  }
}

void TZABaseArchiver::SearchDisk(const String& Mask, const String& Folder, std::uint32_t Attr, bool Recurse) {
  const String full = ResolveMask(Mask, Folder);
  if (full.empty()) return;
  // An existing file named exactly and without wildcards is entered directly, with no search and
  // no recursion.
  if (full == ForwardSlashes(Mask) && !HasWildcards(full) && FileExists(full)) {
    EnterFound(full, false);
    return;
  }
  const String folder = FolderPart(full);
  // The folder bit is removed here; folders are handled by the second search below.
  const int fileAttr = static_cast<int>(Attr & ~faDirectory);
  TSearchRec found;
  for (int r = FindFirst(full, fileAttr, found); r == 0; r = FindNext(found)) {
    if (found.Attr & faDirectory) continue;
    const std::uint32_t a = static_cast<std::uint32_t>(found.Attr);
    // A file with no attributes is taken only when Attr asks for all four of archive, read-only,
    // hidden and system; with Attr = faArchive alone it is skipped.
    const bool plain = a == 0 && (Attr & (faArchive | kAttrReadOnly | kAttrHidden | kAttrSystem)) ==
                                     (faArchive | kAttrReadOnly | kAttrHidden | kAttrSystem);
    if ((a & Attr) != 0 || plain) EnterFound(folder + found.Name, false);
  }
  FindClose(found);
  const bool folders = (Attr & faDirectory) != 0;
  // Subfolders are visited only when folders are requested or the search recurses.
  if (!folders && !Recurse) return;
  std::vector<String> subfolders;
  // Subfolders are collected first, so this search is closed before any deeper search opens.
  for (int r = FindFirst(folder + "*", faDirectory | faHidden | faSysFile, found); r == 0; r = FindNext(found))
    // A link to a folder is not followed: it could lead outside the tree or back into it.
    if ((found.Attr & faDirectory) && !(found.Attr & faSymLink) && found.Name != "." && found.Name != "..")
      subfolders.push_back(folder + found.Name);
  FindClose(found);
  const String mask = ForwardSlashes(Mask);
  for (const String& sub : subfolders) {
    // An excluded subfolder is neither entered nor searched.
    if (IsExcluded(sub, true)) continue;
    // The "." variant lets a mask such as "*.*" match a folder name without a dot; a matching
    // folder that is entered then has its whole content added with "*.*", whatever the mask.
    if (folders && (MaskMatch(sub, full) || MaskMatch(sub + ".", full))) {
      if (EnterFound(sub + "/", true)) SearchDisk("*.*", sub + "/", Attr, true);
    } else if (Recurse) {
      // A bare mask is repeated in each subfolder; a mask with a folder part is carried down only
      // by its name part, and only when it has wildcards.
      if (mask.find('/') == String::npos)
        SearchDisk(mask, sub + "/", Attr, Recurse);
      else if (HasWildcards(mask))
        SearchDisk(FileNamePart(mask), sub + "/", Attr, Recurse);
    }
  }
}

bool TZABaseArchiver::MatchesMask(const String& Path, const String& Mask, bool IsFolder) const {
  // "*.*" matches every path, file or folder.
  if (Mask == "*.*") return true;
  String path = ForwardSlashes(Path);
  String mask = ForwardSlashes(Mask);
  if (IsFolder) {
    path = AddTrailingBackslash(path);
    // A folder mask not ending in "*" is given a trailing delimiter like the path, so a mask
    // "docs" can match the folder "docs".
    if (mask.empty() || mask.back() != '*') mask = AddTrailingBackslash(mask);
  }
  const bool absolute = !mask.empty() && mask[0] == '/';
  if (!absolute) {
    // Paths below the working folder are compared relative to it.
    const String relative = path.compare(0, FWorkDir.size(), FWorkDir) == 0 ? path.substr(FWorkDir.size()) : path;
    // A mask with no folder part, or only a trailing one for folders, is tried against the last
    // name alone: "*.txt" matches FWorkDir + "a/b.txt" through "b.txt".
    if (mask.find('/') == String::npos || (IsFolder && mask.find('/') == mask.size() - 1)) {
      String name = FileNamePart(RemoveTrailingBackslash(relative.empty() ? path : relative));
      if (IsFolder) name += "/";
      if (WildcardMatch(name, mask, true)) return true;
    }
    return WildcardMatch(relative, mask, true);
  }
  // An absolute mask matches paths in its own folder; one ending in "*.*" also covers everything
  // below that folder.
  if (SameText(FolderPart(path), FolderPart(mask))) return WildcardMatch(path, mask, true);
  return FileNamePart(mask) == "*.*" && StartsText(FolderPart(mask), path);
}

// Only the call's own exclusions count: the ExclusionMasks property belongs to
// the mask-list searches of stored entries.
bool TZABaseArchiver::IsExcluded(const String& Path, bool IsFolder) const {
  for (const String& mask : FAddExclusions)
    if (MatchesMask(Path, mask, IsFolder)) return true;
  return false;
}

bool TZABaseArchiver::EnterFound(const String& Path, bool IsFolder) {
  if (IsExcluded(Path, IsFolder)) return false;
  bool confirm = true;
  DoConfirmProcessFile(Path, TZAProcessOperation::poAdd, confirm);
  if (!confirm) return false;
  const int index = EnterIntoDirectory(Path, IsFolder);
  if (index < 0) return false;
  TDirItem& item = FDirManager->Dir().ItemRef(index);
  // For files, the first no-compression mask that matches stores the entry uncompressed: method 0
  // when the archive uses 0 or 8, 255 for any other.
  for (int i = 0; !IsFolder && i < FNoCompressionMasks->Count(); ++i) {
    if (!MatchesMask(Path, FNoCompressionMasks->Strings(i), false)) continue;
    item.CompressionMode = 0;
    item.Header.Method = FCompressionMethod == 0 || FCompressionMethod == 8 ? 0 : 255;
    break;
  }
  // A size that cannot be read counts as 0.
  const std::int64_t size = IsFolder ? 0 : std::max<std::int64_t>(GetFileSize(Path), 0);
  item.UncompressedSize64 = static_cast<std::uint64_t>(size);
  // Zip64 is used at kZA32Overflow bytes or more, or always in zmAlways; the 32-bit field then
  // holds kZA32Overflow.
  const bool zip64 = static_cast<std::uint64_t>(size) >= kZA32Overflow || FZip64Mode == TZip64Mode::zmAlways;
  item.Zip64 = zip64;
  item.Header.UncompressedSize = zip64 ? kZA32Overflow : static_cast<std::uint32_t>(size);
  return true;
}

int TZABaseArchiver::EnterIntoDirectory(const String& Path, bool IsFolder) {
  String stored = StoredNameFor(Path, FWorkDir, FOptions->StorePath(), FWorkDir);
  if (IsFolder && !stored.empty()) stored += "/";
  const int attr = FileGetAttr(RemoveTrailingBackslash(Path));
  std::uint32_t attributes = attr >= 0 ? static_cast<std::uint32_t>(attr) : faArchive;
  String comment;
  // The handler may rename the entry, change its attributes or give it a comment; an empty name
  // skips the file.
  DoStoreFile(stored, attributes, comment, Path);
  if (stored.empty()) return -1;
  TZADirArray& dir = FDirManager->Dir();
  int index = -1;
  TZAProcessOperation operation = TZAProcessOperation::poAdd;
  if (dir.FindName(stored, index)) {
    TDirItem& existing = dir.ItemRef(index);
    // Two files of this search whose names differ only in letter case would
    // replace each other: the second is reported instead.
    if (existing.Pending && existing.Operation == TZAProcessOperation::poAdd && existing.Name != stored) {
      TZAAction action = TZAAction::fxaIgnore;
      const String message = "\"" + Path + "\" differs only in letter case from \"" + existing.SourceFile + "\"";
      DoProcessFileFailure(Path, TZAProcessOperation::poAdd, 0, 0, message, action);
      if (action == TZAAction::fxaAbort) throw EAbort("Operation aborted");
      return -1;
    }
    if (!ConfirmReplace(Path, stored, existing)) return -1;
    // A replaced entry keeps its slot and is marked as an update, not an add.
    operation = TZAProcessOperation::poUpdate;
  } else {
    TDirItem fresh;
    // A new slot is reserved empty and filled by SetItem below.
    index = dir.Add(fresh);
  }
  TDirItem item;
  // The entry is built from scratch and replaces the slot whole, so nothing of an earlier entry in
  // that slot is kept.
  FillEntry(item, Path, stored, attributes, IsFolder);
  item.Operation = operation;
  item.Comment = comment;
  dir.SetItem(index, item);
  return index;
}

bool TZABaseArchiver::ConfirmReplace(const String& Path, String& Stored, const TDirItem& Existing) {
  std::uint16_t date = 0;
  const std::uint16_t time = DosTime(Path, date);
  // Date in the high half and time in the low half make the numeric order chronological, so
  // omIfNewer and omIfOlder compare plain integers.
  const std::uint32_t fileStamp = (static_cast<std::uint32_t>(date) << 16) | time;
  const std::uint32_t entryStamp = (static_cast<std::uint32_t>(Existing.Header.Date) << 16) | Existing.Header.Time;
  bool confirm = false;
  switch (FOptions->OverwriteMode()) {
    case TZAOverwriteMode::omPrompt:
      DoConfirmOverwrite(Path, Stored, confirm);
      return confirm;
    case TZAOverwriteMode::omAlways:
      return true;
    case TZAOverwriteMode::omNever:
      return false;
    case TZAOverwriteMode::omIfNewer:
      // Equal stamps are neither newer nor older, so such a file is never replaced under either
      // mode.
      return fileStamp > entryStamp;
    case TZAOverwriteMode::omIfOlder:
      return fileStamp < entryStamp;
  }
  // Any mode not listed refuses the replacement.
  return false;
}

void TZABaseArchiver::FillEntry(TDirItem& Item, const String& Path, const String& Stored, std::uint32_t Attributes,
                                bool IsFolder) {
  if (Stored.empty()) return;
  // Reset first, so that no field of an earlier entry survives.
  Item = TDirItem{};
  Item.Name = Stored;
  Item.Pending = true;
  Item.Password = FPassword;
  Item.SourceFile = IsFolder ? RemoveTrailingBackslash(Path) : Path;
  Item.CompressionMode = IsFolder ? 0 : FCompressionMode;
  TZACentralHeader& h = Item.Header;
  // The date and time come from the source file, or from the current time when its age cannot be
  // read.
  h.Time = DosTime(Item.SourceFile, h.Date);
  h.Method = FCompressionMethod;
  h.Signature = FSignatures->Central;
  h.VersionNeeded = FOptions->OEMFileNames() ? FSignatures->VersionOem : FSignatures->VersionAnsi;
  h.VersionMadeBy = h.VersionNeeded;
  if (!FPassword.empty()) h.Flag |= kZAFlagEncrypted;
  h.Crc32 = 0xFFFFFFFFu;
  h.ExternalAttributes = Attributes;
  // Folders carry no data: stored with method 0, CRC 0 and the folder flag, and never encrypted.
  if (IsFolder) {
    h.Method = 0;
    h.Crc32 = 0;
    h.Flag = kFolderFlag;
    Item.Password.clear();
  }
}
