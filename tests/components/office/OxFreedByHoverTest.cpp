// The pointer coming onto an office control and leaving it calls out to
// OnMouseEnter and OnMouseLeave, while the control starts or ends its hot
// look (a fade, a hover timer, a hot tab). A handler there may free the
// control or anything that holds it, up to the form; the pointer goes on
// moving, the timers tick and the form repaints, and nothing freed is read
// afterwards (the sanitizer build reports any read).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "components/office/OxDockPanel.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxPage.h"
#include "components/office/OxPager.h"
#include "components/office/OxQuickAccessToolBar.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "components/office/OxToolBarContainer.h"
#include "framework/controls/GuiTest.h"
#include "support/ProcessUntil.h"
#include "tests/components/office/CallOutWalk.h"
#include "tests/components/office/FreeingScene.h"

namespace {

using testing_support::ProcessFor;

// Where the pointer goes: onto the control (its hot look starts and its
// timers tick), then away onto the form and out of the program's windows.
void PassOver(TScene& S, TControl* Control) {
  const TLiveGuard alive(Control);
  GuiTest::MouseMove(Control, Centre(Control));
  ProcessFor(80);
  if (alive) GuiTest::MouseMove(Control, {Control->Width() + 400, Control->Height() + 200});
  if (S.Form) GuiTest::MouseMove(S.Form.get(), {620, 280});
  ProcessFor(80);
  GuiTest::MouseLeaveAll();
  ProcessFor(80);
}

struct TPlaced {
  std::string Name;
  std::function<TControl*(TScene&)> Place;  // builds the scene, answers the control; the form not yet shown
};

const std::vector<TPlaced>& PlacedControls() {
  static const std::vector<TPlaced> placed = {
      {"a glow button on a toolbar",
       [](TScene& S) {
         auto* button = S.Button<TOxGlowButton>(S.ToolBar());
         button->SetBounds(4, 2, 40, 22);
         return button;
       }},
      {"a glow button on a page's toolbar",
       [](TScene& S) -> TControl* {
         TOxToolBarPager* pager = S.Pager();
         pager->SetActivePage(pager->GetPage(0));
         TOxToolBar* bar = S.PageToolBar(pager->GetPage(0), 0);
         auto* button = S.Button<TOxGlowButton>(bar);
         button->SetBounds(4, 2, 40, 22);
         return button;
       }},
      {"a toolbar button on a docked toolbar", [](TScene& S) { return S.Button(S.ToolBar(S.DockPanel())); }},
      {"a docked toolbar",
       [](TScene& S) {
         TOxToolBar* bar = S.ToolBar(S.DockPanel());
         S.Button(bar);
         return bar;
       }},
      {"a toolbar container's button", [](TScene& S) { return S.Button(S.Container(S.ToolBar())); }},
      {"a pager", [](TScene& S) { return S.Pager(); }},
      {"a pager's page",
       [](TScene& S) {
         TOxToolBarPager* pager = S.Pager();
         pager->SetActivePage(pager->GetPage(0));
         return pager->GetPage(0);
       }},
      {"a quick access toolbar's button", [](TScene& S) { return S.StripButton(S.Strip(S.Pager())); }},
  };
  return placed;
}

// Each placed control's OnMouseEnter and OnMouseLeave.
std::vector<TCallOut> HoverCallOuts() {
  std::vector<TCallOut> callOuts;
  for (const TPlaced& placed : PlacedControls()) {
    for (const bool entering : {true, false}) {
      callOuts.push_back(
          {placed.Name + (entering ? " OnMouseEnter" : " OnMouseLeave"), [Place = placed.Place, entering](TScene& S) {
             TControl* control = Place(S);
             S.Show();
             if (auto* strip = dynamic_cast<TOxQuickAccessToolBar*>(control->Parent())) strip->PagerResized();
             auto holders = HoldersOf(control);
             holders.insert(holders.begin(), {"the control", control});
             return TCallOutSetUp{holders,
                                  [control, entering](TNotifyEvent Free) {
                                    (entering ? control->OnMouseEnter : control->OnMouseLeave) = std::move(Free);
                                  },
                                  [&S, control] { PassOver(S, control); }};
           }});
    }
  }
  return callOuts;
}

}  // namespace

TEST(OxFreedByHover, APointerComingOrLeavingMayFreeTheOfficeControlOrAnyHolder) { WalkCallOuts(HoverCallOuts()); }

TEST(OxFreedByHover, AHandlerOfThePointersComingOrLeavingMayReplaceItselfWhileItRuns) {
  WalkReplacingCallOuts(HoverCallOuts());
}
