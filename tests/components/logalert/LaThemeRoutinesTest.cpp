#include "components/logalert/LaThemeRoutines.h"

#include <gtest/gtest.h>

#include "components/logalert/LaWinUtils.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/controls/Forms.h"

namespace {

// The colours down the first column of a bitmap, run-length coded: (colour, rows).
std::vector<std::pair<TColor, int>> ColumnRuns(TBitmap& bitmap) {
  std::vector<std::pair<TColor, int>> runs;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const TColor c = bitmap.Canvas()->Pixels(0, y);
    if (!runs.empty() && runs.back().first == c)
      ++runs.back().second;
    else
      runs.emplace_back(c, 1);
  }
  return runs;
}

}  // namespace

TEST(LaWinUtils, GradientBands) {
  struct Case {
    int height;
    std::uint8_t colors;
    TColor start, end;
    int direction;
    size_t bands;
    int firstSize, lastSize;
    TColor lastColor;
  } cases[] = {
      {10, 1, RGB(0, 0, 0), RGB(255, 255, 255), 0, 1, 10, 10, RGB(0, 0, 0)},
      {10, 8, RGB(9, 9, 9), RGB(9, 9, 9), 0, 1, 10, 10, RGB(9, 9, 9)},
      {10, 255, RGB(0, 0, 0), RGB(0, 0, 9), 0, 10, 1, 1, RGB(0, 0, 9)},
      // Eight bands of 12 rows; the last band and the 4 rows left over share the end colour.
      {100, 8, RGB(0, 0, 0), RGB(0, 0, 70), 0, 8, 12, 16, RGB(0, 0, 70)},
      {100, 8, RGB(0, 0, 70), RGB(0, 0, 0), 1, 8, 12, 16, RGB(0, 0, 70)},
  };
  for (const Case& c : cases) {
    TBitmap bitmap(4, c.height);
    GradientFillRect(bitmap.Canvas(), Rect(0, 0, 4, c.height), c.start, c.end, c.direction, c.colors);
    const auto runs = ColumnRuns(bitmap);
    ASSERT_EQ(runs.size(), c.bands) << c.height << "/" << int(c.colors);
    EXPECT_EQ(runs.front().second, c.firstSize);
    EXPECT_EQ(runs.back().second, c.lastSize);
    EXPECT_EQ(runs.back().first, c.lastColor);
  }
}

TEST(LaWinUtils, TrackFontOptionsNeedFollowFont) {
  TFont source, font;
  source.SetName("Verdana");
  source.SetColor(clRed);
  font.SetName("Tahoma");
  ApplyTrackFontOptions(&font, &source, {TLaTrackFontOption::hoPreserveColor});
  EXPECT_EQ(font.Name(), "Tahoma");
  ApplyTrackFontOptions(&font, &source, {TLaTrackFontOption::hoFollowFont, TLaTrackFontOption::hoPreserveColor});
  EXPECT_EQ(font.Name(), "Verdana");
  EXPECT_NE(font.Color(), clRed);
  EXPECT_EQ(RectSpanX(Rect(10, 0, 4, 0)), 6);
}

TEST(LaThemeRoutines, ThemedStyleAddsOnlyItsTwoFlags) {
  TCustomControl control(nullptr);
  control.SetControlStyle({});
  AddThemedControlStyle(&control, {TControlStyleFlag::csParentBackground, TControlStyleFlag::csOpaque});
  EXPECT_EQ(control.ControlStyle(), TControlStyle{TControlStyleFlag::csParentBackground});
  EXPECT_EQ(GetThemedControlStyle(&control), TControlStyle{TControlStyleFlag::csParentBackground});
}

TEST(LaThemeRoutines, BackgroundIsPlainUnlessTheParentMatchesWithThemesOn) {
  TForm parent(nullptr);
  parent.SetColor(RGB(10, 200, 10));
  TCustomControl child(nullptr);
  child.SetParent(&parent);
  child.SetBounds(0, 12, 20, 20);
  TBitmap bitmap(20, 20);
  // A different colour: a plain fill in the given colour.
  DrawControlBackgroundColor(&child, bitmap.Canvas(), Rect(0, 0, 20, 20), RGB(200, 0, 0), false);
  EXPECT_EQ(bitmap.Canvas()->Pixels(5, 5), RGB(200, 0, 0));
  // The parent's colour with themes on: the parent erases into our canvas, and
  // with Left 0 the window origin stays where it was.
  DrawControlBackgroundColor(&child, bitmap.Canvas(), Rect(0, 0, 20, 20), RGB(10, 200, 10), false);
  EXPECT_EQ(bitmap.Canvas()->Pixels(5, 5), RGB(10, 200, 10));
  TPoint origin;
  GetWindowOrgEx(bitmap.Canvas()->Handle(), &origin);
  EXPECT_EQ(origin, Point(0, 0));
  child.SetParent(nullptr);
}

namespace {

// A windowed control whose own WM_PRINTCLIENT handling moves the origin of
// the context it is given and clips it, and may then raise.
class TCarelessPrinter : public TWinControl {
public:
  using TWinControl::TWinControl;
  bool Raise = false;

protected:
  void WMPrintClient(TMessage& Message) override {
    const HDC dc = reinterpret_cast<HDC>(Message.WParam);
    SetWindowOrgEx(dc, 5, 7, nullptr);
    IntersectClipRect(dc, 0, 0, 1, 1);
    if (Raise) throw EAbort("printing failed");
  }
};

}  // namespace

TEST(LaThemeRoutines, PrintClientRunsBetweenASaveAndARestoreOfTheContext) {
  TBitmap bitmap(10, 10);
  const HDC dc = bitmap.Canvas()->Handle();
  TCarelessPrinter control(nullptr);
  auto origin = [&] {
    TPoint point;
    GetWindowOrgEx(dc, &point);
    return point;
  };
  auto clip = [&] {
    TRect box;
    GetClipBox(dc, &box);
    return box;
  };
  const TRect wholeClip = clip();
  InstallPrintClientWrap();
  for (const bool raise : {false, true}) {
    control.Raise = raise;
    if (raise)
      EXPECT_THROW(control.Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc)), EAbort);
    else
      control.Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc));
    EXPECT_EQ(origin(), Point(0, 0)) << raise;
    EXPECT_EQ(clip(), wholeClip) << raise;
  }
  RemovePrintClientWrap();
  control.Raise = false;
  control.Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc));
  EXPECT_EQ(origin(), Point(5, 7));  // unwrapped, the change stays
}
