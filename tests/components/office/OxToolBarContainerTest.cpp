/*
 * Tests a container placed on an office toolbar: it hands that toolbar to the buttons inside it,
 * lets the toolbar's styler decide its frame line only while a toolbar is set, and paints a frame
 * with a gap for a black caption. The fixture builds a shown form holding a toolbar, and a
 * container with a toolbar button and a glow button inside it. Each test then attaches the toolbar
 * with SetToolBar and checks the children, the line settings or the painted pixels. A last test
 * reads a form with an Office styler and checks that a scheme changed at run time reaches a glow
 * button inside the container as it does one beside it.
 */
#include "components/office/OxToolBarContainer.h"

#include <gtest/gtest.h>

#include <memory>

#include "components/office/OxGlowButton.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "components/office/OxToolBarStylers.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/Messages.h"
#include "framework/graphics/ImgList.h"

namespace {

// A container on a toolbar of a shown form, holding a toolbar button and a
// glow button.
struct OxToolBarContainerTest : testing::Test {
  // The form owns every control made below, so freeing the form at the end of each test frees them
  // all; the raw pointers are never deleted on their own.
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TOxToolBar* toolBar = new TOxToolBar(form.get());
  TOxToolBarContainer* container = new TOxToolBarContainer(form.get());
  TOxToolBarButton* button = new TOxToolBarButton(form.get());
  TOxGlowButton* glow = new TOxGlowButton(form.get());

  // The button and glow button enter the container before any toolbar is attached. The first test
  // relies on that to check that SetToolBar reaches children already inside.
  OxToolBarContainerTest() {
    form->SetBounds(100, 100, 400, 120);
    static_cast<TControl*>(toolBar)->SetParent(form.get());
    container->SetParent(form.get());
    container->SetBounds(10, 10, 120, 60);
    static_cast<TControl*>(button)->SetParent(container);
    glow->SetParent(container);
    form->Show();
  }

  // The container painted on a white surface of its size.
  void Paint(TBitmap& Surface) {
    // The bitmap is sized and filled white first, so any pixel the container leaves unpainted
    // reads as clWhite. The canvas passed in WPARAM makes WM_PAINT draw onto the bitmap instead of
    // the window.
    Surface.SetSize(container->Width(), container->Height());
    Surface.Canvas()->Brush()->SetColor(clWhite);
    Surface.Canvas()->FillRect(Rect(0, 0, container->Width(), container->Height()));
    container->Perform(WM_PAINT, reinterpret_cast<WPARAM>(Surface.Canvas()));
  }
};

TEST_F(OxToolBarContainerTest, TheControlsInsideBelongToTheContainersToolBar) {
  container->SetToolBar(toolBar);
  EXPECT_EQ(button->OxToolBar(), toolBar);
  EXPECT_EQ(glow->OwnerToolBar(), toolBar);
  EXPECT_TRUE(glow->OnToolBarKeyDown) << "its keys go to the toolbar's keyboard handling on pages";
  // A glow button parented after SetToolBar must take the toolbar from the container as it enters.
  auto* later = new TOxGlowButton(form.get());
  later->SetParent(container);
  EXPECT_EQ(later->OwnerToolBar(), toolBar) << "a glow button put in later gets the toolbar too";
  EXPECT_TRUE(later->OnToolBarKeyDown);
  // Clearing the toolbar takes it back from the children too.
  container->SetToolBar(nullptr);
  EXPECT_EQ(button->OxToolBar(), nullptr);
}

// A toolbar button that shows which styler it paints with.
class TProbeButton : public TOxToolBarButton {
public:
  using TOxToolBarButton::TOxToolBarButton;
  using TOxCustomToolBarButton::ToolBarStyler;
};

// As a form read makes it: the container knows its toolbar before the
// button is read into it.
TEST_F(OxToolBarContainerTest, AButtonPutInLaterTakesTheToolBarsLookImagesAndHotState) {
  // Images of 16 by 16 on the toolbar. Index 0 is set before parenting, so the button is measured
  // as it enters the container: 16 plus 4 on each side gives a width of 24.
  TImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  toolBar->SetImages(&images);
  container->SetToolBar(toolBar);
  auto* later = new TProbeButton(form.get());
  later->SetImageIndex(0);
  static_cast<TControl*>(later)->SetParent(container);
  EXPECT_EQ(later->OxToolBar(), toolBar);
  EXPECT_EQ(later->ToolBarStyler(), toolBar->CurrentStyler());
  int index = -1;
  EXPECT_EQ(later->CurrentImages(index), &images);
  EXPECT_EQ(later->Width(), 16 + 2 * 4) << "measured by the toolbar's images";
  // A move to (3, 3) lies inside the button and makes it hot. MouseLeaveAll then clears the hover.
  GuiTest::MouseMove(later, {3, 3});
  EXPECT_TRUE(later->GetHotState());
  GuiTest::MouseLeaveAll();
  // Cleared before the stack image list is freed, so the toolbar keeps no pointer to it.
  toolBar->SetImages(nullptr);
}

TEST_F(OxToolBarContainerTest, TheStylerDecidesTheLineOnlyWhileAToolBarIsSet) {
  container->SetLineColor(clRed);
  container->SetLine3D(false);
  EXPECT_EQ(container->EffectiveLineColor(), clRed) << "no toolbar yet: its own line";
  container->SetToolBar(toolBar);
  TContainerAppearance* styled = toolBar->CurrentStyler()->ContainerAppearance();
  styled->SetLineColor(clBlue);
  EXPECT_EQ(container->EffectiveLineColor(), clBlue);
  EXPECT_EQ(container->EffectiveLine3D(), styled->Line3D());
  // With its parent styler switched off, the container uses its own red line again although the
  // toolbar is still set.
  container->SetParentStyler(false);
  EXPECT_EQ(container->EffectiveLineColor(), clRed);
}

// Parent styler off, so the red line set here is the one painted.
TEST_F(OxToolBarContainerTest, TheFrameLeavesAGapForTheBlackCaptionAndNoneWithoutALineColour) {
  container->SetParentStyler(false);
  container->SetLineColor(clRed);
  TBitmap surface;
  Paint(surface);
  const int top = 4;  // the inset and 2 more
  EXPECT_EQ(surface.Canvas()->Pixels(20, top), clRed) << "an unbroken top line without a caption";
  EXPECT_EQ(surface.Canvas()->Pixels(20, top + 1), clWhite) << "the 3D line under it";
  // Side lines. With a width of 120, the right line is at x 118 and its 3D highlight at x 119.
  EXPECT_EQ(surface.Canvas()->Pixels(0, 30), clRed);
  EXPECT_EQ(surface.Canvas()->Pixels(container->Width() - 2, 30), clRed);
  EXPECT_EQ(surface.Canvas()->Pixels(container->Width() - 1, 30), clWhite);
  // A caption breaks the top line. At x 5 the line is still red, while at x 20 the gap leaves it
  // out.
  container->SetCaption("Group");
  Paint(surface);
  EXPECT_EQ(surface.Canvas()->Pixels(5, top), clRed);
  EXPECT_NE(surface.Canvas()->Pixels(20, top), clRed) << "the caption's gap";
  // The caption's black text is searched for in x 10 to 39 and y 0 to 13.
  bool black = false;
  for (int x = 10; x < 40; ++x)
    for (int y = 0; y < 14; ++y) black = black || surface.Canvas()->Pixels(x, y) == clBlack;
  EXPECT_TRUE(black) << "the caption is black";
  // With clNone no line is drawn at all. The whole top row must match what the yellow form shows
  // through the container.
  container->SetLineColor(clNone);
  form->SetColor(clYellow);
  Paint(surface);
  const TColor behind = surface.Canvas()->Pixels(60, 30);  // what the parent shows
  EXPECT_EQ(behind, clYellow) << "the container shows its parent";
  for (int x = 0; x < container->Width(); ++x) ASSERT_EQ(surface.Canvas()->Pixels(x, top), behind);
}

// A form read with an Office styler, a glow button on its toolbar and one in
// a container on it: a scheme the program picks at run time reaches both.
TEST(OxToolBarContainerStyle, ASchemeChangedAtRunTimeReachesTheGlowButtonsInside) {
  // The controls are made while the form is loading, as a form read makes them, so the styler's
  // scheme reaches them when EndLoading runs.
  TForm form(nullptr);
  form.BeginLoading();
  auto* styler = new TOxToolBarOfficeStyler(&form);
  auto* toolBar = new TOxToolBar(&form);
  static_cast<TControl*>(toolBar)->SetParent(&form);
  toolBar->SetToolBarStyler(styler);
  toolBar->SetBounds(0, 0, 300, 40);
  auto* container = new TOxToolBarContainer(&form);
  container->SetParent(toolBar);
  container->SetToolBar(toolBar);
  container->SetBounds(100, 2, 90, 36);
  // Each glow button is checked and down, so its face is painted in the scheme's colours and the
  // sampled pixel follows the scheme.
  const auto glowOn = [&form](TWinControl* Parent) {
    auto* glow = new TOxGlowButton(&form);
    glow->SetCaption("Go");
    glow->SetParent(Parent);
    glow->SetBounds(4, 6, 60, 24);
    // Checked, as its face is painted in the scheme's colours.
    glow->SetStyle(TOxButtonStyle::bsCheck);
    glow->SetDown(true);
    return glow;
  };
  TOxGlowButton* beside = glowOn(toolBar);
  TOxGlowButton* inside = glowOn(container);
  form.EndLoading();
  form.SetBounds(100, 100, 400, 120);
  form.Show();
  const auto face = [](TOxGlowButton* Glow) {
    TBitmap shot;
    GuiTest::Snapshot(Glow, shot);
    // The sample is the middle column at row 6 of a snapshot of the button.
    return shot.Canvas()->Pixels(Glow->Width() / 2, 6);
  };
  const TColor office2003 = face(beside);
  ASSERT_EQ(face(inside), office2003) << "both took the scheme when the form was read";
  // Switching the styler to the Windows XP scheme must change the face beside the container, and
  // the face inside must follow it.
  styler->SetStyle(TToolBarStyle::bsWindowsXP);
  ASSERT_NE(face(beside), office2003);
  EXPECT_EQ(face(inside), face(beside));
}

}  // namespace
