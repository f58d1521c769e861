// Program entry. The launcher's windows are not built yet: until they are,
// the program says so and exits.

#include <iostream>

#include "framework/core/Shell.h"

int main(int argc, char** argv) {
  InitParams(argc, argv);
  std::cout << "rFactor Vornaxis\n"
               "Built so far: the framework layer and the non-visual component sets (rFactor\n"
               "installation model, settings store, log and downloads, zip engine).\n"
               "Not built yet: the launcher's windows, so there is no window to show; this start\n"
               "ends here.\n";
  return 0;
}
