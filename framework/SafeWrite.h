#pragma once
// Every file the program writes goes through here: the bytes go to a new file
// in the same folder, which is flushed and then renamed over the old one. A
// failure at any step leaves the old file as it was and raises EFCreateError
// ("Cannot create file \"%s\". %s").

#include "framework/Streams.h"

void WriteFileAtomically(const String& FileName, const String& Bytes);

// The same for bytes that arrive piece by piece: the stream writes a new
// temporary file beside FileName (with the old file's permissions, else the
// usual ones); Commit flushes it and renames it over FileName. A stream
// destroyed without a Commit removes its temporary file and leaves FileName
// untouched.
class TSafeFileStream : public THandleStream {
public:
  explicit TSafeFileStream(const String& AFileName);
  ~TSafeFileStream() override;
  TSafeFileStream(const TSafeFileStream&) = delete;
  TSafeFileStream& operator=(const TSafeFileStream&) = delete;
  const String& FileName() const { return FFileName; }
  // The temporary file, whose times and attributes may be set before Commit.
  const String& TemporaryName() const { return FTemporaryName; }
  void Commit();

private:
  String FFileName;
  String FTemporaryName;
};
