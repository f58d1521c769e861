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

class TEcCustomEdit : public TEcFramed<TCustomMaskEdit> {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcCustomEdit(TComponent* AOwner);

  bool ReadOnly() const { return IsReadOnly(); }
  void SetReadOnly(bool Value);

  TEcValidateErrorEvent OnValidateError;

protected:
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
