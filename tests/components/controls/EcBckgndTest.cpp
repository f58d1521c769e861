/*
 * Checks the separator control by painting it into an off-screen bitmap and reading single pixels.
 * The tests cover where the highlight colour lands for each highlight location, how turning the
 * control swaps its size except between BeginLoading and EndLoading, and how a colour change
 * reaches the gradient start at once.
 */
#include "components/controls/EcBckgnd.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/graphics/Bitmaps.h"

namespace {

// The bitmap matches the control's size, and its canvas goes to WM_PAINT as the WPARAM. X and Y
// must lie inside Width by Height.
TColor PaintedAt(TControl& Control, int X, int Y) {
  TBitmap surface(Control.Width(), Control.Height());
  Control.Perform(WM_PAINT, reinterpret_cast<WPARAM>(surface.Canvas()));
  return surface.Canvas()->Pixels(X, Y);
}

// The start of a ramp may lie one step short of its colour; the stop colour
// is exact.
bool Near(TColor A, TColor B) {
  // System colours such as clBtnFace become real RGB here, so each channel can be compared. A
  // channel may differ by at most 1.
  A = ColorToRGB(A);
  B = ColorToRGB(B);
  return std::abs(GetRValue(A) - GetRValue(B)) <= 1 && std::abs(GetGValue(A) - GetGValue(B)) <= 1 &&
         std::abs(GetBValue(A) - GetBValue(B)) <= 1;
}

}  // namespace

TEST(EcSeparator, HighlightSitsWhereTheLocationSays) {
  TEcSeparator separator(nullptr);
  EXPECT_EQ(separator.Width(), 200);
  EXPECT_EQ(separator.Height(), 2);
  EXPECT_EQ(PaintedAt(separator, 100, 1), ColorToRGB(clHighlight));
  EXPECT_TRUE(Near(PaintedAt(separator, 0, 0), clBtnFace));
  // By default the highlight sits at the middle (100 of 200). With hlLowerRight it moves to the
  // right end, pixel 199.
  separator.SetHighlightLocation(hlLowerRight);
  EXPECT_EQ(separator.GradientDirection(), gdVerticalEnd);
  EXPECT_TRUE(Near(PaintedAt(separator, 0, 0), clBtnFace));
  EXPECT_EQ(PaintedAt(separator, 199, 1), ColorToRGB(clHighlight));
  separator.SetHighlightLocation(hlUpperLeft);
  EXPECT_TRUE(Near(PaintedAt(separator, 0, 1), clHighlight));
  separator.SetShowGradient(false);
  EXPECT_EQ(PaintedAt(separator, 0, 1), ColorToRGB(clBtnFace));
}

TEST(EcSeparator, TurningSwapsTheSizeExceptWhileLoading) {
  TEcSeparator separator(nullptr);
  separator.SetOrientation(orVertical);
  EXPECT_EQ(separator.Width(), 2);
  EXPECT_EQ(separator.Height(), 200);
  EXPECT_EQ(separator.GradientDirection(), gdHorizontalCenter);
  EXPECT_EQ(PaintedAt(separator, 0, 100), ColorToRGB(clHighlight));
  // While loading, the size is not swapped, so the width stays 2. The gradient direction follows
  // once EndLoading runs.
  separator.BeginLoading();
  separator.SetOrientation(orHorizontal);
  EXPECT_EQ(separator.Width(), 2);
  separator.EndLoading();
  EXPECT_EQ(separator.GradientDirection(), gdVerticalCenter);
}

TEST(EcSeparator, ColourChangesReachTheGradientAtOnce) {
  TEcSeparator separator(nullptr);
  separator.SetHighlightLocation(hlLowerRight);
  separator.SetColor(clRed);
  EXPECT_EQ(separator.GradientStart(), clRed);
  TWinControl parent(nullptr);
  parent.SetColor(clYellow);
  separator.SetParent(&parent);
  separator.SetParentColor(true);
  EXPECT_EQ(separator.GradientStart(), clYellow);
  // The parent is declared later, so it is destroyed first; detaching it keeps the separator from
  // pointing at a freed parent.
  separator.SetParent(nullptr);
}
