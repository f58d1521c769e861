// Program entry. The launcher's windows are not built yet: until they are,
// the program says so and exits.

#include <iostream>

int main() {
  std::cout << "rFactor Vornaxis\n"
               "Built so far: the framework layer the component sets stand on.\n"
               "Not built yet: the launcher's windows and the component sets, so there is no\n"
               "window to show; this start ends here.\n";
  return 0;
}
