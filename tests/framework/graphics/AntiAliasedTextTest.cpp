/*
 * Checks text measurement and drawing through font families, fonts and string formats. The
 * AntiAliasedText fixture opens one family and a 16-pixel regular font per test; Measure wraps
 * AaMeasureString and gathers the bounds and the counts of fitted characters and lines, WidthOf
 * and LineHeight are derived from it, Format builds owned string formats, and Draw paints black
 * text. Most expectations compare one measurement with another rather than with fixed pixel
 * numbers, so they follow whatever metrics the chosen font has.
 */
#include "framework/graphics/AntiAliasedText.h"

#include <gtest/gtest.h>

#include "tests/framework/graphics/AntiAliasedFixture.h"

namespace {

class AntiAliasedText : public AntiAliasedSurface {
protected:
  AntiAliasedText() {
    TAaFontFamily* family = nullptr;
    EXPECT_EQ(AaCreateFontFamily("Arial", family), TAaStatus::Ok);
    // The family must be stored before NewFont runs, since NewFont reads FFamily.
    FFamily.reset(family);
    FFont = NewFont(16, AaFontStyleRegular, TAaUnit::Pixel);
  }

  // On failure the error is reported and the returned wrapper holds null, so a test that goes on
  // would pass null on to the calls it makes.
  TAaOwned<TAaFont> NewFont(float Size, int Style, TAaUnit Unit) {
    TAaFont* font = nullptr;
    EXPECT_EQ(AaCreateFont(FFamily.get(), Size, Style, Unit, font), TAaStatus::Ok);
    return TAaOwned<TAaFont>(font);
  }

  static TAaOwned<TAaStringFormat> Format(int Flags = 0, TAaStringAlignment Alignment = TAaStringAlignment::Near,
                                          TAaStringAlignment LineAlignment = TAaStringAlignment::Near) {
    // The alignments are set after creation and their results go unchecked; the flags come
    // straight from the caller.
    TAaStringFormat* format = nullptr;
    EXPECT_EQ(AaCreateStringFormat(Flags, 0, format), TAaStatus::Ok);
    AaSetStringFormatAlign(format, Alignment);
    AaSetStringFormatLineAlign(format, LineAlignment);
    return TAaOwned<TAaStringFormat>(format);
  }

  struct TMeasured {
    TAaRectF Bounds;
    // Both counts start at -1, so an output AaMeasureString leaves unwritten fails any count
    // check.
    int Fitted = -1;
    int Lines = -1;
  };

  TMeasured Measure(const String& Text, const TAaRectF& Layout = {}, const TAaStringFormat* Format = nullptr,
                    const TAaFont* Font = nullptr) {
    TMeasured measured;
    // A length of -1 measures the whole string; the default empty layout sets no width or height
    // limit, so text neither wraps nor drops lines.
    EXPECT_EQ(AaMeasureString(Graphics(), Text, -1, Font ? Font : FFont.get(), Layout, Format, measured.Bounds,
                              &measured.Fitted, &measured.Lines),
              TAaStatus::Ok);
    return measured;
  }

  float WidthOf(const String& Text) { return Measure(Text).Bounds.Width; }
  // The height of one unwrapped line, which the tests use as the font's line spacing.
  float LineHeight() { return Measure("Ag").Bounds.Height; }

  void Draw(const String& Text, const TAaRectF& Layout, const TAaStringFormat* Format = nullptr) {
    // ASSERT here returns only from Draw; the calling test keeps running after a failed draw.
    ASSERT_EQ(AaDrawString(Graphics(), Text, -1, FFont.get(), Layout, Format, SolidBrush(kBlack).get()),
              TAaStatus::Ok);
  }

  TAaOwned<TAaFontFamily> FFamily;
  TAaOwned<TAaFont> FFont;
};

TEST_F(AntiAliasedText, FindsFamiliesByTheirNameOrTheOneStandingInForIt) {
  for (const char* name : {"Arial", "Tahoma", "Times New Roman", "DejaVu Sans"}) {
    TAaFontFamily* family = nullptr;
    EXPECT_EQ(AaCreateFontFamily(name, family), TAaStatus::Ok) << name;
    // Each family is freed directly, because it is never handed to TAaOwned.
    AaDeleteFontFamily(family);
  }
  TAaFontFamily* family = reinterpret_cast<TAaFontFamily*>(1);
  // A failed lookup returns its own status and writes null over the sentinel.
  EXPECT_EQ(AaCreateFontFamily("No Such Family", family), TAaStatus::FontFamilyNotFound);
  EXPECT_EQ(family, nullptr);

  TAaFont* font = reinterpret_cast<TAaFont*>(1);
  EXPECT_EQ(AaCreateFont(nullptr, 12, 0, TAaUnit::Point, font), TAaStatus::InvalidParameter);
  EXPECT_EQ(font, nullptr);
  // A size of zero is refused just as a null family is.
  EXPECT_EQ(AaCreateFont(FFamily.get(), 0, 0, TAaUnit::Point, font), TAaStatus::InvalidParameter);
}

TEST_F(AntiAliasedText, MeasuresLinesByTheirAdvanceAndTheFontsLineHeight) {
  const float height = LineHeight();
  // A 16-pixel font's line takes more than its 16-pixel em but less than 22.
  EXPECT_GT(height, 16);
  EXPECT_LT(height, 22);
  EXPECT_NEAR(WidthOf("WWWW"), 2 * WidthOf("WW"), 1);

  struct Case {
    const char* Text;
    int Lines;
  };
  // "\r\n" and "\n\r" each count as one break, while a doubled "\n" or "\r" counts as two and
  // leaves an empty line between the words.
  const Case cases[] = {{"Launch", 1}, {"Launch\nrFactor", 2}, {"Launch\r\nrFactor", 2}, {"Launch\n\rrFactor", 2},
                        {"Launch\n\nrFactor", 3}, {"Launch\r\rrFactor", 3}};
  for (const Case& c : cases) {
    const TMeasured measured = Measure(c.Text);
    EXPECT_EQ(measured.Lines, c.Lines) << c.Text;
    EXPECT_NEAR(measured.Bounds.Height, c.Lines * height, 0.01) << c.Text;
    // Two lines are as wide as the wider word; a single line is as wide as the first word.
    EXPECT_NEAR(measured.Bounds.Width, WidthOf("rFactor") > WidthOf("Launch") && c.Lines > 1 ? WidthOf("rFactor")
                                                                                              : WidthOf("Launch"),
                1)
        << c.Text;
  }
  // Empty text has no lines and a zero-width box placed at the layout's X.
  const TMeasured empty = Measure("", {5, 6, 100, 50});
  EXPECT_EQ(empty.Lines, 0);
  EXPECT_EQ(empty.Bounds.X, 5);
  EXPECT_EQ(empty.Bounds.Width, 0);
}

// Lines are as far apart as on Windows: the font's ascent, descent and line
// gap there (Arial 1854 + 434 + 67, Tahoma 2049 + 423 units of 2048).
TEST_F(AntiAliasedText, SpacesLinesByTheFontsWindowsMetrics) {
  struct Case {
    const char* Family;
    double Spacing;  // in ems
  };
  for (const Case& c : {Case{"Arial", 2355 / 2048.0}, Case{"Tahoma", 2472 / 2048.0}}) {
    TAaFontFamily* family = nullptr;
    ASSERT_EQ(AaCreateFontFamily(c.Family, family), TAaStatus::Ok);
    TAaOwned<TAaFontFamily> owned(family);
    TAaFont* font = nullptr;
    ASSERT_EQ(AaCreateFont(family, 16, AaFontStyleRegular, TAaUnit::Pixel, font), TAaStatus::Ok);
    TAaOwned<TAaFont> ownedFont(font);
    // Two lines of 16 pixels: 2 x 16 x 2355 / 2048 = 36.80 for the first family and 2 x 16 x 2472
    // / 2048 = 38.63 for the second.
    EXPECT_NEAR(Measure("one\ntwo", {}, nullptr, font).Bounds.Height, 2 * 16 * c.Spacing, 0.1) << c.Family;
  }
}

// Text is laid out as its characters in every face: no two letters become
// one sign, so a line is as wide as its characters one after another.
TEST_F(AntiAliasedText, LaysTextOutAsItsCharactersInEveryFace) {
  for (const char* name : {"Arial", "Tahoma", "Verdana", "Times New Roman"}) {
    for (int style : {AaFontStyleRegular, AaFontStyleBold}) {
      TAaFontFamily* family = nullptr;
      ASSERT_EQ(AaCreateFontFamily(name, family), TAaStatus::Ok);
      TAaOwned<TAaFontFamily> owned(family);
      TAaFont* font = nullptr;
      ASSERT_EQ(AaCreateFont(family, 16, style, TAaUnit::Pixel, font), TAaStatus::Ok);
      TAaOwned<TAaFont> ownedFont(font);
      for (const String text : {"DTM 2007", "fi ffl TM"}) {
        float apart = 0;
        // Each character is measured alone, spaces included, and the widths are added up; the
        // whole text must match that sum within 0.01.
        for (const char ch : text) apart += Measure(String(1, ch), {}, nullptr, font).Bounds.Width;
        EXPECT_NEAR(Measure(text, {}, nullptr, font).Bounds.Width, apart, 0.01) << name << " " << style << ": " << text;
      }
    }
  }
}

TEST_F(AntiAliasedText, SizesFontsInTheirUnit) {
  // 12 points at 96 dpi is 12 x 96 / 72 = 16 pixels, so the text should be as wide as with the
  // fixture's 16-pixel font.
  auto points = NewFont(12, AaFontStyleRegular, TAaUnit::Point);  // 16 pixels at 96 dpi
  EXPECT_NEAR(Measure("Launch rFactor", {}, nullptr, points.get()).Bounds.Width, WidthOf("Launch rFactor"), 0.5);
  auto bold = NewFont(16, AaFontStyleBold, TAaUnit::Pixel);
  EXPECT_GT(Measure("Launch rFactor", {}, nullptr, bold.get()).Bounds.Width, WidthOf("Launch rFactor") + 2);
}

TEST_F(AntiAliasedText, WrapsBetweenWordsUnlessToldNotTo) {
  const String text = "one two three one two three one two three";
  // One pixel wider than a single group, so exactly one "one two three" fits each line: three
  // lines, the layout height of 0 setting no limit.
  const float width = WidthOf("one two three") + 1;
  const TMeasured wrapped = Measure(text, {0, 0, width, 0});
  EXPECT_EQ(wrapped.Lines, 3);
  EXPECT_LE(wrapped.Bounds.Width, width);
  EXPECT_NEAR(wrapped.Bounds.Height, 3 * LineHeight(), 0.01);

  auto noWrap = Format(AaStringFormatNoWrap);
  EXPECT_EQ(Measure(text, {0, 0, width, 0}, noWrap.get()).Lines, 1);
  // A word wider than the layout is broken too.
  EXPECT_GE(Measure("Supercalifragilistic", {0, 0, WidthOf("Super"), 0}).Lines, 3);
}

// Lines that do not fit the layout's height are left out; the first stays.
TEST_F(AntiAliasedText, KeepsTheLinesTheLayoutHasRoomFor) {
  const float height = LineHeight();
  const String text = "one\ntwo\nthree";
  struct Case {
    float LayoutHeight;
    int Lines, Fitted;
  };
  // "one\ntwo\nthree" has 13 characters; two lines fit 7 ("one\ntwo"), and half a line still keeps
  // the first line and its 3 characters.
  const Case cases[] = {{0, 3, 13}, {3 * height, 3, 13}, {2.5f * height, 2, 7}, {height / 2, 1, 3}};
  for (const Case& c : cases) {
    const TMeasured measured = Measure(text, {0, 0, 200, c.LayoutHeight});
    EXPECT_EQ(measured.Lines, c.Lines) << c.LayoutHeight;
    EXPECT_EQ(measured.Fitted, c.Fitted) << c.LayoutHeight;
  }
}

TEST_F(AntiAliasedText, AlignsLinesAcrossAndTheBlockDownTheLayout) {
  using A = TAaStringAlignment;
  const TAaRectF layout{20, 10, 160, 100};
  const float width = WidthOf("Launch"), height = LineHeight();
  struct Case {
    A Alignment, LineAlignment;
    float X, Y;
  };
  const Case cases[] = {
      {A::Near, A::Near, 20, 10},
      {A::Center, A::Center, 20 + (160 - width) / 2, 10 + (100 - height) / 2},
      {A::Far, A::Far, 180 - width, 110 - height},
  };
  for (const Case& c : cases) {
    auto format = Format(0, c.Alignment, c.LineAlignment);
    const TAaRectF bounds = Measure("Launch", layout, format.get()).Bounds;
    EXPECT_NEAR(bounds.X, c.X, 0.5) << static_cast<int>(c.Alignment);
    EXPECT_NEAR(bounds.Y, c.Y, 0.5) << static_cast<int>(c.LineAlignment);
  }
  // Without a width or height the text is aligned about the layout's corner.
  auto centred = Format(0, A::Center, A::Far);
  const TAaRectF bounds = Measure("Launch", {100, 50, 0, 0}, centred.get()).Bounds;
  // Centred about X = 100 and aligned far about Y = 50, the line ends there: X = 100 - width / 2,
  // Y = 50 - height.
  EXPECT_NEAR(bounds.X, 100 - width / 2, 0.5);
  EXPECT_NEAR(bounds.Y, 50 - height, 0.5);
}

TEST_F(AntiAliasedText, TrimsALineThatDoesNotFitAsTheFormatSays) {
  using T = TAaStringTrimming;
  const String words = "alpha beta gamma delta", path = "C:\\Games\\rFactor\\car.veh";
  struct Case {
    T Trimming;
    const char* Text;
    const char* Room;  // the layout is as wide as this
    const char* Shown;
  };
  const Case cases[] = {
      {T::None, words.c_str(), "alpha beta gam", words.c_str()},
      {T::Character, words.c_str(), "alpha beta gam", "alpha beta gam"},
      {T::Word, words.c_str(), "alpha beta gam", "alpha beta"},
      {T::EllipsisCharacter, words.c_str(), "alpha beta gam...", "alpha beta gam..."},
      {T::EllipsisWord, words.c_str(), "alpha beta gam...", "alpha beta..."},
      {T::EllipsisPath, path.c_str(), "C:\\Ga...\\car.veh", "C:\\Ga...\\car.veh"},
  };
  for (const Case& c : cases) {
    auto format = Format(AaStringFormatNoWrap);
    ASSERT_EQ(AaSetStringFormatTrimming(format.get(), c.Trimming), TAaStatus::Ok);
    // The extra half pixel keeps rounding from leaving the layout just short of Room.
    const TAaRectF bounds = Measure(c.Text, {0, 0, WidthOf(c.Room) + 0.5f, 0}, format.get()).Bounds;
    EXPECT_NEAR(bounds.Width, WidthOf(c.Shown), 0.01) << static_cast<int>(c.Trimming);
  }
  // The last line kept, when more text follows, ends with an ellipsis.
  auto format = Format();
  AaSetStringFormatTrimming(format.get(), T::EllipsisCharacter);
  // With wrapping on and room for one line, "two" is left out, so the kept "one" ends with an
  // ellipsis.
  EXPECT_NEAR(Measure("one\ntwo", {0, 0, 200, LineHeight()}, format.get()).Bounds.Width, WidthOf("one..."), 0.01);
}

TEST_F(AntiAliasedText, TakesHotkeyPrefixesOutWhenShownOrHidden) {
  struct Case {
    TAaHotkeyPrefix Prefix;
    const char* Text;
    const char* Measured;
  };
  // Both Hide and Show take the prefix out of the measured width, while None keeps it as text; a
  // doubled prefix measures as one literal ampersand.
  const Case cases[] = {{TAaHotkeyPrefix::None, "&File", "&File"},
                        {TAaHotkeyPrefix::Hide, "&File", "File"},
                        {TAaHotkeyPrefix::Show, "&File", "File"},
                        {TAaHotkeyPrefix::Hide, "Save && Exit", "Save & Exit"}};
  for (const Case& c : cases) {
    auto format = Format();
    ASSERT_EQ(AaSetStringFormatHotkeyPrefix(format.get(), c.Prefix), TAaStatus::Ok);
    EXPECT_NEAR(Measure(c.Text, {}, format.get()).Bounds.Width, WidthOf(c.Measured), 0.01) << c.Text;
  }
  // Shown, the prefix underlines the character after it: ink below the
  // letters, under the first of them only.
  auto hidden = Format(), shown = Format();
  AaSetStringFormatHotkeyPrefix(hidden.get(), TAaHotkeyPrefix::Hide);
  AaSetStringFormatHotkeyPrefix(shown.get(), TAaHotkeyPrefix::Show);
  Draw("File", {10, 10, 0, 0}, hidden.get());
  const TRect plain = Ink();
  Clear();
  Draw("&File", {10, 10, 0, 0}, shown.get());
  const TRect underlined = Ink();
  // The underline reaches below the letters, so the painted extent's bottom moves down.
  EXPECT_GT(underlined.Bottom, plain.Bottom);
  bool underFirst = false, underLast = false;
  // The underline should end before "F" does, so nothing may be painted from just past the end of
  // "Fil", where "e" starts, with one pixel of slack.
  const int firstEnd = 10 + static_cast<int>(WidthOf("F")), lastStart = 10 + static_cast<int>(WidthOf("Fil")) + 1;
  for (int x = 0; x < kWidth; ++x) {
    // Only the bottom row of the ink, the underline's row, is scanned; white pixels are skipped.
    if (At(x, underlined.Bottom - 1) == clWhite) continue;
    underFirst |= x < firstEnd;
    underLast |= x >= lastStart;
  }
  EXPECT_TRUE(underFirst);
  EXPECT_FALSE(underLast);
}

TEST_F(AntiAliasedText, UsesTheLengthOfTextItIsGiven) {
  TAaRectF bounds;
  // A length of 6 measures only the first word of the 14-character string.
  ASSERT_EQ(AaMeasureString(Graphics(), "Launch rFactor", 6, FFont.get(), {}, nullptr, bounds), TAaStatus::Ok);
  EXPECT_NEAR(bounds.Width, WidthOf("Launch"), 0.01);
  // -2 is below the -1 whole-string value and 15 is past the end of the string; both are refused.
  for (int length : {-2, 15})
    EXPECT_EQ(AaMeasureString(Graphics(), "Launch rFactor", length, FFont.get(), {}, nullptr, bounds),
              TAaStatus::InvalidParameter)
        << length;
  EXPECT_EQ(AaMeasureString(Graphics(), "x", -1, nullptr, {}, nullptr, bounds), TAaStatus::InvalidParameter);
  EXPECT_EQ(AaDrawString(Graphics(), "x", -1, FFont.get(), {}, nullptr, nullptr), TAaStatus::InvalidParameter);
  EXPECT_EQ(AaDrawString(nullptr, "x", -1, FFont.get(), {}, nullptr, SolidBrush(kBlack).get()),
            TAaStatus::InvalidParameter);
}

// The ink of drawn text lies within a pixel of the box measured for it.
TEST_F(AntiAliasedText, DrawsWhereItMeasures) {
  using A = TAaStringAlignment;
  const TAaRectF layout{10, 10, 180, 100};
  for (A alignment : {A::Near, A::Center, A::Far}) {
    Clear();
    auto format = Format(0, alignment, alignment);
    // Two lines in each alignment; the drawn ink must lie within one pixel of the measured box.
    const TAaRectF box = Measure("Launch rFactor\nnow", layout, format.get()).Bounds;
    Draw("Launch rFactor\nnow", layout, format.get());
    const TRect ink = Ink();
    EXPECT_GE(ink.Left, box.X - 1) << static_cast<int>(alignment);
    EXPECT_LE(ink.Right, box.X + box.Width + 1) << static_cast<int>(alignment);
    EXPECT_GE(ink.Top, box.Y - 1) << static_cast<int>(alignment);
    EXPECT_LE(ink.Bottom, box.Y + box.Height + 1) << static_cast<int>(alignment);
    // The ink must also be nearly as wide as the box, so a box much wider than the text fails.
    EXPECT_GT(ink.Width(), box.Width - 4) << static_cast<int>(alignment);
  }
}

TEST_F(AntiAliasedText, SmoothsGlyphsUnlessTheHintAsksForSingleBits) {
  struct Case {
    TAaTextRenderingHint Hint;
    bool Smoothed;
  };
  const Case cases[] = {{TAaTextRenderingHint::SingleBitPerPixel, false},
                        {TAaTextRenderingHint::SingleBitPerPixelGridFit, false},
                        {TAaTextRenderingHint::AntiAlias, true},
                        {TAaTextRenderingHint::AntiAliasGridFit, true},
                        {TAaTextRenderingHint::ClearTypeGridFit, true}};
  for (const Case& c : cases) {
    Clear();
    ASSERT_EQ(AaSetTextRenderingHint(Graphics(), c.Hint), TAaStatus::Ok);
    Draw("Launch rFactor", {10, 10, 0, 0});
    int blended = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) blended += At(x, y) != clWhite && At(x, y) != clBlack;
    // Single-bit hints must leave no blended pixel; each anti-aliased or ClearType hint must leave
    // at least one.
    EXPECT_EQ(blended > 0, c.Smoothed) << static_cast<int>(c.Hint);
  }
}

TEST_F(AntiAliasedText, ClipsToTheLayoutUnlessToldNotTo) {
  const TAaRectF layout{10, 10, 40, 40};
  for (bool noClip : {false, true}) {
    Clear();
    auto format = Format(AaStringFormatNoWrap | (noClip ? AaStringFormatNoClip : 0));
    // Trimming is turned off so the no-wrap line runs past the layout and only the clip can stop
    // it.
    AaSetStringFormatTrimming(format.get(), TAaStringTrimming::None);
    Draw("WWWWWWWW", layout, format.get());
    // The layout ends at x = 50; ink past 51 appears only when NoClip is set.
    EXPECT_EQ(Ink().Right > 51, noClip);
  }
}

}  // namespace
