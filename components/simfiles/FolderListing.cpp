/*
 * Thin wrappers over the file system's directory listing and file extension helpers.
 */
#include "components/simfiles/FolderListing.h"

#include "framework/core/FileSystem.h"

std::vector<TFolderEntry> ListFolder(const String& Folder) {
  if (Folder.empty() || Folder.back() != PathDelim) return {};
  return ListDirectory(Folder);
}

String UpperFileExt(const String& FileName) { return UpperCase(ExtractFileExt(FileName)); }
