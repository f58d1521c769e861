#include "framework/core/CoreClasses.h"

#include "framework/core/Db.h"
#include "framework/core/Timers.h"

const std::vector<const TMetaClass*>& FrameworkCoreClasses() {
  static const TClassRegistration Registration(
      {TTimer::StaticClass(), TDataSource::StaticClass(), TMemoryDataSet::StaticClass()});
  return Registration.Classes();
}

namespace {

[[maybe_unused]] const bool kRegistered = !FrameworkCoreClasses().empty();

}  // namespace

// Named to the linker (framework/CMakeLists.txt) so that this unit is linked.
extern "C" void VornaxisLinkFrameworkCoreClasses() {}
