/*
 * Checks resource lookup. Named bitmaps load at their sizes and with their pixels. JPEG and raw
 * data come through resource streams and registered callbacks. Cursors and stock icons load, and a
 * colour-mapped bitmap is recoloured by its map. Absent names and wrong types are also tried: most
 * loaders throw EResNotFound, while LoadCursorResource and ResourceExists answer false.
 */
#include "framework/graphics/Resources.h"

#include <gtest/gtest.h>

#include "framework/graphics/Jpeg.h"
#include "framework/graphics/Themes.h"

TEST(Resources, NamedBitmapsHaveTheirSizes) {
  struct Case {
    const char* Name;
    int Width, Height;
  };
  const Case cases[] = {{"BIG_SHIELD", 32, 32},        {"SMALL_SHIELD", 16, 16},     {"CL_ARROWS", 64, 16},
                        {"COL_BUTTON", 114, 19},       {"OXSUBMENUITEM", 4, 7},      {"OXCHECKITEM", 16, 16},
                        {"OXRADIOITEM", 16, 16},       {"ECBTNEDT_LOOKUP", 20, 10},  {"ECBTNEDT_SEARCH", 20, 10},
                        {"ECTRKBAR_H_MIXER", 21, 16},
                        {"ECTRKBAR_V_PTR", 21, 11},    {"ECTRKBAR_WIN95", 11, 21},   {"ECTRKBAR_V_FLAT", 20, 10},
                        {"DBIMGFIRST", 16, 16},        {"DBIMGREFRESHD", 16, 16},    {"NOSHOWROOMPREVIEW", 256, 192}};
  for (const Case& c : cases) {
    TBitmap bitmap;
    bitmap.LoadFromResourceName(c.Name);
    EXPECT_EQ(bitmap.Width(), c.Width) << c.Name;
    EXPECT_EQ(bitmap.Height(), c.Height) << c.Name;
  }
  // The lower-case name still finds the resource, and the glyph reports fuchsia as its transparent
  // colour.
  TBitmap glyph;
  glyph.LoadFromResourceName("dbimgnext");
  EXPECT_EQ(glyph.TransparentColor(), clFuchsia);
}

TEST(Resources, MenuGlyphsHaveTheirInk) {
  TBitmap check;
  check.LoadFromResourceName("OXCHECKITEM");
  // Pixel coordinates, x then y, where the check mark's black strokes must lie; (6, 8) below sits
  // between strokes and stays white.
  const int ink[][2] = {{11, 4}, {10, 5}, {4, 7}, {8, 7}, {5, 8}, {7, 8}, {4, 9}, {8, 9}, {5, 10}, {6, 11}};
  for (const auto& p : ink) EXPECT_EQ(check.Canvas()->Pixels(p[0], p[1]), clBlack) << p[0] << "," << p[1];
  EXPECT_EQ(check.Canvas()->Pixels(6, 8), clWhite);
  EXPECT_EQ(check.Canvas()->Pixels(0, 15), clWhite);
  TBitmap arrow;
  arrow.LoadFromResourceName("OXSUBMENUITEM");
  EXPECT_EQ(arrow.Canvas()->Pixels(3, 3), clBlack);
  EXPECT_EQ(arrow.Canvas()->Pixels(3, 4), clWhite);
}

TEST(Resources, JpegPicturesStreamsAndErrors) {
  TResourceStream stream("PREVIEWNOMODLOGO", RT_JPEG);
  TJPEGImage jpeg;
  jpeg.LoadFromStream(&stream);
  EXPECT_EQ(jpeg.Width(), 256);
  EXPECT_THROW(stream.Write("x", 1), EStreamError);
  // The try block, rather than EXPECT_THROW, lets the message text be checked; ADD_FAILURE fails
  // the test if loading did not throw.
  try {
    TBitmap missing;
    missing.LoadFromResourceName("NO_SUCH_PICTURE");
    ADD_FAILURE();
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource NO_SUCH_PICTURE not found");
  }
  // Existence depends on the type: the picture is read as RT_JPEG above, so asking for it as
  // RT_BITMAP answers false.
  EXPECT_FALSE(ResourceExists("PREVIEWNOMODLOGO", RT_BITMAP));
  // A registered callback supplies the bytes; the lookup below uses a lower-case name and the type
  // as text, and still finds them.
  RegisterResource("MY_DATA", RT_RCDATA, [] { return String("abc"); });
  EXPECT_EQ(ResourceBytes("my_data", "rcdata"), "abc");
}

TEST(Resources, CursorsAndStockIcons) {
  TBitmap image;
  TPoint hotSpot;
  ASSERT_TRUE(LoadCursorResource("ECTRKBAR_H_CURSOR", image, hotSpot));
  EXPECT_EQ(image.Width(), 32);
  EXPECT_EQ(hotSpot, Point(16, 16));
  EXPECT_FALSE(LoadCursorResource("NO_CURSOR", image, hotSpot));

  TIcon icon;
  LoadStockIcon(icon, IDI_WARNING);
  EXPECT_EQ(icon.Width(), 32);
  TBitmap target(16, 16);
  // StretchDraw shrinks the 32-pixel icon to 16 x 16, so the checked pixels are in scaled
  // coordinates.
  target.Canvas()->StretchDraw(Rect(0, 0, 16, 16), &icon);
  EXPECT_EQ(target.Canvas()->Pixels(0, 0), clWhite);  // transparent corner
  EXPECT_EQ(target.Canvas()->Pixels(8, 12), clBlack);  // the exclamation mark's dot
  EXPECT_THROW(LoadStockIcon(icon, 1), EResNotFound);
}

// A 16-colour picture takes the colours of the map, system colours as the
// active scheme shows them; a replaced colour is not replaced again.
TEST(Resources, AMappedBitmapShowsTheMapsColours) {
  const TColor inBitmap[] = {RGB(192, 192, 192), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 0)};
  TBitmap source(4, 1);
  for (int x = 0; x < 4; ++x) source.Canvas()->SetPixels(x, 0, inBitmap[x]);
  source.SetPixelFormat(pf4bit);
  TMemoryStream bytes;
  source.SaveToStream(&bytes);
  const String image(bytes.Memory(), static_cast<std::size_t>(bytes.Size()));
  // The lambda captures the bytes by value, so the resource outlives the local stream.
  RegisterResource("TEST_MAPPED", RT_BITMAP, [image] { return image; });
  // Red maps to blue and blue to (1, 2, 3); pixel 1 must end up blue, so a pixel is mapped once
  // and not passed on through the next entry. Black has no entry and keeps its colour.
  const std::vector<TColorMap> map{{RGB(192, 192, 192), clBtnFace}, {RGB(255, 0, 0), RGB(0, 0, 255)},
                                   {RGB(0, 0, 255), RGB(1, 2, 3)}};
  // clBtnFace resolves through the active scheme, so the grey pixel reads a different RGB with
  // themes on than off.
  for (const bool themed : {false, true}) {
    ThemeServices()->SetThemesEnabled(themed);
    TBitmap mapped;
    LoadMappedBitmapResource(mapped, "TEST_MAPPED", map);
    TCanvas* canvas = mapped.Canvas();
    EXPECT_EQ(canvas->Pixels(0, 0), themed ? RGB(236, 233, 216) : RGB(212, 208, 200));
    EXPECT_EQ(canvas->Pixels(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas->Pixels(2, 0), RGB(1, 2, 3));
    EXPECT_EQ(canvas->Pixels(3, 0), RGB(0, 0, 0));
  }
  // With no fixture to do it, the test puts back the default of themes on.
  ThemeServices()->SetThemesEnabled(true);
  TBitmap missing;
  EXPECT_THROW(LoadMappedBitmapResource(missing, "NO_SUCH_BITMAP", map), EResNotFound);
}
