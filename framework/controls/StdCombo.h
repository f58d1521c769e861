#pragma once
// The combo box (TCustomComboBox, TComboBox). Its window is Qt's combo box,
// wrapped: the edit part, the button and the drop-down list are Qt's, the
// items and the selected index belong to the control and are reached
// through the combo messages (CB_...). The owner-draw styles paint every
// item, the edit part's included (odComboBoxEdit), on the control's canvas
// through CN_DRAWITEM. A user's choice of another item fires OnClick,
// OnSelect and OnChange, however it is made; choosing the selected item again
// and the program's choice fire none of them.
//
// The edit part and the drop-down list are parts of the one window; what
// they receive from the user reaches EditWndProc and ListWndProc first, so a
// descendant can watch or refuse it before the part handles it. Deleting an
// item that carries data sends WM_DELETEITEM first.

#include "framework/controls/ControlsLayer.h"
#include "framework/controls/StdEdits.h"
#include "framework/controls/StdLists.h"
#include "framework/core/OwnedPart.h"

constexpr unsigned CB_GETEDITSEL = 0x0140;  // answers start (low), end (high)
constexpr unsigned CB_LIMITTEXT = 0x0141;
constexpr unsigned CB_SETEDITSEL = 0x0142;  // LParam start (low), end (high; -1: to the end)
constexpr unsigned CB_ADDSTRING = 0x0143;
constexpr unsigned CB_DELETESTRING = 0x0144;
constexpr unsigned CB_GETCOUNT = 0x0146;
constexpr unsigned CB_GETCURSEL = 0x0147;
constexpr unsigned CB_GETLBTEXT = 0x0148;
constexpr unsigned CB_GETLBTEXTLEN = 0x0149;
constexpr unsigned CB_INSERTSTRING = 0x014A;
constexpr unsigned CB_RESETCONTENT = 0x014B;
constexpr unsigned CB_FINDSTRING = 0x014C;
constexpr unsigned CB_SELECTSTRING = 0x014D;
constexpr unsigned CB_SETCURSEL = 0x014E;
constexpr unsigned CB_SHOWDROPDOWN = 0x014F;
constexpr unsigned CB_GETITEMDATA = 0x0150;
constexpr unsigned CB_SETITEMDATA = 0x0151;
// LParam: a TRect that receives the drop-down list's screen rectangle.
constexpr unsigned CB_GETDROPPEDCONTROLRECT = 0x0152;
constexpr unsigned CB_SETITEMHEIGHT = 0x0153;
constexpr unsigned CB_GETITEMHEIGHT = 0x0154;
constexpr unsigned CB_GETDROPPEDSTATE = 0x0157;
constexpr unsigned CB_FINDSTRINGEXACT = 0x0158;
constexpr unsigned CB_GETTOPINDEX = 0x015B;
constexpr unsigned CB_SETTOPINDEX = 0x015C;
constexpr unsigned CB_GETDROPPEDWIDTH = 0x015F;
constexpr unsigned CB_SETDROPPEDWIDTH = 0x0160;
constexpr LRESULT CB_ERR = -1;

// Sent to the combo box for each item with data (non-zero) that is deleted,
// before it goes; LParam points to the item's record. The data still is the
// item's while the message is handled.
constexpr unsigned WM_DELETEITEM = 0x002D;
struct TDeleteItemStruct {
  unsigned CtlType = 0;
  unsigned CtlID = 0;
  int itemID = -1;
  HWND hwndItem = nullptr;
  std::uintptr_t itemData = 0;
};

// CN_COMMAND notification codes (high word of WParam).
constexpr int CBN_SELCHANGE = 1;
constexpr int CBN_DBLCLK = 2;
constexpr int CBN_SETFOCUS = 3;
constexpr int CBN_KILLFOCUS = 4;
constexpr int CBN_EDITCHANGE = 5;
constexpr int CBN_DROPDOWN = 7;
constexpr int CBN_CLOSEUP = 8;
constexpr int CBN_SELENDOK = 9;
constexpr int CBN_SELENDCANCEL = 10;

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class QAbstractItemView;
class QComboBox;
class QLineEdit;

class TCustomComboBox : public TWinControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;

  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value);
  TStrings* Items() const { return FItemStrings.Get(); }
  void SetItems(const TStrings* Value) { FItemStrings->Assign(Value); }
  void AddItem(const String& Item, TObject* AObject) { FItemStrings->AddObject(Item, AObject); }
  void Clear();
  // -1: none; in a drop-down list Text is then empty.
  int ItemIndex() const;
  void SetItemIndex(int Value);
  bool DroppedDown() const;
  void SetDroppedDown(bool Value);
  // How many items the dropped-down list shows at most.
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int Value);
  // The least width of the dropped-down list (0: the control's width).
  int DroppedWidth() const;
  void SetDroppedWidth(int Value);
  int ItemHeight() const;
  void SetItemHeight(int Value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  // 0: no limit.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value);
  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool Value);
  // The list drops down when the user types.
  bool AutoDropDown() const { return FAutoDropDown; }
  void SetAutoDropDown(bool Value) { FAutoDropDown = Value; }
  bool AutoCloseUp() const { return FAutoCloseUp; }
  void SetAutoCloseUp(bool Value) { FAutoCloseUp = Value; }
  // The letter case of the edit part (the editable styles): what the user
  // types takes it, and setting it puts the text in it.
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase Value);

  // The selection of the edit part, in characters.
  int SelStart() const;
  void SetSelStart(int Value);
  int SelLength() const;
  void SetSelLength(int Value);
  String SelText() const;
  void SelectAll();

  // The first item after Start (-1: all) that begins with, or equals, the
  // text without regard to case; -1 when none.
  int FindString(const String& Text, int Start = -1) const;
  int FindStringExact(const String& Text, int Start = -1) const;
  TCanvas* Canvas() const { return FCanvas.Get(); }

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

protected:
  bool IsEditable() const { return FStyle == TComboBoxStyle::csDropDown || FStyle == TComboBoxStyle::csSimple; }
  bool IsOwnerDraw() const {
    return FStyle == TComboBoxStyle::csOwnerDrawFixed || FStyle == TComboBoxStyle::csOwnerDrawVariable;
  }
  virtual void Change();
  virtual void Select();
  virtual void DropDown();
  virtual void CloseUp();
  virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
  virtual void MeasureItem(int Index, int& Height);
  // The user chose the item: in the list, by a key, by typing or by the
  // wheel. Answers false when a handler freed the combo box.
  bool ChooseByUser(int Index);

  void CreateParams(TCreateParams& Params) override;
  HWND CreateWindowHost() override;
  void ConfigureWindowHost() override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void WMPaint(TMessage& Message) override;
  void WMGetDlgCode(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void KeyPress(char32_t& Key) override;
  void WndProc(TMessage& Message) override;
  // The edit part's messages (editable styles): its keys and characters,
  // and its mouse messages in the combo box's client coordinates
  // (WM_MOUSELEAVE when the mouse leaves the part). The default is the combo
  // box's own handling: key events, then the part's.
  virtual void EditWndProc(TMessage& Message);
  // The dropped-down list's mouse messages, in the list's client
  // coordinates; the default lets the list handle them.
  virtual void ListWndProc(TMessage& Message);
  virtual void WMDeleteItem(TMessage& Message) { DefaultHandler(Message); }
  virtual void CNCommand(TMessage& Message);
  virtual void CNDrawItem(TMessage& Message);
  virtual void CNMeasureItem(TMessage& Message);
  void CMColorChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  // The combo box's frame, button, edit part and colours follow the new look.
  void WMThemeChanged(TMessage& Message) override;

private:
  friend class TComboHost;
  friend class TComboPartFilter;
  // Watches the edit part, and the list once it is made.
  void WatchEditPart();
  void WatchListPart(QAbstractItemView* List);
  void DeleteItemNotice(int Index);
  bool ComboMessage(TMessage& Message);
  bool ItemChangeMessage(TMessage& Message);
  bool StateMessage(TMessage& Message);
  QComboBox* Combo() const;
  // The dropped-down list, made and set up when first needed (most combo
  // boxes are never opened); MadeList is null until then.
  QAbstractItemView* List();
  QAbstractItemView* MadeList() const;
  // The user chose an item in the list or by key.
  void UserSelected(int Index);
  // The end of a drop-down: CBN_SELENDOK or CBN_SELENDCANCEL, then
  // CBN_CLOSEUP.
  void EndDropDown(int Ending);
  // A list closed by Qt with no choice after it ends as given up.
  void FinishPendingCloseUp();
  // Selects the item the user chose, and announces it when it is another
  // item than the selected one or Another says so.
  bool Choose(int Index, bool Another);
  void EditTextChanged();
  void UserEdited();
  // The toolkit's current index on the item typing selected.
  void FollowTypedItem();
  void Complete();
  void ShowSelection();
  void FollowEditCase(QLineEdit* Edit);
  void ItemsChanged();
  void ApplyProperties();
  // The control's colours and the scheme's selection colours on the combo
  // box and its list, which drops down in a window of its own.
  void ApplyColors();
  void Measure(int Index);
  void PaintListItem(QPainter* Painter, const TRect& Rect, int Index, bool Highlighted);
  void PaintEditPart();
  void GetEditSelection(int& Start, int& End) const;

  TSolePart<TItemStrings> FItemStrings;
  TSolePart<TControlCanvas> FCanvas;
  TListItems FItems;
  bool FUpdating = false;  // the items change in a run; the window follows at its end
  TComboBoxStyle FStyle = TComboBoxStyle::csDropDown;
  int FItemIndex = -1;
  int FDropDownCount = 8;
  int FDroppedWidth = 0;
  int FItemHeight = 16;
  bool FSorted = false;
  int FMaxLength = 0;
  bool FAutoComplete = true;
  bool FAutoDropDown = false;
  bool FAutoCloseUp = false;
  TEditCharCase FCharCase = TEditCharCase::ecNormal;
  bool FDroppedDown = false;  // the list is shown
  bool FCloseUpPending = false;  // Qt closed the list; a choice may follow
  int FTopIndex = 0;
  int FProgramChanges = 0;
  bool FToolkitMoved = false;  // the toolkit's current index moved in the user's choice under way
  int FTypedLength = 0;  // the length of what the user last typed
};

class TComboBox : public TCustomComboBox {
  VORNAXIS_CLASS_INFO

public:
  using TCustomComboBox::TCustomComboBox;
};
