#pragma once
// Every header of the framework's graphics layer includes this, so that a
// target including one without linking the graphics library (a non-visual
// component, the core layer) fails to build.

#ifndef VORNAXIS_FRAMEWORK_GRAPHICS
#error "This header belongs to the framework's graphics layer: link framework_graphics"
#endif
