// The glow buttons call out while they change state: they repaint at once,
// which runs OnDrawButton, and they tell their group, their drop-down
// handler and their data link. A handler there may free the button, its
// menu or its form; a button may outlive the toolbar it came from; and a
// component counts as gone before its destructor calls out. Nothing freed is
// read afterwards (the sanitizer build reports any read).

#include <gtest/gtest.h>

#include <functional>

#include "components/office/DBOxGlowButton.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxGlowMenuButton.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Menus.h"
#include "framework/controls/Messages.h"
#include "tests/components/office/FreeingScene.h"
#include "tests/components/office/OxToolBarTestSupport.h"
#include "tests/support/GroupPressFreeing.h"

namespace {

// A shown glow button of the given class whose OnDrawButton frees an object
// once it is armed: the scene's own paints come first.
template <class T = TOxGlowButton>
struct TPaintFreeing {
  TScene& S;
  T* Button;
  bool Armed = false;

  explicit TPaintFreeing(TScene& Scene) : S(Scene), Button(Scene.Button<T>(Scene.Form.get())) {
    Button->SetBounds(10, 10, 80, 26);
    Button->SetCaption("&Open");
  }
  // Frees Object from the next paint on, after the scene has settled.
  void ArmToFree(TComponent* Object) {
    S.Show();
    Button->OnDrawButton = [this, Object](TObject*, TCanvas*, const TRect&, TGlowButtonState) {
      if (!Armed || S.Freed) return;
      S.Freed = true;
      if (Object == S.Form.get()) S.Form.reset();
      else delete Object;
    };
    Armed = true;
  }
};

const TSceneCase ButtonCases[] = {
    {"ThePointerLeavingRepaintsAButtonWhosePaintFreesIt",
     [](TScene& S) {
       TPaintFreeing<> p(S);
       S.Show();
       GuiTest::MouseMove(p.Button, Centre(p.Button));
       GuiTest::ProcessEvents();
       p.ArmToFree(p.Button);
       GuiTest::MouseLeaveAll();
     }},
    {"ThePointerLeavingRepaintsAButtonWhosePaintFreesItsForm",
     [](TScene& S) {
       TPaintFreeing<> p(S);
       S.Show();
       GuiTest::MouseMove(p.Button, Centre(p.Button));
       GuiTest::ProcessEvents();
       p.ArmToFree(S.Form.get());
       GuiTest::MouseLeaveAll();
     }},
    {"APressOnACheckButtonWhosePaintFreesIt",
     [](TScene& S) {
       TPaintFreeing<> p(S);
       p.Button->SetStyle(TOxButtonStyle::bsCheck);
       p.ArmToFree(p.Button);
       GuiTest::MouseDown(p.Button, Centre(p.Button));
     }},
    {"AReleaseOnACheckButtonWhosePaintFreesIt",
     [](TScene& S) {
       TPaintFreeing<> p(S);
       p.Button->SetStyle(TOxButtonStyle::bsCheck);
       S.Show();
       GuiTest::MouseDown(p.Button, Centre(p.Button));
       GuiTest::ProcessEvents();
       p.ArmToFree(p.Button);
       GuiTest::MouseUp(p.Button, Centre(p.Button));
     }},
    {"AReleaseOutsideALatchedGroupButtonWhosePaintFreesIt",
     [](TScene& S) {
       TPaintFreeing<> p(S);
       p.Button->SetGroupIndex(1);
       p.Button->SetAllowAllUp(true);
       S.Show();
       GuiTest::MouseDown(p.Button, Centre(p.Button));
       GuiTest::ProcessEvents();
       p.ArmToFree(p.Button);
       GuiTest::MouseUp(p.Button, {p.Button->Width() + 30, p.Button->Height() + 30});
     }},
    {"SpaceOnAButtonWhosePaintFreesIt",
     [](TScene& S) {
       TPaintFreeing<> p(S);
       S.Show();
       p.Button->SetFocus();
       GuiTest::ProcessEvents();
       p.ArmToFree(p.Button);
       GuiTest::PressKey(VK_SPACE);
     }},
    {"AGroupSiblingPressedUnlatchesAButtonWhosePaintFreesIt",
     [](TScene& S) {
       TPaintFreeing<> p(S);
       auto* sibling = S.Button<TOxGlowButton>(S.Form.get());
       sibling->SetBounds(100, 10, 80, 26);
       for (TOxGlowButton* button : {p.Button, sibling}) {
         button->SetGroupIndex(1);
         button->SetAllowAllUp(true);
       }
       p.Button->SetDown(true);
       p.ArmToFree(p.Button);
       GuiTest::Click(sibling);
     }},
    // The pressed button tells its group: the first sibling unlatches and its
    // paint frees the pressed one, before the last sibling hears of it.
    {"AGroupSiblingUnlatchingFreesThePressedButtonFromItsPaint",
     [](TScene& S) {
       TPaintFreeing<> p(S);
       auto* pressed = S.Button<TOxGlowButton>(S.Form.get());
       auto* last = S.Button<TOxGlowButton>(S.Form.get());
       for (TOxGlowButton* button : {p.Button, pressed, last}) {
         button->SetGroupIndex(1);
         button->SetAllowAllUp(true);
       }
       pressed->SetBounds(100, 10, 80, 26);
       last->SetBounds(190, 10, 80, 26);
       p.Button->SetDown(true);
       p.ArmToFree(pressed);
       GuiTest::Click(pressed);
       EXPECT_FALSE(last->Down());
     }},
    {"TheAcceleratorDropsDownAMenuButtonWhosePaintFreesIt",
     [](TScene& S) {
       TPaintFreeing<TOxGlowMenuButton> p(S);
       p.Button->SetDropDownMenu(new TPopupMenu(S.Form.get()));
       p.ArmToFree(p.Button);
       p.Button->Perform(CM_DIALOGCHAR, 'o');
     }},
    {"TheAcceleratorDropsDownAMenuThatOnDropDownFrees",
     [](TScene& S) {
       TPaintFreeing<TOxGlowMenuButton> p(S);
       auto* menu = new TPopupMenu(S.Form.get());
       p.Button->SetDropDownMenu(menu);
       p.Button->OnDropDown = S.Frees(menu);
       S.Show();
       p.Button->Perform(CM_DIALOGCHAR, 'o');
       EXPECT_EQ(p.Button->DropDownMenu(), nullptr);
     }},
    {"APressDropsDownAMenuThatOnDropDownFrees",
     [](TScene& S) {
       TPaintFreeing<TOxGlowMenuButton> p(S);
       auto* menu = new TPopupMenu(S.Form.get());
       p.Button->SetDropDownMenu(menu);
       p.Button->SetDropDownButton(false);
       p.Button->OnDropDown = S.Frees(menu);
       S.Show();
       GuiTest::MouseDown(p.Button, Centre(p.Button));
     }},
    // A data-aware button lets its data source go as it is freed: that
    // disables it, and its handler must not hear of it from the destructor.
    {"ADataAwareButtonFreedWhileEnabledTellsNothing",
     [](TScene& S) {
       auto* data = new TMemoryDataSet(S.Form.get());
       data->Records() = {"a", "b"};
       data->Open();
       auto* source = new TDataSource(S.Form.get());
       source->SetDataSet(data);
       auto* button = S.Button<TDBOxGlowButton>(S.Form.get());
       button->SetDBButtonType(TDBGlowButtonType::dbNext);
       button->SetDataSource(source);
       S.Show();
       ASSERT_TRUE(button->Enabled());
       bool told = false;
       button->OnEnabledChanged = [&told, button](TObject* Sender) {
         told = true;
         if (Sender == button) delete button;
       };
       S.Frees(button)(nullptr);
       EXPECT_FALSE(told) << "a button being freed tells nothing";
     }},
};

class AButtonsHandlerFreesWhatHoldsIt : public testing::TestWithParam<TSceneCase> {};

TEST_P(AButtonsHandlerFreesWhatHoldsIt, NothingFreedIsReadAfterwards) {
  TScene scene;
  GetParam().Run(scene);
  GuiTest::ProcessEvents();
  EXPECT_TRUE(scene.Freed) << "the handler ran";
}

INSTANTIATE_TEST_SUITE_P(Cases, AButtonsHandlerFreesWhatHoldsIt, testing::ValuesIn(ButtonCases), SceneCaseName);

// The set's grouped buttons, as the framework's is in its own: the toolbar
// button on a toolbar, the glow button on the form.
TEST(OxFreedByButtons, APressedButtonFreedByAGroupSiblingComingUpIsHeardOfNoMore) {
  const auto onAToolBar = [](TForm* Form) {
    auto* bar = new TOxToolBar(Form);
    static_cast<TControl*>(bar)->SetParent(Form);
    bar->SetBounds(0, 0, 300, 26);
    return static_cast<TWinControl*>(bar);
  };
  {
    SCOPED_TRACE("TOxToolBarButton");
    testing_support::PressAButtonAnUnlatchingSiblingFrees<TOxToolBarButton>(onAToolBar);
  }
  {
    SCOPED_TRACE("TOxToolBarButton given a checked menu item");
    TMenuItem item(nullptr);
    item.SetCaption("Bold");
    item.SetChecked(true);
    testing_support::PressAButtonAnUnlatchingSiblingFrees<TOxToolBarButton>(
        onAToolBar, [&item](TOxToolBarButton* Button) { Button->SetMenuItem(&item); });
  }
  {
    SCOPED_TRACE("TOxToolBarButton going down as it ends loading");
    testing_support::PressAButtonAnUnlatchingSiblingFrees<TOxToolBarButton>(onAToolBar, [](TOxToolBarButton* Button) {
      Button->BeginLoading();
      Button->SetGroupIndex(0);
      Button->SetDown(true);  // kept for the end of loading: out of a group it stays up
      Button->SetGroupIndex(1);
      Button->EndLoading();
    });
  }
  {
    SCOPED_TRACE("TOxGlowButton");
    testing_support::PressAButtonAnUnlatchingSiblingFrees<TOxGlowButton>();
  }
}

// A control taken off a toolbar (into a panel of the form) and the toolbar
// freed afterwards: the control's own input and paint reach nothing of it.
const TSceneCase MovedOutCases[] = {
    {"AGlowButtonTakenOffAToolBar",
     [](TScene& S) {
       TOxToolBar* bar = S.ToolBar();
       auto* button = S.Button<TOxGlowButton>(bar);
       button->SetTabStop(true);
       auto* elsewhere = new TPanel(S.Form.get());
       elsewhere->SetBounds(0, 100, 300, 60);
       elsewhere->SetParent(S.Form.get());
       S.Show();
       button->SetParent(elsewhere);
       S.Frees(bar)(nullptr);
       button->SetFocus();
       GuiTest::PressKey(VK_RIGHT);
       GuiTest::Click(button);
       EXPECT_EQ(button->OwnerToolBar(), nullptr);
     }},
    {"AGlowButtonTakenOutOfAToolBarContainer",
     [](TScene& S) {
       TOxToolBar* bar = S.ToolBar();
       TOxToolBarContainer* container = S.Container(bar);
       auto* button = S.Button<TOxGlowButton>(container);
       button->SetTabStop(true);
       S.Show();
       ASSERT_EQ(button->OwnerToolBar(), bar);
       button->SetParent(S.Form.get());
       EXPECT_EQ(button->OwnerToolBar(), nullptr) << "the container undoes what it gave";
       S.Frees(bar)(nullptr);
       button->SetFocus();
       GuiTest::PressKey(VK_RIGHT);
     }},
    {"AToolBarButtonTakenOutOfAToolBarContainer",
     [](TScene& S) {
       TOxToolBar* bar = S.ToolBar();
       TOxToolBarContainer* container = S.Container(bar);
       TOxToolBarButton* button = S.Button(container);
       button->SetCaption("Go");
       button->SetDropDownButton(true);
       S.Show();
       ASSERT_EQ(button->OxToolBar(), bar);
       button->SetParent(S.Form.get());
       S.Frees(bar)(nullptr);
       EXPECT_EQ(button->OxToolBar(), nullptr);
       GuiTest::MouseMove(button, Centre(button));
       GuiTest::Click(button);
       TBitmap surface;
       PaintOnWhite(button, surface);
     }},
};

class AControlTakenOffAToolBar : public testing::TestWithParam<TSceneCase> {};

TEST_P(AControlTakenOffAToolBar, ReachesNothingOfItOnceItIsFreed) {
  TScene scene;
  GetParam().Run(scene);
  GuiTest::ProcessEvents();
  EXPECT_TRUE(scene.Freed);
}

INSTANTIATE_TEST_SUITE_P(Cases, AControlTakenOffAToolBar, testing::ValuesIn(MovedOutCases), SceneCaseName);

}  // namespace
