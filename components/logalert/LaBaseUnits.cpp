/*
 * Sets up and tears down the process-wide state of the log, alert and download components.
 * StartLogAlertComponents creates the property engine registry if it is absent, installs the print
 * wrap, copies drag cursors into the four slots and starts the library units.
 * StopLogAlertComponents removes the wrap, stops some of those units, drops the main module's
 * versions and the unit registry, and frees the registry last.
 */
#include "components/logalert/LaBaseUnits.h"

#include <memory>

#include "components/logalert/LaThemeRoutines.h"
#include "components/logalert/LaUrlGrabbers.h"
#include "components/logalert/LuRTTI.h"
#include "components/logalert/LuStrings.h"
#include "components/logalert/LuSysInfo.h"
#include "components/logalert/LuSysUtils.h"
#include "components/logalert/LuUnitVersioning.h"
#include "framework/controls/Forms.h"

namespace {

// A function-local static, so the pointer exists, null, before any start call and can be tested
// there.
std::unique_ptr<TLaAppStoragePropertyEngineList>& Registry() {
  static std::unique_ptr<TLaAppStoragePropertyEngineList> registry;
  return registry;
}

void FillCursorSlots() {
  if (!Screen) return;
  try {
    Screen->SetCursors(crLaMultiDrag1, Screen->Cursors(crMultiDrag));
    Screen->SetCursors(crLaDrag, Screen->Cursors(crDrag));
    Screen->SetCursors(crLaMultiDrag2, Screen->Cursors(crMultiDrag));
    Screen->SetCursors(crLaMultiDrag3, Screen->Cursors(crMultiDrag));
  } catch (const std::exception&) {
    // The slots are a convenience; a screen that refuses them changes nothing else.
  }
}

}  // namespace

TLaAppStoragePropertyEngineList* PropertyEngineRegistry() { return Registry().get(); }

void StartLogAlertComponents() {
  // Created only when absent, so a second start keeps the same registry and its contents.
  if (!Registry()) Registry() = std::make_unique<TLaAppStoragePropertyEngineList>();
  InstallPrintClientWrap();
  FillCursorSlots();
  StartLuSysUtils();
  StartLuSysInfo();
  StartLuStrings();
  StartLuRTTI();
  RegisterLibraryUnits();
  RegisterUrlGrabberClasses();
}

void StopLogAlertComponents() {
  RemovePrintClientWrap();
  StopLuRTTI();
  StopLuSysUtils();
  RemoveModuleVersions(MainModuleInstance);
  CloseUnitRegistry();
  Registry().reset();
}
