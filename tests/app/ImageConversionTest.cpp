#include "app/ImageConversion.h"

#include <gtest/gtest.h>

#include <string>

#include "LauncherFixture.h"
#include "framework/core/MessageDialogs.h"
#include "support/TempDir.h"

namespace {

// An uncompressed 32-bit TGA four pixels wide and two high, rows from the
// top: the left half wholly transparent red, the right half opaque green.
std::string HalfTransparentTga() {
  std::string bytes(18, '\0');
  bytes[2] = 2;      // true colour, uncompressed
  bytes[12] = 4;     // width
  bytes[14] = 2;     // height
  bytes[16] = 32;    // bits per pixel
  bytes[17] = 0x28;  // 8 alpha bits, rows from the top
  const std::string clear("\x00\x00\xff\x00", 4), green("\x00\xff\x00\xff", 4);  // B G R A
  for (int row = 0; row < 2; ++row) bytes += clear + clear + green + green;
  return bytes;
}

std::unique_ptr<TFreeImage> Picture(const String& FileName) {
  const TFreeImageSession session;
  return TFreeImage::Load(TFreeImage::FileType(FileName), FileName);
}

struct ImageConversionTest : ::testing::Test {
  testing_support::TempDir Dir;
  const String Logo = Dir.Write("MyMod_logo.tga", HalfTransparentTga());
};

}  // namespace

TEST(ImageConversionFormats, DestinationExtensionsChooseTheFormatWhateverTheirCase) {
  using enum TFreeImageFormat;
  const std::pair<const char*, TFreeImageFormat> cases[] = {
      {"a.png", fifPNG},     {"a.JPG", fifJPEG},  {"a.jpeg", fifJPEG},  {"a.ico", fifICO},
      {"a.gif", fifGIF},     {"a.pcd", fifPCD},   {"a.Tga", fifTARGA},  {"a.targa", fifTARGA},
      {"a.tiff", fifTIFF},   {"a.TIF", fifTIFF},  {"a.dds", fifDDS},    {"dir.x/a.bmp", fifBMP},
      {"a.jpe", fifUnknown}, {"a", fifUnknown},   {"a.bmp.txt", fifUnknown}};
  for (const auto& [file, format] : cases) EXPECT_EQ(FreeImageFormatOfDestination(file), format) << file;
}

// A logo with transparency is fitted to the logo's box and laid over black,
// so the bitmap shown has no alpha and black where the logo was clear.
TEST_F(ImageConversionTest, LogoIsFittedAndShownOnBlackWhereItWasTransparent) {
  const String target = Dir.File("mod_logo.bmp");
  ASSERT_EQ(ConvertPictureFile(Logo, target, TImageFit{40, 20, TFreeImageFilter::fiBicubic, true}, 0),
            TImageConversion::icConverted);
  const auto shown = Picture(target);
  ASSERT_TRUE(shown);
  EXPECT_EQ(TFreeImage::FileType(target), TFreeImageFormat::fifBMP);
  EXPECT_EQ(shown->Width(), 40);
  EXPECT_EQ(shown->Height(), 20);
  EXPECT_EQ(shown->BitsPerPixel(), 24);
  TBitmap bitmap;
  shown->AssignTo(bitmap);
  EXPECT_EQ(bitmap.Canvas()->Pixels(2, 10), clBlack);
  EXPECT_EQ(bitmap.Canvas()->Pixels(37, 10), clLime);
}

// A preview is saved as a JPEG of the preview's size with the quality the
// save flags give; without a fit the picture keeps its size.
TEST_F(ImageConversionTest, SaveFlagsAndFitReachTheSavedFile) {
  const TImageFit preview{30, 12, TFreeImageFilter::fiBilinear, false};
  ASSERT_EQ(ConvertPictureFile(Logo, Dir.File("fine.jpg"), preview, 98), TImageConversion::icConverted);
  ASSERT_EQ(ConvertPictureFile(Logo, Dir.File("coarse.jpg"), preview, 10), TImageConversion::icConverted);
  EXPECT_EQ(TFreeImage::FileType(Dir.File("fine.jpg")), TFreeImageFormat::fifJPEG);
  EXPECT_EQ(Picture(Dir.File("fine.jpg"))->Width(), 30);
  EXPECT_EQ(Picture(Dir.File("fine.jpg"))->Height(), 12);
  EXPECT_GT(Dir.Read("fine.jpg").size(), Dir.Read("coarse.jpg").size());

  ASSERT_EQ(ConvertPictureFile(Logo, Dir.File("same.png"), std::nullopt, 0), TImageConversion::icConverted);
  EXPECT_EQ(Picture(Dir.File("same.png"))->Width(), 4);
  EXPECT_EQ(Picture(Dir.File("same.png"))->Height(), 2);
}

TEST_F(ImageConversionTest, FailuresAreAnsweredAndLeaveNoFile) {
  const String notAPicture = Dir.Write("notes.tga", "just text");
  const struct {
    String Source, Destination;
    TImageConversion Answer;
  } cases[] = {
      {Dir.File("missing.tga"), Dir.File("a.bmp"), TImageConversion::icUnreadableSource},
      {notAPicture, Dir.File("b.bmp"), TImageConversion::icUnreadableSource},
      {Logo, Dir.File("c.jpe"), TImageConversion::icInvalidDestination},
      {Logo, Dir.File("no/such/folder/d.bmp"), TImageConversion::icNotSaved},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertPictureFile(c.Source, c.Destination, std::nullopt, 0), c.Answer) << c.Destination;
    EXPECT_FALSE(Dir.Exists(c.Destination.substr(Dir.Path().size()))) << c.Destination;
  }
}

// ---------------------------------------------------------------------------
// The data module's conversion, fitted to the main window's pictures

namespace {

class ConvertImageTest : public LauncherFixture {
protected:
  void SetUp() override {
    WriteSettings("");
    StartLauncher();
  }
};

}  // namespace

TEST_F(ConvertImageTest, FitsToThePictureTheModeNamesAndRefusesUnknownDestinations) {
  const String logo = Dir.Write("logo.tga", HalfTransparentTga());
  ASSERT_TRUE(DMod->ConvertImage(logo, Dir.File("logo.bmp"), 0, 0));
  EXPECT_EQ(Picture(Dir.File("logo.bmp"))->Width(), FrmMain->ImgModLogo->Width());
  EXPECT_EQ(Picture(Dir.File("logo.bmp"))->BitsPerPixel(), 24);
  ASSERT_TRUE(DMod->ConvertImage(logo, Dir.File("preview.jpg"), 1, 98));
  EXPECT_EQ(Picture(Dir.File("preview.jpg"))->Width(), FrmMain->ImgShowroomPreview->Width());
  EXPECT_EQ(Picture(Dir.File("preview.jpg"))->Height(), FrmMain->ImgShowroomPreview->Height());
  ASSERT_TRUE(DMod->ConvertImage(logo, Dir.File("same.png"), 7, 0));
  EXPECT_EQ(Picture(Dir.File("same.png"))->Width(), 4);

  String message;
  const TMessageDlgHandler previous = SetMessageDlgHandler([&](const String& Msg, TMsgDlgType Type, TMsgDlgButtons Buttons, int) {
    message = Msg;
    EXPECT_EQ(Type, mtError);
    EXPECT_TRUE(Buttons == mbOK);
    return mrOk;
  });
  EXPECT_FALSE(DMod->ConvertImage(logo, Dir.File("x.jpe"), 0, 0));
  EXPECT_EQ(message, "Invalid file destination type.");
  message.clear();
  EXPECT_FALSE(DMod->ConvertImage(Dir.File("missing.tga"), Dir.File("y.bmp"), 0, 0));
  EXPECT_EQ(message, "");
  SetMessageDlgHandler(previous);
}
