#include "framework/core/IniFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/core/FileSystem.h"
#include "framework/core/SafeWrite.h"
#include "framework/core/Streams.h"
#include "framework/core/Strings.h"

// ---------------------------------------------------------------------------
// The text of one INI file, line by line.

class TIniText {
public:
  void Load(const String& bytes);
  String Bytes() const;
  const std::vector<String>& Lines() const { return FLines; }
  void SetLines(std::vector<String> lines) { FLines = std::move(lines); }

  bool Find(const String& section, const String& key, String& value) const;
  // Each answers false when the text did not change.
  bool Write(const String& section, const String& key, const String& value);
  bool DeleteKey(const String& section, const String& key);
  bool EraseSection(const String& section);

  bool HasSection(const String& section) const;
  std::vector<String> SectionNames() const;
  // The "Key=Value" entries of a section, the first of each key only.
  std::vector<std::pair<String, String>> Entries(const String& section) const;
  // Every entry of a section in file order, as views into its line.
  void VisitEntries(const String& section, const std::function<void(std::string_view, std::string_view)>& use) const;

private:
  // Index of the first line of the next section (or the end) after line index.
  size_t SectionEnd(size_t header) const;
  // The header lines of every section of that name, in file order.
  std::vector<size_t> Headers(const String& section) const;
  // The line holding section/key, or npos.
  size_t FindLine(const String& section, const String& key) const;

  std::vector<String> FLines;
  // A UTF-8 byte-order mark some editors put in front: kept, but not part of
  // the first line.
  String FByteOrderMark;
};

namespace {

constexpr size_t npos = static_cast<size_t>(-1);

// Lines are parsed as views into the text: finding a key looks at every line
// before it, so a parse that copied each line would copy the file over and
// over while a batch of writes builds it.
bool ParseSection(std::string_view line, std::string_view& name) {
  const std::string_view text = TrimView(line);
  if (text.empty() || text.front() != '[') return false;
  const size_t close = text.rfind(']');
  name = TrimView(text.substr(1, (close == std::string_view::npos || close == 0 ? text.size() : close) - 1));
  return true;
}

bool ParseEntry(std::string_view line, std::string_view& key, std::string_view& value) {
  const std::string_view text = TrimView(line);
  if (text.empty() || text.front() == ';' || text.front() == '[') return false;
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) return false;
  key = TrimView(text.substr(0, equals));
  value = TrimView(text.substr(equals + 1));
  return true;
}

bool IsSectionHeader(std::string_view line) {
  std::string_view ignored;
  return ParseSection(line, ignored);
}

bool HasLineBreakOrNul(const String& s) { return s.find_first_of(String("\r\n\0", 3)) != String::npos; }

// Refuses what the text form cannot hold, before anything is changed.
void CheckStorable(const String& fileName, const String& section, const String& key, const String& value) {
  const String trimmedKey = Trim(key);
  const bool keyBreaksLine = trimmedKey.find('=') != String::npos ||
                             (!trimmedKey.empty() && (trimmedKey.front() == '[' || trimmedKey.front() == ';'));
  if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value) || keyBreaksLine)
    throw EIniFileException("Cannot store [" + section + "] " + key + " in " + fileName +
                            ": names and values must be single lines, keys without \"=\"");
}

void FillList(TStrings* strings, const std::vector<String>& lines) {
  strings->BeginUpdate();
  try {
    strings->Clear();
    for (const String& line : lines) strings->Add(line);
  } catch (...) {
    strings->EndUpdate();
    throw;
  }
  strings->EndUpdate();
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Calls Use with each line of the text's bytes as a view into them, a
// byte-order mark in front left out.
template <class F>
void ForEachLine(std::string_view bytes, F&& use) {
  size_t start = bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  while (start < bytes.size()) {
    const size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
    use(bytes.substr(start, end - start));
    start = end + ((end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ? 2 : 1);
  }
}

// Takes lines one by one and hands on the entries of every section of one
// name among them, in file order.
class TSectionEntries {
public:
  TSectionEntries(const String& section, const std::function<void(std::string_view, std::string_view)>& use)
      : FWanted(TrimView(section)), FUse(use) {}
  void operator()(std::string_view line) {
    std::string_view name, value;
    if (ParseSection(line, name)) FInside = SameText(name, FWanted);
    else if (FInside && ParseEntry(line, name, value)) FUse(name, value);
  }

private:
  std::string_view FWanted;
  const std::function<void(std::string_view, std::string_view)>& FUse;
  bool FInside = false;
};

}  // namespace

void TIniText::Load(const String& bytes) {
  FLines.clear();
  FByteOrderMark = String(bytes.starts_with(kByteOrderMark) ? kByteOrderMark : std::string_view());
  // Room for every line at once: a large file is not held twice while the
  // list of its lines grows.
  FLines.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  ForEachLine(bytes, [this](std::string_view line) { FLines.emplace_back(line); });
}

String TIniText::Bytes() const {
  String bytes = FByteOrderMark;
  for (const String& line : FLines) bytes += line + "\r\n";
  return bytes;
}

size_t TIniText::SectionEnd(size_t header) const {
  size_t end = header + 1;
  while (end < FLines.size() && !IsSectionHeader(FLines[end])) ++end;
  return end;
}

std::vector<size_t> TIniText::Headers(const String& section) const {
  std::vector<size_t> headers;
  const std::string_view wanted = TrimView(section);
  std::string_view name;
  for (size_t i = 0; i < FLines.size(); ++i)
    if (ParseSection(FLines[i], name) && SameText(name, wanted)) headers.push_back(i);
  return headers;
}

size_t TIniText::FindLine(const String& section, const String& key) const {
  const std::string_view wanted = TrimView(key);
  std::string_view name, value;
  for (const size_t header : Headers(section))
    for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i)
      if (ParseEntry(FLines[i], name, value) && SameText(name, wanted)) return i;
  return npos;
}

bool TIniText::Find(const String& section, const String& key, String& value) const {
  const size_t line = FindLine(section, key);
  std::string_view name, found;
  if (line == npos || !ParseEntry(FLines[line], name, found)) return false;
  value = String(found);
  return true;
}

bool TIniText::Write(const String& section, const String& key, const String& value) {
  const size_t line = FindLine(section, key);
  std::string_view name, old;
  if (line != npos) {
    ParseEntry(FLines[line], name, old);
    String replacement = String(name) + "=" + value;
    if (FLines[line] == replacement) return false;
    FLines[line] = std::move(replacement);
    return true;
  }
  const String entry = Trim(key) + "=" + value;
  const std::vector<size_t> headers = Headers(section);
  if (!headers.empty()) {
    // After the section's last key, so what follows it (blank lines, a comment
    // above the next section) stays where it is.
    size_t at = headers.front() + 1;
    for (size_t i = at, end = SectionEnd(headers.front()); i < end; ++i)
      if (ParseEntry(FLines[i], name, old)) at = i + 1;
    FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(at), entry);
    return true;
  }
  if (!FLines.empty() && !Trim(FLines.back()).empty()) FLines.push_back(String());
  FLines.push_back("[" + Trim(section) + "]");
  FLines.push_back(entry);
  return true;
}

bool TIniText::DeleteKey(const String& section, const String& key) {
  bool changed = false;
  for (size_t line = FindLine(section, key); line != npos; line = FindLine(section, key)) {
    FLines.erase(FLines.begin() + static_cast<std::ptrdiff_t>(line));
    changed = true;
  }
  return changed;
}

bool TIniText::EraseSection(const String& section) {
  const std::vector<size_t> headers = Headers(section);
  for (auto header = headers.rbegin(); header != headers.rend(); ++header)
    FLines.erase(FLines.begin() + static_cast<std::ptrdiff_t>(*header),
                 FLines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(*header)));
  return !headers.empty();
}

bool TIniText::HasSection(const String& section) const { return !Headers(section).empty(); }

std::vector<String> TIniText::SectionNames() const {
  std::vector<String> names;
  std::string_view name;
  for (const String& line : FLines) {
    if (!ParseSection(line, name)) continue;
    bool known = false;
    for (const String& seen : names) known = known || SameText(seen, name);
    if (!known) names.emplace_back(name);
  }
  return names;
}

std::vector<std::pair<String, String>> TIniText::Entries(const String& section) const {
  std::vector<std::pair<String, String>> entries;
  VisitEntries(section, [&entries](std::string_view key, std::string_view value) {
    bool known = false;
    for (const auto& seen : entries) known = known || SameText(seen.first, key);
    if (!known) entries.emplace_back(key, value);
  });
  return entries;
}

void TIniText::VisitEntries(const String& section,
                            const std::function<void(std::string_view, std::string_view)>& use) const {
  TSectionEntries entries(section, use);
  for (const String& line : FLines) entries(line);
}

// ---------------------------------------------------------------------------
// TCustomIniFile

void TCustomIniFile::ReadSectionEntries(
    const String& Section, const std::function<void(std::string_view Key, std::string_view Value)>& Use) const {
  TStringList lines;
  ReadSectionValues(Section, &lines);
  for (int i = 0; i < lines.Count(); ++i) {
    const String line = lines[i];
    const size_t equals = line.find('=');
    if (equals != String::npos) Use(std::string_view(line).substr(0, equals), std::string_view(line).substr(equals + 1));
  }
}

bool TCustomIniFile::SectionExists(const String& Section) const {
  TStringList sections;
  ReadSections(&sections);
  return sections.IndexOf(Section) >= 0;
}

bool TCustomIniFile::ValueExists(const String& Section, const String& Ident) const {
  TStringList keys;
  ReadSection(Section, &keys);
  return keys.IndexOf(Ident) >= 0;
}

int TCustomIniFile::ReadInteger(const String& Section, const String& Ident, int Default) const {
  return StrToIntDef(ReadString(Section, Ident, String()), Default);
}

void TCustomIniFile::WriteInteger(const String& Section, const String& Ident, int Value) {
  WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const String& Section, const String& Ident, bool Default) const {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
  WriteString(Section, Ident, Value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const String& Section, const String& Ident, double Default) const {
  return StrToFloatDef(ReadString(Section, Ident, String()), Default);
}

void TCustomIniFile::WriteFloat(const String& Section, const String& Ident, double Value) {
  WriteString(Section, Ident, FloatToStr(Value));
}

// ---------------------------------------------------------------------------
// TTextIniFile

String TTextIniFile::ReadString(const String& Section, const String& Ident, const String& Default) const {
  String value = Default;
  Inspect([&](const TIniText& text) {
    if (!text.Find(Section, Ident, value)) value = Default;
  });
  return value;
}

void TTextIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
  CheckStorable(FileName(), Section, Ident, Value);
  Modify([Section, Ident, Value](TIniText& text) { return text.Write(Section, Ident, Value); });
}

void TTextIniFile::ReadSection(const String& Section, TStrings* Strings) const {
  std::vector<String> keys;
  Inspect([&](const TIniText& text) {
    for (const auto& entry : text.Entries(Section)) keys.push_back(entry.first);
  });
  FillList(Strings, keys);
}

void TTextIniFile::ReadSections(TStrings* Strings) const {
  std::vector<String> names;
  Inspect([&](const TIniText& text) { names = text.SectionNames(); });
  FillList(Strings, names);
}

void TTextIniFile::ReadSectionValues(const String& Section, TStrings* Strings) const {
  std::vector<String> lines;
  Inspect([&](const TIniText& text) {
    for (const auto& entry : text.Entries(Section)) lines.push_back(entry.first + "=" + entry.second);
  });
  FillList(Strings, lines);
}

void TTextIniFile::ReadSectionEntries(
    const String& Section, const std::function<void(std::string_view Key, std::string_view Value)>& Use) const {
  Inspect([&](const TIniText& text) { text.VisitEntries(Section, Use); });
}

void TTextIniFile::EraseSection(const String& Section) {
  Modify([Section](TIniText& text) { return text.EraseSection(Section); });
}

void TTextIniFile::DeleteKey(const String& Section, const String& Ident) {
  Modify([Section, Ident](TIniText& text) { return text.DeleteKey(Section, Ident); });
}

bool TTextIniFile::SectionExists(const String& Section) const {
  bool exists = false;
  Inspect([&](const TIniText& text) { exists = text.HasSection(Section); });
  return exists;
}

bool TTextIniFile::ValueExists(const String& Section, const String& Ident) const {
  bool exists = false;
  String ignored;
  Inspect([&](const TIniText& text) { exists = text.Find(Section, Ident, ignored); });
  return exists;
}

// ---------------------------------------------------------------------------
// TIniFile

namespace {

bool PathExists(const String& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0;
}

EIniFileException UnableToWrite(const String& name) { return EIniFileException("Unable to write to " + name); }

// The text of the file as it is now: empty when there is no file,
// EStreamError when it cannot be read.
String FileBytes(const String& name) { return PathExists(name) ? ReadFileBytes(name) : String(); }

TIniText LoadText(const String& name) {
  TIniText text;
  text.Load(FileBytes(name));
  return text;
}

// Held around each read-change-write of a file written at every change: an
// advisory lock that every TIniFile of every program takes, so that two
// programs changing the same file at once keep each other's changes. It is
// the lock of the file's folder, not of the file, whose every write puts a
// new file in its place. Where the folder cannot be locked, or another holds
// it past a bound (a program stopped in the middle of a change), the change
// goes on unlocked, as changes always did, rather than wait for ever.
class TChangeLock {
public:
  explicit TChangeLock(const String& fileName)
      : FHandle(::open(ExtractFilePath(ExpandFileName(fileName)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    constexpr auto kPause = std::chrono::milliseconds(5);
    constexpr auto kBound = std::chrono::seconds(10);
    for (auto waited = std::chrono::milliseconds(0); FHandle >= 0 && waited < kBound; waited += kPause) {
      if (::flock(FHandle, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
      std::this_thread::sleep_for(kPause);
    }
  }
  ~TChangeLock() {
    if (FHandle >= 0) ::close(FHandle);
  }
  TChangeLock(const TChangeLock&) = delete;
  TChangeLock& operator=(const TChangeLock&) = delete;

private:
  int FHandle;
};

}  // namespace

TIniFile::TIniFile(const String& FileName) : TTextIniFile(FileName) {}

TIniFile::~TIniFile() = default;

const TIniText& TIniFile::BatchText() const {
  if (!FBatchText) FBatchText = std::make_unique<TIniText>(LoadText(FileName()));
  return *FBatchText;
}

void TIniFile::Inspect(const std::function<void(const TIniText&)>& Use) const {
  TIniText fresh;
  const TIniText* text = &fresh;
  try {
    if (FUpdateCount > 0) text = &BatchText();
    else fresh = LoadText(FileName());
  } catch (const EStreamError&) {
    // an unreadable file reads as empty
  }
  Use(*text);
}

void TIniFile::Modify(const std::function<bool(TIniText&)>& Change) {
  if (FUpdateCount == 0) return ChangeFile(Change);
  try {
    BatchText();
  } catch (const EStreamError&) {
    throw UnableToWrite(FileName());
  }
  FBatchChanged = Change(*FBatchText) || FBatchChanged;
  FBatchChanges.push_back(Change);
}

void TIniFile::ChangeFile(const std::function<bool(TIniText&)>& Change) {
  try {
    const TChangeLock lock(FileName());
    TIniText text = LoadText(FileName());
    if (Change(text)) WriteFileAtomically(FileName(), text.Bytes());
  } catch (const EStreamError&) {
    throw UnableToWrite(FileName());
  }
}

// Outside a batch the entries are handed on as the file's bytes are gone
// through, without making its lines: reading a section of a large file holds
// little more than the file.
void TIniFile::ReadSectionEntries(
    const String& Section, const std::function<void(std::string_view Key, std::string_view Value)>& Use) const {
  if (FUpdateCount > 0) return TTextIniFile::ReadSectionEntries(Section, Use);
  String bytes;
  try {
    bytes = FileBytes(FileName());
  } catch (const EStreamError&) {
    // an unreadable file reads as empty
  }
  TSectionEntries entries(Section, Use);
  ForEachLine(bytes, entries);
}

std::vector<std::function<bool(TIniText&)>> TIniFile::EndLevel(bool Cancel) noexcept {
  if (FUpdateCount == 0) return {};
  FBatchCancelled = FBatchCancelled || Cancel;
  if (--FUpdateCount > 0) return {};
  std::vector<std::function<bool(TIniText&)>> changes = std::move(FBatchChanges);
  const bool write = FBatchChanged && !FBatchCancelled;
  FBatchText.reset();
  FBatchChanges.clear();
  FBatchChanged = FBatchCancelled = false;
  return write ? std::move(changes) : std::vector<std::function<bool(TIniText&)>>{};
}

// The batch's changes are made again on the file as it is now, so that what
// another program wrote since the batch read it is kept.
void TIniFile::EndUpdate() {
  const bool dropped = FUpdateCount == 1 && FBatchCancelled && FBatchChanged;
  const std::vector<std::function<bool(TIniText&)>> changes = EndLevel(false);
  if (dropped) throw UnableToWrite(FileName());
  if (changes.empty()) return;
  ChangeFile([&changes](TIniText& text) {
    bool changed = false;
    for (const auto& change : changes) changed = change(text) || changed;
    return changed;
  });
}

void TIniFile::CancelUpdate() noexcept { EndLevel(true); }

// ---------------------------------------------------------------------------
// TMemIniFile

TMemIniFile::TMemIniFile(const String& FileName) : TTextIniFile(FileName), FText(std::make_unique<TIniText>()) {
  Reload();
}

TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::UpdateFile() { WriteFileAtomically(FileName(), FText->Bytes()); }

void TMemIniFile::Clear() { FText->SetLines({}); }

void TMemIniFile::Rename(const String& FileName, bool Reload) {
  SetFileName(FileName);
  if (Reload) this->Reload();
}

void TMemIniFile::Reload() { FText->Load(PathExists(FileName()) ? ReadFileBytes(FileName()) : String()); }

void TMemIniFile::GetStrings(TStrings* List) const { FillList(List, FText->Lines()); }

void TMemIniFile::SetStrings(const TStrings* List) { FText->Load(List->Text()); }

void TMemIniFile::Inspect(const std::function<void(const TIniText&)>& Use) const { Use(*FText); }

void TMemIniFile::Modify(const std::function<bool(TIniText&)>& Change) { Change(*FText); }
