#pragma once
// Where the program's own files are: the read-only files it ships (the
// built-in pictures, the overlay file, the help document), the per-user
// cache folder it writes its temporary pictures to and the per-user data
// folder. Installed, the program never writes beside itself.

#include "framework/core/SysUtils.h"

// The folder holding the shipped files, ending with "/": the executable's
// folder when a "data" folder lies beside it (the build tree), else the share
// folder of the prefix the program is installed under (<prefix>/bin/vornaxis
// reads <prefix>/share/vornaxis/). With neither, the executable's folder, so
// that a missing file is reported by its usual name.
String ProgramFolder();
// ProgramFolder as seen from an executable in ExeFolder (ending with "/").
String ProgramFolderFor(const String& ExeFolder);
// ProgramFolder() + "data/": the built-in pictures and the overlay file.
String ProgramDataFolder();
// The help document that the help topics action opens: a HTML page.
String HelpDocumentFile();
// Where a mod's logo is converted to for display: "mod_logo.bmp" in the
// user's cache folder ($XDG_CACHE_HOME, else ~/.cache, + "/vornaxis/"). The
// folder is created when missing.
String TempModLogoFile();
// The per-user data folder's name below the user's application-data folder.
extern const char* const UserDataFolderName;
// That folder, ending with "/" (the data module's DataStorePath); made when
// missing.
String UserDataFolder();
