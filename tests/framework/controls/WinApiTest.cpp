/*
 * Checks that Win32-style window functions act on framework controls. A fixture shows a form
 * holding one TBox, whose WndProc logs mouse-leave, create and destroy messages in Seen; the tests
 * drive the box through its handle, track the mouse, recreate its window, paint onto a given
 * canvas, close the form and spread ShowHint.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/graphics/Bitmaps.h"
#include "framework/controls/Forms.h"
#include "framework/controls/WinApi.h"
#include "support/GuiTestSupport.h"

namespace {

class TBox : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  std::vector<unsigned> Seen;

protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_MOUSELEAVE || Message.Msg == WM_CREATE || Message.Msg == WM_DESTROY)
      Seen.push_back(Message.Msg);
    TCustomControl::WndProc(Message);
  }
};

// A graphic control with no window that fills its whole client area with Colour, so a pixel shows
// which spot painted last.
class TSpot : public TGraphicControl {
public:
  explicit TSpot(TComponent* AOwner, TColor AColour) : TGraphicControl(AOwner), Colour(AColour) {}
  TColor Colour;

protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Colour);
    Canvas()->FillRect(ClientRect());
  }
};

class TPaintedForm : public TForm {
public:
  using TForm::TForm;
  using TForm::PaintControls;
};

struct WinApiFixture : ::testing::Test {
  std::unique_ptr<TPaintedForm> Form = std::make_unique<TPaintedForm>(nullptr);
  TBox* Box = nullptr;

  void SetUp() override {
    Form->SetBounds(100, 50, 300, 200);
    Box = new TBox(Form.get());
    Box->SetBounds(10, 20, 100, 80);
    Box->SetParent(Form.get());
    Form->Show();
  }
};

TEST_F(WinApiFixture, WindowFunctionsActThroughTheControl) {
  HWND box = Box->Handle();
  EXPECT_TRUE(IsWindow(box));
  TRect rect;
  ASSERT_TRUE(GetWindowRect(box, &rect));
  // GetWindowRect answers in screen coordinates: the form's client origin moved by the box's
  // offset (10, 20), with the size 100 by 80 unchanged.
  EXPECT_EQ(rect, Bounds(Form->ClientOrigin().X + 10, Form->ClientOrigin().Y + 20, 100, 80));
  EXPECT_EQ(GetParent(box), Form->Handle());

  SetWindowPos(box, HWND_TOP, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(Box->BoundsRect(), Bounds(5, 6, 100, 80));
  // ShowWindow returns whether the window was visible before the call, so hiding the shown box
  // gives true.
  EXPECT_FALSE(ShowWindow(box, SW_HIDE) == false);
  EXPECT_FALSE(Box->Visible());
  EXPECT_FALSE(IsWindowVisible(box));
  ShowWindow(box, SW_SHOWNA);
  EXPECT_TRUE(IsWindowVisible(box));
  // EnableWindow returns true only if the window was disabled before, so disabling an enabled box
  // gives false.
  EXPECT_FALSE(EnableWindow(box, false));
  EXPECT_FALSE(Box->Enabled());
  EXPECT_FALSE(IsWindowEnabled(box));

  HRGN round = CreateRectRgn(0, 0, 50, 40);
  EXPECT_EQ(SetWindowRgn(box, round, true), 1);
  DeleteObject(round);
  EXPECT_EQ(SetWindowRgn(box, nullptr, true), 1);
  EXPECT_TRUE(SetLayeredWindowAttributes(Form->Handle(), 0, 128, LWA_ALPHA));
  EXPECT_FALSE(SetLayeredWindowAttributes(box, 0, 128, LWA_ALPHA)) << "only top-level windows fade";

  delete Box;
  EXPECT_FALSE(IsWindow(box));
  EXPECT_FALSE(IsWindowVisible(box));
}

TEST_F(WinApiFixture, TrackedWindowsHearTheMouseLeaveOnce) {
  auto* inner = new TBox(Form.get());
  inner->SetBounds(10, 10, 20, 20);
  inner->SetParent(Box);
  Box->Seen.clear();
  GuiTest::MouseMove(Box, {1, 1});
  TTrackMouseEvent track{TME_LEAVE, Box->Handle()};
  // Only one leave notice is asked for here; moving about inside the box does not use it up.
  ASSERT_TRUE(TrackMouseEvent(track));
  GuiTest::MouseMove(Box, {2, 2});
  EXPECT_TRUE(Box->Seen.empty());
  GuiTest::MouseMove(inner, {1, 1});
  EXPECT_EQ(Box->Seen, (std::vector<unsigned>{WM_MOUSELEAVE})) << "entering a child window leaves the parent";
  GuiTest::MouseMove(Box, {2, 2});
  // Re-entering the box at (2, 2) did not renew the request, so leaving everything adds nothing.
  GuiTest::MouseLeaveAll();
  EXPECT_EQ(Box->Seen.size(), 1u) << "one notice per request";
}

TEST_F(WinApiFixture, RecreatingAWindowSendsDestroyAndCreate) {
  Box->Seen.clear();
  Box->RecreateWnd();
  EXPECT_EQ(Box->Seen, (std::vector<unsigned>{WM_DESTROY, WM_CREATE}));
}

TEST_F(WinApiFixture, APaintedFormAndItsGraphicChildrenOnAGivenCanvas) {
  Form->SetColor(clWhite);
  Form->OnPaint = [this](TObject*) {
    Form->Canvas()->Brush()->SetColor(clBlue);
    Form->Canvas()->FillRect(Rect(0, 0, 4, 4));
  };
  auto* below = new TSpot(Form.get(), clRed);
  below->SetBounds(200, 10, 10, 10);
  below->SetParent(Form.get());
  auto* above = new TSpot(Form.get(), clLime);
  above->SetBounds(205, 10, 10, 10);
  above->SetParent(Form.get());

  TBitmap target(300, 200);
  // A canvas passed in WParam makes the form paint its background and run OnPaint onto that canvas
  // instead of its window.
  Form->Perform(WM_PAINT, reinterpret_cast<WPARAM>(target.Canvas()));
  EXPECT_EQ(target.Canvas()->Pixels(1, 1), clBlue);
  EXPECT_EQ(target.Canvas()->Pixels(150, 150), clWhite);
  // A null control paints all the graphic children; below covers x 200 to 209 and above 205 to
  // 214, so x 207 lies in both.
  Form->PaintControls(target.Canvas(), nullptr);
  EXPECT_EQ(target.Canvas()->Pixels(201, 15), clRed);
  EXPECT_EQ(target.Canvas()->Pixels(207, 15), clLime) << "later children paint over earlier ones";

  TBitmap onlyAbove(300, 200);
  // Given below, painting starts with the children after it, leaving pixel (201, 15) untouched by
  // red.
  Form->PaintControls(onlyAbove.Canvas(), below);
  EXPECT_NE(onlyAbove.Canvas()->Pixels(201, 15), clRed);
  EXPECT_EQ(onlyAbove.Canvas()->Pixels(207, 15), clLime);
}

TEST_F(WinApiFixture, TheCloseSystemCommandClosesTheForm) {
  bool asked = false;
  Form->OnCloseQuery = [&](TObject*, bool& canClose) {
    asked = true;
    canClose = true;
  };
  Form->Perform(WM_SYSCOMMAND, SC_CLOSE);
  EXPECT_TRUE(asked);
  EXPECT_FALSE(Form->Visible());
}

TEST_F(WinApiFixture, ShowHintReachesChildrenThatFollowTheirParent) {
  auto* child = new TBox(Form.get());
  child->SetParent(Box);
  Box->SetShowHint(true);
  EXPECT_TRUE(child->ShowHint());
  // Switching the child off gives it its own setting, so the box's later off and on no longer
  // reach it.
  child->SetShowHint(false);
  Box->SetShowHint(false);
  Box->SetShowHint(true);
  EXPECT_FALSE(child->ShowHint()) << "a child with its own setting keeps it";
}

}  // namespace
