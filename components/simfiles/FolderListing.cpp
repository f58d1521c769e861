#include "components/simfiles/FolderListing.h"

#include "framework/core/FileSystem.h"

std::vector<TFolderEntry> ListFolder(const String& Folder) {
  std::vector<TFolderEntry> entries;
  if (Folder.empty() || Folder.back() != PathDelim) return entries;
  TSearchRec search;
  for (int found = FindFirst(Folder + "*", faAnyFile, search); found == 0; found = FindNext(search))
    entries.push_back({search.Name, (search.Attr & faDirectory) != 0});
  FindClose(search);
  return entries;
}

String UpperFileExt(const String& FileName) { return UpperCase(ExtractFileExt(FileName)); }
