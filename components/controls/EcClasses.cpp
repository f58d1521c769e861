#include "components/controls/EcClasses.h"

#include "components/controls/EcBckgnd.h"
#include "components/controls/EcBtnEdt.h"
#include "components/controls/EcButton.h"
#include "components/controls/EcCmboBx.h"
#include "components/controls/EcCtlBtn.h"
#include "components/controls/EcEdit.h"
#include "components/controls/EcFrameController.h"
#include "components/controls/EcLabel.h"
#include "components/controls/EcLstBox.h"
#include "components/controls/EcNumEdit.h"
#include "components/controls/EcPageCtrl.h"
#include "components/controls/EcPanel.h"
#include "components/controls/EcPrgres.h"
#include "components/controls/EcRadChk.h"
#include "components/controls/EcRadGrp.h"
#include "components/controls/EcStatus.h"
#include "components/controls/EcTrkBar.h"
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
      // The standard controls made over.
      TEcLabel::StaticClass(),
      TEcURLLabel::StaticClass(),
      TEcPanel::StaticClass(),
      TEcGroupBox::StaticClass(),
      TEcPageControl::StaticClass(),
      TEcTabSheet::StaticClass(),
      TEcCheckBox::StaticClass(),
      TEcCheckGroup::StaticClass(),
      TEcEdit::StaticClass(),
      TEcMemo::StaticClass(),
      TEcButton::StaticClass(),
      TEcBitBtn::StaticClass(),
      TEcListBox::StaticClass(),
      TEcComboBox::StaticClass(),
      TEcNumericEdit::StaticClass(),
      TEcButtonEdit::StaticClass(),
      TEcControlButton::StaticClass(),
      TEcTrackBar::StaticClass(),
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
