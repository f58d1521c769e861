#include "framework/core/SysUtils.h"

#include <gtest/gtest.h>
#include <clocale>

TEST(SysUtils, StrToIntDefAcceptsDecimalAndHexOnly) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"42", 42},     {" -7 ", -7},     {"$1F", 31},     {"0x1F", 31}, {"0X1f", 31},
      {"0x", -1},     {"12abc", -1},    {"", -1},        {"$", -1},    {"2147483647", 2147483647},
      {"2147483648", -1}, {"$FFFFFFFF", -1 /* wraps to -1 as a 32-bit value */}, {"+5", 5},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToIntDef(c.text, -1), c.expected) << c.text;
  EXPECT_THROW(StrToInt("12abc"), EConvertError);
  try {
    StrToInt("x");
  } catch (const EConvertError& e) {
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
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.format;
  EXPECT_THROW(Format("%d", {"text"}), EConvertError);
  EXPECT_THROW(Format("%s %s", {"only one"}), EConvertError);
}

TEST(SysUtils, FloatsUseADotWhateverTheLocale) {
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // may not exist; the point is that nothing reads it
  EXPECT_EQ(FloatToStr(1.5), "1.5");
  EXPECT_EQ(FloatToStr(100), "100");
  EXPECT_EQ(FloatToStr(0.1), "0.1");
  EXPECT_EQ(FormatFloat("0.00", 2.5), "2.50");
  EXPECT_EQ(FormatFloat("#,##0.0", 1234567.25), "1,234,567.3");
  EXPECT_EQ(FormatFloat("0", -3.4), "-3");
  EXPECT_EQ(FormatFloat("0.0 'MB'", 12.34), "12.3 MB");
  EXPECT_EQ(StrToFloat("2.75"), 2.75);
  EXPECT_THROW(StrToFloat("2,75"), EConvertError);
  std::setlocale(LC_ALL, "C");
}

TEST(SysUtils, AsciiOnlyTextRoutines) {
  EXPECT_EQ(Trim("\t\r\n  key \x01"), "key");
  EXPECT_EQ(UpperCase("Gamedata\xc3\xa9"), "GAMEDATA\xc3\xa9");
  EXPECT_TRUE(SameText("VehiclesDir", "VEHICLESDIR"));
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  EXPECT_GT(CompareText("abcd", "ABC"), 0);
  EXPECT_EQ(StringReplace("a.b.c", ".", "\\"), "a\\b\\c");
  EXPECT_EQ(StringReplace("XaxA", "a", "-", true), "X-x-");
  EXPECT_EQ(Pos("b", "abc"), 2);
  EXPECT_EQ(Pos("z", "abc"), 0);
}
