/*
 * Works out the program's folders at run time: where the shipped files lie (judged from the
 * executable's folder), the data and help files below it, the cache file that mod logos are
 * converted to, and the per-user data folder. The cache folder and the data folder are created
 * when they are asked for.
 */
#include "ProgramFiles.h"

#include "components/simfiles/NxApplicationData.h"
#include "framework/core/FileSystem.h"
#include "framework/core/Shell.h"

namespace {

// The XDG cache folder: an absolute $XDG_CACHE_HOME, else ~/.cache.
String UserCacheFolder() {
  const String configured = GetEnvironmentVariable("XDG_CACHE_HOME");
  // A relative value is ignored: XDG_CACHE_HOME="cache" falls back to $HOME/.cache/.
  if (!configured.empty() && configured.front() == PathDelim) return IncludeTrailingPathDelimiter(configured);
  return IncludeTrailingPathDelimiter(GetEnvironmentVariable("HOME")) + ".cache/";
}

}  // namespace

String ProgramFolderFor(const String& ExeFolder) {
  // The build tree is checked first. If that fails, /usr/bin/ leads to /usr/share/vornaxis/, which
  // is used when a "data" folder lies there.
  if (DirectoryExists(ExeFolder + "data")) return ExeFolder;
  const String installed = ExpandFileName(ExeFolder + "../share/vornaxis/");
  if (DirectoryExists(installed + "data")) return installed;
  return ExeFolder;
}

String ProgramFolder() { return ProgramFolderFor(ExecutableFolder()); }

String ProgramDataFolder() { return ProgramFolder() + "data/"; }

String HelpDocumentFile() { return ProgramFolder() + "Vornaxis.html"; }

String TempModLogoFile() {
  const String folder = UserCacheFolder() + "vornaxis/";
  // The folder is made before the path is returned, so writing the logo does not fail for a
  // missing folder.
  ForceDirectories(folder);
  return folder + "mod_logo.bmp";
}

const char* const UserDataFolderName = ".Vornaxis";

String UserDataFolder() {
  TNxApplicationData data(nullptr);
  data.SetCustomDataPath(UserDataFolderName);
  data.CreateCustomDataPath();
  return data.GetCustomAppdataPath();
}
