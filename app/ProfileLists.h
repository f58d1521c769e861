#pragma once
// The player and controller profiles of the rFactor installation, and the
// file times that pick the profile played last and mark a rewritten player
// file as new.

#include <cstdint>
#include <vector>

#include "framework/core/FileSystem.h"
#include "framework/core/Strings.h"

// The key a player profile sorts by: its player file's last-write time in
// whole seconds since 1970 (decimal, no leading zeros), "|" and its name.
String PlayerProfileSortKey(std::int64_t Seconds, const String& Name);

// The name in the newest of the keys: the latest time wins, and among equal
// times the name that sorts last without regard to case. "" without keys.
// Sorts Keys that way.
String NewestPlayerProfile(TStringList& Keys);

// 0 with the file's last-write time, or the system's error code.
int ReadFileLastWriteTime(const String& FileName, TFileTime& LastWriteTime);

// Sets the existing file's last-write time (only that) to now; false when
// it cannot be set.
bool SetFileLastWriteTimeToNow(const String& FileName);

// The date-time of a file time's calendar fields as they are (UTC, not
// turned into local time), to the second.
TDateTime FileTimeToCalendarDateTime(const TFileTime& Value);

// Whole seconds between 1970-01-01 and the date-time, rounded to the nearest.
std::int64_t DateTimeToUnixSeconds(TDateTime Value);

// A profile left out of the lists: its kind ("player", "controller") and
// its name.
struct TLeftOutProfile {
  String Kind;
  String Name;
};

// What the user is told of the profiles left out of the lists because a
// mod's settings cannot store their names (a line break, or a blank at
// either end, which the settings file trims): the names in printable form,
// one a line.
String LeftOutProfilesText(const std::vector<TLeftOutProfile>& Profiles);
