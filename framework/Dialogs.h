#pragma once
// The common dialogs: a non-visual component that shows a modal window when
// executed (the file dialogs, the font dialog, and the program's own dialog
// components that derive from TCommonDialog). Each is a framework form run by
// ShowModal, so a test answers it through the modal hook by the names of its
// controls.

#include "framework/Classes.h"
#include "framework/MessageDialogs.h"

class TCustomForm;

class TCommonDialog : public TComponent {
public:
  explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

  // Shows the dialog and waits for it; true when the user confirmed it.
  virtual bool Execute() = 0;

  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value) { FHelpContext = Value; }

  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

protected:
  virtual void DoShow();
  virtual void DoClose();
  // Runs Form modally between OnShow and OnClose; answers its modal result.
  TModalResult ShowDialogForm(TCustomForm& Form);

private:
  int FHelpContext = 0;
};

// Sound types of MessageBeep.
constexpr unsigned MB_SIMPLEBEEP = 0xFFFFFFFFu;
// Plays the desktop's alert sound (silently nothing where there is none).
bool MessageBeep(unsigned Type);
