#include "components/settings/SDCCustomControl.h"

#include <gtest/gtest.h>

#include "SDCPaintProbe.h"

namespace {

class TProbeControl : public TSDCCustomControl {
public:
  using TSDCCustomControl::TSDCCustomControl;
  int Refreshes = 0;
  void RefreshFace() override {
    ++Refreshes;
    TSDCCustomControl::RefreshFace();
  }
  TCreateParams Params() {
    TCreateParams params;
    CreateParams(params);
    return params;
  }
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
  EXPECT_EQ(control.HitAt(10, 10), HTCLIENT);
  control.SetMovable(true);
  int moves = 0;
  control.SetOnMove([&](TObject*) { ++moves; });
  EXPECT_EQ(control.HitAt(10, 10), HTCAPTION);
  control.SetBounds(5, 5, 50, 30);
  control.SetBounds(6, 6, 50, 30);
  EXPECT_EQ(moves, 1);
  control.SetHitTestsOff(true);
  EXPECT_EQ(control.HitAt(10, 10), HTCLIENT);
  control.SetHitTestsOff(false);
  control.SetSizable(true);
  EXPECT_EQ(control.HitAt(1, 1), HTTOPLEFT);
  EXPECT_EQ(control.HitAt(48, 15), HTRIGHT);
  EXPECT_EQ(control.HitAt(10, 10), HTCAPTION);
  control.SetGripSizing(true);
  EXPECT_EQ(control.HitAt(10, 10), HTBOTTOMRIGHT);
}

TEST_F(SDCCustomControl, RedrawLockRefreshesWhenReleasedWithRefresh) {
  TProbeControl control(nullptr);
  control.ReleaseRedrawLock(true);
  EXPECT_EQ(control.Refreshes, 1);
  control.LockRedraw();
  control.LockRedraw();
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
    EXPECT_FALSE(static_cast<TProbeControl*>(Sender)->StateMouseAbove());
    ++exited;
  };
  control.Perform(CM_MOUSEENTER);
  EXPECT_TRUE(control.StateMouseAbove());
  control.Perform(CM_MOUSELEAVE);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(exited, 1);
}
