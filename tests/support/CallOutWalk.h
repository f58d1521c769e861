#pragma once
// A walk over call outs that are not a control's input handlers (a timer's,
// the pointer's coming and going, a menu's, a drag's, a hint's, a
// component's): each call out names what fires it and what holds that, and
// the walk frees each of them in turn from the handler, then the form, and
// lets the program go on (events, a repaint of the form, the pointer moved
// over it). Nothing freed may be read afterwards (the sanitizer build
// reports any read). Its replacing variant runs over the same call outs
// with a handler that sets its own event to another, which destroys the
// callable the event held, and then reads what it captured, as a handler
// that swaps itself out and goes on does. Each set walks its call outs on a
// scene of its own that derives from TFreeingForm.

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
#include "support/WalkRows.h"

// A form at a known place and the note that the walk's handler came (and
// freed what it was given, when it frees).
struct TFreeingForm {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  bool Freed = false;

  TFreeingForm() { Form->SetBounds(100, 100, 640, 300); }

  // A handler that frees Object; it touches nothing afterwards.
  template <class T>
  TNotifyEvent Frees(T* Object) {
    return [this, Object](TObject*) {
      Freed = true;
      delete Object;
    };
  }
  // The same, only the first time it fires: a layout the freeing sets off
  // fires it again on what is left.
  template <class T>
  TNotifyEvent FreesOnce(T* Object) {
    return [this, Object](TObject*) {
      if (Freed) return;
      Freed = true;
      delete Object;
    };
  }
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

// What one call out needs, once its scene is built: what the handler may
// free (what fires it first, then each holder; the form comes last of
// itself), how to hook the handler and how to make it fire.
struct TCallOutSetUp {
  std::vector<std::pair<std::string, TObject*>> Holders;
  std::function<void(TNotifyEvent Free)> Hook;
  std::function<void()> Fire;
};

template <class Scene>
struct TCallOutOn {
  std::string Name;
  std::function<TCallOutSetUp(Scene&)> Build;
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

// What a walk does with a call out: the names of its rows (from a probe
// scene's set-up) and the handler row Row hooks on a fresh scene.
template <class Scene>
struct TCallOutVariant {
  std::function<std::vector<std::string>(const TCallOutSetUp& Probe)> Rows;
  std::function<TNotifyEvent(Scene& S, const TCallOutSetUp& SetUp, std::size_t Row)> Handler;
};

// Each row of each call out: a fresh scene, the row's handler hooked, the
// call out made to fire, then the program goes on.
template <class Scene>
void WalkCallOuts(const std::vector<TCallOutOn<Scene>>& CallOuts, const TCallOutVariant<Scene>& Variant) {
  testing_support::TWalkRows rows;
  for (const TCallOutOn<Scene>& callOut : CallOuts) {
    std::vector<std::string> names;
    {
      Scene probe;
      names = Variant.Rows(callOut.Build(probe));
    }
    for (std::size_t index = 0; index < names.size(); ++index) {
      const std::string row = callOut.Name + ", " + names[index];
      if (!rows.Take(row)) continue;
      SCOPED_TRACE(row);
      Scene S;
      const TCallOutSetUp setUp = callOut.Build(S);
      ASSERT_EQ(Variant.Rows(setUp), names);
      setUp.Hook(Variant.Handler(S, setUp, index));
      setUp.Fire();
      EXPECT_TRUE(S.Freed) << "the call out never came";
      GoOn(S);
    }
  }
}

// Frees, for each call out, each of its holders and then the form.
template <class Scene>
void WalkCallOuts(const std::vector<TCallOutOn<Scene>>& CallOuts) {
  WalkCallOuts(CallOuts, TCallOutVariant<Scene>{[](const TCallOutSetUp& Probe) {
                                                  std::vector<std::string> rows;
                                                  for (const auto& holder : Probe.Holders)
                                                    rows.push_back("freeing " + holder.first);
                                                  rows.push_back("freeing the form");
                                                  return rows;
                                                },
                                                [](Scene& S, const TCallOutSetUp& SetUp, std::size_t Row) {
                                                  return Row < SetUp.Holders.size()
                                                             ? S.FreesOnce(SetUp.Holders[Row].second)
                                                             : S.FreesTheForm();
                                                }});
}

// A handler that, the first time it fires, sets its own event to another
// (through the call out's own hook), then reads what it captured: the hook,
// a count and a name on the heap, none of which may be gone by then.
inline TNotifyEvent ReplacesItself(TFreeingForm& S, const TCallOutSetUp& SetUp) {
  return [&S, hook = SetUp.Hook, calls = std::make_shared<int>(0),
          name = std::string(64, 'r')](TObject*) {
    if (S.Freed) return;
    const auto replace = hook;  // the hook goes with the callable it replaces
    replace([](TObject*) {});
    ++*calls;
    S.Freed = name.size() == 64 && hook && *calls == 1;
  };
}

// Sets each call out's handler to one that replaces itself while it runs.
template <class Scene>
void WalkReplacingCallOuts(const std::vector<TCallOutOn<Scene>>& CallOuts) {
  WalkCallOuts(CallOuts,
               TCallOutVariant<Scene>{[](const TCallOutSetUp&) { return std::vector<std::string>{"replacing itself"}; },
                                      [](Scene& S, const TCallOutSetUp& SetUp, std::size_t) {
                                        return ReplacesItself(S, SetUp);
                                      }});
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
                                 [](TNotifyEvent Free) {
                                   Application->OnShowHint = [Free](String&, bool&, THintInfo&) { Free(nullptr); };
                                 },
                                 [control] {
                                   GuiTest::RequestHint(control, {5, 5});
                                   GuiTest::ProcessEvents();
                                   Application->OnShowHint = nullptr;
                                 }};
          }};
}
