/*
 * Emulates the Windows registry in one INI file below the XDG config folder. Each key path such as
 * "HKEY_CURRENT_USER\Software\X" is a section whose parts are escaped one by one, and each value a
 * line "name=i:..." or "name=s:...". Every operation loads the whole file anew and saves it after
 * a change, so TRegistry itself keeps only the root key, the path of the open key, the access bits
 * and the read-only state. A few values that Windows programs read are answered from PresetValues
 * and are never stored. TRegIniFile maps INI sections to subkeys of the key it opens, and
 * TRegistryIniFile forwards every call to a TRegIniFile.
 */
#include "framework/core/Registry.h"

#include <cstdlib>
#include <functional>
#include <memory>

#include "framework/core/FileSystem.h"
#include "framework/core/Strings.h"

namespace {

constexpr char kKeyDelim = '\\';
// Bit tested against the access the registry was created with before anything is written or
// created.
constexpr std::uint32_t KEY_SET_VALUE = 0x0002u;

// A set, non-empty variable wins, without its trailing delimiter; otherwise the folder below HOME:
// with HOME=/home/u and XDG_DATA_HOME unset, "/home/u/.local/share".
String EnvironmentFolder(const char* variable, const char* fallbackBelowHome) {
  const char* value = std::getenv(variable);
  if (value && *value) return ExcludeTrailingPathDelimiter(value);
  const char* home = std::getenv("HOME");
  return IncludeTrailingPathDelimiter(home ? home : "") + fallbackBelowHome;
}

// Values Windows programs read that are answered here instead of stored.
struct TPresetValue {
  const char* key;
  const char* name;
  std::function<String()> answer;
};

// The list is built once; each answer is computed again on every read, so it follows the current
// environment.
const std::vector<TPresetValue>& PresetValues() {
  static const std::vector<TPresetValue> presets = {
      {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "AppData",
       [] { return EnvironmentFolder("XDG_DATA_HOME", ".local/share"); }},
      {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager", "ColorName",
       [] { return String("NormalColor"); }},
  };
  return presets;
}

// The predefined roots answer their names; any other handle becomes "HKEY_" followed by eight hex
// digits.
String RootName(HKEY root) {
  switch (root) {
    case HKEY_CLASSES_ROOT: return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER: return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE: return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS: return "HKEY_USERS";
    case HKEY_PERFORMANCE_DATA: return "HKEY_PERFORMANCE_DATA";
    case HKEY_CURRENT_CONFIG: return "HKEY_CURRENT_CONFIG";
    case HKEY_DYN_DATA: return "HKEY_DYN_DATA";
    default: return "HKEY_" + IntToHex(root, 8);
  }
}

std::vector<String> SplitKey(const String& path) {
  std::vector<String> parts;
  size_t start = 0;
  // Empty parts are dropped, so "\A\\B\" gives A and B; running to start == size lets the last
  // part be taken.
  while (start <= path.size()) {
    const size_t end = std::min(path.find(kKeyDelim, start), path.size());
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

String JoinKey(const String& a, const String& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + kKeyDelim + b;
}

// Collapses repeated delimiters and strips them from both ends: "\A\\B\" becomes "A\B".
String NormaliseKey(const String& key) {
  String result;
  for (const String& part : SplitKey(key)) result = JoinKey(result, part);
  return result;
}

// True when path is key or lies below it; rest is what follows key there.
bool IsAtOrBelow(const String& path, const String& key, String& rest) {
  // The match is case-insensitive and must end at a delimiter, so "Software\Ab" does not lie below
  // "Software\A"; rest is left untouched when the answer is false.
  if (path.size() < key.size() || !SameText(path.substr(0, key.size()), key)) return false;
  if (path.size() == key.size()) {
    rest.clear();
    return true;
  }
  if (path[key.size()] != kKeyDelim) return false;
  rest = path.substr(key.size() + 1);
  return true;
}

// The INI text form cannot hold line breaks, "=" in names, or blanks at the
// ends; "%" followed by two hex digits stands for such bytes.
constexpr char kEscape = '%';

bool NeedsEscape(const String& s, size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  const bool atEnd = i == 0 || i + 1 == s.size();
  // A blank is escaped at either end, and "[" or ";" only as the first character; a one-character
  // string counts as both ends.
  return c < 0x20 || c == '=' || c == kEscape || (atEnd && c == ' ') || (i == 0 && (c == '[' || c == ';'));
}

String Escape(const String& s) {
  String out;
  for (size_t i = 0; i < s.size(); ++i)
    out += NeedsEscape(s, i) ? String(1, kEscape) + IntToHex(static_cast<unsigned char>(s[i]), 2) : String(1, s[i]);
  return out;
}

String Unescape(const String& s) {
  String out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A "%" needs two characters after it to be decoded; one nearer the end is kept as it stands.
    if (s[i] == kEscape && i + 2 < s.size()) {
      out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

String SectionOf(const String& keyPath) {
  String section;
  // Parts are escaped one by one, so the delimiters between them stay as they are.
  for (const String& part : SplitKey(keyPath)) section = JoinKey(section, Escape(part));
  return section;
}

String KeyPathOf(const String& section) {
  String path;
  for (const String& part : SplitKey(section)) path = JoinKey(path, Unescape(part));
  return path;
}

// Value lines: "s:" text or "i:" decimal integer.
String EncodeValue(TRegDataType type, const String& data) {
  // Integers are stored as "i:" and every other type as "s:", followed by the escaped text.
  return (type == TRegDataType::rdInteger ? "i:" : "s:") + Escape(data);
}

void DecodeValue(const String& stored, TRegDataType& type, String& data) {
  // A line with neither prefix reads as rdUnknown with empty data.
  type = stored.rfind("i:", 0) == 0   ? TRegDataType::rdInteger
         : stored.rfind("s:", 0) == 0 ? TRegDataType::rdString
                                      : TRegDataType::rdUnknown;
  data = type == TRegDataType::rdUnknown ? String() : Unescape(stored.substr(2));
}

std::unique_ptr<TMemIniFile> LoadStore() {
  try {
    return std::make_unique<TMemIniFile>(RegistryFileName());
  } catch (const EStreamError& error) {
    // A file that cannot be read becomes a registry error carrying the stream's message.
    throw ERegistryException("Cannot read the registry file: " + error.Message());
  }
}

void SaveStore(TMemIniFile& store, const String& name) {
  try {
    // The folder is created first, so the first write works on a system that has none yet.
    ForceDirectories(ExtractFilePath(store.FileName()));
    store.UpdateFile();
  } catch (const EStreamError&) {
    throw ERegistryException("Failed to set data for '" + name + "'");
  }
}

// Every key path the store knows: its sections and the preset keys.
std::vector<String> KnownKeyPaths() {
  std::vector<String> paths;
  TStringList sections;
  LoadStore()->ReadSections(&sections);
  for (int i = 0; i < sections.Count(); ++i) paths.push_back(KeyPathOf(sections[i]));
  // Preset keys are included so they exist and list as subkeys even with no section in the file.
  for (const TPresetValue& preset : PresetValues()) paths.push_back(preset.key);
  return paths;
}

void FillList(TStrings* strings, const std::vector<String>& items) {
  strings->BeginUpdate();
  strings->Clear();
  for (const String& item : items) strings->Add(item);
  strings->EndUpdate();
}

void AddUnique(std::vector<String>& list, const String& item) {
  // Compared case-insensitively; the first spelling met is the one kept.
  for (const String& known : list)
    if (SameText(known, item)) return;
  list.push_back(item);
}

}  // namespace

// XDG_CONFIG_HOME, or ~/.config when it is unset, holds the file in a folder of its own.
String RegistryFileName() { return EnvironmentFolder("XDG_CONFIG_HOME", ".config") + "/vornaxis/registry.ini"; }

// ---------------------------------------------------------------------------
// TRegistry: keys

void TRegistry::SetRootKey(HKEY Value) {
  if (Value == FRootKey) return;
  // The open key's path is relative to the old root, so it is closed before the root changes.
  CloseKey();
  FRootKey = Value;
}

String TRegistry::SubKeyPath(const String& SubKey) const {
  // Root name, then the open key's path, then the subkey; empty parts vanish in JoinKey.
  return JoinKey(JoinKey(RootName(FRootKey), FCurrentPath), NormaliseKey(SubKey));
}

String TRegistry::FullPath(const String& Key) const {
  // A key starting with a delimiter is taken from the root, ignoring the open key.
  return (!Key.empty() && Key.front() == kKeyDelim) ? JoinKey(RootName(FRootKey), NormaliseKey(Key)) : SubKeyPath(Key);
}

bool TRegistry::KeyPathExists(const String& KeyPath) const {
  // A key exists when any section or preset lies at or below it, so keys between the root and a
  // stored section exist without sections of their own.
  if (SplitKey(KeyPath).size() <= 1) return true;  // a root always exists
  String rest;
  for (const String& known : KnownKeyPaths())
    if (IsAtOrBelow(known, KeyPath, rest)) return true;
  return false;
}

bool TRegistry::OpenKey(const String& Key, bool CanCreate) {
  const String path = FullPath(Key);
  if (!KeyPathExists(path)) {
    // A missing key is made only when creation is asked for and the access allows writing.
    if (!CanCreate || !(FAccess & KEY_SET_VALUE)) return false;
    auto store = LoadStore();
    TStringList lines;
    store->GetStrings(&lines);
    // A blank line is added before the new header unless the file already ends with one; the
    // header is added as text because the new section holds no values yet.
    if (lines.Count() > 0 && !Trim(lines[lines.Count() - 1]).empty()) lines.Add(String());
    lines.Add("[" + SectionOf(path) + "]");
    store->SetStrings(&lines);
    SaveStore(*store, Key);
  }
  String below;
  // The open key is kept as the path below the root's name.
  IsAtOrBelow(path, RootName(FRootKey), below);
  FCurrentPath = below;
  FKeyOpen = true;
  FReadOnly = false;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const String& Key) {
  // Existence is checked first, so the OpenKey call below never has to create, and the key is then
  // marked read-only.
  if (!KeyPathExists(FullPath(Key))) return false;
  OpenKey(Key, false);
  FReadOnly = true;
  return true;
}

void TRegistry::CloseKey() {
  FKeyOpen = false;
  FReadOnly = false;
  FCurrentPath.clear();
}

bool TRegistry::KeyExists(const String& Key) const { return KeyPathExists(FullPath(Key)); }

bool TRegistry::DeleteKey(const String& Key) {
  const String path = FullPath(Key);
  // An empty key, or one of only delimiters, is refused; otherwise the key's section and every
  // section below it are erased.
  if (NormaliseKey(Key).empty() || !KeyPathExists(path)) return false;
  CheckWritable(Key);
  auto store = LoadStore();
  TStringList sections;
  store->ReadSections(&sections);
  String rest;
  for (int i = 0; i < sections.Count(); ++i)
    if (IsAtOrBelow(KeyPathOf(sections[i]), path, rest)) store->EraseSection(sections[i]);
  SaveStore(*store, Key);
  return true;
}

void TRegistry::GetKeyNames(TStrings* Strings) const { FillList(Strings, SubKeyNames(SubKeyPath(String()))); }

std::vector<String> TRegistry::SubKeyNames(const String& KeyPath) const {
  std::vector<String> names;
  String rest;
  for (const String& known : KnownKeyPaths())
    if (IsAtOrBelow(known, KeyPath, rest) && !rest.empty()) AddUnique(names, SplitKey(rest).front());
  return names;
}

// ---------------------------------------------------------------------------
// TRegistry: values

void TRegistry::CheckWritable(const String& Name) const {
  // The name is used only in the message.
  if (FReadOnly || !(FAccess & KEY_SET_VALUE)) throw ERegistryException("Failed to set data for '" + Name + "'");
}

TRegistry::TRegValue TRegistry::ReadValue(const String& KeyPath, const String& Name) const {
  TRegValue value;
  for (const TPresetValue& preset : PresetValues())
    if (SameText(preset.key, KeyPath) && SameText(preset.name, Name)) return {TRegDataType::rdString, preset.answer()};
  const auto store = LoadStore();
  const String section = SectionOf(KeyPath);
  // An absent value leaves the answer as TRegValue starts out.
  if (store->ValueExists(section, Escape(Name)))
    DecodeValue(store->ReadString(section, Escape(Name), String()), value.type, value.data);
  return value;
}

void TRegistry::WriteValue(const String& KeyPath, const String& Name, const TRegValue& Value) {
  CheckWritable(Name);
  auto store = LoadStore();
  store->WriteString(SectionOf(KeyPath), Escape(Name), EncodeValue(Value.type, Value.data));
  SaveStore(*store, Name);
}

bool TRegistry::RemoveValue(const String& KeyPath, const String& Name) {
  CheckWritable(Name);
  auto store = LoadStore();
  const String section = SectionOf(KeyPath);
  if (!store->ValueExists(section, Escape(Name))) return false;
  store->DeleteKey(section, Escape(Name));
  SaveStore(*store, Name);
  return true;
}

std::vector<String> TRegistry::ValueNames(const String& KeyPath) const {
  std::vector<String> names;
  TStringList stored;
  LoadStore()->ReadSection(SectionOf(KeyPath), &stored);
  for (int i = 0; i < stored.Count(); ++i) AddUnique(names, Unescape(stored[i]));
  for (const TPresetValue& preset : PresetValues())
    if (SameText(preset.key, KeyPath)) AddUnique(names, preset.name);
  return names;
}

bool TRegistry::ValueExists(const String& Name) const { return GetDataType(Name) != TRegDataType::rdUnknown; }

TRegDataType TRegistry::GetDataType(const String& Name) const { return ReadValue(SubKeyPath(String()), Name).type; }

String TRegistry::ReadString(const String& Name) const {
  const TRegValue value = ReadValue(SubKeyPath(String()), Name);
  // Only an integer value is refused, so an absent value reads as its empty data.
  if (value.type == TRegDataType::rdInteger) throw ERegistryException("Invalid data type for '" + Name + "'");
  return value.data;
}

void TRegistry::WriteString(const String& Name, const String& Value) {
  WriteValue(SubKeyPath(String()), Name, {TRegDataType::rdString, Value});
}

int TRegistry::ReadInteger(const String& Name) const {
  const TRegValue value = ReadValue(SubKeyPath(String()), Name);
  int result = 0;
  // The value must be stored as an integer and its text must parse, else the read fails.
  if (value.type != TRegDataType::rdInteger || !TryStrToInt(value.data, result))
    throw ERegistryException("Invalid data type for '" + Name + "'");
  return result;
}

void TRegistry::WriteInteger(const String& Name, int Value) {
  WriteValue(SubKeyPath(String()), Name, {TRegDataType::rdInteger, IntToStr(Value)});
}

bool TRegistry::ReadBool(const String& Name) const { return ReadInteger(Name) != 0; }

void TRegistry::WriteBool(const String& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }

bool TRegistry::DeleteValue(const String& Name) { return RemoveValue(SubKeyPath(String()), Name); }

void TRegistry::GetValueNames(TStrings* Strings) const { FillList(Strings, ValueNames(SubKeyPath(String()))); }

// ---------------------------------------------------------------------------
// TRegIniFile

TRegIniFile::TRegIniFile(const String& FileName, std::uint32_t AAccess) : TRegistry(AAccess), FFileName(FileName) {
  if (FileName.empty()) return;
  // The file name is opened as a key, created when write access is given, only looked up
  // otherwise.
  if (AAccess & KEY_SET_VALUE)
    OpenKey(FileName, true);
  else
    OpenKeyReadOnly(FileName);
}

String TRegIniFile::ReadString(const String& Section, const String& Ident, const String& Default) const {
  const TRegValue value = ReadValue(SubKeyPath(Section), Ident);
  return value.type == TRegDataType::rdUnknown ? Default : value.data;
}

void TRegIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
  WriteValue(SubKeyPath(Section), Ident, {TRegDataType::rdString, Value});
}

int TRegIniFile::ReadInteger(const String& Section, const String& Ident, int Default) const {
  // Integers are stored as text by WriteInteger; absent or unparsable text gives Default.
  return StrToIntDef(ReadString(Section, Ident, String()), Default);
}

void TRegIniFile::WriteInteger(const String& Section, const String& Ident, int Value) {
  WriteString(Section, Ident, IntToStr(Value));
}

bool TRegIniFile::ReadBool(const String& Section, const String& Ident, bool Default) const {
  // The default goes in as 1 or 0, so any non-zero stored number reads as true.
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TRegIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
  WriteString(Section, Ident, Value ? "1" : "0");
}

void TRegIniFile::ReadSection(const String& Section, TStrings* Strings) const {
  FillList(Strings, ValueNames(SubKeyPath(Section)));
}

void TRegIniFile::ReadSections(TStrings* Strings) const { GetKeyNames(Strings); }

void TRegIniFile::ReadSectionValues(const String& Section, TStrings* Strings) const {
  std::vector<String> lines;
  // Each line is "name=value", read through ReadString, so an absent value gives an empty right
  // side.
  for (const String& name : ValueNames(SubKeyPath(Section))) lines.push_back(name + "=" + ReadString(Section, name, String()));
  FillList(Strings, lines);
}

// A section is a subkey of the open key, so erasing it deletes that key and everything below.
void TRegIniFile::EraseSection(const String& Section) { TRegistry::DeleteKey(Section); }

void TRegIniFile::DeleteKey(const String& Section, const String& Ident) { RemoveValue(SubKeyPath(Section), Ident); }

// ---------------------------------------------------------------------------
// TRegistryIniFile

TRegistryIniFile::TRegistryIniFile(const String& FileName, std::uint32_t AAccess)
    : TCustomIniFile(FileName), FRegIniFile(FileName, AAccess) {}

String TRegistryIniFile::ReadString(const String& Section, const String& Ident, const String& Default) const {
  return FRegIniFile.ReadString(Section, Ident, Default);
}

void TRegistryIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
  FRegIniFile.WriteString(Section, Ident, Value);
}

void TRegistryIniFile::ReadSection(const String& Section, TStrings* Strings) const {
  FRegIniFile.ReadSection(Section, Strings);
}

void TRegistryIniFile::ReadSections(TStrings* Strings) const { FRegIniFile.ReadSections(Strings); }

void TRegistryIniFile::ReadSectionValues(const String& Section, TStrings* Strings) const {
  FRegIniFile.ReadSectionValues(Section, Strings);
}

void TRegistryIniFile::EraseSection(const String& Section) { FRegIniFile.EraseSection(Section); }

void TRegistryIniFile::DeleteKey(const String& Section, const String& Ident) { FRegIniFile.DeleteKey(Section, Ident); }
