#pragma once
// The windows menus show in: one popup window per open level (the sub-items
// of one item), the menu loop that runs while a menu is open, and the menu
// bar that shows a main menu at the top of a form. While the loop runs every
// key goes to the innermost open window (arrows, Home, End, Return, Escape,
// accelerator letters); the loop holds the pointer, so every move, press and
// release goes to the menu window under the pointer (a button pressed where
// a menu opens and released on its item chooses the item), the wheel turns
// the menu window under the pointer, and a press outside the menu windows
// (on the program's windows, the desktop or another program's window)
// closes the menu. The program losing the activation
// closes it too, while the form that was active when it opened is shown.

#include <functional>
#include <memory>
#include <vector>

#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"
#include "framework/controls/Menus.h"
#include "framework/graphics/Regions.h"

class TMenuWindow;

// The frame of a menu's windows. A menu that draws its own (a border in its
// own colour, a shadow, a shaped window) derives from this beside its menu
// class; the windows of its items ask it. The answers here are the
// framework's own frame: a raised edge 3 pixels wide, the whole rectangle,
// the window where the menu placed it.
class TMenuWindowDecorator {
public:
  virtual ~TMenuWindowDecorator() = default;
  // The room the frame takes on every side of the items.
  virtual int MenuBorderWidth(const TMenuWindow* Window) const;
  // Paints the frame once the items are painted; Canvas covers the window.
  virtual void PaintMenuBorder(TMenuWindow* Window, TCanvas* Canvas);
  // The window's shape in its own coordinates, for its size now; the window
  // takes the region. Null keeps the whole rectangle.
  virtual HRGN MenuWindowRegion(const TMenuWindow* Window);
  // How far the window moves from the place the menu chose for it (asked
  // once it is placed, so the window's position and OpensLeft are known).
  virtual TPoint MenuWindowOffset(const TMenuWindow* Window);
  // Paints one of the arrows of a window whose items do not all fit on the
  // screen: Band is the strip at its top (Up) or bottom, Enabled while there
  // are items hidden that way.
  virtual void PaintMenuScrollArrow(TMenuWindow* Window, TCanvas* Canvas, const TRect& Band, bool Up, bool Enabled);
};

// One axis of what a menu window opens from, on the screen. The window
// starts at After and goes on, or (Backwards) ends at Before, or (Centred)
// is centred on After. Where the work area has no room for it there, a
// window that Flips opens on the other side when that side has room; else it
// is pushed into the work area, its start (left or top) kept on it. A
// window that keeps Before..After Clear (the bar item or button it drops
// from) is never pushed over it: one that Flips, with room on neither side,
// opens on the roomier one, cut to that room; one that does not is cut to
// the room on its own side (either way no smaller than the least a window
// keeps).
struct TMenuSpan {
  int Before = 0;
  int After = 0;
  bool Backwards = false;
  bool Centred = false;
  bool Flips = false;
  bool Clear = false;
};

// What a menu window opens from: a point (a popup menu), a menu-bar item
// (the menu hangs under it) or a parent menu's item (beside it).
struct TMenuAnchor {
  TMenuSpan X;
  TMenuSpan Y;
};

// The anchor of a menu opened at a screen point: Alignment puts its left
// edge, right edge or centre at the point (already mirrored for a
// right-to-left menu); it opens below the point, above it where there is no
// room below, and on the other side of the point where there is no room on
// the aligned side.
TMenuAnchor MenuAnchorAt(TPoint ScreenPos, TPopupAlignment Alignment);
// The screen pixel a menu opens at, on the side it opens towards: the work
// area of the monitor there is the one it keeps to.
TPoint MenuAnchorPoint(const TMenuAnchor& Anchor);
// How much of Size a window may take along one axis of the work area
// From..To: no more than the work area, and along a Clear span no more than
// the room on the side it opens on (the side it may flip to as well, when
// it Flips). It is never cut below Least (room for one item and the arrows
// that scroll it), nor below one pixel.
int MenuSpanSize(const TMenuSpan& Span, int Size, int WorkFrom, int WorkTo, int Least);
// Where a window of Size (as MenuSpanSize cut it) goes along one axis of the
// work area From..To, moved by Offset (a decorated window's own shift)
// without taking an edge that the work area holds off it.
int PlaceMenuSpan(const TMenuSpan& Span, int Size, int WorkFrom, int WorkTo, int Offset = 0);
// The screen rectangle of a menu window of Size placed against Anchor in
// Work (the work area at MenuAnchorPoint): cut by MenuSpanSize on both axes
// and placed by PlaceMenuSpan.
TRect PlaceMenuWindow(const TMenuAnchor& Anchor, const TPoint& Size, int Least, const TRect& Work,
                      const TPoint& Offset = {0, 0});

// The height of the strips that hold a scrolling menu window's arrows.
constexpr int MenuScrollArrowHeight = 16;
// A scrolling menu window's arrow, centred in Band, pointing up or down: in
// the menu text colour, grey when there is nothing more to scroll to.
void DrawMenuScrollArrow(TCanvas* ACanvas, const TRect& Band, bool Up, bool Enabled);

// How a menu loop ended.
enum class TMenuExit { meCancelled, meChosen, mePrevious, meNext };

struct TMenuTrackResult {
  TMenuExit Exit = TMenuExit::meCancelled;
  TWeakRef<TMenuItem> Item;  // the chosen item
};

// What a component may watch and steer while a menu is open.
struct TMenuLoopHook {
  // Sees the loop's key messages (WM_KEYDOWN / WM_SYSKEYDOWN, the virtual
  // key in WParam) and mouse messages (WM_MOUSEMOVE, WM_LBUTTONDOWN ..., the
  // screen point in LParam) before the menu; answering true swallows the
  // message. Window is the innermost open menu window.
  std::function<bool(TMessage& Message, TMenuWindow* Window)> OnMessage;
  // The selected item changed; null when the menu has closed.
  std::function<void(TMenuItem* Item)> OnSelect;
};

// Installs the hook for the menu loops from now on (an empty hook removes
// it); answers the hook it replaces.
TMenuLoopHook SetMenuLoopHook(TMenuLoopHook Hook);

// Shows the sub-items of Parent at a screen point and runs the menu loop
// until the menu closes. Alignment puts the menu's left edge, right edge or
// centre at the point; the menu stays inside the work area. In a menu bar
// (InMenuBar) Left and Right at the first level end the loop as mePrevious
// and meNext. SelectFirst selects the first item, as opening from the
// keyboard does.
TMenuTrackResult TrackMenu(TMenuItem* Parent, TPoint ScreenPos, TPopupAlignment Alignment, bool InMenuBar = false,
                           bool SelectFirst = false);
// TrackMenu with the first window placed against Anchor.
TMenuTrackResult TrackMenu(TMenuItem* Parent, const TMenuAnchor& Anchor, bool InMenuBar = false,
                           bool SelectFirst = false);
// The anchor of Parent's items opened at a screen point: Alignment,
// mirrored for right-to-left items, at the point (MenuAnchorAt).
TMenuAnchor MenuItemsAnchorAt(const TMenuItem* Parent, TPoint ScreenPos, TPopupAlignment Alignment);
// TrackMenu for a popup menu's items; answers the chosen item, else null.
TMenuItem* TrackPopupMenu(TPopupMenu* Menu, const TMenuAnchor& Anchor);
// Closes the open menu at every level, as when cancelled.
void EndMenu();
// The menu of the running loop, else null.
TMenu* ActivePopupMenu();
// The innermost open menu window, else null.
TMenuWindow* ActiveMenuWindow();
// The open menu window that paints on Canvas, else null.
TMenuWindow* MenuWindowFromCanvas(const TCanvas* Canvas);
// Runs once, when the next menu loop has shown its first window (a test
// drives the menu this way); answers the hook it replaces.
std::function<void(TMenuWindow* Window)> SetMenuStartHook(std::function<void(TMenuWindow* Window)> Hook);
// The size an item takes in a popup window (as a measure request for the
// item answers), measured with the menu font.
void MeasureMenuItem(TMenuItem* Item, int& Width, int& Height);
// A menu item is going (called by the item itself): the menu windows that
// show it forget it, and the menu loop that shows it ends, as cancelled.
void MenuItemGone(const TMenuItem* Item);

// One level of an open menu: the shown sub-items of ParentItem, in columns
// where an item asks for a break, inside a raised border.
class TMenuWindow : public TCustomControl {
public:
  TMenuWindow(TMenuItem* AParentItem, TMenuWindow* AParentWindow);
  ~TMenuWindow() override;

  TMenuItem* ParentItem() const { return FParentItem; }
  TMenuWindow* ParentWindow() const { return FParentWindow; }
  TMenuWindow* ChildWindow() const { return FChildWindow; }
  // 0 for the first window of a menu, 1 for its sub-menus and so on.
  int Level() const { return FParentWindow ? FParentWindow->Level() + 1 : 0; }
  // A sub-menu placed on the left of its parent window (no room on the right).
  bool OpensLeft() const { return FParentWindow && Left() < FParentWindow->Left(); }
  // The window shows a right-to-left menu, mirrored: sub-menus open on the
  // left, Left and Right trade places, and the point it is placed at is
  // mirrored too (aligned left, it extends to the left of the point).
  bool IsRightToLeft() const;
  // The frame's painter: the menu's when it decorates its windows (the
  // framework's own once the menu or this window's item is gone).
  TMenuWindowDecorator* Decorator() const;

  int ItemCount() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int Index) const { return FItems.at(static_cast<std::size_t>(Index)).Item; }
  // The selected item's index, -1 for none.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  TMenuItem* Selected() const { return FItemIndex >= 0 ? Items(FItemIndex) : nullptr; }
  // In client coordinates, where the item shows now (a scrolled window's
  // hidden items lie above or below its arrows).
  TRect ItemRect(int Index) const;
  // The shown item at that point, -1 for none (an arrow, the border).
  int ItemAtPos(const TPoint& ClientPos) const;

  // A window taller than the work area is cut to it: its items scroll
  // between an arrow at its top and one at its bottom. The arrows scroll
  // while the pointer rests on them and at a turn of the wheel, and the
  // selection moved by keys is scrolled into view.
  bool Scrolls() const { return FItemsHeight > Height(); }
  // How far the items are scrolled up, in pixels.
  int ScrollPos() const { return FScroll; }
  // The strip of the top (Up) or bottom arrow; empty while the window does
  // not scroll.
  TRect ScrollArrowRect(bool Up) const;
  // Scrolls the item at Index wholly into view.
  void ScrollIntoView(int Index);

  // Opens the sub-menu of the selected item (after its Click and its
  // sub-items' action updates); answers its window, or null.
  TMenuWindow* OpenSubMenu(bool SelectFirst);
  // Item is going: answers whether this window showed it (or its items).
  bool ForgetItem(const TMenuItem* Item);
  void CloseSubMenu();
  // Places the window against Anchor, inside the work area as far as it
  // fits (a menu window taller than the work area is cut to it and
  // scrolls), and shows it.
  void PlaceAt(const TMenuAnchor& Anchor);
  // The least a cut window keeps each way: its tallest item between the
  // two scroll arrows, inside its frame.
  int LeastSize() const;

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void KeyDown(int& Key, TShiftState Shift) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void WMTimer(TMessage& Message) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;

private:
  struct TEntry {
    TWeakRef<TMenuItem> Item;
    TRect Rect;
  };
  void Layout();
  void Step(int Delta, int From);
  // Return on an item: opens its sub-menu or chooses it.
  void Activate(TMenuItem* Item);
  void Accelerator(char Key);
  void ClosedInBarKey(int& Key);
  TOwnerDrawState StateOf(int Index) const;
  void DrawOwnerDrawnArrow(TCanvas* Canvas, int Index);
  // Scrolling: the part of the window the items show in, the scroll range,
  // one step (the next hidden item comes wholly into view), and the pointer
  // coming to rest on an arrow (the window scrolls on while it stays there).
  TRect ItemsView() const;
  int MaxScroll() const;
  void SetScrollPos(int Value);
  void ScrollStep(bool Up);
  void ScrollAtPointer(const TPoint& ClientPos);
  void PaintItems();

  TWeakRef<TMenuItem> FParentItem;
  TWeakRef<TMenuWindow> FParentWindow;
  TWeakRef<TMenu> FMenu;
  TWeakRef<TMenuWindow> FChildWindow;
  std::vector<TEntry> FItems;
  int FItemIndex = -1;
  int FItemsHeight = 0;  // the window's height with every item shown
  int FScroll = 0;
  bool FScrollTimer = false;
};

// A bar at the top of a form that shows a main menu: its items drop their
// sub-items down when clicked, Alt with an item's accelerator opens it, F10
// (from the form that owns the bar) opens the first one, and Left and Right
// in an open menu move to the neighbouring item. A right-to-left menu's
// items line up from the bar's right end and drop their menus leftwards
// from the item's right edge.
class TMenuBar : public TCustomControl {
public:
  explicit TMenuBar(TComponent* AOwner);
  ~TMenuBar() override;

  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* Value);
  // The index of the item whose menu is open, -1 for none.
  int DroppedIndex() const { return FDropped; }
  int ItemAtPos(const TPoint& ClientPos);
  TRect ItemRect(int Index);
  // Opens the menu of the item at that index of the shown items (a command
  // without sub-items is clicked); returns when the menu has closed.
  void DropDown(int Index, bool SelectFirst = false);

protected:
  // The bar is the form's frame: F10 and Alt reach it, Tab does not.
  bool TakesTabPlace() const override { return false; }
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;
  // The form's mode may be the menu's: the bar shows it again.
  void CMBiDiModeChanged(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  std::vector<TMenuItem*> ShownItems() const;
  std::vector<TRect> Layout();
  void SetHot(int Index);
  int Neighbour(int Index, int Delta) const;

  TWeakRef<TMainMenu> FMenu;
  int FDropped = -1;
  int FHot = -1;
  int FSwitchTo = -1;
};
