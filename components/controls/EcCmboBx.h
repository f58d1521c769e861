#pragma once
// The framed combo box: the framework's combo box with the frame, hot
// tracking and state colours of the framed edits, flat drop-down buttons, a
// read-only mode, completion of typed text in the editable styles, a search
// by typed characters in the drop-down list (reset after a pause, as in the
// list box), AllowEdit (choose only from the list while still typing to
// search) and wheel stepping through the items. TEcComboBox adds a value for
// each item.

#include <memory>

#include "components/controls/EcFraming.h"
#include "components/controls/EcLstBox.h"
#include "framework/controls/StdCombo.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Timers.h"

using TEcDeleteItemEvent = std::function<void(TObject* Sender, void* Item)>;

class TEcCustomComboBox : public TEcFramed<TCustomComboBox> {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcCustomComboBox(TComponent* AOwner);
  ~TEcCustomComboBox() override;

  // Typed text may differ from every item; off, typing only searches.
  bool AllowEdit() const { return FAllowEdit; }
  void SetAllowEdit(bool Value) { FAllowEdit = Value; }
  // Completes typed text to the first item that begins with it.
  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool Value) { FAutoComplete = Value; }
  bool BeepOnInvalidKey() const { return FBeepOnInvalidKey; }
  void SetBeepOnInvalidKey(bool Value) { FBeepOnInvalidKey = Value; }
  // Completion keeps the case the user typed.
  bool KeepSearchCase() const { return FKeepSearchCase; }
  void SetKeepSearchCase(bool Value) { FKeepSearchCase = Value; }
  bool ReadOnly() const { return FReadOnly; }
  virtual void SetReadOnly(bool Value);
  bool FlatButtons() const { return FFlatButtons; }
  virtual void SetFlatButtons(bool Value);
  TColor FlatButtonColor() const { return FFlatButtonColor; }
  virtual void SetFlatButtonColor(TColor Value);
  // The width the list drops down with, 0 for the combo's own width (the
  // dropped list is never narrower than the combo).
  int DropDownWidth() const { return FDropDownWidth; }
  virtual void SetDropDownWidth(int Value);
  const String& SearchText() const { return FSearchText; }
  TTimer* SearchTimer() const { return FSearchTimer.Get(); }

  // The first item equal to the text, without regard to case; -1 when none.
  virtual int IndexOf(const String& Text) const { return FindStringExact(Text); }
  // Sets the text without completing it.
  virtual void SetTextNoComplete(const String& Value);

  TNotifyEvent OnMatch;
  TNotifyEvent OnNotInList;
  TNotifyEvent OnSelEndOk;
  TNotifyEvent OnSelEndCancel;
  TEcDeleteItemEvent OnDeleteItem;

protected:
  virtual void InvalidKeyBeep();
  // Selects the first item that begins with the text (drop-down list).
  virtual void SelectTypedItem(const String& Text, TMessage& Message);
  // Completes the text to the first item that begins with it; false when
  // none does (true also when the handlers it fires freed the combo box).
  virtual bool CompleteTypedText(const String& Text, TMessage& Message);
  virtual int FindPrefix(const String& Text) const { return FindString(Text); }
  virtual void DoDeleteItem(void* Item);
  virtual void DoMatch();
  virtual void DoNotInList();
  virtual void DoSelEndOk();
  virtual void DoSelEndCancel();

  bool IsReadOnly() const override { return FReadOnly; }
  void TakeButtonSetting(TEcFrameControllerProperty Setting, const TEcFrameController& Controller) override;
  void UpdateHotState(TEcHotFlag Flag, bool Value) override;
  void RepaintFrame() override { Invalidate(); }
  bool HasOverlay() const override;
  void PaintOverlay(TCanvas* Canvas) override;

  void WndProc(TMessage& Message) override;
  void EditWndProc(TMessage& Message) override;
  void KeyPress(char32_t& Key) override;
  void CloseUp() override;
  void CMExit(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CNCommand(TMessage& Message) override;
  void WMDeleteItem(TMessage& Message) override;
  void CNDrawItem(TMessage& Message) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

private:
  void ListChar(TMessage& Message);
  void EditKeyDown(TMessage& Message);
  // Answers whether the edit part still has to handle the character.
  bool EditChar(TMessage& Message);
  void SearchReset();
  // Fire the click and the change of the editable styles' completion; false
  // when their handlers freed the combo box.
  bool NotifySelection();
  TRect ButtonRect() const;

  bool FAllowEdit = true;
  bool FAutoComplete = true;
  int FDropDownWidth = 0;
  bool FBeepOnInvalidKey = true;
  bool FKeepSearchCase = false;
  bool FReadOnly = false;
  bool FFlatButtons = false;
  TColor FFlatButtonColor = clBtnFace;
  String FSearchText;
  bool FSearching = false;
  bool FInternalText = false;
  bool FEscaped = false;
  TSolePart<TTimer> FSearchTimer;
};

class TEcComboBox : public TEcCustomComboBox {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcComboBox(TComponent* AOwner);
  ~TEcComboBox() override;

  // A value for each item, by index; an empty entry stands for the item's text.
  TStrings* Values() const { return FValues.Get(); }
  virtual void SetValues(const TStrings* Value) { FValues->Assign(Value); }
  // The selected item's value; setting it selects the first item of that value.
  virtual String GetValue() const;
  virtual void SetValue(const String& Value);
  String Value() const { return GetValue(); }
  // Only owner-drawn items take a height of their own.
  void SetItemHeight(int Value);

protected:
  virtual String GetItemValue(int Index) const;
  void Change() override;
  void Click() override;

private:
  void ValuesChanged();

  TSolePart<TStringList> FValues;
  String FValue;
  bool FForcing = false;
  bool FInSetValue = false;
};
