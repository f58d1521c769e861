/*
 * Checks a progress bar in the classic look: which pixels its fill covers, how its range and
 * position messages behave, and how its marquee runs. The fixture turns themes off before the bar
 * is shown and back on in TearDown, so every pixel is compared with the two classic colours.
 * PixelAt takes a fresh snapshot each time it is called, so it reflects the settings made just
 * before it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/controls/Forms.h"
#include "framework/controls/ProgressBar.h"
#include "framework/graphics/Themes.h"
#include "support/GuiTestSupport.h"
#include "support/ProcessUntil.h"

namespace {

const TColor kClassicFace = RGB(212, 208, 200);
const TColor kClassicHighlight = RGB(10, 36, 106);

struct ProgressFixture : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TProgressBar* Bar = nullptr;

  void SetUp() override {
    ThemeServices()->SetThemesEnabled(false);
    Form->SetClientSize({300, 200});
    Bar = new TProgressBar(Form.get());
    Bar->SetBoundsRect(Bounds(10, 10, 200, 16));
    Bar->SetParent(Form.get());
    Form->Show();
  }
  void TearDown() override { ThemeServices()->SetThemesEnabled(true); }

  TColor PixelAt(int X, int Y) {
    TBitmap shot;
    GuiTest::Snapshot(Bar, shot);
    return shot.Canvas()->Pixels(X, Y);
  }
};

using ProgressBar = ProgressFixture;

}  // namespace

// Classic look, 200 x 16: a one-pixel sunken frame and a pixel of space; the
// chunks are 10 pixels long (two thirds of 16) with 2-pixel gaps.
TEST_F(ProgressBar, TheBarFillsUpToThePositionInChunksOrSmoothly) {
  struct TCase {
    bool Smooth;
    TProgressBarOrientation Orientation;
    int Position;
    TPoint Probe;
    TColor Expected;
  };
  const auto horizontal = TProgressBarOrientation::pbHorizontal, vertical = TProgressBarOrientation::pbVertical;
  // Horizontal at 50: the first chunk spans x 2 to 11, so x 5 is filled and x 12 is in the gap
  // before the next chunk. A smooth bar has no gap, so x 12 is filled there. A vertical bar fills
  // from the bottom, so at 25 row 12 is filled and row 3 is not.
  const TCase cases[] = {
      {false, horizontal, 50, {5, 8}, kClassicHighlight},    {false, horizontal, 50, {150, 8}, kClassicFace},
      {false, horizontal, 50, {12, 8}, kClassicFace},        {true, horizontal, 50, {12, 8}, kClassicHighlight},
      {false, horizontal, 0, {5, 8}, kClassicFace},          {false, horizontal, 100, {196, 8}, kClassicHighlight},
      {true, vertical, 25, {100, 12}, kClassicHighlight},    {true, vertical, 25, {100, 3}, kClassicFace},
  };
  for (const TCase& c : cases) {
    Bar->SetSmooth(c.Smooth);
    Bar->SetOrientation(c.Orientation);
    Bar->SetPosition(c.Position);
    EXPECT_EQ(PixelAt(c.Probe.X, c.Probe.Y), c.Expected)
        << "smooth " << c.Smooth << " vertical " << (c.Orientation == vertical) << " at " << c.Position << ", "
        << c.Probe.X << "," << c.Probe.Y;
  }
}

TEST_F(ProgressBar, ProgressMessagesAndTheRange) {
  // Setting the range returns the old one packed as low and high words, here 0 and 100. The
  // position 0 is then below the new minimum, so it rises to 10.
  EXPECT_EQ(Bar->Perform(PBM_SETRANGE32, 10, 60), MakeLParam(0, 100));
  EXPECT_EQ(Bar->Perform(PBM_GETRANGE, 1), 10);
  EXPECT_EQ(Bar->Perform(PBM_GETRANGE, 0), 60);
  EXPECT_EQ(Bar->Position(), 10) << "kept inside the range";
  // PBM_SETPOS returns the previous position, 10. The new position is clamped to the maximum, 60.
  EXPECT_EQ(Bar->Perform(PBM_SETPOS, 500), 10);
  EXPECT_EQ(Bar->Perform(PBM_GETPOS), 60);
  EXPECT_EQ(Bar->Perform(PBM_SETSTEP, 20), 10);
  Bar->SetPosition(50);
  // PBM_STEPIT returns the old position, 50. Adding the step gives 50 + 20 = 70, which is past the
  // maximum 60, so the position wraps back to the minimum, 10.
  EXPECT_EQ(Bar->Perform(PBM_STEPIT), 50);
  EXPECT_EQ(Bar->Position(), 10) << "past the end it starts again";
  Bar->Perform(PBM_DELTAPOS, 5);
  EXPECT_EQ(Bar->Position(), 15);
  // A minimum above the maximum lifts the maximum with it, and the position is carried up to 70.
  Bar->SetMin(70);
  EXPECT_EQ(Bar->Max(), 70);
  EXPECT_EQ(Bar->Position(), 70);
}

// The marquee's block slides while the marquee runs and stands still once
// it stops; the normal style draws no block.
TEST_F(ProgressBar, TheMarqueeSlidesWhileItRuns) {
  auto row = [&] {
    TBitmap shot;
    GuiTest::Snapshot(Bar, shot);
    String pixels;
    // One character per pixel along row 8: '#' where the highlight is drawn and '.' elsewhere.
    for (int x = 0; x < shot.Width(); ++x) pixels += shot.Canvas()->Pixels(x, 8) == kClassicHighlight ? '#' : '.';
    return pixels;
  };
  Bar->SetPosition(50);
  Bar->SetStyle(TProgressBarStyle::pbstMarquee);
  EXPECT_TRUE(Bar->MarqueeRunning());
  const String first = row();
  EXPECT_NE(first.find('#'), String::npos);
  EXPECT_TRUE(testing_support::ProcessUntil([&] { return row() != first; }));
  Bar->Perform(PBM_SETMARQUEE, 0, 0);
  const String stopped = row();
  testing_support::ProcessFor(100);
  EXPECT_EQ(row(), stopped);
  EXPECT_EQ(stopped.find('#'), String::npos) << "a stopped marquee shows no block";
  // The second argument sets the interval between marquee steps, read back through
  // MarqueeInterval.
  Bar->Perform(PBM_SETMARQUEE, 1, 5);
  EXPECT_EQ(Bar->MarqueeInterval(), 5);
  Bar->SetStyle(TProgressBarStyle::pbstNormal);
  EXPECT_FALSE(Bar->MarqueeRunning());
}
