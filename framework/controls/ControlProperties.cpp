#include "framework/controls/ControlProperties.h"

#include "framework/controls/ActnList.h"
#include "framework/controls/Controls.h"
#include "framework/controls/Menus.h"
#include "framework/core/SysUtils.h"

namespace {

bool OwnColor(const TPersistent* Control) { return !static_cast<const TControl*>(Control)->ParentColor(); }
bool OwnFont(const TPersistent* Control) { return !static_cast<const TControl*>(Control)->ParentFont(); }
bool OwnShowHint(const TPersistent* Control) { return !static_cast<const TControl*>(Control)->ParentShowHint(); }

TPropInfo ControlProperty(const String& Name) {
  using C = TControl;
  if (Name == "Left") return Published("Left", &C::Left, &C::SetLeft);
  if (Name == "Top") return Published("Top", &C::Top, &C::SetTop);
  if (Name == "Width") return Published("Width", &C::Width, &C::SetWidth);
  if (Name == "Height") return Published("Height", &C::Height, &C::SetHeight);
  if (Name == "Align")
    return Published("Align", &C::Align, &C::SetAlign)
        .Names({"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"})
        .Default(TAlign::alNone);
  if (Name == "Anchors")
    return Published("Anchors", &C::Anchors, &C::SetAnchors)
        .Names({"akLeft", "akTop", "akRight", "akBottom"})
        .Default(TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop});
  if (Name == "Caption") return Published("Caption", &C::Caption, &C::SetCaption);
  if (Name == "Color") return Published("Color", &C::Color, &C::SetColor).Idents(ColorIdents()).Stored(OwnColor);
  if (Name == "Font") return Published("Font", &C::Font, &C::SetFont).Stored(OwnFont);
  if (Name == "ParentColor") return Published("ParentColor", &C::ParentColor, &C::SetParentColor).Default(true);
  if (Name == "ParentFont") return Published("ParentFont", &C::ParentFont, &C::SetParentFont).Default(true);
  if (Name == "Enabled") return Published("Enabled", &C::Enabled, &C::SetEnabled).Default(true);
  if (Name == "ShowHint") return Published("ShowHint", &C::ShowHint, &C::SetShowHint).Stored(OwnShowHint);
  if (Name == "ParentShowHint")
    return Published("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint).Default(true);
  if (Name == "Visible") return Published("Visible", &C::Visible, &C::SetVisible).Default(true);
  if (Name == "Cursor") return Published("Cursor", &C::Cursor, &C::SetCursor).Default(crDefault);
  if (Name == "Hint") return Published("Hint", &C::Hint, &C::SetHint);
  if (Name == "HelpContext") return Published("HelpContext", &C::HelpContext, &C::SetHelpContext).Default(0);
  if (Name == "Action") return Published("Action", &C::Action, &C::SetAction);
  if (Name == "Constraints") return Published("Constraints", &C::Constraints);
  if (Name == "PopupMenu") return Published("PopupMenu", &C::PopupMenu, &C::SetPopupMenu);
  if (Name == "DragCursor") return Published("DragCursor", &C::DragCursor, &C::SetDragCursor).Default(crDrag);
  if (Name == "DragKind")
    return Published("DragKind", &C::DragKind, &C::SetDragKind).Names({"dkDrag", "dkDock"}).Default(TDragKind::dkDrag);
  if (Name == "DragMode")
    return Published("DragMode", &C::DragMode, &C::SetDragMode)
        .Names({"dmManual", "dmAutomatic"})
        .Default(TDragMode::dmManual);
  throw EArgumentException(Format("Property %s does not exist", {Name}));
}

}  // namespace

std::vector<TPropInfo> PublishedControlProperties(std::initializer_list<const char*> Names) {
  std::vector<TPropInfo> properties;
  for (const char* name : Names) properties.push_back(ControlProperty(name));
  return properties;
}

std::vector<TPropInfo> JoinPublishedProperties(std::initializer_list<std::vector<TPropInfo>> Tables) {
  std::vector<TPropInfo> properties;
  for (const std::vector<TPropInfo>& table : Tables) properties.insert(properties.end(), table.begin(), table.end());
  return properties;
}
