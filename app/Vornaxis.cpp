// Program entry: one launcher per user. A later start hands over to the
// running one, which comes forward, and ends without showing a window.

#include <iostream>

#include "app/Datamodule.h"
#include "app/Main.h"
#include "framework/controls/Forms.h"
#include "framework/core/Shell.h"
#include "framework/core/SingleInstance.h"
#include "framework/graphics/Display.h"

namespace {

// The name every start of the launcher meets under.
constexpr const char* kInstanceName = "KV7_RF_VORNAXIS";

int RunLauncher(TSingleInstance& Instance) {
  Application->SetTitle("rFactor Vornaxis");
  // The main window first, so that it becomes the application's main form.
  Application->CreateForm(FrmMain);
  Instance.SetOnActivate([](TObject*) { FrmMain->ComeForward(); });
  Application->CreateForm(DMod);
  Application->SetHintHidePause(10000);
  Application->Run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  InitParams(argc, argv);
  if (!WindowSystemReachable()) {
    std::cerr << "rFactor Vornaxis needs a graphical display and found none (DISPLAY is not set or cannot be "
                 "reached); to run it without a screen, start it under a virtual display: xvfb-run "
              << ParamStr(0) << "\n";
    return 1;
  }
  TSingleInstance instance(kInstanceName);
  if (!instance.Claim()) return 0;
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
