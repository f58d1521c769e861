#pragma once
// Byte streams with 64-bit positions: files, memory and strings.

#include <cerrno>
#include <cstdint>
#include <memory>
#include <new>

#include "framework/core/Classes.h"
#include "framework/core/CoreLayer.h"

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// File open modes; share modes are accepted and mean nothing here. fmCreate
// is a mode of its own: the file is created, or emptied when it exists.
constexpr unsigned fmCreate = 0xFFFF;
constexpr unsigned fmOpenRead = 0x0000;
constexpr unsigned fmOpenWrite = 0x0001;
constexpr unsigned fmOpenReadWrite = 0x0002;
constexpr unsigned fmShareCompat = 0x0000;
constexpr unsigned fmShareExclusive = 0x0010;
constexpr unsigned fmShareDenyWrite = 0x0020;
constexpr unsigned fmShareDenyRead = 0x0030;
constexpr unsigned fmShareDenyNone = 0x0040;
// Added to a write mode: only a regular file the user may write opens (see
// CheckWritableTarget), as only a regular file does for fmOpenRead (see
// OpenFileForReading) and as fmCreate always asks (with or without it).
constexpr unsigned fmRegularFileOnly = 0x10000;

class TStream : public TObject {
public:
  // Read and Write move up to Count bytes and answer how many they moved.
  virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
  virtual std::int64_t Write(const void* Buffer, std::int64_t Count) = 0;
  virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;

  std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(std::int64_t Value) { Seek(Value, TSeekOrigin::soBeginning); }
  virtual std::int64_t Size();
  virtual void SetSize(std::int64_t NewSize);

  // Raise EReadError "Stream read error" / EWriteError "Stream write error"
  // when fewer bytes than asked could be moved.
  void ReadBuffer(void* Buffer, std::int64_t Count);
  void WriteBuffer(const void* Buffer, std::int64_t Count);
  // Copies Count bytes from Source's position; Count 0 copies all of Source
  // from its start. Answers the bytes copied.
  std::int64_t CopyFrom(TStream* Source, std::int64_t Count);

  // Whole-value helpers over ReadBuffer / WriteBuffer (little-endian layout of
  // the machine, as the framework's streams write them).
  String ReadString(std::int64_t Count);
  void WriteString(const String& Bytes);
  template <typename T>
  T ReadValue() {
    T value{};
    ReadBuffer(&value, sizeof value);
    return value;
  }
  template <typename T>
  void WriteValue(const T& value) {
    WriteBuffer(&value, sizeof value);
  }

  // Components in the binary form format (TWriter, TReader): Instance with
  // its properties and children; WriteDescendent only what differs from
  // Ancestor; ReadComponent reads into Instance, or into a new component of
  // the stream's class when Instance is null, and answers it.
  void WriteComponent(TComponent* Instance);
  void WriteDescendent(TComponent* Instance, TComponent* Ancestor);
  TComponent* ReadComponent(TComponent* Instance);
};

// A stream over an open POSIX file descriptor, which it does not close. A
// failing read raises EReadError rather than looking like the end of the file.
class THandleStream : public TStream {
public:
  explicit THandleStream(int AHandle) : FHandle(AHandle) {}
  int Handle() const { return FHandle; }
  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  // Up to Count bytes in one read of the handle, 0 at the end; EReadError
  // when it fails.
  std::int64_t ReadOnce(void* Buffer, std::int64_t Count);
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  void SetSize(std::int64_t NewSize) override;

protected:
  int FHandle;
};

// EFCreateError "Cannot create file \"%s\". %s": the file name as given and
// the system's reason for the error number Error ("Permission denied"), or
// the reason given.
[[noreturn]] void RaiseCreateError(const String& FileName, int Error);
[[noreturn]] void RaiseCreateError(const String& FileName, const String& Reason);
// EFOpenError "Cannot open file \"%s\". %s", the same way.
[[noreturn]] void RaiseOpenError(const String& FileName, int Error);

// What stands at Target, the file FileName names, may be replaced or
// rewritten by the program: nothing yet, or a regular file the user may
// write, which a file whose permissions let no one write is not, whoever the
// user. Raises EFCreateError for FileName otherwise, before anything is
// written: "It is not a regular file." for a pipe, a device or a socket, the
// system's reason for a folder ("Is a directory") and for a file the user
// may not write ("Permission denied"). A symbolic link is followed.
void CheckWritableTarget(const String& FileName, const String& Target);

// The one way the framework opens a file by name for reading, which every
// reader of it takes (TFileStream with fmOpenRead, ReadFileBytes and the
// LoadFromFile of lists and streams, the INI files, ReadFileContents): a
// regular file only, links followed. A pipe, a socket or a device in its
// place is refused at once instead of being waited for (a pipe without a
// writer) or read without end (a device), whatever stands at the name by the
// time it is opened. Answers the handle (blocking, not inherited by the
// programs the process starts; the caller closes it), or -1 with Reason
// saying why: the system's reason ("No such file or directory", "Is a
// directory") or "It is not a regular file.".
int OpenFileForReading(const String& FileName, String& Reason);

// Raises EFCreateError "Cannot create file \"%s\". %s" or EFOpenError
// "Cannot open file \"%s\". %s", completed with the file name as given and
// the system's reason ("Permission denied", "It is not a regular file." for
// a pipe or device), as the safe writer's errors.
class TFileStream : public THandleStream {
public:
  TFileStream(const String& AFileName, unsigned Mode);
  ~TFileStream() override;
  const String& FileName() const { return FFileName; }

private:
  String FFileName;
};

// The file opened for reading by name (fmOpenRead | fmShareDenyNone), or null
// when it cannot be, with Why (when given) set to the error's message.
std::unique_ptr<TFileStream> OpenForReading(const String& FileName, String* Why = nullptr);

// ---------------------------------------------------------------------------
// Reading a file into memory
//
// Every reader that takes a file into memory states the most bytes it takes
// of one, after what a file of its kind holds. A file larger than that is
// refused on the size of the file it opened, before any memory is taken for
// it, and a read that finds more than the file's size said (a file that
// grows, a file of the system that tells no size) stops at the bound: both
// raise EFOpenError "Cannot open file \"%s\". File too large". Memory that
// runs out while a file within its bound is taken in raises EFOpenError
// "Cannot open file \"%s\". Cannot allocate memory" instead of
// std::bad_alloc, which no handler of the program's errors would catch: the
// reader's caller sees a file it cannot read, as for any other.

namespace ReadBound {
// A text the reader splits into lines or entries (settings, lists, notes,
// profiles, logs' and rFactor's own text files, layouts): a line held costs
// many times the bytes it was read from, so texts are bounded well below
// the memory of any machine the program runs on.
inline constexpr std::int64_t Text = 8 << 20;
// A log, which grows with every run that continues it.
inline constexpr std::int64_t Log = 64 << 20;
// A picture, a sound or a program, held or searched as its file's bytes.
inline constexpr std::int64_t Binary = 256 << 20;
// A file of the system or of the program's own bookkeeping (a status or
// mount table, a desktop entry, a note of the running instance).
inline constexpr std::int64_t SystemFile = 16 << 20;
}  // namespace ReadBound

// Raises "File too large" (above) when the open File holds more than
// MaxBytes.
void CheckFileSize(TFileStream& File, std::int64_t MaxBytes);

// Runs Read, which takes the file FileName into memory; memory that runs out
// meanwhile raises "Cannot allocate memory" (above).
template <typename TRead>
auto ReadIntoMemory(const String& FileName, TRead&& Read) -> decltype(Read()) {
  try {
    return Read();
  } catch (const std::bad_alloc&) {
    RaiseOpenError(FileName, ENOMEM);
  }
}

class TCustomMemoryStream : public TStream {
public:
  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override { return static_cast<std::int64_t>(FData.size()); }
  const char* Memory() const { return FData.data(); }
  char* Memory() { return FData.data(); }
  void SaveToStream(TStream* Stream);
  // Written through the safe-write helper: a failure keeps the old file.
  void SaveToFile(const String& FileName);

protected:
  String FData;
  std::int64_t FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream {
public:
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  void SetSize(std::int64_t NewSize) override;
  void Clear();
  void LoadFromStream(TStream* Stream);
  // The whole file, of at most MaxBytes (ReadFileBytes).
  void LoadFromFile(const String& FileName, std::int64_t MaxBytes);
};

class TStringStream : public TMemoryStream {
public:
  explicit TStringStream(const String& AString = String());
  const String& DataString() const { return FData; }
};

// The whole content of a file of at most MaxBytes; raises EFOpenError when
// it cannot be read, or is larger (see Reading a file into memory above).
String ReadFileBytes(const String& FileName, std::int64_t MaxBytes);
