/*
 * Turns property names into TPropInfo entries bound to TControl's or TWinControl's getters and
 * setters, each with its default, enum names and stored rule. A control class builds its published
 * table from a list of these names. ControlProperty tries the TControl names in turn and falls
 * through to WinControlProperty, which throws for a name it does not know. The exported functions
 * gather entries in the order asked for and join tables end to end.
 */
#include "framework/controls/ControlProperties.h"

#include "framework/controls/ActnList.h"
#include "framework/controls/Controls.h"
#include "framework/controls/Menus.h"
#include "framework/core/SysUtils.h"

namespace {

// Stored rules for the values that can follow a parent: each one is written only while its ParentX
// flag is off. Each casts without a check, so it must be attached only to a control's property,
// and OwnCtl3D only to a windowed control's.
bool OwnColor(const TPersistent* Control) { return !static_cast<const TControl*>(Control)->ParentColor(); }
bool OwnFont(const TPersistent* Control) { return !static_cast<const TControl*>(Control)->ParentFont(); }
bool OwnShowHint(const TPersistent* Control) { return !static_cast<const TControl*>(Control)->ParentShowHint(); }
bool OwnBiDiMode(const TPersistent* Control) { return !static_cast<const TControl*>(Control)->ParentBiDiMode(); }
bool OwnCtl3D(const TPersistent* Control) { return !static_cast<const TWinControl*>(Control)->ParentCtl3D(); }

// The names only a windowed control has.
TPropInfo WinControlProperty(const String& Name) {
  using C = TWinControl;
  // A control outside a parent has no place in a tab order (-1): any place
  // it has is written.
  if (Name == "TabOrder") return Published("TabOrder", &C::TabOrder, &C::SetTabOrder).Default(-1);
  if (Name == "TabStop") return Published("TabStop", &C::TabStop, &C::SetTabStop).Default(false);
  if (Name == "DockSite") return Published("DockSite", &C::DockSite, &C::SetDockSite).Default(false);
  if (Name == "UseDockManager")
    return Published("UseDockManager", &C::UseDockManager, &C::SetUseDockManager).Default(false);
  if (Name == "Padding") return Published("Padding", &C::Padding, &C::SetPadding);
  // Ctl3D has no default; OwnCtl3D alone decides whether it is written.
  if (Name == "Ctl3D") return Published("Ctl3D", &C::Ctl3D, &C::SetCtl3D).Stored(OwnCtl3D);
  if (Name == "ParentCtl3D") return Published("ParentCtl3D", &C::ParentCtl3D, &C::SetParentCtl3D).Default(true);
  if (Name == "ImeMode")
    return Published("ImeMode", &C::ImeMode, &C::SetImeMode)
        .Names({"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira", "imSKata", "imKata",
                "imChinese", "imSHanguel", "imHanguel"})
        .Default(TImeMode::imDontCare);
  if (Name == "ImeName") return Published("ImeName", &C::ImeName, &C::SetImeName);
  // Reached for any name that neither table knows, through ControlProperty's fall-through.
  throw EArgumentException(Format("Property %s does not exist", {Name}));
}

TPropInfo ControlProperty(const String& Name) {
  using C = TControl;
  // Names are compared one after another, and the first match returns its entry.
  if (Name == "Left") return Published("Left", &C::Left, &C::SetLeft);
  if (Name == "Top") return Published("Top", &C::Top, &C::SetTop);
  if (Name == "Width") return Published("Width", &C::Width, &C::SetWidth);
  if (Name == "Height") return Published("Height", &C::Height, &C::SetHeight);
  if (Name == "Align")
    return Published("Align", &C::Align, &C::SetAlign)
        .Names({"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"})
        .Default(TAlign::alNone);
  // The default is the set {akLeft, akTop}; only a set that differs from it is written.
  if (Name == "Anchors")
    return Published("Anchors", &C::Anchors, &C::SetAnchors)
        .Names({"akLeft", "akTop", "akRight", "akBottom"})
        .Default(TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop});
  if (Name == "Caption") return Published("Caption", &C::Caption, &C::SetCaption);
  // Color goes through ColorIdents and is stored only while ParentColor is off.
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
  // Constraints is published with a getter alone; no setter is bound.
  if (Name == "Constraints") return Published("Constraints", &C::Constraints);
  if (Name == "PopupMenu") return Published("PopupMenu", &C::PopupMenu, &C::SetPopupMenu);
  if (Name == "DragCursor") return Published("DragCursor", &C::DragCursor, &C::SetDragCursor).Default(crDrag);
  if (Name == "DragKind")
    return Published("DragKind", &C::DragKind, &C::SetDragKind).Names({"dkDrag", "dkDock"}).Default(TDragKind::dkDrag);
  if (Name == "DragMode")
    return Published("DragMode", &C::DragMode, &C::SetDragMode)
        .Names({"dmManual", "dmAutomatic"})
        .Default(TDragMode::dmManual);
  // BiDiMode has no default: OwnBiDiMode alone decides whether it is written.
  if (Name == "BiDiMode")
    return Published("BiDiMode", &C::BiDiMode, &C::SetBiDiMode)
        .Names({"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"})
        .Stored(OwnBiDiMode);
  if (Name == "ParentBiDiMode")
    return Published("ParentBiDiMode", &C::ParentBiDiMode, &C::SetParentBiDiMode).Default(true);
  // Any other name goes to the windowed table, whose entries are bound to TWinControl members.
  return WinControlProperty(Name);
}

}  // namespace

// Entries come in the order of Names, and a name given twice yields two entries. An unknown name
// throws, and no vector is returned.
std::vector<TPropInfo> PublishedControlProperties(std::initializer_list<const char*> Names) {
  std::vector<TPropInfo> properties;
  for (const char* name : Names) properties.push_back(ControlProperty(name));
  return properties;
}

// Returned by value, so a caller can chain its own Default or Stored onto this single entry.
TPropInfo PublishedControlProperty(const char* Name) { return ControlProperty(Name); }

std::vector<TPropInfo> PublishedControlBase() {
  return PublishedControlProperties({"Left", "Top", "Width", "Height", "Cursor", "Hint", "HelpContext"});
}

// Tables are joined in the order given, with no duplicates removed.
std::vector<TPropInfo> JoinPublishedProperties(std::initializer_list<std::vector<TPropInfo>> Tables) {
  std::vector<TPropInfo> properties;
  for (const std::vector<TPropInfo>& table : Tables) properties.insert(properties.end(), table.begin(), table.end());
  return properties;
}
