// A docked toolbar dragged by its grip off its dock panel, about the form
// and back into the panel calls out as it goes: its OnUnDocked and OnDocked,
// its OnResize as it turns floating and docked again, and the panel's
// OnResize as the row empties and fills. A handler there may free the
// dragged toolbar, the panel or the form; the drag ends, the program goes on
// and nothing freed is read afterwards (the sanitizer build reports any
// read).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "components/office/OxDockPanel.h"
#include "components/office/OxToolBar.h"
#include "framework/controls/GuiTest.h"
#include "framework/core/EventLoop.h"
#include "support/ProcessUntil.h"
#include "tests/components/office/CallOutWalk.h"
#include "tests/components/office/FreeingScene.h"

namespace {

using testing_support::ProcessUntil;

struct TDragScene {
  TOxDockPanel* Panel;
  TOxToolBar* Dragged;

  explicit TDragScene(TScene& S) : Panel(S.DockPanel()), Dragged(S.ToolBar(Panel, "Dragged")) {
    S.Button(Dragged);
    S.Button(S.ToolBar(Panel, "Neighbour"));
    S.Show();
  }

  // Presses on the grip and, inside the drag, moves the pointer down the
  // panel in small steps (the toolbar changes its row, and the panel its
  // size, while it stays docked), then below the panel (the toolbar tears
  // off), about the form, and back onto the panel's row, where the button
  // is let go; a step whose toolbar went goes to the form instead.
  void Drag(TScene& S) const {
    const TLiveGuard alive(Dragged);
    const TPoint grip = Dragged->ClientToScreen({3, Dragged->Height() / 2});
    std::vector<TPoint> down;
    for (int y = grip.Y + 4; y < Panel->ClientToScreen({0, Panel->Height() + 20}).Y; y += 4) down.push_back({grip.X, y});
    const TPoint below = Panel->ClientToScreen({60, Panel->Height() + 90});
    const TPoint about = Panel->ClientToScreen({160, Panel->Height() + 140});
    const TPoint back = Panel->ClientToScreen({30, Panel->Height() / 2});
    bool pressed = false, done = false;
    const auto moveTo = [&](const TPoint& To, bool Release) {
      TControl* target = alive ? static_cast<TControl*>(Dragged) : S.Form.get();
      if (!target) return;
      if (Release) GuiTest::MouseUp(target, target->ScreenToClient(To));
      else GuiTest::MouseMove(target, target->ScreenToClient(To));
      GuiTest::ProcessEvents();
    };
    std::function<void()> steps = [&] {
      if (!pressed && alive && !Dragged->IsDragging()) return EventLoop::PostToMainThread(steps);
      for (const TPoint& step : down) moveTo(step, false);
      moveTo(below, false);
      moveTo(about, false);
      moveTo(back, false);
      moveTo(back, true);
      done = true;
    };
    EventLoop::PostToMainThread(steps);
    GuiTest::MouseDown(Dragged, {3, Dragged->Height() / 2});
    pressed = true;
    ProcessUntil([&] { return done; }, 5000);
  }
};

using THook = std::function<void(const TDragScene& Scene, TNotifyEvent Free)>;

struct TDragHandler {
  std::string Name;
  // What fires it first, then its holders; the form comes last of itself.
  std::function<std::vector<std::pair<std::string, TObject*>>(const TDragScene&)> Holders;
  THook Hook;
};

std::vector<std::pair<std::string, TObject*>> DraggedAndPanel(const TDragScene& D) {
  return {{"the dragged toolbar", D.Dragged}, {"the panel", D.Panel}};
}

std::vector<TCallOut> DragCallOuts() {
  const std::vector<TDragHandler> handlers = {
      {"the dragged toolbar's OnUnDocked", DraggedAndPanel,
       [](const TDragScene& D, TNotifyEvent Free) { D.Dragged->OnUnDocked = std::move(Free); }},
      {"the dragged toolbar's OnDocked", DraggedAndPanel,
       [](const TDragScene& D, TNotifyEvent Free) {
         D.Dragged->OnDocked = [Free](TObject* Sender, TOxDockPanel*) { Free(Sender); };
       }},
      {"the dragged toolbar's OnResize", DraggedAndPanel,
       [](const TDragScene& D, TNotifyEvent Free) { D.Dragged->OnResize = std::move(Free); }},
      {"the panel's OnResize",
       [](const TDragScene& D) {
         return std::vector<std::pair<std::string, TObject*>>{{"the panel", D.Panel},
                                                              {"the dragged toolbar", D.Dragged}};
       },
       [](const TDragScene& D, TNotifyEvent Free) { D.Panel->OnResize = std::move(Free); }},
  };
  std::vector<TCallOut> callOuts;
  for (const TDragHandler& handler : handlers) {
    callOuts.push_back({handler.Name, [handler](TScene& S) {
                          const TDragScene drag(S);
                          return TCallOutSetUp{handler.Holders(drag),
                                               [handler, drag](TNotifyEvent Free) { handler.Hook(drag, Free); },
                                               [&S, drag] { drag.Drag(S); }};
                        }});
  }
  return callOuts;
}

}  // namespace

TEST(OxFreedByDrag, AToolBarDraggedByItsGripMayBeFreedWithAnyHolderByAHandlerTheDragFires) {
  WalkCallOuts(DragCallOuts());
}

TEST(OxFreedByDrag, AHandlerTheDragFiresMayReplaceItselfWhileItRuns) { WalkReplacingCallOuts(DragCallOuts()); }
