#pragma once
// The control's properties a published class table lists: a control class
// names the ones it publishes (Left, Top, Width, Height, Align, Anchors,
// Caption, Color, Font, ParentColor, ParentFont, Enabled, ShowHint,
// ParentShowHint, Visible, Cursor, Hint, HelpContext, Action, Constraints,
// PopupMenu, DragCursor, DragKind, DragMode) and gets them with the control's defaults and stored
// rules, in the order named.

#include <initializer_list>
#include <vector>

#include "framework/controls/ControlsLayer.h"
#include "framework/core/TypInfo.h"

// Raises EArgumentException "Property %s does not exist" for another name.
std::vector<TPropInfo> PublishedControlProperties(std::initializer_list<const char*> Names);
// The tables one after another, for a class table written in the published order.
std::vector<TPropInfo> JoinPublishedProperties(std::initializer_list<std::vector<TPropInfo>> Tables);
