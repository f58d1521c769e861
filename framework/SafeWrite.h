#pragma once
// Files the program saves whole (settings, INI and text files, pictures,
// lists) go through here: the bytes go to a new file in the same folder,
// which is flushed and then renamed over the old one, and the folder is
// flushed so that the rename survives a power cut. A path that is a symbolic
// link writes the link's target; the link stays. The new file keeps the old
// one's permissions (a new one gets 0666 less the umask). A failure before
// the rename leaves the old file as it was and raises EFCreateError
// ("Cannot create file \"%s\". %s"), as does an I/O error flushing the folder
// afterwards (the new file is then in place).
//
// The zip engine does not, because it streams data too large to hold in
// memory: committing a change rewrites the archive in place from the first
// changed entry on (the entries before it stay where they are), extraction
// streams each entry into a temporary file beside its target and renames it
// over the target once the entry is complete, and spanned archives write
// each volume in sequence as it fills.

#include "framework/SysUtils.h"

void WriteFileAtomically(const String& FileName, const String& Bytes);
