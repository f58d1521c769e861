/*
 * Tests the MDI frame. A fixture makes an application form styled as an MDI frame, with a main
 * menu whose Window item the frame fills with a list of its children, and creates children of
 * TChildForm that log their activation and the last WM_MDIACTIVATE they receive. The tests cover
 * style rules, child order and activation, the window list and its posted refresh, a maximised
 * child and its caption buttons on the menu bar, minimised icons, cascade and tile geometry, and
 * mouse use of the caption. Parameterised tests check that the frame hears once of a freed
 * maximised child and that a going child's OnDestroy finds no window.
 */
#include "framework/controls/MdiFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "framework/controls/WinApi.h"
#include "framework/core/ScopeGuard.h"
#include "support/GuiTestSupport.h"

namespace {

// A child that records its activation, as "+Name" / "-Name", and the
// WM_MDIACTIVATE messages it gets.
class TChildForm : public TForm {
public:
  // Log refers to the fixture's vector; the fixture's destructor deletes the frame, and with it
  // the children, before its members go, so the log outlives every child that writes to it.
  TChildForm(TComponent* AOwner, const String& ACaption, std::vector<String>& ALog) : TForm(AOwner), Log(ALog) {
    // The style is set before Show; it throws when no MDI frame is the main form, as MdiStyles
    // shows.
    SetFormStyle(TFormStyle::fsMDIChild);
    SetCaption(ACaption);
    // Bounds (10, 10) sized 200 by 150 make BoundsRect Rect(10, 10, 210, 160), the rectangle later
    // tests expect a restored child to return to.
    SetBounds(10, 10, 200, 150);
    OnActivate = [this](TObject*) { Log.push_back("+" + Caption()); };
    OnDeactivate = [this](TObject*) { Log.push_back("-" + Caption()); };
  }
  std::vector<String>& Log;
  HWND DeactivatedWindow = nullptr;
  HWND ActivatedWindow = nullptr;

protected:
  // WParam is kept as the window losing activation and LParam as the one gaining it, then the
  // message goes on to TForm so normal handling still runs.
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_MDIACTIVATE) {
      DeactivatedWindow = reinterpret_cast<HWND>(Message.WParam);
      ActivatedWindow = reinterpret_cast<HWND>(Message.LParam);
    }
    TForm::Dispatch(Message);
  }
};

struct MdiFixture : testing::Test {
  TForm* frame = nullptr;
  TMainMenu* menu = nullptr;
  TMenuItem* windowItem = nullptr;
  std::vector<String> log;

  MdiFixture() {
    // Made through Application so the frame can be the main form that children need.
    Application->CreateForm(frame);
    frame->SetFormStyle(TFormStyle::fsMDIForm);
    frame->SetBounds(0, 0, 640, 480);
    menu = new TMainMenu(frame);
    windowItem = new TMenuItem(frame);
    windowItem->SetCaption("&Window");
    menu->Items()->Add(windowItem);
    frame->SetMenu(menu);
    frame->SetWindowMenu(windowItem);
    frame->Show();
  }
  // Each child is created with the frame as owner, so this one delete frees the children too.
  ~MdiFixture() override { delete frame; }

  TChildForm* NewChild(const String& Caption) {
    auto* child = new TChildForm(frame, Caption, log);
    child->Show();
    return child;
  }
  // Finds the client control by its window handle; null when no control has that handle.
  TMDIClient* Client() const { return dynamic_cast<TMDIClient*>(FindControl(frame->ClientHandle())); }
  // The captions of the window list after its separator, "*" marking the
  // checked one, once the posted refresh has run.
  std::vector<String> WindowList() const {
    // The list is rebuilt by a posted message, so pending events run first.
    GuiTest::ProcessEvents();
    std::vector<String> list;
    for (int i = 0; i < windowItem->Count(); ++i) {
      TMenuItem* item = windowItem->Items(i);
      // Separator items, captioned "-", are skipped.
      if (item->Caption() != "-") list.push_back((item->Checked() ? "*" : "") + item->Caption());
    }
    return list;
  }
  TControl* MenuBarButtons() const {
    for (int i = 0; i < frame->ControlCount(); ++i)
      if (auto* bar = dynamic_cast<TMenuBar*>(frame->Controls(i)))
        return bar->ControlCount() && bar->Controls(0)->Visible() ? bar->Controls(0) : nullptr;
    return nullptr;
  }
};

TEST(MdiStyles, OnlyAFrameHasAClientAndChildrenNeedTheMainFormToBeOne) {
  TForm plain(nullptr);
  EXPECT_EQ(plain.ClientHandle(), nullptr);
  EXPECT_EQ(plain.MDIChildCount(), 0);
  EXPECT_EQ(plain.ActiveMDIChild(), nullptr);
  try {
    // Without an MDI frame as main form the style change throws and leaves the style fsNormal.
    plain.SetFormStyle(TFormStyle::fsMDIChild);
    FAIL() << "a child without a frame";
  } catch (const EInvalidOperation& E) {
    EXPECT_EQ(E.Message(), "Cannot create form. No MDI forms are currently active");
  }
  EXPECT_EQ(plain.FormStyle(), TFormStyle::fsNormal);
  // Only fsMDIForm has a client window; going back to fsNormal removes it.
  plain.SetFormStyle(TFormStyle::fsMDIForm);
  EXPECT_NE(plain.ClientHandle(), nullptr);
  plain.SetFormStyle(TFormStyle::fsNormal);
  EXPECT_EQ(plain.ClientHandle(), nullptr);
}

TEST_F(MdiFixture, ChildrenLiveInTheClientAndTheLastShownIsActive) {
  TChildForm* first = NewChild("First");
  TChildForm* second = NewChild("Second");
  ASSERT_NE(Client(), nullptr);
  EXPECT_EQ(frame->MDIChildCount(), 2);
  EXPECT_EQ(frame->ActiveMDIChild(), second);
  // Children are listed from the active one back, so the last shown comes first.
  EXPECT_EQ(frame->MDIChildren(0), second);
  EXPECT_EQ(frame->MDIChildren(1), first);
  EXPECT_THROW(frame->MDIChildren(2), EListError);
  EXPECT_EQ(Screen->ActiveForm(), frame) << "the frame stays the active window";
  // Showing Second deactivates First, hence the three entries in this order.
  EXPECT_EQ(log, (std::vector<String>{"+First", "-First", "+Second"}));
  EXPECT_EQ(second->DeactivatedWindow, first->Handle());
  EXPECT_EQ(second->ActivatedWindow, second->Handle());

  // Inside the client, below the child's own caption and border.
  const TPoint origin = first->ClientOrigin();
  const TPoint clientOrigin = Client()->ClientOrigin();
  // The client starts below the child's caption and inside its border, so the x offset is 10 plus
  // one border and the y offset also adds the caption height.
  EXPECT_EQ(origin.X - clientOrigin.X, 10 + MDIBorderWidth);
  EXPECT_EQ(origin.Y - clientOrigin.Y, 10 + MDIBorderWidth + MDICaptionHeight);
  EXPECT_EQ(first->ClientWidth(), 200 - 2 * MDIBorderWidth);
  EXPECT_EQ(GetParent(first->Handle()), frame->ClientHandle());
}

TEST_F(MdiFixture, ActivationFollowsTheClientMessageNextPreviousAndFocus) {
  TChildForm* a = NewChild("A");
  TChildForm* b = NewChild("B");
  TChildForm* c = NewChild("C");
  // Activation asked of the client directly answers 0 and makes A active; the order is then A, C,
  // B.
  EXPECT_EQ(Client()->Perform(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a->Handle())), 0);
  EXPECT_EQ(frame->ActiveMDIChild(), a);
  // Next sends A to the back and brings C forward, giving C, B, A; Previous then brings A back to
  // the front.
  frame->Next();  // the one behind comes forward, the active one goes to the back
  EXPECT_EQ(frame->ActiveMDIChild(), c);
  EXPECT_EQ(frame->MDIChildren(2), a);
  frame->Previous();
  EXPECT_EQ(frame->ActiveMDIChild(), a);
  auto* field = new TCustomControl(b);
  field->SetTabStop(true);
  field->SetParent(b);
  // WM_SETFOCUS is sent straight to the control, with no real focus change.
  field->Perform(WM_SETFOCUS);  // what a click on it brings
  EXPECT_EQ(frame->ActiveMDIChild(), b) << "a control inside a child taking the focus activates it";
}

TEST_F(MdiFixture, FreeingTheActiveChildActivatesTheNextAndTheListFollows) {
  TChildForm* beta = NewChild("Beta");
  TChildForm* alpha = NewChild("Alpha");
  // Entries are numbered in creation order and the active one is checked, hence "*&2 Alpha".
  EXPECT_EQ(WindowList(), (std::vector<String>{"&1 Beta", "*&2 Alpha"}));
  // An item's Tag holds the handle of the child it activates.
  EXPECT_EQ(windowItem->Items(windowItem->Count() - 1)->Tag(), reinterpret_cast<std::intptr_t>(alpha->Handle()));
  // The second-to-last item is Beta's, since Alpha's is last.
  windowItem->Items(windowItem->Count() - 2)->Click();
  EXPECT_EQ(frame->ActiveMDIChild(), beta);
  beta->SetCaption("Gamma");
  EXPECT_EQ(WindowList(), (std::vector<String>{"*&1 Gamma", "&2 Alpha"}));
  // Deleting the active child activates Alpha, which logs "+Alpha", and the list renumbers to "&1
  // Alpha".
  delete beta;
  EXPECT_EQ(frame->MDIChildCount(), 1);
  EXPECT_EQ(frame->ActiveMDIChild(), alpha);
  EXPECT_EQ(log.back(), "+Alpha");
  EXPECT_EQ(WindowList(), (std::vector<String>{"*&1 Alpha"}));
  delete alpha;
  EXPECT_EQ(WindowList(), std::vector<String>{});
  // With no children left, the separator goes as well.
  EXPECT_EQ(windowItem->Count(), 0) << "no separator without children";
  EXPECT_EQ(frame->ActiveMDIChild(), nullptr);
}

TEST_F(MdiFixture, AClientProcedureThatAnswersTheRefreshItselfReplacesTheList) {
  TMDIClient* client = Client();
  int refreshes = 0;
  const TWndMethod previous = client->WindowProc;
  // The replacement swallows WM_MDIREFRESHMENU and passes every other message on; with the refresh
  // never reaching the default handling, the Window item stays empty.
  client->WindowProc = [&](TMessage& Message) {
    if (Message.Msg != WM_MDIREFRESHMENU) return previous(Message);
    ++refreshes;
  };
  NewChild("One");
  NewChild("Two");
  GuiTest::ProcessEvents();
  // At least one refresh per child shown.
  EXPECT_GE(refreshes, 2);
  EXPECT_EQ(windowItem->Count(), 0);
  // Restored before teardown so the lambda, which captures locals by reference, is no longer
  // called.
  client->WindowProc = previous;
}

TEST_F(MdiFixture, AMaximisedChildFillsTheClientAndItsButtonsMoveToTheMenuBar) {
  TChildForm* normal = NewChild("Normal");
  TChildForm* big = NewChild("Big");
  EXPECT_EQ(MenuBarButtons(), nullptr);
  big->SetWindowState(TWindowState::wsMaximized);
  EXPECT_EQ(big->WindowState(), TWindowState::wsMaximized);
  EXPECT_EQ(big->ClientOrigin(), Client()->ClientOrigin());
  EXPECT_EQ(big->ClientWidth(), Client()->ClientWidth());
  EXPECT_EQ(big->ClientHeight(), Client()->ClientHeight());
  TControl* buttons = MenuBarButtons();
  ASSERT_NE(buttons, nullptr);
  // The caption buttons are aligned to the right end of the menu bar.
  EXPECT_EQ(buttons->Align(), TAlign::alRight);

  // Activating another child hands the maximised state on.
  frame->Next();
  EXPECT_EQ(normal->WindowState(), TWindowState::wsMaximized);
  EXPECT_EQ(big->WindowState(), TWindowState::wsNormal);
  EXPECT_EQ(big->BoundsRect(), Rect(10, 10, 210, 160)) << "restored where it was";

  // The menu bar's restore button (the middle one).
  GuiTest::ClickAt(buttons, {16 + 8, buttons->ClientHeight() / 2});
  EXPECT_EQ(normal->WindowState(), TWindowState::wsNormal);
  EXPECT_EQ(MenuBarButtons(), nullptr);
}

TEST_F(MdiFixture, TheFrameHearsOfEveryChangeOfItsMaximisedChildAsOfAChangedFrame) {
  std::vector<unsigned> heard;  // the flags of the frame's WM_WINDOWPOSCHANGED
  const TWndMethod own = frame->WindowProc;
  frame->WindowProc = [&](TMessage& Message) {
    if (Message.Msg == WM_WINDOWPOSCHANGED) heard.push_back(AsWindowPos(Message).Flags);
    own(Message);
  };
  TChildForm* one = NewChild("One");
  NewChild("Two")->SetCaption("Renamed");
  EXPECT_TRUE(heard.empty()) << "no child is maximised";
  std::size_t before = heard.size();
  // heardMore compares the count last seen with the current one and records the current one: from
  // 0 with one new message, exchange returns 0, which is below 1.
  const auto heardMore = [&] { return std::exchange(before, heard.size()) < heard.size(); };

  frame->ActiveMDIChild()->SetWindowState(TWindowState::wsMaximized);
  EXPECT_TRUE(heardMore());
  frame->Next();  // hands the maximised state on
  EXPECT_TRUE(heardMore());
  // One holds the maximised state after Next, and renaming it alone reaches the frame with no
  // WM_WINDOWPOSCHANGED.
  one->SetCaption("Still maximised");
  EXPECT_FALSE(heardMore());
  one->SetWindowState(TWindowState::wsNormal);
  EXPECT_TRUE(heardMore());
  // Every message heard is a frame change only: no move, no resize, no change of order.
  for (const unsigned flags : heard) EXPECT_EQ(flags, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  frame->WindowProc = own;
}

TEST_F(MdiFixture, MinimisedChildrenLineUpAtTheBottomAndClosingMinimises) {
  TChildForm* first = NewChild("First");
  TChildForm* second = NewChild("Second");
  first->SetWindowState(TWindowState::wsMinimized);
  // Without an OnClose that sets caFree, closing a child minimises it.
  second->Close();
  EXPECT_EQ(second->WindowState(), TWindowState::wsMinimized);
  const int bottom = Client()->ClientHeight();
  const int iconHeight = MDICaptionHeight + 2 * MDIBorderWidth;
  // An icon is a caption between two borders high and MDIIconWidth wide, lined up from x = 0 along
  // the client's bottom.
  EXPECT_EQ(first->BoundsRect(), Rect(0, bottom - iconHeight, MDIIconWidth, bottom));
  EXPECT_EQ(second->BoundsRect(), Rect(MDIIconWidth, bottom - iconHeight, 2 * MDIIconWidth, bottom));
  first->SetWindowState(TWindowState::wsNormal);
  EXPECT_EQ(first->BoundsRect(), Rect(10, 10, 210, 160));
  // Once First is restored, Second moves from MDIIconWidth to 0.
  EXPECT_EQ(second->Left(), 0) << "the icons close ranks";

  second->OnClose = [](TObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
  // With caFree the close frees Second once the posted work runs.
  second->Close();
  GuiTest::ProcessEvents();
  EXPECT_EQ(frame->MDIChildCount(), 1);
}

TEST_F(MdiFixture, CascadeAndTilePlaceTheChildrenThatAreNotMinimised) {
  TChildForm* back = NewChild("Back");
  TChildForm* front = NewChild("Front");
  TChildForm* icon = NewChild("Icon");
  icon->SetWindowState(TWindowState::wsMinimized);
  // Minimising the active child made Front active.
  ASSERT_EQ(frame->ActiveMDIChild(), front) << "minimising the active child activates the next";
  const int width = Client()->ClientWidth();
  const int height = Client()->ClientHeight();
  // One cascade step is a border plus a caption; an icon is one more border tall.
  const int step = MDIBorderWidth + MDICaptionHeight;
  const int iconHeight = step + MDIBorderWidth;

  frame->Cascade();
  // Each cascaded child is sized width - step by height - step, the front one offset by one step.
  EXPECT_EQ(back->BoundsRect(), Rect(0, 0, width - step, height - step));
  EXPECT_EQ(front->BoundsRect(), Rect(step, step, width, height));

  frame->Tile();  // rows, the active one first, above the icons
  // The two rows share the height above the icons: for a height of 400 and icons 30 tall, each row
  // is (400 - 30) / 2 = 185.
  const int row = (height - iconHeight) / 2;
  EXPECT_EQ(front->BoundsRect(), Rect(0, 0, width, row));
  EXPECT_EQ(back->BoundsRect(), Rect(0, row, width, height - iconHeight));
  frame->SetTileMode(TTileMode::tbVertical);
  frame->Tile();
  // Vertical tiling splits the width in two and leaves the icons' height free at the bottom.
  EXPECT_EQ(front->BoundsRect(), Rect(0, 0, width / 2, height - iconHeight));
  EXPECT_EQ(back->BoundsRect(), Rect(width / 2, 0, width, height - iconHeight));
  EXPECT_EQ(icon->Top(), height - iconHeight);
}

TEST_F(MdiFixture, TheCaptionDragsMaximisesAndCloses) {
  TChildForm* child = NewChild("Child");
  const int captionY = -MDICaptionHeight / 2;
  // Dragging the caption by (30, 20) moves the child from (10, 10) to (40, 30) and keeps its size.
  GuiTest::MouseDown(child, {20, captionY});
  GuiTest::MouseMove(child, {50, captionY + 20});
  GuiTest::MouseUp(child, {50, captionY + 20});
  EXPECT_EQ(child->BoundsRect(), Rect(40, 30, 240, 180));

  GuiTest::DoubleClickAt(child, {20, captionY});
  EXPECT_EQ(child->WindowState(), TWindowState::wsMaximized);
  child->SetWindowState(TWindowState::wsNormal);
  // The close button sits at the right end of the caption.
  const int closeX = child->Width() - MDIBorderWidth - 2 - 8 - MDIBorderWidth;
  GuiTest::ClickAt(child, {closeX, captionY});
  // As with Close earlier, the close button minimises a child that has no caFree.
  EXPECT_EQ(child->WindowState(), TWindowState::wsMinimized);
}

// However the maximised child goes, the frame hears once of what is
// maximised after it: the next child, or none (its buttons leave the menu
// bar then).
struct MaximisedChildFreedRow {
  const char* Name;
  bool AnotherChild;
  // Free gets the child and the menu bar's buttons, found while the child is still maximised.
  void (*Free)(TChildForm* Child, TControl* MenuBarButtons);
};

struct MaximisedChildFreed : MdiFixture, testing::WithParamInterface<MaximisedChildFreedRow> {};

const MaximisedChildFreedRow kMaximisedChildFreedRows[] = {
    {"OnlyChildDeleted", false, [](TChildForm* Child, TControl*) { delete Child; }},
    {"OnlyChildClosedByTheMenuBarsCloseButton", false,
     [](TChildForm* Child, TControl* Buttons) {
       Child->OnClose = [](TObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
       // The close button is third, after two 16-pixel buttons and a 2-pixel gap, clicked 8 pixels
       // into it.
       GuiTest::ClickAt(Buttons, {2 * 16 + 2 + 8, Buttons->ClientHeight() / 2});
       GuiTest::ProcessEvents();
     }},
    {"OneOfTwoDeleted", true, [](TChildForm* Child, TControl*) { delete Child; }},
};

TEST_P(MaximisedChildFreed, TheFrameHearsOnceOfWhatIsMaximisedAfterIt) {
  // Other is made first, so Big, shown last, is active when maximised.
  if (GetParam().AnotherChild) NewChild("Other");
  TChildForm* big = NewChild("Big");
  big->SetWindowState(TWindowState::wsMaximized);
  ASSERT_NE(MenuBarButtons(), nullptr);
  int heard = 0;
  const TWndMethod own = frame->WindowProc;
  frame->WindowProc = [&](TMessage& Message) {
    if (Message.Msg == WM_WINDOWPOSCHANGED) ++heard;
    own(Message);
  };
  // Restores WindowProc even when an ASSERT ends the test early.
  const TScopeExit restore([&] { frame->WindowProc = own; });
  const TLiveGuard bigAlive(big);
  GetParam().Free(big, MenuBarButtons());
  ASSERT_FALSE(bigAlive);
  // Posted work from the freeing runs before the messages are counted.
  GuiTest::ProcessEvents();
  EXPECT_EQ(heard, 1);
  // With another child left it is maximised in turn and the buttons stay; otherwise they leave the
  // bar and no child is active.
  EXPECT_EQ(MenuBarButtons() != nullptr, GetParam().AnotherChild);
  EXPECT_EQ(frame->ActiveMDIChild() != nullptr, GetParam().AnotherChild);
}

// However a child goes, it has left its frame, window and all, before its
// OnDestroy: a handler there that asks for its window, or for the window of
// a control on it, is told there is none; no window is made for either
// outside the frame, and nothing is raised out of the child's freeing.
struct ChildAskedForItsWindowRow {
  const char* Name;
  // The frame comes by reference so the row that deletes it can null the fixture's pointer, and
  // the fixture's own delete then has nothing to free.
  void (*Free)(TChildForm* Child, TForm*& Frame);
};

struct ChildAskedForItsWindowAsItGoes : MdiFixture, testing::WithParamInterface<ChildAskedForItsWindowRow> {};

const ChildAskedForItsWindowRow kChildAskedForItsWindowRows[] = {
    {"Deleted", [](TChildForm* Child, TForm*&) { delete Child; }},
    {"ClosedToBeFreed",
     [](TChildForm* Child, TForm*&) {
       Child->OnClose = [](TObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
       Child->Close();
       GuiTest::ProcessEvents();
     }},
    {"Released",
     [](TChildForm* Child, TForm*&) {
       Child->Release();
       GuiTest::ProcessEvents();
     }},
    {"FreedWithTheFrame", [](TChildForm*, TForm*& Frame) { delete std::exchange(Frame, nullptr); }},
};

TEST_P(ChildAskedForItsWindowAsItGoes, IsToldItHasNone) {
  NewChild("Other");
  TChildForm* going = NewChild("Going");
  std::vector<String> asked;
  auto* field = new TCustomControl(going);
  field->SetParent(going);
  // The handler asks the going child and a control on it for a window; a null handle is logged as
  // "none", and any handle found allocated afterwards adds "a window made".
  going->OnDestroy = [&asked, going, field](TObject*) {
    for (TWinControl* control : {static_cast<TWinControl*>(going), static_cast<TWinControl*>(field)}) {
      const HWND handle = control->Handle();
      asked.push_back(handle ? "a window" : "none");
      if (control->HandleAllocated()) asked.push_back("a window made");
    }
  };
  const TLiveGuard alive(going);
  GetParam().Free(going, frame);
  ASSERT_FALSE(alive);
  // Both answers are "none" and no window was made for either.
  EXPECT_EQ(asked, (std::vector<String>{"none", "none"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, ChildAskedForItsWindowAsItGoes, testing::ValuesIn(kChildAskedForItsWindowRows),
                         [](const testing::TestParamInfo<ChildAskedForItsWindowRow>& Row) { return Row.param.Name; });

// The row's Name becomes the test name, so each name must be unique and usable as one.
INSTANTIATE_TEST_SUITE_P(Ways, MaximisedChildFreed, testing::ValuesIn(kMaximisedChildFreedRows),
                         [](const testing::TestParamInfo<MaximisedChildFreedRow>& Row) { return Row.param.Name; });

}  // namespace
