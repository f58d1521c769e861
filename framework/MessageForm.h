#pragma once
// The framework's own message box: a modal form with the text (a control
// named "Message") and one button per answer (named "OK", "Cancel", "Yes",
// "No", "Abort", "Retry", "Ignore"), so a test finds and presses them.

#include "framework/SysUtils.h"

// Flags are the MB_ values of Forms.h; answers the pressed button's id
// (IDOK ...), IDCANCEL when the box is closed otherwise.
int ShowMessageForm(const String& Caption, const String& Text, unsigned Flags);
