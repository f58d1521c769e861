/*
 * Tests the install label, which shows a list of text lines, each with an image and a font style.
 * A fixture puts a three-line label on a form. The tests check where each line sits at ordinary
 * and extreme spacings, and how an image taller than its line paints. They also cover how per-line
 * styles and the default image interact, bad indexes, the design-time outline, and whether the
 * label's properties survive a stream round trip.
 */
#include "components/logalert/LaInstallLabel.h"

#include <gtest/gtest.h>

#include <climits>

#include "components/logalert/LaWinUtils.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/graphics/Bitmaps.h"
#include "support/ScopedThemes.h"
#include "support/StreamedText.h"
#include "tests/components/logalert/LaControlPropertiesRoundTrip.h"

namespace {

// A label the test may put in the designing state.
struct TDesignableInstallLabel : TLaInstallLabel {
  using TLaInstallLabel::TLaInstallLabel;
  using TComponent::SetDesigning;
};

// The label is created with the form as its owner and no test deletes it, so the form frees it.
struct LaInstallLabel : ::testing::Test {
  TForm Form{nullptr};
  TDesignableInstallLabel* Label = new TDesignableInstallLabel(&Form);

  void SetUp() override {
    Label->SetParent(&Form);
    // Height -11 gives a text height of 13, which the placement test asserts before its expected
    // tops rely on it.
    Label->Font()->SetHeight(-11);
    for (const char* line : {"Connecting to updates server...", "Checking application versions...", "Done"})
      Label->Lines()->Add(line);
  }
};

// Any spacing paints: a line whose place lies past what a coordinate holds
// stands at the farthest place that can, out of sight.
TEST_F(LaInstallLabel, LinesStandOneSpacingApartAndStartAtTheTextOffset) {
  // Each row pairs a spacing with the three expected tops. With 30, the first line starts at 30
  // and each next one is 13+30 = 43 lower: 30, 73, 116. With INT_MAX/2 the second top would
  // overflow, so the second and third are held at INT_MAX-13, where a 13-pixel line still ends
  // within int. With INT_MIN/2 the second top, INT_MIN+13, still fits, and the third is held at
  // INT_MIN.
  const struct {
    int Spacing;
    int Tops[3];
  } rows[] = {
      {30, {30, 73, 116}},
      {INT_MAX / 2, {INT_MAX / 2, INT_MAX - 13, INT_MAX - 13}},
      {INT_MIN / 2, {INT_MIN / 2, INT_MIN / 2 + (13 + INT_MIN / 2), INT_MIN}},
  };
  Label->SetTextOffset(64);
  TBitmap bitmap(1, 1);
  bitmap.Canvas()->Font()->Assign(Label->Font());
  const int h = CanvasTextHeight(bitmap.Canvas());
  ASSERT_EQ(h, 13);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Spacing);
    Label->SetLineSpacing(row.Spacing);
    for (int i = 0; i < 3; ++i) {
      const TRect line = Label->LineRect(i);
      EXPECT_EQ(line.Top, row.Tops[i]) << i;
      EXPECT_EQ(line.Left, 64);
      EXPECT_EQ(line.Width(), bitmap.Canvas()->TextWidth(Label->Lines()->Strings(i)));
      EXPECT_EQ(line.Height(), 13);
    }
    TBitmap painted(1, 1);
    // The label is painted at every spacing, the clamped extremes included.
    GuiTest::Snapshot(Label, painted);
  }
}

// A line above the label is out of sight, but not its image where the image,
// taller than the line, reaches into the label.
TEST_F(LaInstallLabel, AnImageTallerThanItsLineShowsWhereItReachesIntoTheLabel) {
  auto* images = new TImageList(&Form, 32, 32);
  TBitmap image(32, 32);
  image.Canvas()->Brush()->SetColor(clNavy);
  image.Canvas()->FillRect(Rect(0, 0, 32, 32));
  images->Add(&image, nullptr);
  Label->SetImages(images);
  Label->SetDefaultImage(0);
  Label->SetColor(clWhite);
  Label->SetLineSpacing(-20);
  ASSERT_EQ(Label->LineRect(0).Bottom, -7);
  TBitmap surface(Label->Width(), Label->Height());
  // The paint message carries the bitmap's canvas as its parameter, so the label draws onto the
  // surface read below.
  Label->Perform(WM_PAINT, reinterpret_cast<WPARAM>(surface.Canvas()));
  // Only rows 0 and 1 carry the image's navy and row 2 shows the white background, so the image
  // reaches exactly two pixels into the label.
  EXPECT_EQ(surface.Canvas()->Pixels(Label->ImageOffset() + 1, 0), clNavy);
  EXPECT_EQ(surface.Canvas()->Pixels(Label->ImageOffset() + 1, 1), clNavy);
  EXPECT_EQ(surface.Canvas()->Pixels(Label->ImageOffset() + 1, 2), clWhite);
}

TEST_F(LaInstallLabel, LineStylesDefaultToTheFontAndAnExclusiveStyleResetsTheOthers) {
  EXPECT_EQ(Label->LineImage(2), -1);
  EXPECT_EQ(Label->LineFontStyle(2), TFontStyles{});
  Label->SetLineStyle(0, 3, TFontStyles{fsItalic});
  Label->SetLineStyleExclusive(1, 0, TFontStyles{fsBold});
  EXPECT_EQ(Label->LineFontStyle(0), TFontStyles{});
  EXPECT_EQ(Label->LineImage(0), -1);
  EXPECT_EQ(Label->LineFontStyle(1), TFontStyles{fsBold});
  EXPECT_EQ(Label->LineImage(1), 0);
  EXPECT_EQ(Label->LineImage(2), -1);

  Label->SetDefaultImage(4);
  EXPECT_EQ(Label->LineImage(0), 4) << "lines with the old default take the new one";
  EXPECT_EQ(Label->LineImage(1), 0);
  Label->Lines()->Add("Installing...");
  EXPECT_EQ(Label->LineImage(3), 4);
}

TEST_F(LaInstallLabel, AStyleForALineThatDoesNotExistFails) {
  // Both -1 and 3, one past the last of three lines, must throw, and the message must name the
  // index. Reaching ADD_FAILURE means nothing was thrown.
  for (int index : {-1, 3}) {
    try {
      Label->SetLineStyle(index, 0, {});
      ADD_FAILURE() << index;
    } catch (const ELACSException& E) {
      EXPECT_EQ(String(E.what()), Format("List index out of bounds (%d)", {index}));
    }
  }
  EXPECT_THROW(Label->SetLineStyleExclusive(3, 0, {}), ELACSException);
}

// At design time a dashed outline shows the label, with themes on and off;
// at run time no outline is drawn.
TEST_F(LaInstallLabel, ADesignedLabelIsOutlinedDashed) {
  Label->SetColor(clWhite);
  Form.SetColor(clWhite);
  for (bool themes : {true, false}) {
    const TScopedThemes themed(themes);
    for (bool designing : {false, true}) {
      SCOPED_TRACE(testing::Message() << "themes " << themes << " designing " << designing);
      Label->SetDesigning(designing);
      TBitmap surface(Label->Width(), Label->Height());
      Label->Perform(WM_PAINT, reinterpret_cast<WPARAM>(surface.Canvas()));
      int topBlack = 0, leftBlack = 0;
      for (int x = 0; x < surface.Width(); ++x) topBlack += surface.Canvas()->Pixels(x, 0) == clBlack;
      for (int y = 0; y < surface.Height(); ++y) leftBlack += surface.Canvas()->Pixels(0, y) == clBlack;
      if (!designing) {
        EXPECT_EQ(topBlack + leftBlack, 0);
        continue;
      }
      // Dashed: the edges are partly black, with gaps.
      EXPECT_GT(topBlack, surface.Width() / 4);
      // Fewer black pixels than the edge length show gaps. More than a quarter shows the edge is
      // drawn at all.
      EXPECT_LT(topBlack, surface.Width());
      EXPECT_GT(leftBlack, surface.Height() / 4);
      EXPECT_LT(leftBlack, surface.Height());
    }
  }
}

}  // namespace

TEST(LaInstallLabelStreaming, AFreshLabelWritesOnlyItsBoundsAndSettingsReadBack) {
  // A new label's stream holds only its bounds, 120 by 180 at the origin.
  TLaInstallLabel label(nullptr);
  label.SetName("Steps");
  EXPECT_EQ(testing_support::WrittenText(&label),
            testing_support::TextLines({"object Steps: TLaInstallLabel", "  Left = 0", "  Top = 0", "  Width = 120",
                                        "  Height = 180", "end"}));
  label.Lines()->Add("Unpacking the showroom");
  label.Lines()->Add("Done");
  label.SetDefaultImage(1);
  label.SetLineSpacing(6);
  label.SetTextOffset(30);
  label.SetImageOffset(4);
  label.SetAlign(TAlign::alLeft);
  label.SetColor(clWindow);
  label.SetShowHint(true);
  // The written bytes are read into a second new label, so each check below compares a value only
  // the stream could have carried.
  TLaInstallLabel copy(nullptr);
  testing_support::ReadInto(testing_support::WrittenBytes(&label), &copy);
  EXPECT_EQ(copy.Lines()->Text(), label.Lines()->Text());
  EXPECT_EQ(copy.DefaultImage(), 1);
  EXPECT_EQ(copy.LineSpacing(), 6);
  EXPECT_EQ(copy.TextOffset(), 30);
  EXPECT_EQ(copy.ImageOffset(), 4);
  EXPECT_EQ(copy.Align(), TAlign::alLeft);
  EXPECT_EQ(copy.Color(), clWindow);
  EXPECT_TRUE(copy.ShowHint());
}

TEST(LaInstallLabelStreaming, TheDragAndMenuPropertiesReadBack) {
  la_testing::ExpectControlPropertiesReadBack<TLaInstallLabel>({"DragCursor", "DragMode", "PopupMenu"});
}
