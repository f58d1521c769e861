#pragma once
// The program's run, from its start to its end (the executable's main calls
// it): one launcher per user's data folder, the component sets' start and end
// work around everything else, the main window and the data module, and the
// message loop. Answers the exit code.

int LauncherMain(int argc, char** argv);
