// Office components that put a handler in front of another object's event
// (a main menu before its MDI client's window procedure and its styler's
// font change, a toolbar being designed before its menu's change event):
// two of them on one object, freed in either order, and the event fired
// after each is gone. Nothing reads a freed holder (the sanitizer build
// reports any read), and the one left still hears the event.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "components/office/OxMenuStylers.h"
#include "components/office/OxMenuWindows.h"
#include "components/office/OxMenus.h"
#include "components/office/OxToolBar.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/Menus.h"
#include "framework/controls/Messages.h"

namespace {

TMenuItem* AddItem(TMenuItem* Parent, TComponent* Owner, const char* Caption) {
  auto* item = new TMenuItem(Owner);
  item->SetCaption(Caption);
  Parent->Add(item);
  return item;
}

// Each main menu of an MDI frame in turn takes the frame's client.
void TwoMainMenusOnOneMDIClient(bool SecondFreedFirst) {
  auto frame = std::make_unique<TForm>(nullptr);
  frame->SetFormStyle(TFormStyle::fsMDIForm);
  frame->SetBounds(0, 0, 640, 480);
  TOxMainMenu* menus[2] = {new TOxMainMenu(frame.get()), new TOxMainMenu(frame.get())};
  for (TOxMainMenu* menu : menus) {
    AddItem(menu->Items(), frame.get(), "&Window");
    frame->SetMenu(menu);
    RefreshOxMenu(menu, false);
    frame->Show();
    GuiTest::ProcessEvents();
  }
  TWinControl* client = FindControl(frame->ClientHandle());
  ASSERT_NE(client, nullptr);
  ASSERT_EQ(menus[0]->SubclassedClient(), client);
  ASSERT_EQ(menus[1]->SubclassedClient(), client);
  const int first = SecondFreedFirst ? 1 : 0;
  delete menus[first];
  client->Perform(WM_MDIREFRESHMENU, 0, 0);
  GuiTest::ProcessEvents();
  delete menus[1 - first];
  client->Perform(WM_MDIREFRESHMENU, 0, 0);
  GuiTest::ProcessEvents();
}

// Main menus sharing one styler follow its font, as does the handler the
// font had before them: each menu left redraws its bar when the font changes.
void TwoMainMenusOnOneStyler(bool SecondFreedFirst) {
  std::unique_ptr<TForm> forms[2] = {std::make_unique<TForm>(nullptr), std::make_unique<TForm>(nullptr)};
  auto* styler = new TOxMenuStyler(nullptr);
  int ownHeard = 0;
  styler->Font()->OnChange = [&ownHeard](TObject*) { ++ownHeard; };
  TOxMainMenu* menus[2] = {new TOxMainMenu(forms[0].get()), new TOxMainMenu(forms[1].get())};
  int barPaints[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    TMenuItem* file = AddItem(menus[i]->Items(), forms[i].get(), "&File");
    file->OnAdvancedDrawItem = [&barPaints, i](TObject*, TCanvas*, const TRect&, TOwnerDrawState) { ++barPaints[i]; };
    menus[i]->SetMenuStyler(styler);
    forms[i]->SetMenu(menus[i]);
    forms[i]->SetBounds(0, 0, 300, 200);
    forms[i]->Show();
  }
  GuiTest::ProcessEvents();
  const int first = SecondFreedFirst ? 1 : 0;
  const int left = 1 - first;
  delete menus[first];
  const int paintsBefore = barPaints[left];
  styler->Font()->SetHeight(-20);
  GuiTest::ProcessEvents();
  EXPECT_GT(barPaints[left], paintsBefore) << "the menu left redraws its bar";
  EXPECT_EQ(ownHeard, 1) << "the font's own handler still hears its change";
  menus[left]->SetMenuStyler(nullptr);
  styler->Font()->SetHeight(-22);
  EXPECT_EQ(ownHeard, 2);
  delete styler;
  delete menus[left];
}

class TDesignedToolBar : public TOxToolBar {
public:
  TDesignedToolBar() : TOxToolBar(nullptr) { SetDesigning(true); }
};

// Toolbars being designed make a button per item of their menu and follow
// its changes.
void TwoDesignedToolBarsOnOneMenu(bool SecondFreedFirst) {
  TMainMenu menu(nullptr);
  TMenuItem* file = AddItem(menu.Items(), &menu, "&File");
  TDesignedToolBar* bars[2] = {new TDesignedToolBar, new TDesignedToolBar};
  for (TDesignedToolBar* bar : bars) bar->SetMenu(&menu);
  const int first = SecondFreedFirst ? 1 : 0;
  TDesignedToolBar* left = bars[1 - first];
  delete bars[first];
  AddItem(menu.Items(), &menu, "&Edit");
  EXPECT_EQ(left->GetItemCount(), 2) << "the toolbar left still follows the menu";
  left->SetMenu(nullptr);
  file->SetCaption("&Files");
  delete left;
  file->SetCaption("&File");
}

struct TChainCase {
  const char* Name;
  std::function<void(bool SecondFreedFirst)> Run;
};

void PrintTo(const TChainCase& Case, std::ostream* Out) { *Out << Case.Name; }

const TChainCase ChainCases[] = {
    {"TwoMainMenusOnOneMDIClient", TwoMainMenusOnOneMDIClient},
    {"TwoDesignedToolBarsOnOneMenu", TwoDesignedToolBarsOnOneMenu},
    {"TwoMainMenusOnOneStyler", TwoMainMenusOnOneStyler},
};

class TwoHandlersChainedOnOneEvent : public testing::TestWithParam<std::tuple<TChainCase, bool>> {};

TEST_P(TwoHandlersChainedOnOneEvent, EitherMayGoFirst) {
  const auto& [chain, secondFreedFirst] = GetParam();
  chain.Run(secondFreedFirst);
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoHandlersChainedOnOneEvent,
                         testing::Combine(testing::ValuesIn(ChainCases), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<TChainCase, bool>>& Info) {
                           return std::string(std::get<0>(Info.param).Name) +
                                  (std::get<1>(Info.param) ? "_SecondFreedFirst" : "_FirstFreedFirst");
                         });

}  // namespace
