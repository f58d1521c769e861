/*
 * Builds the list of enhanced control classes a form resource may name, registers it through
 * TClassRegistration, and hands out that list. A flag in an unnamed namespace calls the function
 * while the program starts, so the classes are registered before any form loads. The empty extern
 * "C" function gives the linker a symbol to keep this unit.
 */
#include "components/controls/EcStdClasses.h"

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
#include "components/controls/EcRadChk.h"
#include "components/controls/EcRadGrp.h"
#include "components/controls/EcTrkBar.h"

const std::vector<const TMetaClass*>& EcStdClasses() {
  // A function-local static, so the registration is built on the first call only, and C++ makes
  // that first call thread-safe; later calls return the same list.
  static const TClassRegistration Registration({
      TEcLabel::StaticClass(),         TEcURLLabel::StaticClass(),    TEcPanel::StaticClass(),
      TEcGroupBox::StaticClass(),      TEcPageControl::StaticClass(), TEcTabSheet::StaticClass(),
      TEcCheckBox::StaticClass(),      TEcCheckGroup::StaticClass(),  TEcEdit::StaticClass(),
      TEcMemo::StaticClass(),          TEcButton::StaticClass(),      TEcBitBtn::StaticClass(),
      TEcListBox::StaticClass(),       TEcComboBox::StaticClass(),    TEcNumericEdit::StaticClass(),
      TEcButtonEdit::StaticClass(),    TEcControlButton::StaticClass(), TEcTrackBar::StaticClass(),
      TEcFrameController::StaticClass(), TEcRegIniFile::StaticClass(),
  });
  return Registration.Classes();
}

namespace {

// The value is never read; evaluating it during static initialisation forces the call above when
// the program starts, not on first use.
[[maybe_unused]] const bool kRegistered = !EcStdClasses().empty();

}  // namespace

// Named to the linker (CMakeLists.txt) so that this unit is linked.
extern "C" void VornaxisLinkEcStdClasses() {}
