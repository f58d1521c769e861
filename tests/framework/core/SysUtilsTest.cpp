/*
 * Tests for SysUtils conversions and text routines: integers in decimal and hex, Format
 * specifiers, float conversion that ignores the C locale, FormatFloat patterns, case handling
 * limited to ASCII, StringReplace flags, rounding of halves to even, and the formats of
 * FloatToStrF. Each table pairs an input with the exact expected text.
 */
#include "framework/core/SysUtils.h"

#include <gtest/gtest.h>
#include <clocale>
#include <utility>

TEST(SysUtils, StrToIntDefAcceptsDecimalAndHexOnly) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"42", 42},     {" -7 ", -7},     {"$1F", 31},     {"0x1F", 31}, {"0X1f", 31},
      {"0x", -1},     {"12abc", -1},    {"", -1},        {"$", -1},    {"2147483647", 2147483647},
      {"2147483648", -1}, {"$FFFFFFFF", -1 /* wraps to -1 as a 32-bit value */}, {"+5", 5},
  };
  // Both "$" and "0x" or "0X" mark hex; surrounding spaces and a leading '+' are accepted, while
  // trailing junk, a bare prefix, empty text or a decimal past 2147483647 answers the default.
  for (const Case& c : cases) EXPECT_EQ(StrToIntDef(c.text, -1), c.expected) << c.text;
  EXPECT_THROW(StrToInt("12abc"), EConvertError);
  try {
    StrToInt("x");
  } catch (const EConvertError& e) {
    // The message quotes the rejected text in single quotes.
    EXPECT_EQ(e.Message(), "'x' is not a valid integer value");
  }
}

TEST(SysUtils, FormatSpecifiers) {
  struct Case {
    String format;
    String expected;
    String actual;
  } cases[] = {
      {"%s=%d", "a=-3", Format("%s=%d", {"a", -3})},
      {"%u", "4294967295", Format("%u", {4294967295u})},
      {"%x", "1F", Format("%x", {31})},
      {"%.4d", "0042", Format("%.4d", {42})},
      {"%5d|%-5d|", "   42|42   |", Format("%5d|%-5d|", {42, 42})},
      {"%.3u", "007", Format("%.3u", {7u})},
      {"%.04f", "3.1416", Format("%.04f", {3.14159})},
      {"%d 64-bit", "9000000000", Format("%d", {9000000000LL})},
      {"%%", "100%", Format("%d%%", {100})},
      {"%*d", "  7", Format("%*d", {3, 7})},
  };
  // %x gives uppercase digits, %.4d pads with zeros to four digits, %*d takes its width 3 from the
  // argument before the value, and %d accepts a 64-bit value.
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.format;
  // A wrong argument type and too few arguments both raise EConvertError.
  EXPECT_THROW(Format("%d", {"text"}), EConvertError);
  EXPECT_THROW(Format("%s %s", {"only one"}), EConvertError);
}

TEST(SysUtils, FloatsUseADotWhateverTheLocale) {
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // may not exist; the point is that nothing reads it
  EXPECT_EQ(FloatToStr(1.5), "1.5");
  EXPECT_EQ(FloatToStr(100), "100");
  EXPECT_EQ(FloatToStr(0.1), "0.1");
  EXPECT_EQ(FormatFloat("0.00", 2.5), "2.50");
  // The thousands separator is ',' and the point '.'; 1234567.25 rounds to one decimal as
  // 1,234,567.3.
  EXPECT_EQ(FormatFloat("#,##0.0", 1234567.25), "1,234,567.3");
  EXPECT_EQ(FormatFloat("0", -3.4), "-3");
  // Text in single quotes is copied into the result as it stands.
  EXPECT_EQ(FormatFloat("0.0 'MB'", 12.34), "12.3 MB");
  EXPECT_EQ(StrToFloat("2.75"), 2.75);
  // A comma as decimal point is refused even under a locale that uses one.
  EXPECT_THROW(StrToFloat("2,75"), EConvertError);
  // Puts the C locale back so later tests run under it.
  std::setlocale(LC_ALL, "C");
}

TEST(SysUtils, AsciiOnlyTextRoutines) {
  // Every control character and space is stripped from both ends, \x01 included.
  EXPECT_EQ(Trim("\t\r\n  key \x01"), "key");
  // Only ASCII letters change case; bytes outside ASCII are left as they are.
  EXPECT_EQ(UpperCase("Gamedata\xc3\xa9"), "GAMEDATA\xc3\xa9");
  EXPECT_TRUE(SameText("VehiclesDir", "VEHICLESDIR"));
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  EXPECT_GT(CompareText("abcd", "ABC"), 0);
  // Positions count from 1, and 0 means not found.
  EXPECT_EQ(Pos("b", "abc"), 2);
  EXPECT_EQ(Pos("z", "abc"), 0);
}

TEST(SysUtils, StringReplaceHonoursItsFlags) {
  struct Case {
    TReplaceFlags flags;
    String expected;
  } cases[] = {
      {{}, "X-xAa"},
      {{rfReplaceAll}, "X-xA-"},
      {{rfIgnoreCase}, "X-xAa"},
      {{rfReplaceAll, rfIgnoreCase}, "X-x--"},
  };
  // Without rfReplaceAll only the first match changes; without rfIgnoreCase "A" is no match:
  // "XaxAa" becomes "X-xAa", with all "X-xA-", with all ignoring case "X-x--".
  for (const Case& c : cases) EXPECT_EQ(StringReplace("XaxAa", "a", "-", c.flags), c.expected);
  EXPECT_EQ(StringReplace("Aa", "a", "-", {rfIgnoreCase}), "-a");
  // An empty search string replaces nothing.
  EXPECT_EQ(StringReplace("abc", "", "-", {rfReplaceAll}), "abc");
  // Each inner quote is doubled and the whole is wrapped in single quotes.
  EXPECT_EQ(QuotedStr("it's 'x'"), "'it''s ''x'''");
}

TEST(SysUtils, RoundTakesHalvesToTheEvenNeighbour) {
  const std::pair<double, std::int64_t> cases[] = {
      {0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0},
      {-1.5, -2}, {-2.5, -2},  {2.4999, 2}, {2.5001, 3}, {-2.6, -3},
      {1e12 + 0.5, 1000000000000},
  };
  // Exact halves go to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2); values just off a half
  // round to the nearer integer, and 1e12 + 0.5 is exact, so it goes to the even 1e12.
  for (const auto& [value, expected] : cases) EXPECT_EQ(Round(value), expected) << value;
}

TEST(SysUtils, FloatToStrFFormats) {
  using enum TFloatFormat;
  struct Case {
    double value;
    TFloatFormat format;
    int precision, digits;
    String expected;
  } cases[] = {
      {3.14159, ffFixed, 5, 3, "3.142"},
      {1234.5678, ffFixed, 5, 3, "1234.600"},  // five significant digits, then zeros
      {0.125, ffFixed, 15, 2, "0.13"},         // decimal halves go away from zero
      {-0.125, ffFixed, 15, 2, "-0.13"},
      {-0.001, ffFixed, 15, 2, "0.00"},
      {0, ffFixed, 5, 3, "0.000"},
      {123456.7, ffFixed, 5, 2, "1.2346E5"},   // more digits before the point than Precision
      {99999.7, ffFixed, 5, 0, "1E5"},
      {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
      {-1234.5, ffNumber, 15, 0, "-1,235"},
      {1234.5, ffCurrency, 15, 2, "$1,234.50"},
      {1234.5, ffExponent, 4, 2, "1.235E+03"},
      {0.00012, ffExponent, 3, 0, "1.20E-4"},
      {1e20, ffGeneral, 15, 0, "1E20"},
      {1e20, ffGeneral, 15, 3, "1E020"},
      {0.25, ffGeneral, 15, 0, "0.25"},
      {0.0001, ffGeneral, 15, 0, "0.0001"},
      {0.00001, ffGeneral, 15, 0, "1E-5"},
      {-1234.5, ffGeneral, 4, 0, "-1235"},
  };
  // In ffFixed Precision bounds the significant digits, so 1234.5678 keeps 1234.6 then pads to
  // three decimals, and a value with more integer digits than Precision turns to exponent form;
  // ffGeneral turns to exponent form at 1e-5 but not 1e-4, and Digits sets the least number of
  // exponent digits.
  for (const Case& c : cases)
    EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.expected) << c.value << " " << c.precision;
  // %f, %n and %m round and separate as FloatToStrF's fixed, number and currency forms do.
  EXPECT_EQ(Format("%.2f|%.0n|%m", {0.125, -1234.5, 2.0}), "0.13|-1,235|$2.00");
}
