#pragma once
// The extended form base of the log, alert and download components: the
// routing of the extended controls plus the form's own notifications (size,
// focus, background, dialog codes, control list) and an optional highlight
// frame drawn while the form has the focus or the mouse. Whatever a handler
// changes on the device context while erasing or printing is undone after
// it. A form shows with its keyboard cues hidden; Tab or an arrow key reveals
// the focus rectangle, Alt the accelerators too.

#include "components/logalert/LaExControls.h"
#include "framework/core/EnumSet.h"

enum class TLaDlgCode { dcWantAllKeys, dcWantArrows, dcWantChars, dcButton, dcHasSetSel, dcWantTab, dcNative };
using TLaDlgCodes = TEnumSet<TLaDlgCode>;
TLaDlgCodes DlgCodesFromBits(int Bits);
int DlgCodesToBits(TLaDlgCodes Codes);

// The colours of the highlight frame.
constexpr TColor LaHighlightIdleColor = 8421504;
constexpr TColor LaHighlightActiveColor = 7550976;

class TLaExCustomForm : public TLaExControlBase<TCustomForm> {
  VORNAXIS_CLASS_INFO

public:
  explicit TLaExCustomForm(TComponent* AOwner) : TLaExControlBase<TCustomForm>(AOwner) {}

  bool DotNetHighlighting() const { return FDotNetHighlighting; }
  void SetDotNetHighlighting(bool Value);

protected:
  virtual void BoundsChanged() {}
  virtual void GetDlgCode(TLaDlgCodes& Codes) { (void)Codes; }
  virtual void FocusSet(HWND Previous) { HandOn(WM_SETFOCUS, reinterpret_cast<WPARAM>(Previous)); }
  virtual void FocusKilled(HWND Next) { HandOn(WM_KILLFOCUS, reinterpret_cast<WPARAM>(Next)); }
  // Answers whether it painted the background itself.
  virtual bool PaintBackground(TCanvas* Canvas, LPARAM Param);
  virtual void CursorChanged() { HandOn(CM_CURSORCHANGED); }
  virtual void ShowingChanged() { HandOn(CM_SHOWINGCHANGED); }
  virtual void ShowHintChanged() { HandOn(CM_SHOWHINTCHANGED); }
  virtual void ControlsListChanging(TControl* Control, bool Inserting);
  virtual void ControlsListChanged(TControl* Control, bool Inserting);

  bool RouteNotification(TMessage& Message) override;
  void PaintWindow(TCanvas* DC) override;

private:
  bool RouteFormMessage(TMessage& Message);
  bool Highlighted() const;
  // Shows the keyboard cues the dialog key Key asks for.
  void RevealFocusCues(int Key);

  bool FDotNetHighlighting = false;
};
