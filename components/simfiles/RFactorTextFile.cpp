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

// Reads the field of a strict "="-split that begins at Pos of Text into Field:
// one that begins with a double quote loses its quotes (a doubled quote stands
// for one, a missing closing quote takes the rest of the text). Answers where
// the next field begins: after the "=" that ends this one (Text's end when
// that "=" is its last character: an empty last field), or where the text
// goes on after a closing quote; npos when no field follows.
size_t ReadField(const String& Text, size_t Pos, String& Field) {
  Field.clear();
  size_t i = Pos;
  if (i < Text.size() && Text[i] == '"') {
    for (++i; i < Text.size(); ++i) {
      if (Text[i] != '"') {
        Field += Text[i];
      } else if (i + 1 < Text.size() && Text[i + 1] == '"') {
        Field += '"';
        ++i;
      } else {
        ++i;
        break;
      }
    }
  } else {
    i = std::min(Text.find('=', i), Text.size());
    Field = Text.substr(Pos, i - Pos);
  }
  if (i < Text.size() && Text[i] == '=') return i + 1;
  return i < Text.size() ? i : String::npos;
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

// Only the first two fields are read: a line of many "=" costs no more than
// its own bytes.
bool RFactorLineValue(const String& Line, String& Value) {
  const String text = Trim(NulAsBlank(Line));
  String field;
  const size_t second = text.empty() ? String::npos : ReadField(text, 0, field);
  if (second == String::npos) return false;
  ReadField(text, second, field);
  Value = Trim(field);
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
