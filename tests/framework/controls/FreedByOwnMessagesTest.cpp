// A window procedure put in front of a control's (or its parent's) may free
// the control, a sibling, any holder up to the form, or the form, on any
// message the framework sends while it moves, sizes, shows, hides, enables,
// renames, re-fonts, re-parents, focuses or repaints the control, or asks
// it for the cursor the pointer shows over it, or while the parent's new
// colour, font, hint or reading order goes round its children. It may also put another procedure in its own place and then go
// on with what it captured. The walk does each on each such message in
// turn, then lets the program go on; nothing freed may be read (valgrind and
// the sanitizer build report any read).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/controls/Controls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/StdCtrls.h"
#include "support/CallOutWalk.h"
#include "support/WalkRows.h"

namespace {

struct TOperation {
  const char* Name;
  std::function<void(TButton*)> Prepare;
  std::function<void(TButton*)> Run;
};

void Nothing(TButton*) {}

// The button and its sibling follow their parent's colour, font, hint and
// reading order, so the parent's notice does something in each.
void FollowParent(TButton* B) {
  for (TControl* child : {static_cast<TControl*>(B), B->Parent()->Controls(1)}) {
    child->SetParentColor(true);
    child->SetParentFont(true);
    child->SetParentShowHint(true);
    child->SetParentBiDiMode(true);
  }
}

const std::vector<TOperation>& Operations() {
  static const std::vector<TOperation> operations = {
      {"a move", Nothing, [](TButton* B) { B->SetBounds(B->Left() + 5, B->Top() + 3, B->Width(), B->Height()); }},
      {"a resize", Nothing, [](TButton* B) { B->SetBounds(B->Left(), B->Top(), B->Width() + 10, B->Height() + 5); }},
      {"hiding", Nothing, [](TButton* B) { B->SetVisible(false); }},
      {"showing", [](TButton* B) { B->SetVisible(false); }, [](TButton* B) { B->SetVisible(true); }},
      {"disabling", Nothing, [](TButton* B) { B->SetEnabled(false); }},
      {"a new caption", Nothing, [](TButton* B) { B->SetCaption("Another caption"); }},
      {"a new font", Nothing, [](TButton* B) { B->Font()->SetSize(14); }},
      {"a new colour", Nothing, [](TButton* B) { B->SetColor(clRed); }},
      {"a new parent", Nothing, [](TButton* B) { B->SetParent(B->Parent()->Parent()); }},
      {"the focus", Nothing, [](TButton* B) { B->SetFocus(); }},
      {"bringing to front", Nothing, [](TButton* B) { B->BringToFront(); }},
      {"a repaint", Nothing, [](TButton* B) { B->Repaint(); }},
      {"the pointer moving over it", Nothing, [](TButton* B) { GuiTest::MouseMove(B, {3, 3}); }},
      {"its parent resized with it anchored right",
       [](TButton* B) { B->SetAnchors({TAnchorKind::akTop, TAnchorKind::akRight}); },
       [](TButton* B) {
         TControl* parent = B->Parent();
         parent->SetBounds(parent->Left(), parent->Top(), parent->Width() + 30, parent->Height());
       }},
      {"its parent's window made again", Nothing, [](TButton* B) { B->Parent()->RecreateWnd(); }},
      {"its parent's new colour", FollowParent, [](TButton* B) { B->Parent()->SetColor(clBlue); }},
      {"its parent's new font", FollowParent, [](TButton* B) { B->Parent()->Font()->SetSize(15); }},
      {"its parent's show-hint", FollowParent, [](TButton* B) { B->Parent()->SetShowHint(true); }},
      {"its parent's reading order", FollowParent,
       [](TButton* B) { B->Parent()->SetBiDiMode(TBiDiMode::bdRightToLeft); }},
  };
  return operations;
}

// The scene: a button and a sibling after it in a panel in a panel of a
// shown form, a window procedure in front of the button's or its parent's
// that counts the messages it sees and, at one of them, frees a holder or
// replaces itself.
struct TMessageScene : TFreeingForm {
  TButton* Button = Nested<TButton>();
  TButton* Sibling = SiblingOf(Button);
  int Seen = 0;
  int FreeAt = -1;
  TNotifyEvent Free;
  bool Replaces = false;

  static TButton* SiblingOf(TButton* Button) {
    auto* sibling = new TButton(Button->Owner());
    sibling->SetParent(Button->Parent());
    sibling->SetBounds(100, 10, 80, 24);
    return sibling;
  }
  // Replacing itself destroys the procedure that runs, captures and all:
  // it then calls the previous one it captured, which must still be there.
  void HookOn(TControl* Receiver) {
    TWndMethod previous = Receiver->WindowProc;
    Receiver->WindowProc = [this, Receiver, previous](TMessage& Message) {
      if (Seen++ != FreeAt) return previous(Message);
      if (!Replaces) return Free(nullptr);
      Receiver->WindowProc = previous;
      previous(Message);
      Freed = true;
    };
  }
  TControl* Receiver(bool OnParent) const { return OnParent ? Button->Parent() : Button; }
  std::vector<std::pair<std::string, TObject*>> Targets() {
    auto targets = ControlAndHolders(Button);
    targets.insert(targets.begin() + 1, {"its sibling", Sibling});
    targets.push_back({"the form", nullptr});
    return targets;
  }
};

// How many messages the receiver sees while the operation runs.
int MessagesDuring(const TOperation& Operation, bool OnParent) {
  TMessageScene S;
  S.Show();
  Operation.Prepare(S.Button);
  GuiTest::ProcessEvents();
  S.HookOn(S.Receiver(OnParent));
  Operation.Run(S.Button);
  return S.Seen;
}

TEST(FreedByOwnMessages, AWindowProcedureMayFreeTheControlAnyHolderOrTheFormOnAnyMessageOfAnOperation) {
  testing_support::TWalkRows rows;
  const std::vector<std::string> receivers = {"the button's", "its parent's"};
  int rowsRun = 0;
  for (const TOperation& operation : Operations()) {
    for (bool onParent : {false, true}) {
      const int messages = MessagesDuring(operation, onParent);
      const std::size_t targets = TMessageScene().Targets().size();
      for (int at = 0; at < messages; ++at) {
        // The last kind of row replaces the procedure instead of freeing.
        for (std::size_t target = 0; target <= targets; ++target) {
          TMessageScene S;
          const bool replaces = target == targets;
          const std::string row = std::string(operation.Name) + ", " + receivers[onParent] + " message " +
                                  std::to_string(at) + ", " +
                                  (replaces ? "replacing itself" : "freeing " + S.Targets()[target].first);
          if (!rows.Take(row)) continue;
          SCOPED_TRACE(row);
          S.Show();
          operation.Prepare(S.Button);
          GuiTest::ProcessEvents();
          TObject* holder = replaces ? nullptr : S.Targets()[target].second;
          S.Replaces = replaces;
          S.Free = holder ? S.FreesOnce(holder) : S.FreesTheForm();
          S.FreeAt = at;
          S.HookOn(S.Receiver(onParent));
          operation.Run(S.Button);
          EXPECT_TRUE(S.Freed) << "the message never came";
          GoOn(S);
          ++rowsRun;
        }
      }
    }
  }
  EXPECT_GT(rowsRun, 0);
}

}  // namespace
