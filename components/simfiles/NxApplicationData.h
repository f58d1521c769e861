#pragma once
// The current user's application-data folder, this program's data folder
// beneath it and the name of its main settings file.

#include "framework/core/Classes.h"

// Path followed by the path delimiter, unless it already ends with one; an
// empty path gives the delimiter alone.
String AppendTrailingSlash(const String& Path);

class TNxApplicationData : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TNxApplicationData(TComponent* AOwner);

  // The user's application-data folder, with a trailing delimiter; "" when
  // none is known. Worked out again on every read.
  String AppdataPath() const { return GetAppdataPath(); }
  // The program's data folder relative to AppdataPath; several levels are
  // separated by the path delimiter.
  const String& CustomDataPath() const { return FCustomDataPath; }
  void SetCustomDataPath(const String& Value) { FCustomDataPath = Value; }
  bool AutoCreateCustomDataPath() const { return FAutoCreateCustomDataPath; }
  void SetAutoCreateCustomDataPath(bool Value) { FAutoCreateCustomDataPath = Value; }
  // The main settings file's name; the component itself does not use it.
  const String& IniFile() const { return FIniFile; }
  void SetIniFile(const String& Value) { FIniFile = Value; }

  String GetAppdataPath() const;
  // AppdataPath followed by CustomDataPath and a trailing delimiter;
  // AppdataPath alone when CustomDataPath is blank.
  String GetCustomAppdataPath() const;
  // Creates the data folder level by level where it is missing; a level that
  // cannot be made is passed over.
  void CreateCustomDataPath() const;

  static String AppendTrailingSlash(const String& Path) { return ::AppendTrailingSlash(Path); }
  // True when the two texts differ in any way.
  static bool VersionCompare(const String& A, const String& B) { return A != B; }

private:
  String FCustomDataPath;
  bool FAutoCreateCustomDataPath = false;
  String FIniFile;
};
