#include "components/office/OxGlowMenuButton.h"

TOxGlowMenuButton::TOxGlowMenuButton(TComponent* AOwner) : TOxCustomGlowButton(AOwner) {
  SetDropDownButton(true);
  SetWidth(32);
}

namespace {

// A menu button always writes DropDownButton: its constructor switches the
// part on, so a button without it must say so to be read back that way.
std::vector<TPropInfo> MenuButtonProperties() {
  using C = TOxGlowMenuButton;
  std::vector<TPropInfo> properties = GlowButtonProperties({
      "Appearance", "DropDownMenu", "DropDownPosition", "DropDownSplit", "Enabled", "Layout",
  });
  properties.push_back(Published("DropDownButton", &C::DropDownButton, &C::SetDropDownButton));
  return properties;
}

}  // namespace

const TMetaClass* TOxGlowMenuButton::StaticClass() {
  static const TMetaClass Class = DeclareClass<TOxGlowMenuButton, TCustomControl>(MenuButtonProperties());
  return &Class;
}
