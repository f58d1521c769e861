/*
 * Gathers the metaclasses of the simulator file components into one registration, which is made
 * once on first call and reused after.
 */
#include "components/simfiles/NxClasses.h"

#include "components/simfiles/NxApplicationData.h"
#include "components/simfiles/NxComboBox.h"
#include "components/simfiles/NxLFSReplay.h"
#include "components/simfiles/NxLabel.h"
#include "components/simfiles/NxRFactorCore.h"
#include "components/simfiles/NxURLLabel.h"

const std::vector<const TMetaClass*>& SimFilesClasses() {
  static const TClassRegistration Registration({
      TNxRFactorCore::StaticClass(),
      TNxApplicationData::StaticClass(),
      TNxLFSReplay::StaticClass(),
      TNxLabel::StaticClass(),
      TNxURLLabel::StaticClass(),
      TNxComboBox::StaticClass(),
  });
  return Registration.Classes();
}

namespace {

// Calling SimFilesClasses during static initialisation registers the classes as soon as this unit
// is linked in, without any caller asking for them.
[[maybe_unused]] const bool kRegistered = !SimFilesClasses().empty();

}  // namespace

// Named to the linker (CMakeLists.txt) so that this unit is linked.
extern "C" void VornaxisLinkSimFilesClasses() {}
