#pragma once
// Showroom packages: zip archives that carry one showroom folder from one
// user's database to another's. The archive comment marks the archive as a
// package and names the showroom; the entries are the showroom folder's files
// stored below a folder of the showroom's name.

#include <cstddef>

#include "framework/core/SysUtils.h"

inline constexpr const char* kShowroomPackMarker = "{#RFVORNAXIS_SHOWROOM_PACK#}";
inline constexpr const char* kShowroomNameMarker = "{#RFVORNAXIS_SHOWROOM_NAME=";
inline constexpr const char* kShowroomMarkerEnd = "#}";
// The most bytes a zip archive comment can hold.
inline constexpr std::size_t kMaxPackageCommentLength = 65535;

// The comment of showroom Name's package: the pack marker line, the name line
// and, when the trimmed notes are not empty, a blank line and those notes
// (which keep their own line ends). Marker lines end with a line feed alone.
String ShowroomPackageComment(const String& Name, const String& Notes);

// The showroom name that a package comment carries; false when the comment
// does not mark a package. The markers are recognised in any letter case,
// but only their exact spelling is removed from the name.
bool ReadShowroomPackageName(const String& Comment, String& Name);

// True when Name can name a folder of the showroom database: not empty, not
// "." or "..", without "/", "\", ":" or control characters, and not ending in
// a dot or a blank.
bool IsSafeShowroomName(const String& Name);

// True when the stored entry (either separator) lies inside the folder of
// showroom Name: it begins with Name and a separator, and none of the parts
// after that is empty, "." or "..".
bool PackageEntryInShowroom(const String& EntryName, const String& Name);

// A new, empty folder below the temporary folder that only this call made
// (with a trailing delimiter); "" when none can be made.
String CreatePackageTempFolder();
