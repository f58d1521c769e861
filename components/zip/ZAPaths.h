#pragma once
// Paths of files added to and extracted from archives. Here "/" separates
// folders; a "\" in a mask or name is taken as "/" too, and there are no
// drives.

#include "framework/core/SysUtils.h"

String AddTrailingBackslash(const String& Path);
String RemoveTrailingBackslash(const String& Path);
bool FolderExists(const String& Path);
// Creates the folder with every missing parent; true when it exists after.
bool ForceFolder(const String& Path);
// Base with a trailing separator; an empty base means Default, and an empty
// Default the current folder (never the root).
String BaseDirOrDefault(const String& Base, const String& Default);
// Name expanded against a base folder (Default when Base is empty); an
// absolute Name is kept. With an empty name: the base expanded when it is an
// existing folder, else the base as it is.
String ExpandArchivePath(const String& Base, const String& Name, const String& Default = String());
// Every "\" as "/".
String ForwardSlashes(const String& Path);
// Every "/" as "\": a stored name as the events show it.
String BackSlashes(const String& Path);

enum class TZAStorePathMode;
// The name a file is stored under: its name alone, its path relative to
// Base (the full path when it lies outside), or its full path; never with a
// leading separator, always with "/" separators.
String StoredNameFor(const String& FilePath, const String& Base, TZAStorePathMode Mode,
                     const String& Default = String());
