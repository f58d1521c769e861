#pragma once
// Every header of the framework's core layer includes this, so that a target
// including one without linking the core library fails to build.

#ifndef VORNAXIS_FRAMEWORK_CORE
#error "This header belongs to the framework's core layer: link framework_core"
#endif
