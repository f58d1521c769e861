#pragma once
// The registry, as a per-user key store: one INI-style file,
// $XDG_CONFIG_HOME/vornaxis/registry.ini (else ~/.config/...), with one
// section per key ("HKEY_CURRENT_USER\Software\Vornaxis") and one line per
// value. Key paths are compared without regard to case. Every call reads the
// file, and every change is written to it before the call returns.
//
// A few values that Windows programs read are answered here and never
// stored. Below the current user's key
//   Software\Microsoft\Windows\CurrentVersion
// the value "AppData" of "Explorer\Shell Folders" is the XDG data folder
// ($XDG_DATA_HOME, else ~/.local/share, without a trailing delimiter), and
// the value "ColorName" of "ThemeManager" is "NormalColor".

#include <cstdint>
#include <vector>

#include "framework/core/CoreLayer.h"
#include "framework/core/IniFiles.h"

class TStrings;

using HKEY = std::uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;
inline constexpr HKEY HKEY_PERFORMANCE_DATA = 0x80000004u;
inline constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;
inline constexpr HKEY HKEY_DYN_DATA = 0x80000006u;

inline constexpr std::uint32_t KEY_READ = 0x20019u;
inline constexpr std::uint32_t KEY_WRITE = 0x20006u;
inline constexpr std::uint32_t KEY_ALL_ACCESS = 0xF003Fu;

enum class TRegDataType { rdUnknown, rdString, rdInteger };

// The file the key store lives in.
String RegistryFileName();

class TRegistry : public TObject {
public:
  TRegistry() = default;
  explicit TRegistry(std::uint32_t AAccess) : FAccess(AAccess) {}

  HKEY RootKey() const { return FRootKey; }
  // Closes the open key.
  void SetRootKey(HKEY Value);
  std::uint32_t Access() const { return FAccess; }
  void SetAccess(std::uint32_t Value) { FAccess = Value; }
  // Accepted for the callers; every change reaches the file at once anyway.
  bool LazyWrite() const { return FLazyWrite; }
  void SetLazyWrite(bool Value) { FLazyWrite = Value; }
  // The open key's path below the root ("" for the root itself).
  const String& CurrentPath() const { return FCurrentPath; }

  // Key is below the open key, or below the root when it starts with "\".
  // Answers false when the key is missing and CanCreate is false.
  bool OpenKey(const String& Key, bool CanCreate);
  // Opens an existing key for reading only: changes then raise
  // ERegistryException.
  bool OpenKeyReadOnly(const String& Key);
  void CloseKey();
  bool KeyExists(const String& Key) const;
  // Removes the key with every key and value below it.
  bool DeleteKey(const String& Key);

  // Values of the open key (of the root while none is open).
  bool ValueExists(const String& Name) const;
  TRegDataType GetDataType(const String& Name) const;
  // "" when the value is missing; ERegistryException when it is no string.
  String ReadString(const String& Name) const;
  void WriteString(const String& Name, const String& Value);
  // ERegistryException when the value is missing or no integer.
  int ReadInteger(const String& Name) const;
  void WriteInteger(const String& Name, int Value);
  // Kept as an integer: every value but 0 is true.
  bool ReadBool(const String& Name) const;
  void WriteBool(const String& Name, bool Value);
  bool DeleteValue(const String& Name);
  // Names of the sub-keys and of the values of the open key.
  void GetKeyNames(TStrings* Strings) const;
  void GetValueNames(TStrings* Strings) const;

protected:
  struct TRegValue {
    TRegDataType type = TRegDataType::rdUnknown;
    String data;
  };
  // The full path ("HKEY_CURRENT_USER\Software\X") of Key as OpenKey reads it.
  String FullPath(const String& Key) const;
  // The full path of the open key, or of a sub-key of it ("" for itself).
  String SubKeyPath(const String& SubKey) const;
  TRegValue ReadValue(const String& KeyPath, const String& Name) const;
  void WriteValue(const String& KeyPath, const String& Name, const TRegValue& Value);
  bool RemoveValue(const String& KeyPath, const String& Name);
  bool KeyPathExists(const String& KeyPath) const;
  std::vector<String> ValueNames(const String& KeyPath) const;
  std::vector<String> SubKeyNames(const String& KeyPath) const;
  void CheckWritable(const String& Name) const;

private:
  HKEY FRootKey = HKEY_CURRENT_USER;
  std::uint32_t FAccess = KEY_ALL_ACCESS;
  bool FLazyWrite = true;
  bool FKeyOpen = false;
  bool FReadOnly = false;
  String FCurrentPath;
};

// The registry used like an INI file: a section is a sub-key of the key the
// object was opened on ("" is that key itself), an ident is a value.
// Integers and booleans are written as text; reading takes either form.
class TRegIniFile : public TRegistry {
public:
  // Opens FileName (a key path below the root) and creates it when missing,
  // unless Access is KEY_READ: then it is only opened when it exists.
  explicit TRegIniFile(const String& FileName = String(), std::uint32_t AAccess = KEY_ALL_ACCESS);

  const String& FileName() const { return FFileName; }

  String ReadString(const String& Section, const String& Ident, const String& Default) const;
  void WriteString(const String& Section, const String& Ident, const String& Value);
  int ReadInteger(const String& Section, const String& Ident, int Default) const;
  void WriteInteger(const String& Section, const String& Ident, int Value);
  bool ReadBool(const String& Section, const String& Ident, bool Default) const;
  void WriteBool(const String& Section, const String& Ident, bool Value);
  void ReadSection(const String& Section, TStrings* Strings) const;
  void ReadSections(TStrings* Strings) const;
  void ReadSectionValues(const String& Section, TStrings* Strings) const;
  void EraseSection(const String& Section);
  using TRegistry::DeleteKey;
  void DeleteKey(const String& Section, const String& Ident);

private:
  String FFileName;
};

// TRegIniFile behind the INI file interface, for code that takes any
// TCustomIniFile.
class TRegistryIniFile : public TCustomIniFile {
public:
  explicit TRegistryIniFile(const String& FileName, std::uint32_t AAccess = KEY_ALL_ACCESS);

  TRegIniFile& RegIniFile() { return FRegIniFile; }

  String ReadString(const String& Section, const String& Ident, const String& Default) const override;
  void WriteString(const String& Section, const String& Ident, const String& Value) override;
  void ReadSection(const String& Section, TStrings* Strings) const override;
  void ReadSections(TStrings* Strings) const override;
  void ReadSectionValues(const String& Section, TStrings* Strings) const override;
  void EraseSection(const String& Section) override;
  void DeleteKey(const String& Section, const String& Ident) override;
  void UpdateFile() override {}

private:
  TRegIniFile FRegIniFile;
};
