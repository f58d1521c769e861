/*
 * Maps the classic window calls onto the framework's controls. Each function resolves the handle
 * through ControlOf and answers its failure value when the window is gone. Otherwise it works
 * through the control's own setters, so bounds, visibility and the enabled state stay in step. The
 * Qt widget is touched directly only for what the control has no property for: stay-on-top, masks,
 * opacity and showing without activation.
 */
#include "framework/controls/WinApi.h"

#include <QWidget>

#include "framework/controls/internal/ControlsInternal.h"
#include "framework/controls/Forms.h"
#include "framework/graphics/internal/GraphicsQt.h"
#include "framework/core/internal/QtBridge.h"
#include "framework/controls/internal/WindowHost.h"

namespace {

// The control of a live handle, else null.
TControl* ControlOf(HWND Handle) { return TWindowHost::Exists(Handle) ? Handle->Control() : nullptr; }

}  // namespace

bool IsWindow(HWND Handle) { return ControlOf(Handle) != nullptr; }

bool IsWindowVisible(HWND Handle) { return IsWindow(Handle) && Handle->Widget()->isVisible(); }

bool IsWindowEnabled(HWND Handle) { return IsWindow(Handle) && Handle->Widget()->isEnabled(); }

bool IsIconic(HWND Handle) { return IsWindow(Handle) && Handle->Widget()->isMinimized(); }

bool EnableWindow(HWND Handle, bool Enable) {
  TControl* control = ControlOf(Handle);
  if (!control) return false;
  // The answer is the old disabled state, not success: enabling a disabled window answers true.
  const bool wasDisabled = !control->Enabled();
  control->SetEnabled(Enable);
  return wasDisabled;
}

bool GetWindowRect(HWND Handle, TRect* Rect) {
  TControl* control = ControlOf(Handle);
  if (!control || !Rect) return false;
  const TPoint origin = control->ClientOrigin();
  const TPoint offset = control->ClientOffset();
  *Rect = Bounds(origin.X - offset.X, origin.Y - offset.Y, control->Width(), control->Height());
  return true;
}

bool GetClientRect(HWND Handle, TRect* Rect) {
  TControl* control = ControlOf(Handle);
  if (!control || !Rect) return false;
  *Rect = control->ClientRect();
  return true;
}

HWND GetParent(HWND Handle) {
  TControl* control = ControlOf(Handle);
  if (!control) return nullptr;
  // The parent control's window is preferred over the widget tree.
  if (control->Parent()) return control->Parent()->WindowHost();
  // A window placed inside another without being its child control (an MDI
  // child in its frame's client window).
  QWidget* parent = Handle->Widget()->parentWidget();
  return parent ? TWindowHost::FromWidget(parent) : nullptr;
}

HWND GetActiveWindow() {
  TCustomForm* form = Screen->ActiveForm();
  return form ? form->WindowHost() : nullptr;
}

bool SetForegroundWindow(HWND Handle) { return BringWindowToTop(Handle); }

bool BringWindowToTop(HWND Handle) {
  TControl* control = ControlOf(Handle);
  if (!control) return false;
  // A form is shown, while any other control is only raised among its siblings.
  if (auto* form = dynamic_cast<TCustomForm*>(control)) form->Show();
  else control->BringToFront();
  return true;
}

bool ShowWindow(HWND Handle, int Command) {
  TControl* control = ControlOf(Handle);
  if (!control) return false;
  // Taken before the command runs, because the answer is the earlier visibility.
  const bool wasVisible = control->Visible();
  auto* form = dynamic_cast<TCustomForm*>(control);
  QWidget* widget = Handle->Widget();
  switch (Command) {
    case SW_HIDE: control->Hide(); break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
      widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
      control->Show();
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      // A control that is not a form ignores the state and is only shown.
      if (form) form->SetWindowState(TWindowState::wsMinimized);
      control->Show();
      break;
    case SW_SHOWMAXIMIZED:
      if (form) form->SetWindowState(TWindowState::wsMaximized);
      control->Show();
      break;
    case SW_RESTORE:
      if (form) form->SetWindowState(TWindowState::wsNormal);
      control->Show();
      break;
    // SW_SHOWNORMAL, SW_SHOW and any unknown command arrive here.
    default:
      if (form) form->Show();
      else control->Show();
      break;
  }
  return wasVisible;
}

bool SetWindowPos(HWND Handle, HWND InsertAfter, int X, int Y, int Width, int Height, unsigned Flags) {
  TControl* control = ControlOf(Handle);
  if (!control) return false;
  QWidget* widget = Handle->Widget();
  if (!(Flags & SWP_NOZORDER)) {
    // Only the four special places change the stacking; a real window given as InsertAfter has no
    // branch.
    if (InsertAfter == HWND_TOPMOST || InsertAfter == HWND_NOTOPMOST) {
      if (widget->isWindow()) {
        const bool wasVisible = widget->isVisible();
        widget->setWindowFlag(Qt::WindowStaysOnTopHint, InsertAfter == HWND_TOPMOST);
        // Changing a window flag hides a Qt widget, so a window that was visible is shown again.
        if (wasVisible) widget->show();
      }
    } else if (InsertAfter == HWND_BOTTOM) {
      control->SendToBack();
    } else if (InsertAfter == HWND_TOP) {
      control->BringToFront();
    }
  }
  // SWP_NOMOVE keeps the current position; for example, SWP_NOMOVE with 300 by 200 changes only
  // the size.
  const int left = (Flags & SWP_NOMOVE) ? control->Left() : X;
  const int top = (Flags & SWP_NOMOVE) ? control->Top() : Y;
  const int width = (Flags & SWP_NOSIZE) ? control->Width() : Width;
  const int height = (Flags & SWP_NOSIZE) ? control->Height() : Height;
  // Bounds are set once even when both NOMOVE and NOSIZE hold, and then they keep their values.
  control->SetBounds(left, top, width, height);
  if (Flags & SWP_FRAMECHANGED) RedrawWindow(Handle, nullptr, RDW_FRAME | RDW_INVALIDATE);
  // Set before the show below, so that show does not activate the window.
  if (Flags & SWP_NOACTIVATE) widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
  if (Flags & SWP_SHOWWINDOW) control->Show();
  // When both SWP_SHOWWINDOW and SWP_HIDEWINDOW are given, hiding wins because it runs last.
  if (Flags & SWP_HIDEWINDOW) control->Hide();
  return true;
}

int SetWindowRgn(HWND Handle, const TRegion* Region, bool Redraw) {
  if (!IsWindow(Handle)) return 0;
  QWidget* widget = Handle->Widget();
  if (Region) widget->setMask(Region->Data().Area);
  else widget->clearMask();
  if (Redraw) widget->update();
  // Answers 1 whenever the window exists, whether it was shaped or reset.
  return 1;
}

int GetWindowRgn(HWND Handle, HRGN Region) {
  // An empty mask means the whole rectangle, hence ERROR.
  if (!IsWindow(Handle) || !Region || Handle->Widget()->mask().isEmpty()) return ERROR;
  Region->Data().Area = Handle->Widget()->mask();
  // Called with a null rectangle, only the region's kind is answered.
  return GetRgnBox(Region, nullptr);
}

bool SetLayeredWindowAttributes(HWND Handle, TColor, int Alpha, unsigned Flags) {
  if (!IsWindow(Handle) || !Handle->Widget()->isWindow()) return false;
  // Alpha is clamped before scaling: 128 gives about 0.502 opacity and 300 gives 1.0. The key
  // colour is ignored.
  if (Flags & LWA_ALPHA) Handle->Widget()->setWindowOpacity(std::clamp(Alpha, 0, 255) / 255.0);
  return true;
}

bool TrackMouseEvent(TTrackMouseEvent& Event) {
  TControl* control = ControlOf(Event.Track);
  if (!control || !(Event.Flags & TME_LEAVE)) return false;
  // TME_CANCEL turns the request into stopping the watch for the leave.
  TrackMouseLeave(control, !(Event.Flags & TME_CANCEL));
  return true;
}
