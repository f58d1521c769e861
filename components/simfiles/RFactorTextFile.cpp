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
  String bytes = ReadFileBytes(FileName, ReadBound::Text);
  ReadIntoMemory(FileName, [&] { Split(std::move(bytes)); });
}

void TRFactorTextFile::LoadFromBytes(const String& Bytes) { Split(Bytes); }

void TRFactorTextFile::Clear() {
  FBytes.clear();
  FEnds.clear();
  FReplaced.clear();
}

void TRFactorTextFile::Split(String Bytes) {
  Clear();
  std::vector<std::uint64_t> ends;
  const auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
  ends.reserve(static_cast<size_t>(std::count_if(Bytes.begin(), Bytes.end(), isLineEnd)) + 1);
  for (size_t start = 0; start < Bytes.size();) {
    const size_t end = std::min(Bytes.find_first_of("\r\n", start), Bytes.size());
    const size_t endLength = end == Bytes.size() ? 0 : Bytes.compare(end, 2, CRLF) == 0 ? 2 : 1;
    ends.push_back(static_cast<std::uint64_t>(end) << 2 | endLength);
    start = end + endLength;
  }
  FBytes = std::move(Bytes);
  FEnds = std::move(ends);
}

int TRFactorTextFile::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) ListIndexError(Index);
  return Index;
}

size_t TRFactorTextFile::LineStart(int Index) const {
  if (Index == 0) return 0;
  const std::uint64_t before = FEnds[static_cast<size_t>(Index - 1)];
  return static_cast<size_t>((before >> 2) + (before & 3));
}

String TRFactorTextFile::Raw(int Index) const {
  if (const auto replaced = FReplaced.find(Index); replaced != FReplaced.end()) return replaced->second;
  const size_t start = LineStart(Index);
  return FBytes.substr(start, static_cast<size_t>(FEnds[static_cast<size_t>(Index)] >> 2) - start);
}

String TRFactorTextFile::Ending(int Index) const {
  if (FReplaced.contains(Index)) return CRLF;
  const std::uint64_t end = FEnds[static_cast<size_t>(Index)];
  return FBytes.substr(static_cast<size_t>(end >> 2), static_cast<size_t>(end & 3));
}

String TRFactorTextFile::Lines(int Index) const { return NulAsBlank(Raw(CheckIndex(Index))); }

void TRFactorTextFile::SetLines(int Index, const String& Value) { FReplaced[CheckIndex(Index)] = Value; }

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
  for (int i = 0; i < Count(); ++i) bytes += Raw(i) + Ending(i);
  return bytes;
}

void TRFactorTextFile::SaveToFile(const String& FileName) const { WriteFileAtomically(FileName, Bytes()); }
