#pragma once
// A launcher over an rFactor tree with the files a launch rewrites, as
// rFactor writes them: config.ini, a player profile "Bob" with its player
// file, a career file and a controller profile, the vehicles folder's
// VView.SCN with the MAS file it names, and rFactor.exe. Windows programs
// run through a script that writes down its working folder and arguments.

#include <vector>

#include "LauncherFixture.h"

class LaunchFixture : public LauncherFixture {
protected:
  LaunchFixture();

  // Starts the launcher on the tree (more main settings lines may follow
  // the root; the launcher stays open after a launch unless they say
  // otherwise) and lets the first scan run.
  void StartOnTree(const String& MoreSettings = "");
  // The mod's settings file ("[Settings]" is put in front of Lines).
  void WriteModSettings(const String& Lines) const;
  String ModSettings() const { return ReadDataFile("db/mods/MyMod/settings.ini"); }
  // A showroom of the database: its record and, when named, its files.
  void AddShowroom(const String& Name, const String& MasFile, const String& ScnFile) const;
  // Launches the one mod through the data module.
  void Launch(bool WithCmdLine = false);

  String Log() const { return ReadDataFile("LOG/debug.log"); }
  bool Logged(const String& Category, const String& Message) const;
  // The working folder and the arguments the runner was started with
  // (waits a while for it); empty when it was not started.
  std::vector<String> RunnerRecord();
  // A file below the root ("" when missing) and its lines split at CR LF.
  String TreeFile(const String& RelativePath) const { return Dir.Read("rFactor/" + RelativePath); }
  bool TreeFileExists(const String& RelativePath) const { return Dir.Exists("rFactor/" + RelativePath); }
  static std::vector<String> CrLfLines(const String& Bytes);

  static const String ConfigIni;
  static const String VViewScn;

private:
  testing_support::ScopedEnv FRunner{"VORNAXIS_EXE_RUNNER", Dir.File("bin/runner")};
};
