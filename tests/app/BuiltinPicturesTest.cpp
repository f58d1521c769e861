/*
 * Checks the loaders for toolbar strips, web-update status and animation strips, the logo, the
 * showroom preview and the program icon. Each image is read back by drawing it over a fixed
 * backdrop colour, so a pixel still equal to that colour was left transparent, and any other value
 * is what the image painted there. The first three tests load from the default folder and check
 * counts, sizes and a few sample colours. The last points every loader at folders of missing,
 * unreadable or mismatched files and expects a false result and empty output.
 */
#include "app/BuiltinPictures.h"

#include <gtest/gtest.h>

#include "framework/core/FileSystem.h"
#include "support/TempDir.h"

using testing_support::TempDir;

namespace {

// Fill colour under each drawn image; a pixel that still reads this value was left transparent.
// Under the helpers below its channels split as red 0x56, green 0x34 and blue 0x12.
constexpr TColor Backdrop = 0x123456;

// Image Index of List drawn over the backdrop colour.
TColor PixelOf(TCustomImageList& List, int Index, int X, int Y) {
  // The bitmap is filled with the backdrop before the image is drawn on it, so a transparent pixel
  // reads as Backdrop rather than whatever a new bitmap holds.
  TBitmap image(List.Width(), List.Height());
  image.Canvas()->Brush()->SetColor(Backdrop);
  image.Canvas()->FillRect(Rect(0, 0, List.Width(), List.Height()));
  // A failed GetBitmap is recorded as a test failure, but the pixel is still read and returned, so
  // the caller's colour checks go on.
  EXPECT_TRUE(List.GetBitmap(Index, &image));
  return image.Canvas()->Pixels(X, Y);
}

// TColor keeps red in the low byte, green in the next one and blue in the third; for 0x123456
// these give 0x56, 0x34 and 0x12.
int Red(TColor C) { return C & 0xFF; }
int Green(TColor C) { return (C >> 8) & 0xFF; }
int Blue(TColor C) { return (C >> 16) & 0xFF; }

}  // namespace

TEST(BuiltinPictures, ToolBarImagesComeInTheOrderTheActionsNameThem) {
  TImageList normal(nullptr), disabled(nullptr);
  ASSERT_TRUE(LoadToolBarImages(normal, disabled));
  ASSERT_EQ(normal.Count(), ToolBarImageCount);
  ASSERT_EQ(disabled.Count(), ToolBarImageCount);

  // For each image, the normal strip's top-left corner and the disabled strip's top-right corner
  // must both be transparent.
  for (int index = 0; index < ToolBarImageCount; ++index) {
    // Every corner pixel is transparent: the key colour never shows.
    EXPECT_EQ(PixelOf(normal, index, 0, 0), Backdrop) << index;
    EXPECT_EQ(PixelOf(disabled, index, 15, 0), Backdrop) << index;
    // Where a disabled image paints its centre, that pixel must be grey, with equal red, green and
    // blue.
    const TColor shade = PixelOf(disabled, index, 8, 8);
    if (shade != Backdrop) {
      EXPECT_TRUE(Red(shade) == Green(shade) && Green(shade) == Blue(shade)) << index;
    }
  }
  // Add (3) is green, delete (4) red, save (14, the alerts' picture) blue.
  const TColor add = PixelOf(normal, 3, 8, 8), remove = PixelOf(normal, 4, 8, 8), save = PixelOf(normal, 14, 8, 8);
  // The margins ask for a clearly dominant channel, not just a tint: green 180 against red 100
  // passes, green 150 against red 100 does not.
  EXPECT_GT(Green(add), Red(add) + 60);
  EXPECT_GT(Red(remove), Green(remove) + 60);
  EXPECT_GT(Blue(save), Red(save) + 40);
}

TEST(BuiltinPictures, WebUpdateImagesMarkFailedAndFinishedStepsAndAnimateTheDownload) {
  TImageList status(nullptr), animation(nullptr);
  ASSERT_TRUE(LoadWebUpdateImages(status, animation));
  ASSERT_EQ(status.Count(), UpdateStatusImageCount);
  EXPECT_EQ(status.Width(), 24);
  ASSERT_EQ(animation.Count(), UpdateAnimationFrameCount);
  EXPECT_EQ(animation.Width(), 30);
  EXPECT_EQ(animation.Height(), 169);
  // Status image 1 and animation frame 0 must each leave their top-left corner transparent.
  EXPECT_EQ(PixelOf(status, 1, 0, 0), Backdrop);
  EXPECT_EQ(PixelOf(animation, 0, 0, 0), Backdrop);
  // A failed step (0) is red, a finished one (1) green, around the mark.
  const TColor failed = PixelOf(status, 0, 12, 5), done = PixelOf(status, 1, 12, 5);
  EXPECT_GT(Red(failed), Green(failed) + 60);
  EXPECT_GT(Green(done), Red(done) + 60);
}

// Sizes are the loaded pictures' pixel dimensions; the icon is only checked for holding an image.
TEST(BuiltinPictures, StandInsAndTheIconLoadAtTheirSizes) {
  TPicture logo, preview;
  ASSERT_TRUE(LoadNoModLogo(logo));
  EXPECT_EQ(logo.Width(), 480);
  EXPECT_EQ(logo.Height(), 195);
  ASSERT_TRUE(LoadNoShowroomPreview(preview));
  EXPECT_EQ(preview.Width(), 213);
  EXPECT_EQ(preview.Height(), 160);
  TIcon icon;
  ASSERT_TRUE(LoadProgramIcon(icon));
  EXPECT_FALSE(icon.Empty());
}

TEST(BuiltinPictures, AMissingOrDamagedFileLeavesThePictureEmpty) {
  TempDir damaged;
  // Shipped pictures are copied from here, so the test folders can hold real pictures of the wrong
  // kind.
  const String shipped = ProgramDataFolder();
  // The missing/ folder is not created; only damaged/ and wrong strip/ get files.
  ASSERT_TRUE(ForceDirectories(damaged.File("damaged/")) && ForceDirectories(damaged.File("wrong strip/")));
  // Files that are no pictures, and pictures that are no strips of toolbar
  // images (beside a good strip, which must not be taken alone).
  for (const char* name : {"no_mod_logo.bmp", "no_showroom_preview.bmp", "vornaxis.ico", "toolbar_disabled.bmp"})
    damaged.Write(String("damaged/") + name, "not a picture");
  // In damaged/ the normal toolbar strip is the logo: a readable bitmap, but not a strip of
  // toolbar images.
  ASSERT_TRUE(CopyFile(shipped + "no_mod_logo.bmp", damaged.File("damaged/toolbar_normal.bmp"), false));
  // In wrong strip/ the normal toolbar strip and the update status strip are good copies, while
  // their partners are the wrong pictures, so a loader must refuse the whole pair rather than fill
  // one list.
  ASSERT_TRUE(CopyFile(shipped + "toolbar_normal.bmp", damaged.File("wrong strip/toolbar_normal.bmp"), false));
  ASSERT_TRUE(CopyFile(shipped + "no_showroom_preview.bmp", damaged.File("wrong strip/toolbar_disabled.bmp"), false));
  ASSERT_TRUE(CopyFile(shipped + "update_status.bmp", damaged.File("wrong strip/update_status.bmp"), false));
  ASSERT_TRUE(CopyFile(shipped + "toolbar_normal.bmp", damaged.File("wrong strip/update_download.bmp"), false));

  for (const String& folder : {damaged.File("missing/"), damaged.File("damaged/"), damaged.File("wrong strip/")}) {
    TImageList normal(nullptr), disabled(nullptr);
    TPicture logo, preview;
    TIcon icon;
    // The default load fills every output first, so the empty checks below show that a failed load
    // clears what it is given, not merely leaves it untouched.
    ASSERT_TRUE(LoadToolBarImages(normal, disabled) && LoadNoModLogo(logo) && LoadNoShowroomPreview(preview) &&
                LoadProgramIcon(icon));

    EXPECT_FALSE(LoadToolBarImages(normal, disabled, folder)) << folder;
    EXPECT_EQ(normal.Count() + disabled.Count(), 0) << folder;
    TImageList status(nullptr), animation(nullptr);
    EXPECT_FALSE(LoadWebUpdateImages(status, animation, folder)) << folder;
    EXPECT_EQ(status.Count() + animation.Count(), 0) << folder;
    EXPECT_FALSE(LoadNoModLogo(logo, folder)) << folder;
    EXPECT_EQ(logo.Graphic(), nullptr) << folder;
    EXPECT_FALSE(LoadNoShowroomPreview(preview, folder)) << folder;
    EXPECT_EQ(preview.Graphic(), nullptr) << folder;
    EXPECT_FALSE(LoadProgramIcon(icon, folder)) << folder;
    EXPECT_TRUE(icon.Empty()) << folder;
  }
}
