/*
 * Checks that GetSystemMetrics answers from the active look, comparing each listed index with its
 * classic and themed value after switching the theme services, and that the screen metrics match
 * Screen's size.
 */
#include <gtest/gtest.h>

#include "framework/controls/Forms.h"
#include "framework/controls/SystemMetrics.h"
#include "framework/graphics/Themes.h"

namespace {

struct TMetricCase {
  int Index;
  int Classic;
  int Themed;
};

}  // namespace

TEST(SystemMetrics, SizesFollowTheActiveLook) {
  const TMetricCase cases[] = {
      {SM_CXVSCROLL, 17, 17}, {SM_CYHSCROLL, 17, 17}, {SM_CYMENU, 19, 20}, {SM_CXMENUSIZE, 18, 19},
      {SM_CXEDGE, 2, 2},      {SM_CXBORDER, 1, 1},    {SM_CXSMICON, 16, 16}, {SM_SERVERR2, 0, 0},
      {12345, 0, 0},
  };
  for (const bool themed : {false, true}) {
    ThemeServices()->SetThemesEnabled(themed);
    for (const TMetricCase& c : cases)
      EXPECT_EQ(GetSystemMetrics(c.Index), themed ? c.Themed : c.Classic) << "index " << c.Index << " themed " << themed;
  }
  // Themes are switched back on so later tests start from the themed look.
  ThemeServices()->SetThemesEnabled(true);
}

TEST(SystemMetrics, TheScreenIsThePrimaryScreen) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), Screen->Width());
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), Screen->Height());
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
}
