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
#include "tests/support/ControlPlacement.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/StreamedText.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::TClassStreamingCase;

// A control is placed where a form resource places it: a page on a pager,
// a toolbar on a page (where it follows its parent's styler and may size
// itself freely), the quick access toolbar on a pager, any other control in
// a window of its own (TControlPlacement). A data-aware button starts as
// loading leaves it: without a data source it is disabled. A customizer
// keeps its layout file in a folder of the test's own.
class TOfficePlacement {
public:
  void operator()(TComponent* Instance) {
    if (auto* customizer = dynamic_cast<TOxToolBarCustomizer*>(Instance))
      customizer->SetFileName(FFolder.File("layout.ini"));
    if (auto* button = dynamic_cast<TDBOxGlowButton*>(Instance))
      testing_support::ReadInto(testing_support::TextAsBytes("object Subject: TDBOxGlowButton\r\nend\r\n"), button);
    auto* control = dynamic_cast<TControl*>(Instance);
    if (dynamic_cast<TOxPage*>(control) || dynamic_cast<TOxQuickAccessToolBar*>(control))
      control->SetParent(Pager());
    else if (auto* toolBar = dynamic_cast<TOxCustomToolBar*>(control))
      Page()->AddToolBar(toolBar);
    else
      FWindows(Instance);
  }

private:
  TOxToolBarPager* Pager() {
    auto* host = FHosts.emplace_back(std::make_unique<TForm>(nullptr)).get();
    auto* pager = new TOxToolBarPager(host);
    pager->SetParent(host);
    return pager;
  }
  TOxPage* Page() {
    TOxToolBarPager* pager = Pager();
    auto* page = new TOxPage(pager->Owner());
    page->SetPager(pager);
    return page;
  }

  testing_support::TempDir FFolder;
  std::vector<std::unique_ptr<TForm>> FHosts;
  testing_support::TControlPlacement FWindows;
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
      // A page places its toolbars and keeps the MDI buttons to its pager; a
      // single toolbar has index 0 only; a toolbar that follows its parent's
      // styler takes no other.
      {TOxToolBar::StaticClass(),
       with({"AllowFloating", "CaptionFont", "CompactImageIndex", "TextAutoOptionMenu", "TextOptionMenu",
             "ToolBarStyler", "ParentOptionPicture", "ToolBarIndex"}),
       {},
       {{"AutoPositionControls", {"AutoSize"}}, {"ParentStyler", {"ToolBarStyler"}}},
       {"Left", "Top", "Width", "Height", "AutoMDIButtons", "ToolBarStyler", "ToolBarIndex", "Version"}},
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
      // The data set's state decides whether it is enabled.
      {TDBOxGlowButton::StaticClass(),
       with({"TabOrder", "Appearance", "Enabled", "DisableControl"}),
       {},
       {{"DBButtonType", {"DisableControl", "ImageIndex"}}},
       {"Enabled", "Version"}},
      // Loading switches OwnerDraw on again.
      {TOxMainMenu::StaticClass(), {"Version"}, {}, {}, {"OwnerDraw", "Version"}},
      {TOxPopupMenu::StaticClass(), {"Version"}, {}, {}, {"OwnerDraw", "Version"}},
      // The side bar's caption starts bold and italic: made plain, it reads
      // back plain.
      {TOxMenuStyler::StaticClass(),
       {"Background", "IconBar", "SelectedItem", "RootItem", "Glyphs", "SideBar", "Separator", "Font",
        "UseSystemFont", "MenuBorderColor"},
       {{"SideBar.Font.Style", "[]"}}},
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
      {TOxOfficeHint::StaticClass(), {"Font", "Version"}, {}, {}, {"Version"}, {}, TForm::StaticClass()},
      {TOxToolBarCustomizer::StaticClass(), {"Commands", "FileName"}},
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
  TOfficePlacement placement;
  testing_support::ExpectClassesRoundTrip(OfficeCases(), std::ref(placement));
}

}  // namespace

namespace {

using testing_support::AddMenuItem;
using testing_support::AddNamed;


}  // namespace

// Each component comes back where the form had it: the toolbar in its dock
// panel's row, the pages on their pager with the same one active, the
// menus with their items and stylers, every reference by its name.
TEST(OxClassStreaming, AFormHoldingOneOfEachComponentReadsBackWhole) {
  testing_support::TempDir folder;
  TForm form(nullptr);
  form.SetName("Main");
  form.SetCaption("Every Office component");
  auto* toolStyler = AddNamed<TOxToolBarOfficeStyler>(&form, nullptr, "ToolStyler");
  auto* officeMenuStyler = AddNamed<TOxMenuOfficeStyler>(&form, nullptr, "OfficeMenuStyler");
  auto* menuStyler = AddNamed<TOxMenuStyler>(&form, nullptr, "MenuStyler");
  auto* menu = AddNamed<TOxMainMenu>(&form, nullptr, "MainMenu");
  menu->SetMenuStyler(officeMenuStyler);
  TMenuItem* file = AddMenuItem(&form, menu->Items(), "FileMenu", "&File");
  AddMenuItem(&form, file, "ExitItem", "E&xit");
  form.SetMenu(menu);
  auto* popup = AddNamed<TOxPopupMenu>(&form, nullptr, "Popup");
  popup->SetMenuStyler(menuStyler);
  AddMenuItem(&form, popup->Items(), "CopyItem", "&Copy");
  // The dock panel gives its menu its styler's menu styler.
  auto* dockPopup = AddNamed<TOxPopupMenu>(&form, nullptr, "DockPopup");
  AddMenuItem(&form, dockPopup->Items(), "HideItem", "&Hide");
  AddNamed<TOxOfficeHint>(&form, nullptr, "Hint");

  auto* dock = AddNamed<TOxDockPanel>(&form, &form, "Dock");
  dock->SetToolBarStyler(toolStyler);
  dock->SetPopupMenu(dockPopup);
  auto* bar = AddNamed<TOxToolBar>(&form, dock, "Bar");
  bar->SetCaption("Tools");
  AddNamed<TOxToolBarButton>(&form, bar, "Button")->SetCaption("Go");
  AddNamed<TOxToolBarMenuButton>(&form, bar, "MenuButton")->SetDropDownMenu(popup);
  AddNamed<TOxToolBarSeparator>(&form, bar, "Separator");
  AddNamed<TOxToolBarContainer>(&form, bar, "Container");
  auto* customizer = AddNamed<TOxToolBarCustomizer>(&form, nullptr, "Customizer");
  customizer->SetFileName(folder.File("layout.ini"));
  customizer->SetOxToolBar(bar);

  auto* pager = AddNamed<TOxToolBarPager>(&form, &form, "Pager");
  pager->SetToolBarStyler(toolStyler);
  auto* home = AddNamed<TOxPage>(&form, nullptr, "Home");
  home->SetCaption("Home");
  home->SetPager(pager);
  auto* view = AddNamed<TOxPage>(&form, nullptr, "View");
  view->SetCaption("View");
  view->SetPager(pager);
  home->AddToolBar(AddNamed<TOxToolBar>(&form, nullptr, "PageBar"));
  AddNamed<TOxQuickAccessToolBar>(&form, pager, "Quick");
  pager->SetActivePage(view);

  AddNamed<TOxGlowButton>(&form, &form, "Glow")->SetCaption("Glow");
  AddNamed<TOxGlowMenuButton>(&form, &form, "GlowMenu")->SetDropDownMenu(popup);
  // A closed data set disables the button bound to it.
  auto* records = AddNamed<TMemoryDataSet>(&form, nullptr, "Records");
  auto* source = AddNamed<TDataSource>(&form, nullptr, "Source");
  source->SetDataSet(records);
  auto* dataGlow = AddNamed<TDBOxGlowButton>(&form, &form, "DataGlow");
  dataGlow->SetDBButtonType(TDBGlowButtonType::dbNext);
  dataGlow->SetDataSource(source);
  AddNamed<TOptionSelectorPanel>(&form, &form, "Options")->SetColorTo(clWhite);

  TForm copy(nullptr);
  const String text = testing_support::ExpectFormReadsBackWhole(&form, &copy);
  ASSERT_NE(Find<TOxMainMenu>(&copy, "MainMenu"), nullptr);
  EXPECT_EQ(copy.Menu(), copy.FindComponent("MainMenu"));
  EXPECT_EQ(Find<TOxMainMenu>(&copy, "MainMenu")->Items()->Items(0)->Items(0)->Caption(), "E&xit");
  EXPECT_EQ(Find<TOxMainMenu>(&copy, "MainMenu")->MenuStyler(), copy.FindComponent("OfficeMenuStyler"));
  EXPECT_EQ(Find<TOxPopupMenu>(&copy, "Popup")->MenuStyler(), copy.FindComponent("MenuStyler"));
  auto* dockCopy = Find<TOxDockPanel>(&copy, "Dock");
  ASSERT_NE(dockCopy, nullptr);
  EXPECT_EQ(dockCopy->ToolBarStyler(), copy.FindComponent("ToolStyler"));
  EXPECT_EQ(dockCopy->PopupMenu(), copy.FindComponent("DockPopup"));
  auto* barCopy = Find<TOxToolBar>(&copy, "Bar");
  ASSERT_NE(barCopy, nullptr);
  EXPECT_EQ(barCopy->Parent(), dockCopy);
  EXPECT_EQ(barCopy->RowIndex(), 0);
  EXPECT_EQ(barCopy->Caption(), "Tools");
  EXPECT_EQ(barCopy->ToolBarStyler(), copy.FindComponent("ToolStyler"));
  EXPECT_EQ(Find<TOxToolBarButton>(&copy, "Button")->Parent(), barCopy);
  EXPECT_EQ(Find<TOxToolBarCustomizer>(&copy, "Customizer")->OxToolBar(), barCopy);
  auto* pagerCopy = Find<TOxToolBarPager>(&copy, "Pager");
  ASSERT_NE(pagerCopy, nullptr);
  ASSERT_EQ(pagerCopy->GetPageCount(), 2);
  EXPECT_EQ(pagerCopy->GetPage(0)->Caption(), "Home");
  EXPECT_EQ(pagerCopy->ActivePage(), copy.FindComponent("View"));
  EXPECT_EQ(Find<TOxToolBar>(&copy, "PageBar")->Parent(), pagerCopy->GetPage(0));
  EXPECT_EQ(Find<TOxToolBar>(&copy, "PageBar")->ToolBarStyler(), copy.FindComponent("ToolStyler"));
  EXPECT_EQ(Find<TOxQuickAccessToolBar>(&copy, "Quick")->Parent(), pagerCopy);
  EXPECT_EQ(Find<TOxGlowMenuButton>(&copy, "GlowMenu")->DropDownMenu(), copy.FindComponent("Popup"));
  EXPECT_EQ(Find<TOptionSelectorPanel>(&copy, "Options")->ColorTo(), clWhite);
  auto* sourceCopy = Find<TDataSource>(&copy, "Source");
  ASSERT_NE(sourceCopy, nullptr);
  EXPECT_EQ(sourceCopy->DataSet(), copy.FindComponent("Records"));
  auto* dataGlowCopy = Find<TDBOxGlowButton>(&copy, "DataGlow");
  EXPECT_EQ(dataGlowCopy->DataSource(), sourceCopy);
  EXPECT_FALSE(dataGlowCopy->Enabled());
  // Bound, the copy follows its own data set.
  Find<TMemoryDataSet>(&copy, "Records")->Records() = {"a", "b"};
  Find<TMemoryDataSet>(&copy, "Records")->Open();
  EXPECT_TRUE(dataGlowCopy->Enabled());
  delete sourceCopy;
  EXPECT_EQ(dataGlowCopy->DataSource(), nullptr);
  EXPECT_FALSE(dataGlowCopy->Enabled());
}
