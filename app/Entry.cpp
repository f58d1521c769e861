#include "app/Entry.h"

#include <iostream>

#include "app/Datamodule.h"
#include "app/Main.h"
#include "app/ProgramFiles.h"
#include "components/logalert/LaBaseUnits.h"
#include "framework/controls/Forms.h"
#include "framework/controls/MessageForm.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Shell.h"
#include "framework/core/SingleInstance.h"
#include "framework/graphics/Display.h"

namespace {

// The name every start of the launcher meets under.
constexpr const char* kInstanceName = "KV7_RF_VORNAXIS";
constexpr const char* kTitle = "rFactor Vornaxis";

// What the component sets set up for the whole run, before any window is
// made, and undo when the program ends.
class TComponentSetsRunning {
public:
  TComponentSetsRunning() { StartLogAlertComponents(); }
  ~TComponentSetsRunning() { StopLogAlertComponents(); }
  TComponentSetsRunning(const TComponentSetsRunning&) = delete;
  TComponentSetsRunning& operator=(const TComponentSetsRunning&) = delete;
};

int RunLauncher(TSingleInstance& Instance) {
  // The boxes are the framework's windows from the start, so that a start
  // that fails before the loop runs (a file that cannot be read) is shown.
  InstallGuiDialogs();
  // The main window first, so that it becomes the application's main form.
  Application->CreateForm(FrmMain);
  Instance.SetOnActivate([](TObject*) {
    if (FrmMain) FrmMain->ComeForward();
  });
  Application->CreateForm(DMod);
  Application->SetHintHidePause(10000);
  Application->Run();
  return 0;
}

// Another launcher holds the data folder but did not answer (it hangs, or
// listens where this start cannot reach): the user is told, nothing is opened.
int RefuseSecondLauncher() {
  Application->MessageBox(String(kTitle) + " is already running for this user, but it does not answer.\n"
                                          "Close it (or end it, should it hang) and start the program again.",
                          kTitle, MB_OK | MB_ICONERROR);
  return 1;
}

}  // namespace

int LauncherMain(int argc, char** argv) {
  InitParams(argc, argv);
  if (!WindowSystemReachable()) {
    std::cerr << "rFactor Vornaxis needs a graphical display and found none (DISPLAY is not set or cannot be "
                 "reached); to run it without a screen, start it under a virtual display: xvfb-run "
              << ParamStr(0) << "\n";
    return 1;
  }
  const TComponentSetsRunning componentSets;
  Application->SetTitle(kTitle);
  TSingleInstance instance(kInstanceName, UserDataFolder());
  switch (instance.Claim()) {
    case TInstanceClaim::icForwarded: return 0;
    case TInstanceClaim::icUnanswered: return RefuseSecondLauncher();
    case TInstanceClaim::icFirst: break;
  }
  // A kill, Ctrl+C or the session's end closes the launcher as its window
  // does: it saves its settings and ends its log.
  const EventLoop::TStopRequests stopRequests;
  try {
    return RunLauncher(instance);
  } catch (const std::exception&) {
    Application->HandleException(nullptr);
  } catch (...) {
    // Something that is no exception class at all: the standard box with an
    // empty message.
    Application->ShowException(Exception(""));
  }
  return 0;
}
