/*
 * Tests that the version reader gets the fixed version block, the translation list and the string
 * tables from PE images built in a temporary folder, for both header layouts. It also checks that
 * a missing or short file, or a failed load after a good one, leaves nothing behind. Damaged
 * images are fed from memory through a string stream instead of files.
 */
#include "framework/core/FileVersionInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TempDir.h"
#include "support/WindowsPe.h"

using testing_support::MakeWindowsPe;
using testing_support::TempDir;
using testing_support::TPeVersion;

namespace {

TPeVersion SampleVersion() {
  TPeVersion v;
  v.Strings = {{"CompanyName", "Image Space Incorporated"},
               {"FileVersion", "1.2.5.5"},
               {"ProductName", "rFactor \xC3\x84pfel \xF0\x9F\x8F\x81"},  // beyond Latin-1 and the BMP
               {"Comments", ""}};
  return v;
}

// Wraps the bytes in a stream so that truncated or altered images can be loaded without writing
// each one to disk.
bool LoadBytes(TFileVersionResource& Resource, const String& Bytes) {
  TStringStream stream(Bytes);
  return Resource.LoadFromStream(&stream);
}

TEST(FileVersionInfo, ReadsFixedInfoTranslationsAndStrings) {
  // Runs every check once with each optional-header layout the builder can emit.
  for (const bool plus : {false, true}) {
    TPeVersion version = SampleVersion();
    version.Pe32Plus = plus;
    TempDir dir;
    dir.Write("tool.exe", MakeWindowsPe(version));
    TFileVersionResource resource;
    ASSERT_TRUE(resource.LoadFromFile(dir.File("tool.exe"))) << plus;
    ASSERT_TRUE(resource.FixedFileInfo().has_value());
    EXPECT_EQ(resource.FixedFileInfo()->Signature, 0xFEEF04BDu);
    EXPECT_EQ(resource.FixedFileInfo()->FileVersionMS, 0x00010002u);
    EXPECT_EQ(resource.FixedFileInfo()->FileVersionLS, 0x00030004u);
    ASSERT_EQ(resource.Translations().size(), 1u);
    EXPECT_EQ(resource.Translations()[0].Language, 0x0409);
    EXPECT_EQ(resource.Translations()[0].CodePage, 0x04E4);
    // Table and key names are compared without regard to case.
    EXPECT_EQ(resource.StringValue("040904e4", "fileversion"), String("1.2.5.5"));
    EXPECT_EQ(resource.StringValue("040904E4", "ProductName"), String("rFactor \xC3\x84pfel \xF0\x9F\x8F\x81"));
    // A key present with an empty value yields an empty String, while an absent key (next line)
    // yields no value at all.
    EXPECT_EQ(resource.StringValue("040904E4", "Comments"), String());
    EXPECT_FALSE(resource.StringValue("040904E4", "LegalTrademarks").has_value());
    EXPECT_FALSE(resource.StringValue("040704B0", "FileVersion").has_value());
  }
}

TEST(FileVersionInfo, FilesWithoutAResourceHaveNone) {
  TempDir dir;
  dir.Write("text.exe", "MZ but nothing else");
  TFileVersionResource resource;
  EXPECT_FALSE(resource.LoadFromFile(dir.File("text.exe")));
  EXPECT_FALSE(resource.LoadFromFile(dir.File("missing.exe")));
  EXPECT_FALSE(resource.FixedFileInfo().has_value());
  // Loading again forgets what an earlier file held.
  dir.Write("tool.exe", MakeWindowsPe(SampleVersion()));
  ASSERT_TRUE(resource.LoadFromFile(dir.File("tool.exe")));
  // The failed load must clear the translations and strings kept from the good one.
  EXPECT_FALSE(resource.LoadFromFile(dir.File("text.exe")));
  EXPECT_TRUE(resource.Translations().empty());
  EXPECT_FALSE(resource.StringValue("040904E4", "FileVersion").has_value());
}

// Damage at every place a length or an offset is read: the reader answers
// (true or false) and never reads outside the file (the sanitizer build
// watches that).
TEST(FileVersionInfo, DamagedFilesAreRefusedSafely) {
  const String good = MakeWindowsPe(SampleVersion());
  TFileVersionResource resource;
  // Cuts the image every 7 bytes; only the absence of out-of-range reads matters, so results are
  // ignored.
  for (std::size_t size = 0; size < good.size(); size += 7) LoadBytes(resource, good.substr(0, size));
  for (std::size_t at = 0; at < good.size(); ++at)
    for (const unsigned char value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      String damaged = good;
      damaged[at] = static_cast<char>(value);
      LoadBytes(resource, damaged);
    }
  // Cases named for what they break.
  const auto with = [&](std::size_t at, std::uint32_t value) {
    String damaged = good;
    // Stores the value low byte first, so 0xFFFF0000 puts 00 00 FF FF at at..at+3.
    for (int i = 0; i < 4; ++i) damaged[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return damaged;
  };
  EXPECT_FALSE(LoadBytes(resource, with(0x3C, 0xFFFFFFF0u))) << "PE header beyond the file";
  EXPECT_FALSE(LoadBytes(resource, with(0x40 + 24 + 224 + 20, 0x7FFFFFF0u))) << "section data beyond the file";
  EXPECT_FALSE(LoadBytes(resource, with(0x200 + 12, 0xFFFF0000u))) << "65535 directory entries";
  EXPECT_FALSE(LoadBytes(resource, with(0x200 + 0x48, 0xFFFFFF00u))) << "resource data outside every section";
  EXPECT_FALSE(LoadBytes(resource, with(0x200 + 0x58, 0))) << "a version block of length 0";
}

}  // namespace
