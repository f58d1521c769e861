#pragma once
// Every header of the framework's controls layer includes this, so that a
// target including one without linking the controls library (a non-visual
// component, a lower layer) fails to build.

#ifndef VORNAXIS_FRAMEWORK_CONTROLS
#error "This header belongs to the framework's controls layer: link framework_controls"
#endif
