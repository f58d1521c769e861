#include "components/simfiles/RFactorTextFile.h"

#include <algorithm>

#include "framework/core/SafeWrite.h"
#include "framework/core/Streams.h"
#include "framework/core/Strings.h"

namespace {

const String CRLF = "\r\n";

String NulAsBlank(String text) {
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

}  // namespace

String RFactorKeyForm(const String& Line) { return UpperCase(Trim(NulAsBlank(Line))); }

bool IsSkippedRFactorLine(const String& Line) {
  const String key = RFactorKeyForm(Line);
  return key.empty() || key.starts_with("//");
}

bool RFactorLineHasKey(const String& Line, const String& Key) {
  return RFactorKeyForm(Line).starts_with(UpperCase(Key));
}

bool RFactorLineValue(const String& Line, String& Value) {
  TStringList fields;
  fields.SetDelimiter('=');
  fields.SetQuoteChar('"');
  fields.SetStrictDelimiter(true);
  fields.SetDelimitedText(Trim(NulAsBlank(Line)));
  if (fields.Count() < 2) return false;
  Value = Trim(fields[1]);
  return true;
}

void TRFactorTextFile::LoadFromFile(const String& FileName) {
  Clear();
  const String bytes = ReadFileBytes(FileName, ReadBound::Text);
  ReadIntoMemory(FileName, [&] { LoadFromBytes(bytes); });
}

void TRFactorTextFile::LoadFromBytes(const String& Bytes) {
  Clear();
  size_t start = 0;
  while (start < Bytes.size()) {
    const size_t end = Bytes.find_first_of("\r\n", start);
    if (end == String::npos) {
      FLines.push_back({Bytes.substr(start), String()});
      break;
    }
    const size_t endLength = Bytes.compare(end, 2, CRLF) == 0 ? 2 : 1;
    FLines.push_back({Bytes.substr(start, end - start), Bytes.substr(end, endLength)});
    start = end + endLength;
  }
}

int TRFactorTextFile::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) ListIndexError(Index);
  return Index;
}

String TRFactorTextFile::Lines(int Index) const { return NulAsBlank(FLines[CheckIndex(Index)].Raw); }

void TRFactorTextFile::SetLines(int Index, const String& Value) { FLines[CheckIndex(Index)] = {Value, CRLF}; }

int TRFactorTextFile::FindValue(const String& Key, String& Value, int From) const {
  for (int i = std::max(From, 0); i < Count(); ++i) {
    const String line = Lines(i);
    if (!IsSkippedRFactorLine(line) && RFactorLineHasKey(line, Key) && RFactorLineValue(line, Value)) return i;
  }
  return -1;
}

String TRFactorTextFile::Text() const {
  String text;
  for (int i = 0; i < Count(); ++i) text += Lines(i) + CRLF;
  return text;
}

String TRFactorTextFile::Bytes() const {
  String bytes;
  for (const TLine& line : FLines) bytes += line.Raw + line.Ending;
  return bytes;
}

void TRFactorTextFile::SaveToFile(const String& FileName) const { WriteFileAtomically(FileName, Bytes()); }
