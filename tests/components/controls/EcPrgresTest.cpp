#include "components/controls/EcPrgres.h"
#include "components/controls/EcStatus.h"

#include <gtest/gtest.h>

#include "PaintProbe.h"

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/Themes.h"
#include "support/BoundedChild.h"

namespace {

class EcProgressBar : public TEcPaintTest {
protected:
  TCanvas* Paint(TControl& Control) { return PaintOn(Control, clWhite); }
};

}  // namespace

TEST_F(EcProgressBar, PartsDrivePercentWithEvenRounding) {
  TEcProgressBar bar(nullptr);
  std::vector<int> changes;
  bar.OnChange = [&](TObject*, int percent) { changes.push_back(percent); };
  bar.SetPartsComplete(5);  // no total: nothing moves
  EXPECT_EQ(bar.Percent(), 0);
  bar.SetTotalParts(3);
  bar.SetPartsComplete(1);
  EXPECT_EQ(bar.Percent(), 33);
  bar.SetPartsComplete(2);
  EXPECT_EQ(bar.Percent(), 67);
  bar.SetPartsComplete(9);
  EXPECT_EQ(bar.PartsComplete(), 3u);
  EXPECT_EQ(bar.Percent(), 100);
  bar.SetTotalParts(8);
  EXPECT_EQ(bar.PartsComplete(), 0u);
  bar.SetPartsComplete(1);
  EXPECT_EQ(bar.Percent(), 12);  // 12.5 rounds to even
  EXPECT_EQ(changes, (std::vector<int>{33, 67, 100, 0, 12}));
  bar.SetTotalParts(8);
  bar.SetTotalParts(4);
  EXPECT_EQ(changes.back(), 0);
  changes.clear();
  bar.SetTotalParts(5);  // already 0: no event
  EXPECT_TRUE(changes.empty());
  bar.BeginLoading();
  bar.SetTotalParts(10);
  bar.SetPartsComplete(5);
  EXPECT_EQ(bar.Percent(), 0);
  bar.EndLoading();
}

// The percent is a 16-bit unsigned value: a stream takes the values of that
// range, a negative one of its width as the same bits (never a negative
// percent, shown as "-5%"), and refuses what lies beyond.
TEST_F(EcProgressBar, PercentTakesSixteenBitUnsignedValuesOnly) {
  TEcProgressBar bar(nullptr);
  const TPropInfo* percent = GetPropInfo(&bar, "Percent");
  ASSERT_NE(percent, nullptr);
  struct TCase {
    std::int64_t Streamed;
    bool Taken;
    int Read;
  };
  for (const TCase& c : {TCase{40, true, 40}, TCase{65535, true, 65535}, TCase{-5, true, 65531},
                         TCase{65536, false, 0}, TCase{-32769, false, 0}}) {
    SCOPED_TRACE(c.Streamed);
    EXPECT_EQ(percent->AcceptsOrd(c.Streamed), c.Taken);
    if (!c.Taken) continue;
    percent->SetOrd(&bar, c.Streamed);
    EXPECT_EQ(bar.Percent(), c.Read);
  }
}

TEST_F(EcProgressBar, StyleSwitchesTextAndInteriorOffset) {
  TEcProgressBar bar(nullptr);
  bar.SetBarStyle(bsLED);
  EXPECT_FALSE(bar.ShowPercent());
  EXPECT_EQ(bar.InteriorOffset(), 1);
  bar.SetBarStyle(bsTraditional);
  EXPECT_TRUE(bar.ShowPercent());
  EXPECT_EQ(bar.InteriorOffset(), 0);
  bar.SetBarColor(clRed);
  EXPECT_EQ(bar.Font()->Color(), clRed);
}

TEST_F(EcProgressBar, SolidBarSplitsItsTextColours) {
  TEcProgressBar bar(nullptr);
  bar.SetPercent(50);
  TCanvas* c = Paint(bar);
  EXPECT_EQ(c->Pixels(0, 0), ColorToRGB(clBtnShadow));  // lowered frame
  EXPECT_EQ(c->Pixels(5, 3), ColorToRGB(clHighlight));
  EXPECT_EQ(c->Pixels(190, 3), clWhite);
  // The text straddles the filled edge at x = 100.
  EXPECT_GT(Count(c, Rect(80, 2, 100, 22), clWhite), 0);
  EXPECT_GT(Count(c, Rect(100, 2, 120, 22), clHighlight), 0);
  EXPECT_EQ(Count(c, Rect(2, 2, 60, 22), clWhite), 0);
}

TEST_F(EcProgressBar, NarrowBarTurnsVerticalAndFillsFromTheBottom) {
  TEcProgressBar bar(nullptr);
  bar.SetShowPercent(false);
  bar.SetBounds(0, 0, 20, 200);
  EXPECT_EQ(bar.Orientation(), orVertical);
  bar.SetPercent(25);
  TCanvas* c = Paint(bar);
  EXPECT_EQ(c->Pixels(10, 195), ColorToRGB(clHighlight));
  EXPECT_EQ(c->Pixels(10, 10), clWhite);
  bar.SetBounds(0, 0, 200, 20);
  EXPECT_EQ(bar.Orientation(), orHorizontal);
}

TEST_F(EcProgressBar, LedSegmentsFitTheInterior) {
  TEcProgressBar bar(nullptr);
  bar.SetBarStyle(bsLED);
  bar.SetBounds(0, 0, 86, 24);  // frame 2 + offset 1 on each side: 80 inside
  bar.SetPercent(50);
  TCanvas* c = Paint(bar);
  // Ten segments of 8 from x = 3; five lit, each outlined in the back colour.
  EXPECT_EQ(c->Pixels(3, 12), clWhite);
  EXPECT_EQ(c->Pixels(4, 12), ColorToRGB(clHighlight));
  EXPECT_EQ(c->Pixels(10, 12), clWhite);
  EXPECT_EQ(c->Pixels(40, 12), ColorToRGB(clHighlight));
  EXPECT_EQ(c->Pixels(44, 12), clWhite);
  EXPECT_EQ(Count(c, Rect(3, 12, 83, 13), clHighlight), 5 * 6);

  bar.SetBounds(0, 0, 206, 24);
  c = Paint(bar);
  EXPECT_EQ(Count(c, Rect(3, 12, 203, 13), clHighlight), 10 * 8);  // 20 of 10, no margin
  EXPECT_EQ(c->Pixels(4, 12), ColorToRGB(clHighlight));
}

TEST_F(EcProgressBar, DegenerateLedBarsDrawAnEmptyBar) {
  auto surface = std::make_unique<TBitmap>(20, 10);
  TCanvas* c = surface->Canvas();
  PaintLEDProgress(c, Rect(0, 0, 20, 10), orHorizontal, false, false, 100, 0, clWhite, clRed);
  EXPECT_EQ(Count(c, Rect(0, 0, 20, 10), clRed), 0);
  PaintLEDProgress(c, Rect(0, 0, 5, 10), orHorizontal, false, false, 100, 20, clWhite, clRed);
  EXPECT_EQ(Count(c, Rect(0, 0, 5, 10), clRed), 0);
  PaintLEDProgress(c, Rect(0, 0, 20, 10), orHorizontal, false, false, 500, 2, clWhite, clRed);
  EXPECT_GT(Count(c, Rect(0, 0, 20, 10), clRed), 0);
}

TEST_F(EcProgressBar, FrameControllerSetsBorderAndBackColour) {
  TEcFrameController controller(nullptr);
  TEcProgressBar bar(nullptr);
  bar.SetFrameController(&controller);
  EXPECT_EQ(bar.BorderOuter(), fsLowered);  // frames off: own look kept
  controller.SetFrameVisible(true);
  EXPECT_EQ(bar.BorderOuter(), fsFlat);
  EXPECT_EQ(bar.FlatColorAdjustment(), 0);
  EXPECT_EQ(bar.BackColor(), clWindow);
  bar.SetFrameControllerNotifications({fcpFrameColor});
  controller.SetFrameStyle(fsRaised);
  EXPECT_EQ(bar.BorderOuter(), fsFlat);
}

TEST_F(EcProgressBar, ThemedLedBarFillsItsShareWithTheThemesChunks) {
  ThemeServices()->SetThemesEnabled(true);
  TEcProgressBar bar(nullptr);
  bar.SetBarStyle(bsLED);
  bar.SetPercent(60);
  // Inside the theme's frame (2) the chunks leave one more pixel: 60% of the
  // 194 pixels left is 116, from the left.
  TCanvas* c = Paint(bar);
  const TColor chunk = c->Pixels(3, 3);
  ASSERT_NE(chunk, clWhite);
  EXPECT_EQ(Ink(c, Rect(0, 0, 200, 24), chunk), Rect(3, 3, 119, 21));
  // Upright, 60% of 94 is 56, growing from the bottom.
  bar.SetBounds(0, 0, 20, 100);
  c = Paint(bar);
  EXPECT_EQ(Ink(c, Rect(0, 0, 20, 100), chunk), Rect(3, 41, 17, 97));
  // The track around the chunks is left as the theme drew it, top and bottom alike.
  for (int x = 0; x < 3; ++x) EXPECT_EQ(c->Pixels(x, 10), c->Pixels(x, 90)) << x;
}

// However narrow an upright themed bar is, it paints: one too narrow for a
// chunk inside the theme's frame has no chunk to draw.
TEST_F(EcProgressBar, AThemedUprightLedBarOfAnyWidthPaints) {
  ThemeServices()->SetThemesEnabled(true);
  TEcProgressBar bar(nullptr);
  bar.SetBarStyle(bsLED);
  bar.SetPercent(60);
  for (int width = 1; width <= 8; ++width) {
    bar.SetBounds(0, 0, width, 100);
    ASSERT_EQ(bar.Orientation(), orVertical);
    EXPECT_NO_THROW(Paint(bar)) << width;
  }
}

TEST_F(EcProgressBar, InsideAStatusBar) {
  ThemeServices()->SetThemesEnabled(true);
  TEcStatusBar bar(nullptr);
  bar.SetBounds(0, 0, 300, 19);
  TEcProgressBar progress(nullptr);
  progress.SetParent(&bar);
  progress.SetBounds(100, 0, 200, 19);
  progress.SetPercent(50);
  Paint(progress);
  bar.SetVisualStyle(vsClassic);  // a classic bar: the classic look
  ThemeServices()->SetThemesEnabled(false);
  TCanvas* c = Paint(progress);
  EXPECT_EQ(c->Pixels(0, 5), ColorToRGB(clBtnShadow));
  progress.SetParent(nullptr);
}

namespace {

// The outermost ring of pixels: the frame's own, whatever lies inside it.
std::vector<TColor> OuterRing(TCanvas* C, int Width, int Height) {
  std::vector<TColor> ring;
  for (int x = 0; x < Width; ++x) {
    ring.push_back(C->Pixels(x, 0));
    ring.push_back(C->Pixels(x, Height - 1));
  }
  for (int y = 0; y < Height; ++y) {
    ring.push_back(C->Pixels(0, y));
    ring.push_back(C->Pixels(Width - 1, y));
  }
  return ring;
}

}  // namespace

// Hostile numbers, set in code or read from a stream, stay within their
// type's range, and painting stays inside the frame: a percent past 100 lights
// a full bar, themed or not, upright or lying; widths and counts far beyond
// the bar's size end where nothing is left to paint.
TEST_F(EcProgressBar, HostileNumbersStayInRangeAndPaintInsideTheFrame) {
  struct TCase {
    const char* Property;
    std::int64_t Streamed;
    std::int64_t Read;
  };
  const TCase cases[] = {
      {"Percent", 65535, 65535},
      {"Percent", 150, 150},
      {"NumSegments", 2000000000, 255},
      {"NumSegments", -5, 0},
      {"InteriorOffset", 2000000000, 255},
      {"InteriorOffset", -5, 0},
      {"BorderWidth", -5, 0},
      {"BorderWidth", INT_MAX, INT_MAX},
      {"BevelWidth", INT_MAX, INT_MAX},
      {"FlatColorAdjustment", INT_MAX, INT_MAX},
      {"FlatColorAdjustment", -INT_MAX, -INT_MAX},
      {"PartsComplete", UINT32_MAX, 0},  // no more than the total
      {"TotalParts", UINT32_MAX, UINT32_MAX},
  };
  struct TShape {
    int Width, Height;
  };
  for (const bool themed : {true, false})
    for (const TShape shape : {TShape{200, 24}, TShape{20, 100}})
      for (const TBarStyle style : {bsLED, bsTraditional}) {
        ThemeServices()->SetThemesEnabled(themed);
        auto fresh = [&] {
          auto bar = std::make_unique<TEcProgressBar>(nullptr);
          bar->SetBounds(0, 0, shape.Width, shape.Height);
          bar->SetBarStyle(style);
          bar->SetBorderOuter(fsStatus);
          bar->SetBevelWidth(2);  // the LED end margins reach one pixel into the frame
          bar->SetPercent(100);
          return bar;
        };
        auto full = fresh();
        const std::vector<TColor> frame = OuterRing(Paint(*full), shape.Width, shape.Height);
        for (const TCase& c : cases) {
          SCOPED_TRACE(testing::Message() << c.Property << " " << c.Streamed << " themed " << themed << " "
                                          << shape.Width << "x" << shape.Height << " style " << style);
          auto bar = fresh();
          const TPropInfo* info = GetPropInfo(bar.get(), c.Property);
          ASSERT_NE(info, nullptr);
          info->SetOrd(bar.get(), c.Streamed);
          EXPECT_EQ(info->GetOrd(bar.get()), c.Read);
          EXPECT_EQ(OuterRing(Paint(*bar), shape.Width, shape.Height), frame);
        }
      }
}

namespace {

// A control painted onto a small canvas first filled with a colour it never
// paints, and how many pixels it left unpainted.
std::string UnpaintedPixelsOn(TControl& Control, int Width, int Height) {
  TBitmap surface(Width, Height);
  surface.Canvas()->Brush()->SetColor(clFuchsia);
  surface.Canvas()->FillRect(Rect(0, 0, Width, Height));
  Control.Perform(WM_PAINT, reinterpret_cast<WPARAM>(surface.Canvas()));
  int unpainted = 0;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) unpainted += surface.Canvas()->Pixels(x, y) == ColorToRGB(clFuchsia);
  return "unpainted " + std::to_string(unpainted);
}

}  // namespace

// A bar far larger than the window it sits in, alone or on a themed status
// bar as large, paints what the canvas shows within a bound of memory that
// its whole surface (800 MB) would pass.
TEST_F(EcProgressBar, AHugeBarPaintsWhatTheCanvasShowsWithinBoundedMemory) {
  const struct {
    const char* Name;
    bool OnAStatusBar;
  } rows[] = {{"alone", false}, {"on a themed status bar", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    EXPECT_EXIT(testing_support::ReportOutcome(
                    [&row] {
                      ThemeServices()->SetThemesEnabled(row.OnAStatusBar);
                      TEcStatusBar bar(nullptr);
                      bar.SetAlign(TAlign::alNone);
                      bar.SetBounds(0, 0, 20000, 10000);
                      TEcProgressBar progress(nullptr);
                      progress.SetParent(row.OnAStatusBar ? &bar : nullptr);
                      progress.SetBarStyle(row.OnAStatusBar ? bsLED : bsTraditional);
                      progress.SetBounds(0, 0, 20000, 10000);
                      progress.SetPercent(50);
                      return UnpaintedPixelsOn(progress, 300, 200);
                    },
                    ""),
                testing::ExitedWithCode(0), testing_support::Outcome("unpainted 0"));
  }
}

// Only the part the canvas shows is drawn: painted through a clip, part by
// part, each style shows the pixels of a paint of the whole, classic,
// themed, and themed on a status bar's background. (The percent text is
// left out: the sanitizer build places cached text drawn through a moved
// origin elsewhere than the plain build does.)
TEST_F(EcProgressBar, APaintThroughAClipShowsThePixelsOfTheWholePaint) {
  enum TLook { Classic, Themed, OnAStatusBar };
  for (const TLook look : {Classic, Themed, OnAStatusBar})
    for (const TBarStyle style : {bsTraditional, bsLED, bsGradient})
      for (const TOrientation orientation : {orHorizontal, orVertical}) {
        SCOPED_TRACE(testing::Message() << "look " << look << " style " << style << " orientation " << orientation);
        ThemeServices()->SetThemesEnabled(look != Classic);
        TEcStatusBar statusBar(nullptr);
        statusBar.SetAlign(TAlign::alNone);
        statusBar.SetBounds(0, 0, 300, 300);
        TEcProgressBar bar(nullptr);
        if (look == OnAStatusBar) bar.SetParent(&statusBar);
        bar.SetBarStyle(style);
        bar.SetOrientation(orientation);
        bar.SetBounds(7, 5, orientation == orHorizontal ? 200 : 24, orientation == orHorizontal ? 24 : 200);
        bar.SetPercent(37);
        bar.SetShowPercent(false);
        const int w = bar.Width(), h = bar.Height();
        TBitmap whole(w, h), parts(w, h);
        for (TBitmap* surface : {&whole, &parts}) {
          surface->Canvas()->Brush()->SetColor(clWhite);
          surface->Canvas()->FillRect(Rect(0, 0, w, h));
        }
        bar.Perform(WM_PAINT, reinterpret_cast<WPARAM>(whole.Canvas()));
        for (const TRect part : {Rect(0, 0, w / 3, h / 3), Rect(w / 3, 0, w, h / 3), Rect(0, h / 3, w / 2, h), Rect(w / 2, h / 3, w, h)}) {
          const int saved = SaveDC(parts.Canvas());
          IntersectClipRect(parts.Canvas(), part.Left, part.Top, part.Right, part.Bottom);
          bar.Perform(WM_PAINT, reinterpret_cast<WPARAM>(parts.Canvas()));
          RestoreDC(parts.Canvas(), saved);
        }
        int differing = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) differing += whole.Canvas()->Pixels(x, y) != parts.Canvas()->Pixels(x, y);
        EXPECT_EQ(differing, 0);
      }
}
