#include "components/zip/ZAClasses.h"

#include "components/zip/ZipArchiver.h"

const std::vector<const TMetaClass*>& ZipClasses() {
  static const TClassRegistration Registration({TZipArchiver::StaticClass()});
  return Registration.Classes();
}

namespace {

[[maybe_unused]] const bool kRegistered = !ZipClasses().empty();

}  // namespace

// Named to the linker (CMakeLists.txt) so that this unit is linked.
extern "C" void VornaxisLinkZipClasses() {}
