/*
 * Tests the controls framework: aligned and anchored layout, size constraints and resize notices,
 * mouse routing (enter and leave, clicks, capture, the wheel, dragging), message dispatch, and how
 * parents and owners free controls. TProbe logs in its vectors what its overridden handlers
 * receive, so tests can compare whole sequences. FormFixture gives each test a new form held by a
 * unique_ptr. Add creates controls owned by that form and places them in it or in a given
 * container, so the form frees them. The GuiTest helpers stand in for the user's mouse and for the
 * message loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/controls/Controls.h"
#include "framework/controls/Forms.h"
#include "support/GuiTestSupport.h"

namespace {

// A control that records the messages its handlers see.
class TProbe : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  // Handler names in arrival order; tests compare the whole vector, so both the order and the
  // count of entries matter.
  std::vector<String> Log;
  std::vector<String> Places;  // WM_WINDOWPOSCHANGED as it came
  // -1 until the first left press records its coordinates.
  int LastX = -1;
  int LastY = -1;

protected:
  // The coordinates are read before the base handler runs, and the base handler is still called so
  // OnMouseDown and clicks keep working.
  void WMLButtonDown(TMessage& Message) override {
    const TWMMouse mouse = AsMouse(Message);
    LastX = mouse.XPos;
    LastY = mouse.YPos;
    Log.push_back("WMLButtonDown");
    TCustomControl::WMLButtonDown(Message);
  }
  void CMMouseEnter(TMessage& Message) override {
    // An LParam equal to this control means the pointer entered this control itself; any other
    // value is a child's notice passed up, which MouseTest expects the panel to log as "child
    // enter".
    Log.push_back(Message.LParam == reinterpret_cast<LPARAM>(this) ? "enter" : "child enter");
    TCustomControl::CMMouseEnter(Message);
  }
  void CMMouseLeave(TMessage& Message) override {
    Log.push_back(Message.LParam == reinterpret_cast<LPARAM>(this) ? "leave" : "child leave");
    TCustomControl::CMMouseLeave(Message);
  }
  void WMTimer(TMessage& Message) override {
    // WParam carries the timer's id, so the timer test expects "timer 500" for the id it set.
    Log.push_back("timer " + IntToStr(static_cast<int>(Message.WParam)));
    TCustomControl::WMTimer(Message);
  }
  void Dispatch(TMessage& Message) override {
    // Recorded before the base class handles the message; the expected strings show that Width and
    // Height still give the old size at this point.
    if (Message.Msg == WM_WINDOWPOSCHANGED) {
      const TWindowPos& pos = AsWindowPos(Message);
      Places.push_back(Format("pos %d,%d %dx%d flags %d, was %dx%d",
                           {pos.X, pos.Y, pos.CX, pos.CY, static_cast<int>(pos.Flags), Width(), Height()}));
    }
    // This message is answered here and not passed on; the Result set below is what SendMessage
    // returns in the message test.
    if (Message.Msg == WM_USER + 7) {
      Log.push_back("private " + IntToStr(static_cast<int>(Message.LParam)));
      Message.Result = 42;
      return;
    }
    TCustomControl::Dispatch(Message);
  }
};

// A control with no window of its own, which the tests call a drawn child.
class TGraphicProbe : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;
};

struct FormFixture : ::testing::Test {
  // Replaced for each case in the order test; resetting the pointer frees the old form and every
  // control it owns.
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);

  template <class T>
  T* Add(const String& Name, const TRect& Bounds, TWinControl* Parent = nullptr) {
    // The owner is always the form, even when the parent is another control, so the form's
    // destruction frees them all.
    auto* control = new T(Form.get());
    control->SetName(Name);
    control->SetBoundsRect(Bounds);
    // A null parent means the form itself.
    control->SetParent(Parent ? Parent : Form.get());
    return control;
  }
};

using AlignTest = FormFixture;

TEST_F(AlignTest, AlignedChildrenShareTheClientAreaInTheFrameworksOrder) {
  Form->SetClientSize({400, 300});
  // Two top-aligned controls keep their top-to-bottom order.
  auto* top2 = Add<TProbe>("Top2", Bounds(0, 50, 10, 20));
  // Top2 is made first, but its Top of 50 puts it below Top1 (Top 0) once both are top-aligned.
  auto* top1 = Add<TProbe>("Top1", Bounds(0, 0, 10, 30));
  auto* bottom = Add<TProbe>("Bottom", Bounds(0, 0, 10, 25));
  auto* left = Add<TProbe>("Left", Bounds(0, 0, 40, 10));
  auto* right = Add<TProbe>("Right", Bounds(0, 0, 60, 10));
  auto* client = Add<TProbe>("Client", Bounds(0, 0, 5, 5));
  // The align changes below are held back until EnableAlign, so one layout places all six
  // children.
  Form->DisableAlign();
  top2->SetAlign(TAlign::alTop);
  top1->SetAlign(TAlign::alTop);
  bottom->SetAlign(TAlign::alBottom);
  left->SetAlign(TAlign::alLeft);
  right->SetAlign(TAlign::alRight);
  client->SetAlign(TAlign::alClient);
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, 5, 5)) << "alignment waits for EnableAlign";
  Form->EnableAlign();

  // Worked layout for 400x300: Top1 takes 0..30, Top2 30..50, Bottom 300-25=275 onward; Left and
  // Right get the 275-50=225 rows between, Right starts at 400-60=340, Client is 400-40-60=300
  // wide.
  EXPECT_EQ(top1->BoundsRect(), Bounds(0, 0, 400, 30));
  EXPECT_EQ(top2->BoundsRect(), Bounds(0, 30, 400, 20));
  EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 275, 400, 25));
  EXPECT_EQ(left->BoundsRect(), Bounds(0, 50, 40, 225));
  EXPECT_EQ(right->BoundsRect(), Bounds(340, 50, 60, 225));
  EXPECT_EQ(client->BoundsRect(), Bounds(40, 50, 300, 225));

  // At 500x200, Bottom moves to 175, the middle band is 175-50=125 high, Right starts at 440 and
  // Client becomes 500-40-60=400 wide.
  Form->SetClientSize({500, 200});
  EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 175, 500, 25));
  EXPECT_EQ(right->BoundsRect(), Bounds(440, 50, 60, 125));
  EXPECT_EQ(client->BoundsRect(), Bounds(40, 50, 400, 125));

  right->SetVisible(false);
  // With Right hidden, Client takes 500-40=460.
  EXPECT_EQ(client->BoundsRect(), Bounds(40, 50, 460, 125)) << "hidden controls give their space back";
}

TEST_F(AlignTest, AnchorsKeepTheirDistancesWhenTheParentResizes) {
  Form->SetClientSize({200, 100});
  auto* pinned = Add<TProbe>("Pinned", Bounds(150, 70, 40, 20));
  // Right and bottom anchors keep the gaps of 200-190=10 and 100-90=10: in 300x150 that puts Left
  // at 300-10-40=250 and Top at 150-10-20=120.
  pinned->SetAnchors({TAnchorKind::akRight, TAnchorKind::akBottom});
  auto* stretched = Add<TProbe>("Stretched", Bounds(10, 10, 100, 20));
  // Anchored on both sides, the width grows with the parent: 100 plus the 100 extra pixels gives
  // 200.
  stretched->SetAnchors({TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight});
  Form->SetClientSize({300, 150});
  EXPECT_EQ(pinned->BoundsRect(), Bounds(250, 120, 40, 20));
  EXPECT_EQ(stretched->BoundsRect(), Bounds(10, 10, 200, 20));
}

TEST_F(AlignTest, ConstraintsApplyToEveryResize) {
  auto* control = Add<TProbe>("Limited", Bounds(0, 0, 50, 50));
  control->Constraints()->SetMinWidth(30);
  control->Constraints()->SetMaxHeight(40);
  // Setting MaxHeight cuts the existing height of 50 to 40 with no further call.
  EXPECT_EQ(control->Height(), 40) << "a new limit applies at once";
  control->SetBounds(0, 0, 10, 100);
  // Width 10 is raised to MinWidth 30 and height 100 is cut to MaxHeight 40.
  EXPECT_EQ(control->BoundsRect(), Bounds(0, 0, 30, 40));
}

TEST_F(AlignTest, ResizeFollowsOnlyARealChange) {
  auto* control = Add<TProbe>("Sized", Bounds(0, 0, 50, 50));
  int resizes = 0;
  control->OnResize = [&](TObject*) { ++resizes; };
  // Same bounds, then a move alone: neither counts as a resize.
  control->SetBounds(0, 0, 50, 50);
  control->SetLeft(10);
  EXPECT_EQ(resizes, 0);
  control->SetWidth(60);
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(control->ClientRect(), Rect(0, 0, 60, 50)) << "Right and Bottom are exclusive";
}

TEST_F(AlignTest, MovesAndResizesAreToldWithTheNewPlace) {
  auto* control = Add<TProbe>("Placed", Bounds(0, 0, 50, 50));
  // Cleared so that notices sent while the control was created and placed are not compared.
  control->Places.clear();
  // Unchanged bounds send no notice, which is why only two entries are expected.
  control->SetBounds(0, 0, 50, 50);
  control->SetBounds(5, 6, 50, 50);
  control->SetBounds(5, 6, 70, 40);
  const std::vector<String> expected = {"pos 5,6 50x50 flags 1, was 50x50", "pos 5,6 70x40 flags 2, was 50x50"};
  EXPECT_EQ(control->Places, expected);
}

// A parent that counts the layouts made of its children.
class TLayoutCounter : public TProbe {
public:
  using TProbe::TProbe;
  int Layouts = 0;

protected:
  // Counts each layout before passing it on, so the cases can tell whether reordering caused one.
  void AlignControls(TControl* AControl, TRect& Rect) override {
    ++Layouts;
    TProbe::AlignControls(AControl, Rect);
  }
};

// A layout may place aligned children by their order (the framework's, where
// two tie; a toolbar's, by it); the others keep their own places whatever
// their order, so moving them in it lays out nothing: bringing many drawn
// children to the front in turn no longer places every child again for each.
TEST_F(AlignTest, ChangingTheOrderLaysOutAgainOnlyWhereTheOrderPlacesChildren) {
  struct TCase {
    const char* What;
    int Moved;  // 0, 1: top-aligned children; 2: a drawn child; 3: a windowed one
    bool ToFront;
    int Layouts;
  };
  const TCase cases[] = {
      {"an aligned child brought to the front", 0, true, 1},
      {"an aligned child sent to the back", 1, false, 1},
      {"a drawn child brought to the front", 2, true, 0},
      {"a drawn child sent to the back", 2, false, 0},
      {"an unaligned windowed child brought to the front", 3, true, 0},
      {"an unaligned windowed child sent to the back", 3, false, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // A new form per case, so counts and child orders from the previous case do not carry over.
    Form = std::make_unique<TForm>(nullptr);
    auto* parent = Add<TLayoutCounter>("Parent", Bounds(0, 0, 200, 100));
    auto* first = Add<TProbe>("First", Bounds(0, 0, 10, 30), parent);
    auto* second = Add<TProbe>("Second", Bounds(0, 0, 10, 20), parent);
    first->SetAlign(TAlign::alTop);
    second->SetAlign(TAlign::alTop);
    TControl* moved[] = {first, second, Add<TGraphicProbe>("Drawn", Bounds(50, 50, 10, 10), parent),
                         Add<TProbe>("Windowed", Bounds(70, 50, 10, 10), parent)};
    // Reset after setup, because adding and aligning the children already laid them out.
    parent->Layouts = 0;
    // Aligned children are placed by their order, so moving them lays out once; the drawn and the
    // unaligned windowed child keep their bounds, so moving them lays out nothing.
    if (c.ToFront) moved[c.Moved]->BringToFront();
    else moved[c.Moved]->SendToBack();
    EXPECT_EQ(parent->Layouts, c.Layouts);
    EXPECT_EQ(first->BoundsRect(), Bounds(0, 0, 200, 30)) << "the aligned children stay in place";
    EXPECT_EQ(second->BoundsRect(), Bounds(0, 30, 200, 20));
  }
}

using MouseTest = FormFixture;

TEST_F(MouseTest, EnterLeaveAndClickReachTheHandlers) {
  Form->SetClientSize({200, 100});
  auto* panel = Add<TProbe>("Panel", Bounds(0, 0, 200, 100));
  auto* first = Add<TProbe>("First", Bounds(10, 10, 50, 30), panel);
  auto* second = Add<TGraphicProbe>("Second", Bounds(100, 10, 50, 30), panel);
  Form->Show();
  std::vector<String> events;
  first->OnMouseEnter = [&](TObject*) { events.push_back("enter first"); };
  first->OnMouseLeave = [&](TObject*) { events.push_back("leave first"); };
  second->OnMouseEnter = [&](TObject*) { events.push_back("enter second"); };
  second->OnClick = [&](TObject*) { events.push_back("click second"); };
  second->OnMouseUp = [&](TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button == TMouseButton::mbLeft) events.push_back("up " + IntToStr(x) + "," + IntToStr(y));
  };

  // Moving from First to Second gives First a leave and Second an enter; the panel logs each of
  // these as its child's notice.
  GuiTest::MouseMove(first, {5, 5});
  GuiTest::MouseMove(second, {5, 5});
  GuiTest::ClickAt(second, {7, 8});
  EXPECT_EQ(events, (std::vector<String>{"enter first", "leave first", "enter second", "click second", "up 7,8"}));
  // The container hears of its children's enter and leave notices too.
  EXPECT_EQ(panel->Log, (std::vector<String>{"child enter", "child leave", "child enter"}));
  // MouseControl follows the control under the pointer; MouseLeaveAll clears it.
  EXPECT_EQ(MouseControl(), second);
  GuiTest::MouseLeaveAll();
  EXPECT_EQ(MouseControl(), nullptr);
}

TEST_F(MouseTest, AReleaseOutsideTheControlIsNoClick) {
  auto* button = Add<TProbe>("Button", Bounds(0, 0, 50, 20));
  Form->Show();
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  GuiTest::MouseDown(button, {5, 5});
  EXPECT_TRUE(button->MouseCapture()) << "a press captures the mouse";
  // 80 lies beyond the 50-pixel-wide button, so the release ends the capture without a click.
  GuiTest::MouseUp(button, {80, 5});
  EXPECT_FALSE(button->MouseCapture());
  EXPECT_EQ(clicks, 0);
  GuiTest::DoubleClickAt(button, {5, 5});
  // The double click's first press and release make the one click counted.
  EXPECT_EQ(clicks, 1) << "the double click's second press is no click";
}

TEST_F(MouseTest, TheCapturingControlGetsTheMovesOverOthers) {
  auto* capturer = Add<TProbe>("Capturer", Bounds(0, 0, 50, 20));
  auto* other = Add<TProbe>("Other", Bounds(100, 0, 50, 20));
  Form->Show();
  std::vector<TPoint> moves;
  capturer->OnMouseMove = [&](TObject*, TShiftState, int x, int y) { moves.push_back({x, y}); };
  capturer->SetMouseCapture(true);
  GuiTest::MouseMove(other, {5, 6});
  ASSERT_EQ(moves.size(), 1u);
  // Both controls sit on the form at top 0 and Other starts at left 100, so (5,6) in Other is
  // (105,6) in Capturer.
  EXPECT_EQ(moves[0], (TPoint{105, 6})) << "in the capturing control's coordinates";
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MouseTest, TheWheelGoesUpToTheFirstControlThatTakesIt) {
  auto* panel = Add<TProbe>("Panel", Bounds(0, 0, 100, 100));
  auto* inner = Add<TProbe>("Inner", Bounds(10, 10, 20, 20), panel);
  Form->Show();
  int downs = 0;
  panel->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& handled) {
    ++downs;
    handled = true;
  };
  // Inner has no wheel handler, so the turn goes up to the panel, whose handler marks it handled.
  GuiTest::Wheel(inner, -WheelDelta);
  EXPECT_EQ(downs, 1);
}

// Up and down events come per whole notch, whatever size the turns have.
TEST_F(MouseTest, WheelTurnsAddUpToWholeNotches) {
  struct TCase {
    std::vector<int> Turns;
    int Downs, Ups;
  };
  // Two turns of -40 stay short of a notch and a third completes one; a turn of 60 and one of -60
  // cancel before a full notch downward; three turns of 90 make two upward notches.
  const TCase cases[] = {
      {{-40, -40, -40}, 1, 0},
      {{-40, -40}, 0, 0},
      {{-2 * WheelDelta}, 2, 0},
      {{60, -60, -WheelDelta}, 1, 0},
      {{90, 90, 90}, 0, 2},
  };
  for (const TCase& c : cases) {
    auto* probe = Add<TProbe>("Probe", Bounds(0, 0, 50, 50));
    Form->Show();
    int downs = 0, ups = 0, turns = 0;
    probe->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool&) { ++turns; };
    // The increment always leaves the count above zero, so every notch is marked handled.
    probe->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& handled) { handled = ++downs > 0; };
    probe->OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool& handled) { handled = ++ups > 0; };
    for (int turn : c.Turns) GuiTest::Wheel(probe, turn);
    // OnMouseWheel fires once per turn, whatever the turn's size.
    EXPECT_EQ(turns, static_cast<int>(c.Turns.size()));
    EXPECT_EQ(downs, c.Downs) << c.Turns.size() << " turns from " << c.Turns[0];
    EXPECT_EQ(ups, c.Ups) << c.Turns.size() << " turns from " << c.Turns[0];
    // Freed so that the next case starts on a new probe.
    delete probe;
  }
}

using MessageTest = FormFixture;

TEST_F(MessageTest, AMessageSentDirectlyReachesTheSameHandlerAsAnEvent) {
  auto* probe = Add<TProbe>("Probe", Bounds(10, 10, 50, 50));
  Form->Show();
  std::vector<String> seen;
  probe->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    seen.push_back(IntToStr(x) + "," + IntToStr(y));
  };
  GuiTest::MouseDown(probe, {3, 4});
  GuiTest::MouseUp(probe, {3, 4});
  // Perform delivers straight to the control, yet it reaches the same WMLButtonDown override as
  // the simulated press, so both calls are logged.
  probe->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 6));
  probe->Perform(WM_LBUTTONUP, 0, MakeLParam(5, 6));
  EXPECT_EQ(probe->Log, (std::vector<String>{"WMLButtonDown", "WMLButtonDown"}));
  EXPECT_EQ(seen, (std::vector<String>{"3,4", "5,6"}));
  // Sent through the handle, the message reaches Dispatch, and SendMessage returns the Result set
  // there.
  EXPECT_EQ(SendMessage(probe->Handle(), WM_USER + 7, 0, 9), 42);
  EXPECT_EQ(probe->Log.back(), "private 9");
}

TEST_F(MessageTest, AReplacedWindowProcSeesEveryMessageFirst) {
  auto* probe = Add<TProbe>("Probe", Bounds(0, 0, 20, 20));
  std::vector<unsigned> seen;
  // The original is kept so the replacement can pass messages on; not calling it for
  // WM_LBUTTONDOWN keeps that message from the handlers.
  TWndMethod original = probe->WindowProc;
  probe->WindowProc = [&](TMessage& message) {
    seen.push_back(message.Msg);
    if (message.Msg != WM_LBUTTONDOWN) original(message);
  };
  probe->Perform(WM_LBUTTONDOWN, 0, 0);
  probe->Perform(CM_TEXTCHANGED);
  EXPECT_EQ(seen, (std::vector<unsigned>{WM_LBUTTONDOWN, CM_TEXTCHANGED}));
  EXPECT_TRUE(probe->Log.empty()) << "the swallowed message never reached its handler";
}

TEST_F(MessageTest, PostedMessagesAndTimersArriveThroughTheLoop) {
  auto* probe = Add<TProbe>("Probe", Bounds(0, 0, 20, 20));
  ASSERT_TRUE(PostMessage(probe->Handle(), WM_USER + 7, 0, 1));
  // PostMessage only queues; ProcessEvents delivers it.
  EXPECT_TRUE(probe->Log.empty()) << "posted messages wait for the loop";
  GuiTest::ProcessEvents();
  EXPECT_EQ(probe->Log, (std::vector<String>{"private 1"}));

  probe->Log.clear();
  // Timer id 500 at a 1 ms interval; the loop is pumped until the first WM_TIMER is logged.
  ASSERT_TRUE(SetTimer(probe->Handle(), 500, 1));
  while (probe->Log.empty()) Application->HandleMessage();
  EXPECT_TRUE(KillTimer(probe->Handle(), 500));
  // The timer is already gone, so a second KillTimer fails.
  EXPECT_FALSE(KillTimer(probe->Handle(), 500));
  EXPECT_EQ(probe->Log.front(), "timer 500");
}

TEST_F(MessageTest, PropertyChangesNotifyTheControlAndItsChildren) {
  auto* panel = Add<TProbe>("Panel", Bounds(0, 0, 100, 100));
  auto* child = Add<TProbe>("Child", Bounds(0, 0, 10, 10), panel);
  std::vector<unsigned> seen;
  TWndMethod original = child->WindowProc;
  child->WindowProc = [&](TMessage& message) {
    seen.push_back(message.Msg);
    original(message);
  };
  child->SetCaption("x");
  // An unchanged caption sends no second CM_TEXTCHANGED.
  child->SetCaption("x");
  child->SetEnabled(false);
  // The child hears of its parent's change first and, following it, then of its own ShowHint
  // change.
  panel->SetShowHint(true);
  // The parent's new ShowHint reaches the child, which follows it.
  EXPECT_EQ(seen, (std::vector<unsigned>{CM_TEXTCHANGED, CM_ENABLEDCHANGED, CM_PARENTSHOWHINTCHANGED,
                                         CM_SHOWHINTCHANGED}));
  child->SetParentShowHint(false);
  // Following the parent again takes the parent's true value.
  child->SetParentShowHint(true);
  EXPECT_TRUE(child->ShowHint()) << "a child that follows its parent takes the parent's ShowHint";
}

using LifeTest = FormFixture;

TEST_F(LifeTest, AParentFreesItsChildrenAndTheOwnerForgetsThem) {
  TComponent owner(nullptr);
  auto* parent = Add<TProbe>("Parent", Bounds(0, 0, 100, 100));
  // Owned by a separate component but placed inside the parent.
  auto* child = new TProbe(&owner);
  child->SetParent(parent);
  ASSERT_EQ(owner.ComponentCount(), 1);
  // Deleting the parent frees its child, which leaves the owner, and the parent leaves the form.
  delete parent;
  EXPECT_EQ(owner.ComponentCount(), 0);
  EXPECT_EQ(Form->ControlCount(), 0);
}

TEST_F(LifeTest, AnOwnerFreesItsControlsAndTheParentForgetsThem) {
  auto owner = std::make_unique<TComponent>(nullptr);
  auto* child = new TProbe(owner.get());
  child->SetParent(Form.get());
  // The form's window exists before the owner frees the child.
  Form->HandleNeeded();
  ASSERT_EQ(Form->ControlCount(), 1);
  owner.reset();
  EXPECT_EQ(Form->ControlCount(), 0);
}

TEST_F(LifeTest, ParentNullKeepsTheControlAndItsProperties) {
  auto* control = Add<TProbe>("Kept", Bounds(5, 6, 30, 40));
  control->SetCaption("caption");
  Form->Show();
  // With no parent the control stops showing, but it keeps its bounds and caption for when it is
  // placed again.
  control->SetParent(nullptr);
  EXPECT_FALSE(control->Showing());
  control->SetParent(Form.get());
  EXPECT_TRUE(control->Showing());
  EXPECT_EQ(control->BoundsRect(), Bounds(5, 6, 30, 40));
  EXPECT_EQ(control->Caption(), "caption");
}

TEST_F(LifeTest, RecreatingTheWindowKeepsChildrenAndFocus) {
  auto* panel = Add<TProbe>("Panel", Bounds(0, 0, 100, 100));
  auto* inner = Add<TProbe>("Inner", Bounds(10, 10, 20, 20), panel);
  inner->SetTabStop(true);
  Form->Show();
  inner->SetFocus();
  // The panel's window is made anew; Inner keeps a host window and the focus.
  panel->RecreateWnd();
  EXPECT_TRUE(panel->HandleAllocated());
  EXPECT_NE(inner->WindowHost(), nullptr);
  EXPECT_TRUE(inner->Focused());
}

TEST(ControlsWithoutParent, AWindowedControlNeedsAParentWindow) {
  TProbe orphan(nullptr);
  orphan.SetName("Orphan");
  // Without a parent there is no window to hold the control's window, so asking for a handle or
  // the focus throws.
  EXPECT_THROW(orphan.HandleNeeded(), EInvalidOperation);
  EXPECT_FALSE(orphan.CanFocus());
  EXPECT_THROW(orphan.SetFocus(), EInvalidOperation);
}

}  // namespace

namespace {

TEST_F(MouseTest, AListAcceptsADragFromAnotherAndIsToldOfTheDrop) {
  Form->SetClientSize({300, 100});
  auto* source = Add<TProbe>("Source", Bounds(0, 0, 100, 100));
  auto* target = Add<TProbe>("Target", Bounds(150, 0, 100, 100));
  auto* refusing = Add<TGraphicProbe>("Refusing", Bounds(110, 0, 30, 100));
  Form->Show();
  // An automatic drag starts only after the pressed mouse moves past a threshold.
  source->SetDragMode(TDragMode::dmAutomatic);
  std::vector<String> events;
  // Only drags from Source are accepted; each entry into the target and each exit from it is
  // logged.
  target->OnDragOver = [&](TObject*, TObject* from, int, int, TDragState state, bool& accept) {
    accept = from == source;
    if (state == TDragState::dsDragEnter) events.push_back("enter");
    if (state == TDragState::dsDragLeave) events.push_back("leave");
  };
  target->OnDragDrop = [&](TObject*, TObject* from, int x, int y) {
    events.push_back("drop " + from->ClassName() + " " + IntToStr(x) + "," + IntToStr(y));
  };
  source->OnEndDrag = [&](TObject*, TObject* onto, int, int) { events.push_back(onto ? "end dropped" : "end"); };
  int clicks = 0;
  source->OnClick = [&](TObject*) { ++clicks; };

  GuiTest::MouseMove(source, {10, 10});
  GuiTest::MouseDown(source, {10, 10});
  // A move of 2,1 stays within the threshold.
  GuiTest::MouseMove(source, {12, 11});
  EXPECT_FALSE(source->Dragging()) << "within the threshold";
  GuiTest::MouseMove(target, {20, 30});
  EXPECT_TRUE(source->Dragging());
  EXPECT_TRUE(Mouse->IsDragging());
  GuiTest::MouseUp(target, {20, 30});
  EXPECT_FALSE(source->Dragging());
  // The target is told of the leave before the drop; the drop's point is in the target's
  // coordinates, and the source's end notice gets the control that took the drop.
  EXPECT_EQ(events, (std::vector<String>{"enter", "leave", "drop TProbe 20,30", "end dropped"}));
  EXPECT_EQ(clicks, 0) << "a drag is no click";
  GuiTest::ClickAt(source, {10, 10});
  EXPECT_EQ(clicks, 1) << "a press that never moved is";

  events.clear();
  // BeginDrag(true) starts the drag at once, with no threshold; Refusing has no OnDragOver, so
  // nothing takes the drop and the end notice gets null.
  source->BeginDrag(true);
  GuiTest::MouseMove(refusing, {5, 5});
  GuiTest::MouseUp(refusing, {5, 5});
  EXPECT_EQ(events, (std::vector<String>{"end"})) << "nobody took it";
}

// Each drag event's handler frees the source or the target; the drag ends
// and nothing reads what was freed (the sanitizer build tells).
TEST_F(MouseTest, ADragEndsCleanlyWhenAHandlerFreesItsSourceOrItsTarget) {
  using THook = std::function<void(TProbe* Source, TProbe* Target, std::function<void()> Free)>;
  // Each entry installs, on the source or the target, a handler for its drag event that calls
  // Free.
  const std::pair<const char*, THook> events[] = {
      {"OnStartDrag", [](TProbe* S, TProbe*, auto Free) { S->OnStartDrag = [Free](TObject*) { Free(); }; }},
      {"OnDragOver",
       [](TProbe*, TProbe* T, auto Free) { T->OnDragOver = [Free](TObject*, TObject*, int, int, TDragState, bool&) { Free(); }; }},
      {"OnDragDrop", [](TProbe*, TProbe* T, auto Free) {
         T->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = true; };
         T->OnDragDrop = [Free](TObject*, TObject*, int, int) { Free(); };
       }},
      {"OnEndDrag", [](TProbe* S, TProbe*, auto Free) { S->OnEndDrag = [Free](TObject*, TObject*, int, int) { Free(); }; }},
  };
  Form->SetClientSize({300, 100});
  Form->Show();
  for (const auto& [event, hook] : events) {
    for (const bool freeSource : {true, false}) {
      SCOPED_TRACE(String(event) + (freeSource ? " frees the source" : " frees the target"));
      auto* source = Add<TProbe>("Source", Bounds(0, 0, 100, 100));
      auto* target = Add<TProbe>("Target", Bounds(150, 0, 100, 100));
      source->SetDragMode(TDragMode::dmAutomatic);
      // Free deletes whichever control this points to and nulls the pointer, so a null pointer
      // afterwards shows that the handler ran.
      TControl* freed = freeSource ? static_cast<TControl*>(source) : target;
      hook(source, target, [&freed] { delete std::exchange(freed, nullptr); });
      // The guards turn false once their control is freed, and the steps below check them before
      // touching either control.
      const TLiveGuard sourceAlive(source), targetAlive(target);
      GuiTest::MouseMove(source, {10, 10});
      GuiTest::MouseDown(source, {10, 10});
      if (targetAlive) GuiTest::MouseMove(target, {20, 30});
      if (targetAlive) GuiTest::MouseUp(target, {20, 30});
      else if (sourceAlive) GuiTest::MouseUp(source, {170, 30});  // the release lands where the target was
      EXPECT_EQ(freed, nullptr) << "the handler ran";
      EXPECT_FALSE(Mouse->IsDragging());
      // Whatever survived is deleted, so each round starts with new controls.
      if (sourceAlive) delete source;
      if (targetAlive) delete target;
    }
  }
}

}  // namespace
