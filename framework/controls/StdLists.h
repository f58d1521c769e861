#pragma once
// The list box (TCustomListBox, TListBox). Its window is Qt's list view,
// wrapped: the view scrolls and lays out the items, and every item is
// painted through the control's canvas by CN_DRAWITEM, so the default
// drawing, an owner's OnDrawItem and a descendant's handler all paint the
// same way. The items, the selection and the caret belong to the control;
// the list messages (LB_...) reach them through the default handling, so a
// descendant can watch every change in its WndProc. Mouse and keys select as
// the platform's list box does; a user's selection fires OnClick, the
// program's does not.
//
// The item strings and TItemStrings below are shared with the combo box.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Strings.h"
#include "framework/graphics/Graphics.h"

// ---------------------------------------------------------------------------
// List-box messages. Texts travel as const char* (UTF-8) to the control and
// as String* from it; LB_GETITEMRECT fills the TRect* in LParam.

constexpr unsigned LB_ADDSTRING = 0x0180;
constexpr unsigned LB_INSERTSTRING = 0x0181;
constexpr unsigned LB_DELETESTRING = 0x0182;
constexpr unsigned LB_RESETCONTENT = 0x0184;
constexpr unsigned LB_SETSEL = 0x0185;  // WParam select, LParam index (-1: all)
constexpr unsigned LB_SETCURSEL = 0x0186;
constexpr unsigned LB_GETSEL = 0x0187;
constexpr unsigned LB_GETCURSEL = 0x0188;
constexpr unsigned LB_GETTEXT = 0x0189;
constexpr unsigned LB_GETTEXTLEN = 0x018A;
constexpr unsigned LB_GETCOUNT = 0x018B;
constexpr unsigned LB_SELECTSTRING = 0x018C;
constexpr unsigned LB_GETTOPINDEX = 0x018E;
constexpr unsigned LB_FINDSTRING = 0x018F;  // WParam the item before the first one searched (-1: all)
constexpr unsigned LB_GETSELCOUNT = 0x0190;
constexpr unsigned LB_GETHORIZONTALEXTENT = 0x0193;
constexpr unsigned LB_SETHORIZONTALEXTENT = 0x0194;
constexpr unsigned LB_SETTOPINDEX = 0x0197;
constexpr unsigned LB_GETITEMRECT = 0x0198;
constexpr unsigned LB_GETITEMDATA = 0x0199;
constexpr unsigned LB_SETITEMDATA = 0x019A;
constexpr unsigned LB_SETANCHORINDEX = 0x019C;
constexpr unsigned LB_GETANCHORINDEX = 0x019D;
constexpr unsigned LB_SETCARETINDEX = 0x019E;
constexpr unsigned LB_GETCARETINDEX = 0x019F;
constexpr unsigned LB_SETITEMHEIGHT = 0x01A0;
constexpr unsigned LB_GETITEMHEIGHT = 0x01A1;
constexpr unsigned LB_FINDSTRINGEXACT = 0x01A2;
constexpr unsigned LB_SETCOUNT = 0x01A7;
constexpr unsigned LB_ITEMFROMPOINT = 0x01A9;  // LParam client point; answers index (low), outside (high)
constexpr LRESULT LB_ERR = -1;

// Owner drawing: WM_DRAWITEM / CN_DRAWITEM and WM_MEASUREITEM / CN_MEASUREITEM
// carry a pointer to these in LParam.
constexpr unsigned ODT_LISTBOX = 2;
constexpr unsigned ODT_COMBOBOX = 3;
constexpr unsigned ODA_DRAWENTIRE = 0x0001;
constexpr unsigned ODA_SELECT = 0x0002;
constexpr unsigned ODA_FOCUS = 0x0004;
constexpr unsigned ODS_SELECTED = 0x0001;
constexpr unsigned ODS_GRAYED = 0x0002;
constexpr unsigned ODS_DISABLED = 0x0004;
constexpr unsigned ODS_CHECKED = 0x0008;
constexpr unsigned ODS_FOCUS = 0x0010;
constexpr unsigned ODS_DEFAULT = 0x0020;
constexpr unsigned ODS_COMBOBOXEDIT = 0x1000;

struct TDrawItemStruct {
  unsigned CtlType = 0;
  unsigned CtlID = 0;
  int itemID = -1;
  unsigned itemAction = ODA_DRAWENTIRE;
  unsigned itemState = 0;
  HWND hwndItem = nullptr;
  HDC hDC = nullptr;  // raw: one call: the canvas the item is drawn on, for this draw only
  TRect rcItem;
  std::uintptr_t itemData = 0;
};

struct TMeasureItemStruct {
  unsigned CtlType = 0;
  unsigned CtlID = 0;
  int itemID = -1;
  int itemWidth = 0;
  int itemHeight = 0;
  std::uintptr_t itemData = 0;
};

// The owner-draw state of an item from the platform's ODS_ flags, and back.
TOwnerDrawState OwnerDrawStateOf(unsigned ItemState);
unsigned ItemStateOf(TOwnerDrawState State);

using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;
using TLBGetDataEvent = std::function<void(TWinControl* Control, int Index, String& Data)>;
using TLBGetDataObjectEvent = std::function<void(TWinControl* Control, int Index, TObject*& DataObject)>;
using TLBFindDataEvent = std::function<int(TWinControl* Control, const String& FindString)>;

// ---------------------------------------------------------------------------
// Items kept by a list control

struct TListItem {
  String Text;
  TObject* Object = nullptr;
  bool Selected = false;
  int Height = 0;  // measured height of a variable owner-draw item
};

class TListItems {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  bool Valid(int Index) const { return Index >= 0 && Index < Count(); }
  TListItem& operator[](int Index) { return FItems[Index]; }
  const TListItem& operator[](int Index) const { return FItems[Index]; }
  // Where a text goes in a sorted list: after the items equal to it.
  int SortedPosition(const String& Text) const;
  void Insert(int Index, const String& Text);
  // Puts a text where an add (At = -1) or an insert message puts it; a sorted
  // list adds in order. Answers the index, -1 when At is out of range.
  int Place(int At, const String& Text, bool Sorted);
  void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
  void Clear() { FItems.clear(); }
  // The first item after Start (all items when Start is -1, wrapping round)
  // whose text begins with, or equals, Text without regard to case; -1 when none.
  int FindPrefix(int Start, const String& Text) const;
  int FindExact(int Start, const String& Text) const;

private:
  int Find(int Start, const String& Text, bool Exact) const;
  std::vector<TListItem> FItems;
};

// The messages through which item strings reach their control's list.
struct TItemMessages {
  unsigned Add, Insert, Delete, Reset, GetCount, GetText, GetData, SetData;
};

// A control's item strings: every read and change is a message to the control.
class TItemStrings : public TStrings {
public:
  TItemStrings(TWinControl* AControl, const TItemMessages& Messages) : FControl(AControl), FMessages(Messages) {}
  int Count() const override;
  String Strings(int Index) const override;
  void SetStrings(int Index, const String& Value) override;
  TObject* Objects(int Index) const override;
  void SetObjects(int Index, TObject* Value) override;
  int Add(const String& S) override;
  void Insert(int Index, const String& S) override;
  void Delete(int Index) override;
  void Clear() override;
  // Adds every item again, so that a list that became sorted sorts them.
  void Resort();
  // Told when a BeginUpdate starts and its EndUpdate ends a run of changes,
  // so the control shows them once.
  std::function<void(bool Updating)> OnUpdateState;

protected:
  void SetUpdateState(bool Updating) override;

private:
  LRESULT Send(unsigned Msg, WPARAM WParam = 0, LPARAM LParam = 0) const;
  void CheckIndex(int Index, int Limit) const;
  TWinControl* FControl;  // raw: owner: the control these items belong to, which owns them
  TItemMessages FMessages;
};

// ---------------------------------------------------------------------------
// The list box

enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };

class TCustomListBox : public TWinControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;

  TStrings* Items() const { return FItemStrings.Get(); }
  void SetItems(const TStrings* Value) { FItemStrings->Assign(Value); }
  void AddItem(const String& Item, TObject* AObject) { FItemStrings->AddObject(Item, AObject); }
  // The number of items; a virtual list is told how many it has.
  int Count() const;
  void SetCount(int Value);
  void Clear() { FItemStrings->Clear(); }

  // The selected item (single selection) or the caret item (multiple); -1 none.
  int ItemIndex() const;
  void SetItemIndex(int Value);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool Value);
  // With MultiSelect: Shift and Ctrl extend the selection, a plain click selects one.
  bool ExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool Value) { FExtendedSelect = Value; }
  bool Selected(int Index) const;
  void SetSelected(int Index, bool Value);
  int SelCount() const;
  void SelectAll();
  void ClearSelection();
  void DeleteSelected();

  int TopIndex() const;
  void SetTopIndex(int Value);
  // The height of every item: ItemHeight for the owner-draw styles, a line
  // of text for the others.
  int ItemHeight() const;
  void SetItemHeight(int Value);
  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle Value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  // The width the items can be scrolled over horizontally (the horizontal
  // extent); a horizontal scroll bar appears when it exceeds the client width.
  int ScrollWidth() const { return FScrollWidth; }
  void SetScrollWidth(int Value);
  int Columns() const { return FColumns; }
  void SetColumns(int Value) { FColumns = Value; }
  bool IntegralHeight() const { return FIntegralHeight; }
  void SetIntegralHeight(bool Value) { FIntegralHeight = Value; }
  int TabWidth() const { return FTabWidth; }
  void SetTabWidth(int Value) { FTabWidth = Value; }

  // The item at a client point; with Existing, -1 below the last item,
  // otherwise the index one past the last.
  int ItemAtPos(const TPoint& Pos, bool Existing) const;
  // An item's rectangle in client coordinates.
  TRect ItemRect(int Index) const;
  // The canvas the items are painted on while they are painted.
  TCanvas* Canvas() const { return FCanvas.Get(); }

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;
  TLBGetDataEvent OnData;
  TLBGetDataObjectEvent OnDataObject;
  TLBFindDataEvent OnDataFind;

protected:
  bool IsVirtual() const { return FStyle == TListBoxStyle::lbVirtual || FStyle == TListBoxStyle::lbVirtualOwnerDraw; }
  bool IsOwnerDraw() const { return FStyle != TListBoxStyle::lbStandard && FStyle != TListBoxStyle::lbVirtual; }
  // Paints an item on Canvas: OnDrawItem for the owner-draw styles, else the text.
  virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
  virtual void MeasureItem(int Index, int& Height);
  virtual String DoGetData(int Index);
  virtual TObject* DoGetDataObject(int Index);
  virtual int DoFindData(const String& Data);

  void CreateParams(TCreateParams& Params) override;
  HWND CreateWindowHost() override;
  void ConfigureWindowHost() override;
  void DefaultHandler(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  virtual void CNDrawItem(TMessage& Message);
  virtual void CNMeasureItem(TMessage& Message);
  void WMGetDlgCode(TMessage& Message) override;
  void WMPaint(TMessage& Message) override;
  void WMSetFocus(TMessage& Message) override;
  void WMKillFocus(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  // The list's frame, margins and colours follow the new look.
  void WMThemeChanged(TMessage& Message) override;

private:
  // The control's colours and the scheme's selection colours on the list.
  void ApplyColors();
  // The list's own answers to the list messages; false for other messages.
  bool ListMessage(TMessage& Message);
  bool ItemChangeMessage(TMessage& Message);
  bool SelectionMessage(TMessage& Message);
  // The platform list box's handling of mouse and keys.
  void MouseSelect(const TMessage& Message, bool Dragging);
  void KeySelect(int Key);
  void CharSelect(unsigned Character);
  // Moves the caret by the user's action and selects as the mode says; fires
  // OnClick when the selection changed.
  void UserSelect(int Index, bool Shift, bool Ctrl);
  bool SelectOnly(int Index);
  bool SelectRange(int From, int To);
  void SetCaret(int Index);
  String ItemText(int Index);
  int VisibleItems() const;
  void Measure(int Index);
  // Lays the view out again after the items changed.
  void ItemsChanged();
  void InvalidateItems() const;
  void PaintItem(QPainter* Painter, const TRect& Rect, int Index);

  TSolePart<TItemStrings> FItemStrings;
  TSolePart<TControlCanvas> FCanvas;
  TListItems FItems;
  bool FUpdating = false;  // the items change in a run; the view follows at its end
  int FVirtualCount = 0;
  int FItemIndex = -1;  // single selection
  int FCaretIndex = -1;
  int FAnchorIndex = -1;
  int FTopIndex = 0;  // while there is no window
  bool FMultiSelect = false;
  bool FExtendedSelect = true;
  int FItemHeight = 16;
  TListBoxStyle FStyle = TListBoxStyle::lbStandard;
  bool FSorted = false;
  TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
  int FScrollWidth = 0;
  int FColumns = 0;
  bool FIntegralHeight = false;
  int FTabWidth = 0;
};

class TListBox : public TCustomListBox {
  VORNAXIS_CLASS_INFO

public:
  using TCustomListBox::TCustomListBox;
};
