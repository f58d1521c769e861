// Dragging, docking and floating of the toolbar, and what it asks of its
// dock panel and floating window.
#include <algorithm>
#include <vector>

#include "components/office/OxDockPanel.h"
#include "components/office/OxFloatingWindow.h"
#include "components/office/OxLayoutSection.h"
#include "components/office/OxToolBar.h"
#include "framework/controls/Forms.h"
#include "framework/controls/MessageFilter.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/Strings.h"

namespace {

// The window timer that hides a floating toolbar with its form.
constexpr int kVisibilityTimer = 500;
constexpr unsigned kVisibilityPeriod = 40;
// How far beyond its dock panel a docked toolbar must be dragged to tear off.
constexpr int kTearOff = 26;
// How far a dock panel reaches into its form for a toolbar dragged to it.
constexpr int kDockReach = 15;

// A dock panel a dragged toolbar can go to, and where on the screen. A
// handler the drag fires may free the panel: it then reads null.
struct TDockTarget {
  TWeakRef<TOxDockPanel> Panel;
  TRect Rect;
};

// The panel's window on the screen, widened on the side that faces the
// form's client area.
TRect DockTargetRect(const TOxDockPanel* Panel) {
  const TPoint origin = Panel->ClientOrigin();
  TRect r = Bounds(origin.X, origin.Y, Panel->Width(), Panel->Height());
  switch (Panel->Align()) {
    case TDockAlign::daTop: r.Bottom += kDockReach; break;
    case TDockAlign::daBottom: r.Top -= kDockReach; break;
    case TDockAlign::daLeft: r.Right += kDockReach; break;
    case TDockAlign::daRight: r.Left -= kDockReach; break;
  }
  return r;
}

// Moves a rectangle onto the work area of the screen nearest to it (its
// top-left corner kept inside when it is larger than the area).
TRect KeepOnWorkArea(TRect R) {
  if (!Screen) return R;
  const TPoint centre{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
  const TRect work = Screen->MonitorFromPoint(centre).WorkareaRect;
  if (R.Right > work.Right) OffsetRect(R, work.Right - R.Right, 0);
  if (R.Bottom > work.Bottom) OffsetRect(R, 0, work.Bottom - R.Bottom);
  if (R.Left < work.Left) OffsetRect(R, work.Left - R.Left, 0);
  if (R.Top < work.Top) OffsetRect(R, 0, work.Top - R.Top);
  return R;
}

}  // namespace

// ---------------------------------------------------------------------------
// The dock panel and the floating window

bool TOxCustomToolBar::IsDockPanel(const TWinControl* Control) const {
  return dynamic_cast<const TOxDockPanel*>(Control) != nullptr;
}

bool TOxCustomToolBar::IsOwnFloatingWindow(const TWinControl* Control) const {
  return Control && Control == FFloatingWindow;
}

int TOxCustomToolBar::JoinDockPanel(TOxDockPanel* Panel) { return Panel->AddToolBar(this); }

// The panel lays its rows out again, whose OnResize handlers may free the
// toolbar: it lets go of the panel first.
void TOxCustomToolBar::LeaveDockPanel() {
  TOxDockPanel* panel = FDockPanel;
  FDockPanel = nullptr;
  if (panel) panel->RemoveToolBar(this);
}

void TOxCustomToolBar::PassBoundsToDockPanel(int& ALeft, int& ATop, int& AWidth, int& AHeight) {
  if (FDockPanel && !FInternalMove && FDockState == TDockState::dsDocked)
    FDockPanel->MoveToolBar(this, ALeft, ATop, AWidth, AHeight);
}

void TOxCustomToolBar::TellDockPanelVisibility() {
  if (FDockPanel) FDockPanel->ToolBarVisibilityChanged(this);
}

void TOxCustomToolBar::MoveToOwnDockRow() {
  if (FDockPanel) FDockPanel->MoveToolBarToOwnRow(this);
}

void TOxCustomToolBar::RelayoutDockRows() {
  if (FDockPanel) FDockPanel->Rows()->UpdateRowRects();
}

TCustomOxToolBarStyler* TOxCustomToolBar::DockPanelStyler() const {
  // A panel on its way out (its stylers go with it) has none to give.
  if (!FLastDockPanel || FLastDockPanel->IsDestroying()) return nullptr;
  return FLastDockPanel->CurrentStyler();
}

TBitmap* TOxCustomToolBar::DockPanelBackground() const {
  return FDockPanel ? FDockPanel->GetBackgroundBitmap() : nullptr;
}

void TOxCustomToolBar::FitFloatingWindow() {
  if (FFloatingWindow) FFloatingWindow->UpdateSize();
}

void TOxCustomToolBar::ShowFloatingWindow(bool Show) {
  if (FFloatingWindow) FFloatingWindow->SetVisible(Show);
}

// Out of its floating window by any way (docked again, by a drag or
// otherwise, put anywhere else or nowhere): the window is done with, and
// the timer that shows it with its form stops. Hiding the window fires its
// OnHide, which may free the toolbar: it lets go of the window first.
void TOxCustomToolBar::LeaveFloatingWindow() {
  StopFloatingTimer();
  TFloatingWindow* window = FFloatingWindow;
  if (!window) return;
  FFloatingWindow = nullptr;
  window->SetOxCustomToolBar(nullptr);
  window->Dismiss();
}

void TOxCustomToolBar::StopFloatingTimer() {
  if (WindowHost()) KillTimer(WindowHost(), kVisibilityTimer);
}

void TOxCustomToolBar::FloatingVisibilityTimer() {
  if (!FFloatingForm || !FFloatingWindow) return;
  // Hiding or showing the window fires its OnHide or OnShow, which may
  // free the toolbar: the note is made first.
  if (!FFloatingForm->Visible() && FFloatingWindow->Visible()) {
    FHiddenWithForm = true;
    FFloatingWindow->Hide();
  } else if (FFloatingForm->Visible() && !FFloatingWindow->Visible() && FHiddenWithForm) {
    FHiddenWithForm = false;
    FFloatingWindow->Show();
  }
}

// ---------------------------------------------------------------------------
// Hit areas and the mouse

TRect TOxCustomToolBar::DragGripRect() const {
  if (!HasDragGrip()) return TRect{};
  return IsVertical() ? TRect{0, 0, Width(), ToolBarMetrics::GripLength}
                      : TRect{0, 0, ToolBarMetrics::GripLength, Height()};
}

TRect TOxCustomToolBar::FloatingCaptionDragRect() const {
  if (!IsFloating()) return TRect{};
  TRect r = CaptionRect();
  if (FShowOptionIndicator)
    r.Right = FloatingOptionButtonRect().Left;
  else if (FShowClose)
    r.Right = FloatingCloseButtonRect().Left;
  return r;
}

bool TOxCustomToolBar::DragMouseDown(TMouseButton, TShiftState Shift, int X, int Y) {
  if (FDragging || (!IsFloating() && !FDockPanel)) return false;
  const TPoint point{X, Y};
  if (IsFloating()) {
    if (!PtInRect(FloatingCaptionDragRect(), point)) return false;
    Screen->SetCursor(crSizeAll);
  } else if (FDockState != TDockState::dsDocked || FLocked || !PtInRect(DragGripRect(), point)) {
    return false;
  }
  BeginDrag(Shift, X, Y);
  return true;
}

void TOxCustomToolBar::DragMouseMove(TShiftState Shift, int X, int Y) {
  if (FDragging || Shift.Contains(TShiftStateFlag::ssLeft) || FLocked) return;
  if (PtInRect(DragGripRect(), TPoint{X, Y}))
    SetCursor(crSizeAll);
  else if (Cursor() == crSizeAll)
    SetCursor(FSavedCursor);
}

void TOxCustomToolBar::DragMouseLeave() {
  if (Cursor() == crSizeAll) SetCursor(FSavedCursor);
}

// ---------------------------------------------------------------------------
// The drag loop

namespace {

// The dock panels of the form that can take the toolbar.
std::vector<TDockTarget> CollectDockTargets(TOxCustomToolBar* ToolBar) {
  std::vector<TDockTarget> targets;
  TOxDockPanel* last = ToolBar->LastDockPanel();
  TCustomForm* form = last ? GetParentForm(last) : nullptr;
  if (!form) return targets;
  const std::function<void(TWinControl*)> walk = [&](TWinControl* Parent) {
    for (int i = 0; i < Parent->ControlCount(); ++i) {
      auto* control = dynamic_cast<TWinControl*>(Parent->Controls(i));
      if (!control || control == ToolBar) continue;
      auto* panel = dynamic_cast<TOxDockPanel*>(control);
      if (!panel) {
        walk(control);
        continue;
      }
      if (!panel->Showing() || !ToolBar->DockableTo().Contains(panel->Align())) continue;
      if (!panel->TakesToolBar(ToolBar)) continue;
      targets.push_back({panel, DockTargetRect(panel)});
    }
  };
  walk(form);
  return targets;
}

}  // namespace

void TOxCustomToolBar::BeginDrag(TShiftState, int X, int Y) {
  std::vector<TDockTarget> targets = CollectDockTargets(this);
  // Notes where the pointer at Screen holds the floating window.
  const auto holdWindow = [this](const TPoint& Screen) {
    if (FFloatingWindow) FWindowGrab = {Screen.X - FFloatingWindow->Left(), Screen.Y - FFloatingWindow->Top()};
  };
  // OnDocked and OnUnDocked may free the toolbar, and so may a move that
  // changes its row and with it the size of the panel or of a neighbour
  // (their OnResize): the drag ends then.
  const TLiveGuard alive(this);
  // Follows the pointer at screen point Screen; true when a docked toolbar
  // was dragged far enough off its panel to tear off.
  const auto follow = [this, &alive](const TPoint& Screen) {
    if (IsFloating()) {
      // The window's place is reckoned from the pointer alone: while it
      // moves, the window system may tell its place late, and a move made
      // from a stale place would leave the window off the pointer.
      if (FFloatingWindow)
        FFloatingWindow->SetBounds(Screen.X - FWindowGrab.X, Screen.Y - FWindowGrab.Y, FFloatingWindow->Width(),
                                   FFloatingWindow->Height());
      return false;
    }
    const TPoint P = ScreenToClient(Screen);
    const bool vertical = IsVertical();
    // Along the bar the toolbar follows the pointer; across it, it follows
    // only once the pointer leaves it, and the panel may change its row.
    const int along = vertical ? P.Y : P.X, across = vertical ? P.X : P.Y;
    const int thickness = vertical ? Width() : Height();
    const int oldPos = vertical ? Top() : Left();
    const int wanted = oldPos + along - (vertical ? FDragOrigin.Y : FDragOrigin.X);
    int side = vertical ? Left() : Top();
    if (across > thickness)
      side += across - thickness;
    else if (across < 0)
      side += across;
    const int row = FRowIndex;
    if (vertical)
      SetBounds(side, wanted, Width(), Height());
    else
      SetBounds(wanted, side, Width(), Height());
    if (!alive || !FDockPanel) return false;
    const int panelAcross = vertical ? FDockPanel->Width() : FDockPanel->Height();
    const int panelAlong = vertical ? FDockPanel->Height() : FDockPanel->Width();
    bool tearOff = false;
    if ((across < 0 || across > thickness) && FRowIndex == row) {
      const int at = (vertical ? Left() : Top()) + across;
      tearOff = at > panelAcross + kTearOff || at < -kTearOff;
    }
    if (!tearOff && (vertical ? Top() : Left()) != wanted)
      tearOff = wanted > panelAlong + kTearOff || (along < 0 && oldPos + along < -kTearOff);
    // The far corners take the new background behind their rounding.
    const int corner = vertical ? 3 : 2;
    const TRect corners[] = {
        vertical ? Rect(0, Height() - corner, corner, Height()) : Rect(Width() - corner, 0, Width(), corner),
        Rect(Width() - corner, Height() - corner, Width(), Height())};
    if (WindowHost())
      for (const TRect& r : corners) InvalidateRect(WindowHost(), &r, false);
    return tearOff;
  };
  // A floating toolbar, or one that tore off, docks into the first panel
  // under the pointer; one that tore off and found none floats there.
  const auto dockOrFloat = [this, &targets, &alive, &holdWindow](const TPoint& Screen, bool TornOff) {
    const bool mayFloat = TornOff && FAllowFloating;
    if (!IsFloating() && !mayFloat) return;
    for (const TDockTarget& target : targets) {
      if (!target.Panel || !PtInRect(target.Rect, Screen) || target.Panel == Parent()) continue;
      SetParent(target.Panel);
      if (alive) FDragOrigin.X = 1;
      return;
    }
    if (IsFloating()) return;
    FloatAt(Screen.X, Screen.Y, true);
    if (!alive) return;
    // From here the window follows the pointer where it holds the toolbar now.
    FDragOrigin = ScreenToClient(Screen);
    holdWindow(Screen);
    // The panel it left may have changed its size.
    for (TDockTarget& target : targets)
      if (target.Panel) target.Rect = DockTargetRect(target.Panel);
  };
  FDragOrigin = {X, Y};
  if (IsFloating()) holdWindow(ClientToScreen(FDragOrigin));
  FDragging = true;
  RunDragLoop(this, [&](const TMsg& Msg) {
    if (!alive || Msg.Message == WM_LBUTTONUP) return TDragStep::dsEnd;
    // Only the left button's release ends the drag. Another button's, handled
    // as usual, would end it too: a control lets go of the pointer as any of
    // its buttons is released.
    if (Msg.Message == WM_RBUTTONUP || Msg.Message == WM_MBUTTONUP) return TDragStep::dsTaken;
    if (Msg.Message != WM_MOUSEMOVE) return TDragStep::dsDispatch;
    const bool tornOff = follow(Msg.Pt);
    if (alive) dockOrFloat(Msg.Pt, tornOff);
    return TDragStep::dsTaken;
  });
  if (Screen->Cursor() == crSizeAll) Screen->SetCursor(crDefault);
  if (alive) FDragging = false;
}

// ---------------------------------------------------------------------------
// Floating

void TOxCustomToolBar::FloatAt(int X, int Y, bool UsePoint) {
  if (OnRibbonPage() || InCompactWindow() || FFloatingWindow || IsFloating()) return;
  auto* window = new TFloatingWindow(Owner());
  window->SetBorderIcons({});
  window->SetBorderStyle(TFormBorderStyle::bsNone);
  window->SetFormStyle(TFormStyle::fsStayOnTop);
  window->SetBorderWidth(CurrentStyler()->FloatingWindowBorderWidth());
  window->SetBorderColor(CurrentStyler()->FloatingWindowBorderColor());
  const TGradientBackground* face = CurrentStyler()->Color();
  window->SetColor(face->ColorTo() == clNone ? face->Color() : face->ColorTo());
  const TPoint at = UsePoint ? TPoint{X, Y} : GetCursorPos();
  SetRowThickness(CalcFloatingRowThickness());
  RestoreAllOverflowControls();
  FFloatingWindow = window;
  // OnUnDocked may free the toolbar: the window knows it first, so that it
  // goes with it.
  window->SetOxCustomToolBar(this);
  // The window's OnResize and OnShow, and the form's OnDeactivate as the
  // window takes the activation, may free the toolbar, the window or the
  // form: what is left undone then is left.
  StepsWhileAlive({this, window},
                  {[this, window] { SetParent(window); },
                   [window] { window->UpdateSize(); },
                   [window, at] {
                     // On the work area of the screen nearest to the point,
                     // wherever that lies.
                     const TRect place = KeepOnWorkArea(Bounds(at.X, at.Y, window->Width(), window->Height()));
                     window->SetBounds(place.Left, place.Top, window->Width(), window->Height());
                   },
                   [this, window] {
                     FFloatingForm = FLastDockPanel ? GetParentForm(FLastDockPanel) : nullptr;
                     if (FFloatingForm) FFloatingForm->FreeNotification(this);
                     if (FFloatingForm && !FFloatingForm->Visible()) {
                       FHiddenWithForm = true;
                       return;
                     }
                     window->Show();
                   },
                   [this] { SetTimer(Handle(), kVisibilityTimer, kVisibilityPeriod); }});
}

// Hiding the window fires its OnHide, and hiding the toolbar its OnResize
// and its panel's layout: any of them may free the toolbar, or close it
// again, which closes nothing while the close runs. A toolbar closed already
// (hidden) has nothing to close and tells no one.
void TOxCustomToolBar::CloseFloating() {
  if (!IsFloating() || FClosingFloating) return;
  const TLiveFlag closing(this, FClosingFloating);
  if (FAutoDockOnClose && FLastDockPanel) return SetParent(FLastDockPanel);
  if (!Visible()) return;
  StepsWhileAlive(this, {[this] {
                           if (FFloatingWindow) FFloatingWindow->Hide();
                         },
                         [this] { SetVisible(false); }, [this] { DoClose(); }});
}

// ---------------------------------------------------------------------------
// The floating state kept between runs

void TOxCustomToolBar::LoadUnDockedState() {
  if (!FPersistence->InUse(IsDesigning())) return;
  const TLayoutSection state(*OpenLayoutStore(*FPersistence), FPersistence->Section());
  const String name = Name();
  // OnUnDocked, and the OnResize of the toolbar, its window or a control
  // shown or hidden, may free the toolbar or a control: what goes is left.
  const TLiveGuard alive(this);
  if (SameText(state.ReadString(name + ".Name", String()), name) && state.ReadInteger(name + ".State", 0) == 1) {
    const int rows = state.ReadInteger(name + ".FloatingRows", FFloatingRows);
    // Held to the desktop, as the panel holds its toolbars' stored places:
    // from there the window moves onto the nearest screen's work area.
    const TRect desktop = Screen->DesktopRect();
    const int left = state.ReadIntegerWithin(name + ".Left", Left(), desktop.Left, desktop.Right);
    const int top = state.ReadIntegerWithin(name + ".Top", Top(), desktop.Top, desktop.Bottom);
    FloatAt(left, top, true);
    if (alive && rows > FFloatingRows) SetFloatingRows(rows);
    if (!alive) return;
    const bool visible = state.ReadInteger(name + ".Visible", Visible() ? 1 : 0) != 0;
    if (visible != Visible()) SetVisible(visible);
    if (!alive) return;
  }
  ForEachLiving(
      FItems.Snapshot(),
      [&state, &name](TControl* Item) {
        if (Item->Name().empty()) return;
        const bool visible = state.ReadInteger(name + "." + Item->Name(), Item->Visible() ? 1 : 0) != 0;
        if (visible != Item->Visible()) Item->SetVisible(visible);
      },
      this);
}

void TOxCustomToolBar::SaveUnDockedState() {
  if (!FPersistence->InUse(IsDesigning())) return;
  try {
    const std::unique_ptr<TCustomIniFile> store = OpenLayoutStore(*FPersistence);
    const String& section = FPersistence->Section();
    const String& name = Name();
    TIniUpdate batch(*store);
    // A window going frees its toolbar: the link reads null by then, and the
    // window left its place.
    const std::optional<TPoint> place =
        FFloatingWindow ? std::optional<TPoint>({FFloatingWindow->Left(), FFloatingWindow->Top()}) : FGoneWindowPlace;
    if (IsFloating() && place) {
      store->WriteString(section, name + ".Name", name);
      store->WriteInteger(section, name + ".State", 1);
      store->WriteInteger(section, name + ".FloatingRows", FFloatingRows);
      store->WriteInteger(section, name + ".Left", place->X);
      store->WriteInteger(section, name + ".Top", place->Y);
      store->WriteInteger(section, name + ".Width", Width());
      store->WriteInteger(section, name + ".Height", Height());
      store->WriteInteger(section, name + ".Visible", Visible() ? 1 : 0);
    } else if (SameText(store->ReadString(section, name + ".Name", String()), name) &&
               store->ReadInteger(section, name + ".State", 0) == 1) {
      store->WriteInteger(section, name + ".State", FDockState == TDockState::dsDocked ? 0 : 2);
    }
    for (TControl* item : FItems)
      if (!item->Name().empty()) store->WriteInteger(section, name + "." + item->Name(), item->Visible() ? 1 : 0);
    batch.Commit();
  } catch (...) {
    // Written while the toolbar is destroyed, which cannot pass an error on:
    // it is shown instead.
    HandleControlException(this);
  }
}
