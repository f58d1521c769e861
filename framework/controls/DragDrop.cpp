// Dragging one control onto another with the mouse: the source holds the
// mouse while the controls under it are asked whether they accept it.

#include "framework/controls/Controls.h"
#include "framework/controls/internal/ControlsInternal.h"

namespace {

constexpr int kDefaultThreshold = 5;

// The controls read null once they start going (ControlDragGone ends the
// drag or forgets the target then).
struct TDrag {
  TWeakRef<TControl> Source;
  bool Started = false;
  int Threshold = kDefaultThreshold;
  TPoint StartPos;  // screen
  TWeakRef<TControl> Target;
  bool Accepted = false;
};

TDrag& Drag() {
  static TDrag drag;
  return drag;
}

// Asks Target about the source at a screen point. A handler may free
// either, which ends the drag (see ControlDragGone) or forgets the target.
bool AskTarget(TControl* Target, const TPoint& ScreenPos, TDragState State) {
  bool accept = true;
  const TPoint client = Target->ScreenToClient(ScreenPos);
  const TLiveGuard targetAlive(Target);
  Target->Perform(CM_DRAG, static_cast<WPARAM>(State), reinterpret_cast<LPARAM>(Drag().Source.Get()));
  if (!targetAlive || !Drag().Source) return false;
  DragOverControl(Target, Drag().Source, client, State, accept);
  return accept;
}

}  // namespace

bool TMouse::IsDragging() const { return Drag().Started; }

bool TControl::Dragging() const { return Drag().Source == this && Drag().Started; }

void TControl::BeginDrag(bool Immediate, int Threshold) {
  TDrag& drag = Drag();
  if (drag.Source) return;
  drag = TDrag{this, false, Threshold < 0 ? kDefaultThreshold : Threshold, GetCursorPos(), nullptr, false};
  SetMouseCapture(true);
  if (Immediate) DragMouseMoved(GetCursorPos());
}

void TControl::EndDrag(bool Drop) {
  TDrag& drag = Drag();
  if (drag.Source != this) return;
  const TDrag ended = std::exchange(drag, TDrag{});
  if (MouseCapture()) SetMouseCapture(false);
  if (!ended.Started) return;
  if (FDragKind == TDragKind::dkDock) return EndDockDrag(Drop);
  const TPoint screen = GetCursorPos();
  TControl* target = ended.Target;
  // The target's handlers may free the target or this control.
  const TLiveGuard alive(this), targetAlive(target);
  bool dropped = Drop && target && ended.Accepted;
  if (target) {
    bool ignored = true;
    DragOverControl(target, this, target->ScreenToClient(screen), TDragState::dsDragLeave, ignored);
  }
  if (dropped && alive && targetAlive) {
    const TPoint client = target->ScreenToClient(screen);
    target->DragDrop(this, client.X, client.Y);
  }
  if (!alive) return;
  dropped = dropped && targetAlive;
  const TPoint at = dropped ? target->ScreenToClient(screen) : TPoint{};
  DoEndDrag(dropped ? target : nullptr, at.X, at.Y);
}

// The source's mouse moved (screen coordinates): start once past the
// threshold, then follow the control under the mouse.
void DragMouseMoved(const TPoint& ScreenPos) {
  TDrag& drag = Drag();
  if (!drag.Source) return;
  if (!drag.Started) {
    if (std::abs(ScreenPos.X - drag.StartPos.X) < drag.Threshold &&
        std::abs(ScreenPos.Y - drag.StartPos.Y) < drag.Threshold)
      return;
    drag.Started = true;
    if (drag.Source->DragKind() == TDragKind::dkDock) StartDockDrag(drag.Source);
    else StartDragOf(drag.Source);
    if (!drag.Source) return;  // freed by its start handler
  }
  if (drag.Source->DragKind() == TDragKind::dkDock) return DockDragMoved(ScreenPos);
  TControl* over = FindDragTarget(ScreenPos, false);
  if (over != drag.Target) {
    const TLiveGuard overAlive(over);
    if (drag.Target) AskTarget(drag.Target, ScreenPos, TDragState::dsDragLeave);
    if (!drag.Source) return;
    drag.Target = overAlive ? over : nullptr;
    drag.Accepted = drag.Target && AskTarget(over, ScreenPos, TDragState::dsDragEnter);
  } else if (over) {
    drag.Accepted = AskTarget(over, ScreenPos, TDragState::dsDragMove);
  }
}

// A source freed by a handler of the drag takes the message with it.
bool DragSourceHandles(TControl* Control, const TMessage& Message) {
  TDrag& drag = Drag();
  if (drag.Source != Control) return false;
  const TLiveGuard alive(Control);
  switch (Message.Msg) {
    case WM_MOUSEMOVE: DragMouseMoved(GetCursorPos()); return drag.Started || !alive;
    case WM_LBUTTONUP: {
      // A press that never became a drag stays a click.
      const bool started = drag.Started;
      Control->EndDrag(true);
      return started || !alive;
    }
    case WM_RBUTTONDOWN:
    case WM_CANCELMODE: Control->EndDrag(false); return true;
    case WM_KEYDOWN:
      if (Message.WParam != VK_ESCAPE) return false;
      Control->EndDrag(false);
      return true;
    default: return false;
  }
}

void ControlDragGone(TControl* Control) {
  TDrag& drag = Drag();
  if (drag.Source.Names(Control)) drag = TDrag{};
  else drag.Target.Forget(Control);
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  Accept = static_cast<bool>(OnDragOver);
  Fire(OnDragOver, this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
  Fire(OnDragDrop, this, Source, X, Y);
}

void TControl::DoStartDrag() {
  Fire(OnStartDrag, this);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
  Fire(OnEndDrag, this, Target, X, Y);
}

void DragOverControl(TControl* Target, TControl* Source, const TPoint& ClientPos, TDragState State, bool& Accept) {
  Target->DragOver(Source, ClientPos.X, ClientPos.Y, State, Accept);
}

void StartDragOf(TControl* Source) { Source->DoStartDrag(); }
