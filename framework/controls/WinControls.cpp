#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include "framework/controls/Controls.h"
#include "framework/controls/Docking.h"
#include "framework/controls/internal/BackBuffer.h"
#include "framework/core/ScopeGuard.h"
#include "framework/controls/internal/ControlsInternal.h"
#include "framework/controls/Forms.h"
#include "framework/controls/SenderBroadcast.h"
#include "framework/core/internal/QtBridge.h"
#include "framework/controls/internal/WindowHost.h"
#include "framework/graphics/internal/GraphicsQt.h"

// ---------------------------------------------------------------------------
// Life cycle and the window

TWinControl::TWinControl(TComponent* AOwner)
    : TControl(AOwner), FPadding([this] {
        auto* part = new TPadding();
        part->OnChange = [this](TObject*) { Realign(); };
        return part;
      }) {}

// Children go with their parent, whoever owns them.
TWinControl::~TWinControl() {
  Destroying();
  ControlDestroyed(this);
  DockSiteGone(this);
  // Leaving the parent happens in ~TControl, when we no longer count as
  // windowed: the form's focus and the tab order must forget us (and the
  // children that are about to go) while we still do.
  if (Parent()) Parent()->ForgetWindowedChild(this);
  while (!FControls.empty()) {
    TControl* child = FControls.back();
    // One whose destructor runs already (and called out to the handler
    // freeing this parent) finishes by itself, as a component does; its
    // window leaves ours, which goes at once unless an event is handled.
    // One that a handler of its leaving freed is gone.
    const bool goingAlready = child->IsDestroying();
    const TLiveGuard alive(child);
    RemoveControl(child);
    if (alive)
      delete child;
    else if (goingAlready && child->WindowHost() && !TWindowHost::Dispatching())
      child->WindowHost()->Widget()->setParent(nullptr);
  }
  DestroyWindowHost();
}

// None when making the window freed this control.
HWND TWinControl::Handle() {
  const TLiveGuard alive(this);
  HandleNeeded();
  return alive ? WindowHost() : nullptr;
}

// The parent's window made (and this one with it, as its child) reaches
// window procedures put in front of theirs, which may free this control or
// any holder. A holder being freed makes no window (an MDI child has left
// its frame, window and all, by then): nor does anything inside it, which
// answers none as its holder does.
void TWinControl::HandleNeeded() {
  if (HandleAllocated()) return;
  const TLiveGuard alive(this);
  if (Parent()) Parent()->HandleNeeded();
  if (alive && !HandleAllocated() && (!Parent() || Parent()->HandleAllocated())) CreateHandle();
}

void TWinControl::CreateHandle() {
  if (HandleAllocated()) return;
  CreateWnd();
}

void TWinControl::CreateParams(TCreateParams& Params) {
  Params.Caption = Caption();
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (Visible()) Params.Style |= WS_VISIBLE;
  if (!Enabled()) Params.Style |= WS_DISABLED;
  if (TabStop()) Params.Style |= WS_TABSTOP;
  Params.X = FLeft;
  Params.Y = FTop;
  Params.Width = FWidth;
  Params.Height = FHeight;
  Params.WndParent = Parent() ? Parent()->WindowHost() : nullptr;
}

namespace {

// The children, the windowless ones first, each kind in its order.
std::vector<TControl*> WindowlessFirst(std::vector<TControl*> Children) {
  std::stable_partition(Children.begin(), Children.end(),
                        [](TControl* Child) { return !dynamic_cast<TWinControl*>(Child); });
  return Children;
}

// A control that holds others and nothing more. An MDI child is a window of
// its own inside its frame: a click activates it, as the focus coming to it
// does.
bool IsPlainContainer(const TWinControl& Control) {
  const auto* form = dynamic_cast<const TCustomForm*>(&Control);
  return Control.ControlStyle().Contains(TControlStyleFlag::csAcceptsControls) &&
         !(form && form->FormStyle() == TFormStyle::fsMDIChild);
}

// The focus comes to a window by the Tab key when it is a tab stop, and by
// a click when it can hold it and is no plain container: a click on the
// background of a group box, a panel or a form, or on a disabled control in
// one, leaves the focus where it was. A window of its own (a form) still
// takes the focus when it is activated with nothing in it to take it.
Qt::FocusPolicy FocusPolicyOf(const TWinControl& Control) {
  if (!IsPlainContainer(Control)) return Control.TabStop() ? Qt::StrongFocus : Qt::ClickFocus;
  return Control.TabStop() || !Control.Parent() ? Qt::TabFocus : Qt::NoFocus;
}

}  // namespace

void ApplyClickFocusRule(TWinControl& Control) {
  if (Control.HandleAllocated()) Control.WindowHost()->Widget()->setFocusPolicy(FocusPolicyOf(Control));
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  if ((params.Style & WS_CHILD) && !params.WndParent)
    throw EInvalidOperation(Format("Control '%s' has no parent window", {Name()}));
  // Each new window's placing, and the notice of its making, reach window
  // procedures put in front of ours, which may free this control, its
  // children or any holder up to the form.
  const TLiveGuard alive(this);
  TControl::CreateHostNow();
  if (alive) UpdateNonClientMargins();
  if (alive) Perform(WM_CREATE);
  if (!alive) return;
  // The windowless children's widgets are made first and placed together,
  // then the windowed ones': each windowless widget lies under every
  // windowed sibling as it is made, and none walks its siblings to get there
  // (PlaceWindowlessWidget), which would take time growing with the square
  // of the children. The stacking order is the one a walk for each gives.
  std::optional<TWindowlessPlacing> placing(std::in_place, *this);
  ForEachLiving(WindowlessFirst(FControls), [&placing](TControl* child) {
    if (dynamic_cast<TWinControl*>(child)) placing.reset();
    if (!child->WindowHost()) child->CreateHostNow();
  }, this);
}

HWND TWinControl::CreateWindowHost() { return TControl::CreateWindowHost(); }

// The window's kind (an MDI child moving into its frame's client, whose
// window is made then) and its placing reach window procedures that may
// free this control.
void TWinControl::ConfigureWindowHost() {
  QWidget* widget = WindowHost()->Widget();
  const TLiveGuard alive(this);
  ApplyWindowKind();
  if (!alive) return;
  TControl::ConfigureWindowHost();
  if (!alive) return;
  // A plain window shows its back buffer over all of itself: Qt need not
  // clear it first.
  if (dynamic_cast<TPlainHost*>(WindowHost())) widget->setAttribute(Qt::WA_OpaquePaintEvent, true);
  ApplyClickFocusRule(*this);
  widget->setAttribute(Qt::WA_InputMethodEnabled, true);
}

// A popup (hints, alerts, drop-downs; one with a parent is owned by the
// parent's window) gets the window kind its creation parameters ask for.
void TWinControl::ApplyWindowKind() {
  TCreateParams params;
  CreateParams(params);
  if (IsPopupWindow(params)) ApplyWindowStyles(WindowHost()->Widget(), params, Qt::FramelessWindowHint | Qt::Tool);
}

// The window's going reaches window procedures put in front of ours, and a
// focused child's window going moves the focus on, running the child's
// exit handler: either may free this control, its children, or any holder
// up to the form. The teardown stops at what is gone; a control being freed
// counts as gone already, yet its own destructor is still under way and
// its children's windows go with its own.
void TWinControl::DestroyWnd() {
  const TObject* holder = IsDestroying() ? nullptr : this;
  const TLiveGuard alive(holder);
  Perform(WM_DESTROY);
  if (holder && !alive) return;
  FBackBuffer.reset();
  ForEachLiving(FControls, [](TControl* child) {
    if (auto* windowed = dynamic_cast<TWinControl*>(child)) windowed->DestroyHandle();
    else child->DestroyWindowHost();
  }, holder);
  if (!holder || alive) DestroyWindowHost();
}

void TWinControl::DestroyHandle() {
  if (!HandleAllocated()) return;
  const bool freeing = IsDestroying();
  const TLiveGuard alive(this);
  FControlState.Include(TControlStateFlag::csDestroyingHandle);
  DestroyWnd();
  if (freeing || alive) FControlState.Exclude(TControlStateFlag::csDestroyingHandle);
}

// Destroying the window, or making it, may free this control (see
// DestroyWnd and CreateWnd).
void TWinControl::RecreateWnd() {
  if (!HandleAllocated()) return;
  const bool focused = Focused();
  const TLiveGuard alive(this);
  DestroyHandle();
  if (!alive) return;
  HandleNeeded();
  if (alive && focused && CanFocus()) SetFocus();
}

void TWinControl::CMRecreateWnd(TMessage&) { RecreateWnd(); }

void TWinControl::UpdateHostGeometry() {
  TControl::UpdateHostGeometry();
  if (HandleAllocated()) UpdateNonClientMargins();
}

// WM_NCCALCSIZE shrinks the window rectangle to the client area; the frame it
// leaves is kept as the widget's margins, and the children sit inside.
void TWinControl::UpdateNonClientMargins() {
  TNCCalcSizeParams params;
  params.Rgrc[0] = Rect(0, 0, FWidth, FHeight);
  const TLiveGuard alive(this);
  Perform(WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&params));
  if (!alive) return;
  const TRect& client = params.Rgrc[0];
  const TRect margins{client.Left, client.Top, FWidth - client.Right, FHeight - client.Bottom};
  if (margins == FNCMargins) return;
  FNCMargins = margins;
  ForEachLiving(FControls, [](TControl* child) { child->UpdateHostGeometry(); }, this);
}

void TWinControl::WMThemeChanged(TMessage& Message) {
  UpdateNonClientMargins();
  Realign();
  Invalidate();
  DefaultHandler(Message);
}

bool TWinControl::Showing() const {
  if (!Visible()) return false;
  if (Parent()) return Parent()->Showing();
  return HandleAllocated() && WindowHost()->Widget()->isVisible();
}

// The notices reach handlers (a form's OnShow and OnHide) that may free this
// control or some of its children.
void TWinControl::UpdateShowing() {
  const TLiveGuard alive(this);
  TControl::UpdateShowing();
  if (!alive) return;
  ForEachLiving(FControls, [](TControl* child) { child->UpdateShowing(); }, this);
}

void TWinControl::CMShowingChanged(TMessage& Message) {
  if (!Showing() && Focused()) {
    // The focus leaving runs OnExit, which may free the control.
    const TLiveGuard alive(this);
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
    if (!alive) return;
  }
  DefaultHandler(Message);
}

void TWinControl::CMEnabledChanged(TMessage& Message) {
  if (!Enabled() && Focused()) {
    // The focus leaving runs OnExit, which may free the control.
    const TLiveGuard alive(this);
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
    if (!alive) return;
  }
  TControl::CMEnabledChanged(Message);
}

void TWinControl::Invalidate() {
  TControl::Invalidate();
}

void TWinControl::WMEraseBkgnd(TMessage& Message) {
  auto* canvas = reinterpret_cast<TCanvas*>(Message.WParam);
  if (canvas && Color() != clNone) {
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(ClientRect());
  }
  Message.Result = 1;
}

// Children that follow their parent's colour or font take the new one.
void TWinControl::CMColorChanged(TMessage& Message) {
  TControl::CMColorChanged(Message);
  SendToChildren(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMFontChanged(TMessage& Message) {
  TControl::CMFontChanged(Message);
  SendToChildren(CM_PARENTFONTCHANGED);
}

void TWinControl::CMShowHintChanged(TMessage& Message) {
  TControl::CMShowHintChanged(Message);
  SendToChildren(CM_PARENTSHOWHINTCHANGED);
}

void TWinControl::CMBiDiModeChanged(TMessage& Message) {
  TControl::CMBiDiModeChanged(Message);
  SendToChildren(CM_PARENTBIDIMODECHANGED);
}

void TWinControl::SetCtl3D(bool Value) {
  FParentCtl3D = false;
  TakeCtl3D(Value);
}

void TWinControl::SetParentCtl3D(bool Value) {
  if (FParentCtl3D == Value) return;
  FParentCtl3D = Value;
  if (Value && Parent()) TakeCtl3D(Parent()->Ctl3D());
}

// The look (which controls drawing their own frames paint by) passes on to
// the windowed children that follow their parent's.
void TWinControl::TakeCtl3D(bool Value) {
  if (FCtl3D == Value) return;
  FCtl3D = Value;
  Invalidate();
  for (TControl* control : FControls)
    if (auto* child = dynamic_cast<TWinControl*>(control); child && child->FParentCtl3D) child->TakeCtl3D(Value);
}

TBackBuffer& TWinControl::BackBuffer() {
  if (!FBackBuffer) FBackBuffer = std::make_shared<TBackBuffer>();
  return *FBackBuffer;
}

void TWinControl::WMPaint(TMessage& Message) {
  if (Message.WParam != 0 || !Message.Native || !HandleAllocated()) return TControl::WMPaint(Message);
  Message.Native->DefaultDone = true;
  TBackBuffer::PaintWindow(*this, *WindowHost()->Widget(), static_cast<QPaintEvent*>(Message.Native->Event)->region());
}

// Each step may reach a paint handler that frees this control (or a child):
// what is gone is painted no further.
void TWinControl::PaintTo(TCanvas* DC) {
  const TLiveGuard alive(this);
  TControl::PaintTo(DC);
  if (alive) PaintControls(DC, nullptr);
  if (alive && ManagedDockSite(this)) FDockManager->PaintSite(DC);
}

void TWinControl::PaintControls(TCanvas* DC, TControl* First) {
  auto from = First ? std::find(FControls.begin(), FControls.end(), First) : FControls.begin();
  if (from != FControls.end() && First) ++from;
  const TRect clip = DC->ClipRect();
  ForEachLiving(std::vector<TControl*>(from, FControls.end()), [DC, &clip](TControl* child) {
    TRect overlap;
    if (dynamic_cast<TWinControl*>(child) || !child->Visible() || !IntersectRect(overlap, clip, child->BoundsRect()))
      return;
    const int saved = SaveDC(DC);
    OffsetViewportOrgEx(DC, child->Left(), child->Top(), nullptr);
    IntersectClipRect(DC, 0, 0, child->Width(), child->Height());
    child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC));
    RestoreDC(DC, saved);
  }, this);
}

namespace {

// A window without a menu of its own hands the keyboard's menu access on to
// the first showing, enabled control that shows menus (csMenuEvents) and
// takes it. That control runs its menu mode inside, whose command may free
// any holder up to the form: the offer ends with the container.
void OfferKeyMenu(TWinControl* Container, TMessage& Message) {
  std::vector<TControl*> children;
  for (int i = 0; i < Container->ControlCount(); ++i) children.push_back(Container->Controls(i));
  ForEachLiving(children, [&Message](TControl* control) {
    auto* child = dynamic_cast<TWinControl*>(control);
    if (Message.Result != 0 || !child || !child->Showing() || !child->Enabled()) return;
    if (child->ControlStyle().Contains(TControlStyleFlag::csMenuEvents)) DeliverMessage(child, Message);
    else OfferKeyMenu(child, Message);
  }, Container);
}

}  // namespace

void TWinControl::WMSysCommand(TMessage& Message) {
  if ((static_cast<int>(Message.WParam) & 0xFFF0) == SC_KEYMENU && !Parent()) {
    Message.Result = 0;
    const TLiveGuard alive(this);
    OfferKeyMenu(this, Message);
    if (!alive || Message.Result != 0) return;
  }
  QWidget* widget = HandleAllocated() ? WindowHost()->Widget() : nullptr;
  if (!widget || !widget->isWindow()) return DefaultHandler(Message);
  QWindow* window = widget->windowHandle();
  const int command = static_cast<int>(Message.WParam) & 0xFFF0;
  const int edge = static_cast<int>(Message.WParam) & 0xF;
  static constexpr Qt::Edges kEdges[] = {{}, Qt::LeftEdge, Qt::RightEdge, Qt::TopEdge, Qt::TopEdge | Qt::LeftEdge,
                                         Qt::TopEdge | Qt::RightEdge, Qt::BottomEdge, Qt::BottomEdge | Qt::LeftEdge,
                                         Qt::BottomEdge | Qt::RightEdge};
  switch (command) {
    case SC_MOVE:
      if (window) window->startSystemMove();
      break;
    case SC_SIZE:
      if (window && edge > 0 && edge < 9) window->startSystemResize(kEdges[edge]);
      break;
    case SC_MINIMIZE: widget->showMinimized(); break;
    case SC_MAXIMIZE: widget->showMaximized(); break;
    case SC_RESTORE: widget->showNormal(); break;
    case SC_CLOSE: Perform(WM_CLOSE); break;
    default: return DefaultHandler(Message);
  }
}

// ---------------------------------------------------------------------------
// Children

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount()) ListIndexError(Index);
  return FControls[Index];
}

namespace {

// Tells Parent's layout of a control taken in or out; false when a handler
// there freed the parent, or the control (which left the parent then).
bool TellControlChange(TWinControl* Parent, TControl* Control, bool Inserting) {
  const TLiveGuard alive(Parent);
  Parent->Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(Control), Inserting ? 1 : 0);
  if (!alive) return false;
  for (int i = Parent->ControlCount() - 1; i >= 0; --i)
    if (Parent->Controls(i) == Control) return true;
  return false;
}

}  // namespace

void TWinControl::InsertControl(TControl* AControl) {
  if (AControl->FParent == this) return;
  // Each notice below reaches window procedures put in front of ours, which
  // may free the control or this parent.
  const TLiveGuard alive(AControl), parentAlive(this);
  const TWinControl* before = AControl->FParent;
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
  // A handler that moved the control meanwhile made the later move, which
  // stands: taken in here too, it would stand in two parents. Once taken
  // in, a later move elsewhere ends this one the same way.
  if (!alive || !parentAlive || AControl->FParent != before) return;
  const auto stillHere = [&] { return alive && parentAlive && AControl->FParent == this; };
  FControls.push_back(AControl);
  AControl->FParent = this;
  if (auto* windowed = dynamic_cast<TWinControl*>(AControl)) ApplyClickFocusRule(*windowed);
  if (auto* windowed = dynamic_cast<TWinControl*>(AControl); windowed && windowed->TakesTabPlace()) InsertTab(windowed);
  AControl->UpdateAnchorRules();
  // A top-level window the window system is painting (a form docked from
  // its own paint handler) cannot become a child mid-paint, as a child
  // cannot leave it (see RemoveControl): it gives its window up, and gets a
  // new one inside this parent's.
  if (auto* windowed = dynamic_cast<TWinControl*>(AControl);
      windowed && windowed->WindowHost() && windowed->WindowHost()->InWindowBeingPainted()) {
    windowed->DestroyHandle();
    if (!stillHere()) return;
  }
  if (HandleAllocated() && !AControl->WindowHost()) {
    AControl->CreateHostNow();
  } else if (AControl->WindowHost() && !HandleAllocated()) {
    // A window cannot wait inside a parent that has none yet: left alone it
    // would stand on the screen as a window of its own. It is made again
    // inside the parent's, when the parent gets one.
    if (auto* windowed = dynamic_cast<TWinControl*>(AControl)) windowed->DestroyHandle();
    else AControl->DestroyWindowHost();
  } else if (AControl->WindowHost()) {
    AControl->WindowHost()->Widget()->setParent(WindowHost()->Widget());
    if (!dynamic_cast<TWinControl*>(AControl)) PlaceWindowlessWidget(AControl);
    AControl->UpdateHostGeometry();
    if (!stillHere()) return;
    AControl->UpdateHostVisibility();
  }
  for (unsigned notice : {CM_PARENTSHOWHINTCHANGED, CM_PARENTCOLORCHANGED, CM_PARENTFONTCHANGED,
                          CM_PARENTBIDIMODECHANGED}) {
    if (!stillHere()) return;
    AControl->Perform(notice);
  }
  if (!stillHere()) return;
  if (auto* windowed = dynamic_cast<TWinControl*>(AControl); windowed && windowed->FParentCtl3D)
    windowed->TakeCtl3D(FCtl3D);
  // The parent takes the control into its own layout, whose handlers may
  // free either.
  if (!alive || !TellControlChange(this, AControl, true)) return;
  if (AControl->Align() != TAlign::alNone) Realign();
  if (alive) AControl->UpdateShowing();
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TControl* control : FControls)
    if (control->Owner() == Root) Proc(control);
}

// Children are looked for from the last: a parent freeing its children, or
// an owner its components, goes from the last, and each is then found at
// once however many there are.
void TWinControl::RemoveControl(TControl* AControl) {
  if (std::find(FControls.rbegin(), FControls.rend(), AControl) == FControls.rend()) return;
  // The parent lays out without the control: its handlers may free either.
  if (!IsDestroying() && !TellControlChange(this, AControl, false)) return;
  // The focus leaving the child reaches its handlers, which may free either
  // of two living ones (one already going has left its own guards).
  const TLiveGuard alive(AControl), parentAlive(this);
  const bool bothLiving = alive && parentAlive;
  if (auto* windowed = dynamic_cast<TWinControl*>(AControl)) ForgetWindowedChild(windowed);
  if (bothLiving && !(alive && parentAlive)) return;
  // An exit handler that moved the control made the later move, which
  // stands: the control has left this parent already.
  if (AControl->FParent != this) return;
  if (const auto at = std::find(FControls.rbegin(), FControls.rend(), AControl); at != FControls.rend())
    FControls.erase(std::next(at).base());
  AControl->FParent = nullptr;
  if (auto* windowed = dynamic_cast<TWinControl*>(AControl); windowed && !windowed->IsDestroying())
    ApplyClickFocusRule(*windowed);
  // A handler reached from here that took the control into a parent made
  // the later move, which stands: its window and its showing are that
  // parent's, and this one is still told it lost the control.
  const auto movedOn = [&] { return alive && AControl->FParent; };
  if (AControl->WindowHost() && !AControl->IsDestroying()) {
    AControl->WindowHost()->Widget()->hide();
    // Hidden, it gives up the focus, whose handlers may free either of them:
    // a child that stays takes its window out of a parent that went.
    if (bothLiving && !alive) return;
    const bool parentWent = bothLiving && !parentAlive;
    // A child leaving a parent that goes goes too: its window stays inside
    // the parent's until both go, for the window system may be in the midst
    // of showing them (a paint handler freed the parent).
    // A window in a top-level window the window system is painting cannot
    // leave it until the paint is shown there: the control gives its window
    // up instead (it gets a new one where it comes to), which reaches window
    // procedures and exit handlers that may free either of them.
    if (!movedOn() && (parentWent || !IsDestroying())) {
      TWindowHost* host = AControl->WindowHost();
      if (!host->InWindowBeingPainted()) host->Widget()->setParent(nullptr);
      else if (auto* windowed = dynamic_cast<TWinControl*>(AControl)) windowed->DestroyHandle();
      else AControl->DestroyWindowHost();
      if (!alive) return;
      if (!parentAlive && !movedOn()) return AControl->UpdateShowing();
    }
  }
  // One that came back here was taken in anew, and that was told.
  if (parentAlive && !IsDestroying() && !(movedOn() && AControl->FParent == this)) {
    const bool aligned = AControl->Align() != TAlign::alNone;
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    if (!parentAlive) return;
    if (aligned) Realign();
  }
  if (movedOn()) return;
  if (bothLiving ? alive.Alive() : !AControl->IsDestroying()) AControl->UpdateShowing();
}

void TWinControl::ForgetWindowedChild(TWinControl* Child) {
  TCustomForm* form = IsDestroying() ? nullptr : GetParentForm(this);
  const TLiveGuard alive(this);
  if (form && !form->IsDestroying()) form->DefocusControl(Child, true);
  // The focus leaving may have freed this parent.
  if (form && !alive) return;
  RemoveTab(Child);
}

bool TWinControl::ContainsControl(const TControl* Control) const {
  for (const TControl* parent = Control; parent; parent = parent->Parent())
    if (parent == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls) const {
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* child = *it;
    if (!child->Visible() || (!AllowDisabled && !child->Enabled())) continue;
    if (!AllowWinControls && dynamic_cast<TWinControl*>(child)) continue;
    if (child->BoundsRect().Contains(Pos) && child->Perform(CM_HITTEST, 0, PointToLParam({Pos.X - child->Left(), Pos.Y - child->Top()})) != 0)
      return child;
  }
  return nullptr;
}

// A child's handler may free other children, or this control.
void TWinControl::Broadcast(TMessage& Message) { BroadcastFrom(nullptr, this, Message); }

// ---------------------------------------------------------------------------
// Alignment

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
  if (FAlignLevel > 0) --FAlignLevel;
  if (FAlignLevel == 0 && FControlState.Contains(TControlStateFlag::csAlignmentNeeded)) Realign();
}

// The parent's layout the control asks for may free it.
void TWinControl::Loaded() {
  const TLiveGuard alive(this);
  TControl::Loaded();
  if (alive && FControlState.Contains(TControlStateFlag::csAlignmentNeeded)) Realign();
}

namespace {
// How many times one layout is made again for the wishes its own children's
// handlers make: a handler that hides a sibling on every resize would ask
// for ever.
constexpr int MaxAlignPasses = 8;
}  // namespace

bool TWinControl::CanAlignNow() const { return FAlignLevel == 0 && !IsLoading() && !IsDestroying() && !FAligning; }

// A child placed may reach an OnResize that hides, shows or realigns a
// sibling: the layout asked for then is made once this one ends, on what is
// there, so the space the sibling leaves is taken again.
void TWinControl::Realign() {
  FControlState.Include(TControlStateFlag::csAlignmentNeeded);
  const TLiveGuard alive(this);
  for (int pass = 0; pass < MaxAlignPasses && alive && CanAlignNow() &&
                     FControlState.Contains(TControlStateFlag::csAlignmentNeeded);
       ++pass) {
    FControlState.Exclude(TControlStateFlag::csAlignmentNeeded);
    AlignOnce();
  }
}

// A child placed may reach an OnResize that frees this control.
void TWinControl::AlignOnce() {
  TRect rect = ClientRect();
  AdjustClientRect(rect);
  FPadding->Apply(rect);
  const TLiveFlag aligning(this, FAligning);
  AlignControls(nullptr, rect);
}

void TWinControl::AdjustClientRect(TRect&) {}

void ApplyAnchors(TControl* Control, const TSize& ParentClient) {
  if (!Control->FAnchorRulesValid) return;
  const TRect base = Control->FAnchorBounds;
  const int dx = ParentClient.cx - Control->FAnchorParentSize.cx;
  const int dy = ParentClient.cy - Control->FAnchorParentSize.cy;
  const TAnchors anchors = Control->Anchors();
  auto place = [](int start, int size, int delta, bool nearEdge, bool farEdge, int& newStart, int& newSize) {
    newStart = start;
    newSize = size;
    if (nearEdge && farEdge) newSize = size + delta;
    else if (farEdge) newStart = start + delta;
    else if (!nearEdge) newStart = start + delta / 2;
  };
  int left, width, top, height;
  place(base.Left, base.Width(), dx, anchors.Contains(TAnchorKind::akLeft), anchors.Contains(TAnchorKind::akRight), left, width);
  place(base.Top, base.Height(), dy, anchors.Contains(TAnchorKind::akTop), anchors.Contains(TAnchorKind::akBottom), top, height);
  Control->SetBounds(left, top, width, height);
}

// The framework's order: top, bottom, left, right, then client, each group
// in the order of its controls' positions along the edge it docks to.
// Placing a child may reach an OnResize that frees it, another child, this
// control or its form: the children still there are placed, as long as this
// control is.
void TWinControl::AlignControls(TControl*, TRect& Rect) {
  const TSize client{ClientWidth(), ClientHeight()};
  const TLiveGuard alive(this);
  ForEachLiving(FControls, [&client](TControl* child) {
    if (child->Visible() && child->Align() == TAlign::alNone) ApplyAnchors(child, client);
  }, this);
  // Each group is gathered only while this control is there, from the
  // children still there.
  const auto placeEach = [this, &alive](TAlign Align, auto Key, auto Place) {
    if (!alive) return;
    std::vector<TControl*> group;
    for (TControl* child : FControls)
      if (child->Visible() && child->Align() == Align) group.push_back(child);
    std::stable_sort(group.begin(), group.end(), [&](TControl* a, TControl* b) { return Key(a) < Key(b); });
    ForEachLiving(group, Place, this);
  };
  placeEach(TAlign::alTop, [](TControl* c) { return c->Top(); }, [&Rect](TControl* c) {
    const TLiveGuard placed(c);
    c->SetBounds(Rect.Left, Rect.Top, Rect.Width(), c->Height());
    if (placed) Rect.Top += c->Height();
  });
  placeEach(TAlign::alBottom, [](TControl* c) { return -(c->Top() + c->Height()); }, [&Rect](TControl* c) {
    const TLiveGuard placed(c);
    c->SetBounds(Rect.Left, Rect.Bottom - c->Height(), Rect.Width(), c->Height());
    if (placed) Rect.Bottom -= c->Height();
  });
  placeEach(TAlign::alLeft, [](TControl* c) { return c->Left(); }, [&Rect](TControl* c) {
    const TLiveGuard placed(c);
    c->SetBounds(Rect.Left, Rect.Top, c->Width(), Rect.Height());
    if (placed) Rect.Left += c->Width();
  });
  placeEach(TAlign::alRight, [](TControl* c) { return -(c->Left() + c->Width()); }, [&Rect](TControl* c) {
    const TLiveGuard placed(c);
    c->SetBounds(Rect.Right - c->Width(), Rect.Top, c->Width(), Rect.Height());
    if (placed) Rect.Right -= c->Width();
  });
  placeEach(TAlign::alClient, [](TControl*) { return 0; }, [&Rect](TControl* c) {
    c->SetBounds(Rect.Left, Rect.Top, std::max(Rect.Width(), 0), std::max(Rect.Height(), 0));
  });
  if (alive && ManagedDockSite(this)) FDockManager->ResetBounds(false);
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

TRect TWinControl::GetClientRect() const {
  return Rect(0, 0, std::max(FWidth - FNCMargins.Left - FNCMargins.Right, 0),
              std::max(FHeight - FNCMargins.Top - FNCMargins.Bottom, 0));
}

void TWinControl::WMSize(TMessage& Message) {
  const TLiveGuard alive(this);
  UpdateNonClientMargins();
  if (alive) Realign();
  if (alive) TControl::WMSize(Message);
}

// ---------------------------------------------------------------------------
// Messages

namespace {
TPrintClientWrap& PrintClientWrap() {
  static TPrintClientWrap wrap;
  return wrap;
}
}  // namespace

void SetPrintClientWrap(TPrintClientWrap Wrap) { PrintClientWrap() = std::move(Wrap); }

void TWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PRINTCLIENT:
      if (PrintClientWrap()) return PrintClientWrap()(this, Message, [&] { WMPrintClient(Message); });
      return WMPrintClient(Message);
    case WM_NCCALCSIZE: return WMNCCalcSize(Message);
    case WM_NCPAINT: return WMNCPaint(Message);
    case WM_THEMECHANGED: return WMThemeChanged(Message);
    case WM_SETFOCUS: return WMSetFocus(Message);
    case WM_KILLFOCUS: return WMKillFocus(Message);
    case WM_KEYDOWN: return WMKeyDown(Message);
    case WM_KEYUP: return WMKeyUp(Message);
    case WM_CHAR: return WMChar(Message);
    case WM_SYSKEYDOWN: return WMSysKeyDown(Message);
    case WM_SYSKEYUP: return WMSysKeyUp(Message);
    case WM_SYSCHAR: return WMSysChar(Message);
    case WM_GETDLGCODE: return WMGetDlgCode(Message);
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: return CNKeyDown(Message);
    case CN_CHAR:
    case CN_SYSCHAR: return CNChar(Message);
    case CM_ENTER: return CMEnter(Message);
    case CM_EXIT: return CMExit(Message);
    case CM_CONTROLCHANGE: return CMControlChange(Message);
    case CM_CONTROLLISTCHANGE: return CMControlListChange(Message);
    case CM_RECREATEWND: return CMRecreateWnd(Message);
    case WM_SYSCOMMAND: return WMSysCommand(Message);
    case CM_DOCKCLIENT: return CMDockClient(Message);
    case CM_UNDOCKCLIENT: return CMUnDockClient(Message);
    case CM_DOCKNOTIFICATION: return CMDockNotification(Message);
    default: return TControl::Dispatch(Message);
  }
}

void TWinControl::DefaultHandler(TMessage& Message) { TControl::DefaultHandler(Message); }

// Every control of the form learns of a focus change; a child's handling of
// it may free this control.
void TWinControl::CMFocusChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  SendToChildren(Message.Msg, Message.WParam, Message.LParam);
  if (alive) DefaultHandler(Message);
}

// Unhandled dialog notices go on to the children until one takes them.
void TWinControl::CMDialogChar(TMessage& Message) { Broadcast(Message); }
void TWinControl::CMDialogKey(TMessage& Message) { Broadcast(Message); }

// ---------------------------------------------------------------------------
// Focus and tab order

void TWinControl::SetTabStop(bool Value) {
  if (FTabStop == Value) return;
  FTabStop = Value;
  ApplyClickFocusRule(*this);
  Perform(CM_TABSTOPCHANGED);
}

void TWinControl::InsertTab(TWinControl* Control) { FTabList.push_back(Control); }

void TWinControl::RemoveTab(TWinControl* Control) {
  FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), Control), FTabList.end());
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->FTabList;
  const auto at = std::find(list.begin(), list.end(), this);
  return at == list.end() ? -1 : static_cast<int>(at - list.begin());
}

// A place read from a resource waits until the parent has read all its
// children (TakeReadTabOrders).
void TWinControl::SetTabOrder(int Value) {
  if (ComponentState().Contains(TComponentStateFlag::csReading))
    FReadTabOrder = Value;
  else
    MoveTab(Value);
}

void TWinControl::MoveTab(int Value) {
  const int current = TabOrder();
  if (current < 0) return;
  auto& list = Parent()->FTabList;
  const int count = static_cast<int>(list.size());
  if (Value < 0 || Value >= count) Value = count - 1;
  if (Value == current) return;
  list.erase(list.begin() + current);
  list.insert(list.begin() + Value, this);
}

void TWinControl::ReadState(TReader* Reader) {
  const TLiveGuard alive(this);
  TControl::ReadState(Reader);
  if (!alive) return;
  TakeReadTabOrders();
  // A control read on its own, not as a child of a window being read.
  const bool parentReading = Parent() && Parent()->ComponentState().Contains(TComponentStateFlag::csReading);
  if (FReadTabOrder && !parentReading) MoveTab(*std::exchange(FReadTabOrder, std::nullopt));
}

// The children move to their places in the order of the places (-1, the
// last place, after the others): a child moved to its place leaves the
// places before it as they are.
void TWinControl::TakeReadTabOrders() {
  std::vector<TWinControl*> placed;
  for (TWinControl* child : FTabList)
    if (child->FReadTabOrder) placed.push_back(child);
  const auto place = [](const TWinControl* Child) {
    return *Child->FReadTabOrder < 0 ? std::numeric_limits<int>::max() : *Child->FReadTabOrder;
  };
  std::stable_sort(placed.begin(), placed.end(),
                   [&](const TWinControl* A, const TWinControl* B) { return place(A) < place(B); });
  for (TWinControl* child : placed) child->MoveTab(*std::exchange(child->FReadTabOrder, std::nullopt));
}

bool TWinControl::CanFocus() const {
  const TCustomForm* form = GetParentForm(this);
  if (!form) return false;
  for (const TWinControl* control = this; control; control = control->Parent()) {
    if (!control->Visible() || !control->Enabled()) return false;
    if (control == form) break;
  }
  return true;
}

bool TWinControl::Focused() const { return FocusedControl() == this; }

void TWinControl::SetFocus() {
  TCustomForm* form = GetParentForm(this);
  if (!form) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  form->FocusControl(this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
  for (TWinControl* control : FTabList) {
    List.push_back(control);
    control->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  const int count = static_cast<int>(list.size());
  int start = static_cast<int>(std::find(list.begin(), list.end(), CurControl) - list.begin());
  if (start == count) start = GoForward ? count - 1 : 0;
  int index = start;
  for (int step = 0; step < count; ++step) {
    index = GoForward ? (index + 1) % count : (index + count - 1) % count;
    TWinControl* candidate = list[index];
    if (candidate == CurControl) break;
    if (!candidate->CanFocus()) continue;
    if (CheckTabStop && !candidate->TabStop()) continue;
    if (CheckParent && candidate->Parent() != this) continue;
    return candidate;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) next->SetFocus();
}

void TWinControl::SelectFirst() {
  TCustomForm* form = GetParentForm(this);
  TWinControl* current = form ? form->ActiveControl() : nullptr;
  if (TWinControl* first = FindNextControl(nullptr, true, true, false)) first->SetFocus();
  else if (current == nullptr && CanFocus()) SetFocus();
}

void TWinControl::WMSetFocus(TMessage& Message) {
  const TLiveGuard alive(this);
  if (TCustomForm* form = GetParentForm(this)) form->SetFocusedControl(this);
  if (alive) DefaultHandler(Message);
}

void TWinControl::WMKillFocus(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::CMEnter(TMessage&) { DoEnter(); }
void TWinControl::CMExit(TMessage&) { DoExit(); }

void TWinControl::DoEnter() {
  Fire(OnEnter, this);
}

void TWinControl::DoExit() {
  Fire(OnExit, this);
}

// ---------------------------------------------------------------------------
// Keys

void TWinControl::KeyDown(int& Key, TShiftState Shift) {
  Fire(OnKeyDown, this, Key, Shift);
}

void TWinControl::KeyUp(int& Key, TShiftState Shift) {
  Fire(OnKeyUp, this, Key, Shift);
}

void TWinControl::KeyPress(char32_t& Key) {
  Fire(OnKeyPress, this, Key);
}

// The form sees the key first when it previews keys (FormStep run on the
// form); then Step, the control's own key event, which may change or clear
// the key. True: the key was swallowed, as it is by a handler that frees the
// control (or its form), so that nothing goes on with it.
bool TWinControl::RunKeyEvent(TMessage& Message, bool (TWinControl::*FormStep)(TMessage&),
                              const std::function<void(int& Key)>& Step) {
  const TLiveGuard alive(this);
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview() && (static_cast<TWinControl*>(form)->*FormStep)(Message)) return true;
  if (!alive) return true;
  int key = static_cast<int>(Message.WParam);
  Step(key);
  Message.WParam = key;
  return key == 0 || !alive;
}

bool TWinControl::DoKeyDown(TMessage& Message) {
  const TShiftState shift = KeyDataToShiftState(static_cast<int>(Message.LParam));
  return RunKeyEvent(Message, &TWinControl::DoKeyDown, [&](int& key) { KeyDown(key, shift); });
}

bool TWinControl::DoKeyUp(TMessage& Message) {
  const TShiftState shift = KeyDataToShiftState(static_cast<int>(Message.LParam));
  return RunKeyEvent(Message, &TWinControl::DoKeyUp, [&](int& key) { KeyUp(key, shift); });
}

bool TWinControl::DoKeyPress(TMessage& Message) {
  return RunKeyEvent(Message, &TWinControl::DoKeyPress, [&](int& key) {
    char32_t character = static_cast<char32_t>(key);
    KeyPress(character);
    key = static_cast<int>(character);
  });
}

void TWinControl::WMKeyDown(TMessage& Message) {
  if (!DoKeyDown(Message)) DefaultHandler(Message);
}

void TWinControl::WMSysKeyDown(TMessage& Message) {
  if (!DoKeyDown(Message)) DefaultHandler(Message);
}

void TWinControl::WMKeyUp(TMessage& Message) {
  if (!DoKeyUp(Message)) DefaultHandler(Message);
}

void TWinControl::WMSysKeyUp(TMessage& Message) {
  if (!DoKeyUp(Message)) DefaultHandler(Message);
}

void TWinControl::WMChar(TMessage& Message) {
  if (!DoKeyPress(Message)) DefaultHandler(Message);
}

// Before a key reaches the control: the application's short cuts, then the
// dialog keys (Tab, arrows, Return, Escape) the control does not want, which
// go to its form as CM_DIALOGKEY. DLGC_WANTALLKEYS wants Return and Escape,
// not Tab (a memo asks for Tab on its own). Alt and F10, the keys that lead
// into a form's menus or key tips, go to the form whatever the control wants.
// Result 1 means the key was taken.
void TWinControl::CNKeyDown(TMessage& Message) {
  Message.Result = 1;
  if (Application && Application->IsShortCut(Message)) return;
  const int key = static_cast<int>(Message.WParam);
  int mask = 0;
  switch (key) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    default: break;
  }
  const bool menuKey = key == VK_MENU || key == VK_F10;
  if (menuKey || (mask != 0 && (Perform(WM_GETDLGCODE) & mask) == 0)) {
    TCustomForm* form = GetParentForm(this);
    if (form && form->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0) return;
  }
  Message.Result = 0;
}

// A character with Alt, or one the control does not want, is offered to the
// form's controls as an accelerator (CM_DIALOGCHAR) first.
void TWinControl::CNChar(TMessage& Message) {
  Message.Result = 0;
  const bool alt = Message.Msg == CN_SYSCHAR || (Message.LParam & KF_ALTDOWN_BIT) != 0;
  if (!alt && (Perform(WM_GETDLGCODE) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) != 0) return;
  TCustomForm* form = GetParentForm(this);
  if (form && form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0) Message.Result = 1;
}

void PaintOverNativeWindow(TWinControl* Control, const TMessage& Message, const std::function<void(TCanvas*)>& Paint) {
  if (!Message.Native || !Message.Native->Event || Message.Native->Event->type() != QEvent::Paint) return;
  if (!Control->HandleAllocated()) return;
  QPainter painter(Control->WindowHost()->Widget());
  TCanvas canvas;
  BindCanvasPainter(canvas, &painter);
  try {
    Paint(&canvas);
  } catch (...) {
    UnbindCanvasPainter(canvas);
    throw;
  }
  UnbindCanvasPainter(canvas);
}
