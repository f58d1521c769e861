// Docking: dock clients, dock sites, the floating host window, the dock
// drag and the framework's dock manager.

#include "framework/controls/Docking.h"

#include "framework/controls/internal/ControlsInternal.h"
#include "framework/graphics/GdiDraw.h"

void DockDragGone(TControl* Control);

// The framework's side of docking, with access to both classes' state.
struct TDocking {
  static void Join(TWinControl* Site, TControl* Client) { Site->FDockClients.push_back(Client); }
  static void Leave(TWinControl* Site, TControl* Client) {
    std::erase(Site->FDockClients, Client);
    if (Site->FDockManager) Site->FDockManager->RemoveControl(Client);
  }
  static void SetHost(TControl* Client, TWinControl* Site) { Client->FHostDockSite = Site; }
  static bool ManagerInUse(const TWinControl* Site) {
    return Site->FDockSite && Site->FUseDockManager && Site->FDockManager;
  }
  static void UpdateManager(TWinControl* Site) {
    const bool wanted = Site->FDockSite && Site->FUseDockManager;
    if (wanted && !Site->FDockManager) Site->FDockManager = Site->CreateDockManager();
    else if (!wanted && Site->FDockClients.empty()) Site->FDockManager.reset();
  }
  static void ClientGone(TControl* Client) {
    DockDragGone(Client);
    TWinControl* site = std::exchange(Client->FHostDockSite, nullptr);
    if (!site) return;
    Leave(site, Client);
    site->DoRemoveDockClient(Client);
  }
  static void SiteGone(TWinControl* Site) {
    Site->FDockManager.reset();
    for (TControl* client : Site->FDockClients) client->FHostDockSite = nullptr;
    Site->FDockClients.clear();
  }
  static bool UnDock(TWinControl* Site, TWinControl* NewTarget, TControl* Client) {
    return Site->DoUnDock(NewTarget, Client);
  }
  static void Drop(TWinControl* Site, TDragDockObject* Object, const TPoint& ClientPos) {
    Site->DockDrop(Object, ClientPos.X, ClientPos.Y);
  }
  static void Over(TWinControl* Site, TDragDockObject* Object, const TPoint& ClientPos, TDragState State,
                   bool& Accept) {
    Site->DockOver(Object, ClientPos.X, ClientPos.Y, State, Accept);
  }
  static void SiteInfo(TWinControl* Site, TControl* Client, TRect& Influence, const TPoint& Pos, bool& CanDock) {
    Site->GetSiteInfo(Client, Influence, Pos, CanDock);
  }
  static void StartDock(TControl* Client, TDragDockObject*& Object) { Client->DoStartDock(Object); }
  static void EndDock(TControl* Client, TObject* Target, int X, int Y) { Client->DoEndDock(Target, X, Y); }
  static TWinControl* FloatingSite(TControl* Client, const TRect& Bounds) {
    return Client->CreateFloatingDockSite(Bounds);
  }
};

void ControlDockGone(TControl* Control) { TDocking::ClientGone(Control); }
void DockSiteGone(TWinControl* Site) { TDocking::SiteGone(Site); }
void NotifyDockHost(TControl* Control, TMessage& Message) {
  if (TWinControl* site = Control->HostDockSite())
    site->Perform(CM_DOCKNOTIFICATION, reinterpret_cast<WPARAM>(Control), reinterpret_cast<LPARAM>(&Message));
}
bool ManagedDockSite(const TWinControl* Site) { return TDocking::ManagerInUse(Site); }

namespace {

TRect ScreenClientRect(const TControl* Control) {
  const TPoint origin = Control->ClientOrigin();
  return Bounds(origin.X, origin.Y, Control->ClientWidth(), Control->ClientHeight());
}

TRect OffsetBy(TRect R, int DX, int DY) {
  R.Left += DX;
  R.Right += DX;
  R.Top += DY;
  R.Bottom += DY;
  return R;
}

// Docks the object's control where the object says (its target, else
// floating at its rectangle) once the control's current site lets it go.
bool DockAsPlanned(TDragDockObject& Object, const TPoint& ScreenPos) {
  TControl* control = Object.Control();
  // The undock handlers may free the control or the site it goes to.
  const TLiveGuard controlAlive(control), targetAlive(Object.DragTarget);
  if (TWinControl* host = control->HostDockSite())
    if (!TDocking::UnDock(host, Object.DragTarget, control)) return false;
  if (!controlAlive || (Object.DragTarget && !targetAlive)) return false;
  if (Object.DragTarget) TDocking::Drop(Object.DragTarget, &Object, Object.DragTarget->ScreenToClient(ScreenPos));
  else control->ManualFloat(Object.DockRect);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Dock clients

bool TControl::ManualDock(TWinControl* NewDockSite, TControl* DropControl, TAlign ControlSide) {
  TDragDockObject object(this);
  object.DragTarget = NewDockSite;
  object.DropOnControl = DropControl;
  object.DropAlign = ControlSide;
  object.DockRect = NewDockSite ? ScreenClientRect(NewDockSite) : Bounds(ClientOrigin().X, ClientOrigin().Y, FWidth, FHeight);
  return DockAsPlanned(object, object.DockRect.TopLeft());
}

bool TControl::ManualFloat(const TRect& ScreenPos) {
  if (auto* form = dynamic_cast<TCustomForm*>(this)) {
    form->SetParent(nullptr);
    Dock(nullptr, ScreenPos);
    form->SetBounds(ScreenPos.Left, ScreenPos.Top, ScreenPos.Width(), ScreenPos.Height());
    form->Show();
    return true;
  }
  if (auto* host = dynamic_cast<TCustomDockForm*>(FHostDockSite.Get())) {
    host->SetBounds(ScreenPos.Left, ScreenPos.Top, host->Width(), host->Height());
    return true;
  }
  TWinControl* host = TDocking::FloatingSite(this, ScreenPos);
  const TLiveGuard hostAlive(host);
  Dock(host, Rect(0, 0, ScreenPos.Width(), ScreenPos.Height()));
  if (hostAlive) host->Show();
  return true;
}

bool TControl::Floating() const {
  if (dynamic_cast<TCustomDockForm*>(FHostDockSite.Get())) return true;
  return !FHostDockSite && !FParent && dynamic_cast<const TCustomForm*>(this);
}

// The old site's notice and the placement on each site call out to handlers
// (the sites' and the clients' OnResize among them), which may free this
// client, either site or what holds them: what is gone is left out.
void TControl::Dock(TWinControl* NewDockSite, const TRect& ARect) {
  TWinControl* old = FHostDockSite;
  if (old == NewDockSite) {
    if (NewDockSite) SetBoundsRect(ARect);
    return;
  }
  const TLiveGuard alive(this), oldAlive(old), newAlive(NewDockSite);
  if (old) {
    old->Perform(CM_UNDOCKCLIENT, reinterpret_cast<WPARAM>(NewDockSite), reinterpret_cast<LPARAM>(this));
    if (alive && oldAlive) TDocking::Leave(old, this);
    if (!alive) return;
  }
  FHostDockSite = newAlive ? NewDockSite : nullptr;
  if (FHostDockSite) {
    TDocking::Join(NewDockSite, this);
    NewDockSite->DoAddDockClient(this, ARect);
  }
  if (alive && old && oldAlive) old->DoRemoveDockClient(this);
}

void TControl::DoStartDock(TDragDockObject*& DragObject) {
  Fire(OnStartDock, this, DragObject);
}

void TControl::DoEndDock(TObject* Target, int X, int Y) {
  Fire(OnEndDock, this, Target, X, Y);
}

TWinControl* TControl::CreateFloatingDockSite(const TRect& Bounds) {
  auto* host = new TCustomDockForm(Application);
  host->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
  host->SetClientSize({Bounds.Width(), Bounds.Height()});
  return host;
}

// ---------------------------------------------------------------------------
// Dock sites

void TWinControl::SetDockSite(bool Value) {
  if (FDockSite == Value) return;
  FDockSite = Value;
  TDocking::UpdateManager(this);
}

void TWinControl::SetUseDockManager(bool Value) {
  if (FUseDockManager == Value) return;
  FUseDockManager = Value;
  TDocking::UpdateManager(this);
}

std::unique_ptr<IDockManager> TWinControl::CreateDockManager() { return std::make_unique<TDockTree>(this); }

void TWinControl::DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) {
  if (TDocking::ManagerInUse(this))
    FDockManager->PositionDockRect(Source->Control(), Source->DropOnControl, Source->DropAlign, Source->DockRect);
  else {  // the client lands where the mouse lets it go
    const TPoint at = ClientToScreen({X, Y});
    Source->DockRect = Bounds(at.X, at.Y, Source->Control()->Width(), Source->Control()->Height());
  }
  Fire(OnDockOver, this, Source, X, Y, State, Accept);
}

// The client leaving its old site runs that site's handlers, which may free
// this site.
void TWinControl::DockDrop(TDragDockObject* Source, int X, int Y) {
  const TLiveGuard alive(this);
  Perform(CM_DOCKCLIENT, reinterpret_cast<WPARAM>(Source), PointToLParam({X, Y}));
  if (alive) Fire(OnDockDrop, this, Source, X, Y);
}

void TWinControl::DoAddDockClient(TControl* Client, const TRect& ARect) {
  Client->SetParent(this);
  Client->SetBoundsRect(ARect);
}

void TWinControl::DoRemoveDockClient(TControl*) {}

bool TWinControl::DoUnDock(TWinControl* NewTarget, TControl* Client) {
  bool allow = true;
  Fire(OnUnDock, this, Client, NewTarget, allow);
  return allow;
}

void TWinControl::GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock) {
  Fire(OnGetSiteInfo, this, Client, InfluenceRect, MousePos, CanDock);
}

// Docking the client calls out to its handlers and the sites', which may
// free the client or this site: the manager takes only a client still here.
void TWinControl::CMDockClient(TMessage& Message) {
  Message.Result = 0;
  auto* object = reinterpret_cast<TDragDockObject*>(Message.WParam);
  TControl* client = object->Control();
  const TPoint origin = ClientOrigin();
  const TRect r = OffsetBy(object->DockRect, -origin.X, -origin.Y);
  const TLiveGuard alive(this), clientAlive(client);
  client->Dock(this, Rect(r.Left, r.Top, r.Left + client->Width(), r.Top + client->Height()));
  if (!alive || !clientAlive || client->HostDockSite() != this) return;
  if (TDocking::ManagerInUse(this)) FDockManager->InsertControl(client, object->DropAlign, object->DropOnControl);
}

void TWinControl::CMUnDockClient(TMessage& Message) { Message.Result = 0; }

// ---------------------------------------------------------------------------
// The dock drag: the client follows the mouse from site to site and lands
// where the mouse is let go (floating when no site takes it).

namespace {

// The source reads null once it starts going (DockDragGone ends the drag).
struct TDockDrag {
  TWeakRef<TControl> Source;
  std::unique_ptr<TDragDockObject> Own;
  TDragDockObject* Object = nullptr;
};

TDockDrag& CurrentDockDrag() {
  static TDockDrag drag;
  return drag;
}

bool Contains(const TControl* Outer, const TControl* Inner) {
  for (const TControl* c = Inner; c; c = c->Parent())
    if (c == Outer) return true;
  return false;
}

// The innermost dock site under the mouse that takes the client. A site's
// handler may free the site, what holds it or the client: then no site
// takes it for this move (the next move looks again).
TWinControl* SiteTaking(TControl* Client, const TPoint& ScreenPos) {
  const TLiveGuard clientAlive(Client);
  for (TControl* c = FindDragTarget(ScreenPos, false); c; c = c->Parent()) {
    auto* site = dynamic_cast<TWinControl*>(c);
    if (!site || !site->DockSite() || Contains(Client, site)) continue;
    TRect influence = ScreenClientRect(site);
    InflateRect(influence, 10, 10);
    bool canDock = true;
    const TLiveGuard siteAlive(site);
    TDocking::SiteInfo(site, Client, influence, ScreenPos, canDock);
    if (!siteAlive || !clientAlive) return nullptr;
    if (canDock && PtInRect(influence, ScreenPos)) return site;
  }
  return nullptr;
}

}  // namespace

void DockDragGone(TControl* Control) {
  TDockDrag& drag = CurrentDockDrag();
  if (drag.Source.Names(Control)) drag = TDockDrag{};
  else if (drag.Object) drag.Object->DragTarget.Forget(Control);
}

void StartDockDrag(TControl* Source) {
  TDockDrag& drag = CurrentDockDrag();
  drag.Source = Source;
  drag.Own = std::make_unique<TDragDockObject>(Source);
  TDragDockObject* object = drag.Own.get();
  TDocking::StartDock(Source, object);
  if (drag.Source != Source) return;  // freed by its start handler
  drag.Object = object ? object : drag.Own.get();
}

void DockDragMoved(const TPoint& ScreenPos) {
  TDockDrag& drag = CurrentDockDrag();
  if (!drag.Object) return;
  TDragDockObject& object = *drag.Object;
  // The sites' handlers may free a site or the source, or end the drag, which
  // takes its object with it.
  const auto dragGoesOn = [&] { return drag.Object == &object; };
  TWinControl* site = SiteTaking(drag.Source, ScreenPos);
  if (!dragGoesOn()) return;
  const TLiveGuard siteAlive(site);
  if (object.DragTarget && object.DragTarget != site) {
    bool ignored = true;
    TDocking::Over(object.DragTarget, &object, object.DragTarget->ScreenToClient(ScreenPos), TDragState::dsDragLeave,
                   ignored);
    if (!dragGoesOn()) return;
  }
  const TDragState state = site == object.DragTarget ? TDragState::dsDragMove : TDragState::dsDragEnter;
  object.DragTarget = nullptr;
  bool accept = true;
  if (site && siteAlive) TDocking::Over(site, &object, site->ScreenToClient(ScreenPos), state, accept);
  if (!dragGoesOn()) return;
  if (site && siteAlive && accept) {
    object.DragTarget = site;
    return;
  }
  const TControl* source = drag.Source;
  object.DockRect = Bounds(ScreenPos.X, ScreenPos.Y, source->Width(), source->Height());
}

void EndDockDrag(bool Drop) {
  TDockDrag ended = std::move(CurrentDockDrag());
  CurrentDockDrag() = TDockDrag{};
  if (!ended.Object) return;
  const TPoint screen = GetCursorPos();
  TWinControl* target = ended.Object->DragTarget;
  const TLiveGuard sourceAlive(ended.Source), targetAlive(target);
  const bool docked = Drop && DockAsPlanned(*ended.Object, screen);
  if (!sourceAlive) return;
  if (!targetAlive) target = nullptr;
  const TPoint at = docked && target ? target->ScreenToClient(screen) : TPoint{};
  TDocking::EndDock(ended.Source, docked ? target : nullptr, at.X, at.Y);
}

// ---------------------------------------------------------------------------
// TDockTree

TWindowProcHook::TWindowProcHook(TControl* AControl, THandler Handler) : FControl(AControl) {
  if (AControl->ComponentState().Contains(TComponentStateFlag::csDesigning)) return;
  FChain.Hook(AControl->WindowProc, AControl, std::move(Handler));
}

TWindowProcHook::~TWindowProcHook() { FChain.Unhook(FControl ? &FControl->WindowProc : nullptr); }

TDockTree::TDockTree(TWinControl* ADockSite)
    : FDockSite(ADockSite),
      FHook(ADockSite, [this](const TWndMethod& Previous, TMessage& Message) { WindowProcHook(Previous, Message); }) {}

TDockTree::~TDockTree() = default;

void TDockTree::SetGrabberSize(int Value) {
  if (FGrabberSize == Value) return;
  FGrabberSize = Value;
  ResetBounds(true);
}

bool TDockTree::GrabbersOnLeft() const {
  return FDockSite->Align() == TAlign::alTop || FDockSite->Align() == TAlign::alBottom;
}

void TDockTree::InsertControl(TControl* Control, TAlign InsertAt, TControl* DropCtl) {
  std::erase(FClients, Control);
  auto at = std::find(FClients.begin(), FClients.end(), DropCtl);
  const bool after = InsertAt == TAlign::alRight || InsertAt == TAlign::alBottom;
  if (at != FClients.end() && after) ++at;
  FClients.insert(at, Control);
  // The client's new alignment may realign its parent, whose children's
  // handlers may free the site with this manager.
  const TLiveGuard alive(this);
  Control->SetAlign(TAlign::alNone);
  if (alive) ResetBounds(true);
}

void TDockTree::RemoveControl(TControl* Control) {
  std::erase(FClients, Control);
  std::erase_if(FZones, [Control](const auto& zone) { return zone.first == Control; });
  if (!FDockSite->IsDestroying()) ResetBounds(true);
}

std::vector<TControl*> TDockTree::VisibleClients() const {
  std::vector<TControl*> visible;
  for (TControl* c : FClients)
    if (c->Visible()) visible.push_back(c);
  return visible;
}

// The clients share the area evenly; the last takes what division leaves.
void TDockTree::ResetBounds(bool) {
  TRect area = FDockSite->ClientRect();
  FDockSite->AdjustClientRect(area);
  const std::vector<TControl*> visible = VisibleClients();
  FZones.clear();
  const int n = static_cast<int>(visible.size());
  const bool sideBySide = GrabbersOnLeft();
  const int length = sideBySide ? area.Width() : area.Height();
  int start = sideBySide ? area.Left : area.Top;
  for (int i = 0; i < n; ++i) {
    const int end = i == n - 1 ? (sideBySide ? area.Right : area.Bottom) : start + length / n;
    const TRect zone = sideBySide ? Rect(start, area.Top, end, area.Bottom) : Rect(area.Left, start, area.Right, end);
    FZones.emplace_back(visible[static_cast<size_t>(i)], zone);
    start = end;
  }
  // Each client's OnResize may free it, another client, or the site with
  // this manager: the clients are placed as the zones were laid out, those
  // still there, until the manager goes.
  const auto zones = FZones;
  std::vector<TControl*> clients;
  for (const auto& zone : zones) clients.push_back(zone.first);
  std::size_t turn = 0;
  const TLiveGuard alive(this);
  ForEachLiving(clients, [this, &zones, &turn](TControl* Control) {
    while (zones[turn].first != Control) ++turn;
    TRect r = zones[turn].second;
    AdjustDockRect(Control, r);
    Control->SetBoundsRect(r);
  }, this);
  if (alive) FDockSite->Invalidate();
}

void TDockTree::AdjustDockRect(TControl*, TRect& ARect) {
  if (GrabbersOnLeft()) ARect.Left += FGrabberSize;
  else ARect.Top += FGrabberSize;
}

void TDockTree::PaintSite(TCanvas* DC) {
  for (const auto& [control, zone] : FZones) PaintDockFrame(DC, control, zone);
}

TRect TDockTree::CloseButtonRect(const TRect& Zone) const {
  if (GrabbersOnLeft()) return Rect(Zone.Left + 1, Zone.Top + 1, Zone.Left + FGrabberSize - 1, Zone.Top + FGrabberSize - 1);
  return Rect(Zone.Right - FGrabberSize + 1, Zone.Top + 1, Zone.Right - 1, Zone.Top + FGrabberSize - 1);
}

void TDockTree::PaintDockFrame(TCanvas* Canvas, TControl*, const TRect& ARect) {
  const TRect close = CloseButtonRect(ARect);
  TRect button = close;
  DrawFrameControl(Canvas, button, DFC_CAPTION, DFCS_CAPTIONCLOSE);
  // Two raised bars along the grabber, beside the close button.
  auto bar = [&](TRect r) { DrawEdge(Canvas, r, BDR_RAISEDINNER, BF_RECT); };
  if (GrabbersOnLeft()) {
    for (int x : {ARect.Left + 3, ARect.Left + 7}) bar(Rect(x, close.Bottom + 2, x + 3, ARect.Bottom - 2));
  } else {
    for (int y : {ARect.Top + 3, ARect.Top + 7}) bar(Rect(ARect.Left + 2, y, close.Left - 2, y + 3));
  }
}

void TDockTree::PositionDockRect(TControl*, TControl* DropCtl, TAlign DropAlign, TRect& DockRect) {
  TRect r = FDockSite->ClientRect();
  FDockSite->AdjustClientRect(r);
  auto zone = std::find_if(FZones.begin(), FZones.end(), [DropCtl](const auto& z) { return z.first == DropCtl; });
  if (zone != FZones.end()) {
    r = zone->second;
    switch (DropAlign) {
      case TAlign::alLeft: r.Right = r.Left + r.Width() / 2; break;
      case TAlign::alRight: r.Left = r.Right - r.Width() / 2; break;
      case TAlign::alTop: r.Bottom = r.Top + r.Height() / 2; break;
      case TAlign::alBottom: r.Top = r.Bottom - r.Height() / 2; break;
      default: break;
    }
  }
  const TPoint origin = FDockSite->ClientOrigin();
  DockRect = OffsetBy(r, origin.X, origin.Y);
}

TRect TDockTree::GetControlBounds(TControl* Control) const {
  for (const auto& [control, zone] : FZones)
    if (control == Control) return zone;
  return {};
}

TControl* TDockTree::GrabberAt(const TPoint& P, TRect* Zone) const {
  for (const auto& [control, zone] : FZones) {
    const TRect grabber = GrabbersOnLeft() ? Rect(zone.Left, zone.Top, zone.Left + FGrabberSize, zone.Bottom)
                                           : Rect(zone.Left, zone.Top, zone.Right, zone.Top + FGrabberSize);
    if (!PtInRect(grabber, P)) continue;
    if (Zone) *Zone = zone;
    return control;
  }
  return nullptr;
}

// A press on a grabber drags its client out; a click on the close glyph
// hides the client (a form is closed, and its OnClose may free the site, or
// the client and then the site's manager, this one).
void TDockTree::WindowProcHook(const TWndMethod& Previous, TMessage& Message) {
  if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONUP) {
    const TWMMouse mouse = AsMouse(Message);
    const TPoint p{mouse.XPos, mouse.YPos};
    TRect zone;
    if (TControl* client = GrabberAt(p, &zone)) {
      const bool onClose = PtInRect(CloseButtonRect(zone), p);
      if (Message.Msg == WM_LBUTTONUP && onClose) {
        const TLiveGuard alive(this);
        if (auto* form = dynamic_cast<TCustomForm*>(client)) form->Close();
        else client->Hide();
        if (alive) ResetBounds(true);
      } else if (Message.Msg == WM_LBUTTONDOWN && !onClose && client->DragKind() == TDragKind::dkDock) {
        client->BeginDrag(false);
      }
      return;
    }
  }
  Previous(Message);
}

// ---------------------------------------------------------------------------
// TCustomDockForm

TCustomDockForm::TCustomDockForm(TComponent* AOwner) : TCustomForm(AOwner) {
  SetBorderStyle(TFormBorderStyle::bsSizeToolWin);
  SetDockSite(true);
}

void TCustomDockForm::DoAddDockClient(TControl* Client, const TRect& ARect) {
  TCustomForm::DoAddDockClient(Client, ARect);
  SetCaption(Client->Caption());
  Client->SetAlign(TAlign::alClient);
}

// Without clients the window has no reason to stay.
void TCustomDockForm::DoRemoveDockClient(TControl* Client) {
  TCustomForm::DoRemoveDockClient(Client);
  Client->SetAlign(TAlign::alNone);
  if (DockClientCount() == 0 && !IsDestroying()) {
    Hide();
    Release();
  }
}

void TCustomDockForm::CMDockNotification(TMessage& Message) {
  const auto* notice = reinterpret_cast<const TMessage*>(Message.LParam);
  if (notice && notice->Msg == CM_TEXTCHANGED) SetCaption(reinterpret_cast<TControl*>(Message.WParam)->Caption());
  TCustomForm::CMDockNotification(Message);
}
