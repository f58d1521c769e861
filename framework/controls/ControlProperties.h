#pragma once
// The control's properties a published class table lists: a control class
// names the ones it publishes (Left, Top, Width, Height, Align, Anchors,
// Caption, Color, Font, ParentColor, ParentFont, Enabled, ShowHint,
// ParentShowHint, Visible, Cursor, Hint, HelpContext, Action, Constraints,
// PopupMenu, DragCursor, DragKind, DragMode, BiDiMode, ParentBiDiMode) and
// gets them with the control's defaults and stored rules, in the order named.
// A windowed control's table may also name TabOrder, TabStop, DockSite,
// UseDockManager, Padding, Ctl3D, ParentCtl3D, ImeMode and ImeName (only a
// TWinControl's class may name these). A class that publishes one with
// another default takes the single entry and gives it its own:
// PublishedControlProperty("TabStop").Default(true).

#include <initializer_list>
#include <vector>

#include "framework/controls/ControlsLayer.h"
#include "framework/core/TypInfo.h"

// Raises EArgumentException "Property %s does not exist" for another name.
std::vector<TPropInfo> PublishedControlProperties(std::initializer_list<const char*> Names);
TPropInfo PublishedControlProperty(const char* Name);
// What every control class publishes ahead of its own list: Left, Top,
// Width, Height, Cursor, Hint and HelpContext.
std::vector<TPropInfo> PublishedControlBase();
// The tables one after another, for a class table written in the published order.
std::vector<TPropInfo> JoinPublishedProperties(std::initializer_list<std::vector<TPropInfo>> Tables);
