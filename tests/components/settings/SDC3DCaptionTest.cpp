/*
 * Checks four settings objects: the caption, the effect caption, the glyph-text layout and the
 * bevel. For each it checks the Summary text, which setters raise OnChange and how often, what
 * Assign carries over, and how many pixels a bevel claims in each of its modes. ChangeCounter
 * hooks an object's OnChange so that a test can count the notifications between its steps. Each
 * test builds its own settings objects, so no state passes from one test to another.
 */
#include "components/settings/SDC3DCaption.h"

#include <gtest/gtest.h>

#include <functional>

#include "components/settings/SDCBevel.h"
#include "components/settings/SDCFxCaption.h"
#include "components/settings/SDCGlyphTextLayout.h"

namespace {

// Replaces any OnChange handler the object held with one that increments count, so counting starts
// from zero at construction.
struct ChangeCounter {
  int count = 0;
  explicit ChangeCounter(TSDCObject& object) {
    object.OnChange = [this](TObject*) { ++count; };
  }
};

}  // namespace

TEST(SDC3DCaption, SummaryAndAssign) {
  TSDC3DCaption caption;
  EXPECT_EQ(caption.Summary(), "{Disabled}");
  // Each style gives its own Summary text; tdPColorRaised reports only an empty pair of braces.
  const std::pair<TSDCThreeDStyle, const char*> words[] = {
      {tdSunkenShadow, "{sunken shadow}"}, {tdPColorRaised, "{}"}, {tdExtrudeEnh, "{extrude enh}"}};
  for (auto [style, text] : words) {
    caption.SetStyle(style);
    EXPECT_EQ(caption.Summary(), text);
  }
  caption.SetOrientation(toBottomRight);
  caption.SetShadowDepth(4);
  caption.SetTracing(2);
  TSDC3DCaption copy;
  ChangeCounter changes(copy);
  // Assign raises OnChange once for the whole copy, not once for each property it copies.
  copy.Assign(&caption);
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(copy.Orientation(), toTopLeft);  // the target's own
  EXPECT_EQ(copy.ShadowDepth(), 4);
  EXPECT_EQ(copy.Tracing(), 2);
  // Setting a value the object already holds raises no notification, so the count stays at 1.
  copy.SetTracing(2);
  EXPECT_EQ(changes.count, 1);
}

TEST(SDCFxCaption, AngleAndSummary) {
  TSDCFxCaption caption;
  ChangeCounter changes(caption);
  // 360 degrees wraps to 0, which is already the angle, so nothing changes and OnChange stays
  // silent.
  caption.SetAngle(360);
  EXPECT_EQ(caption.Angle(), 0);
  EXPECT_EQ(changes.count, 0);
  caption.SetAngle(90);
  // With no style set, the part before the comma is empty, which leaves a space in front of rot.
  EXPECT_EQ(caption.Summary(), "{ rot: 90\u00B0}");
  caption.SetStyle(tdRaised);
  EXPECT_EQ(caption.Summary(), "{raised, rot: 90\u00B0}");
  caption.SetPosXY(5, 6);
  EXPECT_EQ(changes.count, 2);
  EXPECT_EQ(caption.PosY(), 6);
  TSDCFxCaption copy;
  copy.SetOrientation(toBottomLeft);
  // Angle, position and style are copied, while the target keeps its own bottom-left orientation.
  copy.Assign(&caption);
  EXPECT_EQ(copy.Angle(), 90);
  EXPECT_EQ(copy.PosX(), 5);
  EXPECT_EQ(copy.Style(), tdRaised);
  EXPECT_EQ(copy.Orientation(), toBottomLeft);
}

TEST(SDCGlyphTextLayout, DefaultsAndAssign) {
  TSDCGlyphTextLayout layout;
  EXPECT_EQ(layout.AlignText2Glyph(), taRight);
  EXPECT_EQ(layout.Spacing(), 2);
  EXPECT_EQ(layout.Summary(), "");
  layout.SetSpacing(5);
  layout.SetAlignment(agCenter);
  TSDCGlyphTextLayout copy;
  ChangeCounter changes(copy);
  copy.Assign(&layout);
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(copy.Spacing(), 5);
  EXPECT_EQ(copy.Alignment(), agCenter);
  EXPECT_EQ(SDCGraph::FocusStyleFlags(fcGlyphText), 256u);
  EXPECT_EQ(SDCGraph::FocusStyleFlags(fcControl), 0u);
}

TEST(SDCBevel, Extents) {
  TSDCBevel fresh;
  EXPECT_EQ(fresh.Extent(), 0);
  EXPECT_EQ(fresh.Summary(), "{Custom style}");
  // Each case sets up a fresh bevel and gives the extent it expects on the left and top and on the
  // right and bottom; the case index is streamed so that a failure names its case.
  struct Case {
    std::function<void(TSDCBevel&)> setup;
    int extent, rightBottom;
  } cases[] = {
      {[](TSDCBevel& b) { b.SetBorderWidth(3); }, 3, 3},  // no styles: the widths only
      {[](TSDCBevel& b) {
         b.SetStyleInner(bvRaised);
         b.SetWidthInner(2);
         b.SetStyleOuter(bvFrameLowered);
       },
       4, 4},
      {[](TSDCBevel& b) {
         // With the shadow outer style the right and bottom sides claim more than the left and
         // top: 6 against 4 here.
         b.SetStyleOuter(bvShadow);
         b.SetWidthInner(3);
         b.SetWidthOuter(2);
         b.SetBorderInnerWidth(1);
       },
       4, 6},
      {[](TSDCBevel& b) {
         b.SetMode(bmStandard);
         b.SetStandardStyle(lsDoubleRaised);
         b.SetBorderInnerWidth(1);
       },
       3, 3},
      {[](TSDCBevel& b) { b.SetMode(bmEdge); }, 2, 2},
      {[](TSDCBevel& b) {
         // Edge mode with no border sides draws nothing, so both extents fall to 0.
         b.SetMode(bmEdge);
         b.SetBorderSides({});
       },
       0, 0},
      {[](TSDCBevel& b) { b.SetMode(bmWindows); }, 2, 2},
      {[](TSDCBevel& b) {
         // With the system frame switched on, the bevel claims no pixels in Windows mode.
         b.SetMode(bmWindows);
         b.SetSystemFrame(true);
       },
       0, 0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    TSDCBevel bevel;
    cases[i].setup(bevel);
    EXPECT_EQ(bevel.Extent(), cases[i].extent) << i;
    EXPECT_EQ(bevel.RightBottomExtent(), cases[i].rightBottom) << i;
  }
}

TEST(SDCBevel, CoupledStylesAndChanges) {
  TSDCBevel bevel;
  ChangeCounter changes(bevel);
  // Choosing shadow for the outer style drags the inner style to shadow too; leaving shadow resets
  // the inner style to none.
  bevel.SetStyleOuter(bvShadow);
  EXPECT_EQ(bevel.StyleInner(), bvShadow);
  bevel.SetStyleOuter(bvRaised);
  EXPECT_EQ(bevel.StyleInner(), bvNone);
  bevel.SetStandardStyle(lsRaised);  // shows only in the standard mode
  EXPECT_EQ(bevel.StandardStyle(), lsRaised);
  // The three setters above raise two notifications in all; entering standard mode and setting a
  // style there raise two more.
  EXPECT_EQ(changes.count, 2);
  bevel.SetMode(bmStandard);
  bevel.SetStandardStyle(lsSingle);
  EXPECT_EQ(changes.count, 4);
  EXPECT_EQ(bevel.Summary(), "{Standard style}");

  TSDCBevel copy;
  ChangeCounter copyChanges(copy);
  // Assign copies the mode and the outer style and raises a single notification; in standard mode
  // with lsSingle the copy claims an extent of 1.
  copy.Assign(&bevel);
  EXPECT_EQ(copyChanges.count, 1);
  EXPECT_EQ(copy.Mode(), bmStandard);
  EXPECT_EQ(copy.StyleOuter(), bvRaised);
  EXPECT_EQ(copy.Extent(), 1);
}
