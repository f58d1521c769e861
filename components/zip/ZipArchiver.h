#pragma once
// The archiver component: one archive at a time, its options, its progress
// counters and its events, each of which has a built-in default answer when
// no handler is bound. TZABaseArchiver holds the behaviour; TZipArchiver
// selects the zip signatures, deflate and the Zip64 mode.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "components/zip/ZABatch.h"
#include "components/zip/ZADirectory.h"
#include "components/zip/ZAVolumes.h"
#include "framework/core/Streams.h"
#include "framework/core/Strings.h"
#include "framework/core/TypInfo.h"

class TZADirManager;
class TZAPackAhead;
class TZAPackedEntry;

// The one lock of the process under which archivers search the disk and
// process selected entries; re-entrant, since handlers may show dialogs.
std::recursive_mutex& ZAProcessLock();

// The open modes of an archive: a file mode of the framework's streams (its
// low two bits the access), or Create, which makes a new archive.
namespace zaopen {
constexpr std::uint16_t Create = 0xFFFF;
constexpr std::uint16_t ReadWrite = fmOpenReadWrite | fmShareDenyWrite;
constexpr std::uint16_t Read = fmOpenRead | fmShareDenyNone;
constexpr std::uint16_t AccessMask = 0x0003;
}  // namespace zaopen

enum class TZACompressionLevel { clNone, clFastest, clNormal, clMax };
enum class TZASpanningMode { smNone, smSpanning, smSplitting };
enum class TZAStorePathMode { spNoPath, spRelativePath, spFullPath, spFullPathWithDrive };
enum class TZAFileShareMode { smShareCompat, smShareExclusive, smShareDenyWrite, smShareDenyRead, smShareDenyNone };
enum class TZAOverwriteMode { omPrompt, omAlways, omNever, omIfNewer, omIfOlder };
enum class TZAVolumeSize { vsAutoDetect, vsCustom, vs1_44MB, vs100MB, vs200MB, vs250MB, vs600MB, vs650MB, vs700MB, vs4700MB };
enum class TZip64Mode { zmDisabled, zmAuto, zmAlways };
enum class TZAProgressPhase { ppStart, ppProcess, ppEnd };
enum class TZAAction { fxaRetry, fxaIgnore, fxaAbort };

// The record signatures and "version" values of an archive family.
struct TZASignatureSet {
  std::uint32_t Local;
  std::uint32_t Central;
  std::uint32_t End;
  std::uint32_t Zip64End;
  std::uint32_t Zip64Locator;
  std::uint32_t Descriptor;
  std::uint16_t VersionOem;    // ordinary entries with OEM names
  std::uint16_t VersionAnsi;   // ordinary entries without
  std::uint16_t VersionZip64;  // Zip64 entries
  bool Alternative;
};

extern const TZASignatureSet kZipSignatures;
extern const TZASignatureSet kAlternativeSignatures;

class TZAOptions : public TPersistent {
  VORNAXIS_CLASS_INFO

public:
  bool Recurse() const { return FRecurse; }
  void SetRecurse(bool Value) { FRecurse = Value; }
  TZAStorePathMode StorePath() const { return FStorePath; }
  void SetStorePath(TZAStorePathMode Value) { FStorePath = Value; }
  TZAFileShareMode ShareMode() const { return FShareMode; }
  void SetShareMode(TZAFileShareMode Value) { FShareMode = Value; }
  // The share flags of the mode: 0x00, 0x10, 0x20, 0x30 or 0x40.
  unsigned ShareFlags() const { return static_cast<unsigned>(FShareMode) * 0x10; }
  TZAOverwriteMode OverwriteMode() const { return FOverwriteMode; }
  void SetOverwriteMode(TZAOverwriteMode Value) { FOverwriteMode = Value; }
  bool CreateDirs() const { return FCreateDirs; }
  void SetCreateDirs(bool Value) { FCreateDirs = Value; }
  bool ReplaceReadOnly() const { return FReplaceReadOnly; }
  void SetReplaceReadOnly(bool Value) { FReplaceReadOnly = Value; }
  bool SetAttributes() const { return FSetAttributes; }
  void SetSetAttributes(bool Value) { FSetAttributes = Value; }
  std::uint32_t SearchAttr() const { return FSearchAttr; }
  void SetSearchAttr(std::uint32_t Value) { FSearchAttr = Value; }
  bool FlushBuffers() const { return FFlushBuffers; }
  void SetFlushBuffers(bool Value) { FFlushBuffers = Value; }
  bool OEMFileNames() const { return FOEMFileNames; }
  void SetOEMFileNames(bool Value) { FOEMFileNames = Value; }

  void AssignFrom(const TPersistent* Source) override;

private:
  bool FRecurse = true;
  TZAStorePathMode FStorePath = TZAStorePathMode::spRelativePath;
  TZAFileShareMode FShareMode = TZAFileShareMode::smShareDenyNone;
  TZAOverwriteMode FOverwriteMode = TZAOverwriteMode::omAlways;
  bool FCreateDirs = true;
  bool FReplaceReadOnly = true;
  bool FSetAttributes = true;
  std::uint32_t FSearchAttr = 0x28BF;
  bool FFlushBuffers = true;
  bool FOEMFileNames = true;
};

class TZASpanningOptions : public TPersistent {
  VORNAXIS_CLASS_INFO

public:
  bool AdvancedNaming() const { return FAdvancedNaming; }
  void SetAdvancedNaming(bool Value) { FAdvancedNaming = Value; }
  std::int64_t FirstVolumeSize() const { return FFirstVolumeSize; }
  void SetFirstVolumeSize(std::int64_t Value) { FFirstVolumeSize = Value; }
  TZAVolumeSize VolumeSize() const { return FVolumeSize; }
  void SetVolumeSize(TZAVolumeSize Value) { FVolumeSize = Value; }
  std::int64_t CustomVolumeSize() const { return FCustomVolumeSize; }
  // The size limit of a volume, -1 for none (the free space decides).
  std::int64_t VolumeSizeFor(const TZAVolumeNumberInfo& Volume) const;
  // Values below 65,536 are stored as 65,536.
  void SetCustomVolumeSize(std::int64_t Value);

  void AssignFrom(const TPersistent* Source) override;

private:
  bool FAdvancedNaming = true;
  std::int64_t FFirstVolumeSize = 0;
  TZAVolumeSize FVolumeSize = TZAVolumeSize::vsAutoDetect;
  std::int64_t FCustomVolumeSize = 0;
};

// Progress of the running batch and of its current file.
struct TZAProgressCounters {
  std::int64_t FilesDone = 0;
  std::int64_t FilesTotal = 0;
  std::int64_t BatchBytesDone = 0;
  std::int64_t BatchBytesTotal = 0;
  std::int64_t FileBytesDone = 0;
  std::int64_t FileBytesTotal = 0;
};

// Where an entry search stands.
struct TInternalSearchRec {
  int Position = -1;  // index of the last entry found
  String Mask;
  bool HasWildcards = false;
  std::uint32_t Attributes = 0;
  String ExclusionMask;
  bool UseMaskLists = false;  // match FileMasks less ExclusionMasks
};

// One entry found by FindFirstItem / FindNextItem.
struct TZAArchiveItem {
  String FileName;    // last component of the stored name
  String StoredPath;  // its folder part, "\" separated
  std::uint64_t CompressedSize = 0;
  std::uint64_t UncompressedSize = 0;
  double CompressionRate = 0;
  bool Encrypted = false;
  std::uint16_t Date = 0;
  std::uint16_t Time = 0;
  std::uint32_t Crc = 0;
  std::uint32_t ExternalAttributes = 0;
  String Comment;
  TInternalSearchRec Search;
};

class TZABaseArchiver;

using TZAFileProgressEvent = std::function<void(TObject* Sender, const String& FileName, double Progress,
                                                TZAProcessOperation Operation, TZAProgressPhase ProgressPhase,
                                                bool& Cancel)>;
using TZAOverallProgressEvent = std::function<void(TObject* Sender, double Progress, TZAProcessOperation Operation,
                                                   TZAProgressPhase ProgressPhase, bool& Cancel)>;
using TZACopyTempFileProgressEvent =
    std::function<void(TObject* Sender, double Progress, TZAProgressPhase ProgressPhase, bool& Cancel)>;
using TZAConfirmOverwriteEvent =
    std::function<void(TObject* Sender, const String& SourceFileName, String& DestFileName, bool& Confirm)>;
using TZAConfirmProcessFileEvent =
    std::function<void(TObject* Sender, const String& FileName, TZAProcessOperation Operation, bool& Confirm)>;
using TZAPasswordEvent =
    std::function<void(TObject* Sender, const String& FileName, String& NewPassword, bool& SkipFile)>;
using TZAProcessFileFailureEvent =
    std::function<void(TObject* Sender, const String& FileName, TZAProcessOperation Operation, int NativeError,
                       int ErrorCode, const String& ErrorMessage, TZAAction& Action)>;
using TZAStoreFileEvent = std::function<void(TObject* Sender, String& FileName, std::uint32_t& FileAttr,
                                             String& Comment, const String& OriginalFileName)>;
using TZARequestVolumeEvent =
    std::function<void(TObject* Sender, int VolumeNumber, String& VolumeFileName, bool& Cancel)>;
using TZADiskFullEvent =
    std::function<void(TObject* Sender, int VolumeNumber, const String& VolumeFileName, bool& Cancel)>;
using TZAExtractFileEvent =
    std::function<void(TObject* Sender, String& FileName, std::uint32_t& FileAttr, const String& Comment)>;

class TZABaseArchiver : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TZABaseArchiver(TComponent* AOwner);
  ~TZABaseArchiver() override;

  // --- published properties
  bool ExtractCorruptedFiles() const { return FExtractCorruptedFiles; }
  void SetExtractCorruptedFiles(bool Value) { FExtractCorruptedFiles = Value; }
  TZACompressionLevel CompressionLevel() const { return FCompressionLevel; }
  void SetCompressionLevel(TZACompressionLevel Value);
  std::uint8_t CompressionMode() const { return FCompressionMode; }
  // Above 9 raises error code 5.
  void SetCompressionMode(int Value);
  String CurrentVersion() const;
  void SetCurrentVersion(const String&) {}
  const String& Password() const { return FPassword; }
  void SetPassword(const String& Value) { FPassword = Value; }
  const String& FileName() const { return FFileName; }
  void SetFileName(const String& Value) { FFileName = Value; }
  const String& BaseDir() const { return FBaseDir; }
  void SetBaseDir(const String& Value) { FBaseDir = Value; }
  const String& TempDir() const { return FTempDir; }
  void SetTempDir(const String& Value) { FTempDir = Value; }
  TZASpanningMode SpanningMode() const { return FSpanningMode; }
  // Raises Exception "Cannot set spanning mode on open archive" while open.
  void SetSpanningMode(TZASpanningMode Value);
  TZASpanningOptions* SpanningOptions() const { return FSpanningOptions.get(); }
  void SetSpanningOptions(const TZASpanningOptions* Value) { FSpanningOptions->Assign(Value); }
  const String& SFXStub() const { return FSFXStub; }
  void SetSFXStub(const String& Value) { FSFXStub = Value; }
  TZAOptions* Options() const { return FOptions.get(); }
  void SetOptions(const TZAOptions* Value) { FOptions->Assign(Value); }
  TStringList* FileMasks() const { return FFileMasks.get(); }
  void SetFileMasks(const TStrings* Value) { FFileMasks->Assign(Value); }
  TStringList* ExclusionMasks() const { return FExclusionMasks.get(); }
  void SetExclusionMasks(const TStrings* Value) { FExclusionMasks->Assign(Value); }
  TStringList* NoCompressionMasks() const { return FNoCompressionMasks.get(); }
  void SetNoCompressionMasks(const TStrings* Value) { FNoCompressionMasks->Assign(Value); }
  bool InMemory() const { return FInMemory; }
  // Switching while open moves the archive: from memory into FileName (error
  // code 29 without one) or into a new memory archive; then it is reopened.
  void SetInMemory(bool Value);

  // --- tuning of the engine, set in code (a form resource does not hold it)
  // Threads that compress the entries of a commit ahead of the one that
  // writes them (ZAPackAhead.h): 0, the default, one per processor; 1 none,
  // every entry compressed in its own turn. The archive's bytes and the
  // events are the same either way.
  int CompressionThreads() const { return FCompressionThreads; }
  void SetCompressionThreads(int Value) { FCompressionThreads = std::max(Value, 0); }
  // The most compressed output those threads keep waiting for the writer.
  std::int64_t CompressionAheadLimit() const { return FCompressionAheadLimit; }
  void SetCompressionAheadLimit(std::int64_t Value) { FCompressionAheadLimit = std::max<std::int64_t>(Value, 0); }

  // --- engine state read by the directory manager and the data streams
  TZip64Mode Zip64Mode() const { return FZip64Mode; }
  void SetZip64Mode(TZip64Mode Value) { FZip64Mode = Value; }
  const TZASignatureSet& Signatures() const { return *FSignatures; }
  bool Active() const { return FActive; }
  // While on (always, except while opening probes volumes) a missing or
  // unreadable central directory is rebuilt from the local headers.
  bool Repair() const { return FRepair; }
  void SetRepair(bool Value) { FRepair = Value; }
  // The method of new entries: 8, 0, or 0xFFFF (undefined).
  std::uint16_t CompressionMethod() const { return FCompressionMethod; }
  TStream* ArchiveStream() const { return FArchiveStream; }
  TZADirManager* DirManager() const { return FDirManager.get(); }
  TZAProgressCounters& Progress() { return FProgress; }
  bool ProgressOn() const { return FProgressOn; }
  void SetProgressOn(bool Value) { FProgressOn = Value; }
  bool Cancelled() const { return FCancel; }
  void SetCancelled(bool Value) { FCancel = Value; }
  bool SkipFile() const { return FSkip; }
  void SetSkipFile(bool Value) { FSkip = Value; }

  // Makes Stream (not owned) the archive of a directory manager; the
  // operations of opening and closing build on this.
  void AttachArchive(TStream* Stream, bool Create);
  void DetachArchive();

  // --- opening and closing
  // Opens (or with zaopen::Create creates) the archive FileName names.
  void OpenArchive(std::uint16_t FileMode);
  // Opens for reading and writing when possible, else for reading; creates
  // an archive that does not exist yet.
  void OpenArchiveAuto();
  // Commits a pending transaction and closes; a failed commit is raised
  // after closing.
  void CloseArchive();
  // True opens in auto mode (unless open), false closes.
  void SetActive(bool Value);
  // The archive comment; empty while no archive is open.
  String GetComment() const;
  // Outside a transaction the directory is rewritten at once; inside one,
  // or in a spanned archive, the comment goes with the next commit.
  void SetComment(const String& Value);

  // --- adding (ZAAdd.cpp)
  // Enters the files and folders matching the mask below BaseDir (with the
  // search attributes, less those matching the exclusion mask) and commits
  // them in one transaction.
  void AddFiles(const String& FileMask, std::uint32_t SearchAttr, const String& ExclusionMask = String());

  // --- finding and extracting (ZAExtract.cpp)
  // Extracts the entries matching the mask and attributes (less those
  // matching the exclusion mask) below BaseDir.
  void ExtractFiles(const String& FileMask, std::uint32_t SearchAttr, const String& ExclusionMask = String());
  bool FindFirstItem(const String& FileMask, TZAArchiveItem& Result, const String& ExclusionMask,
                     std::uint32_t SearchAttr);
  bool FindNextItem(TZAArchiveItem& Result);

  // --- update transactions (ZACommit.cpp)
  void BeginUpdate();
  // The outermost EndUpdate commits.
  void EndUpdate();
  // Ends the transaction without committing; the directory is restored.
  void CancelUpdate();
  int UpdateCount() const { return FUpdateCount; }

  // --- volumes (ZAVolumes.cpp)
  // The open mode: zaopen::Create while the archive is being created, else
  // the file mode it was opened with.
  std::uint16_t OpenMode() const { return FOpenMode; }
  void SetOpenMode(std::uint16_t Value) { FOpenMode = Value; }
  TZAVolumeNumberInfo& CurrentVolume() { return FCurrentVolume; }
  // The file being written; differs from FileName while a spanned or split
  // archive is written.
  const String& WorkingFileName() const { return FWorkingFileName; }
  bool HasSelfExtractor() const;
  // The file of volume Number (0-based; -1 the last one).
  String VolumeFileName(int Number, bool MustExist) const;
  // Makes the volume the archive stream, asking for it through the volume
  // events; raises error code 45 when the request is cancelled.
  void OpenVolume(const TZAVolumeNumberInfo& Volume);
  // Makes a new volume Number the archive stream, asking for a blank one
  // through the volume events (as creating does); error code 45 when refused.
  void OpenBlankVolume(int Number);
  // Writes across volumes (through Collect when given; Minimum bytes beyond
  // the buffer must fit on the same volume); answers the bytes written.
  std::int64_t WriteToVolumes(const void* Buffer, std::int64_t Count, TMemoryStream* Collect = nullptr,
                              std::int64_t Minimum = -1);
  // WriteToVolumes that raises error code 46 when not everything was written.
  void WriteExact(const void* Buffer, std::int64_t Count, TMemoryStream* Collect = nullptr, std::int64_t Minimum = -1);
  // Copies Count bytes of Source from its position onto the volumes in
  // chunks, reporting OnCopyTempFileProgress when asked; false when cancelled.
  bool CopyToVolumes(TStream* Source, std::int64_t Count, bool ReportProgress);
  // Reads from the archive stream, continuing with the next volumes.
  std::int64_t ReadAcrossVolumes(void* Buffer, std::int64_t Count);
  // After the directory of a spanned or split archive is written: the
  // working file becomes the last volume (FileName's volume) and is reopened
  // for reading and writing.
  void FinishVolumes();
  // The name a new spanned or split archive ends under (its last volume),
  // once it has been checked that what stands there may be replaced: raises
  // the framework's EFCreateError otherwise (CheckWritableTarget), as a
  // single-file archive that cannot be created does.
  String CheckLastVolumeTarget() const;
  // On opening an existing archive: opens its last volume, makes the
  // directory manager and sets SpanningMode from what it finds.
  void ProbeVolumes();
  // A drive of removable media ("A:", "B:" or as the system reports it).
  static bool IsRemovableDrive(const String& FileName);
  // Bytes the user may still write where the file lies.
  static std::int64_t FreeSpace(const String& FileName);
  // Writes the archive file (when the archive is one) through to its disk.
  void FlushArchiveFile();

  // --- events
  TZAFileProgressEvent OnFileProgress;
  TZAOverallProgressEvent OnOverallProgress;
  TZACopyTempFileProgressEvent OnCopyTempFileProgress;
  TZAConfirmOverwriteEvent OnConfirmOverwrite;
  TZAConfirmProcessFileEvent OnConfirmProcessFile;
  TNotifyEvent AfterOpen;
  TZAPasswordEvent OnPassword;
  TZAProcessFileFailureEvent OnProcessFileFailure;
  TZARequestVolumeEvent OnRequestBlankVolume;
  TZARequestVolumeEvent OnRequestFirstVolume;
  TZARequestVolumeEvent OnRequestLastVolume;
  TZARequestVolumeEvent OnRequestMiddleVolume;
  TZADiskFullEvent OnDiskFull;
  TZAStoreFileEvent OnStoreFile;
  TZAExtractFileEvent OnExtractFile;

  // --- dispatchers: the handler when bound, else the default answer
  virtual void InitCompressionMethod();
  virtual void DoOverallProgress(double Progress, TZAProcessOperation Operation, TZAProgressPhase Phase,
                                 bool& Cancel);
  virtual void DoFileProgress(const String& FileName, double Progress, TZAProcessOperation Operation,
                              TZAProgressPhase Phase, bool& Cancel);
  virtual void DoCopyTempFileProgress(double Progress, TZAProgressPhase Phase, bool& Cancel);
  virtual void DoConfirmOverwrite(const String& SourceFileName, String& DestFileName, bool& Confirm);
  virtual void DoConfirmProcessFile(const String& FileName, TZAProcessOperation Operation, bool& Confirm);
  virtual void DoPassword(const String& FileName, String& NewPassword, bool& SkipFile);
  virtual void DoProcessFileFailure(const String& FileName, TZAProcessOperation Operation, int NativeError,
                                    int ErrorCode, const String& ErrorMessage, TZAAction& Action);
  // Volume events (VolumeNumber is 1-based): the handler may change the name.
  virtual void DoRequestBlankVolume(int VolumeNumber, String& VolumeFileName, bool& Cancel);
  virtual void DoRequestFirstVolume(String& VolumeFileName, bool& Cancel);
  virtual void DoRequestLastVolume(String& VolumeFileName, bool& Cancel);
  virtual void DoRequestMiddleVolume(int VolumeNumber, String& VolumeFileName, bool& Cancel);
  virtual void DoDiskFull(int VolumeNumber, const String& VolumeFileName, bool& Cancel);
  virtual void DoStoreFile(String& FileName, std::uint32_t& FileAttr, String& Comment,
                           const String& OriginalFileName);
  virtual void DoExtractFile(String& FileName, std::uint32_t& FileAttr, const String& Comment);
  void DoAfterOpen();

protected:
  // Opens Name with Mode (zaopen::Create creates it) as the owned archive stream,
  // closing the one before.
  void OpenArchiveFile(const String& Name, std::uint16_t Mode);
  void CloseArchiveStream();
  bool ProbeFoundEndRecord();
  void OpenStreamAndDirectory(std::uint16_t FileMode);
  // Commits a pending transaction and gives an empty archive its directory,
  // so that the archive stream holds a whole archive.
  void CompleteArchive();
  void Commit();
  // Stores the pending entry at Index (the action of the failure event in
  // FCommitAction), with the data compressed ahead for the Ordinal-th entry
  // stored when there is such data; true when it was stored.
  bool StoreEntry(int Index, TZAPackAhead* Ahead, int Ordinal);
  bool PutRecordOntoVolumes(TDirItem& Item, const std::function<bool()>& Make, bool ReportCopy);
  void SearchDisk(const String& Mask, const String& Folder, std::uint32_t Attr, bool Recurse);
  bool MatchesMask(const String& Path, const String& Mask, bool IsFolder) const;
  bool IsExcluded(const String& Path, bool IsFolder) const;
  bool EnterFound(const String& Path, bool IsFolder);
  int EnterIntoDirectory(const String& Path, bool IsFolder);
  bool ConfirmReplace(const String& Path, String& Stored, const TDirItem& Existing);
  bool ItemMatches(const TDirItem& Item, const TInternalSearchRec& Search) const;
  void SelectItems(const String& FileMask, std::uint32_t SearchAttr, const String& ExclusionMask);
  void ProcessSelected(TZAProcessOperation Operation);
  void ProcessEach(TZAProcessOperation Operation);
  void ProcessOne(int Index, TZAProcessOperation Operation, bool& Aborted);
  void ExtractItem(int Index, const String& Base);
  bool ConfirmExtractOver(const TDirItem& Item, String& Target);
  void WriteTargetFile(const TDirItem& Item, const String& Target, std::uint32_t Attributes, bool Replacing);
  void TestItem(int Index);
  void DeleteItem(int Index);
  void UpdateItem(int Index, const String& Base);
  void FillEntry(TDirItem& Item, const String& Path, const String& Stored, std::uint32_t Attributes, bool IsFolder);
  static bool RemoveFolderTree(const String& Folder);
  void DecideSpanningMode(bool Found);
  void SetSignatures(const TZASignatureSet& Value) { FSignatures = &Value; }
  void SetCompressionMethod(std::uint16_t Value) { FCompressionMethod = Value; }

  // Fires an event of the archiver; when the handler closed or freed the
  // archiver in the middle of a batch, raises EZABatchEnded for the batch to
  // end on.
  template <class TEvent, class... TArgs>
  void Fire(const TEvent& Event, TArgs&&... Args) {
    const TZABatch* batch = FBatch;
    ::Fire(Event, this, std::forward<TArgs>(Args)...);
    if (batch && batch->Ended()) throw EZABatchEnded();
  }
  // Ends every batch in progress (see TZABatch); the archive is about to close.
  void EndBatches();

private:
  friend class TZABatch;
  struct TCommitState;
  void RunCommit(TCommitState& State, const TZABatch& Batch);
  void CutArchive(TCommitState& State, int First);
  void CopyVolumesAside(TCommitState& State);
  void TakeVolumesApart(TCommitState& State);
  // Copies the entry's old local record back from the tail copy.
  void CopyOldRecord(int Index, const TCommitState& State);
  bool RemoveMovedSources(TCommitState& State);
  void UndoCommit(TCommitState& State);
  void Rollback(TCommitState& State);
  void ReturnToCutVolume(const TCommitState& State);
  void RestoreVolumes(const TCommitState& State);
  bool NextVolumeTakes(std::int64_t Needed, std::int64_t Free) const;

  bool FExtractCorruptedFiles = false;
  TZACompressionLevel FCompressionLevel = TZACompressionLevel::clFastest;
  std::uint8_t FCompressionMode = 1;
  String FPassword;
  String FFileName;
  String FBaseDir;
  String FTempDir;
  TZASpanningMode FSpanningMode = TZASpanningMode::smNone;
  std::unique_ptr<TZASpanningOptions> FSpanningOptions;
  String FSFXStub;
  std::unique_ptr<TZAOptions> FOptions;
  std::unique_ptr<TStringList> FFileMasks;
  std::unique_ptr<TStringList> FExclusionMasks;
  std::unique_ptr<TStringList> FNoCompressionMasks;
  bool FInMemory = false;
  int FCompressionThreads = 0;
  std::int64_t FCompressionAheadLimit = std::int64_t(64) << 20;

  TZip64Mode FZip64Mode = TZip64Mode::zmAuto;
  const TZASignatureSet* FSignatures;
  bool FActive = false;
  bool FRepair = true;
  std::uint16_t FCompressionMethod = 0xFFFF;
  TStream* FArchiveStream = nullptr;
  std::unique_ptr<TStream> FOwnedStream;
  std::uint16_t FOpenMode = 0;
  String FWorkingFileName;
  TZAVolumeNumberInfo FCurrentVolume;
  // The files of the blank volumes made since the commit in progress cut the
  // archive: what putting it back removes.
  std::vector<String> FVolumesMade;
  // The name the volume written last had before it took the archive's own.
  String FFinishedVolume;
  int FUpdateCount = 0;
  String FWorkDir;
  std::vector<String> FAddExclusions;
  bool FTransactionCommitted = false;
  TZAAction FCommitAction = TZAAction::fxaIgnore;
  std::unique_ptr<TZADirManager> FDirManager;
  TZAProgressCounters FProgress;
  bool FProgressOn = false;
  bool FCancel = false;
  bool FSkip = false;
  // Extracted files new to their folder are flushed too (removable media).
  bool FFlushNewTargets = false;
  // The innermost batch in progress, or null.
  TZABatch* FBatch = nullptr;
};

class TZipArchiver : public TZABaseArchiver {
  VORNAXIS_CLASS_INFO

public:
  explicit TZipArchiver(TComponent* AOwner);
  void InitCompressionMethod() override;
};
