/*
 * Runs the shared GDI case table against fresh bitmaps, then checks two behaviours of a bitmap's
 * device context: modes set on it persist after the bitmap is resized and its bits touched, and
 * text drawn between BeginPath and EndPath is recorded as outlines instead of painted. The fixture
 * turns themes off for each test and back on afterwards, so every case draws with classic
 * settings. GdiCases::InkBox is the pixel probe throughout; when nothing but white is found it
 * gives the inverted box {width, height, 0, 0}.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "framework/graphics/GdiDraw.h"
#include "framework/graphics/Themes.h"
#include "framework/graphics/GdiCases.h"

namespace {

class GdiOnBitmaps : public ::testing::Test {
protected:
  GdiOnBitmaps() { ThemeServices()->SetThemesEnabled(false); }
  // Themes are global state, so they are switched back on here and later tests still see them
  // enabled.
  ~GdiOnBitmaps() override { ThemeServices()->SetThemesEnabled(true); }
};

TEST_F(GdiOnBitmaps, EveryCaseOnAFreshBitmap) {
  for (const GdiCases::TCase& c : GdiCases::Table()) {
    TBitmap bitmap(c.Size.cx, c.Size.cy);
    // Streaming the case name makes a failure report which table entry went wrong, next to
    // whatever Check returned.
    EXPECT_EQ(GdiCases::Check(c, bitmap.Canvas()), "") << c.Name;
  }
}

// The modes of a device context survive the bitmap's painter going away
// (the bitmap resized or its bits touched) and coming back.
TEST_F(GdiOnBitmaps, ModesSetBeforeAResizeOrScanLineStay) {
  TBitmap bitmap(10, 10);
  TCanvas* canvas = bitmap.Canvas();
  SetTextAlign(canvas, TA_RIGHT | TA_TOP);
  SetBkMode(canvas, TRANSPARENT);
  SetStretchBltMode(canvas, HALFTONE);
  SetTextCharacterExtra(canvas, 3);
  // The width of "abc" on an untouched bitmap is the baseline for the extra character spacing.
  const int plain = [] {
    TBitmap other(10, 10);
    return other.Canvas()->TextWidth("abc");
  }();
  // Both calls come after every mode is set, so the reads below see only what survived them.
  bitmap.SetSize(40, 20);
  bitmap.ScanLine(0);
  EXPECT_EQ(GetTextAlign(canvas), TA_RIGHT | TA_TOP);
  EXPECT_EQ(GetBkMode(canvas), TRANSPARENT);
  EXPECT_EQ(GetStretchBltMode(canvas), HALFTONE);
  // A character extra of 3 adds 3 pixels after each of the three characters: plain + 3 * 3.
  EXPECT_EQ(canvas->TextWidth("abc"), plain + 9);
  canvas->Font()->SetColor(clRed);
  // Right alignment at x = 40 puts the text against the canvas's right edge; in TRANSPARENT mode
  // spaces put down no pixels.
  canvas->TextOut(40, 0, "    ");
  EXPECT_EQ(GdiCases::InkBox(canvas, {40, 20}), (TRect{40, 20, 0, 0})) << "transparent spaces leave nothing";
  canvas->Brush()->SetColor(clRed);  // a solid brush makes the background opaque again
  canvas->TextOut(40, 0, "    ");
  // Opaque spaces fill their cell, and right alignment ends that cell at x = 40.
  EXPECT_EQ(GdiCases::InkBox(canvas, {40, 20}).Right, 40) << "right-aligned at 40";
}

TEST_F(GdiOnBitmaps, TextOutlinesGoIntoAPath) {
  TBitmap bitmap(40, 30);
  TCanvas* canvas = bitmap.Canvas();
  HDC dc = canvas->Handle();
  // StrokePath fails while no path has been recorded.
  EXPECT_FALSE(StrokePath(dc)) << "no path yet";
  canvas->Font()->SetSize(14);
  // Formatted text is recorded as well; a bitmap font, which has no
  // outlines, gives those of the family that stands in for it.
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"Tahoma", [&] { canvas->TextOut(2, 2, "O"); }},
      {"Tahoma", [&] { TRect r{2, 2, 40, 30}; DrawText(dc, "O", -1, r, DT_LEFT); }},
      {"MS Sans Serif", [&] { canvas->TextOut(2, 2, "O"); }},
  };
  // box outlives the loop, so the bounds from its last pass are kept for the stroke comparison at
  // the end.
  TRect box;
  for (const auto& [font, record] : ways) {
    canvas->Font()->SetName(font);
    BeginPath(dc);
    record();
    EndPath(dc);
    // PathToRegion consumes the path, so asking again below finds nothing.
    HRGN region = PathToRegion(dc);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(GetRgnBox(region, &box), COMPLEXREGION) << "a ring";
    EXPECT_GT(box.Width(), 6);
    // A point just under the top at the horizontal middle lies in the letter's stroke; the centre
    // lies in its counter.
    EXPECT_TRUE(PtInRegion(region, (box.Left + box.Right) / 2, box.Top + 1));
    EXPECT_FALSE(PtInRegion(region, (box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2)) << "the hole";
    DeleteObject(region);
    EXPECT_EQ(PathToRegion(dc), nullptr) << "the path was used up";
    EXPECT_EQ(GdiCases::InkBox(canvas, {40, 30}), (TRect{40, 30, 0, 0})) << "recording paints nothing";
  }
  canvas->Font()->SetName("Tahoma");

  BeginPath(dc);
  canvas->TextOut(2, 2, "O");
  EndPath(dc);
  canvas->Pen()->SetColor(clRed);
  // Stroking with the red pen is the first step here that paints; it draws the recorded outline.
  EXPECT_TRUE(StrokePath(dc));
  const TRect ink = GdiCases::InkBox(canvas, {40, 30});
  // The four edge differences, summed, may come to at most 4 pixels.
  EXPECT_LE(std::abs(ink.Left - box.Left) + std::abs(ink.Top - box.Top) + std::abs(ink.Right - box.Right) +
                std::abs(ink.Bottom - box.Bottom),
            4)
      << "the outline runs along the region's edge";
}

}  // namespace
