#include "support/FreeingHandlers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/StdEdits.h"
#include "support/FreeingStage.h"
#include "support/WalkRows.h"

namespace testing_support {

namespace {

class TFreeingTry;

// What the user does to the instance or to one of its holders.
struct TInput {
  String Name;
  std::function<void(TFreeingTry& Run)> Give;
};

// One try: a fresh instance on a shown form (FreeingStage.h), beside an edit
// that takes the focus, ready for a handler that frees the instance or one
// of its holders.
class TFreeingTry : public TFreeingStage {
public:
  explicit TFreeingTry(const TFreeingCase& Case) : TFreeingTry(Case, Made(Case)) {}

  String HolderName(int Index) const {
    if (Index == 0) return "control";
    if (IsForm(Index)) return "form";
    if (Index == 1) return "parent";
    return "ancestor " + std::to_string(Index);
  }

private:
  TFreeingTry(const TFreeingCase& Case, TControl* Instance)
      : TFreeingStage(dynamic_cast<TCustomForm*>(Instance), [&Case, Instance](TCustomForm* Form) {
          Place(Case, Instance, Form);
          return Instance;
        }) {
    Arm(true);
    auto* other = new TEdit(Form());
    other->SetBounds(200, 10, 100, 21);
    other->SetParent(Form());
    if (Case.Prepare) Case.Prepare(Instance);
    Show();
    if (other->CanFocus()) other->SetFocus();
  }

  static TControl* Made(const TFreeingCase& Case) {
    return Case.Make ? Case.Make() : dynamic_cast<TControl*>(Case.Class->Create(nullptr));
  }

  // Puts the instance in a panel, before a sibling, both anchored on every
  // side, so that a resize of the panel or of the form realigns them.
  static void Place(const TFreeingCase& Case, TControl* Instance, TCustomForm* Form) {
    if (Case.Place) {
      Instance->SetBounds(20, 50, 140, 90);
      return Case.Place(Instance, Form);
    }
    auto* panel = AnchoredPanel(Form, Form, {10, 40, 190, 150});
    Instance->SetBounds(10, 10, 140, 90);
    Instance->SetAnchors(kAllSides);
    Instance->SetParent(panel);
    AnchoredPanel(Form, panel, {155, 105, 175, 135});
  }

  static TPanel* AnchoredPanel(TCustomForm* Form, TWinControl* Parent, const TRect& Bounds) {
    auto* panel = new TPanel(Form);
    panel->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
    panel->SetAnchors(kAllSides);
    panel->SetParent(Parent);
    return panel;
  }

  static constexpr TAnchors kAllSides{TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight,
                                      TAnchorKind::akBottom};
};

void FocusIfItCan(TControl* Control) {
  auto* windowed = dynamic_cast<TWinControl*>(Control);
  if (windowed && windowed->CanFocus()) windowed->SetFocus();
}

// A key goes to the control when it takes the focus, else to whatever has it.
TInput KeyInput(const char* Name, int VirtualKey) {
  return {Name, [VirtualKey](TFreeingTry& Run) {
            TControl* control = Run.Instance();
            const TLiveGuard alive(control);
            FocusIfItCan(control);
            if (alive) GuiTest::PressKey(VirtualKey);
          }};
}

void Resize(TControl* Control) {
  Control->SetBounds(Control->Left(), Control->Top(), Control->Width() + 37, Control->Height() + 23);
}

std::vector<TInput> StandardInputs() {
  return {
      {"click", [](TFreeingTry& Run) { GuiTest::Click(Run.Instance()); }},
      {"double click",
       [](TFreeingTry& Run) {
         TControl* control = Run.Instance();
         GuiTest::DoubleClickAt(control, {control->ClientWidth() / 2, control->ClientHeight() / 2});
       }},
      {"right click",
       [](TFreeingTry& Run) {
         TControl* control = Run.Instance();
         const TLiveGuard alive(control);
         const TPoint centre{control->ClientWidth() / 2, control->ClientHeight() / 2};
         GuiTest::MouseDown(control, centre, TMouseButton::mbRight);
         if (alive) GuiTest::MouseUp(control, centre, TMouseButton::mbRight);
       }},
      {"wheel", [](TFreeingTry& Run) { GuiTest::Wheel(Run.Instance(), -120); }},
      KeyInput("Space", VK_SPACE),
      KeyInput("Enter", VK_RETURN),
      KeyInput("Left", VK_LEFT),
      KeyInput("Right", VK_RIGHT),
      KeyInput("Up", VK_UP),
      KeyInput("Down", VK_DOWN),
      KeyInput("Escape", VK_ESCAPE),
      KeyInput("a letter", 'A'),
      KeyInput("Tab, leaving", VK_TAB),
      {"closing its window", [](TFreeingTry& Run) { GuiTest::CloseWindow(Run.Instance()); }},
      {"resizing it", [](TFreeingTry& Run) { Resize(Run.Instance()); }},
  };
}

// The inputs besides the standard ones: the class's own, then a repaint of
// the instance and a resize and a repaint of each holder.
std::vector<TInput> ClassAndHolderInputs(const TFreeingCase& Case, const TFreeingTry& Probe) {
  std::vector<TInput> inputs;
  for (const TFreeingInput& own : Case.Inputs)
    inputs.push_back({own.Name, [Give = own.Give](TFreeingTry& Run) { Give(Run.Instance()); }});
  inputs.push_back({"repainting it", [](TFreeingTry& Run) { Run.Instance()->Repaint(); }});
  for (int holder = 1; holder < Probe.HolderCount(); ++holder) {
    const String name = Probe.HolderName(holder);
    inputs.push_back({"resizing its " + name, [holder](TFreeingTry& Run) { Resize(Run.Holder(holder)); }});
    inputs.push_back({"repainting its " + name, [holder](TFreeingTry& Run) { Run.Holder(holder)->Repaint(); }});
  }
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

bool StartsWith(const String& Text, const char* Prefix) { return Text.rfind(Prefix, 0) == 0; }

// The windowed controls' events on a control without a window of its own.
bool HasEvent(bool Windowed, const TFreeingHandler& Handler) {
  const bool windowedEvent = Handler.Name == "OnEnter" || Handler.Name == "OnExit" || StartsWith(Handler.Name, "OnKey");
  return !windowedEvent || Windowed;
}

// What a probe instance of a case tells the walk: the class, the holders
// the handlers free (the instance and each of its holders) and the inputs.
struct TCaseShape {
  String ClassName;
  bool Windowed = false;
  std::vector<int> Targets;
  std::vector<String> TargetNames;
  std::vector<TInput> Inputs;

  explicit TCaseShape(const TFreeingCase& Case) : Inputs(StandardInputs()) {
    const TFreeingTry probe(Case);
    ClassName = probe.Instance()->ClassName();
    Windowed = dynamic_cast<TWinControl*>(probe.Instance()) != nullptr;
    const int last = probe.HolderCount() - 1;
    for (int holder = 0; holder <= last; ++holder) {
      Targets.push_back(holder);
      TargetNames.push_back(probe.HolderName(holder));
    }
    std::vector<TInput> more = ClassAndHolderInputs(Case, probe);
    Inputs.insert(Inputs.end(), more.begin(), more.end());
  }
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

namespace {

// The handlers a case's class has: every control's and the class's own.
std::vector<TFreeingHandler> HandlersOf(const TFreeingCase& Case, const TCaseShape& Shape) {
  std::vector<TFreeingHandler> handlers;
  for (const std::vector<TFreeingHandler>& list : {FrameworkHandlers(), Case.Handlers})
    for (const TFreeingHandler& handler : list)
      if (HasEvent(Shape.Windowed, handler)) handlers.push_back(handler);
  return handlers;
}

// Hooks a handler on a fresh try; answers what tells, after the input,
// whether it fired.
using TArmRow = std::function<std::function<bool()>(TFreeingTry& Run)>;

// One row: a fresh instance, the handler Arm hooks, then Input. Nothing may
// leave the input or reach the event loop as an exception. Answers whether
// the handler fired.
bool RunRow(const TFreeingCase& Case, const String& Row, const TInput& Input, TRecordedExceptions& Exceptions,
            const TArmRow& Arm) {
  TFreeingTry run(Case);
  SCOPED_TRACE(Row);
  const std::function<bool()> fired = Arm(run);
  try {
    Input.Give(run);
  } catch (const std::exception& e) {
    ADD_FAILURE() << "raised: " << e.what();
  }
  EXPECT_EQ(Exceptions.Take(), std::vector<String>{});
  return fired();
}

// A window procedure put in front of the instance's frees a holder as the
// instance's window is made again: as the new window's frame is measured,
// and as its making is told. What the class does once its window is made
// must not read what went.
void WalkWindowMaking(const TFreeingCase& Case, const TCaseShape& Shape, TWalkRows& Rows,
                      TRecordedExceptions& Exceptions) {
  if (!Shape.Windowed) return;
  static const std::pair<const char*, unsigned> notices[] = {{"as its new window's frame is measured", WM_NCCALCSIZE},
                                                             {"as its window's making is told", WM_CREATE}};
  const TInput remaking{"its window made again",
                        [](TFreeingTry& Run) { dynamic_cast<TWinControl&>(*Run.Instance()).RecreateWnd(); }};
  for (const auto& [notice, msg] : notices) {
    for (std::size_t target = 0; target < Shape.Targets.size(); ++target) {
      const String row = Shape.ClassName + " window procedure freeing its " + Shape.TargetNames[target] + " " + notice;
      if (!Rows.Take(row)) continue;
      const int holder = Shape.Targets[target];
      const TArmRow freeing = [msg, holder](TFreeingTry& Run) {
        TControl* control = Run.Instance();
        control->WindowProc = [previous = control->WindowProc, msg, free = Run.Free(holder)](TMessage& Message) {
          if (Message.Msg != msg) return previous(Message);
          const std::function<void()> freeNow = free;
          freeNow();
        };
        return std::function<bool()>([&Run] { return Run.Fired(); });
      };
      EXPECT_TRUE(RunRow(Case, row, remaking, Exceptions, freeing)) << row << ": the notice never came";
    }
  }
}

}  // namespace

std::map<String, std::set<String>> WalkFreeingHandlers(const std::vector<TFreeingCase>& Cases) {
  std::map<String, std::set<String>> fired;
  TRecordedExceptions exceptions;
  TWalkRows rows;
  for (const TFreeingCase& c : Cases) {
    const TCaseShape shape(c);
    for (const TFreeingHandler& handler : HandlersOf(c, shape)) {
      for (std::size_t target = 0; target < shape.Targets.size(); ++target) {
        for (const TInput& input : shape.Inputs) {
          const String row =
              shape.ClassName + " " + handler.Name + " freeing its " + shape.TargetNames[target] + ", " + input.Name;
          if (!rows.Take(row)) continue;
          const int holder = shape.Targets[target];
          const TArmRow freeing = [&handler, holder](TFreeingTry& Run) {
            handler.Hook(Run.Instance(), Run.Free(holder));
            return std::function<bool()>([&Run] { return Run.Fired(); });
          };
          if (RunRow(c, row, input, exceptions, freeing)) fired[shape.ClassName].insert(handler.Name);
        }
      }
    }
    WalkWindowMaking(c, shape, rows, exceptions);
    for (const TFreeingHandler& own : c.Handlers) {
      EXPECT_TRUE(fired[shape.ClassName].count(own.Name)) << shape.ClassName << "." << own.Name << " fired under no input";
    }
  }
  return fired;
}

std::map<String, std::set<String>> WalkReplacingHandlers(const std::vector<TFreeingCase>& Cases) {
  std::map<String, std::set<String>> fired;
  TRecordedExceptions exceptions;
  for (const TFreeingCase& c : Cases) {
    const TCaseShape shape(c);
    for (const TFreeingHandler& handler : HandlersOf(c, shape)) {
      if (!handler.Replace) continue;
      for (const TInput& input : shape.Inputs) {
        const String row = shape.ClassName + " " + handler.Name + " replacing itself, " + input.Name;
        const TArmRow replacing = [&handler](TFreeingTry& Run) {
          auto replaced = std::make_shared<bool>(false);
          handler.Replace(Run.Instance(), [replaced] { *replaced = true; });
          return std::function<bool()>([replaced] { return *replaced; });
        };
        if (RunRow(c, row, input, exceptions, replacing)) fired[shape.ClassName].insert(handler.Name);
      }
    }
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
