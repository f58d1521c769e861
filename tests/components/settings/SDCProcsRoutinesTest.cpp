/*
 * Checks SDCProcs helpers against fixed values: aspect-preserving fitting, rotated extents, min
 * and max over arrays, a counter increment, step-by-step path shortening and the prefix folders.
 */
#include "components/settings/SDCProcs.h"

#include <gtest/gtest.h>

using namespace SDCProcs;

TEST(SDCProcsRoutines, Rectangles) {
  // The source is scaled into the target, keeping its aspect and its anchor at the target's
  // top-left. For example, 200x100 into 100x100 gives 100x50 at (5,5), which is right 105 and
  // bottom 55. A zero-width source collapses to the target's corner point.
  EXPECT_EQ(FitRectKeepAspect(Rect(0, 0, 200, 100), Rect(5, 5, 105, 105)), Rect(5, 5, 105, 55));
  EXPECT_EQ(FitRectKeepAspect(Rect(0, 0, 50, 200), Rect(0, 0, 100, 100)), Rect(0, 0, 25, 100));
  EXPECT_EQ(FitRectKeepAspect(Rect(0, 0, 0, 10), Rect(3, 4, 50, 50)), Rect(3, 4, 3, 4));
  EXPECT_EQ(RectExtent(Rect(10, 20, 110, 60)), (TSize{100, 40}));

  struct Case {
    TRect in;
    int angle;
    TRect out;
  };
  // RotatedRectExtent replaces the rect in place. A turn of 90 swaps width and height. A turn of 0
  // leaves the rect as is, while 180 returns the same 100x40 size moved to the origin.
  const Case cases[] = {
      {Rect(0, 0, 100, 40), 90, Rect(0, 0, 40, 100)},
      {Rect(10, 10, 110, 50), 0, Rect(10, 10, 110, 50)},
      {Rect(10, 10, 110, 50), 180, Rect(0, 0, 100, 40)},
      // 45 degrees: hw 50, hh 20: f = round(14.14*...) etc. give 21 and 49.
      {Rect(0, 0, 100, 40), 45, Rect(0, 0, 98, 98)},
      // Halves round to the even neighbour: hw 5 at 60 degrees gives
      // f = g = 2.5 -> 2 and h = l = 4.33 -> 4; hh 3 at 30 degrees gives
      // 1.5 -> 2 and 2.6 -> 3; hw 1 at -60 degrees 0.5 -> 0 and -0.87 -> -1.
      {Rect(0, 0, 10, 0), 60, Rect(0, 0, 4, 8)},
      {Rect(0, 0, 0, 6), 30, Rect(0, 0, 4, 6)},
      {Rect(0, 0, 2, 0), -60, Rect(0, 0, 0, 2)},
  };
  for (const auto& c : cases) {
    TRect r = c.in;
    RotatedRectExtent(r, c.angle);
    EXPECT_EQ(r, c.out) << c.angle;
  }
}

TEST(SDCProcsRoutines, ArraysAndIncrement) {
  const int ints[] = {3, -7, 12, 0};
  EXPECT_EQ(MaxOfInts(ints), 12);
  EXPECT_EQ(MinOfInts(ints), -7);
  const double reals[] = {2.5, -0.25, 9};
  EXPECT_EQ(MinOfReals(reals), -0.25);
  // An empty array gives 0 rather than throwing.
  EXPECT_EQ(MaxOfInts({}), 0);
  int counter = 41;
  EXPECT_EQ(IncrementAndGet(counter), 42);
  EXPECT_EQ(counter, 42);
}

TEST(SDCProcsRoutines, ShortenPathStepByStep) {
  const String path = "C:\\Program Files\\App\\Sub\\file.txt";
  // A limit at or above the path's length leaves the path unchanged.
  EXPECT_EQ(ShortenPathToLength(path, 100), path);
  EXPECT_EQ(ShortenPathToLength(path, static_cast<int>(path.size())), path);
  // Each step swaps one more leading folder for "...", keeping the drive until only "...\" and the
  // name are left, and then only the name.
  const String steps[] = {"C:\\...\\App\\Sub\\file.txt", "C:\\...\\Sub\\file.txt", "C:\\...\\file.txt",
                          "...\\file.txt", "file.txt"};
  for (const auto& step : steps)
    EXPECT_EQ(ShortenPathToLength(path, static_cast<int>(step.size())), step);
  // Once only the name is left, it is returned even when it is still longer than the limit.
  EXPECT_EQ(ShortenPathToLength(path, 3), "file.txt");  // only the name is left
  EXPECT_EQ(ShortenPathToLength("/home/user/games/rFactor/file.txt", 22), "/.../rFactor/file.txt");
  EXPECT_EQ(ShortenPathToLength("/a/file.txt", 1), "file.txt");
  EXPECT_EQ(ShortenPathToLength("file.txt", 1), "file.txt");
}

TEST(SDCProcsRoutines, PrefixFolders) {
  // A fixed prefix gives an empty string whether or not the delimiter is asked for.
  for (bool withDelim : {false, true}) EXPECT_EQ(PrefixFolder(TSDCPathPrefix::ppFixed, withDelim), "");
  const String program = PrefixFolder(TSDCPathPrefix::ppProgram, true);
  // The program folder must end in exactly one '/', and asking without the delimiter must give the
  // same text minus that slash.
  ASSERT_GE(program.size(), 2u);
  EXPECT_EQ(program.back(), '/');
  EXPECT_NE(program[program.size() - 2], '/');
  EXPECT_EQ(program, AppFolder());
  EXPECT_EQ(PrefixFolder(TSDCPathPrefix::ppProgram, false) + "/", program);
  EXPECT_EQ(PrefixFolder(TSDCPathPrefix::ppWindows, false), WindowsFolder());
  EXPECT_EQ(PrefixFolder(TSDCPathPrefix::ppWindows, true), WindowsFolder() + "/");
  EXPECT_EQ(PrefixFolder(TSDCPathPrefix::ppSystem, true), SystemFolder() + "/");
}
