#pragma once
// The framed single-line edit and the framed memo: the framework's edit and
// memo with a flat frame of their own, hot tracking, colours that follow the
// state (disabled, focused, read-only), a frame controller and Enter as Tab.
// The memo also reports its caret's line and column and whether the
// clipboard could take or give text.

#include <functional>

#include "components/controls/EcFraming.h"
#include "framework/controls/StdEdits.h"

// Asked when the edit's mask refuses the text: a message other than empty
// is shown as the error.
using TEcValidateErrorEvent = std::function<void(TObject* Sender, String& Message)>;

enum TEcDropButtonState { dbsUp, dbsDown };

class TEcCustomEdit : public TEcFramed<TCustomMaskEdit> {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcCustomEdit(TComponent* AOwner);

  bool ReadOnly() const { return IsReadOnly(); }
  void SetReadOnly(bool Value);
  // Flat buttons show their border only while the edit is hot.
  bool FlatButtons() const { return FFlatButtons; }
  virtual void SetFlatButtons(bool Value);
  TColor FlatButtonColor() const { return FFlatButtonColor; }
  void SetFlatButtonColor(TColor Value) { FFlatButtonColor = Value; }
  bool DropButtonVisible() const { return FDropButtonVisible; }
  TEcDropButtonState ButtonState() const { return FButtonState; }
  // The drop-down button inside the border, at the right (left for
  // right-to-left reading); empty while the button is hidden.
  TRect DropButtonRect() const;
  // Presses the drop-down button: OnDropDown, then OnCloseUp, with the
  // button shown down in between. Nothing while the button is hidden.
  void DropDown();

  TEcValidateErrorEvent OnValidateError;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

protected:
  virtual void DrawDropButton(TCanvas* Canvas, const TRect& R);
  virtual void SetButtonState(TEcDropButtonState Value);
  // For descendants that pop something up below the edit.
  virtual void SetDropButtonVisible(bool Value);
  virtual void DoDropDown();
  virtual void DoCloseUp();
  void RepaintDropButton();
  // Lets the button up unless a drop-down is running, and the mouse go.
  void ReleaseButton();
  void UpdateHotState(TEcHotFlag Flag, bool Value) override;
  void TakeButtonSetting(TEcFrameControllerProperty Setting, const TEcFrameController& Controller) override;
  bool HasOverlay() const override;
  void PaintOverlay(TCanvas* Canvas) override;
  void KeyDown(int& Key, TShiftState Shift) override;
  void WndProc(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;

  // The rectangle the frame surrounds: the client area; a descendant with
  // buttons inside narrows it.
  virtual TRect GetFrameRect() const { return ClientRect(); }
  virtual String GetDisplayText() const { return TCustomMaskEdit::Text(); }
  // Hooks for the moment the edit becomes or stops being read-only.
  virtual void ReadOnlyOn() {}
  virtual void ReadOnlyOff() {}
  virtual void ReadOnlyChanged();
  bool IsReadOnly() const override { return TCustomMaskEdit::ReadOnly(); }

  void CreateParams(TCreateParams& Params) override;
  void KeyPress(char32_t& Key) override;
  void ValidateError() override;

private:
  bool OverDropButton(LPARAM ClientPoint) const;
  // The mouse messages over the drop-down button; false for the others.
  bool DropButtonMouse(TMessage& Message);
  void UpdateButtonMargin();

  bool FDropButtonVisible = false;
  TEcDropButtonState FButtonState = dbsUp;
  bool FDroppedDown = false;
  bool FFlatButtons = false;
  TColor FFlatButtonColor = clBtnFace;
};

class TEcEdit : public TEcCustomEdit {
  VORNAXIS_CLASS_INFO

public:
  using TEcCustomEdit::TEcCustomEdit;
};

using TLineColChangeEvent = std::function<void(TObject* Sender, int Line, int Column)>;
using TClipboardChangeEvent = std::function<void(TObject* Sender, bool HasSelection, bool HasText)>;

class TEcMemo : public TEcFramed<TMemo> {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcMemo(TComponent* AOwner);

  bool ReadOnly() const { return IsReadOnly(); }
  void SetReadOnly(bool Value);
  // The caret's line and column, both from 1.
  virtual int Line() const;
  // Places the caret at the start of the line and scrolls it to the top; a
  // line past either end is taken as the first or the last.
  virtual void SetLine(int Value);
  virtual int Column() const;
  // Moves the caret within its line; a column past the line's end + 1 (or
  // before its start) leaves it where it is.
  virtual void SetColumn(int Value);

  TLineColChangeEvent OnLineColChange;
  TClipboardChangeEvent OnClipboardChange;

protected:
  virtual void DoLineColChange();
  virtual void DoClipboardChange();
  bool IsReadOnly() const override { return TMemo::ReadOnly(); }

  void CreateWnd() override;
  void Change() override;
  void Click() override;
  void KeyDown(int& Key, TShiftState Shift) override;
  void KeyUp(int& Key, TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Without an OnMouseWheel handler the memo scrolls itself: lines by the
  // wheel setting, or pages when the setting asks for page scrolling.
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
};
