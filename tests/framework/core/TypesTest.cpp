/*
 * Checks that Bounds turns a width and height into right and bottom edges, and that PtInRect and
 * IntersectRect exclude the right and bottom edges.
 */
#include "framework/core/Types.h"

#include <gtest/gtest.h>

TEST(Types, RectanglesExcludeRightAndBottom) {
  // Bounds(10, 20, 30, 40) gives right 10 + 30 = 40 and bottom 20 + 40 = 60.
  const TRect r = Bounds(10, 20, 30, 40);
  EXPECT_EQ(r, Rect(10, 20, 40, 60));
  EXPECT_TRUE(PtInRect(r, Point(10, 20)));
  EXPECT_FALSE(PtInRect(r, Point(40, 59)));
  EXPECT_FALSE(PtInRect(r, Point(39, 60)));
  TRect overlap;
  EXPECT_TRUE(IntersectRect(overlap, r, Rect(35, 0, 100, 25)));
  EXPECT_EQ(overlap, Rect(35, 20, 40, 25));
  // Rectangles that only touch at x = 40 do not overlap, and the output is reset to an empty
  // rectangle.
  EXPECT_FALSE(IntersectRect(overlap, r, Rect(40, 20, 50, 60)));
  EXPECT_EQ(overlap, TRect{});
}
