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

// The main window's showroom list and settings showroom box filled from
// Showrooms, "OEM" chosen in the box when listed, and the counter updated.
void FillShowroomControls(TFrmMain& Form, const TStrings& Showrooms);
// The same after the list changed under a mod's loaded settings: the box
// keeps the showroom it shows, as Save writes it into the mod. A showroom
// Replaced (renamed, or deleted) that the box showed is shown as By (the new
// name, or "OEM" when listed).
void RefillShowroomControls(TFrmMain& Form, const TStrings& Showrooms, const String& Replaced = String(),
                            const String& By = String());
