#pragma once
// The framework's own standard dialogs: a modal form with the text (a control
// named "Message"), for the input box an edit named "Value", and one button
// per answer, named after it ("OK", "Cancel", "Yes", "No", "Abort", "Retry",
// "Ignore", "All", "NoToAll", "YesToAll"), so a test finds and presses them.

#include <vector>

#include "framework/controls/ControlsLayer.h"
#include "framework/core/MessageDialogs.h"

struct TDialogButton {
  String Name;
  String Caption;
  TModalResult Result = mrNone;
  bool Default = false;  // pressed by Return
  bool Cancel = false;   // pressed by Escape
};

// Shows the box modally; answers the pressed button's result, CloseResult
// when the box was closed another way.
TModalResult ShowMessageForm(const String& Caption, const String& Text, const std::vector<TDialogButton>& Buttons,
                             TModalResult CloseResult);

// The box of the application's MessageBox: Flags are the MB_ values of
// Forms.h; answers the pressed button's id.
int MessageBoxForm(const String& Caption, const String& Text, unsigned Flags);

// Makes MessageDlg and InputQuery show these forms (the application does so
// when it runs).
void InstallGuiDialogs();
