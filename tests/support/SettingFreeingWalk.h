#pragma once
// The walk every published setting of a control class takes, set by the
// program while something that hears of the change frees the control or a
// holder of it (the control, its parent and each ancestor, the form):
//  - a child aligned to the whole control, whose OnResize fires as the
//    setting moves the control's client area (a border, a style, a font);
//  - a window procedure a caller put in front of the control's, or of a
//    part's the control made (its buttons, its scroller), acting on a kind
//    of message the setting sends, each kind in turn.
// The setter ends without reading what went and the program goes on (the
// sanitizer build, or valgrind, reports any read). Held objects' settings
// (Font.Size, Constraints.MinWidth) are settings of the control too.
// A setting's value is another than the one it has, as the program gives;
// a value a setter refuses with the component's error is no fault.
//
// Each try makes a fresh instance on a shown form, in a panel; a form class
// is its own form. The rows are numbered (WalkRows.h).

#include <functional>
#include <set>
#include <vector>

#include "framework/controls/Controls.h"
#include "framework/controls/Forms.h"
#include "framework/core/TypInfo.h"

namespace testing_support {

// Puts a fresh instance inside Panel, a panel on Form, for a class that
// lives only inside another control (a tab sheet, a status pane); answers
// false to leave it to the usual place: a child of the panel.
using TPlaceSetting = std::function<bool(TControl* Instance, TWinControl* Panel, TCustomForm* Form)>;

// The classes among Classes whose instances are controls: those the walk
// takes.
std::vector<const TMetaClass*> ControlClassesAmong(const std::vector<const TMetaClass*>& Classes);

// Walks every setting of Class but those named "<class>.<setting>" in
// Skipped; answers the number of rows whose handler fired.
int WalkFreeingSettings(const TMetaClass* Class, const std::set<String>& Skipped, const TPlaceSetting& Place = {});

}  // namespace testing_support
