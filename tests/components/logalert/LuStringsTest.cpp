/*
 * Checks the character tables that StartLuStrings builds for the code page. For each byte in the
 * cases it checks the C1 type bits and the lower, upper and swapped-case forms. StartLuStrings
 * runs first so that LuCharTables returns filled tables.
 */
#include "components/logalert/LuStrings.h"

#include <gtest/gtest.h>

#include "framework/core/Encoding.h"

TEST(LuStrings, CharacterTablesOfTheCodePage) {
  StartLuStrings();
  const TLuCharTables& tables = LuCharTables();
  struct Case {
    unsigned char byte;
    std::uint16_t type;
    unsigned char lower, upper, swapped;
  } cases[] = {
      {'A', C1_UPPER | C1_ALPHA | C1_XDIGIT, 'a', 'A', 'a'},
      {'g', C1_LOWER | C1_ALPHA, 'g', 'G', 'G'},
      {'7', C1_DIGIT | C1_XDIGIT, '7', '7', '7'},
      {' ', C1_SPACE | C1_BLANK, ' ', ' ', ' '},
      {'\t', C1_SPACE | C1_BLANK | C1_CNTRL, '\t', '\t', '\t'},
      {'!', C1_PUNCT, '!', '!', '!'},
      {0xC9, C1_UPPER | C1_ALPHA, 0xE9, 0xC9, 0xE9},   // É and é
      {0xFF, C1_LOWER | C1_ALPHA, 0xFF, 0x9F, 0x9F},   // ÿ, whose upper form Ÿ lies at 0x9F
      {0x8A, C1_UPPER | C1_ALPHA, 0x9A, 0x8A, 0x9A},   // Š and š
      {0xDF, C1_LOWER | C1_ALPHA, 0xDF, 0xDF, 0xDF},   // ß has no upper form in the code page
      {0xD7, C1_PUNCT, 0xD7, 0xD7, 0xD7},              // ×
      {0x80, C1_PUNCT, 0x80, 0x80, 0x80},              // €
  };
  // Each table is indexed by the byte itself, and the byte is streamed as an int so a failure
  // names the case that broke.
  for (const Case& c : cases) {
    EXPECT_EQ(tables.Types[c.byte], c.type) << int(c.byte);
    EXPECT_EQ(tables.Lower[c.byte], c.lower) << int(c.byte);
    EXPECT_EQ(tables.Upper[c.byte], c.upper) << int(c.byte);
    EXPECT_EQ(tables.Swapped[c.byte], c.swapped) << int(c.byte);
  }
}
