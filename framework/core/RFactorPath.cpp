/*
 * Maps backslash paths with drive letters to native slash paths, a drive going to the dosdevices
 * folder of the WINEPREFIX folder (else ~/.wine), and back. ResolveRFactorPath walks a native path
 * one component at a time, taking an entry that differs only in case when the exact one is
 * missing.
 */
#include "framework/core/RFactorPath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include "framework/core/FileSystem.h"

namespace {

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

String WinePrefix() {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix && *prefix) return IncludeTrailingPathDelimiter(prefix);
  const char* home = std::getenv("HOME");
  return IncludeTrailingPathDelimiter(home ? home : "") + ".wine/";
}

bool IsFolder(const String& path) { return DirectoryExists(path.empty() ? String(".") : path); }

bool Exists(const String& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The entry of folder whose name equals name without regard to case; with
// several, the first in byte order so the answer never depends on the file
// system's order. mustBeFolder skips entries that are not folders.
String FindEntryIgnoringCase(const String& folder, const String& name, bool mustBeFolder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return String();
  String best;
  while (const struct dirent* entry = ::readdir(dir)) {
    const String candidate = entry->d_name;
    // Keeps the smallest match in byte order; a folder check runs only for a candidate that would
    // win.
    if (!SameText(candidate, name) || (!best.empty() && candidate >= best)) continue;
    if (mustBeFolder && !IsFolder(folder + candidate)) continue;
    best = candidate;
  }
  ::closedir(dir);
  return best;
}

}  // namespace

String RFactorPathToNative(const String& Path) {
  String native = StringReplace(Path, "\\", "/", {rfReplaceAll});
  if (native.size() >= 2 && IsDriveLetter(native[0]) && native[1] == ':') {
    // E.g. "C:\Data\x" becomes prefix + "dosdevices/c:/Data/x"; "C:" alone gives ".../c:/".
    const String rest = native.size() > 2 && native[2] == '/' ? native.substr(3) : native.substr(2);
    return WinePrefix() + "dosdevices/" + LowerCase(native.substr(0, 2)) + "/" + rest;
  }
  while (native.rfind("./", 0) == 0) native.erase(0, 2);
  return native;
}

String NativePathToRFactor(const String& Path) { return StringReplace(Path, "/", "\\", {rfReplaceAll}); }

String ResolveRFactorPath(const String& Path) {
  // An existing path is answered as is; lstat counts a dangling link as existing.
  if (Path.empty() || Exists(Path)) return Path;
  String resolved = Path.front() == PathDelim ? String(1, PathDelim) : String();
  size_t start = resolved.size();
  bool found = true;
  while (start < Path.size()) {
    size_t end = Path.find(PathDelim, start);
    const bool last = end == String::npos;
    if (last) end = Path.size();
    const String name = Path.substr(start, end - start);
    String spelt = name;
    // Once a component is not found, it and every later one are kept as given; "." and ".." are
    // never looked up.
    if (found && !name.empty() && name != "." && name != "..") {
      const bool mustBeFolder = !last;
      // Inner components must be folders; the last may be any entry.
      const bool exact = mustBeFolder ? IsFolder(resolved + name) : Exists(resolved + name);
      if (!exact) spelt = FindEntryIgnoringCase(resolved, name, mustBeFolder);
      found = !spelt.empty();
      if (!found) spelt = name;
    }
    resolved += spelt;
    if (!last) resolved += PathDelim;
    start = end + 1;
  }
  return resolved;
}
