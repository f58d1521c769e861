#include "framework/core/IniFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "framework/core/FileSystem.h"
#include "framework/core/KeyIndex.h"
#include "framework/core/SafeWrite.h"
#include "framework/core/Streams.h"
#include "framework/core/Strings.h"

// ---------------------------------------------------------------------------
// The text of one INI file, line by line, kept by section with an index of
// the section names and of each section's keys, so that finding or writing a
// key takes about the same time however long the text is: a batch of many
// writes is one pass over the file, not one pass per key.

class TIniText {
public:
  void Load(const String& bytes);
  String Bytes() const;
  std::vector<String> Lines() const;
  void Clear();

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
  // A header line and the lines up to the next one, split after the last
  // "Key=Value" line: a new key goes to the end of Body, before the blank
  // lines and comments of Trailer, in one step however long either is.
  struct TSection {
    String Header;
    std::vector<String> Body;
    std::vector<String> Trailer;
    // The next section of the same name, or npos.
    mutable size_t NextOfName = static_cast<size_t>(-1);
    // The line in Body of each key's first entry, made when first asked.
    mutable TCaselessKeyIndex Keys;
    mutable bool Indexed = false;
  };
  struct TLine {
    size_t Section, Line;
  };

  // The lines after the last entry of Body move to the front of Trailer.
  static void SplitAfterLastEntry(TSection& section);
  // Calls Use on every line of the text in order.
  template <class F>
  void ForEachTextLine(F&& use) const;
  static std::string_view KeyOfLine(const String& line);
  static const TCaselessKeyIndex& KeysOf(const TSection& section);
  std::string_view NameOf(size_t section) const;
  // The first section of that name, npos when there is none; the others
  // follow through NextOfName.
  size_t FirstOfName(std::string_view name) const;
  // Calls Use on each section of that name in file order.
  template <class F>
  void ForEachOfName(const String& section, F&& use) const;
  // The line holding section/key; Section is npos when there is none.
  TLine FindLine(const String& section, const String& key) const;
  const String& LastLine() const;

  // The first holds the lines before the first header, and has no header.
  std::vector<TSection> FSections = std::vector<TSection>(1);
  mutable TCaselessKeyIndex FNames;
  mutable bool FNamesIndexed = false;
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

}  // namespace

bool IsIniValueKeptAsIs(const String& Value) { return !HasLineBreakOrNul(Value) && TrimView(Value) == Value; }

namespace {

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
  Clear();
  FByteOrderMark = String(bytes.starts_with(kByteOrderMark) ? kByteOrderMark : std::string_view());
  ForEachLine(bytes, [this](std::string_view line) {
    if (IsSectionHeader(line)) {
      SplitAfterLastEntry(FSections.back());
      FSections.push_back({String(line), {}, {}, npos, {}, false});
    } else {
      FSections.back().Body.emplace_back(line);
    }
  });
  SplitAfterLastEntry(FSections.back());
}

void TIniText::Clear() {
  FSections.assign(1, TSection{{}, {}, {}, npos, {}, false});
  FNames.Clear();
  FNamesIndexed = false;
}

void TIniText::SplitAfterLastEntry(TSection& section) {
  std::string_view key, value;
  size_t end = section.Body.size();
  while (end > 0 && !ParseEntry(section.Body[end - 1], key, value)) --end;
  section.Trailer.insert(section.Trailer.begin(), std::make_move_iterator(section.Body.begin() + static_cast<std::ptrdiff_t>(end)),
                         std::make_move_iterator(section.Body.end()));
  section.Body.resize(end);
}

template <class F>
void TIniText::ForEachTextLine(F&& use) const {
  for (size_t i = 0; i < FSections.size(); ++i) {
    if (i > 0) use(FSections[i].Header);
    std::for_each(FSections[i].Body.begin(), FSections[i].Body.end(), use);
    std::for_each(FSections[i].Trailer.begin(), FSections[i].Trailer.end(), use);
  }
}

String TIniText::Bytes() const {
  size_t size = FByteOrderMark.size();
  ForEachTextLine([&size](const String& line) { size += line.size() + 2; });
  String bytes;
  bytes.reserve(size);
  bytes += FByteOrderMark;
  ForEachTextLine([&bytes](const String& line) {
    bytes += line;
    bytes += "\r\n";
  });
  return bytes;
}

std::vector<String> TIniText::Lines() const {
  std::vector<String> lines;
  ForEachTextLine([&lines](const String& line) { lines.push_back(line); });
  return lines;
}

std::string_view TIniText::KeyOfLine(const String& line) {
  std::string_view key, value;
  return ParseEntry(line, key, value) ? key : std::string_view();
}

const TCaselessKeyIndex& TIniText::KeysOf(const TSection& section) {
  if (section.Indexed) return section.Keys;
  section.Keys.Clear();
  const auto keyOf = [&section](std::uint32_t line) { return KeyOfLine(section.Body[line]); };
  std::string_view key, value;
  for (size_t i = 0; i < section.Body.size(); ++i)
    if (ParseEntry(section.Body[i], key, value)) section.Keys.Add(key, static_cast<std::uint32_t>(i), keyOf);
  section.Indexed = true;
  return section.Keys;
}

std::string_view TIniText::NameOf(size_t section) const {
  std::string_view name;
  ParseSection(FSections[section].Header, name);
  return name;
}

size_t TIniText::FirstOfName(std::string_view name) const {
  const auto nameOf = [this](std::uint32_t section) { return NameOf(section); };
  if (!FNamesIndexed) {
    FNames.Clear();
    std::vector<size_t> lastOfName(FSections.size(), npos);
    for (size_t i = 1; i < FSections.size(); ++i) {
      FSections[i].NextOfName = npos;
      const std::uint32_t first = FNames.Find(NameOf(i), nameOf);
      if (first == TCaselessKeyIndex::None) {
        FNames.Add(NameOf(i), static_cast<std::uint32_t>(i), nameOf);
        lastOfName[i] = i;
      } else {
        FSections[lastOfName[first]].NextOfName = i;
        lastOfName[first] = i;
      }
    }
    FNamesIndexed = true;
  }
  const std::uint32_t first = FNames.Find(name, nameOf);
  return first == TCaselessKeyIndex::None ? npos : first;
}

template <class F>
void TIniText::ForEachOfName(const String& section, F&& use) const {
  for (size_t i = FirstOfName(TrimView(section)); i != npos; i = FSections[i].NextOfName) use(i);
}

TIniText::TLine TIniText::FindLine(const String& section, const String& key) const {
  const std::string_view wanted = TrimView(key);
  TLine found{npos, npos};
  ForEachOfName(section, [&](size_t i) {
    if (found.Section != npos) return;
    const TSection& held = FSections[i];
    const std::uint32_t line =
        KeysOf(held).Find(wanted, [&held](std::uint32_t at) { return KeyOfLine(held.Body[at]); });
    if (line != TCaselessKeyIndex::None) found = {i, line};
  });
  return found;
}

bool TIniText::Find(const String& section, const String& key, String& value) const {
  const TLine line = FindLine(section, key);
  std::string_view name, found;
  if (line.Section == npos || !ParseEntry(FSections[line.Section].Body[line.Line], name, found)) return false;
  value = String(found);
  return true;
}

const String& TIniText::LastLine() const {
  const TSection& last = FSections.back();
  if (!last.Trailer.empty()) return last.Trailer.back();
  if (!last.Body.empty()) return last.Body.back();
  return last.Header;
}

bool TIniText::Write(const String& section, const String& key, const String& value) {
  const TLine line = FindLine(section, key);
  if (line.Section != npos) {
    String& held = FSections[line.Section].Body[line.Line];
    String replacement = String(KeyOfLine(held)) + "=" + value;
    if (held == replacement) return false;
    held = std::move(replacement);
    return true;
  }
  size_t at = FirstOfName(TrimView(section));
  if (at == npos) {
    if (!Trim(LastLine()).empty()) FSections.back().Trailer.emplace_back();
    FSections.push_back({"[" + Trim(section) + "]", {}, {}, npos, {}, false});
    at = FSections.size() - 1;
    FNames.Add(NameOf(at), static_cast<std::uint32_t>(at), [this](std::uint32_t i) { return NameOf(i); });
  }
  // After the section's last key, so what follows it (blank lines, a comment
  // above the next section) stays where it is.
  TSection& target = FSections[at];
  target.Body.push_back(Trim(key) + "=" + value);
  if (target.Indexed)
    target.Keys.Add(KeyOfLine(target.Body.back()), static_cast<std::uint32_t>(target.Body.size() - 1),
                    [&target](std::uint32_t i) { return KeyOfLine(target.Body[i]); });
  return true;
}

bool TIniText::DeleteKey(const String& section, const String& key) {
  const std::string_view wanted = TrimView(key);
  bool changed = false;
  ForEachOfName(section, [&](size_t i) {
    TSection& held = FSections[i];
    const auto kept = std::remove_if(held.Body.begin(), held.Body.end(), [wanted](const String& line) {
      std::string_view name, value;
      return ParseEntry(line, name, value) && SameText(name, wanted);
    });
    if (kept == held.Body.end()) return;
    held.Body.erase(kept, held.Body.end());
    SplitAfterLastEntry(held);
    held.Indexed = false;
    changed = true;
  });
  return changed;
}

bool TIniText::EraseSection(const String& section) {
  const size_t before = FSections.size();
  const std::string_view wanted = TrimView(section);
  FSections.erase(std::remove_if(FSections.begin() + 1, FSections.end(),
                                 [wanted](const TSection& held) {
                                   std::string_view name;
                                   return ParseSection(held.Header, name) && SameText(name, wanted);
                                 }),
                  FSections.end());
  FNamesIndexed = false;
  return FSections.size() != before;
}

bool TIniText::HasSection(const String& section) const { return FirstOfName(TrimView(section)) != npos; }

std::vector<String> TIniText::SectionNames() const {
  std::vector<String> names;
  for (size_t i = 1; i < FSections.size(); ++i)
    if (FirstOfName(NameOf(i)) == i) names.emplace_back(NameOf(i));
  return names;
}

std::vector<std::pair<String, String>> TIniText::Entries(const String& section) const {
  std::vector<std::pair<String, String>> entries;
  TCaselessKeyIndex seen;
  const auto keyOf = [&entries](std::uint32_t i) { return std::string_view(entries[i].first); };
  VisitEntries(section, [&](std::string_view key, std::string_view value) {
    if (seen.Find(key, keyOf) != TCaselessKeyIndex::None) return;
    entries.emplace_back(key, value);
    seen.Add(key, static_cast<std::uint32_t>(entries.size() - 1), keyOf);
  });
  return entries;
}

void TIniText::VisitEntries(const String& section,
                            const std::function<void(std::string_view, std::string_view)>& use) const {
  ForEachOfName(section, [&](size_t i) {
    std::string_view key, value;
    for (const String& line : FSections[i].Body)
      if (ParseEntry(line, key, value)) use(key, value);
  });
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

// The same, with the reason the stream gave: "Unable to write to %s. %s",
// the reason as the framework's file errors end (""%s". Reason"), else the
// stream's whole message.
EIniFileException UnableToWrite(const String& name, const EStreamError& error) {
  const String message = error.Message();
  const String named = "\"" + name + "\". ";
  const auto at = message.find(named);
  return EIniFileException("Unable to write to " + name + ". " +
                           (at == String::npos ? message : message.substr(at + named.size())));
}

// The text of the file as it is now: empty when there is no file,
// EStreamError when it cannot be read or is larger than an INI file is read
// (a settings or layout file holds some kilobytes).
String FileBytes(const String& name) {
  return PathExists(name) ? ReadFileBytes(name, ReadBound::Text) : String();
}

TIniText LoadText(const String& name) {
  const String bytes = FileBytes(name);
  return ReadIntoMemory(name, [&] {
    TIniText text;
    text.Load(bytes);
    return text;
  });
}

// Held around each read-change-write of a file written at every change: an
// advisory lock that every TIniFile of every program takes, so that two
// programs changing the same file at once keep each other's changes. It is
// the lock of the file's folder, not of the file, whose every write puts a
// new file in its place. Where the folder cannot be locked, or another holds
// it past a bound (a program stopped in the middle of a change), the change
// goes on unlocked, as changes always did, rather than wait for ever. Such a
// holder is taken for stopped until the lock is seen free again: the changes
// to that folder meanwhile do not wait for it, so that an operation of many
// changes waits the bound once, not once for each.
class TChangeLock {
public:
  explicit TChangeLock(const String& fileName)
      : FHandle(::open(ExtractFilePath(ExpandFileName(fileName)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (FHandle < 0) return;
    struct stat folder {};
    ::fstat(FHandle, &folder);
    const TFolderId id{folder.st_dev, folder.st_ino};
    if (TryLock()) {
      ForgetStoppedHolder(id);
      return;
    }
    if (HolderStopped(id)) return;
    constexpr auto kPause = std::chrono::milliseconds(5);
    constexpr auto kBound = std::chrono::seconds(10);
    for (auto waited = kPause; waited < kBound; waited += kPause) {
      std::this_thread::sleep_for(kPause);
      if (TryLock()) return;
    }
    NoteStoppedHolder(id);
  }
  ~TChangeLock() {
    if (FHandle >= 0) ::close(FHandle);
  }
  TChangeLock(const TChangeLock&) = delete;
  TChangeLock& operator=(const TChangeLock&) = delete;

private:
  using TFolderId = std::pair<dev_t, ino_t>;

  // Locked, or the lock cannot be had at all (only another holder waits).
  bool TryLock() const { return ::flock(FHandle, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }

  static std::mutex& StoppedMutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::set<TFolderId>& StoppedHolders() {
    static std::set<TFolderId> folders;
    return folders;
  }
  static bool HolderStopped(const TFolderId& id) {
    const std::lock_guard<std::mutex> guard(StoppedMutex());
    return StoppedHolders().contains(id);
  }
  static void NoteStoppedHolder(const TFolderId& id) {
    const std::lock_guard<std::mutex> guard(StoppedMutex());
    StoppedHolders().insert(id);
  }
  static void ForgetStoppedHolder(const TFolderId& id) {
    const std::lock_guard<std::mutex> guard(StoppedMutex());
    StoppedHolders().erase(id);
  }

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
  } catch (const EStreamError& e) {
    throw UnableToWrite(FileName(), e);
  }
  FBatchChanged = Change(*FBatchText) || FBatchChanged;
  FBatchChanges.push_back(Change);
}

void TIniFile::ChangeFile(const std::function<bool(TIniText&)>& Change) {
  try {
    const TChangeLock lock(FileName());
    TIniText text = LoadText(FileName());
    if (Change(text)) WriteFileAtomically(FileName(), text.Bytes());
  } catch (const EStreamError& e) {
    throw UnableToWrite(FileName(), e);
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

void TMemIniFile::Clear() { FText->Clear(); }

void TMemIniFile::Rename(const String& FileName, bool Reload) {
  SetFileName(FileName);
  if (Reload) this->Reload();
}

void TMemIniFile::Reload() { *FText = LoadText(FileName()); }

void TMemIniFile::GetStrings(TStrings* List) const { FillList(List, FText->Lines()); }

void TMemIniFile::SetStrings(const TStrings* List) { FText->Load(List->Text()); }

void TMemIniFile::Inspect(const std::function<void(const TIniText&)>& Use) const { Use(*FText); }

void TMemIniFile::Modify(const std::function<bool(TIniText&)>& Change) { Change(*FText); }
