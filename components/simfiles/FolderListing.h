#pragma once
// The entries of one folder, as the simulator file components walk them.

#include <vector>

#include "framework/core/FileSystem.h"

using TFolderEntry = TDirectoryEntry;

// Every entry of Folder, "." and ".." included, in the order the file system
// gives them. Nothing for a folder that cannot be read, and nothing for a
// name that does not end with the path delimiter: the folder answers "0" and
// "" are not folders and never list the working folder.
std::vector<TFolderEntry> ListFolder(const String& Folder);

// The file name's extension from its last ".", upper-cased; "" without one.
String UpperFileExt(const String& FileName);
