#pragma once
// Every file the program writes goes through here: the bytes go to a new file
// in the same folder, which is flushed and then renamed over the old one. A
// failure at any step leaves the old file as it was and raises EFCreateError
// ("Cannot create file \"%s\". %s").

#include "framework/core/CoreLayer.h"
#include "framework/core/SysUtils.h"

void WriteFileAtomically(const String& FileName, const String& Bytes);
