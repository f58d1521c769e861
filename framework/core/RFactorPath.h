#pragma once
// Paths between rFactor's files and this system. rFactor writes relative
// Windows paths into its files ("GameData\Vehicles\", ".\UserData\"), and
// trees copied from Windows mix letter cases that Windows never noticed.

#include "framework/core/CoreLayer.h"
#include "framework/core/SysUtils.h"

// A path from one of rFactor's files as a native path: every "\" becomes "/"
// and a leading ".\" is dropped. A drive path ("C:\Games\") names the folder
// that drive letter stands for in the Wine prefix ($WINEPREFIX, else ~/.wine).
String RFactorPathToNative(const String& Path);

// A native path in the form rFactor's files hold: every "/" becomes "\".
String NativePathToRFactor(const String& Path);

// Path with each component spelt as it exists on disk: a component that exists
// exactly is kept, else the entry of that folder whose name differs only in
// letter case is taken. From the first component that exists in no case on,
// the rest is kept as given. So the answer names the existing file or folder
// when there is one, and otherwise is the name to create: a new file in an
// existing folder "gamedata" lands in "GameData", and a file that exists as
// "Player.PLR" is rewritten under that name. A trailing delimiter is kept.
String ResolveRFactorPath(const String& Path);
