// Every component class of the Office set streams its published properties
// and reads them back; a form holding one of each reads back whole.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/office/DBOxGlowButton.h"
#include "components/office/OxATBPopup.h"
#include "components/office/OxClasses.h"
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
#include "framework/controls/Forms.h"
#include "tests/support/ClassRoundTrip.h"
#include "tests/support/StreamedText.h"

namespace {

using testing_support::TClassStreamingCase;

// A control is placed where a form resource places it: a page on a pager,
// a toolbar on a page (where it follows its parent's styler and may size
// itself freely), the quick access toolbar on a pager, any other control in
// a window beside another windowed control (so that its tab order can
// change). A data-aware button starts as loading leaves it: without a data
// source it is disabled.
class TControlPlacement {
public:
  void operator()(TComponent* Instance) {
    if (auto* button = dynamic_cast<TDBOxGlowButton*>(Instance))
      testing_support::ReadInto(testing_support::TextAsBytes("object Subject: TDBOxGlowButton\r\nend\r\n"), button);
    auto* control = dynamic_cast<TControl*>(Instance);
    if (!control || dynamic_cast<TCustomForm*>(Instance)) return;
    auto host = std::make_unique<TForm>(nullptr);
    if (dynamic_cast<TOxPage*>(control) || dynamic_cast<TOxQuickAccessToolBar*>(control)) {
      control->SetParent(Pager(host.get()));
    } else if (auto* toolBar = dynamic_cast<TOxCustomToolBar*>(control)) {
      Page(host.get())->AddToolBar(toolBar);
    } else {
      (new TPanel(host.get()))->SetParent(host.get());
      control->SetParent(host.get());
    }
    FHosts.push_back(std::move(host));
  }

private:
  static TOxToolBarPager* Pager(TForm* Host) {
    auto* pager = new TOxToolBarPager(Host);
    pager->SetParent(Host);
    return pager;
  }
  static TOxPage* Page(TForm* Host) {
    auto* page = new TOxPage(Host);
    page->SetPager(Pager(Host));
    return page;
  }

  std::vector<std::unique_ptr<TForm>> FHosts;
};

// Skipped everywhere: Version, which writing leaves as it is; a window's
// ActiveControl, which needs a child of the window (the form test has one).
std::vector<TClassStreamingCase> OfficeCases() {
  const std::vector<String> bounds = {"Left", "Top", "Width", "Height"};
  const auto with = [&](std::vector<String> Names) {
    std::vector<String> all = bounds;
    all.insert(all.end(), Names.begin(), Names.end());
    return all;
  };
  // A styler's scheme sets every colour of its records.
  const std::vector<String> menuScheme = {"Background", "IconBar",   "SelectedItem",   "RootItem",
                                          "Glyphs",     "SideBar",   "Separator",      "MenuBorderColor"};
  const std::vector<String> toolBarScheme = {
      "BorderColor",    "BorderColorHot",    "ButtonAppearance",    "CaptionAppearance",
      "Color",          "ColorHot",          "CompactGlowButtonAppearance",
      "ContainerAppearance", "DockColor",    "FloatingWindowBorderColor",
      "GlowButtonAppearance", "GroupAppearance", "PageAppearance", "PagerCaption",
      "QATAppearance",  "RightHandleColor",  "RightHandleColorTo", "RightHandleColorHot",
      "RightHandleColorHotTo", "RightHandleColorDown", "RightHandleColorDownTo", "TabAppearance"};
  const std::vector<String> windowSkips = {"ActiveControl"};
  return {
      // A dock panel fills the edge it docks to, as thick as its rows.
      {TOxDockPanel::StaticClass(),
       with({"MinimumSize", "LockHeight", "Persistence", "UseRunTimeHeight", "Version"}),
       {},
       {},
       {"Left", "Top", "Width", "Height", "Version"}},
      // A page places its toolbars; a single toolbar has index 0 only.
      {TOxToolBar::StaticClass(),
       with({"AllowFloating", "CaptionFont", "CompactImageIndex", "TextAutoOptionMenu", "TextOptionMenu",
             "ParentOptionPicture", "ToolBarIndex"}),
       {},
       {{"AutoPositionControls", {"AutoSize"}}, {"ParentStyler", {"ToolBarStyler"}}},
       {"Left", "Top", "ToolBarIndex", "Version"}},
      // An auto-sized button fits its content; only a check button stays
      // down on its own.
      {TOxToolBarButton::StaticClass(),
       with({"Appearance", "Font", "Position", "Version"}),
       {},
       {},
       {"Width", "Height", "Down", "Version"}},
      {TOxToolBarMenuButton::StaticClass(),
       with({"Appearance", "Font", "Position", "Version"}),
       {},
       {},
       {"Width", "Height", "Version"}},
      // An auto-sized separator is 10 pixels wide.
      {TOxToolBarSeparator::StaticClass(), with({"LineColor"}), {}, {}, {"Width"}},
      {TOxToolBarContainer::StaticClass(), with({"Color", "LineColor"})},
      {TOxQuickAccessToolBar::StaticClass(), {}},
      // A pager spans the top of its parent; the active page must be one of
      // its pages (the form test has one).
      {TOxToolBarPager::StaticClass(),
       with({"TabGroups", "TabSettings", "Version", "TabOrder"}),
       {},
       {},
       {"Left", "Top", "Width", "ActivePage", "Version"}},
      // A page's index is its place among the pager's pages: the only page's is 0.
      {TOxPage::StaticClass(), {"PageIndex"}, {}, {}, {"PageIndex"}},
      {TOxGlowButton::StaticClass(), with({"TabOrder", "Appearance"}), {}, {}, {"Down", "Version"}},
      {TOxGlowMenuButton::StaticClass(), with({"TabOrder", "Appearance", "DropDownButton"}), {}, {}, {"Version"}},
      // The data set's state decides whether it is enabled. The framework's
      // data source has no published table, so no form names one.
      {TDBOxGlowButton::StaticClass(),
       with({"TabOrder", "Appearance", "Enabled", "DisableControl"}),
       {},
       {{"DBButtonType", {"DisableControl", "ImageIndex"}}},
       {"Enabled", "DataSource", "Version"}},
      // Loading switches OwnerDraw on again.
      {TOxMainMenu::StaticClass(), {"Version"}, {}, {}, {"OwnerDraw", "Version"}},
      {TOxPopupMenu::StaticClass(), {"Version"}, {}, {}, {"OwnerDraw", "Version"}},
      {TOxMenuStyler::StaticClass(),
       {"Background", "IconBar", "SelectedItem", "RootItem", "Glyphs", "SideBar", "Separator", "Font",
        "UseSystemFont", "MenuBorderColor"}},
      {TOxMenuOfficeStyler::StaticClass(),
       {"Style", "AutoThemeAdapt", "Background", "IconBar", "SelectedItem", "RootItem", "Glyphs", "SideBar",
        "Separator", "Font", "UseSystemFont", "MenuBorderColor"},
       {},
       {{"Style", menuScheme}}},
      {TOxToolBarOfficeStyler::StaticClass(),
       {"BorderColorHot", "ButtonAppearance", "CaptionAppearance", "CaptionFont", "Color", "ColorHot",
        "CompactGlowButtonAppearance", "ContainerAppearance", "DockColor", "FloatingWindowBorderColor", "Font",
        "GlowButtonAppearance", "GroupAppearance", "PageAppearance", "PagerCaption", "QATAppearance",
        "RightHandleColor", "RightHandleColorTo", "RightHandleColorHot", "RightHandleColorHotTo",
        "RightHandleColorDown", "RightHandleColorDownTo", "TabAppearance"},
       {},
       {{"Style", toolBarScheme}}},
      {TOxOfficeHint::StaticClass(), {"Font", "Version"}, {}, {}, {"Version"}, TForm::StaticClass()},
      {TOxToolBarCustomizer::StaticClass(), {"Commands"}},
      // An MDI child needs an MDI frame.
      {TFloatingWindow::StaticClass(),
       {"Left", "Top", "ClientHeight", "ClientWidth", "BorderColor"},
       {{"FormStyle", "fsStayOnTop"}},
       {{"ClientHeight", {"ClientWidth"}}, {"ClientWidth", {"ClientHeight"}}},
       windowSkips},
      // A popup is made stay-on-top: the default is the one other value.
      {TOptionSelectorWindow::StaticClass(),
       {"Left", "Top", "BorderIcons", "BorderStyle", "ClientHeight", "ClientWidth", "FormStyle"},
       {},
       {{"ClientHeight", {"ClientWidth"}}, {"ClientWidth", {"ClientHeight"}}},
       {"ActiveControl", "FormStyle"}},
      {TOptionSelectorPanel::StaticClass(), with({"BevelOuter", "Color", "TabOrder", "GradientDirection"})},
      // The window's own panel cannot be replaced.
      {TATBPopupWindow::StaticClass(),
       {"Left", "Top", "BorderIcons", "BorderStyle", "ClientHeight", "ClientWidth", "FormStyle"},
       {},
       {{"ClientHeight", {"ClientWidth"}}, {"ClientWidth", {"ClientHeight"}}},
       {"ActiveControl", "FormStyle", "PopupPanel"}},
      {TCompactWindow::StaticClass(),
       {"Left", "Top", "ClientHeight", "ClientWidth"},
       {{"FormStyle", "fsStayOnTop"}},
       {{"ClientHeight", {"ClientWidth"}}, {"ClientWidth", {"ClientHeight"}}},
       windowSkips},
  };
}

TEST(OxClassStreaming, EveryOfficeClassIsRegisteredAndHasARoundTrip) {
  testing_support::ExpectEveryClassHasACase(OfficeClasses(), OfficeCases());
}

TEST(OxClassStreaming, EveryOfficeClassWritesAndReadsBackItsPublishedProperties) {
  TControlPlacement placement;
  testing_support::ExpectClassesRoundTrip(OfficeCases(), std::ref(placement));
}

}  // namespace
