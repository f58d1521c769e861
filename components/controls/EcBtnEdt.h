#pragma once
// The button edit: a framed edit with up to two small buttons inside its
// right edge, the main and the alternate button. Each has a kind that gives
// it a standard glyph, a hint, a width, a keyboard shortcut (F4 for the main
// one) and a click event of its own. The edit keeps its text clear of the
// buttons, hides them while read-only, and can refuse typing so that the
// text only comes from the buttons.

#include <functional>

#include "components/controls/EcCtlBtn.h"
#include "components/controls/EcEdit.h"
#include "framework/controls/ShortCuts.h"

enum class TButtonKind { bkCustom, bkLookup, bkDropDown, bkCalendar, bkAccept, bkReject, bkFolder, bkFind, bkSearch };

const TEnumNames& ButtonKindNames();

// The two buttons of a button edit, side by side in a control of their own.
class TEcButtonPair : public TWinControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcButtonPair(TComponent* AOwner);

  TEcControlButton* MainButton() const { return FMain; }
  TEcControlButton* AltButton() const { return FAlt; }
  // Enabling, disabling or colouring the pair does the same to both buttons.
  void SetEnabled(bool Value) override;
  bool Flat() const { return FFlat; }
  virtual void SetFlat(bool Value);
  // The control a press on a button gives the focus to first.
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);
  // Lays the visible buttons out from the left edge, each as high as the pair less one pixel.
  virtual void PositionButtons();

  TNotifyEvent OnAltBtnClick;
  TNotifyEvent OnButtonClick;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
  virtual TEcControlButton* CreateButton();
  virtual void ButtonClicked(TObject* Sender);
  virtual void ButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void DoAltBtnClick();
  virtual void DoButtonClick();
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CMColorChanged(TMessage& Message) override;
  // Writes no children: its buttons are its own, made by its constructor.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

private:
  // Gives the control the focus; false when it still lacks it afterwards.
  static bool TakeFocus(TWinControl* Control);
  // The buttons still there: a caller may have freed one.
  void ForEachButton(const std::function<void(TEcControlButton* Button)>& Action) const;

  // Made and owned by the pair, but shown to callers, who may free them.
  TWeakRef<TEcControlButton> FMain;
  TWeakRef<TEcControlButton> FAlt;
  bool FFlat = false;
  TWeakRef<TWinControl> FFocusControl;
};

class TEcCustomButtonEdit : public TEcEdit {
  VORNAXIS_CLASS_INFO

public:
  // Index 1 is the alternate button, any other the main button.
  static constexpr int AltIndex = 1;
  static constexpr int MainIndex = 2;

  explicit TEcCustomButtonEdit(TComponent* AOwner);

  // Null once a caller freed the button or the pair.
  TEcControlButton* GetButton(int Index) const;
  TEcButtonPair* ButtonPair() const { return FPair; }
  // The pair is part of the edit: no children stream with it.
  void GetChildren(const TGetChildProc&, TComponent*) override {}

  // The indexed accessors behind the Button... and AltBtn... properties.
  virtual int GetButtonNumGlyphs(int Index) const {
    return FromButton(Index, [](TEcControlButton* B) { return B->NumGlyphs(); }, 0);
  }
  virtual void SetButtonNumGlyphs(int Index, int Value) {
    WithButton(Index, [Value](TEcControlButton* B) { B->SetNumGlyphs(Value); });
  }
  virtual String GetButtonHint(int Index) const {
    return FromButton(Index, [](TEcControlButton* B) { return B->Hint(); }, String());
  }
  // The part before "|" is the short hint.
  virtual void SetButtonHint(int Index, const String& Value) {
    WithButton(Index, [&Value](TEcControlButton* B) { B->SetHint(Value); });
  }
  virtual TButtonKind GetButtonKind(int Index) const { return FKinds[Slot(Index)]; }
  virtual void SetButtonKind(int Index, TButtonKind Value);
  virtual TShortCut GetButtonShortCut(int Index) const { return FShortCuts[Slot(Index)]; }
  virtual void SetButtonShortCut(int Index, TShortCut Value) { FShortCuts[Slot(Index)] = Value; }
  virtual bool GetButtonVisible(int Index) const {
    return FromButton(Index, [](TEcControlButton* B) { return B->Visible(); }, false);
  }
  virtual void SetButtonVisible(int Index, bool Value);
  virtual int GetButtonWidth(int Index) const {
    return FromButton(Index, [](TEcControlButton* B) { return B->Width(); }, 0);
  }
  virtual void SetButtonWidth(int Index, int Value);
  TBitmap* GetButtonGlyph(int Index) const {
    return FromButton(Index, [](TEcControlButton* B) { return B->Glyph(); }, static_cast<TBitmap*>(nullptr));
  }
  // A glyph of its own makes the kind bkCustom.
  virtual void SetButtonGlyph(int Index, const TBitmap* Value);

  // Typing, Backspace, Delete, cut and paste change the text.
  bool AllowKeyEdit() const { return FAllowKeyEdit; }
  void SetAllowKeyEdit(bool Value) { FAllowKeyEdit = Value; }
  bool HideButtonsOnReadOnly() const { return FHideButtonsOnReadOnly; }
  virtual void SetHideButtonsOnReadOnly(bool Value);
  // The pair's buttons go flat too.
  void SetFlatButtons(bool Value) override;

  TNotifyEvent OnAltBtnClick;
  TNotifyEvent OnButtonClick;

  // Lays the pair out inside the right edge and keeps the text clear of it.
  virtual void PositionButtons();

protected:
  virtual void UpdateTextMargins();
  virtual void AltBtnClick(TObject*) { DoAltBtnClick(); }
  virtual void ButtonClick(TObject*) { DoButtonClick(); }
  virtual void DoAltBtnClick();
  virtual void DoButtonClick();
  TRect GetFrameRect() const override;
  void ReadOnlyChanged() override;
  void UpdateHotState(TEcHotFlag Flag, bool Value) override;
  void SetFrameStyle(TFrameStyle Value) override;
  void SetFrameVisible(bool Value) override;

  void CreateWnd() override;
  void Loaded() override;
  void DefineProperties(TFiler* Filer) override;
  void KeyDown(int& Key, TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void WndProc(TMessage& Message) override;
  void WMSize(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;

private:
  static int Slot(int Index) { return Index == AltIndex ? 1 : 0; }
  bool ButtonsHidden() const { return ReadOnly() && FHideButtonsOnReadOnly; }
  bool ButtonsShown() const { return FPair && !ButtonsHidden(); }
  // Gives the button its kind's glyph and style.
  void ApplyKind(int Index);
  // A visible, enabled button whose shortcut this is: clicked.
  bool ClickByShortCut(int Index, TShortCut ShortCut);
  // Read answers of the button, Gone once a caller freed it; Act acts on
  // the button still there.
  template <typename F, typename R>
  R FromButton(int Index, F Read, R Gone) const {
    TEcControlButton* button = GetButton(Index);
    return button ? Read(button) : Gone;
  }
  void WithButton(int Index, const std::function<void(TEcControlButton* Button)>& Act) const;

  TWeakRef<TEcButtonPair> FPair;  // made and owned by the edit, shown to callers, who may free it
  TButtonKind FKinds[2] = {TButtonKind::bkLookup, TButtonKind::bkLookup};
  TShortCut FShortCuts[2] = {0x73 /* F4 */, scNone};
  bool FAllowKeyEdit = true;
  bool FHideButtonsOnReadOnly = true;
  bool FShortCutPressed = false;
};

class TEcButtonEdit : public TEcCustomButtonEdit {
  VORNAXIS_CLASS_INFO

public:
  using TEcCustomButtonEdit::TEcCustomButtonEdit;
};
