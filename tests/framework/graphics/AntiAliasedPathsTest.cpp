/*
 * Checks path building, hit testing, bounds, point counts and region combination. Path tests run
 * on the fixture, build paths with NewPath and paint with its brushes; region tests are plain
 * tests that create regions themselves and hand them to TAaOwned. ExpectHits queries a path or a
 * region one point at a time, PointCount reads how many points a path stores, and AddRoundRect
 * joins four edges and four quarter arcs into one closed figure.
 */
#include "framework/graphics/AntiAliasedPaths.h"

#include <gtest/gtest.h>

#include "tests/framework/graphics/AntiAliasedFixture.h"

namespace {

using AntiAliasedPaths = AntiAliasedSurface;

// A query point and whether it is expected to lie inside the shape.
struct THit {
  float X, Y;
  bool Inside;
};

void ExpectHits(const TAaPath* Path, std::initializer_list<THit> Hits) {
  for (const THit& hit : Hits) {
    // The flag starts at the opposite of the expected answer, so a call that returns Ok without
    // writing it fails the check.
    bool visible = !hit.Inside;
    ASSERT_EQ(AaIsVisiblePathPoint(Path, hit.X, hit.Y, visible), TAaStatus::Ok);
    EXPECT_EQ(visible, hit.Inside) << hit.X << ", " << hit.Y;
  }
}

void ExpectHits(const TAaRegion* Region, std::initializer_list<THit> Hits) {
  for (const THit& hit : Hits) {
    bool visible = !hit.Inside;
    ASSERT_EQ(AaIsVisibleRegionPoint(Region, hit.X, hit.Y, visible), TAaStatus::Ok);
    EXPECT_EQ(visible, hit.Inside) << hit.X << ", " << hit.Y;
  }
}

int PointCount(const TAaPath* Path) {
  // Starts at -1 so an unwritten output cannot pass for a real count, not even for the empty
  // rectangle's 0.
  int count = -1;
  EXPECT_EQ(AaGetPathPointCount(Path, count), TAaStatus::Ok);
  return count;
}

// A button outline as the Office painters build it: edges joined by quarter
// arcs in boxes of twice the radius.
void AddRoundRect(TAaPath* Path, float X, float Y, float W, float H, float R) {
  // Each corner arc sits in a d x d box in its corner of the outline and sweeps 90 degrees; start
  // angles 270, 0, 90 and 180 give the top-right, bottom-right, bottom-left and top-left quarters
  // in y-down coordinates.
  const float d = 2 * R;
  AaAddPathLine(Path, X + R, Y, X + W - R, Y);
  AaAddPathArc(Path, X + W - d, Y, d, d, 270, 90);
  AaAddPathLine(Path, X + W, Y + R, X + W, Y + H - R);
  AaAddPathArc(Path, X + W - d, Y + H - d, d, d, 0, 90);
  AaAddPathLine(Path, X + W - R, Y + H, X + R, Y + H);
  AaAddPathArc(Path, X, Y + H - d, d, d, 90, 90);
  AaAddPathLine(Path, X, Y + H - R, X, Y + R);
  AaAddPathArc(Path, X, Y, d, d, 180, 90);
  // Closing joins the end of the last arc at (X + R, Y) back to the start of the first edge.
  AaClosePathFigure(Path);
}

TEST_F(AntiAliasedPaths, RoundedOutlinesCutTheirCorners) {
  auto path = NewPath();
  AddRoundRect(path.get(), 0, 0, 100, 50, 10);
  // With R = 10 the top-left arc is centred at (10, 10): (1, 1) lies about 12.7 from it and falls
  // outside, (4, 4) about 8.5 and falls inside; (98, 48) is about 11.3 from the (90, 40) centre
  // and falls outside.
  ExpectHits(path.get(), {{50, 25, true}, {1, 1, false}, {98, 48, false}, {50, 1, true}, {1, 25, true},
                          {4, 4, true}, {101, 25, false}});
  TAaRectF bounds;
  // The bounds span the whole 100 x 50 box because the straight edges reach all four sides.
  ASSERT_EQ(AaGetPathBounds(path.get(), bounds), TAaStatus::Ok);
  EXPECT_NEAR(bounds.X, 0, 0.01);
  EXPECT_NEAR(bounds.Width, 100, 0.01);
  EXPECT_NEAR(bounds.Height, 50, 0.01);

  // Filled, the shape leaves its corners.
  ASSERT_EQ(AaFillPath(Graphics(), SolidBrush(kRed).get(), path.get()), TAaStatus::Ok);
  EXPECT_EQ(At(50, 25), clRed);
  EXPECT_EQ(At(1, 1), clWhite);
  // The painted extent is still the full box, since the straight edges touch every side even
  // though the corner pixels stay white.
  EXPECT_EQ(Ink(), Rect(0, 0, 100, 50));
}

TEST_F(AntiAliasedPaths, ArcAnglesAreThoseOfRaysFromTheCentre) {
  // On an ellipse twice as wide as high, the ray at 45 degrees meets it at
  // (100 + 44.72, 50 + 44.72).
  auto path = NewPath();
  // The box gives centre (100, 50) and semi-axes 100 and 50; a ray at 45 degrees meets the ellipse
  // at radius 5000 / sqrt(2500 x 0.5 + 10000 x 0.5) = 63.25, and 63.25 x 0.707 = 44.72. Read as a
  // parameter angle instead, the start would fall at x = 100 + 100 x 0.707 = 170.7.
  ASSERT_EQ(AaAddPathArc(path.get(), 0, 0, 200, 100, 45, 90), TAaStatus::Ok);
  TAaRectF bounds;
  AaGetPathBounds(path.get(), bounds);
  // The sweep ends at 135 degrees, at x = 100 - 44.72 = 55.28, and passes 90 degrees at the lowest
  // point (100, 100), which sets the bottom of the bounds.
  EXPECT_NEAR(bounds.X, 55.28, 0.1);
  EXPECT_NEAR(bounds.X + bounds.Width, 144.72, 0.1);
  EXPECT_NEAR(bounds.Y, 94.72, 0.1);
  EXPECT_NEAR(bounds.Y + bounds.Height, 100, 0.1);
}

TEST_F(AntiAliasedPaths, CountsThePointsOfEachShape) {
  struct Case {
    const char* Name;
    void (*Add)(TAaPath*);
    int Points;
  };
  // The counts fit one start point plus three per segment: a quarter arc 1 + 3 = 4, a half arc 1 +
  // 6 = 7, a full ellipse 1 + 12 = 13; two joined lines share their middle point, giving 3.
  const Case cases[] = {
      {"line", [](TAaPath* p) { AaAddPathLine(p, 0, 0, 10, 10); }, 2},
      {"joined lines", [](TAaPath* p) {
         AaAddPathLine(p, 0, 0, 10, 0);
         AaAddPathLine(p, 10, 0, 10, 10);
       }, 3},
      {"quarter arc", [](TAaPath* p) { AaAddPathArc(p, 0, 0, 10, 10, 0, 90); }, 4},
      {"half arc", [](TAaPath* p) { AaAddPathArc(p, 0, 0, 10, 10, 0, -180); }, 7},
      {"bezier", [](TAaPath* p) { AaAddPathBezier(p, 0, 0, 1, 1, 2, 1, 3, 0); }, 4},
      {"ellipse", [](TAaPath* p) { AaAddPathEllipse(p, 0, 0, 10, 10); }, 13},
      {"rectangle", [](TAaPath* p) { AaAddPathRectangle(p, 0, 0, 10, 10); }, 4},
      {"empty rectangle", [](TAaPath* p) { AaAddPathRectangle(p, 0, 0, 0, 10); }, 0},
  };
  for (const Case& c : cases) {
    auto path = NewPath();
    c.Add(path.get());
    EXPECT_EQ(PointCount(path.get()), c.Points) << c.Name;
  }
}

TEST_F(AntiAliasedPaths, AClosedFigureIsNotJoinedToTheNext) {
  auto path = NewPath();
  AaAddPathLine(path.get(), 0, 0, 50, 0);
  AaAddPathLine(path.get(), 50, 0, 50, 50);
  ASSERT_EQ(AaClosePathFigure(path.get()), TAaStatus::Ok);
  // After the close, this line starts a new figure, so nothing connects (50, 50) to (60, 0) and
  // (55, 5) between the two figures stays outside.
  AaAddPathLine(path.get(), 60, 0, 100, 0);
  AaAddPathLine(path.get(), 100, 0, 100, 50);
  ExpectHits(path.get(), {{45, 10, true}, {95, 10, true}, {55, 5, false}});

  auto joined = NewPath();
  AaAddPathLine(joined.get(), 0, 0, 50, 0);
  AaAddPathLine(joined.get(), 50, 0, 50, 50);
  // Without a close the figure continues from (50, 50) to (60, 0); a ray right from (55, 5)
  // crosses that edge once, at x = 59, so the point counts as inside.
  AaAddPathLine(joined.get(), 60, 0, 100, 0);
  ExpectHits(joined.get(), {{55, 5, true}});
}

TEST_F(AntiAliasedPaths, FillModesDecideAboutNestedFigures) {
  for (TAaFillMode mode : {TAaFillMode::Alternate, TAaFillMode::Winding}) {
    auto path = NewPath(mode);
    // Both rectangles come from the same call and run the same way: the inner point is crossed
    // twice, even and so outside under Alternate, but has a winding number of 2 and so lies inside
    // under Winding.
    AaAddPathRectangle(path.get(), 0, 0, 100, 100);
    AaAddPathRectangle(path.get(), 25, 25, 50, 50);
    ExpectHits(path.get(), {{10, 10, true}, {50, 50, mode == TAaFillMode::Winding}});
  }
  TAaPath* path = nullptr;
  // An out-of-range fill mode is refused before any path is created.
  EXPECT_EQ(AaCreatePath(static_cast<TAaFillMode>(7), path), TAaStatus::InvalidParameter);
}

TEST_F(AntiAliasedPaths, RefuseNegativeSizes) {
  auto path = NewPath();
  EXPECT_EQ(AaAddPathEllipse(path.get(), 0, 0, -5, 5), TAaStatus::InvalidParameter);
  EXPECT_EQ(AaAddPathArc(path.get(), 0, 0, 5, -5, 0, 90), TAaStatus::InvalidParameter);
  EXPECT_EQ(AaAddPathLine(nullptr, 0, 0, 1, 1), TAaStatus::InvalidParameter);
}

TEST(AntiAliasedRegions, CombineAsTheirModeSays) {
  struct Case {
    TAaCombineMode Mode;
    // The first region is (0, 0, 100, 100) and the second (50, 50, 100, 100), which covers 50 to
    // 150; (25, 125) lies in neither and is never inside.
    bool Corner, Overlap, Other;  // (25, 25) only in the first; (75, 75) in both; (125, 125) only in the other
  };
  const Case cases[] = {
      {TAaCombineMode::Replace, false, true, true},   {TAaCombineMode::Intersect, false, true, false},
      {TAaCombineMode::Union, true, true, true},      {TAaCombineMode::Xor, true, false, true},
      {TAaCombineMode::Exclude, true, false, false},  {TAaCombineMode::Complement, false, false, true},
  };
  for (const Case& c : cases) {
    TAaRegion* region = nullptr;
    ASSERT_EQ(AaCreateRegionRect({0, 0, 100, 100}, region), TAaStatus::Ok);
    TAaOwned<TAaRegion> owned(region);
    ASSERT_EQ(AaCombineRegionRect(region, {50, 50, 100, 100}, c.Mode), TAaStatus::Ok);
    // Labels any failure below with the mode's number, since ExpectHits reports only coordinates.
    SCOPED_TRACE(static_cast<int>(c.Mode));
    ExpectHits(region, {{25, 25, c.Corner}, {75, 75, c.Overlap}, {125, 125, c.Other}, {25, 125, false}});
  }
}

TEST(AntiAliasedRegions, StartFromEverythingOrAPath) {
  TAaRegion* everything = nullptr;
  ASSERT_EQ(AaCreateRegion(everything), TAaStatus::Ok);
  TAaOwned<TAaRegion> all(everything);
  // A region created from nothing is unbounded, so points far off either axis are inside.
  ExpectHits(everything, {{-100000, 5, true}, {5, 100000, true}});
  AaCombineRegionRect(everything, {0, 0, 10, 10}, TAaCombineMode::Exclude);
  ExpectHits(everything, {{5, 5, false}, {15, 5, true}});

  TAaPath* ellipse = nullptr;
  AaCreatePath(TAaFillMode::Alternate, ellipse);
  TAaOwned<TAaPath> path(ellipse);
  AaAddPathEllipse(ellipse, 0, 0, 100, 50);
  TAaRegion* region = nullptr;
  ASSERT_EQ(AaCreateRegionPath(ellipse, region), TAaStatus::Ok);
  TAaOwned<TAaRegion> owned(region);
  path.reset();  // the region keeps its own copy
  // Ellipse centre (50, 25), semi-axes 50 and 25: (97, 25) gives (47 / 50)^2 = 0.88 < 1 and is
  // inside, while (3, 3) is outside although it lies in the bounding box.
  ExpectHits(region, {{50, 25, true}, {3, 3, false}, {97, 25, true}});
  TAaRectF bounds;
  ASSERT_EQ(AaGetRegionBounds(region, bounds), TAaStatus::Ok);
  EXPECT_NEAR(bounds.Width, 100, 0.01);
  EXPECT_NEAR(bounds.Height, 50, 0.01);

  // A null path is refused both when combining and when creating a region.
  EXPECT_EQ(AaCombineRegionPath(region, nullptr, TAaCombineMode::Union), TAaStatus::InvalidParameter);
  EXPECT_EQ(AaCreateRegionPath(nullptr, region), TAaStatus::InvalidParameter);
}

}  // namespace
