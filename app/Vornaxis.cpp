// Program entry: the launcher's run lives in the launcher library, so that
// the tests start it as the program does.

#include "app/Entry.h"

int main(int argc, char** argv) { return LauncherMain(argc, argv); }
