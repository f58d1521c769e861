#pragma once
// The walk every component class takes over its links to other components:
// one test of each component set's test program runs it over the classes its
// registration unit answers (<Set>Classes.cpp).
//
// For each published property of a class that refers to another component
// (a FocusControl, a PopupMenu, an Images list, a ToolBarStyler...), and
// for each such property of the class's published
// persistent parts (an image holder, an options or appearance record, the
// first item of a collection), to any depth, an instance on a form is linked
// to a fresh component of a registered class the property takes, owned apart
// from the form (its owner would tell the instance of its going otherwise),
// and then either goes first:
// - the linked component is freed: the property answers null afterwards;
// - the instance is freed, then the linked component: nothing reads the
//   freed instance (the sanitizer build reports any read).
// A form class links to the control that has its focus,
// inside a panel: the control, or the panel, freed first leaves the form
// with no active control but one still on it, and the focus moving on reads
// nothing freed; the form freed first reads nothing of it either.
// A property no registered class fits, or whose setter refuses the fresh
// component, is reported by name, so that a table of exceptions stays small
// and visible.

#include <set>
#include <vector>

#include "framework/core/TypInfo.h"

namespace testing_support {

// Answers the "Class.Property" (or "Class.Part.Property") names that could
// not be linked.
std::set<String> WalkComponentLinks(const std::vector<const TMetaClass*>& Classes);

}  // namespace testing_support
