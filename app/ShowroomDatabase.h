#pragma once
// The showroom database below the per-user data folder: the list of
// showroom names (TDMod::ShowroomsFile, one name a line, in the order they
// were added) and one folder per showroom holding its files. The data
// module's operations of this area are declared in Datamodule.h.

#include "framework/core/SysUtils.h"

class TFrmMain;
class TStrings;

// The folder that holds every showroom's folder, below DataStorePath (which
// ends with the path delimiter).
String ShowroomsFolder(const String& DataStorePath);
// The folder of showroom Name, with a trailing delimiter.
String ShowroomFolder(const String& DataStorePath, const String& Name);
// The folder of a showroom named by a list or a setting, which may have been
// edited by hand: "" when the name cannot name a folder of the showroom
// database (IsSafeShowroomName), so that such a name leads nowhere.
String ListedShowroomFolder(const String& DataStorePath, const String& Name);

// The showroom a mod without settings shows, and the box shows after a load.
inline constexpr char kDefaultShowroom[] = "OEM";

// The main window's showroom list and settings showroom box filled from
// Showrooms, Chosen chosen in the box when listed, and the counter updated.
void FillShowroomControls(TFrmMain& Form, const TStrings& Showrooms, const String& Chosen);
// The showroom the settings box shows, to be chosen again when the list
// changed under a mod's loaded settings, as Save writes it into the mod: By
// when the box showed Replaced (a renamed or deleted showroom).
String ShownShowroom(const TFrmMain& Form, const String& Replaced = String(), const String& By = String());

// What the user is told of a listed showroom name that cannot name a folder
// of the showroom database (a hand-edited list); Outcome says what is not
// done.
String UnsafeShowroomNameText(const String& Name, const String& Outcome);
