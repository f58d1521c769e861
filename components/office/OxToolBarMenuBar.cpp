// The toolbar as a menu bar: one menu button per top-level item of its main
// menu, menus dropped from buttons, the mouse and the arrow keys moving from
// one button's menu to the next, and the keyboard menu mode that Alt and F10
// start.

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

#include "components/office/OxMenus.h"
#include "components/office/OxOptionSelector.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "framework/controls/Forms.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/MessageFilter.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/ScopeGuard.h"

namespace {

// Posted to the toolbar once a dropped menu has closed: the borrowed
// sub-items go home.
constexpr unsigned CM_OXMENUCLOSED = WM_USER + 0x1000;
// Posted to the toolbar to drop the menu of the button the user moved to,
// once the menu open now has closed.
constexpr unsigned CM_OXSWITCHMENU = WM_USER + 0x1001;

bool IsKeyMessage(unsigned Message) {
  return Message == WM_KEYDOWN || Message == WM_KEYUP || Message == WM_SYSKEYDOWN || Message == WM_SYSKEYUP;
}

// A button the toolbar made for a top-level item of its menu.
bool MadeForMenu(const TControl* Control, const TOxCustomToolBar* ToolBar) {
  const auto* button = dynamic_cast<const TOxCustomToolBarButton*>(Control);
  return button && button->IsMenuBarButton() && button->Owner() == ToolBar;
}

// The items under Item, at every depth.
int CountAllItems(const TMenuItem* Item) {
  int count = Item->Count();
  for (int i = 0; i < Item->Count(); ++i) count += CountAllItems(Item->Items(i));
  return count;
}

bool DropsMenu(const TOxCustomToolBarButton* Button) {
  return Button->DropDownMenu() || (Button->MenuItem() && Button->MenuItem()->Count() > 0);
}

// One menu is dropped at a time in the whole program: the state of the hook
// that watches it.
struct TMenuLoopState {
  bool Installed = false;
  TMenuLoopHook Next;  // the hook installed before ours
  std::function<void(TMenuWindow*)> NextStart;
  TOxCustomToolBar* ToolBar = nullptr;
  TMenu* Menu = nullptr;  // the dropped popup menu
  int ButtonIndex = -1;
  TMenuItem* LastItem = nullptr;
  TPoint LastPointer;
  // The menu is closing because the user moves to another button (or
  // pressed Escape): its closing does not end menu mode.
  bool Switching = false;
  bool FirstKeySent = false;
};
TMenuLoopState MenuLoop;

// The toolbar in keyboard mode, which the keys go to while no menu is dropped.
TOxCustomToolBar* KeyToolBar = nullptr;
const int KeyHookKey = 0;

// The next (or previous) enabled, visible toolbar button of the active menu
// toolbar, wrapping around; null when the walk comes back to the active one.
TOxCustomToolBarButton* NextMenuButton(bool Forward) {
  TOxCustomToolBar* bar = MenuLoop.ToolBar;
  const int count = bar ? bar->GetItemCount() : 0;
  if (count == 0) return nullptr;
  int index = MenuLoop.ButtonIndex;
  for (int step = 0; step < count; ++step) {
    index = ((index + (Forward ? 1 : -1)) % count + count) % count;
    if (index == MenuLoop.ButtonIndex) return nullptr;
    auto* button = dynamic_cast<TOxCustomToolBarButton*>(bar->GetItem(index));
    if (button && button->Visible() && button->Enabled()) return button;
  }
  return nullptr;
}

bool FromDroppedMenu(const TMenuItem* Item) { return MenuLoop.Menu && Item->Parent() == MenuLoop.Menu->Items(); }

TOxCustomToolBarButton* KeyTarget(int Key) {
  if (Key == VK_ESCAPE) MenuLoop.Switching = true;
  TMenuItem* item = MenuLoop.LastItem;
  if (Key == VK_RETURN || !item) return nullptr;
  if (Key == VK_RIGHT && item->ShownItems().empty()) return NextMenuButton(true);
  if (Key == VK_LEFT && FromDroppedMenu(item)) return NextMenuButton(false);
  return nullptr;
}

// A menu button of the active toolbar other than the one whose menu is open.
bool IsSwitchTarget(TControl* Target) {
  auto* button = dynamic_cast<TOxCustomToolBarControl*>(Target);
  if (!button || !button->IsMenuButton() || button->OxToolBar() != MenuLoop.ToolBar) return false;
  return MenuLoop.ToolBar->IndexOfItem(button) != MenuLoop.ButtonIndex && MenuLoop.ToolBar->HandleAllocated();
}

// In a right-to-left menu Left leads on to the next button, Right back to
// the one before.
void MirrorArrowKeys(TMessage& Message) {
  if (!MenuLoop.LastItem || !MenuLoop.LastItem->IsRightToLeft()) return;
  if (Message.Msg != WM_KEYDOWN && Message.Msg != WM_SYSKEYDOWN) return;
  if (Message.WParam == VK_LEFT) Message.WParam = VK_RIGHT;
  else if (Message.WParam == VK_RIGHT) Message.WParam = VK_LEFT;
}

bool MenuLoopMessage(TMessage& Message, TMenuWindow* Window) {
  MirrorArrowKeys(Message);
  if (Fire(MenuLoop.Next.OnMessage, Message, Window)) return true;
  if (!MenuLoop.ToolBar) return false;
  TControl* target = nullptr;
  bool byMouse = false;
  switch (Message.Msg) {
    case WM_KEYDOWN: target = KeyTarget(static_cast<int>(Message.WParam)); break;
    case WM_SYSKEYDOWN:
      if (Message.WParam == VK_MENU) MenuLoop.ToolBar->LeaveMenuMode();
      return false;
    case WM_MOUSEMOVE: {
      const TPoint at = LParamToPoint(Message.LParam);
      if (at == MenuLoop.LastPointer) break;
      target = FindDragTarget(at, false);
      MenuLoop.LastPointer = at;
      byMouse = true;
      break;
    }
    default: break;
  }
  if (!IsSwitchTarget(target)) return false;
  MenuLoop.Switching = true;
  MenuLoop.ToolBar->ClickMenuButton(static_cast<TOxCustomToolBarControl*>(target), byMouse);
  return !byMouse;
}

void MenuLoopSelect(TMenuItem* Item) {
  Fire(MenuLoop.Next.OnSelect, Item);
  if (!MenuLoop.ToolBar) return;
  if (!ActiveMenuWindow()) {
    if (!MenuLoop.Switching) MenuLoop.ToolBar->LeaveMenuMode();
    return;
  }
  MenuLoop.Switching = false;
  MenuLoop.LastItem = Item;
}

// A menu dropped from a menu bar opens with its first item selected.
void SelectFirstItem(TMenuWindow* Window) {
  MenuLoop.FirstKeySent = true;
  Window->Perform(WM_KEYDOWN, VK_DOWN, 0);
  if (auto next = std::exchange(MenuLoop.NextStart, nullptr)) next(Window);
}

void InstallMenuLoopHook() {
  MenuLoop.Switching = false;
  MenuLoop.LastPointer = GetCursorPos();
  if (MenuLoop.Installed) return;
  MenuLoop.Installed = true;
  MenuLoop.Next = SetMenuLoopHook({MenuLoopMessage, MenuLoopSelect});
  MenuLoop.NextStart = SetMenuStartHook(SelectFirstItem);
}

void RemoveMenuLoopHook() {
  if (!MenuLoop.Installed) return;
  SetMenuLoopHook(std::move(MenuLoop.Next));
  // A menu that never opened left the start hook unused.
  if (!MenuLoop.FirstKeySent) SetMenuStartHook(std::move(MenuLoop.NextStart));
  const bool switching = MenuLoop.Switching;
  MenuLoop = {};
  MenuLoop.Switching = switching;
}

bool MenuKeyFilter(TMsg& Msg) {
  if (!KeyToolBar) return false;
  if (Msg.Message == CM_DEACTIVATE) KeyToolBar->LeaveMenuMode();
  else if (!MenuLoop.Installed && IsKeyMessage(Msg.Message) && KeyToolBar->HandleAllocated())
    Msg.Wnd = KeyToolBar->Handle();
  return false;
}

void InstallMenuKeyHook(TOxCustomToolBar* ToolBar) {
  if (!KeyToolBar) AddMessageFilter(&KeyHookKey, MenuKeyFilter);
  KeyToolBar = ToolBar;
}

void RemoveMenuKeyHook() {
  RemoveMessageFilter(&KeyHookKey);
  KeyToolBar = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// The menu and its buttons

void TOxCustomToolBar::SetMenu(TMainMenu* Value) {
  if (Value == (FMenuTakingsOpen > 0 ? FMenuAsked.Get() : FMenu.Get())) return;
  FMenuAsked = Value;
  const TLiveGuard current(FMenuTakings.Begin());
  // Making the window anew, freeing the old menu's buttons, which lays the
  // toolbar out, and the expanded copy taking the menu reach handlers that
  // may free the toolbar or the new menu (a menu freed so leaves the
  // toolbar without one), or ask for another menu, which stands.
  const TLiveGuard alive(this), menuAlive(Value);
  ++FMenuTakingsOpen;
  const TScopeExit taken([&] {
    if (alive) --FMenuTakingsOpen;
  });
  const auto overtaken = [&] { return !alive || !current; };
  if (ControlStyle().Contains(TControlStyleFlag::csAcceptsControls)) {
    SetControlStyle({TControlStyleFlag::csCaptureMouse, TControlStyleFlag::csClickEvents,
                     TControlStyleFlag::csSetCaption, TControlStyleFlag::csDoubleClicks,
                     TControlStyleFlag::csMenuEvents});
    if (HandleAllocated()) RecreateWnd();
    if (overtaken()) return;
  }
  if (FMenu) LetGoOfMenu();
  if (overtaken()) return;
  if (!menuAlive) Value = nullptr;
  FMenu = Value;
  // While compacted the expanded copy shows the menu buttons: it drops them
  // with this toolbar's menu and takes the new one.
  if (FExpandedCopy) FExpandedCopy->SetMenu(Value);
  if (overtaken() || !FMenu) return;
  FMenu->FreeNotification(this);
  if (Parent()) HandleNeeded();
  if (overtaken() || !FMenu) return;
  if (IsDesigning()) ListenToMenu();
  if (!IsLoading() || FMenu->Images()) {
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = FMenu->Images();
    if (FImages) FImages->FreeNotification(this);
  }
  // The expanded copy takes the menu for its keys and drop-downs only: the
  // buttons it shows are those of the toolbar it stands for.
  if (!FStandsFor) MakeMenuButtons();
}

// Also for a menu on its way out, which reads null already.
void TOxCustomToolBar::LetGoOfMenu() {
  // Freeing the buttons lays the toolbar out, whose OnResize may free it or
  // give it another menu, which it keeps.
  const TLiveGuard alive(this);
  const TMainMenu* leaving = FMenu;
  FreeMenuButtons();
  if (!alive || FMenu != leaving) return;
  StopListeningToMenu();
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenu = nullptr;
}

// The menu buttons stand among the items that show: while compacted, those
// of the expanded copy, from where expanding brings them back.
TOxCustomToolBar* TOxCustomToolBar::ShownItemsHolder() {
  return FExpandedCopy ? FExpandedCopy.Get() : this;
}

// Each button made lays the holder out and each value it takes may size it:
// a handler there may free this toolbar, the holder, the menu, its items or
// the buttons (which go with the holder), and the making ends there.
void TOxCustomToolBar::MakeMenuButtons() {
  TOxCustomToolBar* holder = ShownItemsHolder();
  // A menu asked for by a handler on the way made its own buttons: the one
  // half made for the earlier menu goes.
  const TObject* taking = FMenuTakings.Current();
  const TLiveGuard current(taking);
  const auto item = [this, &current](int Index) {
    return FMenu && current && Index < FMenu->Items()->Count() ? FMenu->Items()->Items(Index) : nullptr;
  };
  for (int i = 0; TMenuItem* taken = item(i); ++i) {
    auto* button = new TOxToolBarMenuButton(this);
    button->SetMenuBarButton(true);
    const TLiveGuard buttonAlive(button), alive(this);
    if (StepsWhileAlive({this, holder, button, taken, taking}, {
                                                                   [=] { MoveToToolBar(button, holder); },
                                                                   [=] { button->SetShowCaption(true); },
                                                                   [=] { button->SetMenuItem(taken); },
                                                                   [=] { button->SetAutoSize(true); },
                                                               }))
      continue;
    if (alive && !current && buttonAlive) delete button;
    return;
  }
  std::vector<TOxCustomToolBarButton*> made;
  for (int i = 0; i < holder->GetItemCount(); ++i)
    if (MadeForMenu(holder->GetItem(i), this))
      made.push_back(static_cast<TOxCustomToolBarButton*>(holder->GetItem(i)));
  int next = 0;
  ForEachLiving(
      made,
      [&](TOxCustomToolBarButton* Button) {
        if (TMenuItem* taken = item(next++)) Button->SetMenuItem(taken);
      },
      this);
}

// Compacting moves the buttons into the expanded copy one by one: they may
// stand on either toolbar. Each button freed lays its toolbar out, whose
// OnResize may free this toolbar, the other or more buttons.
void TOxCustomToolBar::FreeMenuButtons() {
  std::vector<TControl*> made;
  for (TOxCustomToolBar* holder : {static_cast<TOxCustomToolBar*>(this), FExpandedCopy.Get()})
    for (int i = holder ? holder->GetItemCount() - 1 : -1; i >= 0; --i)
      if (MadeForMenu(holder->GetItem(i), this)) made.push_back(holder->GetItem(i));
  ForEachLiving(made, [](TControl* Button) { delete Button; }, this);
}

void TOxCustomToolBar::ListenToMenu() {
  FMenuChangeHook.Hook(FMenu->OnChange, this,
                       [this](const TMenuChangeEvent& Previous, TObject* Sender, TMenuItem* Source, bool Rebuild) {
                         // The menu's own handler may free this toolbar.
                         const TLiveGuard alive(this);
                         if (Previous) Previous(Sender, Source, Rebuild);
                         if (alive && FMenu) MenuChangedAtDesign(Source);
                       });
}

void TOxCustomToolBar::StopListeningToMenu() { FMenuChangeHook.Unhook(FMenu ? &FMenu->OnChange : nullptr); }

// A changed top-level item re-binds its button; any other change makes the
// buttons anew. Once the menu has taken another image list, the notice that
// shows it is followed and the next ones, one fewer than the menu has items
// in all, are passed over; the new list is the known one from then on.
void TOxCustomToolBar::MenuChangedAtDesign(TMenuItem* Source) {
  if (FMenuNoticesToPassOver > 0) {
    --FMenuNoticesToPassOver;
    return;
  }
  if (FMenu->Images() != FKnownMenuImages) {
    FKnownMenuImages = FMenu->Images();
    FMenuNoticesToPassOver = CountAllItems(FMenu->Items()) - 1;
  }
  if (Source && Source->Parent() == FMenu->Items())
    for (int i = 0; i < GetItemCount(); ++i)
      if (auto* button = dynamic_cast<TOxCustomToolBarButton*>(GetItem(i));
          MadeForMenu(button, this) && button->MenuItem() == Source)
        return button->SetMenuItem(Source);
  const TLiveGuard alive(this);  // freeing the buttons lays the toolbar out, whose OnResize may free it
  FreeMenuButtons();
  if (alive && FMenu) MakeMenuButtons();
}

bool TOxCustomToolBar::IsMenuShortCut(TMessage& Message) { return FMenu && FMenu->IsShortCut(Message); }

void TOxCustomToolBar::ForgetMenuComponent(TComponent* Component) {
  FPendingButton.Forget(Component);
  FSwitchButton.Forget(Component);
  FDroppedButton.Forget(Component);
  FBorrowedItem.Forget(Component);
  FBorrowingMenu.Forget(Component);
}

void TOxCustomToolBar::ReleaseMenuBarState() {
  StopListeningToMenu();
  ReturnBorrowedItems();
  if (KeyToolBar == this) RemoveMenuKeyHook();
  if (MenuLoop.ToolBar == this) RemoveMenuLoopHook();
  if (FMenuTimer) FMenuTimer->SetEnabled(false);
}

// ---------------------------------------------------------------------------
// Dropping a menu

TOxPopupMenu* TOxCustomToolBar::BorrowSubItems(TMenuItem* Item) {
  auto* popup = new TOxPopupMenu(this);
  popup->SetTrackButton(TTrackButton::tbLeftButton);
  popup->SetHelpContext(Item->HelpContext());
  if (TMenu* menu = Item->GetParentMenu()) {
    popup->SetBiDiMode(menu->BiDiMode());
    popup->SetImages(menu->Images());
  }
  FBorrowingMenu = popup;
  FBorrowedItem = Item;
  Item->FreeNotification(this);
  while (Item->Count() > 0) popup->Items()->Add(Item->Items(0));
  return popup;
}

void TOxCustomToolBar::ReturnBorrowedItems() {
  if (!FBorrowingMenu) return;
  TMenuItem* lent = FBorrowingMenu->Items();
  while (FBorrowedItem && lent->Count() > 0) FBorrowedItem->Add(lent->Items(0));
  delete std::exchange(FBorrowingMenu, nullptr);
  FBorrowedItem = nullptr;
}

TMenuAnchor ToolBarMenuAnchor(const TRect& Button, TDockAlign Dock, TPopupAlignment Alignment, bool RightToLeft) {
  const TMenuSpan besideDown{Button.Top + 1, Button.Top + 1, false, false, true};
  switch (Dock) {
    case TDockAlign::daLeft: return {{Button.Left, Button.Right, false, false, true, true}, besideDown};
    case TDockAlign::daRight: return {{Button.Left, Button.Right, true, false, true, true}, besideDown};
    default: {
      // Mirrored, the menu aligned left extends to the left of the point.
      const int edge = RightToLeft ? Button.Right : Button.Left;
      const bool centred = Alignment == TPopupAlignment::paCenter;
      const bool backwards = !centred && (Alignment == TPopupAlignment::paRight) != RightToLeft;
      return {{edge, edge, backwards, centred, false}, {Button.Top, Button.Bottom, false, false, true, true}};
    }
  }
}

TMenuAnchor TOxCustomToolBar::MenuAnchor(TControl* Button, TPopupMenu* Popup) {
  const TPoint topLeft = Button->ClientToScreen({0, 0});
  const TPoint bottomRight = Button->ClientToScreen({Button->ClientWidth(), Button->ClientHeight()});
  return ToolBarMenuAnchor({topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y}, FDockAlign, Popup->Alignment(),
                           Popup->IsRightToLeft());
}

bool TOxCustomToolBar::ShowButtonMenu(TOxCustomToolBarControl* Control) {
  auto* button = dynamic_cast<TOxCustomToolBarButton*>(Control);
  if (!button) return false;
  if (FDropping) {
    // A press on a button of this bar closed the menu open now.
    if (button != FDroppingButton) ClickMenuButton(button, true);
    else button->ResetState();
    return true;
  }
  FNoMenuOpen = false;
  // The item clicked and the menu's commands may free the toolbar, the
  // button or the item; a top-level item's command that changes the bar's
  // menu frees every menu button, this one too.
  const TLiveGuard alive(this), buttonAlive(button);
  const WPARAM drop = ++FMenuDrop;
  bool noticeDue = false;
  const TScopeExit notice([this, drop, &noticeDue, &alive] {
    if (noticeDue && alive && !(HandleAllocated() && PostMessage(Handle(), CM_OXMENUCLOSED, drop))) MenuClosed();
  });
  TOxPopupMenu* popup = button->DropDownMenu();
  if (!popup) {
    TMenuItem* item = button->MenuItem();
    noticeDue = true;
    if (!item) return false;
    const TLiveGuard itemAlive(item);
    item->Click();
    if (!alive || !itemAlive || !buttonAlive) return true;
    ReturnBorrowedItems();
    popup = BorrowSubItems(item);
  }
  noticeDue = true;
  // The bar's buttons have windows of their own: the pressed one holds the mouse too.
  if (TControl* capture = GetCaptureControl(); capture && (capture == this || capture->Parent() == this))
    capture->Perform(WM_CANCELMODE);
  popup->SetPopupComponent(this);
  {
    const bool hooked = popup->Items()->Count() > 0 && FMenu;
    if (hooked) {
      MenuLoop.ButtonIndex = IndexOfItem(button);
      MenuLoop.ToolBar = this;
      InstallMenuLoopHook();
      MenuLoop.Menu = popup;
    }
    const TScopeExit unhook([hooked] {
      if (hooked) RemoveMenuLoopHook();
    });
    ClearHighlight();
    // The styler sets the items' size, which places the menu.
    if (TCustomOxMenuStyler* styler = FCurrentStyler->ActiveMenuStyler()) popup->SetMenuStyler(styler);
    const TLiveGuard popupAlive(popup);
    const std::optional<TPoint> parked = ParkedDropPoint(button);
    const TMenuAnchor from = MenuAnchor(button, popup);
    if (!alive || !buttonAlive || !popupAlive) return true;
    FDropping = true;
    FDroppingButton = button;
    const TScopeExit dropped([this, &alive] {
      if (!alive) return;
      FDropping = false;
      FDroppingButton = nullptr;
    });
    // A button overflowed and parked out of sight (its menu opened from the
    // keyboard) drops its menu where the user sees the overflow.
    if (hooked || (popup->Items()->Count() > 0 && !FMenu)) {
      if (parked) popup->Popup(parked->X, parked->Y);
      else popup->PopupFrom(from);
    }
  }
  if (!alive || !buttonAlive) return true;
  FDroppedButton = button;
  button->ResetState();
  if (MenuLoop.Switching && FKeyboardMode) {
    HighlightButton(button);
    SetMouseCapture(true);
  }
  RestoreOverflowControl(button);
  return true;
}

void TOxCustomToolBar::MenuClosed() {
  ReturnBorrowedItems();
  if (FDroppedButton) FDroppedButton->Invalidate();
  FNoMenuOpen = true;
}

// ---------------------------------------------------------------------------
// Moving between buttons

void TOxCustomToolBar::ClickMenuButton(TOxCustomToolBarControl* Control, bool ByMouse) {
  FNoMenuOpen = false;
  auto* button = dynamic_cast<TOxCustomToolBarButton*>(Control);
  if (!button) return;
  EndMenu();
  (void)ByMouse;  // hovering and the arrow keys move alike
  if (DropsMenu(button)) {
    FSwitchButton = button;
    if (HandleAllocated()) PostMessage(Handle(), CM_OXSWITCHMENU);
    return;
  }
  // A button that only runs a command is highlighted, not clicked.
  FPendingButton = button;
  if (!FMenuTimer) {
    FMenuTimer = std::make_unique<TTimer>(nullptr);
    FMenuTimer->SetInterval(1);
    FMenuTimer->SetOnTimer([this](TObject*) { MenuTimerTick(); });
  }
  FMenuTimer->SetEnabled(true);
}

void TOxCustomToolBar::OpenSwitchedMenu() {
  TOxCustomToolBarButton* button = std::exchange(FSwitchButton, nullptr);
  if (button && button->Visible() && button->Enabled()) button->OpenMenu();
}

void TOxCustomToolBar::MenuTimerTick() {
  FMenuTimer->SetEnabled(false);
  TOxCustomToolBarButton* button = std::exchange(FPendingButton, nullptr);
  if (!button) return;
  if (FMenuMode) return HighlightButton(button);
  // Menu mode starts at the button the user moved to.
  const TLiveGuard alive(this);
  const TScopeExit leave([this, &alive] {
    if (alive) LeaveMenuMode();
  });
  EnterMenuMode(nullptr);
  HighlightButton(button);
  PumpMenuMode();
}

// A command run meanwhile may free the toolbar: that ends menu mode too.
void TOxCustomToolBar::PumpMenuMode() {
  const TLiveGuard alive(this);
  while (alive && FMenuMode && !Application->Terminated()) Application->HandleMessage();
}

// ---------------------------------------------------------------------------
// Keyboard menu mode

bool TOxCustomToolBar::RunMenuLoop(TOxCustomToolBarControl* Button) {
  if (FMenuMode) {
    if (!Button) return false;
    ClickMenuButton(Button, false);
    return true;
  }
  const TLiveGuard alive(this);
  const TScopeExit leave([this, &alive] {
    if (alive) LeaveMenuMode();
  });
  EnterMenuMode(Button);
  if (alive && FMenu) PumpMenuMode();
  return true;
}

void TOxCustomToolBar::EnterMenuMode(TOxCustomToolBarControl* Button) {
  InstallMenuKeyHook(this);
  SetMouseCapture(true);
  FKeyboardMode = true;
  FMenuMode = true;
  if (!Button) {
    HighlightIndex(0);
    FNoMenuOpen = true;
    return;
  }
  HighlightButton(Button);
  if (auto* button = dynamic_cast<TOxCustomToolBarButton*>(Button)) button->OpenMenu();
}

void TOxCustomToolBar::LeaveMenuMode() {
  if (FMenuMode) {
    if (KeyToolBar == this) RemoveMenuKeyHook();
    FMenuMode = false;
    if (MouseCapture()) SetMouseCapture(false);
    FKeyboardMode = false;
  }
  FMenuMode = false;
  FNoMenuOpen = false;
  ClearHighlight();
}

// ---------------------------------------------------------------------------
// Highlighting

void TOxCustomToolBar::HighlightButton(TOxCustomToolBarControl* Button) {
  if (Button) Button->SetHotState(true);
}

void TOxCustomToolBar::ClearHighlight() {
  if (FActiveDropDownButton) FActiveDropDownButton->SetHotState(false);
}

std::vector<TOxCustomToolBarControl*> TOxCustomToolBar::HighlightableButtons() const {
  std::vector<TOxCustomToolBarControl*> buttons;
  for (TControl* item : FItems) {
    auto* button = dynamic_cast<TOxCustomToolBarControl*>(item);
    if (button && button->IsMenuButton() && button->Visible() && button->Enabled() &&
        (IsFloating() || !IsOverflowed(button)))
      buttons.push_back(button);
  }
  return buttons;
}

void TOxCustomToolBar::HighlightIndex(int Index) {
  const std::vector<TOxCustomToolBarControl*> buttons = HighlightableButtons();
  if (Index < 0 || Index >= static_cast<int>(buttons.size())) return ClearHighlight();
  HighlightButton(buttons[static_cast<std::size_t>(Index)]);
}

int TOxCustomToolBar::HighlightedIndex() const {
  const std::vector<TOxCustomToolBarControl*> buttons = HighlightableButtons();
  const auto found = std::find(buttons.begin(), buttons.end(), FActiveDropDownButton);
  return found == buttons.end() ? -1 : static_cast<int>(found - buttons.begin());
}

TOxCustomToolBarButton* TOxCustomToolBar::AcceleratorButton(int Key) const {
  const char wanted = static_cast<char>(std::toupper(Key & 0xFF));
  for (TControl* item : FItems) {
    auto* button = dynamic_cast<TOxCustomToolBarButton*>(item);
    if (button && button->Visible() && button->Enabled() && GetHotkey(button->Caption()) == wanted) return button;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Messages

bool TOxCustomToolBar::KeyMenuCommand(TMessage& Message) {
  const int key = static_cast<int>(Message.LParam);
  if (FMenuMode || !Enabled() || !Showing() || !FMenu || key == ' ' || key == '-' || GetCapture()) return false;
  TOxCustomToolBarButton* button = key == 0 ? nullptr : AcceleratorButton(key);
  if (key != 0 && !button) return false;
  Message.Result = 1;
  RunMenuLoop(button);
  return true;
}

bool TOxCustomToolBar::MenuKeyDown(TMessage& Message) {
  const int key = static_cast<int>(Message.WParam);
  const int count = static_cast<int>(HighlightableButtons().size());
  switch (key) {
    case VK_RETURN:
    case VK_DOWN:
      if (auto* button = dynamic_cast<TOxCustomToolBarButton*>(FActiveDropDownButton.Get())) button->OpenMenu();
      break;
    case VK_ESCAPE: LeaveMenuMode(); break;
    case VK_LEFT:
    case VK_RIGHT:
      if (count > 0) HighlightIndex(((HighlightedIndex() + (key == VK_RIGHT ? 1 : -1)) % count + count) % count);
      break;
    default: break;
  }
  return key == VK_DOWN;
}

bool TOxCustomToolBar::MenuDialogChar(TMessage& Message) {
  if (!Enabled() || !Showing()) return false;
  TOxCustomToolBarButton* button = AcceleratorButton(static_cast<int>(Message.WParam));
  if (!button) return false;
  Message.Result = 1;
  if (!button->IsMenuButton() || !(button->DropDownMenu() || button->MenuItem())) button->Click();
  // Alt with a button's letter starts menu mode at that button, as Alt or F10
  // does before Down: Escape then brings the bar back to the keyboard.
  else if (!FMenuMode && FMenu) RunMenuLoop(button);
  else button->OpenMenu();
  return true;
}

void TOxCustomToolBar::MenuMouseMove(const TPoint& ClientPoint) {
  for (TControl* item : FItems) {
    auto* button = dynamic_cast<TOxCustomToolBarButton*>(item);
    if (button && button->Enabled() && (IsFloating() ? button->Visible() : ShownOnBar(button)) &&
        PtInRect(button->BoundsRect(), ClientPoint))
      return HighlightButton(button);
  }
}

bool TOxCustomToolBar::MenuBarMessage(TMessage& Message) {
  switch (Message.Msg) {
    // The notice of a menu that the next one followed arrives while that
    // one may be open on the screen, lending its items: it is stale.
    case CM_OXMENUCLOSED:
      if (Message.WParam == FMenuDrop) MenuClosed();
      return true;
    case CM_OXSWITCHMENU: OpenSwitchedMenu(); return true;
    case WM_SYSCOMMAND:
      return (static_cast<int>(Message.WParam) & 0xFFF0) == SC_KEYMENU && KeyMenuCommand(Message);
    case WM_KEYDOWN:
      if (FMenuMode) return MenuKeyDown(Message);
      ToolBarKeyDown(static_cast<int>(Message.WParam));
      return false;
    case WM_GETDLGCODE:
      TCustomControl::WndProc(Message);
      if (FMenuMode || OnRibbonPage() || InCompactWindow()) Message.Result |= DLGC_WANTARROWS;
      return true;
    case CN_CHAR:
      if (!FMenuMode || IsDesigning()) return false;
      if (Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) == 0) return false;
      Message.Result = 1;
      return true;
    case CM_DIALOGCHAR: return MenuDialogChar(Message);
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: {
      if (Message.WParam != VK_MENU) return false;
      const bool wasInMenuMode = FMenuMode;
      const TLiveGuard alive(this);
      TCustomControl::WndProc(Message);
      if (alive) LeaveMenuMode();
      // The Alt that ended menu mode does not start it again when released.
      if (wasInMenuMode) Message.Result = 1;
      return true;
    }
    case WM_CAPTURECHANGED: {
      const TLiveGuard alive(this);
      TCustomControl::WndProc(Message);
      if (alive && FMenuMode && FNoMenuOpen) LeaveMenuMode();
      return true;
    }
    case WM_MOUSEMOVE:
      if (FKeyboardMode) MenuMouseMove(LParamToPoint(Message.LParam));
      return false;
    case WM_LBUTTONDOWN: {
      // With the mouse held by the bar, a press opens the menu of the
      // button under it, or else ends menu mode.
      if (!FKeyboardMode || !FNoMenuOpen) return false;
      const TPoint at = LParamToPoint(Message.LParam);
      LeaveMenuMode();
      // One button lies under the point; its menu's commands may free the bar.
      for (TOxCustomToolBarControl* control : HighlightableButtons())
        if (auto* button = dynamic_cast<TOxCustomToolBarButton*>(control); button && PtInRect(button->BoundsRect(), at)) {
          button->OpenMenu();
          break;
        }
      return true;
    }
    default: return false;
  }
}
