#include "framework/controls/MdiFrame.h"

#include <QWidget>

#include <algorithm>
#include <array>

#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "framework/controls/WinApi.h"
#include "framework/controls/internal/WindowHost.h"
#include "framework/graphics/GdiDraw.h"

namespace {

constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 14;
constexpr int kCaptionBottom = MDIBorderWidth + MDICaptionHeight;
// A minimised child: its caption between two borders.
constexpr int kIconHeight = kCaptionBottom + MDIBorderWidth;

// The main form, when it is a frame: the one every child lives in.
TCustomForm* FrameOfChildren() {
  TCustomForm* main = Application->MainForm();
  return main && main->FormStyle() == TFormStyle::fsMDIForm ? main : nullptr;
}

[[noreturn]] void NoFrameError() { throw EInvalidOperation("Cannot create form. No MDI forms are currently active"); }

// The caption buttons of a window that wide (window coordinates), left to
// right: minimise, maximise, close.
std::array<TRect, 3> CaptionButtonRects(int Width) {
  const int top = MDIBorderWidth + (MDICaptionHeight - kButtonHeight) / 2;
  const int close = Width - MDIBorderWidth - 2 - kButtonWidth;
  const int maximize = close - 2 - kButtonWidth;
  return {Bounds(maximize - kButtonWidth, top, kButtonWidth, kButtonHeight),
          Bounds(maximize, top, kButtonWidth, kButtonHeight), Bounds(close, top, kButtonWidth, kButtonHeight)};
}

// The glyphs of those buttons: the first restores a minimised window, the
// second a maximised one.
std::array<unsigned, 3> CaptionGlyphs(TWindowState State) {
  return {State == TWindowState::wsMinimized ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN,
          State == TWindowState::wsMaximized ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX, DFCS_CAPTIONCLOSE};
}

void DrawCaptionButtons(TCanvas* Canvas, const std::array<TRect, 3>& Rects, TWindowState State) {
  const std::array<unsigned, 3> glyphs = CaptionGlyphs(State);
  for (std::size_t i = 0; i < Rects.size(); ++i) {
    TRect r = Rects[i];
    DrawFrameControl(Canvas, r, DFC_CAPTION, glyphs[i]);
  }
}

WPARAM SizeKind(TWindowState State) {
  switch (State) {
    case TWindowState::wsMinimized: return SIZE_MINIMIZED;
    case TWindowState::wsMaximized: return SIZE_MAXIMIZED;
    default: return SIZE_RESTORED;
  }
}

}  // namespace

// The caption buttons of the maximised child, at the right end of the
// frame's menu bar: minimise, restore, close.
class TMDIButtons : public TCustomControl {
public:
  explicit TMDIButtons(TMDIClient* AClient) : TCustomControl(AClient), FClient(AClient) {
    SetAlign(TAlign::alRight);
    SetWidth(3 * kButtonWidth + 2 + 2);
  }

protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Parent() ? Parent()->Color() : clBtnFace);
    Canvas()->FillRect(ClientRect());
    DrawCaptionButtons(Canvas(), Rects(), TWindowState::wsMaximized);
  }

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != TMouseButton::mbLeft) return;
    static constexpr TMDIClient::TCaptionPart kParts[] = {
        TMDIClient::TCaptionPart::cpMinimize, TMDIClient::TCaptionPart::cpMaximize, TMDIClient::TCaptionPart::cpClose};
    const std::array<TRect, 3> rects = Rects();
    for (std::size_t i = 0; i < rects.size(); ++i)
      if (rects[i].Contains({X, Y})) return FClient->CaptionButtonClick(FClient->MaximizedChild(), kParts[i]);
  }

private:
  std::array<TRect, 3> Rects() const {
    const int top = (ClientHeight() - kButtonHeight) / 2;
    return {Bounds(0, top, kButtonWidth, kButtonHeight), Bounds(kButtonWidth, top, kButtonWidth, kButtonHeight),
            Bounds(2 * kButtonWidth + 2, top, kButtonWidth, kButtonHeight)};
  }

  TMDIClient* FClient;  // the client these buttons belong to, which owns them
};

// ---------------------------------------------------------------------------
// TCustomForm's MDI members

TCustomForm* TCustomForm::ActiveMDIChild() const {
  return FMDIClient ? FMDIClient->ActiveChild() : nullptr;
}

int TCustomForm::MDIChildCount() const { return FMDIClient ? FMDIClient->ChildCount() : 0; }

TCustomForm* TCustomForm::MDIChildren(int Index) const {
  if (!FMDIClient) ListIndexError(Index);
  return FMDIClient->Children(Index);
}

HWND TCustomForm::ClientHandle() const { return FMDIClient ? FMDIClient->Handle() : nullptr; }

void TCustomForm::SetWindowMenu(TMenuItem* Value) {
  if (FWindowMenu == Value) return;
  if (FMDIClient) FMDIClient->ClearWindowList();
  if (FWindowMenu) FWindowMenu->RemoveFreeNotification(this);
  FWindowMenu = Value;
  if (FWindowMenu) FWindowMenu->FreeNotification(this);
  if (FMDIClient) FMDIClient->ChildrenChanged();
}

void TCustomForm::Cascade() {
  if (FMDIClient) FMDIClient->Cascade();
}

void TCustomForm::Tile() {
  if (FMDIClient) FMDIClient->Tile(FTileMode);
}

void TCustomForm::ArrangeIcons() {
  if (FMDIClient) FMDIClient->ArrangeIcons();
}

void TCustomForm::Next() {
  if (FMDIClient) FMDIClient->ActivateNext(true);
}

void TCustomForm::Previous() {
  if (FMDIClient) FMDIClient->ActivateNext(false);
}

// ---------------------------------------------------------------------------
// TMDIClient: life cycle

TMDIClient::TMDIClient(TCustomForm* AFrame) : TCustomControl(AFrame), FFrame(AFrame) {
  SetColor(clAppWorkSpace);
  SetAlign(TAlign::alClient);
  SetParent(AFrame);
}

TMDIClient::~TMDIClient() {
  Destroying();
  ClearWindowList();
  delete std::exchange(FButtons, nullptr).Get();
  for (TChild& entry : FChildren) ReleaseChild(*entry.Hook, entry.Form);
  TakeOutChildWindows();
  FChildren.clear();
  FZOrder.Clear();
}

TCustomForm* TMDIClient::Children(int Index) const {
  const std::vector<TCustomForm*> order = FZOrder.Living();
  if (Index < 0 || Index >= static_cast<int>(order.size())) ListIndexError(Index);
  return order[Index];
}

TMDIClient::TChild* TMDIClient::Find(const TCustomForm* Child) {
  auto at = std::find_if(FChildren.begin(), FChildren.end(), [Child](const TChild& E) { return E.Form.Names(Child); });
  return at == FChildren.end() ? nullptr : &*at;
}

std::vector<TCustomForm*> TMDIClient::Arrivals() const {
  std::vector<TCustomForm*> children;
  for (const TChild& entry : FChildren)
    if (entry.Form) children.push_back(entry.Form);
  return children;
}

void TMDIClient::FormStyleChanging(TCustomForm* Form, TFormStyle Value) {
  if (Value == TFormStyle::fsMDIChild && !FrameOfChildren()) NoFrameError();
  if (Form->FFormStyle == TFormStyle::fsMDIChild) {
    // Out of the frame, the form is a window of its own again once shown.
    Form->Hide();
    if (TMDIClient* client = ClientOf(FrameOfChildren())) client->RemoveChild(Form);
  }
  if (Value == TFormStyle::fsMDIForm && !Form->FMDIClient) Form->FMDIClient = new TMDIClient(Form);
  if (Form->FFormStyle == TFormStyle::fsMDIForm && Value != TFormStyle::fsMDIForm)
    delete std::exchange(Form->FMDIClient, nullptr);
}

// The child lets go of the client: the client's link out of its window
// procedure, and its window (which lives inside the client's) destroyed
// before the client's is. Child is the entry's form, passed by the caller,
// since a child that is being freed reads null through the entry's link.
void TMDIClient::ReleaseChild(TEventChain<TMessage&>& Hook, TCustomForm* Child) {
  Hook.Unhook(Child ? &Child->WindowProc : nullptr);
  if (!Child || !Child->HandleAllocated()) return;
  Child->WindowHost()->Widget()->setParent(nullptr);
  Child->DestroyHandle();
}

// A child whose freeing has begun (a descendant's destructor may call out
// before the form leaves its frame) reads null through its entry, but its
// window still lives inside this one and must not go with it: every form's
// window left inside is taken out, for its own form to destroy.
void TMDIClient::TakeOutChildWindows() {
  if (!HandleAllocated()) return;
  for (QWidget* widget : WindowHost()->Widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const TWindowHost* host = TWindowHost::FromWidget(widget);
    if (host && dynamic_cast<const TCustomForm*>(host->Control())) widget->setParent(nullptr);
  }
}

void TMDIClient::HostChild(TCustomForm* Child) {
  TMDIClient* client = ClientOf(FrameOfChildren());
  if (!client) NoFrameError();
  client->AddChild(Child);
}

// Making the client's window, and the frame's, reaches window procedures
// put in front of theirs, which may free the child, the client or the frame.
void TMDIClient::AddChild(TCustomForm* Child) {
  const TLiveGuard alive(this), childAlive(Child);
  HandleNeeded();
  if (!alive || !childAlive || !HandleAllocated() || !Child->HandleAllocated()) return;
  if (!Find(Child)) {
    auto hook = std::make_unique<TEventChain<TMessage&>>();
    hook->Hook(Child->WindowProc, this, [this, Child](const TWndMethod& Previous, TMessage& Message) {
      ChildWndProc(Child, Previous, Message);
    });
    FChildren.push_back({Child, std::move(hook), Child->BoundsRect()});
    FZOrder.Add(Child);
  }
  QWidget* widget = Child->WindowHost()->Widget();
  if (widget->parentWidget() != WindowHost()->Widget()) widget->setParent(WindowHost()->Widget());
  Child->UpdateHostGeometry();
  PlaceChild(Child);
  Child->UpdateHostVisibility();
  ChildrenChanged();
}

void TMDIClient::ChildDestroying(TCustomForm* Child) {
  if (TMDIClient* client = ClientOf(FrameOfChildren())) client->RemoveChild(Child);
}

// The child is going away (or leaving MDI) with its window: the next one in
// line becomes active.
void TMDIClient::RemoveChild(TCustomForm* Child) {
  TChild* entry = Find(Child);
  if (!entry) return;
  // A child that goes counts as gone already, so no walk of the living
  // ones meets it: its own state tells. It leaves the lists before its
  // release, whose messages reach handlers that may free it or the frame.
  const bool wasMaximized = Child->FWindowState == TWindowState::wsMaximized;
  const std::unique_ptr<TEventChain<TMessage&>> hook = std::move(entry->Hook);
  std::erase_if(FChildren, [Child](const TChild& E) { return E.Form.Names(Child); });
  FZOrder.Remove(Child);
  const TLiveGuard alive(this);
  ReleaseChild(*hook, Child);
  if (!alive) return;
  if (FDragged.Names(Child)) {
    FDragged = nullptr;
    SetCaptureControl(nullptr);
  }
  if (FActive.Names(Child)) {
    FActive = nullptr;
    const TLiveGuard alive(this);
    if (wasMaximized && !FZOrder.Empty()) SetState(FZOrder.Living().front(), TWindowState::wsMaximized);
    if (alive && !FActive && !FZOrder.Empty()) Activate(FZOrder.Living().front());
    if (!alive) return;
  }
  ChildrenChanged();
}

void TMDIClient::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  FButtons.Forget(AComponent);
  std::erase_if(FListItems, [AComponent](const TWeakRef<TMenuItem>& Item) { return Item.Names(AComponent); });
}

// ---------------------------------------------------------------------------
// TMDIClient: activation and placement

TCustomForm* TMDIClient::ActivateChild(TCustomForm* Child) {
  TMDIClient* client = ClientOf(FrameOfChildren());
  if (!client || !client->Find(Child)) return Child;
  client->Activate(Child);
  return client->FFrame;
}

// Each step calls out to the children, whose handlers may free either child,
// the frame with this client, or activate another child: the old child's part
// is left out once it is gone, and the rest once the new child is no longer
// the active one (a child that goes hands activation on as it goes).
void TMDIClient::Activate(TCustomForm* Child) {
  if (!Find(Child) || FActive == Child) return;
  TCustomForm* old = std::exchange(FActive, Child);
  FZOrder.Remove(Child);
  FZOrder.Insert(0, Child);
  if (Child->HandleAllocated()) Child->WindowHost()->Widget()->raise();
  const TLiveGuard alive(this), oldAlive(old);
  const auto goesOn = [&] { return alive && FActive == Child; };
  if (old && old->FWindowState == TWindowState::wsMaximized && Child->FWindowState != TWindowState::wsMaximized) {
    SetState(old, TWindowState::wsNormal);
    if (goesOn()) SetState(Child, TWindowState::wsMaximized);
    if (!goesOn()) return;
  }
  const auto oldHandle = reinterpret_cast<WPARAM>(oldAlive ? old->WindowHost() : nullptr);
  const auto newHandle = reinterpret_cast<LPARAM>(Child->WindowHost());
  const std::vector<std::function<void()>> steps{
      [&] { if (oldAlive) old->Perform(WM_MDIACTIVATE, oldHandle, newHandle); },
      [&] { if (oldAlive) old->Deactivated(); },
      [&] { if (oldAlive) old->Invalidate(); },
      [&] { Child->Perform(WM_MDIACTIVATE, oldHandle, newHandle); },
      [&] { Child->Activated(); },
      [&] { Child->Invalidate(); },
  };
  for (const auto& step : steps) {
    step();
    if (!goesOn()) return;
  }
  ChildrenChanged();
}

void TMDIClient::ActivateNext(bool Forward) {
  const std::vector<TCustomForm*> order = FZOrder.Living();
  if (order.size() < 2) return;
  TCustomForm* active = order.front();
  const TLiveGuard alive(this), activeAlive(active);
  Activate(Forward ? order[1] : order.back());
  if (!alive || !activeAlive) return;
  if (Forward) {
    FZOrder.Remove(active);
    FZOrder.Add(active);
    if (active->HandleAllocated()) active->WindowHost()->Widget()->lower();
  }
}

TCustomForm* TMDIClient::MaximizedChild() const {
  const std::vector<TCustomForm*> order = FZOrder.Living();
  auto at = std::find_if(order.begin(), order.end(),
                         [](const TCustomForm* F) { return F->FWindowState == TWindowState::wsMaximized; });
  return at == order.end() ? nullptr : *at;
}

void TMDIClient::SetChildState(TCustomForm* Child, TWindowState Value) {
  TMDIClient* client = ClientOf(FrameOfChildren());
  if (!client || !client->Find(Child)) {
    Child->FWindowState = Value;
    return;
  }
  const TLiveGuard alive(client), childAlive(Child);
  client->SetState(Child, Value);
  if (!alive || !childAlive) return;
  // Maximising or restoring a child brings it to the front; minimising the
  // active one hands activation to the next child that is not minimised.
  if (Value != TWindowState::wsMinimized) return client->Activate(Child);
  if (client->FActive != Child) return;
  const std::vector<TCustomForm*> order = client->FZOrder.Living();
  auto next = std::find_if(order.begin(), order.end(),
                           [](const TCustomForm* F) { return F->FWindowState != TWindowState::wsMinimized; });
  if (next != order.end()) client->Activate(*next);
}

// One child is maximised at a time. Placing a child calls out to its
// OnResize and the others', which may free it, another child or the frame.
void TMDIClient::SetState(TCustomForm* Child, TWindowState Value) {
  const TWindowState old = Child->FWindowState;
  if (old == Value) return;
  if (old == TWindowState::wsNormal) Find(Child)->NormalBounds = Child->BoundsRect();
  const TLiveGuard alive(this), childAlive(Child);
  if (Value == TWindowState::wsMaximized)
    if (TCustomForm* other = MaximizedChild()) SetState(other, TWindowState::wsNormal);
  if (!alive) return;
  if (childAlive) {
    Child->FWindowState = Value;
    if (Value != TWindowState::wsNormal) PlaceChild(Child);
    else if (const TChild* entry = Find(Child)) Child->SetBoundsRect(entry->NormalBounds);
  }
  if (alive && old == TWindowState::wsMinimized) ArrangeIcons();
  if (!alive) return;
  if (childAlive) Child->Invalidate();
  UpdateMenuButtons();
}

void TMDIClient::PlaceChild(TCustomForm* Child) {
  if (Child->FWindowState == TWindowState::wsMinimized) return ArrangeIcons();
  if (Child->FWindowState != TWindowState::wsMaximized) return;
  const TRect frame = Child->NonClientMargins();
  Child->SetBounds(-frame.Left, -frame.Top, ClientWidth() + frame.Left + frame.Right,
                   ClientHeight() + frame.Top + frame.Bottom);
}

// The children in the order they came, those in State only.
std::vector<TCustomForm*> TMDIClient::ChildrenIn(TWindowState State) const {
  std::vector<TCustomForm*> children;
  for (TCustomForm* child : Arrivals())
    if (child->FWindowState == State) children.push_back(child);
  return children;
}

// Placing the children one after another calls out to their OnResize, which
// may free any child or the frame with this client: each placement goes over
// the children as they were, those still there, and stops with the client.
void TMDIClient::Resize() {
  const TLiveGuard alive(this);
  TCustomControl::Resize();
  if (!alive) return;
  ForEachLiving(ChildrenIn(TWindowState::wsMaximized), [this](TCustomForm* Child) { PlaceChild(Child); }, this);
  if (alive) ArrangeIcons();
}

void TMDIClient::ArrangeIcons() {
  const int perRow = std::max(ClientWidth() / MDIIconWidth, 1);
  int index = 0;
  ForEachLiving(ChildrenIn(TWindowState::wsMinimized), [this, perRow, &index](TCustomForm* Child) {
    if (Child->FWindowState != TWindowState::wsMinimized) return;
    const int row = index / perRow;
    const int column = index % perRow;
    ++index;
    Child->SetBounds(column * MDIIconWidth, ClientHeight() - (row + 1) * kIconHeight, MDIIconWidth, kIconHeight);
  }, this);
}

// Each of Shown, in turn, made normal and set to the bounds Place gives its
// turn, then the icons lined up below.
void TMDIClient::Arrange(const std::vector<TCustomForm*>& Shown, const std::function<TRect(int Turn)>& Place) {
  const TLiveGuard alive(this);
  int turn = 0;
  ForEachLiving(Shown, [&](TCustomForm* Child) {
    const TRect bounds = Place(turn++);
    const TLiveGuard childAlive(Child);
    Child->FWindowState = TWindowState::wsNormal;
    Child->SetBoundsRect(bounds);
    if (childAlive) Child->Invalidate();
  }, this);
  if (alive) ArrangeIcons();
  if (alive) UpdateMenuButtons();
}

void TMDIClient::Cascade() {
  std::vector<TCustomForm*> shown;
  const std::vector<TCustomForm*> order = FZOrder.Living();
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if ((*it)->FWindowState != TWindowState::wsMinimized) shown.push_back(*it);
  const int count = static_cast<int>(shown.size());
  const int width = std::max(ClientWidth() - (count - 1) * kCaptionBottom, MDIIconWidth);
  const int height = std::max(ClientHeight() - (count - 1) * kCaptionBottom, 2 * kIconHeight);
  Arrange(shown, [width, height](int Turn) { return Bounds(Turn * kCaptionBottom, Turn * kCaptionBottom, width, height); });
}

void TMDIClient::Tile(TTileMode Mode) {
  std::vector<TCustomForm*> shown;
  bool icons = false;
  for (TCustomForm* child : FZOrder.Living()) {
    if (child->FWindowState == TWindowState::wsMinimized) icons = true;
    else shown.push_back(child);
  }
  if (shown.empty()) return ArrangeIcons();
  const int count = static_cast<int>(shown.size());
  const int width = ClientWidth();
  const int height = ClientHeight() - (icons ? kIconHeight : 0);
  const bool rows = Mode == TTileMode::tbHorizontal;
  const int extent = (rows ? height : width) / count;
  Arrange(shown, [=](int Turn) {
    // The last one takes what the division left over.
    const int size = Turn == count - 1 ? (rows ? height : width) - Turn * extent : extent;
    return rows ? Bounds(0, Turn * extent, width, size) : Bounds(Turn * extent, 0, size, height);
  });
}

// ---------------------------------------------------------------------------
// TMDIClient: messages

void TMDIClient::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MDIACTIVATE: {
      // The handle may be one a child had before it went or its window was
      // made again: it is matched against the living children's own, never
      // read itself.
      const auto handle = reinterpret_cast<HWND>(Message.WParam);
      for (TCustomForm* child : Arrivals())
        if (handle && child->WindowHost() == handle) {
          Activate(child);
          break;
        }
      Message.Result = 0;
      return;
    }
    case WM_MDIREFRESHMENU:
      RebuildWindowList();
      Message.Result = 0;
      return;
    case WM_DESTROY: {
      // The children's windows live inside this one; destroying one reaches
      // handlers that may free other children or the frame.
      const TLiveGuard alive(this);
      ForEachLiving(Arrivals(), [](TCustomForm* Child) {
        if (!Child->HandleAllocated()) return;
        Child->WindowHost()->Widget()->setParent(nullptr);
        Child->DestroyHandle();
      }, this);
      if (!alive) return;
      TakeOutChildWindows();
      break;
    }
    default: break;
  }
  TCustomControl::Dispatch(Message);
}

// The list, the active child or a caption changed. The frame hears of its
// maximised child and the buttons move, which reach window procedures that
// may free the frame with this client; so may making the client's window.
void TMDIClient::ChildrenChanged() {
  if (IsDestroying()) return;
  const TLiveGuard alive(this);
  UpdateMenuButtons();
  if (!alive) return;
  if (HWND handle = Handle()) PostMessage(handle, WM_MDIREFRESHMENU);
}

void TMDIClient::ClearWindowList() {
  for (const TWeakRef<TMenuItem>& item : std::exchange(FListItems, {})) delete item.Get();
}

// A separator, then "&1 Caption" for each child in the order they came; the
// active one checked. Each item (made whole first) joins the menu as a change
// of it, whose handler may free the menu, a child, or the frame with this
// client: the list stops with the menu or the client, and passes over a
// child gone.
void TMDIClient::RebuildWindowList() {
  const TLiveGuard alive(this);
  ClearWindowList();
  TMenuItem* menu = alive ? FFrame->WindowMenu() : nullptr;
  const std::vector<TCustomForm*> children = Arrivals();
  if (!menu || children.empty()) return;
  const TLiveGuard menuAlive(menu);
  const auto add = [this, menu](const String& Caption) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(Caption);
    item->FreeNotification(this);
    FListItems.push_back(item);
    return item;
  };
  std::vector<TMenuItem*> items{add("-")};
  int number = 1;
  for (TCustomForm* child : children) {
    TMenuItem* item = add(Format("&%d %s", {number++, child->Caption()}));
    item->SetTag(reinterpret_cast<std::intptr_t>(child->WindowHost()));
    item->SetRadioItem(true);
    item->SetChecked(child == ActiveChild());
    // The item keeps a link to its child, not the child's window: a child
    // gone, or its window made again, before the list is refreshed is
    // neither read nor missed.
    item->OnClick = [client = TWeakRef<TMDIClient>(this), listed = TWeakRef<TCustomForm>(child)](TObject*) {
      if (client && listed && listed->HandleAllocated())
        client->Perform(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(listed->WindowHost()));
    };
    items.push_back(item);
  }
  ForEachLiving(items, [menu, &menuAlive](TMenuItem* Item) {
    if (menuAlive) menu->Add(Item);
  }, this);
}

// The link to the child told of reads null once that child goes, as "none"
// does: whether the frame last heard of a child at all is kept apart, so
// that freeing the maximised child tells the frame it has none.
bool TMDIClient::FrameKnowsOf(const TCustomForm* Maximized) const {
  return Maximized ? FToldMaximized.Get() == Maximized : !FToldOfAny;
}

void TMDIClient::TellFrameOfMaximizedChild() {
  const TCustomForm* maximized = MaximizedChild();
  if (FrameKnowsOf(maximized) || FFrame->ComponentState().Contains(TComponentStateFlag::csDestroying)) return;
  FToldMaximized = maximized;
  FToldOfAny = maximized != nullptr;
  const TWindowPos pos{FFrame->Left(), FFrame->Top(), FFrame->Width(), FFrame->Height(),
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED};
  FFrame->Perform(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

void TMDIClient::UpdateMenuButtons() {
  const TLiveGuard alive(this);
  TellFrameOfMaximizedChild();
  if (!alive) return;
  TMenuBar* bar = FFrame->FMenuBar;
  const bool shown = MaximizedChild() && bar;
  if (!FButtons && !shown) return;
  if (!FButtons) FButtons = new TMDIButtons(this);
  if (bar && FButtons->Parent() != bar) FButtons->SetParent(bar);
  if (alive && FButtons) FButtons->SetVisible(shown);
  if (alive && FButtons) FButtons->Invalidate();
}

// ---------------------------------------------------------------------------
// TMDIClient: the children's frames

void TMDIClient::ChildWndProc(TCustomForm* Child, const TWndMethod& Previous, TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCCALCSIZE: {
      TRect& r = reinterpret_cast<TNCCalcSizeParams*>(Message.LParam)->Rgrc[0];
      r = Rect(r.Left + MDIBorderWidth, r.Top + kCaptionBottom, r.Right - MDIBorderWidth, r.Bottom - MDIBorderWidth);
      return;
    }
    case WM_NCPAINT: return PaintChildFrame(Child, reinterpret_cast<TCanvas*>(Message.WParam));
    case WM_SIZE: Message.WParam = SizeKind(Child->FWindowState); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      if (ChildMouse(Child, Message)) return;
      break;
    default: break;
  }
  // The child's own handling may free the child, or the frame and this client.
  const TLiveGuard alive(this);
  Previous(Message);
  if (!alive || !Find(Child)) return;
  if (Message.Msg == CM_FOCUSCHANGED) Activate(Child);
  if (Message.Msg == CM_TEXTCHANGED) {
    Child->Invalidate();
    ChildrenChanged();
  }
}

// A press activates the child; on the caption it drags the child or
// presses a caption button, and a double click maximises or restores.
bool TMDIClient::ChildMouse(TCustomForm* Child, TMessage& Message) {
  const TPoint client = LParamToPoint(Message.LParam);
  if (Message.Msg == WM_MOUSEMOVE || Message.Msg == WM_LBUTTONUP) {
    if (FDragged != Child) return false;
    if (Message.Msg == WM_LBUTTONUP) {
      FDragged = nullptr;
      SetCaptureControl(nullptr);
      return true;
    }
    const TPoint at = ScreenToClient(Child->ClientToScreen(client));
    Child->SetBounds(at.X - FDragOffset.X, at.Y - FDragOffset.Y, Child->Width(), Child->Height());
    return true;
  }
  // Activation calls out to both children, whose handlers may free this one
  // or the frame: the press is then spent.
  const TLiveGuard alive(this), childAlive(Child);
  Activate(Child);
  if (!alive || !childAlive) return true;
  const TPoint offset = Child->ClientOffset();
  const TPoint at{client.X + offset.X, client.Y + offset.Y};
  if (at.Y < MDIBorderWidth || at.Y >= kCaptionBottom || at.X < MDIBorderWidth ||
      at.X >= Child->Width() - MDIBorderWidth)
    return false;
  static constexpr TCaptionPart kParts[] = {TCaptionPart::cpMinimize, TCaptionPart::cpMaximize, TCaptionPart::cpClose};
  const std::array<TRect, 3> buttons = CaptionButtonRects(Child->Width());
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].Contains(at)) {
      if (Message.Msg == WM_LBUTTONDOWN) CaptionButtonClick(Child, kParts[i]);
      return true;
    }
  if (Message.Msg == WM_LBUTTONDBLCLK) {
    CaptionButtonClick(Child, TCaptionPart::cpMaximize);
  } else if (Child->FWindowState != TWindowState::wsMaximized) {
    FDragged = Child;
    FDragOffset = at;
    SetCaptureControl(Child);
  }
  return true;
}

// Minimise restores a minimised child, maximise a maximised one.
void TMDIClient::CaptionButtonClick(TCustomForm* Child, TCaptionPart Part) {
  if (!Child) return;
  const TWindowState state = Child->FWindowState;
  switch (Part) {
    case TCaptionPart::cpMinimize:
      Child->SetWindowState(state == TWindowState::wsMinimized ? TWindowState::wsNormal : TWindowState::wsMinimized);
      break;
    case TCaptionPart::cpMaximize:
      Child->SetWindowState(state == TWindowState::wsMaximized ? TWindowState::wsNormal : TWindowState::wsMaximized);
      break;
    case TCaptionPart::cpClose: Child->Close(); break;
    default: break;
  }
}

void TMDIClient::PaintChildFrame(TCustomForm* Child, TCanvas* Canvas) {
  const bool active = Child == ActiveChild();
  TRect r = Rect(0, 0, Child->Width(), Child->Height());
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(clBtnFace);
  Canvas->FillRect(r);
  DrawEdge(Canvas, r, EDGE_RAISED, BF_RECT);
  const TRect caption = Rect(MDIBorderWidth, MDIBorderWidth, Child->Width() - MDIBorderWidth, kCaptionBottom - 1);
  Canvas->Brush()->SetColor(active ? clActiveCaption : clInactiveCaption);
  Canvas->FillRect(caption);
  const std::array<TRect, 3> buttons = CaptionButtonRects(Child->Width());
  TRect text = Rect(caption.Left + 4, caption.Top, buttons[0].Left - 2, caption.Bottom);
  Canvas->Font()->Assign(Screen->MenuFont());
  Canvas->Font()->SetStyle(TFontStyles{fsBold});
  Canvas->Font()->SetColor(active ? clCaptionText : clInactiveCaptionText);
  Canvas->Brush()->SetStyle(bsClear);
  DrawText(Canvas, Child->Caption(), -1, text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  DrawCaptionButtons(Canvas, buttons, Child->FWindowState);
}
