#include "framework/controls/TrayIcon.h"

#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "framework/controls/Menus.h"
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

TTrayIcon::TTrayIcon(TComponent* AOwner) : TComponent(AOwner), FIcon(std::make_unique<TIcon>()) {}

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

void TTrayIcon::SetPopupMenu(TPopupMenu* Value) {
  if (Value == FPopupMenu) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = Value;
  if (Value) Value->FreeNotification(this);
}

void TTrayIcon::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TTrayIcon::MouseReleased(TMouseButton Button, const TPoint& ScreenPos) {
  DoMouseUp(Button, {}, ScreenPos.X, ScreenPos.Y);
  if (Button != TMouseButton::mbRight || !FPopupMenu) return;
  FPopupMenu->SetPopupComponent(this);
  FPopupMenu->Popup(ScreenPos.X, ScreenPos.Y);
}

void TTrayIcon::DoClick() {
  if (OnClick) OnClick(this);
}

void TTrayIcon::DoDblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TTrayIcon::DoMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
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

void TTrayIcon::Activated(int Reason) {
  const TPoint cursor = GetCursorPos();
  switch (static_cast<QSystemTrayIcon::ActivationReason>(Reason)) {
    case QSystemTrayIcon::Trigger:
      DoClick();
      MouseReleased(TMouseButton::mbLeft, cursor);
      break;
    case QSystemTrayIcon::DoubleClick: DoDblClick(); break;
    case QSystemTrayIcon::Context: MouseReleased(TMouseButton::mbRight, cursor); break;
    case QSystemTrayIcon::MiddleClick: MouseReleased(TMouseButton::mbMiddle, cursor); break;
    default: break;
  }
}
