/*
 * Implements the archiver's option copying, the coupled compression level and mode, the events
 * with their default dialogs, opening and closing, switching to and from memory, and the published
 * property tables. OpenArchive checks the name and mode, closes any open archive, and then, under
 * a batch and a failure guard, opens the stream and directory in one of three ways: a new memory
 * stream, a first blank volume, or probing existing volumes and reading the central directory.
 * CloseArchive commits pending updates and writes a directory into a still-empty archive. It then
 * detaches the stream and rethrows any commit failure. TZipArchiver swaps in its own signature
 * set, disables Zip64 and picks the method from the compression mode.
 */
#include "components/zip/ZipArchiver.h"

#include "components/zip/ZADialogs.h"
#include "components/zip/ZADirManager.h"
#include "components/zip/ZAException.h"
#include "components/zip/ZAPaths.h"
#include "framework/core/FileSystem.h"
#include "framework/core/ScopeGuard.h"

#include <algorithm>
#include <exception>
#include <utility>

// TZipArchiver installs this set in its constructor. The base archiver starts with
// kAlternativeSignatures, whose last field is true where this set's is false.
const TZASignatureSet kZipSignatures = {0x04034B50, 0x02014B50, 0x06054B50, 0x06064B50, 0x07064B50,
                                        0x08074B50, 20,         0x0B14,     45,         false};
const TZASignatureSet kAlternativeSignatures = {0x05045C61, 0x03025C61, 0x06054141, 0x06064B50, 0x07064B50,
                                                0x08074B50, 0x4114,     0x4114,     0x412D,     true};

namespace {

// DoProcessFileFailure compares NativeError against these two. A cancelled volume aborts without a
// dialog, and a name that is too long is offered only Abort and Ignore, with no Retry.
constexpr int kNativeVolumeCancelled = 45;
constexpr int kNativeNameTooLong = 61;

}  // namespace

// Copies all ten option fields. A source of any other class is handed to TPersistent::AssignFrom
// instead.
void TZAOptions::AssignFrom(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TZAOptions*>(Source);
  if (!other) return TPersistent::AssignFrom(Source);
  FRecurse = other->FRecurse;
  FStorePath = other->FStorePath;
  FShareMode = other->FShareMode;
  FOverwriteMode = other->FOverwriteMode;
  FCreateDirs = other->FCreateDirs;
  FReplaceReadOnly = other->FReplaceReadOnly;
  FSetAttributes = other->FSetAttributes;
  FSearchAttr = other->FSearchAttr;
  FFlushBuffers = other->FFlushBuffers;
  FOEMFileNames = other->FOEMFileNames;
}

// Sizes below 65536 are raised to it: a Value of 1000 is stored as 65536.
void TZASpanningOptions::SetCustomVolumeSize(std::int64_t Value) { FCustomVolumeSize = std::max<std::int64_t>(Value, 65536); }

void TZASpanningOptions::AssignFrom(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TZASpanningOptions*>(Source);
  if (!other) return TPersistent::AssignFrom(Source);
  FAdvancedNaming = other->FAdvancedNaming;
  FFirstVolumeSize = other->FFirstVolumeSize;
  FVolumeSize = other->FVolumeSize;
  FCustomVolumeSize = other->FCustomVolumeSize;
}

// The option objects and mask lists are owned by the archiver and live as long as it does. The
// signature set starts as the alternative one until a derived class replaces it.
TZABaseArchiver::TZABaseArchiver(TComponent* AOwner)
    : TComponent(AOwner),
      FSpanningOptions(std::make_unique<TZASpanningOptions>()),
      FOptions(std::make_unique<TZAOptions>()),
      FFileMasks(std::make_unique<TStringList>()),
      FExclusionMasks(std::make_unique<TStringList>()),
      FNoCompressionMasks(std::make_unique<TStringList>()),
      FSignatures(&kAlternativeSignatures) {}

// CloseArchive rethrows a failed commit, and a destructor must not let it escape, so it is caught
// here.
TZABaseArchiver::~TZABaseArchiver() {
  try {
    CloseArchive();
  } catch (const Exception&) {
    // Nothing can report it any more; the archive is closed all the same.
  }
}

// The mode is looked up by the level's index. clNone gives 0, clFastest 1, clNormal 6 and clMax 9.
// The method is then recomputed through the virtual InitCompressionMethod.
void TZABaseArchiver::SetCompressionLevel(TZACompressionLevel Value) {
  static constexpr std::uint8_t kModes[] = {0, 1, 6, 9};
  FCompressionLevel = Value;
  FCompressionMode = kModes[static_cast<int>(Value)];
  InitCompressionMethod();
}

// Values outside 0..9 throw before anything changes. The level is derived in bands: 5 gives
// clNormal and 2 gives clFastest. Mode 4 keeps mode 4 but reports clNormal, whereas setting
// clNormal itself gives mode 6.
void TZABaseArchiver::SetCompressionMode(int Value) {
  if (Value < 0 || Value > 9) throw EZAException(zaerr::InvalidCompressionMode, this);
  FCompressionMode = static_cast<std::uint8_t>(Value);
  FCompressionLevel = Value == 0   ? TZACompressionLevel::clNone
                      : Value <= 3 ? TZACompressionLevel::clFastest
                      : Value <= 6 ? TZACompressionLevel::clNormal
                                   : TZACompressionLevel::clMax;
  InitCompressionMethod();
}

String TZABaseArchiver::CurrentVersion() const { return "2.75 "; }

void TZABaseArchiver::SetSpanningMode(TZASpanningMode Value) {
  // Refused while open even when unchanged: an open archive's mode is what
  // opening found, not a setting.
  if (FActive) throw Exception("Cannot set spanning mode on open archive");
  FSpanningMode = Value;
}

// The old directory manager is dropped before the stream changes under it. An owned stream is
// closed unless it is the very stream being attached. Create is passed on to the new manager.
void TZABaseArchiver::AttachArchive(TStream* Stream, bool Create) {
  FDirManager.reset();
  if (Stream != FOwnedStream.get()) CloseArchiveStream();
  FArchiveStream = Stream;
  FDirManager = std::make_unique<TZADirManager>(Stream, this, Create);
}

// The manager goes first because it works on the stream; then the owned stream is closed.
// FArchiveStream is cleared even when the stream was attached from outside.
void TZABaseArchiver::DetachArchive() {
  FDirManager.reset();
  CloseArchiveStream();
  FArchiveStream = nullptr;
}

// The base value is 0xFFFF; TZipArchiver overrides this to choose from the compression mode.
void TZABaseArchiver::InitCompressionMethod() { FCompressionMethod = 0xFFFF; }

void TZABaseArchiver::DoOverallProgress(double Progress, TZAProcessOperation Operation, TZAProgressPhase Phase,
                                        bool& Cancel) {
  // Cancel is reset before the handler, so without a handler the operation always goes on.
  Cancel = false;
  if (OnOverallProgress) Fire(OnOverallProgress, Progress, Operation, Phase, Cancel);
}

void TZABaseArchiver::DoFileProgress(const String& FileName, double Progress, TZAProcessOperation Operation,
                                     TZAProgressPhase Phase, bool& Cancel) {
  Cancel = false;
  if (OnFileProgress) Fire(OnFileProgress, FileName, Progress, Operation, Phase, Cancel);
}

void TZABaseArchiver::DoCopyTempFileProgress(double Progress, TZAProgressPhase Phase, bool& Cancel) {
  Cancel = false;
  if (OnCopyTempFileProgress) Fire(OnCopyTempFileProgress, Progress, Phase, Cancel);
}

// A handler replaces the dialog entirely, and Confirm keeps whatever the caller passed unless the
// handler sets it. In the default dialog, NoToAll and YesToAll also change the overwrite mode for
// the files that follow, and any other answer counts as No.
void TZABaseArchiver::DoConfirmOverwrite(const String& SourceFileName, String& DestFileName, bool& Confirm) {
  if (OnConfirmOverwrite) return Fire(OnConfirmOverwrite, SourceFileName, DestFileName, Confirm);
  using B = TZAButton;
  switch (ZAMessageDlg(Format("Overwrite file \"%s\" with \"%s\"", {DestFileName, SourceFileName}),
                       {B::Yes, B::No, B::NoToAll, B::YesToAll})) {
    case B::Yes:
      Confirm = true;
      break;
    case B::NoToAll:
      Confirm = false;
      FOptions->SetOverwriteMode(TZAOverwriteMode::omNever);
      break;
    case B::YesToAll:
      Confirm = true;
      FOptions->SetOverwriteMode(TZAOverwriteMode::omAlways);
      break;
    default:
      Confirm = false;
  }
}

void TZABaseArchiver::DoConfirmProcessFile(const String& FileName, TZAProcessOperation Operation, bool& Confirm) {
  Confirm = true;
  if (OnConfirmProcessFile) Fire(OnConfirmProcessFile, FileName, Operation, Confirm);
}

// The default query fills NewPassword, and closing the query without accepting skips the file.
void TZABaseArchiver::DoPassword(const String& FileName, String& NewPassword, bool& SkipFile) {
  SkipFile = false;
  if (OnPassword) return Fire(OnPassword, FileName, NewPassword, SkipFile);
  SkipFile = !ZAInputQuery(Format("Password for \"%s\"", {FileName}), "Enter password: ", NewPassword);
}

void TZABaseArchiver::DoProcessFileFailure(const String& FileName, TZAProcessOperation Operation, int NativeError,
                                           int ErrorCode, const String& ErrorMessage, TZAAction& Action) {
  // Without a handler a cancelled volume aborts silently. A name that is too long may be aborted
  // or ignored, and any other error also offers Retry. A dialog closed by any other button counts
  // as Abort.
  Action = TZAAction::fxaIgnore;
  if (OnProcessFileFailure)
    return Fire(OnProcessFileFailure, FileName, Operation, NativeError, ErrorCode, ErrorMessage, Action);
  using B = TZAButton;
  if (NativeError == kNativeVolumeCancelled) {
    Action = TZAAction::fxaAbort;
    return;
  }
  const TZAButton answer =
      NativeError == kNativeNameTooLong
          ? ZAMessageDlg(ErrorMessage, {B::Abort, B::Ignore})
          : ZAMessageDlg(Format("%s. File processing error, possibly disk is full", {ErrorMessage}),
                         {B::Abort, B::Retry, B::Ignore}, mtError);
  Action = answer == B::Retry    ? TZAAction::fxaRetry
           : answer == B::Ignore ? TZAAction::fxaIgnore
                                 : TZAAction::fxaAbort;
}

// Without a handler the name is left as it is. A handler sees and edits the name with backslashes,
// and its result is turned back into forward slashes.
void TZABaseArchiver::DoStoreFile(String& FileName, std::uint32_t& FileAttr, String& Comment,
                                  const String& OriginalFileName) {
  if (!OnStoreFile) return;
  String shown = BackSlashes(FileName);
  Fire(OnStoreFile, shown, FileAttr, Comment, OriginalFileName);
  FileName = ForwardSlashes(shown);
}

void TZABaseArchiver::DoExtractFile(String& FileName, std::uint32_t& FileAttr, const String& Comment) {
  if (OnExtractFile) Fire(OnExtractFile, FileName, FileAttr, Comment);
}

void TZABaseArchiver::DoAfterOpen() {
  if (AfterOpen) Fire(AfterOpen);
}

// The method is chosen here again, after the signature set and Zip64 mode are in place, from the
// mode the base left.
TZipArchiver::TZipArchiver(TComponent* AOwner) : TZABaseArchiver(AOwner) {
  SetSignatures(kZipSignatures);
  SetZip64Mode(TZip64Mode::zmDisabled);
  InitCompressionMethod();
}

// Mode 0 selects method 0, and every other mode 1..9 selects method 8.
void TZipArchiver::InitCompressionMethod() { SetCompressionMethod(CompressionMode() == 0 ? 0 : 8); }

// ---------------------------------------------------------------------------
// Opening and closing

void TZABaseArchiver::OpenArchive(std::uint16_t FileMode) {
  // Every check runs before CloseArchive, so a refused open leaves an already open archive
  // untouched. An in-memory archive needs no file name but can only be created. A missing file is
  // accepted when creating, when spanning, or on removable media, where the disk may still be
  // inserted.
  FTransactionCommitted = false;
  if (!FInMemory && ExtractFileName(FFileName).empty()) throw EZAException(zaerr::BlankNameOpen, this);
  const bool mayBeMissing = FileMode == zaopen::Create || FSpanningMode == TZASpanningMode::smSpanning ||
                            IsRemovableDrive(FFileName);
  if (!mayBeMissing && !FileExists(FFileName))
    throw EZAException::CreateFmt(zaerr::ArchiveNotFound, this, {FFileName});
  if (FInMemory && FileMode != zaopen::Create) throw EZAException(zaerr::InMemoryCreateOnly, this);
  CloseArchive();
  // FOpenMode must be set before opening, because OpenVolume, the volume events and ProbeVolumes
  // all read it.
  FOpenMode = FileMode;
  {
    // A failed open leaves nothing behind: the archiver stays closed. A
    // volume handler that closed or freed it meanwhile ends the open as a
    // cancel would.
    const TZABatch batch(this);
    // On failure the archive is detached unless a handler already ended the batch, which means it
    // closed or freed the archiver. An ended batch is reported as EAbort, as a user cancel would
    // be.
    const TScopeFailure detach([&] {
      if (!batch.Ended()) DetachArchive();
    });
    try {
      OpenStreamAndDirectory(FileMode);
    } catch (const EZABatchEnded&) {
      throw EAbort("Operation aborted");
    }
  }
  // The archive counts as active only after the directory is read or created. AfterOpen fires
  // after that.
  FActive = true;
  DoAfterOpen();
}

void TZABaseArchiver::OpenStreamAndDirectory(std::uint16_t FileMode) {
  if (FInMemory) {
    FOwnedStream = std::make_unique<TMemoryStream>();
    FArchiveStream = FOwnedStream.get();
    FDirManager = std::make_unique<TZADirManager>(FArchiveStream, this, true);
  } else if (FileMode == zaopen::Create) {
    // The name of the last volume is checked before the first volume is made, so an unusable final
    // name fails before anything is written.
    if (FSpanningMode != TZASpanningMode::smNone) CheckLastVolumeTarget();
    OpenVolume(TZAVolumeNumberInfo::First());
    FDirManager = std::make_unique<TZADirManager>(FArchiveStream, this, true);
  } else {
    // ProbeVolumes leaves FDirManager over the volume it found. If that volume has no end record,
    // the archive is reported as damaged rather than as missing.
    ProbeVolumes();
    if (!FDirManager->HasEndRecord()) throw EZAException(zaerr::DamagedNoEndRecord, this);
    FDirManager->ReadCentralDir();
  }
}

// Chooses the mode: an in-memory or missing archive is created. A file that opens for reading and
// writing is opened that way, and one that refuses is opened read-only. The probe stream is closed
// when the try block ends, before OpenArchive reopens the file.
void TZABaseArchiver::OpenArchiveAuto() {
  if (!FInMemory && ExtractFileName(FFileName).empty()) throw EZAException(zaerr::BlankNameAuto, this);
  std::uint16_t mode = zaopen::Create;
  if (!FInMemory && FileExists(FFileName)) {
    try {
      TFileStream probe(FFileName, zaopen::ReadWrite | fmRegularFileOnly);
      mode = zaopen::ReadWrite;
    } catch (const EStreamError&) {
      mode = zaopen::Read;
    }
  }
  OpenArchive(mode);
}

void TZABaseArchiver::CompleteArchive() {
  if (FUpdateCount > 0) Commit();
  // After any commit, an archive whose stream is still empty gets a directory written, so an
  // archive with no entries still holds one.
  if (FArchiveStream && FArchiveStream->Size() == 0 && FDirManager) FDirManager->WriteCentralDir(true);
}

void TZABaseArchiver::EndBatches() {
  // FBatch is cleared before EndAll runs, so a nested close finds no batch to end again.
  if (TZABatch* batch = std::exchange(FBatch, nullptr)) batch->EndAll();
}

// Batches are ended first so that half-done work is not committed. If the commit handler freed the
// archiver, the method returns at once without touching members, rethrowing any failure. Otherwise
// pending updates are dropped and the stream detached even when the commit failed.
void TZABaseArchiver::CloseArchive() {
  EndBatches();
  std::exception_ptr failure;
  if (FActive) {
    // A handler of the commit may free the archiver, which closes it.
    const TLiveGuard alive(this);
    try {
      CompleteArchive();
    } catch (const Exception&) {
      failure = std::current_exception();
    }
    if (!alive) {
      if (failure) std::rethrow_exception(failure);
      return;
    }
    FActive = false;
  }
  FUpdateCount = 0;
  DetachArchive();
  // The archive ends closed either way, but a failed commit is reported.
  if (failure) std::rethrow_exception(failure);
}

void TZABaseArchiver::SetActive(bool Value) {
  // Closing is done even when nothing is open. Opening an already active archive does nothing.
  if (!Value) return CloseArchive();
  if (!FActive) OpenArchiveAuto();
}

String TZABaseArchiver::GetComment() const { return FActive && FDirManager ? FDirManager->Comment() : String(); }

// Once a spanned archive holds entries, its comment can only change inside an update. A
// non-spanned archive outside an update has its directory rewritten at once. Inside an update it
// is not written here.
void TZABaseArchiver::SetComment(const String& Value) {
  if (!FActive) throw EZAException(zaerr::NotOpen, this);
  const bool spanned = FSpanningMode != TZASpanningMode::smNone;
  if (FUpdateCount == 0 && spanned && FDirManager->Dir().Count() > 0) throw EZAException(zaerr::SpannedChange, this);
  FDirManager->SetComment(Value);
  if (FUpdateCount == 0 && !spanned) FDirManager->WriteCentralDir(false);
}

// While closed only the flag changes. While open the archive is closed and reopened through
// OpenArchiveAuto in the new mode. Going to memory, that reopen creates a new empty memory
// archive, since OpenArchiveAuto creates whenever FInMemory is set. Going to a file, the memory
// contents are first saved to FFileName and then opened read-write from there.
void TZABaseArchiver::SetInMemory(bool Value) {
  if (Value == FInMemory) return;
  if (!FActive) {
    FInMemory = Value;
    return;
  }
  // Called from a handler: what the batch in progress half wrote must not
  // reach the file.
  EndBatches();
  if (FInMemory) {
    if (FFileName.empty()) throw EZAException(zaerr::BlankNameInMemory, this);
    // The file gets the whole archive: what a pending transaction added, and
    // at least the directory of an empty one. A failure leaves the archive
    // open in memory.
    CompleteArchive();
    auto* memory = dynamic_cast<TMemoryStream*>(FArchiveStream);
    // Only a memory stream is saved; any other stream leaves the file as it is.
    if (memory) memory->SaveToFile(FFileName);
  }
  // FInMemory still has the old value here, so CloseArchive closes the archive the way it was
  // opened.
  CloseArchive();
  FInMemory = Value;
  OpenArchiveAuto();
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TZAOptions::StaticClass() {
  using C = TZAOptions;
  // Built once on first call, as a function-local static. Each entry pairs a streamed name with
  // its getter and setter.
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("Recurse", &C::Recurse, &C::SetRecurse).Default(true),
      Published("StorePath", &C::StorePath, &C::SetStorePath)
          .Names({"spNoPath", "spRelativePath", "spFullPath", "spFullPathWithDrive"})
          .Default(TZAStorePathMode::spRelativePath),
      Published("ShareMode", &C::ShareMode, &C::SetShareMode)
          .Names({"smShareCompat", "smShareExclusive", "smShareDenyWrite", "smShareDenyRead", "smShareDenyNone"})
          .Default(TZAFileShareMode::smShareDenyNone),
      Published("OverwriteMode", &C::OverwriteMode, &C::SetOverwriteMode)
          .Names({"omPrompt", "omAlways", "omNever", "omIfNewer", "omIfOlder"})
          .Default(TZAOverwriteMode::omAlways),
      Published("CreateDirs", &C::CreateDirs, &C::SetCreateDirs).Default(true),
      Published("ReplaceReadOnly", &C::ReplaceReadOnly, &C::SetReplaceReadOnly).Default(true),
      Published("SetAttributes", &C::SetAttributes, &C::SetSetAttributes).Default(true),
      Published("SearchAttr", &C::SearchAttr, &C::SetSearchAttr).Default(std::uint32_t{0x28BF}),
      Published("FlushBuffers", &C::FlushBuffers, &C::SetFlushBuffers).Default(true),
      Published("OEMFileNames", &C::OEMFileNames, &C::SetOEMFileNames).Default(true),
  });
  return &Class;
}

const TMetaClass* TZASpanningOptions::StaticClass() {
  using C = TZASpanningOptions;
  // Loading a value goes through the setter, so a streamed CustomVolumeSize below 65536 is raised
  // as SetCustomVolumeSize does.
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("AdvancedNaming", &C::AdvancedNaming, &C::SetAdvancedNaming).Default(true),
      Published("FirstVolumeSize", &C::FirstVolumeSize, &C::SetFirstVolumeSize).Default(std::int64_t{0}),
      Published("VolumeSize", &C::VolumeSize, &C::SetVolumeSize)
          .Names({"vsAutoDetect", "vsCustom", "vs1_44MB", "vs100MB", "vs200MB", "vs250MB", "vs600MB", "vs650MB",
                  "vs700MB", "vs4700MB"})
          .Default(TZAVolumeSize::vsAutoDetect),
      Published("CustomVolumeSize", &C::CustomVolumeSize, &C::SetCustomVolumeSize).Default(std::int64_t{0}),
  });
  return &Class;
}

// The tuning of the compression threads is left out: it is set in code.
const TMetaClass* TZABaseArchiver::StaticClass() {
  using C = TZABaseArchiver;
  // Loading either CompressionLevel or CompressionMode goes through its setter, which sets the
  // other one as well. InMemory loaded on an active component reopens the archive through
  // SetInMemory.
  static const TMetaClass Class = DeclareClass<C, TComponent>({
      Published("ExtractCorruptedFiles", &C::ExtractCorruptedFiles, &C::SetExtractCorruptedFiles).Default(false),
      Published("CompressionLevel", &C::CompressionLevel, &C::SetCompressionLevel)
          .Names({"clNone", "clFastest", "clNormal", "clMax"})
          .Default(TZACompressionLevel::clFastest),
      Published("CompressionMode", &C::CompressionMode, &C::SetCompressionMode).Default(std::uint8_t{1}),
      Published("CurrentVersion", &C::CurrentVersion, &C::SetCurrentVersion).Default("2.75 "),
      Published("Password", &C::Password, &C::SetPassword),
      Published("FileName", &C::FileName, &C::SetFileName),
      Published("BaseDir", &C::BaseDir, &C::SetBaseDir),
      Published("TempDir", &C::TempDir, &C::SetTempDir),
      Published("SpanningMode", &C::SpanningMode, &C::SetSpanningMode)
          .Names({"smNone", "smSpanning", "smSplitting"})
          .Default(TZASpanningMode::smNone),
      Published("SpanningOptions", &C::SpanningOptions, &C::SetSpanningOptions),
      Published("SFXStub", &C::SFXStub, &C::SetSFXStub),
      Published("Options", &C::Options, &C::SetOptions),
      Published("FileMasks", &C::FileMasks, &C::SetFileMasks),
      Published("ExclusionMasks", &C::ExclusionMasks, &C::SetExclusionMasks),
      Published("NoCompressionMasks", &C::NoCompressionMasks, &C::SetNoCompressionMasks),
      Published("InMemory", &C::InMemory, &C::SetInMemory).Default(false),
  });
  return &Class;
}

const TMetaClass* TZipArchiver::StaticClass() {
  using C = TZipArchiver;
  // The published default matches what the TZipArchiver constructor sets.
  static const TMetaClass Class = DeclareClass<C, TZABaseArchiver>({
      Published("Zip64Mode", &C::Zip64Mode, &C::SetZip64Mode)
          .Names({"zmDisabled", "zmAuto", "zmAlways"})
          .Default(TZip64Mode::zmDisabled),
  });
  return &Class;
}
