#pragma once
// A walk over call outs that are not a control's input handlers (a timer's,
// the pointer's coming and going, a menu's, a drag's, a hint's, a
// component's): each call out names what fires it and what holds that, and
// the walk frees each of them in turn from the handler, then the form, and
// lets the program go on (events, a repaint of the form, the pointer moved
// over it). Nothing freed may be read afterwards (the sanitizer build
// reports any read). Its replacing and clearing variants run over the same
// call outs with a handler that sets its own event to another or to none,
// which destroys the callable the event held, and then reads what it
// captured, as a handler that swaps itself out and goes on does. Each set
// walks its call outs on a scene of its own that derives from TFreeingForm;
// the walk itself is EventWalk.h's.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/controls/Controls.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "support/EventWalk.h"

// A form at a known place and the note that the walk's handler came (and
// freed what it was given, when it frees).
struct TFreeingForm : TFreeingScene {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);

  TFreeingForm() { Form->SetBounds(100, 100, 640, 300); }

  // The form itself goes through its holder.
  TNotifyEvent FreesTheForm() {
    return [this](TObject*) {
      if (Freed) return;
      Freed = true;
      Form.reset();
    };
  }
  void Show() {
    Form->Show();
    GuiTest::ProcessEvents();
  }

  TPanel* Panel(TWinControl* Parent, const TRect& Bounds) {
    auto* panel = new TPanel(Form.get());
    panel->SetParent(Parent);
    panel->SetBounds(Bounds.Left, Bounds.Top, Bounds.Right - Bounds.Left, Bounds.Bottom - Bounds.Top);
    return panel;
  }
  // A T in a panel in a panel of the form.
  template <class T>
  T* Nested() {
    auto* control = new T(Form.get());
    static_cast<TControl*>(control)->SetParent(Panel(Panel(Form.get(), {0, 0, 300, 200}), {20, 20, 200, 100}));
    control->SetBounds(10, 10, 80, 24);
    return control;
  }
};

// The form, shown for the walk to move the pointer over it, and objects of
// no owner (a record, a picture, a component a test holds): each goes with
// the scene, the last made first, unless a handler freed it first.
struct TLooseScene : TFreeingForm {
  std::vector<std::pair<TObject*, TLiveGuard>> Loose;

  TLooseScene() { Show(); }
  TLooseScene(const TLooseScene&) = delete;
  TLooseScene& operator=(const TLooseScene&) = delete;
  ~TLooseScene() {
    for (auto loose = Loose.rbegin(); loose != Loose.rend(); ++loose)
      if (loose->second) delete loose->first;
  }

  template <class T, class... A>
  T* Make(A&&... Args) {
    T* object = new T(std::forward<A>(Args)...);
    Loose.emplace_back(object, TLiveGuard(object));
    return object;
  }
};

// What holds Control, from its parent up to the form (not the form).
inline std::vector<std::pair<std::string, TObject*>> HoldersOf(TControl* Control) {
  std::vector<std::pair<std::string, TObject*>> holders;
  for (TControl* holder = Control->Parent(); holder && holder->Parent(); holder = holder->Parent())
    holders.push_back({holder->ClassName(), holder});
  return holders;
}

// Control first, then what holds it up to the form (not the form).
inline std::vector<std::pair<std::string, TObject*>> ControlAndHolders(TControl* Control) {
  auto holders = HoldersOf(Control);
  holders.insert(holders.begin(), {"the control", Control});
  return holders;
}

inline void GoOn(TFreeingForm& S) {
  GuiTest::ProcessEvents();
  if (!S.Form) return;
  S.Form->Repaint();
  GuiTest::MouseMove(S.Form.get(), {20, 20});
  GuiTest::MouseMove(S.Form.get(), {300, 200});
  GuiTest::ProcessEvents();
}

// Builds the scene and answers the control; the form not yet shown.
template <class Scene>
using TPlaceControl = std::function<TControl*(Scene&)>;

// The pointer goes onto Control, then away onto the form and out of the
// program's windows.
inline void PassOver(TFreeingForm& S, TControl* Control) {
  const TLiveGuard alive(Control);
  GuiTest::MouseMove(Control, {Control->Width() / 2, Control->Height() / 2});
  GuiTest::ProcessEvents();
  if (alive) GuiTest::MouseMove(Control, {Control->Width() + 300, Control->Height() + 80});
  if (S.Form) GuiTest::MouseMove(S.Form.get(), {620, 280});
  GuiTest::ProcessEvents();
  GuiTest::MouseLeaveAll();
  GuiTest::ProcessEvents();
}

// The placed control's OnMouseEnter and OnMouseLeave.
template <class Scene>
std::vector<TCallOutOn<Scene>> HoverCallOuts(const std::string& Name, TPlaceControl<Scene> Place) {
  std::vector<TCallOutOn<Scene>> callOuts;
  for (const bool entering : {true, false})
    callOuts.push_back({Name + (entering ? " OnMouseEnter" : " OnMouseLeave"), [Place, entering](Scene& S) {
                          TControl* control = Place(S);
                          S.Show();
                          return TCallOutSetUp{ControlAndHolders(control),
                                               [control, entering](TNotifyEvent Free) {
                                                 (entering ? control->OnMouseEnter : control->OnMouseLeave) =
                                                     std::move(Free);
                                               },
                                               [&S, control] { PassOver(S, control); }};
                        }});
  return callOuts;
}

// The application's OnShowHint as the pointer rests on the placed control,
// hinted.
template <class Scene>
TCallOutOn<Scene> ShowHintCallOut(const std::string& Name, TPlaceControl<Scene> Place) {
  return {"the application's OnShowHint for " + Name, [Place](Scene& S) {
            TControl* control = Place(S);
            control->SetHint("Launch");
            control->SetShowHint(true);
            S.Show();
            return TCallOutSetUp{ControlAndHolders(control),
                                 [](TNotifyEvent Free) { Relay(Application->OnShowHint, std::move(Free)); },
                                 [control] {
                                   GuiTest::RequestHint(control, {5, 5});
                                   GuiTest::ProcessEvents();
                                   Application->OnShowHint = nullptr;
                                 }};
          }};
}
