/*
 * Tests docking on a form with two sites. Site uses a dock manager that lays clients out behind
 * grabbers, and Other is a dock site with no manager. Client makes dockable boxes whose
 * OnStartDock and OnEndDock append to Log, so tests can check the order of events. Clients are
 * moved with ManualDock or by mouse drags on a grabber. The tests check layout, refusal through
 * OnUnDock and OnGetSiteInfo, floating host windows, clients freed or hidden, and a drag ended
 * from OnDockOver.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/controls/Docking.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "support/GuiTestSupport.h"

namespace {

// A concrete custom control with no behaviour of its own, used for both sites and clients.
class TBox : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
};

// Watches a component and tells when it is freed.
class TFreeWatch : public TComponent {
public:
  // Registers for the watched component's free notice; Watched must not be null. The watch has no
  // owner, so it can live on the stack.
  explicit TFreeWatch(TComponent* Watched) : TComponent(nullptr) { Watched->FreeNotification(this); }
  bool Freed = false;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // Only one component is registered with this watch, so any opRemove notice means that
    // component is going.
    if (Operation == TOperation::opRemove) Freed = true;
  }
};

struct DockingFixture : ::testing::Test {
  // The form owns every box, whatever its parent, so resetting the form frees them all.
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TBox* Site = nullptr;
  TBox* Other = nullptr;
  std::vector<String> Log;

  void SetUp() override {
    Form->SetBounds(100, 100, 500, 400);
    Site = Box(Form.get(), Rect(0, 0, 200, 300));
    Site->SetDockSite(true);
    Site->SetUseDockManager(true);
    // Other gets no dock manager, so clients dropped on it stay where they land.
    Other = Box(Form.get(), Rect(250, 0, 450, 300));
    Other->SetDockSite(true);
    Form->Show();
  }
  // Floating host windows left without clients go once messages are handled.
  void TearDown() override {
    // The form goes first so its floating hosts lose their clients. Processing messages afterwards
    // then lets those hosts go.
    Form.reset();
    GuiTest::ProcessEvents();
  }
  TBox* Box(TWinControl* Parent, const TRect& R) {
    auto* box = new TBox(Form.get());
    box->SetBoundsRect(R);
    box->SetParent(Parent);
    return box;
  }
  TBox* Client(const String& Caption) {
    TBox* client = Box(Form.get(), Rect(0, 0, 80, 60));
    client->SetCaption(Caption);
    client->SetDragKind(TDragKind::dkDock);
    client->OnStartDock = [this, Caption](TObject*, TDragDockObject*&) { Log.push_back("start " + Caption); };
    client->OnEndDock = [this, Caption](TObject*, TObject* Target, int, int) {
      // Any target other than the two sites, including none, is logged as "nowhere".
      Log.push_back("end " + Caption + (Target == Site ? " in site" : Target == Other ? " in other" : " nowhere"));
    };
    return client;
  }
};

TEST_F(DockingFixture, AManagedSiteStacksItsClientsBehindGrabbers) {
  TBox* a = Client("A");
  TBox* b = Client("B");
  ASSERT_TRUE(a->ManualDock(Site));
  ASSERT_TRUE(b->ManualDock(Site));
  EXPECT_EQ(Site->DockClientCount(), 2);
  EXPECT_EQ(b->HostDockSite(), Site);
  EXPECT_EQ(b->Parent(), Site);
  // Not aligned to the top or bottom: one above the other, grabber on top.
  EXPECT_EQ(a->BoundsRect(), Rect(0, 12, 200, 150));
  EXPECT_EQ(b->BoundsRect(), Rect(0, 162, 200, 300));
  EXPECT_EQ(Site->DockManager()->GetControlBounds(b), Rect(0, 150, 200, 300));

  // Dropped before A: B comes first.
  ASSERT_TRUE(b->ManualDock(Other));
  // B is first moved to Other so it can be docked again with A as the drop control. Aligned to the
  // top of A, B takes the first zone and sits at 12.
  ASSERT_TRUE(b->ManualDock(Site, a, TAlign::alTop));
  EXPECT_EQ(b->Top(), 12);

  // Aligned to the top, the site puts its clients side by side, grabbers left.
  Site->SetAlign(TAlign::alTop);
  // The 12-pixel grabber now sits on the left. B gets the first of two equal horizontal zones, so
  // it ends at half the site's width.
  EXPECT_EQ(b->BoundsRect(), Rect(12, 0, Site->Width() / 2, 300));
}

TEST_F(DockingFixture, ASiteCanRefuseToLetAClientGo) {
  TBox* a = Client("A");
  a->ManualDock(Site);
  bool allow = false;
  TWinControl* askedFor = nullptr;
  Site->OnUnDock = [&](TObject*, TControl*, TWinControl* NewTarget, bool& Allow) {
    askedFor = NewTarget;
    Allow = allow;
  };
  // With Allow false, ManualDock fails and the client stays in Site. The handler still heard Other
  // as the intended target.
  EXPECT_FALSE(a->ManualDock(Other));
  EXPECT_EQ(askedFor, Other);
  EXPECT_EQ(a->HostDockSite(), Site);
  allow = true;
  EXPECT_TRUE(a->ManualDock(Other));
  EXPECT_EQ(Site->DockClientCount(), 0);
  EXPECT_EQ(Other->DockClients(0), a);
}

TEST_F(DockingFixture, AFloatingClientLivesInAHostWindowThatGoesWithIt) {
  TBox* a = Client("Tools");
  a->ManualDock(Site);
  // Docking to no site floats the client inside a TCustomDockForm host that takes its caption.
  ASSERT_TRUE(a->ManualDock(nullptr));
  auto* host = dynamic_cast<TCustomDockForm*>(a->HostDockSite());
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(a->Floating());
  EXPECT_EQ(host->Caption(), "Tools");
  EXPECT_TRUE(host->Visible());
  EXPECT_EQ(a->Align(), TAlign::alClient);
  EXPECT_EQ(host->ClientWidth(), 200);  // the width it had in the site
  a->SetCaption("Palette");
  EXPECT_EQ(host->Caption(), "Palette");

  // The watch must exist before the client docks again so that the host's freeing is caught.
  TFreeWatch watch(host);
  ASSERT_TRUE(a->ManualDock(Site));
  EXPECT_FALSE(a->Floating());
  EXPECT_EQ(a->Align(), TAlign::alNone);
  // The empty host is freed only once messages are handled.
  GuiTest::ProcessEvents();
  EXPECT_TRUE(watch.Freed);
  EXPECT_EQ(a->Parent(), Site);
}

TEST_F(DockingFixture, AClientThatIsFreedLeavesItsSite) {
  TBox* a = Client("A");
  TBox* b = Client("B");
  a->ManualDock(Site);
  b->ManualDock(Site);
  delete a;
  EXPECT_EQ(Site->DockClientCount(), 1);
  // With A gone, B takes the whole height below its grabber.
  EXPECT_EQ(b->BoundsRect(), Rect(0, 12, 200, 300));
}

TEST_F(DockingFixture, TheCloseGlyphHidesItsClient) {
  TBox* a = Client("A");
  TBox* b = Client("B");
  a->ManualDock(Site);
  b->ManualDock(Site);
  const TRect zone = Site->DockManager()->GetControlBounds(a);
  const TRect close = static_cast<TDockTree*>(Site->DockManager())->CloseButtonRect(zone);
  // A point 3 pixels inside the close glyph of A's zone.
  GuiTest::ClickAt(Site, {close.Left + 3, close.Top + 3});
  EXPECT_FALSE(a->Visible());
  EXPECT_EQ(b->BoundsRect(), Rect(0, 12, 200, 300));
}

TEST_F(DockingFixture, DraggingAGrabberMovesTheClientToTheSiteUnderTheMouse) {
  TBox* a = Client("A");
  a->ManualDock(Site);
  std::vector<TDragState> states;
  Other->OnDockOver = [&](TObject*, TDragDockObject* Source, int, int, TDragState State, bool& Accept) {
    states.push_back(State);
    Accept = Source->Control() == a;
  };
  Other->OnDockDrop = [&](TObject*, TDragDockObject*, int X, int Y) {
    Log.push_back(Format("drop %d,%d", {X, Y}));
  };
  // y = 5 lies inside A's 12-pixel grabber, which starts dragging A.
  GuiTest::MouseDown(Site, {50, 5});
  GuiTest::MouseMove(Other, {40, 40});
  GuiTest::MouseMove(Other, {60, 50});
  GuiTest::MouseUp(Other, {60, 50});
  EXPECT_EQ(a->HostDockSite(), Other);
  EXPECT_EQ(a->Parent(), Other);
  EXPECT_EQ(a->BoundsRect().TopLeft(), (TPoint{60, 50}));  // a site without manager: where dropped
  // The first move over Other reports entering and the second reports moving. The drop comes next,
  // with no leave state.
  EXPECT_EQ(states, (std::vector<TDragState>{TDragState::dsDragEnter, TDragState::dsDragMove}));
  EXPECT_EQ(Log, (std::vector<String>{"start A", "drop 60,50", "end A in other"}));
}

TEST_F(DockingFixture, ASiteThatRefusesInItsSiteInfoLetsTheClientFloat) {
  TBox* a = Client("A");
  a->ManualDock(Site);
  Other->OnGetSiteInfo = [](TObject*, TControl*, TRect&, TPoint, bool& CanDock) { CanDock = false; };
  GuiTest::MouseDown(Site, {50, 5});
  GuiTest::MouseMove(Other, {40, 40});
  GuiTest::MouseUp(Other, {40, 40});
  EXPECT_TRUE(a->Floating());
  EXPECT_EQ(Log.back(), "end A nowhere");
  // Refused by the site, the client floats, and its host's left edge lands at the drop point, 40
  // pixels into Other.
  EXPECT_EQ(a->HostDockSite()->Left(), Other->ClientOrigin().X + 40);
}

}  // namespace

namespace {

TEST_F(DockingFixture, ASiteThatEndsTheDragWhileItIsDraggedOverLeavesTheClientWhereItWas) {
  TBox* a = Client("A");
  a->ManualDock(Site);
  // Ending the drag from the first OnDockOver cancels it: OnEndDock sees no target and the client
  // stays in Site.
  Other->OnDockOver = [&](TObject*, TDragDockObject*, int, int, TDragState, bool&) { a->EndDrag(false); };
  GuiTest::MouseDown(Site, {50, 5});
  GuiTest::MouseMove(Other, {40, 40});
  GuiTest::MouseMove(Other, {60, 50});
  GuiTest::MouseUp(Other, {60, 50});
  EXPECT_EQ(a->HostDockSite(), Site);
  EXPECT_EQ(Log, (std::vector<String>{"start A", "end A nowhere"}));
}

}  // namespace
