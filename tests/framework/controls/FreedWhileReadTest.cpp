// A form read from its stream runs handlers and window procedures as its
// controls are made, placed, put in their parents and laid out once the
// load ends. Each may free the control being read, its parent, the parent's
// parent or the form: the read then touches nothing freed. A read that loses
// a component it is still reading into, or the form itself, ends with the
// reader's error; one that loses a control only as the load ends finishes,
// and the form goes on.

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
#include "framework/controls/Messages.h"
#include "framework/core/TypInfo.h"
#include "support/WalkRows.h"
#include "tests/support/StreamedText.h"

namespace {

class TReadPanel;

// The form read into, the panels the read made (the outer one, the inner
// one, the control) and the note that the handler came.
struct TReadScene {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  std::vector<TControl*> Made;
  std::function<void(TControl* Made, std::size_t Index)> Hook;
  bool Freed = false;
};

TReadScene* CurrentScene = nullptr;

// A panel that sets its handlers as it is made, as a form's own code does,
// and that may size itself to its content.
class TReadPanel : public TPanel {
  VORNAXIS_CLASS_INFO

public:
  explicit TReadPanel(TComponent* AOwner) : TPanel(AOwner) {
    if (!CurrentScene) return;
    CurrentScene->Made.push_back(this);
    CurrentScene->Hook(this, CurrentScene->Made.size() - 1);
  }

  // A reference to another component of the form, set once the whole
  // stream is read.
  TComponent* Buddy() const { return FBuddy; }
  void SetBuddy(TComponent* Value) {
    FBuddy = Value;
    if (OnBuddy) OnBuddy();
  }
  std::function<void()> OnBuddy;

protected:
  bool CanAutoSize(int& NewWidth, int& NewHeight) override {
    NewWidth = 120;
    NewHeight = 30;
    return true;
  }

private:
  TComponent* FBuddy = nullptr;
};

const TMetaClass* TReadPanel::StaticClass() {
  static const TMetaClass Class = DeclareClass<TReadPanel, TPanel>(
      {Published("AutoSize", &TReadPanel::AutoSize, &TReadPanel::SetAutoSize).Default(false),
       Published("Buddy", &TReadPanel::Buddy, &TReadPanel::SetBuddy)});
  return &Class;
}

const String& FormText() {
  static const String text = testing_support::TextAsBytes(testing_support::TextLines({
      "object Main: TForm",
      "  ClientHeight = 300",
      "  ClientWidth = 400",
      "  object Outer: TReadPanel",
      "    Left = 0",
      "    Top = 0",
      "    Width = 300",
      "    Height = 200",
      "    object Inner: TReadPanel",
      "      Left = 20",
      "      Top = 20",
      "      Width = 200",
      "      Height = 100",
      "      object Box: TReadPanel",
      "        Left = 10",
      "        Top = 10",
      "        Width = 80",
      "        Height = 24",
      "        Align = alTop",
      "        AutoSize = True",
      "        Caption = 'Go'",
      "        Buddy = Outer",
      "      end",
      "    end",
      "  end",
      "end",
  }));
  return text;
}

constexpr std::size_t kControl = 2;
constexpr std::size_t kParent = 1;

// A window procedure put in front of Control's that hands Msg to Free.
void HandAt(TControl* Control, unsigned Msg, std::function<void()> Free) {
  const TWndMethod previous = Control->WindowProc;
  Control->WindowProc = [previous, Msg, Free = std::move(Free)](TMessage& Message) {
    if (Message.Msg != Msg) return previous(Message);
    Free();
  };
}

struct TReadCallOut {
  const char* Name;
  std::size_t On;  // the made panel it is set on
  bool WhileReading;  // it comes while the form's stream is still read
  void (*Hook)(TReadScene& S, TControl* Control, std::function<void()> Free);
};

const TReadCallOut kReadCallOuts[] = {
    {"the control's window procedure as its place is read", kControl, true,
     [](TReadScene&, TControl* C, std::function<void()> Free) { HandAt(C, WM_WINDOWPOSCHANGED, std::move(Free)); }},
    {"the control's OnResize as its size is read", kControl, true,
     [](TReadScene&, TControl* C, std::function<void()> Free) {
       C->OnResize = [Free = std::move(Free)](TObject*) { Free(); };
     }},
    {"the parent's window procedure as the control is put in it", kParent, true,
     [](TReadScene&, TControl* C, std::function<void()> Free) { HandAt(C, CM_CONTROLLISTCHANGE, std::move(Free)); }},
    {"the control's reference setter as the form's references are resolved", kControl, false,
     [](TReadScene&, TControl* C, std::function<void()> Free) {
       static_cast<TReadPanel*>(C)->OnBuddy = std::move(Free);
     }},
    {"the control's OnResize as its parent lays it out once the load ends", kControl, false,
     [](TReadScene& S, TControl* C, std::function<void()> Free) {
       C->OnResize = [&S, Free = std::move(Free)](TObject*) {
         if (!S.Form->ComponentState().Contains(TComponentStateFlag::csReading)) Free();
       };
     }},
    {"the control's OnResize as it takes its content's size once its own load ends", kControl, false,
     [](TReadScene&, TControl* C, std::function<void()> Free) {
       C->OnResize = [C, Free = std::move(Free)](TObject*) {
         if (!C->ComponentState().Contains(TComponentStateFlag::csLoading)) Free();
       };
     }},
};

struct TVictim {
  const char* Name;
  int Index;  // of the made panels; -1 for the form
};

const TVictim kVictims[] = {
    {"freeing the control", static_cast<int>(kControl)},
    {"freeing its parent", static_cast<int>(kParent)},
    {"freeing the parent's parent", 0},
    {"freeing the form", -1},
};

TEST(FreedWhileRead, AHandlerMayFreeTheControlBeingReadItsParentAnyHolderOrTheForm) {
  RegisterClass(TReadPanel::StaticClass());
  testing_support::TWalkRows rows;
  for (const TReadCallOut& callOut : kReadCallOuts) {
    for (const TVictim& victim : kVictims) {
      const std::string row = std::string(callOut.Name) + ", " + victim.Name;
      if (!rows.Take(row)) continue;
      SCOPED_TRACE(row);
      TReadScene S;
      S.Hook = [&S, &callOut, &victim](TControl* Made, std::size_t Index) {
        if (Index != callOut.On) return;
        callOut.Hook(S, Made, [&S, &victim] {
          if (S.Freed) return;
          S.Freed = true;
          if (victim.Index < 0) S.Form.reset();
          else delete S.Made[static_cast<std::size_t>(victim.Index)];
        });
      };
      CurrentScene = &S;
      bool stopped = false;
      try {
        testing_support::ReadInto(FormText(), S.Form.get());
      } catch (const EReadError& e) {
        stopped = true;
        EXPECT_EQ(e.Message(), "A component being read was freed");
      }
      CurrentScene = nullptr;
      EXPECT_TRUE(S.Freed) << "the call out never came";
      EXPECT_EQ(stopped, callOut.WhileReading || victim.Index < 0);
      if (!S.Form) continue;
      S.Form->Show();
      GuiTest::ProcessEvents();
      S.Form->Repaint();
      GuiTest::MouseMove(S.Form.get(), {50, 50});
      GuiTest::ProcessEvents();
    }
  }
}

}  // namespace
