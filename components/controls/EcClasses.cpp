#include "components/controls/EcClasses.h"

#include "components/controls/EcBckgnd.h"
#include "components/controls/EcBtnEdt.h"
#include "components/controls/EcFrameController.h"
#include "components/controls/EcPrgres.h"
#include "components/controls/EcStatus.h"
#include "components/controls/EcVersionInfo.h"

const std::vector<const TMetaClass*>& EcClasses() {
  static const TClassRegistration Registration({
      // The status line and what it holds.
      TEcStatusBar::StaticClass(),
      TEcStatusPane::StaticClass(),
      TEcFieldStatus::StaticClass(),
      TEcProgressBar::StaticClass(),
      // The separator, the version reader and the button edit's button pair.
      TEcSeparator::StaticClass(),
      TEcVersionInfo::StaticClass(),
      TEcButtonPair::StaticClass(),
      // What the controls above name as their frame controller, and what
      // that names as its storage.
      TEcFrameController::StaticClass(),
      TEcRegIniFile::StaticClass(),
  });
  return Registration.Classes();
}

namespace {

[[maybe_unused]] const bool kRegistered = !EcClasses().empty();

}  // namespace

// Named to the linker (CMakeLists.txt) so that this unit is linked.
extern "C" void VornaxisLinkEcClasses() {}
