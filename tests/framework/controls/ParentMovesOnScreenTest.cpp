// A focused control moved to another parent calls out as it leaves the old
// one (its window losing the focus, the old parent's exit handler as the
// control's window hides) and as the new one takes it in (the notices of
// the new parent's looks), and the handler there may move it again: to
// any parent, the one it is leaving, or none. The later move stands: the
// control ends in the handler's parent (or none), listed there once and
// nowhere else, its window inside that parent's, with its look.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/StdEdits.h"
#include "support/CallOutWalk.h"
#include "support/ProcessUntil.h"

namespace {

// An edit with the focus in the first of three panels; the second one is
// flat, so the edit shows which parent's look it took last.
struct TThreeParents : TFreeingForm {
  TPanel* Panels[3];
  TEdit* Edit = new TEdit(Form.get());

  TThreeParents() {
    for (int i = 0; i < 3; ++i) Panels[i] = Panel(Form.get(), {10 + i * 200, 10, 200 + i * 200, 200});
    Panels[1]->SetCtl3D(false);
    Edit->SetParent(Panels[0]);
    Edit->SetBounds(10, 10, 80, 21);
    // Its window hiding moves the keyboard focus only in the active window.
    Show();
    EXPECT_TRUE(testing_support::ProcessUntil([this] { return GuiTest::HeardActive(Form.get()); }));
    Edit->SetFocus();
    GuiTest::ProcessEvents();
    HearListChanges();
  }

  // What each panel was told last of the edit: joining it (+1), leaving it
  // (-1) or nothing since the scene was set (0).
  int LastTold[3] = {0, 0, 0};

  void HearListChanges() {
    for (int i = 0; i < 3; ++i) {
      const TWndMethod previous = Panels[i]->WindowProc;
      Panels[i]->WindowProc = [this, i, previous](TMessage& Message) {
        if (Message.Msg == CM_CONTROLLISTCHANGE && Message.WParam == reinterpret_cast<WPARAM>(Edit))
          LastTold[i] = Message.LParam ? 1 : -1;
        previous(Message);
      };
    }
  }

  int Listings(const TWinControl* Parent) const {
    int count = 0;
    for (int i = 0; i < Parent->ControlCount(); ++i) count += Parent->Controls(i) == Edit;
    return count;
  }
};

// Where the move is heard: Arm calls Move once, at that call out.
struct TMovingCallOut {
  std::string Name;
  void (*Arm)(TThreeParents& S, std::function<void()> Move);
};

const TMovingCallOut MovingCallOuts[] = {
    {"the edit's window procedure as it loses the focus", [](TThreeParents& S, std::function<void()> Move) {
       const TWndMethod previous = S.Edit->WindowProc;
       S.Edit->WindowProc = [previous, Move](TMessage& Message) {
         if (Message.Msg == WM_KILLFOCUS) Move();
         previous(Message);
       };
     }},
    {"the OnExit of the panel it leaves, as its window hides", [](TThreeParents& S, std::function<void()> Move) {
       S.Panels[0]->OnExit = [Move](TObject*) { Move(); };
     }},
    {"the edit's window procedure hearing the font of the panel it comes to", [](TThreeParents& S, std::function<void()> Move) {
       const TWndMethod previous = S.Edit->WindowProc;
       TEdit* edit = S.Edit;
       TPanel* comingTo = S.Panels[1];
       S.Edit->WindowProc = [previous, Move, edit, comingTo](TMessage& Message) {
         if (Message.Msg == CM_PARENTFONTCHANGED && edit->Parent() == comingTo) Move();
         previous(Message);
       };
     }},
};

}  // namespace

TEST(ParentMovesOnScreen, AControlMovedAgainWhileMovingEndsInTheLaterParentOnly) {
  // -1 asks for no parent.
  const struct {
    const char* Name;
    int Target;
  } targets[] = {{"the parent it is moving to", 1},
                 {"a third parent", 2},
                 {"the parent it leaves", 0},
                 {"no parent", -1}};
  for (const TMovingCallOut& callOut : MovingCallOuts) {
    for (const auto& target : targets) {
      SCOPED_TRACE(callOut.Name + ", moving it to " + target.Name);
      TThreeParents scene;
      TPanel* const expected = target.Target < 0 ? nullptr : scene.Panels[target.Target];
      bool moved = false;
      callOut.Arm(scene, [&scene, &moved, expected] {
        if (moved) return;
        moved = true;
        scene.Edit->SetParent(expected);
      });
      scene.Edit->SetParent(scene.Panels[1]);
      ASSERT_TRUE(moved) << "the call out was reached";
      EXPECT_EQ(scene.Edit->Parent(), expected);
      for (int i = 0; i < 3; ++i) {
        const int listed = scene.Listings(scene.Panels[i]);
        EXPECT_EQ(listed, scene.Panels[i] == expected ? 1 : 0) << "panel " << i;
        const bool asBefore = listed == (i == 0 ? 1 : 0);
        if (!(asBefore && scene.LastTold[i] == 0))
          EXPECT_EQ(scene.LastTold[i], listed ? 1 : -1) << "panel " << i << " was told last what its list holds";
      }
      scene.Panels[0]->OnExit = nullptr;
      if (!expected) continue;
      EXPECT_EQ(scene.Edit->Ctl3D(), expected->Ctl3D()) << "it looks as its parent";
      ASSERT_TRUE(scene.Edit->HandleAllocated());
      EXPECT_FALSE(GuiTest::WindowKind(scene.Edit).Window) << "its window stands inside its parent's, not alone";
    }
  }
}
