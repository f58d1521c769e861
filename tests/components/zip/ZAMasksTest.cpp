/*
 * Tests the two wildcard matchers, the compiled TMask behind MaskMatch and the recursive
 * WildcardMatch, together with the locale-dependent case folding they use. Common masks must get
 * the same answer from both. The tests then pin down where the matchers differ, the 30-star limit
 * of TMask, long names, Turkish i folding and bytes that are not valid UTF-8. InitCollation
 * changes global state, so the collation test resets it with an empty locale.
 */
#include "components/zip/ZAMasks.h"

#include <gtest/gtest.h>

#include "components/zip/ZACollation.h"

namespace {

TEST(ZAMasks, BothMatchersAgreeOnCommonMasks) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  } cases[] = {
      {"readme", "*", true},          {"readme", "*.*", true},           {"a.txt", "*.TXT", true},
      {"DIR\\A.TXT", "dir\\*", true}, {"dir/sub/a.txt", "dir*a.txt", true}, {"a.txt", "?.txt", true},
      {"ab.txt", "?.txt", false},     {"a.txt", "*.bmp", false},          {"abcabd", "*abd", true},
      {"mississippi", "*sip*", true}, {"mississippi", "m*s*s*i", true},   {"x", "", false},
      {"Ünïcödé.txt", "ünï*.TXT", true}, {"straße", "STRASSE", false},    {"Ωmega", "ω*", true},
  };
  // Case folding works one character at a time: ß does not expand to SS, and an empty mask matches
  // nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(MaskMatch(c.name, c.mask), c.matches) << c.name << " / " << c.mask;
    EXPECT_EQ(WildcardMatch(c.name, c.mask, true), c.matches) << c.name << " / " << c.mask;
  }
}

TEST(ZAMasks, StarFollowedByQuestionMark) {
  // "?" directly after a star is dropped by the compiled mask.
  EXPECT_TRUE(MaskMatch("a", "a*?"));
  EXPECT_TRUE(MaskMatch("abc", "a*?"));
  // The recursive matcher never lets a star match the empty end of a name.
  EXPECT_FALSE(WildcardMatch("a", "a**", true));
  EXPECT_TRUE(WildcardMatch("ab", "a*b*", true));
  EXPECT_TRUE(WildcardMatch("", "*", true));
  EXPECT_FALSE(WildcardMatch("A.TXT", "a.txt", false));
  EXPECT_TRUE(WildcardMatch("A.TXT", "a.txt", true));
}

// Thirty "*a" pairs are accepted. Adding "*b" makes 31 stars, and the error reports position 62,
// which is the length of that mask.
TEST(ZAMasks, AtMostThirtyStars) {
  String thirty, thirtyOne;
  for (int i = 0; i < 30; ++i) thirty += "*a";
  thirtyOne = thirty + "*b";
  EXPECT_NO_THROW(TMask{thirty});
  try {
    TMask mask(thirtyOne);
    FAIL() << "31 stars accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "'" + thirtyOne + "' is an invalid mask at (62)");
  }
}

TEST(ZAMasks, LongNamesMatchWithoutBlowingUp) {
  String name(5000, 'a');
  String mask;
  for (int i = 0; i < 29; ++i) mask += "*a";
  mask += "*b";
  // The name holds no 'b', so every way of spreading the stars over it fails; both matchers must
  // still return an answer.
  EXPECT_FALSE(MaskMatch(name, mask));
  EXPECT_FALSE(WildcardMatch(name, mask, true));
  EXPECT_TRUE(MaskMatch(name + "b", mask));
  EXPECT_TRUE(WildcardMatch(name + "b", mask, true));
}

TEST(ZACollation, CaseRulesFollowTheLocale) {
  InitCollation("en_US.UTF-8");
  EXPECT_EQ(ZAUpperCase("abcäöüéñøœ"), "ABCÄÖÜÉÑØŒ");
  EXPECT_EQ(ZALowerCase("ÀÉÎÕÜŸΑΒΓДЖЯ"), "àéîõüÿαβγджя");
  EXPECT_EQ(CompareCharIgnoreCase(U'i', U'I'), 0);
  EXPECT_NE(CompareCharIgnoreCase(0x0130, U'i'), 0);
  InitCollation("tr_TR.UTF-8");
  EXPECT_TRUE(CollationIsTurkish());
  EXPECT_EQ(CompareCharIgnoreCase(0x0130, U'i'), 0);  // İ and i
  EXPECT_EQ(CompareCharIgnoreCase(0x0131, U'I'), 0);  // ı and I
  EXPECT_NE(CompareCharIgnoreCase(U'i', U'I'), 0);
  EXPECT_TRUE(WildcardMatch("İSTANBUL.TXT", "istanbul.*", true));
  InitCollation("");
  EXPECT_FALSE(CollationIsTurkish());
}

TEST(ZACollation, InvalidUtf8BytesSurviveARoundTrip) {
  const String bytes = "a\xE9\xFF\xC3";
  EXPECT_EQ(CodePointsToUtf8(Utf8ToCodePoints(bytes)), bytes);
  // Each invalid byte becomes one code point of its own, so four bytes give four code points and
  // convert back unchanged; upper-casing changes only the 'a'.
  EXPECT_EQ(Utf8ToCodePoints(bytes).size(), 4u);
  EXPECT_EQ(ZAUpperCase(bytes), "A\xE9\xFF\xC3");
}

}  // namespace
