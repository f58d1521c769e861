#pragma once
// The glow button of application-menu style on ribbons and toolbars: it
// always has a drop-down part and opens its DropDownMenu from anywhere on
// its face when that part is switched off; with the part on, the usual
// split rules apply. It publishes fewer settings than TOxGlowButton: no
// check, group or drop-down direction.

#include "components/office/OxGlowButton.h"

class TOxGlowMenuButton : public TOxCustomGlowButton {
  VORNAXIS_CLASS_INFO

public:
  explicit TOxGlowMenuButton(TComponent* AOwner);
  bool IsMenuButton() const override { return true; }
};
