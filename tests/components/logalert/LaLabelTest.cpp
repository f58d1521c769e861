#include "components/logalert/LaLabel.h"

#include <gtest/gtest.h>

#include "framework/controls/Forms.h"
#include "framework/graphics/Bitmaps.h"

namespace {

struct LaLabel : ::testing::Test {
  TForm Form{nullptr};
  TLaLabel* Label = new TLaLabel(&Form);

  void SetUp() override {
    Label->SetParent(&Form);
    Label->SetCaption("Settings saved");
  }
  TSize TextSize(const String& Text) {
    TBitmap bitmap(1, 1);
    bitmap.Canvas()->Font()->Assign(Label->Font());
    return bitmap.Canvas()->TextExtent(Text);
  }
};

TEST_F(LaLabel, AutoSizeFitsTheTextAndTheMargins) {
  const TSize text = TextSize(Label->Caption());
  EXPECT_EQ(Label->Width(), text.cx + 2);
  EXPECT_EQ(Label->Height(), text.cy);
  Label->SetMargin(3);
  EXPECT_EQ(Label->Width(), text.cx + 8);
  EXPECT_EQ(Label->Height(), text.cy + 9);
  Label->SetMargin(-2);
  EXPECT_EQ(Label->Margin(), 0);
}

TEST_F(LaLabel, AnAmpersandAloneMeasuresAsOneSpace) {
  Label->SetCaption("&");
  EXPECT_EQ(Label->Width(), TextSize(" ").cx + 2);
}

TEST_F(LaLabel, RotationTurnsTheAutomaticSize) {
  Label->Font()->SetName("Tahoma");
  const TSize text = TextSize(Label->Caption());
  Label->SetAngle(-90);
  EXPECT_EQ(Label->Angle(), 270);
  EXPECT_EQ(Label->Width(), text.cy + 2);
  EXPECT_EQ(Label->Height(), text.cx);
  Label->SetAngle(180);
  EXPECT_EQ(Label->Width(), text.cx + 2);
  EXPECT_EQ(Label->Height(), text.cy);
}

TEST(LaLabelRotation, TheOriginDependsOnTheQuadrantAndTheAlignment) {
  const TSize text{40, 10}, client{100, 60};
  struct Case {
    int angle;
    TAlignment alignment;
    bool autoSize;
    TPoint origin;
    int width, height;
  } cases[] = {
      {0, TAlignment::taLeftJustify, false, {0, 25}, 40, 10},
      {0, TAlignment::taRightJustify, false, {60, 25}, 40, 10},
      {0, TAlignment::taCenter, false, {30, 25}, 40, 10},
      {90, TAlignment::taLeftJustify, false, {0, 50}, 10, 40},
      {180, TAlignment::taLeftJustify, false, {40, 35}, 40, 10},
      {270, TAlignment::taLeftJustify, false, {10, 10}, 10, 40},
      {0, TAlignment::taLeftJustify, true, {0, 0}, 40, 10},
      {90, TAlignment::taLeftJustify, true, {0, 40}, 10, 40},
      {180, TAlignment::taLeftJustify, true, {40, 10}, 40, 10},
      {270, TAlignment::taLeftJustify, true, {10, 0}, 10, 40},
  };
  for (const Case& c : cases) {
    const TLaRotatedText placed = PlaceRotatedText(c.angle, text, client, c.alignment, c.autoSize);
    EXPECT_EQ(placed.Origin, c.origin) << c.angle << " " << static_cast<int>(c.alignment) << " " << c.autoSize;
    EXPECT_EQ(placed.Width, c.width) << c.angle;
    EXPECT_EQ(placed.Height, c.height) << c.angle;
  }
}

TEST_F(LaLabel, ARoundedFrameMustBeSmallerThanHalfTheHeight) {
  Label->SetAutoSize(false);
  Label->SetHeight(17);
  Label->SetRoundedFrame(10);
  EXPECT_EQ(Label->RoundedFrame(), 0);
  Label->SetHeight(30);
  Label->SetRoundedFrame(10);
  EXPECT_EQ(Label->RoundedFrame(), 10);
}

}  // namespace
