/*
 * Tests toolbars placed on the active page of an Office pager that carries a toolbar styler. They
 * check which appearance paints a toolbar: the styler's own, the shared group appearance, or a tab
 * group's own. They also check caption and body fades, a toolbar's place in the page's row and the
 * row's layout after hiding or freeing one, the caption indicator's pictures, and the cut corners.
 * Each paint check paints a toolbar onto a white bitmap and reads single pixels: one in the
 * 16-pixel caption strip and one in the body below it.
 */
#include <gtest/gtest.h>

#include "components/office/OxCompactWindow.h"
#include "components/office/OxToolBarContainer.h"
#include "components/office/OxToolBarStylers.h"
#include "framework/controls/StdCtrls.h"
#include "framework/core/Streams.h"
#include "support/ProcessUntil.h"
#include "tests/components/office/OxToolBarTestSupport.h"
#include "tests/components/office/ToolBarOnPageFixture.h"

namespace {

// Toolbars on the active page, dressed by a styler whose colours are all
// plain fills that no scheme uses, so that a pixel tells which one painted.
struct OxPageToolBar : OxToolBarOnPage {
  // Has no owner, and is detached from the pager in the destructor so the pager does not keep a
  // pointer to a styler that is being destroyed.
  TOxToolBarOfficeStyler Styler{nullptr};
  TBitmap Surface;

  OxPageToolBar() {
    // Borders and hot colours are clNone, so the sampled pixels show only a fill.
    Styler.SetBorderColor(clNone);
    Styler.SetBorderColorHot(clNone);
    SetCaptionLook(Styler.CaptionAppearance(), clRed);
    SetBody(Styler.Color(), clMaroon);
    SetBody(Styler.ColorHot(), clNone);
    // Set last, once every colour above is in place, so the pager takes the finished look.
    Pager->SetToolBarStyler(&Styler);
  }
  ~OxPageToolBar() override { Pager->SetToolBarStyler(nullptr); }

  // A caption look with one flat colour and no border. The hot colour stays clNone unless a test
  // passes one.
  static void SetCaptionLook(TCaptionAppearance* Look, TColor Color, TColor Hot = clNone) {
    Look->SetCaptionColor(Color);
    Look->SetCaptionColorTo(clNone);
    Look->SetCaptionBorderColor(clNone);
    Look->SetCaptionColorHot(Hot);
    Look->SetCaptionColorHotTo(clNone);
    Look->SetCaptionBorderColorHot(clNone);
  }
  // A one-colour body: ColorTo set to clNone turns the gradient off.
  static void SetBody(TGradientBackground* Body, TColor Color) {
    Body->SetColor(Color);
    Body->SetColorTo(clNone);
  }
  // A loaded toolbar showing its caption strip (16 pixels) over its body.
  template <class TBar = TOxToolBar>
  TBar* CaptionedBar(const String& Name) {
    TBar* bar = Bar<TBar>(Name);
    // An empty caption means no text lands on the sampled pixels.
    bar->SetCaption("");
    bar->SetShowCaption(true);
    return bar;
  }
  // The point (30, 8) lies in the middle of the 16-pixel caption strip. BodyPixel's point (30, 30)
  // lies below the strip.
  TColor CaptionPixel(TControl* Bar) { return PaintOnWhite(Bar, Surface).Canvas()->Pixels(30, 8); }
  TColor BodyPixel(TControl* Bar) { return PaintOnWhite(Bar, Surface).Canvas()->Pixels(30, 30); }
};

TEST_F(OxPageToolBar, AToolBarUnderAGroupedTabOfTheActivePageTakesTheGroupsColours) {
  // A second page gives a case where the toolbar's page is not the active one.
  TOxPage* other = AddPage("Other");
  TGroupAppearance* shared = Styler.GroupAppearance();
  // Lime and green mark the styler's shared group appearance, and aqua and teal mark the tab
  // group's own appearance. A pixel's colour therefore tells which of the three looks painted it.
  SetCaptionLook(shared->CaptionAppearance(), clLime);
  SetBody(shared->ToolBarAppearance()->Color(), clGreen);
  TTabGroupItem* group = Pager->TabGroups()->Add();
  SetCaptionLook(group->GroupAppearance()->CaptionAppearance(), clAqua);
  SetBody(group->GroupAppearance()->ToolBarAppearance()->Color(), clTeal);
  TOxToolBar* bar = CaptionedBar("Bar");
  struct TCase {
    int GroupedTab;
    bool DefaultAppearance;
    TOxPage* Active;
    TColor Caption, Body;
  };
  // The group's colours apply only when the group covers tab 0 and this page is active.
  // DefaultAppearance picks the shared look over the group's own. Otherwise the styler's red and
  // maroon paint.
  const TCase cases[] = {{0, true, Page, clLime, clGreen},
                         {0, false, Page, clAqua, clTeal},
                         {1, true, Page, clRed, clMaroon},  // the group holds another tab
                         {0, true, other, clRed, clMaroon}};  // the page is not the active one
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.GroupedTab << " " << c.DefaultAppearance << " " << c.Active->Caption());
    // Start and end are both set to the same index, so the group covers exactly one tab.
    group->SetTabIndexStart(c.GroupedTab);
    group->SetTabIndexEnd(c.GroupedTab);
    group->SetDefaultAppearance(c.DefaultAppearance);
    Pager->SetActivePage(c.Active);
    EXPECT_EQ(CaptionPixel(bar), c.Caption);
    EXPECT_EQ(BodyPixel(bar), c.Body);
  }
  // The expanded copy in the compact window paints as the toolbar it stands for.
  group->SetTabIndexStart(0);
  group->SetTabIndexEnd(0);
  Pager->SetActivePage(Page);
  Button(bar, "");
  // Compacting makes an expanded copy in the compact window. The copy must show the shared group
  // colours of the toolbar it stands for.
  bar->SetCompacted(true);
  TOxCustomToolBar* copy = bar->CompactWindow()->OxToolBar();
  ASSERT_TRUE(copy->ShowCaption());
  EXPECT_EQ(CaptionPixel(copy), clLime);
  EXPECT_EQ(BodyPixel(copy), clGreen);
  bar->SetCompacted(false);
}

// The pointer's coming and going fades the caption and body between their
// colours at the glow buttons' pace, repainting what shows through.
TEST_F(OxPageToolBar, ThePointerFadesTheCaptionAndBodyInAndOut) {
  // Caption and body run from blue at rest to yellow when hot, so a pixel that is neither is
  // caught mid-fade.
  SetCaptionLook(Styler.CaptionAppearance(), clBlue, clYellow);
  SetBody(Styler.Color(), clBlue);
  SetBody(Styler.ColorHot(), clYellow);
  // The children below are a glow button, a label, a container, and a glow button inside that
  // container. Each counts its invalidations, so the test can see that the fade repaints what
  // shows through the toolbar.
  auto* bar = CaptionedBar<TCountingRepaints<TOxToolBar>>("Bar");
  auto* glow = new TCountingRepaints<TOxGlowButton>(Form.get());
  glow->SetParent(bar);
  auto* label = new TCountingRepaints<TLabel>(Form.get());
  label->SetParent(bar);
  auto* container = new TCountingRepaints<TOxToolBarContainer>(Form.get());
  container->SetParent(bar);
  auto* inner = new TCountingRepaints<TOxGlowButton>(Form.get());
  inner->SetParent(container);
  // A pixel is counted as between blue and yellow when both its red and blue channels are strictly
  // between 0 and 255.
  const auto between = [](TColor Pixel) {
    const int red = GetRValue(Pixel), blue = GetBValue(Pixel);
    return red > 0 && red < 255 && blue > 0 && blue < 255;
  };
  const auto fades = [&](TColor From, TColor To) {
    EXPECT_EQ(CaptionPixel(bar), From) << "the fade starts where the colours stand";
    EXPECT_EQ(BodyPixel(bar), From);
    // The body is polled with ProcessUntil until it is part-way. The caption must then be mid-fade
    // too, and each must finally reach the target colour.
    EXPECT_TRUE(testing_support::ProcessUntil([&] { return between(BodyPixel(bar)); })) << "half-way";
    EXPECT_TRUE(between(CaptionPixel(bar)));
    EXPECT_TRUE(testing_support::ProcessUntil([&] { return BodyPixel(bar) == To; }));
    EXPECT_TRUE(testing_support::ProcessUntil([&] { return CaptionPixel(bar) == To; }));
  };
  bar->Perform(CM_MOUSEENTER);
  fades(clBlue, clYellow);
  // At least 4 invalidations for each, including the button nested in the container.
  for (TCountingRepaints<TOxGlowButton>* button : {glow, inner}) EXPECT_GE(button->Invalidated, 4);
  EXPECT_GE(label->Invalidated, 4) << "a control with a Transparent property repaints with the toolbar";
  EXPECT_GE(container->Invalidated, 4);
  bar->Perform(CM_MOUSELEAVE);
  fades(clYellow, clBlue);
}

TEST_F(OxPageToolBar, ToolBarIndexIsTheToolBarsPlaceInThePagesRow) {
  TOxToolBar* a = Bar("A");
  TOxToolBar* b = Bar("B");
  TOxToolBar* c = Bar("C");
  EXPECT_EQ(b->ToolBarIndex(), 1);
  struct TCase {
    TOxToolBar* Moved;
    int Written;
    std::vector<TOxToolBar*> Row;
  };
  // Each case moves one toolbar and gives the expected row. Index 0 puts C first. Index 99 sends
  // it to the end. Index -5 behaves like 0. Moving B back to 1 restores A, B, C.
  const TCase cases[] = {{c, 0, {c, a, b}}, {c, 99, {a, b, c}}, {b, -5, {b, a, c}}, {b, 1, {a, b, c}}};
  for (const TCase& t : cases) {
    SCOPED_TRACE(testing::Message() << t.Moved->Name() << " to " << t.Written);
    t.Moved->SetToolBarIndex(t.Written);
    // The row begins at x = 3, and each toolbar starts 3 pixels after the previous one ends.
    int left = 3;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Page->GetToolBar(i), t.Row[i]);
      EXPECT_EQ(t.Row[i]->ToolBarIndex(), i);
      EXPECT_EQ(t.Row[i]->Left(), left) << "the page lays the row out again";
      left += t.Row[i]->Width() + 3;
    }
  }
  // A toolbar placed directly on the form, not on a page, reports index -1, ignores
  // SetToolBarIndex and leaves the page's row alone.
  auto* loose = new TOxToolBar(Form.get());
  loose->SetParent(Form.get());
  loose->SetToolBarIndex(0);
  EXPECT_EQ(loose->ToolBarIndex(), -1);
  EXPECT_EQ(Page->GetToolBar(0), a);
}

TEST_F(OxPageToolBar, HidingOrShowingAToolBarClosesOrOpensItsGapInTheRow) {
  Bar("A");
  TOxToolBar* b = Bar("B");
  TOxToolBar* c = Bar("C");
  // While B is hidden, C takes B's old left. When B is shown again, it gets that left back and C
  // moves 3 pixels past B's right edge.
  const int gap = b->Left();
  b->Hide();
  EXPECT_EQ(c->Left(), gap);
  b->Show();
  EXPECT_EQ(b->Left(), gap);
  EXPECT_EQ(c->Left(), gap + b->Width() + 3);
}

TEST_F(OxPageToolBar, AFreedToolBarLeavesThePagesRow) {
  TOxToolBar* a = Bar("A");
  TOxToolBar* b = Bar("B");
  TOxToolBar* c = Bar("C");
  // Deleting B drops the page's count to 2, and C moves up to index 1. The row closes the gap only
  // after ArrangeToolBars is called.
  delete b;
  ASSERT_EQ(Page->GetToolBarCount(), 2);
  EXPECT_EQ(Page->GetToolBar(1), c);
  Page->ArrangeToolBars();
  EXPECT_EQ(c->Left(), a->Left() + a->Width() + 3);
}

TEST_F(OxPageToolBar, TheCaptionIndicatorShowsThePagersOptionPictures) {
  // The pager's picture is red, the bar's own picture lime and the bar's disabled picture fuchsia.
  // The pager's disabled picture, when loaded, is blue.
  LoadSquare(Pager->OptionPicture(), clRed);
  TOxToolBar* bar = CaptionedBar("Bar");
  bar->SetShowRightHandle(false);
  LoadSquare(bar->OptionPicture(), clLime);
  LoadSquare(bar->OptionDisabledPicture(), clFuchsia);
  // The right handle is hidden before this so that the indicator shows. Its rect is read once and
  // reused for every case.
  ASSERT_TRUE(bar->CaptionIndicatorShown());
  const TRect r = bar->CaptionIndicatorRect();
  struct TCase {
    bool Parent, Enabled, PagerDisabledPicture;
    TColor Shown;
  };
  // ParentOptionPicture picks the pager's pictures over the bar's. When the bar is disabled and
  // the pager has no disabled picture, the pager's enabled red picture shows.
  const TCase cases[] = {{true, true, true, clRed},
                         {true, false, true, clBlue},
                         {true, false, false, clRed},
                         {false, true, true, clLime},
                         {false, false, true, clFuchsia}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Parent << c.Enabled << c.PagerDisabledPicture);
    bar->SetParentOptionPicture(c.Parent);
    bar->SetEnabled(c.Enabled);
    // Each case either reloads the pager's disabled picture or clears it.
    if (c.PagerDisabledPicture) LoadSquare(Pager->OptionDisabledPicture(), clBlue);
    else Pager->SetOptionDisabledPicture(nullptr);
    PaintOnWhite(bar, Surface);
    // Only the indicator's centre pixel is sampled.
    EXPECT_EQ(Surface.Canvas()->Pixels((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), c.Shown);
  }
}

// The page's face is red above and lime below: the cut corners show what is
// painted there, not the page's colour.
TEST_F(OxPageToolBar, CutCornersShowThePagesFaceBehindThem) {
  TVistaBackground* face = Styler.PageAppearance();
  face->SetColor(clRed);
  face->SetColorTo(clRed);
  face->SetColorMirror(clLime);
  face->SetColorMirrorTo(clLime);
  ASSERT_TRUE(Styler.RoundEdges());
  // Automatic positioning is turned off so the bounds set below stand. The toolbar is inset by 10
  // pixels from the page's top and bottom.
  Page->SetAutoPosition(false);
  TOxToolBar* bar = Bar("Bar");
  bar->SetShowRightHandle(false);
  bar->SetBounds(20, 10, bar->Width(), Page->Height() - 20);
  Page->Invalidate();
  // The page is repainted and the events are processed until it reports red, so its face is in
  // place before the toolbar is painted over it.
  ASSERT_TRUE(testing_support::ProcessUntil([&] { return Page->Color() == clRed; })) << "the page painted its face";
  PaintOnWhite(bar, Surface);
  // The corners sampled are the top-left, top-right, bottom-left and bottom-right pixels. The top
  // corners must show the red upper face and the bottom corners the lime lower face.
  const int r = bar->Width() - 1, b = bar->Height() - 1;
  for (const TPoint p : {TPoint{0, 0}, TPoint{1, 0}, TPoint{0, 1}, TPoint{r, 0}})
    EXPECT_EQ(Surface.Canvas()->Pixels(p.X, p.Y), clRed) << p.X << "," << p.Y;
  for (const TPoint p : {TPoint{0, b}, TPoint{r, b}, TPoint{r - 1, b}, TPoint{r, b - 1}})
    EXPECT_EQ(Surface.Canvas()->Pixels(p.X, p.Y), clLime) << p.X << "," << p.Y;
}

}  // namespace
