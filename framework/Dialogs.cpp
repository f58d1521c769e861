/*
 * Runs a dialog's form modally between its OnShow and OnClose events, and sounds the desktop alert
 * when a GUI application exists.
 */
#include "framework/Dialogs.h"

#include <QApplication>

#include "framework/Forms.h"

void TCommonDialog::DoShow() {
  if (OnShow) OnShow(this);
}

void TCommonDialog::DoClose() {
  if (OnClose) OnClose(this);
}

TModalResult TCommonDialog::ShowDialogForm(TCustomForm& Form) {
  DoShow();
  // The destructor fires OnClose even when ShowModal throws.
  struct TCloseNotice {
    TCommonDialog* Dialog;
    ~TCloseNotice() { Dialog->DoClose(); }
  } closeNotice{this};
  return Form.ShowModal();
}

bool MessageBeep(unsigned) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  QApplication::beep();
  return true;
}
