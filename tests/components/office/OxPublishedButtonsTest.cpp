// The toolbar buttons and the separator in form resources: every published
// setting written and read back, one setting moving no other, defaults left
// out, and the action and menus named by reference.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "components/office/OxMenus.h"
#include "components/office/OxToolBarButton.h"
#include "framework/controls/ActnList.h"
#include "tests/components/office/OxPublishedProbe.h"

using namespace office_testing;
using testing_support::ReadInto;
using testing_support::WrittenBytes;
using testing_support::WrittenText;

namespace {

struct TControlCase {
  const char* Name;
  std::function<TControl*()> Make;
  // Settings this case leaves alone: another case covers them, or changing
  // one takes another along by design.
  std::set<String> Untouched;
  // What a control fresh from its constructor writes: the settings without
  // a streaming default, and those whose value differs from it.
  std::set<String> WrittenByDefault;
};

TOxToolBarButton* CheckButton() {
  auto* button = new TOxToolBarButton(nullptr);
  button->SetStyle(TOxToolButtonStyle::tasCheck);
  return button;
}

const std::vector<TControlCase>& ControlCases() {
  static const std::set<String> written{"Left", "Top", "Width", "Height", "Appearance", "Font", "Position", "Version"};
  static const std::vector<TControlCase> cases{
      // A drop-down button (Style tasCheck would take its drop-down part
      // away) with a font of its own; only a check button is down on its own.
      {"Button", [] { return new TOxToolBarButton(nullptr); }, {"Style", "ParentFont", "Down"}, written},
      // A check button that follows its parent's font.
      {"CheckButton", CheckButton, {"Style", "DropDownButton", "Font"}, {"Style", "Left", "Top", "Width", "Height",
                                                                          "Appearance", "Font", "Position", "Version"}},
      {"MenuButton", [] { return new TOxToolBarMenuButton(nullptr); }, {}, written},
      // An auto-sized separator is always 10 pixels wide.
      {"Separator",
       [] { return new TOxToolBarSeparator(nullptr); },
       {"Width"},
       {"Left", "Top", "Width", "Height", "LineColor"}},
  };
  return cases;
}

// The settings of Case that do not take another value on their own: the
// case's untouched ones, the fixed Version, the Name, which is written
// apart, and ShowHint, which turns ParentShowHint off.
std::set<String> LeftAlone(const TControlCase& Case) {
  std::set<String> names = Case.Untouched;
  names.insert({"Version", "Name", "ShowHint"});
  return names;
}

// A module whose form resource holds its toolbar controls; the action and
// menus they refer to are made in code, as the data module's are.
class TButtonModule : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TButtonModule(TComponent* AOwner) : TComponent(AOwner) {
    SetName("Module");
    auto* action = new TAction(this);
    action->SetName("LaunchAction");
    action->SetCaption("Launch");
    (new TOxPopupMenu(this))->SetName("RecentMenu");
    (new TPopupMenu(this))->SetName("ButtonMenu");
  }

protected:
  void GetChildren(const TGetChildProc& Proc, TComponent*) override {
    for (int i = 0; i < ComponentCount(); ++i)
      if (dynamic_cast<TOxCustomToolBarControl*>(Components(i))) Proc(Components(i));
  }
};

}  // namespace

const TMetaClass* TButtonModule::StaticClass() {
  static const TMetaClass Class = DeclareClass<TButtonModule, TComponent>();
  return &Class;
}

TEST(OxPublishedTables, EveryToolBarControlSettingRoundTrips) {
  for (const TControlCase& c : ControlCases()) {
    SCOPED_TRACE(c.Name);
    ExpectEverySettingRoundTrips(c.Make, c.Untouched, LeftAlone(c));
  }
}

TEST(OxPublishedTables, EachToolBarControlSettingIsItsOwn) {
  for (const TControlCase& c : ControlCases()) {
    SCOPED_TRACE(c.Name);
    ExpectEachSettingItsOwn([&c]() -> TPersistent* { return c.Make(); }, LeftAlone(c));
  }
}

TEST(OxPublishedTables, ToolBarControlsLeaveTheirDefaultsOut) {
  for (const TControlCase& c : ControlCases()) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TControl> control(c.Make());
    control->SetName("Control");
    EXPECT_EQ(WrittenNames(WrittenText(control.get()), ""), c.WrittenByDefault);
  }
}

TEST(OxPublishedTables, AButtonNamesItsActionAndMenus) {
  TButtonModule written(nullptr);
  auto* button = new TOxToolBarButton(&written);
  button->SetName("LaunchButton");
  button->SetAction(dynamic_cast<TBasicAction*>(written.FindComponent("LaunchAction")));
  button->SetDropDownMenu(dynamic_cast<TOxPopupMenu*>(written.FindComponent("RecentMenu")));
  button->SetPopupMenu(dynamic_cast<TPopupMenu*>(written.FindComponent("ButtonMenu")));
  TButtonModule read(nullptr);
  ReadInto(WrittenBytes(&written), &read);
  auto* readButton = dynamic_cast<TOxToolBarButton*>(read.FindComponent("LaunchButton"));
  ASSERT_TRUE(readButton);
  EXPECT_EQ(readButton->Action(), read.FindComponent("LaunchAction"));
  EXPECT_EQ(readButton->DropDownMenu(), read.FindComponent("RecentMenu"));
  EXPECT_EQ(readButton->PopupMenu(), read.FindComponent("ButtonMenu"));
  EXPECT_EQ(readButton->Caption(), "Launch");
}
