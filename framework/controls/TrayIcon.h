#pragma once
// The program's icon in the desktop's notification area: shown only while
// Visible and while the desktop has such an area (never offscreen). A click
// fires OnClick, a release OnMouseUp, and a right-button release opens
// PopupMenu at the pointer. Handlers may hide or free the icon.

#include <memory>

#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"
#include "framework/core/OwnedPart.h"
#include "framework/graphics/Bitmaps.h"

class TPopupMenu;
class QSystemTrayIcon;

class TTrayIcon : public TComponent {
public:
  explicit TTrayIcon(TComponent* AOwner);
  ~TTrayIcon() override;

  // Whether the desktop offers a notification area now.
  static bool TrayAvailable();

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // The tool tip.
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value);
  // The application's icon while empty.
  TIcon* Icon() const { return FIcon.Get(); }
  void SetIcon(const TIcon* Value);
  // Opened at the cursor by a right-button release, for the tray icon.
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseUp;

protected:
  virtual void DoClick();
  virtual void DoDblClick();
  // X and Y are the cursor's screen position.
  virtual void DoMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // The icon was released with a button at a screen point: OnMouseUp, then
  // the popup menu for the right button.
  void MouseReleased(TMouseButton Button, const TPoint& ScreenPos);
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  void UpdateNative();
  void UpdateNativeIcon();
  // The native icon was clicked (for a reason of Qt's), the pointer at a
  // screen point.
  void Activated(int Reason);
  void Clicked(int Reason, const TPoint& Pointer);

  bool FVisible = false;
  String FHint;
  TSolePart<TIcon> FIcon;
  TWeakRef<TPopupMenu> FPopupMenu;
  std::unique_ptr<QSystemTrayIcon> FNative;
};
