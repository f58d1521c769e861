#pragma once
// The standard controls a dialog is made of: labels, push buttons, check
// boxes, radio buttons, group boxes and scroll bars. Labels and buttons paint
// themselves through the canvas in the classic look; the scroll bar is Qt's,
// wrapped. "&" in a caption marks the accelerator that Alt and the letter (or
// the letter alone where the focused control takes no characters) press.

#include "framework/controls/ActnList.h"
#include "framework/controls/ButtonHold.h"
#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"
#include "framework/core/MessageDialogs.h"

// Button window styles (the low four bits of the style) and messages.
constexpr unsigned BS_PUSHBUTTON = 0x00;
constexpr unsigned BS_DEFPUSHBUTTON = 0x01;
constexpr unsigned BS_OWNERDRAW = 0x0B;
constexpr unsigned BS_TYPEMASK = 0x0F;
constexpr unsigned BM_GETSTATE = 0x00F2;
// WParam non-zero: shown pressed; zero: released.
constexpr unsigned BM_SETSTATE = 0x00F3;
constexpr unsigned BST_PUSHED = 0x0004;
constexpr unsigned BST_FOCUS = 0x0008;
constexpr unsigned ODT_BUTTON = 4;

// Whether Str marks Key ("&k", compared without case) as its accelerator.
bool IsAccel(WPARAM Key, const String& Str);

// DrawText with the canvas's font, greyed and embossed when not Enabled.
void DrawControlText(TCanvas* Canvas, const String& Text, TRect& R, unsigned Flags, bool Enabled);

enum class TTextLayout { tlTop, tlCenter, tlBottom };

// Text without a window: fits its size to the text, aligns it, and passes an
// accelerator on to the control it labels.
class TCustomLabel : public TGraphicControl {
public:
  explicit TCustomLabel(TComponent* AOwner);

  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // A transparent label paints no background: its parent shows through.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

protected:
  // The text shown (the caption by default).
  virtual String GetLabelText() const { return Caption(); }
  // Draws the label's text into Rect with the DrawText Flags (DT_CALCRECT
  // only measures it).
  virtual void DoDrawText(TRect& Rect, unsigned Flags);
  void Paint() override;
  // Fits the size to the text when AutoSize is on; a right-aligned label
  // keeps its right edge.
  virtual void AdjustBounds();
  void AdjustSize() override { AdjustBounds(); }
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;

private:
  unsigned TextFlags() const;
  void Changed();

  TWeakRef<TWinControl> FFocusControl;
  bool FShowAccelChar = true;
  TAlignment FAlignment = TAlignment::taLeftJustify;
  TTextLayout FLayout = TTextLayout::tlTop;
  bool FWordWrap = false;
  bool FTransparent = false;
};

class TLabel : public TCustomLabel {
  VORNAXIS_CLASS_INFO

public:
  using TCustomLabel::TCustomLabel;
};

// What the push buttons, check boxes and radio buttons share: the tab stop,
// the pressed look while the left button or Space holds it (TButtonHold; or
// BM_SETSTATE asks for it), and the press itself (Press) as the input that
// holds it lets go: the mouse over the control, Space unless a key-up
// handler took it.
class TButtonControl : public TCustomControl {
public:
  explicit TButtonControl(TComponent* AOwner);

  // The checked state of the controls that have one; an action's Checked
  // reaches it through the action link.
  virtual bool Checked() const { return false; }
  virtual void SetChecked(bool Value) { (void)Value; }
  // Fires OnClick (or runs the action) unless clicks are disabled.
  void Click() override;

protected:
  friend class TButtonActionLink;
  // While true, a change of the checked state fires no click (the action
  // that set it is not run again).
  bool ClicksDisabled() const { return FClicksDisabled; }
  void SetClicksDisabled(bool Value) { FClicksDisabled = Value; }
  // Sets the checked state without a click.
  void SetCheckedQuietly(bool Value);
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  std::unique_ptr<TControlActionLink> CreateActionLink() override;

  // The user pressed the control: a button clicks, a check box toggles.
  virtual void Press() = 0;
  bool Pressed() const { return FPressed; }
  // Whether the mouse is over the control (themed buttons light up then).
  bool Hot() const { return FHot; }
  // The state of the control's themed part: Normal for an idle control,
  // plus 1 while hot, 2 while pressed, 3 when disabled.
  int ThemeState(int Normal) const;
  // The caption with its accelerator, in the canvas's font, inside R.
  void DrawCaption(TRect R, unsigned Flags);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(int& Key, TShiftState Shift) override;
  void KeyUp(int& Key, TShiftState Shift) override;
  void CMDialogChar(TMessage& Message) override;
  void CMFocusChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void WMGetDlgCode(TMessage& Message) override { Message.Result = DLGC_BUTTON; }
  void Dispatch(TMessage& Message) override;
  void SetPressed(bool Value);

private:
  void SetHot(bool Value);
  TButtonHold FHold{this, [this] { SetPressed(false); }};
  bool FPressed = false;
  bool FHot = false;
  bool FClicksDisabled = false;
};

// A button control's link to its action: the control's checked state follows
// the action's while the two agree.
class TButtonActionLink : public TControlActionLink {
public:
  explicit TButtonActionLink(TButtonControl* AClient) : TControlActionLink(AClient), FButton(AClient) {}
  bool IsCheckedLinked() const override;
  void SetChecked(bool Value) override;

private:
  TButtonControl* FButton;  // raw: owner: the button this link belongs to, which owns it
};

// A push button. Return presses the active button (the focused one, else the
// form's Default button) and Escape the Cancel button; a ModalResult closes a
// modal form with it. A descendant whose CreateParams adds BS_OWNERDRAW draws
// the whole button on CN_DRAWITEM (a TDrawItemStruct of ODT_BUTTON with the
// selected, focus and disabled states, on the painting canvas).
class TButton : public TButtonControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TButton(TComponent* AOwner);

  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  // Whether Return presses this button now.
  bool Active() const { return FActive; }
  void Click() override;

protected:
  void Press() override { Click(); }
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void CMDialogKey(TMessage& Message) override;
  void CMFocusChanged(TMessage& Message) override;
  void WMGetDlgCode(TMessage& Message) override;

private:
  bool OwnerDrawn();
  void PaintOwnerDrawn();
  void PaintClassic();
  void PaintThemed();
  void SetActive(bool Value);
  bool FDefault = false;
  bool FCancel = false;
  bool FActive = false;
  TModalResult FModalResult = mrNone;
};

enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// A box before (or, with taLeftJustify, after) the caption. Every change of
// State, the program's included, fires OnClick.
class TCheckBox : public TButtonControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TCheckBox(TComponent* AOwner);

  TCheckBoxState State() const { return FState; }
  void SetState(TCheckBoxState Value);
  bool Checked() const override { return FState == TCheckBoxState::cbChecked; }
  void SetChecked(bool Value) override { SetState(Value ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); }
  // Whether a click passes through the grayed state.
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
  // Where the caption is beside the box: taRightJustify (the default) puts
  // it right of the box.
  TLeftRight Alignment() const { return FAlignment; }
  void SetAlignment(TLeftRight Value);

protected:
  // Unchecked -> checked -> grayed (when allowed) -> unchecked.
  void Press() override;
  void Paint() override;

private:
  TCheckBoxState FState = TCheckBoxState::cbUnchecked;
  bool FAllowGrayed = false;
  TLeftRight FAlignment = TAlignment::taRightJustify;
};

// One of a group of choices: the radio buttons with the same parent form the
// group, and checking one unchecks the others. Checking fires OnClick; an
// arrow key that moves the focus onto a radio button checks it. Only the
// checked button is a tab stop.
class TRadioButton : public TButtonControl {
public:
  explicit TRadioButton(TComponent* AOwner);

  bool Checked() const override { return FChecked; }
  void SetChecked(bool Value) override;
  TLeftRight Alignment() const { return FAlignment; }
  void SetAlignment(TLeftRight Value);

protected:
  void Press() override { SetChecked(true); }
  void Paint() override;
  void DoEnter() override;
  void WMGetDlgCode(TMessage& Message) override { Message.Result = DLGC_BUTTON | DLGC_RADIOBUTTON; }

private:
  bool FChecked = false;
  TLeftRight FAlignment = TAlignment::taRightJustify;
};

// A frame with its caption on the top border around the controls it holds;
// its accelerator focuses the first of them.
class TCustomGroupBox : public TCustomControl {
public:
  explicit TCustomGroupBox(TComponent* AOwner);
  void AdjustClientRect(TRect& Rect) override;

protected:
  void Paint() override;
  void CMDialogChar(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
};

class TGroupBox : public TCustomGroupBox {
  VORNAXIS_CLASS_INFO

public:
  using TCustomGroupBox::TCustomGroupBox;
};

enum class TScrollBarKind { sbHorizontal, sbVertical };
enum class TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

class QScrollBar;

// Qt's scroll bar, wrapped. Position runs from Min to Max - PageSize + 1
// (to Max without a page); OnScroll tells of each user move (and may change
// where it ends), OnChange of every change of Position.
class TScrollBar : public TWinControl {
public:
  explicit TScrollBar(TComponent* AOwner);

  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind Value);
  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }
  int PageSize() const { return FPageSize; }
  void SetMin(int Value) { SetParams(FPosition, Value, FMax); }
  void SetMax(int Value) { SetParams(FPosition, FMin, Value); }
  void SetPosition(int Value) { SetParams(Value, FMin, FMax); }
  void SetPageSize(int Value);
  // Raises EInvalidOperation "Scroll bar property out of range" when Min > Max.
  void SetParams(int APosition, int AMin, int AMax);
  int SmallChange() const { return FSmallChange; }
  void SetSmallChange(int Value);
  int LargeChange() const { return FLargeChange; }
  void SetLargeChange(int Value);

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

protected:
  virtual void Change();
  virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);
  HWND CreateWindowHost() override;
  void ConfigureWindowHost() override;
  void WMPaint(TMessage& Message) override { DefaultHandler(Message); }
  void WMGetDlgCode(TMessage& Message) override { Message.Result = DLGC_WANTARROWS; }

private:
  friend class TScrollBarHost;
  int LastPosition() const;
  void UpdateNative();
  // A move by the user through the widget.
  void UserScrolled(TScrollCode Code, int Value);
  QScrollBar* Native() const;
  void SetNativeOrientation(QScrollBar* Native) const;

  TScrollBarKind FKind = TScrollBarKind::sbHorizontal;
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FPageSize = 0;
  int FSmallChange = 1;
  int FLargeChange = 1;
  bool FUpdatingNative = false;
};
