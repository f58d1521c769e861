#include "framework/controls/internal/PointerHold.h"

#include <QWindow>

#include "framework/controls/internal/WindowHost.h"

TPointerHold::TPointerHold(TControl* Control) : FControl(Control), FAlive(Control) { Renew(); }

TPointerHold::~TPointerHold() {
  if (FHolder && QWidget::mouseGrabber() == FHolder) FHolder->releaseMouse();
}

namespace {

bool Exposed(const QWidget* Window) { return Window->windowHandle() && Window->windowHandle()->isExposed(); }

}  // namespace

// The toolkit takes the grab at once; the window system refuses it for a
// window it does not show yet, so the grab is taken again once it does.
void TPointerHold::Renew() {
  if (FHolder && FHolder->isVisible() && QWidget::mouseGrabber() == FHolder && (FHeldShown || !Exposed(FHolder)))
    return;
  if (!FAlive || !FControl->WindowHost()) return;
  QWidget* top = FControl->WindowHost()->Widget()->window();
  if (!top->isVisible()) return;
  FHolder = top;
  FHeldShown = Exposed(top);
  top->grabMouse();
}
