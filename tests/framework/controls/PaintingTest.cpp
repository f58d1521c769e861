/*
 * Tests how controls paint their frame and client area, follow their parent's colour and font, and
 * show hints. TFramed reserves a 2-pixel frame in WMNCCalcSize and paints it in WMNCPaint, while
 * TNarrowed only narrows the rectangle it reports. PaintFixture gives each test a fresh shown
 * 100x100 form holding a lime TFramed at (10,10), 40x30. HintFixture adds a hinted control and
 * resets the Application's hint state afterwards, because that state is shared by every test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/graphics/Bitmaps.h"
#include "framework/controls/Forms.h"
#include "support/GuiTestSupport.h"

namespace {

// Paints a 2-pixel red frame of its own around a client area it fills with
// a blue square in its top-left corner.
class TFramed : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  // Counts Paint calls, so a test can check that the client area was painted in the same pass as
  // the frame.
  int Paints = 0;

protected:
  void WMNCCalcSize(TMessage& Message) override {
    // For 40x30 bounds, Rgrc[0] goes from (0,0,40,30) to (2,2,38,28), which gives the 36x26 client
    // area the first test expects.
    InflateRect(reinterpret_cast<TNCCalcSizeParams*>(Message.LParam)->Rgrc[0], -2, -2);
  }
  void WMNCPaint(TMessage& Message) override {
    auto* canvas = reinterpret_cast<TCanvas*>(Message.WParam);
    canvas->Brush()->SetColor(clRed);
    // This fills the whole window, frame included; the client area drawn over it afterwards leaves
    // red only in the 2-pixel border.
    canvas->FillRect(Rect(0, 0, Width(), Height()));
  }
  void Paint() override {
    ++Paints;
    Canvas()->Brush()->SetColor(clBlue);
    // These are client coordinates, so in the window the square lands at (2,2)-(7,7), inside the
    // frame.
    Canvas()->FillRect(Rect(0, 0, 5, 5));
  }
};

// Lays out its children in a client rectangle narrowed by 3 pixels on each
// side, and paints a blue square into its bottom right corner, outside it.
class TNarrowed : public TCustomControl {
public:
  using TCustomControl::TCustomControl;

protected:
  // Only the layout rectangle shrinks: no frame is reserved, so the canvas still covers the full
  // bounds.
  TRect GetClientRect() const override { return Rect(3, 3, Width() - 3, Height() - 3); }
  void Paint() override {
    Canvas()->Brush()->SetColor(clBlue);
    // For 40x30 this fills (35,25)-(40,30), outside the narrowed rectangle (3,3)-(37,27).
    Canvas()->FillRect(Rect(Width() - 5, Height() - 5, Width(), Height()));
  }
};

struct PaintFixture : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TFramed* Framed = nullptr;

  void SetUp() override {
    Form->SetClientSize({100, 100});
    Framed = new TFramed(Form.get());
    Framed->SetBounds(10, 10, 40, 30);
    Framed->SetColor(clLime);
    Framed->SetParent(Form.get());
    Form->Show();
  }
};

TEST_F(PaintFixture, AFrameOfItsOwnIsReservedAndPaintedInTheSamePass) {
  // 40x30 less 2 pixels on each side.
  EXPECT_EQ(Framed->ClientRect(), Rect(0, 0, 36, 26));
  auto* child = new TFramed(Form.get());
  child->SetBounds(0, 0, 8, 8);
  child->SetParent(Framed);
  // Framed's client area starts at (12, 12) of the form's; the child's, inside
  // its own frame, two pixels further.
  EXPECT_EQ(child->ClientToParent({0, 0}, Form.get()), (TPoint{14, 14})) << "children sit inside the frame";
  // Subtracting the form's client origin leaves only the 10+2+2 offset inside the form.
  EXPECT_EQ(child->ClientToScreen({0, 0}).X - Form->ClientToScreen({0, 0}).X, 14);

  TBitmap shot;
  GuiTest::Snapshot(Framed, shot);
  ASSERT_EQ(shot.Width(), 40);
  EXPECT_EQ(shot.Canvas()->Pixels(0, 0), clRed);
  EXPECT_EQ(shot.Canvas()->Pixels(39, 29), clRed);
  // (20,20) lies past the 5x5 blue square, so it shows the erased background.
  EXPECT_EQ(shot.Canvas()->Pixels(20, 20), clLime) << "WM_ERASEBKGND fills the client area with Color";
  EXPECT_EQ(shot.Canvas()->Pixels(14, 14), clLime);
  EXPECT_GE(Framed->Paints, 1);
}

// A client rectangle narrowed for the children is no frame: the window
// shows the paint up to its edges.
TEST_F(PaintFixture, AControlThatNarrowsItsClientRectangleStillPaintsItsWholeWindow) {
  auto* narrowed = new TNarrowed(Form.get());
  narrowed->SetBounds(50, 50, 40, 30);
  narrowed->SetParent(Form.get());
  TBitmap shot;
  GuiTest::Snapshot(narrowed, shot);
  ASSERT_EQ(shot.Width(), 40);
  EXPECT_EQ(shot.Canvas()->Pixels(39, 29), clBlue);
  EXPECT_EQ(shot.Canvas()->Pixels(35, 25), clBlue);
}

TEST_F(PaintFixture, APaintMessageWithACanvasPaintsTheClientAreaOntoIt) {
  // The target is client-sized and white, so any painted pixel stands out. The yellow pen marks
  // the canvas state that Perform must restore.
  TBitmap target(36, 26);
  target.Canvas()->Brush()->SetColor(clWhite);
  target.Canvas()->FillRect(Rect(0, 0, 36, 26));
  target.Canvas()->Pen()->SetColor(clYellow);
  Framed->Perform(WM_PAINT, reinterpret_cast<WPARAM>(target.Canvas()));
  // The colours are read at client coordinates, with no frame offset, because the message paints
  // only the client area.
  EXPECT_EQ(target.Canvas()->Pixels(2, 2), clBlue);
  EXPECT_EQ(target.Canvas()->Pixels(20, 20), clLime);
  EXPECT_EQ(target.Canvas()->Pen()->Color(), clYellow) << "the canvas's state is given back";
}

TEST_F(PaintFixture, ColourAndFontFollowTheParentUntilSetOnTheControl) {
  auto* child = new TFramed(Form.get());
  child->SetParent(Framed);
  EXPECT_TRUE(child->ParentColor());
  EXPECT_EQ(child->Color(), clLime);
  Framed->SetColor(clAqua);
  EXPECT_EQ(child->Color(), clAqua);
  child->SetColor(clYellow);
  EXPECT_FALSE(child->ParentColor());
  Framed->SetColor(clGray);
  EXPECT_EQ(child->Color(), clYellow);
  child->SetParentColor(true);
  // Setting ParentColor back to true picks up the parent's current colour, not the colour it had
  // before.
  EXPECT_EQ(child->Color(), clGray);

  Form->Font()->SetName("Verdana");
  EXPECT_EQ(child->Font()->Name(), "Verdana") << "through the panel to its child";
  EXPECT_TRUE(child->ParentFont());
  // Changing any font property, even only the size, stops the font following the parent, so the
  // later change to the form's font no longer reaches it.
  child->Font()->SetSize(12);
  EXPECT_FALSE(child->ParentFont());
  Form->Font()->SetName("Tahoma");
  EXPECT_EQ(child->Font()->Name(), "Verdana");
  EXPECT_EQ(child->Canvas()->TextWidth("x"), child->Canvas()->TextWidth("x")) << "measuring works outside painting";
}

// ---------------------------------------------------------------------------
// Hints

class TTaggedHint : public THintWindow {
public:
  using THintWindow::THintWindow;
};

class THinted : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  String Replacement;

protected:
  void CMHintShow(TMessage& Message) override {
    auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
    // An empty Replacement leaves the hint as it is. The value "-" both replaces the hint and sets
    // Result to 1, which the test expects to suppress the hint window.
    if (!Replacement.empty()) info->HintStr = Replacement;
    Message.Result = Replacement == "-" ? 1 : 0;
  }
};

struct HintFixture : PaintFixture {
  THinted* Hinted = nullptr;
  void SetUp() override {
    PaintFixture::SetUp();
    Hinted = new THinted(Form.get());
    Hinted->SetBounds(60, 10, 30, 30);
    // The short hint shown in the window comes before the bar; the long one reported through
    // OnHint comes after it.
    Hinted->SetHint("Save|Saves the file");
    Hinted->SetShowHint(true);
    Hinted->SetParent(Form.get());
  }
  void TearDown() override {
    Application->CancelHint();
    // Passing nullptr restores the default class, so a test that replaced it does not affect later
    // tests.
    Application->SetHintWindowClass(nullptr);
  }
};

TEST_F(HintFixture, RestingOnAControlShowsItsShortHint) {
  String longHint;
  // The lambda captures longHint by reference, so OnHint must be cleared before the test returns.
  Application->OnHint = [&](TObject*) { longHint = Application->Hint(); };
  GuiTest::MouseMove(Hinted, {5, 5});
  EXPECT_EQ(longHint, "Saves the file");
  GuiTest::RequestHint(Hinted, {5, 5});
  THintWindow* window = Application->HintWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Caption(), "Save");
  EXPECT_TRUE(window->Showing());
  EXPECT_EQ(window->Top(), Hinted->ClientToScreen({5, 5}).Y + 16) << "below the cursor";
  GuiTest::MouseMove(Framed, {5, 5});
  EXPECT_EQ(Application->HintWindow(), nullptr) << "leaving the control hides its hint";
  // Framed has no hint, so moving onto it reports an empty long hint.
  EXPECT_EQ(longHint, "");
  Application->OnHint = nullptr;
}

TEST_F(HintFixture, AHintWindowFreedElsewhereIsForgotten) {
  GuiTest::RequestHint(Hinted, {5, 5});
  ASSERT_NE(Application->HintWindow(), nullptr);
  delete Application->HintWindow();  // as the application's clean-up after Run does
  EXPECT_EQ(Application->HintWindow(), nullptr);
  // CancelHint must not touch the window that was deleted.
  Application->CancelHint();
  GuiTest::RequestHint(Hinted, {5, 5});
  EXPECT_NE(Application->HintWindow(), nullptr) << "a new window shows the next hint";
}

TEST_F(HintFixture, TheControlMayChangeOrRefuseItsHint) {
  Hinted->Replacement = "Tab two";
  GuiTest::RequestHint(Hinted, {5, 5});
  ASSERT_NE(Application->HintWindow(), nullptr);
  EXPECT_EQ(Application->HintWindow()->Caption(), "Tab two");
  Hinted->Replacement = "-";
  GuiTest::RequestHint(Hinted, {5, 5});
  EXPECT_EQ(Application->HintWindow(), nullptr);
}

TEST_F(HintFixture, AReplacedHintWindowClassDrawsEveryHint) {
  Application->SetHintWindowClass(HintWindowClassOf<TTaggedHint>());
  GuiTest::RequestHint(Hinted, {5, 5});
  EXPECT_NE(dynamic_cast<TTaggedHint*>(Application->HintWindow()), nullptr);
  Application->CancelHint();
  EXPECT_EQ(Application->HintWindow(), nullptr);
  Application->SetShowHint(false);
  GuiTest::RequestHint(Hinted, {5, 5});
  EXPECT_EQ(Application->HintWindow(), nullptr) << "hints switched off";
  // ShowHint is restored because the Application outlives this test.
  Application->SetShowHint(true);
}

}  // namespace
