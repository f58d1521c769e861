/*
 * Tests DrawText, DrawEdge and DrawFrameControl by drawing on a 200 x 100 24-bit bitmap with a
 * clear brush and reading its pixels back. The fixture's Ink scans every pixel for the bounding
 * box of non-white ones, and Clear repaints white and puts the brush back to clear, so a test can
 * draw, inspect, clear and draw again. Sys turns a system colour index into a TColor for comparing
 * with pixels. The text tests measure with DT_CALCRECT against TextWidth and TextHeight on the
 * same canvas, so they do not depend on exact glyph widths.
 */
#include "framework/graphics/GdiDraw.h"

#include <gtest/gtest.h>

#include <limits>

#include "framework/graphics/Bitmaps.h"

namespace {

class GdiDraw : public ::testing::Test {
protected:
  GdiDraw() {
    FBitmap.SetPixelFormat(pf24bit);
    FBitmap.SetSize(200, 100);
    Canvas()->Font()->SetName("Tahoma");
    // With a clear brush, text has no background cell and Ink sees only glyph pixels.
    Canvas()->Brush()->SetStyle(bsClear);
  }
  TCanvas* Canvas() { return FBitmap.Canvas(); }
  HDC DC() { return Canvas()->Handle(); }
  TColor At(int x, int y) { return Canvas()->Pixels(x, y); }
  TRect Ink() {
    // The box starts inverted, so the first non-white pixel sets all four sides; with no ink it
    // stays {200, 100, 0, 0} and a Right of 0 means nothing was drawn.
    TRect box{200, 100, 0, 0};
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x)
        if (At(x, y) != clWhite) {
          box.Left = std::min(box.Left, x);
          box.Top = std::min(box.Top, y);
          // Right and Bottom are exclusive: a single ink pixel at (3, 4) gives {3, 4, 4, 5}.
          box.Right = std::max(box.Right, x + 1);
          box.Bottom = std::max(box.Bottom, y + 1);
        }
    return box;
  }
  void Clear() {
    Canvas()->Brush()->SetColor(clWhite);
    Canvas()->FillRect(Rect(0, 0, 200, 100));
    // The style goes back to clear so text drawn after a Clear still has no background cell.
    Canvas()->Brush()->SetStyle(bsClear);
  }

  TBitmap FBitmap;
};

// GetSysColor gives a COLORREF; the cast makes it comparable with Pixels results.
TColor Sys(int index) { return static_cast<TColor>(GetSysColor(index)); }

}  // namespace

TEST_F(GdiDraw, CalcRectMeasuresSingleLinesAndPrefixes) {
  const int line = Canvas()->TextHeight("Wg");
  struct Case {
    String Text;
    unsigned Format;
    String Shown;
  };
  // An ampersand alone is dropped, DT_NOPREFIX keeps it, a doubled one shows once, and a tab with
  // DT_EXPANDTABS advances to the next multiple of eight characters, so after one letter it counts
  // as seven spaces.
  const Case cases[] = {{"&File", DT_SINGLELINE, "File"},
                        {"&File", DT_SINGLELINE | DT_NOPREFIX, "&File"},
                        {"A&&B", DT_SINGLELINE, "A&B"},
                        {"a\tb", DT_SINGLELINE | DT_EXPANDTABS, "a       b"}};
  for (const Case& c : cases) {
    TRect r = Rect(0, 0, 1000, 100);
    // With DT_CALCRECT the result is the text height, here one line, and the rectangle shrinks to
    // the text's width from its own Left.
    EXPECT_EQ(DrawText(DC(), c.Text, -1, r, c.Format | DT_CALCRECT), line) << c.Text;
    EXPECT_EQ(r, Rect(0, 0, Canvas()->TextWidth(c.Shown), line)) << c.Text;
  }
  TRect empty = Rect(5, 5, 100, 100);
  // Empty text gives height 0 and collapses the rectangle onto its top-left point.
  EXPECT_EQ(DrawText(DC(), "", -1, empty, DT_CALCRECT), 0);
  EXPECT_EQ(empty, Rect(5, 5, 5, 5));
  TRect counted = Rect(0, 0, 1000, 100);
  // A count of 3 measures only the first three characters, where -1 reads to the terminator.
  DrawText(DC(), "abcdef", 3, counted, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(counted.Right, Canvas()->TextWidth("abc"));
}

TEST_F(GdiDraw, CalcRectWithWordBreakWrapsAtSpaces) {
  const int line = Canvas()->TextHeight("Wg");
  // The box fits "one two" plus two pixels but no third word, so the words wrap into three lines,
  // the widest being "one two".
  const int width = Canvas()->TextWidth("one two") + 2;
  // The given Bottom of 20 is replaced by Top 10 plus the measured height.
  TRect r = Rect(10, 10, 10 + width, 20);
  EXPECT_EQ(DrawText(DC(), "one two three four", -1, r, DT_CALCRECT | DT_WORDBREAK), 3 * line);
  EXPECT_EQ(r.Bottom, 10 + 3 * line);
  EXPECT_EQ(r.Right, 10 + Canvas()->TextWidth("one two"));
  // A word longer than the width widens the rectangle; line breaks count.
  TRect narrow = Rect(0, 0, 5, 0);
  // A word wider than the 5-pixel box is not split; the rectangle grows to its width, and the
  // newline starts a second line.
  EXPECT_EQ(DrawText(DC(), "unbreakable\nx", -1, narrow, DT_CALCRECT | DT_WORDBREAK), 2 * line);
  EXPECT_EQ(narrow.Right, Canvas()->TextWidth("unbreakable"));
  TRect lines = Rect(0, 0, 1000, 0);
  // Without DT_SINGLELINE, both "\r\n" and a lone "\n" end a line, giving three.
  EXPECT_EQ(DrawText(DC(), "a\r\nb\nc", -1, lines, DT_CALCRECT), 3 * line);
}

// The space between two words counts: a box wide enough for both words but
// not for the space as well gives two lines, none wider than the box.
TEST_F(GdiDraw, WrappedLinesFitTheBox) {
  const int line = Canvas()->TextHeight("Wg");
  const std::pair<String, String> cases[] = {{"Launch", "rFactor"}, {"aaa", "bbb"}, {"W", "W"}};
  for (const auto& [first, second] : cases) {
    // The box is exactly as wide as the two words joined without a space, so with the space the
    // line must break.
    const int width = Canvas()->TextWidth(first + second);
    TRect r = Rect(0, 0, width, 0);
    EXPECT_EQ(DrawText(DC(), first + " " + second, -1, r, DT_CALCRECT | DT_WORDBREAK), 2 * line) << first;
    EXPECT_LE(r.Width(), width) << first;
  }
}

TEST_F(GdiDraw, EllipsesShortenToTheWidth) {
  String modified;
  const int width = Canvas()->TextWidth("A long caption");
  TRect r = Rect(0, 0, width, 20);
  // DT_MODIFYSTRING writes the shortened text into modified.
  DrawText(DC(), "A long caption that does not fit", -1, r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING,
           &modified);
  EXPECT_EQ(modified.substr(modified.size() - 3), "...");
  EXPECT_LE(Canvas()->TextWidth(modified), width);
  EXPECT_EQ(modified.substr(0, 6), "A long");

  const String path = "C:\\Games\\rFactor\\GameData\\Vehicles\\car.veh";
  // One pixel wider than the expected result, so the path ellipsis keeps the leading folder and
  // the file name and drops the middle.
  TRect p = Rect(0, 0, Canvas()->TextWidth("C:\\Games...\\car.veh") + 1, 20);
  DrawText(DC(), path, -1, p, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING, &modified);
  EXPECT_EQ(modified, "C:\\Games...\\car.veh");

  TRect fits = Rect(0, 0, 1000, 20);
  // Cleared first so the check sees only what this call wrote; text that fits comes back
  // unchanged.
  modified.clear();
  DrawText(DC(), "short", -1, fits, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING, &modified);
  EXPECT_EQ(modified, "short");
}

// A line far down a long list is drawn into a rectangle near the end of the
// coordinate range: aligning it there, or measuring it, gives the same answer
// as in sight, and nothing is drawn on the visible canvas.
TEST_F(GdiDraw, TextAlignedInARectangleFarOutAnswersAsInSight) {
  // far + 10 is exactly the largest int, so the rectangle's Bottom sits at the end of the range.
  constexpr int far = std::numeric_limits<int>::max() - 10;
  // DT_CALCRECT joins the alignments so measuring is covered as well.
  for (const unsigned align : {unsigned{DT_TOP}, unsigned{DT_VCENTER}, unsigned{DT_BOTTOM}, unsigned{DT_CALCRECT}}) {
    SCOPED_TRACE(align);
    TRect near = Rect(0, 50, 100, 60);
    TRect out = Rect(0, far, 100, far + 10);
    // The in-sight call paints on the canvas; Clear wipes it before the far call, so any ink
    // afterwards came from that call.
    const int nearAnswer = DrawText(DC(), "Far", -1, near, DT_SINGLELINE | align);
    Clear();
    EXPECT_EQ(DrawText(DC(), "Far", -1, out, DT_SINGLELINE | align), nearAnswer);
    EXPECT_EQ(Ink().Right, 0) << "nothing drawn on the canvas";
  }
}

TEST_F(GdiDraw, CentredTextSitsInTheMiddleAndIsClipped) {
  TRect r = Rect(20, 20, 180, 80);
  const int answer = DrawText(DC(), "Mid", -1, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  const TSize extent = Canvas()->TextExtent("Mid");
  // The result is the text top's offset from r.Top plus its height: with a height of 13, (100 -
  // 13) / 2 - 20 + 13 = 36.
  EXPECT_EQ(answer, (20 + 80 - extent.cy) / 2 - 20 + extent.cy);
  const TRect ink = Ink();
  EXPECT_GE(ink.Left, 20 + (160 - extent.cx) / 2);
  EXPECT_LE(ink.Right, 20 + (160 - extent.cx) / 2 + extent.cx);
  EXPECT_GE(ink.Top, (100 - extent.cy) / 2);
  // One pixel of slack is allowed at the bottom.
  EXPECT_LE(ink.Bottom, (100 + extent.cy) / 2 + 1);

  Clear();
  TRect small = Rect(0, 0, 10, 6);
  DrawText(DC(), "Clipped text", -1, small, DT_SINGLELINE);
  const TRect clipped = Ink();
  EXPECT_LE(clipped.Right, 10);
  EXPECT_LE(clipped.Bottom, 6);
  Clear();
  // DT_NOCLIP lets the same text run past x = 10.
  DrawText(DC(), "Clipped text", -1, small, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(Ink().Right, 10);
}

TEST_F(GdiDraw, AcceleratorIsUnderlined) {
  TRect r = Rect(0, 0, 100, 40);
  DrawText(DC(), "W", -1, r, DT_SINGLELINE);
  const TRect plain = Ink();
  Clear();
  DrawText(DC(), "&W", -1, r, DT_SINGLELINE);
  const TRect underlined = Ink();
  // The accelerator's underline reaches lower than the letter alone.
  EXPECT_GT(underlined.Bottom, plain.Bottom);
  Clear();
  // DT_HIDEPREFIX still drops the ampersand but draws no underline, so the ink box matches the
  // plain letter's.
  DrawText(DC(), "&W", -1, r, DT_SINGLELINE | DT_HIDEPREFIX);
  EXPECT_EQ(Ink(), plain);
}

TEST_F(GdiDraw, EdgesUseTheClassicColours) {
  struct Case {
    unsigned Edge, Flags;
    int OuterTopLeft, OuterBottomRight, InnerTopLeft, InnerBottomRight;
  };
  // Each case lists the system colours of the outer and inner rings' top-left and bottom-right
  // sides.
  const Case cases[] = {
      {EDGE_RAISED, BF_RECT, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
      {EDGE_SUNKEN, BF_RECT, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
      {EDGE_ETCHED, BF_RECT, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
      {EDGE_RAISED, BF_RECT | BF_SOFT, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_BTNSHADOW},
      {EDGE_SUNKEN, BF_RECT | BF_FLAT, COLOR_BTNSHADOW, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE},
      {EDGE_SUNKEN, BF_RECT | BF_MONO, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME, COLOR_WINDOW, COLOR_WINDOW},
  };
  for (const Case& c : cases) {
    TRect r = Rect(0, 0, 10, 10);
    // BF_ADJUST shrinks r inside the two-pixel border: 10 x 10 becomes 2..8.
    DrawEdge(DC(), r, c.Edge, c.Flags | BF_ADJUST);
    EXPECT_EQ(r, Rect(2, 2, 8, 8));
    EXPECT_EQ(At(0, 0), Sys(c.OuterTopLeft)) << c.Edge << " " << c.Flags;
    EXPECT_EQ(At(8, 0), Sys(c.OuterTopLeft));
    // (8, 0) is still on the top side, while the corner (9, 0) takes the bottom-right colour.
    EXPECT_EQ(At(9, 0), Sys(c.OuterBottomRight));
    EXPECT_EQ(At(0, 9), Sys(c.OuterBottomRight));
    EXPECT_EQ(At(9, 9), Sys(c.OuterBottomRight));
    EXPECT_EQ(At(1, 1), Sys(c.InnerTopLeft));
    EXPECT_EQ(At(8, 8), Sys(c.InnerBottomRight));
    // (5, 5) is inside both rings and stays white because BF_MIDDLE is not set.
    EXPECT_EQ(At(5, 5), clWhite);
  }
  Clear();
  TRect bottom = Rect(0, 0, 10, 10);
  // An inner-only edge is one pixel thick, so BF_ADJUST trims one row from the bottom, and
  // BF_MIDDLE fills the rest with the face colour, seen at (0, 0).
  DrawEdge(DC(), bottom, BDR_RAISEDINNER, BF_BOTTOM | BF_MIDDLE | BF_ADJUST);
  EXPECT_EQ(bottom, Rect(0, 0, 10, 9));
  EXPECT_EQ(At(0, 9), Sys(COLOR_BTNSHADOW));
  EXPECT_EQ(At(0, 0), Sys(COLOR_BTNFACE));
}

TEST_F(GdiDraw, CheckBoxesShowTheirState) {
  TRect r = Rect(0, 0, 13, 13);
  DrawFrameControl(DC(), r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  EXPECT_EQ(At(0, 0), Sys(COLOR_BTNSHADOW));
  EXPECT_EQ(At(12, 12), Sys(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(At(9, 3), clBlack);
  EXPECT_EQ(At(3, 5), clBlack);
  EXPECT_EQ(At(3, 3), clWhite);
  // DFCS_INACTIVE greys the mark to the shadow colour and the interior to the face colour.
  DrawFrameControl(DC(), r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE);
  EXPECT_EQ(At(9, 3), Sys(COLOR_BTNSHADOW));
  EXPECT_EQ(At(3, 3), Sys(COLOR_BTNFACE));
  // DFCS_FLAT uses the shadow colour on every side; unchecked, the place of the mark is white.
  DrawFrameControl(DC(), r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT);
  EXPECT_EQ(At(0, 0), Sys(COLOR_BTNSHADOW));
  EXPECT_EQ(At(12, 12), Sys(COLOR_BTNSHADOW));
  EXPECT_EQ(At(9, 3), clWhite);

  TRect radio = Rect(20, 0, 32, 12);
  DrawFrameControl(DC(), radio, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
  EXPECT_EQ(At(26, 6), clBlack);
  EXPECT_EQ(At(20, 0), clWhite);
  EXPECT_EQ(At(21, 6), Sys(COLOR_3DDKSHADOW));
  // The dot: 4 x 4 with its corners cut, in the middle of the glyph.
  int dot = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 20; x < 32; ++x) dot += At(x, y) == clBlack;
  // 4 x 4 minus its four corners leaves 12 pixels; (25, 4) is in the dot's top row and (24, 4) is
  // a cut corner.
  EXPECT_EQ(dot, 12);
  EXPECT_EQ(At(25, 4), clBlack);
  EXPECT_NE(At(24, 4), clBlack);
}

TEST_F(GdiDraw, ComboButtonHasAFaceAndADownArrow) {
  TRect r = Rect(0, 0, 16, 16);
  DrawFrameControl(DC(), r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
  EXPECT_EQ(At(0, 0), Sys(COLOR_3DLIGHT));
  EXPECT_EQ(At(15, 15), Sys(COLOR_3DDKSHADOW));
  EXPECT_EQ(At(3, 3), Sys(COLOR_BTNFACE));
  // The arrow: widest row on top, a single pixel at its tip.
  int top = -1;
  // The first black pixel down column 8 is the arrow's top row.
  for (int y = 0; y < 16 && top < 0; ++y)
    if (At(8, y) == clBlack) top = y;
  ASSERT_GE(top, 0);
  EXPECT_EQ(At(5, top), clBlack);
  EXPECT_EQ(At(8, top + 3), clBlack);
  // Three rows down only x = 8 is black, the single-pixel tip.
  EXPECT_NE(At(7, top + 3), clBlack);
}
