/*
 * Tests a picture-holding control. A fixture puts one on a 100 by 100 form, loads into its picture
 * a red bitmap whose bottom-left pixel is fuchsia, and paints the control onto a fresh bitmap of
 * its own size by sending WM_PAINT with that bitmap's canvas. The tests check AutoSize, the
 * destination rectangle under Center, Stretch and Proportional, the fuchsia pixel left out when
 * the picture is transparent, drawing on the control's canvas, and that a picture written with its
 * form reads back pixel for pixel.
 */
#include "framework/controls/ImageControl.h"

#include <gtest/gtest.h>

#include "framework/controls/Forms.h"
#include "framework/controls/Messages.h"
#include "framework/core/Streams.h"
#include "framework/core/TypInfo.h"

namespace {

struct ImageFixture : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TImage* Image = nullptr;

  void SetUp() override {
    Form->SetClientSize({100, 100});
    // The form is given as owner and the fixture's unique_ptr frees the form, so nothing here
    // deletes Image itself.
    Image = new TImage(Form.get());
    Image->SetParent(Form.get());
  }

  // A picture of the given size: red, with a fuchsia bottom-left pixel.
  void Load(int width, int height) {
    TBitmap bitmap(width, height);
    bitmap.Canvas()->Brush()->SetColor(clRed);
    bitmap.Canvas()->FillRect(Rect(0, 0, width, height));
    // The bottom-left corner is (0, height - 1), the pixel the transparency test reads at (0, 9)
    // for a 10 by 10 picture.
    bitmap.Canvas()->SetPixels(0, height - 1, clFuchsia);
    Image->Picture()->SetGraphic(&bitmap);
  }

  // What the image paints over a white surface of its size.
  std::unique_ptr<TBitmap> Shot() {
    auto target = std::make_unique<TBitmap>(Image->Width(), Image->Height());
    // Pixels outside DestRect keep the target's starting colour, which the tests read as white.
    Image->Perform(WM_PAINT, reinterpret_cast<WPARAM>(target->Canvas()));
    return target;
  }
};

}  // namespace

TEST_F(ImageFixture, AutoSizeFollowsThePicture) {
  Image->SetAutoSize(true);
  Load(12, 7);
  EXPECT_EQ(Image->Width(), 12);
  EXPECT_EQ(Image->Height(), 7);
  auto shot = Shot();
  EXPECT_EQ(shot->Canvas()->Pixels(11, 0), clRed);
}

TEST_F(ImageFixture, PlacementOfThePicture) {
  Image->SetBounds(0, 0, 40, 40);
  Load(20, 10);
  EXPECT_EQ(Image->DestRect(), Rect(0, 0, 20, 10));
  Image->SetCenter(true);
  // Centring a 20 by 10 picture in 40 by 40 gives left (40-20)/2 = 10 and top (40-10)/2 = 15.
  EXPECT_EQ(Image->DestRect(), Rect(10, 15, 30, 25));
  Image->SetStretch(true);
  EXPECT_EQ(Image->DestRect(), Rect(0, 0, 40, 40));
  Image->SetProportional(true);
  // Proportional takes the smaller factor, min(40/20, 40/10) = 2, giving 40 by 20, still centred:
  // top (40-20)/2 = 10.
  EXPECT_EQ(Image->DestRect(), Rect(0, 10, 40, 30));
  Image->SetStretch(false);
  Load(80, 20);  // larger than the control: shrunk in proportion
  // Without Stretch, an 80 by 20 picture is shrunk by 40/80 = 0.5 to 40 by 10 and centred at top
  // 15.
  EXPECT_EQ(Image->DestRect(), Rect(0, 15, 40, 25));

  auto shot = Shot();
  EXPECT_EQ(shot->Canvas()->Pixels(20, 20), clRed);
  // (20, 5) lies above the band from 15 to 25, so the surface shows through there.
  EXPECT_EQ(shot->Canvas()->Pixels(20, 5), clWhite);
}

TEST_F(ImageFixture, TransparentPictureLeavesItsColourOut) {
  Image->SetBounds(0, 0, 10, 10);
  Load(10, 10);
  EXPECT_EQ(Shot()->Canvas()->Pixels(0, 9), clFuchsia);
  Image->SetTransparent(true);
  EXPECT_TRUE(Image->Picture()->Graphic()->Transparent());
  EXPECT_EQ(Shot()->Canvas()->Pixels(0, 9), clWhite);
  EXPECT_EQ(Shot()->Canvas()->Pixels(5, 5), clRed);
}

TEST_F(ImageFixture, DrawingOnTheImageNeedsABitmap) {
  Image->SetBounds(0, 0, 8, 6);
  // Drawing on an image with no picture yet gives it a bitmap the size of the control, 8 wide
  // here.
  Image->Canvas()->SetPixels(1, 1, clBlue);
  EXPECT_EQ(Image->Picture()->Width(), 8);
  EXPECT_EQ(Shot()->Canvas()->Pixels(1, 1), clBlue);
  // Turning the picture into an icon leaves no bitmap to draw on, so Canvas throws.
  Image->Picture()->Icon();
  EXPECT_THROW(Image->Canvas(), EInvalidOperation);
}

TEST_F(ImageFixture, APictureWrittenWithItsFormShowsTheSamePixelsWhenRead) {
  // Registered so that reading the stream can create the TImage by its class.
  RegisterClass(TImage::StaticClass());
  Form->SetName("Pictured");
  Image->SetName("Photo");
  Image->SetBounds(0, 0, 12, 7);
  Load(12, 7);
  // The blue pixel is drawn after loading, so the stream must carry the edited bitmap and not just
  // the loaded one.
  Image->Canvas()->SetPixels(3, 2, clBlue);
  TMemoryStream stream;
  stream.WriteComponent(Form.get());
  stream.SetPosition(0);

  TForm copy(nullptr);
  stream.ReadComponent(&copy);
  auto* photo = dynamic_cast<TImage*>(copy.FindComponent("Photo"));
  ASSERT_NE(photo, nullptr);
  ASSERT_NE(dynamic_cast<TBitmap*>(photo->Picture()->Graphic()), nullptr);
  // The original is shot before Image is pointed at the copy, because Shot always paints whatever
  // Image points at.
  auto shot = Shot();
  Image = photo;
  auto copyShot = Shot();
  for (int x = 0; x < 12; ++x)
    for (int y = 0; y < 7; ++y)
      EXPECT_EQ(copyShot->Canvas()->Pixels(x, y), shot->Canvas()->Pixels(x, y)) << x << "," << y;
  EXPECT_EQ(copyShot->Canvas()->Pixels(3, 2), clBlue);
}
