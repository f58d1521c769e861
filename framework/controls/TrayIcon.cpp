#include "framework/controls/TrayIcon.h"

#include <QApplication>
#include <QCursor>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "framework/controls/Menus.h"
#include "framework/core/EventLoop.h"
#include "framework/core/internal/QtBridge.h"
#include "framework/core/Streams.h"

namespace {

QIcon ToQIcon(const TIcon& Icon) {
  if (Icon.Empty()) return QApplication::windowIcon();
  TMemoryStream stream;
  Icon.SaveToStream(&stream);
  QPixmap pixmap;
  if (!pixmap.loadFromData(reinterpret_cast<const uchar*>(stream.Memory()), static_cast<uint>(stream.Size()), "ICO"))
    return QApplication::windowIcon();
  return QIcon(pixmap);
}

}  // namespace

TTrayIcon::TTrayIcon(TComponent* AOwner) : TComponent(AOwner), FIcon([] { return new TIcon(); }) {}

// A click being handled learns through a live guard that its handler freed
// the icon. The native icon is never on the stack then (see Activated).
TTrayIcon::~TTrayIcon() = default;

bool TTrayIcon::TrayAvailable() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) && QSystemTrayIcon::isSystemTrayAvailable();
}

void TTrayIcon::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  UpdateNative();
}

void TTrayIcon::SetHint(const String& Value) {
  if (Value == FHint) return;
  FHint = Value;
  if (FNative) FNative->setToolTip(ToQString(FHint));
}

void TTrayIcon::SetIcon(const TIcon* Value) {
  FIcon->Assign(Value);
  UpdateNativeIcon();
}

void TTrayIcon::SetPopupMenu(TPopupMenu* Value) { ReferTo(this, FPopupMenu, Value); }

void TTrayIcon::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove) FPopupMenu.Forget(AComponent);
}

void TTrayIcon::MouseReleased(TMouseButton Button, const TPoint& ScreenPos) {
  const TLiveGuard alive(this);
  DoMouseUp(Button, {}, ScreenPos.X, ScreenPos.Y);
  if (!alive || Button != TMouseButton::mbRight || !FPopupMenu) return;
  FPopupMenu->SetPopupComponent(this);
  FPopupMenu->Popup(ScreenPos.X, ScreenPos.Y);
}

void TTrayIcon::DoClick() {
  Fire(OnClick, this);
}

void TTrayIcon::DoDblClick() {
  Fire(OnDblClick, this);
}

void TTrayIcon::DoMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Fire(OnMouseUp, this, Button, Shift, X, Y);
}

// The native icon exists only while shown: a desktop without a notification
// area gets none.
void TTrayIcon::UpdateNative() {
  if (!FVisible || !TrayAvailable()) {
    FNative.reset();
    return;
  }
  FNative = std::make_unique<QSystemTrayIcon>();
  FNative->setToolTip(ToQString(FHint));
  UpdateNativeIcon();
  QObject::connect(FNative.get(), &QSystemTrayIcon::activated,
                   [this](QSystemTrayIcon::ActivationReason Reason) { Activated(static_cast<int>(Reason)); });
  FNative->show();
}

void TTrayIcon::UpdateNativeIcon() {
  if (FNative) FNative->setIcon(ToQIcon(*FIcon));
}

// Qt tells of a click on the icon while it still delivers that click to the
// native icon's own window. A handler that hides or frees the icon (Restore
// from its menu does) would delete that window from under Qt, so the
// handlers run once the delivery is over, from the loop. The pointer is
// read from the window system now: it is over the icon, outside every
// window of the program, where the program's own idea of it is stale.
void TTrayIcon::Activated(int Reason) {
  const TPoint pointer = FromQPoint(QCursor::pos());
  EventLoop::PostToMainThread([this, alive = TLiveGuard(this), Reason, pointer] {
    if (alive) Clicked(Reason, pointer);
  });
}

void TTrayIcon::Clicked(int Reason, const TPoint& Pointer) {
  switch (static_cast<QSystemTrayIcon::ActivationReason>(Reason)) {
    case QSystemTrayIcon::Trigger: {
      const TLiveGuard alive(this);
      DoClick();
      if (alive) MouseReleased(TMouseButton::mbLeft, Pointer);
      break;
    }
    case QSystemTrayIcon::DoubleClick: DoDblClick(); break;
    case QSystemTrayIcon::Context: MouseReleased(TMouseButton::mbRight, Pointer); break;
    case QSystemTrayIcon::MiddleClick: MouseReleased(TMouseButton::mbMiddle, Pointer); break;
    default: break;
  }
}
