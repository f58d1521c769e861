// How the Office menus look on the screen, with the visual themes on and
// off: a popup menu opened at a point and a toolbar's menu dropped from its
// button, both in the launcher's styler. With the environment variable
// VORNAXIS_RENDER_DIR set, each look is also written there as a PNG file,
// "<name>-themed.png" or "<name>-classic.png".

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/office/OxMenuStylers.h"
#include "components/office/OxMenuWindows.h"
#include "components/office/OxMenus.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarStylers.h"
#include "framework/controls/Forms.h"
#include "framework/controls/MenuWindows.h"
#include "framework/core/EventLoop.h"
#include "support/ScopedThemes.h"
#include "support/XDriver.h"

namespace {

TMenuItem* AddItem(TComponent* Owner, TMenuItem* Parent, const String& Caption) {
  auto* item = new TMenuItem(Owner);
  item->SetCaption(Caption);
  Parent->Add(item);
  return item;
}

// The items a menu of the launcher has: a shortcut, a checked item, a
// separator, a submenu and a disabled item.
void FillLikeTheLauncher(TComponent* Owner, TMenuItem* Parent) {
  AddItem(Owner, Parent, "&Open profile")->SetShortCut(static_cast<TShortCut>(scCtrl | 'O'));
  AddItem(Owner, Parent, "Show &telemetry")->SetChecked(true);
  AddItem(Owner, Parent, "-");
  TMenuItem* recent = AddItem(Owner, Parent, "&Recent");
  AddItem(Owner, recent, "First");
  AddItem(Owner, Parent, "&Print")->SetEnabled(false);
}

// A form with the launcher's stylers: the Office 2003 blue menu styler,
// handed to the toolbars through the toolbar styler.
struct TLookForm {
  TForm* Form = nullptr;
  TOxMenuOfficeStyler* MenuStyler = nullptr;
  TOxToolBarOfficeStyler* ToolBarStyler = nullptr;
  TLookForm() {
    Application->CreateForm(Form);
    Form->SetCaption("Office menu look");
    Form->SetBounds(200, 150, 420, 300);
    MenuStyler = new TOxMenuOfficeStyler(Form);
    MenuStyler->SetStyle(TOfficeStyle::osOffice2003Blue);
    ToolBarStyler = new TOxToolBarOfficeStyler(Form);
    ToolBarStyler->SetOxMenuStyler(MenuStyler);
  }
  ~TLookForm() { delete Form; }
  TLookForm(const TLookForm&) = delete;
  TLookForm& operator=(const TLookForm&) = delete;
};

// Opens the row's menu as the user does; a menu opened at a point sets At
// to it.
struct TLookRow {
  const char* Name;
  std::function<void(TXDriver& User, TLookForm& Made, TPoint& At)> Open;
  bool EndsAtThePoint = false;  // what shows of the menu ends at At
};

std::vector<TLookRow> LookRows() {
  return {
      {"office-popup-menu",
       [](TXDriver& User, TLookForm& Made, TPoint& At) {
         auto* menu = new TOxPopupMenu(Made.Form);
         menu->SetMenuStyler(Made.MenuStyler);
         FillLikeTheLauncher(Made.Form, menu->Items());
         User.Gui([&] {
           At = Made.Form->ClientToScreen({40, 40});
           EventLoop::PostToMainThread([menu, at = At] { menu->Popup(at.X, at.Y); });
         });
       }},
      // Near the right edge the menu opens on the left of the point, what
      // shows of it ending there.
      {"office-popup-menu-at-the-right-edge",
       [](TXDriver& User, TLookForm& Made, TPoint& At) {
         auto* menu = new TOxPopupMenu(Made.Form);
         menu->SetMenuStyler(Made.MenuStyler);
         FillLikeTheLauncher(Made.Form, menu->Items());
         User.Gui([&] {
           const TRect work = Screen->WorkAreaRect();
           Made.Form->SetBounds(work.Right - 300, Made.Form->Top(), 300, Made.Form->Height());
           At = Made.Form->ClientToScreen({240, 40});
           EventLoop::PostToMainThread([menu, at = At] { menu->Popup(at.X, at.Y); });
         });
       },
       true},
      {"office-toolbar-dropped-menu",
       [](TXDriver& User, TLookForm& Made, TPoint&) {
         auto* main = new TMainMenu(Made.Form);
         FillLikeTheLauncher(Made.Form, AddItem(Made.Form, main->Items(), "&File"));
         AddItem(Made.Form, main->Items(), "&Help");
         TOxToolBar* bar = nullptr;
         User.Gui([&] {
           bar = new TOxToolBar(Made.Form);
           static_cast<TControl*>(bar)->SetParent(Made.Form);
           bar->SetBounds(0, 0, 300, 26);
           bar->SetToolBarStyler(Made.ToolBarStyler);
           bar->SetMenu(main);
         });
         ASSERT_TRUE(User.WaitUntilShown(bar));
         TControl* file = nullptr;
         User.Gui([&] { file = dynamic_cast<TControl*>(bar->GetItem(0)); });
         ASSERT_NE(file, nullptr);
         User.Click(file);
       }},
  };
}

class OxMenuLookOnScreen : public testing::TestWithParam<bool> {};

}  // namespace

// What shows of the menu window is framed in the styler's border colour on
// every side, the frame drawn where the window's shape ends, not in the
// strip it hides; the first item under the pointer shows selected.
TEST_P(OxMenuLookOnScreen, TheMenuIsFramedWhereItsShapeEnds) {
  const TScopedThemes themes(GetParam());
  for (const TLookRow& row : LookRows()) {
    SCOPED_TRACE(row.Name);
    TLookForm made;
    TXDriver::Run([&](TXDriver& User) {
      ASSERT_TRUE(User.ShowActive(made.Form));
      TPoint at;
      row.Open(User, made, at);
      TMenuWindow* window = nullptr;
      ASSERT_TRUE(User.WaitForGui([&] { return (window = ActiveMenuWindow()) != nullptr; }));
      ASSERT_TRUE(User.WaitUntilShown(window));
      TRect bounds, first;
      User.Gui([&] {
        bounds = Bounds(window->Left(), window->Top(), window->Width(), window->Height());
        const TRect r = window->ItemRect(0);
        first = Bounds(window->ClientToScreen(r.TopLeft()).X, window->ClientToScreen(r.TopLeft()).Y, r.Width(),
                       r.Height());
      });
      const int firstMiddleY = (first.Top + first.Bottom) / 2;
      User.MoveTo({first.Left + 30, firstMiddleY});
      const TColor selectedBorder = ColorToRGB(made.MenuStyler->SelectedItem()->BorderColor());
      EXPECT_TRUE(User.WaitFor([&] { return User.PixelAt({first.Left, firstMiddleY}) == selectedBorder; }, 3000))
          << "the first item, under the pointer, framed as selected";
      // The first window sits a pixel left of the point, and its shape
      // leaves one more.
      if (row.EndsAtThePoint) {
        EXPECT_EQ(bounds.Right - 1 - OxPopupStrip, at.X - 2) << "what shows ends at the point";
      }
      const TColor border = ColorToRGB(made.MenuStyler->MenuBorderColor());
      const int middleX = (bounds.Left + bounds.Right - OxPopupStrip) / 2;
      const int middleY = (bounds.Top + bounds.Bottom) / 2;
      const std::vector<std::pair<const char*, TPoint>> sides = {
          {"left", {bounds.Left + 1, middleY}},
          {"right", {bounds.Right - 2 - OxPopupStrip, middleY}},
          {"top", {middleX, bounds.Top + 1}},
          {"bottom", {middleX, bounds.Bottom - 2}},
      };
      for (const auto& [side, at] : sides)
        EXPECT_TRUE(User.WaitFor([&] { return User.PixelAt(at) == border; }, 3000)) << "the frame's " << side;
      if (const char* folder = std::getenv("VORNAXIS_RENDER_DIR")) {
        TRect shown = bounds;
        User.Gui([&] { shown.Top = std::min(shown.Top, made.Form->ClientToScreen({0, 0}).Y); });
        InflateRect(shown, 12, 12);
        User.Gui([&] { IntersectRect(shown, shown, Screen->MonitorFromPoint(bounds.TopLeft()).BoundsRect); });
        EXPECT_TRUE(User.Grab(shown).SavePng(std::string(folder) + "/" + row.Name +
                                             (GetParam() ? "-themed" : "-classic") + ".png"));
      }
      User.Key("Escape");
      EXPECT_TRUE(User.WaitForGui([] { return ActiveMenuWindow() == nullptr; }));
    });
  }
}

INSTANTIATE_TEST_SUITE_P(Themes, OxMenuLookOnScreen, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& Info) { return Info.param ? "Themed" : "Classic"; });
