/*
 * Tests the toolbar's minimise, restore and close buttons for a maximised MDI child: where they
 * sit, when and in what colours they paint, how the mouse marks and fires them, and which single
 * toolbar hooks the MDI form's window procedure. The fixture builds the frame, a dock panel, a
 * one-item main menu, a full-size menu bar and a maximised child, in that order. It switches the
 * buttons on last. Painted fills Surface, which CountIn reads, so each pixel check follows a
 * Painted call. Invalidated is reset to zero before the step whose repaints a test counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <utility>

#include "components/office/OxDockPanel.h"
#include "components/office/OxToolBar.h"
#include "framework/controls/Forms.h"
#include "framework/controls/MdiFrame.h"
#include "framework/controls/Menus.h"
#include "framework/controls/Messages.h"
#include "framework/graphics/Bitmaps.h"
#include "support/GuiTestSupport.h"
#include "tests/components/office/OxToolBarTestSupport.h"

namespace {

using TMDIButton = TOxCustomToolBar::TMDIButton;

using TCountingToolBar = TCountingRepaints<TOxToolBar>;

// An MDI frame with a full-size menu bar in a dock panel along its top and
// one maximised child.
struct OxMDIButtons : testing::Test {
  TForm* Frame = nullptr;
  TOxDockPanel* Panel = nullptr;
  TCountingToolBar* Bar = nullptr;
  TMainMenu* Menu = nullptr;
  TMDIChildForm* Child = nullptr;
  // Holds only the last paint, so a count after a state change needs a fresh Painted.
  TBitmap Surface;

  OxMDIButtons() {
    Application->CreateForm(Frame);
    Frame->SetFormStyle(TFormStyle::fsMDIForm);
    Frame->SetBounds(0, 0, 640, 480);
    Panel = new TOxDockPanel(Frame);
    Panel->SetParent(Frame);
    Menu = new TMainMenu(Frame);
    auto* file = new TMenuItem(Frame);
    file->SetCaption("&File");
    Menu->Items()->Add(file);
    Bar = NewMenuBar();
    Frame->Show();
    Child = new TMDIChildForm(Frame);
    Child->Show();
    Child->SetWindowState(TWindowState::wsMaximized);
    // Switched on last: a bar that is not full size or has no menu does not keep the switch, so
    // NewMenuBar must already have set both.
    Bar->SetAutoMDIButtons(true);
  }
  // Panel, menu, bar and child are made with Frame as owner, so deleting it frees them; a test
  // deleting one itself nulls its pointer first.
  ~OxMDIButtons() override { delete Frame; }

  TCountingToolBar* NewMenuBar() {
    auto* bar = new TCountingToolBar(Frame);
    bar->SetParent(Panel);
    bar->SetFullSize(true);
    bar->SetMenu(Menu);
    return bar;
  }
  // Paints the toolbar onto a white bitmap of its size.
  TBitmap& Painted() { return PaintOnWhite(Bar, Surface); }
  // Right and bottom edges are excluded, so an 18x18 rect checks 324 pixels.
  int CountIn(const TRect& R, TColor Color) {
    int count = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x) count += Surface.Canvas()->Pixels(x, y) == Color;
    return count;
  }
  // Integer centre: Left 600 and Width 18 give X 609, inside the button.
  TPoint CentreOf(TMDIButton Button) const {
    const TRect r = Bar->MDIButtonRect(Button);
    return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
  }
};

}  // namespace

TEST_F(OxMDIButtons, TheThreeButtonsShowAtTheFarEndOnlyWhileTheChildIsMaximised) {
  const TRect close = Bar->MDIButtonRect(TMDIButton::mbClose);
  // Buttons are 18 square, centred across the bar but at least 2 from its top: a 26-high bar gives
  // (26-18)/2 = 4.
  const int top = std::max(2, (Bar->Height() - 18) / 2);
  EXPECT_EQ(close, Bounds(Bar->Width() - 21, top, 18, 18));
  // Each step left is 19, an 18-wide button plus a one-pixel gap, so minimise starts 38 left of
  // close and the three span 56 pixels.
  EXPECT_EQ(Bar->MDIButtonRect(TMDIButton::mbRestore), Bounds(close.Left - 19, top, 18, 18));
  EXPECT_EQ(Bar->MDIButtonRect(TMDIButton::mbMinimize), Bounds(close.Left - 38, top, 18, 18));

  Painted();
  EXPECT_TRUE(Bar->MDIButtonsShown());
  for (const TMDIButton button : {TMDIButton::mbMinimize, TMDIButton::mbRestore, TMDIButton::mbClose})
    EXPECT_GT(CountIn(Bar->MDIButtonRect(button), clBlack), 8) << static_cast<int>(button);

  // The frame's changed window asks the bar to repaint, which then finds no
  // maximised child.
  Bar->Invalidated = 0;
  Child->SetWindowState(TWindowState::wsNormal);
  // Exactly one invalidation, caused by the frame's window message reaching the bar through the
  // hooked procedure.
  EXPECT_EQ(Bar->Invalidated, 1);
  Painted();
  EXPECT_FALSE(Bar->MDIButtonsShown());
  EXPECT_EQ(CountIn(Bounds(close.Left - 38, top, 56, 18), clBlack), 0);
}

// The child going leaves the frame with none maximised: the bar hears of
// it through the frame's changed window, repaints and shows no buttons.
TEST_F(OxMDIButtons, FreeingTheMaximisedChildTakesTheButtonsAway) {
  const TRect close = Bar->MDIButtonRect(TMDIButton::mbClose);
  Painted();
  ASSERT_TRUE(Bar->MDIButtonsShown());
  Bar->Invalidated = 0;
  // std::exchange nulls Child before the delete, so the fixture keeps no freed pointer.
  delete std::exchange(Child, nullptr);
  EXPECT_EQ(Bar->Invalidated, 1);
  Painted();
  EXPECT_FALSE(Bar->MDIButtonsShown());
  EXPECT_EQ(CountIn(Bounds(close.Left - 38, close.Top, 56, 18), clBlack), 0);
}

TEST_F(OxMDIButtons, OnAVerticalBarTheButtonsStackUpFromTheBottom) {
  // A menu without items: no menu button shares the short bar's room.
  Bar->SetMenu(new TMainMenu(Frame));
  // Docking the panel on the left turns the bar vertical; the buttons keep their 19-pixel steps
  // but run upward from the bottom, centred across the width.
  Panel->SetAlign(TDockAlign::daLeft);
  ASSERT_TRUE(Bar->IsVertical());
  ASSERT_EQ(Bar->GetItemCount(), 0);
  const int left = std::max(2, (Bar->Width() - 18) / 2);
  const TRect close = Bar->MDIButtonRect(TMDIButton::mbClose);
  EXPECT_EQ(close, Bounds(left, Bar->Height() - 21, 18, 18));
  EXPECT_EQ(Bar->MDIButtonRect(TMDIButton::mbRestore), Bounds(left, close.Top - 19, 18, 18));
  const TRect minimize = Bar->MDIButtonRect(TMDIButton::mbMinimize);
  EXPECT_EQ(minimize, Bounds(left, close.Top - 38, 18, 18));
  Painted();
  // The bar turned: two pixels wide, six high, five pixels in from the left.
  EXPECT_EQ(CountIn(Bounds(minimize.Left + 5, minimize.Top + 6, 2, 6), clBlack), 12);
  EXPECT_EQ(CountIn(minimize, clBlack), 12);
}

TEST_F(OxMDIButtons, GlyphsAreGreyForWhatTheChildCannotDoAndAChildWithoutSystemMenuHasNoButtons) {
  // With only the system menu icon, the child can neither minimise nor maximise, so those glyphs
  // paint mid-grey while close stays black.
  Child->SetBorderIcons(TBorderIcons{TBorderIcon::biSystemMenu});
  Painted();
  for (const TMDIButton button : {TMDIButton::mbMinimize, TMDIButton::mbRestore}) {
    EXPECT_EQ(CountIn(Bar->MDIButtonRect(button), clBlack), 0) << static_cast<int>(button);
    EXPECT_GT(CountIn(Bar->MDIButtonRect(button), RGB(128, 128, 128)), 8) << static_cast<int>(button);
  }
  EXPECT_GT(CountIn(Bar->MDIButtonRect(TMDIButton::mbClose), clBlack), 8);

  Child->SetBorderIcons(TBorderIcons{});
  // With no system menu there are no buttons: the close rect is empty, and the bar's last 80
  // pixels, more than the 59 the buttons take from the right edge, hold no black.
  EXPECT_TRUE(Bar->MDIButtonRect(TMDIButton::mbClose).IsEmpty());
  Painted();
  EXPECT_EQ(CountIn(TRect{Bar->Width() - 80, 0, Bar->Width(), Bar->Height()}, clBlack), 0);
}

TEST_F(OxMDIButtons, HoveringAndPressingMarkOneButtonAndPaintItsFace) {
  const TPoint restore = CentreOf(TMDIButton::mbRestore);
  GuiTest::MouseMove(Bar, restore);
  EXPECT_TRUE(Bar->MDIButtonHot(TMDIButton::mbRestore));
  const TButtonAppearance* look = Bar->CurrentStyler()->ButtonAppearance();
  Painted();
  // A point 7 left of and 7 below the centre is still on the 18-pixel face but off the glyph, so
  // it shows the styler's hot colour.
  EXPECT_EQ(Surface.Canvas()->Pixels(restore.X - 7, restore.Y + 7), look->ColorHot());

  GuiTest::MouseMove(Bar, CentreOf(TMDIButton::mbClose));
  EXPECT_FALSE(Bar->MDIButtonHot(TMDIButton::mbRestore));
  EXPECT_TRUE(Bar->MDIButtonHot(TMDIButton::mbClose));

  GuiTest::MouseDown(Bar, CentreOf(TMDIButton::mbClose));
  EXPECT_TRUE(Bar->MDIButtonPressed(TMDIButton::mbClose));
  const TPoint close = CentreOf(TMDIButton::mbClose);
  Painted();
  EXPECT_EQ(Surface.Canvas()->Pixels(close.X - 7, close.Y + 7), look->ColorDown());
  GuiTest::MouseUp(Bar, CentreOf(TMDIButton::mbClose));
  // Releasing clears both the pressed and the hot mark, though the pointer is still over close.
  EXPECT_FALSE(Bar->MDIButtonPressed(TMDIButton::mbClose));
  EXPECT_FALSE(Bar->MDIButtonHot(TMDIButton::mbClose));

  GuiTest::MouseMove(Bar, CentreOf(TMDIButton::mbMinimize));
  GuiTest::MouseLeaveAll();
  EXPECT_FALSE(Bar->MDIButtonHot(TMDIButton::mbMinimize));
}

TEST_F(OxMDIButtons, ReleasingActsOnTheActiveChild) {
  struct Case {
    const char* Name;
    TMDIButton Pressed;
    bool ReleasedAway;  // at the bar's start, away from every button
    TBorderIcons Icons;
    TWindowState State;  // the child's state afterwards
    int Closed;
  };
  const TBorderIcons all{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize};
  // Close fires only when released over itself; a button whose border icon is missing changes
  // nothing and the child stays maximised.
  const Case cases[] = {
      {"close over close", TMDIButton::mbClose, false, all, TWindowState::wsMaximized, 1},
      {"close released away", TMDIButton::mbClose, true, all, TWindowState::wsMaximized, 0},
      {"restore released away", TMDIButton::mbRestore, true, all, TWindowState::wsNormal, 0},
      {"restore without maximise", TMDIButton::mbRestore, false, {TBorderIcon::biSystemMenu}, TWindowState::wsMaximized, 0},
      {"minimise", TMDIButton::mbMinimize, false, all, TWindowState::wsMinimized, 0},
      {"minimise without minimise", TMDIButton::mbMinimize, false, {TBorderIcon::biSystemMenu}, TWindowState::wsMaximized, 0},
  };
  for (const Case& c : cases) {
    Child->SetBorderIcons(c.Icons);
    // Each case starts from a maximised child with a zeroed close count, painting first so the
    // button rects match that state.
    Child->SetWindowState(TWindowState::wsMaximized);
    Child->Closed = 0;
    Painted();
    GuiTest::MouseDown(Bar, CentreOf(c.Pressed));
    GuiTest::MouseUp(Bar, c.ReleasedAway ? TPoint{5, 5} : CentreOf(c.Pressed));
    EXPECT_EQ(Child->WindowState(), c.State) << c.Name;
    EXPECT_EQ(Child->Closed, c.Closed) << c.Name;
  }
}

TEST_F(OxMDIButtons, NothingActsOnAChildThatIsNoLongerMaximised) {
  GuiTest::MouseDown(Bar, CentreOf(TMDIButton::mbMinimize));
  // The state changes between press and release, so the release must act on nothing and leave the
  // child normal rather than minimised.
  Child->SetWindowState(TWindowState::wsNormal);
  GuiTest::MouseUp(Bar, CentreOf(TMDIButton::mbMinimize));
  EXPECT_EQ(Child->WindowState(), TWindowState::wsNormal);
}

TEST_F(OxMDIButtons, OnlyAFullSizeMenuBarKeepsTheButtonsSwitchedOn) {
  struct Case {
    const char* Name;
    bool FullSize;
    bool WithMenu;
    bool Kept;
  };
  const Case cases[] = {{"full-size menu bar", true, true, true},
                        {"no menu", true, false, false},
                        {"not full size", false, true, false}};
  for (const Case& c : cases) {
    // NewMenuBar makes a full-size bar with the menu; each case overrides both before switching
    // on, and deletes the bar so the next case starts without it.
    TOxToolBar* bar = NewMenuBar();
    bar->SetFullSize(c.FullSize);
    bar->SetMenu(c.WithMenu ? Menu : nullptr);
    bar->SetAutoMDIButtons(true);
    EXPECT_EQ(bar->AutoMDIButtons(), c.Kept) << c.Name;
    delete bar;
  }
}

TEST_F(OxMDIButtons, OneToolBarAtATimeWatchesTheFormWindowUntilItGoes) {
  EXPECT_EQ(TOxCustomToolBar::MDIToolBar(), Bar);
  // Another bar on the same, already watched form neither takes the watch
  // nor, switched off, ends it.
  TOxToolBar* other = NewMenuBar();
  other->SetAutoMDIButtons(true);
  EXPECT_TRUE(other->AutoMDIButtons());
  EXPECT_EQ(TOxCustomToolBar::MDIToolBar(), Bar);
  other->SetAutoMDIButtons(false);
  EXPECT_EQ(TOxCustomToolBar::MDIToolBar(), Bar);

  // Switched off, the holder gives the form its window procedure back.
  const std::type_info& watched = Frame->WindowProc.target_type();
  Bar->SetAutoMDIButtons(false);
  EXPECT_EQ(TOxCustomToolBar::MDIToolBar(), nullptr);
  EXPECT_NE(Frame->WindowProc.target_type(), watched);
  const std::type_info& own = Frame->WindowProc.target_type();

  // Freed, the holder does too: the frame's messages no longer reach it.
  other->SetAutoMDIButtons(true);
  EXPECT_EQ(TOxCustomToolBar::MDIToolBar(), other);
  delete other;
  EXPECT_EQ(TOxCustomToolBar::MDIToolBar(), nullptr);
  EXPECT_EQ(Frame->WindowProc.target_type(), own);
  // These send the frame messages after the holder is freed, which must not reach the deleted bar.
  Frame->SetBounds(0, 0, 600, 400);
  Child->SetWindowState(TWindowState::wsNormal);
}

TEST_F(OxMDIButtons, AnotherFormTakesTheWatchOverAndAFormFreedFirstLeavesItBehind) {
  const std::type_info& watched = Frame->WindowProc.target_type();
  auto* form = new TForm(nullptr);
  auto* panel = new TOxDockPanel(form);
  panel->SetParent(form);
  auto* bar = new TOxToolBar(nullptr);
  bar->SetParent(panel);
  bar->SetFullSize(true);
  bar->SetMenu(Menu);
  bar->SetAutoMDIButtons(true);
  ASSERT_EQ(TOxCustomToolBar::MDIToolBar(), bar);
  EXPECT_NE(Frame->WindowProc.target_type(), watched) << "the frame is given its own procedure back";
  // The bar leaves the form before the form is deleted, so the watch ends because the watched form
  // went, not the bar.
  bar->SetParent(nullptr);
  delete form;
  EXPECT_EQ(TOxCustomToolBar::MDIToolBar(), nullptr);
  delete bar;
}

TEST_F(OxMDIButtons, AToolBarBeingLoadedTakesTheWatchOnceLoaded) {
  Bar->SetAutoMDIButtons(false);
  auto* bar = new TOxToolBar(Frame);
  // While loading, the switch is held rather than refused, though full size and menu come after
  // it; EndLoading then checks them and takes the watch.
  bar->BeginLoading();
  // In the resource's order: the switch comes before the menu.
  bar->SetAutoMDIButtons(true);
  bar->SetParent(Panel);
  bar->SetFullSize(true);
  bar->SetMenu(Menu);
  EXPECT_EQ(TOxCustomToolBar::MDIToolBar(), nullptr);
  bar->EndLoading();
  EXPECT_EQ(TOxCustomToolBar::MDIToolBar(), bar);
  EXPECT_TRUE(bar->AutoMDIButtons());
}
