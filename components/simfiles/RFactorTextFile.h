#pragma once
// rFactor's own text files (config.ini, RFM, player, career and SCN files),
// line by line. A file is read as bytes; a NUL byte reads as a blank, so it
// never cuts a line short; lines end at CR LF, LF or CR. A line is matched in
// its key form: trimmed and upper-cased (ASCII). Empty lines and lines that
// begin "//" carry no key. Writing puts back every line that was not replaced
// byte for byte, NUL bytes and line ends included; a replaced line is followed
// by CR LF. The file is replaced atomically.

#include <cstdint>
#include <map>
#include <vector>

#include "framework/core/SysUtils.h"

// The trimmed, upper-cased form in which a line is matched.
String RFactorKeyForm(const String& Line);
// True for a line that is empty or a comment in its key form.
bool IsSkippedRFactorLine(const String& Line);
// True when the line's key form begins with Key, compared without case.
bool RFactorLineHasKey(const String& Line, const String& Key);
// The value of a "key=value" line: the second "="-separated field of the
// trimmed line, split strictly (blanks do not separate) with a field in double
// quotes losing its quotes, then trimmed. False when the line has no second
// field (no "=").
bool RFactorLineValue(const String& Line, String& Value);

class TRFactorTextFile {
public:
  // Reads a file; raises the framework's EFOpenError (or EReadError) when it
  // cannot be read or is larger than rFactor's text files are read
  // (ReadBound::Text: "File too large"), leaving no lines.
  void LoadFromFile(const String& FileName);
  void LoadFromBytes(const String& Bytes);
  void Clear();

  int Count() const { return static_cast<int>(FEnds.size()); }
  // A line's text without its line end, NUL bytes read as blanks. An index
  // outside the file raises EListError.
  String Lines(int Index) const;
  // Replaces a line whole; it is written back followed by CR LF.
  void SetLines(int Index, const String& Value);
  String KeyForm(int Index) const { return RFactorKeyForm(Lines(Index)); }
  bool IsSkipped(int Index) const { return IsSkippedRFactorLine(Lines(Index)); }
  bool HasKey(int Index, const String& Key) const { return RFactorLineHasKey(Lines(Index), Key); }
  // The first line at or after From whose key form begins with Key and which
  // holds a value, and that value; -1 when there is none.
  int FindValue(const String& Key, String& Value, int From = 0) const;

  // Every line's text followed by CR LF: the text as loaded and rewritten.
  String Text() const;
  // The bytes that SaveToFile writes.
  String Bytes() const;
  // Raises EFCreateError when the file cannot be written; the old file stays.
  void SaveToFile(const String& FileName) const;

private:
  int CheckIndex(int Index) const;
  void Split(String Bytes);
  size_t LineStart(int Index) const;
  // The bytes as read (or as set), and the line end that followed them (""
  // at the end of the file).
  String Raw(int Index) const;
  String Ending(int Index) const;

  // The lines are held as the bytes read and where each line's text ends in
  // them, with the length of its line end (0 to 2) in the two lowest bits:
  // a line costs 8 bytes beside its own, so a file of many short lines is
  // held in little more than its size. Each line begins where the one before
  // ended, line end included.
  String FBytes;
  std::vector<std::uint64_t> FEnds;
  // The lines replaced since, each followed by CR LF.
  std::map<int, String> FReplaced;
};
