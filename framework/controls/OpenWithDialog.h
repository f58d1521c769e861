#pragma once
// The desktop's "open with" choice, for a file its usual program could not
// open: the modal form "OpenWithDialog" lists in the list box "Programs" the
// programs the desktop offers for the file's type, and its buttons "OK" and
// "Cancel" open the file with the chosen one or leave it.

#include "framework/controls/ControlsLayer.h"
#include "framework/core/SysUtils.h"

// Offers the programs that take files of MimeType and opens FileName with
// the chosen one. Shows nothing when the desktop offers none. Answers
// whether the file went to a program.
bool ChooseProgramAndOpen(const String& FileName, const String& MimeType);
