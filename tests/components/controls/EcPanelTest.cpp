/*
 * Tests TEcPanel and TEcGroupBox in several ways: painting of borders, face, gradient, caption,
 * grid and group-box frames, read back pixel by pixel; placing of children inside the borders; how
 * enabling and disabling reach children; the frame controller; and streaming. The EcPanels fixture
 * builds on TEcPaintTest. Its Paint paints on a fuchsia backdrop, InkRows finds the rows a caption
 * inked, and TextHeight measures text in a control's own font. TPanelOfThree shows a form holding
 * a panel of three edits. Its FreeWhen hooks a control's window procedure so that an object is
 * freed in the middle of an enable change.
 */
#include "components/controls/EcPanel.h"

#include <gtest/gtest.h>

#include "PaintProbe.h"
#include "support/StreamedText.h"

#include <memory>

#include "components/controls/EcEdit.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/Themes.h"

namespace {

class EcPanels : public TEcPaintTest {
protected:
  // Fuchsia is a backdrop no panel here paints, so pixels a transparent panel leaves alone read
  // back as fuchsia, as the gradient test checks.
  TCanvas* Paint(TControl& Control) { return PaintOn(Control, clFuchsia); }
  // Scans every pixel of R row by row. It returns the topmost and bottommost rows holding any
  // pixel other than Face, or {-1, -1} when the whole rect is face. For example, caption ink in
  // rows 3 to 15 gives {3, 15}.
  std::pair<int, int> InkRows(TCanvas* C, const TRect& R, TColor Face) {
    int first = -1, last = -1;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        if (C->Pixels(x, y) != ColorToRGB(Face)) {
          if (first < 0) first = y;
          last = y;
        }
    return {first, last};
  }
  int TextHeight(TControl& Control, const String& Sample) {
    // A 1x1 scratch bitmap given the control's font measures text as the control would draw it,
    // without painting the control.
    TBitmap b(1, 1);
    b.Canvas()->Font()->Assign(Control.Font());
    return b.Canvas()->TextHeight(Sample);
  }
};

}  // namespace

TEST_F(EcPanels, PaintsBorderFaceAndGradient) {
  TEcPanel panel(nullptr);
  panel.SetBounds(0, 0, 40, 30);
  TCanvas* c = Paint(panel);
  // The default raised outer border lights the left column and darkens the right one, and the face
  // fills the middle.
  EXPECT_EQ(c->Pixels(0, 5), ColorToRGB(cl3DLight));
  EXPECT_EQ(c->Pixels(39, 5), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(c->Pixels(20, 15), ColorToRGB(clBtnFace));
  panel.SetBorderOuter(fsNone);
  panel.SetVisualStyle(vsGradient);
  panel.SetGradientColorStyle(gcsCustom);
  panel.SetGradientColorStart(clWhite);
  panel.SetGradientColorStop(clBlack);
  panel.SetGradientDirection(gdHorizontalEnd);
  c = Paint(panel);
  // With gdHorizontalEnd the gradient runs from Start at the top row to Stop at the bottom row, so
  // row 29 is black and row 0 is nearly white.
  EXPECT_EQ(c->Pixels(5, 29), clBlack);
  EXPECT_GT(GetRValue(c->Pixels(5, 0)), 250);
  panel.SetTransparent(true);
  c = Paint(panel);
  // Once transparent, the gradient is gone and the backdrop shows through.
  EXPECT_EQ(c->Pixels(5, 29), clFuchsia);
}

TEST_F(EcPanels, TransparentPanelWithoutFullRepaintErasesNothing) {
  TEcPanel panel(nullptr);
  panel.SetBounds(0, 0, 10, 10);
  panel.SetTransparent(true);
  panel.SetFullRepaint(false);
  TBitmap surface(10, 10);
  surface.Canvas()->Brush()->SetColor(clRed);
  surface.Canvas()->FillRect(Rect(0, 0, 10, 10));
  // A result of 1 reports the erase as handled, yet the red fill must stay untouched.
  EXPECT_EQ(panel.Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(surface.Canvas())), 1);
  EXPECT_EQ(surface.Canvas()->Pixels(5, 5), clRed);
}

TEST_F(EcPanels, CaptionFollowsVerticalAlignmentAndMargin) {
  TEcPanel panel(nullptr);
  panel.SetBounds(0, 0, 100, 60);
  panel.SetBorderOuter(fsNone);
  panel.SetCaption("Xy");
  const int h = TextHeight(panel, "Xy");
  panel.SetAlignmentVertical(avTop);
  auto rows = InkRows(Paint(panel), Rect(0, 0, 100, 60), clBtnFace);
  EXPECT_GE(rows.first, 0);
  // Top-aligned ink must end within the first text height.
  EXPECT_LT(rows.second, h);
  panel.SetAlignmentVertical(avBottom);
  rows = InkRows(Paint(panel), Rect(0, 0, 100, 60), clBtnFace);
  // Bottom-aligned ink starts no higher than one row above a text height from the bottom. With h =
  // 16 that is row 43.
  EXPECT_GE(rows.first, 60 - h - 1);
  panel.SetAlignmentVertical(avTop);
  // A text margin of 10 pushes top-aligned ink down to row 10 or lower.
  panel.SetTextMargin(10);
  rows = InkRows(Paint(panel), Rect(0, 0, 100, 60), clBtnFace);
  EXPECT_GE(rows.first, 10);
  // A disabled caption is drawn embossed, so some pixel takes clBtnHighlight.
  panel.SetEnabled(false);
  TCanvas* c = Paint(panel);
  bool embossed = false;
  for (int y = 0; y < 60 && !embossed; ++y)
    for (int x = 0; x < 100; ++x) embossed |= c->Pixels(x, y) == ColorToRGB(clBtnHighlight);
  EXPECT_TRUE(embossed);
}

TEST_F(EcPanels, GridWithoutSpacingDrawsNothingAlongThatAxis) {
  TEcPanel panel(nullptr);
  panel.SetBounds(0, 0, 40, 40);
  panel.SetBorderOuter(fsNone);
  panel.SetShowGrid(true);
  panel.SetGridColor(clRed);
  TCanvas* c = Paint(panel);
  // By default the grid puts a dot at (7, 7) but none at (8, 7).
  EXPECT_EQ(c->Pixels(7, 7), clRed);
  EXPECT_EQ(c->Pixels(8, 7), ColorToRGB(clBtnFace));
  // A zero X spacing with solid lines drops the vertical lines only.
  panel.SetGridXSize(0);
  panel.SetGridStyle(gsSolidLines);
  c = Paint(panel);
  EXPECT_EQ(c->Pixels(7, 3), ColorToRGB(clBtnFace));  // no vertical lines
  EXPECT_EQ(c->Pixels(3, 7), clRed);                   // horizontal lines stay
}

TEST_F(EcPanels, BottomAlignedPanelKeepsItsBottomEdge) {
  TEcPanel panel(nullptr);
  panel.SetBounds(0, 100, 50, 30);
  panel.SetAlign(TAlign::alBottom);
  // With alBottom, growing the height keeps the bottom at 100 + 30 = 130, so Top moves up to 90.
  panel.SetHeight(40);
  EXPECT_EQ(panel.Top(), 90);
  EXPECT_EQ(panel.Top() + panel.Height(), 130);
}

TEST_F(EcPanels, MovesAndResizesRepaintTheWholePanelOnlyWhenTheyMust) {
  // Counts the repaints of the whole panel.
  class TCountingPanel : public TEcPanel {
  public:
    using TEcPanel::TEcPanel;
    void Invalidate() override {
      ++Invalidations;
      TEcPanel::Invalidate();
    }
    int Invalidations = 0;
  };
  TCountingPanel panel(nullptr);
  panel.SetBounds(0, 0, 100, 40);
  const struct {
    bool FullRepaint;
    const char* Caption;
    int Invalidations;  // after a move and a resize
  } cases[] = {{true, "", 2}, {false, "Status", 2}, {false, "", 0}};
  for (const auto& c : cases) {
    panel.SetFullRepaint(c.FullRepaint);
    panel.SetCaption(c.Caption);
    // The setters above may invalidate too, so the count is reset before the move and the resize.
    panel.Invalidations = 0;
    panel.SetLeft(panel.Left() + 5);
    panel.SetWidth(panel.Width() + 10);
    EXPECT_EQ(panel.Invalidations, c.Invalidations) << c.FullRepaint << " '" << c.Caption << "'";
  }
}

TEST_F(EcPanels, ChildrenKeepTheirOwnEnabledStateAcrossDisabling) {
  TEcPanel panel(nullptr);
  TEcPanel off(nullptr), on(nullptr), later(nullptr);
  off.SetParent(&panel);
  on.SetParent(&panel);
  // off is disabled on its own before the panel is, so re-enabling the panel must leave it
  // disabled.
  off.SetEnabled(false);
  panel.SetEnabled(false);
  EXPECT_FALSE(on.Enabled());
  // later joins while the panel is disabled and is disabled there, yet it must end enabled.
  later.SetParent(&panel);
  later.SetEnabled(false);
  panel.SetEnabled(true);
  EXPECT_FALSE(off.Enabled());
  EXPECT_TRUE(on.Enabled());
  EXPECT_TRUE(later.Enabled());
  // Children are detached before the stack objects go out of scope.
  off.SetParent(nullptr);
  on.SetParent(nullptr);
  later.SetParent(nullptr);
}

namespace {

// A shown panel with three edits, for the handlers that free children, or
// the panel, while the panel disables or re-enables them.
struct TPanelOfThree {
  TPanelOfThree() {
    form.SetBounds(40, 40, 320, 200);
    // The form owns the panel and the edits. The fixture keeps only weak references, so a row can
    // free any of them and then see it as null.
    panel = new TEcPanel(&form);
    panel->SetBounds(10, 10, 280, 150);
    panel->SetParent(&form);
    for (int i = 0; i < 3; ++i) children.push_back(Child());
    form.Show();
    // Events are processed after Show so the windows exist before a row acts.
    GuiTest::ProcessEvents();
  }
  TEcEdit* Child() {
    auto* edit = new TEcEdit(&form);
    // The Y position comes from how many children exist so far: 10, 40 and 70 for the three, and
    // 100 for one added later.
    edit->SetBounds(10, 10 + 30 * static_cast<int>(children.size()), 100, 21);
    edit->SetParent(panel);
    return edit;
  }
  // Frees Victim once, when Holder's window procedure (one a caller put in
  // front of the control's own) hears that Holder became Enabled.
  static void FreeWhen(TControl* Holder, bool Enabled, TObject* Victim) {
    // The control's own procedure runs first, so the check below sees the enabled state after the
    // control has handled the message. Victim is held weakly, so once it is freed the test fails
    // and it is never freed twice.
    Holder->WindowProc = [Holder, Enabled, Victim = TWeakRef<TObject>(Victim), own = Holder->WindowProc](TMessage& M) {
      own(M);
      if (M.Msg == CM_ENABLEDCHANGED && Holder->Enabled() == Enabled && Victim) delete Victim.Get();
    };
  }

  // The form is declared first and, as a value, is destroyed after the weak references. Whatever
  // it still owns goes with it.
  TForm form{nullptr};
  TWeakRef<TEcPanel> panel;
  std::vector<TWeakRef<TEcEdit>> children;
  TWeakRef<TEcEdit> added;  // put in while the panel is disabled
};

}  // namespace

// Each child that is still there ends as it was before the panel was
// disabled (one added meanwhile ends enabled), and nothing freed is read:
// the sanitizer build reports any read.
TEST(EcPanelChildStates, SurviveChildrenAndThePanelFreedWhileThePanelChanges) {
  const struct {
    const char* Name;
    std::function<void(TPanelOfThree& P)> Act;
    std::vector<bool> Enabled;  // of the children still there, then the one added
    bool PanelStays = true;
  } rows[] = {
      {"a disabled child freed between disabling and enabling, another put in",
       [](TPanelOfThree& P) {
         P.children[1]->SetEnabled(false);
         P.panel->SetEnabled(false);
         // The child is freed while the panel is disabled, so the re-enable must not reach it.
         delete P.children[1].Get();
         // Made at once, it is likely to take the freed child's place.
         P.added = P.Child();
         // The added child is disabled while the panel is disabled, yet the expected row ends it
         // enabled, like the others.
         P.added->SetEnabled(false);
         P.panel->SetEnabled(true);
       },
       {true, true, true}},
      {"a child hearing it is disabled frees the child before it",
       [](TPanelOfThree& P) {
         // children[1] frees children[0] while the panel is still walking its children to disable
         // them.
         P.FreeWhen(P.children[1], false, P.children[0]);
         P.panel->SetEnabled(false);
         // The two survivors must both have been disabled even though a sibling vanished mid-walk.
         for (TEcEdit* child : {P.children[1].Get(), P.children[2].Get()}) EXPECT_FALSE(child->Enabled());
         P.panel->SetEnabled(true);
       },
       {true, true}},
      {"a child hearing it is enabled again frees the child before it",
       [](TPanelOfThree& P) {
         P.FreeWhen(P.children[1], true, P.children[0]);
         P.panel->SetEnabled(false);
         P.panel->SetEnabled(true);
       },
       {true, true}},
      {"a child hearing it is disabled frees the panel",
       [](TPanelOfThree& P) {
         // Freeing the panel itself ends the row: PanelStays is false and no states are compared.
         P.FreeWhen(P.children[1], false, P.panel);
         P.panel->SetEnabled(false);
       },
       {},
       false},
      {"a child hearing it is enabled again frees the panel",
       [](TPanelOfThree& P) {
         P.FreeWhen(P.children[0], true, P.panel);
         P.panel->SetEnabled(false);
         P.panel->SetEnabled(true);
       },
       {},
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    // Each row gets a fresh form, so a freed panel never carries over.
    TPanelOfThree p;
    row.Act(p);
    // Posted messages are flushed before the outcome is read.
    GuiTest::ProcessEvents();
    ASSERT_EQ(p.panel.Get() != nullptr, row.PanelStays);
    if (!row.PanelStays) continue;
    std::vector<bool> enabled;
    // Freed children read as null and are skipped, so the list holds the survivors in order, then
    // the added child.
    for (TEcEdit* child : p.children)
      if (child) enabled.push_back(child->Enabled());
    if (p.added) enabled.push_back(p.added->Enabled());
    EXPECT_EQ(enabled, row.Enabled);
  }
}

TEST_F(EcPanels, ChildrenAreAlignedInsideTheBorders) {
  TEcPanel panel(nullptr);
  panel.SetBounds(0, 0, 100, 100);
  panel.SetBorderWidth(3);
  panel.SetBorderInner(fsFlat);
  TEcPanel child(nullptr);
  child.SetParent(&panel);
  child.SetAlign(TAlign::alClient);
  // Each side loses 6: the border band of 3, the raised outer bevel of 2 and the flat inner bevel
  // of 1, so 100 − 6 = 94.
  EXPECT_EQ(child.BoundsRect(), Rect(6, 6, 94, 94));  // band 3, raised 2, flat 1
  panel.SetBorderSides(TSides{sdLeft});
  // With only the left side drawn, the bevels leave the other sides and just the band of 3
  // remains.
  EXPECT_EQ(child.BoundsRect(), Rect(6, 3, 97, 97));
  child.SetParent(nullptr);
}

TEST_F(EcPanels, FrameControllerAppliesOnlyWhenFramesAreVisible) {
  TEcFrameController controller(nullptr);
  TEcPanel panel(nullptr);
  panel.SetFrameController(&controller);
  // While frames are hidden the panel keeps its own raised border.
  EXPECT_EQ(panel.BorderOuter(), fsRaised);
  controller.SetFrameVisible(true);
  EXPECT_EQ(panel.BorderOuter(), fsFlat);
  EXPECT_EQ(panel.BorderSides(), AllSides);
  EXPECT_EQ(panel.FlatColor(), clBtnShadow);
  EXPECT_EQ(panel.FlatColorAdjustment(), 0);
  EXPECT_EQ(panel.Color(), clWindow);
  EXPECT_EQ(panel.BorderHighlight(), LighterColor(clWindow, 100));
  EXPECT_EQ(panel.BorderShadow(), DarkerColor(clWindow, 50));
  controller.SetFrameSides(TSides{sdTop});
  EXPECT_EQ(panel.BorderSides(), TSides{sdTop});

  TEcGroupBox group(nullptr);
  group.SetFrameController(&controller);
  // A group box follows the controller only in gsCustom style, so it keeps fsNone until then.
  EXPECT_EQ(group.BorderOuter(), fsNone);  // only the custom style follows
  group.SetGroupStyle(gsCustom);
  controller.SetFrameStyle(fsLowered);
  EXPECT_EQ(group.BorderOuter(), fsLowered);
}

TEST_F(EcPanels, GroupBoxClientAreaLeavesRoomForTheCaption) {
  TEcGroupBox group(nullptr);
  group.SetBounds(0, 0, 120, 105);
  EXPECT_EQ(group.Height(), 105);
  const int h = TextHeight(group, "Yy");
  // The frame's top row, h / 2 − 1, must be on the bitmap for the paint tests that use it.
  ASSERT_GE(h / 2 - 1, 0);
  // Applies AdjustClientRect to the raw client rect, the area children are laid out in.
  auto client = [&] {
    TRect r = group.ClientRect();
    group.AdjustClientRect(r);
    return r;
  };
  group.SetGroupStyle(gsStandard);
  // The standard style leaves 2 on each side and a full text height plus 2 at the top.
  EXPECT_EQ(client(), Rect(2, h + 2, 118, 103));
  group.SetGroupStyle(gsCustom);
  // A custom box without a caption reserves no caption room, and giving it one brings the room
  // back.
  EXPECT_EQ(client(), Rect(2, 2, 118, 103));
  group.SetCaption("Options");
  EXPECT_EQ(client(), Rect(2, h + 2, 118, 103));
  group.SetGroupStyle(gsBanner);
  EXPECT_EQ(client().Top, h + 8);
  group.SetGroupStyle(gsFlat);
  // The flat frame is one pixel thick, so the insets are 1 and the top is h + 1.
  EXPECT_EQ(client(), Rect(1, h + 1, 119, 104));
}

TEST_F(EcPanels, GroupBoxStylesDrawTheirFrames) {
  TEcGroupBox group(nullptr);
  group.SetBounds(0, 0, 80, 60);
  group.SetCaption("&Go");
  group.SetFlatColorAdjustment(0);
  // The frame's top row sits one row above half the caption's text height.
  const int hh = TextHeight(group, "Pp") / 2 - 1;
  TCanvas* c = Paint(group);  // gsFlat: rounded frame in the flat colour
  EXPECT_EQ(c->Pixels(0, hh + 2), ColorToRGB(clBtnShadow));
  // The corner pixel stays face while its neighbours take the frame colour, which makes the frame
  // rounded.
  EXPECT_EQ(c->Pixels(0, hh), ColorToRGB(clBtnFace));
  EXPECT_EQ(c->Pixels(1, hh + 1), ColorToRGB(clBtnShadow));
  const TRect caption = group.CaptionRect();
  // The caption starts 8 pixels in and hides the frame line it crosses. Two pixels past its end
  // the line shows again.
  EXPECT_EQ(caption.Left, 8);
  for (int x = caption.Left; x < caption.Right; ++x)  // the caption covers the line
    EXPECT_NE(c->Pixels(x, hh), ColorToRGB(clBtnShadow)) << x;
  EXPECT_EQ(c->Pixels(caption.Right + 2, hh), ColorToRGB(clBtnShadow));

  group.SetGroupStyle(gsStandard);
  c = Paint(group);
  // The etched groove is a shadow column with a highlight column just inside it.
  EXPECT_EQ(c->Pixels(0, hh + 5), ColorToRGB(clBtnShadow));  // etched groove
  EXPECT_EQ(c->Pixels(1, hh + 5), ColorToRGB(clBtnHighlight));

  group.SetGroupStyle(gsBanner);
  group.SetGradientColorStyle(gcsCustom);
  group.SetGradientColorStart(clWhite);
  group.SetGradientColorStop(clNavy);
  c = Paint(group);
  const TRect banner = group.CaptionRect();
  // The banner caption spans the full width from the top row.
  EXPECT_EQ(banner, Rect(0, 0, 80, banner.Bottom));
  EXPECT_EQ(c->Pixels(0, 0), ColorToRGB(clBtnFace));  // outline without corners
  EXPECT_EQ(c->Pixels(1, 0), ColorToRGB(clBtnShadow));
  EXPECT_EQ(c->Pixels(2, banner.Bottom - 2), clNavy);
}

// The frame's top line runs one row above the caption's middle, beside the
// caption, themes on and off; the underline shows below the caption.
TEST_F(EcPanels, GroupBoxFramesStartARowAboveTheCaptionsMiddle) {
  TEcGroupBox group(nullptr);
  group.SetBounds(0, 0, 100, 60);
  group.SetCaption("Go");
  group.SetFlatColorAdjustment(0);
  const int top = TextHeight(group, "Pp") / 2 - 1;
  struct TCase {
    TEcGroupBoxStyle Style;
    bool Themed;
    TColor Line;
  };
  // The themed cases expect a fixed RGB line colour instead of clBtnShadow.
  const TCase cases[] = {{gsStandard, false, clBtnShadow}, {gsFlat, false, clBtnShadow},
                         {gsStandard, true, RGB(208, 208, 191)}, {gsFlat, true, RGB(208, 208, 191)}};
  for (const TCase& test : cases) {
    ThemeServices()->SetThemesEnabled(test.Themed);
    group.SetGroupStyle(test.Style);
    TCanvas* c = Paint(group);
    const int x = group.CaptionRect().Right + 4;
    EXPECT_EQ(c->Pixels(x, top), ColorToRGB(test.Line)) << test.Style << " themed " << test.Themed;
    // The row above the frame line must not carry the line colour, so the line starts exactly at
    // top.
    EXPECT_NE(c->Pixels(x, top - 1), ColorToRGB(test.Line)) << test.Style << " themed " << test.Themed;
  }
  // Themes are switched off again because ThemeServices is shared by the tests that follow.
  ThemeServices()->SetThemesEnabled(false);
  group.SetGroupStyle(gsUnderline);
  TCanvas* c = Paint(group);
  const TRect caption = group.CaptionRect();
  // The underline runs across the full width on the caption's last row.
  for (const int x : {0, 50, 99}) EXPECT_EQ(c->Pixels(x, caption.Bottom - 1), ColorToRGB(clBtnShadow)) << x;
}

TEST_F(EcPanels, TransparentPanelShowsItsParentUnderneath) {
  TEcPanel parent(nullptr);
  parent.SetBounds(0, 0, 100, 100);
  parent.SetBorderOuter(fsNone);
  parent.SetColor(clRed);
  parent.SetCaption("");
  TEcPanel child(nullptr);
  child.SetParent(&parent);
  child.SetBounds(10, 10, 30, 30);
  child.SetTransparent(true);
  TBitmap surface(30, 30);
  // A transparent child's erase copies its parent's red face onto the surface.
  EXPECT_EQ(child.Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(surface.Canvas())), 1);
  EXPECT_EQ(surface.Canvas()->Pixels(5, 5), clRed);
  child.SetParent(nullptr);
}

TEST(EcPanelStreaming, WritesWhatDiffersFromItsDefaultsAndReadsItBack) {
  TEcPanel panel(nullptr);
  panel.SetName("Panel");
  panel.SetBorderOuter(fsLowered);
  panel.SetVisualStyle(vsGradient);
  panel.SetGridXSize(4);
  const String text = testing_support::WrittenText(&panel);
  for (const char* line : {"  BorderOuter = fsLowered\r\n", "  VisualStyle = vsGradient\r\n", "  GridXSize = 4\r\n"})
    EXPECT_NE(text.find(line), String::npos) << line;
  // Properties left at their defaults are not written at all.
  for (const char* unchanged : {"BorderInner", "GridYSize", "FullRepaint", "About"})
    EXPECT_EQ(text.find(unchanged), String::npos) << unchanged;

  TEcPanel copy(nullptr);
  // The round trip goes through bytes, so reading restores the changed values and leaves
  // BorderInner at its fsNone default.
  testing_support::ReadInto(testing_support::WrittenBytes(&panel), &copy);
  EXPECT_EQ(copy.BorderOuter(), fsLowered);
  EXPECT_EQ(copy.VisualStyle(), vsGradient);
  EXPECT_EQ(copy.GridXSize(), 4);
  EXPECT_EQ(copy.BorderInner(), fsNone);
}

TEST(EcPanelStreaming, ReadsTheObsoletePropertiesOfOlderResources) {
  // The obsolete values are dropped (whatever set, boolean or identifier they
  // hold) while the properties around them still arrive; UseGradients chooses
  // the gradient face.
  struct Case {
    const char* UseGradients;
    TEcVisualStyle Expected;
  };
  // UseGradients decides the visual style: True gives vsGradient and False gives vsWinXP.
  // FrameSides and ThemeAware are read and dropped, so BorderSides stays AllSides, and GridXSize,
  // which follows them, still arrives.
  for (const Case& c : {Case{"True", vsGradient}, Case{"False", vsWinXP}}) {
    TEcPanel panel(nullptr);
    testing_support::ReadInto(
        testing_support::TextAsBytes(testing_support::TextLines({
            "object Panel: TEcPanel",
            "  FrameSides = [sdLeft, sdTop]",
            "  ThemeAware = False",
            (String("  UseGradients = ") + c.UseGradients).c_str(),
            "  GridXSize = 5",
            "end",
        })),
        &panel);
    EXPECT_EQ(panel.VisualStyle(), c.Expected) << c.UseGradients;
    EXPECT_EQ(panel.GridXSize(), 5);
    EXPECT_EQ(panel.BorderSides(), AllSides);
  }
  // An obsolete set that holds something else is a bad stream.
  TEcPanel panel(nullptr);
  // An integer where the obsolete set is expected makes the read fail with EReadError.
  EXPECT_THROW(testing_support::ReadInto(testing_support::TextAsBytes(testing_support::TextLines(
                                             {"object Panel: TEcPanel", "  FrameSides = 3", "end"})),
                                         &panel),
               EReadError);
}

TEST(EcPanelStreaming, GroupBoxWritesItsOwnDefaultsOnce) {
  TEcGroupBox box(nullptr);
  box.SetName("Box");
  // A fresh box writes none of its own defaults, even those that differ from a panel's.
  for (const char* ownDefault : {"Height", "BorderOuter", "Alignment"})
    EXPECT_EQ(testing_support::WrittenText(&box).find(ownDefault), String::npos) << ownDefault;
  box.SetHeight(60);
  // fsRaised is the panel's default but not the box's, which is fsNone, so it must be written.
  box.SetBorderOuter(fsRaised);
  const String text = testing_support::WrittenText(&box);
  EXPECT_NE(text.find("  Height = 60\r\n"), String::npos);
  EXPECT_NE(text.find("  BorderOuter = fsRaised\r\n"), String::npos);
}
