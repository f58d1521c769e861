#pragma once
// The framed list box: the framework's list box with the frame, hot
// tracking and state colours of the framed edits, an incremental search by
// typed characters (reset after a pause), group headings marked by a text
// prefix and drawn in their own font over a gradient, an automatic
// horizontal scroll extent, Enter as Tab and its own wheel scrolling.

#include <memory>

#include "components/controls/EcFraming.h"
#include "framework/controls/Forms.h"
#include "framework/controls/StdLists.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Timers.h"

// How long a search waits for the next typed character, in milliseconds:
// a character typed later starts a new search. Shared by lists and combo boxes.
unsigned EcSearchInterval();

// The text without its last character (all bytes of it).
String WithoutLastCharacter(const String& Text);
// Escape and the page, end, home and arrow keys end a search.
bool KeyEndsSearch(int Key);
// Waits the search interval afresh for the next typed character.
void RestartSearchTimer(TTimer* Timer);

class TEcCustomListBox : public TEcFramed<TCustomListBox> {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcCustomListBox(TComponent* AOwner);
  ~TEcCustomListBox() override;

  // Appends an item.
  void Add(const String& Text) { GetItems()->Add(Text); }

  bool BeepOnInvalidKey() const { return FBeepOnInvalidKey; }
  void SetBeepOnInvalidKey(bool Value) { FBeepOnInvalidKey = Value; }
  bool IncrementalSearch() const { return FIncrementalSearch; }
  void SetIncrementalSearch(bool Value) { FIncrementalSearch = Value; }
  // What has been typed since the last pause.
  const String& SearchText() const { return FSearchText; }
  TTimer* SearchTimer() const { return FSearchTimer.Get(); }

  TColor GroupColor() const { return FGroupColor; }
  virtual void SetGroupColor(TColor Value);
  TFont* GroupFont() const { return FGroupFont.Get(); }
  virtual void SetGroupFont(const TFont* Value) { FGroupFont->Assign(Value); }
  // Items that begin with it are group headings (case matters).
  const String& GroupPrefix() const { return FGroupPrefix; }
  virtual void SetGroupPrefix(const String& Value);
  bool ShowGroups() const { return FShowGroups; }
  virtual void SetShowGroups(bool Value);
  bool UseGradients() const { return FUseGradients; }
  virtual void SetUseGradients(bool Value);
  // An item too wide for the list shows its whole text in a hint while the
  // mouse is over it.
  bool ShowItemHints() const { return FShowItemHints; }
  void SetShowItemHints(bool Value) { FShowItemHints = Value; }
  // The window that shows an item's whole text; null until first needed.
  THintWindow* ItemHintWindow() const { return FHintWindow; }
  int OwnerDrawIndent() const { return FOwnerDrawIndent; }
  virtual void SetOwnerDrawIndent(int Value);
  // The width the items scroll over horizontally.
  int HorzExtent() const { return ScrollWidth(); }
  virtual void SetHorzExtent(int Value) { SetScrollWidth(Value); }
  // The extent follows the widest item by itself.
  bool HorzScrollBar() const { return FHorzScrollBar; }
  virtual void SetHorzScrollBar(bool Value);

  virtual bool IsGroupItem(int Index) const;
  // The heading at or above the item, -1 when none.
  virtual int FindGroupOf(int Index) const;
  virtual bool ItemHasGroup(int Index) const { return FindGroupOf(Index) != -1; }
  // How many headings come before the heading; -1 for an item that is none.
  virtual int GroupOrdinal(int Index) const;

  TNotifyEvent OnMatch;
  TNotifyEvent OnDeleteItems;

protected:
  virtual TStrings* GetItems() const { return Items(); }
  virtual int GetItemIndent() const { return FOwnerDrawIndent; }
  virtual void UpdateItemHeight();
  virtual void GroupFontChanged() {}
  // The first item that begins with the text, without regard to case.
  virtual int FindPrefix(const String& Text);
  virtual void DrawListItem(int Index, const TRect& Rect, TOwnerDrawState State);
  virtual void DrawGroupItem(int Index, const TRect& Rect, TOwnerDrawState State);
  virtual void DefaultDrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
  virtual void UpdateHorzExtent();
  virtual void DoMatch();
  // A beep, when BeepOnInvalidKey asks for it.
  virtual void InvalidKeyBeep();
  virtual void DoDeleteItems();

  void CNDrawItem(TMessage& Message) override;
  void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
  void CreateParams(TCreateParams& Params) override;
  void Loaded() override;
  void Resize() override;
  void WndProc(TMessage& Message) override;
  void WMChar(TMessage& Message) override;
  void WMKeyDown(TMessage& Message) override;
  void WMLButtonDown(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

private:
  // Selects the first item that begins with the text; answers whether one did.
  void MatchStep(const String& Text, TMessage& Message);
  void SearchReset();
  // A group heading is drawn as one while groups are shown.
  bool IsHeading(int Index) const;
  // Shows the whole text of the item under the point when it is too wide.
  void UpdateItemHint(const TPoint& ClientPos);
  void HideItemHint();

  bool FBeepOnInvalidKey = true;
  bool FIncrementalSearch = true;
  String FSearchText;
  bool FMatchRunning = false;
  TSolePart<TTimer> FSearchTimer;
  TColor FGroupColor = clInactiveCaptionText;
  TSolePart<TFont> FGroupFont;
  bool FGroupFontChanged = false;
  String FGroupPrefix = "//";
  bool FShowGroups = false;
  bool FUseGradients = true;
  int FOwnerDrawIndent = 0;
  bool FHorzScrollBar = false;
  bool FShowItemHints = true;
  TWeakRef<THintWindow> FHintWindow;  // owned by the list, shown to callers, who may free it
};

class TEcListBox : public TEcCustomListBox {
  VORNAXIS_CLASS_INFO

public:
  using TEcCustomListBox::TEcCustomListBox;
};
