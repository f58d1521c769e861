/*
 * Converts paths between "\" and "/" forms, resolves names against a base folder, and derives the
 * name a file is stored under. StoredNameFor first expands the base alone, then the file path
 * against that base, trims one trailing "/" or ".", and cuts the result by mode, so Base and
 * FilePath resolve the same way before they are compared.
 */
#include "components/zip/ZAPaths.h"

#include "components/zip/ZipArchiver.h"
#include "framework/core/FileSystem.h"

String ForwardSlashes(const String& Path) { return StringReplace(Path, "\\", "/", {rfReplaceAll}); }

String BackSlashes(const String& Path) { return StringReplace(Path, "/", "\\", {rfReplaceAll}); }

String AddTrailingBackslash(const String& Path) { return IncludeTrailingPathDelimiter(ForwardSlashes(Path)); }

String RemoveTrailingBackslash(const String& Path) {
  const String path = ForwardSlashes(Path);
  // The size check keeps a lone "/" as it is; "a/b/" becomes "a/b".
  return path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
}

bool FolderExists(const String& Path) { return DirectoryExists(RemoveTrailingBackslash(Path)); }

bool ForceFolder(const String& Path) { return ForceDirectories(RemoveTrailingBackslash(Path)); }

String BaseDirOrDefault(const String& Base, const String& Default) {
  // The first non-empty of Base and Default, else the current folder.
  const String chosen = !Base.empty() ? Base : !Default.empty() ? Default : GetCurrentDir();
  return AddTrailingBackslash(chosen);
}

String ExpandArchivePath(const String& Base, const String& Name, const String& Default) {
  const String base = BaseDirOrDefault(Base, Default);
  const String name = ForwardSlashes(Name);
  // A name starting with "/" is absolute; any other is joined to the base, so base "/d/" and name
  // "x\y" give the expansion of "/d/x/y".
  if (!name.empty()) return ExpandFileName(name[0] == '/' ? name : base + name);
  // A base that is not an existing folder comes back unexpanded.
  if (!FolderExists(base)) return base;
  return AddTrailingBackslash(ExpandFileName(base));
}

String StoredNameFor(const String& FilePath, const String& Base, TZAStorePathMode Mode, const String& Default) {
  const String base = ExpandArchivePath(Base, String(), Default);
  String full = ExpandArchivePath(base, FilePath);
  if (!full.empty() && full.back() == '/') full.pop_back();
  if (!full.empty() && full.back() == '.') full.pop_back();
  String stored;
  switch (Mode) {
    case TZAStorePathMode::spNoPath:
      stored = ExtractFileName(full);
      break;
    case TZAStorePathMode::spRelativePath:
      // A plain prefix test: with base "/d/" and full "/d/x/y" the name is "x/y"; a path outside
      // the base stays whole.
      stored = full.compare(0, base.size(), base) == 0 ? full.substr(base.size()) : full;
      break;
    case TZAStorePathMode::spFullPath:
    case TZAStorePathMode::spFullPathWithDrive:
      stored = full;
      break;
  }
  // Only one leading "/" is dropped.
  if (!stored.empty() && stored[0] == '/') stored.erase(0, 1);
  return stored;
}
