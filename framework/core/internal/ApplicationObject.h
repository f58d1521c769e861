#pragma once
// Framework-internal: makes Qt's application object of the kind a layer
// needs (core, GUI or widgets). Qt keeps references to argc and argv for the
// application's lifetime, and the object lives as long as the process (it is
// never freed: objects made on it may be freed during static destruction).

#include "framework/core/CoreLayer.h"
#include "framework/core/internal/Internals.h"

template <class QtApplication>
void MakeApplicationObject() {
  static int argc = 1;
  static char name[] = "vornaxis";
  static char* argv[] = {name, nullptr};
  new QtApplication(argc, argv);
}
