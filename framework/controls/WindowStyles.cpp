// The window kind a control's creation parameters ask for, in Qt's terms.

#include <vector>

#include "framework/controls/Controls.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/internal/ControlsInternal.h"
#include "framework/controls/internal/WindowHost.h"

// WM_MOUSEACTIVATE goes to the control pressed and, while unanswered (0),
// on to its parents; eating answers drop the press. A window procedure
// there may free the control pressed or any of its holders: the asking
// stops then, and the press goes nowhere.
bool EatenByMouseActivate(TControl* Control, Qt::MouseButton Button) {
  const unsigned press = Button == Qt::RightButton ? WM_RBUTTONDOWN : Button == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                                                                 : WM_LBUTTONDOWN;
  std::vector<TControl*> chain;
  for (TControl* c = Control; c; c = c->Parent()) chain.push_back(c);
  const auto topWindow = reinterpret_cast<WPARAM>(chain.back()->WindowHost());
  LRESULT answer = 0;
  ForEachLiving(
      chain,
      [&](TControl* C) {
        if (answer == 0) answer = C->Perform(WM_MOUSEACTIVATE, topWindow, MakeLParam(HTCLIENT, press));
      },
      Control);
  return answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
}

bool IsPopupWindow(const TCreateParams& Params) { return (Params.Style & WS_POPUP) && !(Params.Style & WS_CHILD); }

void ApplyWindowStyles(QWidget* Widget, const TCreateParams& Params, Qt::WindowFlags Base) {
  Qt::WindowFlags flags = Base;
  if (Params.ExStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  if (Params.ExStyle & WS_EX_NOACTIVATE) flags |= Qt::WindowDoesNotAcceptFocus;
  if (Params.ExStyle & WS_EX_TOOLWINDOW) flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
  if (!(Params.WindowClassStyle & CS_DROPSHADOW)) flags |= Qt::NoDropShadowWindowHint;
  Widget->setAttribute(Qt::WA_ShowWithoutActivating, (Params.ExStyle & WS_EX_NOACTIVATE) != 0);
  QWidget* owner = Params.WndParent && !Widget->parentWidget() ? Params.WndParent->Widget()->window() : nullptr;
  // Setting them again unmaps a shown window and maps it anew, which a
  // window manager still taking it in may answer by withdrawing it.
  if (!owner && Widget->windowFlags() == flags) return;
  const bool visible = Widget->isVisible();
  if (owner) Widget->setParent(owner, flags);
  else Widget->setWindowFlags(flags);
  if (visible) Widget->show();
}

namespace GuiTest {

TWindowKind WindowKind(TControl* Control) {
  TWindowKind kind;
  HWND host = Control->WindowHost();
  if (!host) return kind;
  const QWidget* widget = host->Widget();
  const Qt::WindowFlags flags = widget->windowFlags();
  kind.Window = widget->isWindow();
  kind.Frameless = flags.testFlag(Qt::FramelessWindowHint);
  kind.Topmost = flags.testFlag(Qt::WindowStaysOnTopHint);
  kind.NoActivate = flags.testFlag(Qt::WindowDoesNotAcceptFocus) && widget->testAttribute(Qt::WA_ShowWithoutActivating);
  kind.ToolWindow = (flags & Qt::WindowType_Mask) == Qt::Tool;
  kind.DropShadow = kind.Window && !flags.testFlag(Qt::NoDropShadowWindowHint);
  if (kind.Window && widget->parentWidget())
    if (TWindowHost* owner = TWindowHost::FromWidget(widget->parentWidget()->window())) kind.Owner = owner->Control();
  return kind;
}

}  // namespace GuiTest
