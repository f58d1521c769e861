/*
 * Registers the log, alert, download and label component classes with the class registry once,
 * through a function-local static, and makes that happen while this unit's statics are
 * initialized.
 */
#include "components/logalert/LaClasses.h"

#include "components/logalert/LaBmpAnimator.h"
#include "components/logalert/LaDesktopAlert.h"
#include "components/logalert/LaDesktopAlertForm.h"
#include "components/logalert/LaInstallLabel.h"
#include "components/logalert/LaLabel.h"
#include "components/logalert/LaLogFile.h"
#include "components/logalert/LaUrlGrabbers.h"

const std::vector<const TMetaClass*>& LogAlertClasses() {
  // The static is built on the first call only, so later calls hand back the same list without
  // registering again.
  static const TClassRegistration Registration({
      TLaLogFile::StaticClass(),
      TLaDesktopAlert::StaticClass(),
      TLaDesktopAlertStack::StaticClass(),
      TLaDesktopAlertButton::StaticClass(),
      TLaHttpUrlGrabber::StaticClass(),
      TLaFtpUrlGrabber::StaticClass(),
      TLaLocalFileUrlGrabber::StaticClass(),
      TLaInstallLabel::StaticClass(),
      TLaBmpAnimator::StaticClass(),
      TLaLabel::StaticClass(),
  });
  return Registration.Classes();
}

namespace {

// The value is never read; it exists only to make the registration run during static
// initialization.
[[maybe_unused]] const bool kRegistered = !LogAlertClasses().empty();

}  // namespace

// Named to the linker (CMakeLists.txt) so that this unit is linked.
extern "C" void VornaxisLinkLogAlertClasses() {}
