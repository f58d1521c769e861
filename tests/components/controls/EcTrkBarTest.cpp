#include "components/controls/EcTrkBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

#include "PaintProbe.h"
#include "components/controls/EcCommon.h"

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"

namespace {

// Exposes the repeat timer's tick, so that paging runs without waiting.
class TPagedTrackBar : public TEcTrackBar {
public:
  using TEcTrackBar::TEcTrackBar;
  using TEcTrackBar::Paging;
  void Repeat() { PagingRepeat(nullptr); }
};

class EcTrackBar : public TEcPaintTest {
protected:
  void SetUp() override {
    TEcPaintTest::SetUp();
    Bar.OnChanging = [this](TObject*, int NewPos, bool& Allow) {
      Events.push_back(NewPos);
      Allow = Allowing;
    };
    Bar.OnChange = [this](TObject*) { Events.push_back(-1000); };
  }
  // As the launcher places it.
  void LauncherBar() {
    Bar.SetBounds(0, 0, 125, 24);
    Bar.SetMax(100);
    Bar.SetThumbStyle(tsXPPointer);
    Bar.SetTrackOffset(10);
    Bar.SetTickStep(10);
  }
  void Key(int VirtualKey) { Bar.Perform(WM_KEYDOWN, static_cast<WPARAM>(VirtualKey)); }

  TPagedTrackBar Bar{nullptr};
  std::vector<int> Events;  // changing values; -1000 for a change
  bool Allowing = true;
};

constexpr int kChanged = -1000;

}  // namespace

TEST_F(EcTrackBar, LauncherBarPlacesItsThumbAlongTheTrack) {
  LauncherBar();
  EXPECT_EQ(Bar.Orientation(), orHorizontal);
  EXPECT_EQ(Bar.TrackWidth(), 8);
  struct TCase {
    int Position;
    TRect Thumb;
  };
  // usable length 125 - 11 - 2 x 4 = 106; across (8 - 21) div 2 + 10 - 2 = 2
  for (const TCase& c : {TCase{0, Rect(4, 2, 15, 23)}, TCase{50, Rect(57, 2, 68, 23)},
                         TCase{100, Rect(110, 2, 121, 23)}}) {
    Bar.SetPosition(c.Position);
    EXPECT_EQ(Bar.ThumbRect(), c.Thumb) << c.Position;
  }
  EXPECT_EQ(Bar.TrackRect(), Rect(9, 10, 116, 18));
  Bar.SetBounds(0, 0, 24, 125);
  EXPECT_EQ(Bar.Orientation(), orVertical);
  EXPECT_EQ(Bar.ThumbWidth(), 11);
  EXPECT_EQ(Bar.ThumbHeight(), 21);
  EXPECT_EQ(Bar.ThumbRect(), Rect(2, 4, 23, 15)) << "Max at the top";
}

TEST_F(EcTrackBar, ThumbSizesAndPlacesPerStyle) {
  struct TCase {
    TThumbStyle Style;
    TPointerType Pointer;
    int Width, Height, Top, TrackWidth;
  };
  const TCase cases[] = {
      {tsBox, ptStandard, 11, 21, 14, 8},    // (8 - 21) div 2 + 20
      {tsPointer, ptStandard, 11, 21, 12, 8},  // pointers sit 2 higher
      {tsPointer, ptWin95, 11, 21, 14, 8},   // but not the Windows 95 one
      {tsMixer, ptStandard, 21, 16, 15, 6},
      {tsFlat, ptStandard, 10, 20, 13, 6},
      {tsXPBox, ptStandard, 11, 21, 14, 8},
  };
  for (const TCase& c : cases) {
    Bar.SetThumbStyle(c.Style);
    Bar.SetPointerType(c.Pointer);
    EXPECT_EQ(Bar.ThumbWidth(), c.Width) << c.Style;
    EXPECT_EQ(Bar.ThumbHeight(), c.Height) << c.Style;
    EXPECT_EQ(Bar.ThumbRect().Top, c.Top) << c.Style;
    EXPECT_EQ(Bar.TrackWidth(), c.TrackWidth) << c.Style;
  }
}

TEST_F(EcTrackBar, ChangingComesFirstAndCanRefuse) {
  Bar.SetMax(120);
  Bar.SetPosition(150);
  EXPECT_EQ(Bar.Position(), 120);
  EXPECT_EQ(Events, (std::vector<int>{120, kChanged}));
  Events.clear();
  Bar.SetPosition(121);  // clamps onto the old position: still asked and told
  EXPECT_EQ(Events, (std::vector<int>{120, kChanged}));
  Events.clear();
  Allowing = false;
  const TRect thumb = Bar.ThumbRect();
  Bar.SetPosition(10);
  EXPECT_EQ(Bar.Position(), 120);
  EXPECT_EQ(Bar.ThumbRect(), thumb);
  EXPECT_EQ(Events, (std::vector<int>{10}));
}

TEST_F(EcTrackBar, RangeStaysAtLeastOneWide) {
  Bar.SetPosition(5);
  Bar.SetMax(-3);
  EXPECT_EQ(Bar.Max(), 1);
  EXPECT_EQ(Bar.Position(), 1);
  Bar.SetMin(7);
  EXPECT_EQ(Bar.Min(), 0);
  Bar.SetMin(INT_MAX);
  EXPECT_EQ(Bar.Min(), 0);
  Bar.SetMax(INT_MIN);
  EXPECT_EQ(Bar.Max(), 1);
}

TEST_F(EcTrackBar, KeysStepPageAndJump) {
  Bar.SetMax(20);
  Bar.SetPageSize(5);
  Bar.SetPosition(10);
  struct TCase {
    int Key;
    int Expected;
  };
  for (const TCase& c : {TCase{VK_RIGHT, 11}, TCase{VK_ADD, 12}, TCase{VK_LEFT, 11}, TCase{VK_DOWN, 10},
                         TCase{VK_PRIOR, 15}, TCase{VK_NEXT, 10}, TCase{VK_END, 20}, TCase{VK_HOME, 0}}) {
    Key(c.Key);
    EXPECT_EQ(Bar.Position(), c.Expected) << c.Key;
  }
  Events.clear();
  Key(VK_LEFT);  // already at Min: nothing asked
  EXPECT_TRUE(Events.empty());
  Bar.SetBounds(0, 0, 35, 200);
  Key(VK_HOME);
  EXPECT_EQ(Bar.Position(), 20) << "vertical: Home is the top, Max";
  Key(VK_END);
  EXPECT_EQ(Bar.Position(), 0);
}

// The whole integer range: no product or sum overflows and nothing wraps.
TEST_F(EcTrackBar, FullIntegerRangeNeitherOverflowsNorWraps) {
  Bar.SetMax(INT_MAX);
  Bar.SetMin(INT_MIN);
  Bar.SetPosition(INT_MAX);
  EXPECT_EQ(Bar.ThumbRect().Left, 200 - 11 - 4);
  Bar.SetPosition(0);
  EXPECT_EQ(Bar.ThumbRect().Left, 4 + 181 / 2);
  Bar.SetPosition(INT_MAX - 2);
  Bar.SetPageSize(10);
  Key(VK_PRIOR);
  EXPECT_EQ(Bar.Position(), INT_MAX);
  Bar.SetPosition(INT_MIN + 1);
  Key(VK_NEXT);
  EXPECT_EQ(Bar.Position(), INT_MIN);
  Bar.SetTickColor(clRed);
  TCanvas* canvas = PaintOn(Bar, clWhite);  // a tick per pixel, drawn at once
  EXPECT_GT(Count(canvas, Rect(0, 4, 200, 10), clRed), 150);
}

// A bar too short for its thumb leaves its ticks no room, or less than none:
// a paint still asks for no more ticks than the bar has pixels, over a range
// of millions or the whole integer range. (Past that bound the handler stops
// the paint, so that a paint that would tick every value ends too.)
TEST_F(EcTrackBar, ABarTooShortForItsThumbTicksAtMostOncePerPixel) {
  const struct {
    int Width, Height, Min, Max;
  } cases[] = {
      {19, 18, 0, 10'000'000}, {18, 19, 0, 10'000'000}, {10, 9, INT_MIN, INT_MAX}, {9, 10, INT_MIN, INT_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height << ", " << c.Min << " to " << c.Max);
    TEcTrackBar bar(nullptr);
    bar.SetBounds(0, 0, c.Width, c.Height);
    bar.SetMax(c.Max);
    bar.SetMin(c.Min);
    bar.SetThumbStyle(tsBox);
    bar.SetTickStyle(tkOwnerDraw);
    const int length = std::max(c.Width, c.Height);
    int ticks = 0;
    bar.OnDrawTick = [&](TObject*, TCanvas*, TPoint, int) {
      if (++ticks > 2 * length) throw std::runtime_error("a tick per value");
    };
    ASSERT_NO_THROW(PaintOn(bar, clWhite));  // onto the control and its background
    EXPECT_GT(ticks, 0);
    // Drawn, the ticks of the first value stand where the track starts.
    bar.SetTickStyle(tkStandard);
    bar.SetTickColor(clRed);
    TCanvas* canvas = PaintOn(bar, clWhite);
    const int half = bar.ThumbWidth() / 2;
    const TRect start = bar.Orientation() == orHorizontal
                            ? Rect(4 + half, 4, 5 + half, 10)
                            : Rect(4, bar.Height() - bar.ThumbWidth() - 4 + half, 10, bar.Height() - bar.ThumbWidth() - 3 + half);
    EXPECT_GT(Count(canvas, start, clRed), 0);
  }
}

TEST_F(EcTrackBar, TicksFollowStyleAndSwitch) {
  Bar.SetTickColor(clRed);
  Bar.SetThumbStyle(tsBox);
  TCanvas* canvas = PaintOn(Bar, clWhite);
  EXPECT_EQ(Count(canvas, Rect(0, 4, 200, 10), clRed), 11 * 6);
  EXPECT_EQ(Count(canvas, Rect(0, 25, 200, 31), clRed), 10 * 6) << "the thumb hides the tick of its position";
  Bar.SetThumbStyle(tsXPPointer);
  canvas = PaintOn(Bar, clWhite);
  EXPECT_GT(Count(canvas, Rect(0, 4, 200, 10), clRed), 0);
  EXPECT_EQ(Count(canvas, Rect(0, 25, 200, 31), clRed), 0) << "a pointer has ticks on its side only";
  Bar.SetShowTicks(false);
  canvas = PaintOn(Bar, clWhite);
  EXPECT_EQ(Count(canvas, Rect(0, 0, 200, 35), clRed), 0);
}

// A pointer's tip points at the ticks its track bar draws, with themes off
// and on: its row (column) at the tip holds less of the thumb than the one
// at its foot, and the ticks stand on the tip's side of the track only.
TEST_F(EcTrackBar, PointersPointAtTheTicks) {
  enum TSide { Up, Down, Left };
  const struct {
    TThumbStyle Style;
    TPointerType Pointer;
    bool Vertical;
    TSide Tip;
  } cases[] = {
      {tsPointer, ptStandard, false, Up}, {tsPointer, ptWin95, false, Down}, {tsXPPointer, ptStandard, false, Up},
      {tsPointer, ptStandard, true, Left}, {tsPointer, ptWin95, true, Left}, {tsXPPointer, ptStandard, true, Left},
  };
  for (bool themes : {false, true}) {
    ThemeServices()->SetThemesEnabled(themes);
    for (const auto& c : cases) {
      // Themes draw it as the XP pointer, whose tip is up, while its ticks stay below.
      if (themes && c.Pointer == ptWin95 && !c.Vertical) continue;
      SCOPED_TRACE(testing::Message() << "style " << c.Style << ", pointer " << c.Pointer << ", vertical "
                                      << c.Vertical << ", themes " << themes);
      TEcTrackBar bar(nullptr);
      bar.SetBounds(0, 0, c.Vertical ? 35 : 200, c.Vertical ? 200 : 35);
      bar.SetColor(clAqua);
      bar.SetTickColor(clRed);
      bar.SetThumbStyle(c.Style);
      bar.SetPointerType(c.Pointer);
      bar.SetPosition(5);
      TCanvas* canvas = PaintOn(bar, clAqua);
      const TRect t = bar.ThumbRect();
      auto thumbIn = [&](const TRect& R) { return R.Width() * R.Height() - Count(canvas, R, clAqua); };
      const TRect top{t.Left, t.Top, t.Right, t.Top + 1}, bottom{t.Left, t.Bottom - 1, t.Right, t.Bottom};
      const TRect left{t.Left, t.Top, t.Left + 1, t.Bottom}, right{t.Right - 1, t.Top, t.Right, t.Bottom};
      const TRect track = bar.TrackRect();
      const TRect above{0, 0, bar.Width(), track.Top}, below{0, track.Bottom, bar.Width(), bar.Height()};
      const TRect before{0, 0, track.Left, bar.Height()}, after{track.Right, 0, bar.Width(), bar.Height()};
      switch (c.Tip) {
        case Up:
          EXPECT_LT(thumbIn(top), thumbIn(bottom));
          EXPECT_GT(Count(canvas, above, clRed), 0);
          EXPECT_EQ(Count(canvas, below, clRed), 0);
          break;
        case Down:
          EXPECT_GT(thumbIn(top), thumbIn(bottom));
          EXPECT_EQ(Count(canvas, above, clRed), 0);
          EXPECT_GT(Count(canvas, below, clRed), 0);
          break;
        case Left:
          EXPECT_LT(thumbIn(left), thumbIn(right));
          EXPECT_GT(Count(canvas, before, clRed), 0);
          EXPECT_EQ(Count(canvas, after, clRed), 0);
          break;
      }
    }
  }
}

// The mapped thumbs carry the highlight colour in three shades, and follow
// it when it changes.
TEST_F(EcTrackBar, MappedThumbsShowTheHighlightColour) {
  for (TThumbStyle style : {tsBox, tsPointer, tsMixer, tsFlat}) {
    for (bool vertical : {false, true}) {
      SCOPED_TRACE(testing::Message() << "style " << style << ", vertical " << vertical);
      TEcTrackBar bar(nullptr);
      bar.SetBounds(0, 0, vertical ? 35 : 200, vertical ? 200 : 35);
      bar.SetThumbStyle(style);
      for (TColor highlight : {RGB(10, 120, 200), RGB(200, 40, 40)}) {
        bar.SetHighlightColor(highlight);
        TCanvas* canvas = PaintOn(bar, clWhite);
        for (TColor shade : {TColor(ColorToRGB(highlight) + 1), DarkerColor(highlight, 30), LighterColor(highlight, 30)})
          EXPECT_GT(Count(canvas, bar.ThumbRect(), shade), 3) << std::hex << shade;
      }
    }
  }
}

// The thumb's middle shade is one step off the highlight colour in red alone:
// at full red it steps down rather than carry into green (red would turn
// near black, white into no colour at all).
TEST_F(EcTrackBar, TheHighlightShadeNeverCarriesIntoTheNextChannel) {
  const struct {
    TColor Highlight, Shade, Carried;
  } cases[] = {{clRed, RGB(254, 0, 0), RGB(0, 1, 0)},
               {clWhite, RGB(254, 255, 255), clBlack},
               {RGB(255, 128, 0), RGB(254, 128, 0), RGB(0, 129, 0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "highlight " << c.Highlight);
    Bar.SetThumbStyle(tsBox);
    Bar.SetHighlightColor(c.Highlight);
    TCanvas* canvas = PaintOn(Bar, clWhite);
    EXPECT_GT(Count(canvas, Bar.ThumbRect(), c.Shade), 3);
    EXPECT_EQ(Count(canvas, Bar.ThumbRect(), c.Carried), 0);
  }
}

TEST_F(EcTrackBar, CustomThumbIsCutIntoThumbMaskAndDisabledCells) {
  TBitmap strip(33, 21);
  const TColor cells[] = {clRed, clBlack, clBlue};
  for (int i = 0; i < 3; ++i) {
    strip.Canvas()->Brush()->SetColor(cells[i]);
    strip.Canvas()->FillRect(Rect(11 * i, 0, 11 * (i + 1), 21));
  }
  Bar.SetCustomThumb(&strip);
  EXPECT_EQ(Bar.ThumbStyle(), tsCustom);
  EXPECT_EQ(Bar.ThumbWidth(), 11);
  EXPECT_EQ(Bar.ThumbHeight(), 21);
  const TRect thumb = Bar.ThumbRect();
  const TPoint middle = Point(thumb.Left + 5, thumb.Top + 10);
  EXPECT_EQ(PaintOn(Bar, clWhite)->Pixels(middle.X, middle.Y), clRed);
  Bar.SetEnabled(false);
  EXPECT_EQ(PaintOn(Bar, clWhite)->Pixels(middle.X, middle.Y), clBlue);
}

TEST_F(EcTrackBar, MappedThumbTakesSystemAndHotColours) {
  Bar.SetThumbStyle(tsBox);
  const TRect thumb = Bar.ThumbRect();
  const TPoint middle = Point(thumb.Left + 5, thumb.Top + 10);
  EXPECT_EQ(PaintOn(Bar, clWhite)->Pixels(middle.X, middle.Y), ColorToRGB(clBtnFace));
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 100);
  Bar.SetParent(&form);
  form.Show();
  GuiTest::MouseMove(&Bar, middle);
  EXPECT_TRUE(Bar.HotThumb());
  EXPECT_EQ(PaintOn(Bar, clWhite)->Pixels(middle.X, middle.Y), ColorToRGB(BlendColors(clWhite, Bar.HotTrackColor(), 190)));
  GuiTest::MouseMove(&Bar, Point(190, 2));
  EXPECT_FALSE(Bar.HotThumb());
  Bar.SetParent(nullptr);
}

TEST_F(EcTrackBar, ThemesDrawTheBoxAsTheXpBox) {
  ThemeServices()->SetThemesEnabled(true);
  TEcTrackBar bar(nullptr);
  bar.SetThumbStyle(tsBox);
  const TRect thumb = bar.ThumbRect();
  EXPECT_EQ(PaintOn(bar, clWhite)->Pixels(thumb.Left + 5, thumb.Top + 10), RGB(244, 244, 240));
}

TEST_F(EcTrackBar, HoldingOnTheTrackPagesUntilTheThumbPassesThePointer) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 100);
  Bar.SetParent(&form);
  Bar.SetPageSize(2);
  form.Show();
  GuiTest::ProcessEvents();
  GuiTest::MouseDown(&Bar, Point(150, 24));
  EXPECT_EQ(Bar.Position(), 2) << "a page at once";
  EXPECT_TRUE(Bar.Paging());
  std::vector<int> positions;
  for (int i = 0; i < 6 && Bar.Paging(); ++i) {
    Bar.Repeat();
    positions.push_back(Bar.Position());
  }
  EXPECT_EQ(positions, (std::vector<int>{4, 6, 8, 10, 10}));
  EXPECT_FALSE(Bar.Paging());
  GuiTest::MouseUp(&Bar, Point(150, 24));
  // Dragging the thumb far past the end keeps it at the end.
  Bar.SetPosition(5);
  const TRect thumb = Bar.ThumbRect();
  GuiTest::MouseDown(&Bar, Point(thumb.Left + 5, thumb.Top + 5));
  GuiTest::MouseMove(&Bar, Point(1000, thumb.Top + 5));
  EXPECT_EQ(Bar.Position(), 10);
  GuiTest::MouseMove(&Bar, Point(-500, thumb.Top + 5));
  EXPECT_EQ(Bar.Position(), 0);
  GuiTest::MouseUp(&Bar, Point(-500, thumb.Top + 5));
  Bar.SetParent(nullptr);
}

TEST_F(EcTrackBar, OwnerDrawnTicksAreAskedForEachStep) {
  Bar.SetMax(4);
  Bar.SetTickStep(2);
  Bar.SetTickStyle(tkOwnerDraw);
  std::vector<std::pair<int, TPoint>> ticks;
  Bar.OnDrawTick = [&](TObject*, TCanvas*, TPoint Location, int Index) { ticks.emplace_back(Index, Location); };
  PaintOn(Bar, clWhite);
  // Painted onto the control and onto the cached background: the same ticks twice.
  ASSERT_EQ(ticks.size(), 6u);
  EXPECT_TRUE(std::equal(ticks.begin(), ticks.begin() + 3, ticks.begin() + 3));
  ticks.resize(3);
  // usable length 181: offsets 0, 90 and 181, each after the border and half a thumb
  EXPECT_EQ(ticks, (std::vector<std::pair<int, TPoint>>{{0, Point(9, 0)}, {2, Point(99, 0)}, {4, Point(190, 0)}}));
}

TEST_F(EcTrackBar, OverTheThumbTheCursorShowsTheWayItMoves) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 300);
  auto* bar = new TEcTrackBar(&form);
  bar->SetParent(&form);
  form.Show();
  const HCURSOR across = LoadCursor(nullptr, "ECTRKBAR_H_CURSOR");
  const HCURSOR upright = LoadCursor(nullptr, "ECTRKBAR_V_CURSOR");
  ASSERT_NE(across, 0);
  ASSERT_NE(upright, 0);
  EXPECT_NE(across, upright);
  for (const bool vertical : {false, true}) {
    bar->SetBounds(10, 10, vertical ? 35 : 200, vertical ? 200 : 35);
    bar->SetPosition((bar->Min() + bar->Max()) / 2);
    const TRect thumb = bar->ThumbRect();
    const TPoint centre = Point((thumb.Left + thumb.Right) / 2, (thumb.Top + thumb.Bottom) / 2);
    SetCursor(0);
    GuiTest::MouseMove(bar, vertical ? Point(centre.X, bar->Height() - 3) : Point(bar->Width() - 3, centre.Y));
    EXPECT_EQ(GetCursor(), 0) << "away from the thumb the control's own cursor shows";
    GuiTest::MouseMove(bar, centre);
    EXPECT_EQ(GetCursor(), vertical ? upright : across);
  }
}
