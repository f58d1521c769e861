#pragma once
// Files, folders and paths as the code above the framework expects them.
// PathDelim is "/"; folder paths end with the delimiter and are joined by
// concatenation. Every call answers failure with false (or an error code where
// the framework does) instead of raising, unless its comment says otherwise.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/core/CoreLayer.h"
#include "framework/core/DateUtils.h"
#include "framework/core/SysUtils.h"

inline constexpr char PathDelim = '/';

// ---------------------------------------------------------------------------
// Path text (no file system access, except ExpandFileName's current folder)

String IncludeTrailingPathDelimiter(const String& S);
// One trailing delimiter removed; the root "/" stays "/".
String ExcludeTrailingPathDelimiter(const String& S);
// Everything up to and including the last delimiter.
String ExtractFilePath(const String& FileName);
// ExtractFilePath without its trailing delimiter (the root "/" keeps it).
String ExtractFileDir(const String& FileName);
String ExtractFileName(const String& FileName);
// From the last "." of the file name, the "." included; "" without one.
String ExtractFileExt(const String& FileName);
String ChangeFileExt(const String& FileName, const String& Extension);
// There are no drives here: always "".
String ExtractFileDrive(const String& FileName);
// An absolute path: relative names are taken from the current folder, "."
// and ".." are resolved as text and repeated delimiters collapse. A trailing
// delimiter is kept.
String ExpandFileName(const String& FileName);
// DestName relative to the folder of BaseName (BaseName's file-name part is
// ignored, so a folder must end with the delimiter): "../c/f.txt".
String ExtractRelativePath(const String& BaseName, const String& DestName);

// ---------------------------------------------------------------------------
// Files and folders

// FileExists is false for folders.
bool FileExists(const String& FileName);
// True for a regular file (or a link to one); false for folders, pipes,
// sockets and devices, and where nothing is.
bool IsRegularFile(const String& FileName);
bool DirectoryExists(const String& Directory);
// One level; false when it exists already or cannot be made.
bool CreateDir(const String& Dir);
// Every missing level; true when the folder exists afterwards.
bool ForceDirectories(const String& Dir);
// Files only; folders are removed with RemoveDir (empty ones only).
bool DeleteFile(const String& FileName);
bool RemoveDir(const String& Dir);
// Files and folders. As on Windows, an existing NewName is not replaced.
bool RenameFile(const String& OldName, const String& NewName);
String GetCurrentDir();
bool SetCurrentDir(const String& Dir);
// SetCurrentDir raising EInOutError ("Cannot change directory to %s").
void ChDir(const String& Dir);

// True when Path itself is a symbolic link, whether or not it leads anywhere.
bool IsSymbolicLink(const String& Path);

// True when both names lead to the same file or folder (links followed);
// false when either does not exist.
bool SameFile(const String& A, const String& B);

// Size in bytes, -1 when the file does not exist.
std::int64_t GetFileSize(const String& FileName);
// Bytes the user may still write on the file system holding Path, -1 on failure.
std::int64_t DiskFreeBytes(const String& Path);

// Copies Src over Dst (unless FailIfExists and Dst exists); Dst gets Src's
// last-write time and read-only state. The new file replaces Dst atomically.
// The bytes go a block at a time (CopyOpenFile), so a file of any size is
// copied in little memory.
bool CopyFile(const String& Src, const String& Dst, bool FailIfExists);

// A file's bytes.
struct TFileContents {
  String Bytes;
};

// What a file's size and last-write time are, as a copy is compared with
// its source; Size -1 when there is no file.
struct TFileStamp {
  std::int64_t Size = -1;
  std::int64_t WriteSeconds = 0;
  long WriteNanoseconds = 0;
};

// Why a file operation failed: the system's reason ("Permission denied"),
// and whether the file system lacked room (a full disk, a quota, the size a
// file may grow to), which may pass, unlike a name that is taken or a source
// that is a folder.
struct TFileFailure {
  String Reason;
  bool NoRoom = false;
};
// The failure the system reports by the error number Error.
TFileFailure FileFailureOf(int Error);

// CreateDir saying why it failed.
bool CreateDir(const String& Dir, TFileFailure& Failure);

class THandleStream;

// The size and last-write time of an open file.
TFileStamp FileStampOf(const THandleStream& File);

// Where the data at or after Offset starts in the open file Handle, -1 when
// only a hole is left to its end; Offset itself where the file system cannot
// tell holes.
std::int64_t DataAfter(int Handle, std::int64_t Offset);

// The lines of an open file from its position to its end, read a block at a
// time, each given without its line end (CR LF, LF or CR). A line longer than
// MaxLength bytes is passed over, not given, so that no line is held longer
// than that however long the file's lines are; the holes of a sparse file are
// then skipped without being read, as they hold no line end. Visit answers
// false to stop. A failing read raises EReadError.
void ReadFileLines(THandleStream& File, std::size_t MaxLength, const std::function<bool(const String& Line)>& Visit);

// Reads the file through one handle; false, with no bytes, when it cannot be
// read, is no regular file (a folder, a pipe, a device: see
// OpenFileForReading), holds more than MaxBytes or takes more memory than
// there is (see ReadFileBytes).
bool ReadFileContents(const String& FileName, TFileContents& Contents, std::int64_t MaxBytes);

// The temporary folder ($TMPDIR, else /tmp) with a trailing delimiter.
String GetTempPath();
// Creates a new, empty file Dir + Prefix + unique letters + ".tmp" and answers
// its name, or "" when none can be made.
String GetTempFileName(const String& Dir, const String& Prefix);

// ---------------------------------------------------------------------------
// Attributes: synthesised from the file's type and permissions.

inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;
inline constexpr int faSysFile = 0x04;
inline constexpr int faVolumeID = 0x08;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;
inline constexpr int faAnyFile = 0x3F;
// Set in a search result whose entry is a symbolic link (the other attributes
// are those of what it leads to), so that tree walks can leave links to
// folders alone.
inline constexpr int faSymLink = 0x400;

// faDirectory for folders, faArchive for everything else, plus faReadOnly
// when the owner may not write; -1 when the file does not exist.
int FileGetAttr(const String& FileName);
// faReadOnly takes the write permission away from everyone; without it the
// owner may write again. Answers 0 or the system's error code.
int FileSetAttr(const String& FileName, int Attr);
// Takes the permission to run the file away from everyone, so that a file
// that came from outside is never started by a click. Answers 0 or the
// system's error code.
int FileClearExecute(const String& FileName);

// ---------------------------------------------------------------------------
// Last-write times. Setting touches only the last-write time.

bool FileGetLastWriteTime(const String& FileName, TDateTime& Value);
bool FileSetLastWriteTime(const String& FileName, TDateTime Value);
// Seconds since 1970-01-01 UTC.
bool FileGetUnixTime(const String& FileName, std::int64_t& Seconds);
bool FileSetUnixTime(const String& FileName, std::int64_t Seconds);

// The packed DOS date and time (local, 2-second steps; date in the high word).
int DateTimeToFileDate(TDateTime Value);
TDateTime FileDateToDateTime(int FileDate);
// The file's last-write time as a DOS date, -1 when it does not exist.
int FileAge(const String& FileName);
bool FileAge(const String& FileName, TDateTime& FileDateTime);
// Sets the last-write time from a DOS date; answers 0 or the error code.
int FileSetDate(const String& FileName, int Age);

// ---------------------------------------------------------------------------
// Searching a folder

inline constexpr int ERROR_FILE_NOT_FOUND = 2;
inline constexpr int ERROR_PATH_NOT_FOUND = 3;
inline constexpr int ERROR_NO_MORE_FILES = 18;

// 100-nanosecond steps since 1601-01-01 UTC, split in two halves.
struct TFileTime {
  std::uint32_t dwLowDateTime = 0;
  std::uint32_t dwHighDateTime = 0;
};
TFileTime UnixToFileTime(std::int64_t Seconds, std::int64_t Nanoseconds = 0);
std::int64_t FileTimeToUnix(const TFileTime& Value);

struct TWin32FindData {
  std::uint32_t dwFileAttributes = 0;
  TFileTime ftCreationTime;  // the status-change time: Linux keeps no creation time here
  TFileTime ftLastAccessTime;
  TFileTime ftLastWriteTime;
  std::uint32_t nFileSizeHigh = 0;
  std::uint32_t nFileSizeLow = 0;
  String cFileName;
};

struct TSearchState;

struct TSearchRec {
  int Time = 0;  // last-write time as a DOS date
  std::int64_t Size = 0;
  int Attr = 0;
  String Name;
  int ExcludeAttr = 0;
  TWin32FindData FindData;
  std::shared_ptr<TSearchState> FindHandle;
};

// Path is a folder followed by a mask ("*.*" or "*" for every entry, "?" for
// one character, letters matched without regard to case). Entries come in the
// file system's own order, "." and ".." included. Entries carrying faHidden,
// faSysFile, faVolumeID or faDirectory are skipped unless Attr asks for them.
// Answers 0 with F filled, ERROR_FILE_NOT_FOUND when nothing matches or
// ERROR_PATH_NOT_FOUND when the folder cannot be read.
int FindFirst(const String& Path, int Attr, TSearchRec& F);
// 0 with the next entry, ERROR_NO_MORE_FILES at the end.
int FindNext(TSearchRec& F);
void FindClose(TSearchRec& F);

// One entry of a folder: its name, and whether it is a folder (a link counts
// as what it leads to; a link that leads nowhere is no folder).
struct TDirectoryEntry {
  String Name;
  bool IsFolder = false;
};

// Every entry of Folder, "." and ".." included, in the file system's own
// order; nothing when the folder cannot be read. Where FindFirst reads each
// entry's status for its times and size, this asks only for links and on file
// systems whose listing does not tell folders from files, so that a folder of
// many files is listed in one pass.
std::vector<TDirectoryEntry> ListDirectory(const String& Folder);
