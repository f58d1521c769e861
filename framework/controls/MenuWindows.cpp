// Menu windows, the menu loop and the menu bar.

#include "framework/controls/MenuWindows.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <optional>
#include <utility>

#include "framework/controls/internal/ControlsInternal.h"
#include "framework/core/EventLoop.h"
#include "framework/controls/Forms.h"
#include "framework/graphics/Display.h"
#include "framework/graphics/GdiDraw.h"
#include "framework/controls/internal/KeyTable.h"
#include "framework/controls/internal/PointerHold.h"
#include "framework/controls/MessageFilter.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/internal/QtBridge.h"
#include "framework/controls/internal/WindowHost.h"
#include "framework/controls/WinApi.h"

namespace {

constexpr int kBorder = 3;

// The state of the one menu loop that runs at a time.
struct TMenuLoop {
  TWeakRef<TMenuItem> Root;
  bool InMenuBar = false;
  bool Done = false;
  TMenuTrackResult Result;
  // Every window the loop opened; closed ones are hidden and freed when the
  // loop ends, so no window is freed while it handles a message.
  std::vector<std::unique_ptr<TMenuWindow>> Windows;
  // The loop holds the pointer while it runs, so that the window system
  // brings it every move, press and release, wherever the pointer is.
  std::optional<TPointerHold> Pointer;
  // While the press that opened the menu is still held and the pointer has
  // not left the point it was pressed at, its release chooses nothing.
  bool OpeningPress = false;
  TPoint OpenedAt;
  // The form that was active when the menu opened: the program losing the
  // activation ends the menu only while this form is still shown. It holds
  // the pointer while no menu window shows (Escape closed the menu dropped
  // from a bar, which stays in menu mode).
  TWeakRef<TCustomForm> FocusForm;
  TControl* PointerHolder = nullptr;
  // The program's window that a press outside the menus went to as it ended
  // the menu: the rest of that click (its moves and release, which the
  // window system may still bring to a menu window) goes there too.
  QPointer<QWidget> ClickTarget;
  // Wakes the loop now and then while it waits for the rest of that click,
  // which may come up where the program hears nothing of it.
  QTimer RestOfClick;

  TMenuWindow* Innermost() const {
    TMenuWindow* window = Windows.empty() ? nullptr : Windows.front().get();
    while (window && window->ChildWindow()) window = window->ChildWindow();
    return window;
  }
  void End(TMenuExit Exit, TMenuItem* Item = nullptr) {
    if (Done) return;
    Done = true;
    Result = {Exit, Item};
    // Let go at once: the click after the one that ended the menu must reach
    // the window under the pointer, even when it came in one batch with it.
    Pointer.reset();
  }
  // Ends the menu and takes its windows away at once: a press outside the
  // menus on Target, one of the program's windows (the loop lives on until
  // that click is over, so that the window system's late moves and release,
  // which it may bring to a menu window, still find their way), or another
  // loop starting inside this one (a menu popped up by a handler or a
  // timer), before whose windows show.
  void CloseFor(QWidget* Target) {
    End(TMenuExit::meCancelled);
    ClickTarget = Target;
    if (Target) RestOfClick.start(kAskEveryMs);
    for (const auto& window : Windows) window->Hide();
  }
  // The rest of the click is waited for while the toolkit has a button
  // down. Its release may come up where the program hears nothing of it
  // (another program's window, the pointer no longer held): once the X
  // server has told for a while that no button is down, no release of it
  // is still on its way to the program, and the click target is told of it
  // as the window system would have (ReleaseUnheard). The server is asked
  // about as often as the loop is woken for it: the wake-up timer, coarse,
  // may come a little early, and is not let skip every other question.
  static constexpr int kAskEveryMs = 50;
  static constexpr int kAskedWithinMs = kAskEveryMs * 4 / 5;
  QElapsedTimer Asked;
  QElapsedTimer ReleasedUnheard;
  bool ReleaseUnheard = false;
  bool Running() {
    if (!Done) return true;
    if (!ClickTarget || QGuiApplication::mouseButtons() == Qt::NoButton) return false;
    if (!Asked.isValid() || Asked.hasExpired(kAskedWithinMs)) {
      Asked.start();
      if (PointerButtonDown().value_or(true)) ReleasedUnheard.invalidate();
      else if (!ReleasedUnheard.isValid()) ReleasedUnheard.start();
    }
    ReleaseUnheard = ReleasedUnheard.isValid() && ReleasedUnheard.hasExpired(200);
    return !ReleaseUnheard;
  }
  // The first menu window holds the pointer while it shows, else the form
  // the menu was opened from.
  void HoldPointer() {
    if (Done) return;
    TControl* holder = Windows.front().get();
    if (!holder->Visible()) holder = FocusForm && FocusForm->Showing() ? FocusForm.Get() : nullptr;
    if (holder != PointerHolder) Pointer.reset();
    PointerHolder = holder;
    if (Pointer) Pointer->Renew();
    else if (holder) Pointer.emplace(holder);
  }
};

TMenuLoop* ActiveLoop = nullptr;

TMenuLoopHook& Hook() {
  static TMenuLoopHook hook;
  return hook;
}

std::function<void(TMenuWindow*)>& StartHook() {
  static std::function<void(TMenuWindow*)> hook;
  return hook;
}

// The selected item's long hint becomes the application's current hint.
void NotifySelect(TMenuItem* Item) {
  if (Application) Application->SetHint(Item ? GetLongHint(Item->Hint()) : String());
  Fire(Hook().OnSelect, Item);
}

bool HookSwallows(TMessage& Message) {
  return Hook().OnMessage && ActiveLoop && Fire(Hook().OnMessage, Message, ActiveLoop->Innermost());
}

TMenuWindow* MenuWindowOf(QObject* Object) {
  TWindowHost* host = Object ? TWindowHost::FromWidget(Object) : nullptr;
  return host ? dynamic_cast<TMenuWindow*>(host->Control()) : nullptr;
}

// Whether the window shows at a screen point: inside its shape (a menu that
// cuts its window, as a shadow strip, leaves what lies under the cut part
// to the pointer).
bool ShowsAt(TMenuWindow* Window, const TPoint& ScreenPos) {
  const TPoint client = Window->ScreenToClient(ScreenPos);
  if (!Window->Visible() || !Window->ClientRect().Contains(client)) return false;
  const QRegion shape = Window->WindowHost()->Widget()->mask();
  return shape.isEmpty() || shape.contains(ToQPoint(client));
}

// The shown menu window under a screen point, the innermost first.
TMenuWindow* MenuWindowAt(const TPoint& ScreenPos) {
  for (TMenuWindow* window = ActiveLoop->Innermost(); window; window = window->ParentWindow())
    if (ShowsAt(window, ScreenPos)) return window;
  return nullptr;
}

// A mouse event the loop passed on to the window under the pointer: it goes
// there as it stands.
const QEvent* Routed = nullptr;

void SendRouted(QWidget* Target, QEvent* Copy) {
  const QEvent* outer = std::exchange(Routed, Copy);
  const TScopeExit restore([outer] { Routed = outer; });
  QCoreApplication::sendEvent(Target, Copy);
}

void SendMouseTo(QWidget* Target, const QMouseEvent* Event) {
  const QPointF global = Event->globalPosition();
  QMouseEvent copy(Event->type(), Target->mapFromGlobal(global), global, Event->button(), Event->buttons(),
                   Event->modifiers());
  SendRouted(Target, &copy);
}

// The buttons the toolkit counts down come up on Target, one after the
// other, where the pointer is: the release of a click the program never
// heard, which the control that took its press must still have to let go
// of the pointer and look up again. Its handlers may free the target.
void ReleaseHeldButtons(const QPointer<QWidget>& Target) {
  Qt::MouseButtons held = QGuiApplication::mouseButtons();
  const QPointF global = QCursor::pos();
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    if (!Target) return;
    if (!(held & button)) continue;
    held &= ~button;
    QMouseEvent release(QEvent::MouseButtonRelease, Target->mapFromGlobal(global), global, button, held,
                        QGuiApplication::keyboardModifiers());
    SendRouted(Target, &release);
  }
}

void SendWheelTo(QWidget* Target, const QWheelEvent* Event) {
  const QPointF global = Event->globalPosition();
  QWheelEvent copy(Target->mapFromGlobal(global), global, Event->pixelDelta(), Event->angleDelta(), Event->buttons(),
                   Event->modifiers(), Event->phase(), Event->inverted());
  SendRouted(Target, &copy);
}

// While the loop runs: keys go to the innermost menu window; every move,
// press and release goes to the menu window under the pointer, else to the
// program's window there (the menu bar follows the pointer along its items);
// a press outside the menu windows closes the menu (and that whole click
// still reaches the program's window it was made on); the wheel turns the
// menu window under the pointer.
class TMenuLoopFilter : public QObject {
public:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (!ActiveLoop) return false;
    if (ActiveLoop->Done) return FollowsClick(Watched, Event);
    switch (Event->type()) {
      case QEvent::ShortcutOverride:
      case QEvent::KeyRelease: return true;
      case QEvent::KeyPress: return Key(static_cast<QKeyEvent*>(Event));
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove: return Mouse(Watched, static_cast<QMouseEvent*>(Event));
      case QEvent::Wheel: return Wheel(Watched, static_cast<QWheelEvent*>(Event));
      default: return false;
    }
  }

private:
  static bool Key(QKeyEvent* Event) {
    const int key = VirtualKeyFromQtKey(Event->key());
    NoteKeyPressed(0);  // the menu took it
    if (key == 0) return true;
    const bool alt = (Event->modifiers() & Qt::AltModifier) != 0;
    TMessage message{alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, alt ? KF_ALTDOWN_BIT : 0, 0, nullptr};
    if (HookSwallows(message)) return true;
    if (TMenuWindow* window = ActiveLoop->Innermost()) window->Perform(WM_KEYDOWN, key, message.LParam);
    return true;
  }

  // The hook sees presses and moves, the screen point in LParam.
  static bool Hooked(QMouseEvent* Event, const TPoint& At) {
    TMessage message{WM_MOUSEMOVE, 0, PointToLParam(At), 0, nullptr};
    if (Event->type() == QEvent::MouseButtonRelease) return false;
    if (Event->type() != QEvent::MouseMove)
      message.Msg = Event->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    return HookSwallows(message);
  }

  // A menu that opens over the pointer (a tall one covering its bar item)
  // must not take the release of the press that opened it as a choice: the
  // user has not moved onto any of its items.
  static bool EndsOpeningPress(const QMouseEvent* Event, const TPoint& At, const TMenuWindow* Menu) {
    if (!ActiveLoop->OpeningPress) return false;
    if (Event->type() == QEvent::MouseMove && At == ActiveLoop->OpenedAt) return false;
    ActiveLoop->OpeningPress = false;
    return Event->type() == QEvent::MouseButtonRelease && Menu;
  }

  static bool IsPress(const QEvent* Event) {
    return Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick;
  }

  // The loop is the program's only listener to the pointer while it holds
  // it: it tells the framework where the pointer is at every move, also one
  // over no window of the program (a scroll arrow's timer reads it).
  static bool Mouse(QObject* Watched, QMouseEvent* Event) {
    if (Event == Routed || !Watched->isWidgetType()) return false;
    const TPoint at = FromQPoint(Event->globalPosition().toPoint());
    SetCursorPos(at);
    if (Hooked(Event, at)) return true;
    if (!ActiveLoop || ActiveLoop->Done) return false;
    TMenuWindow* menu = MenuWindowAt(at);
    if (EndsOpeningPress(Event, at, menu)) return true;
    QWidget* target = menu ? menu->WindowHost()->Widget() : QApplication::widgetAt(Event->globalPosition().toPoint());
    if (IsPress(Event) && !menu) ActiveLoop->CloseFor(target);
    if (target == Watched) return false;
    if (target) SendMouseTo(target, Event);
    return true;
  }

  // The rest of the click that ended the menu on a window of the program
  // follows its press there, wherever the window system brings it (to a
  // menu window it hid, whose widget no longer takes it).
  // The release after which no button is held ends the click before it is
  // passed on: what the target's handlers open then (a modal form) takes
  // the pointer's input as its own.
  static bool FollowsClick(QObject* Watched, QEvent* Event) {
    QWidget* target = ActiveLoop->ClickTarget;
    const bool rest = Event->type() == QEvent::MouseMove || Event->type() == QEvent::MouseButtonRelease;
    if (!target || !rest || Event == Routed) return false;
    if (Event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(Event)->buttons() == Qt::NoButton)
      ActiveLoop->ClickTarget = nullptr;
    if (target == Watched) return false;
    SendMouseTo(target, static_cast<QMouseEvent*>(Event));
    return true;
  }

  // The wheel turns the menu window under the pointer, and nothing else
  // while the menu is open.
  static bool Wheel(QObject* Watched, QWheelEvent* Event) {
    if (Event == Routed || !Watched->isWidgetType()) return false;
    TMenuWindow* menu = MenuWindowAt(FromQPoint(Event->globalPosition().toPoint()));
    QWidget* target = menu ? menu->WindowHost()->Widget() : nullptr;
    if (target == Watched) return false;
    if (target) SendWheelTo(target, Event);
    return true;
  }
};

// Losing the activation to another program closes the menu, but only while
// the form that was active when it opened is still shown: with that form
// hidden (the program sits in the notification area) the window system may
// report the loss only after the menu has opened, and that late report must
// not close it. A menu window made active (where the platform activates
// every window shown) leaves no form active, and is no loss either.
void WatchDeactivation(TMenuLoop& Loop) {
  Loop.FocusForm = Screen->ActiveForm();
  AddMessageFilter(&Loop, [&Loop](TMsg& Msg) {
    if (Msg.Wnd || Msg.Message != CM_DEACTIVATE || MenuWindowOf(QApplication::activeWindow())) return false;
    if (Loop.FocusForm && Loop.FocusForm->Showing()) Loop.End(TMenuExit::meCancelled);
    return false;
  });
}

TRect WorkAreaAt(const TPoint& P) { return Screen->MonitorFromPoint(P).WorkareaRect; }

// A right-to-left menu is the mirror image of a left-to-right one: what
// opens to the right opens to the left, and Left and Right trade places.
TPopupAlignment Mirrored(TPopupAlignment Alignment) {
  switch (Alignment) {
    case TPopupAlignment::paLeft: return TPopupAlignment::paRight;
    case TPopupAlignment::paRight: return TPopupAlignment::paLeft;
    default: return Alignment;
  }
}

int MirroredKey(int Key) {
  if (Key == VK_LEFT) return VK_RIGHT;
  if (Key == VK_RIGHT) return VK_LEFT;
  return Key;
}

TMenuWindowDecorator* DecoratorOf(TMenu* Menu) {
  static TMenuWindowDecorator frameworkFrame;
  auto* own = dynamic_cast<TMenuWindowDecorator*>(Menu);
  return own ? own : &frameworkFrame;
}

// Every menu window there is, for the items that go to tell.
std::vector<TMenuWindow*>& LivingWindows() {
  static std::vector<TMenuWindow*> windows;
  return windows;
}

}  // namespace

// ---------------------------------------------------------------------------
// The loop

TMenuLoopHook SetMenuLoopHook(TMenuLoopHook Value) { return std::exchange(Hook(), std::move(Value)); }

std::function<void(TMenuWindow*)> SetMenuStartHook(std::function<void(TMenuWindow*)> Value) {
  return std::exchange(StartHook(), std::move(Value));
}

void EndMenu() {
  if (ActiveLoop) ActiveLoop->End(TMenuExit::meCancelled);
}

void MenuItemGone(const TMenuItem* Item) {
  bool shown = ActiveLoop && ActiveLoop->Root.Names(Item);
  for (TMenuWindow* window : LivingWindows()) shown = window->ForgetItem(Item) || shown;
  if (shown) EndMenu();
}

TMenu* ActivePopupMenu() { return ActiveLoop && ActiveLoop->Root ? ActiveLoop->Root->GetParentMenu() : nullptr; }

TMenuWindow* ActiveMenuWindow() { return ActiveLoop ? ActiveLoop->Innermost() : nullptr; }

TMenuWindow* MenuWindowFromCanvas(const TCanvas* Canvas) {
  if (!ActiveLoop) return nullptr;
  for (const auto& window : ActiveLoop->Windows)
    if (window->Visible() && window->Canvas() == Canvas) return window.get();
  return nullptr;
}

void MeasureMenuItem(TMenuItem* Item, int& Width, int& Height) {
  TBitmap surface;
  surface.SetWidth(1);
  surface.SetHeight(1);
  surface.Canvas()->Font()->Assign(MenuFont());
  Item->MeasureItem(surface.Canvas(), Width, Height);
}

TMenuAnchor MenuAnchorAt(TPoint ScreenPos, TPopupAlignment Alignment) {
  const bool centred = Alignment == TPopupAlignment::paCenter;
  return {{ScreenPos.X, ScreenPos.X, Alignment == TPopupAlignment::paRight, centred, !centred},
          {ScreenPos.Y, ScreenPos.Y, false, false, true}};
}

// A window At..At + Size moved by Offset keeps on the work area each edge
// that lies on it; where both cannot stay, its start (left or top) does.
int Shifted(int At, int Offset, int Size, int WorkFrom, int WorkTo) {
  int to = At + Offset;
  if (At + Size <= WorkTo) to = std::min(to, WorkTo - Size);
  if (At >= WorkFrom) to = std::max(to, WorkFrom);
  return to;
}

TPoint MenuAnchorPoint(const TMenuAnchor& Anchor) {
  const auto opening = [](const TMenuSpan& Span) { return Span.Backwards ? Span.Before - 1 : Span.After; };
  return {opening(Anchor.X), opening(Anchor.Y)};
}

// Along a Clear span the window takes no more than the room on its side,
// or on the other side when it Flips there; with room for it on neither,
// the roomier one.
int ClearSpanSize(const TMenuSpan& Span, int Size, int WorkFrom, int WorkTo) {
  if (!Span.Clear) return Size;
  const int roomAfter = WorkTo - Span.After;
  const int roomBefore = Span.Before - WorkFrom;
  const int roomWanted = Span.Backwards ? roomBefore : roomAfter;
  const int roomOther = Span.Backwards ? roomAfter : roomBefore;
  if (Size <= roomWanted) return Size;
  if (!Span.Flips) return roomWanted;
  if (Size <= roomOther) return Size;
  return std::max(roomAfter, roomBefore);
}

int MenuSpanSize(const TMenuSpan& Span, int Size, int WorkFrom, int WorkTo, int Least) {
  const int whole = std::max(std::min(Size, WorkTo - WorkFrom), 1);
  const int least = std::clamp(Least, 1, whole);
  return std::clamp(ClearSpanSize(Span, whole, WorkFrom, WorkTo), least, whole);
}

// A side has room when the work area goes on far enough the way the window
// extends from what it opens from (which may itself lie outside the work
// area, as a tray icon's point does).
int PlaceMenuSpan(const TMenuSpan& Span, int Size, int WorkFrom, int WorkTo, int Offset) {
  const int forwards = Span.Centred ? Span.After - Size / 2 : Span.After;
  const int backwards = Span.Before - Size;
  const auto roomForwards = [&] { return forwards + Size <= WorkTo && (!Span.Centred || forwards >= WorkFrom); };
  const auto roomBackwards = [&] { return backwards >= WorkFrom; };
  const int wanted = Span.Backwards ? backwards : forwards;
  int at = std::max(std::min(wanted, WorkTo - Size), WorkFrom);
  if (Span.Backwards ? roomBackwards() : roomForwards()) at = wanted;
  else if (Span.Flips && (Span.Backwards ? roomForwards() : roomBackwards())) at = Span.Backwards ? forwards : backwards;
  return Shifted(std::max(at, WorkFrom), Offset, Size, WorkFrom, WorkTo);
}

TRect PlaceMenuWindow(const TMenuAnchor& Anchor, const TPoint& Size, int Least, const TRect& Work,
                      const TPoint& Offset) {
  const int width = MenuSpanSize(Anchor.X, Size.X, Work.Left, Work.Right, Least);
  const int height = MenuSpanSize(Anchor.Y, Size.Y, Work.Top, Work.Bottom, Least);
  return Bounds(PlaceMenuSpan(Anchor.X, width, Work.Left, Work.Right, Offset.X),
                PlaceMenuSpan(Anchor.Y, height, Work.Top, Work.Bottom, Offset.Y), width, height);
}

TMenuTrackResult TrackMenu(TMenuItem* Parent, TPoint ScreenPos, TPopupAlignment Alignment, bool InMenuBar,
                           bool SelectFirst) {
  return TrackMenu(Parent, MenuItemsAnchorAt(Parent, ScreenPos, Alignment), InMenuBar, SelectFirst);
}

TMenuTrackResult TrackMenu(TMenuItem* Parent, const TMenuAnchor& Anchor, bool InMenuBar, bool SelectFirst) {
  if (ActiveLoop) ActiveLoop->CloseFor(nullptr);
  if (!Parent || Parent->ShownItems().empty()) return {};
  GuiApplicationNeeded();
  TMenuLoop loop;
  loop.Root = Parent;
  loop.InMenuBar = InMenuBar;
  loop.OpeningPress = QGuiApplication::mouseButtons() != Qt::NoButton;
  loop.OpenedAt = FromQPoint(QCursor::pos());
  TMenuLoop* outer = std::exchange(ActiveLoop, &loop);
  TMenuLoopFilter filter;
  qApp->installEventFilter(&filter);
  WatchDeactivation(loop);
  struct TRestore {
    TMenuLoop* Outer;
    TMenuLoop* Loop;
    TMenuLoopFilter* Filter;
    ~TRestore() {
      qApp->removeEventFilter(Filter);
      RemoveMessageFilter(Loop);
      Loop->Pointer.reset();
      ActiveLoop = Outer;
      NotifySelect(nullptr);
    }
  } restore{outer, &loop, &filter};
  // The loop routes the mouse itself: a control that captured it with the
  // press that opened the menu (the menu bar) has it no more.
  SetCaptureControl(nullptr);
  if (loop.Done) return loop.Result;  // the holder's handler freed the menu

  loop.Windows.push_back(std::make_unique<TMenuWindow>(Parent, nullptr));
  TMenuWindow* first = loop.Windows.front().get();
  if (loop.Done) return loop.Result;  // an item measured freed the menu
  first->PlaceAt(Anchor);
  if (SelectFirst) first->Perform(WM_KEYDOWN, VK_HOME, 0);
  loop.HoldPointer();
  if (auto hook = std::exchange(StartHook(), nullptr)) hook(first);
  while (loop.Running() && !EventLoop::Terminated()) {
    Application->HandleMessage();
    loop.HoldPointer();
  }
  // The click ends before the target hears of its release, as above.
  if (loop.ReleaseUnheard) ReleaseHeldButtons(std::exchange(loop.ClickTarget, nullptr));
  for (const auto& window : loop.Windows) window->Hide();
  return loop.Result;
}

TMenuAnchor MenuItemsAnchorAt(const TMenuItem* Parent, TPoint ScreenPos, TPopupAlignment Alignment) {
  return MenuAnchorAt(ScreenPos, Parent && Parent->IsRightToLeft() ? Mirrored(Alignment) : Alignment);
}

TMenuItem* TrackPopupMenu(TPopupMenu* Menu, const TMenuAnchor& Anchor) {
  const TMenuTrackResult result = TrackMenu(Menu->Items(), Anchor);
  return result.Exit == TMenuExit::meChosen ? result.Item : nullptr;
}

// ---------------------------------------------------------------------------
// TMenuWindowDecorator

int TMenuWindowDecorator::MenuBorderWidth(const TMenuWindow*) const { return kBorder; }

void TMenuWindowDecorator::PaintMenuBorder(TMenuWindow* Window, TCanvas* Canvas) {
  TRect frame = Window->ClientRect();
  DrawEdge(Canvas->Handle(), frame, EDGE_RAISED, BF_RECT);
}

HRGN TMenuWindowDecorator::MenuWindowRegion(const TMenuWindow*) { return nullptr; }

TPoint TMenuWindowDecorator::MenuWindowOffset(const TMenuWindow*) { return {0, 0}; }

void TMenuWindowDecorator::PaintMenuScrollArrow(TMenuWindow*, TCanvas* Canvas, const TRect& Band, bool Up,
                                                bool Enabled) {
  Canvas->Brush()->SetColor(clMenu);
  Canvas->FillRect(Band);
  DrawMenuScrollArrow(Canvas, Band, Up, Enabled);
}

// ---------------------------------------------------------------------------
// TMenuWindow

TMenuWindow::TMenuWindow(TMenuItem* AParentItem, TMenuWindow* AParentWindow)
    : TCustomControl(nullptr), FParentItem(AParentItem), FParentWindow(AParentWindow),
      FMenu(AParentItem->GetParentMenu()) {
  LivingWindows().push_back(this);
  // The menu loop brings every mouse message to the window under the pointer.
  FControlStyle.Exclude(TControlStyleFlag::csCaptureMouse);
  SetVisible(false);
  SetColor(clMenu);
  Font()->Assign(MenuFont());
  for (TMenuItem* item : AParentItem->ShownItems()) FItems.push_back({item, {}});
  Layout();
}

TMenuWindow::~TMenuWindow() {
  Destroying();
  std::erase(LivingWindows(), this);
}

TMenuWindowDecorator* TMenuWindow::Decorator() const { return DecoratorOf(FParentItem ? FMenu.Get() : nullptr); }

bool TMenuWindow::ForgetItem(const TMenuItem* Item) {
  if (FParentItem.Names(Item)) {
    FItems.clear();
    FItemIndex = -1;
    return true;
  }
  const auto at = std::find_if(FItems.begin(), FItems.end(), [Item](const TEntry& E) { return E.Item.Names(Item); });
  if (at == FItems.end()) return false;
  const int index = static_cast<int>(at - FItems.begin());
  FItems.erase(at);
  if (FItemIndex == index) FItemIndex = -1;
  else if (FItemIndex > index) --FItemIndex;
  return true;
}

void TMenuWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style = WS_POPUP;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  Params.WindowClassStyle |= CS_DROPSHADOW;
  Params.WndParent = nullptr;
}

// Items are stacked in columns; an item with a break starts a new column,
// and every item is as wide as its column. An item's measure handler may
// free items or the whole menu: the layout ends there (and so does the loop
// that shows them).
void TMenuWindow::Layout() {
  const int border = Decorator()->MenuBorderWidth(this);
  int x = border;
  int y = border;
  int bottom = border;
  std::size_t columnStart = 0;
  int columnWidth = 0;
  auto closeColumn = [&](std::size_t end) {
    for (std::size_t i = columnStart; i < end; ++i) FItems[i].Rect.Right = FItems[i].Rect.Left + columnWidth;
    x += columnWidth;
  };
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    TMenuItem* item = FItems[i].Item;
    if (i > 0 && item->Break() != TMenuBreak::mbNone) {
      closeColumn(i);
      columnStart = i;
      columnWidth = 0;
      y = border;
    }
    int width = 0;
    int height = 0;
    const TLiveGuard alive(item);
    const std::size_t count = FItems.size();
    item->MeasureItem(Canvas(), width, height);
    if (!alive || FItems.size() != count) return;
    FItems[i].Rect = Bounds(x, y, 0, height);
    columnWidth = std::max(columnWidth, width);
    y += height;
    bottom = std::max(bottom, y);
  }
  closeColumn(FItems.size());
  FItemsHeight = bottom + border;
  SetBounds(Left(), Top(), x + border, FItemsHeight);
}

bool TMenuWindow::IsRightToLeft() const { return FMenu && FMenu->IsRightToLeft(); }

// A window taller than the work area is cut to it and scrolls. The
// decorator's offset is asked of the window in its place and goes through
// the same placement, so it never takes the window off the work area.
void TMenuWindow::PlaceAt(const TMenuAnchor& Anchor) {
  const TRect work = WorkAreaAt(MenuAnchorPoint(Anchor));
  const TPoint size{Width(), FItemsHeight};
  const int least = LeastSize();
  FScroll = 0;
  const auto place = [&](const TPoint& Offset) { SetBoundsRect(PlaceMenuWindow(Anchor, size, least, work, Offset)); };
  place({0, 0});
  place(Decorator()->MenuWindowOffset(this));
  HandleNeeded();
  if (HRGN region = Decorator()->MenuWindowRegion(this)) {
    SetWindowRgn(WindowHost(), region, false);
    DeleteObject(region);
  }
  Show();
  Invalidate();
}

int TMenuWindow::ItemAtPos(const TPoint& ClientPos) const {
  if (!ItemsView().Contains(ClientPos)) return -1;
  for (int i = 0; i < ItemCount(); ++i)
    if (ItemRect(i).Contains(ClientPos)) return i;
  return -1;
}

void TMenuWindow::SetItemIndex(int Value) {
  if (Value < -1 || Value >= ItemCount()) Value = -1;
  if (FItemIndex == Value) return;
  FItemIndex = Value;
  ScrollIntoView(Value);
  Invalidate();
  NotifySelect(Selected());
}

TOwnerDrawState TMenuWindow::StateOf(int Index) const {
  const TMenuItem* item = Items(Index);
  TOwnerDrawState state;
  if (Index == FItemIndex) state.Include(TOwnerDrawStateFlag::odSelected);
  if (!item->Enabled()) {
    state.Include(TOwnerDrawStateFlag::odDisabled);
    state.Include(TOwnerDrawStateFlag::odGrayed);
  }
  if (item->Checked()) state.Include(TOwnerDrawStateFlag::odChecked);
  if (item->Default()) state.Include(TOwnerDrawStateFlag::odDefault);
  return state;
}

// An item's draw handler may free items or the whole menu: they leave the
// list, and the frame is the framework's once the menu is gone.
void TMenuWindow::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(clMenu);
  canvas->FillRect(ClientRect());
  PaintItems();
  if (Scrolls())
    for (const bool up : {true, false})
      Decorator()->PaintMenuScrollArrow(this, canvas, ScrollArrowRect(up), up, up ? FScroll > 0 : FScroll < MaxScroll());
  Decorator()->PaintMenuBorder(this, canvas);
}

// Every item is painted, the hidden ones clipped away, so that what one item
// paints for the whole window (a strip, a side bar) is there however far
// the window scrolled.
void TMenuWindow::PaintItems() {
  TCanvas* canvas = Canvas();
  const int clip = SaveDC(canvas->Handle());
  const TRect view = ItemsView();
  IntersectClipRect(canvas->Handle(), view.Left, view.Top, view.Right, view.Bottom);
  for (int i = 0; i < ItemCount(); ++i) {
    const int saved = SaveDC(canvas->Handle());
    canvas->Font()->Assign(MenuFont());
    canvas->Brush()->SetColor(clMenu);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Pen()->SetColor(clBlack);
    Items(i)->DrawItem(canvas, ItemRect(i), StateOf(i));
    RestoreDC(canvas->Handle(), saved);
    if (i < ItemCount()) DrawOwnerDrawnArrow(canvas, i);
  }
  RestoreDC(canvas->Handle(), clip);
}

// An owner-drawn item leaves its sub-menu arrow to the menu window only in a
// fully right-to-left menu, where the arrow sits at the item's left end.
void TMenuWindow::DrawOwnerDrawnArrow(TCanvas* Canvas, int Index) {
  TMenuItem* item = Items(Index);
  if (!item || !item->IsOwnerDraw() || item->ShownItems().empty()) return;
  if (!FMenu || FMenu->BiDiMode() != TBiDiMode::bdRightToLeft) return;
  Canvas->Font()->SetColor(clMenuText);
  DrawMenuItemArrow(Canvas, ItemRect(Index), true);
}

TMenuWindow* TMenuWindow::OpenSubMenu(bool SelectFirst) {
  TMenuItem* item = Selected();
  if (!ActiveLoop || !item || !item->Enabled() || (FChildWindow && FChildWindow->FParentItem == item)) {
    if (FChildWindow && SelectFirst) FChildWindow->Step(1, -1);
    return FChildWindow;
  }
  CloseSubMenu();
  // The item's handler (which may fill the sub-menu) may free the item or
  // the whole menu.
  const TLiveGuard alive(this), itemAlive(item);
  const auto goesOn = [&] { return alive && itemAlive && ActiveLoop && !ActiveLoop->Done; };
  item->Click();
  if (!goesOn()) return nullptr;
  item->InitiateActions();
  if (!goesOn() || item->ShownItems().empty()) return nullptr;
  ActiveLoop->Windows.push_back(std::make_unique<TMenuWindow>(item, this));
  TMenuWindow* child = ActiveLoop->Windows.back().get();
  // Measuring the sub-items may have freed them, the item or the menu.
  if (!goesOn() || Selected() != item) return nullptr;
  FChildWindow = child;
  const TRect row = ItemRect(FItemIndex);
  const int border = Decorator()->MenuBorderWidth(this);
  const int childBorder = FChildWindow->Decorator()->MenuBorderWidth(FChildWindow);
  // A sub-menu opens beside its item, on the side the menu reads towards,
  // or on the side this window had to open on, and on the other side when
  // the work area has no room there.
  const TPoint right = ClientToScreen({Width() - border, row.Top - childBorder});
  const int left = ClientToScreen({border, 0}).X;
  const bool towardsLeft = FParentWindow ? OpensLeft() : IsRightToLeft();
  FChildWindow->PlaceAt({{left, right.X, towardsLeft, false, true}, {right.Y, right.Y, false, false, true}});
  if (SelectFirst) FChildWindow->Step(1, -1);
  return FChildWindow;
}

void TMenuWindow::CloseSubMenu() {
  if (!FChildWindow) return;
  FChildWindow->CloseSubMenu();
  FChildWindow->Hide();
  FChildWindow = nullptr;
  NotifySelect(Selected());
}

// Moves the selection by Delta from From over the items that are not
// separators, wrapping at the ends.
void TMenuWindow::Step(int Delta, int From) {
  const int count = ItemCount();
  int index = From;
  for (int tries = 0; tries < count; ++tries) {
    index = ((index + Delta) % count + count) % count;
    if (!Items(index)->IsLine()) return SetItemIndex(index);
  }
}

void TMenuWindow::Activate(TMenuItem* Item) {
  if (!Item || Item->IsLine() || !Item->Enabled() || !ActiveLoop) return;
  if (!Item->ShownItems().empty()) OpenSubMenu(true);
  else ActiveLoop->End(TMenuExit::meChosen, Item);
}

// The item whose accelerator is Key: the only one runs; with several the
// selection moves to the next of them.
void TMenuWindow::Accelerator(char Key) {
  std::vector<int> matches;
  for (int i = 0; i < ItemCount(); ++i)
    if (GetHotkey(Items(i)->Caption()) == Key) matches.push_back(i);
  if (matches.empty()) return;
  if (matches.size() == 1) {
    SetItemIndex(matches.front());
    return Activate(Selected());
  }
  const auto next = std::upper_bound(matches.begin(), matches.end(), FItemIndex);
  SetItemIndex(next == matches.end() ? matches.front() : *next);
}

void TMenuWindow::KeyDown(int& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (!ActiveLoop) return;
  const bool inBar = ActiveLoop->InMenuBar && Level() == 0;
  if (IsRightToLeft()) Key = MirroredKey(Key);
  if (inBar && !Visible()) return ClosedInBarKey(Key);
  switch (Key) {
    case VK_DOWN: Step(1, FItemIndex); break;
    case VK_UP: Step(-1, FItemIndex < 0 ? 0 : FItemIndex); break;
    case VK_HOME: Step(1, -1); break;
    case VK_END: Step(-1, 0); break;
    case VK_RIGHT:
      if (Selected() && !Selected()->ShownItems().empty()) OpenSubMenu(true);
      else if (ActiveLoop->InMenuBar) ActiveLoop->End(TMenuExit::meNext);
      break;
    case VK_LEFT:
      if (FParentWindow) FParentWindow->CloseSubMenu();
      else if (inBar) ActiveLoop->End(TMenuExit::mePrevious);
      break;
    case VK_ESCAPE:
      if (FParentWindow) FParentWindow->CloseSubMenu();
      else if (inBar) Hide();
      else ActiveLoop->End(TMenuExit::meCancelled);
      break;
    case VK_RETURN:
    case VK_SPACE: Activate(Selected()); break;
    case VK_MENU:
    case VK_F10: ActiveLoop->End(TMenuExit::meCancelled); break;
    default:
      if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9')) Accelerator(static_cast<char>(Key));
      break;
  }
  Key = 0;
}

// Escape has closed the menu dropped from the bar, whose item stays
// selected: the arrows and Return go on from there, Escape again leaves.
void TMenuWindow::ClosedInBarKey(int& Key) {
  switch (Key) {
    case VK_DOWN:
    case VK_UP:
    case VK_RETURN:
    case VK_SPACE:
      Show();
      Step(1, -1);
      break;
    case VK_LEFT: ActiveLoop->End(TMenuExit::mePrevious); break;
    case VK_RIGHT: ActiveLoop->End(TMenuExit::meNext); break;
    case VK_ESCAPE:
    case VK_MENU:
    case VK_F10: ActiveLoop->End(TMenuExit::meCancelled); break;
    default: break;
  }
  Key = 0;
}

void TMenuWindow::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  ScrollAtPointer({X, Y});
  const int index = ItemAtPos({X, Y});
  if (index < 0 || index == FItemIndex) return;
  SetItemIndex(index);
  if (Items(index)->Enabled() && !Items(index)->ShownItems().empty()) OpenSubMenu(false);
  else CloseSubMenu();
}

void TMenuWindow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  const int index = ItemAtPos({X, Y});
  if (index < 0) return;
  SetItemIndex(index);
  if (!Items(index)->ShownItems().empty()) OpenSubMenu(false);
}

void TMenuWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  const int index = ItemAtPos({X, Y});
  if (index >= 0 && Items(index)->ShownItems().empty()) Activate(Items(index));
}

// ---------------------------------------------------------------------------
// TMenuBar

TMenuBar::TMenuBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clMenu);
  SetHeight(20);
  if (auto* form = dynamic_cast<TCustomForm*>(AOwner))
    form->AddShortCutHandler(this, [this](TMessage& Message) {
      if (ShortCutFromMessage(Message) != VK_F10 || !Showing() || ShownItems().empty()) return false;
      DropDown(0, true);
      return true;
    });
}

TMenuBar::~TMenuBar() {
  if (auto* form = dynamic_cast<TCustomForm*>(Owner())) form->RemoveShortCutHandler(this);
}

void TMenuBar::SetMenu(TMainMenu* Value) {
  if (!ReferTo(this, FMenu, Value)) return;
  const TLiveGuard alive(this);
  int height = 0;
  for (const TRect& r : Layout()) height = std::max(height, r.Height());
  if (!alive) return;
  if (height > 0) SetHeight(height);
  Invalidate();
}

void TMenuBar::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && FMenu.Forget(AComponent)) Invalidate();
}

std::vector<TMenuItem*> TMenuBar::ShownItems() const {
  return FMenu ? FMenu->Items()->ShownItems() : std::vector<TMenuItem*>{};
}

// An item's measure handler may free items, the menu or this bar (with the
// form): the layout ends there, with the items measured so far.
std::vector<TRect> TMenuBar::Layout() {
  std::vector<TRect> rects;
  int x = 0;
  const std::vector<TMenuItem*> items = ShownItems();
  const TLiveGuard alive(this);
  const std::vector<TLiveGuard> itemsAlive = GuardsOf(items);
  for (std::size_t i = 0; i < items.size() && alive && itemsAlive[i]; ++i) {
    int width = 0;
    int height = 0;
    items[i]->MeasureItem(Canvas(), width, height);
    if (!alive) break;
    rects.push_back(Rect(x, 0, x + width, std::max(height, ClientHeight())));
    x += width;
  }
  if (alive && FMenu && FMenu->IsRightToLeft())
    for (TRect& r : rects) r = Rect(ClientWidth() - r.Right, r.Top, ClientWidth() - r.Left, r.Bottom);
  return rects;
}

int TMenuBar::ItemAtPos(const TPoint& ClientPos) {
  const std::vector<TRect> rects = Layout();
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (rects[i].Contains(ClientPos)) return static_cast<int>(i);
  return -1;
}

TRect TMenuBar::ItemRect(int Index) {
  const std::vector<TRect> rects = Layout();
  return Index >= 0 && Index < static_cast<int>(rects.size()) ? rects[static_cast<std::size_t>(Index)] : TRect{};
}

// The measure and draw handlers may free items, the menu or this bar: what
// is gone is drawn no more.
void TMenuBar::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(clMenu);
  canvas->FillRect(ClientRect());
  const std::vector<TMenuItem*> items = ShownItems();
  const TLiveGuard alive(this);
  const std::vector<TLiveGuard> itemsAlive = GuardsOf(items);
  const std::vector<TRect> rects = Layout();
  for (std::size_t i = 0; i < rects.size() && alive; ++i) {
    if (!itemsAlive[i]) continue;
    TOwnerDrawState state;
    const int index = static_cast<int>(i);
    if (index == FDropped) state.Include(TOwnerDrawStateFlag::odSelected);
    else if (index == FHot) state.Include(TOwnerDrawStateFlag::odHotLight);
    if (!items[i]->Enabled()) state.Include(TOwnerDrawStateFlag::odDisabled);
    const int saved = SaveDC(canvas->Handle());
    items[i]->DrawItem(canvas, rects[i], state);
    RestoreDC(canvas->Handle(), saved);
  }
}

void TMenuBar::SetHot(int Index) {
  if (FHot == Index) return;
  FHot = Index;
  Invalidate();
}

int TMenuBar::Neighbour(int Index, int Delta) const {
  const int count = static_cast<int>(ShownItems().size());
  return count == 0 ? -1 : ((Index + Delta) % count + count) % count;
}

void TMenuBar::DropDown(int Index, bool SelectFirst) {
  while (Index >= 0) {
    const std::vector<TMenuItem*> items = ShownItems();
    if (Index >= static_cast<int>(items.size())) return;
    TMenuItem* item = items[static_cast<std::size_t>(Index)];
    if (!item->Enabled()) return;
    const TLiveGuard alive(this), itemAlive(item);
    item->Click();
    if (!alive || !itemAlive) return;
    item->InitiateActions();
    if (item->ShownItems().empty()) return;
    FDropped = Index;
    FSwitchTo = -1;
    // Painting and measuring may free the item, the menu or this bar.
    Repaint();
    if (!alive || !itemAlive) return;
    const TRect r = ItemRect(Index);
    if (!alive || !itemAlive) return;
    // The menu hangs from the item's edge on the side the menu reads from,
    // pushed sideways as far as the screen needs, and stands on the item's
    // top where there is no room below it.
    const bool mirrored = item->IsRightToLeft();
    const TPoint topLeft = ClientToScreen(r.TopLeft());
    const TPoint bottomRight = ClientToScreen(r.BottomRight());
    const int edge = mirrored ? bottomRight.X : topLeft.X;
    const TMenuTrackResult result = TrackMenu(
        item, {{edge, edge, mirrored, false, false}, {topLeft.Y, bottomRight.Y, false, false, true, true}}, true,
        SelectFirst);
    if (!alive) return;
    FDropped = -1;
    Invalidate();
    switch (result.Exit) {
      case TMenuExit::meChosen:
        if (TMenuItem* chosen = result.Item) chosen->Click();
        return;
      case TMenuExit::mePrevious: Index = Neighbour(Index, -1); SelectFirst = true; break;
      case TMenuExit::meNext: Index = Neighbour(Index, 1); SelectFirst = true; break;
      case TMenuExit::meCancelled: Index = std::exchange(FSwitchTo, -1); SelectFirst = false; break;
    }
  }
}

void TMenuBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (!alive || Button != TMouseButton::mbLeft) return;
  const int index = ItemAtPos({X, Y});
  if (!alive) return;
  if (FDropped >= 0) {
    // The press has closed the open menu; another item opens next.
    FSwitchTo = index == FDropped ? -1 : index;
    return;
  }
  if (index >= 0) DropDown(index);
}

void TMenuBar::MouseMove(TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseMove(Shift, X, Y);
  if (!alive) return;
  const int index = ItemAtPos({X, Y});
  if (!alive) return;
  if (FDropped >= 0 && index >= 0 && index != FDropped) {
    FSwitchTo = index;
    EndMenu();
    return;
  }
  SetHot(index);
}

void TMenuBar::CMMouseLeave(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::CMMouseLeave(Message);
  if (alive) SetHot(-1);
}

void TMenuBar::CMBiDiModeChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::CMBiDiModeChanged(Message);
  if (alive) Invalidate();
}

// Alt with an item's accelerator opens that item's menu.
void TMenuBar::CMDialogChar(TMessage& Message) {
  const bool alt = (Message.LParam & KF_ALTDOWN_BIT) != 0;
  const char key = static_cast<char>(std::toupper(static_cast<int>(Message.WParam) & 0xFF));
  const std::vector<TMenuItem*> items = ShownItems();
  for (std::size_t i = 0; alt && i < items.size(); ++i)
    if (GetHotkey(items[i]->Caption()) == key) {
      Message.Result = 1;
      return DropDown(static_cast<int>(i), true);
    }
  TCustomControl::CMDialogChar(Message);
}
