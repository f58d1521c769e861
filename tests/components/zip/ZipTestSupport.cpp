/*
 * Helpers for the zip engine's tests. Archives are written through TZipArchiver with WriteEntry
 * and WriteCentralDir, or reopened from a file or from bytes into a TOpened whose archiver has
 * already read the central directory, and then compared entry by entry. Raw archive bytes are
 * taken apart at the central directory using the ZIP format's fixed field offsets. Info-ZIP runs
 * through a shell whose output is captured in a temporary file. The fsync defined at the end
 * records the resolved path of each flushed descriptor in a mutex-guarded list, which
 * TakeFlushedFiles empties.
 */
#include "ZipTestSupport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <mutex>
#include <random>
#include <utility>

#include "components/zip/ZACompression.h"
#include "components/zip/ZACrypt.h"
#include "components/zip/ZADirManager.h"
#include "components/zip/ZAException.h"
#include "framework/core/FileSystem.h"

namespace ziptest {

bool PassesHeaderCheck(const String& Bytes, const String& Password, const String& Right) {
  // The encryption header follows the local file header: 30 fixed bytes, then the name (its length
  // at offset 26), then the extra field (its length at offset 28). An entry with an 8-byte name
  // and no extra field has its header at 38.
  const size_t header = 30 + Field16(Bytes, 26) + Field16(Bytes, 28);
  std::uint8_t tried[12], right[12];
  std::memcpy(tried, Bytes.data() + header, 12);
  // Both copies start from the same stored 12 bytes, so any difference in the last decrypted byte
  // comes from the password alone.
  std::memcpy(right, Bytes.data() + header, 12);
  TZAKeys keys;
  InitKeysAndDecryptHeader(Password, keys, tried);
  InitKeysAndDecryptHeader(Right, keys, right);
  return tried[11] == right[11];
}

String WriteWithEngine(const String& Path, const std::vector<TEntry>& Entries, const TWriteOptions& Options) {
  {
    // The inner scope destroys the archiver and the file stream before the file is read back, so
    // the returned bytes hold everything written, central directory included.
    TZipArchiver zip(nullptr);
    zip.SetZip64Mode(Options.Zip64);
    zip.Options()->SetOEMFileNames(Options.OemNames);
    zip.SetSFXStub(Options.Stub);
    TFileStream file(Path, fmCreate);
    zip.AttachArchive(&file, true);
    for (const TEntry& entry : Entries) {
      TDirItem item;
      item.Name = entry.Name;
      // Mode 0 writes method 0 (stored). Any other mode writes method 8, and Mode itself goes to
      // the item's CompressionMode.
      item.Header.Method = Options.Mode == 0 ? 0 : 8;
      // A fixed time and date keep the headers independent of the clock.
      item.Header.Time = 0x6000;
      item.Header.Date = 0x5A21;
      item.Header.ExternalAttributes = entry.Folder ? kZAAttrDirectory : kZAAttrArchive;
      item.CompressionMode = static_cast<std::uint8_t>(Options.Mode);
      // Folders never get a password. The encrypted flag is set only when a password is actually
      // present.
      item.Password = entry.Folder ? String() : Options.Password;
      if (!item.Password.empty()) item.Header.Flag |= kZAFlagEncrypted;
      item.SourceFile = entry.Name;
      TStringStream source(entry.Data);
      // Folders are written without a source stream. A failed write returns an empty string before
      // the central directory is written.
      if (!WriteEntry(&zip, item, entry.Folder ? nullptr : &source)) return String();
      // An item enters the directory only after its data is written, so WriteCentralDir lists the
      // written entries in the order given.
      zip.DirManager()->Dir().Add(item);
    }
    zip.DirManager()->SetComment(Options.Comment);
    zip.DirManager()->WriteCentralDir(true);
  }
  return ReadFileBytes(Path, ReadBound::Binary);
}

int TOpened::Count() const { return Zip->DirManager()->Dir().Count(); }

const TDirItem& TOpened::Item(int Index) const { return Zip->DirManager()->Dir().ItemRef(Index); }

// Data receives whatever reached the stream even when reading fails, so a partial result can still
// be inspected.
bool TOpened::Extract(int Index, String& Data) const {
  TStringStream out;
  const bool ok = ReadEntryData(Zip.get(), Item(Index), &out);
  Data = out.DataString();
  return ok;
}

namespace {

// The archive is read right away. Any exception from ReadCentralDir reaches the caller of Open or
// OpenBytes. TOpened keeps the stream alongside the archiver that reads from it.
std::unique_ptr<TOpened> OpenStream(std::unique_ptr<TStream> stream, const String& password) {
  auto opened = std::make_unique<TOpened>();
  opened->Zip = std::make_unique<TZipArchiver>(nullptr);
  opened->Zip->SetPassword(password);
  opened->Stream = std::move(stream);
  opened->Zip->AttachArchive(opened->Stream.get(), false);
  opened->Zip->DirManager()->ReadCentralDir();
  return opened;
}

}  // namespace

std::unique_ptr<TOpened> Open(const String& Path, const String& Password) {
  return OpenStream(std::make_unique<TFileStream>(Path, fmOpenRead), Password);
}

std::unique_ptr<TOpened> OpenBytes(const String& Bytes, const String& Password) {
  return OpenStream(std::make_unique<TStringStream>(Bytes), Password);
}

void ExpectEntries(const TOpened& Opened, const std::vector<TEntry>& Files, const String& Context) {
  for (const TEntry& f : Files) {
    int index = -1;
    // ASSERT_TRUE returns from this function, so the first missing name ends the check of the
    // remaining files.
    ASSERT_TRUE(Opened.Manager()->Dir().FindName(f.Name, index)) << Context << ": " << f.Name;
    String data;
    EXPECT_TRUE(Opened.Extract(index, data)) << Context << ": " << f.Name;
    EXPECT_TRUE(data == f.Data) << Context << ": " << f.Name << " differs";
  }
}

void SetSplit(TZABaseArchiver& Zip, std::int64_t VolumeSize) {
  Zip.SetSpanningMode(TZASpanningMode::smSplitting);
  Zip.SpanningOptions()->SetAdvancedNaming(false);
  Zip.SpanningOptions()->SetVolumeSize(TZAVolumeSize::vsCustom);
  Zip.SpanningOptions()->SetCustomVolumeSize(VolumeSize);
}

std::vector<String> FilesIn(const String& Folder) {
  std::vector<String> files;
  TSearchRec found;
  // Masking the directory bit out of faAnyFile leaves folders out. The names are sorted so callers
  // can compare lists without depending on the search order.
  for (int r = FindFirst(IncludeTrailingPathDelimiter(Folder) + "*", faAnyFile & ~faDirectory, found); r == 0;
       r = FindNext(found))
    files.push_back(found.Name);
  FindClose(found);
  std::sort(files.begin(), files.end());
  return files;
}

std::map<String, String> Snapshot(const String& Folder) {
  std::map<String, String> files;
  for (const String& name : FilesIn(Folder))
    files[name] = ReadFileBytes(IncludeTrailingPathDelimiter(Folder) + name, ReadBound::Binary);
  return files;
}

int JoinedByInfoZip(const String& Archive, String* Output) {
  // Only the unique name is wanted. The file under it is deleted, and the joined archive goes to
  // that name plus .zip.
  const String joined = GetTempFileName(GetTempPath(), "zj");
  DeleteFile(joined);
  // Changing to the archive's folder lets zip find the other volumes by their names. Because each
  // step is chained with &&, the status is that of the first failing command, or of unzip -t when
  // all succeed.
  const int status = Shell("cd " + Quote(ExtractFilePath(Archive)) + " && zip -q -s 0 " +
                               Quote(ExtractFileName(Archive)) + " --out " + Quote(joined + ".zip") +
                               " && unzip -tq " + Quote(joined + ".zip"),
                           Output);
  // The joined archive is deleted whatever the status.
  DeleteFile(joined + ".zip");
  return status;
}

// Bytes.at throws std::out_of_range when At + 1 lies past the end. For example, bytes 0x34 0x12
// give 0x1234.
std::uint16_t Field16(const String& Bytes, size_t At) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(Bytes.at(At)) |
                                    static_cast<std::uint8_t>(Bytes.at(At + 1)) << 8);
}

TCentralDirectory SplitAtCentralDirectory(const String& Bytes) {
  // rfind takes the last occurrence of the end-of-central-directory signature.
  const size_t end = Bytes.rfind("PK\x05\x06");
  // Bytes 16 to 19 of the end record hold the directory's offset, built here from two
  // little-endian halves. Halves 0x0100 and 0x0001 give 0x10100. Without a stub, that offset is
  // also the directory's position in Bytes.
  const size_t start = Field16(Bytes, end + 16) | static_cast<size_t>(Field16(Bytes, end + 18)) << 16;
  // Front is everything before the directory. End runs from the signature to the last byte.
  TCentralDirectory parts{Bytes.substr(0, start), {}, Bytes.substr(end)};
  for (size_t at = start; at < end;) {
    // A central record is 46 fixed bytes plus the name, extra field and comment, whose lengths sit
    // at offsets 28, 30 and 32. A record with a 5-byte name and no extra field or comment spans 51
    // bytes.
    const size_t size = 46 + Field16(Bytes, at + 28) + Field16(Bytes, at + 30) + Field16(Bytes, at + 32);
    parts.Records.push_back(Bytes.substr(at, size));
    at += size;
  }
  return parts;
}

// Join only concatenates. After a record's length is changed, the sizes and offsets stored in End
// stay as they were.
String TCentralDirectory::Join() const {
  String bytes = Front;
  for (const String& record : Records) bytes += record;
  return bytes + End;
}

// Only EZAException is caught. Exceptions of other types pass through to the test.
int CodeOf(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const EZAException& e) {
    return e.NativeError();
  }
  return -1;
}

TDirItem PendingItem(const TZABaseArchiver& Zip, const String& Name, const String& Source) {
  TDirItem item;
  item.Name = Name;
  item.SourceFile = Source;
  item.Pending = true;
  item.Operation = TZAProcessOperation::poAdd;
  item.CompressionMode = Zip.CompressionMode();
  item.Header.ExternalAttributes = kZAAttrArchive;
  // A negative size from GetFileSize is clamped to 0. The 32-bit header field keeps the low 32
  // bits, so a 5368709120-byte file stores 1073741824.
  item.UncompressedSize64 = static_cast<std::uint64_t>(std::max<std::int64_t>(GetFileSize(Source), 0));
  item.Header.UncompressedSize = static_cast<std::uint32_t>(item.UncompressedSize64);
  return item;
}

void AddPending(TZABaseArchiver& Zip, const String& Name, const String& Source) {
  Zip.DirManager()->Dir().Add(PendingItem(Zip, Name, Source));
}

// Codes is captured by reference, so it must outlive every run of the archiver that uses this
// handler.
void IgnoreFailures(TZABaseArchiver& Zip, std::vector<int>& Codes) {
  Zip.OnProcessFileFailure = [&Codes](TObject*, const String&, TZAProcessOperation, int native, int, const String&,
                                      TZAAction& action) {
    Codes.push_back(native);
    action = TZAAction::fxaIgnore;
  };
}

// Single quotes make the shell take the text literally. Each embedded quote becomes '\'' (close,
// escaped quote, reopen), so it's turns into 'it'\''s'.
String Quote(const String& Text) { return "'" + StringReplace(Text, "'", "'\\''", {rfReplaceAll}) + "'"; }

int Shell(const String& Command, String* Output) {
  const String capture = GetTempFileName(GetTempPath(), "zt");
  // The subshell makes one redirection capture the whole && chain, with stderr merged into stdout.
  const int status = std::system(("( " + Command + " ) > " + Quote(capture) + " 2>&1").c_str());
  if (Output) *Output = ReadFileBytes(capture, ReadBound::Binary);
  DeleteFile(capture);
  // std::system answers the wait status: the exit code is its second byte.
  return status == -1 ? -1 : (status >> 8) & 0xFF;
}

// mt19937 is deterministic, so the same Size and Seed give the same text. Words are appended until
// Size is reached and then cut, so the last word may be partial, and Size 0 gives an empty string.
String RandomText(std::size_t Size, unsigned Seed) {
  static const char* kWords[] = {"track ", "car ", "showroom ", "lap ", "rFactor ", "mod ", "\n", "1234 "};
  std::mt19937 random(Seed);
  String text;
  while (text.size() < Size) text += kWords[random() % 8];
  text.resize(Size);
  return text;
}

String RandomBytes(std::size_t Size, unsigned Seed) {
  std::mt19937 random(Seed);
  String bytes(Size, '\0');
  // Only the low 8 bits of each 32-bit draw are used.
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

namespace {

// Function-local statics are built on first use, so fsync can lock and record even before other
// static objects exist.
std::mutex& FlushLock() {
  static std::mutex lock;
  return lock;
}

std::vector<String>& Flushed() {
  static std::vector<String> files;
  return files;
}

}  // namespace

std::vector<String> TakeFlushedFiles() {
  std::lock_guard<std::mutex> hold(FlushLock());
  // std::exchange returns the list and leaves it empty in one step under the lock, so no flush is
  // lost or reported twice.
  return std::exchange(Flushed(), {});
}

}  // namespace ziptest

// Every fsync of the test program passes here (the program's own definition
// comes before the C library's), so that a test sees which files were
// written through to the disk.
extern "C" int fsync(int Descriptor) {
  // RTLD_NEXT finds the next definition of fsync after this one. The static caches that lookup
  // after the first call.
  static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  char path[PATH_MAX];
  // The descriptor's /proc/self/fd link names the file it is open on. readlink writes no
  // terminator, so the string is built from the returned length. When readlink fails, nothing is
  // recorded, but the real fsync still runs.
  const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(Descriptor)).c_str(), path, sizeof path - 1);
  if (length > 0) {
    std::lock_guard<std::mutex> hold(ziptest::FlushLock());
    ziptest::Flushed().emplace_back(path, static_cast<std::size_t>(length));
  }
  return real(Descriptor);
}
