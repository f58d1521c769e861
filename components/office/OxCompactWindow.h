#pragma once
// The popup a compacted toolbar on a ribbon page drops down from its compact
// button: a borderless window with a shadow holding the toolbar's expanded
// copy. It hides itself as soon as another window is activated, unless a
// drop-down menu of one of its buttons is open.

#include "components/office/OxGlowButton.h"
#include "framework/controls/Forms.h"
#include "framework/core/Timers.h"

class TOxCustomToolBar;

class TCompactWindow : public TCustomForm {
  VORNAXIS_CLASS_INFO

public:
  explicit TCompactWindow(TComponent* AOwner);

  // The toolbar shown inside (the compacted toolbar's expanded copy).
  TOxCustomToolBar* OxToolBar() const { return FOxToolBar; }
  void SetOxToolBar(TOxCustomToolBar* Value);
  // The compact button that opened the window.
  TOxGlowButton* DropDownButton() const { return FDropDownButton; }
  void SetDropDownButton(TOxGlowButton* Value);
  bool HideOnDeactivate() const { return FHideOnDeactivate; }
  void SetHideOnDeactivate(bool Value) { FHideOnDeactivate = Value; }
  // Two pixels larger than the toolbar both ways, the toolbar at (1, 1), in
  // the toolbar's styler colour.
  void UpdateSize();
  // The timer that hides the window right after it lost activation.
  TTimer* HideTimer() const { return FHideTimer; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void DoHide() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WMActivate(TMessage& Message) override;
  void WndProc(TMessage& Message) override;
  // What the window holds, without its hide timer.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

private:
  // The toolbar on the page this window belongs to.
  TOxCustomToolBar* CompactedToolBar() const;
  void Deactivated();

  TWeakRef<TOxCustomToolBar> FOxToolBar;
  TWeakRef<TOxGlowButton> FDropDownButton;
  bool FHideOnDeactivate = true;
  TWeakRef<TTimer> FHideTimer;
};
