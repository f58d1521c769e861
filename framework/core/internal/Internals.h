#pragma once
// Every header in an internal/ folder of the framework includes this. Those
// headers face Qt: only the framework's own sources include them (a layer's
// and the layers above it), never a component, the program or a test.

#ifndef VORNAXIS_FRAMEWORK_INTERNALS
#error "This header is internal to the framework: include its public headers instead"
#endif
