#include "components/logalert/LaBmpAnimator.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/controls/Forms.h"
#include "framework/graphics/Bitmaps.h"
#include "support/PaintedPixels.h"
#include "support/ScopedThemes.h"
#include "support/StreamedText.h"

namespace {

// An animator the test may put in the designing state.
struct TDesignableAnimator : TLaBmpAnimator {
  using TLaBmpAnimator::TLaBmpAnimator;
  using TComponent::SetDesigning;
};

struct LaBmpAnimator : ::testing::Test {
  TForm Form{nullptr};
  TImageList* Images = MakeImages(6);
  TDesignableAnimator* Animator = new TDesignableAnimator(&Form);

  void SetUp() override { Animator->SetParent(&Form); }

  TImageList* MakeImages(int Count) {
    auto* list = new TImageList(&Form, 8, 8);
    TBitmap strip(8 * Count, 8);
    strip.Canvas()->Brush()->SetColor(clNavy);
    strip.Canvas()->FillRect(Rect(0, 0, 8 * Count, 8));
    if (Count > 0) list->Add(&strip, nullptr);
    return list;
  }
  // The frames shown by the next ticks of the frame timer.
  std::vector<int> Frames(int Ticks) {
    std::vector<int> frames;
    for (int i = 0; i < Ticks; ++i) {
      Animator->FrameTimer()->OnTimer()(Animator->FrameTimer());
      frames.push_back(Animator->CurrentFrame());
    }
    return frames;
  }
};

TEST_F(LaBmpAnimator, FramesFollowTheDirection) {
  struct Case {
    TLaAnimateDirection direction;
    std::vector<int> frames;
  } cases[] = {
      {TLaAnimateDirection::tdForward, {1, 2, 3, 4, 5, 0, 1}},
      {TLaAnimateDirection::tdFwdBack, {1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1}},
      {TLaAnimateDirection::tdBack, {4, 3, 2, 1, 0, 5, 4}},
      {TLaAnimateDirection::tdBackFwd, {4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 4}},
  };
  Animator->SetImages(Images);
  for (const Case& c : cases) {
    Animator->SetActive(false);
    Animator->SetDirection(c.direction);
    Animator->SetActive(true);
    Animator->SetDirection(c.direction);
    if (c.direction == TLaAnimateDirection::tdBack || c.direction == TLaAnimateDirection::tdBackFwd) {
      // Starting backwards begins at Max.
      Animator->SetDirection(TLaAnimateDirection::tdForward);
      Animator->SetDirection(c.direction);
    }
    EXPECT_EQ(Frames(static_cast<int>(c.frames.size())), c.frames) << static_cast<int>(c.direction);
  }
}

// Frames past the images present are steps of the animation like the others:
// they draw nothing (as a Position before the first frame does), and the
// animation still runs on to Max before it turns.
TEST_F(LaBmpAnimator, FramesPastTheImagesRunToMaxAndDrawNothing) {
  Animator->SetImages(Images);
  Animator->SetNumFrames(10);
  Animator->SetMax(9);
  ASSERT_EQ(Animator->Max(), 9);
  struct Case {
    TLaAnimateDirection direction;
    std::vector<int> frames;
  } cases[] = {
      {TLaAnimateDirection::tdForward, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}},
      {TLaAnimateDirection::tdFwdBack, {1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7}},
  };
  for (const Case& c : cases) {
    Animator->SetActive(false);
    Animator->SetDirection(c.direction);
    Animator->SetActive(true);
    EXPECT_EQ(Frames(static_cast<int>(c.frames.size())), c.frames) << static_cast<int>(c.direction);
  }

  Animator->SetColor(clWhite);
  const struct {
    bool active;
    int frame;  // Position while not active, else the frame the ticks reach
    bool drawn;
  } paints[] = {{false, 2, true}, {false, -1, false}, {true, 7, false}, {true, 3, true}};
  for (const auto& p : paints) {
    Animator->SetActive(false);
    Animator->SetDirection(TLaAnimateDirection::tdForward);
    Animator->SetPosition(p.active ? 0 : p.frame);
    Animator->SetActive(p.active);
    if (p.active) Frames(p.frame);
    TBitmap surface(Animator->Width(), Animator->Height());
    Animator->Perform(WM_PAINT, reinterpret_cast<WPARAM>(surface.Canvas()));
    EXPECT_EQ(PaintedPixels(surface), p.drawn ? 8 * 8 : 0) << p.active << " " << p.frame;
  }
}

TEST_F(LaBmpAnimator, SpeedSetsTheIntervalAndTheImageListTheFrames) {
  EXPECT_EQ(Animator->FrameTimer()->Interval(), 100u);
  Animator->SetSpeed(2);
  EXPECT_EQ(Animator->FrameTimer()->Interval(), 500u);
  EXPECT_THROW(Animator->SetSpeed(0), EDivByZero);
  EXPECT_EQ(Animator->Speed(), 0);

  Animator->SetImages(Images);
  EXPECT_EQ(Animator->NumFrames(), 6);
  EXPECT_EQ(Animator->Max(), 5);
  Animator->SetImages(MakeImages(0));
  EXPECT_EQ(Animator->NumFrames(), 0);
  EXPECT_EQ(Animator->Max(), 0);
}

TEST_F(LaBmpAnimator, AutoSizeTakesTheImageSizeAndAFreedListStopsTheAnimation) {
  Animator->SetImages(Images);
  Animator->SetActive(true);
  Animator->SetAutoSize(true);
  EXPECT_EQ(Animator->Width(), 8);
  EXPECT_EQ(Animator->Height(), 8);
  delete Images;
  EXPECT_EQ(Animator->Images(), nullptr);
  EXPECT_FALSE(Animator->Active());
}

// At design time a black frame shows the animator, with or without images;
// at run time only the frame image is drawn.
TEST_F(LaBmpAnimator, ADesignedAnimatorIsFramedBlack) {
  Animator->SetColor(clWhite);
  for (bool themes : {true, false}) {
    const TScopedThemes themed(themes);
    for (TImageList* images : {static_cast<TImageList*>(nullptr), Images}) {
      Animator->SetImages(images);
      for (bool designing : {false, true}) {
        SCOPED_TRACE(testing::Message() << "themes " << themes << " images " << (images != nullptr) << " designing "
                                        << designing);
        Animator->SetDesigning(designing);
        TBitmap surface(Animator->Width(), Animator->Height());
        Animator->Perform(WM_PAINT, reinterpret_cast<WPARAM>(surface.Canvas()));
        int edgeBlack = 0;
        const int w = surface.Width(), h = surface.Height();
        for (int i = 0; i < w; ++i)
          edgeBlack += (surface.Canvas()->Pixels(i, 0) == clBlack) + (surface.Canvas()->Pixels(i, h - 1) == clBlack);
        for (int i = 1; i < h - 1; ++i)
          edgeBlack += (surface.Canvas()->Pixels(0, i) == clBlack) + (surface.Canvas()->Pixels(w - 1, i) == clBlack);
        EXPECT_EQ(edgeBlack, designing ? 2 * w + 2 * (h - 2) : 0);
        // The frame image stands at the top left corner, under the frame.
        const int imagePixels = images ? 8 * 8 - (designing ? 8 + 7 : 0) : 0;
        EXPECT_EQ(PaintedPixels(surface), edgeBlack + imagePixels);
      }
    }
  }
}

}  // namespace

TEST(LaBmpAnimatorStreaming, AFreshAnimatorWritesItsBoundsAndColourAndSettingsReadBack) {
  TLaBmpAnimator animator(nullptr);
  animator.SetName("Busy");
  EXPECT_EQ(testing_support::WrittenText(&animator),
            testing_support::TextLines({"object Busy: TLaBmpAnimator", "  Color = clBtnFace", "  Height = 60",
                                        "  Left = 0", "  Top = 0", "  Width = 60", "end"}));
  animator.SetNumFrames(8);
  animator.SetMax(6);
  animator.SetMin(2);
  animator.SetPosition(4);
  animator.SetSpeed(100);
  animator.SetDirection(TLaAnimateDirection::tdBackFwd);
  animator.SetCentered(true);
  animator.SetTransparent(true);
  animator.SetTag(7);
  TLaBmpAnimator copy(nullptr);
  testing_support::ReadInto(testing_support::WrittenBytes(&animator), &copy);
  EXPECT_EQ(copy.NumFrames(), 8);
  EXPECT_EQ(copy.Max(), 6);
  EXPECT_EQ(copy.Min(), 2);
  EXPECT_EQ(copy.Position(), 4);
  EXPECT_EQ(copy.Speed(), 100);  // the speed a form names is the speed it loads with
  EXPECT_EQ(copy.Direction(), TLaAnimateDirection::tdBackFwd);
  EXPECT_TRUE(copy.Centered());
  EXPECT_TRUE(copy.Transparent());
  EXPECT_EQ(copy.Tag(), 7);
}
