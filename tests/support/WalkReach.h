#pragma once

namespace testing_support {

// How far a set's walks reach (FreeingHandlers.h, ComponentLinks.h). Narrow
// is their reach before every holder, the paint-time handlers and hooks, the
// holders' resizes and repaints, the persistent parts' links and a form's
// focus were walked: a set keeps it only until its own mends for the wide
// walks land.
enum class TWalkReach { Narrow, Wide };

}  // namespace testing_support
