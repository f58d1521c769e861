#include "components/settings/SDCIniCtrl.h"

#include "components/settings/SDCApplication.h"
#include "components/settings/SDCStringRoutines.h"
#include "components/settings/SDCSysInfoRoutines.h"
#include "framework/core/FileSystem.h"
#include "framework/core/Shell.h"
#include "framework/core/TypInfo.h"

namespace {

constexpr std::uint8_t MaxAlphaEntries = 26;
const String RootSection = "#ROOT";
const String DefaultSection = "Common";

// A scrambled value is raw bytes after "key=" on one line of an INI file. It
// must not end the line early, and it must not begin or end with a blank or
// control byte, which the reader trims away. Anything else reads back as it
// was written, a leading ";" or "[" included (the line begins with its key).
bool CannotBeKeptOnALine(const String& value) {
  if (value.empty()) return false;
  const auto first = static_cast<unsigned char>(value.front());
  const auto last = static_cast<unsigned char>(value.back());
  return first <= ' ' || last <= ' ' || value.find_first_of(String("\r\n\0", 3)) != String::npos;
}

}  // namespace

namespace SDCIniCtrl {

String FirstCharacters(const String& Text, std::size_t Count) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < Text.size(); ++at) {
    // Each character begins with a byte that does not continue another.
    if ((static_cast<unsigned char>(Text[at]) & 0xC0) != 0x80 && characters++ == Count) return Text.substr(0, at);
  }
  return Text;
}

HKEY RegRootToHKey(TSDCRegRootKey Root) {
  static const HKEY Keys[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER,   HKEY_LOCAL_MACHINE,
                              HKEY_USERS,        HKEY_CURRENT_CONFIG, HKEY_DYN_DATA};
  return Keys[Root];
}

}  // namespace SDCIniCtrl

TSDCRegIniFile::TSDCRegIniFile(HKEY Root, bool ReadOnly, const String& KeyPath)
    : TRegIniFile(String(), ReadOnly ? KEY_READ : KEY_ALL_ACCESS), FKeyPath(KeyPath) {
  SetLazyWrite(true);
  SetRootKey(Root);
  FOpened = ReadOnly ? OpenKeyReadOnly(KeyPath) : OpenKey(KeyPath, true);
}

TSDCIniCtrl::TSDCIniCtrl(TComponent* AOwner) : TSDCCustomComponent(AOwner) {}

// A form resource sets the store up in this order, so that a Target of
// itMemIniFile loads the file that IniFile and IniPrefix name.
const TMetaClass* TSDCIniCtrl::StaticClass() {
  using C = TSDCIniCtrl;
  static const TMetaClass Class = DeclareClass<C, TSDCCustomComponent>({
      Published("About", &C::About, &C::SetAbout),
      Published("AlphaCounter", &C::AlphaCounter, &C::SetAlphaCounter).Default(false),
      Published("Common", &C::Common, &C::SetCommon).Default(true),
      Published("IniFile", &C::IniFile, &C::SetIniFile),
      Published("IniPrefix", &C::IniPrefix, &C::SetIniPrefix)
          .Names(SDCProcs::PathPrefixNames())
          .Default(TSDCPathPrefix::ppWindows),
      Published("MaxEntries", &C::MaxEntries, &C::SetMaxEntries).Default(16),
      Published("NetUser", &C::NetUser, &C::SetNetUser).Default(false),
      Published("User", &C::User, &C::SetUser),
      Published("RegPath", &C::RegPath, &C::SetRegPath),
      Published("RegRoot", &C::RegRoot, &C::SetRegRoot)
          .Names({"rpClassesRoot", "rpCurrentUser", "rpLocalMachine", "rpUsers", "rpCurrentConfig", "rpDynData"})
          .Default(rpCurrentUser),
      Published("Target", &C::Target, &C::SetTarget)
          .Names({"itIniFile", "itRegistry", "itAuto", "itMemIniFile"})
          .Default(itAuto),
      Published("EncKey", &C::EncKey, &C::SetEncKey).Default(48213),
      Published("Encoded", &C::Encoded, &C::SetEncoded).Default(false),
      Published("CryptMode", &C::CryptMode, &C::SetCryptMode)
          .Names({"icmKey", "icmTextKey", "icmCustom"})
          .Default(icmKey),
  });
  return &Class;
}

TSDCIniCtrl::~TSDCIniCtrl() = default;

template <typename Operation>
auto TSDCIniCtrl::OnTarget(bool Writing, Operation operation) {
  switch (EffectiveTarget()) {
    case itMemIniFile: return operation(static_cast<TCustomIniFile&>(*FHeldFile));
    case itRegistry: {
      TSDCRegIniFile registry(SDCIniCtrl::RegRootToHKey(FRegRoot), !Writing, RegistryKeyPath());
      if (registry.Opened()) return operation(registry);
      // A key that does not exist reads like an empty file: every default.
      TMemIniFile nothing{String()};
      return operation(static_cast<TCustomIniFile&>(nothing));
    }
    default: {
      const String name = IniFileName();
      if (FBatchFile && FBatchFile->FileName() == name) return operation(static_cast<TCustomIniFile&>(*FBatchFile));
      TIniFile file(name);
      return operation(static_cast<TCustomIniFile&>(file));
    }
  }
}

bool TSDCIniCtrl::ReadBool(const String& Section, const String& Key, bool Default) {
  const String section = MapSection(Section);
  return OnTarget(false, [&](auto& ini) { return ini.ReadBool(section, Key, Default); });
}

int TSDCIniCtrl::ReadInteger(const String& Section, const String& Key, int Default) {
  const String section = MapSection(Section);
  return OnTarget(false, [&](auto& ini) { return ini.ReadInteger(section, Key, Default); });
}

// The encoding may call out to a handler that frees the store: a store gone
// reads nothing and writes nothing. Decoding comes last, with nothing of the
// store used after it.
String TSDCIniCtrl::ReadString(const String& Section, const String& Key, const String& Default) {
  const String section = MapSection(Section);
  if (!FEncoded) return ReadTargetString(section, Key, Default);
  const TLiveGuard alive(this);
  const String stored = EncodeValue(Default);
  if (!alive) return Default;
  return DecodeValue(ReadTargetString(section, Key, stored));
}

// The file target reads at most MaxFileValueLength characters of a value, as
// the system's profile functions it stands for do: the launcher's files are
// read the same from either.
String TSDCIniCtrl::ReadTargetString(const String& Section, const String& Key, const String& Default) {
  String value = OnTarget(false, [&](auto& ini) { return ini.ReadString(Section, Key, Default); });
  if (EffectiveTarget() == itIniFile) value = SDCIniCtrl::FirstCharacters(value, SDCIniCtrl::MaxFileValueLength);
  return value;
}

void TSDCIniCtrl::WriteBool(const String& Section, const String& Key, bool Value) {
  const String section = MapSection(Section);
  OnTarget(true, [&](auto& ini) { ini.WriteBool(section, Key, Value); });
}

void TSDCIniCtrl::WriteInteger(const String& Section, const String& Key, int Value) {
  const String section = MapSection(Section);
  OnTarget(true, [&](auto& ini) { ini.WriteInteger(section, Key, Value); });
}

void TSDCIniCtrl::WriteString(const String& Section, const String& Key, const String& Value) {
  const String section = MapSection(Section);
  const TLiveGuard alive(this);
  const String stored = FEncoded ? EncodeValue(Value) : Value;
  if (!alive) return;
  if (FEncoded && EffectiveTarget() != itRegistry && CannotBeKeptOnALine(stored))
    throw ESDCIniCtrlError(Format("The encoded value of %s cannot be kept in a settings file", {Key}));
  OnTarget(true, [&](auto& ini) { ini.WriteString(section, Key, stored); });
}

void TSDCIniCtrl::DeleteKey(const String& Section, const String& Key) {
  const String section = MapSection(Section);
  OnTarget(true, [&](auto& ini) { ini.DeleteKey(section, Key); });
}

void TSDCIniCtrl::UpdateFile() {
  if (EffectiveTarget() != itMemIniFile) return;
  if (FHeldUnread)
    throw ESDCIniCtrlError(
        Format("The settings file %s could not be read and is not written over", {FHeldFile->FileName()}));
  FHeldFile->UpdateFile();
}

// The memory target always holds a file. One that cannot be read (a pipe, a
// folder, one too large) raises and leaves an empty store under its name,
// marked unread: the file held before was another file (the name may have
// changed since it was read), so none of its values may answer for this one
// nor be written over it.
void TSDCIniCtrl::Reload() {
  if (EffectiveTarget() != itMemIniFile) return;
  const String name = IniFileName();
  try {
    FHeldFile = std::make_unique<TMemIniFile>(name);
    FHeldUnread = false;
  } catch (...) {
    FHeldFile = std::make_unique<TMemIniFile>(String());
    FHeldFile->Rename(name, false);
    FHeldUnread = true;
    throw;
  }
}

void TSDCIniCtrl::BeginUpdate() {
  if (FUpdateCount++ == 0 && EffectiveTarget() == itIniFile) FBatchFile = std::make_unique<TIniFile>(IniFileName());
  if (FBatchFile) FBatchFile->BeginUpdate();
}

template <typename End>
void TSDCIniCtrl::EndBatchLevel(End end) {
  if (FUpdateCount == 0) return;
  const std::unique_ptr<TIniFile> released = --FUpdateCount == 0 ? std::move(FBatchFile) : nullptr;
  if (TIniFile* file = released ? released.get() : FBatchFile.get()) end(*file);
}

void TSDCIniCtrl::EndUpdate() {
  EndBatchLevel([](TIniFile& File) { File.EndUpdate(); });
}

void TSDCIniCtrl::CancelUpdate() noexcept {
  EndBatchLevel([](TIniFile& File) { File.CancelUpdate(); });
}

String TSDCIniCtrl::IniFileName() {
  if (FIniFile.empty()) FIniFile = ChangeFileExt(ParamStr(0), ".INI");
  if (FIniPrefix == TSDCPathPrefix::ppFixed) return FIniFile;
  return SDCProcs::PrefixFolder(FIniPrefix, true) + ExtractFileName(FIniFile);
}

String TSDCIniCtrl::RegistryKeyPath() const {
  if (SDCStringRoutines::IsBlank(FRegPath)) return SDCApplication()->RegistryBasePath();
  return SDCStringRoutines::WithTrailingBackslash(FRegPath);
}

String TSDCIniCtrl::MapSection(const String& Section) {
  if (SDCStringRoutines::IsBlank(Section)) return FLastSection.empty() ? DefaultSection : FLastSection;
  String mapped;
  if (EffectiveTarget() == itRegistry) {
    mapped = Section == RootSection ? String() : Section;
  } else if (FCommon) {
    mapped = Section;
  } else {
    mapped = (FNetUser ? NetUserName() : FUser) + "." + Section;
  }
  FLastSection = mapped;
  return mapped;
}

String TSDCIniCtrl::NetUserName() const { return SDCSysInfoRoutines::CurrentUserName(); }

String TSDCIniCtrl::EncodeValue(const String& Value) {
  switch (FCryptMode) {
    case icmKey: return SDCStringRoutines::ScrambleText(Value, FEncKey);
    case icmTextKey: return SDCStringRoutines::ToSixBitText(SDCStringRoutines::ScrambleText(Value, FEncKey));
    default: {
      String data = Value;
      DoEncodeString(data);
      return data;
    }
  }
}

String TSDCIniCtrl::DecodeValue(const String& Value) {
  switch (FCryptMode) {
    case icmKey: return SDCStringRoutines::UnscrambleText(Value, FEncKey);
    case icmTextKey: return SDCStringRoutines::UnscrambleText(SDCStringRoutines::FromSixBitText(Value), FEncKey);
    default: {
      String data = Value;
      DoDecodeString(data);
      return data;
    }
  }
}

void TSDCIniCtrl::DoEncodeString(String& Data) {
  Fire(OnEncodeString, this, Data);
}

void TSDCIniCtrl::DoDecodeString(String& Data) {
  Fire(OnDecodeString, this, Data);
}

void TSDCIniCtrl::SetAlphaCounter(bool Value) {
  if (Value == FAlphaCounter) return;
  FAlphaCounter = Value;
  if (FAlphaCounter && FMaxEntries > MaxAlphaEntries) FMaxEntries = MaxAlphaEntries;
}

void TSDCIniCtrl::SetMaxEntries(std::uint8_t Value) {
  if (FAlphaCounter && Value > MaxAlphaEntries) return;
  FMaxEntries = Value;
}

void TSDCIniCtrl::SetNetUser(bool Value) {
  if (Value == FNetUser) return;
  FNetUser = Value;
  if (FNetUser) FUser = NetUserName();
}

void TSDCIniCtrl::SetIniFile(const String& Value) {
  const String name = ExtractFileExt(Value).empty() ? Value + ".INI" : Value;
  if (name == FIniFile) return;
  FIniFile = name;
  if (FHeldFile) FHeldFile->Rename(IniFileName(), false);
}

// The memory target's file is loaded before the target changes: a file that
// cannot be read raises and leaves the store on its old target.
void TSDCIniCtrl::SetTarget(TSDCIniTarget Value) {
  if (Value == FTarget) return;
  const bool holds = Value == itMemIniFile;
  if (holds && !FHeldFile) {
    FHeldFile = std::make_unique<TMemIniFile>(IniFileName());
    FHeldUnread = false;
  }
  FTarget = Value;
  if (!holds && FHeldFile) {
    FHeldFile->Clear();
    FHeldFile.reset();
  }
}
