#include "framework/core/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "framework/core/Reader.h"
#include "framework/core/SafeWrite.h"
#include "framework/core/Writer.h"

// ---------------------------------------------------------------------------
// TStream

std::int64_t TStream::Size() {
  const std::int64_t position = Seek(0, TSeekOrigin::soCurrent);
  const std::int64_t size = Seek(0, TSeekOrigin::soEnd);
  Seek(position, TSeekOrigin::soBeginning);
  return size;
}

void TStream::SetSize(std::int64_t) { throw EStreamError("Stream size cannot be changed"); }

void TStream::ReadBuffer(void* Buffer, std::int64_t Count) {
  if (Count > 0 && Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, std::int64_t Count) {
  if (Count > 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

std::int64_t TStream::CopyFrom(TStream* Source, std::int64_t Count) {
  if (Count == 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  constexpr std::int64_t kChunk = 64 * 1024;
  String buffer(static_cast<size_t>(std::min(Count, kChunk)), '\0');
  std::int64_t left = Count;
  while (left > 0) {
    const std::int64_t n = std::min(left, kChunk);
    Source->ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return Count;
}

String TStream::ReadString(std::int64_t Count) {
  String bytes(static_cast<size_t>(Count), '\0');
  ReadBuffer(bytes.data(), Count);
  return bytes;
}

void TStream::WriteString(const String& Bytes) { WriteBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size())); }

void TStream::WriteComponent(TComponent* Instance) { WriteDescendent(Instance, nullptr); }

void TStream::WriteDescendent(TComponent* Instance, TComponent* Ancestor) {
  TWriter writer(this);
  writer.WriteDescendent(Instance, Ancestor);
}

TComponent* TStream::ReadComponent(TComponent* Instance) {
  TReader reader(this);
  return reader.ReadRootComponent(Instance);
}

// ---------------------------------------------------------------------------
// Handle and file streams

std::int64_t THandleStream::Read(void* Buffer, std::int64_t Count) {
  std::int64_t done = 0;
  while (done < Count) {
    const std::int64_t n = ReadOnce(static_cast<char*>(Buffer) + done, Count - done);
    if (n == 0) break;
    done += n;
  }
  return done;
}

std::int64_t THandleStream::ReadOnce(void* Buffer, std::int64_t Count) {
  for (;;) {
    const ssize_t n = ::read(FHandle, Buffer, static_cast<size_t>(Count));
    if (n >= 0) return n;
    // A failing read is no end of file: a caller that took it for one would
    // write back a file cut short.
    if (errno != EINTR) throw EReadError(String("Stream read error: ") + std::strerror(errno));
  }
}

std::int64_t THandleStream::Write(const void* Buffer, std::int64_t Count) {
  std::int64_t done = 0;
  while (done < Count) {
    const ssize_t n = ::write(FHandle, static_cast<const char*>(Buffer) + done, static_cast<size_t>(Count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t THandleStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  const int whence = Origin == TSeekOrigin::soBeginning ? SEEK_SET : Origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
  const off_t result = ::lseek(FHandle, static_cast<off_t>(Offset), whence);
  return result < 0 ? -1 : static_cast<std::int64_t>(result);
}

void THandleStream::SetSize(std::int64_t NewSize) {
  if (::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0) throw EStreamError("Stream size cannot be changed");
  if (Position() > NewSize) SetPosition(NewSize);
}

namespace {

const char* const kNotARegularFile = "It is not a regular file.";

// The user may write the file: the system lets them, and its permissions let
// someone write it (which the system does not ask of the superuser).
bool MayWrite(const String& fileName, const struct stat& info) {
  return (info.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, fileName.c_str(), W_OK, AT_EACCESS) == 0;
}

// FileName opened with Flags (O_RDONLY, O_WRONLY or O_RDWR, perhaps with
// O_CREAT), or -1 with Reason saying why not. A folder is refused; with
// RegularOnly so is anything but a regular file, and nothing waits on what is
// not one: it opens without blocking (a pipe without a writer would hold the
// open, a terminal would become the process's own), and only a regular file
// gets its blocking handle back.
int OpenByName(const String& fileName, int flags, bool regularOnly, String& reason) {
  const int fd = ::open(fileName.c_str(), flags | O_CLOEXEC | (regularOnly ? O_NONBLOCK | O_NOCTTY : 0), 0666);
  struct stat info {};
  int error = fd < 0 ? errno : ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
  const bool refused = error == 0 && regularOnly && !S_ISREG(info.st_mode);
  // A regular file written in place is one the user may write, as a file
  // replaced whole must be (CheckWritableTarget).
  if (error == 0 && !refused && regularOnly && flags != O_RDONLY && !MayWrite(fileName, info)) error = EACCES;
  if (error == 0 && !refused) {
    if (regularOnly) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
  }
  if (fd >= 0) ::close(fd);
  reason = refused ? String(kNotARegularFile) : String(std::strerror(error));
  return -1;
}

// Creates (or empties) the file as fmCreate does: emptied only once it is
// seen to be a regular file the user may write, so that a pipe is not waited
// on, nor a device written to, nor a read-only file emptied.
int CreateByName(const String& fileName) {
  String reason;
  const int fd = OpenByName(fileName, O_RDWR | O_CREAT, true, reason);
  if (fd < 0) RaiseCreateError(fileName, reason);
  if (::ftruncate(fd, 0) != 0) {
    const int error = errno;
    ::close(fd);
    RaiseCreateError(fileName, error);
  }
  return fd;
}

// The file opened as Mode asks, else EFCreateError or EFOpenError with the
// system's reason. Every read and every creation takes a regular file only,
// as does a write that asks for it.
int OpenFile(const String& fileName, unsigned mode) {
  const bool regularOnly = (mode & fmRegularFileOnly) != 0;
  if ((mode & ~fmRegularFileOnly) == fmCreate) return CreateByName(fileName);
  const unsigned access = mode & 0x0003;
  const int flags = access == fmOpenWrite ? O_WRONLY : access == fmOpenReadWrite ? O_RDWR : O_RDONLY;
  String reason;
  const int fd = OpenByName(fileName, flags, flags == O_RDONLY || regularOnly, reason);
  if (fd < 0) throw EFOpenError("Cannot open file \"" + fileName + "\". " + reason);
  return fd;
}

}  // namespace

void RaiseCreateError(const String& FileName, int Error) { RaiseCreateError(FileName, std::strerror(Error)); }

void RaiseCreateError(const String& FileName, const String& Reason) {
  throw EFCreateError("Cannot create file \"" + FileName + "\". " + Reason);
}

void RaiseOpenError(const String& FileName, int Error) {
  throw EFOpenError("Cannot open file \"" + FileName + "\". " + std::strerror(Error));
}

void CheckWritableTarget(const String& FileName, const String& Target) {
  struct stat info {};
  if (::stat(Target.c_str(), &info) != 0) return;
  if (S_ISDIR(info.st_mode)) RaiseCreateError(FileName, EISDIR);
  if (!S_ISREG(info.st_mode)) RaiseCreateError(FileName, kNotARegularFile);
  if (!MayWrite(Target, info)) RaiseCreateError(FileName, EACCES);
}

int OpenFileForReading(const String& FileName, String& Reason) { return OpenByName(FileName, O_RDONLY, true, Reason); }

TFileStream::TFileStream(const String& AFileName, unsigned Mode)
    : THandleStream(OpenFile(AFileName, Mode)), FFileName(AFileName) {}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

std::unique_ptr<TFileStream> OpenForReading(const String& FileName, String* Why) {
  try {
    return std::make_unique<TFileStream>(FileName, fmOpenRead | fmShareDenyNone);
  } catch (const Exception& E) {
    if (Why) *Why = E.Message();
    return nullptr;
  }
}

// ---------------------------------------------------------------------------
// Memory streams

std::int64_t TCustomMemoryStream::Read(void* Buffer, std::int64_t Count) {
  const std::int64_t available = std::max<std::int64_t>(0, Size() - FPosition);
  const std::int64_t n = std::clamp<std::int64_t>(Count, 0, available);
  if (n > 0) std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

std::int64_t TCustomMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  const std::int64_t base = Origin == TSeekOrigin::soBeginning ? 0 : Origin == TSeekOrigin::soCurrent ? FPosition : Size();
  FPosition = std::max<std::int64_t>(0, base + Offset);
  return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) { Stream->WriteString(FData); }

void TCustomMemoryStream::SaveToFile(const String& FileName) { WriteFileAtomically(FileName, FData); }

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  if (FPosition + Count > Size()) FData.resize(static_cast<size_t>(FPosition + Count), '\0');
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition += Count;
  return Count;
}

void TMemoryStream::SetSize(std::int64_t NewSize) {
  FData.resize(static_cast<size_t>(std::max<std::int64_t>(NewSize, 0)), '\0');
  FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  Stream->SetPosition(0);
  FData = Stream->ReadString(Stream->Size());
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String& FileName, std::int64_t MaxBytes) {
  FData = ReadFileBytes(FileName, MaxBytes);
  FPosition = 0;
}

TStringStream::TStringStream(const String& AString) { FData = AString; }

void CheckFileSize(TFileStream& File, std::int64_t MaxBytes) {
  if (File.Size() > MaxBytes) RaiseOpenError(File.FileName(), EFBIG);
}

String ReadFileBytes(const String& FileName, std::int64_t MaxBytes) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyNone);
  CheckFileSize(file, MaxBytes);
  return ReadIntoMemory(FileName, [&] {
    String bytes;
    // A file of the system may tell no size (-1) or 0: it is read all the same.
    bytes.reserve(static_cast<size_t>(std::max<std::int64_t>(file.Size(), 0)));
    char buffer[64 * 1024];
    // Read fills the buffer unless the file ends, so a short read is the end:
    // no further read is needed to find it.
    for (std::int64_t n = sizeof buffer; n == sizeof buffer;) {
      n = file.Read(buffer, sizeof buffer);
      if (static_cast<std::int64_t>(bytes.size()) + n > MaxBytes) RaiseOpenError(FileName, EFBIG);
      bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
  });
}
