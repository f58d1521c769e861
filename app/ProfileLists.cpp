// The player and controller profile lists and file times.

#include "app/Datamodule.h"

String TDMod::LoadPlayerProfiles() { return ""; }

void TDMod::LoadControllerProfiles() {}

int TDMod::GetFileLastWriteTime(const String&, TFileTime&) { return 0; }

bool TDMod::SetFileTimeToNow(const String&) { return false; }

std::int64_t TDMod::DateTimeToUnixTime(TDateTime) { return 0; }
