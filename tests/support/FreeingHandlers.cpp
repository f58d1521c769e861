#include "support/FreeingHandlers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/StdEdits.h"

namespace testing_support {

namespace {

// What the user does to the control.
struct TInput {
  const char* Name;
  std::function<void(TControl* Control)> Give;
};

void FocusIfItCan(TControl* Control) {
  auto* windowed = dynamic_cast<TWinControl*>(Control);
  if (windowed && windowed->CanFocus()) windowed->SetFocus();
}

// A key goes to the control when it takes the focus, else to whatever has it.
TInput KeyInput(const char* Name, int VirtualKey) {
  return {Name, [VirtualKey](TControl* Control) {
            const TLiveGuard alive(Control);
            FocusIfItCan(Control);
            if (alive) GuiTest::PressKey(VirtualKey);
          }};
}

const std::vector<TInput>& Inputs() {
  static const std::vector<TInput> inputs = {
      {"click", [](TControl* Control) { GuiTest::Click(Control); }},
      {"double click",
       [](TControl* Control) { GuiTest::DoubleClickAt(Control, {Control->ClientWidth() / 2, Control->ClientHeight() / 2}); }},
      {"right click",
       [](TControl* Control) {
         const TLiveGuard alive(Control);
         const TPoint centre{Control->ClientWidth() / 2, Control->ClientHeight() / 2};
         GuiTest::MouseDown(Control, centre, TMouseButton::mbRight);
         if (alive) GuiTest::MouseUp(Control, centre, TMouseButton::mbRight);
       }},
      {"wheel", [](TControl* Control) { GuiTest::Wheel(Control, -120); }},
      KeyInput("Space", VK_SPACE),
      KeyInput("Enter", VK_RETURN),
      KeyInput("Left", VK_LEFT),
      KeyInput("Right", VK_RIGHT),
      KeyInput("Up", VK_UP),
      KeyInput("Down", VK_DOWN),
      KeyInput("Escape", VK_ESCAPE),
      KeyInput("a letter", 'A'),
      KeyInput("Tab, leaving", VK_TAB),
      {"closing its window", [](TControl* Control) { GuiTest::CloseWindow(Control); }},
      {"resizing it",
       [](TControl* Control) {
         Control->SetBounds(Control->Left(), Control->Top(), Control->Width() + 37, Control->Height() + 23);
       }},
  };
  return inputs;
}

std::vector<TFreeingHandler> FrameworkHandlers() {
  return {
      Handler("OnClick", &TControl::OnClick),       Handler("OnDblClick", &TControl::OnDblClick),
      Handler("OnMouseDown", &TControl::OnMouseDown), Handler("OnMouseUp", &TControl::OnMouseUp),
      Handler("OnMouseMove", &TControl::OnMouseMove), Handler("OnEnter", &TWinControl::OnEnter),
      Handler("OnExit", &TWinControl::OnExit),        Handler("OnKeyDown", &TWinControl::OnKeyDown),
      Handler("OnKeyUp", &TWinControl::OnKeyUp),      Handler("OnKeyPress", &TWinControl::OnKeyPress),
      Handler("OnResize", &TControl::OnResize),
  };
}

bool HasEvent(TControl* Control, const TFreeingHandler& Handler) {
  // The windowed controls' events on a control without a window of its own.
  const bool windowedEvent = Handler.Name == "OnEnter" || Handler.Name == "OnExit" || Handler.Name.rfind("OnKey", 0) == 0;
  return !windowedEvent || dynamic_cast<TWinControl*>(Control);
}

enum class TFreed { Instance, Holder };

// One try: a fresh instance on a shown form, the handler hooked to free
// Target, then the input. Answers whether the handler fired.
class TFreeingTry {
public:
  TFreeingTry(const TFreeingCase& Case, TFreed Target) : FTarget(Target) {
    FInstance = Case.Make ? Case.Make() : dynamic_cast<TControl*>(Case.Class->Create(nullptr));
    if (auto* form = dynamic_cast<TCustomForm*>(FInstance)) {
      FForm = form;
      FForm->SetBounds(40, 40, 320, 200);
    } else {
      FForm = new TForm(nullptr);
      FForm->SetBounds(40, 40, 320, 200);
      FInstance->SetBounds(20, 50, 140, 90);
      if (Case.Place) Case.Place(FInstance, FForm);
      else FInstance->SetParent(FForm);
    }
    FOther = new TEdit(FForm);
    FOther->SetBounds(200, 10, 100, 21);
    FOther->SetParent(FForm);
    if (Case.Prepare) Case.Prepare(FInstance);
    FForm->Show();
    GuiTest::ProcessEvents();
    if (FOther->CanFocus()) FOther->SetFocus();
  }

  // Taking the form down moves the focus: the handler must not fire then.
  ~TFreeingTry() {
    FFired = true;
    GuiTest::ProcessEvents();
    delete FForm;  // with the instance, when the handler did not free it
    GuiTest::ProcessEvents();
  }

  TFreeingTry(const TFreeingTry&) = delete;
  TFreeingTry& operator=(const TFreeingTry&) = delete;

  TControl* Instance() const { return FInstance; }

  std::function<void()> Free() {
    return [this] {
      if (FFired) return;
      FFired = true;
      if (FTarget == TFreed::Holder || FInstance == FForm) {
        delete std::exchange(FForm, nullptr);
      } else {
        delete FInstance;
      }
    };
  }

  bool Fired() const { return FFired; }

private:
  TFreed FTarget;
  TCustomForm* FForm = nullptr;
  TControl* FInstance = nullptr;
  TEdit* FOther = nullptr;
  bool FFired = false;
};

// Exceptions that reach the event loop are recorded, not shown.
class TRecordedExceptions {
public:
  TRecordedExceptions() : FOld(std::move(Application->OnException)) {
    Application->OnException = [this](TObject*, const Exception& E) { FMessages.push_back(E.Message()); };
  }
  ~TRecordedExceptions() { Application->OnException = std::move(FOld); }
  TRecordedExceptions(const TRecordedExceptions&) = delete;
  TRecordedExceptions& operator=(const TRecordedExceptions&) = delete;
  std::vector<String> Take() { return std::exchange(FMessages, {}); }

private:
  TExceptionEvent FOld;
  std::vector<String> FMessages;
};

}  // namespace

std::map<String, std::set<String>> WalkFreeingHandlers(const std::vector<TFreeingCase>& Cases) {
  std::map<String, std::set<String>> fired;
  TRecordedExceptions exceptions;
  for (const TFreeingCase& c : Cases) {
    String className;
    std::vector<TFreeingHandler> handlers = FrameworkHandlers();
    handlers.insert(handlers.end(), c.Handlers.begin(), c.Handlers.end());
    for (const TFreeingHandler& handler : handlers) {
      for (const TFreed target : {TFreed::Instance, TFreed::Holder}) {
        for (const TInput& input : Inputs()) {
          TFreeingTry run(c, target);
          const String name = className = run.Instance()->ClassName();
          SCOPED_TRACE(name + " " + handler.Name + " freeing its " +
                       (target == TFreed::Holder ? "form" : "control") + ", " + input.Name);
          if (!HasEvent(run.Instance(), handler)) break;
          handler.Hook(run.Instance(), run.Free());
          try {
            input.Give(run.Instance());
          } catch (const std::exception& e) {
            ADD_FAILURE() << "raised: " << e.what();
          }
          if (run.Fired()) fired[name].insert(handler.Name);
          EXPECT_EQ(exceptions.Take(), std::vector<String>{});
        }
      }
    }
    for (const TFreeingHandler& own : c.Handlers)
      EXPECT_TRUE(fired[className].count(own.Name)) << className << "." << own.Name << " fired under no input";
  }
  return fired;
}

void ExpectEveryControlClassHasAFreeingCase(const std::vector<const TMetaClass*>& Classes,
                                            const std::vector<TFreeingCase>& Cases) {
  for (const TMetaClass* cls : Classes) {
    std::unique_ptr<TPersistent> instance;
    try {
      if (cls->CanCreate()) instance.reset(cls->Create(nullptr));
    } catch (const Exception&) {
      continue;  // no control: a component made only on a form (an Office hint, say)
    }
    if (!dynamic_cast<TControl*>(instance.get())) continue;
    const bool listed =
        std::any_of(Cases.begin(), Cases.end(), [cls](const TFreeingCase& c) { return c.Class == cls; });
    EXPECT_TRUE(listed) << cls->ClassName() << " has no case in the freeing walk";
  }
}

}  // namespace testing_support
