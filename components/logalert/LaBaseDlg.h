#pragma once
// The dialog-component bases of the log, alert and download components: the
// framework's common dialog, with nothing of their own yet; the desktop alert
// derives from TLaCommonDialogP.

#include "framework/controls/Dialogs.h"

class TLaCommonDialog : public TCommonDialog {
public:
  using TCommonDialog::TCommonDialog;
};

class TLaCommonDialogP : public TLaCommonDialog {
public:
  using TLaCommonDialog::TLaCommonDialog;
};
