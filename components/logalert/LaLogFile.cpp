#include "components/logalert/LaLogFile.h"

#include "framework/core/FileSystem.h"
#include "framework/core/SafeWrite.h"
#include "framework/core/Streams.h"
#include "framework/core/Strings.h"
#include "framework/core/TypInfo.h"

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

TLaLogFile::TLaLogFile(TComponent* AOwner) : TLaComponent(AOwner) {}

TLaLogFile::~TLaLogFile() {
  try {
    DoAutoSave();
  } catch (const std::exception&) {
  }
}

void TLaLogFile::Add(const String& Time, const String& Title, const String& Description) {
  if (!FActive) return;
  FRecords.Add(new TLaLogRecord(Time, Title, Description));
  ApplySizeLimit();
  DoAutoSave();
}

void TLaLogFile::Clear() {
  FRecords.Clear();
  FMirrored.Count = -1;
  DoAutoSave();
}

void TLaLogFile::Delete(int Index) {
  FRecords.Delete(Index);
  FMirrored.Count = -1;
  DoAutoSave();
}

// The file is rewritten whole unless it holds every record but the newest
// one, as it does after each entry added to a log that saves itself, and
// holds exactly the bytes this log wrote to it (read back to show it): then
// the newest line is appended. Rewriting (safely, with a flush to disk) on
// every entry made a long log cost a disk flush and a write in proportion to
// its length for each line; a file another program wrote since, however it
// looks from outside, is written whole again.
void TLaLogFile::DoAutoSave() {
  if (!FAutoSave) return;
  const int count = FRecords.Count();
  const bool appendNewest = count > 0 && FMirrored.Count == count - 1;
  FMirrored.Count = -1;  // until the write below has gone through
  if (appendNewest) {
    if (std::unique_ptr<TFileStream> file = OwnFile()) {
      const String line = FRecords.Items(count - 1)->LogLine();
      file->WriteString(line);
      FMirrored.Bytes += line;
      FMirrored.Count = count;
      return;
    }
  }
  String bytes = Lines();
  WriteFileAtomically(FFileName, bytes);
  FMirrored.Bytes = std::move(bytes);
  FMirrored.Count = count;
}

std::unique_ptr<TFileStream> TLaLogFile::OwnFile() const {
  try {
    auto file = std::make_unique<TFileStream>(FFileName, fmOpenReadWrite | fmRegularFileOnly);
    const auto size = static_cast<std::int64_t>(FMirrored.Bytes.size());
    if (file->Size() != size || file->ReadString(size) != FMirrored.Bytes) return nullptr;
    return file;
  } catch (const EStreamError&) {
    return nullptr;  // gone, no regular file or cut short meanwhile: written whole
  }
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

String TLaLogFile::Lines() const {
  String bytes;
  for (const TLaLogRecord* record : FRecords) bytes += record->LogLine();
  return bytes;
}

void TLaLogFile::SaveToFile(const String& FileName) const { WriteFileAtomically(FileName, Lines()); }

void TLaLogFile::SaveToStream(TStream* Stream) const { Stream->WriteString(Lines()); }

void TLaLogFile::LoadFromFile(const String& FileName) {
  TStringStream bytes(ReadFileBytes(FileName, ReadBound::Log));
  ReadIntoMemory(FileName, [&] { LoadFromStream(&bytes); });
}

void TLaLogFile::LoadFromStream(TStream* Stream) {
  const bool autoSave = FAutoSave;
  SetAutoSave(false);
  Clear();
  SetAutoSave(autoSave);
  TStringList lines;
  lines.LoadFromStream(Stream);
  for (int i = 0; i < lines.Count(); ++i) {
    const String line = lines[i];
    const auto open = line.find('[');
    if (open == String::npos) continue;
    const auto close = line.find(']', open + 1);
    if (close == String::npos) continue;
    String title, description;
    SplitTitle(line.substr(close + 1), title, description);
    FRecords.Add(new TLaLogRecord(line.substr(open + 1, close - open - 1), title, description));
  }
}

void TLaLogFile::SetFileName(const String& Value) {
  FFileName = Value;
  FMirrored.Count = -1;
  if (FileExists(Value)) LoadFromFile(Value);
}

void TLaLogFile::SetAutoSave(bool Value) { FAutoSave = Value && !FFileName.empty(); }
