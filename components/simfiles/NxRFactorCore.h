#pragma once
// One rFactor installation, given its root folder: where its mods, vehicles
// and user data lie (from the root's config.ini), which mods, player profiles
// and controller profiles it holds, and single values from its RFM files and
// config.ini. Nothing is cached: every question reads the files again.
//
// Folder answers are native folders ending with the path delimiter, spelt as
// they exist on disk (trees copied from Windows mix letter cases). The answer
// "0" means the root is not a folder or has no config.ini; an empty answer
// means config.ini names no such folder and the usual one is missing. A
// config.ini or RFM file that is there but cannot be read (a pipe, no
// permission, larger than rFactor's text files are read, or more than the
// memory left takes) raises the framework's file error (EFOpenError).

#include <memory>

#include "framework/core/Strings.h"

class TNxRFactorCore : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TNxRFactorCore(TComponent* AOwner);

  // The root folder, with or without a trailing delimiter.
  const String& RootPath() const { return FRootPath; }
  void SetRootPath(const String& Value) { FRootPath = Value; }

  static String AppendTrailingSlash(const String& Path);

  String GetRFMPath() const;
  String GetVehiclesPath() const;
  String GetUserDataPath() const;
  // The value of config.ini's first "Key=" line, upper-cased, as rFactor
  // writes it (not a native path); "" when there is none.
  String GetItemPathFromConfig(const String& Key) const;
  // The value of the first line of an RFM file whose key begins with Key;
  // "" when there is none or the file is no readable ".RFM" file.
  String GetValueFromRFM(const String& FileName, const String& Key) const;

  // Lists owned by the caller, in the order the folders list their entries.
  // The RFM and player-profile lists are null when the root is not a folder.
  // With "--debug" as the first argument, GetRFMList also writes every entry
  // of the RFM folder to "debug_allrfmdirfiles.txt" and the accepted ones to
  // "debug_rfms.txt" beside the executable, one name per line.
  std::unique_ptr<TStringList> GetRFMList() const;
  std::unique_ptr<TStringList> GetPlayerProfileList() const;
  std::unique_ptr<TStringList> GetControllerProfileList() const;

private:
  String Root() const { return AppendTrailingSlash(FRootPath); }
  bool RootExists() const;
  // The root's config.ini as spelt on disk; empty when the root is not a
  // folder or holds no config.ini.
  String ConfigFile() const;
  String FolderFromConfig(const String& Key, const String& Fallback) const;

  String FRootPath;
};
