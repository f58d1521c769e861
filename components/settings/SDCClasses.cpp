/*
 * Registers the settings component classes with the class system once and keeps that list for any
 * later caller. A variable at namespace scope makes the registration run while this unit is
 * initialized, without waiting for a caller.
 */
#include "components/settings/SDCClasses.h"

#include "components/settings/SDCBitmapList.h"
#include "components/settings/SDCBrowseDlg.h"
#include "components/settings/SDCButton.h"
#include "components/settings/SDCCheckBox.h"
#include "components/settings/SDCCont.h"
#include "components/settings/SDCImageList.h"
#include "components/settings/SDCIniCtrl.h"
#include "components/settings/SDCRadioButton.h"
#include "components/settings/SDCStringList.h"
#include "components/settings/SDCSysInfo.h"
#include "components/settings/SDCTaskDialogControls.h"
#include "components/settings/SDCTaskDlg.h"
#include "components/settings/SDCTimer.h"
#include "components/settings/SDCTimerPool.h"
#include "components/settings/SDCWaveList.h"

const std::vector<const TMetaClass*>& SettingsClasses() {
  // The registration is built on the first call only; every later call returns the same class
  // list.
  static const TClassRegistration Registration({
      TSDCIniCtrl::StaticClass(),
      TSDCSysInfo::StaticClass(),
      TSDCTimerPool::StaticClass(),
      TSDCHiTimer::StaticClass(),
      TSDCTaskDialog::StaticClass(),
      TSDCBrowseDlg::StaticClass(),
      TSDCContainer::StaticClass(),
      TSDCImageList::StaticClass(),
      TSDCImageListItem::StaticClass(),
      TSDCBitmapList::StaticClass(),
      TSDCBitmapListItem::StaticClass(),
      TSDCStringList::StaticClass(),
      TSDCStringListItem::StaticClass(),
      TSDCWaveList::StaticClass(),
      TSDCWaveListItem::StaticClass(),
      TSDCButton::StaticClass(),
      TSDCCheckBox::StaticClass(),
      TSDCRadioButton::StaticClass(),
      TSDCProgressBar::StaticClass(),
  });
  return Registration.Classes();
}

namespace {

// Calling SettingsClasses here registers the classes during static initialization of this unit.
[[maybe_unused]] const bool kRegistered = !SettingsClasses().empty();

}  // namespace

// Named to the linker (CMakeLists.txt) so that this unit is linked.
extern "C" void VornaxisLinkSettingsClasses() {}
