/*
 * Builds once the list of the framework's component classes and hands it to TClassRegistration. A
 * namespace-scope constant makes that happen during static initialization. An empty exported
 * function gives the build a symbol that keeps this unit linked.
 */
#include "framework/controls/ControlClasses.h"

#include "framework/controls/ActnList.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/ImageControl.h"
#include "framework/controls/Menus.h"
#include "framework/controls/ProgressBar.h"
#include "framework/controls/StdCombo.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"
#include "framework/controls/StdLists.h"
#include "framework/graphics/ImgList.h"

const std::vector<const TMetaClass*>& FrameworkControlClasses() {
  static const TClassRegistration Registration({
      TForm::StaticClass(),         TLabel::StaticClass(),       TButton::StaticClass(),
      TCheckBox::StaticClass(),     TGroupBox::StaticClass(),    TEdit::StaticClass(),
      TMemo::StaticClass(),         TListBox::StaticClass(),     TComboBox::StaticClass(),
      TPanel::StaticClass(),        TProgressBar::StaticClass(), TSpeedButton::StaticClass(),
      TImage::StaticClass(),        TImageList::StaticClass(),   TMainMenu::StaticClass(),
      TPopupMenu::StaticClass(),    TMenuItem::StaticClass(),    TActionList::StaticClass(),
      TAction::StaticClass(),
  });
  return Registration.Classes();
}

namespace {

// Asking for the list here registers the classes before main, even when nothing else calls
// FrameworkControlClasses; the flag itself is never read.
[[maybe_unused]] const bool kRegistered = !FrameworkControlClasses().empty();

}  // namespace

// Named to the linker (framework/CMakeLists.txt) so that this unit is linked.
extern "C" void VornaxisLinkFrameworkControlClasses() {}
