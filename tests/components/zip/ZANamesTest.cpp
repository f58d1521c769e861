/*
 * Checks the archive-name helpers: conversion between UTF-8 and an OEM code page, the stored bytes
 * and UTF-8 flag bit chosen for a name, and which stored names yield a relative extraction path.
 * Every test calls the free functions directly, without an archive.
 */
#include "components/zip/ZANames.h"

#include <gtest/gtest.h>

namespace {

TEST(ZANames, OemCodePageRoundTrip) {
  const String oem = "\x80\x81\x9B\xE1\xFF";
  EXPECT_EQ(OemToUtf8(oem), "Çü¢ß\u00A0");
  String back;
  ASSERT_TRUE(Utf8ToOem("Çü¢ß\u00A0", back));
  EXPECT_EQ(back, oem);
  // A character with no OEM byte makes the conversion fail.
  EXPECT_FALSE(Utf8ToOem("Ω€", back));
}

TEST(ZANames, StoredNameBytesFollowFlagAndOption) {
  std::uint16_t flag = 0;
  EXPECT_EQ(EncodeStoredName("dir/file.txt", true, flag), "dir/file.txt");
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(EncodeStoredName("Müller.txt", true, flag), "M\x81ller.txt");
  EXPECT_EQ(flag, 0);
  flag = 1;
  // Outside the code page, the UTF-8 bytes are kept and the flag bit is added to the bits already
  // set.
  EXPECT_EQ(EncodeStoredName("日本.txt", true, flag), "日本.txt");
  EXPECT_EQ(flag, 1 | kZAFlagUtf8Names);
  EXPECT_EQ(EncodeStoredName("Müller.txt", false, flag), "Müller.txt");
  EXPECT_EQ(flag, 1 | kZAFlagUtf8Names);

  EXPECT_EQ(DecodeStoredName("M\x81ller", 0, 20, true), "Müller");
  EXPECT_EQ(DecodeStoredName("Müller", kZAFlagUtf8Names, 20, true), "Müller");
  EXPECT_EQ(DecodeStoredName("Müller", 0, 0x031E, true), "Müller");  // made on Unix
  EXPECT_EQ(DecodeStoredName("M\xFCller", 0, 20, false), "Müller");   // ANSI
}

TEST(ZANames, OnlySafeNamesGiveARelativePath) {
  struct Case {
    const char* name;
    bool safe;
    const char* relative;
  } cases[] = {
      {"dir/file.txt", true, "dir/file.txt"},
      {"dir\\sub\\file.txt", true, "dir/sub/file.txt"},
      {"./a//b/./c", true, "a/b/c"},
      {"folder/", true, "folder"},
      {"a..b/c..", true, "a..b/c.."},
      {"../evil", false, ""},
      {"a/../../evil", false, ""},
      {"a\\..\\evil", false, ""},
      {"/etc/passwd", false, ""},
      {"\\\\server\\share\\x", false, ""},
      {"C:\\Windows\\x", false, ""},
      {"c:evil", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    // Preset so that a safe case shows the output was overwritten.
    String relative = "junk";
    EXPECT_EQ(SafeRelativeName(c.name, relative), c.safe) << c.name;
    if (c.safe) {
      EXPECT_EQ(relative, c.relative) << c.name;
    }
  }
  String relative;
  // The length is passed so the embedded NUL stays in the name, which makes it unsafe.
  EXPECT_FALSE(SafeRelativeName(String("a\0b", 3), relative));
}

}  // namespace
