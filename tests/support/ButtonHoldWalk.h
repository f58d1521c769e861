#pragma once
// The walk every button-like class takes: which input holds it down, Space
// or the left mouse button, and which of them clicks it. The one that holds
// it down clicks it as it is let go (or, for a button Space clicks as it goes
// down, as Space goes down); Space let go while the mouse holds it changes
// nothing, the mouse takes it over from Space, a key-up handler that takes
// Space (sets it to 0) lets it go unclicked (unless the button clicked before
// that handler ran), and Space held down clicks once
// however often it repeats. Nothing holds a button any more once it loses
// the focus (a modal form shown meanwhile takes the release), is disabled or
// hidden (a release it still hears clicks nothing), or the mouse's hold is
// cancelled or its capture taken: the next press of Space or the mouse holds
// it anew, as does a fresh press of Space whose earlier release went
// elsewhere, even one the form takes. The on-screen walk holds Space and the mouse
// through the X server, whose held key repeats as a user's does.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/StdEdits.h"
#include "support/GuiTestSupport.h"
#include "support/XDriver.h"

// When Space clicks a button: as it is let go, after the key-up handler
// (which may take it); as it is let go, before that handler; as it goes down,
// after the key-down handlers (the form's preview and the button's own, which
// may take it); as it goes down, before those handlers.
enum class TSpaceClicks { LetGo, LetGoBeforeKeyUpHandler, GoingDown, GoingDownBeforeKeyDownHandlers };

inline bool SpaceClicksGoingDown(TSpaceClicks When) {
  return When == TSpaceClicks::GoingDown || When == TSpaceClicks::GoingDownBeforeKeyDownHandlers;
}

// One button-like class: how to make it on a form, whether it shows pressed,
// when Space clicks it, and whether Space shows it pressed (a check control
// that changes as Space goes down shows pressed only while the mouse holds it).
struct TButtonHoldRow {
  const char* Name;
  std::function<TWinControl*(TForm*)> Make;
  std::function<bool(TWinControl*)> Pressed;
  TSpaceClicks SpaceClicks = TSpaceClicks::LetGo;
  bool SpaceShowsPressed = true;
};

template <typename T>
TWinControl* MakeHeldButton(TForm* Form) {
  return AddTo<T>(Form, "Held", Bounds(10, 10, 300, 45));
}

namespace button_hold_walk {

struct TStep {
  void (*Act)(TWinControl* Button);
  bool Pressed;
  int Clicks[4];  // by TSpaceClicks
};

inline void SpaceDown(TWinControl* Button) { GuiTest::HoldKey(VK_SPACE, {}, Button); }
inline void SpaceRepeats(TWinControl* Button) { GuiTest::RepeatKey(VK_SPACE, {}, Button); }
inline void SpaceUp(TWinControl* Button) { GuiTest::ReleaseKey(VK_SPACE, {}, Button); }
inline void MouseDown(TWinControl* Button) { GuiTest::MouseDown(Button, {20, 10}); }
inline void MouseUp(TWinControl* Button) { GuiTest::MouseUp(Button, {20, 10}); }
// The input that held the button is let go where the button never hears it:
// a modal form shown meanwhile takes the release, or the form does.
inline void ModalTakesTheRelease(TWinControl*) {
  TForm modal(nullptr);
  modal.SetBounds(150, 150, 200, 100);
  TWinControl* answer = AddTo<TEdit>(&modal, "Answer", Bounds(10, 10, 120, 21));
  AnswerNextModal([answer](TCustomForm* Form) {
    answer->SetFocus();
    GuiTest::ReleaseKey(VK_SPACE, {}, answer);
    GuiTest::MouseUp(Form, {20, 10});
    Form->Close();
  });
  modal.ShowModal();
}
inline void SpaceUpOnTheForm(TWinControl* Button) { GuiTest::ReleaseKey(VK_SPACE, {}, Button->Parent()); }
// A fresh press of Space the form's key preview takes: the button's own
// key handling never sees it.
inline void SpaceDownTheFormTakes(TWinControl* Button) {
  TCustomForm* form = GetParentForm(Button);
  form->SetKeyPreview(true);
  form->OnKeyDown = [](TObject*, int& Key, TShiftState) {
    if (Key == VK_SPACE) Key = 0;
  };
  GuiTest::HoldKey(VK_SPACE, {}, Button);
  form->OnKeyDown = nullptr;
  form->SetKeyPreview(false);
}
// The form takes the mouse's capture from the button and hears its release.
inline void TheFormTakesTheCapture(TWinControl* Button) { GetParentForm(Button)->SetMouseCapture(true); }
inline void MouseUpOnTheForm(TWinControl* Button) {
  TCustomForm* form = GetParentForm(Button);
  GuiTest::MouseUp(form, {340, 80});
  form->SetMouseCapture(false);
}
inline void FocusBack(TWinControl* Button) { Button->SetFocus(); }
inline void Disable(TWinControl* Button) { Button->SetEnabled(false); }
inline void Enable(TWinControl* Button) {
  Button->SetEnabled(true);
  Button->SetFocus();
}
inline void CancelMode(TWinControl* Button) { Button->Perform(WM_CANCELMODE); }
inline void Hide(TWinControl* Button) { Button->SetVisible(false); }
inline void Show(TWinControl* Button) {
  Button->SetVisible(true);
  Button->SetFocus();
}

inline bool MouseHoldsAfter(void (*Act)(TWinControl*), bool MouseHeld) {
  const bool spaceOnly = Act == SpaceDown || Act == SpaceRepeats || Act == SpaceUp || Act == SpaceUpOnTheForm ||
                         Act == SpaceDownTheFormTakes;
  return Act == MouseDown || (MouseHeld && spaceOnly);
}

struct TWalk {
  const char* Name;
  bool KeyUpTakesSpace;
  std::vector<TStep> Steps;
};

inline const std::vector<TWalk>& Walks() {
  static const std::vector<TWalk> walks = {
      {"Space pressed and let go", false, {{SpaceDown, true, {0, 0, 1, 1}}, {SpaceUp, false, {1, 1, 1, 1}}}},
      {"a key-up handler takes Space", true, {{SpaceDown, true, {0, 0, 1, 1}}, {SpaceUp, false, {0, 1, 1, 1}}}},
      {"Space let go while the mouse holds it",
       false,
       {{MouseDown, true, {0, 0, 0, 0}},
        {SpaceDown, true, {0, 0, 0, 0}},
        {SpaceUp, true, {0, 0, 0, 0}},
        {MouseUp, false, {1, 1, 1, 1}}}},
      {"the mouse takes it over from Space",
       false,
       {{SpaceDown, true, {0, 0, 1, 1}},
        {MouseDown, true, {0, 0, 1, 1}},
        {SpaceUp, true, {0, 0, 1, 1}},
        {MouseUp, false, {1, 1, 2, 2}}}},
      {"Space held: its repeats click nothing more",
       false,
       {{SpaceDown, true, {0, 0, 1, 1}},
        {SpaceRepeats, true, {0, 0, 1, 1}},
        {SpaceRepeats, true, {0, 0, 1, 1}},
        {SpaceUp, false, {1, 1, 1, 1}}}},
      {"a modal form takes Space's release",
       false,
       {{SpaceDown, true, {0, 0, 1, 1}},
        {ModalTakesTheRelease, false, {0, 0, 1, 1}},
        {FocusBack, false, {0, 0, 1, 1}},
        {SpaceDown, true, {0, 0, 2, 2}},
        {SpaceUp, false, {1, 1, 2, 2}}}},
      {"a modal form takes the mouse's release",
       false,
       {{MouseDown, true, {0, 0, 0, 0}},
        {ModalTakesTheRelease, false, {0, 0, 0, 0}},
        {FocusBack, false, {0, 0, 0, 0}},
        {SpaceDown, true, {0, 0, 1, 1}},
        {SpaceUp, false, {1, 1, 1, 1}}}},
      {"disabled while Space holds it",
       false,
       {{SpaceDown, true, {0, 0, 1, 1}},
        {Disable, false, {0, 0, 1, 1}},
        {SpaceUpOnTheForm, false, {0, 0, 1, 1}},
        {Enable, false, {0, 0, 1, 1}},
        {SpaceDown, true, {0, 0, 2, 2}},
        {SpaceUp, false, {1, 1, 2, 2}}}},
      {"disabled while the mouse holds it",
       false,
       {{MouseDown, true, {0, 0, 0, 0}},
        {Disable, false, {0, 0, 0, 0}},
        {MouseUp, false, {0, 0, 0, 0}},
        {Enable, false, {0, 0, 0, 0}},
        {SpaceDown, true, {0, 0, 1, 1}},
        {SpaceUp, false, {1, 1, 1, 1}}}},
      {"hidden while Space holds it",
       false,
       {{SpaceDown, true, {0, 0, 1, 1}},
        {Hide, false, {0, 0, 1, 1}},
        {SpaceUpOnTheForm, false, {0, 0, 1, 1}},
        {Show, false, {0, 0, 1, 1}},
        {SpaceDown, true, {0, 0, 2, 2}},
        {SpaceUp, false, {1, 1, 2, 2}}}},
      {"hidden while the mouse holds it",
       false,
       {{MouseDown, true, {0, 0, 0, 0}},
        {Hide, false, {0, 0, 0, 0}},
        {MouseUp, false, {0, 0, 0, 0}},
        {Show, false, {0, 0, 0, 0}},
        {SpaceDown, true, {0, 0, 1, 1}},
        {SpaceUp, false, {1, 1, 1, 1}}}},
      {"the mouse's hold is cancelled",
       false,
       {{MouseDown, true, {0, 0, 0, 0}},
        {CancelMode, false, {0, 0, 0, 0}},
        {SpaceDown, true, {0, 0, 1, 1}},
        {SpaceUp, false, {1, 1, 1, 1}}}},
      {"the form takes the mouse's capture",
       false,
       {{MouseDown, true, {0, 0, 0, 0}},
        {TheFormTakesTheCapture, false, {0, 0, 0, 0}},
        {MouseUpOnTheForm, false, {0, 0, 0, 0}},
        {SpaceDown, true, {0, 0, 1, 1}},
        {SpaceUp, false, {1, 1, 1, 1}}}},
      {"Space's release is lost: a fresh press holds it anew",
       false,
       {{SpaceDown, true, {0, 0, 1, 1}},
        {SpaceUpOnTheForm, true, {0, 0, 1, 1}},
        {SpaceDown, true, {0, 0, 2, 2}},
        {SpaceUp, false, {1, 1, 2, 2}}}},
      // The fresh press lets go of the hold whose release was lost even when
      // the form takes it: the button neither stays drawn pressed nor clicks
      // as Space is let go, unless Space changes it before the form can take it.
      {"Space's release is lost: a fresh press the form takes lets it go",
       false,
       {{SpaceDown, true, {0, 0, 1, 1}},
        {SpaceUpOnTheForm, true, {0, 0, 1, 1}},
        {SpaceDownTheFormTakes, false, {0, 0, 1, 2}},
        {SpaceUp, false, {0, 0, 1, 2}}}},
  };
  return walks;
}

}  // namespace button_hold_walk

inline void WalkButtonHolds(const std::vector<TButtonHoldRow>& Rows) {
  for (const TButtonHoldRow& row : Rows)
    for (const button_hold_walk::TWalk& walk : button_hold_walk::Walks()) {
      SCOPED_TRACE(std::string(row.Name) + ": " + walk.Name);
      TForm form(nullptr);
      form.SetBounds(100, 100, 400, 200);
      TWinControl* held = row.Make(&form);
      int clicks = 0;
      held->OnClick = [&](TObject*) { ++clicks; };
      if (walk.KeyUpTakesSpace)
        held->OnKeyUp = [](TObject*, int& Key, TShiftState) {
          if (Key == VK_SPACE) Key = 0;
        };
      form.Show();
      held->SetFocus();
      bool mouseHolds = false;
      for (std::size_t i = 0; i < walk.Steps.size(); ++i) {
        const button_hold_walk::TStep& step = walk.Steps[i];
        step.Act(held);
        mouseHolds = button_hold_walk::MouseHoldsAfter(step.Act, mouseHolds);
        EXPECT_EQ(row.Pressed(held), row.SpaceShowsPressed ? step.Pressed : mouseHolds) << "after step " << i;
        EXPECT_EQ(clicks, step.Clicks[static_cast<int>(row.SpaceClicks)]) << "after step " << i;
      }
    }
}

// Through the X server: Space held long enough to repeat clicks once (as it
// goes down or as it is let go), and Space pressed and let go while the
// mouse holds the button clicks nothing: the mouse's release clicks. Disabled
// or hidden while Space holds it, the button shows itself let go, Space's
// release (which goes to the form) clicks nothing, and once enabled or shown
// again Space pressed and let go clicks it once; so too disabled or hidden
// while the mouse holds it, and the mouse let go over where it was.
inline void WalkButtonHoldsOnScreen(const std::vector<TButtonHoldRow>& Rows) {
  struct TEnd {
    const char* Name;
    void (*End)(TWinControl*);
    void (*Restore)(TWinControl*);
    // Each press of the mouse lands away from the one before, so that the
    // server's input makes no double click of the two.
    TPoint PressAt;
  };
  const TEnd ends[] = {{"disabled", button_hold_walk::Disable, button_hold_walk::Enable, {60, 20}},
                       {"hidden", button_hold_walk::Hide, button_hold_walk::Show, {100, 20}}};
  for (const TButtonHoldRow& row : Rows) {
    SCOPED_TRACE(row.Name);
    TForm form(nullptr);
    form.SetBounds(100, 100, 400, 200);
    TWinControl* held = row.Make(&form);
    int clicks = 0, spaceDowns = 0, spaceUps = 0, formKeyUps = 0;
    held->OnClick = [&](TObject*) { ++clicks; };
    held->OnKeyDown = [&](TObject*, int& Key, TShiftState) { spaceDowns += Key == VK_SPACE; };
    held->OnKeyUp = [&](TObject*, int& Key, TShiftState) { spaceUps += Key == VK_SPACE; };
    // The form hears every key's release, the button's included: one the
    // button cannot hear shows that the server's input before it has arrived.
    form.SetKeyPreview(true);
    form.OnKeyUp = [&](TObject*, int&, TShiftState) { ++formKeyUps; };
    const int spaceDownClick = SpaceClicksGoingDown(row.SpaceClicks) ? 1 : 0;
    // Space pressed and let go on the button: one click, and let go.
    const auto spaceClicksOnce = [&](TXDriver& User) {
      const int before = clicks, ups = spaceUps;
      User.Key("space");
      ASSERT_TRUE(User.WaitForGui([&] { return spaceUps == ups + 1; }));
      User.Gui([&] {
        EXPECT_FALSE(row.Pressed(held));
        EXPECT_EQ(clicks, before + 1) << "Space pressed and let go again";
      });
    };
    TXDriver::Run([&](TXDriver& User) {
      ASSERT_TRUE(User.ShowActive(&form));
      User.Gui([&] { held->SetFocus(); });
      User.KeyDown("space");
      ASSERT_TRUE(User.WaitForGui([&] { return spaceDowns >= 3; })) << "Space repeats while held";
      User.Gui([&] {
        EXPECT_EQ(row.Pressed(held), row.SpaceShowsPressed);
        EXPECT_EQ(clicks, SpaceClicksGoingDown(row.SpaceClicks) ? 1 : 0) << "Space held";
      });
      User.KeyUp("space");
      ASSERT_TRUE(User.WaitForGui([&] { return spaceUps == 1; }));
      User.Gui([&] {
        EXPECT_FALSE(row.Pressed(held));
        EXPECT_EQ(clicks, 1) << "Space let go";
      });
      User.MoveTo(held, {20, 10});
      User.Press();
      ASSERT_TRUE(User.WaitForGui([&] { return row.Pressed(held); }));
      User.Key("space");
      ASSERT_TRUE(User.WaitForGui([&] { return spaceUps == 2; }));
      User.Gui([&] {
        EXPECT_TRUE(row.Pressed(held)) << "the mouse holds it";
        EXPECT_EQ(clicks, 1) << "Space pressed and let go while the mouse holds it";
      });
      User.Release();
      ASSERT_TRUE(User.WaitForGui([&] { return clicks == 2; })) << "the mouse's release clicks";
      User.Gui([&] { EXPECT_FALSE(row.Pressed(held)); });

      for (const TEnd& end : ends) {
        SCOPED_TRACE(std::string(end.Name) + " while Space holds it");
        const int before = clicks, downs = spaceDowns, ups = spaceUps, formUps = formKeyUps;
        User.KeyDown("space");
        ASSERT_TRUE(User.WaitForGui([&] { return spaceDowns > downs; }));
        User.Gui([&] {
          end.End(held);
          EXPECT_FALSE(row.Pressed(held));
        });
        User.KeyUp("space");
        ASSERT_TRUE(User.WaitForGui([&] { return formKeyUps > formUps; }));
        User.Gui([&] {
          EXPECT_EQ(spaceUps, ups) << "the button does not hear Space's release";
          EXPECT_FALSE(row.Pressed(held));
          EXPECT_EQ(clicks, before + spaceDownClick) << "Space's release clicks nothing";
          end.Restore(held);
          EXPECT_FALSE(row.Pressed(held)) << "enabled or shown again";
        });
        spaceClicksOnce(User);
      }
      for (const TEnd& end : ends) {
        SCOPED_TRACE(std::string(end.Name) + " while the mouse holds it");
        const int before = clicks;
        User.MoveTo(held, end.PressAt);
        User.Press();
        ASSERT_TRUE(User.WaitForGui([&] { return row.Pressed(held); }));
        User.Gui([&] {
          EXPECT_EQ(clicks, before) << "the mouse pressed";
          end.End(held);
          EXPECT_FALSE(row.Pressed(held));
        });
        User.Release();
        // A key pressed after the release reaches the form after it.
        const int formUps = formKeyUps;
        User.Key("Shift");
        ASSERT_TRUE(User.WaitForGui([&] { return formKeyUps > formUps; }));
        User.Gui([&] {
          EXPECT_FALSE(row.Pressed(held));
          EXPECT_EQ(clicks, before) << "the mouse let go over it clicks nothing";
          end.Restore(held);
          EXPECT_FALSE(row.Pressed(held)) << "enabled or shown again";
        });
        spaceClicksOnce(User);
      }
    });
  }
}
