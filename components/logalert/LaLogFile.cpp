#include "components/logalert/LaLogFile.h"

#include "framework/core/FileSystem.h"
#include "framework/core/SafeWrite.h"
#include "framework/core/Streams.h"
#include "framework/core/Strings.h"
#include "framework/core/TypInfo.h"

#include <cerrno>
#include <memory>
#include <vector>

namespace {

// Splits what follows the "]" into title and description at the first ">"
// that is not doubled; ">>" in the title stands for ">".
void SplitTitle(const String& rest, String& title, String& description) {
  size_t i = 0;
  while (i < rest.size()) {
    if (rest[i] != '>') {
      ++i;
    } else if (i + 1 < rest.size() && rest[i + 1] == '>') {
      i += 2;
    } else {
      break;
    }
  }
  description = i < rest.size() ? rest.substr(i + 1) : String();
  title = StringReplace(rest.substr(0, i), ">>", ">", {rfReplaceAll});
}

// The lines a text splits into, as the log's reader splits it: CR, LF or
// CR LF end a line, and text after the last break is a line of its own.
std::int64_t LineCount(const String& Text) {
  std::int64_t lines = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '\n' || (Text[i] == '\r' && (i + 1 == Text.size() || Text[i + 1] != '\n'))) ++lines;
  }
  return lines + (!Text.empty() && Text.back() != '\n' && Text.back() != '\r' ? 1 : 0);
}

TLogFootprint FootprintOf(const TLaLogRecord& Record) {
  const String line = Record.LogLine();
  return {static_cast<std::int64_t>(line.size()), LineCount(line)};
}

// Whether records of this footprint save to a file a log is read from.
bool WithinReadBound(const TLogFootprint& Footprint) {
  return Footprint.Bytes <= ReadBound::Log && Footprint.Lines <= TLaLogFile::MaxLines;
}

}  // namespace

String TLaLogRecord::LogLine() const {
  return "[" + Time + "]" + StringReplace(Title, ">", ">>", {rfReplaceAll}) + ">" + Description + "\r\n";
}

// A form resource names the file before it switches saving on, which needs
// the name.
const TMetaClass* TLaLogFile::StaticClass() {
  using C = TLaLogFile;
  static const TMetaClass Class = DeclareClass<C, TLaComponent>({
      Published("FileName", &C::FileName, &C::SetFileName),
      Published("Active", &C::Active, &C::SetActive).Default(true),
      Published("AutoSave", &C::AutoSave, &C::SetAutoSave).Default(false),
      Published("SizeLimit", &C::SizeLimit, &C::SetSizeLimit).Default(0u),
  });
  return &Class;
}

// A log line costs many times its bytes once read; with at least 32 bytes
// to a line, as the launcher's lines have, a log of the most bytes it is read
// with is read whole.
const std::int64_t TLaLogFile::MaxLines = ReadBound::Log / 32;

TLaLogFile::TLaLogFile(TComponent* AOwner) : TLaComponent(AOwner) {}

TLaLogFile::~TLaLogFile() {
  try {
    DoAutoSave();
  } catch (const std::exception&) {
  }
}

void TLaLogFile::Add(const String& Time, const String& Title, const String& Description) {
  if (!FActive) return;
  AddRecord(new TLaLogRecord(Time, Title, Description));
  ApplySizeLimit();
  KeepWithinReadBound();
  DoAutoSave();
}

void TLaLogFile::Clear() {
  FRecords.Clear();
  FHeld = {};
  DoAutoSave();
}

void TLaLogFile::Delete(int Index) {
  FHeld -= FootprintOf(*FRecords.Items(Index));
  FRecords.Delete(Index);
  DoAutoSave();
}

// Written whole, through the safe writer: a save that fails leaves the file
// as the last save left it, never a line cut short that would read back as a
// record.
void TLaLogFile::DoAutoSave() {
  if (FAutoSave) SaveToFile(FFileName);
}

void TLaLogFile::ApplySizeLimit() {
  if (FSizeLimit == 0) return;
  const bool autoSave = FAutoSave;
  SetAutoSave(false);
  // Keep the newest records up to and including the one whose line makes the
  // total reach the limit.
  std::uint32_t total = 0;
  int oldestKept = FRecords.Count();
  while (oldestKept > 0 && total < FSizeLimit) {
    --oldestKept;
    total += static_cast<std::uint32_t>(FRecords.Items(oldestKept)->LogLine().size());
  }
  for (int i = 0; i < oldestKept; ++i) Delete(0);
  FAutoSave = autoSave;
  DoAutoSave();
}

void TLaLogFile::AddRecord(TLaLogRecord* Record) {
  FRecords.Add(Record);
  FHeld += FootprintOf(*Record);
}

// The oldest records go until the rest fits what a log is read with, so the
// file saved from them always loads back: a log continued run after run would
// otherwise outgrow its reader one day, and every run after it would find a
// log it cannot read.
void TLaLogFile::KeepWithinReadBound() {
  while (FRecords.Count() > 0 && !WithinReadBound(FHeld)) {
    FHeld -= FootprintOf(*FRecords.Items(0));
    FRecords.Delete(0);
  }
}

String TLaLogFile::Lines() const {
  String bytes;
  for (const TLaLogRecord* record : FRecords) bytes += record->LogLine();
  return bytes;
}

void TLaLogFile::SaveToFile(const String& FileName) const { WriteFileAtomically(FileName, Lines()); }

void TLaLogFile::SaveToStream(TStream* Stream) const { Stream->WriteString(Lines()); }

void TLaLogFile::LoadFromFile(const String& FileName) {
  TStringStream bytes(ReadFileBytes(FileName, ReadBound::Log));
  if (LineCount(bytes.DataString()) > MaxLines) RaiseOpenError(FileName, EFBIG);
  ReadIntoMemory(FileName, [&] { LoadFromStream(&bytes); });
}

void TLaLogFile::LoadFromStream(TStream* Stream) {
  const bool autoSave = FAutoSave;
  SetAutoSave(false);
  Clear();
  SetAutoSave(autoSave);
  TStringList lines;
  lines.LoadFromStream(Stream);
  std::vector<std::unique_ptr<TLaLogRecord>> read;
  TLogFootprint total;
  for (int i = 0; i < lines.Count(); ++i) {
    const String line = lines[i];
    const auto open = line.find('[');
    if (open == String::npos) continue;
    const auto close = line.find(']', open + 1);
    if (close == String::npos) continue;
    String title, description;
    SplitTitle(line.substr(close + 1), title, description);
    read.push_back(std::make_unique<TLaLogRecord>(line.substr(open + 1, close - open - 1), title, description));
    total += FootprintOf(*read.back());
  }
  // A file within the bound may write back longer (its line breaks made CR
  // LF, a missing separator put in): the oldest records it cannot hold are
  // left out here, before the list holds them.
  size_t oldestKept = 0;
  while (oldestKept < read.size() && !WithinReadBound(total)) total -= FootprintOf(*read[oldestKept++]);
  for (size_t i = oldestKept; i < read.size(); ++i) AddRecord(read[i].release());
}

void TLaLogFile::SetFileName(const String& Value) {
  FFileName = Value;
  if (FileExists(Value)) LoadFromFile(Value);
}

void TLaLogFile::SetAutoSave(bool Value) { FAutoSave = Value && !FFileName.empty(); }
