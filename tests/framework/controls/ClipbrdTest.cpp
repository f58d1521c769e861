/*
 * Checks that text set on the clipboard answers to each text format, but not to a bitmap, and that
 * nothing remains after clearing.
 */
#include <gtest/gtest.h>

#include "framework/controls/Clipbrd.h"

TEST(Clipboard, HasFormatTellsTextFromPicturesAndNothing) {
  Clipboard()->SetAsText("mod notes");
  EXPECT_EQ(Clipboard()->AsText(), "mod notes");
  for (const unsigned format : {CF_TEXT, CF_UNICODETEXT, CF_OEMTEXT}) EXPECT_TRUE(Clipboard()->HasFormat(format)) << format;
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_FALSE(Clipboard()->HasFormat(0xC123));
  // After Clear, not even the text formats remain.
  Clipboard()->Clear();
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
}
