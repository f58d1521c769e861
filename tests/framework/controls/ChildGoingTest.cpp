// A control whose destructor calls out while it is still its parent's child
// (a page telling its pager that it goes, a panel reporting that its layout
// could not be saved): the handler may free any holder up to the form. The
// holders' destructors find the control already going and leave it to
// finish by itself; nothing is freed twice or read once freed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/ExtCtrls.h"
#include "framework/controls/StdCtrls.h"
#include "support/CallOutWalk.h"

namespace {

using TCallOut = TCallOutOn<TFreeingForm>;

// A panel that tells OnGoing, from its destructor, that it goes.
class TTellingPanel : public TPanel {
public:
  using TPanel::TPanel;
  ~TTellingPanel() override {
    Destroying();
    Fire(OnGoing, this);
  }
  TNotifyEvent OnGoing;
};

// The panel nested two panels deep, with a button of its own when Filled
// (its children go with it, after the holders went).
TCallOut GoingCallOut(const std::string& Name, bool Filled) {
  return {Name, [Filled](TFreeingForm& S) {
            auto* panel = S.Nested<TTellingPanel>();
            if (Filled) {
              auto* button = new TButton(S.Form.get());
              button->SetParent(panel);
              button->SetBounds(2, 2, 40, 18);
            }
            S.Show();
            return TCallOutSetUp{HoldersOf(panel), [panel](TNotifyEvent Free) { panel->OnGoing = Free; },
                                 [panel] { delete panel; }};
          }};
}

}  // namespace

TEST(ChildGoing, AHandlerCalledFromAChildsDestructorMayFreeEachHolderAndTheForm) {
  WalkCallOuts(std::vector<TCallOut>{GoingCallOut("an empty panel's destructor", false),
                                     GoingCallOut("a panel's destructor, its button still on it", true)});
}

// A parent going takes each child off before freeing it; the child's leaving
// reaches the window procedures of the controls on it, which may free the
// child there and then. The parent finds it gone and frees the rest.
TEST(ChildGoing, AChildFreedAsItLeavesItsGoingParentIsNotFreedAgain) {
  TFreeingForm scene;
  auto* inner = scene.Nested<TPanel>();
  auto* outer = static_cast<TPanel*>(inner->Parent());
  auto* button = new TButton(scene.Form.get());
  button->SetParent(inner);
  scene.Show();
  bool armed = false;
  const TWndMethod previous = button->WindowProc;
  button->WindowProc = [&armed, inner, previous](TMessage& Message) {
    if (armed && Message.Msg == CM_SHOWINGCHANGED) {
      armed = false;
      delete inner;
      return;
    }
    previous(Message);
  };
  const TLiveGuard innerAlive(inner), buttonAlive(button);
  armed = true;
  delete outer;
  EXPECT_FALSE(armed) << "the button heard it no longer shows";
  EXPECT_FALSE(innerAlive);
  EXPECT_FALSE(buttonAlive);
}
