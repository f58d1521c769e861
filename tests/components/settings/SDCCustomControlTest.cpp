/*
 * Checks a base control's defaults, its transparency, its frame painting, run-time moving and
 * sizing through hit tests and real mouse input, its redraw lock, and mouse enter and leave.
 * TProbeControl opens up protected parts: it counts face refreshes, returns the window creation
 * parameters and sends hit-test messages at client points converted to screen points. PaintOn from
 * the fixture gives a canvas whose pixels show the painted control. The last test builds a control
 * with two children whose window procedures are wrapped, so that one child frees the control or
 * its sibling while the control passes a change down.
 */
#include "components/settings/SDCCustomControl.h"

#include <gtest/gtest.h>

#include "SDCPaintProbe.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/core/EventLoop.h"

namespace {

class TProbeControl : public TSDCCustomControl {
public:
  using TSDCCustomControl::TSDCCustomControl;
  int Refreshes = 0;
  void RefreshFace() override {
    ++Refreshes;
    // The base call runs after counting, so the face still refreshes as usual.
    TSDCCustomControl::RefreshFace();
  }
  TCreateParams Params() {
    TCreateParams params;
    CreateParams(params);
    return params;
  }
  // WM_NCHITTEST carries screen coordinates, hence the conversion from the client point.
  int HitAt(int X, int Y) { return static_cast<int>(Perform(WM_NCHITTEST, 0, PointToLParam(ClientToScreen({X, Y})))); }
};

class SDCCustomControl : public TSDCPaintTest {};

}  // namespace

TEST_F(SDCCustomControl, NewControlDefaults) {
  TProbeControl control(nullptr);
  EXPECT_EQ(control.Width(), 100);
  EXPECT_EQ(control.Height(), 40);
  EXPECT_TRUE(control.ControlStyle().Contains(TControlStyleFlag::csOpaque));
  EXPECT_FALSE(control.Flat());
  EXPECT_FALSE(control.Transparent());
  EXPECT_TRUE(control.CtlXP());
  EXPECT_FALSE(control.TabStop());
  EXPECT_TRUE(Supports<ISDCBackground>(&control));
  EXPECT_TRUE(Supports<ISDCMovableControl>(&control));
}

TEST_F(SDCCustomControl, TransparencyChangesStyleAndWindowParams) {
  TProbeControl control(nullptr);
  control.SetTransparent(true);
  EXPECT_FALSE(control.ControlStyle().Contains(TControlStyleFlag::csOpaque));
  // Transparency alone clears csOpaque but adds no window style. Mode 1 adds WS_EX_TRANSPARENT
  // together with WS_CLIPCHILDREN.
  EXPECT_EQ(control.Params().ExStyle & WS_EX_TRANSPARENT, 0u);
  control.SetTransparencyMode(1);
  EXPECT_NE(control.Params().ExStyle & WS_EX_TRANSPARENT, 0u);
  EXPECT_NE(control.Params().Style & WS_CLIPCHILDREN, 0u);
}

TEST_F(SDCCustomControl, FlatControlShowsButtonFaceFrameWhenIdle) {
  TProbeControl control(nullptr);
  control.SetBounds(0, 0, 20, 10);
  control.SetColor(clRed);
  TCanvas* c = PaintOn(control);
  EXPECT_EQ(c->Pixels(0, 0), clRed);
  control.SetFlat(true);
  c = PaintOn(control);
  // A flat 3D control draws a two-pixel button-face frame, so (0,0) and (1,1) are frame and (2,2)
  // shows the red colour. Without Ctl3D the frame is one pixel wide and (1,1) turns red.
  EXPECT_EQ(c->Pixels(0, 0), ColorToRGB(clBtnFace));
  EXPECT_EQ(c->Pixels(1, 1), ColorToRGB(clBtnFace));
  EXPECT_EQ(c->Pixels(2, 2), clRed);
  control.SetCtl3D(false);
  c = PaintOn(control);
  EXPECT_EQ(c->Pixels(1, 1), clRed);
}

TEST_F(SDCCustomControl, RunTimeMovingAndGripSizing) {
  TProbeControl control(nullptr);
  control.SetBounds(0, 0, 50, 30);
  // A control that is not movable answers HTCLIENT over its content. Once movable, the same point
  // answers HTCAPTION, which lets the system drag it.
  EXPECT_EQ(control.HitAt(10, 10), HTCLIENT);
  control.SetMovable(true);
  int moves = 0;
  control.SetOnMove([&](TObject*) { ++moves; });
  EXPECT_EQ(control.HitAt(10, 10), HTCAPTION);
  control.SetBounds(5, 5, 50, 30);
  control.SetBounds(6, 6, 50, 30);
  EXPECT_EQ(moves, 1);
  control.SetHitTestsOff(true);
  // With hit tests off, a movable control answers HTCLIENT again.
  EXPECT_EQ(control.HitAt(10, 10), HTCLIENT);
  control.SetHitTestsOff(false);
  control.SetSizable(true);
  // On this 50 by 30 control, (1,1) lies in the top-left corner and (48,15) on the right border,
  // while (10,10) is still content. Grip sizing then makes content size the control from its
  // bottom-right corner.
  EXPECT_EQ(control.HitAt(1, 1), HTTOPLEFT);
  EXPECT_EQ(control.HitAt(48, 15), HTRIGHT);
  EXPECT_EQ(control.HitAt(10, 10), HTCAPTION);
  control.SetGripSizing(true);
  EXPECT_EQ(control.HitAt(10, 10), HTBOTTOMRIGHT);
}

TEST_F(SDCCustomControl, AMovableSizableChildFollowsTheMouse) {
  struct Case {
    const char* what;
    TPoint press;  // in the control
    TPoint offset;
    bool grip;
    TRect bounds;  // left, top, right, bottom afterwards
    int moveEvents;
  };
  // Every case starts from left 20, top 20, width 100, height 60, so right 120 and bottom 80.
  // Content dragged by 30,10 moves to 50,30,150,90. The right border dragged 20 widens to right
  // 140. The corner dragged by -10,-5 gives 10,15. The bottom border dragged 100 up stops at
  // bottom 28, a height of 8. With the grip, content dragged by 10,10 gives 130,90. Only the plain
  // move fires the move event.
  const Case cases[] = {
      {"content moves", {50, 30}, {30, 10}, false, {50, 30, 150, 90}, 1},
      {"right border", {98, 30}, {20, 5}, false, {20, 20, 140, 80}, 0},
      {"top-left corner", {2, 2}, {-10, -5}, false, {10, 15, 120, 80}, 0},
      {"bottom border up past the top stops at the smallest size", {50, 58}, {0, -100}, false, {20, 20, 120, 28}, 0},
      {"grip sizes from the content", {50, 30}, {10, 10}, true, {20, 20, 130, 90}, 0},
  };
  TForm form(nullptr);
  form.SetClientSize({300, 200});
  auto* control = new TProbeControl(&form);
  control->SetParent(&form);
  control->SetMovable(true);
  control->SetSizable(true);
  int moves = 0;
  control->SetOnMove([&](TObject*) { ++moves; });
  form.Show();
  GuiTest::ClickAt(&form, {290, 190});  // waits until the form is on the screen
  for (const Case& c : cases) {
    control->SetBounds(20, 20, 100, 60);
    control->SetGripSizing(c.grip);
    moves = 0;
    // The target is fixed in screen coordinates before the press, because the control moves during
    // the drag. Each posted handler converts it back against the control's bounds at that moment.
    const TPoint to = control->ClientToScreen({c.press.X + c.offset.X, c.press.Y + c.offset.Y});
    // The move and the release are posted before the press, so they reach the control while it
    // handles the press and follows the mouse.
    EventLoop::PostToMainThread([control, to] {
      GuiTest::MouseMove(control, control->ScreenToClient(to));
      GuiTest::MouseUp(control, control->ScreenToClient(to));
    });
    GuiTest::MouseDown(control, c.press);
    EXPECT_EQ(control->BoundsRect(), c.bounds) << c.what;
    EXPECT_EQ(moves, c.moveEvents) << c.what;
  }
}

TEST_F(SDCCustomControl, RedrawLockRefreshesWhenReleasedWithRefresh) {
  TProbeControl control(nullptr);
  // With no lock held, a release that asks for a refresh still refreshes once.
  control.ReleaseRedrawLock(true);
  EXPECT_EQ(control.Refreshes, 1);
  control.LockRedraw();
  control.LockRedraw();
  // Two locks need two releases. The first release leaves one lock held, so no refresh. The second
  // empties the lock, but it asks for no refresh.
  control.ReleaseRedrawLock(true);
  EXPECT_EQ(control.Refreshes, 1);
  control.ReleaseRedrawLock(false);
  EXPECT_EQ(control.Refreshes, 1);
  EXPECT_EQ(control.RedrawLockCount(), 0);
}

TEST_F(SDCCustomControl, ExitFiresAfterClearingMouseAbove) {
  TProbeControl control(nullptr);
  int entered = 0, exited = 0;
  control.OnMouseEnter = [&](TObject*) { ++entered; };
  control.OnMouseExit = [&](TObject* Sender) {
    // The exit handler runs after the mouse-above state is cleared, so it already reads false.
    EXPECT_FALSE(static_cast<TProbeControl*>(Sender)->StateMouseAbove());
    ++exited;
  };
  control.Perform(CM_MOUSEENTER);
  EXPECT_TRUE(control.StateMouseAbove());
  control.Perform(CM_MOUSELEAVE);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(exited, 1);
}

namespace {

// A control with two child controls; the first one, told of a change the
// control passes on to its children, frees the control or the other child.
struct TPassedOnScene {
  TForm Form{nullptr};
  TProbeControl* Control = new TProbeControl(&Form);
  TCustomControl* First = new TCustomControl(&Form);
  TCustomControl* Second = new TCustomControl(&Form);
  int SecondTold = 0;
  TPassedOnScene() {
    Control->SetParent(&Form);
    Control->SetBounds(0, 0, 100, 40);
    for (TCustomControl* child : {First, Second}) child->SetParent(Control);
    // Second's procedure counts theme and background notices before passing every message on.
    Second->WindowProc = [this, own = Second->WindowProc](TMessage& Message) {
      if (Message.Msg == CM_SDCTHEMECHANGED || Message.Msg == CM_SDCREFRESHBACKGROUND) ++SecondTold;
      own(Message);
    };
  }
  void FreeOnNotice(TObject* Victim) {
    // First's procedure deletes the victim on either notice and swallows that message. All other
    // messages go on to its own procedure.
    First->WindowProc = [Victim, own = First->WindowProc](TMessage& Message) {
      if (Message.Msg == CM_SDCTHEMECHANGED || Message.Msg == CM_SDCREFRESHBACKGROUND) delete Victim;
      else own(Message);
    };
  }
};

}  // namespace

// What the control passes on to its children (a theme change, a changed
// background) reaches their window procedures, which may free the control or
// another child: the rest of the children hear of it while they and the
// control live.
TEST_F(SDCCustomControl, AChildToldOfAChangeMayFreeTheControlOrAnotherChild) {
  const struct {
    const char* Change;
    void (*Make)(TProbeControl* Control);
  } changes[] = {
      {"the theme switch", [](TProbeControl* C) { C->SetCtlXP(!C->CtlXP()); }},
      {"a resize, window-transparent",
       [](TProbeControl* C) {
         C->SetTransparent(true);
         C->SetTransparencyMode(1);
         C->SetBounds(0, 0, 120, 50);
       }},
  };
  for (const auto& change : changes) {
    for (const bool freeControl : {true, false}) {
      SCOPED_TRACE(std::string(change.Change) + (freeControl ? ", the control freed" : ", the other child freed"));
      TPassedOnScene s;
      // The guards report whether the control and Second are still alive after the change.
      const TLiveGuard controlAlive(s.Control), secondAlive(s.Second);
      s.FreeOnNotice(freeControl ? static_cast<TObject*>(s.Control) : s.Second);
      change.Make(s.Control);
      // Second is expected gone whichever victim is chosen, since it sits inside the control.
      EXPECT_FALSE(secondAlive) << "the first child was told";
      // First is told first and frees the victim before Second can be told, so Second's counter
      // stays at zero.
      EXPECT_EQ(s.SecondTold, 0);
      // The control survives exactly when the other child was the victim.
      EXPECT_NE(bool(controlAlive), freeControl);
    }
  }
}
