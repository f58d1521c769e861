/*
 * Gathers the Office set's component metaclasses into one registration, built on the first call of
 * OfficeClasses and kept for the program's life. A namespace-scope constant calls it during static
 * initialization, so the classes are registered when the program starts. The empty extern "C"
 * function gives the linker a symbol to name, so the unit and that initializer are kept in the
 * program.
 */
#include "components/office/OxClasses.h"

#include "components/office/DBOxGlowButton.h"
#include "components/office/OxATBPopup.h"
#include "components/office/OxCompactWindow.h"
#include "components/office/OxDockPanel.h"
#include "components/office/OxFloatingWindow.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxGlowMenuButton.h"
#include "components/office/OxMenuStylers.h"
#include "components/office/OxMenus.h"
#include "components/office/OxOfficeHint.h"
#include "components/office/OxOptionSelector.h"
#include "components/office/OxPage.h"
#include "components/office/OxPager.h"
#include "components/office/OxQuickAccessToolBar.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "components/office/OxToolBarContainer.h"
#include "components/office/OxToolBarCustomizer.h"
#include "components/office/OxToolBarStylers.h"

const std::vector<const TMetaClass*>& OfficeClasses() {
  // A function-local static is built once, on the first call from kRegistered or any caller, and
  // every later call returns the same vector.
  static const TClassRegistration Registration({
      TOxDockPanel::StaticClass(),          TOxToolBar::StaticClass(),
      TOxToolBarButton::StaticClass(),      TOxToolBarMenuButton::StaticClass(),
      TOxToolBarSeparator::StaticClass(),   TOxToolBarContainer::StaticClass(),
      TOxQuickAccessToolBar::StaticClass(), TOxToolBarPager::StaticClass(),
      TOxPage::StaticClass(),               TOxGlowButton::StaticClass(),
      TOxGlowMenuButton::StaticClass(),     TDBOxGlowButton::StaticClass(),
      TOxMainMenu::StaticClass(),           TOxPopupMenu::StaticClass(),
      TOxMenuStyler::StaticClass(),         TOxMenuOfficeStyler::StaticClass(),
      TOxToolBarOfficeStyler::StaticClass(), TOxOfficeHint::StaticClass(),
      TOxToolBarCustomizer::StaticClass(),  TFloatingWindow::StaticClass(),
      TOptionSelectorWindow::StaticClass(), TOptionSelectorPanel::StaticClass(),
      TATBPopupWindow::StaticClass(),       TCompactWindow::StaticClass(),
  });
  return Registration.Classes();
}

namespace {

// Evaluated only to force the registration during static initialization; nothing reads its value.
[[maybe_unused]] const bool kRegistered = !OfficeClasses().empty();

}  // namespace

// Named to the linker (CMakeLists.txt) so that this unit is linked.
extern "C" void VornaxisLinkOfficeClasses() {}
