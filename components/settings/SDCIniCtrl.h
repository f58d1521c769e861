#pragma once
// The settings store: typed reads, writes and deletes by section and key,
// kept in one of three targets chosen by Target: an INI file opened and
// closed on every call, an INI file held whole in memory until UpdateFile,
// or a registry key. Sections can be mapped to per-user sections, and string
// values can be kept scrambled.

#include <cstdint>
#include <functional>
#include <memory>

#include "components/settings/SDCCustomComponent.h"
#include "components/settings/SDCProcs.h"
#include "framework/core/IniFiles.h"
#include "framework/core/Registry.h"

enum TSDCIniTarget : std::uint8_t { itIniFile, itRegistry, itAuto, itMemIniFile };
enum TSDCRegRootKey : std::uint8_t { rpClassesRoot, rpCurrentUser, rpLocalMachine, rpUsers, rpCurrentConfig, rpDynData };
enum TSDCIniCryptMode : std::uint8_t { icmKey, icmTextKey, icmCustom };

// Data holds the value on entry; the handler replaces it.
using TSDCIniCryptEvent = std::function<void(TObject* Sender, String& Data)>;

// Raised when a value cannot be kept in the store's files.
VORNAXIS_EXCEPTION(ESDCIniCtrlError, EIniFileException)

namespace SDCIniCtrl {
HKEY RegRootToHKey(TSDCRegRootKey Root);
// The most characters of a value the file target reads.
inline constexpr std::size_t MaxFileValueLength = 2047;
// The first Count characters of UTF-8 Text (all of it when shorter).
String FirstCharacters(const String& Text, std::size_t Count);
}  // namespace SDCIniCtrl

// A registry INI file opened on one key: read-only, or for full access with
// the key created when missing.
class TSDCRegIniFile : public TRegIniFile {
public:
  TSDCRegIniFile(HKEY Root, bool ReadOnly, const String& KeyPath);
  const String& KeyPath() const { return FKeyPath; }
  // False when the key could not be opened (a missing key read-only).
  bool Opened() const { return FOpened; }

private:
  String FKeyPath;
  bool FOpened = false;
};

class TSDCIniCtrl : public TSDCCustomComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCIniCtrl(TComponent* AOwner);
  ~TSDCIniCtrl() override;

  bool ReadBool(const String& Section, const String& Key, bool Default);
  int ReadInteger(const String& Section, const String& Key, int Default);
  // The file target (itIniFile) answers at most MaxFileValueLength
  // characters of a value.
  String ReadString(const String& Section, const String& Key, const String& Default);
  void WriteBool(const String& Section, const String& Key, bool Value);
  void WriteInteger(const String& Section, const String& Key, int Value);
  void WriteString(const String& Section, const String& Key, const String& Value);
  void DeleteKey(const String& Section, const String& Key);
  // The memory-held file is written to disk; nothing for the other targets.
  // Raises ESDCIniCtrlError while the held file is one that could not be
  // read (below), which stays as it is.
  void UpdateFile();
  // The memory-held file is dropped and loaded again; nothing otherwise. A
  // file that cannot be read raises and leaves an empty store in its place,
  // which reads every default and is not written to the file until a load
  // succeeds.
  void Reload();
  // A batch of writes and deletes (TCustomIniFile::BeginUpdate): with the
  // itIniFile target one INI file is held from the outermost BeginUpdate to
  // the matching EndUpdate, which writes it once (EIniFileException when it
  // cannot); reads of that file meanwhile see the batch's changes. The other
  // targets keep changes where they always do. Use TIniUpdate for a block.
  void BeginUpdate();
  void EndUpdate();
  void CancelUpdate() noexcept;

  // The full INI file name; an empty IniFile becomes the executable's path
  // with ".INI" first.
  String IniFileName();
  String RegistryKeyPath() const;
  // The section an operation actually uses (and remembers).
  String MapSection(const String& Section);

  virtual String NetUserName() const;
  virtual String EncodeValue(const String& Value);
  virtual String DecodeValue(const String& Value);

  bool AlphaCounter() const { return FAlphaCounter; }
  void SetAlphaCounter(bool Value);
  bool Common() const { return FCommon; }
  void SetCommon(bool Value) { FCommon = Value; }
  const String& IniFile() const { return FIniFile; }
  void SetIniFile(const String& Value);
  TSDCPathPrefix IniPrefix() const { return FIniPrefix; }
  void SetIniPrefix(TSDCPathPrefix Value) { FIniPrefix = Value; }
  std::uint8_t MaxEntries() const { return FMaxEntries; }
  void SetMaxEntries(std::uint8_t Value);
  bool NetUser() const { return FNetUser; }
  void SetNetUser(bool Value);
  const String& User() const { return FUser; }
  void SetUser(const String& Value) { FUser = Value; }
  const String& RegPath() const { return FRegPath; }
  void SetRegPath(const String& Value) { FRegPath = Value; }
  TSDCRegRootKey RegRoot() const { return FRegRoot; }
  void SetRegRoot(TSDCRegRootKey Value) { FRegRoot = Value; }
  TSDCIniTarget Target() const { return FTarget; }
  // Switching to itMemIniFile loads the file; one that cannot be read raises
  // and leaves the target as it was.
  void SetTarget(TSDCIniTarget Value);
  std::uint16_t EncKey() const { return FEncKey; }
  void SetEncKey(std::uint16_t Value) { FEncKey = Value; }
  bool Encoded() const { return FEncoded; }
  void SetEncoded(bool Value) { FEncoded = Value; }
  TSDCIniCryptMode CryptMode() const { return FCryptMode; }
  void SetCryptMode(TSDCIniCryptMode Value) { FCryptMode = Value; }

  TSDCIniCryptEvent OnEncodeString;
  TSDCIniCryptEvent OnDecodeString;

protected:
  virtual void DoEncodeString(String& Data);
  virtual void DoDecodeString(String& Data);

private:
  // Runs Operation on the effective target's INI object for one call.
  template <typename Operation>
  auto OnTarget(bool Writing, Operation operation);
  TSDCIniTarget EffectiveTarget() const { return FTarget == itAuto ? itRegistry : FTarget; }
  // The target's string, before decoding, cut as the target reads it.
  String ReadTargetString(const String& Section, const String& Key, const String& Default);
  // Ends one level of the batch through End (EndUpdate or CancelUpdate of
  // the held file); the outermost level lets the held file go.
  template <typename End>
  void EndBatchLevel(End end);

  bool FCommon = true;
  bool FNetUser = false;
  String FIniFile;
  String FLastSection;
  String FUser;
  TSDCPathPrefix FIniPrefix = TSDCPathPrefix::ppWindows;
  std::unique_ptr<TMemIniFile> FHeldFile;
  // The held file stands for a file that could not be read.
  bool FHeldUnread = false;
  int FUpdateCount = 0;
  std::unique_ptr<TIniFile> FBatchFile;  // the itIniFile target's file during a batch
  TSDCRegRootKey FRegRoot = rpCurrentUser;
  String FRegPath;
  bool FAlphaCounter = false;
  std::uint8_t FMaxEntries = 16;
  TSDCIniTarget FTarget = itAuto;
  std::uint16_t FEncKey = 48213;
  bool FEncoded = false;
  TSDCIniCryptMode FCryptMode = icmKey;
};
